// The page driver's command line read as a user would: drawings of frames a
// project does not have are refused without writing a file, the usage names
// every section and view, and the slip stage data printed alone is a page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell_run.h"

namespace {

using shelltest::Output;
using shelltest::Quote;

const std::string kPrint = std::string(TARQ_BUILD_DIR) + "/tarq-print";
const std::string kExamples = std::string(TARQ_SOURCE_DIR) + "/examples/";

// A folder of the test's own as home and data folder.
std::string Folder(const std::string& name) {
    const std::string dir = std::string(TARQ_BUILD_DIR) + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

Output Print(const std::string& home, const std::string& args) {
    return shelltest::Shell("XDG_DATA_HOME=" + Quote(home) + " HOME=" + Quote(home) + " " + Quote(kPrint) + " " + args,
                            shelltest::Stderr::Apart);
}

}  // namespace

// Frame 5 of a project with two frames, and frame 1 or the frame layout of a
// wall without props: exit 1 with the reason, and no file.
TEST(TarqPrintPages, FramesThatDoNotExistAreRefused) {
    if (!std::filesystem::exists(kPrint)) GTEST_SKIP() << "no " << kPrint;
    const std::string dir = Folder("test-tarq-print-frames");
    struct Case {
        const char* project;
        const char* option;
        const char* view;
        const char* reason;
    };
    const Case cases[] = {
        {"braced-cofferdam.ryn", "--dxf", "frame5", "there is no frame 5, the project has 2"},
        {"braced-cofferdam.ryn", "--bmp", "frame3", "there is no frame 3, the project has 2"},
        {"cantilever-sand.ryn", "--dxf", "frame1", "the wall has no props"},
        {"cantilever-sand.ryn", "--dxf", "frame-layout", "the wall has no props"},
        {"cantilever-sand.ryn", "--bmp", "frame-layout", "the wall has no props"},
    };
    for (const Case& c : cases) {
        const std::string out = dir + "/" + c.view + (std::string(c.option) == "--dxf" ? ".dxf" : ".bmp");
        const std::string pdf = dir + "/" + c.view + ".pdf";
        Output r = Print(dir, Quote(kExamples + c.project) + " " + c.option + " " + c.view + " " + Quote(out) +
                                  " --pdf " + Quote(pdf));
        EXPECT_EQ(r.status, 1) << c.project << " " << c.view << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << out;
        EXPECT_FALSE(std::filesystem::exists(pdf)) << "nothing written: " << pdf;
    }
}

// The usage lists every section name of --sections and every VIEW.
TEST(TarqPrintPages, UsageNamesEverySectionAndView) {
    if (!std::filesystem::exists(kPrint)) GTEST_SKIP() << "no " << kPrint;
    const std::string dir = Folder("test-tarq-print-usage");
    Output r = Print(dir, "--no-such-option");
    EXPECT_EQ(r.status, 2);
    for (const char* name :
         {"input", "diagram", "table", "graphs", "envelope", "design", "slip-grid", "slip-stage", "slip-section",
          "slip-results", "slip-slices", "slip-all", "tied-input", "tied-calc", "tied-section", "tied-plan", "tied-all",
          "cofferdam-input", "cofferdam-forces", "cofferdam-check", "cofferdam-section", "cofferdam-plan",
          "cofferdam-layouts", "cofferdam-all", "section", "plan", "frameN", "frame-layout"})
        EXPECT_NE(r.err.find(std::string(" ") + name), std::string::npos) << name << " not in:\n" << r.err;
}

// "slip-stage" alone prints its own page: written, one page, the stage's
// soils and loads on it.
TEST(TarqPrintPages, SlipStageDataAloneIsAPage) {
    if (!std::filesystem::exists(kPrint)) GTEST_SKIP() << "no " << kPrint;
    if (shelltest::Shell("which pdfinfo pdftotext").status != 0) GTEST_SKIP() << "no poppler tools";
    const std::string dir = Folder("test-tarq-print-slip-stage");
    const std::string pdf = dir + "/stage.pdf";
    Output r = Print(dir, Quote(kExamples + "propped-clay.ryn") + " --pdf " + Quote(pdf) + " --sections slip-stage");
    ASSERT_EQ(r.status, 0) << r.err;
    Output info = shelltest::Shell("pdfinfo " + Quote(pdf));
    EXPECT_NE(info.text.find("Pages:           1"), std::string::npos) << info.text;
    Output text = shelltest::Shell("pdftotext -layout " + Quote(pdf) + " -");
    for (const char* want : {"Wall construction stage (from wall input data)", "Soils data", "Firm clay",
                             "Loading data", "Surcharge"})
        EXPECT_NE(text.text.find(want), std::string::npos) << want;
}
