// The plan of a braced cofferdam and the sizing of one of its frames
// (module rynCofferdam).
//
// FitCofferdamPlan turns the required internal size of the cofferdam into the
// final internal size (whole pile modules when the wall is fitted to its
// piles) and the overall size of every frame. SizeFrame works out, for the
// frame it is given (a prop number), the depths of its members, its
// centreline size, its corner braces and how many struts fit along each side.
// The globals describe the last plan fitted and the last frame sized; they
// are never saved.
#pragma once

#include "model/vbtypes.h"

// Plan of the cofferdam (m), rebuilt by FitCofferdamPlan.
extern Single CofferdamFinalLength;  // final internal length of the wall
extern Single CofferdamFinalWidth;   // final internal width
extern Single FrameOverallLength;    // overall external length of every frame
extern Single FrameOverallWidth;     // overall external width

// The frame last sized by SizeFrame.
extern Single WalingDepth;         // m, depth of the waling section
extern Single StrutDepth;          // m, plan width the strut section presents
extern Single FrameCentreLength;   // m, FrameOverallLength - WalingDepth (plan y)
extern Single FrameCentreWidth;    // m, FrameOverallWidth - WalingDepth (plan x)
extern Integer CornerBraces;       // 1 the frame has four corner braces, else 0
extern Single WidthStrutCount;     // struts spanning the width, placed along the length
extern Single LengthStrutCount;    // struts spanning the length, placed along the width
extern Single WidthStrutSpacing;   // m, both equal the frame's StrutSpacing
extern Single LengthStrutSpacing;

// Sets CofferdamFinalLength/Width and FrameOverallLength/Width from the wall
// design inputs and the chosen sheet pile. Depends on no frame.
void FitCofferdamPlan();

// Sizes the frame Props(frame) on the plan FitCofferdamPlan last set:
// member depths, centreline size, corner braces (lowering the frame's
// BraceOffset, in the project, when two braces do not fit) and strut counts.
// A frame outside 1..25 sizes nothing.
void SizeFrame(int frame);

// Catalogue row numbers as stored in the project, brought into the rows the
// catalogue has (1..count); 0 when the catalogue is empty. A stored number
// can fall outside after an old or damaged project file is read.
int UsableUBNumber(int stored);
int UsableFrameUCNumber(int stored);
int UsableUCNumber(int stored);
int UsableTubeNumber(int stored);
// The wall's sheet pile: the entry that carries the stored name when custom
// sections have moved it, else the stored number brought into range.
int UsableSheetPileIndex();
