// Props whose force no analysed stage found, and excavations no analysed
// stage reaches, through the command-line driver. A prop is in place from
// its "Insert prop" stage up to the stage before its "Remove prop" stage;
// one in place in no analysed stage has no force: its tie and its frame are
// not designed (never designed for 0 kN), the "Design" row shows "N/A" for
// it, the warnings name it and the driver exits 1 naming what it could not
// design. A prop in place in an analysed stage is designed, whatever the
// force found there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "one_sand_wall.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    Integer type;
    Single level;
    bool analyse;
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

bool HasPart(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The "Design" row of the driver's results grid.
std::vector<std::string> DesignRow(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        if (l.rfind("Design\t", 0) == 0) return shelltest::Cells(l);
    return {};
}

// The lines from `from` up to (not including) the next line that starts
// with one of `ends`.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& from,
                                 const std::vector<std::string>& ends) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : lines) {
        if (in)
            for (const std::string& e : ends)
                if (l.rfind(e, 0) == 0) in = false;
        if (!in && l == from) {
            in = true;
            continue;
        }
        if (in) out.push_back(l);
    }
    return out;
}

std::string NotHeld(const char* level) {
    return std::string("Not designed: the prop at ") + level + " is in place in no analysed stage";
}

std::string PropWarning(const char* level, const std::string& where) {
    return std::string("The prop at ") + level + where +
           " is in no analysed stage: its force is not determined by the analysis, and no frame or tie is designed "
           "for it.";
}

class PropsNotHeld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LoadSheetPileCatalogue();
        LoadUCCatalogue();
        LoadUBCatalogue();
        LoadTubeCatalogue();
    }
    void SetUp() override {
        if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver at " << shelltest::AnalyseTool();
        dir = shelltest::FreshFolder(std::string("tarq-props-not-held-") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "TARQ" / "RYN");
        fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir / "TARQ" / "RYN" / "STEEL449.LIB");
        ResetProgramState(ResetKind::ProgramStart);
    }
    void TearDown() override {
        ResetProgramState(ResetKind::ProgramStart);
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // The stage table replaced by `rows`, chosen by hand.
    static void SetStages(const std::vector<Row>& rows) {
        AnalysisOptions.StageSelection[0] = kTrue;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = kFalse;
        for (int i = 1; i <= kMaxStages; ++i) Stages[i] = StageRecord{};
        int n = 0;
        for (const Row& r : rows) {
            StageRecord& s = Stages[++n];
            s.Type = r.type;
            s.Level = r.level;
            s.Analyse = r.analyse ? kTrue : kFalse;
        }
        ProjectHeader.StageCount = static_cast<Integer>(n);
    }

    // A bored pile wall, 12 m in one sand, whose one prop is its tie.
    static void TiedSandWall() {
        ProjectHeader.CodeOfPractice = 2;
        ApplyCodePresets();
        OneSandWall();
        DesignInput.WallType = 1;
        TiedWallInput.SpaceByModule = kFalse;
        TiedWallInput.TieSpacing = 2;
    }

    fs::path Write(const std::string& name) {
        ProjectPath = (dir / name).string();
        EXPECT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        return dir / name;
    }

    shelltest::Output Run(const fs::path& project, const std::string& options) {
        return shelltest::RunAnalyse(dir, shelltest::Quote(project.string()) + " " + options,
                                     shelltest::Stderr::Apart);
    }

    platform::testing::ScriptedBackend script;
    fs::path dir;
};

// The sequences of the table. Props named by the level the driver prints.
enum class Project { ProppedClay, BracedCofferdam, TiedSand };

struct Case {
    const char* what;
    Project project;
    std::vector<Row> rows;              // empty: the example's own table
    std::vector<int> unmark;            // stages of the example's table to unmark
    std::vector<std::string> notHeld;   // levels of the props no analysed stage holds, by prop number
    std::vector<std::string> warnings;  // lines of the prop warnings expected, in order
};

// Through `tarq-analyse --tied --frames`: a prop no analysed stage holds
// gets neither tie nor frame design, its "Design" cell reads "N/A", the
// warnings name it and the exit status is 1 with the section named on
// standard error; props held by an analysed stage are designed, a computed
// force of 0 included.
TEST_F(PropsNotHeld, NoTieOrFrameIsDesignedForAPropNoAnalysedStageHolds) {
    const Case cases[] = {
        {"the propped clay example without its final stage: the prop is inserted after stage 2",
         Project::ProppedClay,
         {},
         {5},
         {"-1.00"},
         {PropWarning("-1.00", ", inserted at stage 3 after the last analysed stage,")}},
        {"the braced cofferdam dug in six stages: the prop at -1.00 is in place in stages 2 and 3, neither analysed",
         Project::BracedCofferdam,
         {{stPassiveSideExcavation, -1.5f, true},
          {stInsertProp, -1, false},
          {stPassiveSideExcavation, -3, false},
          {stRemoveProp, -1, false},
          {stInsertProp, -2, false},
          {stPassiveSideExcavation, -4.5f, true}},
         {},
         {"-1.00", ""},
         {PropWarning("-1.00", ", in place from stage 2 to stage 3,")}},
        {"the same with stage 3 analysed: both props held",
         Project::BracedCofferdam,
         {{stPassiveSideExcavation, -1.5f, true},
          {stInsertProp, -1, false},
          {stPassiveSideExcavation, -3, true},
          {stRemoveProp, -1, false},
          {stInsertProp, -2, false},
          {stPassiveSideExcavation, -4.5f, true}},
         {},
         {"", ""},
         {}},
        {"a tied bored pile wall whose tie is removed before the one analysed stage",
         Project::TiedSand,
         {{stInsertProp, -1, false},
          {stPassiveSideExcavation, -3, false},
          {stRemoveProp, -1, false},
          {stPassiveSideExcavation, -5, true}},
         {},
         {"-1.00"},
         {PropWarning("-1.00", ", in place from stage 1 to stage 2,")}},
        // Dug to -2 first, so that the tie at -1 acts (a prop below the
        // passive surface would not).
        {"a tie in place in stage 2 only, which is analysed: designed for the force found there",
         Project::TiedSand,
         {{stPassiveSideExcavation, -2, false},
          {stInsertProp, -1, true},
          {stRemoveProp, -1, false},
          {stPassiveSideExcavation, -3, true}},
         {},
         {""},
         {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState(ResetKind::ProgramStart);
        switch (c.project) {
            case Project::ProppedClay:
                ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "propped-clay.ryn"));
                break;
            case Project::BracedCofferdam:
                ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", "braced-cofferdam.ryn"));
                break;
            case Project::TiedSand:
                TiedSandWall();
                break;
        }
        if (!c.rows.empty()) SetStages(c.rows);
        for (int s : c.unmark) Stages[s].Analyse = kFalse;
        const fs::path file = Write("case" + std::to_string(++n) + ".ryn");

        const shelltest::Output out = Run(file, "--tied --frames");
        const std::vector<std::string> lines = shelltest::Lines(out.text);
        bool anyNotHeld = false;
        for (const std::string& level : c.notHeld) anyNotHeld |= !level.empty();

        // The "Design" row: one cell per prop after the five fixed ones.
        const std::vector<std::string> design = DesignRow(lines);
        ASSERT_EQ(design.size(), 5 + c.notHeld.size()) << out.text;
        for (std::size_t p = 0; p < c.notHeld.size(); ++p) {
            SCOPED_TRACE("prop " + std::to_string(p + 1));
            if (c.notHeld[p].empty())
                EXPECT_NE(design[5 + p], "N/A");
            else
                EXPECT_EQ(design[5 + p], "N/A");
        }
        // Every stage row leaves such a prop blank, the stage that removes it included.
        for (std::size_t i = 1; i < lines.size() && lines[i].rfind("Design\t", 0) != 0; ++i) {
            const std::vector<std::string> cells = shelltest::Cells(lines[i]);
            for (std::size_t p = 0; p < c.notHeld.size() && 5 + p < cells.size(); ++p)
                if (!c.notHeld[p].empty()) { EXPECT_EQ(cells[5 + p], "") << lines[i]; }
        }
        for (const std::string& w : c.warnings) EXPECT_TRUE(Has(lines, w)) << w << "\n" << out.text;
        int propLines = 0;
        for (const std::string& l : lines) propLines += HasPart(l, "is in no analysed stage:");
        EXPECT_EQ(propLines, static_cast<int>(c.warnings.size())) << out.text;

        // The tie follows prop 1.
        const std::vector<std::string> tied = Section(lines, "Tied wall", {"Frame ", "Tied wall checks"});
        ASSERT_FALSE(tied.empty()) << out.text;
        if (!c.notHeld[0].empty()) {
            EXPECT_FALSE(HasPart(out.text, "Tie load\t")) << out.text;
            EXPECT_EQ(tied, std::vector<std::string>{NotHeld(c.notHeld[0].c_str())}) << out.text;
            EXPECT_FALSE(HasPart(out.text, "Tied wall checks")) << out.text;
            EXPECT_TRUE(HasPart(out.err, "the tied wall is not designed: the prop at " + c.notHeld[0] +
                                             " is in place in no analysed stage"))
                << out.err;
        } else {
            EXPECT_TRUE(HasPart(out.text, "Tied wall checks")) << out.text;
            EXPECT_EQ(tied[0].rfind("Design stage\t", 0), 0u) << out.text;
        }
        // Each frame follows its own prop.
        for (std::size_t p = 0; p < c.notHeld.size(); ++p) {
            const std::string frame = "Frame " + std::to_string(p + 1);
            SCOPED_TRACE(frame);
            const std::vector<std::string> block = Section(lines, frame, {"Frame ", "Slip circles"});
            ASSERT_FALSE(block.empty()) << out.text;
            if (c.notHeld[p].empty()) {
                EXPECT_EQ(block[0].rfind("Member\t", 0), 0u) << out.text;
            } else {
                EXPECT_EQ(block, std::vector<std::string>{NotHeld(c.notHeld[p].c_str())}) << out.text;
                EXPECT_TRUE(HasPart(out.err, "frame " + std::to_string(p + 1) + " is not designed: the prop at " +
                                                 c.notHeld[p] + " is in place in no analysed stage"))
                    << out.err;
            }
        }
        if (anyNotHeld) {
            EXPECT_EQ(out.status, 1) << out.err;
        } else if (c.project == Project::TiedSand) {
            EXPECT_EQ(out.status, 0) << out.err;
        }
    }
}

// A prop in place in an analysed stage but buried there is not in the wall
// model, so the 0 it shows is no force found, and nothing is designed for
// it. The tie at -1 of the 12 m sand wall is inserted before any dig and
// stage 1, with the ground level at 0 on both sides, is analysed: the tie
// lies below the passive surface at 0. Nothing disturbs the wall (Ka < Kp at
// every depth: FOS ">100.00", no moment, no shear), and the tie's cell is
// blank in stage 1, in stage 2 that removes it and in the dig after; its
// "Design" cell reads "N/A", the tie is not designed and the driver exits 1.
TEST_F(PropsNotHeld, APropBuriedInTheAnalysedStageItIsInPlaceInIsNotDesignedForItsZero) {
    TiedSandWall();
    SetStages({{stInsertProp, -1, true}, {stRemoveProp, -1, false}, {stPassiveSideExcavation, -3, true}});
    const fs::path file = Write("zero.ryn");
    const shelltest::Output out = Run(file, "--tied");
    const std::vector<std::string> lines = shelltest::Lines(out.text);
    ASSERT_GE(lines.size(), 5u) << out.text;
    EXPECT_EQ(shelltest::Cells(lines[1]), (std::vector<std::string>{"1", ">100.00", "0.00", "0.0", "0.0", ""}));
    EXPECT_EQ(DesignRow(lines).back(), "N/A");
    EXPECT_EQ(shelltest::Cells(lines[2])[0], "2");
    EXPECT_EQ(shelltest::Cells(lines[2]).back(), "") << lines[2];
    EXPECT_EQ(shelltest::Cells(lines[3])[0], "3");
    EXPECT_EQ(shelltest::Cells(lines[3]).back(), "") << lines[3];
    EXPECT_EQ(out.status, 1) << out.err;
    EXPECT_FALSE(HasPart(out.text, "Tie load\t")) << out.text;
    EXPECT_TRUE(HasPart(out.text, "Not designed: the prop at -1.00 acts in no analysed stage: in stage 1 it lies "
                                  "below the passive surface at 0.00"))
        << out.text;
    EXPECT_TRUE(Has(lines, "The prop at -1.00 is in place in analysed stage 1 but below its passive surface (0.00), "
                           "so it acts in no analysed stage: its force is not determined by the analysis, and no "
                           "frame or tie is designed for it."))
        << out.text;
}

// The deepest excavation not analysed: a braced dig to -1.5 (analysed),
// propped at -1, dug to -6 (not analysed) and filled back to -3 (analysed)
// is warned of, naming stage 3 and -6.00; with stage 3 analysed, nothing is
// said. An active side lowered to -0.5 only in a stage not analysed, then
// filled back, is warned of the same way.
TEST_F(PropsNotHeld, TheDeepestExcavationNoAnalysedStageReachesIsWarnedOf) {
    const std::string passive =
        "Stage 3 (the lowest excavation on the passive side, to -6.00) is not analysed, nor is any stage at that "
        "level: the results do not cover the deepest excavation.";
    const std::string active =
        "Stage 2 (the lowest excavation on the active side, to -0.50) is not analysed, nor is any stage at that "
        "level: the results do not cover the deepest excavation.";
    struct DigCase {
        const char* what;
        std::vector<Row> rows;
        std::vector<std::string> want;
        int status = 0;
    };
    const DigCase cases[] = {
        {"the dig to -6 not analysed",
         {{stPassiveSideExcavation, -1.5f, true},
          {stInsertProp, -1, false},
          {stPassiveSideExcavation, -6, false},
          {stPassiveSideFill, -3, true}},
         {passive}},
        {"the dig to -6 analysed",
         {{stPassiveSideExcavation, -1.5f, true},
          {stInsertProp, -1, false},
          {stPassiveSideExcavation, -6, true},
          {stPassiveSideFill, -3, true}},
         {}},
        {"the prop stage after the dig analysed, at -6 still",
         {{stPassiveSideExcavation, -1.5f, true},
          {stPassiveSideExcavation, -6, false},
          {stInsertProp, -1, true},
          {stPassiveSideFill, -3, true}},
         {},
         // Stage 2 stands as a cantilever dug to -6 with an FOS below 1: no
         // level of equilibrium, so its wall forces are not determined and
         // the driver says so by its status.
         1},
        {"the active side lowered and filled back, neither analysed at -0.5",
         {{stPassiveSideExcavation, -1.5f, true},
          {stActiveSideExcavation, -0.5f, false},
          {stActiveSideFill, 0, true}},
         {active}},
    };
    int n = 0;
    for (const DigCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState(ResetKind::ProgramStart);
        OneSandWall();
        SetStages(c.rows);
        const fs::path file = Write("dig" + std::to_string(++n) + ".ryn");
        const shelltest::Output out = Run(file, "");
        EXPECT_EQ(out.status, c.status) << out.err << out.text;
        const std::vector<std::string> lines = shelltest::Lines(out.text);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Analysis completed.");
        for (const std::string& w : c.want) EXPECT_TRUE(Has(lines, w)) << w << "\n" << out.text;
        int notAnalysed = 0;
        for (const std::string& l : lines) notAnalysed += HasPart(l, "not analysed");
        EXPECT_EQ(notAnalysed, static_cast<int>(c.want.size())) << out.text;
    }
}

}  // namespace
