// The shared list of calculation levels and the insertion of a level.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"

namespace {

class CalcLevelList : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        WallGeometry.PileTopLevel = 10;
        WallGeometry.PileLength = 10;
        WallGeometry.PileToeLevel = 0;
        WallGeometry.InitialWaterLevel = 0;
        ProjectHeader.SoilCount = 1;
        Soils[1].TopLevel = 10;
        Soils[1].BulkDensity = Soils[1].SaturatedDensity = 20;
        Soils[1].ActivePhi = Soils[1].PassivePhi = 30;
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    int count = 0;
    StageRecord& AddStage(int type, Single level, bool analyse = true) {
        StageRecord& s = Stages[++count];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Analyse = analyse ? kTrue : kFalse;
        ProjectHeader.StageCount = static_cast<Integer>(count);
        return s;
    }
    void Build() {
        MarkAnalysisStages();
        PrepareStages();
        ListAnalysedStages();
        CurrentStage = 0;
        FactorSoils();
        BuildCalcLevels();
    }
    std::vector<int> IndexesOf(Single z) const {
        std::vector<int> out;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (CalcLevels[i].Level == z) out.push_back(i);
        return out;
    }
};

TEST_F(CalcLevelList, RegularAndFineGridDownToFiveMetresBelowTheToe) {
    AddStage(15, 0);  // pile toe level stage: one toe for the only analysed stage
    Build();
    for (int i = 2; i <= CalcLevelCount; ++i) EXPECT_LE(CalcLevels[i].Level, CalcLevels[i - 1].Level);
    EXPECT_EQ(CalcLevels[1].Level, 10.0f);
    EXPECT_EQ(CalcLevels[0].Level, 10.0f);
    EXPECT_EQ(CalcLevels[CalcLevelCount].Level, -5.0f);
    for (int m = 10; m >= 0; --m) {
        auto idx = IndexesOf(static_cast<Single>(m));
        ASSERT_FALSE(idx.empty()) << m;
        EXPECT_EQ(CalcLevels[idx.front()].Kind, 0) << m;
    }
    for (Single q : {9.75f, 5.5f, 0.25f}) {
        auto idx = IndexesOf(q);
        ASSERT_EQ(idx.size(), 1u) << q;
        EXPECT_EQ(CalcLevels[idx[0]].Kind, 2) << q;
    }
    // Output levels: the whole metres 10 .. 0, never a fine level.
    std::vector<Single> out;
    for (int k = 1; k <= OutputLevelCount; ++k) out.push_back(CalcLevels[OutputLevels[k]].Level);
    EXPECT_EQ(out.front(), 10.0f);
    EXPECT_EQ(out.back(), 0.0f);
    for (Single v : out) EXPECT_EQ(v, std::floor(v));
    EXPECT_EQ(CalcLevels[ToeLevelIndex].Level, 0.0f);
}

TEST_F(CalcLevelList, DredgePropsAndDoubledSoilBoundaries) {
    ProjectHeader.SoilCount = 3;
    Soils[2] = Soils[1];
    Soils[2].TopLevel = 4;
    Soils[3] = Soils[1];
    Soils[3].TopLevel = -2;  // inside the 5 m below the toe
    AddStage(3, 6);           // dredge at 6 below a retained surface at 10
    AddStage(4, 8.5f, false); // prop at 8.5
    AddStage(3, 5);
    Build();
    EXPECT_EQ(IndexesOf(6.002f).size(), 1u);
    EXPECT_EQ(IndexesOf(6.0f).size(), 1u);
    EXPECT_EQ(IndexesOf(8.498f).size(), 1u);
    auto prop = IndexesOf(8.5f);
    ASSERT_EQ(prop.size(), 1u);
    EXPECT_EQ(CalcLevels[prop[0]].Kind, 0);  // the fine level met the prop level
    EXPECT_EQ(IndexesOf(4.0f).size(), 2u);
    // A boundary below the toe is doubled too, so the soil below it is the lower one.
    auto b = IndexesOf(-2.0f);
    ASSERT_EQ(b.size(), 2u);
    CurrentStageOrdinal = 1;
    CurrentStage = StageResults[1].StageNumber;
    AssignLevelSoils();
    EXPECT_EQ(LevelResults(b[0], 1).ActiveSoil, 2);
    EXPECT_EQ(LevelResults(b[1], 1).ActiveSoil, 3);
    EXPECT_EQ(LevelResults(CalcLevelCount, 1).ActiveSoil, 3);
    auto c = IndexesOf(4.0f);
    EXPECT_EQ(LevelResults(c[0], 1).PassiveSoil, 1);
    EXPECT_EQ(LevelResults(c[1], 1).PassiveSoil, 2);
    // Above the dredge the passive side has no soil.
    EXPECT_EQ(LevelResults(IndexesOf(6.002f)[0], 1).PassiveSoil, 0);
    EXPECT_EQ(LevelResults(IndexesOf(6.0f)[0], 1).PassiveSoil, 1);
}

TEST_F(CalcLevelList, EveryAnalysedStageToeAndTheLowestToeAreLevels) {
    StageRecord& t1 = AddStage(15, -0.7f);
    (void)t1;
    AddStage(3, 7);
    StageRecord& t2 = AddStage(15, -1.3f, false);  // a deeper toe in a stage not analysed
    (void)t2;
    AddStage(3, 6);
    StageRecord& t3 = AddStage(15, 0.4f);  // toe raised again: analysed
    (void)t3;
    Build();
    EXPECT_FALSE(IndexesOf(-0.7f).empty());
    EXPECT_FALSE(IndexesOf(0.4f).empty());
    EXPECT_EQ(LowestToeLevel, -1.3f);
    ASSERT_FALSE(IndexesOf(-1.3f).empty());
    EXPECT_EQ(CalcLevels[ToeLevelIndex].Level, -1.3f);
    EXPECT_EQ(CalcLevels[CalcLevelCount].Level, -6.3f);
}

class InsertLevelTest : public CalcLevelList {
protected:
    void SetUp() override {
        CalcLevelList::SetUp();
        AddStage(3, 6);
        AddStage(3, 5);
        AddStage(3, 4);
        Build();
        ASSERT_EQ(AnalysedStageCount, 3);
        // Fill every column with values that are linear in the level.
        for (int k = 1; k <= 3; ++k)
            for (int i = 1; i <= CalcLevelCount; ++i) {
                LevelResultRecord& r = LevelResults(i, k);
                const Single z = CalcLevels[i].Level;
                r.ActivePressure = 100 - 10 * z + k;
                r.NetPressure = 50 - 5 * z;
                r.SliceHeight = i < CalcLevelCount ? CalcLevels[i].Level - CalcLevels[i + 1].Level : 0;
                r.HorizontalLoad = 0;
            }
        for (int k = 1; k <= 5; ++k)
            for (int i = 1; i <= CalcLevelCount; ++i) WallMoments(i, k) = 2 * CalcLevels[i].Level + k;
        CurrentStageOrdinal = 2;
        CurrentStage = StageResults[2].StageNumber;
    }
};

TEST_F(InsertLevelTest, InterpolatesEveryColumnAndShiftsTheRowsBelow) {
    const int before = CalcLevelCount;
    const int at = IndexesOf(7.0f)[0];
    LevelResults(at + 1, 1).HorizontalLoad = 12;  // a load at the level below the new one
    const Single belowLevel = CalcLevels[at + 1].Level;
    InsertLevel = 6.9f;
    InsertCalcLevel();
    const int i = static_cast<int>(InsertLevel);
    EXPECT_EQ(CalcLevelCount, before + 1);
    EXPECT_EQ(i, at + 1);
    EXPECT_EQ(CalcLevels[i].Level, 6.9f);
    EXPECT_EQ(CalcLevels[i + 1].Level, belowLevel);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NEAR(LevelResults(i, k).ActivePressure, 100 - 69 + k, 1e-3);
        EXPECT_NEAR(LevelResults(i, k).SliceHeight + LevelResults(i - 1, k).SliceHeight, 0.25, 1e-5);
        EXPECT_NEAR(LevelResults(i - 1, k).NetForceRect, LevelResults(i - 1, k).NetPressure * 0.1, 1e-4);
    }
    for (int k = 1; k <= 5; ++k) EXPECT_NEAR(WallMoments(i, k), 2 * 6.9 + k, 1e-3);
    // The load stays at its own level and is not copied to the new one.
    EXPECT_EQ(LevelResults(i, 1).HorizontalLoad, 0);
    EXPECT_EQ(LevelResults(i + 1, 1).HorizontalLoad, 12);
    EXPECT_EQ(WallMoments.LastRow(), CalcLevelCount);
}

TEST_F(InsertLevelTest, OnlyTheLevelAboveDecides) {
    const int at = IndexesOf(7.0f)[0];
    const int before = CalcLevelCount;
    InsertLevel = 7.0005f;  // just above an existing level, far below the one above
    InsertCalcLevel();
    EXPECT_EQ(CalcLevelCount, before + 1);
    EXPECT_EQ(static_cast<int>(InsertLevel), at);
    InsertLevel = 6.9995f;  // just below an existing level: that level stands for it
    InsertCalcLevel();
    EXPECT_EQ(CalcLevelCount, before + 1);
    EXPECT_EQ(static_cast<int>(InsertLevel), at + 1);
    InsertLevel = 50;  // above the top
    InsertCalcLevel();
    EXPECT_EQ(static_cast<int>(InsertLevel), 1);
}

TEST_F(InsertLevelTest, ALevelBelowTheLastIsAppendedInOrder) {
    const int before = CalcLevelCount;
    InsertLevel = CalcLevels[before].Level - 1;
    InsertCalcLevel();
    EXPECT_EQ(CalcLevelCount, before + 1);
    EXPECT_EQ(static_cast<int>(InsertLevel), before + 1);
    EXPECT_LT(CalcLevels[before + 1].Level, CalcLevels[before].Level);
}

}  // namespace
