// A cantilever's diagrams below the end of its wall model, where the soil in
// front takes over the shear (and the moment) that reaches the end, do not
// follow where calculation levels happen to fall: a level put in by a later
// stage, a nil load beside the end, or a load on the end itself leaves every
// printed number where it was.
//
// The wall: 12 m of dry sand (20 kN/m3, 32 degrees) from level 0, dug to
// -3.0 (no embedment factor: the diagrams spread over 0.2 of the embedded
// depth below the end). By hand (Rankine, no wall friction):
// Ka = 0.307259, Kp = 3.254588; the nett pressure at depth z is
// Ka g z above the dredge and Ka g z - Kp g (z - 3) below it, so
//   V(z) = -(Ka g z^2 / 2 - Kp g (z - 3)^2 / 2),
//   M(z) = Ka g z^3 / 6 - Kp g (z - 3)^3 / 6.
// The level of equilibrium (moments balance about it):
//   (z - 3) / z = (Ka / Kp)^(1/3) = 0.455340, z = 3 / 0.544660 = 5.50803.
// There V = -(6.14518 x 30.3384 / 2 - 65.09176 x 6.29020 / 2)
//          = -(93.217 - 204.720) = 111.50 kN/m,
// and below it, over h = 0.2 x 2.50803 = 0.50161 m, the shear dies away as
// V (1 - t)(1 - 3 t), t = d / h, d below the end, and the moment is its
// statics, -V d (1 - t)^2 (its slope at the end the full shear): at
// d = h / 2 it is -111.50 x 0.25080 x 0.25 = -6.99 kNm/m.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../one_sand_wall.h"
#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/records.h"
#include "stage_list.h"
#include "two_beams_by_hand.h"

namespace {

constexpr double kKaGamma = 20 * 0.307259;  // kN/m2 per m
constexpr double kKpGamma = 20 * 3.254588;
constexpr double kDredge = 3.0;

double HandShear(double z) {
    const double e = std::max(0.0, z - kDredge);
    return -(kKaGamma * z * z / 2 - kKpGamma * e * e / 2);
}

// The level of equilibrium of the wall dug to -3.0, and its spread.
const double kEnd = kDredge / (1 - std::cbrt(0.307259 / 3.254588));  // 5.50803 m deep
const double kSpread = 0.2 * (kEnd - kDredge);

// Stage 1's diagrams at depth z below the end, by hand.
double SpreadShear(double z) {
    const double t = (z - kEnd) / kSpread;
    return z >= kEnd + kSpread ? 0 : (1 - t) * (1 - 3 * t) * HandShear(kEnd);
}
double SpreadMoment(double z) {
    const double d = z - kEnd;
    return z >= kEnd + kSpread ? 0 : -HandShear(kEnd) * d * (1 - d / kSpread) * (1 - d / kSpread);
}

int IndexOf(double level) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (std::fabs(CalcLevels[std::size_t(i)].Level - level) < 1e-4) return i;
    return 0;
}

class CantileverEndDiagrams : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        OneSandWall();
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
        // The defaults' stiffness as the wall's own, whatever section table
        // another test left loaded: the wall on the springs bends by it.
        DeflectionData.WallStiffnessOption = 1;
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
    // The undug wall afresh, the soil's modulus `modulus`, with -20 kN/m at
    // its top and a nil load of a later stage at `nilAt` (none above the top),
    // analysed.
    void LoadAtTheTop(double modulus, double nilAt) {
        SetUp();
        Soils[1].YoungsModulus = static_cast<Single>(modulus);
        AppendLoadedStage(21, 0.0, -20);
        if (nilAt <= 0) AppendUnitStage(21, nilAt, false);
        AnalyseWall();
    }
};

// Stage 2 digs on to -3.2, and its own level of equilibrium (3.2 / 0.544660
// = 5.87523 m deep) is put in the list inside stage 1's spread, between the
// levels -5.75 and -6.0. Stage 1's row there is its spread at that depth,
// d = 0.36720, t = 0.73205: V = 0.26795 x (1 - 2.19615) x 111.50 =
// -35.74 kN/m and M = -111.50 x 0.36720 x 0.26795^2 = -2.940 kNm/m. A
// straight line between the rows either side misses the spread's curve
// (its moment is a cubic in the depth).
TEST_F(CantileverEndDiagrams, AnEarlierStageKeepsItsDiagramsAtALevelPutInBelowItsModel) {
    AppendStage(3, -3.0);
    AppendStage(3, -3.2);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2);
    ASSERT_FALSE(IsSet(StageResults[1].ForcesUndetermined));
    EXPECT_NEAR(StageResults[1].FosOneToeLevel, -kEnd, 0.0005);
    int at = 0;
    for (int i = 1; i <= CalcLevelCount && at == 0; ++i)
        if (CalcLevels[std::size_t(i)].InsertedBy == 2) at = i;
    ASSERT_GT(at, 1);
    const double z = -CalcLevels[std::size_t(at)].Level;
    EXPECT_NEAR(z, 3.2 / (1 - std::cbrt(0.307259 / 3.254588)), 0.001);
    ASSERT_GT(z, kEnd);
    ASSERT_LT(z, kEnd + kSpread);
    EXPECT_NEAR(WallShears(at, 1), SpreadShear(z), 0.02);
    EXPECT_NEAR(WallMoments(at, 1), SpreadMoment(z), 0.02);
    // Every row of stage 1 below its end is the spread, to its foot and 0 below.
    int checked = 0;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const double level = -CalcLevels[std::size_t(i)].Level;
        if (!(level > kEnd + 0.001)) continue;
        SCOPED_TRACE(testing::Message() << "depth " << level);
        EXPECT_NEAR(WallShears(i, 1), SpreadShear(level), 0.02);
        EXPECT_NEAR(WallMoments(i, 1), SpreadMoment(level), 0.02);
        ++checked;
    }
    EXPECT_GT(checked, 10);
    EXPECT_NEAR(SpreadMoment(kEnd + kSpread / 2), -6.99, 0.01);
}

// A nil load whose joint (2 mm below it) lies half a millimetre above the
// level of equilibrium: the model's fixed end stands on that joint, not on a
// joint of its own half a millimetre below it. The diagrams below still
// start at the level of equilibrium with the shear there, 111.50 kN/m, and
// not at the joint with the shear 0.5 mm higher (less by the nett pressure
// there, 6.14518 x 5.50803 - 65.09176 x 2.50803 = -129.40 kPa, times
// 0.0005 m: 0.06 kN/m), over a spread 0.1 mm shorter. Before, the nil load
// moved the shear at -5.75 from 57.71 to 57.56 and the largest shear from
// 111.50 to 111.44.
TEST_F(CantileverEndDiagrams, ANilLoadBesideTheLevelOfEquilibriumChangesNoRowBelowIt) {
    AppendStage(3, -3.0);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1);
    const double eq = StageResults[1].FosOneToeLevel;
    EXPECT_NEAR(eq, -kEnd, 0.0005);
    std::vector<double> levels, moments, shears;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        levels.push_back(CalcLevels[std::size_t(i)].Level);
        moments.push_back(WallMoments(i, 1));
        shears.push_back(WallShears(i, 1));
    }
    const Single maxShear = StageResults[1].MaxShear;
    EXPECT_NEAR(maxShear, HandShear(kEnd), 0.05);

    StageRecord& nil = AppendStage(21, eq + 0.0025, false);
    nil.Width = nil.Length = 1;
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1);
    ASSERT_NEAR(StageResults[1].ModelEndLevel, eq + 0.0005, 0.0002);  // on the nil load's joint
    EXPECT_NEAR(StageResults[1].MaxShear, maxShear, 0.01);
    int compared = 0;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        if (!(levels[k] < eq)) continue;
        const int i = IndexOf(levels[k]);
        ASSERT_GT(i, 0);
        SCOPED_TRACE(testing::Message() << "level " << levels[k]);
        EXPECT_NEAR(WallShears(i, 1), shears[k], 0.005);
        EXPECT_NEAR(WallMoments(i, 1), moments[k], 0.005);
        EXPECT_NEAR(WallShears(i, 1), SpreadShear(-levels[k]), 0.02);
        EXPECT_NEAR(WallMoments(i, 1), SpreadMoment(-levels[k]), 0.02);
        ++compared;
    }
    EXPECT_GT(compared, 10);
}

// A load on the level of equilibrium: 20 kN/m towards the retained soil at
// the top of a wall that nothing is dug in front of (the sand stands at 0
// on both sides). Nothing pushes the wall over and the level of
// equilibrium is the top. The top is the dredge, so the load (on its joint
// at -0.002) rests on the soil's springs from there to the toe: with a
// Young's modulus of 20,000 kN/m2, E / L = 20,000 / 12 per m of wall, the
// wall's EI 2.1e8 x 5e-4 = 1.05e5 kNm2/m. The wall model of the nett
// pressure, which holds the wall back everywhere, has no length: the forces
// are the own beam's on the springs under the load, largest some 3 m down
// (a beam of characteristic length 1 / lambda = (4 x 1.05e5 / 1,667)^(1/4)
// = 3.98 m: P / lambda x 0.3224 for a long one, 20 x 3.98 x 0.3224 = 25.7;
// 25.37 for this 12 m one on springs that hold whatever they are pushed
// with; 26.48 where each holds no more than the sand's passive pressure
// less the active one, (Kp - Ka) 20 z, which the top of the soil reaches).
// The shear just below the load is the load's 20 less the springs' push
// over the 2 mm above it, the top cell's at its limit. The springs are cells of their own down the
// wall, whatever the levels: a nil load at -0.1 or at -0.0035 beside the
// load puts levels in and moves no row and no largest moment. Before, the
// wall model ended 2 mm below the load's joint and handed the load's shear
// to a spread below it over 0.2 of the embedded depth.
TEST_F(CantileverEndDiagrams, ALoadOnTheLevelOfEquilibriumOfAnUndugWallRestsOnTheSpringsWhateverLevelsStandBesideIt) {
    std::vector<double> levels, moments, shears;
    double largest = 0;
    for (const double nilAt : {1.0, -0.1, -0.0035}) {
        LoadAtTheTop(20000, nilAt);
        SCOPED_TRACE(testing::Message() << "nil load at " << nilAt);
        ASSERT_EQ(AnalysedStageCount, 1);
        const StageResultRecord& r = StageResults[1];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_EQ(r.ModelEndLevel, 0.0f);
        EXPECT_NEAR(r.SoilSupportLength, 12, 1e-4);
        const double ei = static_cast<double>(DeflectionData.WallE) * DeflectionData.WallI;
        EXPECT_NEAR(ei, 1.05e5, 1);
        Beam onSoil;
        onSoil.length = 12;
        onSoil.ei = ei;
        onSoil.pressure = [](double) { return 0.0; };
        onSoil.springsFrom = 0;
        onSoil.springK = 20000.0 / 12;
        // Each spring holds no more than the sand's passive pressure less
        // the active pressure of the other side: (Kp - Ka) 20 z both ways.
        onSoil.reserve = [](double z) { return (3.254588 - 0.307259) * 20 * z; };
        onSoil.loads = {{0.002, -20}};
        onSoil.Solve();
        EXPECT_NEAR(onSoil.MaxMoment(), 26.48, 0.01);
        EXPECT_NEAR(r.MaxMoment, onSoil.MaxMoment(), 0.005 * onSoil.MaxMoment());
        const int joint = IndexOf(-0.002);
        ASSERT_GT(joint, 0);
        // Just below the load: the load less the push of the top 5 cm cell
        // (at its limit, (Kp - Ka) 20 x 0.05^2 / 2 = 0.0737 kN/m) spread
        // over the cell, 2 mm of it.
        const double below = 20 - (3.254588 - 0.307259) * 20 * 0.05 * 0.05 / 2 * 0.002 / 0.05;
        EXPECT_NEAR(WallShears(joint, 1), below, 0.003);
        EXPECT_NEAR(r.MaxShear, below, 0.003);
        for (const double z : {0.5, 1.25, 2.0, 3.0, 5.0, 8.0}) {
            const int i = IndexOf(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, 1), onSoil.MomentAt(z), 0.005 * onSoil.MaxMoment()) << z;
            EXPECT_NEAR(WallShears(i, 1), OwnShearAt(onSoil, z), 0.005 * 20) << z;
        }
        if (nilAt > 0) {
            for (int i = 1; i <= CalcLevelCount; ++i) {
                levels.push_back(CalcLevels[std::size_t(i)].Level);
                moments.push_back(WallMoments(i, 1));
                shears.push_back(WallShears(i, 1));
            }
            largest = r.MaxMoment;
            continue;
        }
        EXPECT_NEAR(r.MaxMoment, largest, 0.002);
        int same = 0;
        for (std::size_t k = 0; k < levels.size(); ++k) {
            const int i = IndexOf(levels[k]);
            if (i == 0 || CalcLevels[std::size_t(i)].Level != levels[k]) continue;
            EXPECT_NEAR(WallMoments(i, 1), moments[k], 0.002) << "at " << levels[k];
            EXPECT_NEAR(WallShears(i, 1), shears[k], 0.002) << "at " << levels[k];
            ++same;
        }
        EXPECT_GT(same, 40);
    }
}

// The same wall and load with the soil's modulus left at nought: no spring
// stands for the soil in front, and the wall model, whose end is kept on
// the dredge, the top, has no length. By statics the wall carries the load
// whatever holds it below (just below the load's joint the shear is the
// load's 20), but no beam of the model stands to carry it: the program gave
// every row and the largest moment and shear as 0. The stage now has no
// forces, and says why.
TEST_F(CantileverEndDiagrams, ALoadOnTheTopOfAnUndugWallOnSoilWithoutAModulusLeavesTheStageWithoutForces) {
    for (const double nilAt : {1.0, -0.1, -0.0035}) {
        LoadAtTheTop(0, nilAt);
        SCOPED_TRACE(testing::Message() << "nil load at " << nilAt);
        ASSERT_EQ(AnalysedStageCount, 1);
        const StageResultRecord& r = StageResults[1];
        EXPECT_TRUE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NE(AnalysisWarningLable.find("no Young's modulus"), std::string::npos) << AnalysisWarningLable;
    }
}

// A load given 1 mm below another action has no level of its own (it would
// fall between that action's level and its joint 2 mm down) and is recorded
// at the next level below it, the other's joint; it still acts on its own
// joint. About every level below, its moment is that of the load at its own
// level. The wall dug to -3.0 carries 100 kN/m at -1.1; a nil load at -1.099
// (a later stage's, not analysed) must change nothing. By hand, the level of
// equilibrium z (depth) balances
//   Kp g (z - 3)^3 / 6 = Ka g z^3 / 6 + 100 (z - 1.1),
// whose root is z = 7.70284 (with the load 1 mm lower, at -1.101 where the
// nil load records it, 7.70261, which the stability read before).
TEST_F(CantileverEndDiagrams, ALoadRecordedBelowItsOwnLevelTurnsTheWallAboutItsOwnLevel) {
    double first = 0, fos = 0, moment = 0;
    for (const bool nil : {false, true}) {
        SetUp();
        AppendStage(3, -3.0);
        AppendLoadedStage(21, -1.1, 100);
        if (nil) AppendUnitStage(21, -1.099, false);
        AnalyseWall();
        SCOPED_TRACE(testing::Message() << (nil ? "with" : "without") << " the nil load");
        ASSERT_EQ(AnalysedStageCount, 2);
        const StageResultRecord& r = StageResults[2];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined));
        EXPECT_NEAR(r.FosOneToeLevel, -7.70284, 0.00005);
        if (!nil) {
            first = r.FosOneToeLevel;
            fos = r.Fos;
            moment = r.MaxMoment;
            EXPECT_GT(IndexOf(-1.1), 0);
        } else {
            EXPECT_GT(IndexOf(-1.101), 0);  // the nil load's joint, where the load is recorded
            EXPECT_EQ(IndexOf(-1.1), 0);
            EXPECT_NEAR(r.FosOneToeLevel, first, 0.00001);
            EXPECT_NEAR(r.Fos, fos, 0.0001);
            EXPECT_NEAR(r.MaxMoment, moment, 0.01);
        }
    }
}

// The same load at -1.0, a level of the list's grid, which keeps its level:
// a nil load at -0.999 puts its own joint at -1.001 between the load and the
// load's joint at -1.002. The load still acts on -1.002. By hand, just above
// -1.002 the shear holds only the active pressure above,
// -Ka g z^2 / 2 = -3.0726 x 1.001^2 = -3.079 kN/m, and 100 kN/m more just
// below it. Before, the load acted on -1.001 and the largest moment read
// 451.22 with the nil load, 451.12 without (100 x 0.001 = 0.1 more).
TEST_F(CantileverEndDiagrams, ALoadOnItsOwnLevelActsOnItsOwnJointWhateverLiesAboveIt) {
    double moment = 0;
    for (const bool nil : {false, true}) {
        SetUp();
        AppendStage(3, -3.0);
        AppendLoadedStage(21, -1.0, 100);
        if (nil) AppendUnitStage(21, -0.999, false);
        AnalyseWall();
        SCOPED_TRACE(testing::Message() << (nil ? "with" : "without") << " the nil load");
        ASSERT_EQ(AnalysedStageCount, 2);
        const StageResultRecord& r = StageResults[2];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined));
        const int load = IndexOf(-1.0), joint = IndexOf(-1.002);
        ASSERT_GT(load, 0);
        ASSERT_GT(joint, 0);
        EXPECT_NEAR(WallShears(joint - 1, 2), -kKaGamma * std::pow(CalcLevels[std::size_t(joint - 1)].Level, 2) / 2, 0.01);
        EXPECT_NEAR(WallShears(joint, 2), -kKaGamma * 1.002 * 1.002 / 2 - 100, 0.01);
        if (nil) {
            EXPECT_EQ(joint, load + 2);  // the nil load's joint between them
            EXPECT_NEAR(r.MaxMoment, moment, 0.005);
        } else {
            moment = r.MaxMoment;
        }
    }
}

}  // namespace
