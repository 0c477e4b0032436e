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
// The drawings design the frames they show (DesignFrame(n)); the frame the
// Cofferdam tab shows is left alone, and the tab designs its own frame afresh
// when the design in memory is another frame's.
#pragma once

#include <string>

#include "model/catalogues.h"
#include "model/vbtypes.h"
#include "report/reportrun.h"

// The plan of the frame last designed (FrameDesign) with its own sections,
// at ReportFrameScale, centred on (DrawingCentreX, DrawingCentreY): walings
// with flange lines, end plates and web stiffeners, struts and corner braces
// with their end plates, and a plate at every strut crossing. No text. The
// caller designs the frame and sets ReportFrameScale and the drawing centre
// first.
void DrawFrameLayout();

// Designs frame n and draws it at 1 to DrawingScale about the drawing centre;
// a design that fails shows why ("Analysis of frame n failed!", or "Not
// designed: " and the reason) and draws nothing.
void DrawFramePlan(Integer& n);

// The first report page of the frame last designed (the caller designs it and
// sets ReportFrame to it): the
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
// as its type builds it, and frame 1 on top. Leaves the drawing window
// (DrawingLeft .. DrawingBottom) on the internal rectangle.
void DrawCofferdamPlan();

// "Typical cross section through wall": the wall at the deepest excavation of
// the construction sequence, with ground, water, strata and the waling of
// every frame at its level.
void DrawCofferdamSection();

// Puts the three drawings into the print driver's table (Drawings()).
void InstallCofferdamDrawings();
