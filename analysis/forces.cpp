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
#include "analysis/forces.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/pframe.h"
#include "analysis/slicestatics.h"
#include "analysis/stability.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"

namespace {

Single Lev(int i) { return CalcLevels.at(std::size_t(i)).Level; }

// How far below a load's joint a cantilever's fixed end goes when the level
// of equilibrium falls on the load (the joint itself is 2 mm below the load).
constexpr Single kLoadJointDrop = 0.002f;

// The level a prop given at level k acts on: its own joint 2 mm below, down
// to level n at most. The joint of a load or couple given less than 2 mm
// above the prop falls between the two; the support passes over it, so that
// no load a later stage adds next to the prop, even one of nil, moves it.
bool JointOfAnActionAbove(int k, int m) {
    for (int i = k - 1; i >= 1 && Lev(i) - Lev(k) < 0.002f; --i)
        if (std::fabs((static_cast<double>(Lev(i)) - 0.002) - Lev(m)) <= 1e-5) return true;
    return false;
}

// On a doubled level (the prop at a stratum's top or a step in the
// pressures) the support is the lower copy, 1 mm below, always: an action
// given 2 mm above the prop acts on the upper copy, not there, and passing
// over it to the level 2 mm below put the prop's jump in the shear on one
// row or another as levels of later stages came and went.
int PropJoint(int k, int n) {
    const double own = static_cast<double>(Lev(k)) - 0.002;
    if (k + 2 > n || Lev(k + 1) == Lev(k) || std::fabs(Lev(k + 1) - own) <= 1e-5 || !JointOfAnActionAbove(k, k + 1))
        return std::min(k + 1, n);
    for (int m = k + 2; m <= n && static_cast<double>(Lev(m)) >= own - 1e-5; ++m)
        if (std::fabs(Lev(m) - own) <= 1e-5) return m;
    return k + 1;
}

// The level a load or couple recorded at level k acts on: the next level,
// which is its own joint 2 mm below it (or the lower copy of its level where
// that stands twice); but where that is the joint of a load, couple or prop
// given less than 2 mm above it, its own joint further down, so that no
// action a later stage adds next to it, even one of nil, moves it.
int LoadJoint(int k) {
    const int count = CalcLevelCount;
    const double own = static_cast<double>(Lev(k)) - 0.002;
    if (k + 2 > count || Lev(k + 1) == Lev(k) || std::fabs(Lev(k + 1) - own) <= 1e-5 ||
        !JointOfAnActionAbove(k, k + 1))
        return k + 1;
    for (int m = k + 2; m <= count && static_cast<double>(Lev(m)) >= own - 1e-5; ++m)
        if (std::fabs(Lev(m) - own) <= 1e-5) return m;
    return k + 1;
}

// The joint, among levels 1 to `last`, that a load or couple recorded at
// level k acts on: its own joint; the last one where the load stands on the
// level of the wall's toe itself (its own joint, 2 mm lower, lies below the
// wall, and the load acts on the wall's end); 0 where it acts below the wall.
int ActingJoint(int k, int last) {
    const int at = LoadJoint(k);
    if (at <= last) return at;
    return k <= last ? last : 0;
}

// Room above the bound for the rounding of single-precision loads and results.
constexpr double kForceBoundMargin = 1.01;

bool Positive(double v) { return std::isfinite(v) && v > 0; }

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

// The stage gets no wall forces: its column and forces are 0 and flagged, and
// the warning box says so, naming the stage.
void MarkUndetermined(const std::string& why) { FailStageForces(ForcesUndeterminedWarning(CurrentStage, why)); }

// The largest moment, and the largest shear or prop force, that the loads of
// a wall model from level 1 down to joint n can give. W is the magnitude of
// the nett pressure summed over the slices of the model, plus the magnitudes
// of the horizontal loads on it. No moment of a beam so loaded exceeds W
// times the length of the model plus the applied moments. The props and the
// toe hold the wall against W (and against the applied moments, as couples
// over the model's length): continuity over unequal spans raises a reaction
// above that by a part of it, but three times as much is no share of the
// loads; it is a couple between two supports a few centimetres apart (props
// at almost one level, a toe just below a prop), which the beam model gives
// for any load and the wall does not.
//
// The one couple that statics alone demands is that of the wall above its
// highest prop: that part hangs on the prop, and the moment there is that
// of what acts on it about the prop, whatever the stiffness of the wall
// below. The rigid supports take that moment as a couple over the span
// down to the next one, however short: two frames 0.4 m apart
// under 4.7 m of retained wall hold its 100 kNm/m as a push of 320 and a
// pull of 234 kN/m. That couple counts with the loads.
struct ForceBound {
    double moment = 0;
    double force = 0;
};

constexpr double kForceBoundLoads = 3.0;

ForceBound WallForceBound(int n, int last, std::vector<double> supports) {
    const int ord = CurrentStageOrdinal;
    const double length = Lev(1) - Lev(last);
    // No pressure or load gives a moment on the wall beyond its own length:
    // the model reaches above the wall's top where a level stands there (a
    // water level high above it), and a pressure acting up there, on no
    // wall, would otherwise hang on an arm as long as that reach. The arm
    // runs down to the wall's toe, not only to the model's end: loads below
    // the end rest on the soil's supports there, and bend the wall as far
    // down as they act.
    const double wallLength =
        std::min<double>(Lev(1), WallGeometry.PileTopLevel) -
        std::min<double>(Lev(last), Stages.at(std::size_t(CurrentStage)).ToeLevel);
    // Support levels, highest first, without repeats.
    std::sort(supports.begin(), supports.end(), std::greater<double>());
    supports.erase(std::unique(supports.begin(), supports.end()), supports.end());
    // The span over which the supports hold an applied moment at level y as
    // a couple: the one between the supports either side of it, or the
    // nearest span when it lies above or below them all; the model's length
    // with fewer than two supports.
    auto spanAt = [&](double y) {
        if (supports.size() < 2) return length;
        std::size_t below = 0;
        while (below < supports.size() && supports[below] > y) ++below;
        if (below == 0) below = 1;
        if (below >= supports.size()) below = supports.size() - 1;
        const double span = supports[below - 1] - supports[below];
        // A moment on a support's own joint turns the wall there against
        // the spans either side, each as stiff as it is short, so nearly
        // all of it goes into the shorter one, whose supports hold it as a
        // couple over that span: two props 6.6 cm apart take 7.9 kNm/m on
        // the upper one as a push and a pull of 120 kN/m.
        if (below + 1 < supports.size() && std::fabs(supports[below] - y) < 0.0005)
            return std::min(span, supports[below] - supports[below + 1]);
        return span;
    };
    double w = 0, applied = 0, couples = 0;
    // The two resultants of each slice, as the model takes them: their
    // magnitudes add up to no less than that of the pressure over the slice.
    for (int i = 1; i <= n - 1; ++i)
        w += std::fabs(LevelResults(i, ord).NetForceRect) + std::fabs(LevelResults(i, ord).NetForceTri);
    // Loads act on the joint below their level; those below the model act on nothing.
    for (int k = 1; k <= CalcLevelCount; ++k) {
        if (ActingJoint(k, last) == 0) continue;
        w += std::fabs(LevelResults(k, ord).HorizontalLoad);
        const double m = std::fabs(LevelResults(k, ord).MomentLoad);
        if (m == 0) continue;
        applied += m;
        // A prop and the toe just below it share a moment between them over
        // their own distance, not over the model's length.
        const double span = spanAt(Lev(ActingJoint(k, last)));
        couples += span > 0 ? m / span : m;
    }
    // The joints as the model places them: the lower copy of a doubled
    // level just below the upper one.
    auto jointY = [](int i) { return ModelJointLevel(i); };
    // The moment about the support at y of the pressures and loads on the
    // wall above it: each slice as its two resultants, at mid-slice and two
    // thirds down, each load on the joint below its level. Applied moments
    // are counted above, over their spans.
    auto hangingMoment = [&](double y) {
        double m = 0;
        auto add = [&](double at, double fx) {
            if (at > y) m += fx * (at - y);
        };
        for (int i = 1; i <= n - 1; ++i) {
            const double top = jointY(i), h = top - jointY(i + 1);
            add(top - h / 2, LevelResults(i, ord).NetForceRect);
            add(top - 2 * h / 3, LevelResults(i, ord).NetForceTri);
        }
        for (int k = 1; k <= CalcLevelCount; ++k)
            if (LevelResults(k, ord).HorizontalLoad != 0 && ActingJoint(k, last) != 0)
                add(jointY(ActingJoint(k, last)), LevelResults(k, ord).HorizontalLoad);
        return std::fabs(m);
    };
    if (supports.size() >= 2) couples += hangingMoment(supports[0]) / (supports[0] - supports[1]);
    ForceBound b;
    b.moment = w * std::max(wallLength, 0.0) + applied;
    b.force = kForceBoundLoads * (w + couples);
    return b;
}

// Whether the factor of safety about the point of moments at the wall's toe
// (the real level, not one scaled by the embedment factor) is below 1.
bool StabilityFactorAtToeBelow1(Single toe) {
    const int ord = CurrentStageOrdinal;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        if (Lev(i) != toe || IsSet(LevelResults(i, ord).ScaledLevel)) continue;
        const LevelResultRecord& r = LevelResults(i, ord);
        return r.DisturbingMoment > 0 && r.RestoringMoment < r.DisturbingMoment;
    }
    return false;
}


// Whether a horizontal load or a moment acts at calculation level k.
bool HasWallLoad(int k) {
    if (k < 1 || k > CalcLevelCount) return false;
    const LevelResultRecord& lr = LevelResults(k, CurrentStageOrdinal);
    return lr.HorizontalLoad != 0 || lr.MomentLoad != 0;
}

// The first calculation level below joint n at or below the wall's toe.
int WallToeIndex(int n, Single toe) {
    for (int i = n + 1; i <= CalcLevelCount; ++i)
        if (Lev(i) <= toe) return i;
    return n;
}

// The soil below the level of equilibrium, as elastic supports on a fine
// spacing of their own from that level down to the wall's toe: each stands at
// the middle of its cell and takes the stiffness and the reserve of passive
// resistance of that cell. The calculation levels between are joints of the
// wall that carry nothing of the soil, so that a level put in there (by a
// later stage, or by a load of nil) leaves the wall's answer as it was.
struct SoilSupports {
    struct Support {
        double y = 0;          // m, the middle of its cell
        double top = 0, bottom = 0;  // m, its cell
        double stiffness = 0;  // kN/m per m run
        double reserve = 0;    // kN/m: the most it holds
        bool capped = false;   // replaced by the force `held`
        double held = 0;
        int joint = 0;         // the model's joint it stands on
    };
    int last = 0;              // the level of the wall's toe
    int joints = 0;            // joints of the model: the levels to `last` and the supports between
    // The force the end of the wall down to the level of equilibrium would
    // have taken on its support, handed on to the soil below it (kN/m,
    // towards the excavation positive): see CalcWallForces.
    double handedOn = 0;
    double handedOnMoment = 0;  // kNm/m, as a couple adding to the moment below
    std::vector<int> levelJoint;  // the joint of each level 1 to `last`
    std::vector<Support> at;      // top down
};

// The cells of the soil's supports are no taller than this: on a wall
// whose soil is stiff enough to hold a load within a metre the lumped
// supports still stand for the continuous soil to a part in a thousand.
constexpr double kSoilSupportSpacing = 0.05;

// The soil's modulus at mid-cell is that of the deflections (Young's
// modulus of the soil in front, growing with depth), spread over the same
// length L as there: the embedded length of the stage, or the length the
// user entered. The reserve of a cell is how far its passive resistance
// exceeds what pushes it: minus its nett force. A load towards the retained
// soil meets the retained soil's reserve, which is no smaller; the same one
// stands for both.
double SoilSupportSpread(const StageRecord& stage) {
    const double embedded = static_cast<double>(stage.PassiveSurfaceLevel) - stage.ToeLevel;
    return IsSet(WallGeometry.DimensionLManual) ? static_cast<double>(WallGeometry.DimensionL) : embedded;
}

// The nett force on the wall between the levels `top` and `bottom` (top
// above bottom) within the levels n to last, the nett pressure running
// linearly across each slice as its two resultants give it.
double NetForceBetween(int n, int last, double top, double bottom) {
    const int ord = CurrentStageOrdinal;
    double force = 0;
    for (int q = n; q <= last - 1; ++q) {
        const double zt = Lev(q), zb = Lev(q + 1), h = zt - zb;
        if (!(h > 0) || zb >= top || zt <= bottom) continue;
        const LevelResultRecord& lr = LevelResults(q, ord);
        const SliceStatics slice{lr.NetForceRect, lr.NetForceTri, h};
        force += slice.Force(zt - std::max(zb, bottom)) - slice.Force(zt - std::min(zt, top));
    }
    return force;
}

// The same for a stage whose toe turns back towards the retained soil: the
// revision has raised the retained side below the prop from its active
// pressure towards its passive one, by the share the wall mobilises, and the
// soil's reserve is the rest of that rise, the passive pressure less what
// the retained side already gives (the nett pressure there pushes the wall
// out, and would leave no reserve at all).
double UnusedRiseBetween(int n, int last, double top, double bottom) {
    const int ord = CurrentStageOrdinal;
    auto unused = [&](int i) {
        return std::max(0.0, static_cast<double>(RetainedPassivePressure(i)) - LevelResults(i, ord).ActivePressure);
    };
    double force = 0;
    for (int q = n; q <= last - 1; ++q) {
        const double zt = Lev(q), zb = Lev(q + 1), h = zt - zb;
        if (!(h > 0) || zb >= top || zt <= bottom) continue;
        const double u0 = unused(q), u1 = unused(q + 1);
        const SliceStatics slice{u0 * h, (u1 - u0) * h / 2, h};
        force += slice.Force(zt - std::max(zb, bottom)) - slice.Force(zt - std::min(zt, top));
    }
    return force;
}

// Whether the load or couple recorded at level k rests on the soil below
// the level of equilibrium (joint n) rather than on the wall model above
// it: one whose joint lies below n, and one on joint n itself. The end
// support of the model stands for the soil's resultant of the nett
// pressures; a load on it would go straight into that support and bend
// nothing, where the soil carries it over a depth, with bending.
// (A wall cantilevering below its lowest frame has a free end at its toe:
// no support there, and no soil model below. A model that ends on the
// wall's toe, or on a wall with no embedded length, has no soil below its
// end to carry a load there: its end support is the wall's last hold.)
//
// A cantilever's fixed end stands for the soil's resultant too. A load or
// couple that pushes the wall back towards the retained soil (all of it
// that way, none out) brings the level of equilibrium up to a little below
// it, and in the model it would go into the fixed end and the spread of its
// shear over a few centimetres, bending nothing: the closer, the more so.
// The soil below carries it instead, wherever on the wall it acts, as it
// does any load on the end or on a level whose joint lies past it.
// (Where the soil below has no modulus to carry it, the load stays on the
// model, whose end goes below its joint.)
bool SoilHasModulusBelow(int n, Single toe) {
    const int ord = CurrentStageOrdinal;
    for (int q = n; q < CalcLevelCount && Lev(q) > toe; ++q) {
        const double mid = (static_cast<double>(Lev(q)) + std::max(Lev(q + 1), toe)) / 2;
        const int ps = std::clamp<int>(LevelResults(q, ord).PassiveSoil, 0, kFillSoil);
        const SoilRecord& sl = FactoredSoils[std::size_t(ps)];
        if (sl.YoungsModulus + (sl.TopLevel - mid) * sl.YoungsModulusIncrease > 0) return true;
    }
    return false;
}

// Which of the actions at one level: its load, its couple, or either.
enum class WallAction { Load, Couple, Either };

// The support joint of a propped model's lowest prop, where the actions
// between it and the model's end rest on the soil with the end's pin
// handed on (see CalcWallForces); 0 where they stay on the model.
int LastSpanOnTheSoil = 0;

// On a cantilever, the share of the actions above the end that turn the
// wall out (of loads, or of couples) resting on the soil with those that
// push it back. Two opposite actions a millimetre apart are nearly their
// sum at one point, which rests as a whole where it pushes back; split
// between the fixed end (its shear spread below the end) and the soil's
// springs, their two halves would not cancel below the end as the wall's
// own would, and the wall would bend under a couple of hundreds where
// their sum gives tens. So as much of the turning-out actions as the
// pushing-back ones on the soil balance rests there with them, each in the
// same share: all of them where the pushing-back ones are the larger,
// none where there are none, and in between in proportion, so that the
// forces change by no more than the actions do. (The pushing-back actions
// counted are those at or above the end, which the level of equilibrium
// counted.)
// (A pushing-back load just below the end counts in the share of the end's
// soil it stands in, see BackShareAtTheEnd, so that the turning-out ones
// rest with it alike whichever side of the end it stands.)
double BackShareAtTheEnd(int k, int n);

double PushingOutShareOnTheSoil(int n, WallAction action) {
    const int ord = CurrentStageOrdinal;
    const Single toe = Stages.at(std::size_t(CurrentStage)).ToeLevel;
    double back = 0, out = 0;
    for (int k = 1; k <= CalcLevelCount; ++k) {
        if (Lev(k) < toe) continue;  // on no wall
        const LevelResultRecord& lr = LevelResults(k, ord);
        const double v = action == WallAction::Couple ? lr.MomentLoad : lr.HorizontalLoad;
        if (v < 0 && Lev(k) >= Lev(n))
            back -= v;
        else if (v < 0 && action == WallAction::Load)
            back -= v * BackShareAtTheEnd(k, n);
        else if (v > 0 && LoadJoint(k) < n)
            out += v;
    }
    return out > 0 ? std::min(1.0, back / out) : 0.0;
}

bool RestsOnTheSoil(int k, int n, WallAction action = WallAction::Either) {
    if (IsSet(CantileverBelowFrame)) return false;
    const int at = LoadJoint(k);
    const StageRecord& stage = Stages.at(std::size_t(CurrentStage));
    const bool soilBelow = Lev(n) > stage.ToeLevel && SoilSupportSpread(stage) > 0;
    // (A propped model that ends on the wall's toe is the whole wall: a
    // load on the toe, its joint past the wall, acts on the model's end.)
    // The upper copy of a doubled level whose lower copy is the end stands
    // on the end's level, a millimetre above its pin: an action there is on
    // the end as one on the end joint is, else the pin would take it.
    // So is an action given no more than 2 mm above the end: its own joint,
    // 2 mm below its level, would stand on the end or below it, where a
    // level between put its joint higher, or where its level stands twice (a
    // step in the pressures there) and it acts on the lower copy, a
    // millimetre above the end.
    const bool givenOnEnd = at < n && Lev(k) >= Lev(n) && Lev(k) - Lev(n) <= kLoadJointDrop + 1e-5f;
    if (ActivePropCount != 0) {
        if (LastSpanOnTheSoil > 0 && at > LastSpanOnTheSoil && at < n && soilBelow) return true;
        const bool onEnd = at == n || (at < n && Lev(at) == Lev(n)) || givenOnEnd;
        return onEnd ? soilBelow : at > n && Lev(n) > stage.ToeLevel;
    }
    // A cantilever: below its end; on the end, past it or pushing back
    // where the soil can carry it.
    if (at > n && Lev(k) < Lev(n)) return true;
    if (!soilBelow || !SoilHasModulusBelow(n, stage.ToeLevel)) return false;
    if (at >= n || givenOnEnd) return true;
    // Each action of the level on its own: a load and a couple given at one
    // level go where each would go alone, so that they rest as they would
    // a millimetre apart.
    const LevelResultRecord& lr = LevelResults(k, CurrentStageOrdinal);
    const bool load = lr.HorizontalLoad < 0 ||
                      (lr.HorizontalLoad > 0 && action != WallAction::Couple &&
                       PushingOutShareOnTheSoil(n, WallAction::Load) > 0);
    const bool couple = lr.MomentLoad < 0 ||
                        (lr.MomentLoad > 0 && action != WallAction::Load &&
                         PushingOutShareOnTheSoil(n, WallAction::Couple) > 0);
    if (action == WallAction::Load) return load;
    if (action == WallAction::Couple) return couple;
    return load || couple;
}

// The depth below a cantilever's end at `from` over which the soil takes the
// end's shear: the fraction of the embedment factor's excess (0.2 where that
// lies outside 0.2 to 1) of its depth below the dredge (a level of
// equilibrium above the dredge, where water in the excavation holds what
// pushes the wall, spreads it over the same fraction of its height above
// the dredge). An end that hands on a moment as well (below the level of
// equilibrium) has it taken over no less than that fraction of the
// embedded depth. And never less than 0.1 m, as at a level of equilibrium
// on the dredge itself: an end a few millimetres below the dredge would
// else push its whole shear into a millimetre of soil, a pressure no soil
// gives, and a load resting on the soil 2 mm below the end would seem to
// take it.
Single SpreadDepthBelow(Single from, bool handsOnMoment) {
    Single f = AnalysisOptions.EmbedmentFos - 1;
    if (f < 0.2f || f > 1) f = 0.2f;
    const StageRecord& stage = Stages.at(std::size_t(CurrentStage));
    Single h = std::fabs(stage.PassiveSurfaceLevel - from) * f;
    if (handsOnMoment) h = std::max(h, (stage.PassiveSurfaceLevel - stage.ToeLevel) * f);
    return std::max(h, 0.1f);
}

// The same from the end's own level, before the end is placed.
Single EndSpreadDepth(int n) {
    const Single fosOne = StageResults.at(std::size_t(CurrentStageOrdinal)).FosOneToeLevel;
    return SpreadDepthBelow(Lev(n), fosOne != kNotDetermined && Lev(n) < fosOne - 0.001f);
}

// How much of a load pushing the wall back at level k counts as on a
// cantilever's end n, where it balances the loads turning the wall out
// there: all of one at or above the end, and of one whose joint stands d
// below the end (1 - d / h), the share of the end's soil it stands in (h
// its spread depth), none from the foot of the spread down. Where such a
// load meets one turning the wall out, the level holds their sum, which
// rests on the soil as a whole; a millimetre apart they rest there alike,
// whichever of them is the lower and whichever side of the end.
double BackShareAtTheEnd(int k, int n) {
    if (Lev(k) >= Lev(n)) return 1;
    const int at = LoadJoint(k);
    if (at < n || at > CalcLevelCount) return 0;
    const double h = EndSpreadDepth(n);
    const double d = std::max(0.0, static_cast<double>(Lev(n)) - ModelJointLevel(at));
    return d < h ? 1 - d / h : 0.0;
}

// A cantilever's end stands for the soil below it taking the end's shear
// over the spread depth h. A load turning the wall out just above the end
// is carried by the model and takes its share off that shear; were one just
// below the end carried wholly by the soil's springs (E / L over the wall's
// length, far softer than the soil that takes the end's shear), the wall
// would bend under it by as much again as the whole stage, a millimetre
// away. So of each such load whose joint stands d below the end (the four
// highest) the soil at the end takes (1 - d / h) as it takes the end's
// shear, stepping at the load's joint, and the springs the rest: all of it
// at the end, none from the foot of the spread down, and in between in
// proportion.
double HandedToEndSpread(int k, int n) {
    if (ActivePropCount != 0 || IsSet(CantileverBelowFrame)) return 0;
    const StageRecord& stage = Stages.at(std::size_t(CurrentStage));
    const int ord = CurrentStageOrdinal;
    const double v = LevelResults(k, ord).HorizontalLoad;
    const int at = LoadJoint(k);
    if (!(v > 0) || at < n || at > CalcLevelCount || Lev(at) < stage.ToeLevel) return 0;
    int before = 0;
    for (int m = 1; m < k; ++m)
        if (LevelResults(m, ord).HorizontalLoad > 0 && LoadJoint(m) >= n && Lev(m) >= stage.ToeLevel) ++before;
    if (before >= StageResultRecord::kSpreadLoads) return 0;
    if (!RestsOnTheSoil(k, n, WallAction::Load)) return 0;
    // Actions pushing the wall back at or above the end rest on the springs
    // with as much of it as they balance (see PushingOutShareOnTheSoil), and
    // so do those just below it in their share of the end's soil.
    double back = 0;
    for (int m = 1; m <= CalcLevelCount; ++m) {
        const double w = LevelResults(m, ord).HorizontalLoad;
        if (w < 0 && Lev(m) >= stage.ToeLevel) back -= w * BackShareAtTheEnd(m, n);
    }
    const double d = std::max(0.0, static_cast<double>(Lev(n)) - ModelJointLevel(at));
    const double h = EndSpreadDepth(n);
    return d < h ? std::max(0.0, v - back) * (1 - d / h) : 0.0;
}

// How much of the load (or couple) recorded at level k rests on the soil:
// all of it, none, or a turning-out action's share on a cantilever.
double OnTheSoil(int k, int n, WallAction action) {
    const LevelResultRecord& lr = LevelResults(k, CurrentStageOrdinal);
    const double v = action == WallAction::Couple ? lr.MomentLoad : lr.HorizontalLoad;
    if (v == 0 || !RestsOnTheSoil(k, n, action)) return 0;
    if (action == WallAction::Load && LoadJoint(k) >= n) {
        const double handed = HandedToEndSpread(k, n);
        if (handed > 0) return v - handed;
    }
    if (ActivePropCount == 0 && v > 0 && LoadJoint(k) < n) return v * PushingOutShareOnTheSoil(n, action);
    return v;
}

// The loads on the soil below the model are carried by the reserve or not
// at all: false, with why, where they exceed it.
bool SoilReserveHolds(const SoilSupports& soil, int n, std::string& why) {
    double reserve = 0;
    for (const SoilSupports::Support& sp : soil.at) reserve += sp.reserve;
    double pushed = soil.handedOn;
    for (int k = 1; k <= CalcLevelCount; ++k)
        if (ActingJoint(k, soil.last) != 0) pushed += OnTheSoil(k, n, WallAction::Load);
    if (std::fabs(pushed) <= reserve) return true;
    why = "the loads below the level at which the stability factor is 1 (" + FormatNumber(std::fabs(pushed), "####0.0") +
          " kN/m) exceed the reserve of passive resistance of the soil down to the toe (" +
          FormatNumber(reserve, "####0.0") + " kN/m).";
    return false;
}

SoilSupports SoilBelowModel(int n, int last, double handedOn, std::string& why) {
    const int ord = CurrentStageOrdinal;
    const StageRecord& stage = Stages.at(std::size_t(CurrentStage));
    SoilSupports soil;
    soil.last = last;
    soil.handedOn = handedOn;
    const double length = SoilSupportSpread(stage);
    if (!(length > 0)) {
        why = "a load acts below the level at which the stability factor is 1, and the wall has no embedded length "
              "below the dredge for the soil to carry it.";
        return soil;
    }
    // Cells of one height from the level of equilibrium to the toe, which
    // neither depends on the levels between.
    const double top = Lev(n), bottom = Lev(last), depth = top - bottom;
    const int cells = depth > 0 ? std::max(1, static_cast<int>(std::ceil(depth / kSoilSupportSpacing - 1e-9))) : 0;
    const double s = cells > 0 ? depth / cells : 0;
    double stiffness = 0;
    const bool revised = RecordedLowProp(ord);
    int q = n;  // the slice holding the cell's middle
    for (int c = 0; c < cells; ++c) {
        const double zt = top - c * s, zb = c + 1 == cells ? bottom : top - (c + 1) * s, mid = (zt + zb) / 2;
        while (q < last - 1 && Lev(q + 1) >= mid) ++q;
        const int ps = std::clamp<int>(LevelResults(q, ord).PassiveSoil, 0, kFillSoil);
        const SoilRecord& sl = FactoredSoils[std::size_t(ps)];
        const double ec = sl.YoungsModulus + (sl.TopLevel - mid) * sl.YoungsModulusIncrease;
        SoilSupports::Support sp;
        sp.y = mid;
        sp.top = zt;
        sp.bottom = zb;
        sp.stiffness = std::max(0.0, ec) * (zt - zb) / length;
        sp.reserve = std::max(0.0, revised ? UnusedRiseBetween(n, last, zt, zb) : -NetForceBetween(n, last, zt, zb));
        stiffness += sp.stiffness;
        soil.at.push_back(sp);
    }
    if (!(stiffness > 0)) {
        why = "a load acts below the level at which the stability factor is 1, and the soil there has no Young's "
              "modulus to carry it.";
        return soil;
    }
    // The joints of the model, top down: the levels, and the supports
    // between them (one within a tenth of a millimetre of a level stands on
    // that level's joint).
    constexpr double kSameJoint = 1e-4;
    soil.levelJoint.assign(std::size_t(last) + 1, 0);
    std::size_t next = 0;
    int joint = 0;
    for (int i = 1; i <= last; ++i) {
        for (; next < soil.at.size() && soil.at[next].y > Lev(i) + kSameJoint; ++next) soil.at[next].joint = ++joint;
        soil.levelJoint[std::size_t(i)] = ++joint;
        for (; next < soil.at.size() && soil.at[next].y >= Lev(i) - kSameJoint; ++next) soil.at[next].joint = joint;
    }
    for (; next < soil.at.size(); ++next) soil.at[next].joint = joint;
    soil.joints = joint;
    if (!SoilReserveHolds(soil, n, why)) return soil;
    for (SoilSupports::Support& sp : soil.at)
        if (sp.reserve <= 0) sp.capped = true;  // holds nothing
    return soil;
}

// The wall model of the stage in the frame arrays, joints 1 to `last`. With
// no soil given it is the wall down to the level of equilibrium (last = n):
// the nett pressures on its members, the loads above that level, the props
// and the support at joint n. With the soil below the level of equilibrium
// given, it is the whole wall down to its toe under the loads below that
// level alone, on its props and on the soil's supports from joint n down,
// with no support at joint n: what the nett pressures do is the first
// model's, and the two add up to the wall under all its loads. False, with
// why, when a prop does not lie on the model.
bool BuildWallModel(int n, int last, const SoilSupports* soil, std::vector<int>& supportJoint, std::string& why) {
    const int ord = CurrentStageOrdinal;
    const DeflectionRecord& dd = DeflectionData;
    EraseWallModel();

    // 2. Joints; the two copies of a doubled level become joints 1 mm apart.
    // Two levels can also stand a few millionths of a metre apart (a level of
    // one stage placed just above one of another stage, or next to a doubled
    // level's lower copy, each rounded to single precision): a member that
    // short is some 1e18 times stiffer than a slice of the wall, and the
    // factorisation loses the wall beside it. So no joint comes closer than
    // 0.1 mm below the one above it (members of a few micrometres still
    // solve); the joints below follow, by no more than such a cluster spans.
    // With the soil's supports the joints are the levels and the supports
    // between them; down to joint n they are the levels alone.
    // On the soil's supports the wall hangs on springs of a few hundred kN/m
    // with nothing rigid to hold it, and its part above the level of
    // equilibrium stands free: a 0.1 mm member there (some 1e18 kN/m) leaves
    // the factorisation too few digits to tell the springs from its rounding,
    // even in long double, and whether the refinement converges then turns
    // on micrometres of a level's rounding (the same wall moved down the
    // datum was refused as a mechanism). So no two of its joints come closer
    // than 1 mm, which a doubled level's two copies already keep: a load or
    // a support then stands at most a millimetre from its level, as the
    // load's joint stands 2 mm below its level already.
    const double kLeastJointSpacing = soil != nullptr ? 1e-3 : 1e-4;
    const int joints = soil != nullptr ? soil->joints : last;
    auto jointOf = [&](int level) { return soil != nullptr ? soil->levelJoint[std::size_t(level)] : level; };
    FrameJointCount = static_cast<Integer>(joints);
    FillFrameVector(FrameJoints, std::size_t(joints) + 1);
    if (soil != nullptr)
        for (const SoilSupports::Support& sp : soil->at) FrameJoints[std::size_t(sp.joint)].y = sp.y;
    for (int i = 1; i <= last; ++i) FrameJoints[std::size_t(jointOf(i))].y = ModelJointLevel(i);
    for (int i = 1; i <= joints; ++i) {
        FrameJointRecord& jt = FrameJoints[std::size_t(i)];
        jt.n = static_cast<Integer>(i);
        jt.x = 0;
        if (i < 2) continue;
        const double above = FrameJoints[std::size_t(i) - 1].y;
        if (jt.y == above)
            jt.y -= 0.001;
        else if (jt.y > above - kLeastJointSpacing)
            jt.y = above - kLeastJointSpacing;
    }

    // 3. Members, each from a level to the next one down.
    FrameMemberCount = static_cast<Integer>(joints - 1);
    FillFrameVector(FrameMembers, std::size_t(joints));
    for (int i = 1; i <= joints - 1; ++i) {
        FrameMemberRecord& m = FrameMembers[std::size_t(i)];
        m.n = static_cast<Integer>(i);
        m.js = static_cast<Integer>(i);
        m.je = static_cast<Integer>(i + 1);
        m.property = 1;
        m.pins = 0;
    }

    // 4. The wall section.
    FramePropertyCount = 1;
    FrameProperties.assign(2, FramePropertyRecord{});
    FrameProperties[1].e = dd.WallE;
    FrameProperties[1].a = dd.WallArea;
    FrameProperties[1].i = dd.WallI;

    // 5, 6. Props as rigid supports on the level 2 mm below each prop (the
    // calculation levels hold it), hinged below the first prop when the
    // frames are pinned.
    supportJoint.assign(std::size_t(std::max<int>(ActivePropCount, 0)) + 1, 0);
    int j = 0;
    for (int p = 1; p <= ActivePropCount; ++p) {
        const Single level = ActiveProps.at(std::size_t(p)).Level;
        while (j <= n && Lev(j) != level) ++j;
        // A prop off the model (above the top of the wall, or below the toe
        // of the model) has no wall to hold there.
        if (j > n || level > WallGeometry.PileTopLevel) {
            const int prop = ActiveProps.at(std::size_t(p)).Prop;
            const int inserted = prop >= 1 && prop <= kMaxProps ? Props[std::size_t(prop)].InstallStage : 0;
            const std::string stage =
                inserted >= 1 && inserted <= kMaxStages ? ", inserted in stage " + std::to_string(inserted) : "";
            why = "the prop at " + FormatNumber(level, "####0.00") + stage +
                  ", does not lie on the wall model, which runs from the pile top at " +
                  FormatNumber(WallGeometry.PileTopLevel, "####0.00") + " down to " + FormatNumber(Lev(n), "####0.00") +
                  ". Move the prop onto the wall above that level.";
            return false;
        }
        const int s = (j == n) ? j : PropJoint(j, n);
        FrameJointRecord& jt = FrameJoints[std::size_t(s)];
        jt.sup = kTrue;
        jt.sx = -1;
        jt.sy = -1;
        jt.sz = 0;
        supportJoint[std::size_t(p)] = s;
        const bool lowestBelowFrame = IsSet(CantileverBelowFrame) && p == ActivePropCount;
        // No hinge where the support is the model's last joint: with no
        // member below, that joint would turn with nothing to hold it. The
        // hinge is on the member that ends at the support, which need not
        // start at the prop's level (a level may lie between the two).
        if (IsSet(AnalysisOptions.PinnedFrames) && p > 1 && !lowestBelowFrame && j != n && s != last && j >= 1)
            FrameMembers[std::size_t(s) - 1].pins = 1;
    }

    // 7. The toe: pinned below props, fixed for a cantilever, free when the
    // wall cantilevers below its lowest frame.
    if (!IsSet(CantileverBelowFrame) && soil == nullptr) {
        FrameJointRecord& toe = FrameJoints[std::size_t(n)];
        toe.sup = kTrue;
        toe.sx = -1;
        toe.sy = -1;
        toe.sz = ActivePropCount > 0 ? 0 : -1;
    }

    // 8. Horizontal loads and moments on the joint below their level (the
    // level 2 mm lower); a joint below the model is ignored by the solver.
    JointLoads.assign(1, JointLoadRecord{});
    // (A level below the model's last is a joint beyond its last as well.)
    auto loadJoint = [&](int level) {
        const int j = level <= last ? jointOf(level) : joints + (level - last);
        return static_cast<Integer>(std::min(j, 32767));
    };
    for (int k = 1; k <= CalcLevelCount; ++k) {
        const LevelResultRecord& lr = LevelResults(k, ord);
        // Each load in one of the two models: above the level of
        // equilibrium in the first, below it in the second.
        // (A cantilever's turning-out action may rest in part on each.)
        const double loadOnSoil = OnTheSoil(k, n, WallAction::Load);
        const double coupleOnSoil = OnTheSoil(k, n, WallAction::Couple);
        const double load = soil != nullptr ? loadOnSoil : lr.HorizontalLoad - loadOnSoil - HandedToEndSpread(k, n);
        const double couple = soil != nullptr ? coupleOnSoil : lr.MomentLoad - coupleOnSoil;
        if (load == 0 && couple == 0) continue;
        const int at = ActingJoint(k, last);
        if (at == 0) continue;  // below the toe: on no wall
        if (load != 0) {
            JointLoadRecord jl;
            jl.lc = 1;
            jl.j = loadJoint(at);
            jl.fx = load;
            JointLoads.push_back(jl);
        }
        if (couple != 0) {
            JointLoadRecord jl;
            jl.lc = 1;
            jl.j = loadJoint(at);
            jl.mz = -couple;
            JointLoads.push_back(jl);
        }
    }
    // What the end of the first model would have held, on the soil instead.
    if (soil != nullptr && (soil->handedOn != 0 || soil->handedOnMoment != 0)) {
        JointLoadRecord jl;
        jl.lc = 1;
        jl.j = loadJoint(n);
        jl.fx = soil->handedOn;
        jl.mz = -soil->handedOnMoment;
        JointLoads.push_back(jl);
    }
    // The soil below the model: a spring at each support, or, where the
    // spring would hold more than the reserve of its cell, the reserve itself.
    for (std::size_t c = 0; soil != nullptr && c < soil->at.size(); ++c) {
        const SoilSupports::Support& sp = soil->at[c];
        FrameJointRecord& joint = FrameJoints[std::size_t(sp.joint)];
        if (sp.capped) {
            if (sp.held == 0) continue;
            JointLoadRecord jl;
            jl.lc = 1;
            jl.j = static_cast<Integer>(sp.joint);
            jl.fx = sp.held;
            JointLoads.push_back(jl);
        } else if (sp.stiffness > 0 && joint.sx != -1) {
            joint.sup = kTrue;
            joint.sx = sp.stiffness;
            joint.sy = 0;
            joint.sz = 0;
        }
    }
    // Nothing loads the wall along its length; the toe holds it so, that the
    // model has no free movement along the wall.
    if (soil != nullptr) {
        FrameJointRecord& toe = FrameJoints[std::size_t(joints)];
        toe.sup = kTrue;
        toe.sy = -1;
    }
    JointLoadCount = static_cast<Integer>(JointLoads.size() - 1);
    if (soil != nullptr) {
        FillFrameVector(MemberLoads, 1);
        MemberLoadCount = 0;
        LoadCaseCount = 1;
        return true;
    }

    // 9. The nett pressure of each slice as its two resultants: the
    // rectangular part at mid-slice, the triangular part at two thirds down.
    // (The wall on the soil below the level of equilibrium, built above,
    // takes none: there the soil acts through its supports.)
    FillFrameVector(MemberLoads, std::size_t(2 * (n - 1)) + 1);
    for (int i = 1; i <= n - 1; ++i) {
        const LevelResultRecord& lr = LevelResults(i, ord);
        MemberLoadRecord& rect = MemberLoads[std::size_t(2 * i - 1)];
        rect.lc = 1;
        rect.m = static_cast<Integer>(i);
        rect.Type = kPointLoad;
        rect.Coord = kGlobalAxes;
        rect.l1 = 0.5;
        rect.fx1 = lr.NetForceRect;
        MemberLoadRecord& tri = MemberLoads[std::size_t(2 * i)];
        tri.lc = 1;
        tri.m = static_cast<Integer>(i);
        tri.Type = kPointLoad;
        tri.Coord = kGlobalAxes;
        tri.l1 = 0.6666667;
        tri.fx1 = lr.NetForceTri;
    }
    MemberLoadCount = static_cast<Integer>(2 * (n - 1));
    LoadCaseCount = 1;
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
    std::vector<double> roots;
    if (std::fabs(a) * h * h <= 1e-12 * (std::fabs(b) * h + std::fabs(c))) {
        if (b != 0) roots.push_back(-c / b);
    } else {
        const double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
            if (q != 0) roots.push_back(c / q);
            roots.push_back(q / a);
        }
    }
    for (double z : roots)
        if (inside(z)) peak.moment = std::max(peak.moment, std::fabs(moment(z)));
    if (dp != 0) {
        const double z = -p0 * h / dp;
        if (inside(z)) peak.shear = std::fabs(force(z));
    }
    return peak;
}

// What the last model left at its end, for the cantilever's diagrams below it.
struct ModelEndRecord {
    int n = 0;          // the joint at the level of equilibrium (or below it)
    int last = 0;       // the model's last joint: n, or the wall's toe with the soil below modelled
    bool moved = false; // the end lies below the level of equilibrium (the dredge, or a load's joint)
    bool springs = false;   // the loads below the level of equilibrium rest on the soil
    double moment = 0;      // just above joint n
    // The level the end was put at: the level of equilibrium, the dredge or
    // 2 mm below a load's joint. Joint n stands on a level less than a
    // millimetre above it where one was there already.
    Single aim = 0;
    // The forces and deflections of the wall under the loads below the level
    // of equilibrium, by level, down to the wall's toe.
    std::vector<double> soilMoment, soilShear, soilDeflection;
    double footShear = 0;  // of that wall, just above its last joint
    // Its moment and shear at the ends of the soil's cells below the level
    // of equilibrium (z, moment, shear), where the shear, straight across
    // each cell, has its extremes between the levels.
    struct Sample {
        double z = 0, moment = 0, shear = 0;
    };
    std::vector<Sample> soilSamples;
};
ModelEndRecord ModelEnd;

// Adds the wall's forces under the loads below the level of equilibrium to
// those under the nett pressures, and takes the stage's largest moment and
// shear afresh from the sums down to the toe (inside the slices above the
// level of equilibrium as well, where the pressures act).
void AddSoilSupportedForces(int n, Single toe) {
    const int ord = CurrentStageOrdinal;
    const ModelEndRecord& end = ModelEnd;
    StageResultRecord& r = StageResults.at(std::size_t(ord));
    const int last = static_cast<int>(end.soilMoment.size()) - 1;
    double largestMoment = 0, largestShear = 0;
    for (int i = 1; i <= last && i <= CalcLevelCount; ++i) {
        WallMoments(i, ord) += static_cast<Single>(end.soilMoment[std::size_t(i)]);
        WallShears(i, ord) += static_cast<Single>(end.soilShear[std::size_t(i)]);
        WallDeflections(i, ord) += static_cast<Single>(end.soilDeflection[std::size_t(i)]);
        if (Lev(i) < toe) continue;
        largestMoment = std::max(largestMoment, std::fabs(static_cast<double>(WallMoments(i, ord))));
        largestShear = std::max(largestShear, std::fabs(static_cast<double>(WallShears(i, ord))));
        if (i < n) {
            const SlicePeak peak = PeakInSlice(LevelResults(i, ord), WallMoments(i, ord), WallShears(i, ord));
            largestMoment = std::max(largestMoment, peak.moment);
            largestShear = std::max(largestShear, peak.shear);
        }
    }
    // Just above the toe, where a load on it steps the shear: the wall
    // under the nett pressures adds what it has at the toe's row.
    if (last >= 2 && last <= CalcLevelCount && HasWallLoad(last)) {
        const double foot = end.footShear + WallShears(last, ord) - end.soilShear[std::size_t(last)];
        largestShear = std::max(largestShear, std::fabs(foot));
    }
    // Between the levels below the level of equilibrium, at the ends of
    // the soil's cells, with what the end's spread adds there: a level put
    // in there finds no larger force than these.
    for (const ModelEndRecord::Sample& sm : end.soilSamples) {
        if (sm.z < toe || !(sm.z < Lev(n))) continue;
        Single spreadMoment = 0, spreadShear = 0;
        if (!SpreadBelowModelEnd(r, static_cast<Single>(sm.z), spreadMoment, spreadShear)) spreadMoment = spreadShear = 0;
        largestMoment = std::max(largestMoment, std::fabs(sm.moment + spreadMoment));
        largestShear = std::max(largestShear, std::fabs(sm.shear + spreadShear));
    }
    r.MaxMoment = static_cast<Single>(largestMoment);
    r.MaxShear = static_cast<Single>(largestShear);
}

// The wall under the loads below the level of equilibrium: the whole wall,
// on its props and on the soil's supports from joint n down to the toe
// (joint `last`). Its forces add to those of the wall under the nett
// pressures, which are in balance about that level, and every force in it
// is a load, a prop or the soil's push at a level. Each support that would
// hold more than the reserve at its level is replaced by the reserve
// itself, and the wall solved again, until none does; a wall that the
// reserves left cannot hold is not carried, and its forces are not
// determined (false).
bool RestOnTheSoil(int n, int last, SoilSupports& soil) {
    const StageRecord& stage = Stages.at(std::size_t(CurrentStage));
    StageResultRecord& r = StageResults.at(std::size_t(CurrentStageOrdinal));
    bool held = false;
    std::vector<int> soilSupportJoint;
    for (std::size_t pass = 0; pass <= soil.at.size() + 1; ++pass) {
        std::string why;
        if (!BuildWallModel(n, last, &soil, soilSupportJoint, why)) break;
        SolveFrame();
        // A wall the supports left cannot hold is refused below, with
        // that reason, rather than with the solver's.
        if (IsSet(SolverError)) break;
        Append(WallResults.diagnostics, SolverDiagnostics);
        bool changed = false;
        for (SoilSupports::Support& sp : soil.at) {
            if (sp.capped || sp.stiffness <= 0 || FrameJoints[std::size_t(sp.joint)].sx != sp.stiffness) continue;
            const double force = -sp.stiffness * JointResults(1, sp.joint).DispX;
            if (std::fabs(force) <= sp.reserve) continue;
            sp.capped = true;
            sp.held = std::copysign(sp.reserve, force);
            changed = true;
        }
        if (!changed) {
            held = true;
            break;
        }
        EraseWallModel();
    }
    if (!held) {
        EraseWallModel();
        FailStageForces(WallForcesNotDeterminedWarning(
            CurrentStage, "the passive reserve of the soil below the level at which the stability factor is 1 "
                          "cannot carry the loads that act there."));
        return false;
    }
    ModelEnd.soilMoment.assign(std::size_t(last) + 1, 0.0);
    ModelEnd.soilShear.assign(std::size_t(last) + 1, 0.0);
    ModelEnd.soilDeflection.assign(std::size_t(last) + 1, 0.0);
    // The soil's push on its cell is continuous, the model's on the
    // middle of it: at a level inside a cell the part of the cell's push
    // above the level acts above it, spread evenly over the cell, in
    // place of the whole or none of it. (At a cell's ends the two agree.)
    auto soilForce = [&](const SoilSupports::Support& sp) {
        if (sp.capped) return sp.held;
        return FrameJoints[std::size_t(sp.joint)].sx == sp.stiffness ? -sp.stiffness * JointResults(1, sp.joint).DispX
                                                                       : 0.0;
    };
    std::size_t cell = 0;
    for (int i = 1; i <= last; ++i) {
        const int jt = soil.levelJoint[std::size_t(i)];
        if (i <= last - 1) {
            const MemberForceRecord& f = MemberEndForces(1, jt);
            double moment = -f.MomentStart, shear = -f.ShearStart;
            const double z = FrameJoints[std::size_t(jt)].y;
            while (cell < soil.at.size() && soil.at[cell].bottom >= z) ++cell;
            // (A doubled level's lower copy stands on the level, not 1 mm
            // inside the cell below it.)
            if (cell < soil.at.size() && soil.at[cell].top > z && soil.at[cell].top > Lev(i)) {
                const SoilSupports::Support& sp = soil.at[cell];
                const double force = soilForce(sp), above = (sp.top - z) / (sp.top - sp.bottom);
                const bool lumpedAbove = sp.joint <= jt;
                shear -= force * above - (lumpedAbove ? force : 0.0);
                moment += force * above * (sp.top - z) / 2 - (lumpedAbove ? force * (FrameJoints[std::size_t(sp.joint)].y - z) : 0.0);
            }
            // A joint put up to a millimetre below its level (no two joints
            // of this model come closer) reads the level's moment by the
            // shear above it, as the model of the nett pressures, whose
            // joints stand on their levels, reads it.
            const double level = ModelJointLevel(i);
            if (jt >= 2 && level > z + 1e-6) moment += -MemberEndForces(1, jt - 1).ShearStart * (level - z);
            ModelEnd.soilMoment[std::size_t(i)] = moment;
            ModelEnd.soilShear[std::size_t(i)] = shear;
        }
        ModelEnd.soilDeflection[std::size_t(i)] = 1000.0 * JointResults(1, jt).DispX;
    }
    ModelEnd.soilSamples.clear();
    {
        std::vector<double> ends;
        for (const SoilSupports::Support& sp : soil.at) ends.push_back(sp.top);
        if (!soil.at.empty()) ends.push_back(soil.at.back().bottom);
        int jt = 1;
        for (const double z : ends) {
            while (jt + 1 < soil.joints && FrameJoints[std::size_t(jt) + 1].y >= z) ++jt;
            if (jt >= soil.joints) break;
            const MemberForceRecord& f = MemberEndForces(1, jt);
            const double shear = -f.ShearStart;
            ModelEnd.soilSamples.push_back({z, -f.MomentStart - shear * (FrameJoints[std::size_t(jt)].y - z), shear});
        }
    }
    // The shear just above the wall's last joint: a load or couple on the
    // toe acts on that joint, and its row shows the shear below it (none,
    // at a free toe), not the one it steps from.
    ModelEnd.footShear = 0;
    if (last >= 2) {
        const int jt = soil.levelJoint[std::size_t(last)];
        if (jt >= 2) ModelEnd.footShear = -MemberEndForces(1, jt - 1).ShearStart;
    }
    for (int p = 1; p <= ActivePropCount; ++p) {
        const int prop = ActiveProps.at(std::size_t(p)).Prop;
        if (prop < 1 || prop >= static_cast<int>(r.PropForces.size())) continue;
        r.PropForces[std::size_t(prop)] +=
            static_cast<Single>(-JointResults(1, soilSupportJoint[std::size_t(p)]).ReactionX);
    }
    {
        const std::size_t ord = std::size_t(CurrentStageOrdinal);
        if (Work.SoilCells.size() <= ord) Work.SoilCells.resize(ord + 1);
        std::vector<AnalysisWork::SoilCellForce>& cells = Work.SoilCells[ord];
        cells.clear();
        for (const SoilSupports::Support& sp : soil.at) cells.push_back({sp.top, sp.bottom, soilForce(sp)});
    }
    EraseWallModel();
    r.SoilSupportLength = static_cast<Single>(SoilSupportSpread(stage));
    return true;
}
}  // namespace

void FailStageForces(const std::string& line) {
    StageResultRecord& r = StageResults.at(std::size_t(CurrentStageOrdinal));
    r.ForcesUndetermined = kTrue;
    r.DeflectionsUndetermined = kTrue;
    r.PropForces.fill(0);
    r.SoilSupportLength = 0;
    r.MaxMoment = 0;
    r.MaxShear = 0;
    const int col = CurrentStageOrdinal;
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
    // A level not determined is said to be so, never printed as a number.
    const std::string level =
        r.FosOneToeLevel == kNotDetermined ? std::string("N/A") : FormatNumber(r.FosOneToeLevel, "####0.00");
    return {"Below the level at which the stability factor is 1 (" + level +
                ") the loads rest on elastic soil",
            "supports of the soil's Young's modulus over L = " + FormatNumber(r.SoilSupportLength, "####0.00") +
                " m, each holding no more than the reserve",
            "of passive resistance at its level."};
}

std::string WallForcesNotDeterminedWarning(int stage, const std::string& why) {
    return "The wall forces of stage " + std::to_string(stage) + " could not be determined: " + why;
}

std::string ForcesUndeterminedWarning(int stage, const std::string& why) {
    return "In the analysis of stage number " + std::to_string(stage) +
           " the wall and prop forces are not determined: " + why;
}

void CalcWallForces() {
    const int ord = CurrentStageOrdinal;
    ModelEnd = ModelEndRecord{};
    LastSpanOnTheSoil = 0;
    StageResults.at(std::size_t(ord)).ForcesUndetermined = kFalse;
    StageResults.at(std::size_t(ord)).SoilSupportLength = 0;
    StageResults.at(std::size_t(ord)).ModelEndLevel = kNotDetermined;
    StageResults.at(std::size_t(ord)).SpreadDepth = 0;
    StageResults.at(std::size_t(ord)).SpreadLoadDepth.fill(0);
    const StageRecord& stage = Stages.at(std::size_t(CurrentStage));
    const Single fosOneToe = StageResults.at(std::size_t(ord)).FosOneToeLevel;

    // Without the level of moment equilibrium the model has no toe: a beam
    // supported at the real toe would take the whole surplus of passive
    // resistance there as a reaction.
    if (fosOneToe == kNotDetermined && !IsSet(CantileverBelowFrame)) {
        FailStageForces(WallForcesNotDeterminedWarning(
            CurrentStage, "the level at which the stability factor is 1, the toe of the wall model, is not known."));
        return;
    }

    // A wall model reaching below the wall describes no wall: the stage
    // cannot stand on its embedment, and no force of such a model is one of
    // the wall. (The level is found to the fine step of the search.)
    constexpr Single kSearchTolerance = 0.005f;
    // A wall whose toe stands above its dredge, under several frames that
    // hold it with nothing below the lowest pushing it out, has no embedment
    // to stand on and needs none: it hangs on its frames, free below the
    // lowest, down to its toe.
    if (!IsSet(CantileverBelowFrame) && ActivePropCount > 1 && fosOneToe < stage.ToeLevel - kSearchTolerance &&
        stage.PassiveSurfaceLevel < stage.ToeLevel && StageResults.at(std::size_t(ord)).Fos == kNothingDisturbs) {
        CantileverBelowFrame = kTrue;
        AppendWarning("In construction stage " + std::to_string(CurrentStage) +
                      " the pile will be analysed as cantilevering below the lowest frame level.");
    }
    if (!IsSet(CantileverBelowFrame) && fosOneToe < stage.ToeLevel - kSearchTolerance) {
        FailStageForces(WallForcesNotDeterminedWarning(
            CurrentStage, "the level at which the stability factor is 1, the toe of the wall model, lies below the toe "
                          "of the wall: the wall cannot stand on its embedment."));
        return;
    }
    // A wall whose factor of safety at its own toe is below 1 (about the
    // toe of a cantilever, about the lowest prop of a propped wall, a wall
    // cantilevering below its lowest frame included) cannot stand on its
    // embedment: a beam model down to a level of equilibrium above the toe
    // leaves out what pushes it over below. (A wall whose toe turns towards
    // the retained soil under several props has no factor to read.) The
    // factor the stage reports counts as much as the moments at the real
    // toe: with an embedment factor it is read where the scaled toe stands,
    // and a low-propped wall's is bounded by the normal check's, so either
    // may be below 1 where the moments at the real toe are not, and a row
    // that reports a wall that cannot stand shows no forces of it. (A
    // factor of 0 or less is no quotient of a wall pushed out: nothing
    // disturbs it at the toe, or the soil in front turns it back.)
    const Single fos = StageResults.at(std::size_t(ord)).Fos;
    if (fos != kNotDetermined && ((fos > 0 && fos < 1.0f) || StabilityFactorAtToeBelow1(stage.ToeLevel))) {
        FailStageForces(WallForcesNotDeterminedWarning(
            CurrentStage, "the stability factor at the toe of the wall is below 1: the wall cannot stand on its "
                          "embedment."));
        return;
    }

    // 1. Depth of the model: to the level of moment equilibrium, or to the
    // stage toe when the wall cantilevers below its lowest frame. The
    // stability check always gives the level (or says it is not known,
    // above), and a level of 0.00 on the datum is a level like any other.
    // A cantilever is held by nothing but the soil in front of it, which
    // begins at the dredge: a level of equilibrium above the dredge (a load
    // or water pushing the wall back) would fix the wall where nothing holds
    // it and leave out what acts between there and the dredge. Its model
    // runs to the dredge at least, so that above the dredge its forces are
    // the statics of what acts there.
    const bool cantilever = ActivePropCount == 0 && !IsSet(CantileverBelowFrame);
    Single modelToe = fosOneToe;
    bool endMoved = false;
    // (A level of equilibrium on the dredge itself is such an end too: the
    // moment of what acts above is handed on to the soil below it.)
    if (cantilever && fosOneToe >= stage.PassiveSurfaceLevel && stage.PassiveSurfaceLevel >= stage.ToeLevel) {
        modelToe = stage.PassiveSurfaceLevel;
        endMoved = true;
    }
    int n = 0;
    Single aim = modelToe;
    if (!IsSet(CantileverBelowFrame)) {
        // An end within the rounding of single-precision levels (a few
        // micrometres) above a level is on that level: a level of its own
        // there would split the wall at the same point, and whether it did
        // would turn on the last digits of the search.
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (Lev(i) < modelToe && modelToe - Lev(i) < 1e-5f) {
                modelToe = Lev(i);
                break;
            }
        InsertLevel = modelToe;
        InsertCalcLevel();
        n = static_cast<int>(std::lround(InsertLevel));
    } else {
        for (int i = 1; i <= CalcLevelCount; ++i) {
            if (Lev(i) <= stage.ToeLevel) {
                n = i;
                break;
            }
        }
    }
    InsertLevel = static_cast<Single>(n);
    if (n < 1 || n > CalcLevelCount) {
        MarkUndetermined("the wall has no calculation level at or below its toe.");
        return;
    }
    // The fixed end of a cantilever on the joint of a load or couple (or on
    // the load's own level, its joint just below) would take the load
    // straight into the support, and the wall would carry none of it: the
    // end goes down to a level of its own 2 mm below the load's joint.
    // (Not to the next level there happens to be: where the model ends
    // would then follow where other levels fall.)
    if (cantilever) {
        for (;;) {
            // The joint of a load at the end, or of one above it whose joint
            // is the end or lies below it.
            int joint = 0;
            for (int k = 1; k <= n && k <= CalcLevelCount; ++k)
                if (HasWallLoad(k) && LoadJoint(k) >= n && !RestsOnTheSoil(k, n)) joint = std::max(joint, LoadJoint(k));
            if (joint == 0) break;
            if (joint > CalcLevelCount) break;
            const Single below = Lev(joint) - kLoadJointDrop;
            if (below < stage.ToeLevel) break;
            InsertLevel = below;
            InsertCalcLevel();
            const int next = static_cast<int>(std::lround(InsertLevel));
            if (next <= n) break;
            n = next;
            aim = below;
            endMoved = true;
        }
        InsertLevel = static_cast<Single>(n);
    }
    // Where the model ends, for the levels a later stage puts in above it.
    StageResults.at(std::size_t(ord)).ModelEndLevel = Lev(n);
    // A load or a moment below the model's last joint would be left out of
    // its forces (the solver ignores a load on no joint). Below the level of
    // equilibrium the wall rests on the soil's reserve of passive
    // resistance: the wall below the model goes on down to its toe on
    // elastic supports, each from the stiffness of the soil in front and
    // holding no more than the reserve at its level.
    bool loadBelow = false;
    for (int k = 1; k <= CalcLevelCount; ++k) {
        const LevelResultRecord& lr = LevelResults(k, ord);
        if (lr.HorizontalLoad == 0 && lr.MomentLoad == 0) continue;
        // Above the end of the model, on a joint of its own 2 mm below its level.
        if (!RestsOnTheSoil(k, n) && (LoadJoint(k) <= n || (ActivePropCount != 0 && ActingJoint(k, n) != 0))) continue;
        // A load below the toe of the wall (the wall was cut shorter in an
        // earlier stage) acts on no wall; the stability takes no moment of
        // it either. It is left out, and the warning box says so.
        if (Lev(k) < stage.ToeLevel) {
            AppendWarning("In the analysis of stage number " + std::to_string(CurrentStage) + " " +
                          (lr.HorizontalLoad != 0 ? "the load" : "the moment") + " at " + FormatNumber(Lev(k), "####0.00") +
                          " lies below the toe of the wall at " + FormatNumber(stage.ToeLevel, "####0.00") +
                          ": it acts on no wall and is left out of the wall forces.");
            continue;
        }
        // A wall cantilevering below its lowest frame has its model down to
        // its toe already, and a load on the toe itself acts on its end.
        if (IsSet(CantileverBelowFrame) && ActingJoint(k, n) != 0) continue;
        loadBelow = true;
        // A level of equilibrium at the top of the wall (the wall stands at
        // a dredge there) leaves the whole wall to the soil in front: every
        // load on it rests on the soil's supports, one on the wall's toe
        // itself on its end.
        if (!IsSet(CantileverBelowFrame)) continue;
        FailStageForces(WallForcesNotDeterminedWarning(
            CurrentStage, std::string(lr.HorizontalLoad != 0 ? "the load" : "the moment") + " at " +
                              FormatNumber(Lev(k), "####0.00") + " acts below the wall model, which ends at " +
                              FormatNumber(Lev(n), "####0.00") + "."));
        return;
    }
    // The level of equilibrium of a cantilever at the top of the wall:
    // nothing acts on the wall above it, and the wall carries no force. A
    // propped wall needs a span below its prop.
    if (n == 1 && !loadBelow) {
        if (ActivePropCount > 0) MarkUndetermined("the wall has no calculation level at or below its toe.");
        return;
    }
    const DeflectionRecord& dd = DeflectionData;
    if (!Positive(dd.WallE) || !Positive(dd.WallArea) || !Positive(dd.WallI)) {
        MarkUndetermined("the wall stiffness (modulus, area and second moment of area) is not known.");
        return;
    }

    // The soil below the model, when a load acts there.
    SoilSupports soil;
    if (loadBelow) {
        std::string why;
        soil = SoilBelowModel(n, WallToeIndex(n, stage.ToeLevel), 0.0, why);
        if (!why.empty()) {
            FailStageForces(WallForcesNotDeterminedWarning(CurrentStage, why));
            return;
        }
    }
    int last = loadBelow ? soil.last : n;

    // A level of equilibrium at the top of the wall leaves no wall above it
    // for the nett pressures to load: the soil in front holds the wall from
    // the top down, and the loads on it rest on the soil alone.
    if (n == 1) {
        StageResultRecord& r = StageResults.at(std::size_t(ord));
        r.PropForces.fill(0);
        WallMoments(1, ord) = WallShears(1, ord) = WallDeflections(1, ord) = 0;
        if (!RestOnTheSoil(n, last, soil)) return;
        ModelEnd.n = n;
        ModelEnd.last = last;
        ModelEnd.aim = aim;
        ModelEnd.springs = true;
        if (!cantilever) AddSoilSupportedForces(n, stage.ToeLevel);
        return;
    }

    // The wall down to the level of equilibrium, under the nett pressures
    // and the loads above that level.
    std::vector<int> supportJoint;
    {
        std::string why;
        if (!BuildWallModel(n, n, nullptr, supportJoint, why)) {
            EraseWallModel();
            MarkUndetermined(why);
            return;
        }
    }
    SolveFrame();
    // A pin at the dredge that would push the wall out is no soil, and is
    // handed on to the soil below (further down). The actions in the span
    // above it, between the lowest prop and the pin, would be held by the
    // pin as a push and a pull over that span, and a couple's moment would
    // end at the pin, where on the end joint or a millimetre below it the
    // soil carries it over a depth, with bending: with the pin gone they
    // rest on the soil as the actions on the end do, and the model is
    // solved again without them.
    if (!IsSet(SolverError) && !cantilever && !IsSet(CantileverBelowFrame) && ActivePropCount >= 1 &&
        n < CalcLevelCount && std::fabs(Lev(n) - stage.PassiveSurfaceLevel) <= 1e-4f &&
        JointResults(1, n).ReactionX > 0) {
        const int lowest = *std::max_element(supportJoint.begin() + 1, supportJoint.end());
        bool inSpan = false;
        for (int k = 1; k <= n; ++k)
            if (HasWallLoad(k) && LoadJoint(k) > lowest && LoadJoint(k) < n && !RestsOnTheSoil(k, n)) inSpan = true;
        if (lowest < n && inSpan) {
            LastSpanOnTheSoil = lowest;
            std::string why;
            if (!loadBelow) {
                SoilSupports below = SoilBelowModel(n, WallToeIndex(n, stage.ToeLevel), 0.0, why);
                if (why.empty()) {
                    soil = below;
                    loadBelow = true;
                }
            }
            if (!why.empty() || !BuildWallModel(n, n, nullptr, supportJoint, why)) {
                LastSpanOnTheSoil = 0;
                BuildWallModel(n, n, nullptr, supportJoint, why);
            }
            SolveFrame();
        }
    }
    Append(WallResults.diagnostics, SolverDiagnostics);
    if (IsSet(SolverError)) {
        EraseWallModel();
        MarkUndetermined("the wall model could not be solved. Check the wall and prop stiffness data.");
        return;
    }

    StageResultRecord& r = StageResults.at(std::size_t(ord));
    for (int p = 1; p <= ActivePropCount; ++p) {
        const int prop = ActiveProps.at(std::size_t(p)).Prop;
        if (prop < 1 || prop >= static_cast<int>(r.PropForces.size())) continue;
        r.PropForces[std::size_t(prop)] =
            static_cast<Single>(-JointResults(1, supportJoint[std::size_t(p)]).ReactionX);
    }
    for (int i = 1; i <= n - 1; ++i) {
        const MemberForceRecord& f = MemberEndForces(1, i);
        const Single moment = static_cast<Single>(-f.MomentStart);
        const Single shear = static_cast<Single>(-f.ShearStart);
        WallMoments(i, ord) = moment;
        WallShears(i, ord) = shear;
        WallDeflections(i, ord) = static_cast<Single>(1000.0 * JointResults(1, i).DispX);
        if (std::fabs(moment) > r.MaxMoment) r.MaxMoment = std::fabs(moment);
        if (std::fabs(shear) > r.MaxShear) r.MaxShear = std::fabs(shear);
        // Inside a slice of nett pressure the moment peaks where the shear
        // passes through 0, and the shear where the pressure does.
        const SlicePeak peak = PeakInSlice(LevelResults(i, ord), -f.MomentStart, -f.ShearStart);
        if (peak.moment > r.MaxMoment) r.MaxMoment = static_cast<Single>(peak.moment);
        if (peak.shear > r.MaxShear) r.MaxShear = static_cast<Single>(peak.shear);
    }
    // A couple on a propped model's end (a wall dug to its toe, held there
    // by a frame) bends the wall just above its pin: the end's row reads it,
    // as a load's row reads what acts just above the load.
    if (ActivePropCount > 0 && !IsSet(CantileverBelowFrame) && n >= 2) {
        bool endCouple = false;
        for (int k = 1; k <= n; ++k)
            if (LevelResults(k, ord).MomentLoad != 0 && LoadJoint(k) > n && ActingJoint(k, n) == n && !RestsOnTheSoil(k, n))
                endCouple = true;
        if (endCouple) {
            WallMoments(n, ord) = static_cast<Single>(MemberEndForces(1, n - 1).MomentEnd);
            r.MaxMoment = std::max(r.MaxMoment, std::fabs(WallMoments(n, ord)));
        }
    }
    const double toeReaction = JointResults(1, n).ReactionX;
    // A propped wall's model ends where the moments about the prop balance,
    // and its pin there takes no more than the soil's resultant of the nett
    // pressures. Where the pin would take a force, the end is no such level,
    // and the force goes on to the soil below it, carried over a depth with
    // bending, as the loads resting there are: a load or couple on the end
    // joint itself (it brought the factor about the prop to 1 there, and
    // counted in the first model the pin would take it straight in), and a
    // single-propped wall that its loads turn back about the prop from the
    // dredge down, whose pin at the dredge would push it out. Handed on,
    // the pin holds nothing: the two models add up to the wall on its props
    // and the soil alone. (A pin that takes nothing hands on nothing, so
    // the forces are continuous where the case begins.) Not the end joint
    // alone: every action that the level of equilibrium counted (its level
    // at or above the end) and that rests on the soil brought the end there,
    // so the pin took its share whether its joint is the end or lies a
    // millimetre below; kept, the pin would carry that share while the soil
    // carried the action again.
    bool handOn = false;
    if (!cantilever && !IsSet(CantileverBelowFrame) && ActivePropCount >= 1) {
        for (int k = 1; k <= CalcLevelCount; ++k)
            if (HasWallLoad(k) && (LoadJoint(k) == n || Lev(k) >= Lev(n)) && RestsOnTheSoil(k, n)) handOn = true;
        const Single dredge = stage.PassiveSurfaceLevel;
        // So too under several props, the pin at the dredge being no prop's
        // support: a couple a centimetre above the dredge would else be held
        // between the lowest prop and the pin as a push and a pull over
        // their spacing, where a centimetre lower, on the end, the soil
        // carries it over a depth. (A prop at the dredge holds the wall
        // there itself.)
        const bool pinIsAProp = std::find(supportJoint.begin() + 1, supportJoint.end(), n) != supportJoint.end();
        if ((ActivePropCount == 1 || (ActivePropCount > 1 && !pinIsAProp)) && std::fabs(Lev(n) - dredge) <= 1e-4f &&
            toeReaction > 0 && n < CalcLevelCount) {
            if (!loadBelow) {
                // The soil below the dredge, if it can carry the force (else
                // the pin stays: the soil has no modulus to spread it with).
                // A soil that has the modulus but not the reserve cannot
                // hold it at all: a pin left there would take what the soil
                // refuses a centimetre lower.
                std::string why;
                SoilSupports below = SoilBelowModel(n, WallToeIndex(n, stage.ToeLevel), -toeReaction, why);
                if (!why.empty() && below.joints > 0) {
                    EraseWallModel();
                    FailStageForces(WallForcesNotDeterminedWarning(CurrentStage, why));
                    return;
                }
                if (why.empty()) {
                    soil = below;
                    loadBelow = true;
                    handOn = true;
                }
            } else {
                handOn = true;
            }
        }
    }
    // A cantilever whose loads above its level of equilibrium rest on the
    // soil is fixed where the moments balance with them counted: under its
    // nett pressures alone its end takes what their moment about it was,
    // which the soil takes instead (its shear is spread below the end as
    // ever). An end already moved below the level of equilibrium hands its
    // moment on in that spread.
    if (cantilever && loadBelow && !endMoved) {
        bool above = false;
        for (int k = 1; k <= CalcLevelCount; ++k)
            if (HasWallLoad(k) && Lev(k) >= Lev(n) && RestsOnTheSoil(k, n)) above = true;
        if (above) soil.handedOnMoment = MemberEndForces(1, n - 1).MomentEnd;
    }
    if (handOn) {
        soil.handedOn = -toeReaction;
        std::string why;
        if (!SoilReserveHolds(soil, n, why)) {
            EraseWallModel();
            FailStageForces(WallForcesNotDeterminedWarning(CurrentStage, why));
            return;
        }
    }
    ModelEnd = ModelEndRecord{};
    if (n >= 2) ModelEnd.moment = MemberEndForces(1, n - 1).MomentEnd;
    std::vector<double> supportY;
    for (int p = 1; p <= ActivePropCount; ++p) supportY.push_back(FrameJoints[std::size_t(supportJoint[std::size_t(p)])].y);
    if (!IsSet(CantileverBelowFrame)) supportY.push_back(FrameJoints[std::size_t(n)].y);
    EraseWallModel();

    if (ActivePropCount == 0) {
        // The shear at the fixed end is the reaction there with its sign, as
        // every level above carries the statics of what acts above it; the
        // largest shear is the larger of its size and the members' shears
        // above it (a load on the wall steps the shear, and above it the
        // shear may be the larger), as it is read from the levels where a
        // load rests on the soil below the end: a load moved from the end
        // joint to a centimetre above it keeps the shear it steps.
        const Single toeShear = static_cast<Single>(std::fabs(toeReaction));
        r.MaxShear = std::max(r.MaxShear, toeShear);
        WallShears(n, ord) = static_cast<Single>(toeReaction);
    }

    // No force the stage's own loads cannot give is a result.
    {
        const ForceBound bound = WallForceBound(n, n, supportY);
        double largestForce = r.MaxShear;
        for (int p = 1; p <= ActivePropCount; ++p) {
            const int prop = ActiveProps.at(std::size_t(p)).Prop;
            if (prop >= 1 && prop < static_cast<int>(r.PropForces.size()))
                largestForce = std::max<double>(largestForce, std::fabs(r.PropForces[std::size_t(prop)]));
        }
        if (r.MaxMoment > bound.moment * kForceBoundMargin || largestForce > bound.force * kForceBoundMargin) {
            FailStageForces(WallForcesNotDeterminedWarning(
                CurrentStage, "the largest moment, shear or prop force exceeds what the stage's own pressures and loads can give."));
            return;
        }
    }

    // The wall under the loads below the level of equilibrium.
    last = loadBelow ? soil.last : n;
    if (loadBelow && !RestOnTheSoil(n, last, soil)) return;

    // What reaches the model's end from above, for the cantilever's
    // diagrams below it.
    ModelEnd.n = n;
    ModelEnd.last = last;
    ModelEnd.aim = aim;
    ModelEnd.moved = endMoved;
    ModelEnd.springs = loadBelow;
    // A propped wall's forces are complete; a cantilever's are once its
    // diagrams below the model are drawn.
    if (loadBelow && !cantilever) AddSoilSupportedForces(n, stage.ToeLevel);
    // 11. Nothing of the model outlives the call (erased above).
}

bool SpreadBelowModelEnd(const StageResultRecord& r, Single z, Single& moment, Single& shear) {
    const Single h = r.SpreadDepth;
    if (!(h > 0)) return false;
    moment = shear = 0;
    // A load's share the soil at the end takes, from the load's joint down
    // (see HandedToEndSpread), as the end's shear: the shear steps by it.
    for (int j = 0; j < StageResultRecord::kSpreadLoads; ++j) {
        const Single hl = r.SpreadLoadDepth[j];
        if (hl > 0 && z <= r.SpreadLoadLevel[j] && z > r.SpreadLoadLevel[j] - hl) {
            const Single dl = r.SpreadLoadLevel[j] - z, ul = 1 - dl / hl;
            moment += r.SpreadLoadShear[j] * dl * ul * ul;
            shear -= r.SpreadLoadShear[j] * ul * (3 * ul - 2);
        }
    }
    // Below the spread depth nothing is left.
    if (!(z > r.SpreadLevel - h)) return true;
    // The end's shear V dies away as V (1 - t)(1 - 3 t), t = d / h, and the
    // moment, nought at the end, is its statics: -V d (1 - t)^2. Both are
    // nought at the foot of the spread (the soil's push there turns back
    // below two thirds of it); the moment starts down at the full shear.
    const Single v = r.SpreadShear;
    const Single d = std::max<Single>(0, r.SpreadLevel - z);
    const Single u = 1 - d / h;
    moment += -v * d * u * u;
    shear += v * u * (3 * u - 2);
    if (r.SpreadMoment != 0) {
        // The end moment dies away smoothly: M (1 - t)^2 (1 + 2 t), t = d / h,
        // and the shear is minus its slope.
        const double t = d / h, endMoment = r.SpreadMoment;
        moment += static_cast<Single>(endMoment * (1 - t) * (1 - t) * (1 + 2 * t));
        shear += static_cast<Single>(6 * endMoment * t * (1 - t) / h);
    }
    return true;
}

void CalcCantileverForces() {
    const int ord = CurrentStageOrdinal;
    // 1. Nothing disturbs the wall: no wall forces. The stability check marks
    // every level so when nothing does; a level under the top that nothing
    // above it disturbs, on a wall disturbed lower down (retained ground
    // below the dredge, a load near the toe), is no such wall, nor is a wall
    // with a load or a moment on it.
    bool nothingDisturbs = CalcLevelCount >= 2 && !StageHasWallLoad(ord);
    for (int m = 2; m <= CalcLevelCount && nothingDisturbs; ++m)
        nothingDisturbs = LevelResults(m, ord).LevelFos == kNothingDisturbs;
    if (nothingDisturbs) return;

    // 2.
    CalcWallForces();
    if (IsSet(StageResults.at(std::size_t(ord)).ForcesUndetermined)) return;
    const int n = static_cast<int>(std::lround(InsertLevel));
    if (n < 1 || n > CalcLevelCount) return;

    // 3, 4. The spread depth below the model's fixed toe (SpreadDepthBelow).
    const StageRecord& stage = Stages.at(std::size_t(CurrentStage));
    // The diagrams start where the end was put (the level of equilibrium,
    // the dredge, 2 mm below a load's joint), with the shear and moment that
    // the slice's statics carry down to it where the model's end stands on a
    // level less than a millimetre above it (a fixed end is not put on a
    // joint of its own so close to another): what lies below does not
    // follow where a level happens to fall. An end below the level of
    // equilibrium (the dredge, or the level below a load's joint) hands on a
    // moment as well.
    const ModelEndRecord end = ModelEnd.n == n ? ModelEnd : ModelEndRecord{};
    const double endMoment = end.moved ? end.moment : 0.0;
    Single spreadFrom = Lev(n);
    Single spreadShear = WallShears(n, ord);
    double spreadMoment = endMoment;
    if (end.n == n && end.aim < Lev(n) && n < CalcLevelCount && Lev(n) - end.aim < 0.001f) {
        // The slice's statics down to where the end was put.
        const double g = Lev(n) - end.aim, slice = Lev(n) - Lev(n + 1);
        const double p1 = LevelResults(n, ord).NetPressure, p2 = LevelResults(n + 1, ord).NetPressure;
        const double pg = slice > 0 ? p1 + (p2 - p1) * g / slice : p1;
        spreadFrom = end.aim;
        if (end.moved) spreadMoment = endMoment - spreadShear * g + p1 * g * g / 2 + (pg - p1) * g * g / 6;
        spreadShear = static_cast<Single>(spreadShear - (p1 + pg) / 2 * g);
    }
    const Single h = SpreadDepthBelow(spreadFrom, end.moved);

    // 5, 6. Moment and shear fall to 0 over the spread depth.
    StageResultRecord& r = StageResults.at(std::size_t(ord));
    WallMoments(n, ord) = static_cast<Single>(endMoment);
    r.SpreadLevel = spreadFrom;
    r.SpreadDepth = h;
    r.SpreadShear = spreadShear;
    r.SpreadMoment = spreadMoment;
    r.SpreadLoadDepth.fill(0);
    for (int k = 1, j = 0; k <= CalcLevelCount && j < StageResultRecord::kSpreadLoads; ++k) {
        const double handed = HandedToEndSpread(k, n);
        if (!(handed > 0)) continue;
        const double v = LevelResults(k, ord).HorizontalLoad;
        r.SpreadLoadLevel[j] = static_cast<Single>(ModelJointLevel(LoadJoint(k)));
        r.SpreadLoadShear[j] = static_cast<Single>(handed);
        r.SpreadLoadDepth[j] = static_cast<Single>(EndSpreadDepth(n) * handed / v);
        ++j;
        // (On the end joint itself its row reads below the load, as a joint's does.)
        if (LoadJoint(k) == n) WallShears(n, ord) = static_cast<Single>(WallShears(n, ord) - handed);
    }
    if (std::fabs(spreadShear) > r.MaxShear) r.MaxShear = std::fabs(spreadShear);
    int i = n + 1;
    for (; i <= CalcLevelCount; ++i) {
        Single moment = 0, shear = 0;
        // A doubled level's lower copy stands just below the upper one on
        // the wall, as it does in the model above the end: across that gap
        // the moment falls by the shear.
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
    // The forces the end hands on to the soil are the wall's as well, down
    // to its toe (a spread reaching below the toe is no part of the wall).
    if (end.moved) {
        for (int k = n; k <= CalcLevelCount && Lev(k) >= stage.ToeLevel; ++k) {
            r.MaxMoment = std::max(r.MaxMoment, std::fabs(WallMoments(k, ord)));
            if (k > n) r.MaxShear = std::max(r.MaxShear, std::fabs(WallShears(k, ord)));
        }
        // And between the levels: in t = d / h the spread's shear is the
        // quadratic (3 V - K) t^2 + (K - 4 V) t + V, K = 6 M / h, and its
        // moment a cubic that turns where that shear is nought, so either
        // may be largest between two levels, where a level put in would
        // else raise it.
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
    }    // The loads below the level of equilibrium, on the soil, add theirs.
    if (end.springs) AddSoilSupportedForces(n, stage.ToeLevel);
}
