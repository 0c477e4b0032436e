// The printed pages of failed analyses and of the examples, through
// build/tarq-print and read back with pdftotext: the brief printout of a
// failed analysis says why it has no results and the driver exits 1; the
// report's message lines wrap, so that no word lies within 12 points of a
// page edge; a drawing refused after a failed analysis says it failed.
//
// The failing projects: the propped clay example with the pile toe and
// every stage's toe raised to -6.0 m, and the cantilever in sand with its
// toe at -4.0 m. Neither wall is long enough for a factor of safety of 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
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

struct Word {
    int page = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
};

// A page size of `pdftotext -bbox` and the words on it.
struct Page {
    double width = 0, height = 0;
    std::vector<Word> words;
};

std::vector<Page> ReadPages(const std::string& html) {
    std::vector<Page> pages;
    static const std::regex page("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">");
    static const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">(.*)</word>");
    std::istringstream in(html);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, page)) {
            pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        } else if (!pages.empty() && std::regex_search(line, m, word)) {
            pages.back().words.push_back({static_cast<int>(pages.size()), std::stod(m[1]), std::stod(m[2]),
                                          std::stod(m[3]), std::stod(m[4]), m[5]});
        }
    }
    return pages;
}

// The words closer than 12 points to an edge of their page, as readable lines.
std::vector<std::string> NearEdges(const std::vector<Page>& pages) {
    std::vector<std::string> found;
    for (const Page& p : pages)
        for (const Word& w : p.words)
            if (w.x1 < 12 || w.y1 < 12 || w.x2 > p.width - 12 || w.y2 > p.height - 12) {
                std::ostringstream s;
                s << "page " << w.page << ": \"" << w.text << "\" from (" << w.x1 << ", " << w.y1 << ") to (" << w.x2
                  << ", " << w.y2 << ") on " << p.width << " x " << p.height;
                found.push_back(s.str());
            }
    return found;
}

class ReportPageEdges : public PrintDriverTest {
protected:
    void SetUp() override {
        SetUpFolder("tarq-page-edges-");
        if (IsSkipped()) return;

        platform::testing::ScriptedBackend backend;
        LoadCatalogues();
        ASSERT_NO_FATAL_FAILURE(WriteShortClay(ShortClay()));
        // The cantilever in sand with its toe at -4.0 m.
        ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/cantilever-sand.ryn", "cantilever-sand.ryn"));
        RaiseToe(-4);
        ProjectPath = ShortSand();
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }

    std::string ShortClay() const { return (dir_ / "short-clay.ryn").string(); }
    std::string ShortSand() const { return (dir_ / "short-sand.ryn").string(); }
    static std::string Example(const char* name) { return std::string(TARQ_SOURCE_DIR "/examples/") + name; }

    // tarq-print with the test's own data folder; standard error apart.
    shelltest::Output Print(const std::string& args) const {
        return shelltest::Shell(Driver() + " " + args,
                                shelltest::Stderr::Apart);
    }
    std::string Text(const std::string& pdf) const {
        return shelltest::Shell("pdftotext -layout " + Quote(pdf) + " -", shelltest::Stderr::Discard).text;
    }
    std::vector<Page> Pages(const std::string& pdf) const {
        return ReadPages(shelltest::Shell("pdftotext -bbox " + Quote(pdf) + " -", shelltest::Stderr::Discard).text);
    }
};

// The brief printout of a failed analysis: written, with the analysis' own
// message under "Brief results" in place of a table of headings over
// nothing, and the driver exits 1. A sound analysis prints its table and
// exits 0.
TEST_F(ReportPageEdges, BriefOfAFailedAnalysisSaysWhyAndFails) {
    struct Case {
        std::string project;
        int status;
        std::vector<const char*> says, never;
    };
    const Case cases[] = {
        {ShortClay(), 1, {"Brief results", "no solution"}, {"Stability", "Req. toe"}},
        {ShortSand(), 1, {"Brief results", "no solution"}, {"Stability", "Req. toe"}},
        {Example("propped-clay.ryn"), 0, {"Brief results", "Stability", "Req. toe", "Design"}, {"Not analysed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        const std::string pdf = (dir_ / "brief.pdf").string();
        fs::remove(pdf);
        const shelltest::Output r = Print(Quote(c.project) + " --brief " + Quote(pdf));
        EXPECT_EQ(r.status, c.status) << r.err;
        ASSERT_TRUE(fs::exists(pdf)) << r.err;
        const std::string text = Text(pdf);
        for (const char* word : c.says) EXPECT_TRUE(Contains(text, word)) << word << "\n" << text;
        for (const char* word : c.never) EXPECT_FALSE(Contains(text, word)) << word << "\n" << text;
        if (c.status != 0) {
            EXPECT_TRUE(Contains(r.err, "brief results")) << r.err;
        }
        EXPECT_TRUE(NearEdges(Pages(pdf)).empty());
    }
}

// Every section of the report of the failing projects and of the examples,
// and their brief printouts: no word within 12 points of a page edge. The
// message of the factored passive pressures wraps, its last word included.
TEST_F(ReportPageEdges, NoWordLiesNearAPageEdge) {
    const std::string sections = "input,diagram,table,graphs,envelope,design,slip-all,tied-all,cofferdam-all";
    std::vector<std::string> all;
    bool wrapped = false;
    for (const std::string& project : {ShortSand(), ShortClay(), Example("cantilever-sand.ryn"),
                                       Example("propped-clay.ryn"), Example("braced-cofferdam.ryn")}) {
        const std::string name = fs::path(project).stem().string();
        for (const std::string& what : {std::string("--pdf"), std::string("--brief")}) {
            const std::string pdf = (dir_ / (name + what.substr(2) + ".pdf")).string();
            const shelltest::Output r = Print(Quote(project) + " " + what + " " + Quote(pdf) +
                                              (what == "--pdf" ? " --sections " + sections + " --stages all" : ""));
            ASSERT_TRUE(fs::exists(pdf)) << name << " " << what << ": " << r.err;
            for (const std::string& o : NearEdges(Pages(pdf))) all.push_back(name + " " + what + " " + o);
            if (project == ShortSand() && what == "--pdf") {
                // The first line of the message, and its end on a line below.
                const std::vector<std::string> lines = shelltest::Lines(Text(pdf));
                for (std::size_t k = 0; k + 1 < lines.size(); ++k)
                    if (Contains(lines[k], "In the analysis of stage number 2 all passive earth pressures") &&
                        !Contains(lines[k], "forces.") && Contains(lines[k + 1], "forces."))
                        wrapped = true;
            }
        }
    }
    EXPECT_TRUE(wrapped) << "the message goes on, to its last word, on the next line";
    std::string list;
    for (const std::string& o : all) list += o + "\n";
    EXPECT_TRUE(all.empty()) << all.size() << " words near an edge:\n" << list;
}

// A drawing of a failed analysis is refused with the failure, not as an
// analysis that is out of date; nothing is written.
TEST_F(ReportPageEdges, DrawingOfAFailedAnalysisIsRefusedWithTheFailure) {
    for (const char* view : {"section", "plan"}) {
        SCOPED_TRACE(view);
        const std::string dxf = (dir_ / "drawing.dxf").string();
        const shelltest::Output r = Print(Quote(ShortSand()) + " --dxf " + view + " " + Quote(dxf));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(Contains(r.err, "The drawing cannot be exported: the wall analysis failed.")) << r.err;
        EXPECT_FALSE(Contains(r.err, "not up to date")) << r.err;
        EXPECT_FALSE(fs::exists(dxf));
    }
}

}  // namespace
