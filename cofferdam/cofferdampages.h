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
#include <vector>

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

// The layout faults of frame ReportFrame's design, one a line from line
// `firstLine` to `lastLine` at column 0 (the frame page prints them above its
// plan); when there are more than fit, the last line says how many more.
void PrintFrameLayoutFaults(Single firstLine, Single lastLine);

// The frames the report's cofferdam section prints (their pages, or frame 1
// under the plan on the wall layout) whose design as it stands has members
// that run into each other: frames that cannot be built as laid out.
std::vector<int> ReportFramesWithLayoutFaults();
