// The cofferdam drawings and the frame page: the plan of one frame to scale,
// the outline of a rolled I or H section, the plan on the wall layout and the
// typical cross section through the wall. Everything is drawn through the
// output-device layer (report/outputdevice.h), so the same calls reach the
// printer, the page previews and a DXF file.
//
// Page coordinates are millimetres from the top-left corner of the text
// area, x to the right and y down the page; a real length in mm is divided by
// DrawingScale. Arc angles are degrees, anticlockwise as seen on the page,
// 90 up the page; the drawings hand the layer angles within 0 to 360 only,
// so that no device draws a radius line for them.
//
// The drawings read the design of each frame they show (FrameDesignOf(n))
// and design nothing: the commands that draw them bring those designs up to
// date first (PrepareFrameDrawing, or the report's preparation). A frame
// without a design from the project as it is now is not drawn.
#pragma once

#include <string>

#include "model/catalogues.h"
#include "model/vbtypes.h"
#include "report/reportrun.h"

// The plan of frame `frame` from its design with its own sections, at
// ReportFrameScale, centred on (DrawingCentreX, DrawingCentreY): walings
// with flange lines, end plates and web stiffeners, struts and corner braces
// with their end plates, and a plate at every strut crossing. No text. The
// frame's design must stand (CurrentFrameDesign); the caller sets
// ReportFrameScale and the drawing centre first.
void DrawFrameLayout(int frame);

// Draws frame n from its design at 1 to DrawingScale about the drawing
// centre; a frame whose design failed or is not from the project as it is now
// shows why ("Analysis of frame n failed!", or "Not designed: " and the
// reason) and draws nothing.
void DrawFramePlan(Integer& n);

// Designs the frames the stand-alone drawing `kind` shows (DrawingKind: a
// frame number; -2 the plan, which shows frame 1; -1 the cross section,
// which shows the waling of every frame). The drawing commands run it
// through PrepareDrawing.
void PrepareFrameDrawing(Integer kind);

// The first report page of frame ReportFrame, whose design must stand: the
// frame's number, level and sections, and its plan fitted into a window of
// 130 mm by 180 mm, whose window and scale the force-diagram pages that follow
// draw in.
void PrintFramePage();

// The outline of a rolled section at 1 to DrawingScale: two flanges, the
// faces of the web and the four root fillets. Only the first character of
// Anchor (T, B, L, R, C: the middle of the top, bottom, left or right edge,
// or the centre; anything else the bottom-left corner) and of Orientation
// (I: flanges across the page; anything else: flanges up the page) count, in
// either case. Draws with the pen in force.
void DrawSteelSection(Single X, Single Y, const std::string& Anchor, const std::string& Orientation,
                      const SteelSection& Section);

// "Plan on wall layout": the wall round the cofferdam's internal rectangle
// as its type builds it, and frame 1 on top from its design. Leaves the drawing window
// (DrawingLeft .. DrawingBottom) on the internal rectangle.
void DrawCofferdamPlan();

// "Typical cross section through wall": the wall at the deepest excavation of
// the construction sequence, with ground, water, strata and the waling of
// every frame whose design stands at its level.
void DrawCofferdamSection();

// Puts the three drawings and their preparation into the print driver's
// table (Drawings()).
void InstallCofferdamDrawings();
