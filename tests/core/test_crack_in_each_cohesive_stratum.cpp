// The water-filled tension crack of the automatic search belongs to the
// cohesive stratum it opens in, wherever that stratum lies: under a granular
// fill, or under a granular stratum of the project's own soils, the crack in
// the clay is found from the clay's own active pressure and filled with water
// from the retained surface, as at the ground. Before, the search stopped at
// the first level whose active pressure pushed, the granular layer's, and a
// fill 5 cm thick took the crack away: the wall's moment at the dredge fell
// from 25.5 to 13.8 kNm/m where it should grow to 26.9.
//
// The fill-on-clay projects: a wall from 0.0 to -10.0, dry (water at -40),
// the clay's top and the retained ground at -0.50: phi' 22, c' 8, 17 kN/m3,
// Ka 0.40995 and Kac 1.56835 (printed 0.41 and 1.57); no partial factors,
// water 10 kN/m3, minimum fluid 5 kN/m3. Stage 1 digs in front to -3.0;
// stage 2 places the granular fill (18 kN/m3, phi 35, Ka 0.27099) t thick on
// the clay, its surface S = -0.50 + t. By hand:
//  - the fill pushes Ka 18 d = 4.878 d, less than the minimum fluid 5 d, so
//    the minimum governs it: a force 5 t^2 / 2 at t / 3 above the clay;
//  - the clay pulls at its top, Ka 18 t - Kac c = 7.38 t - 12.547 < 0 for t
//    below 1.70 m, and down to z0 below its top where
//    Ka (18 t + 17 z0) = Kac c, z0 = (30.6056 - 18 t) / 17;
//  - the crack holds water from the retained surface: 10 (S - z), from 10 t
//    at the clay's top to pw = 10 (t + z0) at its foot, and pw presses on
//    below the foot down to the dredge (the clay's own 0.41 (18 t + 17 z)
//    - 12.55 and the minimum fluid 5 (t + z) are both below pw there);
//  - at the dredge, -3.0, 2.5 m below the clay's top, with L = 2.5 - z0:
//      V = 5 t^2 / 2 + 10 t z0 + 10 z0^2 / 2 + pw L,
//      M = 5 t^2 / 2 (2.5 + t / 3) + 10 t z0 (2.5 - z0 / 2)
//          + 10 z0^2 / 2 (2.5 - 2 z0 / 3) + pw L^2 / 2.
//  t        z0      t + z0   pw      V       M
//  0        1.8003  1.8003   18.003  28.802  25.471   (stage 1)
//  1 mm     1.7993  1.8003   18.003  28.820  25.499
//  1 cm     1.7897  1.7997   17.997  28.978  25.758
//  5 cm     1.7474  1.7974   17.974  29.674  26.909
//  60 cm    1.1650  1.7650   17.650  38.239  43.256
//  (5 cm: V = 0.006 + 0.874 + 15.267 + 17.974 x 0.7526 = 29.674, M = 0.016
//  + 1.421 + 20.383 + 17.974 x 0.7526^2 / 2 = 26.909.) The 60 cm fill stands
//  0.1 m above the wall top; its push there counts on the wall as ever.
// Before, stage 2 printed V 16.3 and M 13.8 at -3.0 under 5 cm of fill: the
// minimum fluid alone, 5 (t + z).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../level_at.h"
#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

// The hand figures above for a granular layer t thick over the clay, the
// dredge `b` below the clay's top (2.5 m above).
struct Hand {
    double z0, foot, pw, v, m;
};

Hand ByHand(double t, double b) {
    const double kacOverKa = 1.56835 * 8 / 0.409953;  // 30.6056 kN/m2
    Hand h{};
    h.z0 = (kacOverKa - 18 * t) / 17;
    h.foot = t + h.z0;
    h.pw = 10 * h.foot;
    const double l = b - h.z0;
    h.v = 5 * t * t / 2 + 10 * t * h.z0 + 10 * h.z0 * h.z0 / 2 + h.pw * l;
    h.m = 5 * t * t / 2 * (b + t / 3) + 10 * t * h.z0 * (b - h.z0 / 2) + 10 * h.z0 * h.z0 / 2 * (b - 2 * h.z0 / 3) +
          h.pw * l * l / 2;
    return h;
}

void OpenCase(const char* name) {
    ResetProgramState(ResetKind::ProgramStart);
    const std::string path = std::string(TARQ_SOURCE_DIR "/tests/data/cases/wall-model/") + name;
    ASSERT_TRUE(OpenProject(path, name)) << path;
}

// Checks the stage in column k against the hand figures of a granular layer
// t thick on the clay whose top is at `clayTop`, the dredge `b` below it.
void ExpectCrackByHand(int k, double t, double clayTop, double b = 2.5) {
    const Hand h = ByHand(t, b);
    const double surface = clayTop + t;
    const StageResultRecord& r = StageResults[std::size_t(k)];
    EXPECT_NEAR(r.CrackDepth, h.foot, 1e-3);
    // In the crack, a metre below the clay's top is within it at any t here:
    // water from the retained surface, no earth pressure.
    const int inCrack = LevelAt(clayTop - 0.5);
    ASSERT_GT(inCrack, 0);
    EXPECT_EQ(std::string(LevelResults(inCrack, k).Marker.str()), "t");
    EXPECT_NEAR(LevelResults(inCrack, k).ActivePressure, 0, 1e-6);
    EXPECT_NEAR(LevelResults(inCrack, k).ActiveWater, 10 * (surface - (clayTop - 0.5)), 2e-3);
    // The foot is a level of the stage, with the crack's water pw on it.
    const int foot = LevelAt(surface - h.foot, 2e-3);
    ASSERT_GT(foot, 0) << "no level at the foot of the crack, " << surface - h.foot;
    EXPECT_NEAR(LevelResults(foot, k).ActiveWater, h.pw, 0.02);
    // The wall forces at the dredge.
    const int dredge = LevelAt(clayTop - b);
    ASSERT_GT(dredge, 0);
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(std::fabs(WallShears(dredge, k)), h.v, 0.003 * h.v);
    EXPECT_NEAR(WallMoments(dredge, k), h.m, 0.003 * h.m);
}

}  // namespace

TEST(CrackInEachCohesiveStratum, TheCrackStaysInTheClayUnderAFillOfAnyThickness) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* file;
        double t;
    };
    const Case cases[] = {
        {"fill-on-clay-1mm.ryn", 0.001},
        {"fill-on-clay-1cm.ryn", 0.01},
        {"fill-on-clay-5cm.ryn", 0.05},
        {"fill-on-clay-60cm.ryn", 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        OpenCase(c.file);
        ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
        ASSERT_EQ(StageResults[2].StageNumber, 2);
        // Stage 1, no fill: the crack at the ground.
        ExpectCrackByHand(1, 0, -0.5);
        // Stage 2, the fill t thick.
        ExpectCrackByHand(2, c.t, -0.5);
        // Under 5 cm of fill, the figures worked by hand to one decimal: V 29.6,
        // M 26.9 at -3.0.
        if (c.t == 0.05) {
            const int dredge = LevelAt(-3.0);
            EXPECT_NEAR(std::fabs(WallShears(dredge, 2)), 29.6, 0.3);
            EXPECT_NEAR(WallMoments(dredge, 2), 26.9, 0.3);
        }
        // A millimetre of fill leaves the stage's row where the bare clay has
        // it (stage 1 printed 3.40, -7.31, 50.5).
        if (c.t == 0.001) {
            EXPECT_NEAR(StageResults[2].Fos, StageResults[1].Fos, 0.005);
            EXPECT_NEAR(StageResults[2].RequiredToeLevel, StageResults[1].RequiredToeLevel, 0.006);
            EXPECT_NEAR(StageResults[2].MaxMoment, StageResults[1].MaxMoment, 0.1);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The row moves smoothly with the fill's thickness: the largest moment grows
// with the water in the crack and the fill's weight, by about 29 kNm/m per
// metre of fill near nil (the dredge moment's 25.471 -> 26.909 over 5 cm)
// and 55 per metre to 60 cm: no step anywhere in 0, 1 mm, 1 cm, 5 cm.
TEST(CrackInEachCohesiveStratum, TheRowMovesSmoothlyWithTheFillsThickness) {
    platform::testing::ScriptedBackend backend;
    std::vector<double> moments, toes;
    OpenCase("fill-on-clay-1mm.ryn");
    moments.push_back(StageResults[1].MaxMoment);
    toes.push_back(StageResults[1].RequiredToeLevel);
    for (const char* file : {"fill-on-clay-1mm.ryn", "fill-on-clay-1cm.ryn", "fill-on-clay-5cm.ryn"}) {
        OpenCase(file);
        ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
        moments.push_back(StageResults[2].MaxMoment);
        toes.push_back(StageResults[2].RequiredToeLevel);
    }
    const double t[] = {0, 0.001, 0.01, 0.05};
    for (std::size_t i = 1; i < moments.size(); ++i) {
        SCOPED_TRACE(t[i]);
        const double dt = t[i] - t[i - 1];
        EXPECT_GE(moments[i], moments[i - 1] - 0.01);
        EXPECT_LE(moments[i] - moments[i - 1], 60 * dt + 0.02);
        EXPECT_LE(toes[i], toes[i - 1] + 0.006);
        EXPECT_GE(toes[i] - toes[i - 1], -2 * dt - 0.006);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The same clay under a granular stratum of the project's own soils, not a
// fill: the crack is the clay's, as under the fill. The 5 cm fill's project
// with the fill soil made its first stratum, from -0.45 to -0.50, and the
// clay its second, dug to -3.0 in stage 1: the figures of 5 cm of fill
// (V 29.674, M 26.909 at -3.0). And a metre of that sand from the wall top
// over the clay (its top at -1.0), dug to -3.0, 2 m into the clay, by the
// same formulas with 2.0 for 2.5: z0 = (30.6056 - 18) / 17 = 0.7415, the
// foot 1.7415 below the ground, pw = 17.415, L = 1.2585 (at -3.0 the clay's
// own 8.77 and the minimum 15.0 are both below pw), V = 2.5 + 7.415 + 2.749
// + 21.917 = 34.581, M = 5.833 + 12.081 + 4.139 + 13.791 = 35.845.
TEST(CrackInEachCohesiveStratum, AClayUnderASandStratumOfTheProjectsOwnSoilsCracksTheSameWay) {
    platform::testing::ScriptedBackend backend;
    for (const double t : {0.05, 1.0}) {
        SCOPED_TRACE(t);
        OpenCase("fill-on-clay-5cm.ryn");
        const double clayTop = t == 1.0 ? -1.0 : -0.5, b = t == 1.0 ? 2.0 : 2.5;
        SoilRecord sand = Soils[kFillSoil];
        sand.TopLevel = static_cast<Single>(clayTop + t);
        Soils[2] = Soils[1];
        Soils[2].TopLevel = static_cast<Single>(clayTop);
        Soils[1] = sand;
        ProjectHeader.SoilCount = 2;
        Stages[2] = StageRecord{};  // the dig alone
        Stages[1].Level = static_cast<Single>(clayTop - b);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        ExpectCrackByHand(1, t, clayTop, b);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// A stratum that pushes at its top has no crack: 2 m of the sand over the
// clay gives it Ka 36 - Kac c = 14.758 - 12.547 = 2.21 kPa there. No level is
// marked, the stage has no crack depth, and the clay has its own pressure or
// the minimum fluid: 2.5 m down (0.5 m into the clay) 0.41 (36 + 8.5) -
// 12.547 = 5.70 against 5 x 2.5 = 12.5, the minimum's.
TEST(CrackInEachCohesiveStratum, AStratumThatPushesAtItsTopHasNoCrack) {
    platform::testing::ScriptedBackend backend;
    OpenCase("fill-on-clay-5cm.ryn");
    SoilRecord sand = Soils[kFillSoil];
    sand.TopLevel = 0;
    Soils[2] = Soils[1];
    Soils[2].TopLevel = -2;
    Soils[1] = sand;
    ProjectHeader.SoilCount = 2;
    Stages[2] = StageRecord{};
    Stages[1].Level = -4;
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    for (int i = 1; i <= CalcLevelCount; ++i)
        EXPECT_NE(std::string(LevelResults(i, 1).Marker.str()), "t") << CalcLevels[std::size_t(i)].Level;
    EXPECT_EQ(StageResults[1].CrackDepth, 0);
    const int below = LevelAt(-2.5);
    ASSERT_GT(below, 0);
    EXPECT_NEAR(LevelResults(below, 1).ActivePressure, 12.5, 1e-3);
    EXPECT_NEAR(LevelResults(below, 1).ActiveWater, 0, 1e-6);
    ResetProgramState(ResetKind::ProgramStart);
}
