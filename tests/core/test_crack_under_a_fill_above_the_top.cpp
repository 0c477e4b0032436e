// A granular fill standing wholly above the wall top over clay in tension at
// the top of the wall: the fill weighs on the ground at the top and its push
// above the top counts as before, but it retains no soil on the wall, and the
// water-filled crack in the clay opens at the top of the wall as it does
// with no fill at all. Before, the fill's
// first level above the top, which pushes, ended the crack there, and the
// clay on the wall was left with the minimum fluid pressure only: a fill
// 1 mm above the top and one exactly at it gave two different walls.
//
// The wall: 10 m from level 0 in undrained clay (20 kN/m3, cu 50 kPa on both
// sides, phi 0, so Ka = Kp = 1 and Kac = Kpc = 2), dry (its water 20 m below
// the toe), the crack depth found automatically, no partial factors. Stage 1
// digs in front to -2.0; stage 2 fills the retained side with sand (18
// kN/m3, 30 degrees, Ka 1/3) up to h above the top.
//
// By hand, z below the top and d = z - 2 below the dredge:
//  - the clay behind: 20 z + 18 h - 2 x 50 < 0 down to z = 5 - 0.9 h, a
//    crack all the way past the level of equilibrium, its water filled from
//    the retained surface: 10 (h + z) (the minimum fluid 5 (h + z) is less);
//  - the clay in front: 20 d + 2 x 50 = 100 + 20 d;
//  - the fill's own push above the top, Ka 18 y over its height h:
//    P = 3 h^2 at h / 3 above the top;
//  - moments about the level of equilibrium L = 2 + D:
//      10 (h L^2 / 2 + L^3 / 6) + P (L + h / 3) = 50 D^2 + 20 D^3 / 6,
//    h = 0:     D = 0.85789, the level -2.8579;
//    h = 1 mm:  D = 0.85867, -2.8587;
//    h = 1 cm:  D = 0.86570, -2.8657 (P = 0.0003);
//    h = 0.5 m: D = 1.27156, -3.2716 (P = 0.75 at 0.1667 above the top:
//    10 (0.5 x 10.7033 / 2 + 35.017 / 6) + 0.75 x 3.4382 = 87.70 =
//    50 x 1.61697 + 20 x 2.0561 / 6).
//    With the crack ended by the fill, the clay on the wall had the minimum
//    fluid 5 (h + z) alone: 5 (h L^2 / 2 + L^3 / 6) + P (L + h / 3) =
//    50 D^2 + 20 D^3 / 6, at 0.5 m D = 0.7395, the level -2.7395 (read so
//    before), and at 1 mm -2.503 against -2.858 with the fill at the top.
// In sand behind the wall there is no crack whatever fill stands above the
// top: sand pushes at the top of the wall (Ka x 18 h), and nothing is
// marked.
#include <gtest/gtest.h>

#include <string>

#include "../level_at.h"
#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

constexpr int kFill = 9;  // a fill on the retained side

void SandFill() {
    SoilRecord& f = Soils[kFillSoil];
    f = SoilRecord{};
    f.Description = "Fill";
    f.BulkDensity = f.SaturatedDensity = 18;
    f.ActiveDrained = f.PassiveDrained = kTrue;
    f.ActivePhi = f.PassivePhi = 30;
    f.YoungsModulus = 20000;
    f.CiriaClass = 31;
}

void ClayWallFilledTo(double h, bool clay = true) {
    RankineSandWall(10, 2);
    AnalysisOptions.AutoTensionCrack = kTrue;
    SoilRecord& s = Soils[1];
    if (clay) {
        s.BulkDensity = s.SaturatedDensity = 20;
        s.ActiveDrained = s.PassiveDrained = kFalse;
        s.ActivePhi = s.PassivePhi = 0;
        s.ActiveCohesion = s.PassiveCohesion = 50;
    }
    SandFill();
    AppendStage(3, -2.0);
    AppendStage(kFill, h);
}

}  // namespace

TEST(CrackUnderAFillAboveTheTop, OpensAtTheTopOfTheWallFilledFromTheRetainedSurface) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        double h, level;
    };
    for (const Case c : {Case{0.0, -2.8579}, Case{0.001, -2.8587}, Case{0.01, -2.8657}, Case{0.5, -3.2716}}) {
        SCOPED_TRACE("fill " + std::to_string(c.h) + " m above the top");
        ClayWallFilledTo(c.h);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
        // Stage 1, no fill: the crack from the top, the level -2.8579.
        EXPECT_NEAR(StageResults[1].FosOneToeLevel, -2.8579, 0.006);
        const StageResultRecord& r = StageResults[2];
        EXPECT_NEAR(r.FosOneToeLevel, c.level, 0.006);
        // The crack's water on the wall: 10 (h + z).
        const int top = LevelAt(0.0), one = LevelAt(-1.0);
        ASSERT_GT(top, 0);
        ASSERT_GT(one, 0);
        int wallTop = top;
        while (wallTop < CalcLevelCount && CalcLevels[std::size_t(wallTop + 1)].Level == 0.0f) ++wallTop;
        EXPECT_NEAR(LevelResults(wallTop, 2).ActiveWater, 10 * c.h, 0.005);
        EXPECT_NEAR(LevelResults(one, 2).ActiveWater, 10 * (c.h + 1), 0.005);
        EXPECT_EQ(std::string(LevelResults(one, 2).Marker.str()), "t");
        EXPECT_NEAR(LevelResults(one, 2).ActivePressure, 0, 1e-6);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

TEST(CrackUnderAFillAboveTheTop, NoCrackOpensInSandUnderIt) {
    platform::testing::ScriptedBackend backend;
    for (const double h : {0.01, 0.5}) {
        SCOPED_TRACE("fill " + std::to_string(h) + " m above the top");
        ClayWallFilledTo(h, false);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
        for (int i = 1; i <= CalcLevelCount; ++i) { EXPECT_NE(std::string(LevelResults(i, 2).Marker.str()), "t") << CalcLevels[std::size_t(i)].Level; }
        // Ka (18 h + 18 z) at -1.0, no water.
        const int one = LevelAt(-1.0);
        ASSERT_GT(one, 0);
        EXPECT_NEAR(LevelResults(one, 2).ActivePressure, 6 * (h + 1), 0.005);
        EXPECT_NEAR(LevelResults(one, 2).ActiveWater, 0, 1e-6);
    }
    ResetProgramState(ResetKind::ProgramStart);
}
