// A cantilever whose level of equilibrium lies a few millimetres below its
// dredge: the soil below its fixed end takes the end's shear over no less
// than 0.1 m, as it does with the level of equilibrium on the dredge itself,
// not over a fraction of those millimetres.
//
// One dry sand, unit weight 18 kN/m3, phi 30 degrees, no wall friction,
// Rankine: Ka = 1/3, Kp = 3, so the active pressure is 6 z and the passive
// 54 (z - 2) kN/m2 below a dredge 2 m down.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

// Toe 10 m down, dug to 2 m, a couple of -50 kNm/m (pushing the wall back)
// 5 mm below the dredge, acting on its joint 2 mm lower, 2.007 m. About a
// level z the active pressure turns the wall out by z^3 and the passive
// holds it by 9 (z - 2)^3: at 2.007 m, 8.0843 against 0.000003, so the wall
// turns out down to the couple's joint and back below it, and the level of
// equilibrium is that joint, 7 mm below the dredge. There the nett force
// above is the end's shear, 3 x 2.007^2 - 27 x 0.007^2 = 12.0828 - 0.0013 =
// 12.0815 kN/m. With no embedment factor the spread takes a fifth of the
// depth below the dredge, 1.4 mm, lifted to 0.1 m: the shear that a 1.4 mm
// spread would put into the soil at 8,600 kPa is spread at about 120 kPa,
// of the order of the passive pressure a tenth of a metre down (5.4 kPa)
// and the active above (12 kPa) it replaces. A level 1 cm below the end
// reads the spread's V (1 - t)(1 - 3 t) at t = 0.1, 0.63 V, on top of what
// the wall on the soil's supports carries there; with a 1.4 mm spread it
// read none of it.
TEST(SpreadBelowAnEndAtTheDredge, TakesTheEndsShearOverATenthOfAMetre) {
    platform::testing::ScriptedBackend backend;
    RankineSandWall(10, 2);
    AnalysisOptions.EmbedmentFos = 1;
    AppendLoadedStage(stPassiveSideExcavation, -2.0);
    AppendLoadedStage(stMomentLoad, -2.005, -50);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[2];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(r.FosOneToeLevel, -2.007f, 1e-4);
    EXPECT_NEAR(r.SpreadLevel, -2.007f, 1e-4);
    EXPECT_NEAR(r.SpreadDepth, 0.1f, 1e-4);
    EXPECT_NEAR(std::fabs(r.SpreadShear), 12.0815, 0.01);
    Single moment = 0, shear = 0;
    ASSERT_TRUE(SpreadBelowModelEnd(r, -2.017f, moment, shear));
    EXPECT_NEAR(std::fabs(shear), 0.63 * 12.0815, 0.02);
    ResetProgramState(ResetKind::ProgramStart);
}

// The same wall with no couple, and a second sand like the first from
// 3.861 m down, which puts in a level of two copies there, the lower a
// millimetre below the upper on the wall. The level of equilibrium is where
// z^3 = 9 (z - 2)^3: z = 2 / (1 - 9^(-1/3)) = 3.8517 m, with the end's
// shear 3 z^2 - 27 (z - 2)^2 = 44.507 - 92.576 = -48.07 kN/m, spread over a
// fifth of the 1.8517 m below the dredge, h = 0.37034 m. The two copies lie
// d = 0.0093 and 0.0103 m below the end, where the spread's moment is
// V d (1 - t)^2, t = d / h, in size: 48.07 x 0.0093 x 0.97489^2 = 0.4249
// and 48.07 x 0.0103 x 0.97219^2 = 0.4680. Their difference is the shear
// there, V (1 - t)(1 - 3 t) = 48.07 x 0.9736 x 0.9208 = 43.1, over the
// millimetre: 0.0431 kNm/m (the two read the same where the lower copy is
// taken at the upper's depth).
TEST(SpreadBelowAnEndAtTheDredge, ReadsADoubledLevelsLowerCopyAMillimetreLower) {
    platform::testing::ScriptedBackend backend;
    RankineSandWall(10, 2);
    AnalysisOptions.EmbedmentFos = 1;
    Soils[2] = Soils[1];
    Soils[2].TopLevel = -3.861f;
    ProjectHeader.SoilCount = 2;
    AppendLoadedStage(stPassiveSideExcavation, -2.0);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[1];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(r.FosOneToeLevel, -3.8517f, 1e-3);
    EXPECT_NEAR(r.SpreadDepth, 0.37034f, 5e-4);
    int upper = 0;
    for (int i = 1; i < CalcLevelCount; ++i)
        if (std::fabs(CalcLevels[std::size_t(i)].Level + 3.861f) < 1e-5f && CalcLevels[std::size_t(i + 1)].Level == CalcLevels[std::size_t(i)].Level) upper = i;
    ASSERT_GT(upper, 0);
    const double v = 48.07, h = 0.37034, d = r.SpreadLevel + 3.861;
    auto m = [&](double dd) { const double t = dd / h; return v * dd * (1 - t) * (1 - t); };
    EXPECT_NEAR(std::fabs(WallMoments(upper, 1)), m(d), 0.01);
    EXPECT_NEAR(std::fabs(WallMoments(upper + 1, 1)), m(d + 0.001), 0.01);
    EXPECT_NEAR(std::fabs(WallMoments(upper + 1, 1)) - std::fabs(WallMoments(upper, 1)), m(d + 0.001) - m(d), 0.003);
    ResetProgramState(ResetKind::ProgramStart);
}

// A cantilever held above its dredge, whose end hands a moment on to the
// soil: the same sand, dry behind the wall, dug to 5 m with free water in
// front up to the ground, and 6 kN/m pushing the wall out at its top. Above
// the dredge the nett pressure is 6 z - 10 z = -4 z, so about a level z the
// wall is turned out by 6 z - (2/3) z^3, nought at z = 3: the level of
// equilibrium is 3 m down, above the dredge, and the model runs on to the
// dredge, where it hands on its shear 6 - 2 x 5^2 = -44 kN/m and its moment
// 6 x 5 - (2/3) 5^3 = -53.33 kNm/m (both the largest above the dredge). The
// soil takes them over a fifth of the embedded depth, h = 0.2 x 5 = 1 m:
// with t = d / h the shear V (1 - t)(1 - 3 t) + 6 M t (1 - t) / h is
// 44 - 496 t + 452 t^2 in size, largest at t = 496 / 904 = 0.5487,
// 44 - 272.15 + 136.08 = -92.07 kN/m, and the moment
// V h t (1 - t)^2 + M (1 - t)^2 (1 + 2 t) turns where that shear is nought,
// 452 t^2 - 496 t + 44 = 0, t = 0.09735: 55.41 kNm/m. Both lie between the
// levels (every quarter metre: t = 0.5 reads 91.0 and t = 0.25 reads 51.2),
// and are the wall's largest: a level put in at the peak changes neither.
TEST(SpreadBelowAnEndAtTheDredge, ItsLargestMomentAndShearAreReadBetweenTheLevels) {
    platform::testing::ScriptedBackend backend;
    const double t = 496.0 / 904.0, v = 44 - 496 * t + 452 * t * t;
    const double tm = (496 - std::sqrt(496.0 * 496 - 4 * 452 * 44)) / (2 * 452);
    const double m = 44 * tm * (1 - tm) * (1 - tm) + 53.3333 * (1 - tm) * (1 - tm) * (1 + 2 * tm);
    EXPECT_NEAR(v, -92.07, 0.01);
    EXPECT_NEAR(m, 55.41, 0.01);
    for (const bool atPeak : {false, true}) {
        SCOPED_TRACE(atPeak ? "a load of nil at the shear's peak" : "the levels alone");
        RankineSandWall(10, 2);
        AnalysisOptions.EmbedmentFos = 1;
        AppendLoadedStage(stHorizontalLoad, 0.0, 6);
        if (atPeak) AppendLoadedStage(stHorizontalLoad, -5 - t, 0);
        AppendLoadedStage(stPassiveSideExcavation, -5.0);
        AppendLoadedStage(stPassiveWaterLevel, 0.0);
        AnalyseWall();
        ASSERT_GE(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[std::size_t(AnalysedStageCount)];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.FosOneToeLevel, -3.0, 0.005);
        EXPECT_NEAR(std::fabs(r.SpreadShear), 44.0, 0.05);
        EXPECT_NEAR(std::fabs(r.SpreadMoment), 53.333, 0.05);
        EXPECT_NEAR(r.SpreadDepth, 1.0, 1e-4);
        EXPECT_NEAR(r.MaxShear, 92.07, 0.1);
        EXPECT_NEAR(r.MaxMoment, 55.41, 0.1);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
