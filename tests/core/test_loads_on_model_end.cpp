// Loads and couples near where the wall model ends: on the joint at which
// the stability factor about the prop is 1, at the toe of the wall, just
// above and below the dredge, and couples that turn a propped wall back at
// its dredge. No load rests on the limit-equilibrium beam's end support:
// one at or below the dredge (and a share of one less than 0.5 m above it)
// rests on elastic supports of the soil in front from the dredge to the
// toe, with bending, and the forces obey statics across it.
//
// One dry sand, unit weight 18 kN/m3, phi 30 degrees, no wall friction,
// Rankine: Ka = 1/3, Kp = 3, so Ka g = 6 and Kp g = 54 kN/m2 per m. Young's
// modulus 20,000 kN/m2; the wall's EI = 2e8 x 5e-4 = 1e5 kNm2/m.
//
// The figures are superposition from the dredge: the limit-equilibrium
// beam under the nett pressures and its share of the actions, worked by
// hand (pinned at the props and at its end, or fixed there for a
// cantilever), plus a beam on springs solved here on its own (finite
// elements every 2 mm, a cubic element being exact for a beam under nodal
// loads; springs of E / L per metre from the dredge down to the toe, L the
// embedded length; a prop as a rigid support) under the springs' share of
// the actions and what the first beam's end hands on. Held to 0.5 %: the
// analysis lumps its springs at the middles of cells of 5 cm or less,
// which against springs every 2 mm moves a moment by a part in a thousand
// or so, and works in single precision. That is far below the faults it
// catches (a load taken by the end support bends nothing: moments of 7
// where the wall carries 174).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "own_beam_on_springs.h"
#include "soil_push_above.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

constexpr double kE = 20000;

// The wall below (propped at -0.5, dug to -2.75, toe -10) on its prop's
// joint and on springs of E / 7.25 per m from the dredge to the toe, under
// -160 kN/m on its joint at `joint`: the own beam, solved.
Beam PropAtHalfOnSprings(double joint) {
    Beam b;
    b.length = 10;
    b.pressure = [](double) { return 0.0; };
    b.springsFrom = 2.75;
    b.springK = kE / 7.25;
    b.prop = 0.502;
    b.loads = {{joint, -160}};
    b.Solve();
    return b;
}

// ------------------------------------------ a load on a propped wall's level of equilibrium
//
// Propped at -0.5, dug to -2.75, toe -10, a load of -160 kN/m (towards the
// retained soil) at -2.80, on its joint at -2.802. Nett pressure 6 z above
// the dredge, 6 z - 54 e below it (e = z - 2.75). About the prop the nett
// pressure down to z turns the wall out by
//   T(z) = 2 z^3 - 1.5 z^2 - 18 e^3 - 60.75 e^2   (32.0 kNm/m at 2.80),
// against which the load holds it back by 160 x 2.30 = 368 from its joint
// down: the stability check's level of a factor of 1 is the load's joint.
//
// The load stands 5 cm below the dredge: it rests wholly on the soil's
// elastic supports from the dredge down, and the limit-equilibrium beam
// carries the nett pressure alone. That beam ends where the pressure's
// own moment about the prop crosses nought, T(n) = 0: n = 3.8024 by
// halving below (the load, on the other beam, does not move it). Pinned at
// the prop's joint (0.502) and at n, by moments about n the prop takes
//   P1 = (n^3 - 9 (n - 2.75)^3) / (n - 0.502) = (54.976 - 10.490) / 3.3004
//      = 13.48 kN/m
// and the moment is z^3 - 9 e^3 - P1 (z - 0.502) above n, nothing below.
// The pin holds next to nothing, 3 n^2 - 27 (n - 2.75)^2 - P1 = -0.01 kN/m
// (about the prop the pressure balances at n), and stands below the
// dredge: nothing is handed on. The wall on the soil is the own beam on
// the prop and on springs of E / L = 20,000 / 7.25 = 2,759 kN/m per m (L
// the embedded length, dredge to toe) from the dredge down, under the load
// alone. The stage's forces are the two added (superposition from the
// dredge): |M| 173.6 kNm/m and the prop -65.9 kN/m, in tension. A pin that
// took the load would bend nothing (|M| 6.5, the prop +9.6).
// Above n every row is the statics of the nett pressure, the prop's
// printed force, the load below its joint and the soil's push above the
// row (Work.SoilCells); across the load the shear steps by the load.
TEST(LoadsOnModelEnd, ALoadOnItsLevelOfEquilibriumRestsOnTheSoilFromTheDredge) {
    platform::testing::ScriptedBackend backend;
    StiffRankineSandWall(10);
    AppendLoadedStage(stInsertProp, -0.5);
    AppendLoadedStage(stPassiveSideExcavation, -2.75);
    AppendLoadedStage(stHorizontalLoad, -2.80, -160);
    AnalyseWall();
    const int k = 3;
    ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[k];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(r.FosOneToeLevel, -2.802, 1e-4);
    EXPECT_NEAR(r.SoilSupportLength, 7.25, 1e-4);

    auto turn = [](double z) {
        const double e = std::max(0.0, z - 2.75);
        return 2 * z * z * z - 1.5 * z * z - 18 * e * e * e - 60.75 * e * e;
    };
    double a = 3.0, b = 5.0;
    for (int i = 0; i < 60; ++i) ((turn((a + b) / 2) > 0) ? a : b) = (a + b) / 2;
    const double n = a, en = n - 2.75;
    EXPECT_NEAR(n, 3.8024, 1e-4);
    EXPECT_NEAR(r.ModelEndLevel, -n, 1e-4);
    const double p1 = (n * n * n - 9 * en * en * en) / (n - 0.502);
    EXPECT_NEAR(p1, 13.48, 0.01);
    EXPECT_NEAR(3 * n * n - 27 * en * en - p1, -0.01, 0.01);
    const Beam onSoil = PropAtHalfOnSprings(2.802);
    auto pinned = [&](double z) {
        const double ez = std::max(0.0, z - 2.75);
        return z < n ? z * z * z - 9 * ez * ez * ez - (z >= 0.502 ? p1 * (z - 0.502) : 0.0) : 0.0;
    };
    double peak = 0;
    for (double z = 0; z <= 10; z += 0.002) peak = std::max(peak, std::fabs(pinned(z) + onSoil.MomentAt(z)));
    const double prop = p1 + onSoil.propForce;
    EXPECT_NEAR(peak, 173.6, 0.1);
    EXPECT_NEAR(prop, -65.9, 0.1);
    EXPECT_NEAR(r.MaxMoment, peak, 0.005 * peak);
    EXPECT_NEAR(r.PropForces[1], prop, 0.005 * std::fabs(prop));
    for (double z : {1.5, 2.75, 3.5, 5.0, 7.0}) {
        const int i = CalcLevelIndexAt(-z);
        ASSERT_GT(i, 0) << z;
        EXPECT_NEAR(WallMoments(i, k), pinned(z) + onSoil.MomentAt(z), 0.005 * peak) << z;
    }
    // Statics at every row above the end, the soil's push included.
    int rows = 0;
    for (int i = 1; i <= CalcLevelCount && CalcLevels[i].Level > -n + 1e-4; ++i) {
        const double z = -CalcLevels[i].Level, e = std::max(0.0, z - 2.75);
        const SoilPushAbove soil = SoilPushAboveLevel(k, -z);
        const bool below = z > 2.802 - 1e-5, under = z > 0.502 - 1e-5;
        const double force = 3 * z * z - 27 * e * e + soil.force - (below ? 160 : 0.0) - (under ? r.PropForces[1] : 0.0);
        const double moment = z * z * z - 9 * e * e * e + soil.moment - (below ? 160 * (z - 2.802) : 0.0) -
                              (under ? r.PropForces[1] * (z - 0.502) : 0.0);
        SCOPED_TRACE(z);
        EXPECT_NEAR(WallShears(i, k), -force, 0.002 * std::fabs(force) + 0.05);
        EXPECT_NEAR(WallMoments(i, k), moment, 0.002 * std::fabs(moment) + 0.05);
        ++rows;
    }
    EXPECT_GT(rows, 10);
    const int load = CalcLevelIndexAt(-2.80), joint = CalcLevelIndexAt(-2.802);
    ASSERT_GT(load, 0);
    ASSERT_EQ(joint, load + 1);
    EXPECT_NEAR(WallShears(joint, k) - WallShears(load, k), 160, 0.3);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------ a load pushing a cantilever back
//
// The cantilever dug to -2, toe -10, with -150 kN/m (towards the retained
// soil) at -3.0, on its joint at -3.002, a metre below the dredge: it rests
// wholly on the soil's elastic supports from the dredge down, and the
// limit-equilibrium beam carries the nett pressure alone. About a level z
// that pressure turns the wall out by z^3 - 9 (z - 2)^3, nought at
// n = 2 / (1 - 9^(-1/3)) = 3.8517: the beam is fixed there, its fixing
// holding next to no moment (its own balance), and its end's shear
// V = -(3 n^2 - 27 (n - 2)^2) = 48.07 kN/m is spread below over
// h = 0.2 (n - 2) = 0.370 m, -V d (1 - d / h)^2 at d below n. The wall on
// the soil is the own beam on springs of E / L = 20,000 / 8 per m from the
// dredge to the free toe, under the load alone. The two added: above n the
// statics of the nett pressure, the load and the soil's push above the row
// (Work.SoilCells); below it the spread and the own beam: |M| 65.0 kNm/m.
// A fixed end that took the load would bend nothing below it (|M| 8.0 at
// the dredge, and little more anywhere). The same load 1 cm below the
// dredge (-2.01, all of it on the springs, the first beam as before) has
// less soil above it to share it: |M| 153.5 by the same sum. And 1 cm above
// the dredge (-1.99, 98 % of it on the springs) it is carried the same way:
// the largest moment moves by no more than the load times the move.
TEST(LoadsOnModelEnd, ALoadPushingACantileverBackRestsOnTheSoil) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        double at;  // depth of the load
    };
    std::vector<double> peaks;
    for (const Case c : {Case{3.0}, Case{1.99}, Case{2.01}}) {
        SCOPED_TRACE("load at " + std::to_string(c.at));
        StiffRankineSandWall(10);
        AppendLoadedStage(stPassiveSideExcavation, -2);
        AppendLoadedStage(stHorizontalLoad, -c.at, -150);
        AnalyseWall();
        const int k = 2;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.SoilSupportLength, 8, 1e-4);
        peaks.push_back(r.MaxMoment);
        if (c.at == 1.99) continue;  // 2 % of it on the first beam: the sweep below
        const double joint = c.at + 0.002;
        const double n = 2 / (1 - std::cbrt(1.0 / 9)), h = 0.2 * (n - 2);
        const double v = -(3 * n * n - 27 * (n - 2) * (n - 2));
        EXPECT_NEAR(n, 3.8517, 1e-4);
        EXPECT_NEAR(v, 48.07, 0.01);
        EXPECT_NEAR(r.ModelEndLevel, -n, 1e-4);
        EXPECT_NEAR(r.Spread.Depth, h, 1e-4);
        EXPECT_NEAR(r.Spread.Shear, v, 0.01);
        Beam onSoil = SandBelowATwoMetreDig(2);
        onSoil.reserve = nullptr;
        onSoil.loads = {{joint, -150}};
        onSoil.Solve();
        auto moment = [&](double z) {
            if (z < n) return z * z * z - 9 * std::pow(std::max(0.0, z - 2), 3) + onSoil.MomentAt(z);
            const double d = z - n, spread = d < h ? -v * d * (1 - d / h) * (1 - d / h) : 0.0;
            return spread + onSoil.MomentAt(z);
        };
        double peak = 0;
        for (double z = 0; z <= 10; z += 0.002) peak = std::max(peak, std::fabs(moment(z)));
        EXPECT_NEAR(peak, c.at == 3.0 ? 65.0 : 153.5, 0.1);
        EXPECT_NEAR(r.MaxMoment, peak, 0.005 * peak);
        for (double z : {1.0, 2.0, 3.5, 4.0, 5.0, 6.5}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, k), moment(z), 0.005 * peak) << z;
        }
        // Statics at every row above the end, the soil's push included.
        for (int i = 1; i <= CalcLevelCount && CalcLevels[i].Level > -n + 1e-4; ++i) {
            const double z = -CalcLevels[i].Level, e = std::max(0.0, z - 2);
            const SoilPushAbove soil = SoilPushAboveLevel(k, -z);
            const bool below = z > joint - 1e-5;
            const double force = 3 * z * z - 27 * e * e + soil.force - (below ? 150 : 0.0);
            const double m = z * z * z - 9 * e * e * e + soil.moment - (below ? 150 * (z - joint) : 0.0);
            SCOPED_TRACE(z);
            EXPECT_NEAR(WallShears(i, k), -force, 0.002 * std::fabs(force) + 0.05);
            EXPECT_NEAR(WallMoments(i, k), m, 0.002 * std::fabs(m) + 0.05);
        }
    }
    // Across the dredge the load moves by 2 cm: the largest moment by no
    // more than 150 x 0.02 = 3 kNm/m and the 0.5 % of the spring lumping.
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_LE(std::fabs(peaks[1] - peaks[2]), 3 + 0.005 * peaks[1]);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------------------ a couple at the toe
//
// A cantilever dug to -1, toe -10, with a couple on its toe. About its toe
// the couple has no lever arm and is no part of the moments there, so the
// wall stands where Kp d^3 = Ka (1 + d)^3, d = 1 / (9^(1/3) - 1) = 0.926,
// at -1.926. The couple stands far below the dredge and rests wholly on the
// soil's elastic supports: springs of E / L = 20,000 / 9 per m from the
// dredge to the toe, the own beam below, free at both ends. The
// limit-equilibrium beam carries the nett pressure alone, fixed at -1.926
// with next to no moment, and its end's shear is spread over a fifth of
// 0.926 m below it: below -2.11 the wall's moments are the couple's alone
// on the springs. A couple 1 mm higher is carried the same way, and one on
// the toe itself is no different. Just above a load on the free toe the
// shear is the load itself, 40 kN/m, and so at least the largest shear.
TEST(LoadsOnModelEnd, ACoupleOrLoadAtTheToeIsCarried) {
    platform::testing::ScriptedBackend backend;
    const double d = 1 / (std::cbrt(9.0) - 1);
    struct Case {
        const char* name;
        int type;
        double at, value;
    };
    const std::vector<Case> cases{
        {"couple on the toe", stMomentLoad, 10.0, -60},
        {"couple 1 mm above the toe", stMomentLoad, 9.999, -60},
        {"load on the toe", stHorizontalLoad, 10.0, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StiffRankineSandWall(10);
        AppendLoadedStage(stPassiveSideExcavation, -1);
        AppendLoadedStage(c.type, -c.at, c.value);
        AnalyseWall();
        const int k = 2;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_EQ(AnalysisWarningLable.find("below the wall model"), std::string::npos) << AnalysisWarningLable;
        EXPECT_NEAR(r.FosOneToeLevel, -1 - d, 0.005);
        EXPECT_NEAR(r.ModelEndLevel, -1 - d, 1e-4);
        EXPECT_NEAR(r.SoilSupportLength, 9, 1e-4);
        Beam beam;
        beam.length = 10;
        beam.pressure = [](double) { return 0.0; };
        beam.springsFrom = 1;
        beam.springK = kE / 9;
        // Each spring holds no more than the passive pressure on its side
        // less the other side's active one.
        beam.reserve = [](double z) { return 54 * (z - 1) - 6 * z; };
        beam.reserveOut = [](double z) { return 54 * z - 6 * (z - 1); };
        (c.type == stMomentLoad ? beam.couples : beam.loads).push_back({std::min(c.at + 0.002, 10.0), c.value});
        beam.Solve();
        // The free toe: what the soil pushes balances the couple or load.
        EXPECT_NEAR(beam.moment.back(), 0, 1e-4 * std::fabs(c.value));
        // Just above a load on the free toe the shear is the load (nothing
        // below it), whatever the toe's own row shows below it: the largest
        // shear is at least that.
        if (c.type == stHorizontalLoad) {
            EXPECT_GE(r.MaxShear, 0.995 * std::fabs(c.value));
        }
        EXPECT_NEAR(r.MaxMoment, beam.MaxMoment(), 0.005 * beam.MaxMoment());
        for (double z : {4.0, 7.0, 9.0, 9.75}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, k), beam.MomentAt(z), 0.005 * beam.MaxMoment()) << z;
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------- couples that turn a propped wall back
//
// Wall 0 to -7 propped at -0.5, dug to -3.5, a couple C at -2.99 (on its
// joint at -2.992). About the prop the nett pressure turns the wall out by
// 2 z^3 - 1.5 z^2 at the dredge, 71.75 kNm/m; the couple holds it back by
// C. Past about 72 the moment at the dredge turns the wall back, but down
// to the toe the active pressure 6 z turns it out by 2 x 7^3 - 1.5 x 7^2 =
// 612.5 less C, and below the dredge the passive pressure 54 e holds it by
// 18 e^3 + 81 e^2: the toe does not turn back for any couple here, and the
// pressures of a wall whose toe does are no answer. The wall stands on the
// normal check about the prop for every couple:
//  - where the moments about the prop balance below the dredge at t, the
//    model is the wall pinned at the prop and at t, and by moments about t
//      P = (t^3 - 9 (t - 3.5)^3 + C) / (t - 0.502);
//  - where the couple turns the wall back at the dredge itself, no level
//    below balances it (past C 81.8 the moment's hump 0.44 m below the
//    dredge stays short of nought), and the limit-equilibrium beam ends at
//    the dredge (never above it), blended near that touch with the wall
//    pinned at the hump (see below). The couple stands 0.51 m above the dredge, past the
//    0.5 m within which the soil's springs take a share: it stays wholly on
//    that beam, pinned at the prop's joint and at the dredge under the nett
//    pressure 6 z and the couple. By moments about the dredge
//      P1 = (3.5^3 + C) / 2.998,
//    and the pin would pull the wall towards the excavation by P1 - 36.75
//    (36.75 = 3 x 3.5^2, the pressure's resultant), which no soil gives
//    there: that force goes on to the own beam on the prop and on springs
//    of E / L = 20,000 / 3.5 per m from the dredge to the toe, as a load
//    of 36.75 - P1 at the dredge. The stage's forces are the two added
//    (C = 100: |M| 82.6 kNm/m, the prop 43.9 kN/m; C = 300: 191.8 and
//    87.8).
//    (The pin holds nought where the couple's moment about the prop meets
//    the pressure's at the dredge, C = 71.75, so the hand-over starts from
//    nothing.)
// Either way nothing is refused, and the moments and the prop force change
// with the couple by no more than the couple does (dM/dC <= 1 on a span
// with the couple inside it, dP/dC <= 1 / 3 over 3 m), across the touch
// (C 81.5 to 82) as well.
TEST(LoadsOnModelEnd, CouplesThatTurnAProppedWallBackAtItsDredgeAreCarriedContinuously) {
    platform::testing::ScriptedBackend backend;
    struct Row {
        double couple, moment, prop;
    };
    std::vector<Row> rows;
    for (double C : {0., 50., 63., 64., 81.5, 82., 100., 150., 157., 160., 300.}) {
        SCOPED_TRACE("couple " + std::to_string(C));
        StiffRankineSandWall(7);
        AppendLoadedStage(stInsertProp, -0.5);
        AppendLoadedStage(stPassiveSideExcavation, -3.5);
        AppendLoadedStage(stMomentLoad, -2.99, C);
        AnalyseWall();
        const int k = 3;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_EQ(AnalysisWarningLable.find("revised pressure distributions"), std::string::npos);
        const double t = -r.FosOneToeLevel;
        // The nett moment about the prop down to z, less the couple's.
        auto about = [&](double z) {
            const double e = std::max(0.0, z - 3.5);
            return 2 * z * z * z - 1.5 * z * z - 18 * e * e * e - 81 * e * e - C;
        };
        // The wall pinned at the prop and at a level z below the dredge,
        // by moments about z: its prop and largest moment.
        auto pinnedAt = [&](double z, double& propAt, double& momentAt) {
            const double e = std::max(0.0, z - 3.5);
            propAt = (z * z * z - 9 * e * e * e + C) / (z - 0.502);
            momentAt = 0;
            for (double y = 0; y <= z; y += 0.001) {
                const double ey = std::max(0.0, y - 3.5);
                const double m = y * y * y - 9 * ey * ey * ey + (y >= 2.992 ? C : 0) - (y >= 0.502 ? propAt * (y - 0.502) : 0);
                momentAt = std::max(momentAt, std::fabs(m));
            }
        };
        double moment = 0, prop = 0;
        if (r.SoilSupportLength > 0) {
            EXPECT_NEAR(t, 3.5, 1e-4);
            // The wall pinned at the prop and the dredge under the nett
            // pressure and the couple, by hand, and the pin's pull on the
            // soil's springs.
            const double p1 = (3.5 * 3.5 * 3.5 + C) / (3.5 - 0.502), pin = 3 * 3.5 * 3.5 - p1;
            EXPECT_LT(pin, 0) << "the pin pulls the wall towards the excavation";
            Beam onSoil;
            onSoil.length = 7;
            onSoil.pressure = [](double) { return 0.0; };
            onSoil.springsFrom = 3.5;
            onSoil.springK = kE / 3.5;
            onSoil.prop = 0.502;
            onSoil.loads = {{3.5, pin}};
            onSoil.Solve();
            for (double z = 0; z <= 7; z += 0.002) {
                const double pinned = z < 3.5 ? z * z * z + (z >= 2.992 ? C : 0) - (z >= 0.502 ? p1 * (z - 0.502) : 0) : 0;
                moment = std::max(moment, std::fabs(pinned + onSoil.MomentAt(z)));
            }
            prop = p1 + onSoil.propForce;
            // Below the dredge the moment rises to a hump short of nought
            // (the active pressure outweighs the passive down to 0.44 m
            // below it) and falls again. Where that hump rises to nought
            // (C 81.8) the moments balance there, and the wall is pinned
            // there as just on the other side of it: near the touch the
            // stage's forces lie between that wall's and the one above,
            // wholly the hump's at the touch, wholly the dredge's once the
            // hump has sunk far below nought (C 160 and over). Before, the
            // forces leapt from the one wall to the other at the touch: the
            // moment from 75.96 to 72.73 kNm/m between 81.5 and 82.
            double hump = 3.5;
            for (double z = 3.5; z <= 7; z += 0.001)
                if (about(z) > about(hump)) hump = z;
            ASSERT_GT(hump, 3.9);
            ASSERT_LT(hump, 4.0);
            ASSERT_LT(about(hump), 0);
            double humpProp = 0, humpMoment = 0;
            pinnedAt(hump, humpProp, humpMoment);
            if (C >= 160) {
                humpProp = prop;
                humpMoment = moment;
            }
            EXPECT_GE(r.MaxMoment, std::min(moment, humpMoment) * 0.99 - 0.1);
            EXPECT_LE(r.MaxMoment, std::max(moment, humpMoment) * 1.01 + 0.1);
            EXPECT_GE(r.PropForces[1], std::min(prop, humpProp) * 0.99 - 0.1);
            EXPECT_LE(r.PropForces[1], std::max(prop, humpProp) * 1.01 + 0.1);
            if (C < 82.5) {
                // At the touch, within the step the hump sinks by.
                EXPECT_NEAR(r.MaxMoment, humpMoment, 0.01 * humpMoment + 0.1);
                EXPECT_NEAR(r.PropForces[1], humpProp, 0.01 * humpProp + 0.1);
            }
        } else {
            // Where the moments about the prop balance: by hand.
            EXPECT_NEAR(about(t), 0, 0.5);
            pinnedAt(t, prop, moment);
            EXPECT_NEAR(r.MaxMoment, moment, 0.01 * moment + 0.1);
            EXPECT_NEAR(r.PropForces[1], prop, 0.01 * std::fabs(prop) + 0.1);
        }
        rows.push_back({C, r.MaxMoment, r.PropForces[1]});
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const double dc = rows[i].couple - rows[i - 1].couple;
        SCOPED_TRACE("from " + std::to_string(rows[i - 1].couple) + " to " + std::to_string(rows[i].couple));
        EXPECT_LE(std::fabs(rows[i].moment - rows[i - 1].moment), dc + 0.02 * rows[i].moment);
        EXPECT_LE(std::fabs(rows[i].prop - rows[i - 1].prop), dc / 3 + 0.02 * std::fabs(rows[i].prop));
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace

// ------------------------------ a load a millimetre from a doubled level
//
// The propped wall of the first case, with a second layer of the same sand
// from -2.801 down: the soil's top is a doubled level, its two copies a
// millimetre apart on the wall. The load of -160 kN/m on the level itself
// (on the lower copy, 2.802 m down), 1 mm above it (its own joint at
// 2.802), 2 mm above it (its joint the upper copy, 2.801) or 1 mm below it
// (its joint 2.804) is the same wall under the same load within 3 mm. The
// load stands below the dredge and rests on the soil's springs in every
// position; the limit-equilibrium beam of the nett pressure ends where it
// did, at n = 3.8024, P1 = 13.48 kN/m (the layers are one sand). Each
// position by hand: that pinned beam plus the own beam on the prop and on
// springs of 20,000 / 7.25 per m from the dredge under the load on its
// joint: |M| 173.5 to 173.7 kNm/m and the prop -65.8 to -65.9 kN/m. A pin
// that kept the load would read |M| 6.5 and the prop +9.5.
TEST(LoadsOnModelEnd, ALoadAMillimetreFromADoubledLevelBelowTheDredgeRestsOnTheSoilInEveryPosition) {
    struct Case {
        double at, joint;
    };
    for (const Case c : {Case{2.799, 2.801}, Case{2.800, 2.802}, Case{2.801, 2.802}, Case{2.802, 2.804}}) {
        SCOPED_TRACE("load at -" + std::to_string(c.at));
        platform::testing::ScriptedBackend backend;
        StiffRankineSandWall(10);
        ProjectHeader.SoilCount = 2;
        Soils[2] = Soils[1];
        Soils[2].TopLevel = -2.801f;
        AppendLoadedStage(stInsertProp, -0.5);
        AppendLoadedStage(stPassiveSideExcavation, -2.75);
        AppendLoadedStage(stHorizontalLoad, -c.at, -160);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[3];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.FosOneToeLevel, -2.8025, 0.0016);
        const double n = 3.8024, en = n - 2.75, p1 = (n * n * n - 9 * en * en * en) / (n - 0.502);
        EXPECT_NEAR(r.ModelEndLevel, -n, 1e-4);
        const Beam onSoil = PropAtHalfOnSprings(c.joint);
        double peak = 0;
        for (double z = 0; z <= 10; z += 0.002) {
            const double ez = std::max(0.0, z - 2.75);
            const double pinned = z < n ? z * z * z - 9 * ez * ez * ez - (z >= 0.502 ? p1 * (z - 0.502) : 0.0) : 0.0;
            peak = std::max(peak, std::fabs(pinned + onSoil.MomentAt(z)));
        }
        const double prop = p1 + onSoil.propForce;
        EXPECT_NEAR(peak, 173.6, 0.15);
        EXPECT_NEAR(prop, -65.85, 0.1);
        EXPECT_NEAR(r.MaxMoment, peak, 0.005 * peak);
        EXPECT_NEAR(r.PropForces[1], prop, 0.005 * std::fabs(prop));
        ResetProgramState(ResetKind::ProgramStart);
    }
}

// A couple a centimetre above the dredge of a wall on two props, where it
// turns the wall back. Sand 0 to -10 (Ka g = 6, Kp g = 54 per m), props at
// -1 and -2 with pinned frames (a hinge just above the lower prop's
// support), dug to -3, +50 kNm/m at -2.99 (on its joint at -2.992),
// -2.995, -2.999, on the dredge (-3.0) or a centimetre below it (-3.01).
// The soil's springs take the share s = 1 - h / 0.5 of the couple, h its
// height above the dredge (0.98, 0.99, 0.998, then all of it); the
// limit-equilibrium beam the rest, (1 - s) C. The supports stand 2 mm below
// the props, a = 2.002:
//  - above the hinge, by statics under the nett pressure 6 z: the upper
//    prop takes a^3 / 1.0 = 8.024, the lower one 3 a^2 - 8.024 = 4.000;
//  - the first beam ends below the dredge where the moment about the lower
//    prop of the nett pressure 6 z - 54 (z - 3) below it and of its share
//    of the couple crosses nought,
//      F(z) = 2 z^3 - 6 z^2 + 8 - 18 e^3 - 27 e^2 = (1 - s) C  (e = z - 3),
//    F(n0) = 0 at n0 = 3.9080 with none of the couple; the end n is that
//    root, the first beam's own crossing (3.8870 at -2.99);
//  - the span from the hinge to the pin at n under the nett pressure and
//    (1 - s) C: by moments about n the hinge takes
//      R = (n^3 - 3 a^2 n + 2 a^3 - 9 (n - 3)^3 + (1 - s) C) / (n - a),
//    and the span's moment is z^3 - 3 a^2 z + 2 a^3 - 9 e^3 + (1 - s) C
//    (below the couple's joint) - R (z - a);
//  - the wall below the hinge on the lower prop and on springs of
//    E / L = 20,000 / 7 per m from the dredge to the toe, under s C: the
//    own beam solved here.
// The lower prop is 4.000 + R + the own beam's prop. Nothing is refused,
// and on the dredge and a centimetre below it the soil carries the couple
// as it did just above: the moment and the prop move by no more than the
// couple's 50 x 0.01 and the 0.5 % of the spring lumping.
TEST(LoadsOnModelEnd, ACoupleJustAboveTheDredgeOfAWallOnTwoPropsRestsOnTheSoilAsOneOnIt) {
    platform::testing::ScriptedBackend backend;
    const double a = 2.002, C = 50;
    EXPECT_NEAR(3 * a * a - a * a * a, 4.000, 0.001);
    auto f = [](double z) {
        const double e = std::max(0.0, z - 3);
        return 2 * z * z * z - 6 * z * z + 8 - 18 * e * e * e - 27 * e * e;
    };
    std::vector<double> moments, props;
    for (const double at : {2.99, 2.995, 2.999, 3.0, 3.01}) {
        SCOPED_TRACE("couple at -" + std::to_string(at));
        StiffRankineSandWall(10);
        AnalysisOptions.PinnedFrames = kTrue;
        AppendLoadedStage(stPassiveSideExcavation, -1.5);
        AppendLoadedStage(stInsertProp, -1.0);
        AppendLoadedStage(stPassiveSideExcavation, -2.5);
        AppendLoadedStage(stInsertProp, -2.0);
        AppendLoadedStage(stPassiveSideExcavation, -3.0);
        AppendLoadedStage(stMomentLoad, -at, C);
        AnalyseWall();
        const int k = 6;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.SoilSupportLength, 7, 1e-4);
        EXPECT_NEAR(r.PropForces[1], 8.024, 0.02);
        moments.push_back(r.MaxMoment);
        props.push_back(r.PropForces[2]);
        const double s = std::min(1.0, 1 - (3 - at) / 0.5), first = (1 - s) * C;
        double lo = 3.0, hi = 5.0;
        for (int i = 0; i < 60; ++i) ((f((lo + hi) / 2) > first) ? lo : hi) = (lo + hi) / 2;
        const double n = lo, joint = at + 0.002;
        if (at == 3.0) {
            EXPECT_NEAR(n, 3.9080, 1e-4);
        }
        if (at == 2.99) {
            EXPECT_NEAR(lo, 3.8870, 1e-4);
        }
        EXPECT_NEAR(r.ModelEndLevel, -n, 1e-4);
        auto span = [&](double z) {
            const double e = std::max(0.0, z - 3);
            return z * z * z - 3 * a * a * z + 2 * a * a * a - 9 * e * e * e + (z >= joint ? first : 0.0);
        };
        const double hinge = span(n) / (n - a);
        Beam below;  // from the hinge down, z - a
        below.length = 10 - a;
        below.pressure = [](double) { return 0.0; };
        below.springsFrom = 3 - a;
        below.springK = kE / 7;
        below.prop = 0;
        below.couples = {{joint - a, s * C}};
        below.Solve();
        double largest = 1.006;  // above the hinge: 1.002^3 at the upper prop
        for (double z = a; z <= 10; z += 0.002) {
            const double pinned = z < n ? span(z) - hinge * (z - a) : 0.0;
            largest = std::max(largest, std::fabs(pinned + below.MomentAt(z - a)));
        }
        EXPECT_GT(largest, 25);
        EXPECT_NEAR(r.MaxMoment, largest, 0.005 * largest);
        EXPECT_NEAR(r.PropForces[2], 4.0 + hinge + below.propForce, 0.005 * (4.0 + hinge + below.propForce));
    }
    for (std::size_t i = 1; i < moments.size(); ++i) {
        EXPECT_LE(std::fabs(moments[i] - moments[0]), 0.5 + 0.005 * moments[0]) << i;
        EXPECT_LE(std::fabs(props[i] - props[0]), 0.5 + 0.005 * props[0]) << i;
    }
    ResetProgramState(ResetKind::ProgramStart);
}
