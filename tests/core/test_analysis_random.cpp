// Whole analyses of many generated projects: whatever the construction
// sequence, the analysis ends (completed or stopped with its message) with
// consistent results and never reads outside its tables.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

#ifndef RUNS
#define RUNS 300
#endif

namespace {

void RandomProject(std::mt19937& rng) {
    auto uni = [&](double a, double b) { return static_cast<Single>(std::uniform_real_distribution<double>(a, b)(rng)); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    SetProjectDefaults();
    AnalysisOptions.CiriaPressures = static_cast<Flag>(pick(0, 3) == 0 ? -1 : 0);
    AnalysisOptions.StabilityMethod = static_cast<Integer>(pick(1, 3));
    AnalysisOptions.EmbedmentFos = pick(0, 1) ? 1.0f : uni(1.0, 2.0);
    AnalysisOptions.LowPropMethod = static_cast<Flag>(pick(0, 1) ? -1 : 0);
    AnalysisOptions.StageSelection[0] = static_cast<Integer>(pick(0, 1) ? -1 : 0);
    ProjectHeader.CoefficientMethod = static_cast<Integer>(pick(0, 1));
    const Single top = uni(-2, 5);
    const Single length = uni(6, 30);
    WallGeometry.PileTopLevel = top;
    WallGeometry.PileLength = length;
    WallGeometry.PileToeLevel = top - length;
    WallGeometry.InitialWaterLevel = uni(top - length, top + 1);
    const int soils = pick(1, 6);
    ProjectHeader.SoilCount = static_cast<Integer>(soils);
    Single level = top + uni(-1, 1);
    for (int i = 1; i <= soils; ++i) {
        SoilRecord& s = Soils[i];
        s.TopLevel = level;
        level -= uni(0.5, 6);
        s.BulkDensity = uni(16, 20);
        s.SaturatedDensity = s.BulkDensity + uni(0, 2);
        s.ActivePhi = s.PassivePhi = uni(20, 38);
        s.ActiveWallFriction = s.PassiveWallFriction = uni(0, 0.67);
        s.ActiveCohesion = s.PassiveCohesion = pick(0, 2) ? 0.0f : uni(0, 60);
        s.ActiveCohesionIncrease = s.PassiveCohesionIncrease = pick(0, 3) ? 0.0f : uni(0, 3);
        s.YoungsModulus = uni(5000, 50000);
        s.YoungsModulusIncrease = uni(0, 5000);
        s.CiriaClass = static_cast<Integer>(std::array<int, 6>{11, 12, 13, 21, 22, 31}[pick(0, 5)]);
    }
    const int stages = pick(1, 20);
    Single dig = top;
    for (int i = 1; i <= stages; ++i) {
        StageRecord& s = Stages[i];
        s = StageRecord{};
        const int type = pick(1, 28);
        s.Type = static_cast<Integer>(type);
        s.Analyse = static_cast<Flag>(pick(0, 2) ? -1 : 0);
        switch (type) {
            case 3:
            case 12:
                dig -= uni(0.2, 3);
                s.Level = dig;
                break;
            case 4:
            case 5:
                s.Level = dig + uni(0.3, 1.5);
                break;
            default:
                s.Level = uni(top - length, top + 1);
                break;
        }
        s.Load = uni(0, 50);
        s.Offset = uni(0, 5);
        s.Width = uni(0.5, 3);
        s.Length = uni(0.5, 3);
        s.Height = uni(0.5, 3);
        s.Angle = uni(0, 45);
    }
    ProjectHeader.StageCount = static_cast<Integer>(stages);
    for (int p = 1; p <= 6; ++p) {
        WaterProfiles[p].ActiveLevels[1] = top;
        WaterProfiles[p].ActiveWaterLevels[1] = top - 1;
        WaterProfiles[p].ActiveLevels[2] = kProfileEnd;
        WaterProfiles[p].PassiveLevels[1] = kProfileEnd;
    }
}

TEST(AnalysisOfGeneratedProjects, EndsWithConsistentResults) {
    platform::testing::ScriptedBackend backend;
    std::mt19937 rng(20261214);
    int completed = 0;
    for (int run = 0; run < RUNS; ++run) {
        RandomProject(rng);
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
        EXPECT_EQ(ResultsStale, kFalse) << run;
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
    SetProjectDefaults();
    ClearAnalysisResults();
}

}  // namespace
