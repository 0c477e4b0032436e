// The wall forces obey statics: at every level of the wall model the shear
// and the moment are those of what acts above the level (nett pressures,
// loads, couples, prop forces, and the push of the soil's elastic supports
// from the dredge down where something rests on them), and they jump by
// the load and the couple where these act. Checked by hand on one dry sand, unit weight 18 kN/m3,
// phi 30 degrees, no wall friction, Rankine: Ka = 1/3, Kp = 3. With z the
// depth below the top of the wall and a dredge at the depth D, the nett
// pressure is 6 z above the dredge and 6 z - 54 (z - D) below it, so the
// force above z is 3 z^2 - 27 (z - D)^2 and its moment about z is
// z^3 - 9 (z - D)^3 (the second terms only below the dredge).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/programstate.h"
#include "datum_shift.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "own_beam_on_springs.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "soil_push_above.h"
#include "stage_list.h"

namespace {

void AddStage(int type, double level, double load = 0) { AppendLoadedStage(type, level, load); }


// ------------------------------------ a load or couple towards the retained soil
//
// A cantilever dug to -2 with a load H or a couple C at the depth a, both
// towards the retained soil (negative). The load acts on the joint 2 mm
// below its level. Statics at the depth z:
//   M(z) = z^3 - 9 (z - 2)^3 + C + H (z - a - 0.002),
//   V(z) = -(3 z^2 - 27 (z - 2)^2 + H),
// the load's terms from its joint down. The cases:
//  - a couple of -100 at -1: -99 just below it, -92 at the dredge;
//  - a load of -60 at -1: 8 - 60 x 0.998 = -51.9 at the dredge, a
//    shear of -(12 - 60) = 48 there;
//  - a couple of -100 at -3, below the dredge: 27.05 - 9.05 - 100 = -82
//    just below it, before the soil's push.
// Nothing holds the wall above its dredge but the wall itself, and a fixed
// end on the load's joint would take the load straight into the support: at
// every level down to the dredge, and down to the level below the load's
// joint, the forces are these, and, below the dredge, those of the push of
// the soil's elastic supports above the level (Work.SoilCells), which
// carry the couple below the dredge (and the fixed end's moment where the
// end is kept at the dredge).
TEST(WallStatics, ALoadOrCoupleTowardsTheRetainedSoilIsCarriedByTheCantilever) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        int type;
        double at, value, checkTo, momentAtCheck;
    };
    const std::vector<Case> cases{
        {"couple above the dredge", stMomentLoad, 1.0, -100, 2.0, -92},
        {"load above the dredge", stHorizontalLoad, 1.0, -60, 2.0, 8 - 60 * 0.998},
        {"couple below the dredge", stMomentLoad, 3.0, -100, 3.002, -82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StiffRankineSandWall(10);
        AddStage(c.type, -c.at, c.value);
        AddStage(stPassiveSideExcavation, -2);
        AnalyseWall();
        const int k = 2;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        const double h = c.type == stHorizontalLoad ? c.value : 0, m = c.type == stMomentLoad ? c.value : 0;
        auto hand = [&](double z) {
            double v = z * z * z - (z > 2 ? 9 * std::pow(z - 2, 3) : 0);
            if (z >= c.at + 0.002 - 1e-6) v += m + h * (z - c.at - 0.002);
            return v;
        };
        auto moment = [&](double z) { return hand(z) + SoilPushAboveLevel(k, -z).moment; };
        auto shear = [&](double z) {
            double v = 3 * z * z - (z > 2 ? 27 * (z - 2) * (z - 2) : 0) + SoilPushAboveLevel(k, -z).force;
            if (z >= c.at + 0.002 - 1e-6) v += h;
            return -v;
        };
        int checked = 0;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            const double z = -CalcLevels[i].Level;
            if (z > c.checkTo + 1e-6) break;
            SCOPED_TRACE(z);
            EXPECT_NEAR(WallMoments(i, k), moment(z), std::max(0.1, 0.005 * std::fabs(moment(z))));
            // The shear of the model's last joint is the toe reaction.
            if (z < c.checkTo - 1e-6) {
                EXPECT_NEAR(WallShears(i, k), shear(z), std::max(0.1, 0.005 * std::fabs(shear(z))));
            }
            ++checked;
        }
        EXPECT_GT(checked, 8);
        EXPECT_NEAR(hand(c.checkTo), c.momentAtCheck, 0.05);
        EXPECT_GE(r.MaxMoment, 0.995 * std::fabs(moment(c.checkTo)));
    }
}

// ------------------------------------ a load below the level of equilibrium
//
// 100 kN/m at -6 on a 10 m cantilever dug to -1: the level of equilibrium
// is at -1.93 and the load 4.07 m below it, on the soil's supports. A soil
// modulus of 3.6e6 kN/m2 spread over the embedded length of 9 m gives
// supports of k = 4e5 kN/m per m of wall; with EI = 2e8 x 5e-4 = 1e5 kNm2/m
// the beam on them has beta = (k / 4 EI)^(1/4) = 1, and 4 m either side of
// the load (beta L = 4) it behaves as an endless beam on elastic supports:
// a shear of P / 2 = 50 kN/m either side of the load, a moment of
// P / (4 beta) = 25 kNm/m under it (sagging, against the load), and a soil
// reaction under it of P beta / 2 = 50 kN/m2, which the reserve there
// (54 x 5 - 6 x 6 = 234 kN/m2) holds. The soil's supports begin at the level
// of equilibrium 4 m above the load and run to the toe 4 m below it, where
// the endless beam's moment and shear have all but died away (e^-4): nothing
// holds the beam at either end but the soil, so the shear at the toe is the
// load less every support's push, and nothing is left there. The soil's
// supports stand every 5 cm or less, none in the 2 mm between the load's
// level and its joint: the shear steps there by the whole load, 100, from
// +50 to -50 as the endless beam's does.
TEST(WallStatics, ALoadBelowTheLevelOfEquilibriumRestsOnTheSoil) {
    platform::testing::ScriptedBackend backend;
    StiffRankineSandWall(10);
    Soils[1].YoungsModulus = 3.6e6f;
    AddStage(stPassiveSideExcavation, -1);
    AddStage(stHorizontalLoad, -6, 100);
    AnalyseWall();
    const int k = 2;
    ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[k];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    const int load = CalcLevelIndexAt(-6), joint = CalcLevelIndexAt(-6.002);
    ASSERT_EQ(joint, load + 1);
    EXPECT_NEAR(WallShears(load, k) - WallShears(joint, k), 100, 0.3);
    EXPECT_NEAR(WallShears(load, k), 50, 2.5);
    EXPECT_NEAR(WallShears(joint, k), -50, 2.5);
    EXPECT_NEAR(WallMoments(joint, k), -25, 1.25);
    EXPECT_NEAR(r.MaxShear, 50, 2.5);
    // The free toe: no moment and no shear left at the lowest level of the wall.
    const int toe = CalcLevelIndexAt(-10);
    ASSERT_GT(toe, 0);
    EXPECT_NEAR(WallMoments(toe, k), 0, 0.05);
    EXPECT_NEAR(WallShears(toe, k), 0, 0.05);
    // Above the level of equilibrium the forces are those of the nett
    // pressure alone: z^3 and -3 z^2 at the dredge.
    EXPECT_NEAR(WallMoments(CalcLevelIndexAt(-1), k), 1.0, 0.01);
    EXPECT_NEAR(WallShears(CalcLevelIndexAt(-1), k), -3.0, 0.01);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------ the end row of a cantilever whose loads below rest on the soil
//
// The cantilever dug to -2, with 100 kN/m at -4.5 below its level of
// equilibrium, resting on the elastic supports of the soil in front from
// the dredge down. The row at the model's end carries what acts above the
// end and nothing else: the fixed end's reaction, which is the statics of
// the nett pressure and the loads above, and, from the wall on the soil,
// the push of the soil's supports on the wall above the end's joint (each
// cell's push spread over its cell, as Work.SoilCells records it): the
// cells from the dredge down to the end in the first case (-18.7 kN/m in
// all, towards the retained soil: the load turns the wall about a point
// below the end, back above it), the millimetre between the dredge and its
// lower copy, on which the end stands, in the second. Neither the load
// below nor the soil below the end counts there.
//  - End at the level of equilibrium: with no load above the dredge the nett
//    moment z^3 - 9 (z - 2)^3 is 0 where z / (z - 2) = 9^(1/3) = 2.0801,
//    z = 3.8517, where the limit-equilibrium beam of the nett pressure
//    ends (the load rests on the springs alone); the shear there is
//    -(3 z^2 - 27 (z - 2)^2) = -(44.51 - 92.58) = 48.07 kN/m.
//  - End moved to the dredge: -60 kN/m at -1 puts the level of equilibrium
//    above the dredge (at -1.02), and the model ends at the dredge, where
//    the shear is -(3 x 2^2 - 60) = 48 and the moment 2^3 - 60 x 0.998 =
//    -51.9 kNm/m. Below the dredge lies a sand with a cohesion of 20 kPa,
//    whose passive pressure (2 c Kp^0.5 = 69 kPa at the dredge) exceeds the
//    active there at once, so that the soil's support on the dredge joint
//    holds a force; the sand above the dredge gives the statics above.
// Both must hold whatever the level grid: a later stage's nil load 3 cm
// below the end (not analysed) only puts a level into the slice below it.
TEST(WallStatics, TheEndRowOfACantileverOnTheSoilCarriesWhatActsAboveIt) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        double pushBack;  // kN/m at -1, towards the retained soil
        double nilAt;     // a level put in below the end, or 0 for none
    };
    const std::vector<Case> cases{
        {"end at the level of equilibrium", 0, 0},
        {"end at the level of equilibrium, a level put in below it", 0, -3.88},
        {"end moved to the dredge", -60, 0},
        {"end moved to the dredge, a level put in below it", -60, -2.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StiffRankineSandWall(10);
        Soils[1].YoungsModulus = 3.6e6f;
        if (c.pushBack != 0) {
            ProjectHeader.SoilCount = 2;
            Soils[2] = Soils[1];
            Soils[2].TopLevel = -2;
            Soils[2].ActiveCohesion = Soils[2].PassiveCohesion = 20;
            AddStage(stHorizontalLoad, -1, c.pushBack);
        }
        AddStage(stPassiveSideExcavation, -2);
        AddStage(stHorizontalLoad, -4.5, 100);
        if (c.nilAt != 0) {
            AddStage(stHorizontalLoad, c.nilAt, 0);
            Stages[ProjectHeader.StageCount].Analyse = kFalse;
        }
        AnalyseWall();
        const int k = c.pushBack != 0 ? 3 : 2;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        ASSERT_GT(r.SoilSupportLength, 0) << "the load at -4.5 rests on the soil";
        if (c.nilAt != 0) {
            ASSERT_GT(CalcLevelIndexAt(c.nilAt), 0);
        }
        double z = 2, shear = 48, moment = 8 - 60 * 0.998;
        if (c.pushBack != 0) {
            EXPECT_GT(r.FosOneToeLevel, -2) << "the model's end is moved down to the dredge";
        } else {
            z = 2 / (1 - std::cbrt(1.0 / 9));
            EXPECT_NEAR(z, 3.8517, 1e-4);
            shear = -(3 * z * z - 27 * (z - 2) * (z - 2));
            moment = 0;
        }
        EXPECT_NEAR(r.ModelEndLevel, -z, 1e-4);
        // The end's row; the lower copy, where the level is doubled,
        // standing a millimetre below the upper on the wall.
        int end = 0;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (CalcLevels[i].Level == r.ModelEndLevel) end = i;
        ASSERT_GT(end, 0);
        const bool lower = end > 1 && CalcLevels[end - 1].Level == CalcLevels[end].Level;
        const double y = -z - (lower ? 0.001 : 0.0);
        const SoilPushAbove soil = SoilPushAboveLevel(k, y);
        if (c.pushBack == 0) {
            EXPECT_GT(std::fabs(soil.force), 10) << "the soil's supports from the dredge push above the end";
        }
        EXPECT_NEAR(WallShears(end, k), shear - soil.force, 0.05);
        EXPECT_NEAR(WallMoments(end, k), moment + soil.moment, 0.1);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------ a wall that stands at a dredge at its top
//
// The same 10 m wall in sand, not dug: the ground in front is at the top of
// the wall, where the wall stands, and every load on it rests on the soil in
// front from the top down. A soil modulus of 4e6 kN/m2 spread over the
// embedded length of 10 m gives supports of k = 4e5 kN/m per m of wall; with
// EI = 1e5 kNm2/m, beta = (k / 4 EI)^(1/4) = 1, and 5 m either side of a
// load at -5 (beta L = 5) the wall is an endless beam on elastic supports:
// - a load P of 100 kN/m, either sense: a shear of P / 2 either side of it
//   (the soil above it pushes back by P / 2) and a moment of
//   P / (4 beta) = 25 kNm/m under it, against the load; the
//   soil under it pushes back with P beta / 2 = 50 kN/m2, well within the
//   reserve there, (Kp - Ka) 18 x 5 = 240 kN/m2. No support of the soil
//   stands in the 2 mm between the load's level and its joint, so the shear
//   steps there by the whole load, from P / 2 to -P / 2;
// - a couple C of 50 kNm/m: the moment jumps by C, C / 2 either side of it,
//   and the shear is C beta / 2 = 25 kN/m on both sides, of one sign.
// Both ends are free: no moment and no shear at the toe, nor at the top.
TEST(WallStatics, AWallStandingAtItsTopCarriesItsLoadsOnTheSoilInFront) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        int type;
        double value;
    };
    const std::vector<Case> cases{
        {"load towards the excavation", stHorizontalLoad, 100},
        {"load towards the retained soil", stHorizontalLoad, -100},
        {"couple", stMomentLoad, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StiffRankineSandWall(10);
        Soils[1].YoungsModulus = 4e6f;
        AddStage(c.type, -5, c.value);
        AnalyseWall();
        const int k = 1;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        EXPECT_EQ(r.FosOneToeLevel, 0.0f);
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        const int load = CalcLevelIndexAt(-5), joint = CalcLevelIndexAt(-5.002), toe = CalcLevelIndexAt(-10);
        ASSERT_EQ(joint, load + 1);
        ASSERT_GT(toe, joint);
        if (c.type == stHorizontalLoad) {
            const double p = c.value;
            EXPECT_NEAR(WallShears(load, k) - WallShears(joint, k), p, 0.003 * 100);
            EXPECT_NEAR(WallShears(load, k), p / 2, 2.5);
            EXPECT_NEAR(WallShears(joint, k), -p / 2, 2.5);
            EXPECT_NEAR(WallMoments(joint, k), -p / 4, 1.25);
            EXPECT_NEAR(r.MaxShear, 50, 2.5);
            EXPECT_NEAR(r.MaxMoment, 25, 1.25);
        } else {
            EXPECT_NEAR(WallMoments(joint, k) - WallMoments(load, k), c.value, 0.5);
            EXPECT_NEAR(WallMoments(load, k), -c.value / 2, 1.25);
            EXPECT_NEAR(std::fabs(WallShears(load, k)), c.value / 2, 1.25);
            EXPECT_NEAR(WallShears(joint, k), WallShears(load, k), 0.5);
            EXPECT_NEAR(r.MaxMoment, 25, 1.25);
        }
        // At the top nothing acts above it (the soil pushes below it); at
        // the toe what is left is the endless beam's tail, e^-5 of it.
        EXPECT_NEAR(WallMoments(1, k), 0, 1e-3);
        EXPECT_NEAR(WallShears(1, k), 0, 1e-3);
        EXPECT_NEAR(WallMoments(toe, k), 0, 0.1);
        EXPECT_NEAR(WallShears(toe, k), 0, 0.1);
        // The stage page says how the loads are carried.
        EXPECT_EQ(SoilSupportNote(1).size(), 3u);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------ a load below the toe of the wall
//
// 40 kN/m at -8 on the 10 m wall, whose toe a later stage raises to -6, then
// dug to -1: the load lies below the wall, acts on no wall and is left out,
// and the warning box says so. The wall's forces are those of the 6 m
// cantilever dug to -1 alone: M = z^3 and V = -3 z^2 down to the dredge, 1.0
// and -3.0 there (active 6 z kN/m2 behind, nothing in front above -1), the
// same as without the load.
TEST(WallStatics, ALoadBelowTheToeOfTheWallActsOnNoWall) {
    platform::testing::ScriptedBackend backend;
    auto build = [](bool load) {
        StiffRankineSandWall(10);
        if (load) AddStage(stHorizontalLoad, -8, 40);
        AddStage(stPileToeLevel, -6);
        AddStage(stPassiveSideExcavation, -1);
        AnalyseWall();
    };
    build(false);
    const int k = AnalysedStageCount;
    ASSERT_GE(k, 2) << AnalysisWarningLable;
    const StageResultRecord bare = StageResults[std::size_t(k)];
    ASSERT_FALSE(IsSet(bare.ForcesUndetermined)) << AnalysisWarningLable;
    build(true);
    ASSERT_EQ(AnalysedStageCount, k + 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[std::size_t(k + 1)];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(r.Fos, bare.Fos, 1e-4);
    EXPECT_NEAR(r.MaxMoment, bare.MaxMoment, 1e-3);
    EXPECT_NEAR(r.MaxShear, bare.MaxShear, 1e-3);
    EXPECT_NEAR(WallMoments(CalcLevelIndexAt(-1), k + 1), 1.0, 0.01);
    EXPECT_NEAR(WallShears(CalcLevelIndexAt(-1), k + 1), -3.0, 0.01);
    EXPECT_NE(AnalysisWarningLable.find("In the analysis of stage number 3 the load at -8.00 lies below the toe of the "
                                        "wall at -6.00: it acts on no wall and is left out of the wall forces.\r"),
              std::string::npos)
        << AnalysisWarningLable;
    EXPECT_EQ(AnalysisWarningLable.find("acts below the wall model"), std::string::npos) << AnalysisWarningLable;
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------ a wall hanging on its frames
//
// The 10 m wall propped at -1 and -3.5, then cut to a toe at -3.5 and dug to
// -5, below its toe: it has no embedment and needs none, nothing below its
// lower frame pushes it, and it hangs on its two frames, free at the top.
// Active pressure 6 z (Ka 18 z) from the top to the toe, 36.75 kN/m in all;
// statically determinate. Moments about the lower frame, on the toe:
//   2.5 R1 = integral of 6 z (3.5 - z) dz over 0..3.5 = 42.875,
//   R1 = 17.15 and R2 = 36.75 - R1 = 19.6 kN/m;
// the moment at the upper frame is that of the free top, 6 z (1 - z) over
// 0..1 = 1.0 (retained face in tension), and in the span z^3 - 17.15 (z - 1),
// whose largest size is 10.19 at z = (17.15 / 3)^(1/2) = 2.391. (The upper
// frame holds the wall 2 mm below its level: a few tenths of a percent.)
TEST(WallStatics, AWallWhoseToeStandsAboveItsDredgeHangsOnItsFrames) {
    platform::testing::ScriptedBackend backend;
    StiffRankineSandWall(10);
    AddStage(stPassiveSideExcavation, -1.5);
    AddStage(stInsertProp, -1);
    AddStage(stPassiveSideExcavation, -4);
    AddStage(stInsertProp, -3.5);
    AddStage(stPileToeLevel, -3.5);
    AddStage(stPassiveSideExcavation, -5);
    AnalyseWall();
    const int k = AnalysedStageCount;
    ASSERT_GE(k, 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[std::size_t(k)];
    ASSERT_EQ(r.StageNumber, 6) << AnalysisWarningLable;
    // Held by its frames with nothing below them pushing, it stands with no
    // factor to reach, and its level of equilibrium, at the dredge, lies
    // below the wall: no model can end there.
    EXPECT_EQ(r.Fos, kNothingDisturbs);
    EXPECT_LT(r.FosOneToeLevel, -3.5f);
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(r.PropForces[1], 17.15, 0.01 * 17.15);
    EXPECT_NEAR(r.PropForces[2], 19.6, 0.01 * 19.6);
    EXPECT_NEAR(WallMoments(CalcLevelIndexAt(-1.002), k), 1.0, 0.02);
    EXPECT_NEAR(r.MaxMoment, 10.19, 0.1);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------ a frame on the toe of a wall of hinged frames
//
// The 10 m wall dug to -4, propped at -1 and -4 and cut to a toe at -4, the
// frames hinged, a soil boundary at -4 (the level doubled there): the lower
// frame holds the wall on the lower copy, the model's last joint, where no
// wall runs on below, and no hinge may stand there (that joint would turn
// with nothing to hold it). The wall spans the frames, free at the top, under
// the active pressure 6 z (Ka 18 z), 48 kN/m in all. Moments about the lower
// frame: 3 R1 = integral of 6 z (4 - z) dz over 0..4 = 64, R1 = 21.33 and
// R2 = 26.67 kN/m; 1.0 kNm/m at the upper frame (the free top's), and in the
// span z^3 - 21.33 (z - 1), largest in size at z = (21.33 / 3)^(1/2) = 2.667:
// 16.59 kNm/m.
TEST(WallStatics, AHingedFrameOnTheToeOfTheWallLeavesTheWallSolvable) {
    platform::testing::ScriptedBackend backend;
    StiffRankineSandWall(10);
    AnalysisOptions.PinnedFrames = kTrue;
    // The same sand again from -4 down: a boundary, which the levels double.
    ProjectHeader.SoilCount = 2;
    Soils[2] = Soils[1];
    Soils[2].TopLevel = -4;
    AddStage(stPassiveSideExcavation, -1.5);
    AddStage(stInsertProp, -1);
    AddStage(stPassiveSideExcavation, -4);
    AddStage(stInsertProp, -4);
    AddStage(stPileToeLevel, -4);
    AnalyseWall();
    const int k = AnalysedStageCount;
    ASSERT_GE(k, 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[std::size_t(k)];
    ASSERT_EQ(r.StageNumber, 5) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(r.PropForces[1], 64.0 / 3, 0.01 * 64 / 3);
    EXPECT_NEAR(r.PropForces[2], 48 - 64.0 / 3, 0.01 * (48 - 64.0 / 3));
    EXPECT_NEAR(WallMoments(CalcLevelIndexAt(-1.002), k), 1.0, 0.02);
    EXPECT_NEAR(r.MaxMoment, 16.59, 0.15);
    ResetProgramState(ResetKind::ProgramStart);
}

// The same wall on a soil sixteen times stiffer: k = 6.4e6 kN/m per m of
// wall, beta = (6.4e6 / 4e5)^(1/4) = 2, and the load 4.07 m below the level
// of equilibrium and 4 m above the toe, beta L = 8 either way (e^-8 = 3e-4):
// an endless beam to a part in a thousand. Hetenyi's endless beam under P at
// x = 0:
//   M(x) = -P / (4 beta) e^(-beta x) (cos beta x - sin beta x),
//   V(x) = -/+ P / 2 e^(-beta x) cos beta x (below / above the load),
// sagging under the load (M(0) = -12.5 kNm/m); the soil under the load
// pushes back with P beta / 2 = 100 kN/m2, which the reserve there
// (234 kN/m2) holds. Nothing of the nett pressure above the level of
// equilibrium reaches below -2.2 (the cantilever's toe spread), so below it
// the forces are the beam's alone.
TEST(WallStatics, ALoadOnStiffSoilBelowTheLevelOfEquilibriumIsHetenyisEndlessBeam) {
    platform::testing::ScriptedBackend backend;
    StiffRankineSandWall(10);
    Soils[1].YoungsModulus = 5.76e7f;
    AddStage(stPassiveSideExcavation, -1);
    AddStage(stHorizontalLoad, -6, 100);
    AnalyseWall();
    const int k = 2;
    ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(StageResults[k].ForcesUndetermined)) << AnalysisWarningLable;
    const double P = 100, beta = 2, at = -6.002;
    int checked = 0;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const double z = CalcLevels[i].Level;
        if (z > -3 || z < -9) continue;
        const double x = std::fabs(z - at), e = std::exp(-beta * x);
        const double m = -P / (4 * beta) * e * (std::cos(beta * x) - std::sin(beta * x));
        const double v = (z < at - 1e-6 ? -1 : 1) * P / 2 * e * std::cos(beta * x);
        SCOPED_TRACE("level " + std::to_string(z));
        EXPECT_NEAR(WallMoments(i, k), m, 0.005 * P / (4 * beta) + 1e-3);
        if (std::fabs(z - at) > 1e-4) { EXPECT_NEAR(WallShears(i, k), v, 0.005 * P / 2); }
        ++checked;
    }
    EXPECT_GT(checked, 20);
    EXPECT_NEAR(WallMoments(CalcLevelIndexAt(at), k), -12.5, 0.06);
    ResetProgramState(ResetKind::ProgramStart);
}

// The same endless beam with levels a fraction of a millimetre apart, put
// in by stages with loads of nil that are not analysed: at -0.5 and -0.5003,
// whose joints stand at -0.502 and -0.5023, 0.3 mm apart, in the part of
// the wall above the level of equilibrium that stands free on the soil's
// supports; and at -6.0025, 0.5 mm below the load's joint. On the soil's
// supports no two joints of the model come closer than 1 mm, so those
// levels are modelled 1 mm below the ones above them: nothing acts there,
// and the beam is Hetenyi's as before, M = -P / (4 beta) = -12.5 kNm/m under
// the load and V = -/+ P / 2 = 50 either side of it. Nothing acts on the
// free part above the level of equilibrium but the nett pressure: z^3 and
// -3 z^2, 0.125 and -0.75 at -0.5, 0.1265 and -0.756 at -0.502. The whole
// project moved 37 m down the datum gives the same, its levels taken back
// by 37 m.
TEST(WallStatics, LevelsAFractionOfAMillimetreApartLeaveTheBeamOnTheSoilUnchangedAtAnyDatum) {
    platform::testing::ScriptedBackend backend;
    for (int datum : {0, -37}) {
        SCOPED_TRACE("datum " + std::to_string(datum));
        StiffRankineSandWall(10);
        Soils[1].YoungsModulus = 5.76e7f;
        AddStage(stPassiveSideExcavation, -1);
        for (double nil : {-0.5, -0.5003, -6.0025}) {
            AddStage(stHorizontalLoad, nil, 0);
            Stages[ProjectHeader.StageCount].Analyse = kFalse;
        }
        AddStage(stHorizontalLoad, -6, 100);
        ShiftDatum(datum);
        AnalyseWall();
        const int k = 2;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        ASSERT_GT(r.SoilSupportLength, 0) << "the load at -6 rests on the soil";
        // The level nearest `level` (as moved), within the rounding of a Single.
        auto at = [&](double level) {
            int i = 0;
            for (int q = 1; q <= CalcLevelCount; ++q)
                if (std::fabs(CalcLevels[q].Level - (level + datum)) < 2e-5) i = q;
            EXPECT_GT(i, 0) << level;
            return i;
        };
        const int load = at(-6), joint = at(-6.002), nil = at(-6.0025);
        ASSERT_GT(load * joint * nil, 0);
        EXPECT_NEAR(WallShears(load, k), 50, 0.25);
        EXPECT_NEAR(WallShears(joint, k), -50, 0.25);
        EXPECT_NEAR(WallMoments(joint, k), -12.5, 0.06);
        EXPECT_NEAR(WallMoments(nil, k), -12.5, 0.06);
        EXPECT_NEAR(WallShears(nil, k), -50, 0.25);
        for (double level : {-0.5, -0.502, -0.5023}) {
            const int i = at(level);
            if (i == 0) continue;
            EXPECT_NEAR(WallMoments(i, k), -level * level * level, 0.002) << level;
            EXPECT_NEAR(WallShears(i, k), -3 * level * level, 0.005) << level;
        }
        ResetProgramState(ResetKind::ProgramStart);
    }
}

// The soil below the level of equilibrium holds a load on supports of its
// own spacing: a level put in between them, by a later stage with a load of
// nil, carries nothing of the soil and changes no force of the wall. On
// the softer soil of the first case (20 MN/m2 over 9 m, beta = 0.27 per m)
// the supports near the level of equilibrium, where the reserve is small,
// are held at their reserve, so the answer leans on where each support
// stands: 100 kN/m at -6 and 60 kN/m at -3.5, with the nil load's level at
// several places among them.
TEST(WallStatics, ALevelPutInBelowTheLevelOfEquilibriumChangesNoForce) {
    platform::testing::ScriptedBackend backend;
    struct Row {
        double level, moment, shear, deflection;
    };
    auto run = [](double nil) {
        StiffRankineSandWall(10);
        AddStage(stPassiveSideExcavation, -1);
        AddStage(stHorizontalLoad, -6, 100);
        AddStage(stHorizontalLoad, -3.5, 60);
        if (nil < 0) {
            AddStage(stHorizontalLoad, nil, 0);
            Stages[ProjectHeader.StageCount].Analyse = kFalse;
        }
        AnalyseWall();
        std::vector<Row> rows;
        const int k = 3;
        if (AnalysedStageCount != k || IsSet(StageResults[k].ForcesUndetermined)) return rows;
        for (int i = 1; i <= CalcLevelCount; ++i)
            rows.push_back({CalcLevels[i].Level, WallMoments(i, k), WallShears(i, k), WallDeflections(i, k)});
        rows.push_back({1, StageResults[k].MaxMoment, StageResults[k].MaxShear, 0});
        return rows;
    };
    const std::vector<Row> plain = run(0);
    ASSERT_GT(plain.size(), 40u) << AnalysisWarningLable;
    for (double nil : {-2.013, -2.61, -3.1234, -4.877, -6.06, -8.9}) {
        SCOPED_TRACE("nil load at " + std::to_string(nil));
        const std::vector<Row> again = run(nil);
        ASSERT_EQ(again.size(), plain.size() + 2);  // the nil load's level and its joint
        std::size_t j = 0;
        for (const Row& a : plain) {
            while (j < again.size() && (again[j].level != a.level)) ++j;
            ASSERT_LT(j, again.size()) << a.level;
            SCOPED_TRACE("level " + std::to_string(a.level));
            EXPECT_NEAR(again[j].moment, a.moment, std::max(0.01, 0.005 * std::fabs(a.moment)));
            EXPECT_NEAR(again[j].shear, a.shear, std::max(0.01, 0.005 * std::fabs(a.shear)));
            EXPECT_NEAR(again[j].deflection, a.deflection, std::max(0.001, 0.005 * std::fabs(a.deflection)));
            ++j;
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------ a load on the level of equilibrium of a propped wall
//
// Propped at -1, dug to -4, a load H = -30 kN/m (towards the retained soil)
// at -5, on its joint at -5.002. Moments about the prop (level -1) of the
// nett pressure down to the depth z, with e = z - 4 below the dredge:
//   M(z) = 2 z^3 - 3 z^2 - 18 e^3 - 81 e^2,
// which turns the toe out with 76.0 kNm/m at z = 5. The load adds
// -30 x 4.002 = -120.1 from its joint down: 76.4 - 120.1 = -43.7 at 5.002,
// and below it the nett pressure (6 z - 54 e, -24 kN/m2 at 5) only holds
// the wall back more. So the stability check's level of equilibrium is the
// load's own joint.
// The load stands a metre below the dredge: it rests wholly on the elastic
// supports of the soil in front from the dredge down, never on the end of
// the limit-equilibrium beam, which carries the nett pressure alone and
// ends where that balances about the prop, M(n) = 0: n = 5.4953 by
// halving. Pinned there and at the prop's joint, by moments about n
//   P1 = (n^3 - 9 (n - 4)^3) / (n - 1.002) = (165.95 - 30.08) / 4.4933
//      = 30.24 kN/m,
// the pin next to nothing (its moment about the prop is nought). The wall
// on the prop and on springs of E / L = 20,000 / 6 per m from the dredge
// to the toe under the load (the own beam) adds its prop force, -7.27:
// the prop 22.97 kN/m in all, and |M| 26.88 kNm/m at most (with the load on
// the end's pin the prop was 29.02 and |M| 31.10).
// Whatever the prop force P that comes of it, every row above n is the
// statics of the pressures, P, the load below its joint and the soil's
// push above the row (Work.SoilCells); across the load the shear steps by
// the load and the nett pressure over the 2 mm, less that push there.
TEST(WallStatics, ALoadThatBringsAProppedWallToEquilibriumRestsOnTheSoilFromTheDredge) {
    platform::testing::ScriptedBackend backend;
    StiffRankineSandWall(10);
    AddStage(stInsertProp, -1);
    AddStage(stPassiveSideExcavation, -4);
    AddStage(stHorizontalLoad, -5, -30);
    AnalyseWall();
    const int k = 3;
    ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[k];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(r.FosOneToeLevel, -5.002, 1e-4);
    EXPECT_NEAR(r.SoilSupportLength, 6, 1e-4);
    auto turn = [](double z) {
        const double e = std::max(0.0, z - 4);
        return 2 * z * z * z - 3 * z * z - 18 * e * e * e - 81 * e * e;
    };
    double lo = 5.0, hi = 6.0;
    for (int i = 0; i < 60; ++i) ((turn((lo + hi) / 2) > 0) ? lo : hi) = (lo + hi) / 2;
    const double n = lo, en = n - 4, p1 = (n * n * n - 9 * en * en * en) / (n - 1.002);
    EXPECT_NEAR(n, 5.4953, 1e-4);
    EXPECT_NEAR(p1, 30.24, 0.01);
    EXPECT_NEAR(r.ModelEndLevel, -n, 1e-4);
    Beam onSoil;
    onSoil.length = 10;
    onSoil.pressure = [](double) { return 0.0; };
    onSoil.springsFrom = 4;
    onSoil.springK = 20000.0 / 6;
    onSoil.prop = 1.002;
    onSoil.loads = {{5.002, -30}};
    onSoil.Solve();
    double largest = 0;
    for (double z = 0; z <= 10; z += 0.002) {
        const double e = std::max(0.0, z - 4);
        const double pinned = z < n ? z * z * z - 9 * e * e * e - (z >= 1.002 ? p1 * (z - 1.002) : 0.0) : 0.0;
        largest = std::max(largest, std::fabs(pinned + onSoil.MomentAt(z)));
    }
    EXPECT_NEAR(p1 + onSoil.propForce, 22.97, 0.01);
    EXPECT_NEAR(largest, 26.88, 0.01);
    const double P = r.PropForces[1];
    EXPECT_NEAR(P, p1 + onSoil.propForce, 0.005 * (p1 + onSoil.propForce));
    EXPECT_NEAR(r.MaxMoment, largest, 0.005 * largest);
    int rows = 0;
    for (int i = 1; i <= CalcLevelCount && CalcLevels[i].Level > -n + 1e-4; ++i) {
        const double z = -CalcLevels[i].Level, e = std::max(0.0, z - 4);
        const SoilPushAbove soil = SoilPushAboveLevel(k, -z);
        const bool below = z > 5.002 - 1e-5, under = z > 1.002 - 1e-5;
        const double force = 3 * z * z - 27 * e * e + soil.force - (below ? 30 : 0.0) - (under ? P : 0.0);
        const double moment = z * z * z - 9 * e * e * e + soil.moment - (below ? 30 * (z - 5.002) : 0.0) -
                              (under ? P * (z - 1.002) : 0.0);
        SCOPED_TRACE(z);
        EXPECT_NEAR(WallShears(i, k), -force, 0.002 * std::fabs(force) + 0.02);
        EXPECT_NEAR(WallMoments(i, k), moment, 0.002 * std::fabs(moment) + 0.02);
        ++rows;
    }
    EXPECT_GT(rows, 20);
    const int load = CalcLevelIndexAt(-5), joint = CalcLevelIndexAt(-5.002);
    ASSERT_GT(load, 0);
    ASSERT_EQ(joint, load + 1);
    // (The shear is minus what acts above: it rises by 30, and by the nett
    // pressure of -24 kN/m2 over the 2 mm between, 0.05, less the soil's
    // push there.)
    const double pushed = SoilPushAboveLevel(k, -5.002).force - SoilPushAboveLevel(k, -5).force;
    EXPECT_NEAR(WallShears(joint, k) - WallShears(load, k), 30 + 24 * 0.002 - pushed, 0.01);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
