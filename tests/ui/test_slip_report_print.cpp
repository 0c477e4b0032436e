// The slip circle sections of a whole project's report through
// build/tarq-print, read back with the poppler tools: the pages the sections
// take and the one critical slip marked in the table of circles.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace {

using shelltest::Output;
using shelltest::Quote;

Output Shell(const std::string& command) { return shelltest::Shell(command, shelltest::Stderr::Merge); }

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// A cantilever 10 m long in sand dug to -3, a grid of 5 x 5 centres and 20
// slices: each section fits its page, so slip-all prints the grid page (with
// the stage data under it), the cross section, the table of circles and the
// slices with their moment summary: 4 pages.
TEST(SlipReportPrint, AllSlipSectionsOfAProject) {
    const std::string print = std::string(TARQ_BUILD_DIR) + "/tarq-print";
    if (!std::filesystem::exists(print)) GTEST_SKIP() << "no " << print;
    if (Shell("which pdfinfo pdftotext").status != 0) GTEST_SKIP() << "no poppler tools";
    const std::string dir = std::string(TARQ_BUILD_DIR) + "/test-slip-report";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.MainTitle = "Slip report wall";
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 10;
        WallGeometry.PileToeLevel = -10;
        WallGeometry.InitialWaterLevel = -4;
        ProjectHeader.SoilCount = 2;
        Soils[1].TopLevel = 0;
        Soils[1].Description = "Sand";
        Soils[1].BulkDensity = 18;
        Soils[1].SaturatedDensity = 20;
        Soils[1].ActivePhi = Soils[1].PassivePhi = 32;
        Soils[2] = Soils[1];
        Soils[2].TopLevel = -6;
        Soils[2].Description = "Gravel";
        Soils[2].ActivePhi = Soils[2].PassivePhi = 36;
        Stages[1].Type = 16;  // line load 20 kN/m, 2 m behind the wall
        Stages[1].Load = 20;
        Stages[1].Offset = 2;
        Stages[2].Type = 3;
        Stages[2].Level = -3;
        ProjectHeader.StageCount = 2;
        SlipInput.GridXMin = -2;
        SlipInput.GridXMax = 2;
        SlipInput.GridXStep = 1;
        SlipInput.GridYMin = 0;
        SlipInput.GridYMax = 4;
        SlipInput.GridYStep = 1;
        SlipInput.AutoExtendGrid = kFalse;
        SlipInput.MinSlices = 20;
        ProjectPath = dir + "/slip.ryn";
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }
    const std::string pdf = dir + "/slip.pdf";
    Output r = Shell(Quote(print) + " " + Quote(dir + "/slip.ryn") + " --pdf " + Quote(pdf) + " --sections slip-all");
    ASSERT_EQ(r.status, 0) << r.text;
    Output info = Shell("pdfinfo " + Quote(pdf));
    EXPECT_NE(info.text.find("Pages:           4"), std::string::npos) << info.text;
    Output text = Shell("pdftotext -layout " + Quote(pdf) + " -");
    ASSERT_EQ(text.status, 0);
    EXPECT_EQ(Occurrences(text.text, "(Critical Slip)"), 1);
    for (const char* want : {"Slip circles grid of centre points", "Soils data", "Loading data", "Line load",
                             "Cross section showing critical slip", "Results for all circles",
                             "Details of slices in critical slip", "Factor of safety", "Slip report wall"})
        EXPECT_NE(text.text.find(want), std::string::npos) << want;
    // Pictures of the pages for people to look at.
    Shell("pdftoppm -r 60 -png " + Quote(pdf) + " " + Quote(dir + "/page"));
}
