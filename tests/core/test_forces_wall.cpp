// Wall forces of whole analyses of small walls in dry sand with Rankine
// coefficients typed in (Ka 1/3, Kp 3, 18 kN/m3), against hand statics.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "test_options_fixture.h"

namespace {

using namespace optionsfixture;

class WholeWall : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    void TearDown() override { SetProjectDefaults(); }
    static int LevelIndex(double level) {
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[std::size_t(i)].Level - level) < 1e-4) return i;
        ADD_FAILURE() << "no level " << level;
        return 1;
    }
};

TEST_F(WholeWall, CantileverMomentsAndShearsByStatics) {
    // Retained 5 m: above the dredge only the active triangle acts, 6 z kN/m2:
    // 75 kN/m at 5/3 m above the dredge, so V = -75 kN/m and M = 125 kNm/m
    // there. Below the dredge the nett pressure is 30 - 48 x: the shear is 0
    // at x = 2.5 m, where M = 6 x 7.5^3 / 6 - 54 x 2.5^3 / 6 = 281.25 kNm/m.
    MakeCantileverProject(0);
    AnalysisOptions.PassiveApplied = 0;  // passive pressures as they are
    DeflectionData.WallStiffnessOption = 1;  // the entered wall stiffness
    Soils[1].YoungsModulus = 20000;
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    ASSERT_EQ(StageResults[1].ForcesUndetermined, 0);
    const int dredge = LevelIndex(-5);
    EXPECT_NEAR(WallShears(dredge, 1), -75, 0.2);
    EXPECT_NEAR(WallMoments(dredge, 1), 125, 0.3);
    EXPECT_NEAR(WallMoments(LevelIndex(-7.5), 1), 281.25, 0.5);
    EXPECT_NEAR(WallShears(LevelIndex(-7.5), 1), 0, 0.5);
    EXPECT_NEAR(StageResults[1].MaxMoment, 281.25, 0.5);
    // The wall leans towards the excavation, most at the top.
    EXPECT_EQ(StageResults[1].DeflectionsUndetermined, 0);
    EXPECT_GT(WallDeflections(1, 1), 0);
    EXPECT_GT(WallDeflections(1, 1), WallDeflections(dredge, 1));
}

TEST_F(WholeWall, ProppedWallForcesBalanceTheNettPressures) {
    // One prop at -1 and the excavation to -5: the prop force and the shear
    // just below it take the whole nett load above the model's toe.
    MakeCantileverProject(1);
    AnalysisOptions.PassiveApplied = 0;
    Stages[1].Analyse = 0;
    AnalyseWall();
    ASSERT_GE(AnalysedStageCount, 1) << AnalysisWarningLable;
    const int k = AnalysedStageCount;
    const StageResultRecord& r = StageResults[std::size_t(k)];
    ASSERT_EQ(r.ForcesUndetermined, 0) << AnalysisWarningLable;
    const double prop = r.PropForces[1];
    EXPECT_GT(prop, 0);  // compression
    // Active force above the prop support (6 z over 1.002 m) less the prop:
    // the shear just below the prop.
    const int below = LevelIndex(-1.002);
    const double above = 6 * 1.002 * 1.002 / 2;
    EXPECT_NEAR(WallShears(below, k), -(above - prop), 0.05);
    // Moment at the dredge: active triangle about it less the prop's 4 m arm.
    EXPECT_NEAR(WallMoments(LevelIndex(-5), k), 125 - prop * (4 - 0.002), 0.5);
}

}  // namespace
