// The plane-frame model of one cofferdam frame and the design driver
// (module rynCofferdam).
//
// DesignFrame designs one frame: it fits the plan and sizes the
// frame, builds the frame in plan as joints and members of the plane-frame
// solver (walings round the perimeter, corner braces, struts in both
// directions pinned at their ends and held against rotation at their
// crossings), loads every waling with the frame's design load, solves it,
// works out the waling moments along each member and the drawing normals,
// and checks every member (frame_checks.h).
//
// The plan origin is the frame corner at joint 1; x runs along the frame
// width, y along its length. Each frame's design is its own result
// (FrameDesignOf(frame), model/results.h), with its own copy of the model as
// solved: what the pages, drawings and views of that frame read.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/pframe.h"
#include "cofferdam/cofferdam_plan.h"
#include "model/results.h"
#include "model/vbtypes.h"

// A designed frame's model as the solver left it, kept with its result. A
// design that failed once the frame was sized keeps the plan only (no
// joints, members or forces).
struct SolvedFrameModel {
    std::vector<FrameJointRecord> Joints;      // 1..JointCount()
    std::vector<FrameMemberRecord> Members;    // 1..MemberCount()
    std::vector<MemberForceRecord> EndForces;  // of the one load case, by member
    CofferdamPlanState Plan;                   // the plan with this frame sized on it
    Double DesignLoad = 0;                     // kN/m on every waling

    int JointCount() const { return Joints.empty() ? 0 : static_cast<int>(Joints.size()) - 1; }
    int MemberCount() const { return Members.empty() ? 0 : static_cast<int>(Members.size()) - 1; }
};

// The model a design keeps; an empty one for a design without it, so that a
// page or view asked for it draws nothing rather than another frame.
const SolvedFrameModel& SolvedModelOf(const FrameDesignResult& design);

// The design in progress: DesignFrame works in it, and the steps below and
// the checks (frame_checks.h) read and write it under the names that follow,
// then it becomes the frame's own result. Nothing outside the design reads it.
inline FrameDesignResult& FrameDesignWork = FrameDesigns.InProgress;
// Members of the frame last built: walings 1..WalingMemberCount (one per
// perimeter joint), then braces and struts.
inline Integer& WalingMemberCount = FrameDesignWork.WalingMemberCount;
inline Integer& StrutMemberCount = FrameDesignWork.StrutMemberCount;
// Joint numbers of the frame corners 1..4 in entries 1..4; entry 5 is the
// first strut crossing joint (perimeter joints + 1); entry 0 is not set.
inline std::array<Integer, 6>& CornerJoints = FrameDesignWork.CornerJoints;
// -1 where a member's ends were swapped so that its start has the lower
// number (0..FrameMemberCount).
inline std::vector<Flag>& MemberReversed = FrameDesignWork.MemberReversed;
// Bending moment (kNm) of each waling at 20 equally spaced points, both ends
// included: (point 1..20, member 1..WalingMemberCount); point 0 of each member
// holds the largest absolute value.
inline ResultTable2<Double>& WalingMoments = FrameDesignWork.WalingMoments;
// Unit vector along which each member's force diagrams are drawn, in drawing
// axes (y down the page): the normal on the left of the member's direction.
inline std::vector<Single>& MemberNormalX = FrameDesignWork.MemberNormalX;
inline std::vector<Single>& MemberNormalY = FrameDesignWork.MemberNormalY;

// -1 when the design in progress could not design its frame: the solver found
// the frame unstable, the frame's geometry or loads cannot be modelled (an
// unknown strut type, a frame too small or too large, values that are not
// numbers), or there is no wall analysis to take its load from. Every check
// row then reads as failed and no result may be shown as a design.
inline Flag& FrameDesignFailed = FrameDesignWork.FrameDesignFailed;

// Designs frame `frame` (a prop number) into its own result and returns it;
// the other frames' results stay as they were. With a frame outside 1..25 it
// does nothing at all and returns a result that was never designed. A frame
// is designed only on a wall analysis that stands: with the analysis failed
// or no analysed stage the result is not ok, whatever prop loads the project
// holds. A successful result records the revision it was designed from, a
// failed one none (both record the revision they were tried on). Its
// diagnostics go to the window (Ui().ShowDiagnostics) as the design ends.
const FrameDesignResult& DesignFrame(int frame);

// The steps of DesignFrame, in this order around SolveFrame.
void BuildFrameJoints();
void BuildFrameMembers();
void LoadFrameModel();
void CalculateWalingMoments();
void SetMemberNormals();

// "Analysis of frame n failed!", what the drawings, the report and the tab
// show for a frame whose design failed.
std::string FrameFailedText(int frame);

// The largest model a frame may make: beyond it the frame is not designed.
// The crossings of the struts are numbered after the perimeter, so the
// solver's band grows with the frame: a 100 m x 60 m frame with struts at
// 3 m both ways has some 800 joints and takes seconds; a frame of thousands
// would take minutes and gigabytes, and one of 11,000 joints overflows the
// 16-bit numbering.
inline constexpr int kMaxFrameJoints = 1000;
