// tarq-print asked for report sections that print nothing for the project:
// no file is written, the run fails, and standard error says why, as for
// every other refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "one_sand_wall.h"
#include "platform/testing/scripted.h"
#include "print_driver_test.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Quote;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class NothingPrinted : public PrintDriverTest {
protected:
    void SetUp() override {
        SetUpFolder("tarq-nothing-printed-", "true");
        if (IsSkipped()) return;
    }
    // A sand cantilever 10 m long dug to -3 in `stages` stages (-1.5, -3).
    std::string WriteProject(int stages) {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        SoilRecord& s = OneSoilWall(0, 10, -30);
        s.Description = "Sand";
        s.BulkDensity = s.SaturatedDensity = 19;
        s.ActivePhi = s.PassivePhi = 32;
        s.YoungsModulus = 50000;
        for (int i = 1; i <= stages; ++i) {
            Stages[std::size_t(i)].Type = 3;  // passive side excavation
            Stages[std::size_t(i)].Level = -3.0f * static_cast<Single>(i) / static_cast<Single>(stages);
        }
        ProjectHeader.StageCount = static_cast<Integer>(stages);
        ProjectPath = (dir_ / ("sand" + std::to_string(stages) + ".ryn")).string();
        EXPECT_TRUE(WriteProjectFile());
        const std::string path = ProjectPath;
        ResetProgramState(ResetKind::ProgramStart);
        return path;
    }
};

// The envelope of one analysed stage: the report would be empty. The earlier
// file of that name stays, and the reason names the two stages it needs.
// With two analysed stages the same command writes the envelope pages.
TEST_F(NothingPrinted, TheEnvelopeNeedsTwoAnalysedStages) {
    const std::string pdf = (dir_ / "envelope.pdf").string();
    {
        std::ofstream f(pdf, std::ios::binary);
        f << "an earlier report";
    }
    const shelltest::Output one = shelltest::Shell(
        Driver() + " " + Quote(WriteProject(1)) + " --pdf " + Quote(pdf) + " --sections envelope",
        shelltest::Stderr::Apart);
    EXPECT_EQ(one.status, 1) << one.err;
    EXPECT_TRUE(Contains(one.err, "tarq-print: nothing was written to " + pdf +
                                      ": the envelope needs at least two analysed stages, and the project has 1"))
        << one.err;
    std::ifstream f(pdf, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()), "an earlier report");

    const shelltest::Output two = shelltest::Shell(
        Driver() + " " + Quote(WriteProject(2)) + " --pdf " + Quote(pdf) + " --sections envelope",
        shelltest::Stderr::Apart);
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_FALSE(Contains(two.err, "nothing was written")) << two.err;
    EXPECT_GT(fs::file_size(pdf), 1000u);
}

// The envelope asked for beside other sections of a project with one
// analysed stage: the other pages are written and the run succeeds, and
// standard error says the envelope was left out, and why. With two analysed
// stages it is printed and nothing is said.
TEST_F(NothingPrinted, TheEnvelopeLeftOutBesideOtherPagesIsSaid) {
    const std::string pdf = (dir_ / "report.pdf").string();
    const std::string one = WriteProject(1), two = WriteProject(2);
    const std::string said = "tarq-print: the envelope was left out of " + pdf +
                             ": the envelope needs at least two analysed stages, and the project has 1";
    struct Case {
        const char* sections;
        bool oneStage;
    } cases[] = {
        {"table,envelope", true},
        {"envelope,input", true},
        {"input,diagram,envelope,design", true},
        {"table,envelope", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sections) + (c.oneStage ? ", one stage" : ", two stages"));
        fs::remove(pdf);
        const shelltest::Output run = shelltest::Shell(
            Driver() + " " + Quote(c.oneStage ? one : two) + " --pdf " + Quote(pdf) + " --sections " + c.sections,
            shelltest::Stderr::Apart);
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_TRUE(fs::exists(pdf));
        EXPECT_GT(fs::file_size(pdf), 1000u);
        EXPECT_EQ(Contains(run.err, said), c.oneStage) << run.err;
        EXPECT_FALSE(Contains(run.err, "nothing was written")) << run.err;
        if (!c.oneStage) {
            EXPECT_FALSE(Contains(run.err, "envelope")) << run.err;
        }
    }
}

}  // namespace
