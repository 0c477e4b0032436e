// A load and a couple given at one level of a cantilever each rest where
// they would rest alone: a load pushing the wall back rests on the soil
// springs, a couple turning it out stays on the model. Moved a millimetre
// apart they go the same ways, so the forces change by no more than the
// move explains.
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
#include "own_beam_on_springs.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

// A cantilever 0 to -10 dug to -2, a load of -150 kN/m (towards the
// retained soil) at -3.00 and a couple of +40 kNm/m (turning it out) at
// -3.00, or at -2.999 or -3.001. Nett pressure 6 z above the dredge,
// 6 z - 54 (z - 2) below it; about a level z below -3 the wall turns out by
//   z^3 - 9 (z - 2)^3 - 150 (z - 3) + 40,
// which is 58 at 3.0 and -97.4 at 3.9: the level of equilibrium n = 3.368
// by halving (3.118 without the couple). The load pushes the wall back and
// rests on the soil below; the couple turns it out and stays on the model
// with the nett pressures, whose fixed end at n holds the shear
//   v = -(3 n^2 - 27 (n - 2)^2)
// and the moment m0 = n^3 - 9 (n - 2)^3 + 40, both handed on to the soil:
// above n, M = z^3 - 9 (z - 2)^3 (+ 40 below the couple's joint); below it
// the spread of v over h = 0.2 (n - 2), -v d (1 - d / h)^2, plus the own beam on springs of
// E / L = 20,000 / 8 from n to the toe (each holding no more than the
// reserve 54 (z - 2) - 6 z) under the load at 3.002 and the couple m0 at n.
// The three positions of the couple move its level by 1 mm: the level of
// equilibrium by 40 x 0.001 over the slope of the turn there (about 330)
// and every moment by a few tenths of a kNm/m at most. Before the two
// actions at one level were decided together: both stayed on the model,
// and the largest moment read some 280 where 1 mm apart it read some 360.
TEST(ActionsRestingOnTheSoil, ALoadAndACoupleAtOneLevelOfACantileverRestAsEachWouldAlone) {
    platform::testing::ScriptedBackend backend;
    const double couple = 40;
    auto turn = [&](double z) { return z * z * z - 9 * std::pow(z - 2, 3) - 150 * (z - 3) + couple; };
    double a = 3.0, b = 3.9;
    for (int i = 0; i < 60; ++i) ((turn((a + b) / 2) > 0) ? a : b) = (a + b) / 2;
    ASSERT_NEAR(a, 3.368, 0.001);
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
        peaks.push_back(r.MaxMoment);
        const double n = -r.FosOneToeLevel, h = 0.2 * (n - 2);
        const double m0 = n * n * n - 9 * std::pow(n - 2, 3) + couple, v = -(3 * n * n - 27 * (n - 2) * (n - 2));
        Beam onSoil = SandBelowATwoMetreDig(n);
        onSoil.loads = {{3.002, -150}};
        onSoil.couples = {{n, m0}};
        onSoil.Solve();
        auto moment = [&](double z) {
            if (z < n) return z * z * z - 9 * std::pow(std::max(0.0, z - 2), 3) + (z >= at + 0.002 ? couple : 0.0);
            const double d = z - n, spread = d < h ? -v * d * (1 - d / h) * (1 - d / h) : 0.0;
            return spread + onSoil.MomentAt(z);
        };
        double peak = 0;
        for (double z = 0; z <= 10; z += 0.002) peak = std::max(peak, std::fabs(moment(z)));
        EXPECT_GT(peak, 100) << "the load bends the wall";
        EXPECT_NEAR(r.MaxMoment, peak, 0.01 * peak);
        for (double z : {1.0, 2.0, 4.0, 5.0, 6.5}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, k), moment(z), 0.01 * peak) << z;
        }
    }
    // A millimetre's move of the couple moves the largest moment by little:
    // 1 % for the spring lumping and a kNm/m for the move.
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_LE(std::fabs(peaks[0] - peaks[1]), 1 + 0.01 * peaks[0]);
    EXPECT_LE(std::fabs(peaks[0] - peaks[2]), 1 + 0.01 * peaks[0]);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
