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
// load less every support's push, and nothing is left there. The soil's
// supports stand every 5 cm or less, none in the 2 mm between the load's
// level and its joint: the shear steps there by the whole load, 100, from
// +50 to -50 as the endless beam's does.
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
    EXPECT_NEAR(WallShears(load, k) - WallShears(joint, k), 100, 0.3);
    EXPECT_NEAR(WallShears(load, k), 50, 2.5);
    EXPECT_NEAR(WallShears(joint, k), -50, 2.5);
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
    SandWall(10);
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
        if (std::fabs(z - at) > 1e-4) EXPECT_NEAR(WallShears(i, k), v, 0.005 * P / 2);
        ++checked;
    }
    EXPECT_GT(checked, 20);
    EXPECT_NEAR(WallMoments(LevelIndex(at), k), -12.5, 0.06);
    ResetProgramState(ResetKind::ProgramStart);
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
        SandWall(10);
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

}  // namespace
