// The command-line driver's --tied output: a propped wall analysed through
// the program's own file reader, its tie designed as the Tied Wall tab
// designs it, and the anchor's numbers checked by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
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

using shelltest::Split;
const auto DriverPath = shelltest::AnalyseTool;

struct DriverRun {
    int status = -1;
    std::vector<std::string> out;  // standard output, line by line
    std::string err;
};

DriverRun RunDriver(const fs::path& dir, const fs::path& project) {
    const shelltest::Output o =
        shelltest::RunAnalyse(dir, shelltest::Quote(project.string()) + " --tied", shelltest::Stderr::Apart);
    DriverRun r;
    r.status = o.status;
    r.out = Split(o.text, '\n');
    r.err = o.err;
    return r;
}

// The tied wall part of the output: key -> value, the check lines and the
// warnings.
struct TiedOutput {
    std::map<std::string, std::string> values;
    std::vector<std::vector<std::string>> checks;
    std::vector<std::string> warnings;
    double Number(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? std::nan("") : std::stod(it->second);
    }
    const std::vector<std::string>* Check(const std::string& description) const {
        for (const auto& c : checks)
            if (!c.empty() && c[0] == description) return &c;
        return nullptr;
    }
};

TiedOutput ParseTied(const std::vector<std::string>& lines, std::vector<std::string>* designRow) {
    TiedOutput t;
    int part = 0;
    for (const std::string& line : lines) {
        if (line.rfind("Design\t", 0) == 0 && designRow) *designRow = Split(line, '\t');
        if (line == "Tied wall") {
            part = 1;
            continue;
        }
        if (line == "Tied wall checks") {
            part = 2;
            continue;
        }
        if (line == "Tied wall warnings") {
            part = 3;
            continue;
        }
        if (line.empty()) continue;
        if (part == 3) {
            t.warnings.push_back(line);
            continue;
        }
        const auto cells = Split(line, '\t');
        if (part == 1 && cells.size() == 2) t.values[cells[0]] = cells[1];
        if (part == 2) t.checks.push_back(cells);
    }
    return t;
}

// A wall 10 m long in dry sand (gamma 18, phi 30, no wall friction: Ka 1/3,
// Kp 3), propped at -0.5 and dug to -4 in stage 3; the anchor 20 m behind
// it under the default 15 kN/m2 surcharge, ties at 2 m.
class TiedTool : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarq-tied-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the project after `tied` has set its anchor; returns its path.
    template <class F>
    fs::path Project(F tied, bool withProp = true) {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CodeOfPractice = 2;
        ApplyCodePresets();
        ProjectHeader.CodeOfPractice = 10;
        ProjectHeader.CoefficientMethod = 1;
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 10;
        WallGeometry.PileToeLevel = -10;
        WallGeometry.InitialWaterLevel = -30;
        ProjectHeader.SoilCount = 1;
        SoilRecord& s = Soils[1];
        s.TopLevel = 0;
        s.Description = "Sand";
        s.BulkDensity = s.SaturatedDensity = 18;
        s.ActivePhi = s.PassivePhi = 30;
        s.ActiveWallFriction = s.PassiveWallFriction = 0;
        AnalysisOptions.StageSelection[0] = -1;  // the stages chosen by hand
        int n = 0;
        auto stage = [&](Integer type, Single level, bool analyse) {
            StageRecord& st = Stages[std::size_t(++n)];
            st.Type = type;
            st.Level = level;
            st.Analyse = ToFlag(analyse);
        };
        stage(3, -1, true);
        if (withProp) stage(4, -0.5f, false);
        stage(3, -4, true);
        ProjectHeader.StageCount = static_cast<Integer>(n);
        DesignInput.WallType = 0;
        TiedWallInputRecord& t = TiedWallInput;
        t.SpaceByModule = kFalse;
        t.TieSpacing = 2;
        tied(t);
        ProjectPath = (dir / "tied.ryn").string();
        EXPECT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        return dir / "tied.ryn";
    }
};

double Cell(const std::vector<std::string>* row, std::size_t i) {
    return row && row->size() > i ? std::stod((*row)[i]) : std::nan("");
}

// Continuous concrete block 2 m high on horizontal ties at the prop level
// -0.5: the block from 0.5 to -1.5, soil on it from the ground at 0 to -1.5.
//   active  (15 x 1.5 + 18 x 1.5^2 / 2) / 3 = 14.25 kN/m
//   passive 3 x 18 x 1.5^2 / 2 = 60.75 kN/m
// With T the design tie load (1.15 x the Design row's prop force):
//   row 4  60.75 / (T + 14.25) against 2
//   row 5  P = 2 T against the M56 bar's 56^2 pi / 4 x 355 / 1.67 / 1000 = 523.574 kN
//   row 6  2 T against its thread's 50.8^2 pi / 4 x 355 / 2 / 1000 = 359.762 kN
//   row 11 T 2^2 / 10 against twin PFC 260x90x35: 355 / 1.55 x 2 x 364 / 1000 = 166.7355 kNm
//   row 12 0.55 T 2 against 2 x 260 x 8 x 0.6 x 355 / 1.55 / 1000 = 571.6645 kN
TEST_F(TiedTool, ContinuousBlockInSand) {
    if (!fs::exists(DriverPath())) GTEST_SKIP() << "no driver at " << DriverPath();
    const DriverRun r = RunDriver(dir, Project([](TiedWallInputRecord&) {}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> design;
    const TiedOutput t = ParseTied(r.out, &design);
    ASSERT_FALSE(t.values.empty()) << r.err;
    ASSERT_GE(design.size(), 6u);
    const double prop = std::stod(design.back());
    const double T = t.Number("Tie load");
    EXPECT_GT(prop, 5);
    EXPECT_NEAR(T, 1.15 * prop, 1.15 * 0.05 + 1e-4);  // the grid shows the force to 0.1
    EXPECT_EQ(t.values.at("Design stage"), "3");
    EXPECT_EQ(t.values.at("Tie spacing"), "2.0000");
    EXPECT_EQ(t.values.at("Ties per anchor"), "N/A");
    EXPECT_EQ(t.values.at("Anchor plan length"), "1.0000");
    EXPECT_EQ(t.values.at("Anchor top level"), "0.0000");
    EXPECT_EQ(t.values.at("Anchor bottom level"), "-1.5000");
    EXPECT_NEAR(t.Number("Active force per metre"), 14.25, 2e-4);
    EXPECT_NEAR(t.Number("Passive force per metre"), 60.75, 2e-3);

    ASSERT_EQ(t.checks.size(), 5u);
    const auto* r4 = t.Check("Factor on soil resistance, continuous");
    ASSERT_NE(r4, nullptr);
    EXPECT_EQ((*r4)[1], "2.0000");
    EXPECT_NEAR(Cell(r4, 2), 60.75 / (T + 14.25), 2e-4);
    EXPECT_EQ((*r4)[3], "-");
    EXPECT_EQ((*r4)[4], Cell(r4, 2) >= 2 ? "pass" : "fail");
    struct Row {
        const char* description;
        double required, provided;
        const char* units;
    } rows[] = {
        {"Tie load - Limit in main bar", 2 * T, 523.574, "kN"},
        {"Tie load - Limit in threaded section", 2 * T, 359.762, "kN"},
        {"Main wall waling bending", 0.4 * T, 166.7355, "kNm"},
        {"Main wall waling shear", 1.1 * T, 571.6645, "kN"},
    };
    for (const Row& w : rows) {
        const auto* c = t.Check(w.description);
        ASSERT_NE(c, nullptr) << w.description;
        ASSERT_EQ(c->size(), 5u);
        EXPECT_NEAR(Cell(c, 1), w.required, 2e-3) << w.description;
        EXPECT_NEAR(Cell(c, 2), w.provided, 0.05) << w.description;
        EXPECT_EQ((*c)[3], w.units);
        EXPECT_EQ((*c)[4], "pass") << w.description;
    }
}

// Discrete beams on raking piles (1 in 4), two ties each, the ties falling
// from -0.5 at the wall to -2.5 at the anchor 20 m away (tan 0.1). The tab
// keeps a block 0.1 m short of its ties' 4 m: 3.9 m, so
// Int((3.9 - 1) / 2) = 1 pile, raised to 3 (1 front, 2 rear); beam weight
// 25 x 3.9 = 97.5 kN. H = 2 x 2 x T on one beam, V = 0.1 H - 97.5.
// Statics of the pile group, a = atan(1 / 4), C on the front pile, R on
// each of the two rear piles:
//   C sin a + 2 R sin a = H,   C cos a - 2 R cos a = -V
TEST_F(TiedTool, DiscreteRakingPileAnchor) {
    if (!fs::exists(DriverPath())) GTEST_SKIP() << "no driver at " << DriverPath();
    const DriverRun r = RunDriver(dir, Project([](TiedWallInputRecord& t) {
        t.AnchorType = 2;
        t.ContinuousAnchor = kFalse;
        t.TiesPerBlock = 2;
        t.BlockLength = 6;
        t.HorizontalTies = kFalse;
        t.AnchorTieLevel = -2.5f;
    }));
    ASSERT_EQ(r.status, 0) << r.err;
    const TiedOutput t = ParseTied(r.out, nullptr);
    const double T = t.Number("Tie load");
    EXPECT_EQ(t.values.at("Ties per anchor"), "2");
    EXPECT_EQ(t.values.at("Anchor plan length"), "3.9000");
    const double H = 4 * T;
    EXPECT_NEAR(t.Number("Tie force on anchor"), H, 5e-4);
    const double V = 0.1 * H - 97.5;
    EXPECT_NEAR(t.Number("Anchor vertical load"), V, 5e-3);
    const double a = std::atan(0.25);
    // Cramer's rule on the two equations above.
    const double det = std::sin(a) * (-2 * std::cos(a)) - 2 * std::sin(a) * std::cos(a);
    const double C = (H * (-2 * std::cos(a)) - 2 * std::sin(a) * (-V)) / det;
    const double R = (std::sin(a) * (-V) - std::cos(a) * H) / det;
    const auto* front = t.Check("Compression in front anchor piles");
    const auto* rear = t.Check("Tension in rear anchor piles");
    ASSERT_TRUE(front && rear);
    EXPECT_NEAR(Cell(front, 1), C, 0.01);
    EXPECT_NEAR(Cell(rear, 1), R, 0.01);
    EXPECT_EQ((*front)[4], "N/A");
    // The outer tie fans from 2 m at the wall to 2.9 m at the anchor:
    // plan angle atan(0.5 x (2 - 2.9) / 20); P = 2 T / (cos(atan 0.1) cos(plan)).
    const double P = 2 * T / (std::cos(std::atan(0.1)) * std::cos(std::atan(0.0225)));
    EXPECT_NEAR(Cell(t.Check("Tie load - Limit in main bar"), 1), P, 2e-3);
    EXPECT_EQ(t.checks.size(), 6u);
}

// An anchor close behind the wall stands in its active wedge. The wall's
// active plane (sand, phi 30) rises from its toe at -10 at 60 degrees and
// reaches 10 / tan 60 = 5.774 m from the wall at the ground; the block's
// passive wedge rises from its bottom at -1.5 at 30 degrees and reaches
// 1.5 / tan 30 = 2.598 m in front of it: 8.372 m together, measured from the
// wall's back face to the block's front face, half the AU 14 wall's 408 mm
// and half the block's 0.6 m off their centrelines: 8.876 m between
// centres. Closer than that
// the driver warns after the checks, and the factor on the soil resistance,
// which counts resistance that is not all there, fails; the other rows and
// every number stay as they are.
TEST_F(TiedTool, AnAnchorInTheActiveWedgeIsWarnedOf) {
    if (!fs::exists(DriverPath())) GTEST_SKIP() << "no driver at " << DriverPath();
    struct Case {
        Single distance;
        bool warns;
    } cases[] = {{20, false}, {2, true}, {8.8f, true}, {8.9f, false}};
    std::vector<std::vector<std::string>> clear;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const DriverRun r = RunDriver(dir, Project([&c](TiedWallInputRecord& t) { t.AnchorDistance = c.distance; }));
        ASSERT_EQ(r.status, 0) << r.err;
        const TiedOutput t = ParseTied(r.out, nullptr);
        ASSERT_EQ(t.checks.size(), 5u);
        if (clear.empty()) clear = t.checks;
        for (std::size_t i = 0; i < t.checks.size(); ++i) {
            std::vector<std::string> want = clear[i];
            // (This small anchor falls short of the factor anyway; in the
            // wedge it fails whatever its numbers.)
            if (want[0] == "Factor on soil resistance, continuous" && c.warns) want.back() = "fail";
            EXPECT_EQ(t.checks[i], want);
        }
        ASSERT_EQ(t.warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_NE(t.warnings[0].find("the active wedge is 5.77 m wide and the passive wedge 2.60 m"),
                      std::string::npos)
                << t.warnings[0];
            EXPECT_NE(t.warnings[0].find("at its toe, -10.00 m, at 45 + phi'/2 = 60.0 degrees"), std::string::npos)
                << t.warnings[0];
        }
    }
}

// Values no tab would let through finish with the amended-data message and
// numbers only; a project without a prop has no tied wall to design.
TEST_F(TiedTool, HostileBlockAndNoProp) {
    if (!fs::exists(DriverPath())) GTEST_SKIP() << "no driver at " << DriverPath();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const DriverRun r = RunDriver(dir, Project([nan](TiedWallInputRecord& t) {
        t.AnchorType = 1;
        t.ContinuousAnchor = kFalse;
        t.AnchorDistance = nan;
        t.BlockLength = 0;
        t.BlockHeight = nan;
        t.TiesPerBlock = 30000;
        t.AnchorPileSection = -4;
        t.TieSpacing = 1e30f;
        t.AnchorSurcharge = -nan;
        t.FrontWalingSection = 300;
    }));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Data outside valid limits and has been amended"), std::string::npos) << r.err;
    const TiedOutput t = ParseTied(r.out, nullptr);
    ASSERT_FALSE(t.checks.empty());
    for (const auto& [key, value] : t.values)
        if (value != "N/A") { EXPECT_TRUE(std::isfinite(std::stod(value))) << key << " " << value; }
    for (const auto& c : t.checks) {
        ASSERT_EQ(c.size(), 5u);
        for (std::size_t i : {1u, 2u}) EXPECT_TRUE(std::isfinite(std::stod(c[i]))) << c[0];
    }

    // A tied wall does not apply to a wall without props: the driver says so
    // and the run is no failure, as the report's tied wall page is not.
    const DriverRun none = RunDriver(dir, Project([](TiedWallInputRecord&) {}, false));
    EXPECT_EQ(none.status, 0) << none.err;
    const auto tied = std::find(none.out.begin(), none.out.end(), "Tied wall");
    ASSERT_NE(tied, none.out.end());
    ASSERT_NE(tied + 1, none.out.end());
    EXPECT_EQ(*(tied + 1), "Not designed: the project has no prop levels defined");
    EXPECT_EQ(none.err.find("the tied wall"), std::string::npos) << none.err;
}

}  // namespace
