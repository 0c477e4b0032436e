// Saving a drawing shown in the preview window as a bitmap file and exporting
// it as a DXF file: the names offered, the questions asked, the refusal of a
// drawing whose analysis is out of date and the messages of a failed write.
// The window hands over only the writing of its picture.
//
// A file is named exactly as the user chose it (letter case matters on this
// file system) and is always written through a temporary file renamed over
// the name, so a failed export leaves any older file of that name as it was.
#pragma once

#include <functional>
#include <string>

#include "model/vbtypes.h"
#include "report/reportrun.h"

// The names offered in the documents folder, by DrawingKind: "SECTION.BMP"
// and "SECTION.DXF" for -1, "PLAN.BMP" and "PLAN.DXF" for -2, "FRAME.BMP" and
// "FRAME.DXF" for a frame.
std::string DefaultBitmapName(Integer kind);
std::string DefaultDxfName(Integer kind);

// Why the drawing cannot be exported now (empty when it can): the wall
// analysis failed, or it is out of date, so the drawing would not show the
// project.
std::string DrawingExportProblem();

// Why the drawing of `kind` (DrawingKind) would not be whole once its
// frames were designed for it (PrepareDrawing): the frame it is the plan of,
// or frame 1, which the plan on the wall layout shows, has no design from
// the project as it is now. The design's own reason ("Analysis of frame n
// failed!", or "Not designed: " and the reason); empty when the drawing
// stands. A frame shown whose members run into each other cannot be built
// as drawn, and the plan carries no text to say so: FrameLayoutFailsText
// and its "Layout fails: " lines ('\r' between them). The cross section is
// whole without a frame that failed: it is the wall's section, and leaves
// that frame's waling out with its message. An export of a drawing that is
// not whole writes nothing.
std::string DrawingIncompleteReason(Integer kind);
// "frame n cannot be built as laid out: its members run into each other".
std::string FrameLayoutFailsText(int frame);

// Writes the picture to `path`; false with the reason in `error`.
using PictureWriter = std::function<bool(const std::string& path, std::string& error)>;

// "Save as Bitmap...": refuses an out-of-date drawing with a message, asks
// for the file (a cancel ends silently), asks before replacing a file and
// writes the picture with the hourglass pointer on, unless the drawing
// lacks the frame it shows (DrawingIncompleteReason): then it says so and
// writes nothing. A failed write is reported with the file's name and the
// reason. True when the file was written. Nothing happens while a report
// run is going.
bool SaveDrawingBitmap(const PictureWriter& write);

// "Export to DXF...": the same questions, then the drawing of DrawingKind
// drawn again by PrintDrawing on the DXF device at scale 1 and written, once
// its frames are designed for it and it is whole. True when the file was
// written. OutputDevice is left at the DXF device.
bool ExportDrawingDxf();
