// A propped wall whose passive pressures are factored for the wall forces,
// through tarq-analyse: the wall model reaches down to the level of a factor
// of 1 that the factored pressures give, wherever below the first slice it
// lies, and the prop force is that of a beam on the prop and that level.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"
#include "hand_root.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Cells;
using shelltest::Lines;
using shelltest::Quote;

// Dry sand, gamma 18, phi 30, no wall friction (Rankine: Ka = 1/3, Kp = 3),
// a prop at the top (0.0), dug to -8.0, toe -15.0, gross passive method,
// required factor 3, passive pressures divided by `factor` for the wall
// forces when the factor of safety is below the required one.
void WriteFactoredWall(const fs::path& file, double factor) {
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 2;
    ApplyCodePresets();
    ProjectHeader.CodeOfPractice = 10;  // custom factors based on it
    AnalysisOptions.CantileverFactor = 1;
    AnalysisOptions.EmbedmentFos = 1;
    AnalysisOptions.StabilityMethod = 1;
    AnalysisOptions.RequiredFos = 3;
    AnalysisOptions.PassiveTrigger = 1;
    AnalysisOptions.PassiveApplied = 2;
    AnalysisOptions.AppliedPassiveFos = static_cast<Single>(factor);
    ProjectHeader.CoefficientMethod = 1;
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 15;
    WallGeometry.PileToeLevel = -15;
    WallGeometry.InitialWaterLevel = -30;
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s.TopLevel = 0;
    s.Description = "Sand";
    s.BulkDensity = s.SaturatedDensity = 18;
    s.ActivePhi = s.PassivePhi = 30;
    s.ActiveWallFriction = s.PassiveWallFriction = 0;
    s.ActiveCohesion = s.PassiveCohesion = 0;
    Stages[1].Type = 4;  // insert prop
    Stages[1].Level = 0;
    Stages[2].Type = 3;  // passive side excavation
    Stages[2].Level = -8;
    ProjectHeader.StageCount = 2;
    ProjectPath = file.string();
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);
}

using handcalc::Root;

TEST(FactoredPassiveProp, PropForceOnTheFactorOneLevelOfTheFactoredPressures) {
    if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver at " << shelltest::AnalyseTool();
    const fs::path dir = shelltest::FreshFolder("tarq-factored-prop");
    // Unfactored, the factor of safety about the prop at the toe (d = 7 m
    // below the dredge) is Kp d^2/2 (8 + 2d/3) / (Ka 15^3 / 3) = 931 / 375 =
    // 2.48; 0.913 at -11.0 and 1.018 at -11.25, so the search for a factor
    // of 1 starts at -11.0, with the unfactored moments there (2662 and
    // 2430 kNm/m) and the factored pressures below (disturbing 66 + 6 y,
    // restoring (162 + 54 y) / f, y below -11.0).
    const double ka = 6, kp = 54;  // Ka g and Kp g, kN/m2 per m
    auto depth = [&](double f) {
        return Root(
            [&](double y) {
                const double V = 11 + y / 2, W = V + y / 6;
                return (2430 + V * kp * 3 / f * y + W * kp / f * y * y / 2) - (2662 + V * ka * 11 * y + W * ka * y * y / 2);
            },
            0.01, 9.0);
    };
    // The wall is then a beam on the prop at the top and a pin at the depth
    // L of the factor of 1, under the nett pressure 6 z less (54 / f)(z - 8)
    // below the dredge (z below the top): the prop takes
    //   R = (6 L^3 / 6 - (54 / f) (L - 8)^3 / 6) / L.
    auto propForce = [&](double f, double L) { return (ka * L * L * L / 6 - kp / f * std::pow(L - 8, 3) / 6) / L; };
    const struct {
        double f;
        double level;  // of the factor of 1
        double prop;   // kN/m, as printed
    } cases[] = {
        {1.25, -11.30, 104.8},
        {1.5, -11.43, 109.4},
        {3.0, -13.94, 149.2},  // not the 156.4 of a model down to the toe
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        // The level is taken a fine step (2 mm) below where the search
        // stopped, within 2 mm above the root.
        const double L = 11 + depth(c.f) + 0.001;
        EXPECT_NEAR(-L, c.level, 0.005);
        EXPECT_NEAR(propForce(c.f, L), c.prop, 0.06);
        WriteFactoredWall(dir / "wall.ryn", c.f);
        const shelltest::Output r = shelltest::RunAnalyse(dir, Quote((dir / "wall.ryn").string()), shelltest::Stderr::Apart);
        EXPECT_EQ(r.status, 0) << r.err;
        const auto lines = Lines(r.text);
        ASSERT_GE(lines.size(), 3u) << r.text;
        const auto row = Cells(lines[1]);
        ASSERT_EQ(row.size(), 6u) << lines[1];
        EXPECT_EQ(row[0], "2");
        EXPECT_EQ(row[1], "2.48");
        EXPECT_NEAR(std::stod(row[5]), propForce(c.f, L), 0.06) << lines[1];
        EXPECT_EQ(Cells(lines[2])[5], row[5]);  // the Design row
        EXPECT_EQ(r.text.find("could not be determined"), std::string::npos) << r.text;
    }
    fs::remove_all(dir);
}

}  // namespace
