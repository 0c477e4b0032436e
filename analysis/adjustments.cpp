// Adjustments of the pressures of the stage being analysed: water-filled
// tension cracks and minimum active pressures (after the pressure chain), and
// the factoring of the passive earth pressures for the wall and prop forces
// (after the stability search).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"

namespace {

// The last calculation level the stage column holds.
int LastLevel() {
    int n = std::min<int>(CalcLevelCount, LevelResults.LastRow());
    n = std::min<int>(n, static_cast<int>(CalcLevels.size()) - 1);
    return n;
}

bool ColumnExists() {
    return CurrentStageOrdinal >= 1 && CurrentStageOrdinal <= LevelResults.LastCol() &&
           CurrentStageOrdinal < static_cast<int>(StageResults.size()) && CurrentStage >= 0 &&
           CurrentStage <= kMaxStages;
}

LevelResultRecord& At(int i) { return LevelResults(i, CurrentStageOrdinal); }
Single LevelOf(int i) { return CalcLevels[static_cast<std::size_t>(i)].Level; }

// Whether level i is where `rule` meets the pressure, put in for the stage in
// hand: the pressure and the rule are one value there but for rounding, and
// the pressure keeps its own kind, or the answers would turn on the last
// digits of a level (and so on the datum).
bool Meeting(int i, int rule) {
    for (const AnalysisWork::PressureBend& b : Work.StageMeetings)
        if (b.rule == rule && b.level == LevelOf(i)) return true;
    return false;
}

// The whole pressure on the active side at level i (read only: one look-up).
double Total(int i) {
    const LevelResultRecord& r = std::as_const(LevelResults)(i, CurrentStageOrdinal);
    return static_cast<double>(r.ActivePressure) + r.ActiveWater;
}

// Where the straight line through f(a) at level a and f(b) at level b crosses
// nil strictly inside the slice between them, with f changing sign there by
// more than `noise`.
bool Crossing(int a, int b, double fa, double fb, double& z, double noise = 0) {
    const double za = LevelOf(a), zb = LevelOf(b);
    if (!(za > zb) || !((fa < -noise && fb > noise) || (fa > noise && fb < -noise))) return false;
    z = za - fa / (fa - fb) * (za - zb);
    return true;
}

// A bend is noted only where the sign changes by more than the rounding of
// pressures: near the ground a pressure and a rule are both next to nil, and
// their difference is noise.
constexpr double kNoise = 1e-3;  // kN/m2

// Where `rule` takes over from the pressure inside a slice the diagram bends
// and the pressure changes its kind: a level where the two meet and one 2 mm
// away on the rule's side.
void NoteRuleTakingOver(double z, int rule, bool ruleAbove) {
    Work.PressureBends.push_back({static_cast<Single>(z), rule, true});
    Work.PressureBends.push_back({static_cast<Single>(ruleAbove ? z + 0.002 : z - 0.002), rule, false});
}

// Every place inside a slice between levels `first` and `last` where f, the
// pressure less a rule that takes over where f < 0, changes sign.
template <class F>
void NoteRuleCrossings(int first, int last, int rule, F f) {
    double z = 0;
    const int start = std::max(first, 1);
    if (start >= last) return;
    // Each level's value serves the slice above it and the one below.
    double fa = f(start);
    for (int i = start; i < last; ++i) {
        const double fb = f(i + 1);
        if (Crossing(i, i + 1, fa, fb, z, kNoise)) NoteRuleTakingOver(z, rule, fa < 0);
        fa = fb;
    }
}

// Whether a minimum `rule` takes over from the `pressure` at a level: only
// where it exceeds it by more than the rounding of pressures. At a level
// where the two are one value but for their last digits (a level of the list
// that happens to lie where the rule meets the pressure, which no bend of
// the stage put in) the pressure keeps its own kind, as at a meeting the
// stage put in: which way those digits fall turns on the datum, and the kind
// (water or soil) decides on which side of the stability check the pressure
// counts.
bool RuleTakesOver(double pressure, double rule) { return rule - pressure > kNoise; }

// The active side at level i becomes water pressure p only.
void SetWater(int i, Single p, const char* marker) {
    LevelResultRecord& r = At(i);
    r.ActivePressure = 0;
    r.ActiveWater = p;
    r.Marker = marker;
}

// One water-filled crack: the levels from `begin` to `stop` - 1 lie in it.
struct CrackZone {
    int begin = 1;
    int stop = 1;
};

// The crack of a depth set by the user: from the top down to that depth
// below the retained surface.
CrackZone UserCrackZone(Single surface, int n) {
    int stop = n + 1;
    for (int i = 1; i <= n; ++i)
        if (surface - LevelOf(i) > AnalysisOptions.TensionCrackDepth) {
            stop = i;
            break;
        }
    return {1, stop};
}

// The cracks found from the soil's own pressure, `raw` (before it is clipped
// at nil), from the top down. The search starts afresh at the top of every
// stratum on the wall, whatever lies above it: a granular layer over clay
// pushes, but the clay under it still pulls away from the wall, and its crack
// fills with water as it does at the ground. A crack opens at the top of a
// stratum whose pressure there does not push (cohesion pulling, or granular
// soil at the open ground, where it is nil) and runs down to the first level
// where the soil pushes, into the strata below while they do not. A stratum
// that pushes at its top has no crack.
template <class AboveGround>
std::vector<CrackZone> AutomaticCrackZones(const std::vector<double>& raw, Single surface, int n,
                                           AboveGround aboveGround) {
    auto onWall = [&](int i) { return At(i).ActiveSoil != 0 && !(LevelOf(i) > surface) && !aboveGround(i); };
    auto stratumTop = [&](int i) {
        return onWall(i) && (i == 1 || !onWall(i - 1) || At(i - 1).ActiveSoil != At(i).ActiveSoil);
    };
    auto pushes = [&](int i) { return raw[std::size_t(i)] > 0; };
    std::vector<CrackZone> zones;
    for (int i = 1; i <= n;) {
        if (!stratumTop(i) || pushes(i)) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j <= n && !pushes(j)) ++j;
        zones.push_back({i, j});
        i = j;
    }
    return zones;
}

}  // namespace

void ApplyTensionCracks() {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    Work.PressureBends.clear();
    if (IsSet(o.CiriaPressures) || !ColumnExists()) return;
    const StageRecord& st = Stages[CurrentStage];
    const int n = LastLevel();
    const Single fw = o.FactorActiveWater;
    const Single gw = o.WaterUnitWeight;
    const Single surface = st.ActiveSurfaceLevel;
    const bool automatic = IsSet(o.AutoTensionCrack);
    const bool waterAbove = st.ActiveWaterLevel > surface;
    auto crackWater = [&](double z) {
        return static_cast<double>(fw) * gw * ((waterAbove ? st.ActiveWaterLevel : surface) - z);
    };

    // The soil pulls on the wall nowhere: its pressure is clipped at nil, and
    // where it crosses nil inside a slice the diagram bends.
    std::vector<double> raw(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) raw[std::size_t(i)] = At(i).ActivePressure;
    // The whole pressure at each level before the crack's water, the soil's
    // clipped and not.
    std::vector<double> clipped(raw.size(), 0.0), unclipped(raw.size(), 0.0);
    for (int i = 1; i <= n; ++i) {
        unclipped[std::size_t(i)] = raw[std::size_t(i)] + At(i).ActiveWater;
        clipped[std::size_t(i)] = std::max(raw[std::size_t(i)], 0.0) + At(i).ActiveWater;
    }
    {
        double z = 0;
        for (int i = 1; i < n; ++i)
            if (Crossing(i, i + 1, raw[std::size_t(i)], raw[std::size_t(i + 1)], z, kNoise))
                Work.PressureBends.push_back({static_cast<Single>(z), 0, true});
    }

    // Where the retained ground stands twice the upper copy is the air above
    // it: the crack opens in the soil below.
    auto aboveGround = [&](int i) { return LevelOf(i) == surface && i < n && LevelOf(i + 1) == surface; };
    const std::vector<CrackZone> zones = automatic ? AutomaticCrackZones(raw, surface, n, aboveGround)
                                                   : std::vector<CrackZone>{UserCrackZone(surface, n)};

    for (int i = 1; i <= n; ++i)
        if (At(i).ActivePressure < 0) At(i).ActivePressure = 0;

    StageResults[CurrentStageOrdinal].CrackDepth = 0;
    StageResults[CurrentStageOrdinal].CrackTopDepth = 0;
    bool marked = false;
    for (std::size_t k = 0; k < zones.size(); ++k) {
        const CrackZone& zone = zones[k];
        const int stop = zone.stop;
        Single crackPressure = 0;
        bool zoneMarked = false;
        for (int i = zone.begin; i < stop; ++i) {
            const Single depth = surface - LevelOf(i);
            if (depth < 0 || aboveGround(i)) continue;
            const Single waterDepth = waterAbove ? st.ActiveWaterLevel - LevelOf(i) : depth;
            const Single p = fw * gw * waterDepth;
            if (p > At(i).ActivePressure + At(i).ActiveWater) {
                SetWater(i, p, "t");
                crackPressure = p;
                zoneMarked = true;
            }
        }
        // The foot of an automatic crack lies where the soil's pressure
        // crosses nil, between the last level of the zone and the first below
        // it, not at either level: its depth and the water in it must not
        // depend on where the levels happen to fall.
        double foot = 0;
        const bool footBetween = automatic && stop >= 2 && stop <= n && stop - 1 >= zone.begin &&
                                 Crossing(stop - 1, stop, raw[std::size_t(stop - 1)], raw[std::size_t(stop)], foot);
        // The stage's crack depth is that of the uppermost crack that goes
        // down into the soil, from the retained surface to its foot (whatever
        // granular soil lies over the cohesive soil it opens in: a thin fill
        // must not take it away).
        const Single crackDepth = footBetween ? static_cast<Single>(surface - foot) : surface - LevelOf(stop - 1);
        Single& stageDepth = StageResults[CurrentStageOrdinal].CrackDepth;
        if (k == 0 || (stageDepth == 0 && crackDepth > 0)) {
            stageDepth = crackDepth;
            // Where it opens: the ground, or the top of the stratum under the
            // soil that pushes (the slip circles put its water and its cut
            // only there).
            const Single top = surface - LevelOf(zone.begin);
            StageResults[CurrentStageOrdinal].CrackTopDepth = top > 0 && top < crackDepth ? top : 0;
        }
        if (footBetween) {
            // The water fills the crack down to its foot, and presses on below
            // with its pressure there.
            const double a = LevelOf(stop - 1), b = LevelOf(stop);
            const double t = (a - foot) / (a - b);
            const double waterAbove0 = unclipped[std::size_t(stop - 1)] - raw[std::size_t(stop - 1)];
            const double waterBelow0 = unclipped[std::size_t(stop)] - raw[std::size_t(stop)];
            const double waterAtFoot = waterAbove0 + t * (waterBelow0 - waterAbove0);
            const double p = crackWater(foot);
            // (Water standing above the ground fills the crack as it stands
            // beside it: no more than the water there, whatever the rounding.)
            if (surface - foot >= 0 && p > waterAtFoot + 1e-3) {
                crackPressure = static_cast<Single>(p);
                zoneMarked = true;
            }
        }
        if (!zoneMarked) continue;
        marked = true;

        // The water in the crack presses on below it while it exceeds the
        // pressure there, down to the next crack at most; where the pressure
        // overtakes it inside a slice the diagram bends.
        if (!automatic) {
            const Single h = waterAbove ? st.ActiveWaterLevel - surface : 0.0f;
            crackPressure = fw * gw * (o.TensionCrackDepth + h);
        }
        const int next = k + 1 < zones.size() ? zones[k + 1].begin : n + 1;
        for (int i = stop; i < next; ++i) {
            if (At(i).ActivePressure + At(i).ActiveWater >= crackPressure || Meeting(i, 1)) {
                // Across the foot of an automatic crack the soil's pressure runs
                // on straight from the zone's last level, unclipped.
                if (i >= 2) {
                    const double above = i == stop && footBetween ? unclipped[std::size_t(i - 1)] : clipped[std::size_t(i - 1)];
                    double z = 0;
                    if (Crossing(i - 1, i, above - crackPressure, Total(i) - crackPressure, z, kNoise))
                        NoteRuleTakingOver(z, 1, true);
                }
                break;
            }
            SetWater(i, crackPressure, "t");
        }
    }
    if (!marked) return;

    // Water in the crack at the ground that the water standing above the
    // ground does not reach (the crack filled to the stage's water level,
    // the ground dry above it) steps the pressure there: the ground stands
    // twice, so that the step is not spread over the slice above it, as
    // high as the next level happens to be.
    if (surface < WallGeometry.PileTopLevel) {
        int at = 0;
        for (int i = 2; i < n && at == 0; ++i)
            if (LevelOf(i) == surface) at = i;
        constexpr Single kStep = 1e-3f;  // kN/m2, below any printed digit
        if (at != 0 && LevelOf(at + 1) != surface && At(at).ActiveWater - fw * ActiveFreeWaterPressure(surface) > kStep)
            Work.BermBends.push_back({surface, 0, true});
    }
}

void ApplyMinimumPressures() {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    if (IsSet(o.CiriaPressures) || !ColumnExists()) return;
    const StageRecord& st = Stages[CurrentStage];
    const int n = LastLevel();
    const Single fw = o.FactorActiveWater;

    // Minimum water pressure, where the stage's own water levels apply.
    const Integer stageNumber = StageResults[CurrentStageOrdinal].StageNumber;
    if (st.WaterProfile == 0 && (SeepageStage == 0 || stageNumber < SeepageStage)) {
        // It takes over where the pressure falls below it inside a slice.
        int wet = 1;
        while (wet <= n && st.ActiveWaterLevel - LevelOf(wet) < 0) ++wet;
        NoteRuleCrossings(wet, n, 2, [&](int i) {
            return Total(i) - static_cast<double>(fw) * o.WaterUnitWeight * (st.ActiveWaterLevel - LevelOf(i));
        });
        for (int i = 1; i <= n; ++i) {
            const Single waterDepth = st.ActiveWaterLevel - LevelOf(i);
            if (waterDepth < 0) continue;
            const Single p = fw * o.WaterUnitWeight * waterDepth;
            if (RuleTakesOver(Total(i), p) && !Meeting(i, 2)) SetWater(i, p, "w");
        }
    }

    // Minimum equivalent fluid pressure below the retained ground, likewise.
    int below = 1;
    while (below <= n && st.ActiveSurfaceLevel - LevelOf(below) < 0) ++below;
    NoteRuleCrossings(below, n, 3, [&](int i) {
        return Total(i) - static_cast<double>(fw) * o.MinFluidDensity * (st.ActiveSurfaceLevel - LevelOf(i));
    });
    for (int i = 1; i <= n; ++i) {
        const Single depth = st.ActiveSurfaceLevel - LevelOf(i);
        if (depth < 0) continue;
        const Single p = fw * o.MinFluidDensity * depth;
        LevelResultRecord& r = At(i);
        if (RuleTakesOver(Total(i), p) && !Meeting(i, 3)) {
            r.ActivePressure = p;
            r.ActiveWater = 0;
            r.Marker = "m";
        }
    }
}

void FactorPassiveForForces() {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    if (!ColumnExists()) return;

    Single trigger = 0;
    switch (o.PassiveTrigger) {
        case 0: trigger = 1; break;
        case 1: trigger = o.RequiredFos; break;
        case 2: trigger = o.TriggerFos; break;
        default: trigger = 0; break;
    }
    // (The real wall checked for the forces goes by the stage's factor, the
    // scaled wall's.)
    const Single fos =
        Work.CheckingFor == CheckPart::Forces ? Work.StageFactorForTheForces : StageResults[CurrentStageOrdinal].Fos;
    if (fos != kNotDetermined && fos > trigger) return;

    switch (o.PassiveApplied) {
        case 1: AppliedPassiveFactor = o.RequiredFos; break;
        case 2: AppliedPassiveFactor = o.AppliedPassiveFos; break;
        case 3: AppliedPassiveFactor = 0; break;
        default: AppliedPassiveFactor = 1; break;
    }
    const Single factor = AppliedPassiveFactor;
    if (factor == 1) return;

    const int n = LastLevel();
    const std::string stage = "In the analysis of stage number " + std::to_string(CurrentStage);
    if (factor == 0) {
        for (int i = 1; i <= n; ++i) At(i).PassivePressure = 0;
        if (GivesForcesWarnings())
            AppendWarning(stage +
                          " all passive earth pressures have been set to zero for the calculation of pile and prop forces.");
    } else {
        for (int i = 1; i <= n; ++i) At(i).PassivePressure = At(i).PassivePressure / factor;
        if (GivesForcesWarnings())
            AppendWarning(stage + " all passive earth pressures have been factored by " +
                          FormatNumber(factor, "##0.00") + " for the calculation of pile and prop forces.");
    }
    CalcStabilityPressures(kTrue);
}
