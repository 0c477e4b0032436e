// An earlier stage's deflections are its own whatever levels the stages
// after it put in the list, below the toe of the wall as well.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "level_at.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "one_sand_wall.h"
#include "platform/testing/scripted.h"
#include "random_wall.h"
#include "stage_list.h"

namespace {

// A 12 m wall from level 0 in dry sand (20 kN/m3, phi 30, no wall friction:
// Ka 1/3) on a clay of c' 80 from its toe down (phi 30 too, so that
// 2 c' sqrt(Ka) = 92.376 kN/m2). Propped at -1 and dug to -4 in stage 1.
// Under the toe the clay's active pressure 20 z / 3 - 92.376 stays nil down
// to the foot of its tension crack, z = 13.856 (in the 5 m slice under the
// wall). A surcharge of 30 kPa behind the wall in stage 2, when `surcharge`,
// lifts that foot by 30 / 20 = 1.5 m to -12.356: a level of stage 2's own,
// below the toe of stage 1 as well.
void ProppedWallOnClay(bool surcharge) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 0;
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;
    AnalysisOptions.StabilityMethod = 1;
    AnalysisOptions.AutoTensionCrack = kFalse;
    AnalysisOptions.MinFluidDensity = 0;
    SoilRecord& sand = OneSoilWall(0, 12, -30);
    sand.Description = "Sand";
    sand.BulkDensity = sand.SaturatedDensity = 20;
    sand.ActivePhi = sand.PassivePhi = 30;
    sand.ActiveWallFriction = sand.PassiveWallFriction = 0;
    sand.YoungsModulus = 20000;
    sand.CiriaClass = 31;
    ProjectHeader.SoilCount = 2;
    Soils[2] = sand;
    Soils[2].Description = "Clay";
    Soils[2].TopLevel = -12;
    Soils[2].ActiveCohesion = Soils[2].PassiveCohesion = 80;
    DeflectionData.WallStiffnessOption = 1;  // entered: EI 100,000 kNm2/m
    DeflectionData.WallE = 200e6;
    DeflectionData.WallI = 5e-4;
    AppendUnitStage(stInsertProp, -1, false);
    AppendUnitStage(stPassiveSideExcavation, -4);
    if (surcharge) AppendUnitStage(stActiveSurcharge, 0).Load = 30;
}

struct Column {
    std::vector<Single> levels, deflections;
};

Column StageOneColumn() {
    Column c;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        c.levels.push_back(CalcLevels[std::size_t(i)].Level);
        c.deflections.push_back(WallDeflections(i, 1));
    }
    return c;
}

}  // namespace

// Below its toe there is no wall, and stage 1 leaves its own levels there
// (the foot of its crack at -13.856, the bottom of the slice under the
// wall) at 0. The level stage 2 puts in at -12.356 had stage 1's deflection
// on the straight line from its toe to its crack's foot, 1.5 / 1.856 of the
// toe's, and with it stage 1 read one more number that depended on the
// stage after it. It reads 0 as well, and every level stage 1 had reads
// what it read without stage 2.
TEST(DeflectionsBelowTheToe, AnEarlierStageReadsNoDeflectionAtALaterStagesLevelUnderItsToe) {
    platform::testing::ScriptedBackend backend;
    ProppedWallOnClay(false);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    ASSERT_TRUE(IsSet(DeflectionsValid)) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(StageResults[1].DeflectionsUndetermined)) << AnalysisWarningLable;
    const Column alone = StageOneColumn();
    const int toe = LevelAt(-12, 2e-3);
    ASSERT_NE(toe, 0);
    const Single atToe = WallDeflections(toe, 1);
    ASSERT_GT(std::fabs(atToe), 0.01f) << "the toe moves in stage 1";
    ASSERT_NE(LevelAt(-13.856f, 2e-3), 0) << "no level at the foot of stage 1's crack";
    EXPECT_EQ(WallDeflections(LevelAt(-13.856f, 2e-3), 1), 0);

    ProppedWallOnClay(true);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(StageResults[1].DeflectionsUndetermined)) << AnalysisWarningLable;
    const int foot = LevelAt(-12.356f, 2e-3);
    ASSERT_NE(foot, 0) << "no level at the foot of stage 2's crack";
    EXPECT_EQ(WallDeflections(foot, 1), 0) << "stage 1 at stage 2's level under the toe";
    const Column after = StageOneColumn();
    for (std::size_t i = 0, j = 0; i < alone.levels.size(); ++i) {
        while (j < after.levels.size() && after.levels[j] > alone.levels[i]) ++j;
        ASSERT_LT(j, after.levels.size());
        EXPECT_NEAR(after.deflections[j], alone.deflections[i], 1e-4) << "at " << alone.levels[i];
        ++j;
    }
}

namespace {

// A 12 m wall from level 0 in dry sand (20 kN/m3, phi 30, no wall friction:
// Ka 1/3, Kp 3), propped at -1 and dug to -4, with a load of nil (not
// analysed) at `nil` when it is not 0.
void ProppedSandWall(Single nil) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 0;
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;
    AnalysisOptions.StabilityMethod = 1;
    AnalysisOptions.AutoTensionCrack = kFalse;
    SoilRecord& sand = OneSoilWall(0, 12, -30);
    sand.Description = "Sand";
    sand.BulkDensity = sand.SaturatedDensity = 20;
    sand.ActivePhi = sand.PassivePhi = 30;
    sand.ActiveWallFriction = sand.PassiveWallFriction = 0;
    sand.YoungsModulus = 20000;
    sand.CiriaClass = 31;
    DeflectionData.WallStiffnessOption = 1;  // entered: EI 100,000 kNm2/m
    DeflectionData.WallE = 200e6;
    DeflectionData.WallI = 5e-4;
    AppendUnitStage(stInsertProp, -1, false);
    AppendUnitStage(stPassiveSideExcavation, -4);
    if (nil != 0) AppendUnitStage(stHorizontalLoad, nil, false).Load = 0;
}

}  // namespace

// The level of a factor of 1 about the prop is found in 2 mm steps counted
// from the level the search starts at; a level of nil put in just above it
// starts the steps elsewhere and moves that level by a part of a step. The
// toe's movement comes from the force on the soil down to the level where
// the factor is 1 itself, which no level moves: the toe, and so the whole
// wall, deflects alike with the level put in or without it.
TEST(DeflectionsBelowTheToe, ALevelPutInAboveTheLevelOfEquilibriumLeavesTheToeWhereItWas) {
    platform::testing::ScriptedBackend backend;
    ProppedSandWall(0);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(StageResults[1].DeflectionsUndetermined)) << AnalysisWarningLable;
    const Single level = StageResults[1].FosOneToeLevel;
    const Single root = StageResults[1].FosOneRoot;
    ASSERT_NE(root, kNotDetermined);
    // The root lies inside the step above the level the steps land on.
    EXPECT_GE(root, level - 1e-5f);
    EXPECT_LE(root, level + 0.002f + 1e-5f);
    const int toe = LevelAt(-12, 2e-3);
    ASSERT_NE(toe, 0);
    const Single atToe = WallDeflections(toe, 1);
    const Single atTop = WallDeflections(LevelAt(0, 2e-3), 1);

    for (const double above : {0.0003, 0.0011, 0.0017}) {
        SCOPED_TRACE(above);
        ProppedSandWall(static_cast<Single>(root + above));
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        EXPECT_NEAR(StageResults[1].FosOneRoot, root, 1e-4);
        EXPECT_NEAR(WallDeflections(LevelAt(-12, 2e-3), 1), atToe, 1e-3);
        EXPECT_NEAR(WallDeflections(LevelAt(0, 2e-3), 1), atTop, 1e-3);
    }
}

// A generated project of 13 stages whose stage 6 is propped at -3.25 with
// its level of a factor of 1 at -3.914, reached in 2 mm steps from the
// level -3.75 above it. Stage 13 changed to a load at -3.8805 puts a level
// in between: the steps start there and land at -3.9125, 1.5 mm higher.
// The force on the soil cut at the level the steps landed on moved the toe
// of stage 6 from 0.114 to 0.089 mm, and the wall at -23 from 3.826 to
// 3.804 mm; cut where the factor is 1 itself it moves by nothing.
TEST(DeflectionsBelowTheToe, AStageAfterAProppedStageLeavesItsToeWhereItWas) {
    platform::testing::ScriptedBackend backend;
    auto project = [](bool changed) {
        std::mt19937 rng(122u * 7919u + 17u);
        RandomWall(rng, RandomWallMix{15, true, 3, true, true});
        DeflectionData.WallStiffnessOption = 1;
        AnalysisOptions.StageSelection[0] = kTrue;
        if (changed) {
            StageRecord& s = Stages[13];
            s.Type = 12;
            s.Level = -3.8805f;
            s.Load = -35.371f;
        }
        AnalyseWall();
        int k = 0;
        for (int j = 1; j <= AnalysedStageCount; ++j)
            if (StageResults[std::size_t(j)].StageNumber == 6) k = j;
        std::vector<std::pair<Single, Single>> out;
        if (k == 0 || IsSet(StageResults[std::size_t(k)].DeflectionsUndetermined)) return out;
        for (int i = 1; i <= CalcLevelCount; ++i) out.emplace_back(CalcLevels[std::size_t(i)].Level, WallDeflections(i, k));
        return out;
    };
    const auto alone = project(false);
    const auto after = project(true);
    ASSERT_FALSE(alone.empty());
    ASSERT_FALSE(after.empty());
    // The lower part of the wall, on the chord from the toe (the chord's
    // upper end is the first level above the level of equilibrium, -3.75 or
    // -3.8805, which still tilts it by some 0.02 mm near its top).
    int compared = 0;
    for (std::size_t i = 0, j = 0; i < alone.size(); ++i) {
        while (j < after.size() && after[j].first > alone[i].first + 1e-4f) ++j;
        if (j >= after.size()) break;
        if (std::fabs(after[j].first - alone[i].first) > 1e-4f) continue;
        if (alone[i].first <= -22) {
            EXPECT_NEAR(after[j].second, alone[i].second, 0.005) << "at " << alone[i].first;
            ++compared;
        }
        ++j;
    }
    EXPECT_GT(compared, 4);
    ResetProgramState(ResetKind::ProgramStart);
}
