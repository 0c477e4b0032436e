// Free water standing on the retained ground weighs on it with its whole
// depth, as water: the total stress where the soil begins takes the water's
// weight and the effective stress none of it. Worked by hand on one sand,
// Rankine without wall friction: Ka = 1/3, unit weight 20 kN/m3 below the
// water, water 10.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../level_at.h"
#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

// The sand wall from 0 to -length, saturated at 20 kN/m3, its water at
// `water`, with the wall's own stiffness as entered.
void WetSandWall(double length, double water) {
    RankineSandWall(length, 2);
    Soils[1].SaturatedDensity = 20;
    WallGeometry.InitialWaterLevel = static_cast<Single>(water);
    DeflectionData.WallStiffnessOption = 1;
    DeflectionData.WallE = 2.0e8f;
    DeflectionData.WallI = 5.0e-4f;
    DeflectionData.WallArea = 0.01f;
}

const LevelResultRecord& Row(double z) { return LevelResults(LevelAt(z), 1); }

// ------------------------------------------- free water on the retained ground
//
// Water at 0.00, the retained side dug to -1.0 under it, the excavation dug
// to -3.0 (water on both sides at 0.00). By hand, with d = depth below 0:
//  - at -1.00 the free water above weighs 10 x 1 = 10 kN/m2, all of it
//    water: total stress 10, effective 0;
//  - at -2.00: total 10 + 20 = 30, water 20, effective 10, Ka s' = 3.333;
//  - at -3.00: total 10 + 40 = 50, effective 20; in front the free water
//    3 m deep: total 30, effective 0.
// The water balances on both sides; the nett pressure above the dredge is the
// active pressure alone, (10 / 3)(d - 1) from the retained ground down, so
// the shear at the depth d is -(5 / 3)(d - 1)^2 and the moment
// (5 / 9)(d - 1)^3: -1.6667 and 0.5556 at -2.0, -6.6667 and 4.4444 at -3.0.
// A level of nil put in just above the retained ground (a nil load) or
// between leaves all of this as it is: the water above the ground weighs
// what it weighs, wherever the levels above it fall.
TEST(FreeWaterOnTheGround, WeighsOnTheRetainedGroundWithItsWholeDepth) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        double nilLoadAt;  // 0: none
    };
    const std::vector<Case> cases{{"levels of the grid alone", 0}, {"a nil load 1 cm above the ground", -0.99},
                                  {"a nil load between", -0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WetSandWall(10, 0);
        AppendStage(stActiveSideExcavation, -1.0, false);
        if (c.nilLoadAt != 0) AppendStage(stHorizontalLoad, c.nilLoadAt, false);
        AppendStage(stPassiveSideExcavation, -3.0);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(StageResults[1].ForcesUndetermined)) << AnalysisWarningLable;
        ASSERT_NE(LevelAt(-1.0), 0);
        ASSERT_NE(LevelAt(-2.0), 0);

        EXPECT_NEAR(Row(-1.0).ActiveVerticalStress, 10.0, 1e-3);
        EXPECT_NEAR(Row(-1.0).ActiveEffectiveStress, 0.0, 1e-3);
        EXPECT_NEAR(Row(-2.0).ActiveVerticalStress, 30.0, 1e-3);
        EXPECT_NEAR(Row(-2.0).ActiveEffectiveStress, 10.0, 1e-3);
        EXPECT_NEAR(Row(-2.0).ActivePressure, 10.0 / 3, 1e-3);
        EXPECT_NEAR(Row(-3.0).ActiveEffectiveStress, 20.0, 1e-3);
        // In front, the first level of the excavation's soil.
        int dredge = LevelAt(-3.0);
        while (dredge < CalcLevelCount && LevelResults(dredge, 1).PassiveSoil == 0) ++dredge;
        EXPECT_NEAR(LevelResults(dredge, 1).PassiveVerticalStress, 30.0, 1e-3);
        EXPECT_NEAR(LevelResults(dredge, 1).PassiveEffectiveStress, 0.0, 1e-3);

        EXPECT_NEAR(WallShears(LevelAt(-2.0), 1), -5.0 / 3, 0.01);
        EXPECT_NEAR(WallMoments(LevelAt(-2.0), 1), 5.0 / 9, 0.01);
        EXPECT_NEAR(WallShears(LevelAt(-3.0), 1), -20.0 / 3, 0.01);
        EXPECT_NEAR(WallMoments(LevelAt(-3.0), 1), 40.0 / 9, 0.01);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------- free water over a ground at the top
//
// The retained ground at the top of the wall (0.00), the stage's water 0.5 m
// above it, the excavation dug to -3.0 and dry. By hand, with z the depth
// below the top:
//  - total stress 10 x 0.5 + 20 z = 5 + 20 z, water 5 + 10 z, effective 10 z:
//    nil at the top, 20 at -2.00 (Ka s' = 6.667);
//  - the nett pressure above the dredge 5 + 10 z + 10 z / 3 = 5 + 13.333 z,
//    so at the dredge V = -(5 x 3 + 13.333 x 9 / 2) = -75.0 and
//    M = 5 x 9 / 2 + 13.333 x 27 / 6 = 82.5 (at -2.00: V = -(10 + 26.667) =
//    -36.667, M = 5 x 4 / 2 + 13.333 x 8 / 6 = 27.778).
// With the ground 1 mm below the top the water is 0.501 m deep on it and the
// figures move by less than 0.02; soil drawn 1 mm above the top is cut off
// at the top, so that case is the first. (The ground at the top once took
// none of the water's weight: an effective stress of -5 at the top, 5/3 kPa
// short of active pressure all the way down, 76.2 kNm/m at the dredge and a
// factor of 1.290 where the ground 1 mm lower gave 82.5 and 1.249.)
TEST(FreeWaterOnTheGround, OverAGroundAtTheTopOfTheWallWeighsAsOverOneJustBelowIt) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        double soilTop;
    };
    const std::vector<Case> cases{{"the ground at the top", 0.0},
                                  {"the ground 1 mm below the top", -0.001},
                                  {"the soil drawn 1 mm above the top", 0.001}};
    double fos0 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WetSandWall(10, -30);
        Soils[1].TopLevel = static_cast<Single>(c.soilTop);
        AppendStage(stActiveWaterLevel, 0.5, false);
        AppendStage(stPassiveSideExcavation, -3.0);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(StageResults[1].ForcesUndetermined)) << AnalysisWarningLable;
        ASSERT_NE(LevelAt(-2.0), 0);
        ASSERT_NE(LevelAt(-3.0), 0);
        if (c.soilTop >= 0) {
            EXPECT_NEAR(Row(0.0).ActiveVerticalStress, 5.0, 1e-3);
            EXPECT_NEAR(Row(0.0).ActiveEffectiveStress, 0.0, 1e-3);
        }
        EXPECT_NEAR(Row(-2.0).ActiveVerticalStress, 45.0, 0.02);
        EXPECT_NEAR(Row(-2.0).ActiveEffectiveStress, 20.0, 0.02);
        EXPECT_NEAR(Row(-2.0).ActivePressure, 20.0 / 3, 0.01);
        EXPECT_NEAR(WallShears(LevelAt(-2.0), 1), -110.0 / 3, 0.02);
        EXPECT_NEAR(WallMoments(LevelAt(-2.0), 1), 250.0 / 9, 0.02);
        EXPECT_NEAR(WallShears(LevelAt(-3.0), 1), -75.0, 0.02);
        EXPECT_NEAR(WallMoments(LevelAt(-3.0), 1), 82.5, 0.03);
        if (fos0 == 0) fos0 = StageResults[1].Fos;
        EXPECT_NEAR(StageResults[1].Fos, fos0, 1e-3 * fos0);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
