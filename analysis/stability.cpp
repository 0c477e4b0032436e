// Stability pressures, cantilever and propped stability, required toe levels.
//
// Moments are taken of the slice forces between consecutive calculation
// levels: slice k runs from level k down to level k + 1, its rectangular force
// acts at mid-height and its triangular force two thirds of the way down.
#include "analysis/stability.h"
#include "analysis/soilcapacity.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "analysis/stages.h"
#include "model/format.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"

namespace {

std::string StageText() { return std::to_string(static_cast<int>(CurrentStage)); }

// Levels of the list, ascending indices, as runs: "from -3.00 to -4.25 and
// at -6.00".
std::string LevelRunsText(const std::vector<int>& levels) {
    auto text = [](int i) { return FormatNumber(LevelOf(i), "####0.00"); };
    std::vector<std::string> runs;
    for (std::size_t a = 0; a < levels.size();) {
        std::size_t b = a;
        while (b + 1 < levels.size() && levels[b + 1] == levels[b] + 1) ++b;
        const std::string first = text(levels[a]), last = text(levels[b]);
        runs.push_back(first == last ? "at " + first : "from " + first + " to " + last);
        a = b + 1;
    }
    std::string out;
    for (std::size_t k = 0; k < runs.size(); ++k)
        out += (k == 0 ? "" : k + 1 == runs.size() ? " and " : ", ") + runs[k];
    return out;
}

// The stage factor of safety: from the level that is the stage's toe, or with
// an embedment factor from the scaled level that stands for the toe. A toe
// that is not in the list gives "not determined" rather than a stale value.
Single StageFosAtToe(Single F) {
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    const int n = CalcLevelCount;
    // A factor beyond 1e12 divides by a disturbing moment that is what
    // rounding leaves of none: nothing disturbs the wall.
    // Any factor above the sentinel reads as one: a quotient of 100000 or
    // more must not pass for "not determined".
    auto stage = [](Single fos) { return std::fabs(fos) > 1e12f || fos > kNothingDisturbs ? kNothingDisturbs : fos; };
    for (int i = 1; i <= n; ++i) {
        const LevelResultRecord& r = StageLevel(i);
        if (F == 1.0f) {
            if (LevelOf(i) == toe && !IsSet(r.ScaledLevel)) return stage(r.LevelFos);
        } else if (IsSet(r.ScaledLevel) && r.OriginalLevel == toe) {
            return stage(r.LevelFos);
        }
    }
    return kNotDetermined;
}

}  // namespace

bool StageHasWallLoad(int ordinal) {
    if (ordinal < 1 || ordinal > LevelResults.LastCol()) return false;
    const int n = std::min<int>(CalcLevelCount, LevelResults.LastRow());
    for (int i = 1; i <= n; ++i) {
        const LevelResultRecord& r = LevelResults(i, ordinal);
        if (r.HorizontalLoad != 0 || r.MomentLoad != 0) return true;
    }
    return false;
}

namespace {

// A level blended by `share` from `normal` to `treated`; not determined
// where either is not (for a share between the two).
Single BlendLevel(Single normal, Single treated, Single share) {
    if (!(share > 0)) return normal;
    if (!(share < 1)) return treated;
    if (normal == kNotDetermined || treated == kNotDetermined) return kNotDetermined;
    return static_cast<Single>((1.0 - share) * normal + static_cast<double>(share) * treated);
}

// A factor of safety blended likewise. Two positive factors blend by their
// reciprocals (what the wall lacks of standing with nothing to disturb it,
// which a factor of 1000, nothing disturbs, has none of), so that a small
// share of a wall nothing disturbs moves the factor a little, not past 100;
// a factor of none or below it blends as it is.
Single BlendFactor(Single normal, Single treated, Single share) {
    if (!(share > 0)) return normal;
    if (!(share < 1)) return treated;
    if (normal == kNotDetermined || treated == kNotDetermined) return kNotDetermined;
    if (normal == treated) return normal;
    if (normal > 0 && treated > 0) {
        auto lack = [](Single f) { return f >= kNothingDisturbs ? 0.0 : 1.0 / f; };
        const double blended = (1.0 - share) * lack(normal) + static_cast<double>(share) * lack(treated);
        return blended > 1.0 / kNothingDisturbs ? static_cast<Single>(1.0 / blended) : kNothingDisturbs;
    }
    return static_cast<Single>((1.0 - share) * normal + static_cast<double>(share) * treated);
}

}  // namespace

void BlendStageColumn(const std::vector<LevelResultRecord>& normal, Single share, Single stabilityShare) {
    static constexpr Single LevelResultRecord::*kPressures[] = {
        &LevelResultRecord::ActiveVerticalStress, &LevelResultRecord::ActiveEffectiveStress,
        &LevelResultRecord::ActivePressure,       &LevelResultRecord::ActiveWater,
        &LevelResultRecord::PassiveVerticalStress, &LevelResultRecord::PassiveEffectiveStress,
        &LevelResultRecord::PassivePressure,      &LevelResultRecord::PassiveWater,
        &LevelResultRecord::HorizontalLoad,       &LevelResultRecord::MomentLoad,
        &LevelResultRecord::SliceHeight,          &LevelResultRecord::DisturbingPressure,
        &LevelResultRecord::DisturbingForceRect,  &LevelResultRecord::DisturbingForceTri,
        &LevelResultRecord::RestoringPressure,    &LevelResultRecord::RestoringForceRect,
        &LevelResultRecord::RestoringForceTri,    &LevelResultRecord::NetPressure,
        &LevelResultRecord::NetForceRect,         &LevelResultRecord::NetForceTri};
    static constexpr Single LevelResultRecord::*kMoments[] = {&LevelResultRecord::DisturbingMoment,
                                                               &LevelResultRecord::RestoringMoment};
    const int n = std::min<int>(CalcLevelCount, static_cast<int>(normal.size()) - 1);
    const double t = share, keep = 1.0 - t;
    auto mix = [&](const LevelResultRecord& from, LevelResultRecord& to, Single LevelResultRecord::*f) {
        to.*f = static_cast<Single>(keep * (from.*f) + t * (to.*f));
    };
    for (int i = 1; i <= n; ++i) {
        const LevelResultRecord& from = normal[static_cast<std::size_t>(i)];
        LevelResultRecord& to = StageLevel(i);
        for (Single LevelResultRecord::*f : kPressures) mix(from, to, f);
        if (stabilityShare >= 0) {
            const double u = stabilityShare;
            for (Single LevelResultRecord::*f : kMoments)
                to.*f = static_cast<Single>((1.0 - u) * (from.*f) + u * (to.*f));
            to.LevelFos = BlendFactor(from.LevelFos, to.LevelFos, stabilityShare);
        }
        // What the table marks at a level (a minimum pressure) is the normal
        // check's until the whole treatment is taken.
        if (share < 1.0f) to.Marker = from.Marker;
    }
}

namespace {

// A nett pressure of no more than this pushes nothing: it is the rounding of
// pressures worked out along two paths.
constexpr Single kRoundingPressure = 0.1f;  // kN/m2

// The row at the dredge that closes the slice above it (the upper copy of a
// doubled dredge) holds the pressure just above the ground where no passive
// soil pressure starts there: a push that grows down to the dredge, free
// water in the excavation over a slice with no level inside, is read there.
// (Where the soil in front starts with a pressure of its own at a dredge
// that is not doubled, the row holds the value below the ground.)
bool ClosesSliceAboveDredge(int i, Single dredge) {
    return i > 1 && LevelOf(i) == dredge && LevelOf(i - 1) > dredge && StageLevel(i).PassivePressure == 0;
}

// Whether the nett pressure above the dredge pushes the wall back towards the
// retained soil somewhere, by more than a rounding: water standing higher in
// the excavation than behind the wall, for one. Nothing may push the wall out,
// yet it is loaded: it carries that push down to the soil below the dredge.
bool PushedBackAboveDredge() {
    const Single dredge = Stages.at(CurrentStage).PassiveSurfaceLevel;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const bool above = LevelOf(i) > dredge || ClosesSliceAboveDredge(i, dredge);
        if (above && StageLevel(i).NetPressure < -kRoundingPressure) return true;
    }
    return false;
}

// A cantilever that next to nothing disturbs: no load on it, a nett
// pressure of at most a rounding either way above the dredge, and below the
// dredge no level whose factor is under the required value but for a
// disturbing moment of next to nothing there (a push below the dredge that
// asks for more embedment than the dredge is something).
bool NextToNothingDisturbs() {
    constexpr Single kRoundingMoment = 0.01f;   // kNm/m
    const Single dredge = Stages.at(CurrentStage).PassiveSurfaceLevel;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const LevelResultRecord& r = StageLevel(i);
        if (r.HorizontalLoad != 0 || r.MomentLoad != 0) return false;
        const bool above = LevelOf(i) > dredge || ClosesSliceAboveDredge(i, dredge);
        if (above && std::fabs(r.NetPressure) > kRoundingPressure) return false;
        if (i > DredgeLevelIndex && !(r.LevelFos >= std::max(1.0f, AnalysisOptions.RequiredFos)) &&
            !(std::fabs(r.DisturbingMoment) <= kRoundingMoment))
            return false;
    }
    return true;
}

// The moments of the level that gives the stage factor of safety (see
// StageFosAtToe), and its index; 0 when the toe is not in the list.
int StageMomentsAtToe(Single F, Single& dm, Single& rm) {
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const LevelResultRecord& r = StageLevel(i);
        const bool at = F == 1.0f ? (LevelOf(i) == toe && !IsSet(r.ScaledLevel))
                                  : (IsSet(r.ScaledLevel) && r.OriginalLevel == toe);
        if (at) {
            dm = r.DisturbingMoment;
            rm = r.RestoringMoment;
            return i;
        }
    }
    return 0;
}

// The disturbing moment of the level that gives the stage factor of safety
// (see StageFosAtToe); 0 when the toe is not in the list.
Single StageDisturbingMomentAtToe(Single F) {
    Single dm = 0, rm = 0;
    StageMomentsAtToe(F, dm, rm);
    return dm;
}

// The step to which the depth searches find a level (the fine step of the
// analysis, or its value for a search made outside one).
double SearchResolution() { return FineStep > 0 ? FineStep : 0.002; }

// Result of a two-pass depth search: the trial depth y below the starting
// level, or not found (the target was not reached within the slice, or the
// disturbing moment vanished).
struct DepthResult {
    bool found = false;
    double y = 0;
    // Not found because the factor reached the target at every trial point
    // from where the first pass stopped back up past the starting level: the
    // wall stands there already, and the level sought is no lower.
    bool standsAtStart = false;
    // Where inside the last fine step the factor is the target itself (NaN
    // when the search has no such step or cannot read the factor there). The
    // steps find the first trial point at which the wall stands, and the
    // level they give jumps a whole step when the factor at a trial point
    // lies within the last digits of its pressures of the target (which a
    // move of the datum changes). The root moves only by those digits.
    double root = std::nan("");
    double yStands = 0;  // the trial point below y at which the factor reached the target
};

// How far a cantilever's depth search may go: the whole slice below its
// starting level and one coarse step past it (the first step beyond a target
// reached near the foot of the slice may land there), and at least one metre.
double SearchLimit(int level, double coarse) {
    const double h = (level >= 1 && level < CalcLevelCount) ? StageLevel(level).SliceHeight : 0.0;
    return std::max(1.0, h + coarse);
}

// How far down a search about the prop may go. It is not held to the slice:
// after the passive pressures are factored for the wall forces the factor of 1
// may lie several slices further down. It stops at the last calculation level
// (and one coarse step past it), below which no pressure is known and the
// wall model cannot reach; never less than the cantilever's limit. The fine
// pass back up keeps the cantilever's limit.
double ProppedSearchLimit(int level, double coarse) {
    double below = 0;
    if (level >= 1 && level < CalcLevelCount)
        below = static_cast<double>(LevelOf(level)) - static_cast<double>(LevelOf(CalcLevelCount));
    return std::max(SearchLimit(level, coarse), below + coarse);
}

// Pressures at a level and their gradients down the slice below it.
void SliceGradients(int l, Single& pD, Single& gD, Single& pR, Single& gR) {
    pD = StageLevel(l).DisturbingPressure;
    pR = StageLevel(l).RestoringPressure;
    gD = 0;
    gR = 0;
    if (l < CalcLevelCount && StageLevel(l).SliceHeight > 0) {
        gD = (StageLevel(l + 1).DisturbingPressure - pD) / StageLevel(l).SliceHeight;
        gR = (StageLevel(l + 1).RestoringPressure - pR) / StageLevel(l).SliceHeight;
    }
}

// Two passes over the trial depth: down by the coarse step until the factor
// exceeds the target, then back up by the fine step until it falls below it.
// `moments(y, md, mr)` gives the disturbing and restoring moments at depth y.
//
// Every search ends: a limit or a moment that is not a finite number, a step
// that no longer moves the depth (single precision at great depths), or more
// steps than any slice can need all end it "not found".
constexpr long kMaxSearchSteps = 100000;  // 3 km of coarse steps

// How a search reads the factor of safety from its two moments.
enum class FactorRule {
    // A cantilever: nothing disturbs where the disturbing moment is not
    // positive (the factor of such a level is 1000).
    Cantilever,
    // About the prop: a disturbing moment that has turned negative while the
    // restoring one is positive holds the wall with more than any target.
    AboutProp,
    // The quotient as it is (the two sides exchanged below a low prop).
    Quotient,
};

// The factor of safety of a trial point; NaN when the search cannot read one.
double SearchFactor(FactorRule rule, double md, double mr) {
    switch (rule) {
        case FactorRule::Cantilever:
            return md > 0 ? mr / md : static_cast<double>(kNothingDisturbs);
        case FactorRule::AboutProp:
            if (md < 0 && mr > 0) return static_cast<double>(kNothingDisturbs);
            break;
        case FactorRule::Quotient:
            break;
    }
    return md != 0 ? mr / md : std::nan("");
}

// The depth between `above` (the factor below the target) and `below` (at
// or above it) at which the factor is the target, by halving the interval;
// NaN when no such pair can be found near them.
template <class Moments>
double RootInStep(double above, double below, Single target, FactorRule rule, Moments moments) {
    auto excess = [&](double y) {
        double md = 0, mr = 0;
        moments(y, md, mr);
        return SearchFactor(rule, md, mr) - static_cast<double>(target);
    };
    // The steps read the factor in single precision: where it lies within
    // its last digits of the target, double precision may put the root a
    // step beyond the pair. Widen the pair by a few steps to hold it.
    const double step = below - above;
    for (int i = 0; i < 3 && excess(above) >= 0; ++i) above -= step;
    for (int i = 0; i < 3 && excess(below) < 0; ++i) below += step;
    if (!(excess(above) < 0) || !(excess(below) >= 0)) return std::nan("");
    for (int i = 0; i < 60 && std::fabs(below - above) > 1e-12; ++i) {
        const double mid = (above + below) / 2;
        const double f = excess(mid);
        if (std::isnan(f)) return std::nan("");
        (f < 0 ? above : below) = mid;
    }
    return (above + below) / 2;
}

// With `noHigherThanStart` the fine pass stops at the starting level: its
// moments hold only below it (a load or couple acting at the starting level
// is counted as above every trial point, which a point above it is not).
template <class Moments>
DepthResult TwoPassSearch(int l, Single target, bool singlePrecisionDepth, bool aboutProp, FactorRule rule,
                          Moments moments, bool noHigherThanStart = false) {
    DepthResult res;
    // The steps are set by the analysis; a search made outside one uses the same values.
    const double coarse = CoarseStep > 0 ? CoarseStep : 0.03;
    const double fine = SearchResolution();
    // The coarse pass goes down to `limit`; the fine pass back up no further
    // than a cantilever search would.
    const double limit = aboutProp ? ProppedSearchLimit(l, coarse) : SearchLimit(l, coarse);
    const double upLimit = noHigherThanStart ? 1e-9 : SearchLimit(l, coarse);
    if (!std::isfinite(limit) || !std::isfinite(target)) return res;
    double y = 0;
    float yf = 0;
    auto step = [&](double s) {
        if (singlePrecisionDepth) {
            yf = yf + static_cast<float>(s);
            y = yf;
        } else {
            y += s;
        }
    };
    // Pass 1
    for (long n = 0;; ++n) {
        const double before = y;
        step(coarse);
        if (y > limit) return res;  // target not reached within the slice
        if (y == before || n >= kMaxSearchSteps) return res;
        double md = 0, mr = 0;
        moments(y, md, mr);
        if (!std::isfinite(md) || !std::isfinite(mr)) return res;
        const double fos = SearchFactor(rule, md, mr);
        if (std::isnan(fos)) continue;  // no factor at this trial point: step on
        if (fos > target) break;
    }
    // Pass 2
    double stands = y;  // the last trial point at which the factor reached the target
    for (long n = 0;; ++n) {
        const double before = y;
        stands = before;
        step(-fine);
        if (y < -upLimit) {
            res.standsAtStart = true;
            return res;
        }
        if (y == before || n >= kMaxSearchSteps) return res;
        double md = 0, mr = 0;
        moments(y, md, mr);
        if (!std::isfinite(md) || !std::isfinite(mr)) return res;
        const double fos = SearchFactor(rule, md, mr);
        if (std::isnan(fos)) continue;
        if (fos < target) break;
    }
    res.found = true;
    res.y = y;
    res.yStands = stands;
    return res;
}

// The couples recorded at level k for the moments of stability: the stage's
// couples there, and the moment by which the horizontal loads recorded
// there stand above it. A load given less than 2 mm below another load or a
// prop has no level of its own (it would fall between the other's level and
// the joint it acts on) and is recorded at the next level below it: about
// every level and prop below, its moment is still that of the load at its
// own level, f (l - z), not f (z_k - z), whatever other level lies within
// those 2 mm (a later stage's load of nil, for one).
Single CoupleAt(int k) {
    const LevelResultRecord& r = StageLevel(k);
    if (r.HorizontalLoad == 0) return r.MomentLoad;
    const Single z = LevelOf(k);
    double lift = 0;
    for (int j = 1; j <= LoadCount && j <= kMaxLoads; ++j) {
        const LoadRecord& ld = Loads[std::size_t(j)];
        if (ld.LoadType != 7 || ld.Stage > CurrentStage || !(ld.Level > z)) continue;
        // Recorded at the first level at or below its own, as the loads are.
        if (k > 1 && !(LevelOf(k - 1) > ld.Level)) continue;
        lift += static_cast<double>(AnalysisOptions.FactorWallLoads) * ld.Load * (static_cast<double>(ld.Level) - z);
    }
    return lift == 0 ? r.MomentLoad : static_cast<Single>(r.MomentLoad + lift);
}

// A couple in the moments about a low prop whose toe turns towards the
// retained soil: it counts with the disturbing moment, with its sign (a
// positive couple turns the toe back), wherever on the wall it acts, as a
// couple counts with the disturbing moment of the normal check. A couple's
// moment about the prop is the same at every level, so the side it counts on
// must not depend on whether it stands above or below the prop: counted with
// the disturbing moment on one side of the prop and the restoring one on the
// other, a couple moved a millimetre across it changed the quotient of the
// two (though not their difference), the factor and the required toe. Nor
// may it depend on its sense: couples of both senses at one level are summed
// there, and one moved a millimetre off the others would change the sum's
// side.
void AddExchangedCouple(double couple, double& disturbing) { disturbing += couple; }

// The level that is the stage's toe whose moments count the loads and
// couples recorded at it (0: none). A load at a level acts above every point
// below it, but the moments of its own level leave it out; at the toe, the
// wall ends there and a load or couple on it acts on the wall, as it does a
// millimetre higher: the toe's moments and factor count it. A depth search
// from that level must then not count it a second time.
int ToeLoadsCountedAt = 0;

// The toe's index in the list (its unscaled level), 0 where it has none or
// where no load or couple is recorded there.
int LoadedToeLevel() {
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const LevelResultRecord& r = StageLevel(i);
        if (LevelOf(i) == toe && !IsSet(r.ScaledLevel))
            return r.HorizontalLoad != 0 || r.MomentLoad != 0 ? i : 0;
    }
    return 0;
}

// With an embedment factor F the factor of safety is that of the wall
// embedded d / F where it is embedded d: every depth below the dredge is
// divided by F, a load's too. A load d_L below the dredge acts on that wall
// d_L / F below it, at the scaled level that stands for its own level, and
// turns it about the scaled toe with an arm of (d - d_L) / F. Left at its
// own level, a load in the last part of the embedment (below the scaled
// toe) was left out of the factor, however large, and one above it counted
// with an arm of d / F - d_L: a load moved down the embedment changed the
// factor by a leap where it passed the scaled toe.
//
// While the factor and the required toe are found, the loads below the
// dredge stand in the stage's column on the scaled levels that stand for
// theirs; they go back for the level of a factor of 1, which is the real
// wall's (no embedment factor applies to it).
class LoadsOnScaledLevels {
public:
    void Move();
    void Restore();
    bool Moved() const { return !saved_.empty(); }

private:
    struct Saved {
        int level;
        Single load, couple;
    };
    std::vector<Saved> saved_;
};

// The scaled level that stands for level j (of a level in the list twice,
// the scaled copy of the same rank); 0 where there is none.
int ScaledLevelFor(int j) {
    const Single z = LevelOf(j);
    int rank = 0;
    for (int k = 1; k < j; ++k)
        if (LevelOf(k) == z && !IsSet(StageLevel(k).ScaledLevel)) ++rank;
    int found = 0;
    for (int k = 1; k <= CalcLevelCount; ++k) {
        const LevelResultRecord& r = StageLevel(k);
        if (!IsSet(r.ScaledLevel) || r.OriginalLevel != z) continue;
        found = k;
        if (rank-- == 0) break;
    }
    return found;
}

void LoadsOnScaledLevels::Move() {
    const Single F = EmbedmentFactor();
    const int di = DredgeLevelIndex, n = CalcLevelCount;
    if (F == 1.0f || di < 1 || di >= n) return;
    const Single D = LevelOf(di);
    struct Shift {
        int from, to;
        Single load;
        double couple;
    };
    std::vector<Shift> shifts;
    for (int i = di + 1; i <= n; ++i) {
        const LevelResultRecord& r = StageLevel(i);
        if ((r.HorizontalLoad == 0 && r.MomentLoad == 0) || !(LevelOf(i) < D)) continue;
        // The level the load stands for: its own, or (a load with no level
        // of its own, recorded on a scaled level just below it) the first
        // real level below.
        int j = i;
        while (j <= n && IsSet(StageLevel(j).ScaledLevel)) ++j;
        const int s = j <= n ? ScaledLevelFor(j) : 0;
        if (s == 0) continue;
        // What stands the load above level j (a load recorded below its own
        // level) is a depth below the dredge too, divided by F like the rest.
        const double lift = static_cast<double>(CoupleAt(i)) - r.MomentLoad +
                            static_cast<double>(r.HorizontalLoad) * (static_cast<double>(LevelOf(i)) - LevelOf(j));
        shifts.push_back({i, s, r.HorizontalLoad, r.MomentLoad + lift / F});
    }
    if (shifts.empty()) return;
    auto keep = [&](int level) {
        for (const Saved& v : saved_)
            if (v.level == level) return;
        saved_.push_back({level, StageLevel(level).HorizontalLoad, StageLevel(level).MomentLoad});
    };
    for (const Shift& m : shifts) {
        keep(m.from);
        keep(m.to);
    }
    for (const Shift& m : shifts) StageLevel(m.from).HorizontalLoad = StageLevel(m.from).MomentLoad = 0;
    std::vector<int> targets;
    for (const Shift& m : shifts) {
        LevelResultRecord& r = StageLevel(m.to);
        r.HorizontalLoad += m.load;
        r.MomentLoad = static_cast<Single>(r.MomentLoad + m.couple);
        if (std::find(targets.begin(), targets.end(), m.to) == targets.end()) targets.push_back(m.to);
    }
    // The couples counted on a scaled level are those just put there: what
    // CoupleAt adds for a load recorded below its own level belongs to the
    // loads moved away from it.
    for (int t : targets) StageLevel(t).MomentLoad -= CoupleAt(t) - StageLevel(t).MomentLoad;
}

void LoadsOnScaledLevels::Restore() {
    for (auto v = saved_.rbegin(); v != saved_.rend(); ++v) {
        StageLevel(v->level).HorizontalLoad = v->load;
        StageLevel(v->level).MomentLoad = v->couple;
    }
    saved_.clear();
}

// The scaled level that stands for the stage's toe, where a load or couple
// moved onto it (see LoadedToeLevel); 0 otherwise.
int LoadedScaledToeLevel() {
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const LevelResultRecord& r = StageLevel(i);
        if (IsSet(r.ScaledLevel) && r.OriginalLevel == toe)
            return r.HorizontalLoad != 0 || r.MomentLoad != 0 ? i : 0;
    }
    return 0;
}

// The moments and factor of each level, as one check left them.
struct LevelStability {
    Single disturbing = 0, restoring = 0, fos = 0;
};
LevelStability StabilityOf(int i) {
    const LevelResultRecord& r = StageLevel(i);
    return {r.DisturbingMoment, r.RestoringMoment, r.LevelFos};
}
void SetStability(int i, const LevelStability& v) {
    LevelResultRecord& r = StageLevel(i);
    r.DisturbingMoment = v.disturbing;
    r.RestoringMoment = v.restoring;
    r.LevelFos = v.fos;
}

// A check with its loads on the scaled levels (above) and then back on the
// real wall. The scaled levels keep the moments and factors of
// the scaled wall: each hands its factor to the level it stands for, and the
// factor of the toe there is the stage's.
class ScaledWallLoads {
public:
    // Moves the loads and keeps the real wall's moments and factors (found
    // with the loads at their own levels).
    void Begin() {
        loads_.Move();
        if (!loads_.Moved()) return;
        scaledOnce_ = true;
        for (int i = 0; i <= CalcLevelCount; ++i) real_.push_back(i == 0 ? LevelStability{} : StabilityOf(i));
        realToeLoads_ = ToeLoadsCountedAt;
        ToeLoadsCountedAt = LoadedScaledToeLevel();
    }
    bool Active() const { return loads_.Moved(); }
    // Whether the check found its levels with the loads on the scaled wall.
    bool Scaled() const { return scaledOnce_; }
    // Back to the real wall: its loads, moments and factors.
    void End() {
        if (!loads_.Moved()) return;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (IsSet(StageLevel(i).ScaledLevel)) scaled_.push_back(StabilityOf(i));
        loads_.Restore();
        for (int i = 1; i <= CalcLevelCount && i < static_cast<int>(real_.size()); ++i)
            SetStability(i, real_[static_cast<std::size_t>(i)]);
        ToeLoadsCountedAt = realToeLoads_;
        ended_ = true;
    }
    // The scaled levels get the scaled wall's values again (levels put in
    // meanwhile move the indices, never the order of the scaled levels).
    void Finish() {
        End();
        if (!ended_) return;
        std::size_t k = 0;
        for (int i = 1; i <= CalcLevelCount && k < scaled_.size(); ++i)
            if (IsSet(StageLevel(i).ScaledLevel)) SetStability(i, scaled_[k++]);
        scaled_.clear();
        ended_ = false;
    }
    // The loads back on their own levels, the column's moments and factors
    // left as they stand: for a check that works them out afresh (a pressure
    // chain run again puts every load back on its own level) or that has
    // set them itself.
    void Drop() {
        if (!loads_.Moved()) return;
        loads_.Restore();
        ToeLoadsCountedAt = realToeLoads_;
        real_.clear();
        scaled_.clear();
        ended_ = false;
    }
    ~ScaledWallLoads() { Finish(); }

private:
    LoadsOnScaledLevels loads_;
    std::vector<LevelStability> real_, scaled_;
    int realToeLoads_ = 0;
    bool ended_ = false;
    bool scaledOnce_ = false;
};

// A level's factor about the prop from its moments, raising `largest` to
// it; a level whose disturbing moment is no more than `nil` has no factor
// (0) and keeps a token moment, so that what divides by it later is safe.
constexpr Single kTokenMoment = 0.001f;
void SetLevelFos(LevelResultRecord& r, Single& largest, Single nil) {
    if (std::fabs(r.DisturbingMoment) <= nil) {
        r.DisturbingMoment = kTokenMoment;
        r.LevelFos = 0;
    } else {
        r.LevelFos = r.RestoringMoment / r.DisturbingMoment;
        if (r.LevelFos > largest) largest = r.LevelFos;
    }
}

// Whether SetLevelFos found the level's disturbing moment nil (no factor, the
// token moment).
bool DisturbingNil(const LevelResultRecord& r) { return r.LevelFos == 0 && r.DisturbingMoment == kTokenMoment; }

// Moments about level m of the slices above it and the loads on them: md
// what pushes the wall out, mr what holds it.
void MomentsAboutLevel(int m, float& md, float& mr) {
    const float lm = LevelOf(m);
    for (int k = 1; k <= m - 1; ++k) {
        const LevelResultRecord& r = StageLevel(k);
        const float d = LevelOf(k) - lm;
        const float h = r.SliceHeight;
        const float a = d - h / 2;
        const float b = a - h / 6;
        md += a * r.DisturbingForceRect + b * r.DisturbingForceTri + d * r.HorizontalLoad + CoupleAt(k);
        mr += a * r.RestoringForceRect + b * r.RestoringForceTri;
    }
}

// The forces and moments about level l of everything above it, the loads
// at level l itself included (they lie above every trial point below it),
// summed in the precision T: single for the stepped search, whose steps the
// required toe follows, double for the root inside its last step.
template <class T>
struct MomentsAbove {
    T force = 0, holding = 0, momD = 0, momR = 0;
};

template <class T>
MomentsAbove<T> SumMomentsAbove(int l) {
    MomentsAbove<T> s;
    for (int k = 1; k <= l - 1; ++k) {
        const LevelResultRecord& r = StageLevel(k);
        s.force += static_cast<T>(r.DisturbingForceRect) + r.DisturbingForceTri + r.HorizontalLoad;
        s.holding += static_cast<T>(r.RestoringForceRect) + r.RestoringForceTri;
        const T d = static_cast<T>(LevelOf(k)) - LevelOf(l);
        const T h = r.SliceHeight;
        const T a = d - h / 2;
        const T b = a - h / 6;
        s.momD += a * r.DisturbingForceRect + b * r.DisturbingForceTri + d * r.HorizontalLoad + CoupleAt(k);
        s.momR += a * r.RestoringForceRect + b * r.RestoringForceTri;
    }
    s.force += StageLevel(l).HorizontalLoad;
    s.momD += CoupleAt(l);
    return s;
}

// Depth search of a cantilever from level l: moments about the trial point
// of everything above it (the pressures of level l carried on linearly).
DepthResult CantileverDepthSearch(int l, Single target) {
    const MomentsAbove<float> f = SumMomentsAbove<float>(l);
    const float G = f.force, H = f.holding, momD = f.momD, momR = f.momR;
    Single pD, gD, pR, gR;
    SliceGradients(l, pD, gD, pR, gR);
    // The moments count a load or couple at level l as acting above every
    // trial point: above level l they are not those of the wall (a couple
    // there that holds the wall back would read a crossing high above it,
    // where it does not act), so the fine pass goes back up no higher than
    // level l.
    const bool loadAtStart = StageLevel(l).HorizontalLoad != 0 || StageLevel(l).MomentLoad != 0;
    DepthResult res =
        TwoPassSearch(l, target, true, false, FactorRule::Cantilever, [&](double yd, double& md, double& mr) {
            const float y = static_cast<float>(yd);
            const float y2 = y * y;
            const float y3 = y2 * y;
            const float MD = momD + G * y + pD * y2 / 2 + gD * y3 / 6;
            const float MR = momR + H * y + pR * y2 / 2 + gR * y3 / 6;
            md = MD;
            mr = MR;
        }, loadAtStart);
    if (!res.found) return res;
    // The same moments in double precision, summed afresh, for the root
    // inside the last step.
    const MomentsAbove<double> d = SumMomentsAbove<double>(l);
    const double g = d.force, hh = d.holding, mD = d.momD, mR = d.momR;
    res.root = RootInStep(res.y, res.yStands, target, FactorRule::Cantilever, [&](double y, double& md, double& mr) {
        md = mD + g * y + pD * y * y / 2 + gD * y * y * y / 6;
        mr = mR + hh * y + pR * y * y / 2 + gR * y * y * y / 6;
    });
    return res;
}

// While the end of a wall whose toe turns back is sought (see
// RevisedEndCountingLoadsBelow): by level, what the loads below each level
// add to its restoring moment. Empty otherwise.
std::vector<double> LoadsBelowCounted;

// Depth search about the prop from level a. With `exchanged` the two sides
// swap roles below the prop (low-propped walls). With `quotientOnly` a
// trial point's factor is the quotient of its moments as it is: where the
// disturbing moment is negative the wall turns towards the retained soil, and
// the point does not hold it out with any factor.
DepthResult ProppedDepthSearch(int a, Single target, bool exchanged, bool quotientOnly = false) {
    Single pD, gD, pR, gR;
    SliceGradients(a, pD, gD, pR, gR);
    const LevelResultRecord& ra = StageLevel(a);
    const double da = static_cast<double>(LowestPropLevel) - LevelOf(a);
    // A load at level a acts above every trial point below it.
    double loadD = 0, loadR = 0;
    const Single couple = a == ToeLoadsCountedAt ? 0.0f : CoupleAt(a);
    const Single atStart = a == ToeLoadsCountedAt ? 0.0f : ra.HorizontalLoad;
    if (!exchanged) {
        loadD = da * atStart - couple;
    } else if (da >= 0) {
        loadR = da * atStart;
        AddExchangedCouple(couple, loadD);
    } else {
        // Above the prop the two sides keep their roles but the lever arms
        // change sign: the moment a load turns the wall by is the negative
        // of what it adds below the prop.
        loadD = -da * atStart;
        AddExchangedCouple(couple, loadD);
    }
    const double baseD = ra.DisturbingMoment + loadD;
    double baseR = ra.RestoringMoment + loadR;
    // Inside the slice the loads at level a act above the point: what the
    // loads below count there is that of the level below.
    if (exchanged && std::size_t(a + 1) < LoadsBelowCounted.size())
        baseR += LoadsBelowCounted[std::size_t(a + 1)] - LoadsBelowCounted[std::size_t(a)];
    const FactorRule rule = exchanged || quotientOnly ? FactorRule::Quotient : FactorRule::AboutProp;
    // The moments below count a load or couple at level a as acting above
    // every trial point; above level a they are not those of the wall, and
    // carried on upwards they read a factor from the pressures of a slice
    // that is not there. Where the slice below
    // is a couple's 2 mm one its gradient (over a height that single
    // precision rounds differently at every datum) decides where the search
    // stops. The crossing lies no higher than that level.
    const bool loadAtStart = ra.HorizontalLoad != 0 || ra.MomentLoad != 0;
    auto moments = [&](double y, double& md, double& mr) {
        const double V = da + y / 2;
        const double W = V + y / 6;
        const double onD = V * pD * y + W * gD * y * y / 2;
        const double onR = V * pR * y + W * gR * y * y / 2;
        if (!exchanged) {
            md = baseD + onD;
            mr = baseR + onR;
        } else {
            mr = baseR + onD;
            md = baseD + onR;
        }
    };
    DepthResult res = TwoPassSearch(a, target, false, true, rule, moments, loadAtStart);
    if (res.found) res.root = RootInStep(res.y, res.yStands, target, rule, moments);
    return res;
}

// The slice in which the factor of safety comes up through a target for
// the last time: the stage stands from the level below it down to the toe.
// `top` is the first level whose factor is known (the dredge of a cantilever,
// the prop of a propped wall), `toe` the last level at or above the wall's
// toe, `stands(i)` whether the factor at level i reaches the target. Where
// the factor rises, dips and rises again, the level sought is the one below
// which the stage stands, not the first the walk from the top meets. The
// cases in `order` are tried in turn:
//  - AtToe: the toe stands; walk up to the first level that does not;
//  - BelowToe: the first level below the toe at which the factor comes up
//    through the target (a wall too short for it);
//  - AboveToe: the toe does not stand, a level above it does; the lowest
//    level from which the factor stays at the target down to that one.
// -1 when none applies.
enum class Crossing { AtToe, BelowToe, AboveToe };

template <class Stands>
int WalkToCrossing(int top, int toe, std::initializer_list<Crossing> order, Stands stands) {
    const int n = CalcLevelCount;
    top = std::clamp(top, 1, n);
    toe = std::clamp(toe, top, n);
    for (Crossing c : order) {
        int a = toe;
        switch (c) {
            case Crossing::AtToe:
                if (!stands(toe)) break;
                while (a > top && stands(a)) --a;
                return a;
            case Crossing::BelowToe:
                if (stands(toe)) break;
                while (a + 1 <= n && !stands(a + 1)) ++a;
                if (a + 1 <= n) return a;
                break;
            case Crossing::AboveToe:
                if (stands(toe)) break;
                while (a > top && !stands(a)) --a;
                if (a == top) break;
                while (a > top && stands(a)) --a;
                return a;
        }
    }
    return -1;
}

// The last calculation level at or above `level`.
int LastLevelAtOrAbove(Single level) {
    int idx = 1;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (LevelOf(i) >= level) idx = i;
    return idx;
}

// The level at which the factor reaches the target in the slice below level
// a: the depth search, or failing it (a search that cannot follow a slice of
// no height, or one whose pressures the levels below do not carry on) the
// level below, the first known to stand. NaN when neither.
// The fallback needs a crossing between two known factors (a below the first
// level whose factor is known) read from the pressures the search uses (not
// factored for the wall forces since).
// With `atRoot` the level is where the factor is the target itself, not the
// first trial point at which it is reached, where the search finds it.
//
// With `onDredgeGrid` (a required toe) the level is the first point at or
// below the root on a grid of the search's fine step counted from the dredge,
// as the steps of a search from the dredge find it: a search from some other
// level counts its steps from there, and a level a later stage puts in
// below the dredge (where the walk then starts) moved the required toe of an
// earlier stage by up to a step.
template <class Search, class Stands>
double CrossingLevel(int a, int top, Search search, Stands stands, bool atRoot = false, bool onDredgeGrid = false) {
    if (a < 1) return std::nan("");
    // A level that stands more than once (the dredge in two soils, a scaled
    // level on an existing one) bounds slices of no height: the search starts
    // from its last copy, which carries the pressures of the slice below it.
    // The copies above it carry those of the soil above, and a search from
    // them meets nothing it can follow.
    int from = a;
    while (from < CalcLevelCount && LevelOf(from + 1) == LevelOf(from)) ++from;
    const DepthResult dr = search(from);
    // A load or couple on the toe that makes the wall stand there, where the
    // slice above it does not: the factor comes up through the target at the
    // toe itself, by the load, not in soil below the wall that the search
    // carries its pressures on into.
    if (from + 1 == ToeLoadsCountedAt && stands(from + 1)) {
        const double toe = LevelOf(from + 1);
        double found = std::nan("");
        if (dr.found)
            found = static_cast<double>(LevelOf(from)) -
                    (atRoot && std::isfinite(dr.root) ? dr.root : dr.y + FineStep);
        if (!(found >= toe)) return toe;
    }
    if (dr.found && atRoot && std::isfinite(dr.root)) return static_cast<double>(LevelOf(from)) - dr.root;
    if (dr.found && onDredgeGrid && std::isfinite(dr.root)) {
        const int di = DredgeLevelIndex;
        const double D = di >= 1 && di <= CalcLevelCount ? static_cast<double>(LevelOf(di))
                                                         : static_cast<double>(Stages.at(CurrentStage).PassiveSurfaceLevel);
        const double fine = SearchResolution();
        const double root = static_cast<double>(LevelOf(from)) - dr.root;
        return D - std::ceil((D - root) / fine - 1e-6) * fine;
    }
    if (dr.found) return static_cast<double>(LevelOf(from)) - dr.y - FineStep;
    if (a > top && AppliedPassiveFactor == 1.0f && a + 1 <= CalcLevelCount && !stands(a) && stands(a + 1))
        return LevelOf(a + 1);
    // The factor reaches the target at the dredge itself and at the level
    // below it, from which the walk found the wall standing: the wall needs
    // no embedment for it, and the level sought is the dredge (what pushes
    // the wall above it is held there).
    if (dr.standsAtStart && LevelOf(a) >= Stages.at(CurrentStage).PassiveSurfaceLevel && a + 1 <= CalcLevelCount &&
        stands(a + 1))
        return LevelOf(a);
    return std::nan("");
}

// A cantilever whose factor of safety is 1 or more at the dredge itself: the
// level of moment equilibrium, the toe of its wall model, lies at or above
// the dredge. Walking up from the dredge, it is in the first slice in which
// the moment about the level of what pushes the wall above it turns from
// none or less than what holds it (water in the excavation pushing back, a
// load towards the retained soil) to more: there the wall turns about the
// level of equilibrium of the free earth method, and everything above it is
// in the model.
struct BalanceAboveDredge {
    bool atDredge = false;  // the factor is 1 or more at the dredge
    double level = 0;       // the level of equilibrium above it; NaN when
                            // nothing pushes the wall out above the dredge
                            // (it stands about every level above it too)
};

BalanceAboveDredge CantileverBalanceAboveDredge() {
    BalanceAboveDredge res;
    res.level = std::nan("");
    const int d = DredgeLevelIndex;
    if (d < 1 || d >= CalcLevelCount) return res;
    int from = d;
    while (from < CalcLevelCount && LevelOf(from + 1) == LevelOf(from)) ++from;
    // The search from the dredge carries its pressures on above it too: a
    // crossing it finds there, or none at all, says only that the factor is
    // 1 or more at the dredge.
    const DepthResult below = CantileverDepthSearch(from, 1.0f);
    res.atDredge = (below.found ? below.y < 0 : below.standsAtStart) && StageLevel(from + 1).LevelFos >= 1.0f;
    if (!res.atDredge) return res;
    float heldStub = -1;  // the moment of the stub a load below holds (see below)
    for (int m = d - 1; m >= 1; --m) {
        float md = 0, mr = 0;
        MomentsAboutLevel(m, md, mr);
        const bool standsHere = !(md > 0) || mr / md >= 1.0f;
        if (standsHere || md <= heldStub) continue;
        // The factor comes up through 1 in the slice below level m.
        const DepthResult dr = CantileverDepthSearch(m, 1.0f);
        // A load or couple at level m that turns the wall back just below
        // it, where what pushes it out is only a stub of wall above the load
        // (a load a millimetre under the wall top or the ground), whose
        // moment about it is next to nothing: the search cannot tell the
        // level it finds from the load's own. The load holds that stub;
        // below the load nothing turns the wall out, as with the load at the
        // top itself. The walk goes on up, past every level inside the stub:
        // about each, what lies above it turns the wall by no more than the
        // stub's whole moment about the load. (A wall above the load that
        // turns it out by more is no stub: it turns about the load.)
        // (A load on the upper copy of a doubled level, the wall top under
        // a fill above it, is at level m too.)
        bool loadHere = false;
        for (int k = m; k >= 1 && LevelOf(k) == LevelOf(m); --k)
            loadHere = loadHere || StageLevel(k).HorizontalLoad != 0 || StageLevel(k).MomentLoad != 0;
        constexpr float kStubMoment = 0.01f;  // kNm/m, a rounding
        if (loadHere && md <= kStubMoment &&
            ((dr.found && (std::isfinite(dr.root) ? dr.root : std::max(dr.y, 0.0) + FineStep) <= FineStep * 1.001) ||
             (!dr.found && dr.standsAtStart))) {
            heldStub = std::max(heldStub, md);
            continue;
        }
        // (The fine pass steps back up in single precision: where it ends at
        // the starting level itself y reads a few 1e-9 below nought.)
        if (dr.found && dr.y > -0.5 * SearchResolution()) {
            const double level =
                static_cast<double>(LevelOf(m)) - (std::isfinite(dr.root) ? dr.root : dr.y + FineStep);
            res.level = std::max(level, static_cast<double>(LevelOf(m + 1)));
        } else {
            res.level = LevelOf(m + 1);
        }
        return res;
    }
    return res;
}

void WarnRequiredToeNotDetermined() {
    if (!GivesFactorWarnings()) return;
    AppendWarning("In construction stage " + StageText() +
                  " the toe level required to achieve the desired stability factor could not be determined.");
}

void WarnFosOneNotDetermined() {
    if (!GivesForcesWarnings()) return;
    AppendWarning("In construction stage " + StageText() +
                  " the level at which the stability factor is 1 could not be determined.");
}

Single DredgeLevel() {
    const int d = DredgeLevelIndex;
    if (d >= 1 && d <= CalcLevelCount) return LevelOf(d);
    return Stages.at(CurrentStage).PassiveSurfaceLevel;
}

void RecordFactorApplied() {
    RecordStagePressureMode(CurrentStageOrdinal, AppliedPassiveFactor, RecordedLowProp(CurrentStageOrdinal));
}

}  // namespace


// ---------------------------------------------------------------------------
namespace {

// The difference of pressures that push and hold at a level, where what is
// left of them is no more than the rounding of their sizes nil: the same
// water on both sides of the wall, worked out along two paths (a crack's
// water and the water table's), comes out a digit apart in single
// precision, and which way that digit falls depends on the datum of the
// levels. Left as it is, a nett of a rounding turned the wall about a prop
// (a factor read from a disturbing moment of a rounding) and moved its level
// of a factor of 1, so that the results changed with the datum.
Single PressureDifference(Single push, Single hold, Single size) {
    const Single d = push - hold;
    return std::fabs(d) <= 1e-5f * size ? 0.0f : d;
}

}  // namespace

void CalcStabilityPressures(Flag warn) {
    const StageRecord& st = Stages.at(CurrentStage);
    const Single dredge = st.PassiveSurfaceLevel;

    // 1. Dredge level: the first level equal to it (every dredge is a level);
    //    failing that, the first level at or below it.
    {
        int found = 0;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (LevelOf(i) == dredge) { found = i; break; }
        if (found == 0) {
            for (int i = 1; i <= CalcLevelCount; ++i)
                if (LevelOf(i) <= dredge) { found = i; break; }
            if (found == 0) found = CalcLevelCount;
        }
        DredgeLevelIndex = static_cast<Integer>(found);
    }

    // 2. Nett pressure and its largest value at or below the dredge, and
    //    its largest value above the dredge down to the dredge itself (every
    //    level at the dredge level counts).
    Single maxNet = 0;
    Single maxAbove = 0;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        LevelResultRecord& r = StageLevel(i);
        r.NetPressure = PressureDifference(r.ActivePressure + r.ActiveWater, r.PassivePressure + r.PassiveWater,
                                           std::fabs(r.ActivePressure) + std::fabs(r.ActiveWater) +
                                               std::fabs(r.PassivePressure) + std::fabs(r.PassiveWater));
        if (i >= DredgeLevelIndex && r.NetPressure > maxNet) maxNet = r.NetPressure;
        if ((i <= DredgeLevelIndex || LevelOf(i) >= dredge) && r.NetPressure > maxAbove) maxAbove = r.NetPressure;
    }
    StageResults.at(CurrentStageOrdinal).MaxNetPressure = maxNet;
    StageResults.at(CurrentStageOrdinal).MaxLaggingPressure = maxAbove;

    // 3. Disturbing and restoring pressures.
    bool undrained = false;
    bool negativeAvailable = false;
    std::vector<int> negativeLevels;  // where, for the warning
    int method = AnalysisOptions.StabilityMethod;
    if (method != 1 && method != 2) method = 3;  // the default method for anything else

    if (IsSet(LowPropMode) || method == 1) {
        for (int i = 1; i <= CalcLevelCount; ++i) {
            LevelResultRecord& r = StageLevel(i);
            r.DisturbingPressure = PressureDifference(r.ActivePressure + r.ActiveWater, r.PassiveWater,
                                                      std::fabs(r.ActivePressure) + std::fabs(r.ActiveWater) +
                                                          std::fabs(r.PassiveWater));
            r.RestoringPressure = r.PassivePressure;
        }
        if (!IsSet(LowPropMode)) {
            const int soils = std::min<int>(ProjectHeader.SoilCount, 25);
            for (int s = 1; s <= soils; ++s)
                if (!IsSet(FactoredSoils.at(s).PassiveDrained)) undrained = true;
        }
    } else if (method == 2) {
        // Zero crossings of the nett pressure become levels.
        int j = 1;
        while (j < CalcLevelCount) {
            const Single p1 = StageLevel(j).NetPressure;
            const Single p2 = StageLevel(j + 1).NetPressure;
            if ((p1 > 0 && p2 < 0) || (p1 < 0 && p2 > 0)) {
                const Single lj = LevelOf(j);
                const Single lk = LevelOf(j + 1);
                const Single z = lj - p1 / (p1 - p2) * (lj - lk);
                if (lj - z > 0.001f && z - lk > 0.001f) {
                    InsertLevel = z;
                    InsertCalcLevel();
                }
                j += 2;
            } else {
                j += 1;
            }
        }
        for (int i = 1; i <= CalcLevelCount; ++i) {
            LevelResultRecord& r = StageLevel(i);
            if (r.NetPressure > 0) {
                r.DisturbingPressure = r.NetPressure;
                r.RestoringPressure = 0;
            } else {
                r.RestoringPressure = -r.NetPressure;
                r.DisturbingPressure = 0;
            }
        }
    } else {
        // The active pressure held below the dredge is the one of the soil
        // at the dredge: where the dredge level stands twice on a wall whose
        // top is above the ground (a surcharged ground 1 cm below the top of
        // an undug wall), the upper copy, with no soil on the active side,
        // ends the bare wall above the dredge and belongs with it.
        int di = DredgeLevelIndex;
        while (di < CalcLevelCount && LevelOf(di + 1) == LevelOf(di) && StageLevel(di).ActiveSoil == 0) ++di;
        const Single pa0 = StageLevel(di).ActivePressure;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            LevelResultRecord& r = StageLevel(i);
            if (i < di) {
                r.DisturbingPressure = PressureDifference(r.ActivePressure + r.ActiveWater, r.PassiveWater,
                                                          std::fabs(r.ActivePressure) + std::fabs(r.ActiveWater) +
                                                              std::fabs(r.PassiveWater));
                r.RestoringPressure = 0;
            } else {
                r.DisturbingPressure = PressureDifference(pa0 + r.ActiveWater, r.PassiveWater,
                                                          std::fabs(pa0) + std::fabs(r.ActiveWater) +
                                                              std::fabs(r.PassiveWater));
                r.RestoringPressure = r.PassivePressure - r.ActivePressure + pa0;
                if (r.RestoringPressure < -1.0f) {
                    negativeAvailable = true;
                    negativeLevels.push_back(i);
                }
            }
        }
    }

    // 4. Slice forces.
    for (int i = 1; i <= CalcLevelCount - 1; ++i) {
        LevelResultRecord& r = StageLevel(i);
        const LevelResultRecord& n = StageLevel(i + 1);
        const Single h = LevelOf(i) - LevelOf(i + 1);
        r.SliceHeight = h;
        r.NetForceRect = r.NetPressure * h;
        r.NetForceTri = (n.NetPressure - r.NetPressure) * h / 2;
        r.DisturbingForceRect = r.DisturbingPressure * h;
        r.DisturbingForceTri = (n.DisturbingPressure - r.DisturbingPressure) * h / 2;
        r.RestoringForceRect = r.RestoringPressure * h;
        r.RestoringForceTri = (n.RestoringPressure - r.RestoringPressure) * h / 2;
    }

    // 5. Warnings, once per analysis.
    if (!IsSet(warn)) return;
    if (undrained && !IsSet(GrossWarningShown)) {
        AppendWarning(
            "Stability factors based on gross passive soil pressures may not be appropriate for undrained soils.");
        GrossWarningShown = kTrue;
    }
    if (negativeAvailable && AppliedPassiveFactor == 1.0f && !IsSet(NetPassiveWarningShown)) {
        AppendWarning("At one or more levels the nett available passive resistance is negative: in construction stage " +
                      StageText() + ", " + LevelRunsText(negativeLevels) + ".");
        NetPassiveWarningShown = kTrue;
    }
}

namespace {

// A wall must reach what it carries: a wall cut above the lowest horizontal
// load or couple of its stage carries no such load, and the check that found
// its required toe counted that load on a wall that reaches it. So the
// required toe of a stage is no higher than that load's own level (a load on
// the toe gives the toe itself); the factor of safety is the check's.
// (Loads below the last calculation level are not applied to the stage.)
void RequiredToeReachesItsLoads() {
    StageResultRecord& res = StageResults.at(CurrentStageOrdinal);
    if (res.RequiredToeLevel == kNotDetermined || CalcLevelCount < 1) return;
    const Single last = LevelOf(CalcLevelCount);
    for (int j = 1; j <= LoadCount && j <= kMaxLoads; ++j) {
        const LoadRecord& ld = Loads[std::size_t(j)];
        if ((ld.LoadType != 7 && ld.LoadType != 8) || ld.Stage > CurrentStage || ld.Load == 0) continue;
        if (ld.Level < last) continue;
        if (ld.Level < res.RequiredToeLevel) res.RequiredToeLevel = ld.Level;
    }
}

void CantileverStability();
void ProppedStability();

}  // namespace

void CalcCantileverStability() {
    CantileverStability();
    RequiredToeReachesItsLoads();
}

void CalcProppedStability() {
    ProppedStability();
    RequiredToeReachesItsLoads();
}

namespace {

void CantileverStability() {
    const StageRecord& st = Stages.at(CurrentStage);
    StageResultRecord& res = StageResults.at(CurrentStageOrdinal);
    // The level of a factor of 1 is the marker until the check finds one:
    // the row's default 0 is also a real level, and a wall that nothing
    // disturbs, or whose check finds no such level, has none to report.
    res.FosOneToeLevel = kNotDetermined;
    const Single F = EmbedmentFactor();
    const Single required = AnalysisOptions.RequiredFos;
    const int n = CalcLevelCount;
    RecordStagePressureMode(CurrentStageOrdinal, 1.0f, false);
    RecordHeldToe(CurrentStageOrdinal, false);
    RecordKickOut(CurrentStageOrdinal, {});

    // 1. Anything disturbing? A load or a moment on the wall, at any level
    // (the top one too) and of either sense, always is: its forces are found
    // by the wall model, never left out as those of a wall nothing disturbs.
    const bool loaded = StageHasWallLoad(CurrentStageOrdinal);
    // So is a push back towards the retained soil above the dredge: the
    // wall carries it, though nothing turns it out.
    const bool pushedBack = PushedBackAboveDredge();
    bool disturbed = loaded || pushedBack;
    // Pressures that balance but for the last bits of their rounding (the
    // same water on both sides, worked out along two paths) push nothing:
    // otherwise whether the wall is disturbed at all would turn on the datum.
    // The top level counts too: a push there (a surcharge on the ground at
    // the top of the wall) acts over the slice below it, whether or not
    // another stage has put a level close under it.
    for (int m = 1; m <= n && !disturbed; ++m) {
        const LevelResultRecord& r = StageLevel(m);
        const Single rounding = 1e-5f * (std::fabs(r.ActivePressure) + std::fabs(r.ActiveWater) +
                                         std::fabs(r.PassivePressure) + std::fabs(r.PassiveWater));
        if (r.DisturbingPressure > r.RestoringPressure + rounding) disturbed = true;
    }
    ToeLoadsCountedAt = 0;
    // 2. Nothing disturbs.
    if (!disturbed) {
        for (int m = 2; m <= n; ++m) StageLevel(m).LevelFos = kNothingDisturbs;
        res.Fos = kNothingDisturbs;
        res.RequiredToeLevel = st.PassiveSurfaceLevel;
        return;
    }

    // 3. Moments about every level below the dredge, of everything above it
    // (at a loaded toe, its own loads too).
    ToeLoadsCountedAt = LoadedToeLevel();
    auto takeMoments = [&] {
        for (int m = DredgeLevelIndex + 1; m <= n; ++m) {
            float md = 0, mr = 0;
            MomentsAboutLevel(m, md, mr);
            if (m == ToeLoadsCountedAt) md += CoupleAt(m);
            LevelResultRecord& r = StageLevel(m);
            r.DisturbingMoment = md;
            r.RestoringMoment = mr;
            r.LevelFos = md > 0 ? mr / md : kNothingDisturbs;
        }
    };
    takeMoments();
    // The factor and the required toe of the wall embedded d / F, with its
    // loads on the scaled levels that stand for theirs.
    ScaledWallLoads scaledWall;
    scaledWall.Begin();
    if (scaledWall.Active()) takeMoments();
    res.Fos = StageFosAtToe(F);
    // A factor above 100 at the toe and of at least 1 at every level below
    // the dredge: what disturbs the wall is next to nothing beside what
    // restores it, and it needs no embedment to stand.
    bool barelyDisturbed = res.Fos > 100 && res.Fos != kNotDetermined && !pushedBack;
    for (int m = DredgeLevelIndex + 1; m <= n && barelyDisturbed; ++m)
        if (!(StageLevel(m).LevelFos >= 1)) barelyDisturbed = false;

    // Nothing above the dredge pushes the wall (no load, a nett pressure of a
    // rounding at most), and below it nothing turns the wall about any level
    // but a moment of next to nothing where the restoring moment is as small:
    // a wall that nothing disturbs, however the pressures at the dredge round
    // (step 4 decides, once it knows the required toe).
    const bool nextToNothing = res.Fos > 100 && res.Fos != kNotDetermined && NextToNothingDisturbs();

    // 4. Required toe level: where the factor comes up through the required
    // value for the last time above the toe (the toe scaled by the embedment
    // factor), or, the toe short of it, the first time below.
    const Single D = DredgeLevel();
    bool requiredToeMissed = false;
    auto stands = [&](int i) { return StageLevel(i).LevelFos >= required; };
    const Single scaledToe = F == 1.0f ? st.ToeLevel : D - (D - st.ToeLevel) / F;
    const int toeIndex = LastLevelAtOrAbove(scaledToe);
    // The wall is 5 m or more short of the required factor only when no
    // level below the dredge reaches it. The factor need not rise steadily
    // with depth: in clay, where the active pressure gains on the passive one
    // below the water, it may reach the required value a little below the
    // dredge and fall below it again further down, and the toe is then found
    // where the factor is reached, not said to lie 5 m below the wall.
    bool reachedSomewhere = false;
    for (int m = DredgeLevelIndex + 1; m <= n && !reachedSomewhere; ++m) reachedSomewhere = stands(m);
    // (A factor at the last level that is not a number says nothing either
    // way: the search below reports the toe as not determined.)
    if (!reachedSomewhere && required > StageLevel(n).LevelFos) {
        AppendWarning("In construction stage " + StageText() +
                      " the toe level of pile is at least 5m above the level required to achieve the desired stability factor.");
        res.RequiredToeLevel = kNotDetermined;
    } else {
        const int l = WalkToCrossing(DredgeLevelIndex, toeIndex,
                                     {Crossing::AtToe, Crossing::BelowToe, Crossing::AboveToe}, stands);
        const double t =
            CrossingLevel(l, DredgeLevelIndex, [&](int a) { return CantileverDepthSearch(a, required); }, stands,
                          false, true);
        if (!std::isnan(t)) {
            // The search carries the pressures at the dredge on above it; a
            // toe it finds there is the dredge: no embedment is needed.
            const Single toe = std::min(static_cast<Single>(t), D);
            res.RequiredToeLevel = D - (D - toe) * F;
            // What next to nothing disturbs needs no embedment: the wall is
            // one that nothing disturbs, unless that next to nothing asks for
            // embedment below the dredge by more than the search can tell
            // from none (a push just above the dredge that the soil below
            // holds only some way down, between two levels).
            if (nextToNothing && D - toe <= 1.5f * SearchResolution()) {
                for (int m = 2; m <= n; ++m) StageLevel(m).LevelFos = kNothingDisturbs;
                res.Fos = kNothingDisturbs;
                res.RequiredToeLevel = st.PassiveSurfaceLevel;
                return;
            }
        } else {
            res.RequiredToeLevel = kNotDetermined;
            // A wall next to nothing disturbs may turn out to be one that
            // nothing disturbs (step 6), which has a required toe level.
            if (barelyDisturbed || nextToNothing)
                requiredToeMissed = true;
            else
                WarnRequiredToeNotDetermined();
        }
    }

    // The level of a factor of 1 is the real wall's.
    scaledWall.End();

    // 5. Passive pressures factored for the wall forces.
    FactorPassiveForForces();
    RecordFactorApplied();

    // 6. Toe level at a factor of safety of 1: the last level above the toe
    // at which the factor comes up through 1. A wall whose factor reaches 1
    // at no level down to its toe cannot stand.
    // A level whose factor is 1 within the rounding of its single-precision
    // moments (a few units in the last place) is in equilibrium there: it
    // stands. Read strictly, a load or couple put exactly on that level, or
    // a level put in far above it that only changes the last digits of the
    // sums, would decide whether the crossing lies in the slice above it or
    // in the 2 mm slice below, down to the load's joint.
    auto standsOne = [&](int i) { return StageLevel(i).LevelFos >= 1.0f - 1e-6f; };
    const int j = WalkToCrossing(DredgeLevelIndex, LastLevelAtOrAbove(st.ToeLevel),
                                 {Crossing::AtToe, Crossing::AboveToe}, standsOne);
    if (j < 0) {
        AppendWarning("In construction stage " + StageText() + " no solution was found for the stability check (FOS=1).");
        AnalysisFailed = kTrue;
        return;
    }
    // Where nothing pushes the wall out above a dredge at which it already
    // stands, a wall that next to nothing disturbs is one that nothing
    // disturbs (below); any other is held at the dredge, and its forces are
    // the statics of what acts on it above the dredge.
    double one = std::nan("");
    const BalanceAboveDredge above = j == DredgeLevelIndex ? CantileverBalanceAboveDredge() : BalanceAboveDredge{};
    const bool nothingByRule = (barelyDisturbed || nextToNothing) && AppliedPassiveFactor == 1.0f && !loaded;
    if (!above.atDredge)
        one = CrossingLevel(j, DredgeLevelIndex, [&](int a) { return CantileverDepthSearch(a, 1.0f); }, standsOne,
                            true);
    else if (!std::isnan(above.level))
        one = above.level;
    else if (!nothingByRule)
        one = LevelOf(DredgeLevelIndex);
    if (!std::isnan(one)) {
        if (requiredToeMissed) WarnRequiredToeNotDetermined();
        res.FosOneToeLevel = static_cast<Single>(one);
        return;
    }
    // Without a level of moment equilibrium there is no toe for the wall
    // model: a beam fixed at the real toe would turn the whole surplus of
    // passive resistance into a toe reaction. A wall that next to nothing
    // disturbs (whose passive pressures were left as they are, and with no
    // load on it) is a wall that nothing disturbs, with no forces; any other
    // has wall forces that are not determined.
    if (nothingByRule) {
        for (int m = 2; m <= n; ++m) StageLevel(m).LevelFos = kNothingDisturbs;
        res.Fos = kNothingDisturbs;
        res.RequiredToeLevel = st.PassiveSurfaceLevel;
        return;
    }
    if (requiredToeMissed) WarnRequiredToeNotDetermined();
    res.FosOneToeLevel = kNotDetermined;
    WarnFosOneNotDetermined();
}

}  // namespace

// ---------------------------------------------------------------------------
void UseSingleProp() {
    LowestPropLevel = ActiveProps.at(1).Level;
    LowestPropIndex = 1;
    CalcProppedStability();
}

namespace {

// Factors by level (`kept`, level and factor, in the list's order) put back
// on the stage's levels: each level takes the factor kept for it (a doubled
// level's copies in turn), and one the kept list has not, the factor of the
// slice it stands in, straight between its ends where both are factors (the
// one above where either is a marker).
void PutBackFactorsByLevel(const std::vector<std::pair<Single, Single>>& kept) {
    auto ordinary = [](Single f) { return f > 0.0f && f < kNothingDisturbs; };
    std::size_t j = 0;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const Single level = LevelOf(i);
        while (j < kept.size() && kept[j].first > level) ++j;
        if (j < kept.size() && kept[j].first == level) {
            StageLevel(i).LevelFos = kept[j++].second;
        } else if (j > 0 && j < kept.size()) {
            const auto& a = kept[j - 1];
            const auto& b = kept[j];
            StageLevel(i).LevelFos = ordinary(a.second) && ordinary(b.second)
                                         ? a.second + (b.second - a.second) * (a.first - level) / (a.first - b.first)
                                         : a.second;
        } else if (j > 0) {
            StageLevel(i).LevelFos = kept[j - 1].second;
        }
    }
}

}  // namespace

// With an embedment factor F the stage's factor and required toe are those
// of the wall embedded d / F where it is embedded d, but its forces are the
// real wall's, as they are without the factor: the model of a single prop's
// wall (the normal check's, held at the least factor of the soil in front,
// revised for a toe turned back, or a blend of them) is the real wall's own
// choice, read on its own moments down to its own toe. Taken from the scaled
// wall, which a shorter embedment turns back more often, the forces differed
// from the real wall's, and where the scaled wall went over from one model
// to another the prop's force leapt where the real wall's did not (158.4 ->
// 112.4 kN/m for a load 0.1 kN/m larger, 163.4 on the real wall). So the stage is
// checked again on the real wall, from its pressures as they stand before
// the check, with the passive pressures factored for the forces where the
// stage's own (scaled) factor calls for it; the stage keeps the scaled
// wall's factor, required toe and factors by level, and what its real wall
// turning out about the prop holds (RealWallKickOut). False, with nothing
// said, where the real wall's check finds no solution: the real wall cannot
// stand (its factor at its toe below 1, or nothing that holds it back), and
// it is for the forces to refuse the stage with the reason.
bool CheckTheRealWallForTheForces() {
    const int ord = CurrentStageOrdinal;
    StageResultRecord& res = StageResults.at(std::size_t(ord));
    const Single fos = res.Fos, requiredToe = res.RequiredToeLevel;
    // The scaled wall's factors by level, kept with their levels: the real
    // wall's pressures may cross nought where the scaled wall's list had no
    // level (the nett method puts a level there).
    std::vector<std::pair<Single, Single>> levelFos;
    for (int i = 1; i <= CalcLevelCount; ++i) levelFos.emplace_back(LevelOf(i), StageLevel(i).LevelFos);
    const KickOutMoments kickOut = RecordedKickOut(ord);
    struct Restore {
        Single embedment = AnalysisOptions.EmbedmentFos;
        ~Restore() { AnalysisOptions.EmbedmentFos = embedment; }
    } restore;
    const std::string warnings = AnalysisWarningLable;
    LowPropMode = kFalse;
    AppliedPassiveFactor = 1;
    ClearStageColumn(ord);
    RunPressureChain();
    AnalysisOptions.EmbedmentFos = 1;
    Work.StageFactorForTheForces = fos;
    UseSingleProp();
    if (IsSet(AnalysisFailed)) {
        AnalysisFailed = kFalse;
        AnalysisWarningLable = warnings;
        return false;
    }
    RecordKickOut(ord, kickOut);
    res.Fos = fos;
    res.RequiredToeLevel = requiredToe;
    PutBackFactorsByLevel(levelFos);
    return true;
}

void FindLowestProp() {
    const Single lowest = ActiveProps.at(ActivePropCount).Level;
    int idx = 0;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (LevelOf(i) == lowest) { idx = i; break; }
    if (idx == 0) {  // every prop is a level; should one not be, take the level just above it
        idx = 1;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (LevelOf(i) >= lowest) idx = i;
    }
    LowestPropIndex = static_cast<Integer>(idx);
    LowestPropLevel = LevelOf(idx);
    CalcProppedStability();
}

namespace {

// Lever arms about the prop of slice k.
struct Arms {
    double d, r, s;
};
Arms ArmsOf(int k) {
    Arms a;
    const double h = StageLevel(k).SliceHeight;
    a.d = static_cast<double>(LowestPropLevel) - LevelOf(k);
    a.r = a.d + h / 2;
    a.s = a.r + h / 6;
    return a;
}

// Whether the wall stands at level i with the target factor about the prop.
// Below the dredge and the prop, a level where the disturbing moment has
// turned negative while the restoring one is not (the excavated side pushes
// back harder than the retained side pushes) holds the wall with a factor of
// more than any target, however its quotient reads.
//
// With `quotientOnly` a level stands only where the moments about the prop
// turn the wall out and the quotient reaches the target: the normal free
// earth reading of a wall whose toe turns towards the retained soil, where
// the levels at which the moment still turns it back hold nothing out. Once
// the moments have turned the wall out at some level below the dredge, a
// level further down where they turn it back again (water in front pushing
// harder than the soil behind, deep down) holds it with more than any
// target, as it does in the normal reading: its negative quotient is no
// factor below the target, and a required toe is never read from it.
bool StandsAboutProp(int i, Single target, bool exchanged, bool quotientOnly = false) {
    const LevelResultRecord& r = StageLevel(i);
    // A disturbing moment within the rounding of nil (see SetLevelFos: no
    // factor, a token moment) turns the wall neither way: as where it has
    // turned back, nothing disturbs the wall there. Read as a factor of
    // nought, a level where the moment passes through nil broke off the walk
    // up from the toe, and a later stage's level put a centimetre away moved
    // an earlier stage's model from its level of a factor of 1 to far below.
    const bool nil = DisturbingNil(r);
    const bool turnedBack = r.DisturbingMoment < 0 || nil;
    if (quotientOnly) {
        if (r.DisturbingMoment > 0 && !nil) return r.LevelFos >= target;
        if (!(turnedBack && r.RestoringMoment >= 0)) return false;
        for (int j = std::max<int>(DredgeLevelIndex, LowestPropIndex) + 1; j < i; ++j)
            if (StageLevel(j).DisturbingMoment > 0) return true;
        return false;
    }
    if (r.LevelFos >= target) return true;
    if (exchanged) return false;
    const int below = std::max<int>(DredgeLevelIndex, LowestPropIndex);
    return i > below && turnedBack && r.RestoringMoment >= 0;
}

// Whether level i lies in a dip of the factor about a single prop that two
// actions make between them and nothing else: the levels from the one below
// an action down to the one on the next action do not stand, the first of
// them would without the upper action (a load or couple turning the wall
// out), and the level below the dip stands only by the lower action (one
// turning it back). A load and a couple at one level make no such dip;
// moved a millimetre apart, the one turning out above, the points between
// them count the one and not the other, and the dip is the order of two
// actions that stand nearly together, not soil that fails to hold the wall
// there: the wall's end is not pinned under it, and the forces stay those
// of the two meeting. Where the soil between them lifts the factor back to
// the target before the lower action does, the dip is the soil's, and the
// end goes under it as under any other.
template <class Stands>
bool DipBetweenActions(int i, Stands stands) {
    const int n = CalcLevelCount;
    if (ActivePropCount > 1 || i <= LowestPropIndex || i > n || stands(i)) return false;
    int lo = i, hi = i;
    while (lo - 1 > LowestPropIndex && !stands(lo - 1)) --lo;
    while (hi + 1 <= n && !stands(hi + 1)) ++hi;
    if (lo - 1 <= std::max<int>(DredgeLevelIndex, LowestPropIndex) || hi + 1 > n) return false;
    // The moment about the prop of the loads and couples recorded at level k.
    auto own = [](int k) {
        return (static_cast<double>(LowestPropLevel) - LevelOf(k)) * StageLevel(k).HorizontalLoad - CoupleAt(k);
    };
    const LevelResultRecord& first = StageLevel(lo);
    const LevelResultRecord& after = StageLevel(hi + 1);
    const double opens = own(lo - 1), closes = own(hi);
    return opens > 0 && closes < 0 && static_cast<double>(first.RestoringMoment) >= first.DisturbingMoment - opens &&
           static_cast<double>(after.RestoringMoment) < after.DisturbingMoment - closes;
}

// The level at which the factor about the prop comes up through the target
// for the last time: above the toe `toe` when the wall stands there, else
// the cases in `order`. NaN when there is none. With `bridgeActionDips` a
// dip that two actions make between them (see DipBetweenActions) counts as
// standing.
double ProppedCrossing(Single target, Single toe, bool exchanged, std::initializer_list<Crossing> order,
                       bool quotientOnly = false, bool atRoot = false, bool bridgeActionDips = false,
                       bool onDredgeGrid = false) {
    auto standsHere = [&](int i) { return StandsAboutProp(i, target, exchanged, quotientOnly); };
    auto stands = [&](int i) { return standsHere(i) || (bridgeActionDips && DipBetweenActions(i, standsHere)); };
    // The level sought lies below the prop: a wall model ending above it
    // would not reach the prop.
    int top = LowestPropIndex;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (LevelOf(i) == LowestPropLevel) {
            top = std::max<int>(top, i);
            break;
        }
    // A wall whose toe turns towards the retained soil is held by the soil
    // from the dredge down: above it the moments of the exchanged sides read
    // a factor from whatever turns the wall about the prop above the prop
    // (a sliver of water there is enough to make every level below it
    // stand), and a model ending there would leave out all that acts on the
    // wall down to the dredge.
    if (exchanged)
        for (int i = top; i <= CalcLevelCount; ++i)
            if (LevelOf(i) >= Stages.at(CurrentStage).PassiveSurfaceLevel) top = std::max(top, i);
    const int a = WalkToCrossing(top, LastLevelAtOrAbove(toe), order, stands);
    // A wall that its loads turn back about the prop at the dredge stands
    // from just below the dredge, where the soil in front begins to hold
    // it: the level sought is the dredge itself, not the next level there
    // happens to be, nor a step of a search whose factor starts from
    // nothing there.
    if (!exchanged && !quotientOnly && a >= 1 && a + 1 <= CalcLevelCount && stands(a + 1)) {
        int from = a;
        while (from < CalcLevelCount && LevelOf(from + 1) == LevelOf(from)) ++from;
        if (LevelOf(from) == Stages.at(CurrentStage).PassiveSurfaceLevel && from > LowestPropIndex &&
            StageLevel(from).DisturbingMoment < -1e-3f)
            return LevelOf(from);
    }
    return CrossingLevel(a, top, [&](int l) { return ProppedDepthSearch(l, target, exchanged, quotientOnly); },
                         stands, atRoot, onDredgeGrid);
}

// The required toe about the prop, without a word in the warning box: the
// level, or kNotDetermined with `shortBy5m` saying whether no level has the
// required factor at all (the wall is 5 m or more short of it).
Single RequiredToeAboutProp(Single u, bool exchanged, Single fos, bool& shortBy5m, bool quotientOnly = false,
                            bool* crossing = nullptr) {
    const Single required = AnalysisOptions.RequiredFos;
    const Single F = EmbedmentFactor();
    const Single dredge = Stages.at(CurrentStage).PassiveSurfaceLevel;
    const Single D = DredgeLevel();
    // Some level has the required factor (the largest quotient met reaches
    // it, a level below the dredge is turned back harder than out, or the
    // stage's own factor at the toe is that high): the required toe is not
    // 5 m below the wall, whatever the quotients read.
    bool reached = u >= required || (fos != kNotDetermined && fos >= required);
    for (int i = LowestPropIndex + 1; i <= CalcLevelCount && !reached; ++i)
        reached = StandsAboutProp(i, required, exchanged, quotientOnly);
    shortBy5m = !reached;
    if (!reached) return kNotDetermined;
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    const Single scaledToe = F == 1.0f ? toe : D - (D - toe) / F;
    const double level =
        ProppedCrossing(required, scaledToe, exchanged, {Crossing::AtToe, Crossing::BelowToe, Crossing::AboveToe},
                        quotientOnly, false, false, true);
    if (!std::isnan(level)) {
        if (crossing != nullptr) *crossing = true;
        Single t = static_cast<Single>(level);
        if (t > dredge) t = dredge;
        return D - (D - t) * F;
    }
    // No crossing to find, but the wall's own toe has the required factor:
    // that toe is enough.
    if (fos != kNotDetermined && fos >= required) return toe;
    return kNotDetermined;
}

// Why a propped stage has no required toe: no level has the required
// factor at all, or none could be found.
void WarnRequiredToeMissed(bool shortBy5m) {
    if (!GivesFactorWarnings()) return;
    if (shortBy5m)
        AppendWarning("In construction stage " + StageText() +
                      " the pile toe level is at least 5m above the level required to achieve the desired stability factor.");
    else
        WarnRequiredToeNotDetermined();
}

// True where the required toe is a level at which the factor comes up
// through the required one (not the toe read for want of one).
bool RequiredToeFromWalk(Single u, bool exchanged, bool quotientOnly = false) {
    StageResultRecord& res = StageResults.at(CurrentStageOrdinal);
    bool shortBy5m = false, crossing = false;
    res.RequiredToeLevel = RequiredToeAboutProp(u, exchanged, res.Fos, shortBy5m, quotientOnly, &crossing);
    if (shortBy5m || res.RequiredToeLevel == kNotDetermined) WarnRequiredToeMissed(shortBy5m);
    return crossing;
}

// Whether the soil below the dredge, down to the wall's toe, holds what
// pushes the wall out there (the retained side's earth and water less the
// water in front) with the earth pressure in front of it: the resultant of
// what pushes is no more than that of the resistance, nor its moment about
// the lowest frame. The soil in front is a resistance, mobilised only as far
// as what pushes needs; what pushes the wall back towards the retained soil
// is met by that soil, which gives more than its active pressure as the wall
// moves into it. Where this holds, the soil below the dredge carries its own
// pressures, and a wall held by several frames is a beam on its frames,
// pinned at the dredge, loaded by what acts above it.
bool SoilBelowDredgeHoldsWhatPushes() {
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    auto push = [](const LevelResultRecord& r) {
        return static_cast<double>(r.ActivePressure) + r.ActiveWater - r.PassiveWater;
    };
    double pushForce = 0, holdForce = 0, pushMoment = 0, holdMoment = 0, size = 0, momentSize = 0;
    for (int k = std::max<int>(DredgeLevelIndex, 1); k < CalcLevelCount && LevelOf(k + 1) >= toe; ++k) {
        const LevelResultRecord& a = StageLevel(k);
        const LevelResultRecord& b = StageLevel(k + 1);
        const double h = static_cast<double>(LevelOf(k)) - LevelOf(k + 1);
        if (!(h > 0)) continue;
        // Each slice as a rectangle at mid-height and a triangle two thirds down.
        const double d = static_cast<double>(LowestPropLevel) - LevelOf(k);
        const double r = d + h / 2, t = r + h / 6;
        const double pr = push(a) * h, pt = (push(b) - push(a)) * h / 2;
        const double hr = static_cast<double>(a.PassivePressure) * h, ht = (b.PassivePressure - a.PassivePressure) * h / 2.0;
        pushForce += pr + pt;
        holdForce += hr + ht;
        pushMoment += r * pr + t * pt;
        holdMoment += r * hr + t * ht;
        size += std::fabs(pr) + std::fabs(pt) + std::fabs(hr) + std::fabs(ht);
        momentSize += std::fabs(r * pr) + std::fabs(t * pt) + std::fabs(r * hr) + std::fabs(t * ht);
    }
    // Within the rounding of single-precision pressures.
    return std::isfinite(size) && std::isfinite(momentSize) && pushForce <= holdForce + 1e-4 * size + 1e-3 &&
           pushMoment <= holdMoment + 1e-4 * momentSize + 1e-3;
}

// A model toe on the lowest frame, or on the level 2 mm below it that
// carries the frame's support, is the frame itself: the support is then the
// model's last joint, and no hinge of pinned frames is put below it (a hinge
// there would leave that joint free to turn).
double OnLowestFrame(double level) {
    if (!std::isnan(level) && level >= LowestPropLevel - 0.003 && level <= LowestPropLevel) return LowestPropLevel;
    return level;
}

double ModelToeBelowFrames() {
    if (!SoilBelowDredgeHoldsWhatPushes()) return std::nan("");
    return OnLowestFrame(DredgeLevel());
}

// The level of a factor of 1 about the prop, the toe of the wall model: the
// last level above the wall's toe at which the factor comes up through 1;
// failing that the first below it, which the wall does not reach (its forces
// are then not determined, see CalcWallForces).
void FosOneFromWalk(bool exchanged, bool heldByFrames = false) {
    StageResultRecord& res = StageResults.at(CurrentStageOrdinal);
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    // The model's end is not pinned under a dip that two actions standing
    // nearly together make between them (see DipBetweenActions).
    const bool bridge = !exchanged && ActivePropCount <= 1;
    double level = ProppedCrossing(1.0f, toe, exchanged, {Crossing::AtToe, Crossing::AboveToe, Crossing::BelowToe}, false,
                                   false, bridge);
    // Frames that hold the wall with nothing pushing it out below the
    // lowest of them need no embedment to stand: where no level of a factor
    // of 1 lies above the wall's toe, the model ends at the dredge.
    const double found = level;
    if (heldByFrames) level = (std::isnan(level) || level < toe) ? ModelToeBelowFrames() : OnLowestFrame(level);
    // Where the factor is 1 itself, for what reads the level without
    // standing on it (the force on the soil that moves the toe): the step
    // the search lands on is counted from its starting level, and a level
    // put in above moves it by up to a step.
    res.FosOneRoot = kNotDetermined;
    if (!std::isnan(level) && level == found) {
        const double root =
            ProppedCrossing(1.0f, toe, exchanged, {Crossing::AtToe, Crossing::AboveToe, Crossing::BelowToe}, false, true,
                            bridge);
        if (std::isfinite(root) && std::fabs(root - level) <= 2 * SearchResolution() + 1e-6)
            res.FosOneRoot = static_cast<Single>(root);
    }
    if (!std::isnan(level)) {
        res.FosOneToeLevel = static_cast<Single>(level);
    } else {
        // No toe for the wall model (see CalcWallForces).
        res.FosOneToeLevel = kNotDetermined;
        WarnFosOneNotDetermined();
    }
}

// The least of a factor read along a slice of height h: sampled at 64 depths,
// then refined by golden section about the least sample. False where the
// factor is defined at none of them; else `least` and the depth `y` into the
// slice where it lies.
template <class Factor>
bool LeastAlongSlice(double h, Factor factor, double& least, double& y) {
    constexpr int kSamples = 64;
    int at = -1;
    least = 0;
    for (int j = 1; j <= kSamples; ++j) {
        const double f = factor(h * j / kSamples);
        if (std::isfinite(f) && (at < 0 || f < least)) {
            least = f;
            at = j;
        }
    }
    if (at < 0) return false;
    double lo = h * std::max(at - 1, 0) / kSamples, hi = h * std::min(at + 1, kSamples) / kSamples;
    const double g = (std::sqrt(5.0) - 1) / 2;
    y = h * at / kSamples;
    for (int it = 0; it < 60 && hi - lo > 1e-7; ++it) {
        const double y1 = hi - g * (hi - lo), y2 = lo + g * (hi - lo);
        const double f1 = factor(y1), f2 = factor(y2);
        if (!std::isfinite(f1) || !std::isfinite(f2)) break;
        if (f1 < f2)
            hi = y2;
        else
            lo = y1;
        y = (lo + hi) / 2;
    }
    const double f = factor(y);
    if (std::isfinite(f) && f < least) {
        least = f;
    } else {
        y = h * at / kSamples;
    }
    return true;
}

// The disturbing and restoring moments about the prop at a depth y into the
// slice below level a, from the moments at its top and the pressures along
// it, as the depth search reads them.
struct SliceMomentsAboutProp {
    explicit SliceMomentsAboutProp(int a) {
        const LevelResultRecord& ra = StageLevel(a);
        SliceGradients(a, pD, gD, pR, gR);
        da = static_cast<double>(LowestPropLevel) - LevelOf(a);
        baseD = ra.DisturbingMoment + da * ra.HorizontalLoad - CoupleAt(a);
        baseR = ra.RestoringMoment;
    }
    void At(double y, double& md, double& mr) const {
        const double V = da + y / 2, W = V + y / 6;
        md = baseD + V * pD * y + W * gD * y * y / 2;
        mr = baseR + V * pR * y + W * gR * y * y / 2;
    }
    Single pD = 0, gD = 0, pR = 0, gR = 0;
    double da = 0, baseD = 0, baseR = 0;
};

// The least factor of safety about the prop, among the points below level
// `from` down to level `to` at which the wall is turned out (a disturbing
// moment above `tolerance`), read along each slice from its pressures as the
// depth search reads them, so that it moves with the levels and not from
// one calculation level to the next.
struct LeastFactor {
    bool found = false;
    double factor = 0;
    double level = 0;
    double disturbing = 0;  // the disturbing moment about the prop there
};

// The least factor about the prop along the slice below level a (see
// LeastAlongSlice), of height h, at the depth y into it, with the
// disturbing moment there; false where the slice has no height or no point
// of it is turned out past `tolerance`.
template <class Tolerance>
bool LeastInSlice(int a, Tolerance tolerance, double& h, double& fy, double& y, double& disturbing) {
    h = static_cast<double>(LevelOf(a)) - LevelOf(a + 1);
    if (!(h > 0)) return false;
    const SliceMomentsAboutProp moments(a);
    const double tol = tolerance(a + 1);
    auto factor = [&](double at) {
        double md, mr;
        moments.At(at, md, mr);
        return md > tol ? mr / md : std::nan("");
    };
    if (!LeastAlongSlice(h, factor, fy, y)) return false;
    double mr = 0;
    moments.At(y, disturbing, mr);
    return true;
}

template <class Tolerance>
LeastFactor LeastFactorBelow(int from, int to, Tolerance tolerance) {
    LeastFactor best;
    for (int a = std::max(from, 1); a < to && a < CalcLevelCount; ++a) {
        double h, fy, y, disturbing;
        if (!LeastInSlice(a, tolerance, h, fy, y, disturbing)) continue;
        // A least that lies on a level is found at the foot of the slice
        // above it and just inside the slice below, alike but for the last
        // digits: the higher point is kept, so that where the wall is held,
        // and the moment there, do not turn on those digits (a move of the
        // datum changes them).
        if (!best.found || fy < best.factor * (1 - 1e-6)) {
            best.found = true;
            best.factor = fy;
            best.level = static_cast<double>(LevelOf(a)) - y;
            best.disturbing = disturbing;
        }
    }
    return best;
}

// How far into the slice below a level the factor is read to tell whether
// it rises again there: a millimetre, well past what the rounding of the
// moments stored at the level can make of a factor still falling.
constexpr double kDipReadBelow = 1e-3;

// The least factor about the prop, read as LeastFactorBelow reads it, at a
// point below level `from` and above the toe (level `toe`) where the factor
// comes to a least and rises again below it: a dip that rivals the toe, at
// which the wall would be held were its factor the lower.
template <class Tolerance>
LeastFactor DipAboveTheToe(int from, int toe, Tolerance tolerance) {
    LeastFactor best;
    for (int a = std::max(from, 1); a < toe && a < CalcLevelCount; ++a) {
        double h, fy, y, disturbing;
        if (!LeastInSlice(a, tolerance, h, fy, y, disturbing)) continue;
        // A least at the foot of a slice is a dip only where the factor
        // rises into the slice below; at the toe it is the toe's own.
        if (!(y < h)) {
            if (a + 1 >= toe) continue;
            int b = a + 1;
            while (b < toe && !(static_cast<double>(LevelOf(b)) - LevelOf(b + 1) > 0)) ++b;
            if (b >= toe) continue;
            const SliceMomentsAboutProp next(b);
            double md, mr;
            next.At(std::min(kDipReadBelow, (static_cast<double>(LevelOf(b)) - LevelOf(b + 1)) / 2), md, mr);
            if (!(md > tolerance(b + 1)) || !(mr / md > fy)) continue;
        }
        if (!best.found || fy < best.factor) {
            best.found = true;
            best.factor = fy;
            best.level = static_cast<double>(LevelOf(a)) - y;
        }
    }
    return best;
}

// The lowest point below level `from` and above level `to` at which the
// factor about the prop, read along each slice as LeastFactorBelow reads it,
// comes back up through 1 after falling below it; NaN where it nowhere falls
// below 1.
template <class Tolerance>
double RiseThroughOneBelow(int from, int to, Tolerance tolerance) {
    double rise = std::nan("");
    for (int a = std::max(from, 1); a < to && a < CalcLevelCount; ++a) {
        const double h = static_cast<double>(LevelOf(a)) - LevelOf(a + 1);
        if (!(h > 0)) continue;
        const SliceMomentsAboutProp moments(a);
        const double tol = tolerance(a + 1);
        // Below 1 where the wall is turned out past what holds it.
        auto below = [&](double y) {
            double md, mr;
            moments.At(y, md, mr);
            return md > tol && mr < md;
        };
        constexpr int kSamples = 64;
        // A dip below 1 narrower than the samples' spacing: its least,
        // found by the golden section, seeds the bisection, so that the rise
        // does not vanish as the dip closes (where the wall's end would leap
        // to the levels' walk), but comes to the dip's least point.
        // (Only a slice whose samples come near 1 without falling below it
        // can hide such a dip.)
        auto factor = [&](double y) {
            double md, mr;
            moments.At(y, md, mr);
            return md > tol ? mr / md : std::nan("");
        };
        double seed = std::nan("");
        bool sampledBelow = false, near = false;
        for (int j = 1; j <= kSamples && !sampledBelow; ++j) {
            const double y = h * j / kSamples;
            sampledBelow = below(y);
            const double f = factor(y);
            near = near || (std::isfinite(f) && f < 1.1);
        }
        if (!sampledBelow && near) {
            double least = 0, y = 0;
            if (LeastAlongSlice(h, factor, least, y) && least < 1.0 && below(y)) seed = y;
        }
        for (int j = kSamples; j >= 0; --j) {
            const bool sampled = j > 0 && below(h * j / kSamples);
            const bool seeded = !sampled && !std::isnan(seed) && seed > h * j / kSamples - 1e-12 &&
                                seed < h * (j + 1) / kSamples;
            if (!sampled && !seeded) continue;
            if (j == kSamples) break;  // still below 1 at the slice's foot: the levels show it
            double lo = seeded ? seed : h * j / kSamples, hi = h * (j + 1) / kSamples;
            for (int it = 0; it < 60 && hi - lo > 1e-7; ++it) {
                const double m = (lo + hi) / 2;
                if (below(m))
                    lo = m;
                else
                    hi = m;
            }
            rise = static_cast<double>(LevelOf(a)) - hi;
            break;
        }
    }
    return rise;
}

// The moment about the prop, over the first y of a slice whose top stands dk
// below the prop, of a pressure p + g t at t down the slice: p a + g b.
struct SliceArms {
    double a, b;
};
SliceArms SliceArmsOver(double dk, double y) { return {dk * y + y * y / 2, dk * y * y / 2 + y * y * y / 3}; }

// The least factor about the prop of the pressures the wall forces take (the
// retained side and the water pushing, the soil in front holding), among the
// points below level `from` down to level `to` at which they turn the wall
// out, summed over the whole wall from its top. The soil in front divided by
// it balances the moment about the prop of everything above that point, and
// the nett pressure there is nil: a wall pinned there with its prop leaves
// the pin nothing to take. The stability pressures of a method that takes
// the active pressure below the dredge off both sides have the same
// difference of moments, so that both factors come to 1 at one point, but
// not the same quotient above 1.
LeastFactor LeastFactorOfForces(int from, int to) {
    LeastFactor best;
    double md = 0, mr = 0, size = 0;
    auto push = [](const LevelResultRecord& r) {
        return static_cast<double>(r.ActivePressure) + r.ActiveWater - r.PassiveWater;
    };
    for (int k = 1; k < to && k < CalcLevelCount; ++k) {
        const LevelResultRecord& rk = StageLevel(k);
        const LevelResultRecord& rn = StageLevel(k + 1);
        const double dk = static_cast<double>(LowestPropLevel) - LevelOf(k);
        const double h = static_cast<double>(LevelOf(k)) - LevelOf(k + 1);
        // The loads at level k act above every point below it.
        md += dk * rk.HorizontalLoad - CoupleAt(k);
        size += std::fabs(dk * rk.HorizontalLoad) + std::fabs(CoupleAt(k));
        if (!(h > 0)) continue;
        const double pD = push(rk), gD = (push(rn) - pD) / h;
        const double pR = rk.PassivePressure, gR = (static_cast<double>(rn.PassivePressure) - pR) / h;
        auto moments = [&](double y, double& d, double& r) {
            const SliceArms arm = SliceArmsOver(dk, y);
            d = md + pD * arm.a + gD * arm.b;
            r = mr + pR * arm.a + gR * arm.b;
        };
        const double sliceSize = (std::fabs(pD) + std::fabs(pR) + h * (std::fabs(gD) + std::fabs(gR))) *
                                 (std::fabs(dk) + h) * h;
        if (k >= from) {
            const double tol = std::max(1e-4 * (size + sliceSize), 1e-3);
            auto factor = [&](double y) {
                double d = 0, r = 0;
                moments(y, d, r);
                return d > tol ? r / d : std::nan("");
            };
            double fy, y;
            if (LeastAlongSlice(h, factor, fy, y) && (!best.found || fy < best.factor)) {
                best.found = true;
                best.factor = fy;
                best.level = static_cast<double>(LevelOf(k)) - y;
            }
        }
        double d = 0, r = 0;
        moments(h, d, r);
        md = d;
        mr = r;
        size += sliceSize;
    }
    // A load on the toe itself acts above no point of the slices read, but
    // the stage's factor at the toe counts it, and so does the hold (see
    // HeldAtTheLeastFactor): left out here, such a load moved the held point
    // up off the toe to where the factor without it is least (3.8 where the
    // toe with it reads 1.06), the load fell below the held point, and the
    // soil below the model's end alone was left to hold it: refused from
    // 92 % of what the soil holds.
    if (to == ToeLoadsCountedAt && to >= from && to <= CalcLevelCount) {
        const LevelResultRecord& rt = StageLevel(to);
        const double dt = static_cast<double>(LowestPropLevel) - LevelOf(to);
        const double d = md + dt * rt.HorizontalLoad - CoupleAt(to);
        const double tol = std::max(1e-4 * (size + std::fabs(dt * rt.HorizontalLoad) + std::fabs(CoupleAt(to))), 1e-3);
        if (d > tol && (!best.found || mr / d < best.factor))
            best = {true, mr / d, static_cast<double>(LevelOf(to)), d};
    }
    return best;
}

// The real wall of a single prop turning out about it as a rigid body (see
// KickOutMoments), from the pressures as the chain gives them before any
// factoring for the forces, every load on its own level: the pressures the
// wall forces take (as in LeastFactorOfForces), summed from the wall's top
// down to its real toe, the loads and couples at the toe counted.
KickOutMoments RealWallKickOut() {
    KickOutMoments out;
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    int last = 0;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (LevelOf(i) >= toe) last = i;
    if (last < 2 || LevelOf(last) != toe) return out;
    auto push = [](const LevelResultRecord& r) {
        return static_cast<double>(r.ActivePressure) + r.ActiveWater - r.PassiveWater;
    };
    double md = 0, mr = 0, loads = 0;
    for (int k = 1; k <= last; ++k) {
        const LevelResultRecord& rk = StageLevel(k);
        const double dk = static_cast<double>(LowestPropLevel) - LevelOf(k);
        loads += dk * rk.HorizontalLoad - CoupleAt(k);
        if (k == last) break;
        const LevelResultRecord& rn = StageLevel(k + 1);
        const double h = static_cast<double>(LevelOf(k)) - LevelOf(k + 1);
        if (!(h > 0)) continue;
        const SliceArms arm = SliceArmsOver(dk, h);
        md += push(rk) * arm.a + (push(rn) - push(rk)) / h * arm.b;
        mr += static_cast<double>(rk.PassivePressure) * arm.a +
              (static_cast<double>(rn.PassivePressure) - rk.PassivePressure) / h * arm.b;
    }
    out.read = true;
    out.disturbing = md + loads;
    out.restoring = mr;
    out.loads = loads;
    return out;
}

// Whether nothing below the dredge, down to `toe` (the level that stands for
// the wall's toe), turns the wall out about the prop: at every level the
// moments turn it back (or by next to nothing either way) with the restoring
// moment not below nil, and at no point along the slices between them do
// they turn it out. Such a wall needs no embedment below the dredge to stand:
// its required toe is the dredge, never some level the moments of a toe
// turned back read deeper down (below the wall's own toe even).
template <class Tolerance>
bool NothingTurnsOutBelowDredge(int from, int toe, Tolerance tolerance) {
    if (toe <= from) return false;
    for (int i = from + 1; i <= toe && i <= CalcLevelCount; ++i) {
        const LevelResultRecord& r = StageLevel(i);
        if (r.RestoringMoment < 0) return false;
        if (!DisturbingNil(r) && r.DisturbingMoment > tolerance(i)) return false;
    }
    return !LeastFactorBelow(from, toe, tolerance).found;
}

// Whether the retained soil below the dredge, down to the wall's toe, can
// hold back what pushes the wall towards it there (the water in front less
// the water behind, against the retained soil's whole passive resistance):
// the resultant and its moment about the lowest prop. Where it cannot, a wall
// whose toe turns back under several props has no factor of safety: `why`
// says so with the two forces.
bool RetainedSoilHoldsTheToeBack(std::string& why) {
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    auto push = [](const LevelResultRecord& r) { return static_cast<double>(r.PassiveWater) - r.ActiveWater; };
    auto hold = [](int i) { return std::max(0.0, static_cast<double>(RetainedPassivePressure(i))); };
    double pushForce = 0, holdForce = 0, pushMoment = 0, holdMoment = 0, size = 0;
    for (int k = std::max<int>(DredgeLevelIndex, 1); k < CalcLevelCount && LevelOf(k + 1) >= toe; ++k) {
        const double h = static_cast<double>(LevelOf(k)) - LevelOf(k + 1);
        if (!(h > 0)) continue;
        const double d = static_cast<double>(LowestPropLevel) - LevelOf(k);
        const double r = d + h / 2, t = r + h / 6;
        const double a = push(StageLevel(k)), b = push(StageLevel(k + 1));
        const double ha = hold(k), hb = hold(k + 1);
        const double pr = a * h, pt = (b - a) * h / 2, hr = ha * h, ht = (hb - ha) * h / 2;
        pushForce += pr + pt;
        holdForce += hr + ht;
        pushMoment += r * pr + t * pt;
        holdMoment += r * hr + t * ht;
        size += std::fabs(pr) + std::fabs(pt) + std::fabs(hr) + std::fabs(ht);
    }
    const double rounding = 1e-4 * size + 1e-3;
    if (pushForce <= holdForce + rounding && pushMoment <= holdMoment + rounding * (1 + std::fabs(LowestPropLevel - toe)))
        return true;
    why = "the water in front pushes the wall back towards the retained soil below the dredge with " +
          FormatNumber(pushForce, "#####0.0") + " kN/m, more than the retained soil there can hold it back with (" +
          FormatNumber(holdForce, "#####0.0") + " kN/m at most): no stability factor can be found for it.";
    return false;
}

// The moments about a low prop at level `to`, the two sides exchanged below
// the prop, summed afresh from the column as it stands (as the revision sums
// them, in double precision).
void ExchangedMomentsAt(int to, double& md, double& mr) {
    md = 0;
    mr = 0;
    for (int i = 2; i <= to && i <= CalcLevelCount; ++i) {
        const int k = i - 1;
        const Arms arm = ArmsOf(k);
        const LevelResultRecord& rk = StageLevel(k);
        if (arm.r >= 0) {
            mr += arm.r * rk.DisturbingForceRect + arm.s * rk.DisturbingForceTri + arm.d * rk.HorizontalLoad;
            md += arm.r * rk.RestoringForceRect + arm.s * rk.RestoringForceTri;
        } else {
            md += (-arm.r) * rk.DisturbingForceRect + (-arm.s) * rk.DisturbingForceTri + (-arm.d) * rk.HorizontalLoad;
        }
        AddExchangedCouple(CoupleAt(k), md);
    }
}

// The dredge's index, the lower copy of a doubled level (the one that
// carries the pressures of the slice below it).
int LowerCopyOfTheDredge() {
    int d = std::max<int>(DredgeLevelIndex, 1);
    while (d < CalcLevelCount && LevelOf(d + 1) == LevelOf(d)) ++d;
    return d;
}

// The moment about a low prop at the dredge that the whole revised rise of
// the retained side between the prop and the dredge gives, less what the
// revision takes off the soil in front above the dredge: the moments of the
// two sides exchanged below the prop, with the whole rise and with none of
// it. It is what the retained soil down to the dredge can hold the wall
// back with; NaN where the dredge is not below the prop. The stage's column
// is found twice for it and then put back as it was.
double RevisedRiseAtTheDredge() {
    int d = DredgeLevelIndex;
    if (d < 1 || d > CalcLevelCount) return std::nan("");
    while (d < CalcLevelCount && LevelOf(d + 1) == LevelOf(d)) ++d;
    if (!(LevelOf(d) < LowestPropLevel)) return std::nan("");
    const int ord = CurrentStageOrdinal;
    const int levels = CalcLevelCount;
    std::vector<LevelResultRecord> column(static_cast<std::size_t>(levels) + 1);
    for (int i = 1; i <= levels; ++i) column[static_cast<std::size_t>(i)] = StageLevel(i);
    const Flag entryMode = LowPropMode;
    LowPropMode = kTrue;
    double md1 = 0, mr1 = 0, md0 = 0, mr0 = 0;
    SetLowPropShare(1.0f);
    ClearStageColumn(ord);
    RunPressureChain();
    ExchangedMomentsAt(d, md1, mr1);
    SetLowPropShare(0.0f);
    ClearStageColumn(ord);
    RunPressureChain();
    ExchangedMomentsAt(d, md0, mr0);
    SetLowPropShare(1.0f);
    LowPropMode = entryMode;
    for (int i = 1; i <= levels && i <= CalcLevelCount; ++i) StageLevel(i) = column[static_cast<std::size_t>(i)];
    return (mr1 - mr0) - (md1 - md0);
}

// The moment about the lowest prop of a horizontal load or couple on the
// wall, factored as the sums about the prop take it (a load pushing the wall
// out below the prop, or a couple turning its toe out, positive).
double LoadMomentAboutProp(const LoadRecord& ld) {
    const double f = static_cast<double>(AnalysisOptions.FactorWallLoads) * ld.Load;
    return ld.LoadType == 7 ? f * (static_cast<double>(LowestPropLevel) - ld.Level) : -f;
}

// The moment about a single prop at the dredge (index di) that says which
// way the toe turns: the disturbing moment there, with a load or couple
// standing less than kDredgeTaper above the dredge counted only by its
// share above the dredge (ShareAboveTheDredge), as the wall model carries
// it. A load on the dredge itself rests on the soil there and turns nothing
// about the level, while one half a metre above it turns the wall as any
// load above the dredge does. Counted whole down to the dredge and then not
// at all, a load moved a millimetre across the dredge would switch the
// check, and move how far it says the toe is turned back, by the whole of
// its moment.
// The index of the level a load given at `level` is recorded at: the first
// at or below it (CalcLevelCount + 1 where none is).
int RecordedLevelOf(Single level) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (LevelOf(i) <= level) return i;
    return CalcLevelCount + 1;
}

double MomentTurningAtDredge(int di) {
    double m = StageLevel(di).DisturbingMoment;
    const double dredge = LevelOf(di);
    for (int j = 1; j <= LoadCount && j <= kMaxLoads; ++j) {
        const LoadRecord& ld = Loads[std::size_t(j)];
        if ((ld.LoadType != 7 && ld.LoadType != 8) || ld.Stage > CurrentStage || ld.Load == 0) continue;
        const double above = static_cast<double>(ld.Level) - dredge;
        if (!(above > 0 && above < kDredgeTaper)) continue;
        const double own = LoadMomentAboutProp(ld);
        // Whether the moment at the dredge counts it now: where it is
        // recorded above the dredge's index.
        if (RecordedLevelOf(ld.Level) < di) m -= own;
        m += own * ShareAboveTheDredge(above);
    }
    return m;
}

// The switch between the normal check of a single prop and its treatment of
// a toe turned back towards the retained soil. With t how far the moment
// about the prop turns the wall back at the dredge, beyond the rounding by
// which the check reads a moment of none there (a load near the dredge
// counted by how near it stands, see MomentTurningAtDredge), the share of
// the treatment the stage takes, from 0 (the normal check) to 1 (the whole
// treatment), is t measured against a reference moment of the stage, at
// most 1:
//  - a wall held below the dredge by the soil in front short of its passive
//    resistance (the least factor f of the points the moments turn out,
//    R / M, standing at least at 1): the reference is t + R - M at the held
//    point, so that
//      share = t / (t + R - M)
//    (what that soil still holds in hand there above what it must; 1 where
//    it has nothing in hand). The wall's model ends that share of the way
//    from the normal check's end to the held point, and its soil in front
//    gives that share of the way from its full passive resistance to that
//    divided by f; its factor is the normal check's, and its required toe is
//    read where the moments turn it out, as the normal check's is where the
//    moment at the dredge is just above nil.
//  - the revised distributions of a low propped wall (the toe turned back
//    all the way down, or held least at the toe itself): the reference is
//    the rise, so that
//      share = t / rise,
//    the rise being the moment about the prop at the dredge that the whole
//    revised rise of the retained side between the prop and the dredge
//    holds the wall back with (less what the revision takes off the soil in
//    front there): the share is the part of that rise the wall mobilises to
//    be held back at the dredge, where its model ends with nothing to take.
//    Its pressures are that share of the way from the normal check's to
//    the revised ones, and so are its factor and required toe. Where the
//    whole rise does not hold the wall back at the dredge the toe is
//    clearly turned back, and takes the whole revision.
//
// Continuity: t is nil at the switch and grows continuously with the
// moment at the dredge, while the references are positive there (the soil
// in front has something in hand, the rise holds something back; where one
// does not, the treatment is whole from the switch on, and the switch is
// the one place where the stage jumps): the share starts from 0 at the
// switch and grows continuously. The held wall's
// reserve comes down to nothing where its least factor comes down to 1: its
// share is then 1, and the held wall is the normal check's own free earth
// wall, pinned where its factor is 1, as on the other side of that line.
// Every result the share blends is (1 - share) x the normal check's +
// share x the treatment's, each moving continuously on its own side: a
// surcharge, a prop or a load moved across the switch moves them by what
// the move explains.
double TurnedBackShare(double t, double reference) {
    if (!(t > 0)) return 0;
    if (!(reference > t)) return 1;
    return std::clamp(t / reference, 0.0, 1.0);
}

// The soil in front of a wall held at its least factor f by a share s of
// the way (1 the whole of it): its resistance divided by 1 less that share
// of the way from 1 to the factor's reciprocal, f for the whole share.
Single HeldMobilisation(double s, Single f) {
    if (s >= 1.0) return f;
    return static_cast<Single>(1.0 / ((1.0 - s) + s / static_cast<double>(f)));
}

// A single prop's wall turned back at the dredge and turned out again below
// it, whose factor about the prop is least at the toe itself (D and R the
// disturbing and restoring moments about the prop at the toe, dmToe and
// rmToe, both growing downwards at the rates of the disturbing and
// restoring pressures there, pD and pR, times the same arm): how much of
// the revision of a toe turned back the stage takes, against the wall held
// at its toe by the soil in front short of its passive resistance: with
// m = pR / pD, the factor at which the toe's last slice holds the wall, and
// f = R / D, the factor the toe holds it with,
//   weight = (1 - m / f) / b, at most 1, with b = min(kToeBlendBand, 1 - m / K),
// K the factor of a wall nothing disturbs (kNothingDisturbs). Where the
// factor about the prop is at its least at the toe and no longer falls
// (m = f), the weight is nil: the wall is held at its toe, as it is held at
// a least factor just above the toe on the other side of that point. Where
// the factor still falls clearly at the toe (m below f by 3 % of f or
// more), the weight is 1: the revision's wall, as such a wall has always
// been taken. At the latest where the factor at the toe comes up to K (the
// disturbing moment there next to nil, the toe about to turn back itself),
// the weight is 1: the revision's wall, as it is beyond that point, where no
// least factor holds the wall. Between them the weight moves with the
// pressures and moments at the toe.
//
// Continuity: the two treatments meet the neighbouring ones where the
// weight is 0 and 1; the weight is a continuous function of the moments
// and pressures at the toe; the held part's share, end and mobilised soil
// and the revised part's share are those of the neighbouring treatments,
// each continuous on its own. So whatever moves the least factor onto the
// toe (water in front, a dig, a load) moves the factor, the required toe and
// the forces by what the move explains. (Where two dips of the factor trade
// places the held point leaps from one to the other: a knife edge of the
// free earth wall that no treatment of the toe removes.)
//
// The stage's pressures are then (1 - w) x the held wall's + w x the
// revision's share of the way from the normal check's: the revised share
// of the whole is w x its own, and the normal part is the held wall's soil
// in front and the normal check's, weighted by what each takes of it. Its
// model ends (1 - w) x the held wall's end + w x the revised part's: the
// dredge where the revision takes a share of its rise, the revision's own
// level of a factor of 1 where it takes the whole (as a stage that takes the
// whole revision ends there), so that the weight coming up to 1 leaves the
// stage the revision's.
struct ToeHeldBlend {
    double weight = 0;        // of the revision; 0 where no such blend is made
    double level = 0;         // the least factor's point, at the toe
    Single factor = 1.0f;     // the least factor there
    double reserve = 0;       // what the soil in front keeps in hand there
    double heldShare = 0;     // the held wall's share (see TurnedBackShare)
    double revisedShare = 0;  // the revision's own share
    Single NormalPartMobilisation() const {
        const double m = HeldMobilisation(heldShare, factor);
        const double whole = 1.0 - weight * revisedShare;
        if (!(whole > 0) || !(m > 0)) return 1.0f;
        const double lack = ((1.0 - weight) / m + weight * (1.0 - revisedShare)) / whole;
        return lack > 0 ? static_cast<Single>(1.0 / lack) : 1.0f;
    }
};

// How far the factor falls at the toe, 1 - m / f, over which the held wall
// gives way to the revision.
constexpr double kToeBlendBand = 0.03;

// How near a dip's factor d above the toe comes to the toe's f, d / f - 1,
// before a stage taking the revision at a toe turned out prints the normal
// check's factor, as the wall held at that dip does once the dip is the
// deeper: the band over which the held wall gives way at the toe itself.
constexpr double kRivalDipBand = kToeBlendBand;

double RevisionWeightAtToe(int toeIndex, double disturbing, double restoring) {
    if (!(disturbing > 0)) return 1.0;
    int j = toeIndex;
    while (j > 1 && LevelOf(j - 1) == LevelOf(j)) --j;
    const double pD = StageLevel(j).DisturbingPressure, pR = StageLevel(j).RestoringPressure;
    if (!(pD > 0) || !(restoring > 0)) return 0.0;
    const double m = pR / pD, f = restoring / disturbing, K = kNothingDisturbs;
    if (!(m < K) || !(f < K)) return 1.0;
    const double band = std::min(kToeBlendBand, 1.0 - m / K);
    return std::clamp((1.0 - m / f) / band, 0.0, 1.0);
}

void EaseTheBlendsRiseForLoadsBelow(double held, const std::vector<SoilReserveAt>& normal,
                                    const std::vector<SoilReserveAt>& soil);

void NoSolutionPropped() {
    AppendWarning("In construction stage " + StageText() + " no solution found for stability check (FOS=1).");
    AnalysisFailed = kTrue;
}

}  // namespace

namespace {

// The stability check of a propped stage: moments about the lowest prop, and
// for a single prop whose toe the moment at the dredge turns back towards
// the retained soil, the treatment of such a toe. Each step is one member;
// Run() is the check's outline, and the state the steps share is named
// below it.
class ProppedCheck {
public:
    ProppedCheck() : res(StageResults.at(CurrentStageOrdinal)) {}
    void Run();

private:
    void Start();
    void MomentsAboutTheProp();
    void OnTheScaledWall();
    void WhichWayTheToeTurns();
    bool TreatTheTurnedBackToe();
    void HeldAtTheLeastFactor();
    void ShareOfTheTreatment();
    bool SeveralPropsTurnedBack();
    void Revise(bool whole);
    bool NothingShortAbove(Single toe) const;
    void NormalToeBound();
    bool CannotStand();
    void FramesHoldTheWall();
    void RequiredToe();
    bool CantileversBelowTheFrames();
    void NormalFosOne();
    void OwnHeldFactor(double& level, Single& factor) const;
    double RealLevelOfTheHold(double level) const;
    void MobilisePassive(Single mobilised) const;
    void HoldTheWall();
    void HeldPastItsLeastFactor();
    void BlendWithTheRevision();
    void MomentsBelowTheLowestFrame(double& restoring, double& disturbing) const;
    double Tolerance(int i) const {
        return std::max(1e-4 * disturbingSize[static_cast<std::size_t>(i)], 1e-3);
    }
    bool TurnsBack(int i) const { return i > p && i <= n && StageLevel(i).DisturbingMoment < -Tolerance(i); }
    int Below() const { return std::max(di, p); }  // the level the points below the dredge are counted from

    StageResultRecord& res;
    Single F = 1.0f;
    int n = 0, p = 1, di = 0;
    Single u = 0;  // the largest factor about the prop
    // The size of what the disturbing moment at each level sums (its terms'
    // magnitudes), against which a moment is told from a rounding of none.
    std::vector<double> disturbingSize;
    double atDredge = 0;  // the moment about the prop at the dredge (see MomentTurningAtDredge)
    bool turnsBackAtDredge = false;
    bool toeTurnsOut = false;  // turned back at the dredge by its loads alone, its toe turned out (see WhichWayTheToeTurns)
    Single dmToe = 0, rmToe = 0;  // the moments at the level that gives the stage factor
    int toeLevel = 0, lastBelow = 0;
    bool towardsRetained = false;  // the toe turned back (a share of the treatment, or the whole)
    double heldLevel = std::nan("");  // a wall held at its least factor: where
    Single heldFactor = 1.0f;
    double heldReserve = 0;  // what the soil in front keeps in hand at the held point
    ToeHeldBlend toeHeld;  // a wall held at its toe and revised (see RevisionWeightAtToe)
    double turningBackAtToe = 1;  // the weight of the lesser factor at a toe turned out (see Revise)
    Single dredgeToe = 0;
    bool noEmbedmentNeeded = false;
    double share = 0;  // of the treatment (see TurnedBackShare)
    double heldAtDredge = 0;  // what a share of the revision's rise holds the wall back with at the dredge
    std::vector<SoilReserveAt> normalReserves;  // the normal check's soil (see ColumnReserves)
    Single normalFos = 0;
    Single normalToeBound = kNotDetermined;  // what the normal check's required toe bounds (see Revise)
    bool heldByFrames = false;
    ScaledWallLoads scaledWall;  // the loads below the dredge on the wall embedded d / F (see OnTheScaledWall)
};

void ProppedCheck::Run() {
    Start();
    MomentsAboutTheProp();
    // With an embedment factor the factor is read on the scaled wall; the
    // forces refuse loads its real wall cannot stand under (see
    // RealWallKickOut and the wall forces).
    if (F > 1.0f && ActivePropCount == 1) RecordKickOut(CurrentStageOrdinal, RealWallKickOut());
    OnTheScaledWall();
    WhichWayTheToeTurns();
    if (TreatTheTurnedBackToe() || CannotStand()) {
        scaledWall.Drop();
        return;
    }
    FramesHoldTheWall();
    RequiredToe();
    // The level of a factor of 1 is the real wall's.
    scaledWall.End();
    // 5. Passive pressures factored for the wall forces.
    FactorPassiveForForces();
    RecordFactorApplied();
    if (CantileversBelowTheFrames()) return;
    if (!std::isnan(heldLevel)) {
        HoldTheWall();
        return;
    }
    NormalFosOne();
    HeldPastItsLeastFactor();
    if (!towardsRetained || IsSet(AnalysisFailed)) return;
    // The normal part that the revision blends with keeps the scaled wall's
    // factors on its scaled levels.
    scaledWall.Finish();
    BlendWithTheRevision();
}

void ProppedCheck::Start() {
    // As in the cantilever check: the marker until a level is found, so a
    // stage whose check stops short of one (a prop that cannot hold the
    // wall) never reads the row's default 0, a real level. Nothing below
    // reads the level before a step has written it.
    res.FosOneToeLevel = kNotDetermined;
    F = EmbedmentFactor();
    n = CalcLevelCount;
    p = std::clamp<int>(LowestPropIndex, 1, n);
    RecordStagePressureMode(CurrentStageOrdinal, 1.0f, false);
    RecordHeldToe(CurrentStageOrdinal, false);
    RecordKickOut(CurrentStageOrdinal, {});
}

// 1. Moments about the prop and factors of safety below it. Under several
// props a couple just above the lowest counts by its share below it
// (CoupleShareBelowProp), as acting above every level below the prop.
void ProppedCheck::MomentsAboutTheProp() {
    double nearCouples = 0;
    if (ActivePropCount > 1) {
        const double taper = NearPropTaper(static_cast<double>(ActiveProps.at(ActivePropCount - 1).Level) - LowestPropLevel);
        for (int k = p - 1; k >= 1; --k) {
            const double above = static_cast<double>(LevelOf(k)) - LowestPropLevel;
            if (!(above < taper)) break;
            nearCouples += CoupleShareBelowProp(above, taper) * StageLevel(k).MomentLoad;
        }
    }
    StageLevel(p).DisturbingMoment = static_cast<Single>(-nearCouples);
    StageLevel(p).RestoringMoment = 0;
    // The size of what the disturbing moment at each level sums (its terms'
    // magnitudes), against which a moment is told from a rounding of none.
    disturbingSize.assign(static_cast<std::size_t>(n) + 1, 0.0);
    disturbingSize[static_cast<std::size_t>(p)] = std::fabs(nearCouples);
    for (int a = p + 1; a <= n; ++a) {
        const int k = a - 1;
        const Arms arm = ArmsOf(k);
        const LevelResultRecord& rk = StageLevel(k);
        LevelResultRecord& ra = StageLevel(a);
        disturbingSize[static_cast<std::size_t>(a)] =
            disturbingSize[static_cast<std::size_t>(k)] + std::fabs(arm.r * rk.DisturbingForceRect) +
            std::fabs(arm.s * rk.DisturbingForceTri) + std::fabs(arm.d * rk.HorizontalLoad) + std::fabs(CoupleAt(k));
        ra.DisturbingMoment = static_cast<Single>(rk.DisturbingMoment + arm.r * rk.DisturbingForceRect +
                                                  arm.s * rk.DisturbingForceTri + arm.d * rk.HorizontalLoad -
                                                  CoupleAt(k));
        ra.RestoringMoment = static_cast<Single>(rk.RestoringMoment + arm.r * rk.RestoringForceRect +
                                                 arm.s * rk.RestoringForceTri);
        SetLevelFos(ra, u, 0);
    }
    // A loaded toe's moments count its own loads (the levels below it have
    // been summed from its moments without them): on the scaled wall, those
    // moved onto the scaled toe.
    ToeLoadsCountedAt = scaledWall.Active() ? LoadedScaledToeLevel() : LoadedToeLevel();
    if (const int t = ToeLoadsCountedAt; t > p) {
        LevelResultRecord& rt = StageLevel(t);
        const double d = static_cast<double>(LowestPropLevel) - LevelOf(t);
        const double own = d * rt.HorizontalLoad - CoupleAt(t);
        disturbingSize[static_cast<std::size_t>(t)] += std::fabs(d * rt.HorizontalLoad) + std::fabs(CoupleAt(t));
        rt.DisturbingMoment = static_cast<Single>(rt.DisturbingMoment + own);
        SetLevelFos(rt, u, 0);
    } else {
        ToeLoadsCountedAt = 0;
    }
    res.Fos = StageFosAtToe(F);
}

// With an embedment factor F the factor and the required toe are those of
// the wall embedded d / F where it is embedded d, with its loads and couples
// below the dredge on the scaled levels that stand for theirs (see
// LoadsOnScaledLevels), as a cantilever's are. Why it is continuous: a load
// at z below the dredge D turns the wall about the prop with the arm of its
// scaled level, prop - (D - (D - z) / F), which moves with z, and reaches the
// scaled toe just as z reaches the toe, so that a load moved down the
// embedment, across the scaled toe too, moves the factor and the required
// toe by what the move explains. Left at its own level a load below the
// scaled toe was left out however large (a factor leapt to that of the wall
// without it), and one above it counted with its own, longer arm. A couple
// has no arm: only its level decides whether it acts above a point, and on
// its scaled level it stands above the scaled toe just where it stands above
// the real one. The level of a factor of 1, the model's end, is the real
// wall's (no embedment factor applies to it): the loads go back for it.
void ProppedCheck::OnTheScaledWall() {
    scaledWall.Begin();
    if (!scaledWall.Active()) return;
    u = 0;
    MomentsAboutTheProp();
}

// 2. Which way does the toe turn? Towards the retained soil when the
// moment about the prop turns the wall back at the dredge and nothing
// below the dredge turns it out harder than the soil there holds it, or
// when the moment still turns it back at the toe. Where the retained side
// below the dredge goes on pushing the wall out past what holds it, the
// wall is a propped wall like any other, however little the moment at
// the dredge is below 0 (a prop a centimetre lower must not take away
// its embedment). A moment within rounding of none turns nothing: the
// normal check holds, whichever way the rounding of the datum falls.
void ProppedCheck::WhichWayTheToeTurns() {
    LowPropMode = kFalse;
    di = DredgeLevelIndex;
    auto tolerance = [this](int i) { return Tolerance(i); };
    // At the dredge, loads just above it count by their height (see
    // MomentTurningAtDredge).
    atDredge = di > p && di <= n ? MomentTurningAtDredge(di) : 0.0;
    turnsBackAtDredge = di > p && di <= n && atDredge < -Tolerance(di);
    toeLevel = StageMomentsAtToe(F, dmToe, rmToe);
    lastBelow = toeLevel > di ? toeLevel : n;
    bool outBelowDredge = false;
    for (int i = Below() + 1; i <= lastBelow && !outBelowDredge; ++i) {
        const LevelResultRecord& r = StageLevel(i);
        outBelowDredge = r.DisturbingMoment > Tolerance(i) && r.RestoringMoment < r.DisturbingMoment;
    }
    // The same read along each slice: a point between two levels where the
    // retained side turns the wall out past what the soil in front holds is
    // as much such a point as one on a level, and a prop moved a centimetre
    // must not carry the wall across the switch by where the levels fall.
    if (!outBelowDredge && turnsBackAtDredge) {
        const LeastFactor least = LeastFactorBelow(Below(), lastBelow, tolerance);
        outBelowDredge = least.found && least.factor < 1.0;
    }
    // A single prop whose wall its loads turn back at the dredge, where its
    // pressures alone do not: the toe goes the way the moment about the prop
    // of everything down to the toe turns it. Where that moment turns the
    // toe out (a couple above the dredge holding the wall back there, say),
    // the toe does not turn back, however the moment reads at the dredge:
    // the revised pressures of a wall whose toe turns back (the retained
    // side raised towards its passive pressure, no reserve left in the soil
    // in front) describe no such wall.
    double loadsAboutProp = 0;
    for (int k = p; k < di && k < n; ++k) {
        const Arms arm = ArmsOf(k);
        loadsAboutProp += arm.d * StageLevel(k).HorizontalLoad - CoupleAt(k);
    }
    const bool turnedBackByLoads =
        di > p && di <= n && StageLevel(di).DisturbingMoment - loadsAboutProp >= -Tolerance(di);
    toeTurnsOut = ActivePropCount <= 1 && turnedBackByLoads && toeLevel > di && dmToe > Tolerance(toeLevel);
    towardsRetained =
        turnsBackAtDredge && !toeTurnsOut && (!outBelowDredge || (toeLevel > di && TurnsBack(toeLevel)));
}

// The treatment of a toe turned back towards the retained soil, for one
// prop and for several, and why it is continuous.
//
// One prop: the stage takes a share of the treatment (TurnedBackShare) that
// is nil at the switch, where the moment about the prop at the dredge comes
// up through nil, and grows continuously with how far it turns the wall
// back; the treatment is the wall held at the least factor of the soil in
// front where what pushes below the dredge turns it out again (its share
// measured against what that soil keeps in hand), the revised distributions
// of a low propped wall where nothing holds it so (its share measured
// against the revised rise), and, where the least factor lies at the toe
// itself, both, weighted by how far the factor still falls at the toe
// (RevisionWeightAtToe: nil where the least factor just reaches the toe, as
// the held wall has it a hair higher up, whole where the factor clearly
// falls). Every result is (1 - share) x the normal check's + share x the
// treatment's, each continuous on its own side.
//
// Several props: the frames hold the wall, and the check is the normal one,
// as it is a hair on the other side of the switch, where nothing changes but
// the sign of a moment of next to nothing at the dredge: no treatment of its
// own, so nothing jumps there. Where the retained soil cannot hold what
// pushes the toe back, the stage has no factor and says why.
//
// True when the stage's check ends here.
bool ProppedCheck::TreatTheTurnedBackToe() {
    HeldAtTheLeastFactor();
    // Where nothing below the dredge turns the wall out (see
    // NothingTurnsOutBelowDredge) a toe turned back needs no embedment: the
    // required toe is the dredge, as it is for the normal check a hair on the
    // other side of the switch, whatever share of the treatment is taken.
    dredgeToe = DredgeLevel() - (DredgeLevel() - Stages.at(CurrentStage).PassiveSurfaceLevel) * F;
    noEmbedmentNeeded =
        towardsRetained && NothingTurnsOutBelowDredge(Below(), lastBelow, [this](int i) { return Tolerance(i); });
    ShareOfTheTreatment();
    if (SeveralPropsTurnedBack()) return true;
    normalFos = res.Fos;
    // (Only a stage that takes the revision, whole or by a share, reads it.)
    if (towardsRetained) NormalToeBound();
    if (towardsRetained && share >= 1.0) {
        Revise(true);
        return true;
    }
    return false;
}

// A single prop whose wall is turned back at the dredge, but which what
// pushes below the dredge turns out again before the toe, the soil in
// front holding it there with a factor of at least 1: the toe does not
// turn back. It would kick out were the soil in front to give no more
// than its active pressure, so that soil is mobilised, but short of its
// passive resistance: by the least factor of the points below the
// dredge that are turned out, at which the wall is then in equilibrium
// about the prop. The model ends there. Where that factor comes down to
// 1 this is the normal check's own wall, whose level of a factor of 1,
// where the factor dips to 1, comes to the same point: a dig or a water
// level moved across the switch moves the forces by what it explains.
// (Where two dips are nearly as deep the point goes with the deeper, as
// the normal check's level goes with the one that falls below 1.) A least
// factor at the toe itself still falling there takes a weight of the
// revision (see RevisionWeightAtToe).
void ProppedCheck::HeldAtTheLeastFactor() {
    if (!(towardsRetained && ActivePropCount <= 1 && toeLevel > di && dmToe > Tolerance(toeLevel))) return;
    LeastFactor least = LeastFactorBelow(Below(), toeLevel, [this](int i) { return Tolerance(i); });
    // A load on the toe itself acts above no point of the slices read, but
    // the stage's factor at the toe counts it (ToeLoadsCountedAt), and so
    // does the hold: left out, a load moved the last centimetre onto the toe
    // took the hold back to the wall's factor without it, and the model's
    // end leapt up by most of a metre.
    if (ToeLoadsCountedAt == toeLevel) {
        const LevelResultRecord& rt = StageLevel(toeLevel);
        const double dm = rt.DisturbingMoment, rm = rt.RestoringMoment;
        if (dm > Tolerance(toeLevel) && (!least.found || rm / dm < least.factor))
            least = {true, rm / dm, static_cast<double>(LevelOf(toeLevel)), dm};
    }
    const bool atToe = least.found && least.level <= static_cast<double>(LevelOf(toeLevel)) + 1e-4;
    if (atToe && least.factor >= 1.0) {
        const LeastFactor rival = DipAboveTheToe(Below(), toeLevel, [this](int i) { return Tolerance(i); });
        if (rival.found)
            turningBackAtToe = std::clamp((rival.factor / least.factor - 1.0) / kRivalDipBand, 0.0, 1.0);
    }
    if (!(least.found && least.factor >= 1.0 && least.factor < static_cast<double>(kNothingDisturbs))) return;
    const double weight = atToe ? RevisionWeightAtToe(toeLevel, dmToe, rmToe) : 0.0;
    if (!(weight > 0)) {
        heldLevel = least.level;
        heldFactor = static_cast<Single>(least.factor);
        heldReserve = least.disturbing * (least.factor - 1.0);
        towardsRetained = false;
    } else if (weight < 1) {
        toeHeld.weight = weight;
        toeHeld.level = least.level;
        toeHeld.factor = static_cast<Single>(least.factor);
        toeHeld.reserve = least.disturbing * (least.factor - 1.0);
    }
}

// How much of the treatment of a toe turned back a single prop takes
// (see TurnedBackShare): none at the switch itself, where the stage is
// the normal check's.
void ProppedCheck::ShareOfTheTreatment() {
    if (!(ActivePropCount <= 1 && (towardsRetained || !std::isnan(heldLevel)))) return;
    const double turnsBack = -atDredge - Tolerance(di);
    if (!std::isnan(heldLevel)) {
        share = TurnedBackShare(turnsBack, turnsBack + heldReserve);
    } else if (turnsBack > 0) {
        normalReserves = ColumnReserves();
        RecordNormalReserves(CurrentStageOrdinal, normalReserves);
        double rise = RevisedRiseAtTheDredge();
        if (std::isnan(rise)) rise = 0;  // no dredge below the prop: the whole revision
        share = TurnedBackShare(turnsBack, rise);
        if (turnsBack < rise) heldAtDredge = turnsBack;
        if (toeHeld.weight > 0) {
            toeHeld.heldShare = TurnedBackShare(turnsBack, turnsBack + toeHeld.reserve);
            toeHeld.revisedShare = share;
            share = toeHeld.weight * share;
        }
    }
    if (!(share > 0)) {
        towardsRetained = false;
        heldLevel = std::nan("");
    }
}

// Several props whose toe the moment about the lowest of them turns back
// (see TreatTheTurnedBackToe): the normal check, or, where the retained soil
// cannot hold what pushes the toe back, no factor; the wall is then a beam
// on its frames, pinned at the dredge (the forces then find whether it can
// stand at all). True when the stage's check ends here.
bool ProppedCheck::SeveralPropsTurnedBack() {
    if (!(towardsRetained && ActivePropCount > 1)) return false;
    std::string why;
    if (RetainedSoilHoldsTheToeBack(why)) {
        towardsRetained = false;
        return false;
    }
    const double toe = ModelToeBelowFrames();
    res.FosOneToeLevel = std::isnan(toe) ? kNotDetermined : static_cast<Single>(toe);
    res.FosOneRoot = kNotDetermined;
    res.RequiredToeLevel = kNotDetermined;
    res.Fos = kNotDetermined;
    for (int i = std::max(di, 1); i <= n; ++i) StageLevel(i).LevelFos = kNotDetermined;
    AppendWarning("In construction stage " + StageText() + " " + why);
    return true;
}

// The revision of a single prop's pressures. What the normal check
// gives, a factor at a toe that the retained side turns out and a
// required toe, bounds what the revision may report: never a higher
// factor, never a shallower toe than a level at which the normal check
// finds the wall turned out short of the required factor. The stage's
// factor is the lesser of the two: the revision's against the toe turning
// back, the normal check's against its kicking out. Where the moment
// about the prop only just turns the toe out, the normal factor is
// enormous and the revision's governs, as it does a hair the other side,
// where the toe is turned back at the toe too; a load pushing the toe out
// then lowers the factor steadily, through the revision's and on as the
// normal one falls below it. (Taken whole, the normal factor leapt from
// the revision's 2.8 to 18.7 for a load 1 kN/m larger.) Likewise the
// normal required toe bounds the revision's only where the normal walk up
// from the toe stops at a level that is turned out and short: where it
// stops only because the wall above is turned back, those levels are the
// revision's, whose own required toe says how far up the retained soil
// holds them back with the required factor. Where the normal check's least
// factor lies at the toe and a dip above it comes near it (see
// DipAboveTheToe), the stage is about to give way to the wall held at that
// dip, whose factor is the normal check's alone: the lesser factor counts by
// how far the dip's stands above the toe's (kRivalDipBand), so that the
// least moving from the toe to the dip moves the factor by what the move
// explains.
void ProppedCheck::Revise(bool whole) {
    const bool normalFactor = dmToe > 0 && normalFos != kNotDetermined;
    const Single normalToe = normalToeBound;
    // The pressure chain run again puts every load back on its own level.
    scaledWall.Drop();
    const bool crossing = ReviseLowPropPressures(whole);
    // The revision's own required toe is where the retained soil, raised
    // towards its passive pressure, holds the toe back with the required
    // factor: a level of its own stands. Where nothing below the dredge
    // turns the wall out and the walk finds no such level (none, or the
    // wall's toe read for want of one), no level needs embedment: the
    // dredge. A level it finds stands even where it lies a hair below the
    // toe (the search's grid, counted from the dredge, puts it up to a step
    // below the point where the factor at the toe just reaches the required
    // one): read as none, a factor 0.001 above the required one at the toe
    // gave the dredge, or the lowest load's level (-6.30 where -7.00 is
    // right). Not so where the revision's own factor at the toe falls short
    // of the required one (a load or couple below the dredge pushing the toe
    // back): that wall needs more embedment than it has, and the level found
    // below its toe, or none, is its required toe.
    const bool toeShort = res.Fos != kNotDetermined && res.Fos < AnalysisOptions.RequiredFos;
    if (noEmbedmentNeeded && !IsSet(AnalysisFailed) && !toeShort &&
        (res.RequiredToeLevel == kNotDetermined ||
         (!crossing && res.RequiredToeLevel <= Stages.at(CurrentStage).ToeLevel)))
        res.RequiredToeLevel = dredgeToe;
    if (normalFactor && !IsSet(AnalysisFailed)) {
        if (res.Fos != kNotDetermined && res.Fos > normalFos) res.Fos = normalFos;
        if (res.Fos != kNotDetermined)
            res.Fos = BlendFactor(normalFos, res.Fos, static_cast<Single>(turningBackAtToe));
        if (normalToe != kNotDetermined && res.RequiredToeLevel != kNotDetermined &&
            res.RequiredToeLevel > normalToe)
            res.RequiredToeLevel = normalToe;
    }
}

// The normal check's required toe that bounds the revision's (see Revise):
// found once, from the normal check's moments before anything factors them
// for the wall forces, for a stage that takes the whole revision and for
// one that takes a share of it alike. (Found again for a share, after the
// soil in front was factored for the forces, it was that of a weaker soil:
// -9.63 where the stage on either side of it read -8.53 and -8.56.)
void ProppedCheck::NormalToeBound() {
    normalToeBound = kNotDetermined;
    if (noEmbedmentNeeded) {
        normalToeBound = dredgeToe;
        return;
    }
    if (!(dmToe > 0 && normalFos != kNotDetermined)) return;
    bool shortBy5m = false;
    const Single toe = RequiredToeAboutProp(u, false, normalFos, shortBy5m, true);
    if (toe != kNotDetermined && !NothingShortAbove(toe)) normalToeBound = toe;
}

// Whether the normal check finds no level below the dredge and above the
// wall cut at `toe` turned out short of the required factor (the scaled
// level that stands for it, with an embedment factor): above its required
// toe the wall is then only turned back.
bool ProppedCheck::NothingShortAbove(Single toe) const {
    const double D = DredgeLevel(), scaled = D - (D - static_cast<double>(toe)) / static_cast<double>(F);
    const Single required = AnalysisOptions.RequiredFos;
    for (int i = Below() + 1; i <= n && static_cast<double>(LevelOf(i)) > scaled; ++i) {
        const LevelResultRecord& r = StageLevel(i);
        if (r.DisturbingMoment > 0 && !DisturbingNil(r) && r.LevelFos < required) return false;
    }
    return true;
}

// 3. A single prop that cannot hold the wall. (Below the dredge a toe
// where the excavated side turns the wall back about the prop harder than
// the retained side turns it out stands with more than any factor: its
// negative quotient is no factor below 1.) True when the check ends here.
bool ProppedCheck::CannotStand() {
    if (res.Fos != kNotDetermined && res.Fos < 1.0f) {
        Single dm = 0, rm = 0;
        const int toe = StageMomentsAtToe(F, dm, rm);
        if (toe > Below() && dm < 0 && rm >= 0) res.Fos = kNothingDisturbs;
    }
    if (res.Fos < 1.0f && ActivePropCount <= 1) {
        NoSolutionPropped();
        return true;
    }
    return false;
}

// Moments about the lowest prop of the slices below it down to the last
// level at or above the toe (never past the next-to-last slice).
void ProppedCheck::MomentsBelowTheLowestFrame(double& restoring, double& disturbing) const {
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    int last = p;
    for (int i = 1; i <= n; ++i)
        if (LevelOf(i) >= toe) last = i;
    const int kEnd = std::min(last - 1, n - 2);
    restoring = 0;
    disturbing = 0;
    for (int k = p; k <= kEnd; ++k) {
        const Arms arm = ArmsOf(k);
        const LevelResultRecord& rk = StageLevel(k);
        restoring += arm.r * rk.RestoringForceRect + arm.s * rk.RestoringForceTri;
        disturbing +=
            arm.r * rk.DisturbingForceRect + arm.s * rk.DisturbingForceTri + arm.d * rk.HorizontalLoad - CoupleAt(k);
    }
    // A load or couple on the toe acts on the span too.
    if (last == ToeLoadsCountedAt && last > p)
        disturbing += ArmsOf(last).d * StageLevel(last).HorizontalLoad - CoupleAt(last);
}

// Nothing below the lowest of several frames pushes the wall out (a
// disturbing sum of zero or less): the frames hold it as a propped wall.
// Where nothing disturbs at the toe either, its factor of safety is not
// the quotient of a restoring and a negative disturbing moment, but that
// of a wall nothing disturbs.
void ProppedCheck::FramesHoldTheWall() {
    if (ActivePropCount <= 1) return;
    double restoring = 0, disturbing = 0;
    MomentsBelowTheLowestFrame(restoring, disturbing);
    heldByFrames = disturbing <= 0;
    if (heldByFrames && res.Fos != kNotDetermined && StageDisturbingMomentAtToe(F) <= 0) res.Fos = kNothingDisturbs;
}

// 4. Required toe level. A wall turned back at the dredge and held
// below it (see HeldAtTheLeastFactor) stands with the required factor only
// where the moments about the prop turn it out and the quotient reaches it:
// the levels above, where they still turn it back, hold nothing out. That is
// also where the normal check's required toe comes to as the moment at
// the dredge comes up through nil, so whatever share of the held wall
// the stage takes, its required toe is that one. The normal check's part
// of a stage that takes a share of the revision reads its required toe
// so too where the moments turn the wall out at all below the dredge;
// where they turn it out nowhere down to the toe, every level below the
// dredge holds it, and it needs no more than the dredge, as when the
// moment there is just above nil.
void ProppedCheck::RequiredToe() {
    if (towardsRetained && noEmbedmentNeeded) {
        res.RequiredToeLevel = dredgeToe;
    } else if (towardsRetained) {
        bool shortBy5m = false;
        Single toe = RequiredToeAboutProp(u, false, res.Fos, shortBy5m, true);
        if (toe == kNotDetermined) toe = RequiredToeAboutProp(u, false, res.Fos, shortBy5m, false);
        res.RequiredToeLevel = toe;
        if (toe == kNotDetermined) WarnRequiredToeMissed(shortBy5m);
    } else {
        RequiredToeFromWalk(u, false, !std::isnan(heldLevel));
    }
}

// 6. Several props: does the lowest span stand on its own? Not when the
// frames hold it: a free toe would then be loaded by the whole
// unbalanced passive resistance. True when the check ends here.
bool ProppedCheck::CantileversBelowTheFrames() {
    if (!(ActivePropCount > 1 && !heldByFrames)) return false;
    double restoring = 0, disturbing = 0;
    MomentsBelowTheLowestFrame(restoring, disturbing);
    const double ratio = disturbing != 0 ? restoring / disturbing : 0.0;
    if (!(disturbing > 0 && ratio < 1.0)) return false;
    CantileverBelowFrame = kTrue;
    AppendWarning("In construction stage " + StageText() +
                  " the pile will be analysed as cantilevering below the lowest frame level.");
    // No level of a factor of 1 is sought; the wall reaches down to its toe.
    res.FosOneToeLevel = Stages.at(CurrentStage).ToeLevel;
    res.FosOneRoot = kNotDetermined;
    return true;
}

// 7. Toe level at a factor of safety of 1: where the factor comes up
// through 1 for the last time above the toe, or below a dip of the
// factor between two levels, each above 1, that the walk from level to
// level does not see (the factor comes back up through 1 below it, and
// the free earth wall is pinned there, as it is where a level shows the
// dip).
void ProppedCheck::NormalFosOne() {
    FosOneFromWalk(false, heldByFrames);
    if (ActivePropCount <= 1 && res.FosOneToeLevel != kNotDetermined) {
        const double rise = RiseThroughOneBelow(Below(), toeLevel, [this](int i) { return Tolerance(i); });
        if (!std::isnan(rise) && rise < res.FosOneToeLevel - 2 * SearchResolution() - 1e-6) {
            res.FosOneToeLevel = static_cast<Single>(rise);
            res.FosOneRoot = static_cast<Single>(rise);
        }
    }
}

// The soil in front of a held wall mobilised by the least factor of the
// pressures the forces take themselves (see LeastFactorOfForces), so
// that the model's end takes nothing; it is that of the stability
// pressures where the two read alike.
void ProppedCheck::OwnHeldFactor(double& level, Single& factor) const {
    const LeastFactor own = LeastFactorOfForces(Below(), toeLevel);
    if (own.found && own.factor >= 1.0 && own.factor < static_cast<double>(kNothingDisturbs) &&
        own.level > static_cast<double>(LevelOf(toeLevel)) + 1e-4) {
        factor = static_cast<Single>(own.factor);
        level = own.level;
    }
}

// The level of the real wall that stands for the held point found on the
// scaled wall (an embedment factor): a load on the real wall is in the hold
// where its scaled level is at or above the held point, and below the
// dredge a load's scaled level is the dredge less its depth over F.
double ProppedCheck::RealLevelOfTheHold(double level) const {
    const double dredge = DredgeLevel();
    if (!scaledWall.Scaled() || !(level < dredge)) return level;
    return dredge - (dredge - level) * static_cast<double>(F);
}

// The soil in front divided by `mobilised`, on top of any factoring for
// the forces.
void ProppedCheck::MobilisePassive(Single mobilised) const {
    if (!(mobilised > 1.0f)) return;
    const Single applied = AppliedPassiveFactor;
    const Single combined = applied == 0.0f ? 0.0f : applied * mobilised;
    if (applied != 0.0f) {
        AppliedPassiveFactor = 1.0f;
        ReapplyPassiveFactor(mobilised);
        AppliedPassiveFactor = combined;
    }
    RecordFactorApplied();
}

// 7 for a wall held at its least factor (see HeldAtTheLeastFactor) by a
// share of the way: its model ends that share of the way from the normal
// check's level of a factor of 1 to the held point.
void ProppedCheck::HoldTheWall() {
    OwnHeldFactor(heldLevel, heldFactor);
    RecordHeldToe(CurrentStageOrdinal, true, RealLevelOfTheHold(heldLevel), std::min(share, 1.0));
    // Held by a share of it: the normal check's level of a factor of 1
    // first, from the pressures as the normal check leaves them.
    Single normalEnd = kNotDetermined, normalRoot = kNotDetermined;
    if (share < 1.0) {
        NormalFosOne();
        normalEnd = res.FosOneToeLevel;
        normalRoot = res.FosOneRoot;
    }
    // The soil in front mobilised by the least factor (see above), or by
    // the share of the way to it (see HeldMobilisation). Below the model's
    // end the soil is as it stands before (see RecordedNormalReserves).
    // (Recorded after mobilising it: recording the factor applied clears
    // the reserves of a stage not revised.)
    std::vector<SoilReserveAt> before = ColumnReserves();
    MobilisePassive(HeldMobilisation(share, heldFactor));
    RecordNormalReserves(CurrentStageOrdinal, std::move(before));
    if (share >= 1.0) {
        res.FosOneToeLevel = static_cast<Single>(heldLevel);
        res.FosOneRoot = static_cast<Single>(heldLevel);
    } else {
        const Single s = static_cast<Single>(share);
        res.FosOneToeLevel = BlendLevel(normalEnd, static_cast<Single>(heldLevel), s);
        res.FosOneRoot = BlendLevel(normalRoot, static_cast<Single>(heldLevel), s);
    }
}

// A single prop's wall turned back at the dredge and turned out again below
// it, whose least factor there has come down below 1, so that the soil in
// front no longer holds it there (see HeldAtTheLeastFactor): the normal
// check's wall, pinned where its factor comes up through 1 below that dip.
// That is the held wall at its whole share with nothing of the soil in front
// left to mobilise, as the hold is where its least factor comes down to 1,
// so its model ends there and balances the loads above that level as the
// hold's does. (A wall its loads alone turn back at the dredge is never
// held: see WhichWayTheToeTurns.) Read without the loads below the dredge,
// which rest on the springs, its end leapt from the held point to the
// dredge: a load at -8.9 on a wall propped at -5, dug to -6, its toe at -9,
// grown from 96.05 to 96.1 kN/m took the prop's force from 143.8 to 133.6
// kN/m.
void ProppedCheck::HeldPastItsLeastFactor() {
    if (!(ActivePropCount <= 1 && turnsBackAtDredge && !toeTurnsOut && !towardsRetained && std::isnan(heldLevel) &&
          toeLevel > di && dmToe > Tolerance(toeLevel)))
        return;
    const Single end = res.FosOneToeLevel;
    if (end == kNotDetermined || !(end < LevelOf(di))) return;
    const LeastFactor least = LeastFactorBelow(Below(), toeLevel, [this](int i) { return Tolerance(i); });
    if (!(least.found && least.factor < 1.0)) return;
    RecordHeldToe(CurrentStageOrdinal, true, RealLevelOfTheHold(end), 1.0);
    RecordNormalReserves(CurrentStageOrdinal, ColumnReserves());
}

// A toe turned back, by a share (see TurnedBackShare): the stage as the
// normal check leaves it (above) and as the revision leaves it, each
// worked whole on the same levels, blended by the share.
void ProppedCheck::BlendWithTheRevision() {
    // A wall held at its toe and revised (see RevisionWeightAtToe): the held
    // wall's end, and the soil in front of the normal part mobilised as the
    // two parts together mobilise it.
    double toeHeldEnd = std::nan(""), toeHeldRoot = std::nan("");
    std::vector<SoilReserveAt> toeHeldReserves;  // its column's before the soil in front is mobilised
    if (toeHeld.weight > 0) {
        OwnHeldFactor(toeHeld.level, toeHeld.factor);
        RecordHeldToe(CurrentStageOrdinal, true, RealLevelOfTheHold(toeHeld.level),
                      (1.0 - toeHeld.weight) * toeHeld.heldShare + toeHeld.weight);
        const Single sH = static_cast<Single>(toeHeld.heldShare);
        if (res.FosOneToeLevel != kNotDetermined) {
            toeHeldEnd = BlendLevel(res.FosOneToeLevel, static_cast<Single>(toeHeld.level), sH);
            toeHeldRoot = BlendLevel(res.FosOneRoot, static_cast<Single>(toeHeld.level), sH);
        }
        toeHeldReserves = ColumnReserves();
        MobilisePassive(toeHeld.NormalPartMobilisation());
    }
    const int ord = CurrentStageOrdinal;
    const Single normalPassiveFactor = RecordedPassiveFactor(ord);
    const Single normalApplied = AppliedPassiveFactor;
    const StageResultRecord normal = res;
    const int levels = CalcLevelCount;
    std::vector<LevelResultRecord> normalColumn(static_cast<std::size_t>(levels) + 1);
    for (int i = 1; i <= levels; ++i) normalColumn[static_cast<std::size_t>(i)] = StageLevel(i);
    AppliedPassiveFactor = 1.0f;
    // The revised part of a wall held at its toe that takes the whole of
    // its own rise is the whole revision the stage on the revision's side
    // of the band is, ending where it ends and its rise eased by the loads
    // below that push the toe out (see RevisedEndCountingLoadsBelow): with
    // the whole rise kept, ended where that rise balances, the blend's prop
    // overshot both sides of the band by a tenth.
    Revise(toeHeld.weight > 0 && toeHeld.revisedShare >= 1.0);
    if (IsSet(AnalysisFailed)) return;
    if (heldAtDredge > 0) {
        // The soil's reserves as the stage's column will have them, the two
        // parts blended by the share (see BlendStageColumn).
        std::vector<SoilReserveAt> soil;
        for (int i = 1; i <= levels && i <= CalcLevelCount; ++i)
            soil.push_back({LevelOf(i),
                            (1.0 - share) * FrontReserveOf(normalColumn[static_cast<std::size_t>(i)]) +
                                share * FrontReserveOf(StageLevel(i)),
                            0.0});
        EaseTheBlendsRiseForLoadsBelow(heldAtDredge, normalReserves, soil);
    }
    // The revised part's own end: where the whole rise holds the wall (its
    // own share whole), the revision's level of a factor of 1, as the stage
    // that takes the whole revision ends there; else the dredge (below).
    const Single revisedEnd = res.FosOneToeLevel, revisedRoot = res.FosOneRoot;
    const Single s = static_cast<Single>(share);
    BlendStageColumn(normalColumn, s, s);
    res.Fos = BlendFactor(normal.Fos, res.Fos, s);
    res.RequiredToeLevel = BlendLevel(normal.RequiredToeLevel, res.RequiredToeLevel, s);
    // The share of the rise holds the wall back at the dredge, where its
    // model ends with nothing to take (the whole rise would hold it above
    // the dredge, and end the model there, leaving out what acts on the wall
    // down to it). With a share near nil the pressures are the normal
    // check's, which, the moment at the dredge turning the wall back, ends
    // its model at the dredge as well where the levels below it stand.
    const int d = LowerCopyOfTheDredge();
    if (normal.FosOneToeLevel != kNotDetermined && toeHeld.weight > 0 && !std::isnan(toeHeldEnd)) {
        const double w = toeHeld.weight;
        const bool whole = toeHeld.revisedShare >= 1.0 && revisedEnd != kNotDetermined && revisedRoot != kNotDetermined;
        const double end = whole ? revisedEnd : LevelOf(d), root = whole ? revisedRoot : LevelOf(d);
        res.FosOneToeLevel = static_cast<Single>((1.0 - w) * toeHeldEnd + w * end);
        res.FosOneRoot = static_cast<Single>((1.0 - w) * toeHeldRoot + w * root);
    } else if (normal.FosOneToeLevel != kNotDetermined) {
        res.FosOneToeLevel = LevelOf(d);
        res.FosOneRoot = LevelOf(d);
    } else {
        res.FosOneToeLevel = kNotDetermined;
        res.FosOneRoot = kNotDetermined;
    }
    // The normal part keeps its factoring for the forces; the revised part
    // has none.
    RecordStagePressureMode(ord, normalPassiveFactor, true);
    RecordLowPropShare(ord, s);
    // (Recorded last: recording the factor applied before cleared them.)
    if (toeHeld.weight > 0) RecordNormalReserves(ord, std::move(toeHeldReserves));
    AppliedPassiveFactor = normalApplied;
}

void ProppedStability() { ProppedCheck().Run(); }

}  // namespace

namespace {

// How far below a prop its support's own joint may stand in the wall model
// (the level 2 mm below it, or a nearer one).
constexpr double kPropJointReach = 0.003;

// Below the dredge, down to the toe, about the prop, the soil on both sides
// at its limits as the normal check's column has them: `past`, the moment
// with which the retained soil pushes the wall out past what the soil in
// front can hold back (where its reserves are below nil), and `beyond`,
// what the soil in front holds back beyond the retained soil's push (where
// they are above it).
void SoilBelowTheDredge(const std::vector<SoilReserveAt>& normal, double& past, double& beyond) {
    past = beyond = 0;
    const double top = DredgeLevel(), bottom = Stages.at(CurrentStage).ToeLevel;
    if (!(top > bottom) || normal.empty()) return;
    // Straight between the column's levels: sampled finely enough that the
    // sums are the integrals to well inside the figures they are printed with.
    constexpr int kSamples = 2000;
    std::size_t q = 0;
    for (int i = 0; i < kSamples; ++i) {
        const double z = top - (top - bottom) * (i + 0.5) / kSamples;
        const double back = ReserveAtLevel(normal, z, q).back;
        const double m = std::fabs(back) * (static_cast<double>(LowestPropLevel) - z) * (top - bottom) / kSamples;
        (back < 0 ? past : beyond) += m;
    }
}

// The moment about the prop of the loads and couples standing less than
// kDredgeTaper above the dredge at `dredge`, by the part of each that rests
// on the soil below the dredge (1 - ShareAboveTheDredge), as the wall model
// carries it; only those recorded above the level index `recordedAbove`
// (a load within 2 mm above the dredge is recorded at the dredge's level,
// with the loads below it).
double TaperLoadsOnTheSoil(double dredge, int recordedAbove) {
    double loads = 0;
    for (int j = 1; j <= LoadCount && j <= kMaxLoads; ++j) {
        const LoadRecord& ld = Loads[std::size_t(j)];
        if ((ld.LoadType != 7 && ld.LoadType != 8) || ld.Stage > CurrentStage || ld.Load == 0) continue;
        const double above = static_cast<double>(ld.Level) - dredge;
        if (!(above >= 0 && above < kDredgeTaper) || !(RecordedLevelOf(ld.Level) < recordedAbove)) continue;
        loads += LoadMomentAboutProp(ld) * (1.0 - ShareAboveTheDredge(above));
    }
    return loads;
}

// The dredge's index (the lower of a doubled level), the revised moment
// about the prop turning the wall back there, the loads' moment below it,
// the rise's moment there and the soil below it (see SoilBelowTheDredge).
struct LoadsAtTheDredge {
    int d = 0;
    double atDredge = 0, loads = 0, rise = 0, past = 0, beyond = 0;
    // Whether the wall, turned out about the prop with both soils at their
    // limits, holds the loads (see EaseTheRiseForLoadsBelow).
    bool Held() const { return rise > 0 && atDredge >= 0 && loads <= atDredge + rise - past + beyond; }
};

LoadsAtTheDredge LoadsAtTheDredgeOf(const std::vector<double>& below) {
    LoadsAtTheDredge a;
    const int d = LowerCopyOfTheDredge();
    if (d <= LowestPropIndex || std::size_t(d) >= below.size()) return a;
    a.d = d;
    const LevelResultRecord& rd = StageLevel(d);
    a.atDredge = static_cast<double>(rd.DisturbingMoment) - rd.RestoringMoment;
    a.loads = below[std::size_t(d)];
    // A load less than kDredgeTaper above the dredge rests on the soil below
    // it by a part, as the loads below do, and the rise eases for that part
    // as for them (the blend's ease counts it too). Recorded above the
    // dredge's level, the dredge's moments counted it whole as pushing the
    // toe out, and `below` not at all: its part goes from those to the
    // loads. Left out, the rise never eased for it: once such a load pushed
    // the toe out past the revised pressures down to the dredge, its part on
    // the soil rested there alone, and next to the dredge of a short
    // embedment it was refused from half of what the wall, turned out about
    // its prop, holds (70 kN/m 0.1 m above the dredge, where it holds 136).
    const double taper = TaperLoadsOnTheSoil(static_cast<double>(LevelOf(d)), d);
    a.loads += taper;
    a.atDredge += taper;
    const double rise = RevisedRiseAtTheDredge();
    a.rise = std::isnan(rise) ? 0.0 : rise;
    SoilBelowTheDredge(RecordedNormalReserves(CurrentStageOrdinal), a.past, a.beyond);
    return a;
}

// Loads below the dredge that push the toe out by more than the revised
// pressures down to the dredge turn it back there (the model's end would
// come up above the dredge): the rise of the retained soil between the prop
// and the dredge eases as well, to the share of it that leaves the wall
// turned back at the dredge by just the loads' moment about the prop, so
// that the model ends at the dredge and hands on to the soil below a force
// that balances them. It eases no further than holds what the retained soil
// below the dredge pushes out with past what the soil in front can hold back
// (the two at their limits): beyond that the loads are more than the soil
// can hold, and the soil below the dredge, left to carry the rest, refuses
// them with the figure of a rigid wall turned out on the soil at its limits.
// The stage's factor, required toe and moments are the whole revision's;
// its pressures, which its forces take, are those of the rise it keeps.
// The pressures of the share `keep` of the revised rise, recorded for the
// forces; the moments and factors the check found stay those of the whole.
void KeepShareOfTheRise(double keep) {
    const int ord = CurrentStageOrdinal;
    std::vector<LevelStability> found(static_cast<std::size_t>(CalcLevelCount) + 1);
    for (int i = 1; i <= CalcLevelCount; ++i) found[static_cast<std::size_t>(i)] = StabilityOf(i);
    const Single inUse = LowPropShare();
    SetLowPropShare(static_cast<Single>(keep));
    ClearStageColumn(ord);
    RunPressureChain();
    SetLowPropShare(inUse);
    for (int i = 1; i <= CalcLevelCount && i < static_cast<int>(found.size()); ++i) SetStability(i, found[static_cast<std::size_t>(i)]);
    RecordRiseKept(ord, static_cast<Single>(keep));
}

void EaseTheRiseForLoadsBelow(const LoadsAtTheDredge& a) {
    const int d = a.d;
    if (d == 0 || !(a.loads > a.atDredge) || !(a.atDredge >= 0) || !(a.rise > 0)) return;
    const int ord = CurrentStageOrdinal;
    const double least = std::clamp(a.past / a.rise, 0.0, 1.0);
    const double keep = std::max(least, 1.0 - (a.loads - a.atDredge) / a.rise);
    if (!(keep < 1.0)) return;
    KeepShareOfTheRise(keep);
    StageResultRecord& res = StageResults.at(ord);
    res.FosOneToeLevel = res.FosOneRoot = LevelOf(d);
    RecordEndBalancesLoadsBelow(ord, false);
}

// By level below the lowest prop, the moment about it of the loads and
// couples on the wall from that level down to the toe that push the toe
// out: the positive part of their sum, so that a load's size moves it
// continuously through nought. Level k counts the loads from k down (its
// own moments leave its own loads out), but a loaded toe's moments count
// its own already.
std::vector<double> OutwardLoadsBelowEachLevel() {
    const int n = CalcLevelCount, p = std::clamp<int>(LowestPropIndex, 1, n);
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    std::vector<double> below(static_cast<std::size_t>(n) + 2, 0.0);
    double sum = 0;
    for (int k = n; k > p; --k) {
        below[std::size_t(k)] = std::max(0.0, sum);
        if (LevelOf(k) < toe) continue;
        const LevelResultRecord& r = StageLevel(k);
        if (r.HorizontalLoad == 0 && r.MomentLoad == 0) continue;
        sum += (static_cast<double>(LowestPropLevel) - LevelOf(k)) * r.HorizontalLoad - CoupleAt(k);
        if (k != ToeLoadsCountedAt) below[std::size_t(k)] = std::max(0.0, sum);
    }
    return below;
}

// A stage that takes a share of the revision holds its wall back at the
// dredge with that share of the rise (`held`, the moment about the prop it
// gives there), and its model ends at the dredge; the loads on the wall
// below it and on the dredge (and, within kDredgeTaper above it, by the
// part the moment at the dredge does not count: see MomentTurningAtDredge)
// rest on the soil below. Where they push the toe out by more than that
// soil holds beyond the retained soil's push, as the stage's column (`soil`) will have it, the rest holds the wall back
// at the dredge as the rise does: the revised part keeps only the share of
// its rise that leaves, 1 - (L - beyond) / held, so that the pin at the
// dredge hands on to the soil below a force that balances that rest, as
// the whole revision's eased rise does (see EaseTheRiseForLoadsBelow), and
// no further than leaves the wall, turned out about the prop with both
// soils at their limits as the normal check has them (`normal`), holding
// the loads: the pin then hands on no more than the soil below holds. That
// wall holds L up to held - past + holds (the retained soil below the
// dredge pushing out past the soil in front by `past`, the soil in front
// holding back beyond it by `holds`), so the share kept is at least
// (past - holds + beyond) / held. (Eased no further than the share of the
// rise that holds `past` alone, past / rise, the blend left the soil in
// front below the dredge out of what holds the loads, as its own column has
// none to give there: with an embedment factor 1.5 a load was refused at
// four fifths of what the wall holds, and a larger one, where the stage
// began to be held at its toe, stood.) A load the soil below holds stays
// on it, as before: the deeper soil of a long embedment carries it.
// Before the rise eased at all, the load rested whole on the soil below
// the dredge, which next to the dredge of a short embedment has nothing to
// give: any such load of more than a few kN/m was refused, "about 0
// kN/m", beside a factor of a few hundredths, where the wall stands with
// its factor without it. The stage's factor, required toe and moments stay
// those of its share of the revision.
void EaseTheBlendsRiseForLoadsBelow(double held, const std::vector<SoilReserveAt>& normal,
                                    const std::vector<SoilReserveAt>& soil) {
    if (!(held > 0)) return;
    const int d = LowerCopyOfTheDredge();
    if (d <= LowestPropIndex) return;
    const double prop = LowestPropLevel, dredge = LevelOf(d);
    const Single toe = Stages.at(CurrentStage).ToeLevel;
    // (The loads recorded at the dredge's level are the taper's: the sum
    // below starts under it.)
    double loads = TaperLoadsOnTheSoil(dredge, d + 1);
    for (int k = d + 1; k <= CalcLevelCount && LevelOf(k) >= toe; ++k) {
        const LevelResultRecord& r = StageLevel(k);
        loads += (prop - LevelOf(k)) * r.HorizontalLoad - CoupleAt(k);
    }
    double past = 0, holds = 0, beyond = 0, unused = 0;
    SoilBelowTheDredge(normal, past, holds);
    SoilBelowTheDredge(soil, unused, beyond);
    const double rest = loads - beyond;
    if (!(rest > 0)) return;
    // Past the whole rise (rest above held) the loads push the revised part's
    // toe out, not back: the soil in front below the dredge, which that part
    // has at its active pressure while its toe turns back, is pushed towards
    // its passive pressure, and holds the rest as the normal check's column
    // has it, the retained soil's push past it (`past`) counted: that column
    // gives holds - past, beyond the `beyond` the stage's own column gives.
    // The share of the way to it the stage's soil below the dredge is taken
    // (see PushedOutFront and the wall forces' supports) grows from 0 where
    // the rise is first used up, 1 - (1 - t)^2 with t the part of what that
    // soil gives the rest takes: twice what the rigid wall needs of it at
    // first, so that the supports that carry the rest keep an elastic share,
    // and all of it where the rest takes all it gives, which is where the
    // wall with both soils at their limits holds the loads no more
    // (held - past + holds, above). Held back by the stage's own column
    // alone, whose soil in front is in part at its active pressure, a load
    // was refused at 92 % of what the wall holds: "about 34 kN/m" where it
    // holds 37.3.
    if (const double over = rest - held, gives = holds - past - beyond; over > 0 && gives > 0) {
        const double t = std::min(1.0, over / gives);
        RecordPushedOut(CurrentStageOrdinal, {1.0 - (1.0 - t) * (1.0 - t), (holds - past) / holds, normal});
    }
    const double keep = std::max(std::clamp((past - holds + beyond) / held, 0.0, 1.0), 1.0 - rest / held);
    if (!(keep < 1.0)) return;
    const Flag entry = LowPropMode;
    LowPropMode = kTrue;
    KeepShareOfTheRise(keep);
    LowPropMode = entry;
}

// The end of the wall model of a toe turned back: the level of a factor of
// 1 about the prop with the revised pressures, where the retained soil
// raised towards its passive pressure down to it holds the wall back. Loads
// and couples that push the toe out, standing below that level (a load at or
// below the dredge), hold the wall back as well: less of the rise is needed,
// and the level is found where the pressures down to it and every such load
// on the wall balance about the prop, so that the beam ending there hands
// on to the soil below it a force that balances those loads (the wall
// model's forces), not the loads alone. Left below the level, a load pushing
// the toe out rested on soil the revision had already taken to its limits:
// the stage was refused for a load of a few kN/m that the retained soil, its
// rise eased, holds many times over. Loads pushing the toe back below the
// level, which the soil below it meets, are counted as before: only the sum
// of what pushes the toe out counts, so that a load's size moves the level
// continuously through nought. The level's moments are put back after.
void RevisedEndCountingLoadsBelow() {
    const int n = CalcLevelCount, p = std::clamp<int>(LowestPropIndex, 1, n);
    const std::vector<double> below = OutwardLoadsBelowEachLevel();
    bool any = false;
    for (int i = p + 1; i <= n; ++i) any = any || below[std::size_t(i)] > 0;
    RecordEndBalancesLoadsBelow(CurrentStageOrdinal, false);
    RecordRiseKept(CurrentStageOrdinal, 1.0f);
    if (!any) {
        FosOneFromWalk(true);
        return;
    }
    // Loads the wall, turned out about the prop with both soils at their
    // limits, cannot hold stay on the soil below the end, which refuses them,
    // where the rise eased as far as it may would not leave that soil to
    // refuse them (see EaseTheRiseForLoadsBelow): where the revised
    // pressures down to the dredge hold them, or the rise may not ease.
    const LoadsAtTheDredge atDredge = LoadsAtTheDredgeOf(below);
    if (!atDredge.Held() && (atDredge.loads <= atDredge.atDredge || atDredge.past >= atDredge.rise)) {
        FosOneFromWalk(true);
        return;
    }
    std::vector<LevelStability> kept(static_cast<std::size_t>(n) + 1);
    Single largest = 0;
    for (int i = p + 1; i <= n; ++i) {
        kept[std::size_t(i)] = StabilityOf(i);
        LevelResultRecord& r = StageLevel(i);
        if (below[std::size_t(i)] == 0) continue;
        r.RestoringMoment = static_cast<Single>(r.RestoringMoment + below[std::size_t(i)]);
        if (!DisturbingNil(r)) SetLevelFos(r, largest, 0.01f);
    }
    LoadsBelowCounted = below;
    FosOneFromWalk(true);
    LoadsBelowCounted.clear();
    for (int i = p + 1; i <= n; ++i) SetStability(i, kept[std::size_t(i)]);
    // An end on the prop's own joint (the dredge a millimetre or two below
    // the prop) would leave the wall above it nothing to turn against: the
    // level without those loads, as before.
    const Single end = StageResults.at(CurrentStageOrdinal).FosOneToeLevel;
    if (end != kNotDetermined && end >= LowestPropLevel - kPropJointReach) {
        FosOneFromWalk(true);
        // (Loads past what the revised pressures down to a dredge well
        // below the prop hold end the model at that dredge all the same,
        // the rise eased: the walk counting them had only come up to the
        // prop a step before they did.)
        if (atDredge.d > 0 && LevelOf(atDredge.d) < LowestPropLevel - kPropJointReach) EaseTheRiseForLoadsBelow(atDredge);
        return;
    }
    RecordEndBalancesLoadsBelow(CurrentStageOrdinal, true);
    // The model's end then hands a force on to the soil below it: the end
    // stands where the balance is itself, not on the step of the search
    // (which a level put in above moves by up to a step), so that where it
    // stands does not turn on the levels other stages put in.
    StageResultRecord& res = StageResults.at(CurrentStageOrdinal);
    if (res.FosOneRoot != kNotDetermined) res.FosOneToeLevel = res.FosOneRoot;
    EaseTheRiseForLoadsBelow(atDredge);
}

}  // namespace

bool ReviseLowPropPressures(bool whole) {
    StageResultRecord& res = StageResults.at(CurrentStageOrdinal);
    const Single F = EmbedmentFactor();

    // 1.
    LowPropMode = kTrue;
    RecordStagePressureMode(CurrentStageOrdinal, 1.0f, true);
    RecordLowPropShare(CurrentStageOrdinal, 1.0f);  // the whole revision, unless the stage takes a share of it
    RecordPushedOut(CurrentStageOrdinal, {});       // nothing pushed out past the rise, unless a share's loads are
    if (GivesForcesWarnings()) {
        AppendWarning("In construction stage " + StageText() + " the wall toe rotation is towards the retained soil.");
        AppendWarning("The wall analysis will use revised pressure distributions for low propped walls.");
    }

    // 2. The stage again with the revised distributions.
    ClearStageColumn(CurrentStageOrdinal);
    RunPressureChain();

    // 3.-4. Moments about the prop, the two sides exchanged below it; c is
    // the largest factor about the prop.
    const int n = CalcLevelCount;
    auto momentsAboutProp = [n](bool onScaledLevels) {
        for (int i = 0; i <= n; ++i) {
            StageLevel(i).DisturbingMoment = 0;
            StageLevel(i).RestoringMoment = 0;
        }
        Single c = 0;
        for (int i = 2; i <= n; ++i) {
            const int k = i - 1;
            const Arms arm = ArmsOf(k);
            const LevelResultRecord& rk = StageLevel(k);
            LevelResultRecord& ri = StageLevel(i);
            double md = 0, mr = 0;
            if (arm.r >= 0) {
                mr = rk.RestoringMoment + arm.r * rk.DisturbingForceRect + arm.s * rk.DisturbingForceTri +
                     arm.d * rk.HorizontalLoad;
                md = rk.DisturbingMoment + arm.r * rk.RestoringForceRect + arm.s * rk.RestoringForceTri;
            } else {
                // Everything above the prop turns the wall the other way round
                // from what it does below it (a couple the same way wherever it
                // acts).
                md = rk.DisturbingMoment + (-arm.r) * rk.DisturbingForceRect + (-arm.s) * rk.DisturbingForceTri +
                     (-arm.d) * rk.HorizontalLoad;
                mr = rk.RestoringMoment;
            }
            AddExchangedCouple(CoupleAt(k), md);
            ri.DisturbingMoment = static_cast<Single>(md);
            ri.RestoringMoment = static_cast<Single>(mr);
            SetLevelFos(ri, c, 0.01f);
        }
        // A loaded toe's moments count its own loads, as in the normal check.
        ToeLoadsCountedAt = onScaledLevels ? LoadedScaledToeLevel() : LoadedToeLevel();
        if (const int t = ToeLoadsCountedAt; t > 1 && ArmsOf(t).d >= 0) {
            LevelResultRecord& rt = StageLevel(t);
            const double d = static_cast<double>(LowestPropLevel) - LevelOf(t);
            double md = rt.DisturbingMoment, mr = rt.RestoringMoment + d * rt.HorizontalLoad;
            AddExchangedCouple(CoupleAt(t), md);
            rt.DisturbingMoment = static_cast<Single>(md);
            rt.RestoringMoment = static_cast<Single>(mr);
            SetLevelFos(rt, c, 0.01f);
        } else {
            ToeLoadsCountedAt = 0;
        }
        return c;
    };
    Single c = momentsAboutProp(false);
    // The pressure chain run again has put every load back on its own level.
    // With an embedment factor the factor and the required toe are, as in the
    // normal check, those of the wall embedded d / F with its loads below the
    // dredge moved to the scaled levels that stand for theirs: left on their
    // own levels, a load below the scaled toe would drop out of the factor
    // however large (the factor leaping as it crosses it) and one above it
    // would count with its own, longer arm. The level of a factor of 1 is the
    // real wall's: the loads and the real wall's moments go back for it.
    ScaledWallLoads scaledWall;
    scaledWall.Begin();
    if (scaledWall.Active()) c = momentsAboutProp(true);
    res.Fos = StageFosAtToe(F);

    // A negative quotient at the toe where nothing pushes the toe back (no
    // disturbing moment there, a restoring one of nil or more) is no factor
    // below 1 but that of a wall nothing disturbs, as in the normal check.
    // One whose restoring moment is negative is the retained soil's moment
    // beaten by what pushes the toe back (a load below the dredge): a factor
    // below 1, which refuses the stage's forces.
    if (res.Fos != kNotDetermined && res.Fos < 0) {
        Single dmToe = 0, rmToe = 0;
        StageMomentsAtToe(F, dmToe, rmToe);
        if (dmToe < 0 && rmToe >= 0) res.Fos = kNothingDisturbs;
    }

    // 5.
    if (c < 1.0f) {
        NoSolutionPropped();
        return false;
    }
    // 6.-7.
    const bool crossing = RequiredToeFromWalk(c, true);
    scaledWall.End();
    // (Where the stage takes only a share of the revision its model ends at
    // the dredge, whatever the revision's own end.)
    if (whole)
        RevisedEndCountingLoadsBelow();
    else
        FosOneFromWalk(true);
    // 8.
    LowPropMode = kFalse;
    return crossing;
}
