// Where the soil in front starts at the dredge with a pressure of its own
// (passive cohesion without softening), the passive diagram steps there from
// nil in the open excavation to Kpc c' in the soil. The dredge stands twice,
// the upper copy ending the open excavation and the lower one starting the
// soil, so that the step acts at the dredge and is not spread over whatever
// slice the levels above it happen to leave.
//
// One soil of 20 kN/m3, dry, Rankine without wall friction: Ka = 1/3,
// Kp = 3, Kpc = 2 sqrt 3, passive c' 5 kPa, no passive softening:
//   the step at the dredge Kpc c' = 17.321 kPa.
#include <gtest/gtest.h>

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

constexpr double kStep = 17.3205;  // 2 sqrt 3 x 5

// A 10 m wall from 0 in the soil above (E 20,000 kPa), with `split` the
// level where an identical second stratum starts (none where it is 0).
void CohesiveFrontWall(double split, double cohesion = 5) {
    StiffRankineSandWall(10);
    SoilRecord& s = Soils[1];
    s.BulkDensity = s.SaturatedDensity = 20;
    s.PassiveCohesion = static_cast<Single>(cohesion);
    if (split != 0) {
        ProjectHeader.SoilCount = 2;
        Soils[2] = s;
        Soils[2].TopLevel = static_cast<Single>(split);
    }
}

// The indexes of the calculation levels standing exactly at `level`.
std::vector<int> LevelsAt(double level) {
    std::vector<int> at;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (CalcLevels[std::size_t(i)].Level == static_cast<Single>(level)) at.push_back(i);
    return at;
}

}  // namespace

// A cantilever dug to -3.0. With d below the dredge, by hand:
//   pushing out, Ka g z^2 / 2 with z = 3 + d; held back by the passive
//   Kp g d^2 / 2 = 30 d^2 and the step's 17.321 d;
//   at -3.5 (d 0.5): V = 40.833 - (8.660 + 7.5) = 24.673,
//                    M = 47.639 - (2.165 + 1.25) = 44.224;
//   at -4.0 (d 1.0): V = 53.333 - (17.321 + 30) = 6.013,
//                    M = 71.111 - (8.660 + 10) = 52.451.
// The level of equilibrium, 20 (3 + d)^3 / 18 = 10 d^3 + 8.660 d^2:
// d = 2.2801, -5.2801. The factor on the gross passive about the toe
// (d = 7): R = 10 x 7^3 + 8.660 x 7^2 = 3854.4, D = 20 x 10^3 / 18 =
// 1111.1, F = 3.4689; the required factor 2 where 10 d^3 + 8.660 d^2 =
// 2 x 20 (3 + d)^3 / 18: d = 3.9245, -6.9245.
// (Shears are printed with the sign of the nett push above, negative.)
// The same with an identical stratum starting 1 mm or 1 cm above the
// dredge (a level there): the slice between is the open excavation still,
// and nothing moves. With the dredge standing once, the step ran over the
// slice above it, up to the level 2 mm above the dredge, and the shear
// below read 17.321 x 0.002 / 2 = 0.017 kN/m less (-24.656 at -3.5).
TEST(DredgePressureStep, IsAStepAtTheDredgeWithALevelJustAboveOrNot) {
    platform::testing::ScriptedBackend backend;
    for (const double split : {0.0, -2.999, -2.99}) {
        SCOPED_TRACE("stratum split at " + std::to_string(split));
        CohesiveFrontWall(split);
        AppendStage(stPassiveSideExcavation, -3.0);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const std::vector<int> dredge = LevelsAt(-3.0);
        ASSERT_EQ(dredge.size(), 2u);
        EXPECT_NEAR(LevelResults(dredge[0], 1).PassivePressure, 0, 1e-4);
        EXPECT_NEAR(LevelResults(dredge[1], 1).PassivePressure, kStep, 0.005);
        const StageResultRecord& r = StageResults[1];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.Fos, 3.4689, 0.005);
        EXPECT_NEAR(r.RequiredToeLevel, -6.9245, 0.006);
        EXPECT_NEAR(r.FosOneToeLevel, -5.2801, 0.006);
        const int a = CalcLevelIndexAt(-3.5), b = CalcLevelIndexAt(-4.0);
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        EXPECT_NEAR(WallShears(a, 1), -24.673, 0.005);
        EXPECT_NEAR(WallMoments(a, 1), 44.224, 0.005);
        EXPECT_NEAR(WallShears(b, 1), -6.013, 0.005);
        EXPECT_NEAR(WallMoments(b, 1), 52.451, 0.005);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The wall standing 1 m above the ground at 0 on both sides, nothing dug,
// 20 kN/m towards the excavation at its top (+1.0, on its joint 2 mm
// lower). No level stands just above the ground here: the slice above it
// runs up to the next level, 0.25 m higher, or 0.1 m with finer levels.
// With d below the ground, by hand:
//   the nett pressure, 6.667 d - 60 d - 17.321, holds the wall back;
//   at -0.5: V = -(20 - 8.660 - 6.667) = -4.673,
//            M = 20 x 1.498 - (2.165 + 1.111) = 26.684;
//   at -1.0: V = -(20 - 17.321 - 26.667) = 23.988,
//            M = 20 x 1.998 - (8.660 + 8.889) = 22.411;
//   the level of equilibrium, 20 (0.998 + d) = 8.660 d^2 + 8.889 d^3:
//   d = 1.5072;
//   the factor on the gross passive about the toe (d = 10, the load's
//   lever 11 m): (10 x 10^3 + 8.660 x 10^2) / (20 x 10^3 / 18 + 220) =
//   8.163; the required factor 2 at d = 2.228.
// With the ground standing once, the passive step ran over the slice
// above it, in the air: 17.321 x 0.25 / 2 = 2.2 kN/m of passive on the
// wall above the ground, and the answer followed the level spacing.
TEST(DredgePressureStep, StartsAtTheGroundBelowTheWallTopWhateverTheLevelsAboveIt) {
    platform::testing::ScriptedBackend backend;
    for (const bool fine : {false, true}) {
        SCOPED_TRACE(fine ? "levels every 0.1 m" : "levels every 0.25 m");
        CohesiveFrontWall(0);
        WallGeometry.PileTopLevel = 1;
        WallGeometry.PileLength = 11;
        if (fine) AnalysisOptions.FineLevelSpacing = 0.1f;
        AppendLoadedStage(stHorizontalLoad, 1.0, 20);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const std::vector<int> ground = LevelsAt(0);
        ASSERT_EQ(ground.size(), 2u);
        EXPECT_NEAR(LevelResults(ground[0], 1).PassivePressure, 0, 1e-4);
        EXPECT_NEAR(LevelResults(ground[1], 1).PassivePressure, kStep, 0.005);
        const StageResultRecord& r = StageResults[1];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.Fos, 8.163, 0.005);
        EXPECT_NEAR(r.RequiredToeLevel, -2.228, 0.006);
        EXPECT_NEAR(r.FosOneToeLevel, -1.5072, 0.006);
        EXPECT_NEAR(WallShears(ground[0], 1), -20.0, 0.01);
        const int a = CalcLevelIndexAt(-0.5), b = CalcLevelIndexAt(-1.0);
        ASSERT_GT(b, 0);
        if (a > 0) {
            EXPECT_NEAR(WallShears(a, 1), -4.673, 0.01);
            EXPECT_NEAR(WallMoments(a, 1), 26.684, 0.01);
        }
        EXPECT_NEAR(WallShears(b, 1), 23.988, 0.01);
        EXPECT_NEAR(WallMoments(b, 1), 22.411, 0.01);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// Propped at -0.5 and dug to -1.0 under 10 kPa on the retained ground: the
// active pressure (10 + 20 z) / 3 from the top, 10 at the dredge; below it
// the nett pressure 10 + 6.667 d - 60 d - 17.321 = -7.321 - 53.333 d.
//   Level of equilibrium, moments about the prop:
//   int_0^1 pa (z - 0.5) dz = 5/9 = 7.321 (D/2 + D^2/2) + 53.333 (D^2/4 +
//   D^3/3), D = 0.10024, -1.1002.
//   The nett force above it, 6.667 - 7.321 D - 26.667 D^2 = 5.665, all on
//   the prop (about the prop the pressures balance, the pin takes nothing;
//   with the prop's support 2 mm below it, 5.684).
//   Shear 2.5 above the prop, 2.5 - 5.665 = -3.165 below it (-3.171);
//   moment 5/9 = 0.556 at the prop (0.561), -0.106 where the shear passes
//   nil at 0.896 m down.
//   Factor about the prop to the toe (d = 9), on the soil's reserve below
//   the dredge, pp - pa + pa0 = 53.333 d + 17.321, against the active
//   above it and pa0 = 10 below: R = 53.333 (81/4 + 243) +
//   17.321 (4.5 + 40.5) = 14819.4, D = 5/9 + 5 (9 + 81) = 450.56,
//   F = 32.891; the required factor 2 at D = 0.2956, -1.2956.
// The same with a berm dug in front in two later stages (-3.5, 1 m high,
// 1 m wide on top, its side at 45 degrees, then 10 kPa on it), whose
// doubled levels are set aside and put back while those stages run.
TEST(DredgePressureStep, HoldsAProppedWallFromTheDredgeDown) {
    platform::testing::ScriptedBackend backend;
    for (const bool berm : {false, true}) {
        SCOPED_TRACE(berm ? "with a berm after it" : "alone");
        CohesiveFrontWall(0);
        AnalysisOptions.StabilityMethod = 3;
        AppendStage(stPassiveSideExcavation, -1.0);
        AppendStage(stInsertProp, -0.5);
        AppendLoadedStage(stActiveSurcharge, 0, 10);
        if (berm) {
            StageRecord& b = AppendStage(stPassiveBerm, -3.5);
            b.Height = 1;
            b.Offset = 1;
            b.Angle = 45;
            b.Width = b.Length = 1;
            AppendStage(stPassiveSurcharge, -3.5).Load = 10;
        }
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, berm ? 5 : 3) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[3];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.Fos, 32.891, 0.01);
        EXPECT_NEAR(r.RequiredToeLevel, -1.2956, 0.005);
        EXPECT_NEAR(r.FosOneToeLevel, -1.1002, 0.002);
        EXPECT_NEAR(r.PropForces[1], 5.675, 0.025);
        EXPECT_NEAR(r.MaxShear, 3.168, 0.02);
        EXPECT_NEAR(r.MaxMoment, 0.558, 0.01);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// A later stage that doubles a level on which an earlier stage carries a
// load: the copies read above and below the load in the earlier stage too.
// No cohesion: stage 1 digs to -3.0 with 20 kN/m towards the excavation on
// the dredge, where nothing steps; stage 2 puts 10 kPa on the dredge, whose
// passive pressure then starts at Kp x 10 = 30.
//   The load on the dredge rests on the soil's springs (E / L = 20,000 / 7
//   per m from the dredge to the toe, EI = 1e5 kNm2/m); the wall model of
//   the nett pressure alone ends where its moments balance,
//   (z - 3) / z = 9^(-1/3), z = 5.7776, below every row read here.
//   Stage 1 at -3.0: V = Ka g 3^2 / 2 = 30 and M = Ka g 3^3 / 6 = 30 above
//   the load, V = 50 below it (the load acts 2 mm down: M 30.06 there; the
//   springs over those 2 mm push next to nothing).
//   At -3.5 (d 0.5) the nett pressure gives V = -(40.833 - 30 x 0.25) =
//   -33.333 and M = 47.639 - 10 x 0.125 = 46.389, and the own beam on the
//   springs under the load V = -19.583 and M = 9.943 (the load's 20 x 0.498
//   = 9.96 less what the springs above hold back: the soil there has no
//   passive resistance left beyond the retained active pressure down to
//   d = 0.37, where 60 d - 20 (3 + d) / 3 is nil, and holds 0.42 kN/m
//   below): -52.92 and 56.33.
//   (Springs holding whatever they are pushed with held back 6.1 kN/m.)
// Stage 1 reads so whether stage 2 follows or not.
TEST(DredgePressureStep, ALaterStagesStepSplitsAnEarlierStagesLoadAtItsLevel) {
    platform::testing::ScriptedBackend backend;
    Beam onSoil = SandWallOnSpringsFrom(3);
    // (This sand weighs 20 kN/m3: its passive pressure in front is 60 d, the
    // retained active 20 z / 3.)
    onSoil.reserve = [](double z) { return 60 * (z - 3) - 20 * z / 3; };
    onSoil.reserveOut = [](double z) { return 60 * z - 20 * (z - 3) / 3; };
    onSoil.loads = {{3.002, 20}};
    onSoil.Solve();
    const double springShear = OwnShearAt(onSoil, 3.5), springMoment = onSoil.MomentAt(3.5);
    EXPECT_NEAR(springShear, -19.583, 0.002);
    EXPECT_NEAR(springMoment, 9.943, 0.002);
    EXPECT_NEAR(3 / (1 - std::cbrt(1.0 / 9)), 5.7776, 1e-4);
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "with the later surcharge" : "alone");
        CohesiveFrontWall(0, 0);
        AppendStage(stPassiveSideExcavation, -3.0, false);
        AppendLoadedStage(stHorizontalLoad, -3.0, 20);
        if (later) AppendStage(stPassiveSurcharge, -3.0).Load = 10;
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, later ? 2 : 1) << AnalysisWarningLable;
        const std::vector<int> dredge = LevelsAt(-3.0);
        ASSERT_EQ(dredge.size(), later ? 2u : 1u);
        const StageResultRecord& r = StageResults[1];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_GT(r.SoilSupportLength, 0);
        EXPECT_NEAR(r.ModelEndLevel, -5.7776, 0.001);
        EXPECT_NEAR(WallShears(dredge[0], 1), -30.0, 0.05);
        EXPECT_NEAR(WallMoments(dredge[0], 1), 30.0, 0.05);
        if (later) {
            EXPECT_NEAR(WallShears(dredge[1], 1), -50.0, 0.05);
            EXPECT_NEAR(WallMoments(dredge[1], 1), 30.0, 0.1);
            EXPECT_NEAR(LevelResults(dredge[0], 2).PassivePressure, 0, 1e-4);
            EXPECT_NEAR(LevelResults(dredge[1], 2).PassivePressure, 30.0, 0.005);
        }
        const int j = CalcLevelIndexAt(-3.002);
        ASSERT_GT(j, 0);
        EXPECT_NEAR(WallShears(j, 1), -50.0, 0.05);
        EXPECT_NEAR(WallMoments(j, 1), 30.06, 0.05);
        const int a = CalcLevelIndexAt(-3.5);
        ASSERT_GT(a, 0);
        EXPECT_NEAR(WallShears(a, 1), -33.333 + springShear, 0.05);
        EXPECT_NEAR(WallMoments(a, 1), 46.389 + springMoment, 0.05);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The retained ground steps the same way where water fills a tension crack
// in it to the stage's water level while the water standing above the
// ground is less. Sand of 20 kN/m3 without cohesion (Ka 1/3, Kp 3), the
// wall 1 m above the ground at 0 on both sides, the stage's water at the
// wall top (+1.0) but a water profile whose heads lie 30 m below the ground
// on both sides: dry above the ground and in the soil, and an automatic
// crack at the ground, where the soil's pressure is nil, filled to +1.0:
// 10 kPa of water there, pressing on below while the sand's active
// pressure, 6.667 d, is less: down to d = 1.5. By hand, with x below the
// ground, what turns the wall out 10 x^2 / 2 down to 1.5 m, what holds it
// back Kp g x^3 / 6 = 10 x^3:
//   the level of equilibrium 5 x^2 = 10 x^3: x = 0.5, -0.5;
//   the factor 2 x down to 1.5 m: the required factor 2 at x = 1.0, -1.0;
//   at the toe (x = 10): D = 10 x 1.5 x 9.25 + 6.667 (10 d^2 / 2 - d^3 / 3)
//   from 1.5 to 10 = 138.75 + 1043.6 = 1182.4, R = 10,000, F = 8.458;
//   at -0.25: V = -(2.5 - 1.875) = -0.625, M = 0.3125 - 0.15625 = 0.156;
//   the largest moment where 10 x = 30 x^2, x = 1/3: 5/9 - 10/27 = 0.185;
//   the largest shear the end's, 10 x 0.5 - 30 x 0.25 = -2.5.
// With the ground standing once, the crack's 10 kPa ran over the slice
// above the ground, in the air, 0.25 m or 0.1 m as the levels fell.
TEST(DredgePressureStep, WaterInACrackStepsAtTheRetainedGround) {
    platform::testing::ScriptedBackend backend;
    for (const bool fine : {false, true}) {
        SCOPED_TRACE(fine ? "levels every 0.1 m" : "levels every 0.25 m");
        CohesiveFrontWall(0, 0);
        WallGeometry.PileTopLevel = 1;
        WallGeometry.PileLength = 11;
        WallGeometry.InitialWaterLevel = 1;
        AnalysisOptions.AutoTensionCrack = kTrue;
        if (fine) AnalysisOptions.FineLevelSpacing = 0.1f;
        WaterProfileRecord& p = WaterProfiles[1];
        p = WaterProfileRecord{};
        p.ActiveLevels.fill(kProfileEnd);
        p.PassiveLevels.fill(kProfileEnd);
        p.ActiveLevels[1] = p.PassiveLevels[1] = 1;
        p.ActiveWaterLevels[1] = p.PassiveWaterLevels[1] = -30;
        AppendStage(stWaterProfile1, 0);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const std::vector<int> ground = LevelsAt(0);
        ASSERT_EQ(ground.size(), 2u);
        EXPECT_NEAR(LevelResults(ground[0], 1).ActiveWater, 0, 1e-4);
        EXPECT_NEAR(LevelResults(ground[1], 1).ActiveWater, 10, 0.005);
        const StageResultRecord& r = StageResults[1];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.Fos, 8.458, 0.005);
        EXPECT_NEAR(r.RequiredToeLevel, -1.0, 0.006);
        EXPECT_NEAR(r.FosOneToeLevel, -0.5, 0.006);
        EXPECT_NEAR(r.MaxMoment, 0.185, 0.005);
        EXPECT_NEAR(r.MaxShear, 2.5, 0.01);
        const int a = CalcLevelIndexAt(-0.25);
        if (a > 0) {
            EXPECT_NEAR(WallShears(a, 1), -0.625, 0.01);
            EXPECT_NEAR(WallMoments(a, 1), 0.156, 0.005);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}
