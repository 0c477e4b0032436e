// The stability check of a wall with a load or couple on its toe. The wall
// ends at its toe and a load or couple there acts on it, as it does a
// millimetre higher: the factor at the toe counts it. (A load a millimetre
// below the toe acts on nothing: that edge is the wall's own end.) And the
// largest shear of a cantilever with a load just above the end of its model,
// read where the soil's springs add to the nett pressure's.
//
// One dry sand, unit weight 18 kN/m3, phi 30 degrees, no wall friction,
// Rankine: Ka = 1/3, Kp = 3, so Ka g = 6 and Kp g = 54 kN/m2 per m.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"
#include "two_beams_by_hand.h"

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
// equilibrium of the stability check, 10 cm below the load.
// The load, 0.9 m below the dredge, rests wholly on the soil's springs
// (E / L = 20,000 / 9 per m from the dredge to the toe, the wall's EI
// 2.1e8 x 5e-4 = 1.05e5 kNm2/m); the wall model of
// the nett pressure alone ends where their moments balance,
// z^3 = 9 (z - 1)^3, z = 1 / (1 - 9^(-1/3)) = 1.92585, and there hands its
// shear 3 z^2 - 27 (z - 1)^2 = -12.018 to the soil below (spread over
// 0.2 x 0.92585 m). Just above the load (on its joint, 2 mm lower) the
// nett pressure's shear is 3 x 3.61 - 27 x 0.81 = -11.04, and the springs
// between the dredge and the load, which hold the wall back where the
// load pushes it out (each no more than the passive pressure left over
// the retained active one, 54 (z - 1) - 6 z, nil down to -1.125), add
// 3.080 more by the own beam (3.533 on springs without that limit): the
// largest shear, 14.120, is read there, above the load, not at the end of
// either beam.
TEST(LoadsAtTheToe, ACantileversLargestShearIsReadAboveALoadNearItsEnd) {
    platform::testing::ScriptedBackend backend;
    const double end = 1 / (1 - std::cbrt(1.0 / 9));
    EXPECT_NEAR(end, 1.92585, 1e-5);
    RankineSandWall(10, 2);
    AppendLoadedStage(stPassiveSideExcavation, -1);
    AppendLoadedStage(stHorizontalLoad, -1.9, 10);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[2];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(r.FosOneToeLevel, -2.0, 0.005);
    EXPECT_NEAR(r.ModelEndLevel, -end, 1e-4);
    const double ei = static_cast<double>(DeflectionData.WallE) * DeflectionData.WallI;
    EXPECT_NEAR(ei, 1.05e5, 1);
    Beam onSoil = SandWallOnSpringsFrom(1, ei);
    onSoil.loads = {{1.902, 10}};
    onSoil.Solve();
    // (At -1.9, 2 mm above the load's joint.)
    const double springs = OwnShearAt(onSoil, 1.9);
    EXPECT_NEAR(springs, 3.080, 0.001);
    const double aboveTheLoad = -(3 * 1.9 * 1.9 - 27 * 0.9 * 0.9) + springs;
    EXPECT_NEAR(aboveTheLoad, 14.120, 0.001);
    // Every 2 mm down the wall, the two beams added: the nett pressure's
    // statics above the end and its shear spread below it, and the springs'.
    const double v = -(3 * end * end - 27 * (end - 1) * (end - 1)), h = 0.2 * (end - 1);
    double largest = 0;
    for (int step = 1; step < 4999; ++step) {
        const double z = 0.002 * step;
        const double first = z < end ? -(3 * z * z - 27 * std::pow(std::max(0.0, z - 1), 2))
                                     : EndShearSpread(v, h, z - end).shear;
        largest = std::max(largest, std::fabs(first + OwnShearAt(onSoil, z)));
    }
    EXPECT_NEAR(largest, aboveTheLoad, 0.01);
    EXPECT_NEAR(r.MaxShear, aboveTheLoad, 0.005 * aboveTheLoad);
    const int above = CalcLevelIndexAt(-1.9);
    ASSERT_GT(above, 0);
    EXPECT_NEAR(WallShears(above, 2), aboveTheLoad, 0.005 * aboveTheLoad);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
