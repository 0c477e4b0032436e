// Which stages are analysed is decided in one place, from the options of the
// stage selection: the analysis runs the stages so marked, and the stage
// table shows the same marks as soon as they are set, so that a stage that
// drops out of the analysis never stays marked on the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/options_rules.h"
#include "analysis/programstate.h"
#include "analysis/stagemarks.h"
#include "input/stagegrid.h"
#include "marked_stages_wall.h"
#include "model/appstate.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "platform/testing/scripted.h"

namespace {

// The marks of stages 1..StageCount, one character each: A marked, - not.
std::string FlagMarks() {
    std::string s;
    for (int i = 1; i <= ProjectHeader.StageCount; ++i) s += IsSet(Stages[static_cast<std::size_t>(i)].Analyse) ? 'A' : '-';
    return s;
}

// The same read off the number column of the stage table's cells.
std::string TableMarks() {
    std::string s;
    for (int i = 1; i <= ProjectHeader.StageCount; ++i) {
        const std::string& t = StageGridCells[static_cast<std::size_t>(i)][sgcNumber].Text;
        s += !t.empty() && t[0] == 'A' ? 'A' : '-';
    }
    return s;
}

// One stage of each kind the options tell apart:
//   1 passive side excavation, 2 active water level, 3 line load (the stage
//   before a prop), 4 insert prop, 5 passive berm, 6 remove prop,
//   7 active side fill, 8 point load (the last stage).
TEST(StageMarks, EachOptionMarksItsOwnKindsOfStage) {
    ResetProgramState(ResetKind::ProgramStart);
    const int types[] = {3, 6, 16, 4, 12, 5, 9, 17};
    int n = 0;
    for (int t : types) {
        Stages[static_cast<std::size_t>(++n)] = StageRecord{};
        Stages[static_cast<std::size_t>(n)].Type = static_cast<Integer>(t);
    }
    ProjectHeader.StageCount = static_cast<Integer>(n);
    AnalysisOptions.StageSelection[0] = 0;

    struct Case {
        const char* what;
        Flag before, removal, dig, water, load, last;
        const char* marks;
    };
    const Case cases[] = {
        {"a new project's options", -1, -1, -1, -1, 0, -1, "AAA-AAAA"},
        {"excavation cleared, loads ticked", -1, -1, 0, -1, -1, -1, "-AA-AA-A"},
        {"water alone", -1, -1, 0, -1, 0, 0, "-AA-AA--"},
        {"loads alone", -1, -1, 0, 0, -1, 0, "--A-AA-A"},
        {"the final stage alone", -1, -1, 0, 0, 0, -1, "--A-AA-A"},
        {"the props' two options alone", -1, -1, 0, 0, 0, 0, "--A-AA--"},
        {"loads without the props' options", 0, 0, 0, 0, -1, 0, "--A-A--A"},
        {"nothing ticked: the berm", 0, 0, 0, 0, 0, 0, "----A---"},
    };
    for (const Case& c : cases) {
        auto& sel = AnalysisOptions.StageSelection;
        sel[1] = c.before, sel[2] = c.removal, sel[3] = c.dig, sel[4] = c.water, sel[5] = c.load, sel[6] = c.last;
        // Marks left by the case before are rewritten whatever they were.
        for (int i = 1; i <= n; ++i) Stages[static_cast<std::size_t>(i)].Analyse = ToFlag(i % 2 == 0);
        LoadStageGrid();
        EXPECT_EQ(FlagMarks(), c.marks) << c.what;
        EXPECT_EQ(TableMarks(), c.marks) << c.what;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The options' clicks re-run the analysis, which marks the stages afresh and
// tells the table: clearing "Excavation or fill" and ticking "Load
// application" leaves stages 1, 2 and 6 to analyse, and the table marks
// those and no others at once (it used to keep the marks of 4 and 5).
TEST(StageMarks, TheTableFollowsTheOptionsAsTheAnalysisRuns) {
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    MarkedStagesWall();
    int told = 0;
    StageMarksChanged() = [&told] {
        FollowStageMarks();
        ++told;
    };
    auto analysed = [] {
        std::vector<int> v;
        for (int k = 1; k <= AnalysedStageCount; ++k) v.push_back(StageResults[static_cast<std::size_t>(k)].StageNumber);
        return v;
    };
    LoadStageGrid();
    AnalyseWall();
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    EXPECT_EQ(analysed(), (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(TableMarks(), "AA-AAA");

    told = 0;
    AnalysisStageClick(3, false);
    EXPECT_GT(told, 0);
    EXPECT_EQ(analysed(), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(TableMarks(), "AA---A");
    AnalysisStageClick(5, true);
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    EXPECT_EQ(analysed(), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(TableMarks(), "AA---A");
    EXPECT_EQ(StageGridCells[4][sgcNumber].Text, "4");
    EXPECT_EQ(StageGridCells[6][sgcNumber].Text, "A    6");

    // Manual selection keeps the marks the table shows; back to automatic
    // they are the options' again.
    StageSelOptClick(true);
    EXPECT_EQ(analysed(), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(TableMarks(), "AA---A");
    AnalysisStageClick(3, true);
    StageSelOptClick(false);
    EXPECT_EQ(analysed(), (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(TableMarks(), "AA-AAA");

    StageMarksChanged() = nullptr;
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
