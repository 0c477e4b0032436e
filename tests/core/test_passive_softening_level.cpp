// The passive cohesion grows from nil at the dredge to its full value the
// softening depth below, and holds there: the passive pressure bends at that
// depth. The forces take the pressure as straight between levels, so the
// bend has a level of its own, and the answer is that of the bend itself,
// whatever other levels fall around it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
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

// A 12 m wall from level 0 in undrained clay (phi 0, cu 100, 20 kN/m3, no
// adhesion, so Kp = 1 and Kpc = 2 sqrt(1 x (1 + 0)) = 2), dry, gross
// passive, no partial factors, passive softening over 0.6 m, dug to -3.0
// and then pushed by a horizontal load of 150 kN/m at the top. In front of
// the wall, z below the dredge:
//   p = 20 z + 2 x 100 x z / 0.6 = 353.33 z   for z <= 0.6,
//   p = 20 z + 200                            below.
// Behind it the clay stands unsupported (20 z - 200 < 0): only the minimum
// fluid pressure of 5 z acts there.
void SoftenedClayWallDugTo3(double spacing, bool nilLoad) {
    SoftenedClayWall(100, 0, 0.6f);
    if (spacing > 0) AnalysisOptions.LevelSpacing = AnalysisOptions.FineLevelSpacing = static_cast<Single>(spacing);
    AppendStage(stPassiveSideExcavation, -3, false);
    // A load of nothing, not analysed, whose level falls inside the slice
    // from -3.5 to -3.75 that holds the bend at -3.6.
    if (nilLoad) AppendStage(stHorizontalLoad, -3.55, false).Load = 0;
    AppendStage(stHorizontalLoad, 0).Load = 150;
}

class PassiveSoftening : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
};

TEST_F(PassiveSoftening, TheBendOfTheRampIsALevelAndTheForcesAreThoseOfTheRamp) {
    // Over the softened 0.6 m: 20 x 0.6^2 / 2 + 200 x 0.6 / 2 = 3.6 + 60 =
    // 63.6 kN/m; from 0.6 to 1.0 m down: 10 (1.0^2 - 0.6^2) + 200 x 0.4 =
    // 6.4 + 80 = 86.4 kN/m. Taken as a chord over the slice from -3.5 to
    // -3.75 (176.67 to 215 kN/m2), that slice held 48.96 kN/m in place of
    // 19.43 + 32.03 = 51.46: 2.5 kN/m of the passive resistance lost.
    struct Case {
        double spacing;  // 0: the 1 m and 0.25 m grid of the project
        bool nilLoad;
    } cases[] = {{0, false}, {0, true}, {0.1, false}, {0.05, true}};
    for (const Case& c : cases) {
        const std::string what = "grid " + std::to_string(c.spacing) + (c.nilLoad ? ", nil load at -3.55" : "");
        SoftenedClayWallDugTo3(c.spacing, c.nilLoad);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << what << AnalysisWarningLable;
        EXPECT_FLOAT_EQ(FactoredSoils[1].Kp, 1) << what;
        EXPECT_FLOAT_EQ(FactoredSoils[1].Kpc, 2) << what;
        ASSERT_GT(LevelAt(-3.6f), 0) << what;
        EXPECT_NEAR(LevelResults(LevelAt(-3.6f), 1).PassivePressure, 20 * 0.6 + 200, 1e-3) << what;
        EXPECT_NEAR(RestoringForce(-3, -3.6f), 63.6, 1e-3) << what;
        EXPECT_NEAR(RestoringForce(-3.6f, -4), 86.4, 1e-3) << what;
    }
}

TEST_F(PassiveSoftening, ALevelPutInBesideTheBendChangesNoResult) {
    // The stage's row with and without a load of nothing at -3.55, and on a
    // grid of 5 cm. With the bend taken as a chord over the slice from -3.5
    // to -3.75 the row read factor 2.5950, level of factor 1 -6.5683,
    // 603.2 kNm/m and 520.6 kN/m; with the nil load's level in that slice
    // 2.5955, -6.5671, 602.4 and 521.6; on the 5 cm grid 2.5961, -6.5659,
    // 601.7 and 522.6, which the row now reads on every grid.
    SoftenedClayWallDugTo3(0, false);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord plain = StageResults[1];
    ASSERT_FALSE(IsSet(plain.ForcesUndetermined)) << AnalysisWarningLable;
    for (const double spacing : {0.0, 0.05}) {
        SoftenedClayWallDugTo3(spacing, spacing == 0);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[1];
        const double tight = spacing == 0 ? 1e-5 : 1e-3;
        EXPECT_NEAR(r.Fos, plain.Fos, tight * plain.Fos) << spacing;
        EXPECT_NEAR(r.FosOneToeLevel, plain.FosOneToeLevel, spacing == 0 ? 1e-4 : 2e-3) << spacing;
        EXPECT_NEAR(r.RequiredToeLevel, plain.RequiredToeLevel, spacing == 0 ? 1e-4 : 2e-3) << spacing;
        EXPECT_NEAR(r.MaxMoment, plain.MaxMoment, tight * plain.MaxMoment) << spacing;
        EXPECT_NEAR(r.MaxShear, plain.MaxShear, tight * plain.MaxShear) << spacing;
    }
}

}  // namespace
