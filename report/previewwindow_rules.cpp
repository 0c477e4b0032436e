/*
 * Works out the preview window's size and position from the screen and page sizes, and handles a
 * missing page image.
 */
#include "report/previewwindow_rules.h"

#include <cmath>

#include "platform/platform.h"
#include "report/printingtab_rules.h"

PreviewWindowPlace PlacePreviewWindow(double screenWidth, double screenHeight, double pageWidth,
                                      double pageHeight) {
    PreviewWindowPlace p;
    p.height = screenHeight - 1000;
    if (!(p.height > 0)) p.height = 1;
    p.previewHeight = p.height;
    // A printer that reports no page keeps the page square rather than
    // making the window vanish.
    const double ratio = pageWidth > 0 && pageHeight > 0 && std::isfinite(pageWidth / pageHeight)
                             ? pageWidth / pageHeight
                             : 1.0;
    // A screen height of 13000 and a page of 200 by 250 give a preview 12000 high and 9600 wide,
    // in a window 10775 wide.
    p.previewWidth = p.previewHeight * ratio;
    p.width = p.previewWidth + 1175;
    p.left = (screenWidth - p.width) / 2;
    p.top = 100;
    return p;
}

void PreviewPageMissing() {
    PreviewPage = 1;
    platform::Beep();
}
