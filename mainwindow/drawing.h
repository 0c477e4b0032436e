// The cross section beside the stage table: the wall of the stage on the
// table's current row, with its props, ground lines and title over either the
// outline of the stage (ground, fill and water levels, soil layers, loads) or
// one of the result diagrams of an analysed stage (gross, nett and stability
// pressures, bending moment, shear force, deflection).
//
// Everything here draws through a Canvas in twips and uses the standard
// library only, so that the same drawings can go to the printer and to DXF.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/vbtypes.h"
#include "platform/canvas.h"
#include "mainwindow/windowstate.h"

// The surface the cross section is drawn on (the main window's picture, or a
// recorder in tests); null: RedrawSection only brings the stages up to date.
extern Canvas* SectionCanvas;

// The drawing state of the cross section (SectionScale, PileTopY, ...) is in
// model/viewstate.h, shared with the other section views.
// AutoScale (model/records.h): -1 the diagrams choose FullScale themselves.

// ---------------------------------------------------------------------------
// Plotting state of the result diagrams.

// ---------------------------------------------------------------------------
// Procedures.

// The refresh of the cross section the handlers ask for: brings the stage
// states up to date, runs the analysis first when a result view is shown and
// the results are out of date (an analysis that failed is not run again: the
// view says so), then draws it (DrawSection).
void RedrawSection();

// The line the deflection view prints beside the wall where the stage drawn
// goes on from the previous stage's shape (as the pages say it); empty for
// every other view and stage.
extern std::string DiagramNote;
// Draws the cross section on SectionCanvas from the project and the wall
// results as they stand, computing nothing: the chosen view, then the props,
// ground lines, wall and title. A result view whose results are older than
// the project shows nothing.
void DrawSection();

// The view the picture shows: the chosen one, or the outline (0) where the
// stage on the current row is not analysed (an empty row among them). The
// list of views shows this, so that it never names a view the picture lacks.
int DrawnViewIndex();

// Whether the cross section on SectionCanvas was drawn before the project's
// last edit or before the wall results it shows were last computed. False
// while it was never drawn.
bool SectionOutOfDate();
// Whether SectionCanvas has another size than when the section was last
// drawn on it: a resize clears the picture, also while it is hidden. False
// while it was never drawn.
bool SectionResized();

// The views (called by RedrawSection with the frame and scale set).
void DrawOutline();
void DrawPressureDiagram();
void DrawWallForceDiagram();
void DrawDeflectionDiagram();
void DrawDiagramAxes();
void PlotDiagramCurves();

// The view controls beside the picture. The window stores the control's new
// state (DrawListIndex, EnvelopeCheckValue) first, then calls these; the
// window then shows ScaleUpDownEnabled.
void DrawListClick();
void EnvelopeCheckClick();
void ScaleUpDownDownClick();  // smaller diagram: a larger full scale
void ScaleUpDownUpClick();    // larger diagram: a smaller full scale

// The y of a level on the cross section.
double SectionY(double level);
// A number as the pictures print one: up to seven significant digits, no zero
// before the decimal point, a blank in front when not negative and one after.
std::string PictureNumber(Single value);
