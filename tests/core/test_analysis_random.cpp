// Whole analyses of many generated projects: whatever the construction
// sequence, the analysis ends (completed or stopped with its message) with
// consistent results and never reads outside its tables.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "random_wall.h"

#ifndef RUNS
#define RUNS 300
#endif

namespace {

TEST(AnalysisOfGeneratedProjects, EndsWithConsistentResults) {
    platform::testing::ScriptedBackend backend;
    std::mt19937 rng(20261214);
    int completed = 0;
    for (int run = 0; run < RUNS; ++run) {
        RandomWall(rng, RandomWallMix{});
        backend.Clear();
        ASSERT_NO_THROW(AnalyseWall()) << "project " << run;
        ASSERT_EQ(AnalysisRunning, kFalse);
        const int n = AnalysedStageCount;
        // A table index out of range inside the analysis ends it with the bare closing line.
        if (AnalysisWarningLable.find("Unable to complete wall analysis.") != std::string::npos) {
            EXPECT_NE(AnalysisWarningLable.find("No construction stages to analyse."), std::string::npos)
                << "project " << run << ": " << AnalysisWarningLable;
        }
        ASSERT_EQ(static_cast<int>(StageResults.size()) >= n + 2, true) << run;
        if (n == 0) continue;
        ++completed;
        EXPECT_TRUE(IsCurrent(kWallResults)) << run;
        ASSERT_GE(CalcLevelCount, 2) << run;
        ASSERT_EQ(static_cast<int>(CalcLevels.size()), CalcLevelCount + 1) << run;
        ASSERT_EQ(LevelResults.LastRow(), CalcLevelCount) << run;
        ASSERT_EQ(WallMoments.LastRow(), CalcLevelCount) << run;
        for (int i = 2; i <= CalcLevelCount; ++i) ASSERT_LE(CalcLevels[i].Level, CalcLevels[i - 1].Level) << run;
        for (int k = 1; k <= n; ++k)
            for (int i = 1; i <= CalcLevelCount; ++i) {
                const LevelResultRecord& r = LevelResults(i, k);
                ASSERT_EQ(r.ScaledLevel, 0) << run;
                ASSERT_GE(r.PassivePressure, 0) << "project " << run << " stage " << k << " level " << CalcLevels[i].Level;
                ASSERT_TRUE(std::isfinite(r.ActivePressure)) << run;
            }
        EXPECT_NE(AnalysisWarningLable.find("Analysis completed."), std::string::npos) << run;
        const StageResultRecord& d = StageResults[n + 1];
        EXPECT_GE(d.MaxMoment, 0);
        EXPECT_GE(d.MaxNetPressure, 0);
    }
    EXPECT_GT(completed, 50);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
