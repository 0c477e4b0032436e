// Report pages and drawings of results whose calculation failed or never
// ran, through build/tarq-print and read back with pdftotext: each section
// prints one page saying why in place of its pages, never zeros, sentinels
// or designs worked from the loads a file holds, and the driver exits 1.
//
// The failing project is the braced cofferdam example with its wall cut off
// at -1 m and both stored prop loads set to 999 kN/m: its analysis finds no
// solution. Designed from those loads the frames would print "Design load
// 1148.8 kN/m" (999 x 1.15), the tied wall a 50.0 mm tie beside "M56 Plain
// Bar", and the slip pages the empty grid's "-1000.0m" and stage 0.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "print_driver_test.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Quote;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class FailedResultsPrint : public PrintDriverTest {
protected:
    void SetUp() override {
        SetUpFolder("tarq-failed-print-", "pdftotext pdfinfo");
        if (IsSkipped()) return;

        platform::testing::ScriptedBackend backend;
        LoadCatalogues();
        ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", "braced-cofferdam.ryn"));
        WallGeometry.PileToeLevel = -1;
        WallGeometry.PileLength = WallGeometry.PileTopLevel + 1;
        Props[1].BasicLoad = Props[2].BasicLoad = 999;
        ProjectPath = (dir_ / "failing.ryn").string();
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }

    struct Printed {
        int status = -1;
        std::string text;  // the pages, pdftotext -layout
        int pages = 0;
    };
    Printed Print(const std::string& project, const std::string& sections) {
        const std::string pdf = (dir_ / "out.pdf").string();
        fs::remove(pdf);
        Printed p;
        p.status = shelltest::Shell(Driver() + " " + Quote(project) + " --pdf " + Quote(pdf) +
                                        " --sections " + sections,
                                    shelltest::Stderr::Discard)
                       .status;
        if (!fs::exists(pdf)) return p;
        p.text = shelltest::Shell("pdftotext -layout " + Quote(pdf) + " -", shelltest::Stderr::Discard).text;
        const std::string info = shelltest::Shell("pdfinfo " + Quote(pdf), shelltest::Stderr::Discard).text;
        const std::size_t at = info.find("Pages:");
        if (at != std::string::npos) p.pages = std::stoi(info.substr(at + 6));
        return p;
    }
    std::string Failing() const { return (dir_ / "failing.ryn").string(); }
};

// Each feature's section of a failed analysis: one page with its title and
// the reason, and none of what a design from the file's loads would print.
TEST_F(FailedResultsPrint, NoFeaturePagesFromAFailedAnalysis) {
    struct Case {
        const char* section;
        const char* title;
        std::vector<const char*> never;  // printed only by a design that should not run
    };
    const Case cases[] = {
        {"cofferdam-all", "Cofferdam frame design", {"Design load", "1148.8"}},
        {"tied-all", "Tied Wall Design", {"M56", "Section modulus"}},
        {"slip-all", "Slip circle analysis", {"-1000.0m", "stage selected for analysis is number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const Printed p = Print(Failing(), c.section);
        EXPECT_EQ(p.status, 1);
        EXPECT_EQ(p.pages, 1) << p.text;
        EXPECT_TRUE(Contains(p.text, c.title)) << p.text;
        EXPECT_TRUE(Contains(p.text, "Not designed: the wall analysis failed")) << p.text;
        for (const char* word : c.never) EXPECT_FALSE(Contains(p.text, word)) << word << "\n" << p.text;
    }
}

// The stage pages and the design of a failed analysis: the analysis' own
// message in place of the stage pages, the reason in place of the design.
TEST_F(FailedResultsPrint, WallPagesOfAFailedAnalysisSayWhy) {
    const Printed p = Print(Failing(), "diagram,table,design");
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Contains(p.text, "no solution")) << p.text;
    EXPECT_TRUE(Contains(p.text, "Not designed: the wall analysis failed")) << p.text;
}

// A tied wall without a prop is not designed either: one page saying so.
// Nothing failed (the section does not apply), so the run succeeds.
TEST_F(FailedResultsPrint, NoTiedWallPagesWithoutAProp) {
    const Printed p = Print(TARQ_SOURCE_DIR "/examples/cantilever-sand.ryn", "tied-all");
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.pages, 1) << p.text;
    EXPECT_TRUE(Contains(p.text, "Not designed: the project has no prop levels defined")) << p.text;
}

// The frame drawings of a failed analysis are refused: nothing written.
TEST_F(FailedResultsPrint, NoFrameDrawingFromAFailedAnalysis) {
    for (const char* view : {"frame1", "frame-layout", "cofferdam-plan"}) {
        const std::string dxf = (dir_ / "frame.dxf").string();
        fs::remove(dxf);
        const int status = shelltest::Shell(Driver() + " " + Quote(Failing()) + " --dxf " + view + " " + Quote(dxf),
                                            shelltest::Stderr::Discard)
                               .status;
        EXPECT_EQ(status, 1) << view;
        EXPECT_FALSE(fs::exists(dxf)) << view;
    }
}

// The braced cofferdam with a third frame at -6.5 m put in after the last
// analysed stage: the frame is in place in no analysed stage, so it has no
// design force and no design. A drawing of that frame (its plan, the DXF
// or the bitmap) is not written at all, and a file of that name is left as
// it was, with the reason on standard error and status 1. The cross
// section and the plan on the wall layout (which shows frame 1) do not
// need frame 3: they are written, and the run succeeds with the warning.
TEST_F(FailedResultsPrint, AFailedFrameWritesNoDrawingOfItAndLeavesTheOthersWhole) {
    {
        platform::testing::ScriptedBackend backend;
        LoadCatalogues();
        ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", "braced-cofferdam.ryn"));
        const int n = ++ProjectHeader.StageCount;
        StageRecord& s = Stages[std::size_t(n)];
        s = StageRecord{};
        s.Type = stInsertProp;
        s.Level = -6.5f;
        ProjectPath = (dir_ / "late-frame.ryn").string();
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }
    const std::string project = Quote((dir_ / "late-frame.ryn").string());
    const std::string before = "an earlier drawing\n";
    struct Case {
        const char* option;
        const char* view;
        const char* file;
        bool written;
    };
    const Case cases[] = {
        {"--dxf", "frame3", "frame3.dxf", false},
        {"--bmp", "frame3", "frame3.bmp", false},
        {"--dxf", "section", "section.dxf", true},
        {"--bmp", "section", "section.bmp", true},
        {"--dxf", "plan", "plan.dxf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.view);
        const fs::path file = dir_ / c.file;
        {
            std::ofstream old(file, std::ios::binary);
            old << before;
        }
        const shelltest::Output r = shelltest::Shell(
            Driver() + " " + project + " " + c.option + " " + c.view + " " + Quote(file.string()), shelltest::Stderr::Apart);
        std::ifstream in(file, std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The warning of frame 3 either way.
        EXPECT_TRUE(Contains(r.err, "in place in no analysed stage")) << r.err;
        if (c.written) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_GT(after.size(), 1000u) << "not written";
        } else {
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_TRUE(after == before) << "the file was written over (" << after.size() << " bytes)";
            EXPECT_TRUE(Contains(r.err, "nothing was written to")) << r.err;
        }
    }
}

// A wrong command line is status 2 with the usage, which names the statuses.
TEST_F(FailedResultsPrint, WrongCommandLineIsStatusTwo) {
    for (const std::string& args : {std::string("--pdf"), std::string("'" + Failing() + "'"),
                                    std::string("'" + Failing() + "' --pdf x.pdf --bogus")}) {
        const shelltest::Output r =
            shelltest::Shell(Quote(print_) + " " + args, shelltest::Stderr::Apart);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(Contains(r.err, "usage: tarq-print")) << r.err;
        EXPECT_TRUE(Contains(r.err, "Exit status")) << r.err;
    }
}

}  // namespace
