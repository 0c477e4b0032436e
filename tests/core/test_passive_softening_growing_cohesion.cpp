// Where the passive cohesion grows with depth, its ramp over the softening
// depth below the dredge is a parabola, and the slices take it as straight
// between their levels. Inside that depth the pressure is read on the chord
// between the levels that stand there whatever the stages add (the grid, the
// dredge, the foot of the ramp), so that a level another stage or a load of
// nil puts in lies on the line its slice already had and changes nothing of
// the stage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "bermed_sand_wall.h"
#include "analysis/programstate.h"
#include "level_at.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "one_sand_wall.h"
#include "softened_clay_wall.h"
#include "platform/testing/scripted.h"
#include "stage_list.h"

namespace {

// A 12 m wall from level 0 in undrained clay (phi 0, no adhesion: Kp = 1,
// Kpc = 2 sqrt(1 x (1 + 0)) = 2), 20 kN/m3, dry, no partial factors, the
// cohesion 20 kPa at the top growing by 10 kPa/m, passive softening over
// 1.0 m, the project's grid of 1 m and 0.25 m; dug to -3.0 and then pushed
// by 150 kN/m at the top. In front of the wall, z below the dredge, the
// cohesion is 20 + 10 (3 + z) = 50 + 10 z and
//   p = 20 z + 2 (50 + 10 z) z = 120 z + 20 z^2   for z <= 1,
//   p = 20 z + 2 (50 + 10 z)   = 100 + 40 z        below.
// On the grid: 0, 31.25, 65.0, 101.25, 140.0 kN/m2 at z = 0, 0.25, 0.5,
// 0.75, 1.0.
void GrowingClayWall(double nilLoadAt) {
    SoftenedClayWall(20, 10, 1.0f);
    AppendStage(stPassiveSideExcavation, -3, false);
    // A load of nothing, not analysed, inside a slice of the ramp.
    if (nilLoadAt != 0) AppendStage(stHorizontalLoad, static_cast<Single>(nilLoadAt), false).Load = 0;
    AppendStage(stHorizontalLoad, 0).Load = 150;
}

class GrowingCohesionRamp : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
};

TEST_F(GrowingCohesionRamp, ALevelInsideTheRampLiesOnTheChordOfItsSlice) {
    // Over the ramp the four grid slices hold 0.25 x (0 / 2 + 31.25 + 65 +
    // 101.25 + 140 / 2) = 66.875 kN/m (the parabola itself 60 + 20 / 3 =
    // 66.667). A level put in at -3.1 (z = 0.1) takes the chord from the
    // dredge to -3.25, 31.25 x 0.1 / 0.25 = 12.50 kN/m2, not the parabola's
    // 12.0 + 0.2 = 12.20: with 12.20 the slices above and below it held
    // 0.05 x 12.2 + 0.075 x (12.2 + 31.25) = 3.869 kN/m in place of
    // 0.125 x 31.25 = 3.906, and every force below the dredge moved. At
    // -3.6 (z = 0.6), between 65.0 and 101.25: 65 + 0.4 x 36.25 = 79.50
    // (the parabola 72 + 7.2 = 79.20). Below the ramp the pressure is
    // straight and read as it stands: at -4.1, 100 + 44 = 144.0.
    for (const double nil : {0.0, -3.1, -3.6, -4.1}) {
        SCOPED_TRACE(nil);
        GrowingClayWall(nil);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        EXPECT_FLOAT_EQ(FactoredSoils[1].Kp, 1);
        EXPECT_FLOAT_EQ(FactoredSoils[1].Kpc, 2);
        for (const auto& [level, p] : {std::pair{-3.25, 31.25}, {-3.5, 65.0}, {-3.75, 101.25}, {-4.0, 140.0}}) {
            ASSERT_GT(LevelAt(level), 0) << level;
            EXPECT_NEAR(LevelResults(LevelAt(level), 1).PassivePressure, p, 2e-3) << level;
        }
        EXPECT_NEAR(RestoringForce(-3, -4), 66.875, 2e-3);
        if (nil == -3.1) {
            ASSERT_GT(LevelAt(-3.1), 0);
            EXPECT_NEAR(LevelResults(LevelAt(-3.1), 1).PassivePressure, 12.50, 2e-3);
        }
        if (nil == -3.6) {
            ASSERT_GT(LevelAt(-3.6), 0);
            EXPECT_NEAR(LevelResults(LevelAt(-3.6), 1).PassivePressure, 79.50, 2e-3);
        }
        if (nil == -4.1) {
            ASSERT_GT(LevelAt(-4.1), 0);
            EXPECT_NEAR(LevelResults(LevelAt(-4.1), 1).PassivePressure, 144.0, 2e-3);
        }
    }
}

TEST_F(GrowingCohesionRamp, ALevelPutInInsideTheRampChangesNoResult) {
    // The stage's row, forces and moments with and without a load of nothing
    // inside the ramp: the nett pressure is the same straight line over every
    // slice, so statics give the same shear and moment at every level both
    // runs share.
    GrowingClayWall(0);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord plain = StageResults[1];
    ASSERT_FALSE(IsSet(plain.ForcesUndetermined)) << AnalysisWarningLable;
    std::vector<std::pair<double, std::pair<double, double>>> rows;
    for (int i = 1; i <= CalcLevelCount; ++i)
        rows.push_back({CalcLevels[std::size_t(i)].Level, {WallMoments(i, 1), WallShears(i, 1)}});
    for (const double nil : {-3.1, -3.6}) {
        SCOPED_TRACE(nil);
        GrowingClayWall(nil);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[1];
        EXPECT_NEAR(r.Fos, plain.Fos, 1e-5 * plain.Fos);
        EXPECT_NEAR(r.FosOneToeLevel, plain.FosOneToeLevel, 1e-4);
        EXPECT_NEAR(r.RequiredToeLevel, plain.RequiredToeLevel, 1e-4);
        EXPECT_NEAR(r.MaxMoment, plain.MaxMoment, 1e-5 * plain.MaxMoment);
        EXPECT_NEAR(r.MaxShear, plain.MaxShear, 1e-5 * plain.MaxShear);
        for (const auto& [level, ms] : rows) {
            const int i = LevelAt(level);
            if (i == 0) continue;
            EXPECT_NEAR(WallMoments(i, 1), ms.first, 1e-3 + 1e-5 * std::fabs(ms.first)) << level;
            EXPECT_NEAR(WallShears(i, 1), ms.second, 1e-3 + 1e-5 * std::fabs(ms.second)) << level;
        }
    }
}

// The 12 m sand wall in front of its berm (BermedSandWall, P0 = -2.93585),
// a passive cohesion of 10 kPa softened over 0.5 m, the berm's stage
// analysed; `nilLoadAt`, where not nil, a load of nothing (not analysed)
// after it. The cohesion's ramp ends 0.5 m below P0, at -3.43585.
void SoftenedBermWall(double nilLoadAt) {
    BermedSandWall(10, 0.5f);
    Stages[1].Analyse = kTrue;
    if (nilLoadAt != 0) {
        StageRecord& q = Stages[2];
        q = StageRecord{};
        q.Type = stHorizontalLoad;
        q.Level = static_cast<Single>(nilLoadAt);
        q.Load = 0;
        ProjectHeader.StageCount = 2;
    }
}

TEST_F(GrowingCohesionRamp, TheFootOfTheRampBelowABermIsALevel) {
    // z below P0: p = 3 x 20 z + 2 sqrt(3) x 10 x z / 0.5 = 129.282 z for
    // z <= 0.5, 60 z + 34.641 below; 64.641 kN/m2 at the foot. From P0 to
    // -3.5 (z = 0.56415): 129.282 x 0.5^2 / 2 = 16.1603 over the ramp and
    // 30 (0.56415^2 - 0.25) + 34.641 x 0.06415 = 4.2702 below it, 20.4304
    // kN/m in all. With the foot inside the slice from -3.25 to -3.5 and
    // taken as its chord the slices held 20.0174, and a level put in there
    // (a load of nothing at -3.4) moved them.
    const double p0 = -3.0 + 1.0 / (9.0 / 0.57735027);
    for (const double nil : {0.0, -3.4}) {
        SCOPED_TRACE(nil);
        SoftenedBermWall(nil);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const int foot = LevelAt(p0 - 0.5, 1e-4);
        ASSERT_GT(foot, 0);
        EXPECT_NEAR(LevelResults(foot, 1).PassivePressure, 64.641, 2e-3);
        // The passive force the slices take, each straight between its levels.
        double f = 0;
        for (int i = LevelAt(p0, 1e-4); i >= 1 && i < LevelAt(-3.5); ++i)
            f += (LevelResults(i, 1).PassivePressure + LevelResults(i + 1, 1).PassivePressure) / 2 *
                 (CalcLevels[std::size_t(i)].Level - CalcLevels[std::size_t(i + 1)].Level);
        EXPECT_NEAR(f, 20.4304, 2e-3);
    }
}

}  // namespace
