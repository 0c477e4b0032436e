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
#include "own_beam_on_springs.h"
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
// turns about the prop where R0 - D0 = M, its level of a factor of 1.
// The wall forces follow where the couple acts:
//  - at -1.0, 2.5 m above the dredge, it stays on the limit-equilibrium
//    beam, which ends at that level t (R0 - D0 = M at t = 3.8412), and by
//    moments about t (the prop's support 2 mm below it) the prop holds
//      P = (int_0^t net(z)(t - z) dz + M) / (t - 3.002) = 87.31 kN/m;
//  - at -3.8, below the dredge, it rests wholly on the elastic supports of
//    the soil in front, springs of E / L = 20,000 / 0.9 per m from the
//    dredge to the toe; the limit-equilibrium beam carries the pressures
//    alone. Its end stays the stability check's level t: the stage takes
//    the low propped wall's pressures, mobilised to balance the wall with
//    the couple about the prop at t, so that no plain crossing of the
//    pressures alone stands (they balance at t0 = 3.7934, 5 cm higher, and
//    a beam ending there would leap as the couple crossed the dredge's
//    share). The prop there P1 = int_0^t net(z)(t - z) dz / (t - 3.002)
//    = 81.35 kN/m (81.19 ending at t0). The wall on the prop and the
//    springs under the couple on its joint at 3.802 (the own beam; the
//    wall's EI the default 2.1e8 x 5e-4 = 1.05e5 kNm2/m) adds its prop
//    force, the couple held as a push and a pull between the prop and the
//    soil below, +4.90: the prop 86.25 kN/m in all.
// The retained pressure below the prop is a parabola that the levels carry
// as straight lines: a few tenths of a per cent.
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

TEST(WallLoads, ACoupleTurnsALowProppedWallTheSameWayAboveAndBelowItsPropAndRestsOnTheSoilBelowTheDredge) {
    platform::testing::ScriptedBackend backend;
    const double M = 5;
    const double D0 = LowDisturbing(kLowToe), R0 = LowRestoring(kLowToe);
    EXPECT_NEAR(D0, 27.0 + 2.673, 0.001);  // 6 x 4.5 above the prop, 6 x 0.4455 below the dredge
    EXPECT_NEAR(R0, 150.13, 0.01);
    auto pinnedProp = [](double t, double couple) {
        const double net = Integral([&](double z) { return (LowRetained(z) - LowExcavated(z)) * (t - z); }, 0, t, 2000);
        return (net + couple) / (t - kLowProp - 0.002);
    };
    const double t = Root([&](double z) { return LowRestoring(z) - LowDisturbing(z) - M; }, kLowDredge, kLowToe);
    const double t0 = Root([&](double z) { return LowRestoring(z) - LowDisturbing(z); }, kLowDredge, kLowToe);
    Beam onSoil;
    onSoil.length = kLowToe;
    onSoil.ei = 1.05e5;
    onSoil.pressure = [](double) { return 0.0; };
    onSoil.springsFrom = kLowDredge;
    onSoil.springK = 20000.0 / (kLowToe - kLowDredge);
    onSoil.prop = kLowProp + 0.002;
    onSoil.couples = {{3.802, M}};
    onSoil.Solve();
    EXPECT_NEAR(t, 3.8412, 1e-4);
    EXPECT_NEAR(t0, 3.7934, 1e-4);
    EXPECT_NEAR(pinnedProp(t, M), 87.31, 0.01);
    EXPECT_NEAR(pinnedProp(t0, 0), 81.19, 0.01);
    EXPECT_NEAR(pinnedProp(t, 0), 81.35, 0.01);
    EXPECT_NEAR(pinnedProp(t, 0) + onSoil.propForce, 86.25, 0.01);

    struct Case {
        const char* name;
        double at;
        double fos, end, prop;
    };
    std::vector<double> ones, factors;
    for (const Case& c : {Case{"above the prop", -1.0, R0 / (D0 + M), t, pinnedProp(t, M)},
                          Case{"below the prop and the dredge", -3.8, R0 / (D0 + M), t, pinnedProp(t, 0) + onSoil.propForce}}) {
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
        EXPECT_NEAR(r.ModelEndLevel, -c.end, 0.01);
        EXPECT_NEAR(r.PropForces[1], c.prop, 0.005 * c.prop);
        // The couple is a jump of M in the moment diagram at its level.
        const int k = LevelIndex(c.at);
        ASSERT_GT(k, 0);
        EXPECT_NEAR(WallMoments(k + 1, 3) - WallMoments(k, 3), M, 0.05);
        ones.push_back(r.FosOneToeLevel);
        factors.push_back(r.Fos);
    }
    // The same wall, the same couple: the same factor and level of a factor
    // of 1 wherever the couple acts.
    EXPECT_NEAR(factors[0], factors[1], 0.001 * factors[0]);
    EXPECT_NEAR(ones[0], ones[1], 0.005);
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
//   couple: (Kp - Ka) g d^3 / 6 = M, d = 2.321; factor 9000 / 1100 = 8.18;
//           required toe (Kp - 2 Ka) g d^3 / 6 = 2 M, d = 3.058.
// The dredge is the top of the wall, and the load (or couple) stands on
// it: it rests wholly on the elastic supports of the soil in front, and the
// limit-equilibrium beam, whose nett pressure turns the wall back at every
// depth, ends at the dredge with no length left to bend. The wall is the
// own beam free at both ends on springs of E / L = 20,000 / 10 per m from
// the top to the toe (the wall's EI the default 2.1e8 x 5e-4 = 1.05e5
// kNm2/m), under the load or couple on its joint 2 mm down:
//   load:   |M| 155.9 kNm/m at most, a shear of 100 just below the load
//           less the soil's push on the wall above its joint, 100.0;
//   couple: |M| 100 just below it, the shear 17.2 kN/m at most.
// Each support holds no more than the passive pressure on its side less the
// other side's active one, (Kp - Ka) g z, nil at the top (on springs
// without that limit the load gave 117.7 and 99.8, the couple 17.1).
// (The limit-equilibrium beam fixed at the level of a factor of 1 once gave
// 136.1 and 200, and 100 and 129.3.) A wall nothing else disturbs is
// disturbed by its load: never ">100.00" with forces of 0.0.
TEST(WallLoads, ALoadOnAWallNothingElseDisturbsIsCarriedByItsForces) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        int type;
        double one, fos, required, moment, shear, belowLoad;
    };
    const double k = (kKp - kKa) * kGamma / 6, k2 = (kKp - 2 * kKa) * kGamma / 6;
    const double dH = std::sqrt(100 / k), dM = std::cbrt(100 / k);
    const std::vector<Case> cases{
        {"load", stHorizontalLoad, dH, 9000.0 / 2000, std::sqrt(200 / k2), 155.9, 100.0, 100},
        {"couple", stMomentLoad, dM, 9000.0 / 1100, std::cbrt(200 / k2), 100, 17.2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Beam beam;
        beam.length = 10;
        beam.ei = 1.05e5;
        beam.pressure = [](double) { return 0.0; };
        beam.springsFrom = 0;
        beam.springK = 20000.0 / 10;
        // Each spring holds no more than the passive pressure on its side
        // less the other side's active one.
        beam.reserve = [](double z) { return (kKp - kKa) * kGamma * z; };
        (c.type == stHorizontalLoad ? beam.loads : beam.couples).push_back({0.002, 100});
        beam.Solve();
        // The shear between two nodes is minus the slope of the moment, less
        // the couple's step on its node.
        double shear = 0;
        for (std::size_t i = 1; i < beam.moment.size(); ++i)
            if (c.type == stHorizontalLoad || int(i) != beam.Node(0.002))
                shear = std::max(shear, std::fabs(beam.moment[i] - beam.moment[i - 1]) / beam.h);
        EXPECT_NEAR(beam.MaxMoment(), c.moment, 0.05);
        EXPECT_NEAR(shear, c.shear, 0.05);
        SandWall(10, 2);
        AddStage(c.type, 0, 100);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[1];
        EXPECT_NEAR(r.Fos, c.fos, 0.01);
        EXPECT_NEAR(r.FosOneToeLevel, -c.one, 0.01);
        EXPECT_NEAR(r.RequiredToeLevel, -c.required, 0.01);
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.SoilSupportLength, 10, 1e-4);
        EXPECT_NEAR(r.MaxMoment, beam.MaxMoment(), 0.005 * beam.MaxMoment());
        EXPECT_NEAR(r.MaxShear, shear, 0.005 * shear);
        for (double z : {1.0, 2.5, 5.0}) {
            const int i = LevelIndex(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, 1), beam.MomentAt(z), 0.005 * beam.MaxMoment()) << z;
        }
        // The load acts on the joint 2 mm below its level.
        EXPECT_NEAR(std::fabs(WallShears(2, 1)), c.belowLoad, 0.5);
    }
    EXPECT_NEAR(dH, 3.536, 0.001);
    EXPECT_NEAR(cases[0].required, 5.345, 0.001);
    EXPECT_NEAR(cases[1].required, 3.058, 0.001);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------- a load below the wall model
//
// The wall of the case above with a load of 100 kN/m at -6 and the passive
// side dug to -1. About the toe (9 m below the dredge) the factor is
//   Kp g 9^3 / 6 / (Ka g 10^3 / 6 + 100 x 4) = 6561 / 1400 = 4.69,
// and the wall stands where Kp d^3 = Ka (1 + d)^3, d = 1 / (9^(1/3) - 1)
// = 0.926 below the dredge, at -1.93: the limit-equilibrium beam of the
// nett pressure ends there, 4 m above the load. The load, below the
// dredge, rests on the elastic supports of the soil in front from the
// dredge down, which carry it: the shear steps by the whole load at its
// joint, and down to the dredge, above every support, the wall keeps the
// forces of the nett pressure alone (z^3 at the depth z, 3 z^2 of shear:
// 1.0 and 3.0 at -1).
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
    // Below the spread of the first beam's end shear (a fifth of 0.926 m)
    // the moments are the load's alone on the wall free at both ends on
    // springs of 20,000 / 9 per m from the dredge to the toe: the own beam
    // (the wall's EI the default 1.05e5 kNm2/m).
    Beam onSoil;
    onSoil.length = 10;
    onSoil.ei = 1.05e5;
    onSoil.pressure = [](double) { return 0.0; };
    onSoil.springsFrom = 1;
    onSoil.springK = 20000.0 / 9;
    onSoil.loads = {{6.002, 100}};
    onSoil.Solve();
    for (double z : {3.0, 5.0, 6.002, 8.0}) {
        const int i = LevelIndex(-z);
        ASSERT_GT(i, 0) << z;
        EXPECT_NEAR(WallMoments(i, 2), onSoil.MomentAt(z), 0.005 * onSoil.MaxMoment()) << z;
    }
    // The stage page says how the load is carried: from the dredge, the
    // soil's modulus over the embedded length, dredge -1 to toe -10.
    const std::vector<std::string> note = SoilSupportNote(2);
    ASSERT_EQ(note.size(), 3u);
    EXPECT_NE(note[0].find("at or below the dredge"), std::string::npos) << note[0];
    EXPECT_NE(note[1].find("from the dredge to the toe"), std::string::npos) << note[1];
    EXPECT_NE(note[2].find("L = 9.00 m"), std::string::npos) << note[2];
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
