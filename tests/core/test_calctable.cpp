// The table of pressures and wall forces of the Wall Analysis tab: its rows,
// formats, markers and blanks, the stage chosen from the results grid, and
// the results brought up to date when the tab is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/calctable.h"
#include "core/test_options_fixture.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

using Row = std::vector<std::string>;

// Two analysed stages (numbers 2 and 4) over levels 0, -0.5, -1, -1.5, -2,
// -7 (the last 5 m below the lowest toe -2). Stage 2 has its toe at -1.
class CalcTable : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        AnalysedStageCount = 2;
        StageResults.assign(4, StageResultRecord{});
        StageResults[1].StageNumber = 2;
        StageResults[2].StageNumber = 4;
        Stages[2].ToeLevel = -1;
        Stages[4].ToeLevel = -2;
        const Single levels[] = {0, -0.5f, -1, -1.5f, -2, -7};
        CalcLevelCount = 6;
        CalcLevels.assign(7, CalcLevelRecord{});
        for (int i = 1; i <= 6; ++i) CalcLevels[i].Level = levels[i - 1];
        CalcLevels[0] = CalcLevels[1];
        OutputLevels = {0, 1, 3, 5};  // 0, -1, -2
        OutputLevelCount = 3;
        ToeLevelIndex = 5;
        LevelResults.Create(6, 2);
        WallMoments.Create(6, 4);
        WallShears.Create(6, 4);
        WallDeflections.Create(6, 4);
        DeflectionsValid = kTrue;
        TableStageOrdinal = 2;
        MarkResultsComputed(kWallResults);
    }
    void TearDown() override {
        EXPECT_TRUE(backend.Unmet().empty()) << ::testing::PrintToString(backend.Unmet());
        ResetProgramState(ResetKind::ProgramStart);
    }
};

TEST(FormatNumberSections, BackslashShowsTheNextCharacter) {
    EXPECT_EQ(FormatNumber(0, "#####0.0;-#####0.0;\\ "), " ");
    EXPECT_EQ(FormatNumber(-2.25, "#####0.0;-#####0.0;\\ "), "-2.3");
    EXPECT_EQ(FormatNumber(0.04, "#####0.0;-#####0.0;\\ "), "0.0");
    EXPECT_EQ(FormatNumber(-3, "####0.00;\\ ;\\ "), " ");
    EXPECT_EQ(FormatNumber(1.5, "####0.00;\\ ;\\ "), "1.50");
    EXPECT_EQ(FormatNumber(2, "\\#0"), "#2");
    EXPECT_EQ(FormatNumber(2, "0\\m"), "2m");
}

TEST_F(CalcTable, OneRowPerLevelInEachFormat) {
    LevelResultRecord& r = LevelResults(3, 2);  // level -1 of stage 4
    r.Marker = "t";
    r.ActiveEffectiveStress = 18.04f;
    r.ActivePressure = 0;
    r.ActiveWater = -2.25f;
    r.PassiveEffectiveStress = 125.43f;
    r.PassivePressure = 376.29f;
    r.PassiveWater = 10;
    r.NetPressure = 0;
    r.LevelFos = 1.5f;
    WallMoments(3, 2) = -12.36f;
    WallShears(3, 2) = 0;
    WallDeflections(3, 2) = 12.5f;
    EXPECT_EQ(CalcTableRowTexts(3),
              (Row{"t-1.00", "18.0", " ", "-2.3", "125.4", "376.3", "10.0", "0.0", "-12.4", "0.0", "13", "1.50"}));

    DeflectionsValid = kFalse;
    EXPECT_EQ(CalcTableColumnCount(), 11);
    const Row row = CalcTableRowTexts(3);
    ASSERT_EQ(row.size(), 11u);
    EXPECT_EQ(row[9], "0.0");
    EXPECT_EQ(row[10], "1.50");
    EXPECT_EQ(CalcTableHeadings().back(), "Stability FOS");
    EXPECT_EQ(CalcTableHeadings()[10], "Stability FOS");
    DeflectionsValid = kTrue;
    EXPECT_EQ(CalcTableHeadings()[10], "Deflect (mm)");
    EXPECT_EQ(CalcTableHeadings().size(), 12u);
}

TEST_F(CalcTable, ForcesAndDeflectionsAStageCouldNotHave) {
    StageResults[2].DeflectionsUndetermined = kTrue;
    Row row = CalcTableRowTexts(2);
    EXPECT_EQ(row[8], "0.0");
    EXPECT_EQ(row[10], "N/A");
    StageResults[2].ForcesUndetermined = kTrue;
    row = CalcTableRowTexts(2);
    EXPECT_EQ(row[8], "N/A");
    EXPECT_EQ(row[9], "N/A");
    EXPECT_EQ(row[10], "N/A");
    EXPECT_EQ(row[7], "0.0");  // the pressures stand
}

// The column shows a level's factor as the printed stage table does. A
// negative quotient of the level's moments is no factor: where the
// disturbing moment has turned back or is nil (the check's token 0.001
// kNm/m) nothing disturbs the wall, ">100.00"; where the restoring moment
// acts with the disturbing one nothing restores it, "0.00"; where the two
// agree in sign the factor was interpolated across a turn, and the level's
// own quotient is shown (30 / 12 = 2.50).
TEST_F(CalcTable, StabilityFactorTexts) {
    struct Case {
        Single fos, restoring, disturbing;
        const char* text;
    };
    const Case cases[] = {{kNotDetermined, 0, 0, "N/A"}, {250, 250, 1, ">100.00"},  {kNothingDisturbs, 5, 0, ">100.00"},
                          {100, 100, 1, "100.00"},       {1.5f, 15, 10, "1.50"},    {0.5f, 5, 10, "0.50"},
                          {0, 0, 0.001f, " "},           {-294.96f, 50, -0.1695f, ">100.00"},
                          {-5, -0.005f, 0.001f, ">100.00"}, {-2, -20, 10, "0.00"}, {-0.4f, 30, 12, "2.50"}};
    for (const Case& c : cases) {
        LevelResultRecord& r = LevelResults(2, 2);
        r.LevelFos = c.fos;
        r.RestoringMoment = c.restoring;
        r.DisturbingMoment = c.disturbing;
        EXPECT_EQ(CalcTableRowTexts(2).back(), c.text) << c.fos;
    }
}

TEST_F(CalcTable, RowsByDetailAndBlanksBelowTheStageToe) {
    EXPECT_EQ(CalcTableLevels(false), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(CalcTableLevels(true), (std::vector<int>{1, 2, 3, 4, 5}));
    // Stage 2 stops at -1: the rows of -1.5 and -2 stay blank.
    TableStageOrdinal = 1;
    EXPECT_EQ(CalcTableRowTexts(3)[0], "-1.00");
    EXPECT_EQ(CalcTableRowTexts(4), Row(12));
    EXPECT_EQ(CalcTableRowTexts(5), Row(12));
    EXPECT_EQ(CalcTableCaption(), "Table of pressures and wall forces for stage 2");
}

TEST_F(CalcTable, StageChosenFromTheResultsGrid) {
    const int gridRows = 4;  // heading, two stages, "Design"
    EXPECT_FALSE(ChooseTableStage(0, gridRows));   // heading
    EXPECT_FALSE(ChooseTableStage(3, gridRows));   // "Design"
    EXPECT_FALSE(ChooseTableStage(2, gridRows));   // already shown
    EXPECT_EQ(TableStageOrdinal, 2);
    EXPECT_TRUE(ChooseTableStage(1, gridRows));
    EXPECT_EQ(TableStageOrdinal, 1);
    EXPECT_EQ(CalcTableCaption(), "Table of pressures and wall forces for stage 2");
}

TEST_F(CalcTable, NoResultsNoRows) {
    AnalysedStageCount = 0;
    EXPECT_EQ(CalcTableCaption(), "Table of pressures and wall forces");
    EXPECT_TRUE(CalcTableLevels(false).empty());
    EXPECT_TRUE(CalcTableLevels(true).empty());
    EXPECT_EQ(CalcTableRowTexts(1), Row(12));
    // Arrays short of the stage's column are no results either.
    AnalysedStageCount = 2;
    WallMoments.Create(6, 1);
    EXPECT_FALSE(CalcTableHasResults());
    EXPECT_EQ(CalcTableRowTexts(1), Row(12));
}

TEST(WallAnalysisTab, ResultsBroughtUpToDateWhenShown) {
    platform::testing::ScriptedBackend backend;
    optionsfixture::MakeCantileverProject();
    AnalysisWarningLable = "old line\r";
    BringWallAnalysisUpToDate();
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_EQ(AnalysedStageCount, 1);
    EXPECT_EQ(TableStageOrdinal, 1);
    EXPECT_EQ(AnalysisWarningLable.find("old line"), std::string::npos);
    // The closing line once, however the analysis closed it.
    const std::string& box = AnalysisWarningLable;
    EXPECT_EQ(box.find("Analysis completed."), box.rfind("Analysis completed.")) << box;
    EXPECT_NE(box.find("Analysis completed."), std::string::npos) << box;
    EXPECT_EQ(CalcTableCaption(), "Table of pressures and wall forces for stage 1");
    // The 1 m rows (and the level just above the dredge) from the top of the
    // wall (0) to the toe (-15).
    const std::vector<int> rows = CalcTableLevels(false);
    ASSERT_GE(rows.size(), 16u);
    EXPECT_EQ(CalcTableRowTexts(rows.front())[0], "0.00");
    EXPECT_EQ(CalcTableRowTexts(rows.back())[0], "-15.00");
    // Rankine by hand at -3: active sigma'v 54, Ka sigma'v 18; no passive above the dredge.
    const Row r3 = CalcTableRowTexts(rows[3]);
    ASSERT_EQ(r3[0], "-3.00");
    EXPECT_EQ(r3[1], "54.0");
    EXPECT_EQ(r3[2], "18.0");
    EXPECT_EQ(r3[4], " ");
    EXPECT_EQ(r3[5], " ");

    // Shown again with fresh results: nothing re-run, nothing added.
    const std::string before = box;
    BringWallAnalysisUpToDate();
    EXPECT_EQ(box, before);

    // A project without soils cannot be analysed: no results, one closing line.
    ProjectHeader.SoilCount = 0;
    MarkResultsOutOfDate(kWallResults);
    BringWallAnalysisUpToDate();
    EXPECT_EQ(AnalysedStageCount, 0);
    EXPECT_NE(box.find("Unable to complete"), std::string::npos) << box;
    EXPECT_EQ(box.find("Unable to complete"), box.rfind("Unable to complete")) << box;
    EXPECT_EQ(CalcTableCaption(), "Table of pressures and wall forces");
    EXPECT_TRUE(CalcTableLevels(true).empty());
    EXPECT_TRUE(backend.Unmet().empty()) << ::testing::PrintToString(backend.Unmet());
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
