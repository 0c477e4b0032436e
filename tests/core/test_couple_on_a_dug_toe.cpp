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
// couple C = 80 kNm/m on the prop at 2.5 m (0.5 m above the dredge: the
// wall model carries it whole). Two rigid supports 5 cm apart would hold
// the couple as a push and a pull of C / 0.05 = 1600 kN/m, and more the
// closer they stood: the two props, less than a slice (0.25 m) apart, are
// one support on the higher one's joint (2.502 m), and each prints the
// force of the pair.
// The model ends where the nett pressure below the lowest prop, 6 z down
// to the dredge and 162 - 48 z below it, balances about that prop:
//   int_2.55^E p (z - 2.55) dz = 0,  E = 3.7520 (the check's 2 mm step
//   lower, 3.754),
// whatever C, which acts above that prop. Against the same stage with no
// couple, C on the middle support B of the beam from the prop at
// A = 0.502 m to the pin at E, spans L1 = 2.0 and L2 = E - 2.502, leaves
// the moment M- = -C L2 / (L1 + L2) just above B and M+ = C L1 / (L1 + L2)
// just below it (the slopes either side agree: M- L1 + M+ L2 = 0; the wall
// above A carries none of it). The moment's slope in each span is what
// pushes the wall above it, so the props gain
//   at A: C L2 / (L1 (L1 + L2)) = 15.40 kN/m,
//   at B: C (L1 / L2 - L2 / L1) / (L1 + L2) = 23.90 kN/m, each of the two,
// and the pin at E gives up their sum, 39.30 (with L2 = 1.252; with C =
// -80 the same the other way). A force bound that took the couple over the
// 2 m span above refused these forces.
TEST(CoupleOnADugToe, OnAPropJustAboveAnotherIsHeldByThePairAsOneSupport) {
    platform::testing::ScriptedBackend backend;
    auto p = [](double z) { return z < 3 ? 6 * z : 162 - 48 * z; };
    double lo = 3.0, hi = 5.0;
    for (int i = 0; i < 60; ++i) {
        const double e = (lo + hi) / 2;
        // int_2.55^e p (z - 2.55) dz by Simpson's rule on each side of the dredge.
        auto part = [&](double a, double b) {
            auto f = [&](double z) { return p(z) * (z - 2.55); };
            return (b - a) / 6 * (f(a) + 4 * f((a + b) / 2) + f(b));
        };
        ((part(2.55, 3.0) + part(3.0, e) > 0) ? lo : hi) = e;
    }
    EXPECT_NEAR(lo, 3.7520, 1e-4);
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
        EXPECT_NEAR(r.ModelEndLevel, -lo, 0.003);
        // Each prop of the pair prints the pair's force.
        EXPECT_EQ(r.PropForces[2], r.PropForces[3]);
        if (couple == 0) {
            for (int j = 1; j <= 3; ++j) base[j] = r.PropForces[std::size_t(j)];
            continue;
        }
        const double l1 = 2.0, l2 = -r.ModelEndLevel - 2.502;
        const double atA = couple * l2 / (l1 * (l1 + l2)), atB = couple * (l1 / l2 - l2 / l1) / (l1 + l2);
        EXPECT_NEAR(std::fabs(atA), 15.40, 0.01);
        EXPECT_NEAR(std::fabs(atB), 23.90, 0.01);
        EXPECT_NEAR(r.PropForces[1] - base[1], atA, 0.005 * std::fabs(atA));
        EXPECT_NEAR(r.PropForces[2] - base[2], atB, 0.005 * std::fabs(atB));
        EXPECT_NEAR(r.PropForces[3] - base[3], atB, 0.005 * std::fabs(atB));
    }
    ResetProgramState(ResetKind::ProgramStart);
}
