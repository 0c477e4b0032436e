// A water pressure profile bends the water pressure at each of its points
// and where its head runs out, the water surface in the ground: each is a
// level of the stages that use the profile. The forces take the pressures
// as straight between levels, so without those levels a level put in by a
// later stage or a load of nil changed the stage's results.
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
#include "platform/testing/scripted.h"
#include "stage_list.h"

namespace {

// The 12 m sand wall of 20 kN/m3 (saturated too) and 32 degrees, no partial
// factors, dug to -3.0, with water profile 1 in force on the active side:
// one point at the wall top with its water at -1.1, which holds below it, so
// that the water surface lies inside the slice from -1.0 to -1.25 of the
// project's 0.25 m grid; a load of 40 kN/m at the top pushes it over.
void ProfileWall(bool nilLoad) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 0;
    ApplyCodePresets();
    AnalysisOptionsRecord& o = AnalysisOptions;
    o.StageSelection[0] = kTrue;
    o.StabilityMethod = 1;
    o.FactorActiveSoil = o.FactorPassiveSoil = o.FactorActiveWater = o.FactorPassiveWater = 1;
    o.FactorSoilLoads = o.FactorWallLoads = 1;
    o.FactorTanPhi = o.FactorDrainedCohesion = o.FactorUndrainedCohesion = 1;
    OneSandWall();
    Soils[1].YoungsModulus = 20000;
    Soils[1].CiriaClass = 31;
    WaterProfileRecord& p = WaterProfiles[1];
    p.ActiveLevels.fill(kProfileEnd);
    p.PassiveLevels.fill(kProfileEnd);
    p.ActiveLevels[1] = 0;
    p.ActiveWaterLevels[1] = -1.1f;
    AppendStage(stWaterProfile1, 0, false);
    AppendStage(stPassiveSideExcavation, -3, false);
    // A load of nothing, not analysed, inside the slice that holds the
    // water surface.
    if (nilLoad) AppendStage(stHorizontalLoad, -1.05, false).Load = 0;
    AppendStage(stHorizontalLoad, 0).Load = 40;
}

class WaterProfileLevels : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
};

TEST_F(WaterProfileLevels, TheWaterSurfaceOfAProfileIsALevel) {
    // The water pressure is nil down to -1.1 and 10 kN/m2 per metre below:
    // over the slice from -1.0 to -1.25 it pushes 10 x 0.15^2 / 2 = 0.1125
    // kN/m, where the chord from 0 at -1.0 to 1.5 kN/m2 at -1.25 gave
    // 0.1875.
    ProfileWall(false);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const int w = LevelAt(-1.1f);
    ASSERT_GT(w, 0);
    EXPECT_NEAR(LevelResults(w, 1).ActiveWater, 0, 1e-3);
    EXPECT_NEAR(LevelResults(LevelAt(-1.25f), 1).ActiveWater, 1.5, 1e-3);
    // The effective stress bends there too: 22 kN/m2 at -1.1, then 10 per m.
    EXPECT_NEAR(LevelResults(w, 1).ActiveEffectiveStress, 22, 1e-3);
    EXPECT_NEAR(LevelResults(LevelAt(-1.25f), 1).ActiveEffectiveStress, 22 + 1.5, 1e-3);
}

TEST_F(WaterProfileLevels, ALevelPutInBesideTheWaterSurfaceChangesNoResult) {
    // Before the profile's levels the nil load at -1.05 moved the largest
    // moment and shear of the stage (a level in the slice that held the
    // water surface, so a shorter chord).
    ProfileWall(false);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord plain = StageResults[1];
    ASSERT_FALSE(IsSet(plain.ForcesUndetermined)) << AnalysisWarningLable;
    ProfileWall(true);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[1];
    EXPECT_NEAR(r.Fos, plain.Fos, 1e-5 * plain.Fos);
    EXPECT_NEAR(r.FosOneToeLevel, plain.FosOneToeLevel, 1e-4);
    EXPECT_NEAR(r.RequiredToeLevel, plain.RequiredToeLevel, 1e-4);
    EXPECT_NEAR(r.MaxMoment, plain.MaxMoment, 1e-5 * plain.MaxMoment);
    EXPECT_NEAR(r.MaxShear, plain.MaxShear, 1e-5 * plain.MaxShear);
}

}  // namespace
