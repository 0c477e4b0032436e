// An earlier stage's deflections are its own whatever levels the stages
// after it put in the list, below the toe of the wall as well.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "one_sand_wall.h"
#include "platform/testing/scripted.h"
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

int LevelAt(Single z) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (std::fabs(CalcLevels[std::size_t(i)].Level - z) < 2e-3f) return i;
    return 0;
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
    const int toe = LevelAt(-12);
    ASSERT_NE(toe, 0);
    const Single atToe = WallDeflections(toe, 1);
    ASSERT_GT(std::fabs(atToe), 0.01f) << "the toe moves in stage 1";
    ASSERT_NE(LevelAt(-13.856f), 0) << "no level at the foot of stage 1's crack";
    EXPECT_EQ(WallDeflections(LevelAt(-13.856f), 1), 0);

    ProppedWallOnClay(true);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(StageResults[1].DeflectionsUndetermined)) << AnalysisWarningLable;
    const int foot = LevelAt(-12.356f);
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
