// The wall forces file: its layout against a hand-made set of results, the
// refusals, the overwrite question, a failed write, and the decimal point
// under a locale whose separator is a comma.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "analysis/analysis.h"
#include "analysis/forces_export.h"
#include "comma_locale.h"
#include "core/test_options_fixture.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/format.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

using platform::Answer;

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Two analysed stages, numbers 3 and 7; levels 10.5, 0.5, -0.25, -1 (the
// lowest toe), then -3 and -6 below it.
class ForcesExport : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    std::string dir;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        // A folder per test: the tests run in parallel processes.
        dir = std::string(TARQ_BUILD_DIR) + "/test-forces-export/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ProjectPath = dir + "/wall.ryn";

        AnalysedStageCount = 2;
        StageResults.assign(4, StageResultRecord{});
        StageResults[1].StageNumber = 3;
        StageResults[2].StageNumber = 7;
        const Single levels[] = {10.5f, 0.5f, -0.25f, -1.0f, -3.0f, -6.0f};
        CalcLevelCount = 6;
        CalcLevels.assign(7, CalcLevelRecord{});
        for (int i = 1; i <= 6; ++i) CalcLevels[i].Level = levels[i - 1];
        CalcLevels[0] = CalcLevels[1];
        LowestToeLevel = -1.0f;
        WallMoments.Create(6, 4);
        WallShears.Create(6, 4);
        // Moments: column c at level i = (i * 10 + c) + 0.43, negative in stage 2.
        for (int i = 1; i <= 6; ++i)
            for (int c = 1; c <= 4; ++c) {
                WallMoments(i, c) = static_cast<Single>((c == 2 ? -1 : 1) * (i * 10 + c + 0.43));
                WallShears(i, c) = static_cast<Single>(0.04 * c - 0.1);
            }
        MarkResultsComputed(kWallResults);
    }
    void TearDown() override {
        EXPECT_TRUE(backend.Unmet().empty()) << ::testing::PrintToString(backend.Unmet());
        ResetProgramState(ResetKind::ProgramStart);
        ForcesFileName.clear();
    }
};

TEST_F(ForcesExport, HeadingLinesAndOneLinePerLevelDownToTheLowestToe) {
    // Shears: 0.04 c - 0.1 gives -0.06, -0.02, 0.02, 0.06: -.1, .0, .0, .1.
    const std::string shears = ",-.1,.0,.0,.1";
    const std::string expect =
        "Calc',Moment,Moment,Moment,Moment,Shear,Shear,Shear,Shear\r\n"
        "Level,Stage 3,Stage 7,Minimum,Maximum,Stage 3,Stage 7,Minimum,Maximum\r\n"
        "m,kNm/m,kNm/m,kNm/m,kNm/m,kN/m,kN/m,kN/m,kN/m\r\n"
        "10.500,11.4,-12.4,13.4,14.4" + shears + "\r\n"
        ".500,21.4,-22.4,23.4,24.4" + shears + "\r\n"
        "-.250,31.4,-32.4,33.4,34.4" + shears + "\r\n"
        "-1.000,41.4,-42.4,43.4,44.4" + shears + "\r\n";
    EXPECT_EQ(WallForcesCsvText(), expect);

    backend.ExpectFileDialog(dir + "/Forces.CSV");
    ExportWallForces();
    ASSERT_EQ(backend.fileDialogs.size(), 1u);
    EXPECT_EQ(backend.fileDialogs[0].title, "CSV Export Filename");
    EXPECT_EQ(backend.fileDialogs[0].filter, "Comma separated values|*.csv");
    EXPECT_TRUE(backend.fileDialogs[0].save);
    EXPECT_EQ(backend.fileDialogs[0].initialPath, dir + "/forces.csv");
    // Written where the user chose, letter case kept.
    EXPECT_EQ(ForcesFileName, dir + "/Forces.CSV");
    EXPECT_EQ(ReadFile(dir + "/Forces.CSV"), expect);
    EXPECT_EQ(backend.BusyDepth(), 0);
}

TEST_F(ForcesExport, EveryLineHasTwoFieldsPerStagePlusFive) {
    const std::string text = WallForcesCsvText();
    std::istringstream in(text);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r');
        int commas = 0;
        for (char ch : line) commas += ch == ',';
        EXPECT_EQ(commas + 1, 2 * 2 + 5) << line;
        ++lines;
    }
    EXPECT_EQ(lines, 3 + 4);
}

TEST_F(ForcesExport, PointDecimalsUnderACommaLocale) {
    const std::string plain = WallForcesCsvText();
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    EXPECT_EQ(WallForcesCsvText(), plain);
    EXPECT_NE(plain.find("10.500,11.4"), std::string::npos);
    EXPECT_EQ(NumberText(2.5f), "2.5");
    EXPECT_EQ(NumberText(1e-5), "1E-05");
}

TEST_F(ForcesExport, RefusedWhenStaleOrNothingAnalysed) {
    MarkResultsOutOfDate(kWallResults);
    backend.ExpectMessage("There are no wall forces to export.");
    ExportWallForces();
    MarkResultsComputed(kWallResults);
    AnalysedStageCount = 0;
    backend.ExpectMessage("There are no wall forces to export.");
    ExportWallForces();
    // A failed analysis leaves three columns: not enough for the stages it names.
    AnalysedStageCount = 2;
    WallMoments.Create(6, 2);
    backend.ExpectMessage("incomplete");
    ExportWallForces();
    EXPECT_TRUE(backend.fileDialogs.empty());
    EXPECT_FALSE(std::filesystem::exists(dir + "/forces.csv"));
}

TEST_F(ForcesExport, CancelAndOverwriteQuestion) {
    backend.ExpectFileDialog("");  // cancelled
    ExportWallForces();
    EXPECT_TRUE(backend.Messages().empty());

    const std::string path = dir + "/forces.csv";
    { std::ofstream(path) << "old"; }
    backend.ExpectFileDialog(path);
    backend.ExpectMessage("File " + path + " already exists.\rDo you wish to overwrite this file?", Answer::No,
                          true);
    ExportWallForces();
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(backend.Messages().back().icon, platform::Icon::Question);
    EXPECT_EQ(backend.Messages().back().buttons, platform::Buttons::YesNo);

    backend.ExpectFileDialog(path);
    backend.ExpectMessage("already exists", Answer::Yes);
    ExportWallForces();
    EXPECT_EQ(ReadFile(path), WallForcesCsvText());
}

TEST_F(ForcesExport, FailedWriteIsReported) {
    backend.ExpectFileDialog(dir + "/no-such-folder/forces.csv");
    backend.ExpectMessage("The wall forces could not be written to " + dir + "/no-such-folder/forces.csv.");
    ExportWallForces();
    EXPECT_EQ(backend.BusyDepth(), 0);

    // A read-only folder: the old file stays as it was.
    if (::geteuid() != 0) {
        const std::string ro = dir + "/ro";
        std::filesystem::create_directories(ro);
        { std::ofstream(ro + "/forces.csv") << "old"; }
        std::filesystem::permissions(ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        backend.ExpectFileDialog(ro + "/forces.csv");
        backend.ExpectMessage("already exists", Answer::Yes);
        backend.ExpectMessage("could not be written");
        ExportWallForces();
        std::filesystem::permissions(ro, std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadFile(ro + "/forces.csv"), "old");
    }
}

TEST_F(ForcesExport, StageWithoutForcesIsNotWrittenAsZeros) {
    StageResults[2].ForcesUndetermined = kTrue;
    const std::string text = WallForcesCsvText();
    EXPECT_NE(text.find("\r\n10.500,11.4,N/A,N/A,N/A,-.1,N/A,N/A,N/A\r\n"), std::string::npos) << text;
}

TEST_F(ForcesExport, LevelEqualToTheLowestToeIsTheLastLine) {
    LowestToeLevel = -0.25f;
    const std::string text = WallForcesCsvText();
    EXPECT_NE(text.find("\r\n-.250,"), std::string::npos);
    EXPECT_EQ(text.find("\r\n-1.000,"), std::string::npos);
    // Values between -1 and 1 have no digit before the point.
    WallMoments(1, 1) = 0.04f;
    WallMoments(1, 2) = -0.36f;
    EXPECT_NE(WallForcesCsvText().find("10.500,.0,-.4,"), std::string::npos);
}

}  // namespace

namespace {

// The command-line driver writes the same file for a project it reads; the
// cantilever's forces at the dredge are those of the active wedge above it:
// shear Ka gamma H^2 / 2 = 75 kN/m, moment Ka gamma H^3 / 6 = 125 kNm/m.
TEST(ForcesExportDriver, WritesTheFileOfTheProjectItAnalyses) {
    const char* env = std::getenv("TARQ_ANALYSE");
    const std::string exe = env ? env : TARQ_BUILD_DIR "/tarq-analyse";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "no driver at " << exe;
    const std::string dir = std::string(TARQ_BUILD_DIR) + "/test-forces-export/driver";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::testing::ScriptedBackend backend;
    optionsfixture::MakeCantileverProject();
    ProjectPath = dir + "/cantilever.ryn";
    ASSERT_TRUE(WriteProjectFile());
    AnalyseWall();
    ASSERT_TRUE(IsCurrent(kWallResults));
    const std::string inProcess = WallForcesCsvText();

    const std::string cmd = "HOME='" + dir + "' XDG_DATA_HOME='" + dir + "' '" + exe + "' '" + ProjectPath +
                            "' --forces '" + dir + "/forces.csv' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string text = ReadFile(dir + "/forces.csv");
    EXPECT_EQ(text, inProcess);

    const std::size_t at = text.find("\r\n-5.000,");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
    // Level, stage 1, minimum, maximum; then the shears.
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, ',');) f.push_back(x);
    ASSERT_EQ(f.size(), 7u) << line;
    EXPECT_NEAR(std::fabs(std::stod(f[1])), 125.0, 0.15) << line;
    EXPECT_NEAR(std::fabs(std::stod(f[4])), 75.0, 0.15) << line;
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
