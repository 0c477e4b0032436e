// Drawing scale and the print driver of the stand-alone drawings. Drawings
// are placed on a page through the drawing window of platform/canvas.h
// (DrawingLeft .. DrawingCentreY, page millimetres from the margins here) and
// a scale of 1 to DrawingScale.
#pragma once

#include <functional>

#include "model/vbtypes.h"
#include "report/reportrun.h"

// Fits a drawing of the given real size (mm) into the standard window of a
// report page (160 mm wide, 80 to 260 mm down, centred across the text
// area) and chooses DrawingScale: from the standard series 10, 20, 25, 50,
// 100, 200, 500, 1000 the first strictly above the ratio (the integer part of
// ratio + 1 from 1000 up), or with StandardReportScales off the integer part
// of the ratio. The page width is the printer's; without a printer it throws
// OutputDeviceError.
void ChooseDrawingScale(const Single& DownExtent, const Single& AcrossExtent);

// The scale ChooseDrawingScale picks for a ratio of real to drawn size.
Double ScaleForRatio(Single ratio, bool standardScales);

// Brings up to date what the drawing chosen by DrawingKind shows: the wall
// analysis and design, and the frame a frame drawing shows. The drawing
// command runs it before PrintDrawing, which computes nothing.
void PrepareDrawing();

// Draws the drawing chosen by DrawingKind on OutputDevice 3 (the preview
// window's page, which then opens) or 4 (the open DXF file).
void PrintDrawing();

// The drawing command: drawing `kind` (DrawingKind) brought up to date and
// drawn on the drawing window's page, where it is printed, saved as a bitmap
// or exported as a DXF file; what stops it is said in a message box.
void ShowDrawing(Integer kind);

// Fits the cofferdam plan and gives its final internal length and width (m),
// which the stand-alone plan and frame drawings are fitted to.
using CofferdamPlanSize = void (*)(Single& length, Single& width);
// The cofferdam feature, which lays out the plan, registers how its size is
// found; returns true so that it can initialise a namespace-scope constant,
// and refuses (false) a second one.
bool RegisterCofferdamPlanSize(CofferdamPlanSize size);

// The routines of the subsystems that draw the stand-alone drawings and the
// preview window that shows them, installed by their owners; a routine that
// is not installed draws nothing.
struct DrawingRoutines {
    std::function<void()> DrawCofferdamSection;
    std::function<void()> DrawCofferdamPlan;
    std::function<void(Integer frame)> DrawFramePlan;
    // Brings up to date the designs of the frames the drawing shows
    // (DrawingKind: a frame number; -2 the plan, which shows frame 1; -1 the
    // cross section, which shows every frame's waling).
    std::function<void(Integer kind)> PrepareFrameDrawing;
    // Loads the preview window, whose page is the drawing's target on
    // OutputDevice 3; called before a drawing is drawn there.
    std::function<void()> LoadDrawingWindow;
    // Shows the preview window with the drawing just drawn (modal).
    std::function<void()> ShowDrawingWindow;
};
DrawingRoutines& Drawings();
