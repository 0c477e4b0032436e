// A load and a couple at one level below the dredge of a wall on one prop,
// or a little apart. Where the one turning the wall out stands above the
// other, the points between them count it and not the other, and the factor
// about the prop there may fall below 1 though it stays above 1 where they
// meet: that dip is the order of two actions that stand nearly together,
// and the model's end is not pinned under it.
//
// One dry sand, unit weight 18 kN/m3, phi 30 degrees, no wall friction,
// Rankine coefficients: Ka = 1/3, Kp = 3.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

// A 10 m wall propped at -1, dug to -4, a load of 60 kN/m towards the
// retained soil at -3, then 15 kN/m towards the excavation at -5 and a
// couple of 30 kNm/m turning the wall back at -5 + e. Moments about the prop
// (z the depth): the retained side gives 6z, so 2z^3 - 3z^2; the dug side
// 54 (z - 4), so R = 18u^3 + 81u^2 with u = z - 4; the load at -3 -60 x 2 =
// -120, the one at -5 +15 x 4 = +60, the couple -30.
// - At the dredge D = 128 - 48 - 120 = -40: the load at -3 alone turns the
//   wall back there (its pressures give +80), and the toe is turned out, so
//   the wall takes no revision: it is the normal check's.
// - Just above -5, D = 250 - 75 - 120 = 55 against R = 99 (1.80); with the
//   pair meeting, D = 85 just under it (99 / 85 = 1.165), rising below
//   (97.27 against 121.97 at -5.1, 1.254). The factor is nowhere below 1
//   under the dredge (D turns out from about -4.48, where R is already 21.0
//   against nothing), so the level of a factor of 1 is the dredge.
// - The couple 1 mm lower: between the two D = 115 against 99, 0.861; the
//   couple brings it back to 1.165. A centimetre lower: 116.20 against
//   101.17 (0.871), then 86.20. Ten centimetres lower: 127.27 against
//   121.97 at -5.1 (0.958), then 97.27. Each dip the load opens and the
//   couple closes: the level stays the dredge. (The wall was pinned just
//   under the couple, at -5.003, -5.012 and -5.102, the soil above fully
//   mobilised, and its forces leapt: largest moment 22.20, 21.93 and 19.61
//   against 26.74 with the pair meeting, the prop 4.58, 4.50, 3.72 against
//   4.73.)
// - Thirty centimetres lower the soil between them lifts the factor back
//   through 1 before the couple does: 2z^3 - 3z^2 - 60 = 18u^3 + 81u^2 at
//   z = 5.143 (132.72 against 132.70), so the end is pinned there, as
//   under any load whose step the soil below it answers.
// The factor at the toe is the same in every position, the couple's moment
// being the same about every point: R = 18 x 216 + 81 x 36 = 6804,
// D = 2000 - 300 - 120 + 60 - 30 = 1610, 4.2261.
// The largest shear is just under the load at -3, on its joint 2 mm lower:
// the prop's force plus 60 less the retained side's 3 x 3.002^2 = 27.036.
TEST(DipBetweenTwoActions, ALoadAndACoupleMovedApartBelowTheDredgeLeaveTheModelsEndAndForcesAlone) {
    platform::testing::ScriptedBackend backend;
    auto run = [](double e) {
        RankineSandWall(10, 2);
        AppendLoadedStage(stInsertProp, -1.0);
        AppendLoadedStage(stPassiveSideExcavation, -4.0);
        AppendLoadedStage(stHorizontalLoad, -3.0, -60);
        AppendLoadedStage(stHorizontalLoad, -5.0, 15);
        AppendLoadedStage(stMomentLoad, -5.0 + e, 30);
        AnalyseWall();
    };
    EXPECT_NEAR(2 * std::pow(5.143, 3) - 3 * 5.143 * 5.143 - 60 - (18 * std::pow(1.143, 3) + 81 * 1.143 * 1.143), 0, 0.1);
    run(0);
    ASSERT_EQ(AnalysedStageCount, 5) << AnalysisWarningLable;
    const StageResultRecord meeting = StageResults[5];
    ASSERT_FALSE(IsSet(meeting.ForcesUndetermined)) << AnalysisWarningLable;
    for (double e : {0.0, -0.001, -0.01, -0.1, 0.001, 0.01}) {
        SCOPED_TRACE(e);
        run(e);
        ASSERT_EQ(AnalysedStageCount, 5) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[5];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.Fos, 6804.0 / 1610.0, 0.002);
        EXPECT_NEAR(r.FosOneToeLevel, -4.0, 1e-4);
        EXPECT_NEAR(r.MaxShear, r.PropForces[1] + 60 - 27.036, 0.01);
        // A couple moved by e changes the forces by next to nothing: 30 e
        // over the span it crosses, and what the soil's springs below the
        // dredge make of that.
        const double move = std::fabs(e);
        EXPECT_NEAR(r.PropForces[1], meeting.PropForces[1], 0.01 + move);
        EXPECT_NEAR(r.MaxShear, meeting.MaxShear, 0.01 + move);
        EXPECT_NEAR(r.MaxMoment, meeting.MaxMoment, 0.05 + 30 * move);
    }
    run(-0.3);
    ASSERT_EQ(AnalysedStageCount, 5) << AnalysisWarningLable;
    EXPECT_NEAR(StageResults[5].Fos, 6804.0 / 1610.0, 0.002);
    EXPECT_NEAR(StageResults[5].FosOneToeLevel, -5.143, 0.003);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
