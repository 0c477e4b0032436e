// A load and a couple given at one level of a cantilever each rest where
// they would rest alone: below the dredge, on the soil's springs, whichever
// way each turns the wall. Moved a millimetre apart they go the same ways,
// so the forces change by no more than the move explains.
//
// One dry sand, unit weight 18 kN/m3, phi 30 degrees, no wall friction,
// Rankine: Ka = 1/3, Kp = 3, so Ka g = 6 and Kp g = 54 kN/m2 per m. Young's
// modulus 20,000 kN/m2; the wall's EI = 2e8 x 5e-4 = 1e5 kNm2/m.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "rankine_sand_wall.h"
#include "stage_list.h"
#include "two_beams_by_hand.h"

namespace {

// A cantilever 0 to -10 dug to -2, a load of -150 kN/m (towards the
// retained soil) at -3.00 and a couple of +40 kNm/m (turning it out) at
// -3.00, or at -2.999 or -3.001. Nett pressure 6 z above the dredge,
// 6 z - 54 (z - 2) below it; about a level z below -3 the wall turns out by
//   z^3 - 9 (z - 2)^3 - 150 (z - 3) + 40,
// which is 58 at 3.0 and -97.4 at 3.9: the stability check's level of
// equilibrium n = 3.368 by halving.
// Both actions stand a metre below the dredge and rest on the soil's
// springs (E / L = 20,000 / 8 per m from the dredge to the toe), each on its
// joint 2 mm below its level. The wall model of the nett pressure alone
// ends where its moments balance, t^3 = 9 (t - 2)^3,
// t = 2 / (1 - 9^(-1/3)) = 3.8517, fixed there with nought to hand on, and
// its shear v = -(3 t^2 - 27 (t - 2)^2) = 48.07 is spread below over
// h = 0.2 (t - 2) = 0.3703 m. Above t the moment is z^3 - 9 (z - 2)^3 and
// the own beam's under the two actions; below it the spread's
// -v d (1 - d / h)^2 and the own beam's: largest 86.2 kNm/m, where the load
// bends the wall on the springs. Every row is also the statics of
// the nett pressure (or the spread) and of the two actions and the
// springs' push above it.
// The three positions of the couple move its lever by 1 mm: every moment
// by a few hundredths of a kNm/m. Before the two actions at one level were
// decided together: both stayed on the model, and the largest moment read
// some 280 where 1 mm apart it read some 360.
TEST(ActionsRestingOnTheSoil, ALoadAndACoupleAtOneLevelOfACantileverRestAsEachWouldAlone) {
    platform::testing::ScriptedBackend backend;
    const double couple = 40;
    auto turn = [&](double z) { return z * z * z - 9 * std::pow(z - 2, 3) - 150 * (z - 3) + couple; };
    double a = 3.0, b = 3.9;
    for (int i = 0; i < 60; ++i) ((turn((a + b) / 2) > 0) ? a : b) = (a + b) / 2;
    ASSERT_NEAR(a, 3.368, 0.001);
    const double t = SandDugTwoMetresModelEnd();
    EXPECT_NEAR(t, 3.8517, 1e-4);
    EXPECT_NEAR(SandDugTwoMetresModel(t).shear, 48.07, 0.01);
    auto first = SandDugTwoMetresModel;
    std::vector<double> peaks;
    for (const double at : {3.0, 2.999, 3.001}) {
        SCOPED_TRACE("couple at " + std::to_string(at));
        StiffRankineSandWall(10);
        AppendLoadedStage(stPassiveSideExcavation, -2);
        // (The load's stage is not analysed: the couple's stage carries both.)
        AppendStage(stHorizontalLoad, -3.0, false).Load = -150;
        AppendLoadedStage(stMomentLoad, -at, couple);
        AnalyseWall();
        const int k = 2;
        ASSERT_EQ(AnalysedStageCount, k) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[k];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_GT(r.SoilSupportLength, 0);
        EXPECT_NEAR(-r.FosOneToeLevel, a, 0.006);
        EXPECT_NEAR(r.ModelEndLevel, -t, 1e-4);
        peaks.push_back(r.MaxMoment);
        Beam onSoil = SandWallOnSpringsFrom(2);
        onSoil.loads = {{3.002, -150}};
        onSoil.couples = {{at + 0.002, couple}};
        onSoil.Solve();
        auto moment = [&](double z) { return first(z).moment + onSoil.MomentAt(z); };
        double peak = 0;
        for (double z = 0; z <= 10; z += 0.002) peak = std::max(peak, std::fabs(moment(z)));
        EXPECT_NEAR(peak, 86.2, 0.1) << "the load bends the wall";
        EXPECT_NEAR(r.MaxMoment, peak, 0.005 * peak);
        for (double z : {1.0, 2.0, 3.5, 4.0, 5.0, 6.5}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, k), moment(z), 0.005 * peak) << z;
        }
        EXPECT_GT(ExpectRowsOfTheTwoBeams(k, first, {{3.002, -150, 0}, {at + 0.002, 0, couple}}, 0.02), 40);
    }
    // A millimetre's move of the couple moves the largest moment by its
    // lever, 40 x 0.001 = 0.04 kNm/m, and the springs' answer to it.
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_LE(std::fabs(peaks[0] - peaks[1]), 0.1);
    EXPECT_LE(std::fabs(peaks[0] - peaks[2]), 0.1);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
