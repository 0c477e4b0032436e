// The working soil table of a stage (partial factors applied, coefficients
// for the stage's slopes) and the soil on each side at every level.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "model/appstate.h"
#include "model/pi.h"
#include "model/records.h"

namespace {


Single FactorPhi(Single phiDegrees, Single factor) {
    const double t = std::tan(phiDegrees * kPiAsSingle / 180.0) / factor;
    return static_cast<Single>(std::atan(t) * 180.0 / kPiAsSingle);
}


void FactorOneSoilAfresh(int i) {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    const SoilRecord& soil = Soils[i];
    SoilRecord f = soil;
    f.ActivePhi = FactorPhi(soil.ActivePhi, o.FactorTanPhi);
    f.PassivePhi = FactorPhi(soil.PassivePhi, o.FactorTanPhi);
    const Single activeFactor = IsSet(soil.ActiveDrained) ? o.FactorDrainedCohesion : o.FactorUndrainedCohesion;
    const Single passiveFactor = IsSet(soil.PassiveDrained) ? o.FactorDrainedCohesion : o.FactorUndrainedCohesion;
    f.ActiveCohesion = soil.ActiveCohesion / activeFactor;
    f.ActiveCohesionIncrease = soil.ActiveCohesionIncrease / activeFactor;
    f.PassiveCohesion = soil.PassiveCohesion / passiveFactor;
    f.PassiveCohesionIncrease = soil.PassiveCohesionIncrease / passiveFactor;
    FactoredSoils[i] = f;

    const StageRecord& s = Stages[CurrentStage];
    CalcPressureCoefficients("S", static_cast<Integer>(i), s.ActiveEquivalentSlope, s.PassiveSurfaceSlope);
}

void FactorOneSoil(int i) {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    SoilRecord& soil = Soils[i];
    // Soils with a cohesion of 20 kN/m2 or more are taken in total stress
    // unless the analysis is in effective stress throughout.
    soil.ActiveDrained = ToFlag(!(soil.ActiveCohesion >= 20 && !IsSet(o.EffectiveStressOnly)));
    soil.PassiveDrained = ToFlag(!(soil.PassiveCohesion >= 20 && !IsSet(o.EffectiveStressOnly)));

    FactoringInputs in;
    std::memset(static_cast<void*>(&in), 0, sizeof in);
    std::memcpy(&in.soil, &soil, sizeof soil);
    in.factorTanPhi = o.FactorTanPhi;
    in.factorDrainedCohesion = o.FactorDrainedCohesion;
    in.factorUndrainedCohesion = o.FactorUndrainedCohesion;
    const StageRecord& s = Stages[CurrentStage];
    in.activeSlope = s.ActiveEquivalentSlope;
    in.passiveSlope = s.PassiveSurfaceSlope;
    in.effectiveStressOnly = o.EffectiveStressOnly;
    in.method = ProjectHeader.CoefficientMethod;
    in.activeSlopeWarned = ActiveSlopeWarned;
    in.passiveSlopeWarned = PassiveSlopeWarned;

    Factoring& last = LastFactorings[static_cast<std::size_t>(i)];
    if (last.valid && std::memcmp(&last.inputs, &in, sizeof in) == 0) {
        FactoredSoils[i] = last.result;
        return;
    }
    const std::size_t warningLength = AnalysisWarningLable.size();
    FactorOneSoilAfresh(i);
    last.valid = ActiveSlopeWarned == in.activeSlopeWarned && PassiveSlopeWarned == in.passiveSlopeWarned &&
                 AnalysisWarningLable.size() == warningLength;
    if (last.valid) {
        std::memcpy(&last.inputs, &in, sizeof in);
        last.result = FactoredSoils[i];
    }
}

}  // namespace

void FactorSoils() {
    // Soil 0 is the empty soil of the levels above the ground: no weight, no strength.
    FactoredSoils[0] = SoilRecord{};
    FactoredSoils[0].TopLevel = -10000;
    const int count = std::min<int>(ProjectHeader.SoilCount, kMaxSoils);
    for (int i = 1; i <= count; ++i) FactorOneSoil(i);
    FactorOneSoil(kFillSoil);
}

void AssignLevelSoils() {
    Soils[0].TopLevel = -10000;
    FactoredSoils[0].TopLevel = -10000;
    const int col = CurrentStageOrdinal;
    const int count = CalcLevelCount;
    if (count < 1) return;
    const int soilCount = std::min<int>(ProjectHeader.SoilCount, kMaxSoils);
    const Single top1 = soilCount >= 1 ? FactoredSoils[1].TopLevel : -10000.0f;
    const Integer first = soilCount >= 1 ? 1 : 0;

    auto set = [&](int i, Integer soil) {
        LevelResultRecord& r = LevelResults(i, col);
        r.ActiveSoil = soil;
        r.PassiveSoil = soil;
    };

    // The stratum at a level: the deepest one whose top is at or above it.
    auto stratumAt = [&](Single z) -> Integer {
        for (int k = soilCount; k >= 1; --k)
            if (FactoredSoils[k].TopLevel >= z) return static_cast<Integer>(k);
        return first;
    };

    // The first level in the ground takes the stratum it lies in: strata
    // whose tops are above the wall top may lie wholly above it, and every
    // level below copies this one down to the next soil boundary.
    int a = 1;
    if (CalcLevels[1].Level > top1) {
        while (a <= count && CalcLevels[a].Level > top1) set(a++, 0);
        if (a <= count) set(a, stratumAt(CalcLevels[a].Level));
    } else {
        set(1, stratumAt(CalcLevels[1].Level));
    }
    for (int i = a + 1; i <= count; ++i) {
        if (CalcLevels[i].Level != CalcLevels[i - 1].Level) {
            const LevelResultRecord& above = LevelResults(i - 1, col);
            LevelResultRecord& r = LevelResults(i, col);
            r.ActiveSoil = above.ActiveSoil;
            r.PassiveSoil = above.PassiveSoil;
        } else {
            // The lower copy of a doubled level: the soil that begins there.
            Integer soil = 0;
            for (int k = soilCount; k >= 0; --k)
                if (FactoredSoils[k].TopLevel >= CalcLevels[i].Level) {
                    soil = static_cast<Integer>(k);
                    break;
                }
            set(i, soil);
        }
    }

    // Above the ground of each side: no soil, or the fill.
    const StageRecord& s = Stages[CurrentStage];
    for (int c = 1; c < count && CalcLevels[c + 1].Level >= s.ActiveGroundLevel; ++c)
        LevelResults(c, col).ActiveSoil = CalcLevels[c].Level > s.ActiveFillLevel ? 0 : kFillSoil;
    for (int c = 1; c < count && CalcLevels[c + 1].Level >= s.PassiveGroundLevel; ++c)
        LevelResults(c, col).PassiveSoil = CalcLevels[c].Level > s.PassiveFillLevel ? 0 : kFillSoil;
}

Single SoilModulusTopLevel(int soil, bool retained) {
    if (soil == kFillSoil)
        return retained ? Stages[CurrentStage].ActiveFillLevel : Stages[CurrentStage].PassiveFillLevel;
    return FactoredSoils[std::size_t(std::clamp(soil, 0, kFillSoil))].TopLevel;
}
