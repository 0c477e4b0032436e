// Vertical stresses and earth pressures on both sides of the wall at every
// level of a stage, with the surcharges, the passive softening, the king pile
// width factor and the partial factors on soil and water pressures.
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/analysis.h"
#include "analysis/stages.h"
#include "model/catalogues.h"
#include "model/pi.h"
#include "model/records.h"
#include "platform/platform.h"

namespace {


// Width factor of a king pile wall: the passive (and embedded active)
// pressures act over three pile widths, at most the whole wall.
Single KingPileWidthFactor() {
    const DesignInputRecord& d = DesignInput;
    if (d.WallType != 3) return 1;
    Single flange = 0;
    if (d.KingPileIndex >= 1 && d.KingPileIndex < static_cast<int>(UCSections.size()))
        flange = UCSections[d.KingPileIndex].Width;
    const Single b = std::max(flange, d.PreboreDiameter);
    if (!(d.KingPileSpacing > 0)) return 1;
    const Single w = 3 * b / d.KingPileSpacing;
    return w >= 1 ? 1.0f : w;
}

void WarnNegativePassiveStress() {
    const int stage = CurrentStage;
    if (stage >= 0 && stage < static_cast<int>(NegativePassiveStressWarned.size())) {
        if (IsSet(NegativePassiveStressWarned[stage])) return;
        NegativePassiveStressWarned[stage] = kTrue;
    }
    Give(WallResults.diagnostics,
         "Negative vertical effective stress on passive side.\r"
         "Check water pressure profiles if these are active.",
         platform::Buttons::OK);
}

// PrepareStages marks a finite slope whose equivalent slope is still to be found.
constexpr Single kEquivalentSlopeToFind = -1;

// The equivalent passive level of the current stage's berm: found on the
// stage's first run and kept for the runs that follow.
Single StageBermLevel() {
    const auto at = static_cast<std::size_t>(std::max<int>(CurrentStageOrdinal, 0));
    if (at >= BermPassiveLevels.size()) BermPassiveLevels.resize(at + 1, std::numeric_limits<Single>::quiet_NaN());
    Single& level = BermPassiveLevels[at];
    if (std::isnan(level)) {
        level = CalcEquivalentPassiveLevel();
        // The passive diagram starts there, and gets a level of its own
        // there; within a millimetre of a level (no joints stand closer) the
        // equivalent level is that level.
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[i].Level - level) < 0.001f) {
                level = CalcLevels[i].Level;
                break;
            }
    }
    return level;
}

// The upper copy of the berm's equivalent level where it stands twice: the
// end of the diagram above it, where the passive side has no soil yet.
bool AboveBermLevel(int i, Single p0, bool bermed) {
    return bermed && CalcLevels[i].Level == p0 && i < CalcLevelCount && CalcLevels[i + 1].Level == p0;
}

// The passive cohesion's pressure at level li, ramped in from nil at p0 to
// its full value the softening depth below. Where the cohesion grows with
// depth the ramp times the growth is a parabola, and the slices take the
// chord between their levels: a level another stage or a load of nil puts
// in would bend that chord and change the stage's forces. Inside such a
// stretch the pressure is read on the chord between the levels that stand
// there whatever the stages add (the grid, p0, the foot of the ramp and the
// soil's own top and bottom), so that a level put in between lies on the
// line the slice already had.
Single SoftenedCohesionPressure(const SoilRecord& soil, Single li, Single p0, Single softening) {
    auto at = [&](Single z) {
        const Single zp = p0 - z;
        const Single ratio = zp >= softening ? 1.0f : zp / softening;
        const Single c = soil.PassiveCohesion + soil.PassiveCohesionIncrease * (soil.TopLevel - z);
        return soil.Kpc * c * ratio;
    };
    const Single zp = p0 - li;
    if (soil.PassiveCohesionIncrease == 0 || soil.Kpc == 0 || !(zp > 0) || !(zp < softening)) return at(li);
    Single upper = std::min(p0, soil.TopLevel);
    Single lower = p0 - softening;
    for (int j = 1; j <= ProjectHeader.SoilCount && j <= kMaxSoils; ++j) {
        const Single top = FactoredSoils[j].TopLevel;
        if (top <= li && top > lower) lower = top;
    }
    for (const Single g : Work.GridLevels) {
        if (g >= li && g < upper) upper = g;
        if (g <= li && g > lower) lower = g;
    }
    if (!(upper > li) || !(li > lower)) return at(li);
    const double pu = at(upper), pl = at(lower);
    return static_cast<Single>(pu + (pl - pu) * (static_cast<double>(upper) - li) / (static_cast<double>(upper) - lower));
}

}  // namespace

void CalcEarthPressures() {
    StageRecord& s = Stages[CurrentStage];
    const AnalysisOptionsRecord& o = AnalysisOptions;
    const int col = CurrentStageOrdinal;
    const int count = CalcLevelCount;

    // 1. An active finite slope becomes an equivalent uniform slope. It is
    //    found on the first run of the stage, on the stage's own levels, and
    //    kept for every later run: the stability check runs the stage again
    //    on a list with more levels, and the same slope must give the same
    //    pressures there.
    if (s.FiniteSlopeHeight > 0) {
        if (s.ActiveEquivalentSlope == kEquivalentSlopeToFind)
            CalcEquivalentActiveSlope();
        else
            FactorSoils();
    }

    // 2. The passive reference level: the dredge, or the equivalent level of
    //    a berm, likewise found once for the stage.
    Single p0 = s.PassiveSurfaceLevel;
    if (s.BermHeight > 0) p0 = StageBermLevel();

    // 3. The vertical stress fields first hold the increments acting at a level.
    for (int i = 1; i <= count; ++i) {
        LevelResultRecord& r = LevelResults(i, col);
        r.ActiveVerticalStress = 0;
        r.PassiveVerticalStress = 0;
    }

    // 4. Surcharges: each at the first level at or below its start level.
    const double tanPhi = std::tan(o.NominalLoadPhi * kPiSevenDecimals / 180.0);
    for (int j = 1; j <= LoadCount && j <= kMaxLoads; ++j) {
        const LoadRecord& ld = Loads[j];
        if (ld.Stage > CurrentStage) continue;
        if (ld.LoadType != 1 && ld.LoadType != 6) continue;
        const bool active = ld.LoadType == 1;
        const Single surface = active ? s.ActiveSurfaceLevel : s.PassiveSurfaceLevel;
        const Single ref = std::min(ld.Level, surface);
        const Single start = static_cast<Single>(ref - ld.Offset * tanPhi);
        for (int i = 1; i <= count; ++i) {
            if (CalcLevels[i].Level <= start) {
                // A surcharge that starts below the ground (at an offset, or
                // buried by a later fill), or on retained ground below the
                // top of the wall, steps the pressure there: where its start
                // stands twice it acts from the lower copy, the upper one
                // ending the pressure above it.
                if (start < surface || (active && start < WallGeometry.PileTopLevel))
                    while (i < count && CalcLevels[i].Level == start && CalcLevels[i + 1].Level == start) ++i;
                LevelResultRecord& r = LevelResults(i, col);
                (active ? r.ActiveVerticalStress : r.PassiveVerticalStress) += o.FactorSoilLoads * ld.Load;
                break;
            }
        }
    }

    // 5. King pile width factor.
    const Single w = KingPileWidthFactor();

    // 6. Vertical stresses, from the top down.
    Single sa = 0, sp = 0, sD = 0, sDe = 0;
    bool passiveStarted = false;
    Single onBerm = 0;  // passive surcharges that fell on a berm above P0
    const bool bermed = p0 < s.PassiveSurfaceLevel;
    for (int i = 1; i <= count; ++i) {
        const LevelResultRecord& up = LevelResults(i - 1, col);
        LevelResultRecord& r = LevelResults(i, col);
        const Single li = CalcLevels[i].Level;
        const Single lu = CalcLevels[i - 1].Level;

        // Free water standing on the ground weighs on it with its whole
        // depth: the pressure of that water where the soil begins, not that
        // of the level above, which may lie anywhere up to a level spacing
        // higher and would leave the slice between weighing nothing. Only
        // water standing above the ground weighs on it: no more than the
        // water at the level above and the slice between filled with water,
        // so that a pore pressure rising at the ground itself (a profile's
        // artesian head) is no weight.
        // On the first level there is no level above to bound it by: a
        // ground there (soil reaching above the top of the wall is cut off
        // at it) carries the stage's water standing over it in full, as the
        // same ground a millimetre lower does, and its effective stress
        // starts from nil, not from less than nil.
        const Single gw = o.WaterUnitWeight;
        const bool nothingAbove = i == 1 && !(s.WaterProfile >= 1 && s.WaterProfile <= kWaterProfileCount);
        auto freeWaterWeight = [&](Single atGround, Single above) {
            if (nothingAbove) return atGround;
            return std::min<Single>(atGround, above + gw * (lu - li));
        };
        if (r.ActiveSoil != 0 && up.ActiveSoil == 0)
            r.ActiveVerticalStress += freeWaterWeight(ActiveFreeWaterPressure(li), up.ActiveWater);
        const SoilRecord& sa_soil = FactoredSoils[up.ActiveSoil];
        const Single ga = lu > s.ActiveWaterLevel ? sa_soil.BulkDensity : sa_soil.SaturatedDensity;
        r.ActiveVerticalStress = sa + r.ActiveVerticalStress + ga * (lu - li);
        sa = r.ActiveVerticalStress;
        r.ActiveEffectiveStress = IsSet(FactoredSoils[r.ActiveSoil].ActiveDrained)
                                      ? r.ActiveVerticalStress - r.ActiveWater
                                      : r.ActiveVerticalStress;
        if (li >= s.PassiveSurfaceLevel) {
            sD = r.ActiveVerticalStress;
            sDe = r.ActiveVerticalStress - r.ActiveWater;
        }

        // The same for the water standing on the excavated ground.
        const bool freeWater = r.PassiveSoil != 0 && up.PassiveSoil == 0;
        const Single freeWaterOnGround = freeWater ? freeWaterWeight(PassiveFreeWaterPressure(li), up.PassiveWater) : 0.0f;
        r.PassiveVerticalStress += freeWaterOnGround;
        const bool undrainedPassive = r.PassiveSoil != 0 && !IsSet(FactoredSoils[r.PassiveSoil].PassiveDrained);
        if (li > p0 || AboveBermLevel(i, p0, bermed)) {
            r.PassiveEffectiveStress = 0;
            if (!passiveStarted) onBerm += r.PassiveVerticalStress - freeWaterOnGround;
            // The berm's soil above its equivalent level counts as the weight
            // spread over the wedge, not as soil at the wall: the wall meets
            // the water that stands there, as over open ground. Undrained
            // soil holds no pore pressure of its own, so it gets that water;
            // in drained soil the pore pressure is that water already.
            if (bermed && undrainedPassive) r.PassiveWater = PassiveFreeWaterPressure(li);
        } else {
            const SoilRecord& sp_soil = FactoredSoils[up.PassiveSoil];
            const Single gp = lu > s.PassiveWaterLevel ? sp_soil.BulkDensity : sp_soil.SaturatedDensity;
            const Single h = passiveStarted ? lu - li : p0 - li;
            if (!passiveStarted && bermed) {
                // Below a berm the passive stresses start at its equivalent
                // level: the water standing above that level bears on it as
                // free water bears on the ground, else a berm under water
                // would show negative effective stresses and no resistance;
                // and a surcharge on the berm acts there as on the ground.
                r.PassiveVerticalStress -= freeWaterOnGround;
                Single w0 = r.PassiveWater;
                if (undrainedPassive)
                    w0 = PassiveFreeWaterPressure(p0);  // no pore pressure below to take it from
                else if (lu > li)
                    w0 = up.PassiveWater + (r.PassiveWater - up.PassiveWater) * (lu - p0) / (lu - li);
                r.PassiveVerticalStress += w0 + onBerm;
            }
            passiveStarted = true;
            r.PassiveVerticalStress = sp + r.PassiveVerticalStress + gp * h;
            sp = r.PassiveVerticalStress;
            r.PassiveEffectiveStress = IsSet(FactoredSoils[r.PassiveSoil].PassiveDrained)
                                           ? r.PassiveVerticalStress - r.PassiveWater
                                           : r.PassiveVerticalStress;
        }
        if (r.PassiveEffectiveStress < -0.1f) WarnNegativePassiveStress();
    }

    // 7. Earth pressures and the partial factors.
    const bool lowProp = IsSet(LowPropMode) && ActivePropCount >= 1 &&
                         static_cast<int>(ActiveProps.size()) > 1;
    const Single topProp = lowProp ? ActiveProps[1].Level : 0.0f;
    const Single softening = o.PassiveSofteningDepth;
    for (int i = 1; i <= count; ++i) {
        LevelResultRecord& r = LevelResults(i, col);
        const Single li = CalcLevels[i].Level;
        const Single za = s.ActiveSurfaceLevel - li;
        const Single zp = p0 - li;

        // Where the retained ground below the top of the wall stands twice,
        // the upper copy is the air above it: no earth pressure yet.
        const bool aboveGround = li == s.ActiveSurfaceLevel && i < count && CalcLevels[i + 1].Level == li;
        Single pa = 0;
        if (za >= 0 && !aboveGround) {
            const SoilRecord& soil = FactoredSoils[r.ActiveSoil];
            if (lowProp && li < topProp) {
                pa = CalcLowPropActivePressure(i, za, sD, sDe);
            } else if (IsSet(o.CiriaPressures) && CalcLevels[i - 1].Level > s.PassiveSurfaceLevel) {
                pa = CalcC517Pressure(i, sD, sDe);
            } else {
                const Single c = soil.ActiveCohesion + soil.ActiveCohesionIncrease * (soil.TopLevel - li);
                pa = soil.Ka * r.ActiveEffectiveStress - soil.Kac * c;
            }
            if (zp > 0) pa *= w;
        }
        r.ActivePressure = pa;

        Single pp = 0;
        if (zp >= 0 && !AboveBermLevel(i, p0, bermed)) {
            const SoilRecord& soil = FactoredSoils[r.PassiveSoil];
            if (IsSet(LowPropMode)) {
                pp = CalcLowPropPassivePressure(i, zp);
            } else {
                pp = w * (soil.Kp * r.PassiveEffectiveStress + SoftenedCohesionPressure(soil, li, p0, softening));
            }
            // Soil whose effective stress has gone negative offers no
            // resistance, and soil never pulls on the wall.
            if (r.PassiveEffectiveStress < -0.1f || pp < 0) pp = 0;
        }
        r.PassivePressure = pp;

        r.ActivePressure *= o.FactorActiveSoil;
        r.PassivePressure *= o.FactorPassiveSoil;
        r.ActiveWater *= o.FactorActiveWater;
        r.PassiveWater *= o.FactorPassiveWater;
    }

    // The passive diagram starts at the berm's equivalent level, from nil
    // above it. Taken as a chord over the slice across it, the answer would
    // move with every level put in beside it (a stratum split in two, a
    // finer grid): the level is one of the stage's own.
    //
    // Where the diagram starts there with a value (passive cohesion without
    // softening, a surcharge on the berm) it steps: the level stands twice,
    // as at a soil boundary, so that the step is not spread over whatever
    // slice the levels around happen to leave above it (`meeting` asks for
    // the second copy, once the level stands in the list).
    Work.BermBends.clear();
    if (bermed) {
        int at = 0;
        for (int i = 1; i <= count; ++i)
            if (CalcLevels[i].Level == p0) at = i;
        constexpr Single kStep = 1e-3f;  // kN/m2, below any printed digit
        Work.BermBends.push_back({p0, 0, at != 0 && LevelResults(at, col).PassivePressure > kStep});
        // The passive cohesion's ramp ends the softening depth below it, and
        // the diagram bends there: a level of the stage's own, as the dredge's
        // bend is for a stage without a berm.
        const Single foot = p0 - softening;
        if (softening > 0 && AnySoilHasPassiveCohesion() && foot > s.ToeLevel) Work.BermBends.push_back({foot, 0, false});
    } else if (p0 < WallGeometry.PileTopLevel && p0 > s.ToeLevel) {
        // The dredge steps likewise where the soil below it starts with a
        // pressure of its own (cohesion, undrained clay's total stress) or
        // its pore pressure is not the water standing over it (undrained
        // clay holds none): the open water above meets the soil there, and
        // a single level would spread that step over the slice above it,
        // as high as the next level happens to be. (A dredge at or below
        // the toe has no wall below it to step on.)
        int at = 0;
        for (int i = 1; i <= count && at == 0; ++i)
            if (CalcLevels[i].Level == p0) at = i;
        constexpr Single kStep = 1e-3f;  // kN/m2, below any printed digit
        if (at > 1 && at < count && CalcLevels[at + 1].Level != p0) {
            const LevelResultRecord& r = LevelResults(at, col);
            const bool steps = r.PassivePressure > kStep ||
                               std::fabs(r.PassiveWater - o.FactorPassiveWater * PassiveFreeWaterPressure(p0)) > kStep;
            if (steps) Work.BermBends.push_back({p0, 0, true});
        }
    }
}

Single RetainedPassivePressure(int i) {
    const StageRecord& s = Stages[CurrentStage];
    const LevelResultRecord& r = LevelResults(i, CurrentStageOrdinal);
    const int count = CalcLevelCount;
    const Single li = CalcLevels[i].Level;
    const Single za = s.ActiveSurfaceLevel - li;
    const bool aboveGround = li == s.ActiveSurfaceLevel && i < count && CalcLevels[i + 1].Level == li;
    if (za < 0 || aboveGround || r.ActiveSoil < 1 || r.ActiveSoil > kFillSoil) return 0;
    const SoilRecord& soil = FactoredSoils[r.ActiveSoil];
    const Single c = soil.ActiveCohesion + soil.ActiveCohesionIncrease * (soil.TopLevel - li);
    Single pr = soil.Kp * r.ActiveEffectiveStress + soil.Kpc * c;
    const Single p0 = s.BermHeight > 0 ? StageBermLevel() : s.PassiveSurfaceLevel;
    if (p0 - li > 0) pr *= KingPileWidthFactor();
    return pr * AnalysisOptions.FactorActiveSoil;
}
