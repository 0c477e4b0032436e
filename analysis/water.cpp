// Pore water pressures on both sides of the wall at every level of a stage:
// from the stage's water levels (with the seepage correction once the water
// is equalised at the toe) or from a water pressure profile.
#include <algorithm>

#include "analysis/analysis.h"
#include "analysis/stages.h"
#include "model/records.h"

namespace {

// Head at level z of one side of a profile (points from the top down; a
// level of -100000 ends the list; below the last point its water level holds).
Single ProfileHead(const std::array<Single, 11>& levels, const std::array<Single, 11>& water, Single z) {
    if (levels[1] == kProfileEnd) return 0;
    if (z > levels[1]) return 0;
    for (int j = 1; j <= kMaxProfilePoints; ++j) {
        if (levels[j] == kProfileEnd) return water[j - 1] - z;
        if (levels[j] <= z) {
            if (levels[j] == z) return water[j] - z;
            const Single span = levels[j - 1] - levels[j];
            const Single w = water[j - 1] + (water[j] - water[j - 1]) * (levels[j - 1] - z) / span;
            return w - z;
        }
    }
    return water[kMaxProfilePoints] - z;
}

}  // namespace

void CalcWaterPressures() {
    const StageRecord& s = Stages[CurrentStage];
    const Single gw = AnalysisOptions.WaterUnitWeight;
    const int col = CurrentStageOrdinal;

    auto activeActs = [&](const LevelResultRecord& r) {
        return r.ActiveSoil == 0 || IsSet(FactoredSoils[r.ActiveSoil].ActiveDrained);
    };
    auto passiveActs = [&](const LevelResultRecord& r) {
        return r.PassiveSoil == 0 || IsSet(FactoredSoils[r.PassiveSoil].PassiveDrained);
    };

    if (s.WaterProfile >= 1 && s.WaterProfile <= kWaterProfileCount) {
        const WaterProfileRecord& p = WaterProfiles[s.WaterProfile];
        for (int i = 1; i <= CalcLevelCount; ++i) {
            LevelResultRecord& r = LevelResults(i, col);
            const Single z = CalcLevels[i].Level;
            const Single ha = ProfileHead(p.ActiveLevels, p.ActiveWaterLevels, z);
            const Single hp = ProfileHead(p.PassiveLevels, p.PassiveWaterLevels, z);
            r.ActiveWater = (ha > 0 && activeActs(r)) ? gw * ha : 0;
            r.PassiveWater = (hp > 0 && passiveActs(r)) ? gw * hp : 0;
        }
        return;
    }

    // Seepage: the water flows through the soil down the active side to the
    // toe and up the passive side, from the lower of ground and water on
    // each side, and loses the whole difference of the two water levels
    // uniformly along that path; free water standing above the ground loses
    // no head. The pore pressure at the toe is then one value, whichever side
    // it is reached from.
    // Water standing at or below the toe on one side leaves that side no
    // pore pressure at the toe, so the pressure shared there is nil: that
    // side's head is taken at the toe. The other side then drains to nil at
    // the toe, and the results move on smoothly as a water level passes it.
    // With both at or below the toe there is no path and no seepage.
    const Single toe = s.ToeLevel;
    const Single wA = std::max(s.ActiveWaterLevel, toe);
    const Single wP = std::max(s.PassiveWaterLevel, toe);
    const Single hA = std::max(std::min(s.ActiveWaterLevel, s.ActiveSurfaceLevel), toe);
    const Single hP = std::max(std::min(s.PassiveWaterLevel, s.PassiveSurfaceLevel), toe);
    Single g = 0;
    const int stageNumber = (col >= 1 && col < static_cast<int>(StageResults.size()))
                                ? StageResults[col].StageNumber
                                : CurrentStage;
    if (SeepageStage != 0 && stageNumber >= SeepageStage) {
        const Single d = hA + hP - 2 * toe;
        if (d > 0) g = gw * (wA - wP) / d;
    }
    for (int i = 1; i <= CalcLevelCount; ++i) {
        LevelResultRecord& r = LevelResults(i, col);
        const Single z = CalcLevels[i].Level;
        Single aw = 0;
        const Single ha = s.ActiveWaterLevel - z;
        if (ha > 0 && activeActs(r)) {
            aw = gw * ha;
            if (z < hA) aw -= g * (hA - z);
        }
        Single pw = 0;
        const Single hp = s.PassiveWaterLevel - z;
        if (hp > 0 && passiveActs(r)) {
            pw = gw * hp;
            if (z < hP) pw += g * (hP - z);
        }
        // Above the toe neither side can fall below nil (the pressure is
        // linear between two values that are not negative); below the toe,
        // where the lines run on, a pore pressure below nil means no water.
        r.ActiveWater = std::max<Single>(aw, 0);
        r.PassiveWater = std::max<Single>(pw, 0);
    }
}
