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

#include "../one_sand_wall.h"
#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/records.h"
#include "stage_list.h"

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
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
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
// on both sides). Nothing pushes the wall over, the level of equilibrium is
// the top, and the load acts on its joint at -0.002. The fixed end cannot
// stand on that joint and goes to a level of its own 2 mm below it, -0.004:
// not to the next level there happens to be (-0.25, or -0.1 where a nil load
// stands), which moved every row below it. A nil load at -0.0035 leaves the
// end on its level half a millimetre higher, and the diagrams below still
// start at -0.004. At the end, by statics (the nett pressure
// (Ka - Kp) g z = -58.946 z adds 0.0005 kN/m over 4 mm):
//   V0 = -(-20 - 0.0005) = 20.000 kN/m,   M0 = -20 x 0.002 = -0.040 kNm/m.
// Below it both die away over h = 0.2 x 12 = 2.4 m (the embedded depth):
// at d, t = d / h, M = -V0 d (1 - t)^2 + M0 (1 - t)^2 (1 + 2 t),
// V = (1 - t)(1 - 3 t) V0 + 6 M0 t (1 - t) / h. At -1.25 (d = 1.246,
// t = 0.519167, 1 - t = 0.480833):
//   M = -24.9206 x 0.231201 - 0.040 x 0.231201 x 2.038333 = -5.7617 - 0.0189 = -5.7805,
//   V = 20.0005 x 0.480833 x (-0.557501) - 0.24 x 0.249617 / 2.4 = -5.3614 - 0.0250 = -5.3864 kN/m.
// The largest moment of the rows (every 0.25 m) is at -0.75 (d = 0.746,
// 1 - t = 0.689167, near the spread's peak at t = 1/3):
//   M = -14.9204 x 0.474951 - 0.040 x 0.474951 x 1.621667 = -7.0865 - 0.0308 = -7.1173.
// The wall's largest moment is the spread's own peak, between the rows,
// where its shear is nought: (1 - t)(V0 (1 - 3 t) + 6 M0 t / h) = 0,
// t = V0 / (3 V0 - 6 M0 / h) = 20.0005 / 60.1015 = 0.332780, 1 - t = 0.667220:
//   M = -48.0012 x 0.332780 x 0.445183 - 0.040 x 0.445183 x 1.665560 = -7.1113 - 0.0297 = -7.1410.
// Before, the end stood at -0.25 (shear 21.84, moment -5.11 there, the
// largest moment 9.56), or at -0.1 with a nil load there (shear 20.29).
TEST_F(CantileverEndDiagrams, ALoadOnTheLevelOfEquilibriumMovesTheEndTwoMillimetresBelowItsJoint) {
    for (const double nilAt : {1.0, -0.1, -0.0035}) {
        SetUp();
        AppendLoadedStage(21, 0.0, -20);
        if (nilAt <= 0) AppendUnitStage(21, nilAt, false);
        AnalyseWall();
        SCOPED_TRACE(testing::Message() << "nil load at " << nilAt);
        ASSERT_EQ(AnalysedStageCount, 1);
        const StageResultRecord& r = StageResults[1];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined));
        EXPECT_NEAR(r.ModelEndLevel, nilAt == -0.0035 ? -0.0035 : -0.004, 1e-4);
        const int end = IndexOf(r.ModelEndLevel), at = IndexOf(-1.25);
        ASSERT_GT(end, 0);
        ASSERT_GT(at, 0);
        EXPECT_NEAR(WallShears(end, 1), 20.0, 0.01);
        EXPECT_NEAR(WallMoments(end, 1), nilAt == -0.0035 ? -0.030 : -0.040, 0.002);
        EXPECT_NEAR(WallMoments(at, 1), -5.7805, 0.002);
        EXPECT_NEAR(WallShears(at, 1), -5.3864, 0.002);
        EXPECT_NEAR(r.MaxMoment, 7.1410, 0.01);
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
