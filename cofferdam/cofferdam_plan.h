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

#include "model/catalogue_rows.h"
#include "model/vbtypes.h"

// The plan of the cofferdam frame last laid out: its sizes, members and struts.
struct CofferdamPlanState {
    // Plan of the cofferdam (m), rebuilt by FitCofferdamPlan.
    Single CofferdamFinalLength = 0;  // final internal length of the wall
    Single CofferdamFinalWidth = 0;  // final internal width
    Single FrameOverallLength = 0;  // overall external length of every frame
    Single FrameOverallWidth = 0;  // overall external width
    Single FrameCentreLength = 0;  // m, FrameOverallLength - WalingDepth (plan y)
    Single FrameCentreWidth = 0;  // m, FrameOverallWidth - WalingDepth (plan x)
    // The frame last sized by SizeFrame.
    Single WalingDepth = 0;  // m, depth of the waling section
    Single StrutDepth = 0;  // m, plan width the strut section presents
    Integer CornerBraces = 0;  // 1 the frame has four corner braces, else 0
    Single WidthStrutCount = 0;  // struts spanning the width, placed along the length
    Single LengthStrutCount = 0;  // struts spanning the length, placed along the width
    Single WidthStrutSpacing = 0;  // m, both equal the frame's StrutSpacing
    Single LengthStrutSpacing = 0;
};

extern CofferdamPlanState FramePlan;

inline Single& CofferdamFinalLength = FramePlan.CofferdamFinalLength;
inline Single& CofferdamFinalWidth = FramePlan.CofferdamFinalWidth;
inline Single& FrameOverallLength = FramePlan.FrameOverallLength;
inline Single& FrameOverallWidth = FramePlan.FrameOverallWidth;
inline Single& FrameCentreLength = FramePlan.FrameCentreLength;
inline Single& FrameCentreWidth = FramePlan.FrameCentreWidth;
inline Single& WalingDepth = FramePlan.WalingDepth;
inline Single& StrutDepth = FramePlan.StrutDepth;
inline Integer& CornerBraces = FramePlan.CornerBraces;
inline Single& WidthStrutCount = FramePlan.WidthStrutCount;
inline Single& LengthStrutCount = FramePlan.LengthStrutCount;
inline Single& WidthStrutSpacing = FramePlan.WidthStrutSpacing;
inline Single& LengthStrutSpacing = FramePlan.LengthStrutSpacing;

// Sets CofferdamFinalLength/Width and FrameOverallLength/Width from the wall
// design inputs and the chosen sheet pile. Depends on no frame.
void FitCofferdamPlan();

// Sizes the frame Props(frame) on the plan FitCofferdamPlan last set:
// member depths, centreline size, corner braces (lowering the frame's
// BraceOffset, in the project, when two braces do not fit) and strut counts.
// A frame outside 1..25 sizes nothing.
void SizeFrame(int frame);
