// Every stage row says where the wall is in moment equilibrium, or that
// there is no such level: a row whose check finds none never reads a level
// of 0, which is also a real level of the site.
//
// One dry sand, 18 kN/m3, phi 30 degrees, no wall friction: Ka = 1/3,
// Kp = 3 (Rankine). Ground at 0 on both sides, the wall from 0 to -10, a
// cantilever. Dug to a depth h, the wall is in equilibrium about a level d
// below the dredge where the active moment equals the passive one:
//   Ka g (h + d)^3 / 6 = Kp g d^3 / 6,  (h + d) / d = (Kp / Ka)^(1/3) = 9^(1/3) = 2.0801,
//   d = h / 1.0801.
// h = 2: d = 1.8517, the level -3.8517, inside the wall.
// Undug, with a load of nil at -1: the two sides' pressures are alike at
// every level (both Ka g z, nett nil): nothing disturbs the wall, and no
// level of equilibrium is found. The same wall propped at -1, undug:
// nothing disturbs it either, about the prop or anywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

struct Case {
    const char* what;
    double dig;       // the dredge, or NaN for none
    bool propped;     // a prop at -1 first
    bool determined;  // whether a level of a factor of 1 lies on the wall
    double level;     // that level by hand
};

TEST(LevelOfFactorOneMarker, ARowWithoutALevelOfEquilibriumSaysSo) {
    platform::testing::ScriptedBackend backend;
    const double root = std::cbrt(9.0);
    EXPECT_NEAR(-(2 + 2 / (root - 1)), -3.8517, 1e-4);
    const Case cases[] = {
        {"undug, a load of nil", std::nan(""), false, false, 0},
        {"propped at -1, undug, a load of nil", std::nan(""), true, false, 0},
        {"dug to -2", -2.0, false, true, -(2 + 2 / (root - 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RankineSandWall(10, 2);
        if (c.propped) AppendLoadedStage(stInsertProp, -1.0);
        if (std::isnan(c.dig))
            AppendLoadedStage(stHorizontalLoad, -1.0, 0);
        else
            AppendStage(stPassiveSideExcavation, c.dig);
        AnalyseWall();
        ASSERT_GE(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[std::size_t(AnalysedStageCount)];
        if (c.determined) {
            EXPECT_NEAR(r.FosOneToeLevel, c.level, 0.005) << AnalysisWarningLable;
            EXPECT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        } else {
            EXPECT_EQ(r.Fos, kNothingDisturbs) << AnalysisWarningLable;
            EXPECT_EQ(r.FosOneToeLevel, kNotDetermined) << AnalysisWarningLable;
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// Free water 0.24 m deep in the excavation, over a top slice with no level
// inside it (the wall top at 0, dug to -0.24): the same sand, dry behind
// the wall. Above the dredge the nett pressure is (Ka g - gw) z = (6 - 10) z
// = -4 z, back towards the retained soil all the way, -0.96 kN/m2 at the
// dredge, though nil at the top: the wall is pushed back by
// 4 x 0.24^2 / 2 = 0.1152 kN/m, acting 0.08 m above the dredge, a moment of
// 0.1152 x 0.08 = 0.0092 kNm/m at the dredge. Nothing pushes it out; the soil below
// the dredge holds that push, and the wall stands at the dredge. A second
// run with a load of nil at -0.1 (a level inside the slice) reads the same.
TEST(LevelOfFactorOneMarker, FreeWaterOverTheTopSliceHoldsTheWallAtTheDredge) {
    platform::testing::ScriptedBackend backend;
    EXPECT_NEAR(4 * 0.24 * 0.24 / 2, 0.1152, 1e-6);
    for (const bool nilLevel : {false, true}) {
        SCOPED_TRACE(nilLevel ? "a load of nil at -0.1" : "no level inside the slice");
        RankineSandWall(10, 2);
        if (nilLevel) AppendStage(stHorizontalLoad, -0.1, false).Load = 0;
        AppendStage(stPassiveSideExcavation, -0.24);
        AppendStage(stPassiveWaterLevel, 0.0);
        AnalyseWall();
        ASSERT_GE(AnalysedStageCount, 1) << AnalysisWarningLable;
        const int k = AnalysedStageCount;
        const StageResultRecord& r = StageResults[std::size_t(k)];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.FosOneToeLevel, -0.24, 0.001);
        EXPECT_NEAR(r.MaxShear, 0.1152, 0.002);
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[std::size_t(i)].Level + 0.24f) < 1e-4f) {
                EXPECT_NEAR(std::fabs(WallShears(i, k)), 0.1152, 0.002);
                EXPECT_NEAR(std::fabs(WallMoments(i, k)), 0.0092, 0.0005);
                break;
            }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
