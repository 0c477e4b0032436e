// Wall forces of a stage: the wall as a vertical beam on its props, loaded by
// the nett pressures, horizontal loads and moments of the stage and solved by
// the plane-frame solver.
//
// The beam lies on x = 0 with y the level; x is positive towards the
// excavation, the direction in which a positive nett pressure pushes the
// wall. Members run downwards, so the results read: moment positive with the
// retained face in tension, shear = minus the sum of the x forces at and
// above the level, prop force positive in compression, deflection positive
// towards the excavation.
//
// One model, two beams added:
//  - the limit-equilibrium beam: the wall from its top down to the level at
//    which the stage's pressures are in moment equilibrium (pinned there
//    under props, fixed for a cantilever), on its props, under the nett
//    pressures and the loads and moments standing clear above the dredge;
//  - the beam on springs: the whole wall down to its toe, on its props and
//    on elastic supports of the soil's modulus from the dredge down, under
//    the loads and moments at and below the dredge, a tapered share of those
//    just above it, and whatever the first beam's end holds that the soil
//    holds instead.
// Every action is shared between the two by its height above the dredge
// alone (SpringShare), and the first beam's end follows those shares
// (ChooseModelEnd), so that no load, couple or level moved a millimetre
// carries the wall from one model to the other. Each choice of the model is
// one named function below, with why it is continuous.
#include "analysis/forces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/pframe.h"
#include "analysis/slicestatics.h"
#include "analysis/soilcapacity.h"
#include "analysis/stability.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"

namespace {

// ---------------------------------------------------------------------------
// Tolerances and sizes of the wall model, each named once with why it has
// its size.

// A prop, load or couple acts on its own joint this far below its level: a
// level of its own that no other level of the stage crowds (m).
constexpr double kOwnJointDrop = 0.002;
// Levels equal within the rounding of single-precision levels a few metres
// from the datum (m): one stage's level beside another's, or an end found
// by the search beside a level.
constexpr double kLevelRounding = 1e-5;
// The two copies of a doubled level stand this far apart on the beam, and a
// model's end closer than this below a joint belongs to it (m): far below
// any length that matters to the wall, far above the rounding.
constexpr double kDoubledLevelGap = 0.001;
// The limit-equilibrium beam's joints keep at least this far apart (m): two
// levels a few millionths of a metre apart would make a member some 1e18
// times stiffer than a slice of the wall, and the factorisation would lose
// the wall beside it.
constexpr double kLeastFirstBeamMember = 1e-4;
// On the springs' beam a cell within this of a level stands on the level's
// joint (m), a tenth of a millimetre: the cells' own height is 50 mm.
constexpr double kCellOnLevel = 1e-4;
// On springs of a few hundred kN/m with nothing rigid to hold it, a member
// of a tenth of a millimetre leaves the factorisation too few digits to tell
// the springs from its rounding: a level or a cell less than 0.45 mm below
// the joint above stands on that joint (a doubled level's copies keep half a
// millimetre apart at least; a load's joint stands 2 mm from its level).
constexpr double kLeastSpringBeamMember = 4.5e-4;
// A point within this of a level stands on it, when the statics are read
// above or below what acts there (m): a micrometre, above the rounding of
// double-precision joint places and below any spacing the model keeps.
constexpr double kOnLevel = 1e-6;
// A moment on a support's joint, within half a millimetre of it, goes into
// the shorter span beside it (m): the lower copy of a doubled level stands
// a millimetre below, and the prop's own joint two.
constexpr double kOnSupport = 0.0005;
// The model's end within this of the dredge is at the dredge (m): the step
// of the check's search is millimetres, its rounding far less.
constexpr double kEndAtDredge = 1e-4;
// The level of a factor of 1 is found to this step of the search (m).
constexpr Single kSearchTolerance = 0.005f;
// A hump of the first beam's moment below its end that comes within
// kHumpBand of nought, as a part of the sum of its terms' magnitudes there
// (the size of what the moment is made of), takes the model's end towards
// the hump's top as it rises to nought (switch 2). The two ends' forces
// differ by the moment between them over the lever to the prop, a few
// percent of the forces, and an action moved a millimetre moves the hump
// by some two thousandths of the size (a load a few centimetres above the
// dredge, whose share on the first beam changes by a five-hundredth of it
// per millimetre): spread over a quarter of the size, the passage adds no
// more to a force's change than the move itself makes, a tenth of a percent
// of it per millimetre. Narrower, the passage would outrun the move; wider,
// ends far from any touch would take a share of a hump's top. A hump whose
// own rise above the dip between it and the end is under kHumpRise of the
// size fades out of the blend as it flattens into the slope beside it,
// where the two ends' forces differ by no more than that rise over the
// lever.
constexpr double kHumpBand = 0.25;
constexpr double kHumpRise = 0.05;
// A hump standing over nought by no more than this part of its size (a
// thousandth) is touching it: the check's search, which keeps the level of
// a factor of 1 at the dredge where no dip reaches 1, reads the pressures
// its own way and may see a hump a few parts in ten thousand of its size
// over nought as just short of it; the model ending at its top is then the
// one on either side. (Two props in clay under a load of 100 kN/m towards the
// retained soil: for 3 mm of the load's travel the check kept its level at
// the dredge over a hump 2 parts in ten thousand over nought, and the
// moment leapt from 45.2 to 52.7 kNm/m and back.)
constexpr double kHumpOver = 1e-3;

// The resultants of a slice's nett pressure stand at these fractions of the
// slice down from its top: the rectangular part's at its middle, the
// triangular part's two thirds down (in single precision, as the loads are
// held).
constexpr double kRectResultantAt = 0.5;
constexpr double kTriResultantAt = 0.6666667;

// The cells of the soil's supports are no taller than this: on a wall whose
// soil is stiff enough to hold a load within a metre the lumped supports
// still stand for the continuous soil to a part in a thousand.
constexpr double kSoilSupportSpacing = 0.05;
// A depth that is a whole number of cells within the rounding of its
// quotient takes that number, not one more of a sliver.
constexpr double kCellCountRounding = 1e-9;

// A nett moment within this part of the sum of its terms' magnitudes (plus
// kMomentRoundingAbs kNm/m) of none turns nothing: the rounding of single-
// precision pressures summed over a few dozen slices.
constexpr double kMomentRounding = 1e-5;
constexpr double kMomentRoundingAbs = 1e-6;
// A quadratic whose square term is this small beside its others (over the
// slice) is taken as linear: its roots would be lost to the rounding.
constexpr double kFlatQuadratic = 1e-12;
// The crossing in a slice is sought among this many samples, then halved
// to kCrossingResolution (m) in at most kCrossingHalvings steps: finer than
// any level is printed, and bounded in cost.
constexpr int kCrossingSamples = 64;
constexpr double kCrossingResolution = 1e-9;
constexpr int kCrossingHalvings = 60;

// A soil support whose push is within this part of its limit (plus
// kLimitRoundingAbs kN/m) holds within it: the rounding of the solution.
constexpr double kLimitRounding = 1e-9;
constexpr double kLimitRoundingAbs = 1e-12;
// The least factor said beside a refusal: the soil holds some share of the
// loads, never none (a factor printed 0.00 would read as nothing computed).
constexpr double kLeastRefusedFactor = 1e-3;

// Props less than this apart are one support, where the analysis options
// give no fine level spacing (m): the slice of the levels' default spacing.
constexpr Single kDefaultPropSlice = 0.25f;
// Where the models blended are more than kMostBlendedLinks at once, each link
// beyond them is taken whole as the model its weight is nearer to: a knife
// edge of the method where several frames crowd within half a metre of each
// other, and each more doubles the runs.
constexpr std::size_t kMostBlendedLinks = 4;
constexpr double kNearerModel = 0.5;

// No force the first beam's own loads cannot give is a result: the bound's
// margin for the rounding of single-precision loads and results, and how
// many times the loads a support may carry (continuity over unequal spans
// raises a reaction above the loads by a part of them, never three times).
constexpr double kForceBoundMargin = 1.01;
constexpr double kForceBoundLoads = 3.0;

// Below a cantilever's end the soil takes the end's shear over this
// fraction of the end's depth below the dredge, where the embedment factor's
// excess lies outside 0.2 to 1, and never over less than kLeastSpread (m),
// as at an end on the dredge itself.
constexpr Single kSpreadFraction = 0.2f;
constexpr Single kLeastSpread = 0.1f;

Single Lev(int i) { return CalcLevels.at(std::size_t(i)).Level; }

// The stage in hand, as the helpers below read it: its result column, its
// number, its record, its props and its column of the level table. Built
// once for each stage (CurrentStageView, at the two entry points) so that no
// helper reads which stage is current or which props act in it.
struct StageView {
    int ord = 0;
    int number = 0;  // the stage's number, as the warnings name it
    const StageRecord* stage = nullptr;
    // The stage cantilevers below its lowest frame: the wall's toe is free.
    bool belowFrame = false;
    // The props acting in the stage, highest first: entry p - 1 is prop p of
    // the stage (PropCount() of them).
    std::vector<ActivePropRecord> props;
    const LevelResultRecord& level(int k) const { return LevelResults(k, ord); }
    int PropCount() const { return static_cast<int>(props.size()); }
    const ActivePropRecord& Prop(int p) const { return props.at(std::size_t(p) - 1); }
};

// The view of the stage the driver is analysing, with the props it found
// acting in it.
StageView CurrentStageView() {
    StageView view;
    view.ord = CurrentStageOrdinal;
    view.number = CurrentStage;
    view.stage = &Stages.at(std::size_t(CurrentStage));
    view.belowFrame = IsSet(CantileverBelowFrame);
    for (int p = 1; p <= ActivePropCount; ++p) view.props.push_back(ActiveProps.at(std::size_t(p)));
    return view;
}

// ---------------------------------------------------------------------------
// Where a prop, a load and a couple act on the wall.

// The level 2 mm below level k, which the levels hold for every prop, load
// and couple, among the levels after k up to `limit`; 0 where there is none.
// A level that another stage puts between an action and its own joint (a
// stage's end 1 mm below a load) does not take the action's place: the
// action acts where it did in its own stage.
int OwnJointBelow(int k, int limit) {
    const double own = static_cast<double>(Lev(k)) - kOwnJointDrop;
    for (int m = k + 1; m <= limit && static_cast<double>(Lev(m)) >= own - kLevelRounding; ++m)
        if (std::fabs(Lev(m) - own) <= kLevelRounding) return m;
    return 0;
}

// The level a prop given at level k acts on: its own joint 2 mm below, down
// to level n at most. On a doubled level (the prop at a stratum's top or a
// step in the pressures) the support is the lower copy, 1 mm below, always.
int PropJoint(int k, int n) {
    if (k + 1 <= n && Lev(k + 1) == Lev(k)) return k + 1;
    const int own = OwnJointBelow(k, n);
    return own != 0 ? own : std::min(k + 1, n);
}

// The level a load or couple recorded at level k acts on: its own joint 2 mm
// below it, or the lower copy of its level where that stands twice.
int LoadJoint(int k) {
    if (k + 1 <= CalcLevelCount && Lev(k + 1) == Lev(k)) return k + 1;
    const int own = OwnJointBelow(k, CalcLevelCount);
    return own != 0 ? own : k + 1;
}

// The joint, among levels 1 to `last`, that a load or couple recorded at
// level k acts on: its own joint; the last one where the load stands on the
// level of the wall's toe itself (its joint, 2 mm lower, lies below the
// wall, and the load acts on the wall's end); 0 where it acts below the wall.
int ActingJoint(int k, int last) {
    const int at = LoadJoint(k);
    if (at <= last) return at;
    return k <= last ? last : 0;
}

// Puts `level` into the calculation levels (InsertCalcLevel) and returns
// the index of the level that stands for it: the new one, or one that
// already stood there (less than a millimetre above it).
int InsertLevelAt(Single level) {
    InsertLevel = level;
    InsertCalcLevel();
    return static_cast<int>(std::lround(InsertLevel));
}

// The first calculation level at or below the stage's toe: the wall's last.
int ToeIndex(const StageView& view) {
    const Single toe = view.stage->ToeLevel;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (Lev(i) <= toe) return i;
    return CalcLevelCount;
}

bool Positive(double v) { return std::isfinite(v) && v > 0; }

// Whether a horizontal load or a moment acts at calculation level k.
bool HasWallLoad(const StageView& view, int k) {
    if (k < 1 || k > CalcLevelCount) return false;
    const LevelResultRecord& lr = view.level(k);
    return lr.HorizontalLoad != 0 || lr.MomentLoad != 0;
}

// ---------------------------------------------------------------------------
// A stage's wall as a beam, described as data, and the one call that solves it.

struct BeamJoint {
    double y = 0;                // m
    bool holdX = false, holdY = false, holdTurn = false;
    double spring = 0;           // kN/m, where x is not held
};

// A force and a moment on a joint, global axes (mz counter-clockwise: a
// couple C that adds C to the moment below it is mz = -C).
struct BeamAction {
    int joint = 0;
    double fx = 0, mz = 0;
    int level = 0;  // the calculation level it acts on (0: the joint's own)
};

// What acts on a joint of a solved beam, for the beam's statics between its
// joints: a load, a couple, a prop's or an end's reaction. Each acts at its
// joint's place `y` for its lever, and stands for the level `at` of that
// joint when it is told above or below a point (the springs' beam's joints
// keep a millimetre apart and may stand below their levels; the first
// beam's stand on them).
struct PointAction {
    int joint = 0;  // on the springs' beam; 0 on the first beam, read by level alone
    double y = 0, at = 0, fx = 0, couple = 0;
};

// Adds to `force` and `moment` (about level z) what acts on the joints
// above z: with `upTo` >= 0 the joints up to that number; -1 those standing
// above z, -2 those at z too.
void AddPointActions(const std::vector<PointAction>& points, double z, int upTo, double& force, double& moment) {
    for (const PointAction& p : points) {
        if (upTo >= 0 ? p.joint > upTo : (upTo == -2 ? p.at < z - kOnLevel : p.at <= z + kOnLevel)) continue;
        force += p.fx;
        moment += p.fx * (p.y - z) + p.couple;
    }
}

struct WallBeam {
    std::vector<BeamJoint> joints{BeamJoint{}};  // 1..; entry 0 unused
    // Hinges of pinned frames, by member 1..joints - 1: released at the
    // head of the member below a frame's joint, so that the joint turns with
    // the span above it; where a couple at the frame's level or just above
    // it goes to the wall below (switch 5), at the head of the member above
    // the couple's joint instead.
    std::vector<char> hingeAtHead;
    std::vector<BeamAction> actions;
    // The nett pressure of each member's slice as its two resultants: the
    // rectangular part at mid-slice, the triangular part two thirds down.
    struct Slice {
        double rect = 0, tri = 0;
    };
    std::vector<Slice> slices;  // by member; empty: none

    int Joints() const { return static_cast<int>(joints.size()) - 1; }
};

struct BeamResult {
    bool solved = false;
    // By member: the moment and shear at its top and foot as the rows read them.
    std::vector<double> momentTop, shearTop, momentFoot;
    // By joint.
    std::vector<double> dispX, reactionX, reactionM;
};

void EraseWallModel() {
    FrameJointCount = FrameMemberCount = FramePropertyCount = 0;
    JointLoadCount = MemberLoadCount = LoadCaseCount = 0;
    FrameJoints.assign(1, FrameJointRecord{});
    FrameMembers.assign(1, FrameMemberRecord{});
    FrameProperties.assign(1, FramePropertyRecord{});
    JointLoads.assign(1, JointLoadRecord{});
    MemberLoads.assign(1, MemberLoadRecord{});
    // Emptied, their memory kept for the model of the next stage.
    JointResults.Clear();
    MemberEndForces.Clear();
}

// Joints top down no closer than `least` below the one above: two levels a
// few millionths of a metre apart (one stage's level next to another's,
// each rounded to single precision) would make a member some 1e18 times
// stiffer than a slice of the wall, and the factorisation would lose the
// wall beside it. The two copies of a doubled level stand 1 mm apart.
void SpaceJoints(WallBeam& beam, double least) {
    for (int i = 2; i <= beam.Joints(); ++i) {
        double& y = beam.joints[std::size_t(i)].y;
        const double above = beam.joints[std::size_t(i) - 1].y;
        if (y == above)
            y -= kDoubledLevelGap;
        else if (y > above - least)
            y = above - least;
    }
}

BeamResult SolveBeam(const WallBeam& beam) {
    BeamResult res;
    const int joints = beam.Joints();
    EraseWallModel();
    FrameJointCount = static_cast<Integer>(joints);
    FillFrameVector(FrameJoints, std::size_t(joints) + 1);
    for (int i = 1; i <= joints; ++i) {
        const BeamJoint& b = beam.joints[std::size_t(i)];
        FrameJointRecord& jt = FrameJoints[std::size_t(i)];
        jt.n = static_cast<Integer>(i);
        jt.x = 0;
        jt.y = b.y;
        const bool spring = !b.holdX && b.spring > 0;
        if (b.holdX || b.holdY || b.holdTurn || spring) {
            jt.sup = kTrue;
            jt.sx = b.holdX ? -1 : (spring ? b.spring : 0);
            jt.sy = b.holdY ? -1 : 0;
            jt.sz = b.holdTurn ? -1 : 0;
        }
    }
    FrameMemberCount = static_cast<Integer>(joints - 1);
    FillFrameVector(FrameMembers, std::size_t(joints));
    for (int i = 1; i <= joints - 1; ++i) {
        FrameMemberRecord& m = FrameMembers[std::size_t(i)];
        m.n = static_cast<Integer>(i);
        m.js = static_cast<Integer>(i);
        m.je = static_cast<Integer>(i + 1);
        m.property = 1;
        m.pins = std::size_t(i) < beam.hingeAtHead.size() && beam.hingeAtHead[std::size_t(i)] ? 10 : 0;
    }
    FramePropertyCount = 1;
    FrameProperties.assign(2, FramePropertyRecord{});
    FrameProperties[1].e = DeflectionData.WallE;
    FrameProperties[1].a = DeflectionData.WallArea;
    FrameProperties[1].i = DeflectionData.WallI;
    JointLoads.assign(1, JointLoadRecord{});
    for (const BeamAction& a : beam.actions) {
        if (a.fx == 0 && a.mz == 0) continue;
        JointLoadRecord jl;
        jl.lc = 1;
        jl.j = static_cast<Integer>(a.joint);
        jl.fx = a.fx;
        jl.mz = a.mz;
        JointLoads.push_back(jl);
    }
    JointLoadCount = static_cast<Integer>(JointLoads.size() - 1);
    const int sliced = std::min<int>(static_cast<int>(beam.slices.size()) - 1, joints - 1);
    FillFrameVector(MemberLoads, std::size_t(2 * std::max(sliced, 0)) + 1);
    for (int i = 1; i <= sliced; ++i) {
        for (int part = 0; part < 2; ++part) {
            MemberLoadRecord& ml = MemberLoads[std::size_t(2 * i - 1 + part)];
            ml.lc = 1;
            ml.m = static_cast<Integer>(i);
            ml.Type = kPointLoad;
            ml.Coord = kGlobalAxes;
            ml.l1 = part == 0 ? kRectResultantAt : kTriResultantAt;
            ml.fx1 = part == 0 ? beam.slices[std::size_t(i)].rect : beam.slices[std::size_t(i)].tri;
        }
    }
    MemberLoadCount = static_cast<Integer>(2 * std::max(sliced, 0));
    LoadCaseCount = 1;
    SolveFrame();
    Append(WallResults.diagnostics, SolverDiagnostics);
    if (!IsSet(SolverError)) {
        res.solved = true;
        res.momentTop.assign(std::size_t(joints), 0.0);
        res.shearTop.assign(std::size_t(joints), 0.0);
        res.momentFoot.assign(std::size_t(joints), 0.0);
        for (int i = 1; i <= joints - 1; ++i) {
            const MemberForceRecord& f = MemberEndForces(1, i);
            res.momentTop[std::size_t(i)] = -f.MomentStart;
            res.shearTop[std::size_t(i)] = -f.ShearStart;
            res.momentFoot[std::size_t(i)] = f.MomentEnd;
        }
        res.dispX.assign(std::size_t(joints) + 1, 0.0);
        res.reactionX.assign(std::size_t(joints) + 1, 0.0);
        res.reactionM.assign(std::size_t(joints) + 1, 0.0);
        for (int i = 1; i <= joints; ++i) {
            res.dispX[std::size_t(i)] = JointResults(1, i).DispX;
            res.reactionX[std::size_t(i)] = JointResults(1, i).ReactionX;
            res.reactionM[std::size_t(i)] = JointResults(1, i).ReactionM;
        }
    }
    EraseWallModel();
    return res;
}


// ---------------------------------------------------------------------------
// The soil in front, as elastic supports.

// The soil's modulus at mid-cell is that of the deflections (Young's modulus
// of the soil in front, growing with depth), spread over the same length L
// as there: the embedded length of the stage, or the length the user
// entered. One spring stands for the soil on both sides of the wall: a load
// towards the retained soil meets the retained soil, which is no softer.
double SoilSupportSpread(const StageRecord& stage) {
    const double embedded = static_cast<double>(stage.PassiveSurfaceLevel) - stage.ToeLevel;
    return IsSet(WallGeometry.DimensionLManual) ? static_cast<double>(WallGeometry.DimensionL) : embedded;
}

// The soil's modulus at level z below the dredge, of the soil in front. It
// grows with depth below the stratum's top, or for the fill below the fill's
// own top in this stage (the fill record's top level is no level of the
// site), as the deflections take it.
// `walk` holds the level to search down from: one found for a higher z (the
// levels run top down), so that cells read in turn down the wall walk the
// list once, and the soil of that level, read once for all the cells on it.
struct ModulusWalk {
    int q = 1;
    int read = 0;  // the level whose soil is held (0: none yet)
    const SoilRecord* soil = nullptr;
    double top = 0;  // the level its modulus grows from
};
double SoilModulusAt(const StageView& view, double z, ModulusWalk& walk) {
    int& q = walk.q;
    q = std::max(q, 1);
    while (q < CalcLevelCount && Lev(q + 1) >= z) ++q;
    if (walk.read != q) {
        const int ps = std::clamp<int>(view.level(q).PassiveSoil, 0, kFillSoil);
        walk.soil = &FactoredSoils[std::size_t(ps)];
        walk.top = SoilModulusTopLevel(ps);
        walk.read = q;
    }
    const SoilRecord& sl = *walk.soil;
    return std::max(0.0, sl.YoungsModulus + (walk.top - z) * static_cast<double>(sl.YoungsModulusIncrease));
}

struct SoilCell {
    double top = 0, bottom = 0, y = 0;  // m; y its middle, where its support stands
    double stiffness = 0;               // kN/m per m run
};

// The cells from the dredge down to the wall's toe, of one height, which
// does not depend on the levels between. None where the wall has no
// embedment, the length L is not positive, or the soil has no modulus.
std::vector<SoilCell> SoilCellsInFront(const StageView& view) {
    const StageRecord& stage = *view.stage;
    std::vector<SoilCell> cells;
    const double top = stage.PassiveSurfaceLevel, bottom = Lev(ToeIndex(view)), depth = top - bottom;
    const double length = SoilSupportSpread(stage);
    if (!(depth > 0) || !(length > 0) || !std::isfinite(length)) return cells;
    const int count = std::max(1, static_cast<int>(std::ceil(depth / kSoilSupportSpacing - kCellCountRounding)));
    const double s = depth / count;
    double stiffness = 0;
    ModulusWalk level;
    cells.reserve(std::size_t(count));
    for (int c = 0; c < count; ++c) {
        SoilCell cell;
        cell.top = top - c * s;
        cell.bottom = c + 1 == count ? bottom : top - (c + 1) * s;
        cell.y = (cell.top + cell.bottom) / 2;
        cell.stiffness = SoilModulusAt(view, cell.y, level) * (cell.top - cell.bottom) / length;
        stiffness += cell.stiffness;
        cells.push_back(cell);
    }
    if (!(stiffness > 0) || !std::isfinite(stiffness)) cells.clear();
    return cells;
}

// ---------------------------------------------------------------------------
// Switch 1: which beam carries a load or couple.
//
// An action at or below the dredge rests on the soil's springs; one standing
// kDredgeTaper (half a metre) or more above the dredge is carried by the
// limit-equilibrium beam, as the stability check counts it; in between the
// first beam carries h / kDredgeTaper of it and the springs the rest, h its
// height above the dredge (ShareAboveTheDredge, which the check of which way
// a single prop's toe turns reads too). The share is a continuous function
// of the action's level alone (and of the dredge's), so a load, couple or
// dig moved a millimetre moves at most 1 / 500 of an action from one beam to
// the other, and an action's size scales both parts alike. Without soil in
// front to rest on (no embedment, no modulus) every action stays on the
// first beam, as the stage's own property.
double SpringShareAt(const StageView& view, double level, bool soilInFront) {
    if (!soilInFront) return 0;
    return 1.0 - ShareAboveTheDredge(level - static_cast<double>(view.stage->PassiveSurfaceLevel));
}

// ---------------------------------------------------------------------------
// Switch 2: where the limit-equilibrium beam ends.
//
// The stability check gives the level at which the stage's pressures and
// all its actions are in moment equilibrium; its search reads the factor
// level by level with rules of its own (a dip two actions make, a wall held
// at the least factor below a dredge its loads turn it back at), and where
// the factor touches 1 beside an action it leaps. The first beam carries
// the pressures and only its shares of the actions, so where any action
// rests in part on the springs its end is its own crossing of the nett
// moment (pressures and first-beam shares, about the prop or the level):
// the last level above the toe below which nothing turns the wall out,
// read in the slices as well as at the levels, and blind to the rounding of
// a moment of nil. That crossing is a continuous function of every action's
// level and size (through the shares) wherever the moment crosses nought
// rather than touching it, and no action resting wholly on the springs
// moves it at all. Where a hump of the moment below the end rises to touch
// nought, the crossing leaps to the hump: as it comes within kHumpBand of
// nought the stage is solved as well with the end at the hump's top, and
// the two models blended (StageWallForces), wholly the hump's where it
// touches, so that nothing leaps as it does. Where no action rests on the
// springs, the end is the check's own level, digit for digit; where that
// level is kept at the dredge a hump below it is blended in the same way:
// the check's level leaps as the factor's dip below it touches 1, just as
// the crossing does. (A load turning a wall propped at -1 back at its
// dredge at -6, moved 0.2 mm, took the moment from 82.5 to 74.0 kNm/m so;
// a couple of -100 kNm/m coming half a millimetre further down into the
// taper above a cantilever's dredge at -3 took the shear from 27.0 to 33.2
// kN/m, the end from the dredge to 1.6 m below it. A cantilever's models
// are blended with their diagrams below each end.)
// (Between the two the end differs by the step of the check's search, a
// few millimetres, and by what the check's own rules make of its level: an
// action coming down through kDredgeTaper above the dredge moves the end by
// that much. This is a knife edge of the method, far from where actions,
// levels and the dredge meet.)
// The end is then kept between the dredge and the toe: a beam ending above
// the dredge would stand on nothing (free water in front pushing back, a
// load holding the wall), and one ending below the toe on no wall. Where it
// is so kept, what the end's support holds is handed on to the springs
// (switch 3), starting from nothing where the end meets its bound.

// The point about which the nett moment is taken, and from which level its
// slices and actions count.
struct Pivot {
    bool aboutLevel = false;  // a cantilever: about the level itself
    double level = 0;         // the (lowest) prop's level
    int from = 1;             // the first level whose slices and actions count
    int top = 1;              // the highest level the crossing may stand at
    int sense = 1;            // -1 where the toe turns back (revised distributions)
};

Pivot StagePivot(const StageView& view) {
    Pivot pv;
    // The crossing lies on the wall, below its prop: a wall that stands at
    // every level down to the toe stands from there, whatever levels other
    // stages put above it.
    const Single wallTop = std::min(WallGeometry.PileTopLevel, Lev(1));
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (Lev(i) <= wallTop) {
            pv.top = i;
            break;
        }
    if (view.PropCount() == 0) {
        pv.aboutLevel = true;
        return pv;
    }
    pv.level = view.Prop(view.PropCount()).Level;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (Lev(i) == static_cast<Single>(pv.level)) {
            pv.top = std::max(pv.top, i);
            if (view.PropCount() > 1) pv.from = i;
            break;
        }
    if (view.PropCount() == 1 && RecordedLowProp(view.ord)) pv.sense = -1;
    return pv;
}

// The moment turning the wall out at level z: of the nett pressure on the
// slices above z and of each action recorded above z, weighted by
// `weight` (by level), about the pivot. `size` gets the sum of the terms'
// magnitudes, against which a moment is told from a rounding of none.
double NettMomentAt(const StageView& view, const Pivot& pv, double z, const std::vector<double>& weight, double* size = nullptr) {
    const int ord = view.ord;
    double m = 0, terms = 0;
    for (int q = pv.from; q < CalcLevelCount; ++q) {
        const double zt = Lev(q), zb = Lev(q + 1);
        if (!(zt > z)) break;
        const double h = zt - zb;
        if (!(h > 0)) continue;
        const LevelResultRecord& lr = LevelResults(q, ord);
        const SliceStatics slice{lr.NetForceRect, lr.NetForceTri, h};
        // The lever arm a + b s to the depth s below the slice's top.
        const double len = zt - std::max(zb, z);
        const double a = pv.aboutLevel ? zt - z : pv.level - zt, b = pv.aboutLevel ? -1.0 : 1.0;
        const SliceStatics::MomentParts term = slice.MomentOverTop(len, a, b);
        m += term.Sum();
        terms += term.Size();
    }
    for (int k = pv.from; k <= CalcLevelCount && Lev(k) > z; ++k) {
        const LevelResultRecord& lr = LevelResults(k, ord);
        if (lr.HorizontalLoad == 0 && lr.MomentLoad == 0) continue;
        const double w = weight[std::size_t(k)];
        const double arm = pv.aboutLevel ? static_cast<double>(Lev(k)) - z : pv.level - Lev(k);
        const double couple = pv.aboutLevel ? lr.MomentLoad : -lr.MomentLoad;
        m += w * (lr.HorizontalLoad * arm + couple);
        terms += std::fabs(w * lr.HorizontalLoad * arm) + std::fabs(w * couple);
    }
    if (size != nullptr) *size = terms;
    return pv.sense * m;
}

// The last level above the toe below which the wall stands down to the toe
// (the nett moment turns it out nowhere there); NaN where the toe does not
// stand. A moment within the rounding of its terms of none turns nothing: a
// wall held at the least factor of a dip (the soil in front mobilised so
// that the moment there is nil) stands there, whichever way the last digit
// falls, so that a level put in beside the dip changes nothing.
double LastCrossing(const StageView& view, const Pivot& pv, const std::vector<double>& weight) {
    const Single toe = view.stage->ToeLevel;
    int t = 0;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (Lev(i) >= toe) t = i;
    if (t <= pv.top) return std::nan("");
    auto stands = [&](double z) {
        double size = 0;
        const double m = NettMomentAt(view, pv, z, weight, &size);
        return m <= kMomentRounding * size + kMomentRoundingAbs;
    };
    // Inside a slice the moment is greatest where its slope is nought: about
    // a prop, where the nett pressure passes through nought (or at the prop
    // itself); about the level, where the force above does. A wall that
    // stands at a slice's ends but not there does not stand in the slice,
    // so that no level put in there changes where the crossing is found.
    const int ord = view.ord;
    auto sliceStands = [&](int q) {
        const double zt = Lev(q), zb = Lev(q + 1), h = zt - zb;
        if (!(h > 0)) return true;
        const LevelResultRecord& lr = LevelResults(q, ord);
        const SliceStatics slice{lr.NetForceRect, lr.NetForceTri, h};
        const double p0 = slice.P0(), p1 = p0 + slice.Dp();
        double at[2] = {std::nan(""), std::nan("")};
        if (!pv.aboutLevel) {
            if (p0 != p1) at[0] = zt - h * p0 / (p0 - p1);
            at[1] = pv.level;
        } else {
            double force = 0;  // above the slice's top, the actions at it included
            for (int j = 1; j < q; ++j) force += LevelResults(j, ord).NetForceRect + LevelResults(j, ord).NetForceTri;
            for (int k = 1; k <= q; ++k) force += weight[std::size_t(k)] * LevelResults(k, ord).HorizontalLoad;
            // F(s) = force + p0 s + (p1 - p0) s^2 / (2 h), s down from the top.
            const double qa = (p1 - p0) / (2 * h), qb = p0, qc = force;
            if (std::fabs(qa) * h * h <= kFlatQuadratic * (std::fabs(qb) * h + std::fabs(qc))) {
                if (qb != 0) at[0] = zt + qc / qb;
            } else {
                const double disc = qb * qb - 4 * qa * qc;
                if (disc >= 0) {
                    at[0] = zt - (-qb + std::sqrt(disc)) / (2 * qa);
                    at[1] = zt - (-qb - std::sqrt(disc)) / (2 * qa);
                }
            }
        }
        for (double z : at)
            if (z > zb && z < zt && !stands(z)) return false;  // (NaN: no such point)
        return true;
    };
    if (!stands(Lev(t))) return std::nan("");
    // Up from the toe while the wall stands at the next level up and inside
    // the slice between.
    int a = t;
    while (a > pv.top && stands(Lev(a - 1)) && sliceStands(a - 1)) --a;
    if (a == pv.top) return Lev(a);
    // The crossing lies in the slice from level a - 1 down to level a: below
    // the lowest point of it that does not stand (just below level a - 1,
    // where the actions recorded there count, or an inner peak).
    const double zt = Lev(a - 1), zb = Lev(a);
    double low = std::nan("");
    if (!stands(zt - kOnLevel)) low = zt - kOnLevel;
    for (int i = 1; i < kCrossingSamples; ++i) {
        const double z = zt - (zt - zb) * i / static_cast<double>(kCrossingSamples);
        if (!stands(z)) low = z;
    }
    if (std::isnan(low)) return zt;
    double lo = zb, hi = low;
    for (int i = 0; i < kCrossingHalvings && hi - lo > kCrossingResolution; ++i) {
        const double mid = (lo + hi) / 2;
        (stands(mid) ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// The size of what the moment at z is made of, against which a hump's
// nearness to nought is measured: the moment each part of the nett pressure
// and each action would make alone, summed whole, wherever it turns. The
// pressure's part is the integral of |p| times |the lever arm| down the
// slices, which the same pressure split by a level put in anywhere (a
// later stage's, a nil load's) leaves as it is; the three parts of a
// slice's moment that NettMomentAt sums have mixed signs about a level, and
// their magnitudes do not add across a split.
double MomentSize(const StageView& view, const Pivot& pv, double z, const std::vector<double>& weight) {
    double size = 0;
    for (int q = pv.from; q < CalcLevelCount; ++q) {
        const double zt = Lev(q), zb = Lev(q + 1);
        if (!(zt > z)) break;
        const double h = zt - zb;
        if (!(h > 0)) continue;
        const LevelResultRecord& lr = view.level(q);
        const SliceStatics slice{lr.NetForceRect, lr.NetForceTri, h};
        const double len = zt - std::max(zb, z);
        // p(s) = p0 + g s and the arm a + b s, s down from the slice's top:
        // their product integrated between the points where either turns.
        const double p0 = slice.P0(), g = slice.Gradient();
        const double a = pv.aboutLevel ? zt - z : pv.level - zt, b = pv.aboutLevel ? -1.0 : 1.0;
        double cuts[4] = {0, len, len, len};
        if (g != 0) cuts[1] = std::clamp(-p0 / g, 0.0, len);
        cuts[2] = std::clamp(-a / b, 0.0, len);
        std::sort(cuts, cuts + 4);
        auto integral = [&](double t) {  // of (p0 + g s)(a + b s) from 0 to t
            return p0 * a * t + (p0 * b + g * a) * t * t / 2 + g * b * t * t * t / 3;
        };
        for (int i = 0; i + 1 < 4; ++i)
            if (cuts[i + 1] > cuts[i]) size += std::fabs(integral(cuts[i + 1]) - integral(cuts[i]));
    }
    for (int k = pv.from; k <= CalcLevelCount && Lev(k) > z; ++k) {
        const LevelResultRecord& lr = view.level(k);
        if (lr.HorizontalLoad == 0 && lr.MomentLoad == 0) continue;
        const double w = weight[std::size_t(k)];
        const double arm = pv.aboutLevel ? static_cast<double>(Lev(k)) - z : pv.level - Lev(k);
        size += std::fabs(w * lr.HorizontalLoad * arm) + std::fabs(w * lr.MomentLoad);
    }
    return size;
}

// A crossing of nought is a level set: where a hump of the moment below
// the end rises to touch nought, the end leaps from above the hump to the
// hump's top and on below it. Below a crossing `c` found about a prop (or
// a cantilever's, about each level itself), the hump that comes nearest to
// being the end: its top (a greatest moment below c, with a lower one
// between it and c), how far it stands below nought, how far it rises above
// the least moment between it and c, and the size of what the moment there
// is made of (MomentSize). No level where none stands below c.
struct SunkHump {
    double level = std::nan("");
    double depth = 0, rise = 0, size = 0;  // (depth nought for a hump just over nought: see kHumpOver)
    double weight = 0;  // of the model ending at its top
};

// The model ending at a hump's top weighs 1 where the hump touches nought
// and none where it sinks kHumpBand of its terms' size below it (or flattens
// into the slope beside it), by the one smooth weight.
double HumpWeight(double depth, double rise, double size) {
    if (!(size > 0)) return 0;
    return (1 - SmoothStep(depth / (kHumpBand * size))) * SmoothStep(rise / (kHumpRise * size));
}

SunkHump SunkHumpBelow(const StageView& view, const Pivot& pv, const std::vector<double>& weight, double c) {
    SunkHump best;
    const Single toe = view.stage->ToeLevel;
    int t = 0;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (Lev(i) >= toe) t = i;
    // The moment walked down the wall as NettMomentAt sums it: the slices
    // whole above each level, then the actions recorded at the level (which
    // count below it), and inside a slice its pressure's moment down to the
    // point. Each point below c where the moment may be greatest (a level's
    // either side, a slice's nought of nett pressure about a prop, of the
    // force above about the level itself) is read in turn.
    struct Point {
        double z, m;
    };
    std::vector<Point> points;
    if (pv.aboutLevel) {
        // A cantilever's moment about each level is its bending moment
        // there: a load on the level has no lever about it and a couple
        // steps it; inside a slice it is greatest where the force above
        // (the actions at the slice's top included) passes through nought.
        double force = 0;  // above level q, the actions there not counted
        for (int q = pv.from; q <= t; ++q) {
            const double zt = Lev(q);
            const LevelResultRecord& lr = view.level(q);
            const double w = weight[std::size_t(q)];
            if (zt < c) {
                const double m = pv.sense * NettMomentAt(view, pv, zt, weight);
                points.push_back({zt, m});
                if (lr.MomentLoad != 0 && q < t) points.push_back({zt, m + pv.sense * w * lr.MomentLoad});
            }
            force += w * lr.HorizontalLoad;
            if (q == t) break;
            const double zb = Lev(q + 1), h = zt - zb;
            if (!(h > 0)) continue;
            // F(s) = force + p0 s + (p1 - p0) s^2 / (2 h), s down from the top.
            const SliceStatics slice{lr.NetForceRect, lr.NetForceTri, h};
            const double qa = slice.Dp() / (2 * h), qb = slice.P0(), qc = force;
            double at[2] = {std::nan(""), std::nan("")};
            if (qa == 0) {
                if (qb != 0) at[0] = -qc / qb;
            } else if (const double disc = qb * qb - 4 * qa * qc; disc >= 0) {
                at[0] = (-qb + std::sqrt(disc)) / (2 * qa);
                at[1] = (-qb - std::sqrt(disc)) / (2 * qa);
                if (at[1] < at[0]) std::swap(at[0], at[1]);
            }
            for (double len : at) {
                const double z = zt - len;
                if (len > 0 && len < h && z < c) points.push_back({z, pv.sense * NettMomentAt(view, pv, z, weight)});
            }
            force += lr.NetForceRect + lr.NetForceTri;
        }
    } else {
        double above = 0;  // the moment just above level q
        for (int q = pv.from; q <= t; ++q) {
            const double zt = Lev(q);
            if (zt < c) points.push_back({zt, pv.sense * above});
            const LevelResultRecord& lr = view.level(q);
            if (lr.HorizontalLoad != 0 || lr.MomentLoad != 0) {
                const double arm = pv.level - zt;
                above += weight[std::size_t(q)] * (lr.HorizontalLoad * arm - lr.MomentLoad);
                if (zt <= c && q < t) points.push_back({zt, pv.sense * above});
            }
            if (q == t) break;
            const double zb = Lev(q + 1), h = zt - zb;
            if (!(h > 0)) continue;
            const double p0 = lr.NetForceRect / h, g = 2.0 * lr.NetForceTri / (h * h), a = pv.level - zt;
            auto term = [&](double len) { return p0 * a * len + (p0 + g * a) * len * len / 2 + g * len * len * len / 3; };
            const double p1 = p0 + g * h;
            if (pv.sense * p0 > 0 && pv.sense * p1 < 0) {
                const double len = p0 / -g, z = zt - len;
                if (z < c && z > zb) points.push_back({z, pv.sense * (above + term(len))});
            }
            above += term(h);
        }
    }
    // Top down from c: the least moment met so far, and each greatest (no
    // less than the points either side of it), below the dredge only: the
    // end is never put above it (ChooseModelEnd), and a greatest above it
    // (just above a load towards the retained soil) that outweighed the
    // hump below took the blend away from it.
    const double dredge = static_cast<double>(view.stage->PassiveSurfaceLevel) - kEndAtDredge;
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j + 1 < points.size(); ++j) {
        const Point& p = points[j];
        if (p.m < least) least = p.m;
        if (!(p.m > least) || (j > 0 && p.m < points[j - 1].m) || p.m < points[j + 1].m || !(p.z > toe) ||
            !(p.z < dredge))
            continue;
        const double size = MomentSize(view, pv, p.z, weight);
        if (p.m > kHumpOver * size) continue;
        const double depth = std::max(0.0, -p.m);
        const double w = HumpWeight(depth, p.m - least, size);
        if (w > best.weight) best = {p.z, depth, p.m - least, size, w};
    }
    return best;
}

struct ModelEndChoice {
    double level = 0;
    bool atDredge = false;    // at the dredge: the check's level there or above it
    bool atToe = false;       // kept up at the toe: the first beam's end would lie below it
    bool shared = false;      // some action rests in part on the springs
    bool atHump = false;      // at the top of a hump below the end found, short of nought
};

// Where the end found has a hump below it near nought: the end at the
// hump's top, and the weight of the model ending there.
struct EndAtHump {
    ModelEndChoice end;
    double weight = 0;
};

ModelEndChoice ChooseModelEnd(const StageView& view, Single checkLevel, const std::vector<double>& share,
                              EndAtHump* hump = nullptr) {
    const StageRecord& stage = *view.stage;
    ModelEndChoice c;
    double level = checkLevel;
    bool shared = false;
    for (int k = 1; k <= CalcLevelCount && !shared; ++k) shared = share[std::size_t(k)] > 0 && HasWallLoad(view, k);
    // A single prop's wall whose toe the check finds turned back takes its
    // treatment by a share that the actions on the springs do not move (the
    // check counts each action by its share above the dredge): its model's
    // end is the check's, held at the dredge or at the least factor of the
    // soil in front, whose pressures the treatment mobilises to balance
    // there, where no plain crossing of the nett moment stands.
    const bool turnedBack = view.PropCount() == 1 && (RecordedLowProp(view.ord) || RecordedHeldToe(view.ord));
    if (turnedBack) shared = false;
    // A hump below the end `own`, its top below the dredge: the model ending
    // there is blended in (StageWallForces) as the hump nears nought.
    auto findHump = [&](const Pivot& pv, const std::vector<double>& weight, double own) {
        if (hump == nullptr || std::isnan(own)) return;
        const SunkHump h = SunkHumpBelow(view, pv, weight, own);
        if (h.weight > 0 && h.level < static_cast<double>(stage.PassiveSurfaceLevel) - kEndAtDredge &&
            h.level > static_cast<double>(stage.ToeLevel)) {
            hump->end.level = h.level;
            hump->end.shared = hump->end.atHump = true;
            hump->weight = h.weight;
        }
    };
    if (shared) {
        const Pivot pv = StagePivot(view);
        std::vector<double> first(share.size(), 1.0);
        for (std::size_t k = 1; k < share.size(); ++k) first[k] = 1.0 - share[k];
        const double own = LastCrossing(view, pv, first);
        level = std::isnan(own) ? static_cast<double>(stage.ToeLevel) - 1.0 : own;
        c.shared = true;
        findHump(pv, first, own);
    } else if (const bool keptAtDredge = !turnedBack && checkLevel >= stage.PassiveSurfaceLevel - kEndAtDredge;
               keptAtDredge || (turnedBack && RecordedLowProp(view.ord) && !RecordedHeldToe(view.ord) &&
                                RecordedLowPropShare(view.ord) >= 1.0f)) {
        // The check's own level, read with every action whole on its level:
        // the whole revision's crossing of a factor of 1, or a level kept at
        // the dredge where the moment there turns the wall back (a load or
        // couple towards the retained soil). A hump of that moment below it
        // (a load pushing the toe back, just above the level where it starts
        // to count; the active pressure below the dredge) leaps the end to
        // the hump as it touches nought, as above. Below a level kept at the
        // dredge the hump's rise is read from the first beam's own crossing
        // above the dredge, as it is a hair away where an action comes within
        // kDredgeTaper of the dredge and rests in part on the springs: read
        // from the dredge, a rise of a few percent of the moment's size faded
        // the hump out at the touch.
        const Pivot pv = StagePivot(view);
        const std::vector<double> whole(share.size(), 1.0);
        double from = checkLevel;
        if (keptAtDredge) {
            const double own = LastCrossing(view, pv, whole);
            if (own > from) from = own;
        }
        findHump(pv, whole, from);
    }
    const double dredge = stage.PassiveSurfaceLevel, toe = stage.ToeLevel;
    if (dredge >= toe && level >= dredge - kEndAtDredge) {
        level = dredge;
        c.atDredge = true;
    }
    if (level < toe) {
        c.atToe = level < toe - kLevelRounding;
        level = toe;
    }
    c.level = level;
    return c;
}

// The level the model's end is put at: an end within the rounding of
// single-precision levels (a few micrometres) above a level is on that
// level: a level of its own there would split the wall at the same point,
// and whether it did would turn on the last digits of the search.
Single EndOnTheLevels(double level) {
    const Single end = static_cast<Single>(level);
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (Lev(i) < end && end - Lev(i) < static_cast<Single>(kLevelRounding)) return Lev(i);
    return end;
}

// ---------------------------------------------------------------------------
// Switch 4: props close together, one support becoming two.
//
// Two rigid supports a few centimetres apart hold a moment between them as
// a push and a pull of the moment over their spacing, which grows without
// bound as they close: no force either frame could be designed for. Props
// standing less than a slice apart (the slice of the levels' fine spacing)
// are one support, on the highest one's joint, with one force: each of them
// is given the force of the pair, which is what the pair carries and what
// either frame is designed for (how two frames so close share it turns on
// their own stiffness, which a model of rigid props has not).
//
// From one slice apart to two the one support becomes two gradually: the
// stage is solved with the pair as one support and as two, and every force
// of the stage (each prop's, the wall's moments, shears and deflections,
// the soil's pushes) is w times the two supports' and 1 - w times the one
// support's, w = SecondSupportWeight of the spacing. Each of the two models
// holds the stage's loads in equilibrium, so their weighted sum does too
// (statics are linear in the forces): the wall's diagrams are those of the
// props' forces on the wall in the blend (PropForceOnTheWall). The prints
// blend the same way, each frame's design force running from the pair's
// force at one slice apart to its own force at two. Continuity: w is 0 at
// one slice (the one support exactly, as just below it), 1 at two slices
// (the two supports exactly, as beyond), smooth between; the two supports'
// forces between one and two slices are bounded by the moment over one
// slice, so nothing grows without bound as the spacing closes, and no
// printed force steps anywhere as a prop moves.
Single PropSlice() { return AnalysisOptions.FineLevelSpacing > 0 ? AnalysisOptions.FineLevelSpacing : kDefaultPropSlice; }

// The weight of the two-support model for supports `spacing` apart: nought
// up to one slice, one from two slices, and 3 t^2 - 2 t^3 between (t the
// spacing past one slice over a slice), whose slope is nought at both ends
// so that the forces also change smoothly as the pair enters and leaves.
double SecondSupportWeight(double spacing) {
    const double slice = PropSlice();
    return SmoothStep((spacing - slice) / slice);
}


// ---------------------------------------------------------------------------
// Switch 4b: a couple passing a hinged prop.
//
// Where the frames are pinned the wall is hinged at the second and lower
// props, just below each one's joint: a couple on the frame's level or
// above it bends the span above, one below it the wall below, so a couple
// moved a tenth of a millimetre down across a frame moved its whole moment
// from one span to the other. A couple standing h below a hinged frame, h
// under the taper (kCoupleNearPropTaper, or half the gap to the next frame
// down where that is nearer), stays on the span above by
// CoupleShareBelowProp(h): 1 at the frame, as a couple on its level always
// has, and 0 at the taper's foot. The stage is solved with the hinge at the
// frame (the couple on the wall below) and with the hinge just below the
// couple (the couple on the span above), and the two are blended by that
// share. Each model holds the stage's loads in equilibrium, so the blend
// does, and no force steps as a couple moves. (The check about the lowest
// prop tapers the other way, above the prop, where it has always counted a
// couple on the prop's level with the wall below; each is continuous.)
struct HingeAboveCouple {
    Single propLevel = 0;  // the prop whose hinge moves
    int couple = 0;        // the level the couple is recorded at
    bool below = true;     // the hinge just below the couple (on the span above); else just above it
};

// How one of the blend's models is built: which supports it takes as one,
// and which hinges it moves below a couple. CalcWallForces sets one for
// each model and hands it down with the stage.
struct ModelSettings {
    // By link between consecutive supports (of PropSupportGroups): whether
    // the model takes the two as one support.
    std::vector<char> mergedLinks;
    std::vector<HingeAboveCouple> hingesAboveCouples;
    // The first beam ends at the top of the hump below its end (switch 2).
    bool endAtHump = false;
    // A cantilever's diagrams below the end are drawn with each model, so
    // that models ending apart blend whole.
    bool spreadBelowEnd = false;
};

struct PropSupport {
    std::vector<int> members;  // the stage's props (StageView::Prop), highest first
    int level = 0;             // calculation level of the highest prop
};

std::vector<PropSupport> PropSupports(const StageView& view, const ModelSettings& settings) {
    std::vector<Single> levels;
    for (int p = 1; p <= view.PropCount(); ++p) levels.push_back(view.Prop(p).Level);
    std::vector<PropSupport> supports;
    int j = 0;
    for (const std::vector<int>& group : PropSupportGroups(levels)) {
        PropSupport g;
        for (int i : group) g.members.push_back(i + 1);
        const Single level = levels[std::size_t(group.front())];
        while (j <= CalcLevelCount && Lev(j) != level) ++j;
        g.level = j;
        const std::size_t link = supports.size();
        if (link >= 1 && link - 1 < settings.mergedLinks.size() && settings.mergedLinks[link - 1]) {
            // Taken with the support above in this run: its props share that
            // support's joint and force.
            auto into = std::find_if(supports.rbegin(), supports.rend(), [](const PropSupport& o) { return !o.members.empty(); });
            for (int m : g.members) into->members.push_back(m);
            supports.push_back(PropSupport{});
        } else {
            supports.push_back(g);
        }
        if (group.size() < 2) continue;
        // Said once, for the first stage in which these props act together.
        AnalysisResults::PropSupportGroup said;
        said.stage = static_cast<Integer>(view.number);
        for (int i : group) said.props.push_back(view.Prop(i + 1).Prop);
        bool known = false;
        for (const AnalysisResults::PropSupportGroup& k : WallResults.PropSupportGroups) known = known || k.props == said.props;
        if (!known) WallResults.PropSupportGroups.push_back(said);
    }
    // (A support taken with the one above it leaves an empty place, which
    // keeps the links' numbering; it goes now.)
    supports.erase(std::remove_if(supports.begin(), supports.end(), [](const PropSupport& g) { return g.members.empty(); }),
                   supports.end());
    return supports;
}

// By stage ordinal and prop number: the force each prop puts on the wall
// model (a support's force on its highest prop, nought on the others; the
// blend of the two models where props are between one and two slices apart).
std::vector<std::vector<double>> PropsOnWall;

// The prop numbers of each support.
std::vector<std::vector<int>> MembersOf(const StageView& view, const std::vector<PropSupport>& supports) {
    std::vector<std::vector<int>> members;
    for (const PropSupport& s : supports) {
        members.emplace_back();
        for (int entry : s.members) members.back().push_back(view.Prop(entry).Prop);
    }
    return members;
}

void RecordSupportModels(const StageView& view, std::vector<SupportModel> models) {
    const int ord = view.ord;
    if (ord < 1 || std::size_t(ord) >= StageResults.size()) return;
    if (Work.SupportModels.size() <= std::size_t(ord)) Work.SupportModels.resize(std::size_t(ord) + 1);
    AnalysisWork::StageSupportModels& r = Work.SupportModels[std::size_t(ord)];
    r.stage = view.number;
    r.printed = StageResults[std::size_t(ord)].PropForces;
    r.models = std::move(models);
}

// The message of a prop off the wall model.
std::string PropOffModel(const StageView& view, int p, int n) {
    const Single level = view.Prop(p).Level;
    const int prop = view.Prop(p).Prop;
    const int inserted = prop >= 1 && prop <= kMaxProps ? Props[std::size_t(prop)].InstallStage : 0;
    const std::string stage = inserted >= 1 && inserted <= kMaxStages ? ", inserted in stage " + std::to_string(inserted) : "";
    return "the prop at " + FormatNumber(level, "####0.00") + stage +
           ", does not lie on the wall model, which runs from the pile top at " +
           FormatNumber(WallGeometry.PileTopLevel, "####0.00") + " down to " + FormatNumber(Lev(n), "####0.00") +
           ". Move the prop onto the wall above that level.";
}

// ---------------------------------------------------------------------------
// What the model of the stage in hand holds between its steps.

// The stage it is the model of (its result column and its record) is its base.
struct StageModel : StageView {
    ModelSettings settings;  // how this model of the blend is built
    int n = 0;                 // the first beam's last joint (its end)
    int last = 0;              // the wall's toe, the second beam's last level
    double end = 0;            // the level the end was put at (joint n stands on it or a few micrometres above)
    std::vector<double> share; // by level: the springs' share of the actions recorded there
    std::vector<SoilCell> cells;
    // By cell: yielded (not 0) where its soil holds the wall at its limit,
    // `cellHeld` then the push it holds with (towards the excavation).
    std::vector<char> cellYielded;
    std::vector<double> cellHeld;
    std::vector<PropSupport> supports;
    std::vector<int> supportLevels;  // the level each support of the second beam stands on
    // What the first beam's end holds that the springs hold instead.
    double handedFx = 0, handedMz = 0;
    // The force handed on balances the actions on the springs about the
    // prop (a toe turned back): it counts with them in the soil's capacity.
    bool handedBalancesLoads = false;
    // The second beam's forces and deflections by level (1..last), and its
    // moment and shear at the ends of the soil's cells.
    bool springs = false;
    std::vector<double> springMoment, springShear, springDeflection;
    // The springs' beam's moment and shear at any level below its joints
    // there (what acts on its joints above and the cells' pushes above),
    // for the largest forces read between the samples.
    std::function<void(double, double&, double&)> springStaticsBelow;
    struct Sample {
        double z = 0, moment = 0, shear = 0;
        bool belowJoint = false;  // read just below a joint standing on z
    };
    std::vector<Sample> springSamples;
    double springFootShear = 0;  // just above its last joint
    // The first beam's moment just above its end, and whether the end was
    // kept at the dredge or the toe, or put at a hump's top short of nought,
    // rather than at its own balance.
    double firstEndMoment = 0;
    bool endKept = false;
    double firstLoads = 0;  // the size of what the first beam carries (ForceBound::loads)
    // What acts on the first beam's joints (its shares of the actions, its
    // props' and its end's forces), for its statics between the levels.
    bool firstSolved = false;
    double firstEndY = 0;
    std::vector<PointAction> firstPoints;
    // A hump below the end found, near nought: the end at its top and the
    // weight of that model.
    EndAtHump hump;
};

// ---------------------------------------------------------------------------
// Why a stage gets no wall forces.
//
// Every reason has one wording, here, and one routine refuses the stage
// (RefuseStage): its column and forces are 0 and flagged, and the warning
// box says why, naming the stage. Two kinds of line: a model that could not
// be built or solved ("In the analysis of stage number N the wall and prop
// forces are not determined: "), and a stage that cannot stand on what holds
// it ("The wall forces of stage N could not be determined: "), whose row
// shows no forces and of which no design is made. A reason whose wording
// carries the stage's own numbers has it built by its own routine (its
// `detail`); the others' wording is fixed.
enum class Refusal {
    kFactorBelowOneAtToe,     // the wall cannot stand on its embedment
    kNoEquilibriumLevel,      // the model has no end
    kEquilibriumBelowToe,     // the model's end would lie below the wall
    kNoLevelAtToe,            // the levels do not reach the toe
    kNoWallStiffness,         // nothing to build a beam of
    kPropOffModel,            // detail: PropOffModel
    kModelUnsolved,           // the first beam's solution failed
    kLoadBelowModelEnd,       // detail: LoadBelowModelEnd
    kForcesBeyondLoads,       // a force no load of the stage can give
    kSoilGivesOut,            // detail: SoilGivesOutReason
    kSpringsUnsolved,         // the second beam's solution failed
    kSoilCannotPush,          // detail: SoilCanPush
};

struct RefusalWording {
    Refusal reason;
    bool undetermined;    // a model not built or solved, rather than a stage that cannot stand
    const char* wording;  // nullptr: the detail is the wording
};

constexpr RefusalWording kRefusals[] = {
    {Refusal::kFactorBelowOneAtToe, false,
     "the stability factor at the toe of the wall is below 1: the wall cannot stand on its embedment."},
    {Refusal::kNoEquilibriumLevel, false,
     "the level at which the stability factor is 1, the toe of the wall model, is not known."},
    {Refusal::kEquilibriumBelowToe, false,
     "the level at which the stability factor is 1, the toe of the wall model, lies below the toe of the wall: the "
     "wall cannot stand on its embedment."},
    {Refusal::kNoLevelAtToe, true, "the wall has no calculation level at or below its toe."},
    {Refusal::kNoWallStiffness, true, "the wall stiffness (modulus, area and second moment of area) is not known."},
    {Refusal::kPropOffModel, true, nullptr},
    {Refusal::kModelUnsolved, true, "the wall model could not be solved. Check the wall and prop stiffness data."},
    {Refusal::kLoadBelowModelEnd, false, nullptr},
    {Refusal::kForcesBeyondLoads, false,
     "the largest moment, shear or prop force exceeds what the stage's own pressures and loads can give."},
    {Refusal::kSoilGivesOut, false, nullptr},
    {Refusal::kSpringsUnsolved, false,
     "the wall on its props and on the elastic supports of the soil in front could not be solved. Check the soil's "
     "Young's modulus and the wall's stiffness."},
    {Refusal::kSoilCannotPush, false, nullptr},
};

// The stage gets no wall forces, for `reason` (with the wording `detail`
// built from the stage's numbers, where the reason's wording carries them).
void RefuseStage(const StageView& view, Refusal reason, const std::string& detail = {}) {
    for (const RefusalWording& r : kRefusals) {
        if (r.reason != reason) continue;
        const std::string why = r.wording != nullptr ? std::string(r.wording) : detail;
        FailStageForces(view.ord, r.undetermined ? ForcesUndeterminedWarning(view.number, why)
                                                 : WallForcesNotDeterminedWarning(view.number, why));
        return;
    }
}

// The wording of a load or couple that only the soil's springs could carry,
// where the soil in front has no modulus for them.
std::string LoadBelowModelEnd(const LevelResultRecord& lr, Single level, Single end) {
    const bool force = lr.HorizontalLoad != 0;
    return std::string(force ? "the load of " : "the moment of ") +
           FormatNumber(force ? lr.HorizontalLoad : lr.MomentLoad, "#####0.0") + (force ? " kN/m" : " kNm/m") + " at " +
           FormatNumber(level, "####0.00") + " acts below the end of the wall model at " + FormatNumber(end, "####0.00") +
           ", where only the soil below the dredge could carry it, and the soil in front has no Young's modulus for the "
           "supports that would.";
}

// ---------------------------------------------------------------------------
// The two beams.

// The stage's supports on a beam whose joints stand for the levels down to
// `last` (`jointOf` the joint of a level): each held rigidly on the joint 2 mm
// below its prop (on `last` itself where it stands there), the joints in
// `supportJoint` and their levels in `levels` (if given). The second and lower
// frames are hinged where the frames are pinned, but not the lowest of a wall
// cantilevering below it, nor a support on the last joint (no member below it
// to turn against). False, with why, where a prop does not lie on the beam.
bool HoldOnSupports(const StageModel& model, WallBeam& beam, int last, const std::function<int(int)>& jointOf, std::vector<int>& supportJoint,
                    std::vector<int>* levels, std::string& why) {
    const int joints = beam.Joints();
    beam.hingeAtHead.assign(std::size_t(joints), 0);
    supportJoint.clear();
    for (std::size_t g = 0; g < model.supports.size(); ++g) {
        const PropSupport& ps = model.supports[g];
        const int j = ps.level;
        if (j > last || model.Prop(ps.members.front()).Level > WallGeometry.PileTopLevel) {
            why = PropOffModel(model, ps.members.front(), last);
            return false;
        }
        const int s = j == last ? j : PropJoint(j, last);
        const int jt = jointOf(s);
        beam.joints[std::size_t(jt)].holdX = beam.joints[std::size_t(jt)].holdY = true;
        supportJoint.push_back(jt);
        if (levels != nullptr) levels->push_back(s);
        const bool lowestBelowFrame = model.belowFrame && g + 1 == model.supports.size();
        if (IsSet(AnalysisOptions.PinnedFrames) && g > 0 && !lowestBelowFrame && s != last && jt >= 2 && jt < joints) {
            // A couple this run keeps on the span above the hinge (switch 4b)
            // has the hinge just below it.
            int hinge = jt;
            const Single level = model.Prop(ps.members.front()).Level;
            // (A member is released at its head: the hinge stands just
            // below the head's joint, here the joint above the couple's.)
            const int above = supportJoint.size() >= 2 ? supportJoint[supportJoint.size() - 2] : 0;
            for (const HingeAboveCouple& h : model.settings.hingesAboveCouples) {
                const int at = h.propLevel == level ? ActingJoint(h.couple, last) : 0;
                if (at == 0) continue;
                if (h.below) {
                    const int head = jointOf(at);
                    if (at > s && head > jt && head < joints) hinge = std::max(hinge, head);
                } else {
                    const int head = jointOf(at) - 1;
                    if (at <= s && head >= 2 && head > above && head < hinge) hinge = head;
                }
            }
            beam.hingeAtHead[std::size_t(hinge)] = 1;
        }
    }
    return true;
}

// The wall from its top down to level n, under the nett pressures and the
// first beam's share of each action, on its props and on the end support:
// a pin under props, fixed for a cantilever, none for a wall cantilevering
// below its lowest frame (n is its toe). False, with why, where a prop does
// not lie on it.
bool LimitEquilibriumBeam(const StageModel& model, int n, WallBeam& beam, std::vector<int>& supportJoint, std::string& why) {
    const int ord = model.ord;
    const bool freeEnd = model.belowFrame;
    beam.joints.assign(std::size_t(n) + 1, BeamJoint{});
    for (int i = 1; i <= n; ++i) beam.joints[std::size_t(i)].y = ModelJointLevel(i);
    SpaceJoints(beam, kLeastFirstBeamMember);
    if (!HoldOnSupports(model, beam, n, [](int s) { return s; }, supportJoint, nullptr, why)) return false;
    if (!freeEnd) {
        BeamJoint& end = beam.joints[std::size_t(n)];
        end.holdX = end.holdY = true;
        end.holdTurn = model.PropCount() == 0;
    }
    beam.slices.assign(std::size_t(n), WallBeam::Slice{});
    for (int i = 1; i <= n - 1; ++i)
        beam.slices[std::size_t(i)] = {LevelResults(i, ord).NetForceRect, LevelResults(i, ord).NetForceTri};
    for (int k = 1; k <= CalcLevelCount; ++k) {
        const double w = 1.0 - model.share[std::size_t(k)];
        const int at = ActingJoint(k, n);
        if (w == 0 || at == 0 || !HasWallLoad(model, k)) continue;
        const LevelResultRecord& lr = LevelResults(k, ord);
        beam.actions.push_back({at, w * lr.HorizontalLoad, -w * lr.MomentLoad});
    }
    return true;
}

template <class JointLevel>
double ActionsTheEndBalances(const StageModel& model, JointLevel jointLevel);
template <class JointLevel>
double EndBalancingForce(const StageModel& model, JointLevel jointLevel, double balanced);

// The whole wall down to its toe on its props and on the soil's supports,
// under the springs' share of each action and what the first beam's end
// hands on. `levelJoint` and `cellJoint` say which joint stands for each
// level and each cell (one within a tenth of a millimetre of a level stands
// on that level's joint).
bool SpringBeam(StageModel& model, WallBeam& beam, std::vector<int>& levelJoint, std::vector<int>& cellJoint, std::vector<int>& supportJoint,
                std::string& why) {
    const int ord = model.ord;
    const int last = model.last;
    const std::vector<SoilCell>& cells = model.cells;
    levelJoint.assign(std::size_t(last) + 1, 0);
    cellJoint.assign(cells.size(), 0);
    beam.joints.assign(1, BeamJoint{});
    std::size_t next = 0;
    // Members no shorter than kLeastSpringBeamMember: so nothing is pushed
    // along by a cluster of levels another stage puts in, and no joint
    // stands more than half a millimetre off its own level.
    auto add = [&](double y) {
        if (beam.Joints() >= 1 && beam.joints.back().y - y < kLeastSpringBeamMember) return beam.Joints();
        BeamJoint b;
        b.y = y;
        beam.joints.push_back(b);
        return beam.Joints();
    };
    for (int i = 1; i <= last; ++i) {
        for (; next < cells.size() && cells[next].y > Lev(i) + kCellOnLevel; ++next) cellJoint[next] = add(cells[next].y);
        levelJoint[std::size_t(i)] = add(ModelJointLevel(i));
        for (; next < cells.size() && cells[next].y >= Lev(i) - kCellOnLevel; ++next)
            cellJoint[next] = levelJoint[std::size_t(i)];
    }
    for (; next < cells.size(); ++next) cellJoint[next] = add(cells[next].y);
    const int joints = beam.Joints();
    if (!HoldOnSupports(model, beam, last, [&](int s) { return levelJoint[std::size_t(s)]; }, supportJoint, &model.supportLevels,
                        why))
        return false;
    for (std::size_t c = 0; c < cells.size(); ++c) beam.joints[std::size_t(cellJoint[c])].spring += cells[c].stiffness;
    // Nothing loads the wall along its length; the toe holds it so, that the
    // beam has no free movement along the wall.
    beam.joints[std::size_t(joints)].holdY = true;
    for (int k = 1; k <= CalcLevelCount; ++k) {
        const double s = model.share[std::size_t(k)];
        const int at = ActingJoint(k, last);
        if (s == 0 || at == 0 || !HasWallLoad(model, k)) continue;
        const LevelResultRecord& lr = LevelResults(k, ord);
        beam.actions.push_back({levelJoint[std::size_t(at)], s * lr.HorizontalLoad, -s * lr.MomentLoad, at});
    }
    // (A force that balances the loads does so on this beam's joints.)
    if (model.handedBalancesLoads) {
        auto onThisBeam = [&](int i) { return beam.joints[std::size_t(levelJoint[std::size_t(i)])].y; };
        model.handedFx = EndBalancingForce(model, onThisBeam, ActionsTheEndBalances(model, onThisBeam));
    }
    if (model.handedFx != 0 || model.handedMz != 0)
        beam.actions.push_back({levelJoint[std::size_t(model.n)], model.handedFx, model.handedMz, model.n});
    return true;
}

// ---------------------------------------------------------------------------
// Switch 6: the soil's supports hold no more than the soil can.
//
// Each support of the springs' beam holds no more than what is left of the
// passive resistance of its cell's soil on the side it pushes from, the
// stage's own pressures there counted (SoilCellLimitOf). One that would push
// harder holds its limit as a constant force and the beam is solved again,
// until the set of yielded supports settles (SettleOnSoil): the elastic–
// plastic solution, a continuous function of every load and level, whose
// forces grow faster than the loads as the soil gives way. A beam none of
// whose supports reaches its limit is solved once, as before. Where no set
// of pushes within the limits holds what rests on the springs, by
// horizontal balance and by moment about any point the wall can turn about
// on the soil (SoilCapacityFactor below 1), no equilibrium exists: false,
// with the reason in `refusal`. `ownFails` where what the first beam's end
// hands on passes the soil's limits with no load on the springs: that is a
// force of the method (the end kept at the dredge or the toe), not a load,
// and the elastic solution is kept, as before.
bool SolveOnSoil(StageModel& model, const WallBeam& beam, const std::vector<int>& levelJoint, const std::vector<int>& cellJoint,
                 const std::vector<int>& supportJoint, BeamResult& res, std::string& refusal, double& factor,
                 bool& ownFails) {
    const int ord = model.ord;
    const std::vector<SoilCell>& cells = model.cells;
    std::vector<SoilCellLimit> limits;
    std::vector<double> stiffness;
    limits.reserve(cells.size());
    stiffness.reserve(cells.size());
    int level = 1;
    // Below the end of a wall held at the least factor of the soil in front,
    // the soil is as the column has it before that soil is mobilised: it is
    // mobilised so only down to the end. Where the hold blends with the
    // revision of a toe turned back (a wall held at its toe), so for both
    // parts: the revised pressures (the retained side raised, the soil in
    // front at its active pressure) are the model's down to its end only, as
    // the whole revision's are. (Taken by the share of the revision, the
    // column below the end went over to the stage's own, mobilised, as the
    // revision's weight came down to nil, where the wall held at its toe
    // alone stands on the column before: loads a hair short of the band's
    // end were refused between loads that stood, "about" the load itself.)
    // (A stage that takes a share of the revision alone records no
    // such column: it stands below its end on its blended column, and the
    // loads resting there ease its rise instead, see
    // EaseTheBlendsRiseForLoadsBelow.)
    // Above the end, the soil in front of a held wall keeps in hand what
    // the hold leaves of its passive resistance (KeptInHand): the model's
    // pressures there take only that share of it, and next to the dredge of
    // a short embedment, where the retained active pressure exceeds the
    // passive, it is all that soil can push back with.
    const std::vector<SoilReserveAt>& normal = RecordedNormalReserves(ord);
    const double revised = normal.empty()              ? 0.0
                           : RecordedHeldToe(ord)      ? 1.0
                           : RecordedLowProp(ord)      ? std::clamp<double>(RecordedLowPropShare(ord), 0.0, 1.0)
                                                       : 0.0;
    const double end = ModelJointLevel(model.n);
    const bool keptInHand = !normal.empty() && RecordedHeldToe(ord);
    // A stage that takes a share of the revision, pushed out past its whole
    // rise by the loads below the dredge: the soil in front below the end
    // (the dredge) holds the rest by the share of the way to the normal
    // check's (see EaseTheBlendsRiseForLoadsBelow).
    const PushedOutFront* pushed =
        RecordedLowProp(ord) && !RecordedHeldToe(ord) && RecordedPushedOut(ord).share > 0 ? &RecordedPushedOut(ord) : nullptr;
    int keptLevel = 1;
    for (const SoilCell& c : cells) {
        SoilCellLimit limit = SoilCellLimitOf(c.top, c.bottom, level);
        // (By the part of the cell below the end, so that an end moving
        // through a cell moves its limits by what the move explains.)
        const double below = c.top > c.bottom ? std::clamp((end - c.bottom) / (c.top - c.bottom), 0.0, 1.0) : 0.0;
        if (const double w = revised * below; w > 0) {
            const SoilCellLimit own = SoilCellLimitIn(normal, c.top, c.bottom);
            limit.holdsBack += w * (own.holdsBack - limit.holdsBack);
            limit.holdsOut += w * (own.holdsOut - limit.holdsOut);
        }
        if (pushed && below > 0) {
            const double front = pushed->scale * SoilCellLimitIn(pushed->reserves, c.top, c.bottom).holdsBack;
            limit.holdsBack += pushed->share * below * (front - limit.holdsBack);
        }
        if (keptInHand && below < 1) limit.holdsBack += (1 - below) * KeptInHand(normal, c.top, c.bottom, keptLevel);
        limits.push_back(limit);
        stiffness.push_back(c.stiffness);
    }
    // How the wall can move on the soil: a cantilever slides and turns; one
    // prop holds it turning about the prop; several hold it, but where the
    // frames are pinned the wall below the lowest turns about it alone.
    WallFreedom freedom;
    if (supportJoint.empty()) {
        freedom.kind = WallFreedom::kFree;
    } else if (supportJoint.size() == 1) {
        freedom.kind = WallFreedom::kAboutProp;
        freedom.pivot = beam.joints[std::size_t(supportJoint.front())].y;
    } else {
        const int lowest = supportJoint.back();
        // (The hinge stands at the lowest prop, or just above it over a
        // couple given to the wall below, switch 5.)
        bool hinged = false;
        for (int j = supportJoint[supportJoint.size() - 2] + 1; j <= lowest; ++j)
            hinged = hinged || (std::size_t(j) < beam.hingeAtHead.size() && beam.hingeAtHead[std::size_t(j)]);
        if (hinged) {
            freedom.kind = WallFreedom::kAboutProp;
            freedom.pivot = beam.joints[std::size_t(lowest)].y;
            freedom.belowOnly = true;
        }
    }
    std::vector<WallAction> actions;
    for (int k = 1; k <= CalcLevelCount; ++k) {
        const double share = model.share[std::size_t(k)];
        const int at = ActingJoint(k, model.last);
        if (share == 0 || at == 0 || !HasWallLoad(model, k)) continue;
        const LevelResultRecord& lr = LevelResults(k, ord);
        actions.push_back({beam.joints[std::size_t(levelJoint[std::size_t(at)])].y, share * lr.HorizontalLoad,
                           share * lr.MomentLoad, true, Lev(k), true, share});
    }
    if (model.handedFx != 0 || model.handedMz != 0)
        actions.push_back({beam.joints[std::size_t(levelJoint[std::size_t(model.n)])].y, model.handedFx,
                           -model.handedMz, model.handedBalancesLoads, Lev(model.n), !model.handedBalancesLoads});
    // The set of yielded supports `res` was solved with: asked for the same
    // set again (the first pass of the settling starts from the elastic beam
    // solved here), its solution stands.
    std::vector<char> solvedYielded;
    std::vector<double> solvedHeld;
    auto solve = [&](const std::vector<char>& yielded, const std::vector<double>& held, std::vector<double>& disp) {
        if (res.solved && yielded == solvedYielded && held == solvedHeld) {
            disp.assign(cells.size(), 0.0);
            for (std::size_t c = 0; c < cells.size(); ++c) disp[c] = res.dispX[std::size_t(cellJoint[c])];
            return true;
        }
        WallBeam b = beam;
        for (std::size_t c = 0; c < cells.size(); ++c) b.joints[std::size_t(cellJoint[c])].spring = 0;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (!yielded[c])
                b.joints[std::size_t(cellJoint[c])].spring += cells[c].stiffness;
            else if (held[c] != 0)
                b.actions.push_back({cellJoint[c], held[c], 0.0});
        }
        res = SolveBeam(b);
        if (!res.solved) return false;
        solvedYielded = yielded;
        solvedHeld = held;
        disp.assign(cells.size(), 0.0);
        for (std::size_t c = 0; c < cells.size(); ++c) disp[c] = res.dispX[std::size_t(cellJoint[c])];
        return true;
    };
    // The elastic beam first: where no support passes its limit, that is all.
    std::vector<double> disp;
    model.cellYielded.assign(cells.size(), 0);
    model.cellHeld.assign(cells.size(), 0.0);
    if (!solve(model.cellYielded, model.cellHeld, disp)) return false;
    bool within = true;
    for (std::size_t c = 0; c < cells.size() && within; ++c) {
        const double f = -stiffness[c] * disp[c];
        within = std::fabs(f) <= (f < 0 ? limits[c].holdsBack : limits[c].holdsOut) * (1 + kLimitRounding) + kLimitRoundingAbs;
    }
    if (within) return true;
    factor = SoilCapacityFactor(freedom, limits, actions, ownFails);
    // (What the first beam's end hands on alone passing the soil's limits
    // keeps the elastic solution.)
    if (ownFails && !(factor < 1)) return solve(model.cellYielded, model.cellHeld, disp);
    double size = 0;
    for (const WallAction& a : actions) size += std::fabs(a.fx);
    if (factor < 1 || !SettleOnSoil(freedom, limits, stiffness, solve, model.cellYielded, model.cellHeld, size)) {
        if (res.solved || factor < 1) refusal = SoilGivesOutReason(actions, std::min(factor, 1.0), false);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// No force the first beam's own loads cannot give is a result.
//
// The largest moment, and the largest shear or prop force, that the loads of
// the first beam can give. W is the magnitude of the nett pressure summed
// over its slices, plus the magnitudes of its shares of the horizontal
// loads. No moment of a beam so loaded exceeds W times the length of the
// wall plus the applied moments. The props and the end hold the wall against
// W (and against the applied moments, as couples over their spans):
// continuity over unequal spans raises a reaction above that by a part of
// it, but three times as much is no share of the loads; it is a couple
// between two supports a few centimetres apart (a toe just below a prop),
// which the beam model gives for any load and the wall does not.
//
// The one couple that statics alone demands is that of the wall above its
// highest prop: that part hangs on the prop, and the moment there is that
// of what acts on it about the prop, whatever the stiffness of the wall
// below. The rigid supports take that moment as a couple over the span
// down to the next one, however short. That couple counts with the loads.

struct ForceBound {
    double moment = 0;
    double force = 0;
    double loads = 0;  // the loads' size, with the couples over their spans, but not the hanging wall's
};

ForceBound WallForceBound(const StageModel& model, int n, std::vector<double> supports) {
    const int ord = model.ord;
    const double length = Lev(1) - Lev(n);
    // No pressure or load gives a moment on the wall beyond its own length
    // (the list may reach above the wall's top, to a water level high above
    // it); the arm runs down to the wall's toe.
    const double wallLength = std::min<double>(Lev(1), WallGeometry.PileTopLevel) -
                              std::min<double>(Lev(n), model.stage->ToeLevel);
    std::sort(supports.begin(), supports.end(), std::greater<double>());
    supports.erase(std::unique(supports.begin(), supports.end()), supports.end());
    // The span over which the supports hold an applied moment at level y as
    // a couple: the one between the supports either side of it, or the
    // nearest span; the beam's length with fewer than two supports. A
    // moment on a support's own joint goes nearly all into the shorter of
    // the spans either side.
    auto spanAt = [&](double y) {
        if (supports.size() < 2) return length;
        std::size_t below = 0;
        while (below < supports.size() && supports[below] > y) ++below;
        if (below == 0) below = 1;
        if (below >= supports.size()) below = supports.size() - 1;
        const double span = supports[below - 1] - supports[below];
        if (below + 1 < supports.size() && std::fabs(supports[below] - y) < kOnSupport)
            return std::min(span, supports[below] - supports[below + 1]);
        return span;
    };
    double w = 0, applied = 0, couples = 0;
    for (int i = 1; i <= n - 1; ++i)
        w += std::fabs(LevelResults(i, ord).NetForceRect) + std::fabs(LevelResults(i, ord).NetForceTri);
    auto firstShare = [&](int k) { return 1.0 - model.share[std::size_t(k)]; };
    for (int k = 1; k <= CalcLevelCount; ++k) {
        if (ActingJoint(k, n) == 0) continue;
        w += firstShare(k) * std::fabs(LevelResults(k, ord).HorizontalLoad);
        const double m = firstShare(k) * std::fabs(LevelResults(k, ord).MomentLoad);
        if (m == 0) continue;
        applied += m;
        const double span = spanAt(ModelJointLevel(ActingJoint(k, n)));
        couples += span > 0 ? m / span : m;
    }
    // The moment about the support at y of what acts on the wall above it.
    auto hangingMoment = [&](double y) {
        double m = 0;
        auto add = [&](double at, double fx) {
            if (at > y) m += fx * (at - y);
        };
        for (int i = 1; i <= n - 1; ++i) {
            const double top = ModelJointLevel(i), h = top - ModelJointLevel(i + 1);
            add(top - h / 2, LevelResults(i, ord).NetForceRect);
            add(top - 2 * h / 3, LevelResults(i, ord).NetForceTri);
        }
        for (int k = 1; k <= CalcLevelCount; ++k)
            if (HasWallLoad(model, k) && ActingJoint(k, n) != 0)
                add(ModelJointLevel(ActingJoint(k, n)), firstShare(k) * LevelResults(k, ord).HorizontalLoad);
        return std::fabs(m);
    };
    ForceBound b;
    b.loads = w + couples;
    if (supports.size() >= 2) couples += hangingMoment(supports[0]) / (supports[0] - supports[1]);
    b.moment = w * std::max(wallLength, 0.0) + applied;
    b.force = kForceBoundLoads * (w + couples);
    return b;
}

// Whether the stage's factor `fos` is one below 1. A factor of 0 or less is
// no quotient of a wall pushed out (nothing disturbs it at the toe, or the
// soil in front turns it back), but a single prop's wall whose toe turns back
// has the sides exchanged: a negative factor there is its retained soil's
// moment beaten by what pushes the toe back (a load below the dredge).
bool FactorBelowOne(const StageView& view, Single fos) {
    if (!(fos < 1.0f)) return false;
    return fos > 0 || (fos < 0 && view.PropCount() == 1 && RecordedLowProp(view.ord));
}

// Whether the factor of safety about the point of moments at the wall's toe
// (the real level, not one scaled by the embedment factor) is below 1.
bool StabilityFactorAtToeBelow1(const StageView& view, Single toe) {
    const int ord = view.ord;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        if (Lev(i) != toe || IsSet(LevelResults(i, ord).ScaledLevel)) continue;
        const LevelResultRecord& r = LevelResults(i, ord);
        return r.DisturbingMoment > 0 && r.RestoringMoment < r.DisturbingMoment;
    }
    return false;
}

// A stage whose loads the soil cannot hold, `holds` the share of them it
// does: the factor beside the refusal is the one that refused.
void RefuseForTheSoil(const StageView& view, double holds, const std::string& reason) {
    Single& fos = StageResults.at(std::size_t(view.ord)).Fos;
    if (holds < fos || fos == kNotDetermined) fos = static_cast<Single>(std::clamp(holds, kLeastRefusedFactor, 1.0));
    RefuseStage(view, Refusal::kSoilGivesOut, reason);
}

// A single prop's wall checked with an embedment factor reads its factor on
// the wall embedded d / F. Next to the dredge of a short embedment the
// retained active pressure exceeds the passive in front, so the part cut
// off turns the wall out: the scaled wall then stands under loads its real
// wall, turning out about the prop as a rigid body, cannot (a load at the
// dredge of 19.5 kN/m stood, factor 1.015, where the real wall holds 18.3).
// No equilibrium exists: the stage is refused as one whose loads the soil
// cannot hold, with the share of them it holds as its factor. (Where the
// real wall turns out without its loads, or its loads hold it back, this
// says nothing of them, and the stage is left to its factor.)
bool RefusedForKickingOut(const StageView& view) {
    if (view.PropCount() != 1) return false;
    const KickOutMoments k = RecordedKickOut(view.ord);
    const double own = k.disturbing - k.loads;
    if (!k.read || !(k.loads > 0) || !(k.disturbing > k.restoring) || !(own <= k.restoring)) return false;
    const double holds = (k.restoring - own) / k.loads;
    std::vector<WallAction> loads;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        if (!HasWallLoad(view, i)) continue;
        const LevelResultRecord& lr = LevelResults(i, view.ord);
        loads.push_back({Lev(i), lr.HorizontalLoad, lr.MomentLoad, true, Lev(i)});
    }
    RefuseForTheSoil(view, holds, SoilGivesOutReason(loads, holds, false));
    return true;
}

// The largest moment and shear inside a slice whose nett pressure runs
// linearly from its top to its bottom, from the moment and shear at its top
// (the statics of the slice as `SliceStatics` gives them). The model takes
// the pressure as its two resultants, which give the same ends; inside the
// slice the moment peaks where F is 0 and the shear where p is.
struct SlicePeak {
    double moment = 0;
    double shear = 0;
};

SlicePeak PeakInSlice(const LevelResultRecord& lr, double m0, double shear0) {
    SlicePeak peak;
    const double h = lr.SliceHeight;
    if (!(h > 0)) return peak;
    const SliceStatics slice{lr.NetForceRect, lr.NetForceTri, h, m0, shear0};
    const double p0 = slice.P0();
    const double dp = slice.Dp();
    const double f0 = -shear0;
    auto force = [&](double z) { return slice.Force(z); };
    auto moment = [&](double z) { return slice.Moment(z); };
    auto inside = [&](double z) { return std::isfinite(z) && z > 0 && z < h; };
    // Roots of F: a z^2 + b z + c = 0.
    const double a = dp / (2 * h), b = p0, c = f0;
    // (At most two; read for every slice of every stage, so kept off the heap.)
    double roots[2];
    int found = 0;
    if (std::fabs(a) * h * h <= kFlatQuadratic * (std::fabs(b) * h + std::fabs(c))) {
        if (b != 0) roots[found++] = -c / b;
    } else {
        const double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
            if (q != 0) roots[found++] = c / q;
            roots[found++] = q / a;
        }
    }
    for (int k = 0; k < found; ++k)
        if (inside(roots[k])) peak.moment = std::max(peak.moment, std::fabs(moment(roots[k])));
    if (dp != 0) {
        const double z = -p0 * h / dp;
        if (inside(z)) peak.shear = std::fabs(force(z));
    }
    return peak;
}

// ---------------------------------------------------------------------------
// Reading the two beams.

// Adds the force of each prop support to its props: each prop of a support
// gets the support's force.
void AddPropForces(const StageModel& model, const std::vector<int>& supportJoint, const BeamResult& res, StageResultRecord& r) {
    for (std::size_t g = 0; g < model.supports.size() && g < supportJoint.size(); ++g) {
        const PropSupport& ps = model.supports[g];
        const double force = -res.reactionX[std::size_t(supportJoint[g])];
        const std::size_t ord = std::size_t(model.ord);
        const int front = model.Prop(ps.members.front()).Prop;
        if (ord < PropsOnWall.size() && front >= 1 && std::size_t(front) < PropsOnWall[ord].size())
            PropsOnWall[ord][std::size_t(front)] += force;
        for (int member : ps.members) {
            const int prop = model.Prop(member).Prop;
            if (prop < 1 || prop >= static_cast<int>(r.PropForces.size())) continue;
            r.PropForces[std::size_t(prop)] += static_cast<Single>(force);
        }
    }
}

// The cells' pushes on the springs' beam, top down, with the sums of the
// pushes of the cells wholly above each cell's top and of their moments
// about the cells' top, so that the statics at a level read the cells above
// it at once rather than one by one (the beam is read at every level and
// at both ends of every cell).
struct CellPushes {
    struct Cell {
        double top = 0, bottom = 0, push = 0;
    };
    std::vector<Cell> cells;
    double top = 0;
    // Of the cells 0..k-1 (each spread evenly over its cell): their pushes,
    // and their moments about `top`.
    std::vector<double> force, moment;

    void Build() {
        top = cells.empty() ? 0.0 : cells.front().top;
        force.assign(cells.size() + 1, 0.0);
        moment.assign(cells.size() + 1, 0.0);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const Cell& sc = cells[c];
            const double part = sc.top > sc.bottom ? sc.push : 0.0;
            force[c + 1] = force[c] + part;
            moment[c + 1] = moment[c] + part * ((sc.top + sc.bottom) / 2 - top);
        }
    }
    // Their push and moment about z above level z.
    void Above(double z, double& f, double& m) const {
        // The cells wholly above z run from the top down to the first that
        // reaches below it; that one holds the part of its push above z.
        const auto below = std::partition_point(cells.begin(), cells.end(), [z](const Cell& c) { return !(c.bottom < z); });
        const std::size_t k = std::size_t(below - cells.begin());
        f = force[k];
        m = moment[k] + force[k] * (top - z);
        if (below != cells.end() && below->top > z) {
            const double part = below->push * (below->top - z) / (below->top - below->bottom);
            f += part;
            m += part * (below->top - z) / 2;
        }
    }
};

// The shear and moment at level z of what acts on the joints up to `upTo`
// and on the cells above z, each cell's push spread evenly over the cell.
// (`upTo`: the joints counted, by number; below 0, those standing above z,
// or at z too for -2.)
void SpringStatics(const std::vector<PointAction>& points, const CellPushes& cells, double z, int upTo,
                   double& moment, double& shear) {
    double force = 0, m = 0;
    AddPointActions(points, z, upTo, force, m);
    double cellForce = 0, cellMoment = 0;
    cells.Above(z, cellForce, cellMoment);
    shear = -(force + cellForce);
    moment = m + cellMoment;
}

// The second beam's rows, samples, prop forces and the soil's push on each
// cell. Its rows are the statics of what acts on it above each level (its
// loads, what the first beam's end hands on, its props' forces) and of the
// soil's push on the cells above, each cell's push spread evenly over the
// cell rather than on the joint that stands for it: a level put in inside a
// cell then reads the same forces, and so does every level at any datum.
// A row reads below the actions on its own joint, as a joint's row does.
void ReadSpringBeam(StageModel& model, const WallBeam& beam, const BeamResult& res, const std::vector<int>& levelJoint,
                    const std::vector<int>& cellJoint, const std::vector<int>& supportJoint) {
    const int last = model.last;
    const std::vector<SoilCell>& cells = model.cells;
    StageResultRecord& r = StageResults.at(std::size_t(model.ord));
    auto cellForce = [&](std::size_t c) {
        const BeamJoint& b = beam.joints[std::size_t(cellJoint[c])];
        if (b.holdX) return 0.0;
        if (c < model.cellYielded.size() && model.cellYielded[c]) return model.cellHeld[c];
        return -cells[c].stiffness * res.dispX[std::size_t(cellJoint[c])];
    };
    // What acts on the joints: loads, couples and the props' reactions.
    std::vector<double> levelOf(beam.joints.size(), 0.0);
    for (std::size_t j = 1; j < beam.joints.size(); ++j) levelOf[j] = beam.joints[j].y;
    for (int i = last; i >= 1; --i) levelOf[std::size_t(levelJoint[std::size_t(i)])] = ModelJointLevel(i);
    std::vector<PointAction> points;
    for (const BeamAction& a : beam.actions)
        points.push_back({a.joint, beam.joints[std::size_t(a.joint)].y,
                          a.level > 0 ? ModelJointLevel(a.level) : levelOf[std::size_t(a.joint)], a.fx, -a.mz});
    for (std::size_t g = 0; g < supportJoint.size(); ++g) {
        const int jt = supportJoint[g];
        points.push_back({jt, beam.joints[std::size_t(jt)].y, ModelJointLevel(model.supportLevels[g]), res.reactionX[std::size_t(jt)], 0.0});
    }
    std::vector<double> pushes(cells.size(), 0.0);
    for (std::size_t c = 0; c < cells.size(); ++c) pushes[c] = cellForce(c);
    CellPushes spans;
    spans.cells.reserve(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) spans.cells.push_back({cells[c].top, cells[c].bottom, pushes[c]});
    spans.Build();
    auto statics = [points, spans](double z, int upTo, double& moment, double& shear) {
        SpringStatics(points, spans, z, upTo, moment, shear);
    };
    model.springs = true;
    model.springStaticsBelow = [statics](double z, double& moment, double& shear) { statics(z, -2, moment, shear); };
    model.springMoment.assign(std::size_t(last) + 1, 0.0);
    model.springShear.assign(std::size_t(last) + 1, 0.0);
    model.springDeflection.assign(std::size_t(last) + 1, 0.0);
    for (int i = 1; i <= last; ++i) {
        const int jt = levelJoint[std::size_t(i)];
        statics(ModelJointLevel(i), -2, model.springMoment[std::size_t(i)], model.springShear[std::size_t(i)]);
        model.springDeflection[std::size_t(i)] = 1000.0 * res.dispX[std::size_t(jt)];
    }
    // At the ends of the cells, where the shear, straight across each cell,
    // has its extremes between the levels.
    model.springSamples.clear();
    {
        std::vector<double> ends;
        for (const SoilCell& c : cells) ends.push_back(c.top);
        if (!cells.empty()) ends.push_back(cells.back().bottom);
        for (const double z : ends) {
            // Just above and just below whatever stands on the cell's end
            // (within the rounding of the levels), so that it is read on
            // both sides at any datum.
            bool standsOn = false;
            for (const PointAction& p : points) standsOn = standsOn || std::fabs(p.at - z) <= kOnLevel;
            for (int side : {-1, -2}) {
                StageModel::Sample sm;
                sm.z = z;
                sm.belowJoint = side == -2;
                statics(z, side, sm.moment, sm.shear);
                model.springSamples.push_back(sm);
                if (!standsOn) break;
            }
        }
    }
    // The shear just above the wall's last joint: a load or couple on the
    // toe acts on that joint, and its row shows the shear below it.
    model.springFootShear = 0;
    if (last >= 2) {
        double moment = 0;
        statics(ModelJointLevel(last), -1, moment, model.springFootShear);
    }
    AddPropForces(model, supportJoint, res, r);
    const std::size_t ord = std::size_t(model.ord);
    if (Work.SoilCells.size() <= ord) Work.SoilCells.resize(ord + 1);
    std::vector<AnalysisWork::SoilCellForce>& stored = Work.SoilCells[ord];
    stored.clear();
    for (std::size_t c = 0; c < cells.size(); ++c) stored.push_back({cells[c].top, cells[c].bottom, pushes[c]});
    r.SoilSupportLength = static_cast<Single>(SoilSupportSpread(*model.stage));
}

// The first beam's moment and shear at level z, by statics: of the nett
// pressure of its slices above z and of what acts on its joints above z
// (with `atJoint`, on a joint standing on z too). Below its end, a
// cantilever's spread; nothing under a pin, whose force closes the beam.
void FirstBeamStatics(const StageModel& model, double z, bool atJoint, double& moment, double& shear) {
    moment = shear = 0;
    if (!model.firstSolved) return;
    const double endY = model.firstEndY;
    if (z < endY - kOnLevel || (atJoint && z <= endY + kOnLevel)) {
        Single m = 0, v = 0;
        if (SpreadBelowModelEnd(StageResults.at(std::size_t(model.ord)), static_cast<Single>(z), m, v)) {
            moment = m;
            shear = v;
        }
        return;
    }
    const int ord = model.ord;
    double force = 0, m = 0;
    for (int q = 1; q < model.n; ++q) {
        const double zt = Lev(q), zb = Lev(q + 1), h = zt - zb;
        if (!(zt > z) || !(h > 0)) continue;
        const LevelResultRecord& lr = LevelResults(q, ord);
        const SliceStatics slice{lr.NetForceRect, lr.NetForceTri, h};
        const SliceStatics::Resultant part = slice.OverTop(zt - std::max(zb, z), zt - z);
        force += part.force;
        m += part.moment;
    }
    AddPointActions(model.firstPoints, z, atJoint ? -2 : -1, force, m);
    shear = -force;
    moment = m;
}

// The springs stand for the soil as long as it stays elastic; no soil pushes
// harder than its passive resistance. A stage whose factor of safety the
// check finds stands on its soil; one whose factor it cannot find (a wall
// under several props turning back towards the retained soil) has no such
// word, and where the springs' pushes on its wall below the dredge, summed
// one way, exceed the whole passive resistance of the soil that gives them
// (in front of the wall against a push towards the excavation, the retained
// soil against one towards it), from the dredge to the toe, it cannot stand
// on its soil at all, and its forces are not determined. (This bounds only
// what no soil can give; it is no reserve: the limit-equilibrium beam has
// used part of the passive resistance in front, which is not taken off
// here.)
bool SoilCanPush(const StageView& view, std::string& why) {
    const int ord = view.ord;
    if (std::size_t(ord) >= Work.SoilCells.size()) return true;
    auto at = [&](double z, auto pressure) {
        int q = 1;
        while (q < CalcLevelCount && Lev(q + 1) >= z) ++q;
        const double h = static_cast<double>(Lev(q)) - Lev(std::min(q + 1, static_cast<int>(CalcLevelCount)));
        const double a = pressure(q), b = q < CalcLevelCount ? pressure(q + 1) : a;
        return h > 0 ? a + (b - a) * (Lev(q) - z) / h : a;
    };
    double backPush = 0, outPush = 0, frontHolds = 0, backHolds = 0;
    for (const AnalysisWork::SoilCellForce& c : Work.SoilCells[std::size_t(ord)]) {
        const double mid = (c.top + c.bottom) / 2, h = c.top - c.bottom;
        if (c.force < 0) backPush -= c.force;  // the soil in front holds the wall back
        if (c.force > 0) outPush += c.force;   // the retained soil pushes it out
        frontHolds += h * std::max(0.0, at(mid, [&](int i) { return static_cast<double>(LevelResults(i, ord).PassivePressure); }));
        backHolds += h * std::max(0.0, at(mid, [](int i) { return static_cast<double>(RetainedPassivePressure(i)); }));
    }
    auto said = [](double v) { return FormatNumber(v, "#####0.0"); };
    if (backPush > frontHolds) {
        why = "the soil in front of the wall would have to hold it back below the dredge with " + said(backPush) +
              " kN/m, more than its whole passive resistance there (" + said(frontHolds) +
              " kN/m): the stage cannot stand on its soil.";
        return false;
    }
    if (outPush > backHolds) {
        why = "the retained soil would have to push the wall out below the dredge with " + said(outPush) +
              " kN/m, more than its whole passive resistance there (" + said(backHolds) +
              " kN/m): the stage cannot stand on its soil.";
        return false;
    }
    return true;
}

// Adds the second beam's forces to the first's, and takes the stage's
// largest moment and shear afresh from the sums down to the toe (inside the
// first beam's slices as well, where the pressures act, and at the ends of
// the soil's cells, where the springs' push makes the shear bend).
void AddSpringForces(const StageModel& model) {
    const int ord = model.ord;
    const int n = model.n, last = model.last;
    const Single toe = model.stage->ToeLevel;
    StageResultRecord& r = StageResults.at(std::size_t(ord));
    double largestMoment = 0, largestShear = 0;
    for (int i = 1; i <= last && i <= CalcLevelCount; ++i) {
        WallMoments(i, ord) += static_cast<Single>(model.springMoment[std::size_t(i)]);
        WallShears(i, ord) += static_cast<Single>(model.springShear[std::size_t(i)]);
        WallDeflections(i, ord) += static_cast<Single>(model.springDeflection[std::size_t(i)]);
        if (Lev(i) < toe) continue;
        largestMoment = std::max(largestMoment, std::fabs(static_cast<double>(WallMoments(i, ord))));
        largestShear = std::max(largestShear, std::fabs(static_cast<double>(WallShears(i, ord))));
        // (Inside a slice above the dredge the springs add a straight line;
        // below it their push bends the shear, and the cells' ends are read
        // below.)
        if (i < n && !(Lev(i + 1) < model.stage->PassiveSurfaceLevel && !model.cells.empty())) {
            const SlicePeak peak = PeakInSlice(LevelResults(i, ord), WallMoments(i, ord), WallShears(i, ord));
            largestMoment = std::max(largestMoment, peak.moment);
            largestShear = std::max(largestShear, peak.shear);
        }
    }
    // Just above the toe, where a load on it steps the shear.
    if (last >= 2 && last <= CalcLevelCount && HasWallLoad(model, last)) {
        const double foot = model.springFootShear + WallShears(last, ord) - model.springShear[std::size_t(last)];
        largestShear = std::max(largestShear, std::fabs(foot));
    }
    // Between the levels below the dredge, at the ends of the soil's cells,
    // with what the first beam gives there, read on the same side of any
    // joint standing on the cell's end.
    for (const StageModel::Sample& sm : model.springSamples) {
        if (sm.z < toe) continue;
        double moment = sm.moment, shear = sm.shear;
        double firstMoment = 0, firstShear = 0;
        FirstBeamStatics(model, sm.z, sm.belowJoint, firstMoment, firstShear);
        moment += firstMoment;
        shear += firstShear;
        largestMoment = std::max(largestMoment, std::fabs(moment));
        largestShear = std::max(largestShear, std::fabs(shear));
    }
    const StageResultRecord& rs = StageResults.at(std::size_t(ord));
    // Below the dredge the sum's shear between the joints, the cells' ends
    // and the ends of a spread is a quadratic (the first beam's nett pressure
    // and a spread's shear change straight or as a quadratic down the wall,
    // each cell's push is even over it): it is largest inside such a stretch
    // where it turns, and the moment where it passes through nought, which
    // the points above need not meet (a cantilever's shear, largest where
    // its nett pressure below the dredge is nought, read 15.36 for 15.375
    // kN/m at a cell's end 2.5 cm away; the moment inside a spread, which
    // was read every fortieth of it). The quadratic is read from three
    // points inside the stretch, clear of what acts at its ends. The foot of
    // a spread, where nothing acts but the shear bends, is read as well.
    if (model.springStaticsBelow && model.firstSolved && !model.cells.empty()) {
        const double dredge = model.stage->PassiveSurfaceLevel;
        std::vector<double> cuts;
        for (int i = 1; i <= last && i <= CalcLevelCount; ++i) {
            cuts.push_back(Lev(i));
            cuts.push_back(ModelJointLevel(i));
        }
        for (const SoilCell& c : model.cells) {
            cuts.push_back(c.top);
            cuts.push_back(c.bottom);
        }
        if (rs.Spread.Depth > 0) {
            cuts.push_back(rs.Spread.Level);
            cuts.push_back(static_cast<double>(rs.Spread.Level) - rs.Spread.Depth);
        }
        cuts.push_back(dredge);
        cuts.push_back(toe);
        std::sort(cuts.begin(), cuts.end(), std::greater<double>());
        auto total = [&](double z, double& moment, double& shear) {
            double firstMoment = 0, firstShear = 0;
            model.springStaticsBelow(z, moment, shear);
            FirstBeamStatics(model, z, false, firstMoment, firstShear);
            moment += firstMoment;
            shear += firstShear;
        };
        const double foot = static_cast<double>(rs.Spread.Level) - rs.Spread.Depth;
        bool clearOfJoints = rs.Spread.Depth > 0 && foot >= toe;
        for (int i = 1; i <= last && i <= CalcLevelCount && clearOfJoints; ++i)
            clearOfJoints = std::fabs(foot - Lev(i)) > kOnLevel && std::fabs(foot - ModelJointLevel(i)) > kOnLevel;
        if (clearOfJoints) {
            double moment = 0, shear = 0;
            total(foot, moment, shear);
            largestMoment = std::max(largestMoment, std::fabs(moment));
            largestShear = std::max(largestShear, std::fabs(shear));
        }
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            const double a = cuts[c], b = cuts[c + 1];
            if (a > dredge || b < toe || !(a - b > 2 * kOnLevel)) continue;
            // At x = 1, 2, 3 quarters of the stretch down from a.
            const double q = (a - b) / 4;
            double m[3], v[3];
            for (int k = 0; k < 3; ++k) total(a - (k + 1) * q, m[k], v[k]);
            const double c2 = (v[0] - 2 * v[1] + v[2]) / 2, c1 = (v[2] - v[0]) / 2;
            // (Within kOnLevel of an end the end's own reading stands for
            // it, on the side of whatever acts there.)
            const double clear = 2 - kOnLevel / q;
            auto read = [&](double y) {  // y = x - 2
                if (!(y > -clear && y < clear)) return;
                double moment = 0, shear = 0;
                total(a - (2 + y) * q, moment, shear);
                largestMoment = std::max(largestMoment, std::fabs(moment));
                largestShear = std::max(largestShear, std::fabs(shear));
            };
            if (c2 != 0) {
                read(-c1 / (2 * c2));
                const double disc = c1 * c1 - 4 * c2 * v[1];
                if (disc >= 0) {
                    read((-c1 + std::sqrt(disc)) / (2 * c2));
                    read((-c1 - std::sqrt(disc)) / (2 * c2));
                }
            } else if (c1 != 0) {
                read(-v[1] / c1);
            }
        }
    }
    r.MaxMoment = static_cast<Single>(largestMoment);
    r.MaxShear = static_cast<Single>(largestShear);
}

// ---------------------------------------------------------------------------
// Switch 5: below a cantilever's end.
//
// The depth below a cantilever's end over which the soil takes the end's
// shear: the fraction of the embedment factor's excess (0.2 where that lies
// outside 0.2 to 1) of the end's depth below the dredge, and never less
// than 0.1 m, as at an end on the dredge itself. It is continuous in the
// end's level. An end that hands on a moment (soil in front without a
// modulus, which no spring can stand for) has it taken over no less than
// that fraction of the embedded depth.
Single SpreadDepthBelow(const StageView& view, Single from, bool handsOnMoment) {
    Single f = AnalysisOptions.EmbedmentFos - 1;
    if (f < kSpreadFraction || f > 1) f = kSpreadFraction;
    const StageRecord& stage = *view.stage;
    Single h = std::fabs(stage.PassiveSurfaceLevel - from) * f;
    if (handsOnMoment) h = std::max(h, (stage.PassiveSurfaceLevel - stage.ToeLevel) * f);
    return std::max(h, kLeastSpread);
}

// The level index of the joint a single prop holds the springs' beam at
// (see HoldOnSupports), about which the wall turns on the soil.
int PropSupportJoint(const StageModel& model) {
    const int j = model.supports.front().level;
    return j == model.last ? j : PropJoint(j, model.last);
}

// The moment about the prop, where it turns the toe out, of the actions
// resting on the springs that a single prop's model end balances, the check
// having found the end with them (0 for every other wall):
//  - the whole revision of a toe turned back, ended where the revised
//    pressures balance them (see RevisedEndCountingLoadsBelow): all of them;
//  - a wall held at the least factor of the soil in front (by a share, or
//    at its toe): those above the end, which the check counts where it
//    holds the wall; and those between the end and the held point, where
//    the end stops short of it, by the share of the hold the stage takes
//    (RecordedHeldShare): the check counts them too. Left whole to the soil
//    below the end, a load there was refused as more than that soil can
//    hold ("about 0 kN/m") between loads either side that stood. A load
//    below the held point the check does not count.
// The first beam carries none of them, so its end's pin holds that moment;
// the soil in front there, short of its passive resistance by no more than
// the hold leaves, could not.
// The joints' levels are those of the beam the force goes on (`jointLevel`
// of a level's index): the springs' beam merges joints within half a
// millimetre, and a force balancing the loads about the prop on the first
// beam's levels leaves a few thousandths of a kNm/m turning the wall on the
// springs' beam, which a soil with no reserve to push back with (a short
// embedment whose retained active pressure exceeds the passive) read as a
// load it cannot hold.
template <class JointLevel>
double ActionsTheEndBalances(const StageModel& model, JointLevel jointLevel) {
    if (model.PropCount() != 1 || model.supports.empty()) return 0;
    const bool wholeRevision = RecordedLowProp(model.ord) && !RecordedHeldToe(model.ord) &&
                               RecordedLowPropShare(model.ord) >= 1.0f && RecordedEndBalancesLoadsBelow(model.ord);
    const bool held = RecordedHeldToe(model.ord);
    if (!wholeRevision && !held) return 0;
    const double prop = jointLevel(PropSupportJoint(model));
    const double end = ModelJointLevel(model.n);
    double m = 0;
    for (int k = 1; k <= CalcLevelCount; ++k) {
        const double s = model.share[std::size_t(k)];
        const int at = ActingJoint(k, model.last);
        if (s == 0 || at == 0 || !HasWallLoad(model, k)) continue;
        double w = 1;
        if (held && !(ModelJointLevel(at) > end)) {
            // (On its own level, not its joint below it: the check's least
            // just below a load counts the load, and reads its level.)
            if (!(Lev(k) >= RecordedHeldLevel(model.ord) - kLevelRounding)) continue;
            w = RecordedHeldShare(model.ord);
        }
        const LevelResultRecord& lr = model.level(k);
        m += w * s * (lr.HorizontalLoad * (prop - jointLevel(at)) - lr.MomentLoad);
    }
    return std::max(0.0, m);
}

// The force at the model's end that balances their moment `balanced`, on
// the beam whose joints stand at `jointLevel` (0 where none is balanced).
template <class JointLevel>
double EndBalancingForce(const StageModel& model, JointLevel jointLevel, double balanced) {
    if (!(balanced > 0)) return 0;
    const double arm = jointLevel(PropSupportJoint(model)) - jointLevel(model.n);
    return arm > 0 ? -balanced / arm : 0.0;
}

// What the first beam's end holds that the springs hold instead.
//
// Under props the end is a pin standing for the soil's resultant below the
// level of equilibrium. Where the end is kept at the dredge and its pin
// pushes the wall out (the soil in front would pull), and where a single
// prop's end is kept up at the toe, no soil is there to give that force:
// it goes on to the springs, as a load at the end. So too at the top of a
// hump short of nought (switch 2), where the moment about the prop turns
// the wall back and the pin pushes it out: the same model as at the dredge
// where the hump's top comes up to it. A pin that holds nothing hands on
// nothing, so the hand-over starts from nought as the force comes through
// nought, as the hump touches nought, or as the end comes to its bound
// (where the moment about a single prop, and with it the pin's force, is
// nought).
// A cantilever's end is fixed where the moments about it balance; kept at
// the dredge or the toe (switch 2), its fixing holds a moment, which goes on
// to the springs as a couple at the end: nought where the end meets its
// bound at its own balance, so that the hand-over starts from nothing.
// (Where no action rests on the springs and the end is not kept, the end
// stands at the check's own level, where the moment is the rounding of its
// search, and the spread below starts from nought as ever.) Its shear stays
// with the spread below the end.
void HandOnAtTheEnd(StageModel& model, const ModelEndChoice& end, const BeamResult& first, const std::vector<int>& supportJoint) {
    const int n = model.n;
    model.handedBalancesLoads = false;
    if (model.cells.empty() || !first.solved || model.belowFrame) return;
    if (model.PropCount() == 0) {
        // The moment just above the end, which the fixing holds, goes on as
        // a couple that adds it to the moment below the end (mz = -C).
        if ((end.atDredge || end.atToe || end.shared) && n >= 2) model.handedMz = -first.momentFoot[std::size_t(n) - 1];
        return;
    }
    const double pin = first.reactionX[std::size_t(n)];
    const bool pinIsAProp = std::find(supportJoint.begin(), supportJoint.end(), n) != supportJoint.end();
    if (pinIsAProp || n >= CalcLevelCount) return;
    if (((end.atDredge || end.atHump) && pin > 0) || (end.atToe && model.supports.size() == 1)) {
        model.handedFx = -pin;
        return;
    }
    // A toe turned back or held whose end the check found with the actions
    // on the springs that push the toe out (see ActionsTheEndBalances): the
    // pin holds the wall against their moment about the prop, and that
    // force goes on to the springs, where it balances them (the soil the
    // model's pressures hold the wall with holds them, not the soil in front
    // below, which they have taken to its limits already).
    if (const double balanced = ActionsTheEndBalances(model, ModelJointLevel); balanced > 0) {
        if (const double force = EndBalancingForce(model, ModelJointLevel, balanced); force != 0) {
            model.handedFx = force;
            model.handedBalancesLoads = true;
        }
        return;
    }
    // The pin can hold no more than everything the first beam carries (its
    // nett pressures and loads, and its couples over their spans): a
    // force beyond that is no share of its loads but a couple between the
    // pin and the prop above it. It comes where the check finds the wall
    // standing a few centimetres below a prop without a balance there (the
    // wall above the prop hangs on it and nothing below turns the wall out,
    // as when a fill in front rises to the prop): the moment at the prop over
    // that gap, growing without bound as the gap closes. What the pin would
    // hold beyond the loads goes on to the springs, which carry that moment
    // down the wall into the soil; it starts from nothing as the pin's force
    // comes to the loads' size, so a gap closing moves the forces smoothly.
    const double loads = model.firstLoads;
    if (std::fabs(pin) > loads) model.handedFx = -(pin - std::copysign(loads, pin));
}

}  // namespace

void FailStageForces(int ordinal, const std::string& line) {
    StageResultRecord& r = StageResults.at(std::size_t(ordinal));
    r.ForcesUndetermined = kTrue;
    r.DeflectionsUndetermined = kTrue;
    r.PropForces.fill(0);
    r.SoilSupportLength = 0;
    r.MaxMoment = 0;
    r.MaxShear = 0;
    const int col = ordinal;
    for (int i = 0; i <= WallMoments.LastRow(); ++i) WallMoments(i, col) = 0;
    for (int i = 0; i <= WallShears.LastRow(); ++i) WallShears(i, col) = 0;
    for (int i = 0; i <= WallDeflections.LastRow(); ++i) WallDeflections(i, col) = 0;
    AppendWarning(line);
}

bool WallForcesDetermined(int column) {
    const int n = AnalysedStageCount;
    if (IsSet(AnalysisFailed) || n <= 0 || column < 1 || column > n + 2) return false;
    if (column > n) return StagesWithoutWallForces().empty();
    if (std::size_t(column) >= StageResults.size()) return false;
    return !IsSet(StageResults[std::size_t(column)].ForcesUndetermined);
}

std::vector<int> StagesWithoutWallForces() {
    std::vector<int> stages;
    const int n = std::min<int>(AnalysedStageCount, static_cast<int>(StageResults.size()) - 1);
    for (int k = 1; k <= n; ++k)
        if (IsSet(StageResults[std::size_t(k)].ForcesUndetermined)) stages.push_back(StageResults[std::size_t(k)].StageNumber);
    return stages;
}

std::vector<std::string> SoilSupportNote(int column) {
    if (column < 1 || column >= static_cast<int>(StageResults.size()) || !WallForcesDetermined(column)) return {};
    const StageResultRecord& r = StageResults[std::size_t(column)];
    if (!(r.SoilSupportLength > 0)) return {};
    // Three lines, each short enough to stay inside the page's margins.
    return {"Loads and moments at or below the dredge, and a share of those less than " +
                FormatNumber(kDredgeTaper, "0.00") + " m above it,",
            "rest on elastic supports of the soil in front from the dredge to the toe (its Young's",
            "modulus over L = " + FormatNumber(r.SoilSupportLength, "####0.00") +
                " m), added to the forces of the limit equilibrium model."};
}

std::vector<std::vector<int>> PropSupportGroups(const std::vector<Single>& levels) {
    std::vector<std::vector<int>> groups;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!groups.empty() && levels[std::size_t(groups.back().front())] - levels[i] < PropSlice()) {
            groups.back().push_back(static_cast<int>(i));
            continue;
        }
        groups.push_back({static_cast<int>(i)});
    }
    return groups;
}

std::string WallForcesNotDeterminedWarning(int stage, const std::string& why) {
    return "The wall forces of stage " + std::to_string(stage) + " could not be determined: " + why;
}

std::string ForcesUndeterminedWarning(int stage, const std::string& why) {
    return "In the analysis of stage number " + std::to_string(stage) +
           " the wall and prop forces are not determined: " + why;
}

static void CantileverBelowEnd(StageModel& model, const StageView& view);

// The forces of the stage on its supports as PropSupports gives them.
static void WallForcesOnSupports(StageModel& model, const StageView& view, const ModelSettings& settings) {
    const int ord = view.ord;
    model = StageModel{};
    static_cast<StageView&>(model) = view;
    model.settings = settings;
    if (PropsOnWall.size() <= std::size_t(ord)) PropsOnWall.resize(std::size_t(ord) + 1);
    PropsOnWall[std::size_t(ord)].assign(std::size_t(kMaxProps) + 1, 0.0);
    {
        StageResultRecord& r = StageResults.at(std::size_t(ord));
        r.ForcesUndetermined = kFalse;
        r.SoilSupportLength = 0;
        r.ModelEndLevel = kNotDetermined;
        r.Spread = EndSpread{};
        r.LowerEndLevel = kNotDetermined;
        r.LowerEndWeight = 0;
        r.LowerSpread = EndSpread{};
        if (std::size_t(ord) < Work.SoilCells.size()) Work.SoilCells[std::size_t(ord)].clear();
    }
    const StageRecord& stage = *model.stage;
    const Single fosOneToe = StageResults.at(std::size_t(ord)).FosOneToeLevel;

    // A factor below 1 at the toe refuses the stage first: the factor beside
    // the refusal is the one that refused. (Passive pressures divided for the
    // wall forces after such a factor leave no level of a factor of 1 either;
    // that is its consequence, not its reason.)
    {
        const Single fos = StageResults.at(std::size_t(ord)).Fos;
        if (!model.belowFrame && fos != kNotDetermined && FactorBelowOne(model, fos)) {
            RefuseStage(model, Refusal::kFactorBelowOneAtToe);
            return;
        }
    }
    // Without the level of moment equilibrium the model has no end: a beam
    // supported at the real toe would take the whole surplus of passive
    // resistance there as a reaction.
    if (fosOneToe == kNotDetermined && !model.belowFrame) {
        RefuseStage(model, Refusal::kNoEquilibriumLevel);
        return;
    }
    // A wall whose toe stands above its dredge, under several frames that
    // hold it with nothing below the lowest pushing it out, has no embedment
    // to stand on and needs none: it hangs on its frames, free below the
    // lowest, down to its toe.
    if (!model.belowFrame && view.PropCount() > 1 && fosOneToe < stage.ToeLevel - kSearchTolerance &&
        stage.PassiveSurfaceLevel < stage.ToeLevel && StageResults.at(std::size_t(ord)).Fos == kNothingDisturbs) {
        model.belowFrame = true;
        AppendWarning("In construction stage " + std::to_string(view.number) +
                      " the pile will be analysed as cantilevering below the lowest frame level.");
    }
    // A level of equilibrium below the wall: the stage cannot stand on its
    // embedment, and no force of a model reaching below the wall is one of
    // the wall.
    if (!model.belowFrame && fosOneToe < stage.ToeLevel - kSearchTolerance) {
        RefuseStage(model, Refusal::kEquilibriumBelowToe);
        return;
    }
    // A wall whose factor of safety at its own toe is below 1 cannot stand
    // on its embedment. The factor the stage reports counts as much as the
    // moments at the real toe (with an embedment factor it is read where the
    // scaled toe stands, and a low-propped wall's is bounded by the normal
    // check's), so a row that reports a wall that cannot stand shows no
    // forces of it (FactorBelowOne: which factors are). With an embedment
    // factor the factor the stage reports is the scaled wall's, which may
    // stand where its real wall cannot: a real wall turned out by its loads
    // is refused as one whose loads the soil cannot hold, with the share of
    // them it holds as its factor (RefusedForKickingOut), before its real toe
    // is read. (Refused first for its real toe, the stage printed the scaled
    // wall's 1.33 beside "the stability factor at the toe of the wall is
    // below 1".)
    const Single fos = StageResults.at(std::size_t(ord)).Fos;
    if (fos != kNotDetermined && FactorBelowOne(model, fos)) {
        RefuseStage(model, Refusal::kFactorBelowOneAtToe);
        return;
    }
    if (!model.belowFrame && RefusedForKickingOut(model)) return;
    if (fos != kNotDetermined && StabilityFactorAtToeBelow1(model, stage.ToeLevel)) {
        RefuseStage(model, Refusal::kFactorBelowOneAtToe);
        return;
    }
    const bool cantilever = view.PropCount() == 0 && !model.belowFrame;

    // A load below the toe of the wall (the wall was cut shorter in an
    // earlier stage) acts on no wall; the stability takes no moment of it
    // either. It is left out, and the warning box says so.
    for (int k = 1; k <= CalcLevelCount; ++k) {
        if (!HasWallLoad(model, k) || !(Lev(k) < stage.ToeLevel)) continue;
        const LevelResultRecord& lr = LevelResults(k, ord);
        AppendWarning("In the analysis of stage number " + std::to_string(view.number) + " " +
                      (lr.HorizontalLoad != 0 ? "the load" : "the moment") + " at " + FormatNumber(Lev(k), "####0.00") +
                      " lies below the toe of the wall at " + FormatNumber(stage.ToeLevel, "####0.00") +
                      ": it acts on no wall and is left out of the wall forces.");
    }

    // Switch 1: each action's share on the springs, by level.
    model.cells = SoilCellsInFront(model);
    auto shareActions = [&] {
        model.last = ToeIndex(model);
        model.share.assign(std::size_t(CalcLevelCount) + 1, 0.0);
        for (int k = 1; k <= CalcLevelCount; ++k)
            if (HasWallLoad(model, k)) model.share[std::size_t(k)] = SpringShareAt(model, Lev(k), !model.cells.empty());
    };
    shareActions();

    // Switch 2: where the first beam ends.
    ModelEndChoice end;
    int n = 0;
    if (!model.belowFrame) {
        end = ChooseModelEnd(model, fosOneToe, model.share, &model.hump);
        if (settings.endAtHump && model.hump.weight > 0) end = model.hump.end;
        const Single modelToe = EndOnTheLevels(end.level);
        n = InsertLevelAt(modelToe);
        model.end = modelToe;
    } else {
        n = ToeIndex(model);
        model.end = n >= 1 && n <= CalcLevelCount ? Lev(n) : 0.0;
    }
    if (n < 1 || n > CalcLevelCount) {
        RefuseStage(model, Refusal::kNoLevelAtToe);
        return;
    }
    // (The level put in moved the indices below it.) The second beam runs
    // to the wall's toe, which the first beam's end never passes.
    shareActions();
    model.n = n;
    model.last = std::max(model.last, n);
    StageResultRecord& r = StageResults.at(std::size_t(ord));
    r.ModelEndLevel = Lev(n);
    const DeflectionRecord& dd = DeflectionData;
    if (!Positive(dd.WallE) || !Positive(dd.WallArea) || !Positive(dd.WallI)) {
        RefuseStage(model, Refusal::kNoWallStiffness);
        return;
    }
    model.supports = PropSupports(model, model.settings);
    for (int p = 1; p <= view.PropCount(); ++p) {
        const int prop = view.Prop(p).Prop;
        if (prop >= 1 && prop < static_cast<int>(r.PropForces.size())) r.PropForces[std::size_t(prop)] = 0;
    }

    // The first beam. An end at the top of the wall (nothing dug, the wall
    // standing at its dredge there) leaves it no length: nothing bends it.
    // A load or couple on the wall there rests on the soil's springs alone;
    // where the soil in front has no modulus no spring stands for it, and
    // no beam would carry the action: the stage has no forces rather than
    // forces of nil beside a load.
    // Nor does the first beam carry a load or couple below its end: the
    // soil's springs would, and without them the stage is refused rather
    // than given forces that leave the load out.
    if (model.cells.empty())
        for (int k = 1; k <= CalcLevelCount; ++k)
            if (HasWallLoad(model, k) && Lev(k) >= model.stage->ToeLevel && Lev(k) <= WallGeometry.PileTopLevel &&
                (n < 2 || ActingJoint(k, n) == 0)) {
                RefuseStage(model, Refusal::kLoadBelowModelEnd, LoadBelowModelEnd(LevelResults(k, ord), Lev(k), Lev(n)));
                return;
            }
    BeamResult first;
    std::vector<int> firstSupports;
    if (n >= 2) {
        WallBeam beam;
        std::string why;
        if (!LimitEquilibriumBeam(model, n, beam, firstSupports, why)) {
            RefuseStage(model, Refusal::kPropOffModel, why);
            return;
        }
        first = SolveBeam(beam);
        if (!first.solved) {
            RefuseStage(model, Refusal::kModelUnsolved);
            return;
        }
        AddPropForces(model, firstSupports, first, r);
        for (int i = 1; i <= n - 1; ++i) {
            const double moment = first.momentTop[std::size_t(i)], shear = first.shearTop[std::size_t(i)];
            WallMoments(i, ord) = static_cast<Single>(moment);
            WallShears(i, ord) = static_cast<Single>(shear);
            WallDeflections(i, ord) = static_cast<Single>(1000.0 * first.dispX[std::size_t(i)]);
            r.MaxMoment = std::max(r.MaxMoment, static_cast<Single>(std::fabs(moment)));
            r.MaxShear = std::max(r.MaxShear, static_cast<Single>(std::fabs(shear)));
            // Inside a slice of nett pressure the moment peaks where the
            // shear passes through 0, and the shear where the pressure does.
            const SlicePeak peak = PeakInSlice(LevelResults(i, ord), moment, shear);
            r.MaxMoment = std::max(r.MaxMoment, static_cast<Single>(peak.moment));
            r.MaxShear = std::max(r.MaxShear, static_cast<Single>(peak.shear));
        }
        // A couple on a propped beam's end (a wall dug to its toe, held there
        // by a frame) bends the wall just above its pin: the end's row reads
        // it, as a load's row reads what acts just above the load.
        if (view.PropCount() > 0 && !model.belowFrame) {
            bool endCouple = false;
            for (int k = 1; k <= n; ++k)
                if (LevelResults(k, ord).MomentLoad != 0 && LoadJoint(k) > n && ActingJoint(k, n) == n &&
                    model.share[std::size_t(k)] < 1)
                    endCouple = true;
            if (endCouple) {
                WallMoments(n, ord) = static_cast<Single>(first.momentFoot[std::size_t(n) - 1]);
                r.MaxMoment = std::max(r.MaxMoment, std::fabs(WallMoments(n, ord)));
            }
        }
        // A cantilever's end shear is the reaction there with its sign, as
        // every level above carries the statics of what acts above it.
        if (cantilever) {
            const double toeReaction = first.reactionX[std::size_t(n)];
            r.MaxShear = std::max(r.MaxShear, static_cast<Single>(std::fabs(toeReaction)));
            WallShears(n, ord) = static_cast<Single>(toeReaction);
        }
        // No force the first beam's own loads cannot give is a result.
        std::vector<double> supportY;
        for (int s : firstSupports) supportY.push_back(ModelJointLevel(s));
        if (!model.belowFrame) supportY.push_back(ModelJointLevel(n));
        const ForceBound bound = WallForceBound(model, n, supportY);
        double largestForce = r.MaxShear;
        for (int p = 1; p <= view.PropCount(); ++p) {
            const int prop = view.Prop(p).Prop;
            if (prop >= 1 && prop < static_cast<int>(r.PropForces.size()))
                largestForce = std::max<double>(largestForce, std::fabs(r.PropForces[std::size_t(prop)]));
        }
        model.firstLoads = bound.loads;
        if (r.MaxMoment > bound.moment * kForceBoundMargin || largestForce > bound.force * kForceBoundMargin) {
            RefuseStage(model, Refusal::kForcesBeyondLoads);
            return;
        }
        model.firstEndMoment = first.momentFoot[std::size_t(n) - 1];
        model.endKept = end.atDredge || end.atToe || end.atHump;
        model.firstSolved = true;
        model.firstEndY = ModelJointLevel(n);
        for (const BeamAction& a : beam.actions)
            model.firstPoints.push_back({0, beam.joints[std::size_t(a.joint)].y, ModelJointLevel(a.joint), a.fx, -a.mz});
        for (int sj : firstSupports)
            model.firstPoints.push_back(
                {0, beam.joints[std::size_t(sj)].y, ModelJointLevel(sj), first.reactionX[std::size_t(sj)], 0.0});
    }

    // Switch 3: what the end hands on to the springs.
    HandOnAtTheEnd(model, end, first, firstSupports);

    // The second beam, where anything rests on the springs.
    bool onSprings = model.handedFx != 0 || model.handedMz != 0;
    for (int k = 1; k <= CalcLevelCount && !onSprings; ++k)
        onSprings = model.share[std::size_t(k)] > 0 && HasWallLoad(model, k) && ActingJoint(k, model.last) != 0;
    if (onSprings) {
        WallBeam beam;
        std::vector<int> levelJoint, cellJoint, supportJoint;
        std::string why;
        if (!SpringBeam(model, beam, levelJoint, cellJoint, supportJoint, why)) {
            RefuseStage(model, Refusal::kPropOffModel, why);
            return;
        }
        BeamResult second;
        std::string refusal;
        double holds = std::numeric_limits<double>::infinity();
        // (Where what the first beam's end hands on alone passes the soil's
        // limits, a stage whose factor is not determined is refused below.)
        bool handedOnFails = false;
        if (!SolveOnSoil(model, beam, levelJoint, cellJoint, supportJoint, second, refusal, holds, handedOnFails)) {
            if (!refusal.empty()) {
                RefuseForTheSoil(model, holds, refusal);
                return;
            }
            RefuseStage(model, Refusal::kSpringsUnsolved);
            return;
        }
        ReadSpringBeam(model, beam, second, levelJoint, cellJoint, supportJoint);
        std::string beyond;
        if (StageResults.at(std::size_t(ord)).Fos == kNotDetermined && !SoilCanPush(model, beyond)) {
            RefuseStage(model, Refusal::kSoilCannotPush, beyond);
            return;
        }
    }
    // A propped wall's forces are complete; a cantilever's once its diagrams
    // below the end are drawn.
    if (cantilever && settings.spreadBelowEnd)
        CantileverBelowEnd(model, view);
    else if (!cantilever && model.springs)
        AddSpringForces(model);
}

// The stage's forces, with props between one and two slices apart taken as
// one support and as two and the two models blended (switch 4), and the
// first beam ending as found and at the top of a hump below that end near
// nought, blended likewise (switch 2). Returns the index of the level the
// row's model's end stands on (the highest of the models' ends). Links of
// more than kMostBlendedLinks pairs so close at once are taken whole, each
// as the model nearer to it, beyond the first few: a knife edge of the
// method where several frames crowd within half a metre of each other.
static int StageWallForces(StageModel& model, StageView view, bool spreadBelowEnd = false) {
    const int ord = view.ord;
    std::vector<Single> levels;
    for (int p = 1; p <= view.PropCount(); ++p) levels.push_back(view.Prop(p).Level);
    const std::vector<std::vector<int>> groups = PropSupportGroups(levels);
    std::vector<double> weight;  // by link: the two supports' weight
    std::vector<std::size_t> blended;
    for (std::size_t g = 1; g < groups.size(); ++g) {
        const double spacing = static_cast<double>(levels[std::size_t(groups[g - 1].front())]) - levels[std::size_t(groups[g].front())];
        weight.push_back(spacing < 2.0 * PropSlice() ? SecondSupportWeight(spacing) : 1.0);
        if (weight.back() < 1.0 && blended.size() < kMostBlendedLinks) blended.push_back(g - 1);
    }
    ModelSettings settings;
    settings.spreadBelowEnd = spreadBelowEnd;
    settings.mergedLinks.assign(weight.size(), 0);
    for (std::size_t l = 0; l < weight.size(); ++l) settings.mergedLinks[l] = weight[l] < kNearerModel ? 1 : 0;
    // Couples just above a hinged prop (switch 5): the share given to the
    // wall below each.
    std::vector<HingeAboveCouple> couples;
    std::vector<double> below;
    if (IsSet(AnalysisOptions.PinnedFrames) && view.PropCount() > 1)
        for (int p = 2; p <= view.PropCount(); ++p) {
            const Single level = view.Prop(p).Level;
            const double gap = p < view.PropCount() ? static_cast<double>(level) - view.Prop(p + 1).Level
                                                   : 2 * kCoupleNearPropTaper;
            const double taper = NearPropTaper(gap);
            for (int k = 1; k <= CalcLevelCount; ++k) {
                const double depth = static_cast<double>(level) - Lev(k);
                if (!(depth > 0 && depth < taper) || LevelResults(k, ord).MomentLoad == 0) continue;
                const double share = CoupleShareBelowProp(depth, taper);
                const HingeAboveCouple item{level, k, true};
                if (couples.size() + blended.size() >= kMostBlendedLinks) {
                    if (share >= kNearerModel) settings.hingesAboveCouples.push_back(item);
                    continue;
                }
                couples.push_back(item);
                below.push_back(share);
            }
        }
    const std::vector<HingeAboveCouple> wholly = settings.hingesAboveCouples;
    // What the stage holds before its forces, for each model to start from.
    const StageResultRecord before = StageResults.at(std::size_t(ord));
    const std::string warningsBefore = AnalysisWarningLable;
    struct Row {
        Single level = 0, moment = 0, shear = 0, deflection = 0;
    };
    std::vector<Row> columnBefore;
    for (int i = 1; i <= CalcLevelCount; ++i)
        columnBefore.push_back({Lev(i), WallMoments(i, ord), WallShears(i, ord), WallDeflections(i, ord)});
    auto restore = [&] {
        StageResults.at(std::size_t(ord)) = before;
        AnalysisWarningLable = warningsBefore;
        // (Matched by level: the first model may have put in its end.)
        std::size_t b = 0;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            while (b < columnBefore.size() && columnBefore[b].level > Lev(i)) ++b;
            const bool same = b < columnBefore.size() && columnBefore[b].level == Lev(i);
            WallMoments(i, ord) = same ? columnBefore[b].moment : 0.0f;
            WallShears(i, ord) = same ? columnBefore[b].shear : 0.0f;
            WallDeflections(i, ord) = same ? columnBefore[b].deflection : 0.0f;
            if (same) ++b;
        }
    };
    // A hump below the first beam's end near nought (switch 2): the model
    // ending at its top is blended in with the weight `hump`, once the first
    // model has found it. Its end is put in first, so that every model of
    // the blend has the same levels.
    double hump = 0;
    auto blendInHump = [&](const EndAtHump& found) {
        hump = found.weight;
        restore();
        InsertLevelAt(EndOnTheLevels(found.end.level));
    };
    if (blended.empty() && couples.empty()) {
        WallForcesOnSupports(model, view, settings);
        // (A wall the first model found hanging on its frames is so in every model.)
        view.belowFrame = model.belowFrame;
        if (!(model.hump.weight > 0)) {
            if (!IsSet(StageResults.at(std::size_t(ord)).ForcesUndetermined))
                RecordSupportModels(view, {SupportModel{1.0, MembersOf(view, model.supports), PropsOnWall[std::size_t(ord)]}});
            return model.n;
        }
        blendInHump(model.hump);
    }

    struct Run {
        double weight = 0;
        StageResultRecord row;
        std::vector<double> moment, shear, deflection, props;
        std::vector<AnalysisWork::SoilCellForce> cells;
        std::vector<std::vector<int>> supports;
        int end = 0;  // the level its first beam ends at
    };
    std::vector<Run> runs;
    std::string warningsOfFirst;
    for (;;) {
        // The models, the weightiest first.
        std::vector<std::pair<double, unsigned>> order;
        const std::size_t humpItem = blended.size() + couples.size();
        const std::size_t items = humpItem + (hump > 0 ? 1 : 0);
        for (unsigned c = 0; c < (1u << items); ++c) {
            double w = 1;
            for (std::size_t b = 0; b < blended.size(); ++b) w *= (c >> b) & 1u ? weight[blended[b]] : 1.0 - weight[blended[b]];
            for (std::size_t b = 0; b < couples.size(); ++b)
                w *= (c >> (blended.size() + b)) & 1u ? below[b] : 1.0 - below[b];
            if (hump > 0) w *= (c >> humpItem) & 1u ? hump : 1.0 - hump;
            if (w > 0) order.push_back({w, c});
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        runs.clear();
        EndAtHump found;  // by the first model, before any hump was blended in
        for (std::size_t o = 0; o < order.size(); ++o) {
            const unsigned c = order[o].second;
            Run run;
            run.weight = order[o].first;
            for (std::size_t b = 0; b < blended.size(); ++b) settings.mergedLinks[blended[b]] = (c >> b) & 1u ? 0 : 1;
            settings.hingesAboveCouples = wholly;
            for (std::size_t b = 0; b < couples.size(); ++b)
                if ((c >> (blended.size() + b)) & 1u) settings.hingesAboveCouples.push_back(couples[b]);
            settings.endAtHump = hump > 0 && ((c >> humpItem) & 1u);
            if (o > 0) restore();
            WallForcesOnSupports(model, view, settings);
            view.belowFrame = model.belowFrame;
            if (o == 0 && !(hump > 0)) found = model.hump;
            if (IsSet(StageResults.at(std::size_t(ord)).ForcesUndetermined)) {
                // The weightiest model refused or unsolved refuses the stage;
                // a lighter one is left out of the blend, the others' weights
                // scaled up to make one (a knife edge where the two models
                // differ on whether the soil holds the wall, rare and said).
                if (o == 0 && found.weight > 0) break;  // (weighed again with the hump)
                if (o == 0) return model.n;
                continue;
            }
            run.row = StageResults.at(std::size_t(ord));
            for (int i = 1; i <= CalcLevelCount; ++i) {
                run.moment.push_back(WallMoments(i, ord));
                run.shear.push_back(WallShears(i, ord));
                run.deflection.push_back(WallDeflections(i, ord));
            }
            run.props = PropsOnWall[std::size_t(ord)];
            run.supports = MembersOf(view, model.supports);
            run.end = model.n;
            if (std::size_t(ord) < Work.SoilCells.size()) run.cells = Work.SoilCells[std::size_t(ord)];
            if (o == 0) warningsOfFirst = AnalysisWarningLable;
            runs.push_back(std::move(run));
        }
        if (!(found.weight > 0)) break;
        blendInHump(found);
    }
    double total = 0;
    for (const Run& run : runs) total += run.weight;
    for (Run& run : runs) {
        run.weight /= total;
        if (run.moment.size() != std::size_t(CalcLevelCount)) runs.resize(1);  // (never: every model has the same levels)
    }
    if (runs.size() == 1) runs.front().weight = 1;
    StageResults.at(std::size_t(ord)) = runs.front().row;
    // The first beam's end the row records is the highest of the models'
    // ends (they differ only where a hump's top is blended in): down to it
    // every model, and so the blend, is the statics of the slices' nett
    // pressures and of what acts above; below it the blend of the models.
    int end = runs.front().end;
    for (const Run& run : runs) {
        if (run.row.ModelEndLevel > StageResults.at(std::size_t(ord)).ModelEndLevel) end = run.end;
        StageResults.at(std::size_t(ord)).ModelEndLevel = std::max(StageResults.at(std::size_t(ord)).ModelEndLevel, run.row.ModelEndLevel);
    }
    // The row says how the blend runs below that end, for the rows an
    // earlier stage is given at levels later stages put in: the model ending
    // lower, its weight, and each end's spread below it (a cantilever's).
    {
        StageResultRecord& r = StageResults.at(std::size_t(ord));
        const Run* upper = nullptr;
        const Run* lower = nullptr;
        double lowerWeight = 0;
        for (const Run& run : runs) {
            if (run.row.ModelEndLevel == r.ModelEndLevel) {
                if (upper == nullptr) upper = &run;
                continue;
            }
            if (lower == nullptr) lower = &run;
            lowerWeight += run.weight;
        }
        if (upper != nullptr) r.Spread = upper->row.Spread;
        if (lower != nullptr) {
            r.LowerEndLevel = lower->row.ModelEndLevel;
            r.LowerEndWeight = lowerWeight;
            r.LowerSpread = lower->row.Spread;
        }
    }
    AnalysisWarningLable = warningsOfFirst;
    if (std::size_t(ord) < Work.SoilCells.size()) Work.SoilCells[std::size_t(ord)] = runs.front().cells;

    // The weighted sum of the models (the last one's row and cells for
    // what they share: the model's end, the soil's cells).
    StageResultRecord& r = StageResults.at(std::size_t(ord));
    for (int p = 1; p <= view.PropCount(); ++p) {
        const std::size_t prop = std::size_t(view.Prop(p).Prop);
        if (prop < 1 || prop >= r.PropForces.size()) continue;
        double force = 0;
        for (const Run& run : runs) force += run.weight * run.row.PropForces[prop];
        r.PropForces[prop] = static_cast<Single>(force);
    }
    // The largest moment and shear of the blend are no more than the blend
    // of each model's largest: that bound, on the safe side, and as
    // continuous as the weights.
    double moment = 0, shear = 0;
    for (const Run& run : runs) {
        moment += run.weight * run.row.MaxMoment;
        shear += run.weight * run.row.MaxShear;
    }
    r.MaxMoment = static_cast<Single>(moment);
    r.MaxShear = static_cast<Single>(shear);
    for (int i = 1; i <= CalcLevelCount; ++i) {
        double m = 0, v = 0, d = 0;
        for (const Run& run : runs) {
            m += run.weight * run.moment[std::size_t(i) - 1];
            v += run.weight * run.shear[std::size_t(i) - 1];
            d += run.weight * run.deflection[std::size_t(i) - 1];
        }
        WallMoments(i, ord) = static_cast<Single>(m);
        WallShears(i, ord) = static_cast<Single>(v);
        WallDeflections(i, ord) = static_cast<Single>(d);
    }
    std::vector<double>& onWall = PropsOnWall[std::size_t(ord)];
    for (std::size_t p = 0; p < onWall.size(); ++p) {
        double f = 0;
        for (const Run& run : runs) f += run.weight * run.props[p];
        onWall[p] = f;
    }
    // The soil's cells are the same in every model that rests on them; a
    // model with nothing on the springs pushes on none of them.
    std::vector<AnalysisWork::SoilCellForce> cells;
    for (const Run& run : runs)
        if (cells.empty() && !run.cells.empty()) {
            cells = run.cells;
            r.SoilSupportLength = run.row.SoilSupportLength;
        }
    bool alike = true;
    for (const Run& run : runs) alike = alike && (run.cells.empty() || run.cells.size() == cells.size());
    for (std::size_t c = 0; alike && c < cells.size(); ++c) {
        double f = 0;
        for (const Run& run : runs)
            if (!run.cells.empty()) f += run.weight * run.cells[c].force;
        cells[c].force = f;
    }
    if (alike && !cells.empty()) {
        if (Work.SoilCells.size() <= std::size_t(ord)) Work.SoilCells.resize(std::size_t(ord) + 1);
        Work.SoilCells[std::size_t(ord)] = cells;
    }
    // The models for the deflections: those that differ only in where a
    // hinge stands by a couple hold the props alike, and are one model here,
    // its props' forces their weighted mean.
    std::vector<SupportModel> models;
    for (const Run& run : runs) {
        auto same = std::find_if(models.begin(), models.end(),
                                 [&](const SupportModel& m) { return m.supports == run.supports; });
        if (same == models.end()) {
            models.push_back(SupportModel{run.weight, run.supports, run.props});
            for (double& f : models.back().onWall) f *= run.weight;
            continue;
        }
        same->weight += run.weight;
        for (std::size_t p = 0; p < same->onWall.size() && p < run.props.size(); ++p) same->onWall[p] += run.weight * run.props[p];
    }
    for (SupportModel& m : models)
        for (double& f : m.onWall) f /= m.weight;
    std::stable_sort(models.begin(), models.end(), [](const SupportModel& a, const SupportModel& b) { return a.weight > b.weight; });
    RecordSupportModels(view, std::move(models));
    return end;
}

double PropForceOnTheWall(int ordinal, int prop) {
    if (ordinal >= 1 && std::size_t(ordinal) < PropsOnWall.size() && prop >= 1 &&
        std::size_t(prop) < PropsOnWall[std::size_t(ordinal)].size() && std::size_t(ordinal) < StageResults.size())
        return PropsOnWall[std::size_t(ordinal)][std::size_t(prop)];
    return 0;
}

const std::vector<SupportModel>& StageSupportModels(int ordinal) {
    static const std::vector<SupportModel> none;
    if (ordinal < 1 || std::size_t(ordinal) >= Work.SupportModels.size() || std::size_t(ordinal) >= StageResults.size())
        return none;
    const AnalysisWork::StageSupportModels& r = Work.SupportModels[std::size_t(ordinal)];
    const StageResultRecord& row = StageResults[std::size_t(ordinal)];
    if (r.stage != row.StageNumber || r.printed != row.PropForces || IsSet(row.ForcesUndetermined)) return none;
    return r.models;
}

namespace {

bool SpreadBelow(const EndSpread& spread, Single z, Single& moment, Single& shear) {
    const Single h = spread.Depth, level = spread.Level, v = spread.Shear;
    const double endMoment = spread.Moment;
    if (!(h > 0)) return false;
    moment = shear = 0;
    // Below the spread depth nothing is left.
    if (!(z > level - h)) return true;
    // The end's shear V dies away as V (1 - t)(1 - 3 t), t = d / h, and the
    // moment, nought at the end, is its statics: -V d (1 - t)^2. Both are
    // nought at the foot of the spread (the soil's push there turns back
    // below two thirds of it); the moment starts down at the full shear.
    const Single d = std::max<Single>(0, level - z);
    const Single u = 1 - d / h;
    moment += -v * d * u * u;
    shear += v * u * (3 * u - 2);
    if (endMoment != 0) {
        // An end moment dies away smoothly: M (1 - t)^2 (1 + 2 t), t = d / h,
        // and the shear is minus its slope.
        const double t = d / h;
        moment += static_cast<Single>(endMoment * (1 - t) * (1 - t) * (1 + 2 * t));
        shear += static_cast<Single>(6 * endMoment * t * (1 - t) / h);
    }
    return true;
}

}  // namespace

bool SpreadBelowModelEnd(const StageResultRecord& r, Single z, Single& moment, Single& shear) {
    return SpreadBelow(r.Spread, z, moment, shear);
}

bool SpreadBelowLowerEnd(const StageResultRecord& r, Single z, Single& moment, Single& shear) {
    return SpreadBelow(r.LowerSpread, z, moment, shear);
}

// A stage without props: the first beam fixed at its end, and below the end
// the diagrams of the soil taking over the end's shear.
static void StageCantileverForces(StageModel& model, const StageView& view) {
    const int ord = view.ord;
    // 1. Nothing disturbs the wall: no wall forces. The stability check marks
    // every level so when nothing does; a level under the top that nothing
    // above it disturbs, on a wall disturbed lower down (retained ground
    // below the dredge, a load near the toe), is no such wall, nor is a wall
    // with a load or a moment on it.
    bool nothingDisturbs = CalcLevelCount >= 2 && !StageHasWallLoad(ord);
    for (int m = 2; m <= CalcLevelCount && nothingDisturbs; ++m)
        nothingDisturbs = LevelResults(m, ord).LevelFos == kNothingDisturbs;
    if (nothingDisturbs) return;

    // 2. The model, or the models blended, each with its diagrams below its
    // end (CantileverBelowEnd).
    StageWallForces(model, view, true);
}

// A cantilever's diagrams below its first beam's end, where the soil takes
// over what reaches the end, and what rests on the springs added.
static void CantileverBelowEnd(StageModel& model, const StageView& view) {
    const int ord = view.ord;
    const int n = model.n;
    if (n < 1 || n > CalcLevelCount) return;

    // 3, 4. The diagrams start where the end was put, with the shear and
    // moment that the slice's statics carry down to it where the model's
    // end stands on a level less than a millimetre above it: what lies
    // below does not follow where a level happens to fall. An end kept at
    // the dredge or the toe, or put at the top of a hump short of nought,
    // whose moment no spring takes (soil in front without a modulus) hands
    // it on in the spread: dropped there, the hump's model blended in broke
    // the wall's statics at its end by the weight times the hump's depth.
    const bool handsOnMoment = model.endKept && model.handedMz == 0 && model.firstEndMoment != 0;
    const double endMoment = handsOnMoment ? model.firstEndMoment : 0.0;
    // (The end's joint stands on its level, or a millimetre below it on the
    // lower copy of a doubled level.)
    const double endJoint = ModelJointLevel(n);
    Single spreadFrom = static_cast<Single>(endJoint);
    Single spreadShear = WallShears(n, ord);
    double spreadMoment = endMoment;
    if (model.end < endJoint && n < CalcLevelCount && endJoint - model.end < kDoubledLevelGap) {
        const double g = endJoint - model.end, slice = Lev(n) - Lev(n + 1);
        const double p1 = LevelResults(n, ord).NetPressure, p2 = LevelResults(n + 1, ord).NetPressure;
        const double pg = slice > 0 ? p1 + (p2 - p1) * g / slice : p1;
        spreadFrom = static_cast<Single>(model.end);
        if (handsOnMoment) spreadMoment = endMoment - spreadShear * g + p1 * g * g / 2 + (pg - p1) * g * g / 6;
        spreadShear = static_cast<Single>(spreadShear - (p1 + pg) / 2 * g);
    }
    const Single h = SpreadDepthBelow(view, spreadFrom, handsOnMoment);

    // 5, 6. Moment and shear fall to 0 over the spread depth.
    const StageRecord& stage = *view.stage;
    StageResultRecord& r = StageResults.at(std::size_t(ord));
    WallMoments(n, ord) = static_cast<Single>(endMoment);
    r.Spread = EndSpread{spreadFrom, h, spreadShear, spreadMoment};
    if (std::fabs(spreadShear) > r.MaxShear) r.MaxShear = std::fabs(spreadShear);
    int i = n + 1;
    for (; i <= CalcLevelCount; ++i) {
        Single moment = 0, shear = 0;
        // A doubled level's lower copy stands just below the upper one on
        // the wall, as it does in the model above the end.
        const Single z = static_cast<Single>(ModelJointLevel(i));
        if (!SpreadBelowModelEnd(r, z, moment, shear)) break;
        WallMoments(i, ord) = moment;
        WallShears(i, ord) = shear;
    }
    // 7. Nothing below it; the last level is always 0.
    for (int k = std::min(i, static_cast<int>(CalcLevelCount)); k <= CalcLevelCount; ++k) {
        if (k <= n) continue;
        WallMoments(k, ord) = 0;
        WallShears(k, ord) = 0;
    }
    // A moment handed on in the spread is the wall's as well, down to its
    // toe, at the levels and between them, where the spread's shear, a
    // quadratic in t = d / h, and its moment, a cubic turning where that
    // shear is nought, may be largest.
    if (handsOnMoment) {
        for (int k = n; k <= CalcLevelCount && Lev(k) >= stage.ToeLevel; ++k) {
            r.MaxMoment = std::max(r.MaxMoment, std::fabs(WallMoments(k, ord)));
            if (k > n) r.MaxShear = std::max(r.MaxShear, std::fabs(WallShears(k, ord)));
        }
        const double a = 3.0 * spreadShear - 6.0 * spreadMoment / h, b = 6.0 * spreadMoment / h - 4.0 * spreadShear;
        const double tMax = std::clamp((static_cast<double>(spreadFrom) - stage.ToeLevel) / h, 0.0, 1.0);
        auto inside = [&](double t) {
            if (!(t > 0 && t < tMax)) return;
            Single moment = 0, shear = 0;
            if (!SpreadBelowModelEnd(r, static_cast<Single>(spreadFrom - t * h), moment, shear)) return;
            r.MaxMoment = std::max(r.MaxMoment, std::fabs(moment));
            r.MaxShear = std::max(r.MaxShear, std::fabs(shear));
        };
        if (a != 0) {
            inside(-b / (2 * a));
            const double disc = b * b - 4 * a * spreadShear;
            if (disc >= 0) {
                inside((-b + std::sqrt(disc)) / (2 * a));
                inside((-b - std::sqrt(disc)) / (2 * a));
            }
        } else if (b != 0) {
            inside(-spreadShear / b);
        }
    }
    // What rests on the springs adds its own.
    if (model.springs) AddSpringForces(model);
}

// A wall the forces find hanging on its frames (free below the lowest) is
// said so to the driver and the deflections that follow.
int CalcWallForces() {
    StageModel model;
    const int end = StageWallForces(model, CurrentStageView());
    if (model.belowFrame) CantileverBelowFrame = kTrue;
    return end;
}

void CalcCantileverForces() {
    StageModel model;
    StageCantileverForces(model, CurrentStageView());
    if (model.belowFrame) CantileverBelowFrame = kTrue;
}
