// The level of moment equilibrium of a whole project, against closed forms:
// a crust of clay over sand with the water at the ground on both sides. Above
// the dredge the water balances and the clay's sigma_v - 2 cu stays below 0,
// so nothing pushes the wall there; the first level under the dredge has
// nothing above it to turn about (its factor reads as "nothing disturbs"),
// the factor then starts from 0 and comes up through 1 a little lower down.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "own_beam_on_springs.h"

namespace {

// 19.5 m wall from level 0, water at 0; code 9 (gross passive, a required
// factor of 1, the cantilever factor 1.2 on the embedment). Clay, cu 70 and
// 20 kN/m3, down to `base` over sand of friction angle `phi` without wall
// friction (gamma 19/20), so that the coefficients are Rankine's. The
// passive side is dug to `base`, after a prop at -1.0 when `propped`.
void CrustOverSand(Single base, Single phi, bool propped) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 9;
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 19.5f;
    WallGeometry.PileToeLevel = -19.5f;
    WallGeometry.InitialWaterLevel = 0;
    ProjectHeader.SoilCount = 2;
    SoilRecord& clay = Soils[1];
    clay.TopLevel = 0;
    clay.BulkDensity = 19;
    clay.SaturatedDensity = 20;
    clay.ActiveDrained = clay.PassiveDrained = kFalse;
    clay.ActiveCohesion = clay.PassiveCohesion = 70;
    clay.ActivePhi = clay.PassivePhi = 0;
    clay.ActiveWallFriction = clay.PassiveWallFriction = 0;
    SoilRecord& sand = Soils[2];
    sand.TopLevel = base;
    sand.BulkDensity = 19;
    sand.SaturatedDensity = 20;
    sand.ActiveDrained = sand.PassiveDrained = kTrue;
    sand.ActiveCohesion = sand.PassiveCohesion = 0;
    sand.ActivePhi = sand.PassivePhi = phi;
    sand.ActiveWallFriction = sand.PassiveWallFriction = 0;
    int n = 0;
    auto stage = [&](int type, Single level, bool analyse) {
        StageRecord& s = Stages[++n];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Analyse = analyse ? kTrue : kFalse;
    };
    if (propped) stage(stInsertProp, -1.0f, false);
    stage(stPassiveSideExcavation, base, true);
    ProjectHeader.StageCount = static_cast<Integer>(n);
}

// Below the dredge, y metres down: Ka = tan^2(27.5) = 0.270990,
// Kp = tan^2(62.5) = 3.690172, effective stress at the dredge behind the
// wall s0 = 2.5 x (20 - 10) = 25 kN/m2, gamma' = 10 kN/m3. Disturbing
// pressure Ka (s0 + 10 y) (the water cancels), restoring Kp 10 y.
constexpr double kKa = 0.270990, kKp = 3.690172, kS0 = 25, kG = 10;

}  // namespace

// Moments about the point y below the dredge of everything above it:
//   MD = Ka s0 y^2 / 2 + Ka g y^3 / 6,  MR = Kp g y^3 / 6.
// MR = MD gives y = 3 Ka s0 / (g (Kp - Ka)) = 20.3243 / 34.1918 = 0.59442 m:
// the factor is 1 at -3.0944, and as the required factor is 1 the required
// toe lies 1.2 x 0.59442 below the dredge, at -3.2133. The stage factor is
// that of the wall embedded 17 / 1.2 = 14.1667 m:
//   Kp g d / (3 Ka s0 + Ka g d) = 522.77 / 58.716 = 8.9037.
// Wall model fixed at the level of 1 (one fine step, 0.002 m, lower):
//   toe shear |Ka s0 y - (Kp - Ka) g y^2 / 2| = |4.0271 - 6.0406| = 2.014 kN/m
//   (0.002 m lower adds 13.55 x 0.002 = 0.03);
//   moment Ka s0 y^2 / 2 - (Kp - Ka) g y^3 / 6, largest at
//   y = 2 Ka s0 / ((Kp - Ka) g) = 0.3963 (0.177 kNm/m), and 0.1345 kNm/m at
//   the level -3.0 of the table.
TEST(LevelOfEquilibrium, CantileverInSandBelowAClayCrustByClosedForm) {
    platform::testing::ScriptedBackend backend;
    CrustOverSand(-2.5f, 35, false);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[1];
    const double y = 3 * kKa * kS0 / (kG * (kKp - kKa));
    EXPECT_NEAR(y, 0.59442, 1e-4);
    EXPECT_NEAR(r.FosOneToeLevel, -2.5 - y - 0.001, 0.0015);
    EXPECT_NEAR(r.RequiredToeLevel, -2.5 - 1.2 * (y + 0.001), 0.002);
    EXPECT_NEAR(r.Fos, 8.9037, 2e-3);
    EXPECT_NEAR(r.MaxShear, 2.014 + 0.015, 0.03);
    EXPECT_GE(r.MaxMoment, 0.1345 - 0.002);
    EXPECT_LE(r.MaxMoment, 0.1773 + 0.002);
    EXPECT_EQ(AnalysisWarningLable.find("could not be determined"), std::string::npos) << AnalysisWarningLable;
    ResetProgramState(ResetKind::ProgramStart);
}

// Propped at -1.0, a = 1.5 m above the dredge; moments about the prop of the
// pressures down to y below the dredge (lever a + s):
//   MR = Kp g (a y^2 / 2 + y^3 / 3),
//   MD = Ka (s0 (a y + y^2 / 2) + g (a y^2 / 2 + y^3 / 3)).
// MR = MD, divided by y: (Kp - Ka) g (a y / 2 + y^2 / 3) = Ka s0 (a + y / 2),
//   11.39727 y^2 + 22.25649 y - 10.16213 = 0, y = 0.38190: level -2.8819,
// which with a required factor of 1 and no embedment factor is also the
// required toe. At the toe, 17 m below the dredge, the same sums give
//   MR / MD = 11.0784.
// The pinned toe at the level of 1 takes no force (the nett pressure has no
// moment about the prop), so the prop carries the whole nett force:
//   Ka (s0 y + g y^2 / 2) - Kp g y^2 / 2 = 2.7849 - 2.6911 = 0.0939 kN/m,
// and the moment at the dredge is 0.0939 x 1.5 = 0.1408 kNm/m.
TEST(LevelOfEquilibrium, SinglePropAboveAClayCrustByClosedForm) {
    platform::testing::ScriptedBackend backend;
    CrustOverSand(-2.5f, 35, true);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[1];
    EXPECT_NEAR(r.FosOneToeLevel, -2.8819 - 0.001, 0.0015);
    EXPECT_NEAR(r.RequiredToeLevel, -2.8819 - 0.001, 0.0015);
    EXPECT_NEAR(r.Fos, 11.0784, 2e-3);
    EXPECT_NEAR(r.PropForces[1], 0.0939, 0.005);
    EXPECT_NEAR(r.MaxMoment, 0.1408, 0.005);
    ResetProgramState(ResetKind::ProgramStart);
}

// A crust of 1 m over sand of phi' 38: Ka = tan^2(26) = 0.237883,
// Kp = tan^2(64) = 4.203746, s0 = 1.0 x 10 = 10 kN/m2. The level of 1 lies
// y = 3 Ka s0 / (g (Kp - Ka)) = 7.13649 / 39.6586 = 0.17995 m below the
// dredge, at -1.17995, above the first level with a factor under it (the
// level standing for -1.25 lies 0.2083 m down, where the factor is already
// 1.147). The levels of the dredge, one for the clay and copies for the
// sand, bound slices of no height; the search starts from the last of them.
// Required toe -1.0 - 1.2 x 0.17995 = -1.2159; stage factor at the embedment
// 18.5 / 1.2 = 15.4167 m: 648.077 / (7.13649 + 36.6736) = 14.7929.
// Toe shear |0.42807 - 0.64210| = 0.2140 kN/m (one fine step lower adds
// 4.76 x 0.002 = 0.01).
TEST(LevelOfEquilibrium, FactorAboveOneAtTheFirstLevelUnderADoubledDredgeLevel) {
    platform::testing::ScriptedBackend backend;
    CrustOverSand(-1.0f, 38, false);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[1];
    const double ka = 0.237883, kp = 4.203746, s0 = 10;
    const double y = 3 * ka * s0 / (kG * (kp - ka));
    EXPECT_NEAR(y, 0.17995, 1e-4);
    EXPECT_NEAR(r.FosOneToeLevel, -1.0 - y - 0.001, 0.0015);
    EXPECT_NEAR(r.RequiredToeLevel, -1.0 - 1.2 * (y + 0.001), 0.002);
    EXPECT_NEAR(r.Fos, 14.7929, 3e-3);
    EXPECT_NEAR(r.MaxShear, 0.214 + 0.005, 0.015);
    EXPECT_EQ(AnalysisWarningLable.find("could not be determined"), std::string::npos) << AnalysisWarningLable;
    ResetProgramState(ResetKind::ProgramStart);
}

namespace {

// A 10 m wall in dry sand (18 kN/m3, phi 30, no wall friction: Rankine's
// Ka = 1/3, Kp = 3), CP2 presets (gross passive, required factor 2) without
// the cantilever factor; the passive side dug to `dig`.
void DrySandDug(Single dig) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 2;
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;
    AnalysisOptions.CantileverFactor = 1;
    ProjectHeader.CoefficientMethod = 1;
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 10;
    WallGeometry.PileToeLevel = -10;
    WallGeometry.InitialWaterLevel = -30;
    ProjectHeader.SoilCount = 1;
    SoilRecord& sand = Soils[1];
    sand.TopLevel = 0;
    sand.BulkDensity = sand.SaturatedDensity = 18;
    sand.ActiveDrained = sand.PassiveDrained = kTrue;
    sand.ActivePhi = sand.PassivePhi = 30;
    sand.YoungsModulus = 20000;
    sand.CiriaClass = 31;
    ProjectHeader.StageCount = 0;
    auto stage = [](int type, Single level, Single load) {
        StageRecord& s = Stages[++ProjectHeader.StageCount];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Load = load;
        s.Width = s.Length = 1;
        s.Analyse = kTrue;
    };
    stage(stPassiveSideExcavation, dig, 0);
    (void)stage;
}

void AddLoadStage(int type, Single level, Single load) {
    StageRecord& s = Stages[++ProjectHeader.StageCount];
    s = StageRecord{};
    s.Type = static_cast<Integer>(type);
    s.Level = level;
    s.Load = load;
    s.Width = s.Length = 1;
    s.Analyse = kTrue;
}

}  // namespace

// Cantilevers whose factor of safety is 1 or more at the dredge and at every
// level below it: what pushes the wall out near the top is held above the
// dredge, so the level of moment equilibrium (the toe of the wall model) is
// found there, and the stage has its forces; nothing needs embedment, so the
// required toe is the dredge. z is the depth below the top of the wall.
//   Water in the excavation: dug to -4, a surcharge of 10.5 kPa behind
//     the wall (Ka q = 3.5 kPa), the excavation flooded to the top. The
//     nett pressure 3.5 + 6 z - 10 z turns the wall about the level z by
//     3.5 z^2 / 2 - 4 z^3 / 6, which is 0 at z = 2.625 (one fine step
//     lower for the search). Nothing but the soil in front holds a
//     cantilever, and it begins at the dredge: the wall model runs to the
//     dredge, and above it the forces are the statics of the nett pressure:
//     moment 1.75 z^2 - 2 z^3 / 3 = 28 - 42.667 = -14.667 kNm/m and shear
//     -(3.5 z - 2 z^2) = 18 kN/m at z = 4.
//   A load towards the retained soil: dug to -2, 30 kN/m back on the wall
//     at -1.5. About the level z the active pressure turns the wall out by
//     Ka g z^3 / 6 = z^3 and the load back by 30 (z - 1.5): 0 where
//     z^3 = 30 (z - 1.5), z = 1.6497. At the dredge, with the load on its
//     joint 2 mm down, the moment is 8 - 30 x 0.498 = -6.94 kNm/m and the
//     shear -(3 z^2 - 30) = 18 kN/m; at the load's joint z^3 = 3.389.
//     The load pushes the wall back and rests on the soil below the
//     dredge: the wall of the nett pressure hands its moment (8) and shear
//     (-12) at the dredge on to the soil in a spread over 0.2 x 8 = 1.6 m,
//     and the load goes to springs of E / L = 20,000 / 8 per m from the
//     dredge to the toe (each holding no more than the reserve
//     54 (z - 2) - 6 z per m), the own beam solved here. The largest shear
//     is no longer the end's alone (it was 18): just below the load it is
//     already 30 - 3 x 1.502^2 = 23.23 by statics, and below the dredge
//     the two parts add up to more (the spread's shear is
//     v (1 - t)(1 - 3 t) + 6 m0 t (1 - t) / h, t the depth below the
//     dredge over h).
// Below the dredge the nett pressure never turns the wall out about any level
// (first case) or the passive resistance 9 d^3 exceeds what does (second
// case), so the factor there is at least 1 throughout.
TEST(LevelOfEquilibrium, ACantileverInBalanceAboveItsDredgeCarriesTheStaticsDownToIt) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        Single dig;
        double depth, moment, shear;
    };
    const double loadDepth = [] {
        double a = 1.5, b = 1.75;
        for (int i = 0; i < 100; ++i) {
            const double m = (a + b) / 2;
            ((m * m * m - 30 * (m - 1.5)) > 0 ? a : b) = m;
        }
        return (a + b) / 2;
    }();
    EXPECT_NEAR(loadDepth, 1.6497, 1e-4);
    const std::vector<Case> cases{
        {"water in the excavation", -4, 2.625, 1.75 * 16 - 2 * 64.0 / 3, -(3.5 * 4 - 2 * 16)},
        {"a load towards the retained soil", -2, loadDepth, 8 - 30 * (2 - 1.502), -(3 * 4 - 30.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrySandDug(c.dig);
        if (c.dig == -4) {
            AddLoadStage(stActiveSurcharge, 0, 10.5f);
            AddLoadStage(stPassiveWaterLevel, 0, 0);
        } else {
            AddLoadStage(stHorizontalLoad, -1.5f, -30);
        }
        AnalyseWall();
        const int k = ProjectHeader.StageCount;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        EXPECT_GE(r.Fos, 1.0f);
        EXPECT_NEAR(r.FosOneToeLevel, -c.depth - 0.002, 0.003);
        EXPECT_EQ(r.RequiredToeLevel, c.dig);
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        int dredge = 0;
        for (int i = 1; i <= CalcLevelCount && dredge == 0; ++i)
            if (CalcLevels[i].Level == c.dig) dredge = i;
        ASSERT_GT(dredge, 0);
        EXPECT_NEAR(WallMoments(dredge, k), c.moment, 0.01 * std::fabs(c.moment));
        EXPECT_NEAR(WallShears(dredge, k), c.shear, 0.01 * std::fabs(c.shear));
        EXPECT_GE(r.MaxMoment, 0.99 * std::fabs(c.moment));
        if (c.dig == -4) {
            // Below the dredge the end's shear V = 18 and moment M0 =
            // -14.667 die away over h = 0.2 x 6 = 1.2 m, the shear as
            // V (1 - t)(1 - 3 t) + 6 M0 t (1 - t) / h, t = d / h: at
            // t = 0.5 it is -4.5 - 18.33 = -22.83. Its largest over the
            // rows is found here by hand at each row's depth; the wall's
            // largest is the curve's own, between the rows: the shear is
            // 18 - 145.333 t + 127.333 t^2, least at t = 145.333 / 254.667
            // = 0.57068, 18 - 82.938 + 41.469 = -23.469.
            double largest = std::fabs(c.shear);
            for (int i = dredge + 1; i <= CalcLevelCount; ++i) {
                const double t = (c.dig - CalcLevels[i].Level) / 1.2;
                if (t >= 1) break;
                largest = std::max(largest, std::fabs(18 * (1 - t) * (1 - 3 * t) + 6 * c.moment * t * (1 - t) / 1.2));
            }
            EXPECT_GT(largest, 22.8);
            const double peak = 145.333 / 254.667;
            const double curve = std::fabs(18 * (1 - peak) * (1 - 3 * peak) + 6 * c.moment * peak * (1 - peak) / 1.2);
            EXPECT_NEAR(curve, 23.469, 0.01);
            EXPECT_GE(curve, largest);
            EXPECT_NEAR(r.MaxShear, curve, 0.01 * curve);
        } else {
            Beam onSoil = SandBelowATwoMetreDig(2);
            onSoil.ei = static_cast<double>(DeflectionData.WallE) * DeflectionData.WallI;
            onSoil.loads = {{1.502, -30}};
            onSoil.Solve();
            const double h = 1.6, v = -12, m0 = 8;
            // (Taken all along the wall, every 2 mm: the spread's peak
            // falls between the rows, and the program reads the soil's
            // cells, 5 cm tall, at their ends as well as the rows: 35.03
            // here. Read at the rows alone it was 34.43, and a level put in
            // near the peak would have read more.)
            double largest = 0;
            for (int step = 2; step < 4995; ++step) {
                const double z = 0.002 * step;
                double shear = -(onSoil.MomentAt(z + 0.002) - onSoil.MomentAt(z - 0.002)) / 0.004;
                if (z < 2) {
                    shear += -3 * z * z;
                } else if (z < 2 + h) {
                    const double t = (z - 2) / h;
                    shear += v * (1 - t) * (1 - 3 * t) + 6 * m0 * t * (1 - t) / h;
                }
                largest = std::max(largest, std::fabs(shear));
            }
            EXPECT_GT(largest, 23.23);
            EXPECT_NEAR(r.MaxShear, largest, 0.01 * largest);
        }
        EXPECT_EQ(AnalysisWarningLable.find("could not be determined"), std::string::npos) << AnalysisWarningLable;
    }
    EXPECT_NEAR(cases[0].moment, -14.667, 0.001);
    EXPECT_NEAR(cases[1].moment, -6.94, 0.001);
    ResetProgramState(ResetKind::ProgramStart);
}

// The same cantilever dug to -2 with 30 kN/m back on the wall at -1.5: the
// largest shear lies below the dredge, between the rows, where the end's
// spread (moment 8 and shear -12 over 1.6 m) and the load on the soil's
// springs (E / L = 20,000 / 8, each holding no more than 54 (z - 2) - 6 z)
// add up to their most, 35.03 by the own beam every 2 mm. A level put in
// there by a nil load of an earlier stage finds no more than the stage
// read without it: the largest shear is the wall's, not the rows'.
TEST(LevelOfEquilibrium, ANilLevelAtTheShearsPeakBelowTheDredgeFindsWhatTheStageReadWithoutIt) {
    platform::testing::ScriptedBackend backend;
    Beam onSoil = SandBelowATwoMetreDig(2);
    onSoil.loads = {{1.502, -30}};
    onSoil.Solve();
    double largest = 0, peakAt = 0;
    for (int step = 1001; step < 2000; ++step) {  // the spread's depth below the dredge
        const double z = 0.002 * step, t = (z - 2) / 1.6;
        const double shear = -(onSoil.MomentAt(z + 0.002) - onSoil.MomentAt(z - 0.002)) / 0.004 +
                             (t < 1 ? -12 * (1 - t) * (1 - 3 * t) + 48 * t * (1 - t) / 1.6 : 0.0);
        if (std::fabs(shear) > largest) {
            largest = std::fabs(shear);
            peakAt = z;
        }
    }
    EXPECT_NEAR(largest, 35.03, 0.05);
    std::vector<double> read;
    for (const bool nil : {false, true}) {
        SCOPED_TRACE(nil ? "a nil load at the peak" : "alone");
        DrySandDug(-2);
        if (nil) {
            AddLoadStage(stHorizontalLoad, static_cast<Single>(-std::round(peakAt * 1000) / 1000), 0);
            Stages[ProjectHeader.StageCount].Analyse = kFalse;
        }
        AddLoadStage(stHorizontalLoad, -1.5f, -30);
        AnalyseWall();
        const int k = AnalysedStageCount;
        ASSERT_EQ(k, 2) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.MaxShear, largest, 0.01 * largest);
        read.push_back(r.MaxShear);
    }
    ASSERT_EQ(read.size(), 2u);
    EXPECT_NEAR(read[0], read[1], 0.002 * largest);
    ResetProgramState(ResetKind::ProgramStart);
}
