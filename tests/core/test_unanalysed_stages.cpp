// Results that stop short of the construction sequence: when the final stage
// is not analysed the analysis still completes with its numbers as they are,
// and its warnings say where the results end and which props no analysed
// stage holds; through the core and through the command-line driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "one_sand_wall.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

const char* const kFinalNotAnalysed =
    "Stage 5 (the final stage) is not analysed: the results cover the construction sequence up to stage 2 only.";
const char* const kPropNotAnalysed =
    "The prop at -1.00, inserted at stage 3 after the last analysed stage, is in no analysed stage: its force is "
    "not determined by the analysis, and no frame or tie is designed for it.";
const char* const kDeepestNotAnalysed =
    "Stage 5 (the lowest excavation on the passive side, to -6.00) is not analysed, nor is any stage at that level: "
    "the results do not cover the deepest excavation.";

// The lines of the warning box.
std::vector<std::string> BoxLines() {
    std::vector<std::string> lines;
    std::string line;
    for (char c : AnalysisWarningLable) {
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

int Count(const std::vector<std::string>& lines, const std::string& what) {
    int n = 0;
    for (const std::string& l : lines) n += l == what;
    return n;
}

class UnanalysedStages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LoadSheetPileCatalogue();
        LoadUCCatalogue();
        LoadUBCatalogue();
        LoadTubeCatalogue();
    }
    void SetUp() override { ResetProgramState(ResetKind::ProgramStart); }
    void TearDown() override {
        EXPECT_TRUE(script.Unmet().empty());
        ResetProgramState(ResetKind::ProgramStart);
    }
    static void OpenProppedClay() {
        ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "propped-clay.ryn"));
        ASSERT_EQ(ProjectHeader.StageCount, 5);
        ASSERT_EQ(AnalysisOptions.StageSelection[0], kTrue);  // manual selection
        ASSERT_EQ(Stages[3].Type, stInsertProp);
    }

    // A 12 m wall in one sand, water below the toe, manual selection with no
    // rule of its own: surcharge, dig to -2, prop at -1, dig to -6, prop at
    // -5, dig to -7; the stages in `marked` are analysed.
    static void BracedDig(const std::vector<int>& marked) {
        OneSandWall();
        AnalysisOptions.StageSelection[0] = kTrue;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = kFalse;
        const std::pair<Integer, Single> stages[] = {{stActiveSurcharge, 0}, {stPassiveSideExcavation, -2},
                                                     {stInsertProp, -1},     {stPassiveSideExcavation, -6},
                                                     {stInsertProp, -5},     {stPassiveSideExcavation, -7}};
        int n = 0;
        for (auto [type, level] : stages) {
            StageRecord& st = Stages[++n];
            st = StageRecord{};
            st.Type = type;
            st.Level = level;
        }
        Stages[1].Load = 10;
        ProjectHeader.StageCount = static_cast<Integer>(n);
        for (int k : marked) Stages[k].Analyse = kTrue;
    }

    platform::testing::ScriptedBackend script;
};

// The example with its last stage unmarked: only stage 2 is analysed. The
// analysis completes, the prop inserted at stage 3 carries nothing and its
// basic load is 0 -- results kept as they are -- and the box says the final
// stage and the dig to -6.00 are not analysed and names the prop, each once,
// before the closing line.
TEST_F(UnanalysedStages, ProppedClayWithoutItsFinalStageCompletesAndSaysWhereItEnds) {
    OpenProppedClay();
    ASSERT_EQ(AnalysedStageCount, 2);
    EXPECT_TRUE(WallResults.SequenceWarnings.empty());
    EXPECT_EQ(AnalysisWarningLable, "Analysis completed.");

    Stages[5].Analyse = kFalse;
    MarkProjectChanged();
    AnalyseWall();
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    ASSERT_EQ(AnalysedStageCount, 1);
    EXPECT_EQ(StageResults[1].StageNumber, 2);
    EXPECT_EQ(Stages[5].Analyse, kFalse) << "a warning, not a change of the marks";
    EXPECT_EQ(StageResults[2].PropForces[1], 0.0f);
    EXPECT_EQ(Props[1].BasicLoad, 0.0);

    const std::vector<std::string> lines = BoxLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Analysis completed.");
    EXPECT_EQ(Count(lines, kFinalNotAnalysed), 1) << AnalysisWarningLable;
    EXPECT_EQ(Count(lines, kPropNotAnalysed), 1) << AnalysisWarningLable;
    EXPECT_EQ(Count(lines, kDeepestNotAnalysed), 1) << AnalysisWarningLable;
    EXPECT_EQ(WallResults.SequenceWarnings,
              (std::vector<std::string>{kFinalNotAnalysed, kDeepestNotAnalysed, kPropNotAnalysed}));
    EXPECT_TRUE(script.Messages().empty()) << "warnings go to the box, not to message boxes";

    // Marked again, the warnings go with the next analysis.
    Stages[5].Analyse = kTrue;
    MarkProjectChanged();
    AnalyseWall();
    EXPECT_EQ(AnalysisWarningLable, "Analysis completed.");
    EXPECT_TRUE(WallResults.SequenceWarnings.empty());
}

// Where the results end, stage by stage: the final stage warned of when the
// last analysed stage comes before it, the dig to -7 (the deepest) when no
// analysed stage reaches it, and one line per prop inserted after the last
// analysed stage (none for a prop inserted at or before it), in prop order.
TEST_F(UnanalysedStages, OneWarningForTheFinalStageAndOnePerPropAfterTheLastAnalysedStage) {
    struct Case {
        const char* what;
        std::vector<int> marked;
        std::vector<std::string> want;
    };
    const std::string finalAfter4 =
        "Stage 6 (the final stage) is not analysed: the results cover the construction sequence up to stage 4 only.";
    const std::string finalAfter2 =
        "Stage 6 (the final stage) is not analysed: the results cover the construction sequence up to stage 2 only.";
    auto prop = [](const char* level, int stage) {
        return std::string("The prop at ") + level + ", inserted at stage " + std::to_string(stage) +
               " after the last analysed stage, is in no analysed stage: its force is not determined by the "
               "analysis, and no frame or tie is designed for it.";
    };
    const std::string deepest =
        "Stage 6 (the lowest excavation on the passive side, to -7.00) is not analysed, nor is any stage at that "
        "level: the results do not cover the deepest excavation.";
    const Case cases[] = {
        {"every dig analysed", {2, 4, 6}, {}},
        {"the final dig alone", {6}, {}},
        {"the last dig unmarked: the lower prop only", {2, 4}, {finalAfter4, deepest, prop("-5.00", 5)}},
        {"the first dig alone: both props", {2}, {finalAfter2, deepest, prop("-1.00", 3), prop("-5.00", 5)}},
        {"the prop stage itself analysed", {2, 3}, {
             "Stage 6 (the final stage) is not analysed: the results cover the construction sequence up to stage 3 "
             "only.",
             deepest, prop("-5.00", 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState(ResetKind::ProgramStart);
        BracedDig(c.marked);
        AnalyseWall();
        ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
        EXPECT_EQ(WallResults.SequenceWarnings, c.want);
        const std::vector<std::string> lines = BoxLines();
        for (const std::string& w : c.want) EXPECT_EQ(Count(lines, w), 1) << AnalysisWarningLable;
        EXPECT_EQ(lines.back(), "Analysis completed.");
        int notAnalysed = 0;
        for (const std::string& l : lines) notAnalysed += l.find("not analysed") != std::string::npos;
        // The final stage and the deepest dig, both the last stage here.
        EXPECT_EQ(notAnalysed, c.want.empty() ? 0 : 2) << AnalysisWarningLable;
    }
}

// Automatic selection with "Final stage" not ticked leaves a last load stage
// out as well: the same warning, and none once "Final stage" is ticked.
TEST_F(UnanalysedStages, AutomaticSelectionWithoutTheFinalStageIsWarnedOfToo) {
    BracedDig({});
    AnalysisOptions.StageSelection[0] = kFalse;
    AnalysisOptions.StageSelection[3] = kTrue;  // excavation or fill
    StageRecord& load = Stages[7];
    load.Type = stLineLoad;
    load.Level = 0;
    load.Load = 10;
    load.Offset = 1;
    ProjectHeader.StageCount = 7;
    AnalyseWall();
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    EXPECT_EQ(WallResults.SequenceWarnings,
              std::vector<std::string>{"Stage 7 (the final stage) is not analysed: the results cover the "
                                       "construction sequence up to stage 6 only."});
    AnalysisOptions.StageSelection[6] = kTrue;
    MarkProjectChanged();
    AnalyseWall();
    EXPECT_TRUE(WallResults.SequenceWarnings.empty()) << AnalysisWarningLable;
    EXPECT_EQ(AnalysisWarningLable.find("not analysed"), std::string::npos);
}

// The driver prints the two lines among the warning box's, after the
// results grid. The analysis completed, but the prop no analysed stage holds
// has no design force ("N/A" in the "Design" row), so the run is not a
// success: exit 1, as every driver gives for it. The example as shipped
// prints neither line and exits 0.
TEST_F(UnanalysedStages, TheDriverPrintsTheWarningsAndFailsForThePropNoneHolds) {
    if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver at " << shelltest::AnalyseTool();
    const fs::path dir = shelltest::FreshFolder("tarq-unanalysed");
    OpenProppedClay();
    Stages[5].Analyse = kFalse;
    ProjectPath = (dir / "clay-to-stage-2.ryn").string();
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);

    const shelltest::Output cut =
        shelltest::RunAnalyse(dir, shelltest::Quote((dir / "clay-to-stage-2.ryn").string()), shelltest::Stderr::Apart);
    EXPECT_EQ(cut.status, 1) << cut.err;
    EXPECT_NE(cut.err.find("prop 1 has no design force (\"N/A\"): the prop at -1.00 is in place in no analysed stage"),
              std::string::npos)
        << cut.err;
    const std::vector<std::string> lines = shelltest::Lines(cut.text);
    ASSERT_GE(lines.size(), 6u) << cut.text;
    EXPECT_EQ(shelltest::Cells(lines[1])[0], "2");
    EXPECT_EQ(shelltest::Cells(lines[2])[0], "Design");
    EXPECT_EQ(shelltest::Cells(lines[2]).back(), "N/A");  // the prop: nothing analysed holds it
    EXPECT_EQ(Count(lines, kFinalNotAnalysed), 1) << cut.text;
    EXPECT_EQ(Count(lines, kPropNotAnalysed), 1) << cut.text;
    EXPECT_EQ(lines.back(), "Analysis completed.");

    const shelltest::Output whole = shelltest::RunAnalyse(
        dir, shelltest::Quote(TARQ_SOURCE_DIR "/examples/propped-clay.ryn"), shelltest::Stderr::Apart);
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.text.find("not analysed"), std::string::npos) << whole.text;
    EXPECT_EQ(whole.text.find("after the last analysed stage"), std::string::npos) << whole.text;
    fs::remove_all(dir);
}

}  // namespace
