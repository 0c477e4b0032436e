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

// The pore water pressure of each side of the current stage at a level where
// water acts there (in drained soil or free water).
class StageWater {
public:
    StageWater() : s_(Stages[CurrentStage]), gw_(AnalysisOptions.WaterUnitWeight) {
        if (s_.WaterProfile >= 1 && s_.WaterProfile <= kWaterProfileCount) {
            profile_ = &WaterProfiles[s_.WaterProfile];
            return;
        }
        // Seepage: the water flows through the soil down the active side to
        // the toe and up the passive side, from the lower of ground and water
        // on each side, and loses the whole difference of the two water levels
        // uniformly along that path; free water standing above the ground
        // loses no head. The pore pressure at the toe is then one value,
        // whichever side it is reached from.
        // Water standing at or below the toe on one side leaves that side no
        // pore pressure at the toe, so the pressure shared there is nil: that
        // side's head is taken at the toe. The other side then drains to nil
        // at the toe, and the results move on smoothly as a water level passes
        // it. With both at or below the toe there is no path and no seepage.
        const Single toe = s_.ToeLevel;
        const Single wA = std::max(s_.ActiveWaterLevel, toe);
        const Single wP = std::max(s_.PassiveWaterLevel, toe);
        hA_ = std::max(std::min(s_.ActiveWaterLevel, s_.ActiveSurfaceLevel), toe);
        hP_ = std::max(std::min(s_.PassiveWaterLevel, s_.PassiveSurfaceLevel), toe);
        const int col = CurrentStageOrdinal;
        const int stageNumber = (col >= 1 && col < static_cast<int>(StageResults.size()))
                                    ? StageResults[col].StageNumber
                                    : CurrentStage;
        if (SeepageStage != 0 && stageNumber >= SeepageStage) {
            const Single d = hA_ + hP_ - 2 * toe;
            if (d > 0) g_ = gw_ * (wA - wP) / d;
        }
    }

    Single Active(Single z) const {
        if (profile_) {
            const Single h = ProfileHead(profile_->ActiveLevels, profile_->ActiveWaterLevels, z);
            return h > 0 ? gw_ * h : 0;
        }
        const Single h = s_.ActiveWaterLevel - z;
        if (!(h > 0)) return 0;
        Single w = gw_ * h;
        if (z < hA_) w -= g_ * (hA_ - z);
        // Above the toe the pressure cannot fall below nil (it is linear
        // between two values that are not negative); below the toe, where the
        // line runs on, a pore pressure below nil means no water.
        return std::max<Single>(w, 0);
    }

    Single Passive(Single z) const {
        if (profile_) {
            const Single h = ProfileHead(profile_->PassiveLevels, profile_->PassiveWaterLevels, z);
            return h > 0 ? gw_ * h : 0;
        }
        const Single h = s_.PassiveWaterLevel - z;
        if (!(h > 0)) return 0;
        Single w = gw_ * h;
        if (z < hP_) w += g_ * (hP_ - z);
        return std::max<Single>(w, 0);
    }

private:
    const StageRecord& s_;
    const Single gw_;
    const WaterProfileRecord* profile_ = nullptr;
    Single hA_ = 0, hP_ = 0, g_ = 0;
};

}  // namespace

void CalcWaterPressures() {
    const int col = CurrentStageOrdinal;
    auto activeActs = [&](const LevelResultRecord& r) {
        return r.ActiveSoil == 0 || IsSet(FactoredSoils[r.ActiveSoil].ActiveDrained);
    };
    auto passiveActs = [&](const LevelResultRecord& r) {
        return r.PassiveSoil == 0 || IsSet(FactoredSoils[r.PassiveSoil].PassiveDrained);
    };
    const StageWater water;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        LevelResultRecord& r = LevelResults(i, col);
        const Single z = CalcLevels[i].Level;
        r.ActiveWater = activeActs(r) ? water.Active(z) : 0;
        r.PassiveWater = passiveActs(r) ? water.Passive(z) : 0;
    }
}

Single PassiveFreeWaterPressure(Single z) { return StageWater().Passive(z); }
Single ActiveFreeWaterPressure(Single z) { return StageWater().Active(z); }
