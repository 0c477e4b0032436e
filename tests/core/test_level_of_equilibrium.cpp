// The level of moment equilibrium of a whole project, against closed forms:
// a crust of clay over sand with the water at the ground on both sides. Above
// the dredge the water balances and the clay's sigma_v - 2 cu stays below 0,
// so nothing pushes the wall there; the first level under the dredge has
// nothing above it to turn about (its factor reads as "nothing disturbs"),
// the factor then starts from 0 and comes up through 1 a little lower down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "two_beams_by_hand.h"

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
    // The defaults' stiffness as the wall's own, whatever section table
    // another test left loaded: the wall on the springs bends by it.
    DeflectionData.WallStiffnessOption = 1;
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
// dredge, so the level of moment equilibrium is found there; nothing needs
// embedment, so the required toe is the dredge. The wall model cannot end
// above the dredge (nothing in front would hold it there): it ends on the
// dredge, down to which its forces are the statics of what acts above, and
// hands the moment its fixed end holds there to the soil's springs (E / L
// per m from the dredge to the toe, E 20,000 kN/m2 and L the embedded
// length, the wall's EI 2.1e8 x 5e-4 = 1.05e5 kNm2/m) as a couple on the
// dredge; its shear is spread below the dredge over 0.1 m (an end on the
// dredge), as V (1 - t)(1 - 3 t), moment -V d (1 - t)^2, t = d / 0.1.
// z is the depth below the top of the wall.
//   Water in the excavation: dug to -4, a surcharge of 10.5 kPa behind
//     the wall (Ka q = 3.5 kPa), the excavation flooded to the top. The
//     nett pressure 3.5 + 6 z - 10 z turns the wall about the level z by
//     3.5 z^2 / 2 - 4 z^3 / 6, which is 0 at z = 2.625 (one fine step
//     lower for the search). Above the dredge the forces are the statics
//     of the nett pressure: moment 1.75 z^2 - 2 z^3 / 3 = 28 - 42.667 =
//     -14.667 kNm/m and shear -(3.5 z - 2 z^2) = 18 kN/m at z = 4. The
//     couple of -14.667 on the springs (L = 6 m) dies away below the
//     dredge, and with the spread's moment it is largest, 14.93, 3.4 cm
//     below it; the largest shear is the end's, 18.
//   A load towards the retained soil: dug to -2, 30 kN/m back on the wall
//     at -1.5. About the level z the active pressure turns the wall out by
//     Ka g z^3 / 6 = z^3 and the load back by 30 (z - 1.5): 0 where
//     z^3 = 30 (z - 1.5), z = 1.6497. The load stands 0.5 m above the
//     dredge, so the wall model carries it whole. At the dredge, with the
//     load on its joint 2 mm down, the moment is 8 - 30 x 0.498 = -6.94
//     kNm/m and the shear -(3 z^2 - 30) = 18 kN/m; the couple of -6.94 on
//     the springs (L = 8 m) and the spread make the largest moment 7.21,
//     3.4 cm below the dredge. The largest shear is just below the load,
//     30 - 3 x 1.502^2 = 23.23 by statics: below the dredge the springs
//     add no more than 1.36 to what the spread gives.
// Below the dredge the nett pressure never turns the wall out about any level
// (first case) or the passive resistance 9 d^3 exceeds what does (second
// case), so the factor there is at least 1 throughout.
TEST(LevelOfEquilibrium, ACantileverInBalanceAboveItsDredgeCarriesTheStaticsDownToIt) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        Single dig;
        double depth, moment, shear;
        // The statics of the nett pressure and the load above depth z.
        std::function<MomentShear(double)> above;
        double largestMoment, largestShear;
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
        {"water in the excavation", -4, 2.625, 1.75 * 16 - 2 * 64.0 / 3, -(3.5 * 4 - 2 * 16),
         [](double z) { return MomentShear{1.75 * z * z - 2 * z * z * z / 3, -(3.5 * z - 2 * z * z)}; }, 14.93, 18.0},
        {"a load towards the retained soil", -2, loadDepth, 8 - 30 * (2 - 1.502), -(3 * 4 - 30.0),
         [](double z) {
             const double load = z > 1.502 ? 30 : 0;
             return MomentShear{z * z * z - load * (z - 1.502), -(3 * z * z - load)};
         },
         7.21, 23.23},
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
        EXPECT_EQ(r.ModelEndLevel, c.dig);
        int dredge = 0;
        for (int i = 1; i <= CalcLevelCount && dredge == 0; ++i)
            if (CalcLevels[i].Level == c.dig) dredge = i;
        ASSERT_GT(dredge, 0);
        EXPECT_NEAR(WallMoments(dredge, k), c.moment, 0.01 * std::fabs(c.moment));
        EXPECT_NEAR(WallShears(dredge, k), c.shear, 0.01 * std::fabs(c.shear));
        // The two beams every 2 mm down the wall, and at every row.
        const double from = -c.dig, ei = static_cast<double>(DeflectionData.WallE) * DeflectionData.WallI;
        EXPECT_NEAR(ei, 1.05e5, 1);
        Beam onSoil = SandWallOnSpringsFrom(from, ei);
        onSoil.couples = {{from, c.moment}};
        onSoil.Solve();
        auto wall = [&](double z) {
            const MomentShear first = z < from ? c.above(z) : EndShearSpread(c.shear, 0.1, z - from);
            return MomentShear{first.moment + onSoil.MomentAt(z), first.shear + OwnShearAt(onSoil, z)};
        };
        double largestMoment = 0, largestShear = 0;
        for (int step = 1; step < 4999; ++step) {
            const MomentShear at = wall(0.002 * step);
            largestMoment = std::max(largestMoment, std::fabs(at.moment));
            largestShear = std::max(largestShear, std::fabs(at.shear));
        }
        EXPECT_NEAR(largestMoment, c.largestMoment, 0.01);
        EXPECT_NEAR(largestShear, c.largestShear, 0.02);
        // (The largest moment is read at the rows and at the ends of the
        // soil's cells, every 5 cm: a peak of the spread between them is
        // missed by up to 0.6 % here, which the disabled test below shows.
        // It is no less than the largest row, no more than the wall's.)
        double largestRow = 0;
        // (Down to the toe, 10 m deep.)
        for (int i = dredge; i <= CalcLevelCount && CalcLevels[i].Level >= -10; ++i)
            largestRow = std::max(largestRow, std::fabs(wall(-CalcLevels[i].Level).moment));
        EXPECT_GE(r.MaxMoment, largestRow - 0.01);
        EXPECT_LE(r.MaxMoment, largestMoment + 0.01);
        EXPECT_NEAR(r.MaxShear, largestShear, 0.005 * largestShear);
        for (int i = dredge + 1; i <= CalcLevelCount && CalcLevels[i].Level >= -10; ++i) {
            const double z = -CalcLevels[i].Level;
            SCOPED_TRACE(testing::Message() << "at " << -z);
            EXPECT_NEAR(WallMoments(i, k), wall(z).moment, 0.01 + 0.002 * std::fabs(c.moment));
            if (z > from + 0.01) {
                EXPECT_NEAR(WallShears(i, k), wall(z).shear, 0.01 + 0.002 * std::fabs(c.shear));
            }
        }
        EXPECT_EQ(AnalysisWarningLable.find("could not be determined"), std::string::npos) << AnalysisWarningLable;
    }
    EXPECT_NEAR(cases[0].moment, -14.667, 0.001);
    EXPECT_NEAR(cases[1].moment, -6.94, 0.001);
    ResetProgramState(ResetKind::ProgramStart);
}

// The same cantilever dug to -2 with 30 kN/m back on the wall at -1.5.
// Below the dredge the wall's forces are the spread of the end's shear
// (18 over 0.1 m) and the springs' answer to the couple of -6.94 handed on
// at the dredge: the moment is largest between the rows, where the
// spread's shear passes nought near a third of its depth, 7.21 by the two
// beams every 2 mm, 3.4 cm below the dredge. A level put in there by a nil
// load of an earlier stage reads the two beams there, and leaves every
// other row and the largest shear as they were.
namespace {

struct NilLevelRun {
    StageResultRecord row;
    std::vector<double> levels, moments, shears;
};

// The stage with the load, with a nil load of an earlier stage at `nil`
// (none where 0).
NilLevelRun WithANilLevelAt(double nil) {
    DrySandDug(-2);
    if (nil != 0) {
        AddLoadStage(stHorizontalLoad, static_cast<Single>(nil), 0);
        Stages[ProjectHeader.StageCount].Analyse = kFalse;
    }
    AddLoadStage(stHorizontalLoad, -1.5f, -30);
    AnalyseWall();
    NilLevelRun run;
    const int k = AnalysedStageCount;
    if (k != 2) return run;
    run.row = StageResults[k];
    for (int i = 1; i <= CalcLevelCount; ++i) {
        run.levels.push_back(CalcLevels[i].Level);
        run.moments.push_back(WallMoments(i, k));
        run.shears.push_back(WallShears(i, k));
    }
    return run;
}

// The moment and shear below the dredge by the two beams, and where the
// moment is largest.
struct BelowTheDredge {
    Beam onSoil = SandWallOnSpringsFrom(2, 1.05e5);
    double largest = 0, peakAt = 0;
    BelowTheDredge() {
        onSoil.couples = {{2, -6.94}};
        onSoil.Solve();
        for (int step = 1001; step < 4999; ++step) {
            const double z = 0.002 * step;
            if (std::fabs(At(z).moment) > largest) {
                largest = std::fabs(At(z).moment);
                peakAt = z;
            }
        }
    }
    MomentShear At(double z) const {
        const MomentShear s = EndShearSpread(18, 0.1, z - 2);
        return {s.moment + onSoil.MomentAt(z), s.shear + OwnShearAt(onSoil, z)};
    }
};

}  // namespace

TEST(LevelOfEquilibrium, ANilLevelAtTheMomentsPeakBelowTheDredgeReadsTheTwoBeamsThere) {
    platform::testing::ScriptedBackend backend;
    const BelowTheDredge hand;
    EXPECT_NEAR(hand.largest, 7.21, 0.01);
    EXPECT_NEAR(hand.peakAt, 2.034, 0.003);
    const NilLevelRun alone = WithANilLevelAt(0), with = WithANilLevelAt(-hand.peakAt);
    ASSERT_FALSE(alone.levels.empty()) << AnalysisWarningLable;
    ASSERT_FALSE(with.levels.empty()) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(alone.row.ForcesUndetermined));
    ASSERT_FALSE(IsSet(with.row.ForcesUndetermined));
    std::size_t j = 0, same = 0;
    bool nilRow = false;
    for (std::size_t i = 0; i < with.levels.size(); ++i) {
        const double level = with.levels[i];
        SCOPED_TRACE(testing::Message() << "at " << level);
        if (std::fabs(level + hand.peakAt) < 1e-4) {
            nilRow = true;
            EXPECT_NEAR(with.moments[i], hand.At(hand.peakAt).moment, 0.01);
            EXPECT_NEAR(with.shears[i], hand.At(hand.peakAt).shear, 0.01);
        }
        while (j < alone.levels.size() && alone.levels[j] > level) ++j;
        if (j >= alone.levels.size() || alone.levels[j] != level) continue;
        EXPECT_NEAR(with.moments[i], alone.moments[j], 0.002);
        EXPECT_NEAR(with.shears[i], alone.shears[j], 0.002);
        ++same;
    }
    EXPECT_TRUE(nilRow);
    EXPECT_GT(same, 40u);
    EXPECT_NEAR(with.row.MaxShear, alone.row.MaxShear, 0.002);
    ResetProgramState(ResetKind::ProgramStart);
}

// The stage's largest moment is the wall's, not the rows': 7.21 by the two
// beams, with the nil level at its peak or without it.
// (Read at the rows and the 5 cm cell ends alone it missed the spread's
// peak between them: 7.164, 7.206 with a level there.)
TEST(LevelOfEquilibrium, TheLargestMomentBelowTheDredgeIsTheWallsWithALevelAtItsPeakOrNot) {
    platform::testing::ScriptedBackend backend;
    const BelowTheDredge hand;
    for (const double nil : {0.0, -hand.peakAt}) {
        SCOPED_TRACE(nil != 0 ? "a nil load at the peak" : "alone");
        const NilLevelRun run = WithANilLevelAt(nil);
        ASSERT_FALSE(run.levels.empty()) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(run.row.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(run.row.MaxMoment, hand.largest, 0.002 * hand.largest);
    }
    ResetProgramState(ResetKind::ProgramStart);
}
