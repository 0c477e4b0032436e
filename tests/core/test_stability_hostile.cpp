// Stability searches on level lists a damaged project file can produce: a
// slice of absurd height, pressures that are not numbers, a toe below every
// level. Every search ends, "not determined" where no answer exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stability.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"

namespace {

// Dry sand: unit weight 18 kN/m3, Ka = 1/3, Kp = 3, no wall friction.
constexpr double kGamma = 18.0;
constexpr double kKa = 1.0 / 3.0;
constexpr double kKp = 3.0;

class StabilityHostile : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        AnalysisOptions.StabilityMethod = 1;
        AnalysisOptions.RequiredFos = 2.0f;
        AnalysisOptions.EmbedmentFos = 1.0f;
        AnalysisOptions.PassiveTrigger = 0;
        AnalysisOptions.PassiveApplied = 1;
        ProjectHeader.SoilCount = 1;
        SoilRecord sand;
        sand.BulkDensity = sand.SaturatedDensity = static_cast<Single>(kGamma);
        sand.ActivePhi = sand.PassivePhi = 30;
        sand.ActiveDrained = sand.PassiveDrained = kTrue;
        Soils[1] = FactoredSoils[1] = sand;
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    // Cantilever stage: ground at 0, dredge at -5, levels every 0.25 m down
    // to `bottom`, then the given last level; Rankine pressures of the sand.
    void CantileverInSand(double toe, double bottom, double last) {
        std::vector<float> levels;
        for (int i = 0; -0.25 * i >= bottom; ++i) levels.push_back(static_cast<float>(-0.25 * i));
        levels.push_back(static_cast<float>(last));
        StageRecord& st = Stages[1];
        st.ActiveGroundLevel = st.ActiveSurfaceLevel = 0;
        st.PassiveGroundLevel = st.PassiveSurfaceLevel = -5;
        st.ActiveWaterLevel = st.PassiveWaterLevel = -1000;
        st.ActiveFillLevel = st.PassiveFillLevel = -10000;
        st.ToeLevel = static_cast<Single>(toe);
        CalcLevelCount = static_cast<Integer>(levels.size());
        CalcLevels.assign(levels.size() + 1, CalcLevelRecord{});
        for (std::size_t i = 0; i < levels.size(); ++i) CalcLevels[i + 1].Level = levels[i];
        CalcLevels[0] = CalcLevels[1];
        LevelResults.Create(CalcLevelCount, 1);
        WallMoments.Create(CalcLevelCount, 3);
        WallShears.Create(CalcLevelCount, 3);
        WallDeflections.Create(CalcLevelCount, 3);
        StageResults.assign(3, StageResultRecord{});
        StageResults[1].StageNumber = 1;
        AnalysedStageCount = 1;
        CurrentStage = 1;
        CurrentStageOrdinal = 1;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            LevelResultRecord& r = StageLevel(i);
            const double L = LevelOf(i);
            r.ActivePressure = static_cast<Single>(L < 0 ? kKa * kGamma * -L : 0.0);
            r.PassivePressure = static_cast<Single>(L < -5 ? kKp * kGamma * (-5 - L) : 0.0);
        }
    }

    bool Warned(const std::string& text) const { return AnalysisWarningLable.find(text) != std::string::npos; }
};

// The last slice of the list runs 10^15 m down. Its moments overflow, so
// the factor at its bottom is not a number and the required toe is sought
// inside it. A required factor above Kp/Ka = 9 (the factor of an infinitely
// deep cantilever) is reached nowhere, and a slice whose pressures are not
// numbers gives no factor at all: both used to search without end (single
// precision depth steps stop moving long before 10^15 m).
TEST_F(StabilityHostile, SearchInAnAbsurdSliceEndsNotDetermined) {
    struct Case {
        const char* what;
        float required;
        bool nanAtTheBottom;
    };
    const Case cases[] = {
        {"factor above Kp/Ka", 10.0f, false},
        {"pressures not numbers", 4.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        AnalysisOptions.RequiredFos = c.required;
        CantileverInSand(-15, -15, -1e15);
        if (c.nanAtTheBottom) StageLevel(CalcLevelCount).PassivePressure = std::numeric_limits<float>::quiet_NaN();
        CalcStabilityPressures();
        CalcCantileverStability();
        EXPECT_EQ(StageResults[1].RequiredToeLevel, kNotDetermined);
        EXPECT_TRUE(Warned("In construction stage 1 the toe level required to achieve the desired stability "
                           "factor could not be determined.\r"));
        // The factor of 1 is found as usual: 4.63 m below the dredge (Kp d^3 = Ka (5 + d)^3).
        EXPECT_NEAR(StageResults[1].FosOneToeLevel, -9.63, 0.01);
    }
}

// A toe below every level (a damaged file) and no level reaching a factor of
// 1 (3 m embedment gives 0.47): the wall cannot stand. The walk down the
// levels used to stop at the last level and wait there for the toe.
TEST_F(StabilityHostile, ToeBelowEveryLevelOfAWallThatCannotStand) {
    CantileverInSand(-100, -8, -8);
    CalcStabilityPressures();
    CalcCantileverStability();
    EXPECT_TRUE(IsSet(AnalysisFailed));
    EXPECT_TRUE(Warned("In construction stage 1 no solution was found for the stability check (FOS=1).\r"));
}

}  // namespace
