// Results built on a wall analysis that failed, or that analysed nothing,
// show as failures: no frame, tied wall or slip circle is worked from the
// prop loads and stage levels a project file holds, and the command-line
// driver says why and exits 1. A wrong command line exits 2.
//
// The failing project is the braced cofferdam example with its wall cut off
// at -1 m (1 m below the top, above the first excavation) and both stored
// prop loads ("BasicLoad") set to 999 kN/m: with a toe that short no depth
// gives a factor of safety of 1, so the analysis finds no solution.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "cofferdam/frame_model.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "model/results.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Lines;

int Count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& l : lines) n += l == text ? 1 : 0;
    return n;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class FailedResults : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = shelltest::FreshFolder("tarq-failed-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_ / "TARQ" / "RYN");
        fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir_ / "TARQ" / "RYN" / "STEEL449.LIB");
        LoadSheetPileCatalogue();
        LoadUCCatalogue();
        LoadUBCatalogue();
        LoadTubeCatalogue();
        ResetProgramState(ResetKind::ProgramStart);
        const std::string example = TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn";
        ASSERT_TRUE(OpenProject(example, "braced-cofferdam.ryn"));
        ASSERT_EQ(ProjectHeader.PropCount, 2);
        WallGeometry.PileToeLevel = -1;
        WallGeometry.PileLength = WallGeometry.PileTopLevel + 1;
        Props[1].BasicLoad = Props[2].BasicLoad = 999;
        ProjectPath = (dir_ / "failing.ryn").string();
        ASSERT_TRUE(WriteProjectFile());
        path_ = ProjectPath;
    }
    void TearDown() override {
        ResetProgramState(ResetKind::ProgramStart);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    shelltest::Output Run(const std::string& args) {
        return shelltest::RunAnalyse(dir_, "'" + path_ + "' " + args, shelltest::Stderr::Apart);
    }

    platform::testing::ScriptedBackend backend;
    fs::path dir_;
    std::string path_;
};

// The design load of a frame is the analysis' prop force; with the analysis
// failed there is none, and the frame is not designed from the 999 kN/m the
// file holds (x 1.15 it would be 1148.85 kN/m).
TEST_F(FailedResults, NoFrameIsDesignedFromTheLoadsInTheFile) {
    AnalyseWall();
    ASSERT_TRUE(IsSet(AnalysisFailed));
    ASSERT_EQ(AnalysedStageCount, 0);
    const Double before = Props[1].DesignLoad;
    for (int f = 1; f <= 2; ++f) {
        const FrameDesignResult& d = DesignFrame(f);
        EXPECT_FALSE(d.ok) << f;
        EXPECT_EQ(d.Frame, f);
        EXPECT_EQ(d.reason, "Not designed: the wall analysis failed") << f;
        EXPECT_EQ(CurrentFrameDesign(f), nullptr);
        EXPECT_EQ(FrameDesignProblem(f), d.reason) << f;
    }
    EXPECT_EQ(Props[1].DesignLoad, before);

    // With no stage analysed at all (none selected) the reason says so.
    AnalysisFailed = kFalse;
    EXPECT_EQ(DesignFrame(1).reason, "Not designed: no stage has been analysed");
}

// The driver: the grid and the "no solution" warning, then for each frame
// its number and why it was not designed; no forces, and exit status 1.
TEST_F(FailedResults, DriverRefusesTheFramesOfAFailedAnalysis) {
    const shelltest::Output r = Run("--frames");
    EXPECT_EQ(r.status, 1) << r.text << r.err;
    const auto lines = Lines(r.text);
    EXPECT_TRUE(Contains(r.text, "no solution")) << r.text;
    EXPECT_FALSE(Contains(r.text, "Analysis completed.")) << r.text;
    EXPECT_EQ(Count(lines, "Frame 1"), 1) << r.text;
    EXPECT_EQ(Count(lines, "Frame 2"), 1) << r.text;
    EXPECT_EQ(Count(lines, "Not designed: the wall analysis failed"), 2) << r.text;
    EXPECT_FALSE(Contains(r.text, "Member\t")) << r.text;
    EXPECT_FALSE(Contains(r.text, "2535")) << r.text;
}

// Every requested calculation on a failed analysis: each says why it has no
// result, none prints numbers of its own, and the run exits 1.
TEST_F(FailedResults, DriverSaysWhyEachRequestedResultIsMissing) {
    const shelltest::Output design = Run("--design");
    EXPECT_EQ(design.status, 1);
    EXPECT_EQ(Count(Lines(design.text), "Not designed: the wall analysis failed"), 1) << design.text;

    const shelltest::Output tied = Run("--tied");
    EXPECT_EQ(tied.status, 1);
    EXPECT_EQ(Count(Lines(tied.text), "Not designed: the wall analysis failed"), 1) << tied.text;
    EXPECT_FALSE(Contains(tied.text, "Tie load\t")) << tied.text;

    const shelltest::Output slip = Run("--slip");
    EXPECT_EQ(slip.status, 1);
    EXPECT_EQ(Count(Lines(slip.text), "Not designed: the wall analysis failed"), 1) << slip.text;
    EXPECT_FALSE(Contains(slip.text, "-1000")) << slip.text;
    EXPECT_FALSE(Contains(slip.text, "Centre X\t")) << slip.text;

    // The analysis alone failed too: "no solution" is never a success.
    const shelltest::Output plain = Run("");
    EXPECT_EQ(plain.status, 1) << plain.text;
}

// A wrong command line is status 2 with the usage, which names the statuses.
TEST_F(FailedResults, DriverWrongCommandLineIsStatusTwo) {
    for (const std::string& args : {std::string("--unknown"), std::string("--save"), std::string("--forces"),
                                    std::string("second.ryn")}) {
        const shelltest::Output r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(Contains(r.err, "usage: tarq-analyse")) << args << r.err;
        EXPECT_TRUE(Contains(r.err, "Exit status")) << r.err;
    }
}

}  // namespace
