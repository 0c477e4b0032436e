// Rules of the earth pressure calculation for an active finite slope, a
// passive berm, the C517 envelopes of multi-propped walls and the revised
// distributions of low-propped walls.
#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "analysis/stability.h"
#include "model/pi.h"
#include "model/records.h"

namespace {


double Rad(double degrees) { return degrees * kPiAsSingle / 180.0; }

Single Cohesion(const SoilRecord& soil, bool active, Single level) {
    return active ? soil.ActiveCohesion + soil.ActiveCohesionIncrease * (soil.TopLevel - level)
                  : soil.PassiveCohesion + soil.PassiveCohesionIncrease * (soil.TopLevel - level);
}

// The last index whose level is at or above z (the lower copy of a doubled
// level); 0 when every level lies below z.
int LowestLevelAtOrAbove(Single z) {
    int found = 0;
    for (int i = 1; i <= CalcLevelCount && CalcLevels[i].Level >= z; ++i) found = i;
    return found;
}

// The first index whose level is at or below z; the last level when none is.
int FirstLevelAtOrBelow(Single z) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (CalcLevels[i].Level <= z) return i;
    return CalcLevelCount;
}

}  // namespace

void CalcEquivalentActiveSlope() {
    StageRecord& s = Stages[CurrentStage];
    const int col = CurrentStageOrdinal;
    const int count = CalcLevelCount;

    // The wedge stands on the stage's own wall: it rises from the stage's toe
    // to the retained ground at the wall, whatever else the level list holds
    // (the toes of other stages, levels further down, levels above the ground).
    const int ground = std::max(LowestLevelAtOrAbove(s.ActiveSurfaceLevel), 1);
    const Single toe = s.ToeLevel;

    // Width of the active wedge at the ground: a failure plane rising at
    // 45 + phi/2 from the toe.
    double x = 0;
    for (int i = ground; i < count && CalcLevels[i + 1].Level >= toe; ++i) {
        const double phi = FactoredSoils[LevelResults(i, col).ActiveSoil].ActivePhi;
        x += (CalcLevels[i].Level - CalcLevels[i + 1].Level) / std::tan(Rad(45.0 + phi / 2.0));
    }

    const double hs = s.FiniteSlopeHeight;
    const double d = s.FiniteSlopeOffset;
    const double tb = std::tan(Rad(s.FiniteSlopeAngle));
    double area = 0;
    if (x >= d && tb > 0 && count >= 1) {
        // The plane continued above the ground runs through the soil at the ground.
        const double phi1 = FactoredSoils[LevelResults(ground, col).ActiveSoil].ActivePhi;
        const double tt = std::tan(Rad(45.0 + phi1 / 2.0));
        const double xc = x + hs / tt;
        const double ws = hs / tb;
        if (d + ws >= xc && tt - tb > 0) {
            area = (x == d) ? 0.0 : (x - d) * (x - d) * tb * tt / (tt - tb) / 2.0;
        } else {
            area = (xc - d) * hs - ws * hs / 2.0 - (xc - x) * hs / 2.0;
        }
        if (area > 0) {
            const double slope = std::atan(1.0 / (x * x * 0.5 / area + 1.0 / tt)) * 180.0 / kPiAsSingle;
            s.ActiveEquivalentSlope = static_cast<Single>(slope);
        }
    }
    if (!(area > 0)) s.ActiveEquivalentSlope = 0;
    FactorSoils();
}

Single CalcEquivalentPassiveLevel() {
    const StageRecord& s = Stages[CurrentStage];
    const int col = CurrentStageOrdinal;
    const double top = s.PassiveSurfaceLevel;  // the berm's top, D
    const double hb = s.BermHeight;
    const double wb = s.BermOffset;
    const double tb = std::tan(Rad(s.BermAngle));
    // A berm without a side slope stands for ground at its top.
    if (!(tb > 0)) return s.PassiveSurfaceLevel;
    const double ab = hb * (wb + hb * 0.5 / tb);
    const double wbase = wb + hb / tb;
    // The berm's toe stands in the level list in single precision, which
    // rounds apart from top - hb here: a level within a tenth of a
    // millimetre of it is at the toe, so that the wedge below the toe counts
    // in full and the same berm gives the same answer at any datum.
    constexpr double kAtTheToe = 1e-4;
    const double toeOfBerm = top - hb + kAtTheToe;

    auto tanPassive = [&](int i) {
        const double phi = FactoredSoils[LevelResults(i, col).PassiveSoil].PassivePhi;
        return std::tan(Rad(45.0 - phi / 2.0));
    };

    // The passive wedge rises from the stage's own toe, whatever levels the
    // list holds below it.
    const int bottom = FirstLevelAtOrBelow(s.ToeLevel) - 1;

    double x = 0;
    int i = bottom;
    double wi = 0;
    for (;;) {
        // The berm's top at or above the wall top: the berm counts in full.
        if (i < 1) return s.PassiveSurfaceLevel;
        const double li = CalcLevels[i].Level;
        if (li > top) return s.PassiveSurfaceLevel;  // the plane reaches the top of the berm
        x += (li - CalcLevels[i + 1].Level) / tanPassive(i);
        wi = (top - li > hb) ? wbase : wb + (top - li) / tb;
        if (x > wi) break;
        --i;
    }

    const double li = CalcLevels[i].Level;
    if (li <= toeOfBerm) {
        // The whole berm lies inside the passive wedge: spread its area over
        // the wedge width at its toe.
        double xt = 0;
        for (int k = bottom; k >= 1 && CalcLevels[k].Level <= toeOfBerm; --k)
            xt += (CalcLevels[k].Level - CalcLevels[k + 1].Level) / tanPassive(k);
        if (!(xt > 0)) return s.PassiveSurfaceLevel;
        return static_cast<Single>(top - hb + ab / xt);
    }
    // The plane leaves through the berm's side slope.
    const double tp = tanPassive(i);
    const double le = li - (x - wi) / (1.0 / tb + 1.0 / tp);
    const double y = top - le;
    const double we = wb + y / tb;
    const double ae = (we - wb) * y / 2.0 + y * wb;
    if (!(we > 0)) return s.PassiveSurfaceLevel;
    return static_cast<Single>(le + ae / we);
}

Single C517StepLevel(const StageRecord& s) {
    const Single h = s.ActiveSurfaceLevel - s.PassiveSurfaceLevel;
    return s.ActiveSurfaceLevel - 0.2f * h;
}

Single CalcC517Pressure(int i, Single sD, Single sDe) {
    const StageRecord& s = Stages[CurrentStage];
    LevelResultRecord& r = LevelResults(i, CurrentStageOrdinal);
    const Single li = CalcLevels[i].Level;
    const Single za = s.ActiveSurfaceLevel - li;
    const Single h = s.ActiveSurfaceLevel - s.PassiveSurfaceLevel;
    bool upper = za < 0.2f * h;
    // Where the envelope steps, the level stands twice: the upper copy ends
    // the upper value and the lower one starts the lower value, so that the
    // step is not spread as a ramp over the slice next to it.
    if (li == C517StepLevel(s) && i + 1 <= CalcLevelCount && CalcLevels[i + 1].Level == li) upper = true;
    else if (li == C517StepLevel(s) && i > 1 && CalcLevels[i - 1].Level == li) upper = false;
    switch (FactoredSoils[r.ActiveSoil].CiriaClass) {
        case 11:
            r.ActiveWater = 0;
            return (upper ? 0.2f : 0.3f) * sD;
        case 12:
            r.ActiveWater = 0;
            return (upper ? 0.5f : 0.65f) * sD;
        case 13:
            r.ActiveWater = 0;
            return (upper ? 0.65f : 1.15f) * sD;
        case 21:
            r.ActiveWater = 0;
            return 0.3f * sD;
        case 22:
            r.ActiveWater = 0;
            return 0.5f * sD;
        default: {  // 31, granular
            const bool dry = CalcLevels[i - 1].Level > s.ActiveWaterLevel && s.WaterProfile == 0;
            if (dry) {
                r.ActiveWater = 0;
                return 0.2f * sD;
            }
            Single p = 0.2f * sDe;
            if (p + r.ActiveWater < 0.2f * sD) p = 0.2f * sD - r.ActiveWater;
            return p;
        }
    }
}

Single CalcLowPropActivePressure(int i, Single za, Single sD, Single sDe) {
    const StageRecord& s = Stages[CurrentStage];
    const AnalysisOptionsRecord& o = AnalysisOptions;
    LevelResultRecord& r = LevelResults(i, CurrentStageOrdinal);
    const SoilRecord& soil = FactoredSoils[r.ActiveSoil];
    const Single li = CalcLevels[i].Level;
    const Single c = Cohesion(soil, true, li);
    const Single se = r.ActiveEffectiveStress;
    const Single pr = soil.Kp * se + soil.Kpc * c;
    Single pa = soil.Ka * se - soil.Kac * c;
    if (pa < o.MinFluidDensity * za) pa = o.MinFluidDensity * za;
    // Only the share of the rise the wall mobilises (see LowPropShare).
    const Single share = LowPropShare();
    Single raised = share;
    if (!IsSet(o.LowPropMethod)) {
        const Single lp = ActiveProps[1].Level;
        const Single span = lp - s.ToeLevel;
        Single ratio = span > 0 ? (lp - li) / span : 1.0f;
        if (ratio > 1) ratio = 1;
        raised = ratio * share;
    }
    if (IsSet(o.CiriaPressures)) {
        // The rise starts from the pressure the wall takes unrevised, the
        // envelope above the dredge (water included, where the envelope
        // takes it in) and the soil's active pressure below it, so that a
        // wall that mobilises none of it is the unrevised wall.
        const Single water = r.ActiveWater;
        const Single base = CalcLevels[i - 1].Level > s.PassiveSurfaceLevel ? CalcC517Pressure(i, sD, sDe)
                                                                            : soil.Ka * se - soil.Kac * c;
        const Single baseWater = r.ActiveWater;
        if (raised == 1.0f) {
            r.ActiveWater = water;
            return pr;
        }
        r.ActiveWater = baseWater + (water - baseWater) * raised;
        return base + (pr - base) * raised;
    }
    if (IsSet(o.LowPropMethod)) return share == 1.0f ? pr : pa + (pr - pa) * share;
    return pa + (pr - pa) * raised;
}

Single CalcLowPropPassivePressure(int i, Single zp) {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    const LevelResultRecord& r = LevelResults(i, CurrentStageOrdinal);
    const SoilRecord& soil = FactoredSoils[r.PassiveSoil];
    const Single se = r.PassiveEffectiveStress;
    if (IsSet(o.LowPropMethod)) return se;
    Single p = soil.Ka * se - soil.Kac * Cohesion(soil, false, CalcLevels[i].Level);
    if (p < o.MinFluidDensity * zp) p = o.MinFluidDensity * zp;
    return p;
}
