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
#include "rankine_sand_wall.h"
#include "stage_list.h"
#include "two_beams_by_hand.h"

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
// level, E 20,000 kN/m2, EI 1e5 kNm2/m. Both stand a metre above the
// dredge, clear of the soil's springs, so the wall model carries both
// wherever they meet. Together they push back by 20: about a level z above
// the dredge z^3 + 60 (z - 1) - 80 (z - 1) < 0 from z = 1.06 down, so the
// level of equilibrium is above the dredge and the model's end is kept on
// the dredge. Down to it the forces are the statics
//   M = z^3 + 60 (z - 1.002) - 80 (z - z2),  z2 = 1.002 - e,
//   V = -(3 z^2 + 60 - 80) below both loads,
// at the dredge M = 8 + 59.88 - 80 (0.998 + e) = -11.96 - 80 e and V = 8.
// The fixed end's moment goes on to the soil's springs (E / L = 20,000 / 8
// per m from the dredge to the toe) as a couple on the dredge, and its shear
// is spread below over 0.1 m (an end on the dredge): below the dredge the
// moment is -8 d (1 - d / 0.1)^2 and the own beam's under the couple. The
// largest moment is some 12.1 kNm/m, 3 cm below the dredge. Before, the
// -80 and the +60 were sent to the soil or kept on the model by rules of
// their own, and the largest moment read 42 where they met and 200 a
// millimetre apart.
TEST(ActionsMeeting, OppositeLoadsWellAboveACantileversDredgeStayOnItsModelTogetherWhereverTheyMeet) {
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
        EXPECT_EQ(r.ModelEndLevel, -2.0f);
        const double z1 = 1.002, z2 = 1.002 - e;
        const double endMoment = 8 + 60 * (2 - z1) - 80 * (2 - z2), endShear = -(12 + 60 - 80.0);
        EXPECT_NEAR(endMoment, -11.96 - 80 * e, 1e-9);
        Beam onSoil = SandWallOnSpringsFrom(2);
        onSoil.couples = {{2, endMoment}};
        onSoil.Solve();
        auto first = [&](double z) {
            if (z >= 2) return EndShearSpread(endShear, 0.1, z - 2);
            // (A row on a load's joint reads below the load.)
            const double f = (z > z1 - 1e-6 ? 60 : 0) - (z > z2 - 1e-6 ? 80 : 0);
            return MomentShear{z * z * z + 60 * std::max(0.0, z - z1) - 80 * std::max(0.0, z - z2), -(3 * z * z + f)};
        };
        auto moment = [&](double z) { return first(z).moment + onSoil.MomentAt(z); };
        double peak = 0;
        for (double z = 0; z <= 10; z += 0.002) peak = std::max(peak, std::fabs(moment(z)));
        EXPECT_NEAR(peak, 12.1 + 80 * e, 0.05);
        EXPECT_NEAR(r.MaxMoment, peak, 0.005 * peak);
        peaks.push_back(r.MaxMoment);
        for (double z : {1.0, 2.0, 3.0, 4.0, 5.0}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, k), moment(z), 0.005 * peak) << z;
        }
        EXPECT_GT(ExpectRowsOfTheTwoBeams(k, first, {{2, 0, endMoment}}, 0.02), 40);
    }
    // A millimetre's move changes the largest moment by the couple of the
    // two loads, 80 x 0.001 = 0.08 kNm/m, a centimetre's by 0.8.
    ASSERT_EQ(peaks.size(), 4u);
    EXPECT_NEAR(peaks[1], peaks[0] - 0.08, 0.02);
    EXPECT_NEAR(peaks[2], peaks[0] + 0.08, 0.02);
    EXPECT_NEAR(peaks[3], peaks[0] - 0.8, 0.05);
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
// 48.07 back). Above the end the nett pressure's moment is z^3 - 9 (z - 2)^3,
// largest where 3z^2 = 27 (z - 2)^2, z = 3: 27 - 9 = 18.0 kNm/m.
// +40 kN/m at -3.848 to -3.856, its joint 2 mm lower: 1.85 m below the
// dredge, it rests on the soil's springs (E / L = 20,000 / 8 per m from the
// dredge to the toe, a beam of characteristic length
// (4 x 1e5 / 2,500)^(1/4) = 3.56 m) wherever it stands against the end.
// The wall model carries the nett pressure alone and ends at t in every
// position, fixed with nought to hand on; its shear 48.07 is spread below
// over h = 0.2 (t - 2) = 0.3703 m, the moment -48.07 d (1 - d / h)^2. The
// own beam on the springs under the load adds its own: the springs above
// the load hold the wall back where the load pushes it out, each no more
// than the sand's passive pressure less the retained active one there
// (nil down to 0.25 m below the dredge), so that at -3 the moment is 18.0
// less some 2.7 kNm/m, and below the load it bends the wall the other way,
// some -14.3 kNm/m at -4 (linear springs, holding whatever they were pushed
// with, gave 18.0 less 6 and -20). Before, the load was shared between the
// end's soil and the springs by its depth below the end.
TEST(ActionsMeeting, ATurningOutLoadNearACantileversEndRestsOnTheSoilFromTheDredgeAlikeEitherSideOfIt) {
    platform::testing::ScriptedBackend backend;
    const double t = SandDugTwoMetresModelEnd();
    EXPECT_NEAR(t, 3.8517, 1e-4);
    EXPECT_NEAR(SandDugTwoMetresModel(t).shear, 48.07, 0.01);
    EXPECT_NEAR(SandDugTwoMetresModel(3).moment, 18.0, 1e-9);
    auto first = SandDugTwoMetresModel;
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
        EXPECT_NEAR(r.ModelEndLevel, -t, 1e-4);
        Beam onSoil = SandWallOnSpringsFrom(2);
        onSoil.loads = {{z + 0.002, 40}};
        onSoil.Solve();
        auto wall = [&](double y) {
            return MomentShear{first(y).moment + onSoil.MomentAt(y), first(y).shear + OwnShearAt(onSoil, y)};
        };
        MomentShear largest;
        for (int step = 1; step < 4999; ++step) {
            const double y = 0.002 * step;
            if (std::fabs(y - z - 0.002) < 0.001) continue;  // (the load's own node)
            largest.moment = std::max(largest.moment, std::fabs(wall(y).moment));
            largest.shear = std::max(largest.shear, std::fabs(wall(y).shear));
        }
        EXPECT_NEAR(r.MaxMoment, largest.moment, 0.005 * largest.moment);
        EXPECT_NEAR(r.MaxShear, largest.shear, 0.005 * largest.shear);
        const int i3 = CalcLevelIndexAt(-3.0), i4 = CalcLevelIndexAt(-4.0);
        ASSERT_GT(i3, 0);
        ASSERT_GT(i4, 0);
        EXPECT_NEAR(WallMoments(i3, k), wall(3).moment, 0.005 * largest.moment);
        EXPECT_NEAR(WallMoments(i4, k), wall(4).moment, 0.005 * largest.moment);
        EXPECT_NEAR(WallMoments(i3, k), 18.0 - 2.65, 0.5);
        EXPECT_NEAR(WallMoments(i4, k), -14.3, 0.5);
        // (The beam on the springs keeps its joints a millimetre apart:
        // with the load's joint 0.3 mm below the model's end, at -3.852,
        // the load acts 0.7 mm lower, 40 x 0.0007 = 0.028 kNm/m below it.)
        EXPECT_GT(ExpectRowsOfTheTwoBeams(k, first, {{z + 0.002, 40, 0}}, 0.02 + 40 * 0.001), 40);
        at4.push_back(WallMoments(i4, k));
    }
    // 8 mm of move changes the moment at -4 below the load by its lever,
    // 40 x 0.008 = 0.32 kNm/m, less what the springs make of it.
    ASSERT_EQ(at4.size(), 4u);
    for (std::size_t i = 1; i < at4.size(); ++i) {
        EXPECT_LE(std::fabs(at4[i] - at4[0]), 0.32) << i;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The same wall with two opposite loads at its level of equilibrium:
// +40 kN/m (turning the wall out) at -3.853 and -60 kN/m (pushing it back)
// at -3.853, a millimetre either side or a centimetre below, each acting on
// its joint 2 mm below its level; last, the +40 at -3.851, above
// t = 3.8517, and the -60 at -3.861. Both stand some 1.85 m below the
// dredge and rest on the soil's springs together wherever they meet
// (E / L = 20,000 / 8 per m from the dredge to the toe): the wall model
// carries the nett pressure alone and ends at t in every case (in the last
// on the +40's level, which the levels hold 0.7 mm above it; fixed there
// with nought to hand on, its shear 48.07 spread over h = 0.2 (t - 2) =
// 0.3703 m), whatever the stability check's level of equilibrium (which
// counts the +40 where it is given above t: t'^3 - 9 (t' - 2)^3 +
// 40 (t' - 3.851) = 0, t' = 3.8552). Above t the moment is the nett
// pressure's z^3 - 9 (z - 2)^3, largest 18.0 at z = 3, and the own beam's
// under the two loads (a push and a pull a millimetre or a centimetre
// apart: 0.06 or 0.6 kNm/m, and their sum of -20); below it the spread's
// -48.07 d (1 - d / h)^2 and the own beam's: -1.55 at -6 where they meet,
// 0.02 more or less a millimetre apart, -1.31 a centimetre apart.
// Before, the loads were shared between the end's soil and the springs by
// their depth below the end, and given above the end the +40 stayed on the
// fixed end.
TEST(ActionsMeeting, OppositeLoadsJustBelowACantileversEndRestTogetherOnTheSoilWhereverTheyMeet) {
    platform::testing::ScriptedBackend backend;
    const double t = SandDugTwoMetresModelEnd();
    EXPECT_NEAR(t, 3.8517, 1e-4);
    EXPECT_NEAR(3 * t * t - 27 * (t - 2) * (t - 2), -48.07, 0.01);
    auto first = SandDugTwoMetresModel;
    struct Case {
        double out, back, at6;
    };
    for (const Case& c : std::vector<Case>{{3.853, 3.853, -1.55},
                                           {3.853, 3.854, -1.53},
                                           {3.853, 3.852, -1.57},
                                           {3.853, 3.863, -1.31},
                                           {3.851, 3.861, -1.31}}) {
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
        // The stability check's level counts the +40 where it is given above t.
        double te = t;
        for (int it = 0; it < 20 && c.out < t; ++it) {
            const double g = te * te * te - 9 * std::pow(te - 2, 3) + 40 * (te - c.out);
            te -= g / (3 * te * te - 27 * (te - 2) * (te - 2) + 40);
        }
        EXPECT_NEAR(r.FosOneToeLevel, -te, 0.001);
        // (On the +40's level where that stands less than a millimetre
        // above t.)
        EXPECT_NEAR(r.ModelEndLevel, -t, c.out < t ? 0.001 : 1e-4);
        Beam onSoil = SandWallOnSpringsFrom(2);
        onSoil.loads = {{c.out + 0.002, 40}, {c.back + 0.002, -60}};
        onSoil.Solve();
        auto moment = [&](double z) { return first(z).moment + onSoil.MomentAt(z); };
        double peak = 0;
        for (double z = 0; z <= 10; z += 0.002) peak = std::max(peak, std::fabs(moment(z)));
        EXPECT_NEAR(r.MaxMoment, peak, 0.005 * peak);
        for (double z : {3.0, 4.0, 4.5, 5.0, 5.5, 6.0, 7.0, 8.0}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, k), moment(z), 0.005 * peak) << z;
        }
        EXPECT_NEAR(WallMoments(CalcLevelIndexAt(-6.0), k), c.at6, 0.03);
        // (The beam on the springs keeps its joints a millimetre apart: a
        // load's joint less than that from the model's end or from the
        // other's acts up to a millimetre off it, 60 x 0.001 = 0.06 kNm/m.)
        const std::vector<PointAction> onSprings{{c.out + 0.002, 40, 0}, {c.back + 0.002, -60, 0}};
        EXPECT_GT(ExpectRowsOfTheTwoBeams(k, first, onSprings, 0.02 + 0.1), 40);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
