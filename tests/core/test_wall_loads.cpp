// Horizontal loads and moments applied to the wall are carried by the forces
// of every stage they act in, or those forces are not determined and the
// warning says why. Each case is checked against statics worked by hand.
//
// One dry sand, unit weight 18 kN/m3, phi 30 degrees, no wall friction,
// Rankine coefficients: Ka = 1/3, Kp = 3.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "shell_run.h"
#include "stage_list.h"
#include "hand_root.h"

namespace {

constexpr double kGamma = 18.0;
constexpr double kKa = 1.0 / 3.0;
constexpr double kKp = 3.0;

using handcalc::Root;

// Simpson's rule over [a, b]; exact for the cubics integrated here.
double Integral(const std::function<double(double)>& f, double a, double b, int n = 200) {
    if (b <= a) return 0;
    const double h = (b - a) / n;
    double s = f(a) + f(b);
    for (int i = 1; i < n; ++i) s += f(a + i * h) * (i % 2 ? 4 : 2);
    return s * h / 3;
}

// The sand of kGamma, Ka and Kp from the top of the wall at 0 down to
// `length`, with the presets of `code`.
void SandWall(double length, int code) { RankineSandWall(length, code); }

void AddStage(int type, double level, double load = 0) { AppendLoadedStage(type, level, load); }

bool Warned(const std::string& text) { return AnalysisWarningLable.find(text) != std::string::npos; }

int LevelIndex(double level) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (CalcLevels[i].Level == static_cast<Single>(level)) return i;
    return 0;
}

// ------------------------------------------------ a load on a stage of one prop
//
// Wall 0 to -4.4, prop at -3.0, dug to -3.5, gross passive (CP2 presets):
// the moment of the active pressure about the prop is negative at the dredge
// and at the toe, 6 x (4.4^3 / 3 - 1.5 x 4.4^2) = -3.9 kNm/m, so the toe
// turns towards the retained soil and the stage takes the pressures of a
// low propped wall: below the prop the retained side rises from Ka to Kp
// times the vertical stress at the toe, the excavated side presses with Ka.
// About the prop, with the sides' roles exchanged below it:
//   disturbing D0 = int_0^3 Ka g z (3 - z) + int_3.5^4.4 Ka g (z - 3.5)(z - 3),
//   restoring  R0 = int_3^4.4 (Ka + (Kp - Ka)(z - 3) / 1.4) g z (z - 3).
// A couple of M acts on the wall with the same moment about the prop
// wherever it stands, and a positive one turns the toe back: it counts with
// D0 whether it acts above the prop or below it, and the factor is
// R0 / (D0 + M) in both places (a factor of (R0 - M) / D0 for a couple below
// the prop would jump as the couple moved a millimetre across it). The wall
// turns about the prop where R0 - D0 = M; there the wall model ends, and the
// prop holds
//   P = (int_0^t net(z)(t - z) dz + M) / (t - 3)
// by moments about that level t, whatever the couple's place.
constexpr double kLowProp = 3.0, kLowDredge = 3.5, kLowToe = 4.4;
double LowRetained(double z) {
    if (z <= kLowProp) return kKa * kGamma * z;
    return (kKa + (kKp - kKa) * (z - kLowProp) / (kLowToe - kLowProp)) * kGamma * z;
}
double LowExcavated(double z) { return z > kLowDredge ? kKa * kGamma * (z - kLowDredge) : 0.0; }
double LowDisturbing(double t) {
    return Integral([](double z) { return LowRetained(z) * (kLowProp - z); }, 0, kLowProp) +
           Integral([](double z) { return LowExcavated(z) * (z - kLowProp); }, kLowDredge, t);
}
double LowRestoring(double t) {
    return Integral([](double z) { return LowRetained(z) * (z - kLowProp); }, kLowProp, t);
}

TEST(WallLoads, ACoupleTurnsALowProppedWallTheSameWayAboveAndBelowItsProp) {
    platform::testing::ScriptedBackend backend;
    const double M = 5;
    const double D0 = LowDisturbing(kLowToe), R0 = LowRestoring(kLowToe);
    EXPECT_NEAR(D0, 27.0 + 2.673, 0.001);  // 6 x 4.5 above the prop, 6 x 0.4455 below the dredge
    EXPECT_NEAR(R0, 150.13, 0.01);
    const double t = Root([&](double z) { return LowRestoring(z) - LowDisturbing(z) - M; }, kLowDredge, kLowToe);
    const double net = Integral([&](double z) { return (LowRetained(z) - LowExcavated(z)) * (t - z); }, 0, t, 2000);
    const double prop = (net + M) / (t - kLowProp);

    struct Case {
        const char* name;
        double at;
        double fos;
    };
    std::vector<double> props, shears, ones, factors;
    for (const Case& c : {Case{"above the prop", -1.0, R0 / (D0 + M)}, Case{"below the prop", -3.8, R0 / (D0 + M)}}) {
        SCOPED_TRACE(c.name);
        SandWall(kLowToe, 2);
        AddStage(stInsertProp, -kLowProp);
        AddStage(stPassiveSideExcavation, -kLowDredge);
        AddStage(stMomentLoad, c.at, M);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
        ASSERT_TRUE(Warned("In construction stage 3 the wall toe rotation is towards the retained soil."));
        const StageResultRecord& r = StageResults[3];
        // The retained pressure below the prop is a parabola that the levels
        // carry as straight lines: a few tenths of a per cent.
        EXPECT_NEAR(r.Fos, c.fos, 0.01 * c.fos);
        EXPECT_NEAR(r.FosOneToeLevel, -t, 0.01);
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.PropForces[1], prop, 0.01 * prop);
        // The couple is a jump of M in the moment diagram at its level.
        const int k = LevelIndex(c.at);
        ASSERT_GT(k, 0);
        EXPECT_NEAR(WallMoments(k + 1, 3) - WallMoments(k, 3), M, 0.05);
        props.push_back(r.PropForces[1]);
        shears.push_back(r.MaxShear);
        ones.push_back(r.FosOneToeLevel);
        factors.push_back(r.Fos);
    }
    // The same wall, the same couple: the same factor, level of equilibrium,
    // prop force and shear wherever the couple acts.
    EXPECT_NEAR(factors[0], factors[1], 0.001 * factors[0]);
    EXPECT_NEAR(ones[0], ones[1], 0.005);
    EXPECT_NEAR(props[0], props[1], 0.002 * props[0]);
    EXPECT_NEAR(shears[0], shears[1], 0.002 * shears[0]);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------------- a load on an undug wall
//
// Ground at 0 on both sides, wall to -10, gross passive: about a level d
// below the ground a horizontal load H at the top turns the wall by H d and
// the active pressure by Ka g d^3 / 6; the passive pressure holds it back by
// Kp g d^3 / 6. A couple M at the top turns it by M wherever the level.
//   load:   level of a factor of 1 where (Kp - Ka) g d^2 / 6 = H, d = 3.536;
//           factor at the toe 9000 / (1000 + 1000) = 4.50; required toe for
//           a factor of 2 where (Kp - 2 Ka) g d^2 / 6 = 2 H, d = 5.345;
//           moment 100 z - 8 z^3 (8 = (Kp - Ka) g / 6), at most 136.1 at
//           z = 2.041; shear 100 just below the load, 100 - 24 d^2 = -200
//           at the fixed toe of the model;
//   couple: (Kp - Ka) g d^3 / 6 = M, d = 2.321; factor 9000 / 1100 = 8.18;
//           required toe (Kp - 2 Ka) g d^3 / 6 = 2 M, d = 3.058; moment
//           100 - 8 z^3, at most 100 just below the couple; shear 24 d^2 =
//           129.3 at the toe.
// A wall nothing else disturbs is disturbed by its load: never ">100.00"
// with forces of 0.0.
TEST(WallLoads, ALoadOnAWallNothingElseDisturbsIsCarriedByItsForces) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        int type;
        double one, fos, required, moment, shear, belowLoad;
    };
    const double k = (kKp - kKa) * kGamma / 6, k2 = (kKp - 2 * kKa) * kGamma / 6;
    const double dH = std::sqrt(100 / k), dM = std::cbrt(100 / k);
    const double zMax = std::sqrt(100 / (3 * k));
    const std::vector<Case> cases{
        {"load", stHorizontalLoad, dH, 9000.0 / 2000, std::sqrt(200 / k2), 100 * zMax - k * std::pow(zMax, 3),
         3 * k * dH * dH - 100, 100},
        {"couple", stMomentLoad, dM, 9000.0 / 1100, std::cbrt(200 / k2), 100, 3 * k * dM * dM, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SandWall(10, 2);
        AddStage(c.type, 0, 100);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[1];
        EXPECT_NEAR(r.Fos, c.fos, 0.01);
        EXPECT_NEAR(r.FosOneToeLevel, -c.one, 0.01);
        EXPECT_NEAR(r.RequiredToeLevel, -c.required, 0.01);
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.MaxMoment, c.moment, 0.005 * c.moment);
        EXPECT_NEAR(r.MaxShear, c.shear, 0.005 * c.shear);
        // The load acts on the joint 2 mm below its level.
        EXPECT_NEAR(std::fabs(WallShears(2, 1)), c.belowLoad, 0.5);
    }
    EXPECT_NEAR(dH, 3.536, 0.001);
    EXPECT_NEAR(cases[0].required, 5.345, 0.001);
    EXPECT_NEAR(cases[0].moment, 136.08, 0.01);
    EXPECT_NEAR(cases[1].required, 3.058, 0.001);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------- a load below the wall model
//
// The wall of the case above with a load of 100 kN/m at -6 and the passive
// side dug to -1. About the toe (9 m below the dredge) the factor is
//   Kp g 9^3 / 6 / (Ka g 10^3 / 6 + 100 x 4) = 6561 / 1400 = 4.69,
// and the wall stands where Kp d^3 = Ka (1 + d)^3, d = 1 / (9^(1/3) - 1)
// = 0.926 below the dredge, at -1.93: the wall model ends there, 4 m above
// the load. Below it the wall rests on the soil, which carries the load:
// the shear steps by the whole load at its joint, and the wall above the
// level of equilibrium keeps the forces of the nett pressure alone (z^3 at
// the depth z, 3 z^2 of shear: 1.0 and 3.0 at -1).
void LoadBelowTheDredge() {
    SandWall(10, 2);
    AddStage(stHorizontalLoad, -6, 100);
    AddStage(stPassiveSideExcavation, -1);
}

TEST(WallLoads, ALoadBelowTheLevelOfEquilibriumIsCarriedByTheSoilBelowIt) {
    platform::testing::ScriptedBackend backend;
    LoadBelowTheDredge();
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[2];
    const double d = 1 / (std::cbrt(9.0) - 1);
    EXPECT_NEAR(r.Fos, 6561.0 / 1400, 0.01);
    EXPECT_NEAR(r.FosOneToeLevel, -1 - d, 0.01);
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_TRUE(WallForcesDetermined(2));
    const int load = LevelIndex(-6), joint = LevelIndex(-6.002);
    ASSERT_GT(load, 0);
    ASSERT_EQ(joint, load + 1);
    // The shear steps by the whole load: no support of the soil stands in
    // the 2 mm between the load's level and its joint.
    const double step = WallShears(load, 2) - WallShears(joint, 2);
    EXPECT_NEAR(step, 100, 0.3);
    EXPECT_NEAR(WallMoments(LevelIndex(-1), 2), 1.0, 0.01);
    EXPECT_NEAR(WallShears(LevelIndex(-1), 2), -3.0, 0.01);
    EXPECT_GT(r.MaxMoment, 0);
    // |a| + |b| >= |a - b|: one of the shears either side of the load is at
    // least half the step.
    EXPECT_GE(r.MaxShear, step / 2 - 0.01);
    // The stage page says how the load is carried: the soil's modulus over
    // the embedded length, dredge -1 to toe -10.
    const std::vector<std::string> note = SoilSupportNote(2);
    ASSERT_EQ(note.size(), 3u);
    EXPECT_NE(note[0].find("stability factor is 1 (-1.93)"), std::string::npos) << note[0];
    EXPECT_NE(note[1].find("L = 9.00 m"), std::string::npos) << note[1];
    // Without the dig the wall stands at its top, in the ground on both
    // sides: the soil in front holds it from the top down, and the load
    // rests on that soil. Both ends are free, so the soil's pushes balance
    // the load: nothing is left at the toe, and the shear steps by the
    // whole load at its joint.
    const StageResultRecord& first = StageResults[1];
    ASSERT_FALSE(IsSet(first.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_EQ(first.FosOneToeLevel, 0.0f);
    const double firstStep = WallShears(load, 1) - WallShears(joint, 1);
    EXPECT_NEAR(firstStep, 100, 0.3);
    const int toe = LevelIndex(-10);
    ASSERT_GT(toe, joint);
    EXPECT_NEAR(WallMoments(toe, 1), 0, 0.1);
    EXPECT_NEAR(WallShears(toe, 1), 0, 0.1);
    EXPECT_NEAR(WallMoments(1, 1), 0, 0.1);
    EXPECT_EQ(SoilSupportNote(1).size(), 3u);
    ResetProgramState(ResetKind::ProgramStart);
}

TEST(WallLoads, TheDriverCarriesALoadBelowTheWallModel) {
    if (!std::filesystem::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver";
    const std::filesystem::path dir = shelltest::FreshFolder("tarq-load-below-model");
    {
        platform::testing::ScriptedBackend backend;
        LoadBelowTheDredge();
        Stages[1].Analyse = kFalse;  // only the dug stage, whose forces stand
        ProjectPath = (dir / "load.ryn").string();
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }
    const shelltest::Output out =
        shelltest::RunAnalyse(dir, shelltest::Quote((dir / "load.ryn").string()), shelltest::Stderr::Discard);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(out.status, 0) << out.text;
    EXPECT_EQ(out.text.find("acts below the wall model"), std::string::npos) << out.text;
    EXPECT_EQ(out.text.find("N/A"), std::string::npos) << out.text;
}

}  // namespace
