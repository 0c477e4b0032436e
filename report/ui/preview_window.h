// The preview window: the large preview of the report, and the window of one
// drawing with its print, bitmap and DXF buttons. Both are modal and made
// afresh each time; closing either runs RefreshCurrentTab.
#pragma once

#include "model/vbtypes.h"

// "Large print preview..." of the Printing tab: forms the report again on
// the window's larger page, opens at PreviewPage (page 1 when that lies
// beyond the run's pages), pages through the run and prints the page shown.
// Nothing happens while a report run is going.
void ShowLargePreview();

// Makes PrintDrawing draw on the window's page (OutputDevice 3) and open
// the window with "Save as Bitmap..." and "Export to DXF..." when the drawing
// is done: what the Cofferdam tab's drawing buttons show. Installed once by
// the main window.
void InstallPreviewWindow();
