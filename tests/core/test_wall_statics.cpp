// The wall forces obey statics: at every level of the wall model the shear
// and the moment are those of what acts above the level (nett pressures,
// loads, couples, prop forces), and they jump by the load and the couple
// where these act. Checked by hand on one dry sand, unit weight 18 kN/m3,
// phi 30 degrees, no wall friction, Rankine: Ka = 1/3, Kp = 3. With z the
// depth below the top of the wall and a dredge at the depth D, the nett
// pressure is 6 z above the dredge and 6 z - 54 (z - D) below it, so the
// force above z is 3 z^2 - 27 (z - D)^2 and its moment about z is
// z^3 - 9 (z - D)^3 (the second terms only below the dredge).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

void SandWall(double length) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 2;
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;  // the stages' own marks
    AnalysisOptions.CantileverFactor = 1;
    AnalysisOptions.PassiveSofteningDepth = 0;
    ProjectHeader.CoefficientMethod = 1;  // Rankine without wall friction
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = static_cast<Single>(length);
    WallGeometry.PileToeLevel = static_cast<Single>(-length);
    WallGeometry.InitialWaterLevel = -length - 20;
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s.TopLevel = 0;
    s.BulkDensity = s.SaturatedDensity = 18;
    s.ActivePhi = s.PassivePhi = 30;
    s.ActiveWallFriction = s.PassiveWallFriction = 0;
    s.ActiveCohesion = s.PassiveCohesion = 0;
    s.YoungsModulus = 20000;
    s.CiriaClass = 31;
    // The wall's own stiffness, as entered.
    DeflectionData.WallStiffnessOption = 1;
    DeflectionData.WallE = 2.0e8f;
    DeflectionData.WallI = 5.0e-4f;
    DeflectionData.WallArea = 0.01f;
}

int LevelIndex(double level) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (CalcLevels[i].Level == static_cast<Single>(level)) return i;
    return 0;
}

void AddStage(int type, double level, double load = 0) {
    const int n = ProjectHeader.StageCount + 1;
    ProjectHeader.StageCount = static_cast<Integer>(n);
    StageRecord& s = Stages[n];
    s = StageRecord{};
    s.Type = static_cast<Integer>(type);
    s.Level = static_cast<Single>(level);
    s.Load = static_cast<Single>(load);
    s.Width = s.Length = 1;
    s.Analyse = kTrue;
}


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
//    just below it.
// Nothing holds the wall above its dredge but the wall itself, and a fixed
// end on the load's joint would take the load straight into the support: at
// every level down to the dredge, and down to the level below the load's
// joint, the forces are these.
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
        SandWall(10);
        AddStage(c.type, -c.at, c.value);
        AddStage(stPassiveSideExcavation, -2);
        AnalyseWall();
        const int k = 2;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        const double h = c.type == stHorizontalLoad ? c.value : 0, m = c.type == stMomentLoad ? c.value : 0;
        auto moment = [&](double z) {
            double v = z * z * z - (z > 2 ? 9 * std::pow(z - 2, 3) : 0);
            if (z >= c.at + 0.002 - 1e-6) v += m + h * (z - c.at - 0.002);
            return v;
        };
        auto shear = [&](double z) {
            double v = 3 * z * z - (z > 2 ? 27 * (z - 2) * (z - 2) : 0);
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
        EXPECT_NEAR(moment(c.checkTo), c.momentAtCheck, 0.05);
        EXPECT_GE(r.MaxMoment, 0.995 * std::fabs(c.momentAtCheck));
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
// load less every support's push, and nothing is left there. The support on the load's own joint (2 mm below the
// load's level) stands for the soil of half the slice below it and half the
// 2 mm above, 0.125 m, which under the load pushes back with 50 kN/m2:
// 6.25 kN/m of the load goes into it, and the shear steps by 93.75 there.
TEST(WallStatics, ALoadBelowTheLevelOfEquilibriumRestsOnTheSoil) {
    platform::testing::ScriptedBackend backend;
    SandWall(10);
    Soils[1].YoungsModulus = 3.6e6f;
    AddStage(stPassiveSideExcavation, -1);
    AddStage(stHorizontalLoad, -6, 100);
    AnalyseWall();
    const int k = 2;
    ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[k];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    const int load = LevelIndex(-6), joint = LevelIndex(-6.002);
    ASSERT_EQ(joint, load + 1);
    EXPECT_NEAR(WallShears(load, k) - WallShears(joint, k), 100 - 6.25, 0.3);
    EXPECT_NEAR(WallShears(load, k), 50, 2.5);
    EXPECT_NEAR(WallShears(joint, k), -50 + 6.25, 2.5);
    EXPECT_NEAR(WallMoments(joint, k), -25, 1.25);
    EXPECT_NEAR(r.MaxShear, 50, 2.5);
    // The free toe: no moment and no shear left at the lowest level of the wall.
    const int toe = LevelIndex(-10);
    ASSERT_GT(toe, 0);
    EXPECT_NEAR(WallMoments(toe, k), 0, 0.05);
    EXPECT_NEAR(WallShears(toe, k), 0, 0.05);
    // Above the level of equilibrium the forces are those of the nett
    // pressure alone: z^3 and -3 z^2 at the dredge.
    EXPECT_NEAR(WallMoments(LevelIndex(-1), k), 1.0, 0.01);
    EXPECT_NEAR(WallShears(LevelIndex(-1), k), -3.0, 0.01);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------ a load on the end of a propped wall's model
//
// Propped at -1, dug to -4, a load H = -30 kN/m (towards the retained soil)
// at -5, on its joint at -5.002. Moments about the prop (level -1) of the
// nett pressure down to the depth z, with e = z - 4 below the dredge:
//   M(z) = 2 z^3 - 3 z^2 - 18 e^3 - 81 e^2,
// which turns the toe out with 76.0 kNm/m at z = 5. The load adds
// -30 x 4.002 = -120.1 from its joint down: 76.4 - 120.1 = -43.7 at 5.002,
// and below it the nett pressure (6 z - 54 e, -24 kN/m2 at 5) only holds
// the wall back more. So the level of equilibrium is the load's own joint,
// and counting the load moves it no lower: no level below it balances the
// moments about the prop again. The model ends there, pinned, with the load
// on its end joint. The pin stands for the soil at and below the level of
// equilibrium and takes the load there: a force on a support bends nothing.
// The prop then holds the moment about the pin of the pressures above it,
//   P = (z^3 - 9 e^3) / (5.002 - 1.002) = (125.150 - 9.054) / 4 = 29.024,
// and a load at its own level, 2 mm above the pin, would change it by
// 30 x 0.002 / 4 = 0.015 kN/m and no moment by more than 30 x 0.002 = 0.06.
// Above the load the forces are the statics of the pressures and the prop:
//   V(5) = -(3 x 25 - 27 x 1 - 29.024) = -18.98 kN/m,
//   M(4) = 64 - 29.024 x 2.998 = -23.01 kNm/m at the dredge,
// and the largest moment where 3 z^2 = P, z = 3.1104:
//   M = 30.094 - 29.024 x 2.1084 = -31.10 kNm/m.
// The end takes 3 x 5.002^2 - 27 x 1.002^2 - 29.024 - 30 = -11.07 kN/m:
// it pushes the wall out by 11.07 at the level where the load pushes it
// back into the retained soil, whose passive reserve there is some 270 kN/m2.
TEST(WallStatics, ALoadThatBringsAProppedWallToEquilibriumRestsOnThePinnedEndOfItsModel) {
    platform::testing::ScriptedBackend backend;
    SandWall(10);
    AddStage(stInsertProp, -1);
    AddStage(stPassiveSideExcavation, -4);
    AddStage(stHorizontalLoad, -5, -30);
    AnalyseWall();
    const int k = 3;
    ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[k];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    // The level of equilibrium is the load's joint, and the load is carried
    // there, not on the soil below it.
    EXPECT_NEAR(r.FosOneToeLevel, -5.002, 1e-4);
    EXPECT_EQ(r.SoilSupportLength, 0);
    EXPECT_NEAR(r.PropForces[1], 29.024, 0.015);
    const int load = LevelIndex(-5), dredge = LevelIndex(-4);
    ASSERT_GT(load, 0);
    ASSERT_GT(dredge, 0);
    EXPECT_NEAR(WallShears(load, k), -18.98, 0.02);
    EXPECT_NEAR(WallMoments(dredge, k), -23.01, 0.06);
    EXPECT_NEAR(r.MaxMoment, 31.10, 0.06);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
