// The command-line driver with --slip: the slip circle search of a whole
// project through the program's own file reader, wall analysis and search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "slipcircle/slipcircle.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Cells;
using shelltest::Lines;
const auto DriverPath = shelltest::AnalyseTool;

class AnalyseToolSlip : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(DriverPath())) GTEST_SKIP() << "no driver at " << DriverPath();
        dir = fs::temp_directory_path() / ("tarq-slip-golden-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        ResetProgramState(ResetKind::ProgramStart);
    }

    // A cantilever 10 m long, top at 0, dug to -2 on the passive side, in one
    // clay of c = 50 kPa, phi = 0, gamma = 20, water far below the toe.
    void WriteClayProject(const std::string& name) {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 10;
        WallGeometry.PileToeLevel = -10;
        WallGeometry.InitialWaterLevel = -100;
        ProjectHeader.SoilCount = 1;
        SoilRecord& s = Soils[1];
        s.TopLevel = 0;
        s.Description = "Clay";
        s.BulkDensity = s.SaturatedDensity = 20;
        s.ActiveCohesion = s.PassiveCohesion = 50;
        s.ActivePhi = s.PassivePhi = 0;
        s.ActiveWallFriction = s.PassiveWallFriction = 0;
        Stages[1].Type = 3;
        Stages[1].Level = -2;
        ProjectHeader.StageCount = 1;
        configure();
        ProjectPath = (dir / name).string();
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }

    int Run(const std::string& args, std::string& output) {
        const shelltest::Output r = shelltest::RunAnalyse(dir, args, shelltest::Stderr::Discard);
        output = r.text;
        return r.status;
    }

    // The lines from "Slip circles" on.
    std::vector<std::string> SlipLines(const std::string& output) {
        const auto all = Lines(output);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == "Slip circles") return {all.begin() + static_cast<std::ptrdiff_t>(i), all.end()};
        return {};
    }

    fs::path dir;
    std::function<void()> configure = [] {};
};

// The factor of a circle through the toe (-10) with the ground at 0 behind
// the wall and -2 in front, clay c = 50, gamma = 20, worked without slices:
// F = c R^2 theta / (gamma M) with M the moment of the slipped mass about the
// centre per unit weight (the integral of the soil column times its lever,
//   [-(g - b) u^2 / 2 + (R^2 - u^2)^1.5 / 3] over each side, u = x - a)
// and theta the angle of the arc in the ground. For the centre (0, 5):
//   R = 15, the arc meets 0 at u = -14.142 and -2 at u = 13.266,
//   theta = 2.3162, M = 188.667, F = 50 x 225 x 2.3162 / (20 x 188.667) = 6.9057.
double ClayFactor(double a, double b) {
    const double R = std::hypot(a, b + 10);
    const double uA = -std::sqrt(R * R - b * b), uP = std::sqrt(R * R - (b + 2) * (b + 2));
    auto term = [&](double g, double u) { return -(g - b) * u * u / 2 + std::pow(R * R - u * u, 1.5) / 3; };
    const double M = term(0, -a) - term(0, uA) + term(-2, uP) - term(-2, -a);
    const double theta = std::atan2(-2 - b, uP) - std::atan2(-b, uA);
    return 50 * R * R * theta / (20 * M);
}

// Three centres in a row at level 5 over the wall, Bishop's method: each line
// against the factor worked without slices; the critical one is the least.
TEST_F(AnalyseToolSlip, ClayCantileverMatchesTheArcWorkedWithoutSlices) {
    configure = [] {
        SlipInput.GridXMin = -1;
        SlipInput.GridXMax = 1;
        SlipInput.GridXStep = 1;
        SlipInput.GridYMin = 5;
        SlipInput.GridYMax = 5;
        SlipInput.GridYStep = 1;
        SlipInput.AutoExtendGrid = kFalse;
        SlipInput.MinSlices = 51;
        SlipInput.Method = 1;
    };
    WriteClayProject("clay.ryn");
    EXPECT_NEAR(ClayFactor(0, 5), 6.9057, 0.0001);
    std::string output;
    ASSERT_EQ(Run("'" + (dir / "clay.ryn").string() + "' --slip", output), 0) << output;
    const auto lines = SlipLines(output);
    ASSERT_EQ(lines.size(), 11u) << output;
    EXPECT_EQ(lines[1], "Method\tBishop");
    EXPECT_EQ(lines[2], "Circles\t3");
    EXPECT_EQ(lines[7], "Centre X\tCentre Y\tRadius\tFOS");
    double least = 1e9, leastX = 0;
    for (int i = 0; i < 3; ++i) {
        const auto c = Cells(lines[8 + i]);
        ASSERT_EQ(c.size(), 4u) << lines[8 + i];
        const double x = -1 + i;
        EXPECT_EQ(c[0], x < 0 ? "-1.0000" : x > 0 ? "1.0000" : "0.0000");
        EXPECT_EQ(c[1], "5.0000");
        EXPECT_NEAR(std::stod(c[2]), std::hypot(x, 15.0), 1e-4);
        const double exact = ClayFactor(x, 5);
        EXPECT_NEAR(std::stod(c[3]), exact, 0.002 * exact) << lines[8 + i];
        if (exact < least) {
            least = exact;
            leastX = x;
        }
    }
    EXPECT_NEAR(std::stod(Cells(lines[3])[1]), least, 0.002 * least);
    EXPECT_EQ(Cells(lines[3])[0], "Critical FOS");
    EXPECT_EQ(std::stod(Cells(lines[4])[1]), leastX);
    EXPECT_EQ(lines[5], "Centre Y\t5.0000");
    EXPECT_EQ(Cells(lines[6])[0], "Radius");
}

// The ground dug on the retained side (to -2, the front left at 0): every
// circle through the toe with its centre in front of the wall would slide
// back towards the wall, so nothing disturbs it and none is valid: "none",
// and every circle "N/A".
TEST_F(AnalyseToolSlip, NoValidCircleSaysNone) {
    configure = [] {
        Stages[1].Type = 2;  // active side excavation, to -2
        SlipInput.GridXMin = 0;
        SlipInput.GridXMax = 1;
        SlipInput.GridXStep = 1;
        SlipInput.GridYMin = 0;
        SlipInput.GridYMax = 0;
        SlipInput.AutoExtendGrid = kFalse;
        SlipInput.Method = 0;
    };
    WriteClayProject("none.ryn");
    std::string output;
    ASSERT_EQ(Run("'" + (dir / "none.ryn").string() + "' --slip", output), 0) << output;
    const auto lines = SlipLines(output);
    ASSERT_GE(lines.size(), 5u) << output;
    EXPECT_EQ(lines[1], "Method\tSwedish");
    EXPECT_EQ(lines[2], "Circles\t2");
    EXPECT_EQ(lines[3], "Critical FOS\tnone");
    EXPECT_EQ(lines[4], "Centre X\tCentre Y\tRadius\tFOS");
    ASSERT_EQ(lines.size(), 7u) << output;
    EXPECT_EQ(Cells(lines[5])[3], "N/A");
    EXPECT_EQ(Cells(lines[6])[3], "N/A");
}

// The lines of the slip block that begin with `key` and a tab.
std::vector<std::string> Keyed(const std::vector<std::string>& lines, const std::string& key) {
    std::vector<std::string> found;
    for (const std::string& l : lines)
        if (l.rfind(key + "\t", 0) == 0) found.push_back(l.substr(key.size() + 1));
    return found;
}

// A clay of c' 22, phi' 20 below 2 m of sand, water at -1: the wall
// analysis takes it in total stress (22 >= 20) under every code, and so
// does the slip on both sides of the wall. Under code 2 and under the code 8
// preset (which factors the wall analysis' cohesion, 22 / 1.4 = 15.7) the
// circle's soils, water and slip factors are the same, and so is its
// factor. With "effective stress in all soils" the wall analysis takes the
// clay drained, and the slip then has pore pressure under it: a lower factor.
TEST_F(AnalyseToolSlip, CohesiveLayerIsDrainedOrNotAsInTheWallAnalysis) {
    auto project = [this](const std::string& name, int code, bool effectiveOnly) {
        configure = [code, effectiveOnly] {
            ProjectHeader.SoilCount = 2;
            Soils[1].Description = "Sand";
            Soils[1].ActiveCohesion = Soils[1].PassiveCohesion = 0;
            Soils[1].ActivePhi = Soils[1].PassivePhi = 30;
            Soils[2] = Soils[1];
            Soils[2].Description = "Clay";
            Soils[2].TopLevel = -2;
            Soils[2].ActiveCohesion = Soils[2].PassiveCohesion = 22;
            Soils[2].ActivePhi = Soils[2].PassivePhi = 20;
            WallGeometry.InitialWaterLevel = -1;
            ProjectHeader.CodeOfPractice = static_cast<Single>(code);
            ApplyCodePresets();
            AnalysisOptions.EffectiveStressOnly = effectiveOnly ? kTrue : kFalse;
            SlipInput.GridXMin = SlipInput.GridXMax = 0;
            SlipInput.GridYMin = SlipInput.GridYMax = 5;
            SlipInput.AutoExtendGrid = kFalse;
            SlipInput.MinSlices = 51;
            SlipInput.Method = 1;
        };
        WriteClayProject(name);
    };
    auto factor = [this](const std::string& name) {
        std::string output;
        EXPECT_EQ(Run("'" + (dir / name).string() + "' --slip", output), 0) << output;
        const auto fos = Keyed(SlipLines(output), "Critical FOS");
        return fos.size() == 1 ? std::stod(fos[0]) : -1.0;
    };
    project("code2.ryn", 2, false);
    project("code8.ryn", 8, false);
    project("effective.ryn", 2, true);
    const double code2 = factor("code2.ryn"), code8 = factor("code8.ryn"), effective = factor("effective.ryn");
    ASSERT_GT(code2, 0);
    EXPECT_EQ(code8, code2);
    EXPECT_LT(effective, code2 - 0.01);
}

// A slip stage whose passive ground lies under water, stored with the
// Swedish method: the driver searches by Bishop's method, as the tab would,
// and says why; the factor is that of Bishop's method.
TEST_F(AnalyseToolSlip, SubmergedPassiveGroundIsSearchedByBishopsMethod) {
    auto project = [this](const std::string& name, Integer method) {
        configure = [method] {
            Stages[2].Type = 7;  // passive water level
            Stages[2].Level = 0;
            ProjectHeader.StageCount = 2;
            SlipInput.GridXMin = SlipInput.GridXMax = 0;
            SlipInput.GridYMin = SlipInput.GridYMax = 5;
            SlipInput.AutoExtendGrid = kFalse;
            SlipInput.MinSlices = 51;
            SlipInput.Method = method;
        };
        WriteClayProject(name);
    };
    project("swedish.ryn", 0);
    project("bishop.ryn", 1);
    std::string swedish, bishop;
    ASSERT_EQ(Run("'" + (dir / "swedish.ryn").string() + "' --slip", swedish), 0) << swedish;
    ASSERT_EQ(Run("'" + (dir / "bishop.ryn").string() + "' --slip", bishop), 0) << bishop;
    const auto s = SlipLines(swedish), b = SlipLines(bishop);
    EXPECT_EQ(s[1], "Method\tBishop");
    EXPECT_EQ(Keyed(s, "Critical FOS"), Keyed(b, "Critical FOS"));
    const std::string said = "Submerged passive ground cannot be analysed with the Swedish method of slices "
                             "The software will automatically adjust the analysis method";
    EXPECT_EQ(Keyed(s, "Warning"), std::vector<std::string>{said});
    EXPECT_TRUE(Keyed(b, "Warning").empty());
}

// A search that the 200-circle limit stops while its least factor is still
// on the edge of the grid (centres far in front of the wall, growing back
// towards it one column a pass) has not located the minimum: the driver
// says so and exits 1.
TEST_F(AnalyseToolSlip, SearchStoppedByItsLimitExitsOne) {
    configure = [] {
        SlipInput.GridXMin = 20;
        SlipInput.GridXMax = 22;
        SlipInput.GridXStep = 1;
        SlipInput.GridYMin = 3;
        SlipInput.GridYMax = 17;
        SlipInput.GridYStep = 1;
        SlipInput.AutoExtendGrid = kTrue;
        SlipInput.Method = 1;
    };
    WriteClayProject("limit.ryn");
    std::string output;
    EXPECT_EQ(Run("'" + (dir / "limit.ryn").string() + "' --slip", output), 1) << output;
    const auto lines = SlipLines(output);
    EXPECT_EQ(Keyed(lines, "Warning"), std::vector<std::string>{kSlipLimitNotLocated});
    EXPECT_EQ(Keyed(lines, "Circles"), std::vector<std::string>{"210"});
    EXPECT_EQ(Keyed(lines, "Critical FOS").size(), 1u);
}

// A project saved by the driver after a search keeps what the user left to
// the program: the slip stage 0 ("the last analysed stage") and the grid
// -1000 ("place it"). The wall is dug behind to -1 (stage 1) and in front to
// -3 (stage 2); the search names stage 2 and lays its lowest row on the
// higher surface, max(-1, -3) = -1, its top row one step (2 m) above, at 1.
// A file holding the placed -1 would be read back with the grid held at the
// top of the first stratum (0) and search another grid. Saved and searched
// again, the project gives the same lines.
TEST_F(AnalyseToolSlip, ProjectSavedAfterASearchSearchesTheSameGrid) {
    configure = [] {
        Stages[1].Type = 2;
        Stages[1].Level = -1;
        Stages[2].Type = 3;
        Stages[2].Level = -3;
        ProjectHeader.StageCount = 2;
        SlipInput.Stage = 0;
        SlipInput.GridXMin = -2;
        SlipInput.GridXMax = 2;
        SlipInput.GridXStep = 2;
        SlipInput.GridYMin = SlipInput.GridYMax = -1000;
        SlipInput.GridYStep = 2;
        SlipInput.AutoExtendGrid = kTrue;
        SlipInput.Method = 1;
    };
    WriteClayProject("dug.ryn");
    const std::string saved = (dir / "saved.ryn").string();
    std::string first, second;
    ASSERT_EQ(Run("'" + (dir / "dug.ryn").string() + "' --slip --save '" + saved + "'", first), 0) << first;
    const auto before = SlipLines(first);
    ASSERT_GT(before.size(), 7u) << first;
    // The rows of centres start at the placed level -1, the stage 2 ground.
    bool placed = false;
    for (std::size_t i = 7; i < before.size(); ++i) placed = placed || Cells(before[i]).at(1) == "-1.0000";
    EXPECT_TRUE(placed) << first;
    {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        ProjectPath = saved;
        ASSERT_TRUE(ReadProjectFile().ok);
        EXPECT_EQ(SlipInput.Stage, 0);
        EXPECT_EQ(SlipInput.GridYMin, -1000.0f);
        EXPECT_EQ(SlipInput.GridYMax, -1000.0f);
        EXPECT_EQ(SlipInput.GridXStep, 2.0f);
    }
    ASSERT_EQ(Run("'" + saved + "' --slip", second), 0) << second;
    EXPECT_EQ(SlipLines(second), before);
}

}  // namespace
