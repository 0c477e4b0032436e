// What the soil below the dredge can hold of the loads resting on it: the
// limits of the wall model's elastic supports, the factor at which the soil
// gives out, and the elastic–plastic solution of the wall on them.
#include "analysis/soilcapacity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"

double FrontReserveOf(const LevelResultRecord& r) {
    return static_cast<double>(r.PassivePressure) + r.PassiveWater - r.ActivePressure - r.ActiveWater;
}

namespace {

Single Lev(int i) { return CalcLevels.at(std::size_t(i)).Level; }

// The value of a level's quantity at level z, straight between the levels
// either side of it (the pressures run linearly over a slice). `q` is the
// level to search down from: one found for a higher z (the levels run top
// down), so that points read in turn down the wall walk the list once.
template <class Value>
double AtLevel(double z, int& q, Value value) {
    const int count = CalcLevelCount;
    q = std::max(q, 1);
    while (q < count && Lev(q + 1) >= z) ++q;
    if (q >= count) return value(q);
    const double h = static_cast<double>(Lev(q)) - Lev(q + 1);
    const double a = value(q), b = value(q + 1);
    return h > 0 ? a + (b - a) * (Lev(q) - z) / h : a;
}

// The active pressure of the soil in front at level i, as the retained
// soil's is found: what it still pushes with when the wall moves back
// into the retained soil. Nil above the ground in front; soil never pulls.
double FrontActivePressure(int i) {
    const StageRecord& s = Stages.at(std::size_t(CurrentStage));
    const LevelResultRecord& r = LevelResults(i, CurrentStageOrdinal);
    const Single li = Lev(i);
    if (li > s.PassiveSurfaceLevel || r.PassiveSoil < 1 || r.PassiveSoil > kFillSoil) return 0;
    const SoilRecord& soil = FactoredSoils[std::size_t(r.PassiveSoil)];
    const double c = soil.PassiveCohesion + soil.PassiveCohesionIncrease * (soil.TopLevel - li);
    const double pa = soil.Ka * r.PassiveEffectiveStress - soil.Kac * c;
    return std::max(0.0, pa) * AnalysisOptions.FactorActiveSoil;
}

// What the soil in front can still push back with at level i, and what the
// retained soil can push out with, kN/m2.
double FrontReserve(int i) { return FrontReserveOf(LevelResults(i, CurrentStageOrdinal)); }
double BackReserve(int i) {
    const LevelResultRecord& r = LevelResults(i, CurrentStageOrdinal);
    return static_cast<double>(RetainedPassivePressure(i)) + r.ActiveWater - FrontActivePressure(i) - r.PassiveWater;
}

// The displacement of level y in a rigid movement of the wall that turns it
// about level `pivot` in the sense s (s (y - pivot), towards the excavation
// positive), or slides it (s, with no pivot); nil above the pivot where only
// the wall below it turns.
struct Movement {
    bool slides = false;
    double pivot = 0, sense = 1;
    bool belowOnly = false;
    double At(double y) const {
        if (slides) return sense;
        if (belowOnly && !(y < pivot)) return 0;
        return sense * (y - pivot);
    }
    // The turn that does work with a couple (d(displacement)/dy).
    double Turn(double y) const {
        if (slides || (belowOnly && !(y < pivot))) return 0;
        return sense;
    }
};

std::vector<Movement> MovementsOf(const WallFreedom& freedom, const std::vector<SoilCellLimit>& cells) {
    std::vector<Movement> moves;
    for (double s : {1.0, -1.0}) {
        if (freedom.kind == WallFreedom::kAboutProp) {
            moves.push_back({false, freedom.pivot, s, freedom.belowOnly});
        } else if (freedom.kind == WallFreedom::kFree) {
            // The least factor over the turns of a free wall lies where the
            // pivot stands on a support (where the soil's resistance, piecewise
            // straight in the movement, bends); sliding is their limit.
            moves.push_back({true, 0, s, false});
            for (const SoilCellLimit& c : cells) moves.push_back({false, c.y, s, false});
        }
    }
    return moves;
}

}  // namespace

SoilCellLimit SoilCellLimitOf(double top, double bottom, int& level) {
    SoilCellLimit c;
    c.top = top;
    c.bottom = bottom;
    c.y = (top + bottom) / 2;
    const double h = top - bottom;
    if (!(h > 0) || CalcLevelCount < 1) return c;
    // Two points a cell (Gauss): the reserves run straight over a slice, and
    // a cell seldom spans a level.
    const double g = h / (2 * std::sqrt(3.0));
    for (double z : {c.y + g, c.y - g}) {
        c.holdsBack += h / 2 * std::max(0.0, AtLevel(z, level, FrontReserve));
        c.holdsOut += h / 2 * std::max(0.0, AtLevel(z, level, BackReserve));
    }
    return c;
}

std::vector<SoilReserveAt> ColumnReserves() {
    std::vector<SoilReserveAt> reserves;
    reserves.reserve(std::size_t(std::max<int>(CalcLevelCount, 0)));
    for (int i = 1; i <= CalcLevelCount; ++i) reserves.push_back({Lev(i), FrontReserve(i), BackReserve(i)});
    return reserves;
}

SoilReserveAt ReserveAtLevel(const std::vector<SoilReserveAt>& reserves, double z, std::size_t& q) {
    if (reserves.empty()) return {z, 0, 0};
    while (q + 1 < reserves.size() && reserves[q + 1].level >= z) ++q;
    SoilReserveAt at = reserves[q];
    if (q + 1 < reserves.size()) {
        const SoilReserveAt& a = reserves[q];
        const SoilReserveAt& b = reserves[q + 1];
        const double span = a.level - b.level;
        if (span > 0) {
            const double t = (a.level - z) / span;
            at.back = a.back + (b.back - a.back) * t;
            at.out = a.out + (b.out - a.out) * t;
        }
    }
    at.level = z;
    return at;
}

SoilCellLimit SoilCellLimitIn(const std::vector<SoilReserveAt>& reserves, double top, double bottom) {
    SoilCellLimit c;
    c.top = top;
    c.bottom = bottom;
    c.y = (top + bottom) / 2;
    const double h = top - bottom;
    if (!(h > 0) || reserves.empty()) return c;
    // As SoilCellLimitOf reads the column: two points a cell, each straight
    // between the levels either side of it.
    const double g = h / (2 * std::sqrt(3.0));
    std::size_t q = 0;
    for (double z : {c.y + g, c.y - g}) {
        const SoilReserveAt at = ReserveAtLevel(reserves, z, q);
        c.holdsBack += h / 2 * std::max(0.0, at.back);
        c.holdsOut += h / 2 * std::max(0.0, at.out);
    }
    return c;
}

double KeptInHand(const std::vector<SoilReserveAt>& before, double top, double bottom, int& level) {
    const double h = top - bottom;
    if (!(h > 0) || before.empty() || CalcLevelCount < 1) return 0;
    const double y = (top + bottom) / 2, g = h / (2 * std::sqrt(3.0));
    std::size_t q = 0;
    double kept = 0;
    for (double z : {y + g, y - g})
        kept += h / 2 * std::max(0.0, ReserveAtLevel(before, z, q).back - AtLevel(z, level, FrontReserve));
    return kept;
}

double SoilCapacityFactor(const WallFreedom& freedom, const std::vector<SoilCellLimit>& cells,
                          const std::vector<WallAction>& actions, bool& ownFails) {
    ownFails = false;
    double least = std::numeric_limits<double>::infinity();
    for (const Movement& m : MovementsOf(freedom, cells)) {
        double resists = 0, loads = 0, others = 0, size = 0;
        for (const SoilCellLimit& c : cells) {
            const double d = m.At(c.y);
            resists += d > 0 ? c.holdsBack * d : c.holdsOut * -d;
        }
        for (const WallAction& a : actions) {
            const double work = a.fx * m.At(a.y) + a.couple * m.Turn(a.y);
            (a.load ? loads : others) += work;
            size += std::fabs(work);
        }
        size += resists;
        const double spare = resists - others;
        const double tiny = 1e-9 * size;
        if (loads > tiny)
            least = std::min(least, spare / loads);
        else if (spare < -tiny)
            ownFails = true;
    }
    return least;
}

namespace {

// How a yielded support holds: the soil in front at its limit, or the
// retained soil at its.
constexpr char kHeldBack = 1, kHeldOut = 2;

// Whether the supports not yet yielded hold the wall against every rigid
// movement the soil alone would resist (the wall's model is no mechanism).
bool HeldByElasticSupports(const WallFreedom& freedom, const std::vector<SoilCellLimit>& cells,
                           const std::vector<double>& stiffness, const std::vector<char>& yielded) {
    if (freedom.kind == WallFreedom::kHeld) return true;
    double ref = 0, total = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        ref += stiffness[c] * cells[c].y;
        total += stiffness[c];
    }
    ref = total > 0 ? ref / total : 0;
    if (freedom.kind == WallFreedom::kAboutProp) {
        double all = 0, held = 0;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (freedom.belowOnly && !(cells[c].y < freedom.pivot)) continue;
            const double d = cells[c].y - freedom.pivot, k = stiffness[c] * d * d;
            all += k;
            if (!yielded[c]) held += k;
        }
        return all > 0 && held > 1e-9 * all;
    }
    // Sliding and turning: the elastic supports' stiffness against both,
    // positive definite (about their common centre, for its conditioning).
    double s0 = 0, s1 = 0, s2 = 0, a2 = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const double y = cells[c].y - ref, k = stiffness[c];
        a2 += k * y * y;
        if (yielded[c]) continue;
        s0 += k;
        s1 += k * y;
        s2 += k * y * y;
    }
    return s0 > 1e-9 * total && s0 * s2 - s1 * s1 > 1e-9 * total * a2;
}

}  // namespace

bool SettleOnSoil(const WallFreedom& freedom, const std::vector<SoilCellLimit>& cells,
                  const std::vector<double>& stiffness, const SpringSolve& solve, std::vector<char>& yielded,
                  std::vector<double>& held, double size) {
    const std::size_t n = cells.size();
    yielded.assign(n, 0);
    held.assign(n, 0.0);
    std::vector<double> disp;
    // Each pass holds every support past its limit at its limit and lets go
    // of each held one whose wall has come back within its elastic range;
    // the set settles within a few passes (the soil gives way in one
    // direction along the wall as the load grows). The bound only guards
    // against a set that would cycle.
    constexpr int kPasses = 200;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (!solve(yielded, held, disp) || disp.size() != n) return false;
        std::vector<std::size_t> add, release;
        std::size_t worst = n;
        double worstExcess = 0;
        for (std::size_t c = 0; c < n; ++c) {
            const double f = -stiffness[c] * disp[c];  // the elastic push, towards the excavation positive
            const double limit = f < 0 ? cells[c].holdsBack : cells[c].holdsOut;
            // (A relative allowance of the solution's rounding, so that a
            // support exactly at its limit neither yields nor lets go. The
            // rounding is that of everything the beam carries: a support
            // with no reserve, under loads the end balances, pushed 2e-12
            // kN/m by it alone was held at its limit of nought, and the last
            // support holding the wall with it, and a load the soil holds
            // whole was refused.)
            const double slack = 1e-9 * (std::fabs(f) + limit + size) + 1e-12;
            if (!yielded[c]) {
                if (std::fabs(f) <= limit + slack) continue;
                add.push_back(c);
                const double excess = std::fabs(f) - limit;
                if (excess > worstExcess) {
                    worstExcess = excess;
                    worst = c;
                }
            } else if (yielded[c] == kHeldBack ? f > -cells[c].holdsBack + slack : f < cells[c].holdsOut - slack) {
                release.push_back(c);
            }
        }
        if (add.empty() && release.empty()) return true;
        std::vector<char> next = yielded;
        std::vector<double> nextHeld = held;
        for (std::size_t c : release) {
            next[c] = 0;
            nextHeld[c] = 0;
        }
        auto hold = [&](std::size_t c) {
            const bool back = -stiffness[c] * disp[c] < 0;
            next[c] = back ? kHeldBack : kHeldOut;
            nextHeld[c] = back ? -cells[c].holdsBack : cells[c].holdsOut;
        };
        for (std::size_t c : add) hold(c);
        if (!HeldByElasticSupports(freedom, cells, stiffness, next)) {
            // Holding them all at once would leave the wall nothing elastic
            // to stand on: the one furthest past its limit first.
            next = yielded;
            nextHeld = held;
            for (std::size_t c : release) {
                next[c] = 0;
                nextHeld[c] = 0;
            }
            if (worst < n) hold(worst);
            if (!HeldByElasticSupports(freedom, cells, stiffness, next)) return false;
        }
        yielded.swap(next);
        held.swap(nextHeld);
    }
    return false;
}

std::string SoilGivesOutReason(const std::vector<WallAction>& actions, double factor, bool ownFails) {
    const std::string tail = "; the stage cannot stand on its soil.";
    std::vector<const WallAction*> loads;
    for (const WallAction& a : actions)
        if (a.load && a.named && (a.fx != 0 || a.couple != 0)) loads.push_back(&a);
    if (ownFails || loads.empty())
        return "what the wall model hands on to the soil below the dredge is more than that soil can hold" + tail;
    const double share = std::max(0.0, factor);
    if (loads.size() == 1) {
        const WallAction& a = *loads.front();
        const bool force = a.couple == 0;
        // (As given: the factor is the share of it the soil holds.)
        const double value = (force ? a.fx : a.couple) / (a.part > 0 ? a.part : 1.0);
        const std::string unit = force ? " kN/m" : " kNm/m";
        return std::string(force ? "the load of " : "the moment of ") + FormatNumber(value, "#####0") + unit + " at " +
               FormatNumber(a.level, "####0.00") + " is more than the soil below the dredge can hold, about " +
               FormatNumber(share * std::fabs(value), "#####0") + unit + tail;
    }
    return "the loads and moments resting on the soil below the dredge are more than it can hold, about " +
           FormatNumber(100 * share, "##0") + " % of them" + tail;
}
