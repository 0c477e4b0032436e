// A load given at a prop's level, or a millimetre either side of it. Where
// two point forces on the wall stand apart, the short span between them
// carries the shear above both less one of them; where they meet that span
// is gone. The moment and the prop force stay continuous across the meeting.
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

}  // namespace
