// A fixed three-page document that exercises every call of the output-device
// layer, for checking a printer, the previews and the DXF file: text on the
// column and line grid with each alignment and in bold, rules and boxes,
// every pen, arcs with and without their radii, circles and a drawing.
#pragma once

#include <string>

inline constexpr int kTestDocumentPages = 3;

// Forms the document on the current OutputDevice (PageCount set to 0,
// SetUpPage, three pages). The caller ends the document or keeps the last
// preview page, as after a report run.
void PrintTestDocument();

// The drawing of the third page on its own, in the drawing window about
// (DrawingCentreX, DrawingCentreY): what a drawing export writes.
void DrawTestDrawing();

// A soil description with accents, a dash and a line break in it.
extern const std::string kTestDocumentAwkwardText;
