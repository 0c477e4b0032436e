// The command-line driver prints the results grid and the warning box of the
// analysis of the project it opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "model/appstate.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(AnalyseTool, PrintsTheResultsGridThenTheWarningBox) {
    const char* env = std::getenv("TARQ_ANALYSE");
    const std::string exe = env ? env : TARQ_BUILD_DIR "/tarq-analyse";
    if (!fs::exists(exe)) GTEST_SKIP() << "no driver at " << exe;
    const fs::path dir = fs::temp_directory_path() / ("tarq-tool-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    {
        platform::testing::ScriptedBackend backend;
        SetProjectDefaults();
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 12;
        WallGeometry.PileToeLevel = -12;
        WallGeometry.InitialWaterLevel = -30;
        ProjectHeader.SoilCount = 1;
        Soils[1].TopLevel = 0;
        Soils[1].BulkDensity = Soils[1].SaturatedDensity = 20;
        Soils[1].ActivePhi = Soils[1].PassivePhi = 32;
        Stages[1].Type = 3;
        Stages[1].Level = -1;
        Stages[2].Type = 4;
        Stages[2].Level = -0.5f;
        Stages[3].Type = 3;
        Stages[3].Level = -3;
        ProjectHeader.StageCount = 3;
        ProjectPath = (dir / "p.ryn").string();
        ASSERT_TRUE(WriteProjectFile());
        SetProjectDefaults();
    }

    const std::string cmd = "XDG_DATA_HOME='" + dir.string() + "' HOME='" + dir.string() + "' '" + exe + "' '" +
                            (dir / "p.ryn").string() + "' 2>/dev/null";
    std::string output;
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    const int st = ::pclose(p);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0) << output;

    // Automatic selection: the stage before the prop, the last stage.
    const auto lines = Lines(output);
    ASSERT_GE(lines.size(), 4u) << output;
    EXPECT_EQ(lines[0],
              "Stage ref.\tStability FOS\tRequired toe level\tMaximum bending\tMaximum shear\tProp at -0.50");
    EXPECT_EQ(lines[1].rfind("1\t", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("3\t", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("Design\t", 0), 0u) << lines[3];
    // The prop column is empty before the prop is in and filled after.
    EXPECT_EQ(lines[1].substr(lines[1].rfind('\t')), "\t");
    EXPECT_NE(lines[2].substr(lines[2].rfind('\t')), "\t");
    EXPECT_EQ(lines.back(), "Analysis completed.");
}

}  // namespace
