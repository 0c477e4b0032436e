// A wall dug down to its toe and held there by a frame: its model is the
// whole wall, pinned at the toe, and a couple on the toe acts on the wall's
// end as it does a millimetre higher. There is no soil below the dredge to
// carry it, and none is needed: the frames hold the wall.
//
// One dry sand, unit weight 18 kN/m3, phi 30 degrees, no wall friction,
// Rankine: Ka = 1/3, so the active pressure is 6 z kN/m2 at depth z.
#include <gtest/gtest.h>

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

namespace {

// Toe 6 m down, propped at 1 m, dug to 4 m and propped at 3.5 m, then dug
// to the toe and a frame put in there; the frames pinned, so that the wall
// is hinged where it meets the prop at 3.5 m. The last stage puts a couple
// C (adding to the moment below it) on the toe, or a millimetre above it.
// By hand, the span from 3.5 m to the toe (2.5 m) carries 6 z:
//  - its push 3 (6^2 - 3.5^2) = 71.25 kN/m, whose moment about the toe is
//    the integral of 6 z (6 - z) from 3.5 to 6, 81.25 kNm/m;
//  - the hinge at 3.5 m takes R = (81.25 + C) / 2.5 and the frame at the
//    toe 71.25 - R: 32.5 / 38.75 with no couple, 52.5 / 18.75 with C = 50,
//    12.5 / 58.75 with C = -50;
//  - the moment just above the toe is -C: everything above balances about
//    the toe but the couple;
//  - in the span, at depth z, M = z^3 - 36.75 z + 85.75 - R (z - 3.5),
//    largest where the shear 3 (z^2 - 12.25) - R is nought: z = 4.8045,
//    |M| = 22.32 with no couple; z = 5.4544, |M| = 55.04 with C = 50; with
//    C = -50 it is the 50 at the toe.
// The span above, 1 m to 3.5 m with the 1 m above the prop, takes about
// the hinge 3.5^3 = 42.875 kNm/m: the prop at 1 m 42.875 / 2.5 = 17.15,
// and the hinge 3 x 3.5^2 - 17.15 = 19.6, added to R at the prop at 3.5 m.
// All three add up to the push on the wall, 6 x 6^2 / 2 = 108 kN/m.
// (Each support stands on a joint 2 mm below its level: a few parts in a
// thousand.)
struct Case {
    const char* name;
    double at, couple, toeFrame, propAbove, largestMoment;
};

TEST(CoupleOnADugToe, IsCarriedByTheWallsEndAsAMillimetreHigher) {
    platform::testing::ScriptedBackend backend;
    const std::vector<Case> cases{
        {"no couple", 2.0, 0, 38.75, 19.6 + 32.5, 22.32},
        {"couple on the toe", 6.0, 50, 18.75, 19.6 + 52.5, 55.04},
        {"couple 1 mm above the toe", 5.999, 50, 18.75, 19.6 + 52.5, 55.04},
        {"couple of the other sense on the toe", 6.0, -50, 58.75, 19.6 + 12.5, 50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankineSandWall(6, 2);
        AnalysisOptions.PinnedFrames = kTrue;
        AppendStage(stInsertProp, -1.0, false);
        AppendStage(stPassiveSideExcavation, -4.0, false);
        AppendStage(stInsertProp, -3.5, false);
        AppendStage(stPassiveSideExcavation, -6.0, false);
        AppendStage(stInsertProp, -6.0, false);
        AppendLoadedStage(stMomentLoad, -c.at, c.couple);
        AnalyseWall();
        ASSERT_GE(AnalysedStageCount, 1) << AnalysisWarningLable;
        const int k = AnalysedStageCount;
        const StageResultRecord& r = StageResults[std::size_t(k)];
        ASSERT_EQ(r.StageNumber, 6);
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        // Its forces are found. (Its deflections, which build on those of
        // stage 4, whose wall cannot stand on its embedment, are not: that
        // message is the analysis's own, and whether it shows depends on
        // whether the wall has a stiffness.)
        EXPECT_EQ(AnalysisWarningLable.find("wall forces of stage 6"), std::string::npos) << AnalysisWarningLable;
        EXPECT_EQ(AnalysisWarningLable.find("stage number 6 the wall and prop forces"), std::string::npos)
            << AnalysisWarningLable;
        // Props 1 to 3 in the order they were put in.
        EXPECT_NEAR(r.PropForces[1], 17.15, 0.05);
        EXPECT_NEAR(r.PropForces[2], c.propAbove, 0.005 * c.propAbove + 0.05);
        EXPECT_NEAR(r.PropForces[3], c.toeFrame, 0.005 * c.toeFrame + 0.05);
        EXPECT_NEAR(r.PropForces[1] + r.PropForces[2] + r.PropForces[3], 108.0, 0.1);
        EXPECT_NEAR(r.MaxMoment, c.largestMoment, 0.005 * c.largestMoment);
        // Just above the toe (the last row above it) the moment is -C, plus
        // the shear there times the millimetres between, as a load there would.
        int above = 0;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (CalcLevels[std::size_t(i)].Level > -5.9995f) above = i;
        const double gap = CalcLevels[std::size_t(above)].Level + 6.0;
        EXPECT_NEAR(WallMoments(above, k), -c.couple + WallShears(above, k) * gap, 0.05);
        // On the toe the couple acts on the model's end joint, whose row
        // reads what acts just above it: -C.
        if (c.at == 6.0) {
            EXPECT_EQ(CalcLevels[std::size_t(above + 1)].Level, -6.0f);
            EXPECT_NEAR(WallMoments(above + 1, k), -c.couple, 0.05);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace

// A couple on a prop with a second prop 5 cm below it, in the sand above
// (Ka 1/3, Kp 3, 18 kN/m3), the wall 8 m long, dug to 1 m, propped at 0.5 m,
// dug to 3 m, propped at 2.5 m and 2.55 m, the frames continuous; then a
// couple C = 80 kNm/m on the prop at 2.5 m. The couple turns the wall at
// that prop against the spans either side of it, each as stiff as it is
// short (3 or 4 EI/L): the 2 m span above and the 5 cm span below, some
// 30 times as stiff, so the short span takes all but about 3% of C, and the
// lower prop's joint, with a span of metres below it, turns almost freely.
// So the short span holds C as a couple over its length: against the same
// stage with no couple, the two props gain a push and a pull of
// C/0.05 = 1600 kN/m, to within a few per cent, and the two changes cancel
// to within that (the couple adds no nett force). A force bound that took
// the couple over the 2 m span above refused these forces.
TEST(CoupleOnADugToe, OnAPropJustAboveAnotherIsHeldOverTheirSpacing) {
    platform::testing::ScriptedBackend backend;
    double base[4] = {0, 0, 0, 0};
    for (const double couple : {0.0, 80.0, -80.0}) {
        SCOPED_TRACE(couple);
        RankineSandWall(8, 2);
        AnalysisOptions.PinnedFrames = kFalse;
        AppendStage(stPassiveSideExcavation, -1.0, false);
        AppendStage(stInsertProp, -0.5, false);
        AppendStage(stPassiveSideExcavation, -3.0, false);
        AppendStage(stInsertProp, -2.5, false);
        AppendStage(stInsertProp, -2.55, false);
        AppendLoadedStage(stMomentLoad, -2.5, couple);
        AnalyseWall();
        // A nil couple is no stage of its own: the stage before it stands.
        const int k = AnalysedStageCount;
        const StageResultRecord& r = StageResults[std::size_t(k)];
        ASSERT_EQ(r.StageNumber, 6) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        if (couple == 0) {
            base[2] = r.PropForces[2];
            base[3] = r.PropForces[3];
            continue;
        }
        const double d1 = r.PropForces[2] - base[2], d2 = r.PropForces[3] - base[3];
        EXPECT_NEAR(std::fabs(d1), 1600.0, 0.05 * 1600);
        EXPECT_NEAR(std::fabs(d2), 1600.0, 0.05 * 1600);
        EXPECT_NEAR(d1 + d2, 0.0, 0.05 * 1600);
    }
    ResetProgramState(ResetKind::ProgramStart);
}
