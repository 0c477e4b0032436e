// A load given at a prop's level, or a millimetre either side of it. Where
// two point forces on the wall stand apart, the short span between them
// carries the shear above both less one of them; where they meet that span
// is gone. The moment and the prop force stay continuous across the meeting.
//
// One dry sand, unit weight 18 kN/m3, phi 30 degrees, no wall friction,
// Rankine coefficients: Ka = 1/3, Kp = 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "own_beam_on_springs.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

// A 10 m wall propped at -1, dug to -3, a load of 100 kN/m towards the
// excavation at -1 + e. Free earth about the prop (z the depth): the
// retained side gives Ka g z = 6z, the dug side Kp g (z - 3) = 54 (z - 3),
// and the model ends where their moments about the prop balance:
//   int_0^t 6z (z - 1) dz - int_3^t 54 (z - 3)(z - 1) dz
//     = 2t^3 - 3t^2 - 18 (t - 3)^3 - 54 (t - 3)^2 = 0,  t = 4.0823.
// There the end holds nothing, so the prop takes the whole nett force,
//   P0 = 3t^2 - 27 (t - 3)^2 = 18.370,
// and the load, on the prop's level (no lever about it), adds itself:
// P = 118.370 (a millimetre off, its 0.1 kNm/m about the prop moves P by
// 0.1 / (t - 1) = 0.03). The moment is the load's nowhere: -z^3 +
// P0 (z - 1) + 9 (z - 3)^3 peaks at z = 2.4745, |M| = 11.935, whichever side
// of the prop the load acts; a load of 100 moved by 1 mm moves a moment by
// about its 0.1 kNm/m, and the model's end, on a level of its own, stands
// within 2 mm of t (0.04 kNm/m more).
// The shear (minus the sum of what pushes the wall out above the level):
// 3 (= 3 x 1^2) down to the prop.
// - The load on the prop's level: both act on one joint, and below it the
//   shear is P - 100 - 3 = P0 - 3 = 15.370, the largest (it falls from
//   there to 0 at the model's end).
// - The load 1 mm below: between the prop and the load the shear is
//   P - 3 = 115.370.
// - The load 1 mm above: between the load and the prop it is 3 + 100 =
//   103.0.
TEST(ActionsMeeting, ALoadOnAPropsLevelStepsTheShearByBothAndLeavesTheMomentAndPropAlone) {
    platform::testing::ScriptedBackend backend;
    constexpr double t0 = 4.0823, P0 = 18.370, kMoment = 11.935;
    EXPECT_NEAR(2 * t0 * t0 * t0 - 3 * t0 * t0 - 18 * std::pow(t0 - 3, 3) - 54 * (t0 - 3) * (t0 - 3), 0, 0.01);
    EXPECT_NEAR(3 * t0 * t0 - 27 * (t0 - 3) * (t0 - 3), P0, 0.002);
    struct Case {
        const char* name;
        double e, shear;
    };
    for (const Case& c : std::vector<Case>{{"on the prop's level", 0, P0 - 3},
                                           {"1 mm below it", -0.001, P0 + 100 - 3},
                                           {"1 mm above it", 0.001, 103.0}}) {
        SCOPED_TRACE(c.name);
        RankineSandWall(10, 2);
        AppendLoadedStage(stInsertProp, -1.0);
        AppendLoadedStage(stPassiveSideExcavation, -3.0);
        AppendLoadedStage(stHorizontalLoad, -1.0 + c.e, 100);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[3];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.PropForces[1], P0 + 100, 0.15);
        EXPECT_NEAR(r.MaxMoment, kMoment, 0.15);
        EXPECT_NEAR(r.MaxShear, c.shear, 0.1);
        EXPECT_NEAR(r.FosOneToeLevel, -t0, 0.003);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// Two opposite loads on a cantilever, at one level or a millimetre apart:
// a 10 m wall dug to -2, +60 kN/m (turning it out) at -1 and -80 kN/m
// (pushing it back) at -1 + e, each acting on its joint 2 mm below its
// level, E 20,000 kN/m2, EI 1e5 kNm2/m. Together they push back by 20:
// about a level z above the dredge z^3 + 60 (z - 1) - 80 (z - 1) < 0 from
// z = 1.06 down, so the level of equilibrium is above the dredge and the
// model's end goes to the dredge, which holds the nett pressure 6 z above
// it: shear 3 x 2^2 = 12 and moment 2^3 = 8, spread below over
// h = 0.2 x 8 = 1.6 m as 8 (1 - t)^2 (1 + 2t) + 12 d (1 - t)^2, t = d / h.
// Where the two loads meet, their sum of -20 pushes back and rests on the
// soil's springs; a millimetre apart they are that same -20 and a couple
// of 0.08 kNm/m, and rest there together: the own beam on springs of
// E / L = 20,000 / 8 from the dredge to the toe (each holding no more than
// the reserve 54 (z - 2) - 6 z) under the two loads gives the rest. Above
// the dredge the moment is the statics z^3 + 60 (z - 1.002) - 80 (z - 1.002
// - e). The largest moment is some 42 kNm/m in every position. Before, the
// +60 apart from the -80 stayed on the fixed end while the -80 went to the
// springs: below the dredge the spread of the one and the springs' answer
// to the other did not cancel, and the largest moment read 199.8 and
// 200.0 a millimetre either side of the 42.2 where they meet.
TEST(ActionsMeeting, OppositeLoadsOnACantileverRestTogetherWhereverTheyMeet) {
    platform::testing::ScriptedBackend backend;
    std::vector<double> peaks;
    for (const double e : {0.0, -0.001, 0.001, -0.01}) {
        SCOPED_TRACE("the pushing-back load " + std::to_string(e) + " m from the other");
        StiffRankineSandWall(10);
        AppendLoadedStage(stPassiveSideExcavation, -2);
        // (The first load's stage is not analysed: the second carries both.)
        AppendStage(stHorizontalLoad, -1.0, false).Load = 60;
        AppendLoadedStage(stHorizontalLoad, -1.0 + e, -80);
        AnalyseWall();
        const int k = 2;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_GT(r.SoilSupportLength, 0);
        const double z1 = 1.002, z2 = 1.002 - e, h = 1.6;
        Beam onSoil = SandBelowATwoMetreDig(2);
        onSoil.loads = {{z1, 60}, {z2, -80}};
        onSoil.Solve();
        auto moment = [&](double z) {
            if (z <= 2) return z * z * z + 60 * std::max(0.0, z - z1) - 80 * std::max(0.0, z - z2);
            const double d = z - 2, t = d / h;
            const double spread = t < 1 ? 8 * (1 - t) * (1 - t) * (1 + 2 * t) + 12 * d * (1 - t) * (1 - t) : 0.0;
            return spread + onSoil.MomentAt(z);
        };
        double peak = 0;
        for (double z = 0; z <= 10; z += 0.002) peak = std::max(peak, std::fabs(moment(z)));
        EXPECT_GT(peak, 30);
        EXPECT_LT(peak, 50);
        EXPECT_NEAR(r.MaxMoment, peak, 0.01 * peak);
        peaks.push_back(r.MaxMoment);
        for (double z : {1.0, 2.0, 3.0, 4.0, 5.0}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, k), moment(z), 0.01 * peak) << z;
        }
    }
    // A millimetre's move changes the largest moment by its couple's
    // 0.08 kNm/m and the spring lumping's 1 %; the centimetre by 0.8 more.
    ASSERT_EQ(peaks.size(), 4u);
    for (std::size_t i = 1; i < peaks.size(); ++i) {
        EXPECT_LE(std::fabs(peaks[i] - peaks[0]), 1 + 0.01 * peaks[0]) << i;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The same wall with the turning-out load the larger: +60 kN/m at -1 and
// -20 kN/m at -1 + e. Together they turn the wall out by 40: about a level
// z below the dredge z^3 - 9 (z - 2)^3 + 40 (z - 1.002) > 0 down to
// n = 5.28, the level of equilibrium, and above it the moment is that
// statics, largest where its slope 3 z^2 - 27 (z - 2)^2 + 40 is nil,
// z = (108 + sqrt(108^2 - 4 x 24 x 68)) / 48 = 3.7431: 114.4 kNm/m. Where
// they meet their sum of +40 stays on the model with the nett pressure.
// A millimetre apart, the -20 balances a third of the +60, which rests on
// the soil with it (a push and a pull of 20 a millimetre apart, a couple of
// 0.02 kNm/m), and the rest, 40, stays on the model as where they meet:
// the rows below the end, where the fixed end's spread and the soil's
// springs carry what reaches them, read as where they meet. Before, the
// whole +60 stayed on the model and the -20 alone went to the springs.
TEST(ActionsMeeting, AnOpposingLoadTheSmallerRestsOnTheSoilWithAsMuchOfTheOtherAsItBalances) {
    platform::testing::ScriptedBackend backend;
    const double zPeak = (108 + std::sqrt(108.0 * 108 - 4 * 24 * 68)) / 48;
    EXPECT_NEAR(zPeak, 3.7431, 1e-4);
    const double peak = std::pow(zPeak, 3) - 9 * std::pow(zPeak - 2, 3) + 40 * (zPeak - 1.002);
    std::vector<std::vector<double>> rows;
    for (const double e : {0.0, -0.001, 0.001}) {
        SCOPED_TRACE("the smaller load " + std::to_string(e) + " m from the larger");
        StiffRankineSandWall(10);
        AppendLoadedStage(stPassiveSideExcavation, -2);
        AppendStage(stHorizontalLoad, -1.0, false).Load = 60;
        AppendLoadedStage(stHorizontalLoad, -1.0 + e, -20);
        AnalyseWall();
        const int k = 2;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.MaxMoment, peak, 0.01 * peak);
        std::vector<double> at;
        for (double z : {3.0, 4.0, 5.0, 5.5, 6.0, 6.5, 7.0, 8.0}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            at.push_back(WallMoments(i, k));
        }
        rows.push_back(at);
    }
    // The couple of 0.02 kNm/m (20 x 0.001) moves the rows above the end by
    // 0.02, and 0.04 where the end moves a step with it; below it the
    // springs carry in place of the end's spread the little moment that
    // the end's balance, found to the search's step, leaves (0.08 at most
    // here). Before, the rows at -6 and -7 read -10.3 and -13.7 a
    // millimetre apart, where they meet 0.
    for (std::size_t c = 1; c < rows.size(); ++c)
        for (std::size_t j = 0; j < rows[0].size(); ++j) {
            EXPECT_NEAR(rows[c][j], rows[0][j], 0.2) << c << " " << j;
        }
    ResetProgramState(ResetKind::ProgramStart);
}

// A load turning the wall out at a cantilever's level of equilibrium, a few
// millimetres either side of it. The 10 m sand wall dug to -2, no load:
// about a level t below the dredge the moments of the nett pressures
// balance where t^3 - 9 (t - 2)^3 = 0, t = 2 / (1 - 9^(-1/3)) = 3.8517;
// there the shear is 3t^2 - 27 (t - 2)^2 = -48.07 (the soil below holds
// 48.07 back), spread below the end over 0.2 x (t - 2) = 0.370 m. Above the
// end the moment is z^3 - 9 (z - 2)^3, largest where 3z^2 = 27 (z - 2)^2,
// z = 3: 27 - 9 = 18.0 kNm/m, whatever a load below z = 3 does.
// +40 kN/m at -3.848 (its joint 2 mm lower still above t): the model
// carries it and the level of equilibrium goes down to t' with
// t'^3 - 9 (t' - 2)^3 + 40 (t' - 3.850) = 0, t' = 3.8601 (slope -48.07 + 40
// about t); the end holds 48.72 - 40 = 8.7 back, spread over 0.372 m. At
// -4.0 (d = 0.140 below the end, u = 1 - d / h = 0.624) the spread's moment
// is 8.7 x 0.140 x 0.624^2 = 0.47.
// The load a few millimetres lower, its joint below the end, acts on the
// same soil that holds the end's shear: that soil takes it, in the share
// 1 - d / h for its joint d below the end, and the soil's springs
// (E / L = 20,000 / 8, a beam of characteristic length
// (4 x 1e5 / 2,500)^(1/4) = 3.56 m) the rest. At -3.853 (d = 3.3 mm) the
// springs carry 0.4 kN/m; the end's 48.07 less the load's 39.6 from its
// joint leaves at -4.0 48.07 x 0.148 x 0.600^2 - 39.6 x 0.145 x 0.605^2 =
// 0.46 kNm/m, 0.47 as above. Carried wholly by the springs, as it was, the
// load bent the wall by about 0.32 x 40 / 0.281 = 46 kNm/m below the end (a
// load at the end of a beam on springs), against 18.0 a millimetre higher.
TEST(ActionsMeeting, ATurningOutLoadAtACantileversEndBendsTheWallAlikeEitherSideOfIt) {
    platform::testing::ScriptedBackend backend;
    std::vector<double> at4;
    for (const double z : {3.848, 3.850, 3.853, 3.856}) {
        SCOPED_TRACE("the load at -" + std::to_string(z));
        StiffRankineSandWall(10);
        AppendLoadedStage(stPassiveSideExcavation, -2);
        AppendLoadedStage(stHorizontalLoad, -z, 40);
        AnalyseWall();
        const int k = 2;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.MaxMoment, 18.0, 0.2);
        // The largest shear: just above the load at -3.848 (3z^2 - 27 (z - 2)^2
        // = -47.80 there), else at the end, 48.07.
        EXPECT_NEAR(r.MaxShear, 47.94, 0.2);
        const int i3 = CalcLevelIndexAt(-3.0), i4 = CalcLevelIndexAt(-4.0);
        ASSERT_GT(i3, 0);
        ASSERT_GT(i4, 0);
        EXPECT_NEAR(std::fabs(WallMoments(i3, k)), 18.0, 0.2);
        EXPECT_LT(std::fabs(WallMoments(i4, k)), 1.5);
        at4.push_back(WallMoments(i4, k));
    }
    // A few millimetres' move changes the moment 0.15 m below by little more
    // than the springs' share of the load does (0.4 to 0.8 kN/m, some 1 kNm/m
    // at most).
    ASSERT_EQ(at4.size(), 4u);
    for (std::size_t i = 1; i < at4.size(); ++i) {
        EXPECT_LE(std::fabs(at4[i] - at4[0]), 1.0) << i;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The same wall with two opposite loads at its level of equilibrium:
// +40 kN/m (turning the wall out) at -3.853 and -60 kN/m (pushing it back)
// at -3.853, a millimetre either side or a centimetre below, each acting on
// its joint 2 mm below its level. Neither is given above t = 3.8517, so the
// end stays there (shear 48.07 spread over h = 0.2 (t - 2) = 0.3703 m, nil
// moment) and above it the moment is the nett pressure's
// z^3 - 9 (z - 2)^3, largest 18.0 at z = 3.
// Where the loads meet, their sum of -20 pushes back and rests on the
// soil's springs (E / L = 20,000 / 8 from the end down, each holding no
// more than the reserve 54 (z - 2) - 6 z). Apart the same must hold: the
// +40, d = 3.3 mm below the end, would hand (1 - d / h) = 0.991 of itself
// to the end's soil, but the -60 beside it (d = 2.3 to 13.3 mm below the
// end) counts for (1 - d / h) = 0.964 to 0.994 of itself, 57.8 to 59.6,
// which balances all of the +40: nothing is handed on, and the springs
// carry both, a push and a pull a millimetre apart (0.06 kNm/m) or a
// centimetre (0.6 kNm/m). Below the end the moment is the spread's
// -48.07 d (1 - d / h)^2 and the own beam's on the springs under the two
// loads: about -17.15 at -6 where they meet or stand a millimetre apart,
// -16.8 a centimetre apart.
// Last, the +40 given at -3.851, above t, and the -60 at -3.861: the level
// of equilibrium counts the +40, t'^3 - 9 (t' - 2)^3 + 40 (t' - 3.851) = 0,
// t' = 3.8552, so the end stands between the two loads. The -60, its joint
// 7.8 mm below the end, counts for 0.979 of itself on the end, and the +40
// rests on the soil with it: the fixed end keeps the nett pressure, its
// shear 3t'^2 - 27 (t' - 2)^2 = -48.34 spread over 0.371 m, and hands the
// soil its moment t'^3 - 9 (t' - 2)^3 = -0.166, which the own beam takes
// as a couple at t' with the two loads: -16.85 at -6.
// Before, the -60 below the end balanced nothing: the +40 went to the end's
// soil (or, given above the end, stayed on the fixed end), and the springs
// bore the -60 nearly alone, a millimetre from where they bore the sum of
// -20: the rows below the end read three times as much (-51.1 at -6, the
// largest moment 51.3 against 18.0; -51.2 and 51.5 in the last case).
TEST(ActionsMeeting, OppositeLoadsJustBelowACantileversEndRestTogetherOnTheSoilWhereverTheyMeet) {
    platform::testing::ScriptedBackend backend;
    const double t = 2 / (1 - std::pow(9.0, -1.0 / 3));
    EXPECT_NEAR(t, 3.8517, 1e-4);
    EXPECT_NEAR(3 * t * t - 27 * (t - 2) * (t - 2), -48.07, 0.01);
    struct Case {
        double out, back, at6;
    };
    for (const Case& c : std::vector<Case>{{3.853, 3.853, -17.15},
                                           {3.853, 3.854, -17.15},
                                           {3.853, 3.852, -17.15},
                                           {3.853, 3.863, -16.8},
                                           {3.851, 3.861, -16.8}}) {
        SCOPED_TRACE("+40 at -" + std::to_string(c.out) + ", -60 at -" + std::to_string(c.back));
        StiffRankineSandWall(10);
        AppendLoadedStage(stPassiveSideExcavation, -2);
        // (The first load's stage is not analysed: the second carries both.)
        AppendStage(stHorizontalLoad, -c.out, false).Load = 40;
        AppendLoadedStage(stHorizontalLoad, -c.back, -60);
        AnalyseWall();
        const int k = 2;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        // The level of equilibrium counts the +40 where it is given above t.
        double te = t;
        for (int it = 0; it < 20 && c.out < t; ++it) {
            const double g = te * te * te - 9 * std::pow(te - 2, 3) + 40 * (te - c.out);
            te -= g / (3 * te * te - 27 * (te - 2) * (te - 2) + 40);
        }
        EXPECT_NEAR(r.FosOneToeLevel, -te, 0.001);
        const double h = 0.2 * (te - 2), endShear = 3 * te * te - 27 * (te - 2) * (te - 2);
        const double endMoment = te * te * te - 9 * std::pow(te - 2, 3);
        Beam onSoil = SandBelowATwoMetreDig(te);
        onSoil.loads = {{c.out + 0.002, 40}, {c.back + 0.002, -60}};
        onSoil.couples = {{te, endMoment}};
        onSoil.Solve();
        auto moment = [&](double z) {
            if (z <= te) return z * z * z - 9 * std::pow(std::max(0.0, z - 2), 3);
            const double d = z - te, u = 1 - d / h;
            return (d < h ? endShear * d * u * u : 0.0) + onSoil.MomentAt(z);
        };
        double peak = 0;
        for (double z = 0; z <= 10; z += 0.002) peak = std::max(peak, std::fabs(moment(z)));
        EXPECT_NEAR(peak, 18.0, 0.01);
        EXPECT_NEAR(r.MaxMoment, peak, 0.2);
        for (double z : {3.0, 4.0, 4.5, 5.0, 5.5, 6.0, 7.0, 8.0}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, k), moment(z), 0.2) << z;
        }
        EXPECT_NEAR(WallMoments(CalcLevelIndexAt(-6.0), k), c.at6, 0.2);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
