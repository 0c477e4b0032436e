// The command-line driver prints the results grid and the warning box of the
// analysis of the project it opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Cells;
using shelltest::Lines;
const auto DriverPath = shelltest::AnalyseTool;

// Runs the driver; returns its exit status and standard output.
int RunDriver(const fs::path& dir, const std::string& args, std::string& output) {
    const shelltest::Output r = shelltest::RunAnalyse(dir, args, shelltest::Stderr::Discard);
    output = r.text;
    return r.status;
}

// A whole project through the program's own file reader and analysis, checked
// against free earth support worked by hand: a cantilever in dry sand
// (gamma 18, phi 30, no wall friction: Ka = 1/3, Kp = 3), 5 m retained, toe
// 10 m below the dredge, gross passive method, required factor 2, no
// embedment factors (custom factors on the CP2:1951 presets).
//   FOS = Kp d^3 / (Ka (H + d)^3) = 3 x 1000 / (1/3 x 3375) = 2.667
//   required embedment: Kp d^3 = 2 Ka (H + d)^3  ->  d = 7.68 m, toe -12.68
//   largest moment where the shear is zero: Kp x^2 = Ka (H + x)^2 -> x = 2.5,
//   M = 18 (7.5^3 / 3 - 3 x 2.5^3) / 6 = 281.25 kNm/m
TEST(AnalyseTool, CantileverInSandMatchesTheHandCalculation) {
    if (!fs::exists(DriverPath())) GTEST_SKIP() << "no driver at " << DriverPath();
    const fs::path dir = fs::temp_directory_path() / ("tarq-golden-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CodeOfPractice = 2;  // CP2:1951: gross passive, required factor 2
        ApplyCodePresets();
        // Custom factors based on it (a preset code would restore its own on reading).
        ProjectHeader.CodeOfPractice = 10;
        AnalysisOptions.CantileverFactor = 1;
        AnalysisOptions.EmbedmentFos = 1;
        ProjectHeader.CoefficientMethod = 1;  // Rankine values without wall friction
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 15;
        WallGeometry.PileToeLevel = -15;
        WallGeometry.InitialWaterLevel = -20;
        ProjectHeader.SoilCount = 1;
        SoilRecord& s = Soils[1];
        s.TopLevel = 0;
        s.Description = "Sand";
        s.BulkDensity = s.SaturatedDensity = 18;
        s.ActivePhi = s.PassivePhi = 30;
        s.ActiveWallFriction = s.PassiveWallFriction = 0;
        s.ActiveCohesion = s.PassiveCohesion = 0;
        Stages[1].Type = 3;  // passive side excavation
        Stages[1].Level = -5;
        ProjectHeader.StageCount = 1;
        ProjectPath = (dir / "cantilever.ryn").string();
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }
    std::string output;
    const int rc = RunDriver(dir, "'" + (dir / "cantilever.ryn").string() + "' --forces '" +
                                      (dir / "forces.csv").string() + "'", output);
    std::string csv;
    {
        std::FILE* f = std::fopen((dir / "forces.csv").c_str(), "rb");
        if (f) {
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) csv.append(buf, n);
            std::fclose(f);
        }
    }
    fs::remove_all(dir);
    ASSERT_EQ(rc, 0) << output;
    const auto lines = Lines(output);
    ASSERT_GE(lines.size(), 3u) << output;
    const auto row = Cells(lines[1]);
    ASSERT_GE(row.size(), 5u) << lines[1];
    EXPECT_EQ(row[0], "1");
    EXPECT_EQ(row[1], "2.67");
    EXPECT_NEAR(std::stod(row[2]), -12.68, 0.015) << lines[1];
    EXPECT_NEAR(std::stod(row[3]), 281.25, 0.2) << lines[1];
    EXPECT_EQ(Cells(lines[2])[0], "Design");
    EXPECT_FALSE(csv.empty());
}

TEST(AnalyseTool, PrintsTheResultsGridThenTheWarningBox) {
    const std::string exe = DriverPath();
    if (!fs::exists(exe)) GTEST_SKIP() << "no driver at " << exe;
    const fs::path dir = fs::temp_directory_path() / ("tarq-tool-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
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
        ResetProgramState(ResetKind::ProgramStart);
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

// The cantilever in sand above (largest moment 281.25 kNm/m by hand) with an
// AU 14 sheet pile (Zel 1405 cm3/m) designed to UK permissible stresses with
// a factor of 1.0: pb = Int(355 / 1.55) = 229 N/mm2, so
//   bending stress 281.25 x 1000 / 1405 = 200.2 N/mm2 (pass),
//   resistance 229 x 1405 / 1000 = 321.745 kNm/m against 281.25 (pass),
//   modulus 281.25 x 1000 / 229 = 1228.2 against 1405 cm3/m (pass).
// The same wall as a 150 mm bored pile with 75 mm cover has no room for its
// bars: no checks, only the reason.
TEST(AnalyseTool, DesignChecksFollowTheResultsAndWarnings) {
    if (!fs::exists(DriverPath())) GTEST_SKIP() << "no driver at " << DriverPath();
    const fs::path dir = fs::temp_directory_path() / ("tarq-design-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CodeOfPractice = 2;
        ApplyCodePresets();
        ProjectHeader.CodeOfPractice = 10;
        AnalysisOptions.CantileverFactor = 1;
        AnalysisOptions.EmbedmentFos = 1;
        ProjectHeader.CoefficientMethod = 1;
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 15;
        WallGeometry.PileToeLevel = -15;
        WallGeometry.InitialWaterLevel = -20;
        ProjectHeader.SoilCount = 1;
        SoilRecord& s = Soils[1];
        s.TopLevel = 0;
        s.Description = "Sand";
        s.BulkDensity = s.SaturatedDensity = 18;
        s.ActivePhi = s.PassivePhi = 30;
        Stages[1].Type = 3;
        Stages[1].Level = -5;
        ProjectHeader.StageCount = 1;
        DesignInput.WallType = 0;
        DesignInput.SheetPileIndex = 1;
        DesignInput.SheetPileName = "AU 14";
        DesignInput.SteelYield = 355;
        DesignInput.DesignCode = 0;
        DesignInput.AutoWallForceFactor = kFalse;
        DesignInput.WallForceFactor = 1;
        ProjectPath = (dir / "sheet.ryn").string();
        ASSERT_TRUE(WriteProjectFile());
        DesignInput.WallType = 1;
        DesignInput.PileDiameter = 150;
        ProjectPath = (dir / "bored.ryn").string();
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }
    std::string sheet, bored;
    const int rc1 = RunDriver(dir, "'" + (dir / "sheet.ryn").string() + "' --design", sheet);
    const int rc2 = RunDriver(dir, "--design '" + (dir / "bored.ryn").string() + "'", bored);
    fs::remove_all(dir);
    ASSERT_EQ(rc1, 0) << sheet;
    ASSERT_EQ(rc2, 0) << bored;

    auto lines = Lines(sheet);
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != "Design checks") ++at;
    ASSERT_LT(at, lines.size()) << sheet;
    ASSERT_GT(at, 0u);
    EXPECT_EQ(lines[at - 1], "Analysis completed.");
    ASSERT_EQ(lines.size(), at + 6) << sheet;
    const auto row1 = Cells(lines[at + 1]);
    ASSERT_EQ(row1.size(), 5u) << lines[at + 1];
    EXPECT_EQ(row1[0], "Permissible Bending stress");
    EXPECT_EQ(row1[1], "229.0000");
    EXPECT_NEAR(std::stod(row1[2]), 281.25 * 1000 / 1405, 0.15);
    EXPECT_EQ(row1[2].size() - row1[2].find('.'), 5u) << row1[2];
    EXPECT_EQ(row1[3], "N/mm2");
    EXPECT_EQ(row1[4], "pass");
    const auto row2 = Cells(lines[at + 2]);
    ASSERT_EQ(row2.size(), 5u);
    EXPECT_EQ(row2[0], "Bending resistance. Permissible stress check");
    EXPECT_NEAR(std::stod(row2[1]), 281.25, 0.2);
    EXPECT_EQ(row2[2], "321.7450");
    EXPECT_EQ(row2[3], "kNm/m");
    EXPECT_EQ(row2[4], "pass");
    const auto row3 = Cells(lines[at + 3]);
    ASSERT_EQ(row3.size(), 5u);
    EXPECT_NEAR(std::stod(row3[1]), 281.25 * 1000 / 229, 1.0);
    EXPECT_EQ(row3[2], "1405.0000");
    EXPECT_EQ(Cells(lines[at + 4])[1], "137.0000");
    EXPECT_EQ(Cells(lines[at + 5])[0], "Shear resistance. Permissible stress check");

    lines = Lines(bored);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Design checks") << bored;
    EXPECT_NE(lines.back().find("leave no room for the reinforcement"), std::string::npos) << bored;
}

}  // namespace

// --deflections: a heading of the analysed stages, then the cumulative
// deflection of each at every output level, three decimals with a point,
// the same numbers the analysis keeps for the Wall Analysis table.
TEST(AnalyseTool, DeflectionsFollowTheGridLevelByLevel) {
    if (!fs::exists(DriverPath())) GTEST_SKIP() << "no driver at " << DriverPath();
    const fs::path dir = fs::temp_directory_path() / ("tarq-defl-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CoefficientMethod = 1;
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 15;
        WallGeometry.PileToeLevel = -15;
        WallGeometry.InitialWaterLevel = -20;
        ProjectHeader.SoilCount = 1;
        SoilRecord& s = Soils[1];
        s.TopLevel = 0;
        s.Description = "Sand";
        s.BulkDensity = s.SaturatedDensity = 18;
        s.ActivePhi = s.PassivePhi = 30;
        s.YoungsModulus = 20000;
        Stages[1].Type = 3;
        Stages[1].Level = -2;
        Stages[2].Type = 3;
        Stages[2].Level = -4;
        ProjectHeader.StageCount = 2;
        AnalysisOptions.StageSelection[0] = kTrue;
        Stages[1].Analyse = Stages[2].Analyse = kTrue;
        ProjectPath = (dir / "two.ryn").string();
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }
    std::string output;
    const int rc = RunDriver(dir, "'" + (dir / "two.ryn").string() + "' --deflections", output);
    fs::remove_all(dir);
    ASSERT_EQ(rc, 0) << output;
    const auto lines = Lines(output);
    std::size_t head = 0;
    while (head < lines.size() && lines[head].rfind("Level\t", 0) != 0) ++head;
    ASSERT_LT(head, lines.size()) << output;
    EXPECT_EQ(lines[head], "Level\t1\t2");
    int rows = 0;
    double previous = 1e9;
    for (std::size_t i = head + 1; i < lines.size(); ++i) {
        const auto cells = Cells(lines[i]);
        ASSERT_EQ(cells.size(), 3u) << lines[i];
        for (const auto& c : cells) {
            ASSERT_NE(c.find('.'), std::string::npos) << c;
            EXPECT_EQ(c.size() - c.find('.'), 4u) << c;
        }
        const double level = std::stod(cells[0]);
        EXPECT_LT(level, previous) << "levels run downwards";
        previous = level;
        ++rows;
    }
    // Output levels every metre from the top to the toe: 0, -1, ..., -15.
    EXPECT_GE(rows, 16);
    // The deeper excavation leans the top further towards it.
    const auto top = Cells(lines[head + 1]);
    EXPECT_EQ(top[0], "0.000");
    EXPECT_GT(std::stod(top[2]), std::stod(top[1]));
    EXPECT_GT(std::stod(top[1]), 0.0);
}
