// The command-line drivers print what the reader and the analysis have to
// say on standard error, never among the results on standard output, and a
// project that cannot be read ends the run with status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "one_sand_wall.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace fs = std::filesystem;
using shelltest::Quote;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class DriverMessages : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = shelltest::FreshFolder("tarq-driver-messages-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        ResetProgramState(ResetKind::ProgramStart);
    }
    shelltest::Output Run(const std::string& driver, const std::string& args) {
        return shelltest::Shell("XDG_DATA_HOME=" + Quote(dir_.string()) + " HOME=" + Quote(dir_.string()) + " " +
                                    Quote(std::string(TARQ_BUILD_DIR "/") + driver) + " " + args,
                                shelltest::Stderr::Apart);
    }
    static bool HaveDriver(const std::string& driver) { return fs::exists(std::string(TARQ_BUILD_DIR "/") + driver); }
    // Water of 12 kN/m3 up to the surface, in sand (18 kN/m3, 11 below the
    // water, phi 30) dug to -5 in front of a 15 m wall: the project written
    // as heavywater.ryn in the test's folder, its path in ProjectPath.
    bool WriteHeavyWaterProject() {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CodeOfPractice = 10;
        ProjectHeader.CoefficientMethod = 1;
        AnalysisOptions.WaterUnitWeight = 12;
        SoilRecord& s = OneSoilWall(0, 15, 0);
        s.Description = "Sand";
        s.BulkDensity = 18;
        s.SaturatedDensity = 11;
        s.ActivePhi = s.PassivePhi = 30;
        s.YoungsModulus = 50000;
        Stages[1].Type = 3;  // passive side excavation
        Stages[1].Level = -5;
        ProjectHeader.StageCount = 1;
        ProjectPath = (dir_ / "heavywater.ryn").string();
        return WriteProjectFile();
    }
    fs::path dir_;
};

// A file that cannot be opened, and one too short for its counts: the
// reader's message on standard error, nothing on standard output, status 1.
TEST_F(DriverMessages, AnUnreadableProjectIsReportedOnStandardErrorWithStatusOne) {
    {
        std::ofstream f(dir_ / "short.ryn", std::ios::binary);
        f << "not a project";
    }
    // Far longer than any project file (sparse: it takes no room on disk).
    {
        std::ofstream f(dir_ / "huge.ryn", std::ios::binary);
    }
    fs::resize_file(dir_ / "huge.ryn", std::uintmax_t(2) << 30);
    struct Case {
        const char* driver;
        const char* args;  // not empty: a page file is asked for
        const char* file;
        const char* said;
    } cases[] = {
        {"tarq-analyse", "", "missing.ryn", "cannot be opened ("},
        {"tarq-analyse", "", "short.ryn", "cannot be read as a project file."},
        {"tarq-print", "pdf", "missing.ryn", "cannot be opened ("},
        {"tarq-print", "pdf", "short.ryn", "cannot be read as a project file."},
        {"tarq-analyse", "", "huge.ryn", "cannot be read as a project file.\nThe file is larger than a project file"},
        {"tarq-print", "pdf", "huge.ryn", "cannot be read as a project file.\nThe file is larger than a project file"},
    };
    for (const Case& c : cases) {
        if (!HaveDriver(c.driver)) continue;
        const std::string what = std::string(c.driver) + " " + c.file;
        const std::string pdf = *c.args ? " --pdf " + Quote((dir_ / "out.pdf").string()) : "";
        const shelltest::Output r = Run(c.driver, Quote((dir_ / c.file).string()) + pdf);
        EXPECT_EQ(r.status, 1) << what << "\n" << r.err;
        EXPECT_EQ(Count(r.err, c.said), 1) << what << "\n" << r.err;
        // The box's lines are lines of the console.
        EXPECT_TRUE(Contains(r.err, ".\nThe current project has not been changed.\n")) << what << "\n" << r.err;
        EXPECT_FALSE(Contains(r.text, c.said)) << what << "\n" << r.text;
        EXPECT_FALSE(fs::exists(dir_ / "missing.ryn")) << what;
    }
}

// Water of 12 kN/m3 in sand of saturated weight 11 up to the surface: the
// passive effective stress is negative (11 - 12 < 0 per metre below the
// dredge). The analysis's message is printed once on standard error, not on
// standard output, and the run reads and analyses the project.
TEST_F(DriverMessages, TheAnalysisMessageGoesToStandardErrorOnce) {
    if (!HaveDriver("tarq-analyse")) GTEST_SKIP() << "no tarq-analyse";
    platform::testing::ScriptedBackend ui;
    ASSERT_TRUE(WriteHeavyWaterProject());

    const shelltest::Output r = Run("tarq-analyse", Quote(ProjectPath));
    const std::string message =
        "Negative vertical effective stress on passive side.\nCheck water pressure profiles if these are active.\n";
    EXPECT_EQ(Count(r.err, message), 1) << r.err;
    EXPECT_FALSE(Contains(r.text, "Negative vertical effective stress")) << r.text;
    EXPECT_TRUE(Contains(r.text, "Stage ref.")) << r.text;
}

// The same project read with both streams together: the run starts with the
// table's heading line and its rows, and the message of the reading's
// analysis follows them, whatever else is asked for.
TEST_F(DriverMessages, TheTableComesBeforeTheMessagesOfTheReading) {
    if (!HaveDriver("tarq-analyse")) GTEST_SKIP() << "no tarq-analyse";
    platform::testing::ScriptedBackend ui;
    ASSERT_TRUE(WriteHeavyWaterProject());
    for (const char* more : {"", " --design", " --slip --deflections"}) {
        const shelltest::Output r = shelltest::Shell(
            "XDG_DATA_HOME=" + Quote(dir_.string()) + " HOME=" + Quote(dir_.string()) + " " +
                Quote(std::string(TARQ_BUILD_DIR "/tarq-analyse")) + " " + Quote(ProjectPath) + more,
            shelltest::Stderr::Merge);
        const auto lines = shelltest::Lines(r.text);
        ASSERT_GE(lines.size(), 3u) << more << "\n" << r.text;
        EXPECT_EQ(lines[0].rfind("Stage ref.", 0), 0u) << more << "\n" << r.text;
        // One stage row and the "Design" row, then the message.
        EXPECT_EQ(shelltest::Cells(lines[1]).at(0), "1") << more << "\n" << r.text;
        const std::size_t message = r.text.find("Negative vertical effective stress on passive side.");
        ASSERT_NE(message, std::string::npos) << more;
        EXPECT_GT(message, r.text.find(lines[2])) << more << "\n" << r.text;
    }
}

// Every mode of the analysis driver prints its results on standard output.
// When they cannot be written there (a full disk, here /dev/full, or the
// stream closed) the run fails with the reason on standard error, however
// well the calculations went; the same run with standard output open ends
// with status 0.
TEST_F(DriverMessages, ResultsThatCannotBeWrittenToStandardOutputFailTheRun) {
    if (!HaveDriver("tarq-analyse")) GTEST_SKIP() << "no tarq-analyse";
    const std::string project = Quote(std::string(TARQ_SOURCE_DIR) + "/examples/braced-cofferdam.ryn");
    const char* const modes[] = {"", "--design", "--tied", "--frames", "--slip", "--deflections",
                                 "--design --tied --frames --slip --deflections"};
    struct Sink {
        const char* redirect;
        const char* reason;
    };
    const Sink sinks[] = {{">/dev/full", "No space left on device"}, {">&-", "standard output is closed"}};
    for (const char* mode : modes) {
        const shelltest::Output fine = Run("tarq-analyse", project + " " + mode);
        ASSERT_EQ(fine.status, 0) << mode << "\n" << fine.err;
        ASSERT_FALSE(fine.text.empty()) << mode;
        for (const Sink& sink : sinks) {
            const shelltest::Output r = Run("tarq-analyse", project + " " + mode + " " + sink.redirect);
            const std::string what = std::string(mode) + " " + sink.redirect;
            EXPECT_EQ(r.status, 1) << what << "\n" << r.err;
            EXPECT_EQ(Count(r.err, std::string("tarq-analyse: standard output could not be written: ") + sink.reason +
                                       "\n"),
                      1)
                << what << "\n" << r.err;
        }
    }
}

// With standard output closed, no file the driver writes takes its place:
// the saved project and the wall forces are the same as from a run with
// standard output open, and the results that could not be printed are in
// neither.
TEST_F(DriverMessages, AClosedStandardOutputLeavesTheWrittenFilesAlone) {
    if (!HaveDriver("tarq-analyse")) GTEST_SKIP() << "no tarq-analyse";
    const std::string project = Quote(std::string(TARQ_SOURCE_DIR) + "/examples/propped-clay.ryn");
    auto files = [&](const std::string& tag) {
        return " --save " + Quote((dir_ / (tag + ".ryn")).string()) + " --forces " +
               Quote((dir_ / (tag + ".csv")).string());
    };
    const shelltest::Output open = Run("tarq-analyse", project + files("open"));
    ASSERT_EQ(open.status, 0) << open.err;
    const shelltest::Output closed = Run("tarq-analyse", project + files("closed") + " >&-");
    EXPECT_EQ(closed.status, 1) << closed.err;
    auto slurp = [](const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    for (const char* ext : {".ryn", ".csv"}) {
        const std::string a = slurp(dir_ / (std::string("open") + ext)), b = slurp(dir_ / (std::string("closed") + ext));
        EXPECT_FALSE(a.empty()) << ext;
        EXPECT_EQ(a, b) << ext;
        EXPECT_FALSE(Contains(b, "Stage ref.")) << ext;
    }
}

// A run that ends with status 1 says why on standard error, one line for
// each reason, as well as in the results it prints: here a wall whose
// entered modulus is 0, so that its forces, and with them its deflections
// and its design, cannot be found, while its stability can.
TEST_F(DriverMessages, ARunThatFailsSaysWhyOnStandardError) {
    if (!HaveDriver("tarq-analyse")) GTEST_SKIP() << "no tarq-analyse";
    platform::testing::ScriptedBackend ui;
    ResetProgramState(ResetKind::ProgramStart);
    SoilRecord& s = OneSoilWall(0, 10, -30);
    s.Description = "Sand";
    s.BulkDensity = s.SaturatedDensity = 18;
    s.ActivePhi = s.PassivePhi = 30;
    s.YoungsModulus = 20000;
    DeflectionData.WallStiffnessOption = 1;  // entered
    DeflectionData.WallE = 0;
    DeflectionData.WallI = 2e-4f;
    DeflectionData.WallArea = 0.02f;
    Stages[1].Type = 3;  // passive side excavation
    Stages[1].Level = -3;
    ProjectHeader.StageCount = 1;
    ProjectPath = (dir_ / "nostiffness.ryn").string();
    ASSERT_TRUE(WriteProjectFile());

    struct Case {
        const char* args;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {"tarq-analyse: the wall forces of stage 1 could not be determined\n"}},
        {"--deflections",
         {"tarq-analyse: the wall forces of stage 1 could not be determined\n",
          "tarq-analyse: the deflections of stage 1 are not determined\n"}},
        {"--design",
         {"tarq-analyse: the wall forces of stage 1 could not be determined\n",
          "tarq-analyse: the wall is not designed: The wall forces of one or more analysed stages are not known"}},
    };
    for (const Case& c : cases) {
        const shelltest::Output r = Run("tarq-analyse", Quote(ProjectPath) + " " + c.args);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.err;
        EXPECT_TRUE(Contains(r.text, "N/A")) << c.args << "\n" << r.text;
        for (const std::string& line : c.lines) EXPECT_EQ(Count(r.err, line), 1) << c.args << "\n" << r.err;
        EXPECT_EQ(Count(r.err, "tarq-analyse: "), static_cast<int>(c.lines.size())) << c.args << "\n" << r.err;
    }
}

}  // namespace
