// The preview window's rules that do not depend on the window toolkit: where
// the window goes and how big it is, and what a page that cannot be shown
// does to the paging.
#pragma once

// The window's place and size in twips: as tall as the screen less 1000, its
// page as tall as the window with the printer page's proportions, 1175 added
// across for the button column and the frame, centred across the screen 100
// from its top.
struct PreviewWindowPlace {
    double left = 0, top = 0, width = 0, height = 0;
    double previewWidth = 0, previewHeight = 0;
};
PreviewWindowPlace PlacePreviewWindow(double screenWidth, double screenHeight, double pageWidth,
                                      double pageHeight);

// Paging reached a page whose image cannot be had: back to page 1 with a
// beep (the label and the picture stay as they were).
void PreviewPageMissing();
