// The wall diagrams of the report pages: the vertical scale of a diagram,
// the level grid, the props and ground lines of a stage, the stage picture
// with its levels, water, soils and loads, and a small plotter of up to four
// curves of values against level on one or two symmetric axes.
//
// Everything is drawn in the drawing window (platform/canvas.h), page
// millimetres, which the page sets first. The wall stands on x =
// DrawingCentreX with its top on DrawingTop; level L is drawn at y =
// (PileTopLevel - L) x VerticalScale + DrawingTop and a distance d from the
// wall at DrawingCentreX -/+ d x VerticalScale (retained / excavated side).
#pragma once

#include <array>
#include <vector>

#include "model/vbtypes.h"
#include "report/reportrun.h"

void SetVerticalScale();
void DrawReportGrid();
void PlotReportCurves();
void PreparePressureCurves();
void PrepareDeflectionCurve();
void PrepareMomentCurve();
void PrepareShearCurve();
void PrepareMomentEnvelope();
void PrepareShearEnvelope();
void DrawStageProps();
void DrawStageLoads();

// The full scale of a plotter axis: the first of 10, 20, 50, 100, 200, 500,
// 1000, 5000, 10000 strictly above the maximum (10000 or more unchanged);
// 0 for 0.
Single PlotFullScale(Single axisMax);
// The page y of a level.
Single LevelY(Single level);
