// An analysed stage keeps the statics of its own wall forces at the levels a
// later stage puts in the list after those forces were found. Within a slice
// the nett pressure is linear, so the shear is quadratic and the moment
// cubic there: a value drawn as a straight line between the levels either
// side is off.
//
// The wall: 12 m of dry sand (20 kN/m3, 32 degrees) from level 0. Stage 1
// digs to -3.0 and cantilevers; stage 2 props at -0.5; stage 3 digs to -3.5,
// and its wall model ends at its level of equilibrium (about -4.70), which it
// puts in the list between -4.50 and -4.75, inside stage 1's model (down to
// about -5.51).
//
// By hand (Rankine, no wall friction): Ka = (1 - sin 32)/(1 + sin 32) =
// 0.307259, Kp = 3.254588. Stage 1's nett pressure at depth z is 6.14518 z
// above the dredge and 6.14518 z - 65.09176 (z - 3) below it, so
//   V(z) = -(6.14518 z^2 / 2 - 65.09176 (z - 3)^2 / 2)
//   M(z) = 6.14518 z^3 / 6 - 65.09176 (z - 3)^3 / 6
// (the (z - 3) terms only below the dredge). At z = 4.704:
//   V = -(3.07259 x 22.1276 - 32.54588 x 2.90362) = -(67.989 - 94.501) = 26.51 kN/m
//   M = 1.02420 x 104.0883 - 10.84863 x 4.94777 = 106.607 - 53.676 = 52.93 kNm/m
// where a straight line between -4.50 (56.72, 11.01) and -4.75 (51.62, 30.35)
// reads 26.79 and 52.56.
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
constexpr double kDredge = 3.0;              // depth of stage 1's dig

double HandShear(double z) {
    const double e = std::max(0.0, z - kDredge);
    return -(kKaGamma * z * z / 2 - kKpGamma * e * e / 2);
}
double HandMoment(double z) {
    const double e = std::max(0.0, z - kDredge);
    return kKaGamma * z * z * z / 6 - kKpGamma * e * e * e / 6;
}

class LaterStageLevels : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        OneSandWall();
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
        AppendStage(3, -3.0f);  // dig
        AppendStage(4, -0.5f);  // prop
        AppendStage(3, -3.5f);  // dig on
        AnalyseWall();
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
};

// Stage 1's shear and moment at the level stage 3 puts in inside its model.
TEST_F(LaterStageLevels, AnEarlierStageKeepsItsStaticsAtALevelPutInLater) {
    ASSERT_EQ(AnalysedStageCount, 3);
    ASSERT_FALSE(IsSet(StageResults[1].ForcesUndetermined));
    ASSERT_FALSE(IsSet(StageResults[3].ForcesUndetermined));
    ASSERT_NEAR(StageResults[1].FosOneToeLevel, -5.51, 0.05);  // stage 1's model reaches below it
    int at = 0;
    for (int i = 1; i <= CalcLevelCount && at == 0; ++i)
        if (CalcLevels[std::size_t(i)].InsertedBy == 3) at = i;
    ASSERT_GT(at, 1);
    const double z = -CalcLevels[std::size_t(at)].Level;
    ASSERT_GT(z, 4.5);
    ASSERT_LT(z, 4.75);
    EXPECT_NEAR(z, 4.704, 0.01);
    EXPECT_NEAR(WallShears(at, 1), HandShear(z), 0.02);
    EXPECT_NEAR(WallMoments(at, 1), HandMoment(z), 0.02);
    // The hand values at -4.704 themselves.
    if (std::fabs(z - 4.704) < 0.0005) {
        EXPECT_NEAR(WallShears(at, 1), 26.51, 0.02);
        EXPECT_NEAR(WallMoments(at, 1), 52.93, 0.02);
    }
}

// Every row of stage 1 inside its model, the levels of its own and of later
// stages alike, is the closed-form statics above.
TEST_F(LaterStageLevels, EveryRowOfTheEarlierStageIsItsStatics) {
    ASSERT_EQ(AnalysedStageCount, 3);
    const double end = StageResults[1].FosOneToeLevel;
    int checked = 0;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const double level = CalcLevels[std::size_t(i)].Level;
        if (!(level > end + 0.001)) break;
        const double z = -level;
        SCOPED_TRACE(testing::Message() << "level " << level << " put in by stage " << CalcLevels[std::size_t(i)].InsertedBy);
        EXPECT_NEAR(WallShears(i, 1), HandShear(z), 0.02 + 0.002 * std::fabs(HandShear(z)));
        EXPECT_NEAR(WallMoments(i, 1), HandMoment(z), 0.02 + 0.002 * std::fabs(HandMoment(z)));
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

}  // namespace

// A cantilever whose model goes on below its level of equilibrium: 60 kN/m
// towards the retained soil at -1.0 (on its joint at -1.002), dug to -2.0.
// About any level above the dredge the load turns the wall back harder than
// the active pressure turns it out, so the level of equilibrium lies just
// below the load (about -1.018), while nothing holds the wall above its
// dredge: the model runs down to -2.0, and every level down to there is
// statics of what acts above it:
//   V(z) = -(3.07259 z^2 - 60),   M(z) = 1.02420 z^3 - 60 (z - 1.002).
// At -1.6, a level a later stage puts in between the two:
//   V = -(7.8658 - 60) = 52.134 kN/m,   M = 4.1951 - 35.880 = -31.685 kNm/m,
// where a straight line between -1.5 (53.087, -26.423) and -1.75 (50.590,
// -39.391) reads 52.088 and -31.610.
TEST(LaterStageLevelsBelowTheLevelOfEquilibrium, ACantileverHeldAtItsDredgeKeepsItsStaticsDownToIt) {
    ResetProgramState(ResetKind::ProgramStart);
    OneSandWall();
    AnalysisOptions.StageSelection[0] = -1;
    for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
    const struct {
        Integer type;
        Single level, load;
    } stages[] = {{21, -1.0f, -60}, {3, -2.0f, 0}, {4, -0.5f, 0}};  // load, dig, prop
    for (int i = 0; i < 3; ++i) {
        StageRecord& s = Stages[std::size_t(i + 1)];
        s = StageRecord{};
        s.Type = stages[i].type;
        s.Level = stages[i].level;
        s.Load = stages[i].load;
        s.Width = s.Length = 1;
        s.Analyse = kTrue;
    }
    ProjectHeader.StageCount = 3;
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 3);
    const StageResultRecord& r = StageResults[2];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined));
    ASSERT_GT(r.FosOneToeLevel, -1.1);
    EXPECT_EQ(r.ModelEndLevel, -2.0f);
    // The third stage puts in -1.6, as its own level of equilibrium would.
    CurrentStageOrdinal = 3;
    CurrentStage = 3;
    InsertLevel = -1.6f;
    InsertCalcLevel();
    const int at = static_cast<int>(InsertLevel);
    ASSERT_GT(at, 1);
    ASSERT_EQ(CalcLevels[std::size_t(at)].Level, -1.6f);
    EXPECT_NEAR(WallShears(at, 2), 52.134, 0.01);
    EXPECT_NEAR(WallMoments(at, 2), -31.685, 0.01);
    ResetProgramState(ResetKind::ProgramStart);
}
