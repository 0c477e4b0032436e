// What build/tarq-print says on standard error: for every section whose
// calculation failed, the reason its page prints; for a brief printout
// without results, that it was printed without them and why; and every
// line once in a run, a tied wall whose anchor length the design amends
// included.
//
// The failing project is the propped clay example with the pile toe and
// every stage's toe raised to -6.0 m: the wall is too short for a factor of
// safety of 1, so the wall analysis fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "print_driver_test.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Quote;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The lines of standard error that the program wrote (Qt's own notice of
// its runtime folder left out), each with how often it came.
std::map<std::string, int> LineCounts(const std::string& err) {
    std::map<std::string, int> n;
    for (const std::string& line : shelltest::Lines(err))
        if (!line.empty() && !Contains(line, "XDG_RUNTIME_DIR")) ++n[line];
    return n;
}

std::string Repeated(const std::map<std::string, int>& counts) {
    std::string out;
    for (const auto& [line, n] : counts)
        if (n > 1) out += std::to_string(n) + " x " + line + "\n";
    return out;
}

class TarqPrintStderr : public PrintDriverTest {
protected:
    void SetUp() override {
        SetUpFolder("tarq-print-stderr-");
        if (IsSkipped()) return;

        platform::testing::ScriptedBackend backend;
        LoadCatalogues();
        ASSERT_NO_FATAL_FAILURE(WriteShortClay(ShortClay()));
        // The propped clay wall tied back to an anchor wall of sheet piles in
        // blocks 7.3 m long, which no whole number of piles makes: the
        // design amends the length.
        ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "propped-clay.ryn"));
        TiedWallInput.AnchorType = 1;
        TiedWallInput.ContinuousAnchor = kFalse;
        TiedWallInput.BlockLength = 7.3f;
        TiedWallInput.TiesPerBlock = 2;
        ProjectPath = TiedBlocks();
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }

    std::string ShortClay() const { return (dir_ / "short-clay.ryn").string(); }
    std::string TiedBlocks() const { return (dir_ / "tied-blocks.ryn").string(); }
    static std::string Example(const char* name) { return std::string(TARQ_SOURCE_DIR "/examples/") + name; }

    shelltest::Output Print(const std::string& args) const {
        return shelltest::Shell(Driver() + " " + args,
                                shelltest::Stderr::Apart);
    }
    std::string Text(const std::string& pdf) const {
        return shelltest::Shell("pdftotext -layout " + Quote(pdf) + " -", shelltest::Stderr::Discard).text;
    }
};

const char* const kAllSections = "input,diagram,table,graphs,envelope,design,slip-all,tied-all,cofferdam-all";

// The page's own wording of the failed analysis: its one warning.
const char* const kNoSolution = "In construction stage 5 no solution found for stability check (FOS=1).";
const char* const kAnalysisFailed = "Not designed: the wall analysis failed";

// The lines of a page text without their leading and trailing blanks, blank
// lines left out.
std::vector<std::string> TrimmedLines(const std::string& text) {
    std::vector<std::string> out;
    for (std::string line : shelltest::Lines(text)) {
        const std::size_t a = line.find_first_not_of(' ');
        if (a == std::string::npos) continue;
        line = line.substr(a, line.find_last_not_of(' ') - a + 1);
        out.push_back(line);
    }
    return out;
}

// Every section of a failed analysis: standard error names each section
// that printed why it could not be designed, with the reason its page
// prints under its title, and never a reason the page does not give.
TEST_F(TarqPrintStderr, FailedAnalysisGivesEachSectionTheReasonItsPagePrints) {
    const std::string pdf = (dir_ / "report.pdf").string();
    const shelltest::Output r =
        Print(Quote(ShortClay()) + " --pdf " + Quote(pdf) + " --sections " + kAllSections + " --stages all");
    EXPECT_EQ(r.status, 1) << r.err;
    ASSERT_TRUE(fs::exists(pdf)) << r.err;
    const std::vector<std::string> err = shelltest::Lines(r.err);
    const std::vector<std::string> page = TrimmedLines(Text(pdf));
    // The analysis fails, so the stage pages, the wall design, the slip
    // circles, the tied wall and the cofferdam frames each print why.
    const std::pair<const char*, const char*> sections[] = {
        {"Wall analysis", kNoSolution},
        {"Structural design of wall", kAnalysisFailed},
        {"Slip circle analysis", kAnalysisFailed},
        {"Tied Wall Design", kAnalysisFailed},
        {"Cofferdam frame design", kAnalysisFailed},
    };
    const auto head = std::find(err.begin(), err.end(),
                                "tarq-print: 5 section(s) of " + pdf + " could not be designed:");
    ASSERT_NE(head, err.end()) << r.err;
    ASSERT_GE(err.end() - head, 6) << r.err;
    for (std::size_t k = 0; k < std::size(sections); ++k) {
        const auto& [title, reason] = sections[k];
        SCOPED_TRACE(title);
        EXPECT_EQ(head[static_cast<long>(k) + 1], std::string("  ") + title + ": " + reason) << r.err;
        // The page: the title, and the reason on the line under it.
        bool printed = false;
        for (std::size_t l = 0; l + 1 < page.size(); ++l)
            printed = printed || (page[l] == title && page[l + 1] == reason);
        EXPECT_TRUE(printed) << Text(pdf);
    }
    // No circle was tried: the search has no reason of its own to give.
    EXPECT_FALSE(Contains(r.err, "No valid slip circle")) << r.err;
}

// The brief printout of a failed analysis is written, with the analysis'
// reason in place of the results, and standard error says it was printed
// without its results and why; the driver exits 1.
TEST_F(TarqPrintStderr, BriefOfAFailedAnalysisSaysItWasPrintedWithoutResultsAndWhy) {
    const std::string pdf = (dir_ / "brief.pdf").string();
    const shelltest::Output r = Print(Quote(ShortClay()) + " --brief " + Quote(pdf));
    EXPECT_EQ(r.status, 1) << r.err;
    ASSERT_TRUE(fs::exists(pdf)) << r.err;
    const std::vector<std::string> err = shelltest::Lines(r.err);
    const auto head = std::find(err.begin(), err.end(), "tarq-print: " + pdf + " was printed without its brief results:");
    ASSERT_NE(head, err.end()) << r.err;
    ASSERT_NE(head + 1, err.end()) << r.err;
    EXPECT_EQ(head[1], std::string("  ") + kNoSolution) << r.err;
    EXPECT_FALSE(Contains(r.err, "could not be printed")) << r.err;
    const std::vector<std::string> page = TrimmedLines(Text(pdf));
    const auto results = std::find(page.begin(), page.end(), "Brief results");
    ASSERT_NE(results, page.end()) << Text(pdf);
    ASSERT_NE(results + 1, page.end());
    EXPECT_EQ(results[1], kNoSolution);
}

// One run of every output the driver forms, for the examples, the failed
// analysis and a tied wall whose anchor blocks the design amends twice
// (to whole piles, then once more after the block is cut to the ties'
// reach): every line of standard error is given once.
TEST_F(TarqPrintStderr, EveryLineOnceInARun) {
    const std::string amended =
        "The anchor wall plan length will be modified to suit the type of sheet pile section selected.";
    for (const std::string& project : {TiedBlocks(), ShortClay(), Example("cantilever-sand.ryn"),
                                       Example("propped-clay.ryn"), Example("braced-cofferdam.ryn")}) {
        SCOPED_TRACE(project);
        const std::string out = (dir_ / "out").string();
        const shelltest::Output r =
            Print(Quote(project) + " --pdf " + Quote(out + ".pdf") + " --sections " + kAllSections +
                  " --stages all --brief " + Quote(out + "-brief.pdf") + " --dxf section " + Quote(out + ".dxf"));
        const std::map<std::string, int> counts = LineCounts(r.err);
        EXPECT_EQ(Repeated(counts), "") << r.err;
        if (project == TiedBlocks()) {
            EXPECT_EQ(r.status, 0) << r.err;
            const auto said = counts.find(amended);
            EXPECT_TRUE(said != counts.end() && said->second == 1) << r.err;
        }
    }
}

}  // namespace
