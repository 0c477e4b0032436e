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
#include "own_beam_on_springs.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

// Toe 10 m down, dug to 2 m, and at -1.4 (0.6 m above the dredge, on the
// limit-equilibrium beam alone) a load of -20 kN/m pushing the wall back
// and a couple of +4.0557 kNm/m, on their joint 2 mm lower. About a level
// z below the dredge the active pressure turns the wall out by z^3, the
// passive holds it by 9 (z - 2)^3, and the load and couple turn it by
// -20 (z - 1.4) + 4.0557: at 2.007 m, 8.0843 - 0.0000 - 12.14 + 4.0557 = 0,
// and below it the nett force above, 12.08 - 20 < 0, turns it back ever
// more. The level of equilibrium lies 7 mm below the dredge, and the
// cantilever's end with it. There the nett force above is the end's shear,
// 3 x 2.007^2 - 27 x 0.007^2 - 20 = -7.9172 kN/m. With no embedment factor
// the spread takes a fifth of the depth below the dredge, 1.4 mm, lifted
// to 0.1 m, as at an end on the dredge itself: the shear that a 1.4 mm
// spread would put into the soil at 5,700 kPa is spread at about 80 kPa,
// of the order of the passive pressure a tenth of a metre down (5.4 kPa)
// and the active above (12 kPa) it replaces. A level 1 cm below the end
// reads the spread's V (1 - t)(1 - 3 t) at t = 0.1, 0.63 V = 4.99 kN/m;
// with a 1.4 mm spread it would read none of it. Nothing rests on the
// soil's springs here.
TEST(SpreadBelowAnEndAtTheDredge, TakesTheEndsShearOverATenthOfAMetre) {
    platform::testing::ScriptedBackend backend;
    RankineSandWall(10, 2);
    AnalysisOptions.EmbedmentFos = 1;
    AppendLoadedStage(stPassiveSideExcavation, -2.0);
    AppendLoadedStage(stHorizontalLoad, -1.4, -20);
    AppendLoadedStage(stMomentLoad, -1.4, 4.0557);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[3];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    const double z = 2.007, v = 3 * z * z - 27 * 0.007 * 0.007 - 20;
    EXPECT_NEAR(z * z * z - 9 * std::pow(z - 2, 3) - 20 * (z - 1.4) + 4.0557, 0, 1e-4);
    EXPECT_NEAR(v, -7.9172, 1e-4);
    EXPECT_NEAR(r.FosOneToeLevel, -z, 1e-4);
    EXPECT_NEAR(r.ModelEndLevel, -z, 1e-4);
    EXPECT_NEAR(r.Spread.Level, -z, 1e-4);
    EXPECT_NEAR(r.Spread.Depth, 0.1f, 1e-4);
    EXPECT_NEAR(std::fabs(r.Spread.Shear), std::fabs(v), 0.01);
    EXPECT_EQ(r.SoilSupportLength, 0);
    Single moment = 0, shear = 0;
    ASSERT_TRUE(SpreadBelowModelEnd(r, static_cast<Single>(-z - 0.01), moment, shear));
    EXPECT_NEAR(std::fabs(shear), 0.63 * std::fabs(v), 0.02);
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
    EXPECT_NEAR(r.Spread.Depth, 0.37034f, 5e-4);
    int upper = 0;
    for (int i = 1; i < CalcLevelCount; ++i)
        if (std::fabs(CalcLevels[std::size_t(i)].Level + 3.861f) < 1e-5f && CalcLevels[std::size_t(i + 1)].Level == CalcLevels[std::size_t(i)].Level) upper = i;
    ASSERT_GT(upper, 0);
    const double v = 48.07, h = 0.37034, d = r.Spread.Level + 3.861;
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
// equilibrium is 3 m down, above the dredge, and the limit-equilibrium beam
// runs on to the dredge (never ending above it), fixed there with its
// moment 6 x 5 - (2/3) 5^3 = -53.33 kNm/m and its shear 6 - 2 x 5^2 = -44
// kN/m turning the wall back (a shear of +44 as the rows read it): both
// the largest above the dredge. The soil in front has a modulus: the
// fixed end's moment goes on to the wall on the soil's springs, E / L =
// 20,000 / 5 per m from the dredge to the toe, as a couple at the dredge
// (the own beam; the wall's EI the default 2.1e8 x 5e-4 = 1.05e5 kNm2/m),
// and the end's shear is spread below the end over 0.1 m (a fifth of
// nought, lifted to a tenth of a metre), its moment -V d (1 - d / h)^2.
// That spread adds to the couple's moment, -53.33 and not yet decayed, at
// most 4 V h / 27 = 0.65 kNm/m, a third of the spread down: the wall's
// largest moment, 53.98 kNm/m at -5.032 by the sum worked here, lies
// between the levels (every quarter metre: -5.00 reads 53.33, -5.25
// 52.88). The analysis reads the sums at the ends of the soil's cells as
// well, every 5 cm, which holds it to 0.5 % with the levels alone (53.88;
// a level put in at the peak reads 53.99). The largest shear is the end's,
// 44.
TEST(SpreadBelowAnEndAtTheDredge, ItsLargestMomentIsReadBetweenTheLevels) {
    platform::testing::ScriptedBackend backend;
    const double v = 44, h = 0.1;
    Beam onSoil;
    onSoil.length = 10;
    onSoil.ei = 1.05e5;
    onSoil.pressure = [](double) { return 0.0; };
    onSoil.springsFrom = 5;
    onSoil.springK = 20000.0 / 5;
    onSoil.couples = {{5.0, 6 * 5 - 2.0 / 3 * 125}};
    onSoil.Solve();
    auto moment = [&](double z) {
        if (z < 5) return 6 * z - 2.0 / 3 * z * z * z;
        const double d = z - 5, spread = d < h ? -v * d * (1 - d / h) * (1 - d / h) : 0.0;
        return spread + onSoil.MomentAt(z);
    };
    double largest = 0, at = 0;
    for (double z = 0; z <= 10; z += 0.002)
        if (std::fabs(moment(z)) > largest) {
            largest = std::fabs(moment(z));
            at = z;
        }
    EXPECT_NEAR(largest, 53.98, 0.01);
    EXPECT_GT(at, 5.02);
    EXPECT_LT(at, 5.05);
    for (const bool atPeak : {false, true}) {
        SCOPED_TRACE(atPeak ? "a load of nil at the moment's peak" : "the levels alone");
        RankineSandWall(10, 2);
        AnalysisOptions.EmbedmentFos = 1;
        AppendLoadedStage(stHorizontalLoad, 0.0, 6);
        if (atPeak) AppendLoadedStage(stHorizontalLoad, -at, 0);
        AppendLoadedStage(stPassiveSideExcavation, -5.0);
        AppendLoadedStage(stPassiveWaterLevel, 0.0);
        AnalyseWall();
        ASSERT_GE(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[std::size_t(AnalysedStageCount)];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.FosOneToeLevel, -3.0, 0.005);
        EXPECT_NEAR(r.ModelEndLevel, -5.0, 1e-4);
        EXPECT_NEAR(r.SoilSupportLength, 5, 1e-4);
        EXPECT_NEAR(r.Spread.Shear, v, 0.05);
        EXPECT_EQ(r.Spread.Moment, 0) << "the springs hold the end's moment";
        EXPECT_NEAR(r.Spread.Depth, h, 1e-4);
        EXPECT_NEAR(r.MaxShear, v, 0.05);
        EXPECT_NEAR(r.MaxMoment, largest, 0.005 * largest);
        for (double z : {2.0, 5.0, 5.25, 6.0, 8.0}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, AnalysedStageCount), moment(z), 0.005 * largest) << z;
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
