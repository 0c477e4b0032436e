// Loads and couples where the wall model ends: on the joint at which the
// stability factor about the prop is 1, at the toe of the wall, and couples
// that turn a propped wall back at its dredge. No load rests on the model's
// end support: the soil below carries it over a depth, with bending, and the
// forces obey statics across it.
//
// One dry sand, unit weight 18 kN/m3, phi 30 degrees, no wall friction,
// Rankine: Ka = 1/3, Kp = 3, so Ka g = 6 and Kp g = 54 kN/m2 per m. Young's
// modulus 20,000 kN/m2; the wall's EI = 2e8 x 5e-4 = 1e5 kNm2/m.
//
// The figures are checked against a beam on springs solved here on its own:
// finite elements every 2 mm (a cubic element is exact for a beam under
// nodal loads), the nett pressures as nodal loads, the soil as springs of
// E/L per metre from the model's end down to the toe, each holding no more
// than the soil's reserve of passive resistance, a prop as a rigid support.
// Two readings of it: the wall as the analysis splits it (pinned at the
// level of equilibrium under its nett pressures, worked by hand, plus the
// beam on the soil under what rests there), held to 1 %: the analysis lumps
// its springs at the middles of cells of 5 cm or less, which against
// springs every 2 mm moves a moment by a small part of a per cent, and
// works in single precision; and one beam under everything at once, which
// the split departs from by leaving out the soil's answer to the pinned
// wall's turn at its end (0.2 % and 3 % in the cases here), held to 2 % and
// 6 %. Both are far below the faults they catch (a load taken by the end
// support bends nothing: moments of 7 where the beam gives 177).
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
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

constexpr double kE = 20000;

// ------------------------------------------ a load on the end of a propped model
//
// Propped at -0.5, dug to -2.75, toe -10, a load of -160 kN/m (towards the
// retained soil) at -2.80, on its joint at -2.802. Nett pressure 6 z above
// the dredge, 6 z - 54 (z - 2.75) below it. About the prop the nett
// pressure down to 2.80 turns the wall out by
//   2 z^3 - 1.5 z^2 - 18 e^3 - 60.75 e^2 (e = z - 2.75) = 32.0 kNm/m,
// against which the load holds it back by 160 x 2.302 = 368 from its joint
// down: the factor about the prop comes up through 1 on the load's joint,
// and the model ends there. The shear just above the load is the nett
// pressure less the prop; just below it, 160 more: no support may take the
// load on that joint.
//
// The soil carries it, on springs of E / L = 20,000 / 7.25 = 2,759 kN/m
// per m (L the embedded length, dredge to toe) down to the toe, each
// holding no more than the soil's reserve of passive resistance there,
// 54 (z - 2.75) - 6 z per m (none above 3.094, where the passive pressure
// overtakes the active). The
// analysis keeps its wall of the nett pressures pinned at the level of
// equilibrium (n = 2.802) and adds the wall on the prop and the soil under
// what rests there: the load, and the force its pin would have taken,
// handed on. By hand, the pinned wall: about the pin the pressure turns it
// by n^3 - 9 (n - 2.75)^3, so the prop takes
//   P1 = (21.9975 - 0.0013) / 2.3 = 9.564 kN/m,
// the pressure's resultant is 3 n^2 - 27 (n - 2.75)^2 = 23.481, and the pin
// would hold 23.481 - 9.564 = 13.917 kN/m. The wall on the soil is the own
// beam under -160 + 13.917 at the joint. Their sum: |M| 176.7 kNm/m and the
// prop in tension, -67.3 kN/m (6.6 and +9.6 with the load on the pin).
// The one beam on the prop and the springs under the nett pressure and the
// load gives 177.0 and -67.4.
TEST(LoadsOnModelEnd, ALoadOnTheEndJointOfAProppedModelRestsOnTheSoilBelow) {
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
    EXPECT_GT(r.SoilSupportLength, 0);

    const double n = 2.802, e = n - 2.75;
    auto net = [](double z) { return 6 * z - (z > 2.75 ? 54 * (z - 2.75) : 0.0); };
    auto reserve = [&](double z) { return -net(z); };
    const double p1 = (n * n * n - 9 * e * e * e) / (n - 0.502);
    const double pin = 3 * n * n - 27 * e * e - p1;
    EXPECT_NEAR(p1, 9.564, 0.001);
    EXPECT_NEAR(pin, 13.917, 0.001);
    Beam onSoil;
    onSoil.length = 10;
    onSoil.pressure = [](double) { return 0.0; };
    onSoil.springsFrom = n;
    onSoil.springK = kE / 7.25;
    onSoil.reserve = reserve;
    onSoil.prop = 0.502;
    onSoil.loads = {{n, -160 + pin}};
    onSoil.Solve();
    auto moment = [&](double z) {
        const double ez = std::max(0.0, z - 2.75);
        const double pinned = z < n ? z * z * z - 9 * ez * ez * ez - (z >= 0.502 ? p1 * (z - 0.502) : 0.0) : 0.0;
        return pinned + onSoil.MomentAt(z);
    };
    double peak = 0;
    for (double z = 0; z <= 10; z += 0.002) peak = std::max(peak, std::fabs(moment(z)));
    const double prop = p1 + onSoil.propForce;
    EXPECT_NEAR(peak, 176.7, 0.2);
    EXPECT_NEAR(prop, -67.3, 0.1);
    EXPECT_NEAR(r.MaxMoment, peak, 0.01 * peak);
    EXPECT_NEAR(r.PropForces[1], prop, 0.01 * std::fabs(prop));

    Beam beam;
    beam.length = 10;
    beam.pressure = net;
    beam.loadedTo = n;
    beam.springsFrom = n;
    beam.springK = kE / 7.25;
    beam.reserve = reserve;
    beam.prop = 0.502;
    beam.loads = {{n, -160}};
    beam.Solve();
    EXPECT_NEAR(r.MaxMoment, beam.MaxMoment(), 0.02 * beam.MaxMoment());
    EXPECT_NEAR(r.PropForces[1], beam.propForce, 0.02 * std::fabs(beam.propForce));
    // Statics across the load: the shear steps by the whole load.
    const int load = CalcLevelIndexAt(-2.80), joint = CalcLevelIndexAt(-2.802);
    ASSERT_GT(load, 0);
    ASSERT_EQ(joint, load + 1);
    EXPECT_NEAR(WallShears(joint, k) - WallShears(load, k), 160, 0.3);
    // Above the load the shear is the statics of the nett pressure and the
    // printed prop force: -(3 z^2 - 27 e^2 - P) at 2.80.
    const double above = -(3 * 2.8 * 2.8 - 27 * 0.05 * 0.05 - r.PropForces[1]);
    EXPECT_NEAR(WallShears(load, k), above, 0.01 * std::fabs(above) + 0.05);
    // And the moments along the wall, below the load too.
    for (double z : {1.5, 2.75, 3.5, 5.0, 7.0}) {
        const int i = CalcLevelIndexAt(-z);
        ASSERT_GT(i, 0) << z;
        EXPECT_NEAR(WallMoments(i, k), moment(z), 0.01 * peak) << z;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------ a load pushing a cantilever back
//
// The cantilever dug to -2, toe -10, with -150 kN/m (towards the retained
// soil) at -3.0, on its joint at -3.002. About a level z below the load the
// nett pressure turns the wall out by z^3 - 9 (z - 2)^3 and the load back
// by 150 (z - 3): the two balance at n = 3.12 (found by halving below),
// 12 cm under the load. In the wall model the load would go into the fixed
// end there and the spread of its shear over 0.2 (n - 2) = 0.22 m, and the
// wall would read the moments of the stage without it (|M| 8.0 at the
// dredge, and little more anywhere). The soil below carries it instead:
// the wall of the nett pressures fixed at n, its moment there
// M0 = n^3 - 9 (n - 2)^3 handed on and its shear V = -(3 n^2 - 27 (n - 2)^2)
// spread below as ever, -V d (1 - d / h)^2 at d below n; plus the own
// beam on springs of E / L = 20,000 / 8 per m from n to the toe (each
// holding no more than the reserve 54 (z - 2) - 6 z per m) under the load
// and the couple M0 at n. Above n the moment is the statics of the nett
// pressure and the load. The same load 1 cm above or below the dredge
// (-1.99, -2.01) is carried the same way: the largest moment moves by far
// less than the load times the move.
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
        EXPECT_GT(r.SoilSupportLength, 0);
        peaks.push_back(r.MaxMoment);
        if (c.at != 3.0) continue;
        // The level of equilibrium by halving.
        auto turn = [](double z) { return z * z * z - 9 * std::pow(z - 2, 3) - 150 * (z - 3); };
        double a = 3.0, b = 3.8517;
        for (int i = 0; i < 60; ++i) ((turn((a + b) / 2) > 0) ? a : b) = (a + b) / 2;
        EXPECT_NEAR(a, 3.12, 0.005);
        EXPECT_NEAR(-r.FosOneToeLevel, a, 0.006);
        const double n = -r.FosOneToeLevel, h = 0.2 * (n - 2);
        const double m0 = n * n * n - 9 * std::pow(n - 2, 3), v = -(3 * n * n - 27 * (n - 2) * (n - 2));
        Beam onSoil = SandBelowATwoMetreDig(n);
        onSoil.loads = {{3.002, -150}};
        onSoil.couples = {{n, m0}};
        onSoil.Solve();
        auto moment = [&](double z) {
            if (z < n) return z * z * z - 9 * std::pow(std::max(0.0, z - 2), 3) - (z >= 3.002 ? 150 * (z - 3.002) : 0.0);
            const double d = z - n, spread = d < h ? -v * d * (1 - d / h) * (1 - d / h) : 0.0;
            return spread + onSoil.MomentAt(z);
        };
        double peak = 0;
        for (double z = 0; z <= 10; z += 0.002) peak = std::max(peak, std::fabs(moment(z)));
        EXPECT_GT(peak, 100) << "the load bends the wall";
        EXPECT_NEAR(r.MaxMoment, peak, 0.01 * peak);
        for (double z : {1.0, 2.0, 4.0, 5.0, 6.5}) {
            int i = 0;
            for (int q = 1; q <= CalcLevelCount; ++q)
                if (CalcLevels[q].Level == static_cast<Single>(-z)) i = q;
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, k), moment(z), 0.01 * peak) << z;
        }
        // The free toe: what the soil pushes balances the rest.
        EXPECT_NEAR(onSoil.moment.back(), 0, 0.01);
    }
    // Across the dredge the load moves by 2 cm: the largest moment by no
    // more than 150 x 0.02 = 3 kNm/m and the 1 % of the spring lumping.
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_LE(std::fabs(peaks[1] - peaks[2]), 3 + 0.01 * peaks[1]);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------------------ a couple at the toe
//
// A cantilever dug to -1, toe -10, with a couple on its toe. About its toe
// the couple has no lever arm and is no part of the moments there, so the
// wall stands where Kp d^3 = Ka (1 + d)^3, d = 1 / (9^(1/3) - 1) = 0.926,
// at -1.926, and the couple rests on the soil below: springs of E / L =
// 20,000 / 9 per m from there to the toe. Below the spread of the end's
// shear (a fifth of 0.926 m), the wall's moments are the couple's alone on
// that beam. A couple 1 mm higher is carried the same way, and one on the
// toe itself is no different. Just above a load on the free toe the shear
// is the load itself, 40 kN/m, and so at least the largest shear.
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
        Beam beam;
        beam.length = 10;
        beam.pressure = [](double) { return 0.0; };
        beam.springsFrom = 1 + d;
        beam.springK = kE / 9;
        beam.reserve = [](double z) { return 54 * (z - 1) - 6 * z; };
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
        for (double z : {4.0, 7.0, 9.0, 9.75}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, k), beam.MomentAt(z), 0.02 * beam.MaxMoment()) << z;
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
//    below balances it: the wall stands from the dredge down, and the soil
//    there carries what a pin at the dredge would take, and the couple in
//    the span above that pin with it (a pin that is no soil holds no
//    couple over the span): the wall pinned at the prop and the dredge
//    under the nett pressure 6 z, and the own beam on the prop and springs
//    of E / L = 20,000 / 3.5 from the dredge to the toe, each holding no
//    more than the reserve 54 (z - 3.5) - 6 z per m (none above 3.9375),
//    under the pin's force and the couple.
// Either way nothing is refused, and the moments and the prop force change
// with the couple by no more than the couple does (dM/dC <= 1 on a span
// with the couple inside it, dP/dC <= 1 / 3 over 3 m).
TEST(LoadsOnModelEnd, CouplesThatTurnAProppedWallBackAtItsDredgeAreCarriedContinuously) {
    platform::testing::ScriptedBackend backend;
    struct Row {
        double couple, moment, prop;
    };
    std::vector<Row> rows;
    for (double C : {0., 50., 63., 64., 100., 150., 157., 160., 300.}) {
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
        double moment = 0, prop = 0;
        if (r.SoilSupportLength > 0) {
            EXPECT_NEAR(t, 3.5, 1e-4);
            // The wall pinned at the prop and the dredge under the nett
            // pressure, by hand: P1 = 3.5^3 / 2.998, and the pin would hold
            // 3 x 3.5^2 - P1, which the soil takes with the couple.
            // (Before, the couple stayed on the pinned wall, P1 = (3.5^3 +
            // C) / 2.998, and only its push and pull at the pin reached the
            // soil: at C = 100 81.6 / 43.5, where 1 cm above the dredge it
            // read 87.6 / 43.5 and on the dredge 83.6 / 42.2.)
            const double p1 = 3.5 * 3.5 * 3.5 / (3.5 - 0.502), pin = 3 * 3.5 * 3.5 - p1;
            Beam onSoil;
            onSoil.length = 7;
            onSoil.pressure = [](double) { return 0.0; };
            onSoil.springsFrom = 3.5;
            onSoil.springK = kE / 3.5;
            onSoil.reserve = [](double z) { return 54 * (z - 3.5) - 6 * z; };
            onSoil.prop = 0.502;
            onSoil.loads = {{3.5, pin}};
            onSoil.couples = {{2.992, C}};
            onSoil.Solve();
            for (double z = 0; z <= 7; z += 0.002) {
                const double pinned = z < 3.5 ? z * z * z - (z >= 0.502 ? p1 * (z - 0.502) : 0) : 0;
                moment = std::max(moment, std::fabs(pinned + onSoil.MomentAt(z)));
            }
            prop = p1 + onSoil.propForce;
            // The one beam on the prop and the springs, under the nett
            // pressure and the couple: the split leaves out the soil's
            // answer to the pinned wall's turn at the dredge under the nett
            // pressure (under 1 % here: 79.3 / 42.6 against 79.8 / 42.8 at
            // C = 100, 178.2 / 82.4 against 178.6 / 82.5 at C = 300; with
            // the couple on the pinned wall it was 3 %, 81.6 / 43.5 and
            // 182.4 / 84.0).
            Beam beam;
            beam.length = 7;
            beam.pressure = [](double z) { return 6 * z; };
            beam.loadedTo = 3.5;
            beam.springsFrom = 3.5;
            beam.springK = kE / 3.5;
            beam.reserve = [](double z) { return 54 * (z - 3.5) - 6 * z; };
            beam.prop = 0.502;
            beam.couples = {{2.992, C}};
            beam.Solve();
            EXPECT_NEAR(r.MaxMoment, beam.MaxMoment(), 0.02 * beam.MaxMoment());
            EXPECT_NEAR(r.PropForces[1], beam.propForce, 0.02 * beam.propForce);
        } else {
            // Where the moments about the prop balance: by hand.
            auto about = [&](double z) {
                const double e = std::max(0.0, z - 3.5);
                return 2 * z * z * z - 1.5 * z * z - 18 * e * e * e - 81 * e * e - C;
            };
            EXPECT_NEAR(about(t), 0, 0.5);
            const double e = std::max(0.0, t - 3.5);
            prop = (t * t * t - 9 * e * e * e + C) / (t - 0.502);
            for (double z = 0; z <= t; z += 0.001) {
                const double ez = std::max(0.0, z - 3.5);
                const double m = z * z * z - 9 * ez * ez * ez + (z >= 2.992 ? C : 0) - (z >= 0.502 ? prop * (z - 0.502) : 0);
                moment = std::max(moment, std::fabs(m));
            }
        }
        EXPECT_NEAR(r.MaxMoment, moment, 0.01 * moment + 0.1);
        EXPECT_NEAR(r.PropForces[1], prop, 0.01 * std::fabs(prop) + 0.1);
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

// ------------------------------ a load a millimetre from the end of the model
//
// The wall above, with a second layer of the same sand from -2.801 down: the
// soil's top is a doubled level, its two copies a millimetre apart, and the
// model ends on it. The load of -160 kN/m on the level itself, 1 or 2 mm
// above it (its joint then the upper copy, a millimetre above the end's
// pin) or 1 mm below it is the same wall under the same load within 3 mm:
// by hand as above, the pinned wall of the nett pressures to n = 2.801 to
// 2.804 (P1 = (n^3 - 9 e^3) / (n - 0.502), its pin 3 n^2 - 27 e^2 - P1, both
// moving by less than 0.05 over those 3 mm) and the own beam on the soil
// under the load and the pin's force handed on: |M| 176.7 kNm/m and the
// prop -67.3 kN/m in tension, in every position. A pin that kept the load
// would read |M| 6.5 and the prop +9.5 (the wall of the nett pressures alone).
TEST(LoadsOnModelEnd, ALoadAMillimetreFromTheModelsEndRestsOnTheSoilInEveryPosition) {
    for (double at : {-2.799, -2.800, -2.801, -2.802}) {
        platform::testing::ScriptedBackend backend;
        StiffRankineSandWall(10);
        ProjectHeader.SoilCount = 2;
        Soils[2] = Soils[1];
        Soils[2].TopLevel = -2.801f;
        AppendLoadedStage(stInsertProp, -0.5);
        AppendLoadedStage(stPassiveSideExcavation, -2.75);
        AppendLoadedStage(stHorizontalLoad, at, -160);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 3) << at << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[3];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << at << AnalysisWarningLable;
        EXPECT_NEAR(r.FosOneToeLevel, -2.8025, 0.0016) << at;
        EXPECT_NEAR(r.MaxMoment, 176.7, 0.01 * 176.7) << at;
        EXPECT_NEAR(r.PropForces[1], -67.3, 0.01 * 67.3) << at;
        ResetProgramState(ResetKind::ProgramStart);
    }
}

// A couple a centimetre above the dredge of a wall on two props, where it
// turns the wall back there and nothing below balances it. Sand 0 to -10
// (Ka g = 6, Kp g = 54 per m), props at -1 and -2 with pinned frames (a
// hinge just above the lower prop's support), dug to -3, +50 kNm/m at
// -2.99 (on its joint at -2.992), -2.995 or -2.999; the model ends at the
// dredge, where a pin would push the wall out. Its supports 2 mm below the
// props, a = 2.002:
//  - above the hinge, by statics under the nett pressure 6 z: the upper
//    prop takes a^3 / 1.0 = 8.024, the lower one 3 a^2 - 8.024 = 4.000;
//  - the span from the hinge to the pin at 3 under 6 z: force
//    3 (9 - a^2) = 14.976, moment about the hinge 54 - 27 a + a^3 = 7.970,
//    so the pin holds 7.970 / 0.998 = 7.986 and the lower prop 6.990; the
//    moment there is z^3 - 3 a^2 z + 2 a^3 - 6.990 (z - a);
//  - the pin is no soil: its 7.986 and the couple go to the wall below the
//    hinge on the lower prop and on springs of E / L = 20,000 / 7 per m
//    from the dredge to the toe (each holding no more than the reserve
//    54 (z - 3) - 6 z), the own beam solved here.
// Before, the couple stayed on the span with the pin, which held it as a
// push and a pull of 50 / 0.998 over the span: 49.6 kNm/m and a lower prop
// of 61.1 at -2.99, and 31.7 / 29.3 at -2.999, a millimetre from the end.
TEST(LoadsOnModelEnd, ACoupleJustAboveTheDredgeOfAWallOnTwoPropsRestsOnTheSoilAsOneOnIt) {
    platform::testing::ScriptedBackend backend;
    const double a = 2.002, C = 50, pin = (54 - 27 * a + a * a * a) / 0.998, top = 3 * (9 - a * a) - pin;
    EXPECT_NEAR(pin, 7.986, 0.001);
    EXPECT_NEAR(top, 6.990, 0.001);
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
        EXPECT_GT(r.SoilSupportLength, 0);
        EXPECT_NEAR(r.PropForces[1], 8.024, 0.02);
        moments.push_back(r.MaxMoment);
        props.push_back(r.PropForces[2]);
        if (at >= 3.0) continue;  // on the end or below it: the level moves below the dredge
        Beam below;  // from the hinge down, z - a
        below.length = 10 - a;
        below.pressure = [](double) { return 0.0; };
        below.springsFrom = 3 - a;
        below.springK = kE / 7;
        below.reserve = [&](double u) { return 54 * (u + a - 3) - 6 * (u + a); };
        below.prop = 0;
        below.loads = {{3 - a, pin}};
        below.couples = {{at + 0.002 - a, C}};
        below.Solve();
        double largest = 1.006;  // above the hinge: 1.002^3 at the upper prop
        for (double z = a; z <= 10; z += 0.002) {
            const double span = z < 3 ? z * z * z - 3 * a * a * z + 2 * a * a * a - top * (z - a) : 0.0;
            largest = std::max(largest, std::fabs(span + below.MomentAt(z - a)));
        }
        EXPECT_GT(largest, 25);
        EXPECT_NEAR(r.MaxMoment, largest, 0.01 * largest);
        EXPECT_NEAR(r.PropForces[2], 4.0 + top + below.propForce, 0.01 * (4.0 + top + below.propForce));
    }
    // On the end and a centimetre below it the soil carries the couple as
    // it did just above: the moment and the prop move by no more than the
    // couple's 50 x 0.01 and the 1 % of the spring lumping.
    for (std::size_t i = 1; i < moments.size(); ++i) {
        EXPECT_LE(std::fabs(moments[i] - moments[0]), 0.5 + 0.01 * moments[0]) << i;
        EXPECT_LE(std::fabs(props[i] - props[0]), 0.5 + 0.01 * props[0]) << i;
    }
    ResetProgramState(ResetKind::ProgramStart);
}
