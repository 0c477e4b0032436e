// A cofferdam frame whose members run into each other, through build/tarq-print:
// its frame page and strut check page say where, no drawing of it is
// written, and the run is not a success; the other frame of the project
// prints and draws as before.
//
// The braced cofferdam example as a diaphragm wall of 8.7 x 6.7 m inside
// (the required size stands: overall 8.4 x 6.4 m), its twin UB 127 x 76 x 13
// walings 127 mm deep: centrelines 8.273 x 6.273 m. Frame 1's struts become
// CHS 508 x 12.5 at 0.5 m: 16 width struts from y = (8.273 - 15 x 0.5) / 2 =
// 0.3865 m and 12 length struts from x = (6.273 - 11 x 0.5) / 2 = 0.3865 m,
// their edges 0.1325 m from the waling centrelines, clear of the inner faces
// at 0.0635 m; but 508 mm tubes 0.5 m apart overlap their neighbours by 8 mm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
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

class FrameClashesPrint : public PrintDriverTest {
protected:
    void SetUp() override {
        SetUpFolder("tarq-clash-print-", "pdftotext");
        if (IsSkipped()) return;
        platform::testing::ScriptedBackend backend;
        LoadCatalogues();
        int tube = 0;
        for (int k = 1; k <= TubeSectionCount; ++k)
            if (TubeSections[std::size_t(k)].Diameter == 508 && TubeSections[std::size_t(k)].Thickness == 12.5f) tube = k;
        ASSERT_GT(tube, 0);
        ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", "braced-cofferdam.ryn"));
        DesignInput.WallType = 2;
        DesignInput.CofferdamLength = 8.7f;
        DesignInput.CofferdamWidth = 6.7f;
        ASSERT_EQ(Props[1].Brace, 0);
        Props[1].StrutType = 1;
        Props[1].StrutTubeNumber = static_cast<Integer>(tube);
        Props[1].StrutTubeName = TubeSections[std::size_t(tube)].Name.str();
        Props[1].StrutSpacing = 0.5;
        ProjectPath = Clashing();
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }
    std::string Clashing() const { return (dir_ / "clashing.ryn").string(); }
};

TEST_F(FrameClashesPrint, PagesSayWhereAndTheRunFails) {
    const std::string pdf = (dir_ / "out.pdf").string();
    const shelltest::Output r = shelltest::Shell(
        Driver() + " " + Quote(Clashing()) + " --pdf " + Quote(pdf) + " --sections cofferdam-check", shelltest::Stderr::Apart);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "tarq-print: frame 1 cannot be built as laid out")) << r.err;
    EXPECT_FALSE(Contains(r.err, "frame 2 cannot be built")) << r.err;
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = shelltest::Shell("pdftotext -layout " + Quote(pdf) + " -", shelltest::Stderr::Discard).text;
    const std::string width =
        "Layout fails: neighbouring width struts overlap by 8 mm: the strut spacing is 0.50 m, the struts 508 mm wide";
    const std::string length =
        "Layout fails: neighbouring length struts overlap by 8 mm: the strut spacing is 0.50 m, the struts 508 mm wide";
    // On frame 1's own page and its strut check page: twice each.
    for (const std::string& fault : {width, length}) {
        const std::size_t first = text.find(fault);
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_NE(text.find(fault, first + 1), std::string::npos) << fault;
    }
    EXPECT_FALSE(Contains(text, "into the walings beside them")) << text;
}

// A drawing of the frame that cannot be built (frame 1, and the plan on the
// wall layout, which shows frame 1) is not written, as DXF or bitmap: the
// plan carries no text, so a file there would pass for a frame that can be
// built. The earlier file of that name stays as it was, nothing else is
// left in the folder, and standard error says why and where the members
// clash. Frame 2 is drawn as before.
TEST_F(FrameClashesPrint, NoDrawingOfTheFrameIsWrittenAndTheRunFails) {
    struct Case {
        const char* option;
        const char* view;
        bool refused;
    };
    const std::string earlier = "an earlier drawing";
    for (const Case& c : {Case{"--dxf", "frame1", true}, Case{"--dxf", "frame2", false},
                          Case{"--dxf", "cofferdam-plan", true}, Case{"--bmp", "frame1", true},
                          Case{"--bmp", "frame-layout", true}, Case{"--bmp", "plan", true},
                          Case{"--bmp", "frame2", false}}) {
        SCOPED_TRACE(std::string(c.option) + " " + c.view);
        const fs::path out = dir_ / "drawings" / "frame.out";
        fs::remove_all(out.parent_path());
        fs::create_directories(out.parent_path());
        {
            std::ofstream f(out, std::ios::binary);
            f << earlier;
        }
        const shelltest::Output r = shelltest::Shell(
            Driver() + " " + Quote(Clashing()) + " " + c.option + " " + c.view + " " + Quote(out.string()),
            shelltest::Stderr::Apart);
        std::ifstream f(out, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(out.parent_path())) ++files;
        EXPECT_EQ(files, 1u);
        if (c.refused) {
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_EQ(now, earlier);
            EXPECT_TRUE(Contains(r.err, "tarq-print: nothing was written to " + out.string() +
                                            ": frame 1 cannot be built as laid out: its members run into each other"))
                << r.err;
            EXPECT_TRUE(Contains(r.err, "Layout fails: neighbouring width struts overlap by 8 mm")) << r.err;
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(now, earlier);
            EXPECT_FALSE(Contains(r.err, "cannot be built")) << r.err;
        }
    }
}

}  // namespace
