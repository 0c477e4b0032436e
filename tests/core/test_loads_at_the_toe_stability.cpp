// The stability check of a wall with a load or couple on its toe. The wall
// ends at its toe and a load or couple there acts on it, as it does a
// millimetre higher: the factor at the toe counts it. (A load a millimetre
// below the toe acts on nothing: that edge is the wall's own end.) And the
// largest shear of a cantilever with a load just above the end of its model.
//
// One dry sand, unit weight 18 kN/m3, phi 30 degrees, no wall friction,
// Rankine: Ka = 1/3, Kp = 3, so Ka g = 6 and Kp g = 54 kN/m2 per m.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

struct Case {
    const char* name;
    int type;
    double at, value, factor;
};

// Propped at -0.5, dug to -3.5, toe -7. About the prop the active pressure
// 6 z turns the toe out by the integral of 6 z (z - 0.5) down to 7,
// 2 x 7^3 - 1.5 x 7^2 = 612.5 kNm/m; the passive pressure 54 e below the
// dredge (e = z - 3.5, 3 m below the prop at the dredge) holds it by
// 18 e^3 + 81 e^2 = 771.75 + 992.25 = 1764 at the toe. A couple C adds -C
// to what turns the toe out (a positive couple holds it back, whatever its
// level), a load H towards the excavation at depth z adds H (z - 0.5):
//  - none: 1764 / 612.5 = 2.8800;
//  - a couple of -100 on the toe or 1 mm above it: 1764 / 712.5 = 2.4758;
//  - a load of 20 on the toe: arm 6.5, 1764 / 742.5 = 2.3758;
//  - the same load 1 mm above the toe: arm 6.499, 1764 / 742.48 = 2.3758.
TEST(LoadsAtTheToe, AProppedWallsFactorCountsALoadOrCoupleOnItsToe) {
    platform::testing::ScriptedBackend backend;
    const std::vector<Case> cases{
        {"no load", 0, 0, 0, 1764 / 612.5},
        {"couple on the toe", stMomentLoad, 7.0, -100, 1764 / 712.5},
        {"couple 1 mm above the toe", stMomentLoad, 6.999, -100, 1764 / 712.5},
        {"load on the toe", stHorizontalLoad, 7.0, 20, 1764 / 742.5},
        {"load 1 mm above the toe", stHorizontalLoad, 6.999, 20, 1764 / (612.5 + 20 * 6.499)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankineSandWall(7, 2);
        AppendLoadedStage(stInsertProp, -0.5);
        AppendLoadedStage(stPassiveSideExcavation, -3.5);
        if (c.type != 0) AppendLoadedStage(c.type, -c.at, c.value);
        AnalyseWall();
        ASSERT_GE(AnalysedStageCount, 2) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[std::size_t(AnalysedStageCount)];
        EXPECT_EQ(AnalysisWarningLable.find("revised pressure distributions"), std::string::npos);
        EXPECT_NEAR(r.Fos, c.factor, 0.002 * c.factor);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// A cantilever dug to -1, toe -10. About the toe the active pressure 6 z
// turns the wall out by the integral of 6 z (10 - z) over 10 m, 1000 kNm/m;
// the passive pressure 54 e below the dredge (e = z - 1) holds it by the
// integral of 54 e (9 - e) over 9 m, 54 x 121.5 = 6561. A couple C adds C to
// what turns it out, a load H at height h above the toe H h:
//  - none: 6561 / 1000 = 6.561;
//  - a couple of 60 on the toe or 1 mm above it: 6561 / 1060 = 6.1896;
//  - a load of 40 on the toe has no arm about it: 6.561 (1 mm above, an arm
//    of 0.001: 6561 / 1000.04, the same to 1e-5).
TEST(LoadsAtTheToe, ACantileversFactorCountsACoupleOnItsToe) {
    platform::testing::ScriptedBackend backend;
    const std::vector<Case> cases{
        {"no load", 0, 0, 0, 6.561},
        {"couple on the toe", stMomentLoad, 10.0, 60, 6561 / 1060.0},
        {"couple 1 mm above the toe", stMomentLoad, 9.999, 60, 6561 / 1060.0},
        {"load on the toe", stHorizontalLoad, 10.0, 40, 6.561},
        {"load 1 mm above the toe", stHorizontalLoad, 9.999, 40, 6561 / 1000.04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankineSandWall(10, 2);
        AppendLoadedStage(stPassiveSideExcavation, -1);
        if (c.type != 0) AppendLoadedStage(c.type, -c.at, c.value);
        AnalyseWall();
        ASSERT_GE(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[std::size_t(AnalysedStageCount)];
        EXPECT_NEAR(r.Fos, c.factor, 0.002 * c.factor);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// A cantilever dug to -1, toe -10, and a load of 10 kN/m towards the
// excavation at -1.9. About the level z the active pressure turns the wall
// out by z^3, the passive pressure below the dredge holds it by 9 (z - 1)^3,
// and the load adds 10 (z - 1.9): at z = 2.0, 8 - 9 + 1 = 0, the level of
// equilibrium, 10 cm below the load. The shear, 3 z^2 - 27 (z - 1)^2 plus
// the load below it:
//  - just above the load: 3 x 3.61 - 27 x 0.81 = 10.83 - 21.87 = -11.04;
//  - just below it: -1.04; at the end: 12 - 27 + 10 = -5.0;
//  - above the load it lies between 3 and -11.04.
// The largest shear is 11.04, above the load, not the end's 5.0.
TEST(LoadsAtTheToe, ACantileversLargestShearIsReadAboveALoadNearItsEnd) {
    platform::testing::ScriptedBackend backend;
    RankineSandWall(10, 2);
    AppendLoadedStage(stPassiveSideExcavation, -1);
    AppendLoadedStage(stHorizontalLoad, -1.9, 10);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[2];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(r.FosOneToeLevel, -2.0, 0.005);
    EXPECT_NEAR(r.MaxShear, 11.04, 0.05);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
