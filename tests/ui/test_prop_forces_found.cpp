// Props whose force the analysed stages did not find as a prop can carry,
// through both drivers: tarq-analyse (plain and --tied --frames) and
// tarq-print (--brief, and the envelope, tied wall and frame pages).
//
// A prop acts in a stage when it is in place there and at or above the
// stage's passive surface. A stage row shows a prop's force only where the
// prop acts, so that a printed 0.0 is a force found. A prop that acts in no
// analysed stage (never in place in one, or buried under the passive side
// wherever it is) and a prop that only pulls on the wall have no design
// force: their "Design" cell reads "N/A", their tie and frame are "Not
// designed" with the reason, and every driver exits 1. A pull on the wall is
// told with the prop's level, the stage and the force. Two props less than a
// slice apart are one support of the wall: each prints the force the pair
// carries, each is designed for it, and the pair is told once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/listtexts.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "one_sand_wall.h"
#include "platform/testing/scripted.h"
#include "print_driver_test.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Quote;

using shelltest::Words;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

struct Row {
    Integer type;
    Single level;
    bool analyse;
};

enum class Start { BracedCofferdam, OneSand };

// What the drivers must show of one prop.
struct PropWant {
    const char* level;       // as the heading prints it
    const char* notDesigned; // start of the reason it is not designed; "" when designed
};

// A stage row cell: blank, or a force (any number).
struct CellWant {
    int stage;
    int prop;
    bool blank;
};

struct Case {
    const char* what;
    Start start;
    std::vector<Row> rows;  // empty: the example's own table
    bool manual;            // manual stage selection (rows' marks), else automatic
    Single frame2Level;     // braced cofferdam: level of stage 5's frame (0: as shipped)
    std::vector<PropWant> props;
    std::vector<CellWant> cells;
    std::vector<std::pair<int, int>> tension;  // (prop, stage) of each pull told, in order
    int closeProps;                            // the stage from which the two props act as one support; 0 none
    std::vector<std::string> lines;            // other warning lines expected
    int status;
    bool continuousFrames = false;             // the wall runs on unhinged over its frames
};

class PropForcesFound : public PrintDriverTest {
protected:
    void SetUp() override { SetUpFolder("tarq-prop-forces-"); }
    void TearDown() override {
        PrintDriverTest::TearDown();
        ResetProgramState(ResetKind::ProgramStart);
    }

    static void SetStages(const std::vector<Row>& rows, bool manual) {
        AnalysisOptions.StageSelection[0] = manual ? kTrue : kFalse;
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

    std::string Build(const Case& c, int n) {
        ResetProgramState(ResetKind::ProgramStart);
        if (c.start == Start::BracedCofferdam) {
            EXPECT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", "braced-cofferdam.ryn"));
            if (c.frame2Level != 0) Stages[5].Level = c.frame2Level;
        } else {
            OneSandWall();
        }
        if (!c.rows.empty()) SetStages(c.rows, c.manual);
        if (c.continuousFrames) AnalysisOptions.PinnedFrames = kFalse;
        for (int f = 1; f <= kMaxProps; ++f) Props[f].PrintFrame = kTrue;
        TiedWallInput.PrintTiedWall = kTrue;
        const std::string file = (dir_ / ("case" + std::to_string(n) + ".ryn")).string();
        ProjectPath = file;
        EXPECT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        return file;
    }

    shelltest::Output Analyse(const std::string& file, const std::string& options) {
        return shelltest::RunAnalyse(dir_, Quote(file) + " " + options, shelltest::Stderr::Apart);
    }

    shelltest::Output Print(const std::string& file, const std::string& how, const std::string& sections = {}) {
        const std::string pdf = (dir_ / "out.pdf").string();
        fs::remove(pdf);
        shelltest::Output run = shelltest::Shell(Driver() + " " + Quote(file) + " " + how + " " + Quote(pdf) +
                                                     (sections.empty() ? "" : " --sections " + sections),
                                                 shelltest::Stderr::Apart);
        run.text = fs::exists(pdf)
                       ? shelltest::Shell("pdftotext -layout " + Quote(pdf) + " -", shelltest::Stderr::Discard).text
                       : std::string();
        return run;
    }

    platform::testing::ScriptedBackend quiet;
};

// The driver's stage row of `stage` (cells), or empty.
std::vector<std::string> StageRow(const std::vector<std::string>& lines, int stage) {
    for (const std::string& l : lines)
        if (l.rfind(std::to_string(stage) + "\t", 0) == 0) return shelltest::Cells(l);
    return {};
}

std::vector<std::string> DesignRow(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        if (l.rfind("Design\t", 0) == 0) return shelltest::Cells(l);
    return {};
}

std::string NotDesigned(const PropWant& p) {
    return std::string("Not designed: the prop at ") + p.level + " " + p.notDesigned;
}

TEST_F(PropForcesFound, NoTieOrFrameIsDesignedForAForceNoAnalysedStageGaveItsProp) {
    LoadCatalogues();
    const Case cases[] = {
        // Frame 2 put in at -1.0 beside frame 1 is lowered to -1.01: from
        // stage 7, where both act, the two are one support of the wall, and
        // each frame is given the force of the pair and designed for it.
        {"the braced cofferdam with frame 2 inserted at the level of frame 1",
         Start::BracedCofferdam,
         {},
         false,
         -1.0f,
         {{"-1.00", ""}, {"-1.01", ""}},
         {{1, 1, true}, {4, 2, true}, {7, 1, false}, {7, 2, false}},
         {},
         7,
         {},
         0},
        {"the sand wall with two props put in at -1.0 and dug to -6",
         Start::OneSand,
         {{stPassiveSideExcavation, -2, true},
          {stInsertProp, -1, false},
          {stInsertProp, -1, false},
          {stPassiveSideExcavation, -6, true}},
         true,
         0,
         {{"-1.00", ""}, {"-1.01", ""}},
         {{1, 1, true}, {1, 2, true}, {4, 1, false}, {4, 2, false}},
         {},
         4,
         {},
         0},
        // Props 0.05 m apart are one support as well, from the stage the
        // second goes in: neither pulls.
        {"a second prop 0.05 m below the first",
         Start::OneSand,
         {{stPassiveSideExcavation, -2, true},
          {stInsertProp, -1, true},
          {stPassiveSideExcavation, -3, true},
          {stInsertProp, -1.05f, true},
          {stPassiveSideExcavation, -6, true}},
         true,
         0,
         {{"-1.00", ""}, {"-1.05", ""}},
         {{1, 1, true}, {3, 2, true}, {4, 2, false}, {5, 2, false}},
         {},
         4,
         {},
         0},
        // Frames half a metre apart are two supports. A wall running on
        // over them unhinged holds the moment over the lower one (the 4.5 m
        // span dug to -6 below it) as a push on it and a pull on the upper
        // one. The upper prop pushes in stages 2 and 3, alone, and pulls in
        // stages 4 and 5: designed for the push, its largest pull told.
        {"a prop that pushes in one stage and pulls in a later one",
         Start::OneSand,
         {{stPassiveSideExcavation, -2, true},
          {stInsertProp, -1, true},
          {stPassiveSideExcavation, -3, true},
          {stInsertProp, -1.5f, true},
          {stPassiveSideExcavation, -6, true}},
         true,
         0,
         {{"-1.00", ""}, {"-1.50", ""}},
         {{1, 1, true}, {3, 2, true}, {4, 2, false}, {5, 1, false}, {5, 2, false}},
         {{1, 5}},
         0,
         {},
         0,
         true},
        // The same frames with the lower one put in first: the upper one
        // acts only in stage 4, where it pulls. It carries only tension and
        // has no design force.
        {"a prop that acts only where it pulls",
         Start::OneSand,
         {{stPassiveSideExcavation, -2, true},
          {stInsertProp, -1.5f, false},
          {stInsertProp, -1, false},
          {stPassiveSideExcavation, -6, true}},
         true,
         0,
         {{"-1.50", ""}, {"-1.00", "carries only tension"}},
         {{1, 1, true}, {1, 2, true}, {4, 1, false}, {4, 2, false}},
         {{2, 4}},
         0,
         {},
         1,
         true},
        // Automatic selection analyses stages 1 (before the prop goes in), 3
        // (the fill) and 4 (the removal, and the final stage). In stage 3 the
        // prop at -1.5 lies under the passive fill to 0.0, so it acts in
        // none of them.
        {"dug to -2, propped at -1.5, filled back to 0 in front, the prop removed",
         Start::OneSand,
         {{stPassiveSideExcavation, -2, false},
          {stInsertProp, -1.5f, false},
          {stPassiveSideFill, 0, false},
          {stRemoveProp, -1.5f, false}},
         false,
         0,
         {{"-1.50", "acts in no analysed stage: in stage 3 it lies below the passive surface at 0.00"}},
         {{1, 1, true}, {3, 1, true}, {4, 1, true}},
         {},
         0,
         {"The prop at -1.50 is in place in analysed stage 3 but below its passive surface (0.00), so it acts in no "
          "analysed stage: its force is not determined by the analysis, and no frame or tie is designed for it."},
         1},
        // The same with stage 2 analysed: the prop acts there and is designed
        // for that force; the buried stage and the one that removes it leave
        // it blank.
        {"the same with the stage that puts the prop in analysed",
         Start::OneSand,
         {{stPassiveSideExcavation, -2, true},
          {stInsertProp, -1.5f, true},
          {stPassiveSideFill, 0, true},
          {stRemoveProp, -1.5f, true}},
         true,
         0,
         {{"-1.50", ""}},
         {{1, 1, true}, {2, 1, false}, {3, 1, true}, {4, 1, true}},
         {},
         0,
         {},
         0},
        // The toe stands at -3 when the prop typed at -4 goes in, so the prop
        // is raised to -3; the removal typed at -4 follows it, and the
        // stages from the removal on leave it blank.
        {"a prop typed below the toe of its stage and removed at the level typed",
         Start::OneSand,
         {{stPileToeLevel, -3, false},
          {stInsertProp, -4, false},
          {stPileToeLevel, -12, false},
          {stPassiveSideExcavation, -5, true},
          {stRemoveProp, -4, true},
          {stPassiveWaterLevel, -30, true}},
         true,
         0,
         {{"-3.00", ""}},
         {{4, 1, false}, {5, 1, true}, {6, 1, true}},
         {},
         0,
         {"Frame in stage 2 is below the pile toe and its level has been adjusted",
          "Removal of prop in stage 5 has been moved with the frame of stage 2 to -3.00"},
         0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = Build(c, ++n);
        const shelltest::Output plain = Analyse(file, "");
        const shelltest::Output designed = Analyse(file, "--tied --frames");
        const std::vector<std::string> lines = shelltest::Lines(plain.text);

        // The same exit status everywhere.
        EXPECT_EQ(plain.status, c.status) << plain.err << plain.text;
        EXPECT_EQ(designed.status, c.status) << designed.err;

        // Stage cells: blank where the prop does not act, a force where it does.
        for (const CellWant& w : c.cells) {
            const std::vector<std::string> row = StageRow(lines, w.stage);
            ASSERT_GT(row.size(), std::size_t(4 + w.prop)) << "stage " << w.stage << "\n" << plain.text;
            const std::string& cell = row[std::size_t(4 + w.prop)];
            if (w.blank)
                EXPECT_EQ(cell, "") << "stage " << w.stage << " prop " << w.prop;
            else
                EXPECT_NE(cell, "") << "stage " << w.stage << " prop " << w.prop;
            EXPECT_NE(cell, "N/A") << "stage " << w.stage << " prop " << w.prop;
        }

        // Each pull: a force below rounding in its stage row, told with the
        // prop's level, that stage and that force.
        int pulls = 0;
        for (const std::string& l : lines) pulls += Contains(l, " pulls on the wall in stage ");
        EXPECT_EQ(pulls, static_cast<int>(c.tension.size())) << plain.text;
        for (const auto& [prop, stage] : c.tension) {
            const std::vector<std::string> row = StageRow(lines, stage);
            ASSERT_GT(row.size(), std::size_t(4 + prop));
            const std::string force = row[std::size_t(4 + prop)];
            ASSERT_FALSE(force.empty());
            EXPECT_EQ(force[0], '-') << force;
            EXPECT_NE(force, "-0.0");
            const std::string told = std::string("The prop at ") + c.props[std::size_t(prop - 1)].level +
                                     " pulls on the wall in stage " + std::to_string(stage) + " (" + force +
                                     " kN/m, a tension): a prop cannot hold it.";
            EXPECT_TRUE(HasLine(lines, told)) << told << "\n" << plain.text;
        }
        // Props less than a slice apart: told once, from the first stage in
        // which both act, and each printing the one force of the pair there.
        int asOne = 0;
        for (const std::string& l : lines) asOne += Contains(l, "less than 0.25 m apart: they act as one support");
        EXPECT_EQ(asOne, c.closeProps != 0 ? 1 : 0) << plain.text;
        if (c.closeProps != 0) {
            const std::string told = std::string("The props at ") + c.props[0].level + " and " + c.props[1].level +
                                     ", acting together from stage " + std::to_string(c.closeProps) +
                                     ", are less than 0.25 m apart: they act as one support, and each is given the "
                                     "force they carry together.";
            EXPECT_TRUE(HasLine(lines, told)) << told << "\n" << plain.text;
            const std::vector<std::string> row = StageRow(lines, c.closeProps);
            ASSERT_GT(row.size(), 6u) << plain.text;
            EXPECT_NE(row[5], "");
            EXPECT_EQ(row[5], row[6]) << plain.text;
        }
        // Stage levels corrected as the project is read are told with the
        // reader's messages, on standard error.
        for (const std::string& l : c.lines)
            EXPECT_TRUE(HasLine(lines, l) || Contains(plain.err, l + "\n")) << l << "\n" << plain.text << plain.err;

        // The "Design" row, the tie (prop 1) and each frame.
        const std::vector<std::string> design = DesignRow(lines);
        ASSERT_EQ(design.size(), 5 + c.props.size()) << plain.text;
        for (std::size_t p = 0; p < c.props.size(); ++p) {
            SCOPED_TRACE("prop " + std::to_string(p + 1));
            const PropWant& w = c.props[p];
            const std::string frame = "Frame " + std::to_string(p + 1) + "\n";
            const std::size_t at = designed.text.find(frame);
            ASSERT_NE(at, std::string::npos) << designed.text;
            const std::string next = designed.text.substr(at + frame.size(), designed.text.find('\n', at + frame.size()) - at - frame.size());
            if (*w.notDesigned == '\0') {
                EXPECT_NE(design[5 + p], "N/A");
                EXPECT_EQ(next.rfind("Member\t", 0), 0u) << next;
                continue;
            }
            EXPECT_EQ(design[5 + p], "N/A");
            EXPECT_EQ(next.rfind(NotDesigned(w), 0), 0u) << next;
            EXPECT_TRUE(Contains(designed.err, "frame " + std::to_string(p + 1) + " is not designed: the prop at " +
                                                   w.level + " " + w.notDesigned))
                << designed.err;
            EXPECT_TRUE(Contains(plain.err, "prop " + std::to_string(p + 1) + " has no design force"))
                << plain.err;
            if (p == 0) {
                EXPECT_FALSE(Contains(designed.text, "Tie load\t")) << designed.text;
                EXPECT_TRUE(Contains(designed.text, "Tied wall\n" + NotDesigned(w))) << designed.text;
            }
        }

        // The brief: the same "Design" cells and warnings, the same status.
        const shelltest::Output brief = Print(file, "--brief");
        EXPECT_EQ(brief.status, c.status) << brief.err;
        const std::string briefWords = Words(brief.text);
        const std::size_t designAt = briefWords.find(" Design ");
        ASSERT_NE(designAt, std::string::npos) << briefWords;
        int na = 0;
        for (const PropWant& w : c.props) na += *w.notDesigned != '\0';
        const std::string designWords = briefWords.substr(designAt, briefWords.find(" The ", designAt) - designAt);
        int briefNa = 0;
        for (std::size_t at = designWords.find("N/A"); at != std::string::npos; at = designWords.find("N/A", at + 1))
            ++briefNa;
        EXPECT_EQ(briefNa, na) << designWords;
        for (const auto& [prop, stage] : c.tension)
            EXPECT_TRUE(Contains(briefWords, std::string("The prop at ") + c.props[std::size_t(prop - 1)].level +
                                                 " pulls on the wall in stage " + std::to_string(stage)))
                << briefWords;
        // (The stage levels corrected when the project was read are told by
        // the analysis that read it, not by the one the brief prints.)
        for (const std::string& l : c.lines)
            if (!Contains(l, "pile toe") && !Contains(l, "has been moved")) {
                EXPECT_TRUE(Contains(briefWords, l)) << l << "\n" << briefWords;
            }

        // The pages: the envelope's prop forces, the tie and the frames.
        const shelltest::Output pages = Print(file, "--pdf", "envelope,tied-calc,cofferdam-check");
        EXPECT_EQ(pages.status, c.status) << pages.err;
        const std::string pageWords = Words(pages.text);
        for (std::size_t p = 0; p < c.props.size(); ++p) {
            const PropWant& w = c.props[p];
            const std::string notDesigned = "Frame " + std::to_string(p + 1) + " " + NotDesigned(w);
            EXPECT_EQ(Contains(pageWords, notDesigned), *w.notDesigned != '\0') << notDesigned << "\n" << pageWords;
        }
        // The envelope table prints a prop's force on its level's row: "N/A"
        // for a prop without a design force, never a clamped 0.
        for (const PropWant& w : c.props) {
            if (*w.notDesigned == '\0') continue;
            bool na = false;
            for (const std::string& l : shelltest::Lines(pages.text)) {
                const std::string row = Words(l);
                na |= row.rfind(std::string(w.level) + " ", 0) == 0 && row.size() > 4 &&
                      row.compare(row.size() - 4, 4, " N/A") == 0;
            }
            EXPECT_TRUE(na) << w.level << "\n" << pages.text;
        }
        if (*c.props[0].notDesigned != '\0')
            EXPECT_TRUE(Contains(pageWords, "Tied Wall Design " + NotDesigned(c.props[0]))) << pageWords;
        else
            EXPECT_FALSE(Contains(pageWords, "Tied Wall Design Not designed")) << pageWords;
    }
}

}  // namespace
