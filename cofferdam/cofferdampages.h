// The cofferdam pages of the report: the input page of the plan sizes and
// frame analysis parameters, and for one frame its three force diagram
// pages (bending moments, shear forces, axial forces drawn over the frame's
// centrelines) and its two design check pages (waling members, strut
// members). The diagram pages draw the frame in the window and at the scale
// (ReportFrameScale) that the frame's own page (PrintFramePage) left set.
// All print through the output-device layer on the printer or a page
// preview. None of them computes anything: they print the plan
// FitCofferdamPlan laid out and the design of frame ReportFrame
// (FrameDesignOf), which the report's preparation brings up to date.
#pragma once

#include <string>

#include "model/vbtypes.h"

void PrintCofferdamInput();
void PrintFrameGraphs();
void PrintFrameChecks();

// The parts of a force diagram page.
void PrintFrameOutline();
void PrintFrameMomentDiagram();
void PrintFrameShearDiagram();
void PrintFrameAxialDiagram();

// The section texts of frame ReportFrame as its pages print them: the
// 20-character catalogue name with its blanks ("Twin " before a twin UB),
// then the grade, " (S275)" or " (S355)" as the checks took it.
std::string FrameWalingText();
std::string FrameStrutText();

// The largest value of each force diagram of frame ReportFrame's design:
// waling moments, waling shears (kNm, kN) and member axial forces (kN).
double FrameMomentDiagramMax();
double FrameShearDiagramMax();
double FrameAxialDiagramMax();
