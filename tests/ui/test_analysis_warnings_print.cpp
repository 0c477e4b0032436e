// What the analysis warned of, and props no analysed stage holds, through
// build/tarq-print and read back with pdftotext: the report's "Wall
// analysis" page and the lines under the brief's results carry every line of
// the warning box (without its closing line) in the box's words and order;
// the brief's rows leave a prop blank where it is not in place and its
// "Design" row reads "N/A" for a prop no analysed stage holds; the tie and
// the frame of such a prop print why they are not designed, and the driver
// exits 1 naming them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/listtexts.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "print_driver_test.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Quote;

using shelltest::Words;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const char* const kFosBelow =
    "In one or more of the stages analysed the actual FOS on stability was less than the required value.";

class AnalysisWarningsPrint : public PrintDriverTest {
protected:
    void SetUp() override { SetUpFolder("tarq-warnings-print-"); }
    void TearDown() override {
        PrintDriverTest::TearDown();
        ResetProgramState(ResetKind::ProgramStart);
    }

    struct Printed {
        int status = -1;
        std::string text;  // the pages, pdftotext -layout
        std::string err;
    };
    // `how` is "--pdf" or "--brief"; `sections` for --pdf only.
    Printed Print(const std::string& project, const std::string& how, const std::string& sections = {}) {
        const std::string pdf = (dir_ / "out.pdf").string();
        fs::remove(pdf);
        Printed p;
        const shelltest::Output run = shelltest::Shell(
            Driver() + " " + Quote(project) + " " + how + " " + Quote(pdf) +
                (sections.empty() ? "" : " --sections " + sections),
            shelltest::Stderr::Apart);
        p.status = run.status;
        p.err = run.err;
        if (fs::exists(pdf))
            p.text = shelltest::Shell("pdftotext -layout " + Quote(pdf) + " -", shelltest::Stderr::Discard).text;
        return p;
    }

    platform::testing::ScriptedBackend quiet;
};

// The propped clay example under factors of the user's own, asking for a
// factor of 3 on stability (its design
// stage gives 2.25) with a partial factor of 1.2 on the passive soil: the
// box holds the two partial-factor lines, then the line on a factor below the
// required one. The report's "Wall analysis" page and the brief print the
// three, in that order; the report and the brief are still written (exit 0).
TEST_F(AnalysisWarningsPrint, TheReportAndTheBriefCarryTheWarningBoxInItsOrder) {
    LoadCatalogues();
    ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "propped-clay.ryn"));
    ProjectHeader.CodeOfPractice = 10;  // factors of the user's own, kept as written
    AnalysisOptions.RequiredFos = 3;
    AnalysisOptions.FactorPassiveSoil = 1.2f;
    MarkProjectChanged();
    AnalyseWall();
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    const std::vector<std::string> box = WallResults.Warnings;
    ASSERT_EQ(box.size(), 3u) << AnalysisWarningLable;
    EXPECT_EQ(box[0], "Partial factors have been applied in the analysis and deflections will not be shown.");
    EXPECT_EQ(box[2], kFosBelow);
    EXPECT_EQ(AnalysisWarningLable, box[0] + "\r" + box[1] + "\r" + box[2] + "\rAnalysis completed.");
    const std::string file = (dir_ / "fos.ryn").string();
    ProjectPath = file;
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);

    for (const char* how : {"--pdf", "--brief"}) {
        SCOPED_TRACE(how);
        const Printed printed = Print(file, how, std::string(how) == "--pdf" ? "table,envelope" : "");
        EXPECT_EQ(printed.status, 0) << printed.err;
        const std::string text = Words(printed.text);
        std::size_t at = std::string::npos;
        if (std::string(how) == "--pdf") {
            at = text.find("Wall analysis " + box[0]);
            ASSERT_NE(at, std::string::npos) << text;
            // Before the stage table it qualifies.
            EXPECT_LT(at, text.find("Tabular results from analysis of stage ref")) << text;
        } else {
            // Under the results, after the "Design" row.
            at = text.find("Design ");
            ASSERT_NE(at, std::string::npos) << text;
        }
        for (const std::string& line : box) {
            const std::size_t next = text.find(line, at);
            ASSERT_NE(next, std::string::npos) << line << "\n" << text;
            at = next + line.size();
        }
        EXPECT_FALSE(Contains(text, "Analysis completed.")) << "the closing line stays in the box";
    }

    // The example as shipped gives no warning: no such page, no lines.
    const Printed shipped = Print(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "--pdf", "table,envelope");
    EXPECT_EQ(shipped.status, 0) << shipped.err;
    EXPECT_FALSE(Contains(shipped.text, "Wall analysis")) << shipped.text;
}

// The braced cofferdam dug in six stages, its prop at -1.00 in place in
// stages 2 and 3 only, neither analysed: the brief leaves both prop cells of
// stage 1 blank (no prop is in yet), that prop's cells of stages 4 (which
// removes it) and 6 blank, prints "N/A" for it in the "Design" row and names
// it under the results, and exits 1 as the analysis driver does (a prop
// without a design force). The report's frame 1 and tied wall sections print
// why they are not designed, and the driver exits 1 naming them; frame 2 is
// designed.
TEST_F(AnalysisWarningsPrint, APropNoAnalysedStageHoldsIsBlankNotDesignedAndNamed) {
    LoadCatalogues();
    ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", "braced-cofferdam.ryn"));
    const std::pair<Integer, Single> rows[] = {{stPassiveSideExcavation, -1.5f}, {stInsertProp, -1},
                                               {stPassiveSideExcavation, -3},    {stRemoveProp, -1},
                                               {stInsertProp, -2},               {stPassiveSideExcavation, -4.5f}};
    for (int i = 1; i <= kMaxStages; ++i) Stages[i] = StageRecord{};
    int n = 0;
    for (auto [type, level] : rows) {
        Stages[++n].Type = type;
        Stages[n].Level = level;
    }
    Stages[1].Analyse = Stages[6].Analyse = kTrue;
    ProjectHeader.StageCount = 6;
    AnalysisOptions.StageSelection[0] = kTrue;
    for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = kFalse;
    for (int f = 1; f <= 2; ++f) Props[f].PrintFrame = kTrue;
    TiedWallInput.PrintTiedWall = kTrue;
    const std::string file = (dir_ / "six.ryn").string();
    ProjectPath = file;
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);

    const std::string notHeld = "Not designed: the prop at -1.00 is in place in no analysed stage";
    const Printed brief = Print(file, "--brief");
    EXPECT_EQ(brief.status, 1) << brief.err;
    EXPECT_TRUE(Contains(brief.err, "prop 1 has no design force (\"N/A\"): the prop at -1.00 is in place in no "
                                    "analysed stage"))
        << brief.err;
    const std::string text = Words(brief.text);
    // The rows, word by word, from the last heading ("kN/m" under the two
    // props) to the warning under them: stage ref., factor, toe, moment,
    // shear, then the props' cells that are not blank.
    const std::size_t results = text.find("Brief results");
    ASSERT_NE(results, std::string::npos) << text;
    const std::string table = text.substr(results);
    const std::string headings = "-1.00m -2.00m m kNm/m kN/m kN/m kN/m ";
    const std::size_t first = table.find(headings);
    const std::size_t end = table.find(" The prop at");
    ASSERT_NE(first, std::string::npos) << table;
    ASSERT_NE(end, std::string::npos) << table;
    std::vector<std::vector<std::string>> rows6;
    {
        std::istringstream in(table.substr(first + headings.size(), end - first - headings.size()));
        std::string word;
        while (in >> word) {
            if (word == "1" || word == "4" || word == "6" || word == "Design") rows6.emplace_back();
            ASSERT_FALSE(rows6.empty()) << table;
            rows6.back().push_back(word);
        }
    }
    ASSERT_EQ(rows6.size(), 4u) << table;  // stages 1, 4 (the removal, analysed by rule) and 6, and "Design"
    EXPECT_EQ(rows6[0].size(), 5u) << "stage 1: no prop in yet\n" << table;
    EXPECT_EQ(rows6[1].size(), 5u) << "stage 4: the prop at -1.00 removed, the one at -2.00 not in\n" << table;
    EXPECT_EQ(rows6[2].size(), 6u) << "stage 6: the prop at -2.00 only\n" << table;
    ASSERT_EQ(rows6[3].size(), 7u) << table;
    EXPECT_EQ(rows6[3][5], "N/A");
    EXPECT_NE(rows6[3][6], "N/A");
    EXPECT_NE(rows6[3][6], "0.0");
    EXPECT_TRUE(Contains(table, "The prop at -1.00, in place from stage 2 to stage 3, is in no analysed stage")) << table;

    const Printed pages = Print(file, "--pdf", "tied-all,cofferdam-all");
    EXPECT_EQ(pages.status, 1) << pages.err;
    EXPECT_TRUE(Contains(Words(pages.text), "Tied Wall Design " + notHeld)) << pages.text;
    EXPECT_TRUE(Contains(Words(pages.text), "Frame 1 " + notHeld)) << pages.text;
    EXPECT_TRUE(Contains(pages.err, "Tied Wall Design: " + notHeld)) << pages.err;
    EXPECT_TRUE(Contains(pages.err, "Frame 1: " + notHeld)) << pages.err;
    EXPECT_FALSE(Contains(pages.err, "Frame 2:")) << pages.err;
}

}  // namespace
