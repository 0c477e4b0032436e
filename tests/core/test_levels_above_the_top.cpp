// A level above the wall top lies in the air over the wall of every stage
// whose ground is below it: a later stage's fill above the top, or a water
// level over it that some stage's fill stands above, changes no earlier
// stage, however little or much above the top it stands.
//
// The wall: 12 m of dry sand (20 kN/m3, 32 degrees, no wall friction) from
// level 0, the top of the wall. Stage 1 puts a surcharge of 10 kPa on the
// retained ground at 0.00 (not analysed); stage 2 digs to -3.0 and
// cantilevers. Later stages: a fill on the retained side at the top, 1 mm,
// 1 cm or 1 m above it, and a water level at +0.5 under the 1 m fill.
//
// By hand (Rankine): Ka = (1 - sin 32)/(1 + sin 32) = 0.307259, Kp = 1/Ka =
// 3.254588. At depth z below the top the nett pressure is
//   Ka (q + g z) = 3.07259 + 6.14517 z            above the dredge (z < 3)
//   less Kp g (z - 3) = 65.09177 (z - 3)            below it,
// so
//   V(z) = 3.07259 z + 3.07259 z^2 - 32.54588 (z - 3)^2
//   M(z) = 1.536293 z^2 + 1.024195 z^3 - 10.84863 (z - 3)^3.
// The level of equilibrium, M(z) = 0: z = 5.8949 (1.536293 x 34.7495 +
// 1.024195 x 204.8436 - 10.84863 x 24.2598 = 53.385 + 209.800 - 263.185 =
// 0.000), where V = 18.1125 + 106.7709 - 272.7431 = -147.86 kN/m, the
// largest shear. The largest moment is at V = 0, z = 4.5414:
// M = 1.536293 x 20.6240 + 1.024195 x 93.6611 - 10.84863 x 3.66198
//   = 31.6845 + 95.9272 - 39.7275 = 87.884 kNm/m.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../level_at.h"
#include "../one_sand_wall.h"
#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

constexpr int kFill = 9;   // a fill on the retained side
constexpr int kWater = 6;  // the water level on the retained side

struct Later {
    const char* name;
    std::vector<std::pair<int, double>> stages;  // type and level of each later stage
};

struct Stage2 {
    double fos = 0, toe = 0, one = 0, moment = 0, shear = 0, topDeflection = 0;
};

Stage2 AnalyseWithLater(const Later& later) {
    ResetProgramState(ResetKind::ProgramStart);
    OneSandWall();
    AnalysisOptions.StageSelection[0] = -1;
    for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
    AppendLoadedStage(1, 0.0, 10).Analyse = kFalse;  // the surcharge
    AppendStage(3, -3.0);                            // the dig
    for (const auto& [type, level] : later.stages) AppendStage(type, level);
    AnalyseWall();
    Stage2 s;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        const StageResultRecord& r = StageResults[std::size_t(k)];
        if (r.StageNumber != 2) continue;
        s = {r.Fos, r.RequiredToeLevel, r.FosOneToeLevel, r.MaxMoment, r.MaxShear, 0};
        const int top = LevelAt(0.0);
        if (top > 0 && top <= WallDeflections.LastRow() && k <= WallDeflections.LastCol())
            s.topDeflection = WallDeflections(top, k);
    }
    return s;
}

TEST(LevelsAboveTheTop, ALaterFillOrWaterAboveTheTopLeavesAnEarlierStageAlone) {
    platform::testing::ScriptedBackend backend;
    const Stage2 alone = AnalyseWithLater({"no later stage", {}});
    // The hand figures above.
    EXPECT_NEAR(alone.one, -5.8949, 0.003);
    EXPECT_NEAR(alone.moment, 87.884, 0.2);
    EXPECT_NEAR(alone.shear, 147.860, 0.3);
    const std::vector<Later> cases = {
        {"a fill at the top", {{kFill, 0.0}}},
        {"a fill 1 mm above the top", {{kFill, 0.001}}},
        {"a fill 1 cm above the top", {{kFill, 0.01}}},
        {"a fill 1 m above the top", {{kFill, 1.0}}},
        {"a fill 1 m above the top, then water at +0.5 under it", {{kFill, 1.0}, {kWater, 0.5}}},
        // A later level just under the top as well: for stage 2 it is only a
        // point on its straight line 3.07 + 6.15 z, and the top still stands
        // twice. Were it not doubled, stage 2's 3.07 kPa at the top would
        // ramp to nothing at the level above the top: about 1.5 kN/m more
        // acting above the top (factor 4.4906, level -5.8950, M 87.898,
        // V 147.875 against the figures above).
        {"water 0.8 mm below the top, then a fill 1 m above it", {{kWater, -0.0008}, {kFill, 1.0}}},
        {"water 1.2 mm below the top, then a fill 1 cm above it", {{kWater, -0.0012}, {kFill, 0.01}}},
        {"a fill 1 m above the top, then water 0.8 mm below it", {{kFill, 1.0}, {kWater, -0.0008}}},
        {"water 1 mm below the top, then a fill 1 cm above it", {{kWater, -0.001}, {kFill, 0.01}}},
    };
    for (const Later& c : cases) {
        SCOPED_TRACE(c.name);
        const Stage2 s = AnalyseWithLater(c);
        // The stage's stability is the same to the last digit: the later
        // level is no level of its wall. Its forces are the same but for
        // the top, which a level above it doubles: the lower copy, where the
        // stage's pressure starts, is a joint of the model 1 mm below the
        // upper, and the surcharge's 3.07 kPa at the top hangs on levers
        // 1 mm shorter there (a change well under 0.01 kNm/m).
        EXPECT_EQ(s.fos, alone.fos);
        EXPECT_EQ(s.toe, alone.toe);
        EXPECT_EQ(s.one, alone.one);
        EXPECT_NEAR(s.moment, alone.moment, 0.01);
        EXPECT_NEAR(s.shear, alone.shear, 0.01);
        EXPECT_NEAR(s.topDeflection, alone.topDeflection, 1e-3 * std::fabs(alone.topDeflection) + 1e-6);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// A stage whose own fill stands above the top keeps the levels between the
// top and its ground, and only those: a later, higher fill is above its
// ground and changes it no more than it changes a stage dug below the top.
// (The fill stage itself is loaded by its fill: the 1 m fill stage carries
// more than the dig under the surcharge alone.)
TEST(LevelsAboveTheTop, AHigherLaterFillLeavesAStageWithItsOwnFillAboveTheTopAlone) {
    platform::testing::ScriptedBackend backend;
    auto run = [&](bool higher) {
        ResetProgramState(ResetKind::ProgramStart);
        OneSandWall();
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
        AppendStage(3, -3.0);
        AppendStage(kFill, 0.5);  // stage 2: its ground 0.5 m above the top
        if (higher) AppendStage(kFill, 1.5);
        AnalyseWall();
        std::vector<StageResultRecord> rows;
        for (int k = 1; k <= AnalysedStageCount; ++k) rows.push_back(StageResults[std::size_t(k)]);
        return rows;
    };
    const std::vector<StageResultRecord> before = run(false), after = run(true);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE("stage " + std::to_string(k + 1));
        EXPECT_EQ(after[k].Fos, before[k].Fos);
        EXPECT_EQ(after[k].RequiredToeLevel, before[k].RequiredToeLevel);
        EXPECT_EQ(after[k].MaxMoment, before[k].MaxMoment);
        EXPECT_EQ(after[k].MaxShear, before[k].MaxShear);
    }
    // The fill acts on its own stage: 0.5 m of it above the top is more
    // than nothing, 1.5 m more again.
    EXPECT_GT(before[1].MaxMoment, before[0].MaxMoment);
    EXPECT_GT(after[2].MaxMoment, after[1].MaxMoment);
    ResetProgramState(ResetKind::ProgramStart);
}

// A level just under a doubled top of a long wall: the top's lower copy and
// the level below it are joints of the model at least half a millimetre
// apart, however close the level stands, and the wall is solved.
//
// The stiff Rankine sand wall (18 kN/m3 dry and wet, Ka 1/3, Kp 3) 27 m long,
// dug to -9 and cantilevered (stage 1); then the retained water at g below
// the top (stage 2), then a fill 1 cm above the top (stage 3), which doubles
// the top for every stage. By hand, with z the depth below the top:
//  - stage 1: nett 6 z - 54 (z - 9); V = 0 at z = 3 (z - 9), z = 13.5:
//    M = z^3 - 9 (z - 9)^3 = 2460.375 - 820.125 = 1640.25 kNm/m;
//  - stage 2, water at the top: active (18 - 10) z / 3 and water 10 z, nett
//    38 z / 3 - 54 (z - 9); V = 0 at z = 9 / (1 - sqrt(19) / 9) = 17.4528:
//    M = (19 / 9) z^3 - 9 (z - 9)^3 = 5787.37 kNm/m. The water g lower
//    takes (10 - 10 / 3) g kPa off everywhere below it: M falls by
//    (20 / 3) g z^2 / 2 = 1015.3 g (5786.36 at g = 1 mm);
//  - stage 3: the fill's 18 x 0.01 = 0.18 kPa adds Ka 0.18 = 0.06 kPa all
//    the way down: 0.06 z^2 / 2 = 9.14 kNm/m more.
// The copy's joint stood 1 mm down whatever stood below it (on or under the
// water's level for g up to 1 mm), and then half way to it: the model was
// refused as not solved for g of 1 mm and less, then of 0.2 mm and less.
TEST(LevelsAboveTheTop, ALevelJustBelowTheDoubledTopOfALongWallLeavesItSolvable) {
    platform::testing::ScriptedBackend backend;
    for (double g : {0.0015, 0.001, 0.0009, 0.0005, 0.0002, 0.0001, 0.00005}) {
        SCOPED_TRACE("water " + std::to_string(g * 1000) + " mm below the top");
        StiffRankineSandWall(27);
        AppendStage(3, -9.0);
        AppendStage(kWater, -g);
        AppendStage(kFill, 0.01);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
        for (int k = 1; k <= 3; ++k) { ASSERT_FALSE(IsSet(StageResults[std::size_t(k)].ForcesUndetermined)) << k; }
        const double m2 = 5787.37 - 1015.3 * g;
        EXPECT_NEAR(StageResults[1].MaxMoment, 1640.25, 0.05);
        EXPECT_NEAR(StageResults[2].MaxMoment, m2, 0.05);
        EXPECT_NEAR(StageResults[3].MaxMoment, m2 + 9.14, 0.05);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
