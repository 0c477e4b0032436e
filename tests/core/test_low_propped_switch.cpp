// A wall propped low down, whose moment about the prop at the dredge turns
// it back towards the retained soil: dug in small steps across the level at
// which that happens, its moment and prop force follow the dig by what the
// dig explains, and its wall model ends no higher than its dredge.
// Worked by hand on one dry sand, Rankine without wall friction: Ka = 1/3,
// Kp = 3, unit weight 18 kN/m3, so the active pressure is 6 z and the
// passive 54 (z - D) at a depth z, the dig at the depth D. The prop is at
// -3.0, its support 2 mm below it: the wall above it hangs on it as a
// cantilever whose moment there is 6 x 3.002^3 / 6 = 27.05 kNm/m.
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

namespace {

constexpr double kPropMoment = 27.054;  // 3.002^3

// The sand wall from 0 to -toe, propped at -prop and dug to -dig: the row
// of the dig.
const StageResultRecord& LowProppedWall(double toe, double dig, double prop = 3.0) {
    RankineSandWall(toe, 2);
    DeflectionData.WallStiffnessOption = 1;
    DeflectionData.WallE = 2.0e8f;
    DeflectionData.WallI = 5.0e-4f;
    DeflectionData.WallArea = 0.01f;
    AppendStage(stInsertProp, -prop, false);
    AppendStage(stPassiveSideExcavation, -dig);
    AnalyseWall();
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == 2) return StageResults[std::size_t(k)];
    return StageResults[0];
}

bool Revised() { return AnalysisWarningLable.find("revised pressure distributions") != std::string::npos; }

// The wall as set up, propped at -3 and dug to -4.2, analysed: the ordinal of
// the dig's stage among the analysed ones, 0 where it was not analysed.
int PropAtThreeDigToFourPointTwo() {
    AppendStage(stInsertProp, -3.0, false);
    AppendStage(stPassiveSideExcavation, -4.2);
    AnalyseWall();
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == 2) return k;
    return 0;
}

// ------------------------------------------------ the switch into the revision
//
// The moment about the prop of the active pressure down to the depth z is
//   M(z) = int_0^z 6 t (t - 3) dt = 2 z^3 - 9 z^2,
// negative down to z = 4.5: dug shallower than 4.5 the pressures above the
// dredge turn the wall back about the prop. Below the dredge the retained
// side goes on pushing, and down to the toe at -10 it would turn the wall
// out (M(10) = 1100 kNm/m, were the soil in front to give nothing): the
// toe does not turn back. The soil in front holds it short of its passive
// pressure.
//  - Dug deeper than about 4.22 the factor about the prop, with the passive
//    moment R(z) = 54 int_D^z (t - D)(t - 3) dt, dips below 1 under the
//    dredge: the free earth wall, pinned where R = M again (-5.556 at
//    D = 4.5), the prop carrying the whole nett push: at D = 4.5
//    Rp = 3 L^2 - 27 (L - 4.5)^2 = 63.07 kN/m with L = 5.556.
//  - Shallower, R / M stays above 1 wherever M > 0: the soil in front holds
//    the wall with a least factor f at the level Lf (minimising R / M by
//    hand), and the wall takes the held treatment by the share
//    w = t / (t + R - M at Lf), t = -M(D) what turns it back at the
//    dredge: its model ends w of the way from the dredge (the normal
//    check's end, the moment there turning the wall back) to Lf, at
//    L = D + w (Lf - D), the soil in front mobilised by
//    m = 1 / ((1 - w) + w / f), and the prop takes the moment about that
//    end of the nett pressures, 6 z behind and 54 (z - D) / m in front,
//      Rp = (L^3 - 9 (L - D)^3 / m) / (L - 3.002):
//      D = 4.0: f = R(5)/M(5) = 45/25 = 1.800 at -5.00, t = 16,
//               w = 16 / (16 + 20) = 0.4444, L = 4.4444, m = 1.2462,
//               Rp = (87.791 - 0.634) / 1.4424 = 60.42;
//      D = 4.2: f = R(4.8)/M(4.8) = 15.552/13.824 = 1.125 at -4.80,
//               t = 10.584, w = 10.584 / 12.312 = 0.8596, L = 4.7158,
//               m = 1.1056, Rp = (104.874 - 1.117) / 1.7138 = 60.54.
//    Where f comes down to 1 (D about 4.22) R - M there is nil, w is 1 and
//    the wall is held at Lf by its full passive resistance: the free earth
//    wall of the deeper digs.
// Either side of the switch the largest moment is the cantilever's over
// the prop (the span's shear 3 z^2 - Rp turns at z = (Rp/3)^0.5 = 4.5 or
// so, where the span's moment z^3 - Rp (z - 3) is 0.5 or less).
// Before, the shallower digs took the revision for a toe turning back: the
// retained side raised towards Kp below the prop put the model's end above
// the dredge, and the prop force went from 65.9 to 60.7 kN/m over the 5 cm
// of dig across the switch.
TEST(LowProppedSwitch, ADigSweptAcrossTheSwitchMovesTheForcesByWhatItExplains) {
    platform::testing::ScriptedBackend backend;
    struct HandCase {
        double dig, prop, modelEnd;
    };
    for (const HandCase& c : {HandCase{4.0, 60.42, -4.4444}, HandCase{4.2, 60.54, -4.7158}, HandCase{4.5, 63.07, -5.556}}) {
        SCOPED_TRACE("dug to -" + std::to_string(c.dig));
        const StageResultRecord& r = LowProppedWall(10, c.dig);
        ASSERT_EQ(r.StageNumber, 2) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_FALSE(Revised()) << AnalysisWarningLable;
        EXPECT_NEAR(r.PropForces[1], c.prop, 0.005 * c.prop);
        EXPECT_NEAR(r.MaxMoment, kPropMoment, 0.01);
        // The free earth level is found to the fine step of its search.
        EXPECT_NEAR(r.ModelEndLevel, c.modelEnd, 0.025);
        EXPECT_LE(r.ModelEndLevel, -c.dig);
    }

    // The sweep, 1 cm at a time: dRp/dD is at most some 25 kN/m per metre
    // either side (the nett push 3 D^2 and its passive part), 0.25 kN/m a
    // step; the moment over the prop does not move.
    double lastProp = 0, lastMoment = 0;
    for (int i = 0; i <= 60; ++i) {
        const double dig = 4.0 + 0.01 * i;
        SCOPED_TRACE("dug to -" + std::to_string(dig));
        const StageResultRecord& r = LowProppedWall(10, dig);
        ASSERT_EQ(r.StageNumber, 2) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_LE(r.ModelEndLevel, -dig);
        if (i > 0) {
            EXPECT_NEAR(r.PropForces[1], lastProp, 0.4);
            EXPECT_NEAR(r.MaxMoment, lastMoment, 0.1);
        }
        lastProp = r.PropForces[1];
        lastMoment = r.MaxMoment;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------------ a toe that does turn back
//
// The same wall cut at -4.4: M(4.4) = -3.87, nothing below the dredge turns
// it out, and the toe turns back. The revision raises the retained side
// below the prop from 6 z towards 18 z, by 48 z (z - 3) / 1.4 at the toe's
// share (z - 3) / 1.4 of the span. Taken whole, it holds the wall about the
// prop above the dredge (its moment about the prop down to the dredge
// exceeds the 27 kNm/m of the cantilever above the prop), and the model
// once ended there. The wall mobilises the share s of the rise that holds
// it at the dredge, where the model ends with no reaction:
//   int_3^D 6 z (z - 3) dz + s (48/1.4) int_3^D z (z - 3)^2 dz = 27,
//   D = 4.2: 16.416 + s x 77.019 = 27, s = 0.13742;
//   D = 4.3: 19.604 + s x 99.806 = 27, s = 0.07410;
// and the prop carries the whole push down to the dredge,
//   Rp = 3 D^2 + s (48/1.4) int_0^(D-3) (u + 3) u du = 65.81 / 63.77 kN/m,
// the largest moment the cantilever's over the prop.
TEST(LowProppedSwitch, AToeThatTurnsBackIsHeldDownToTheDredge) {
    platform::testing::ScriptedBackend backend;
    struct HandCase {
        double dig, prop;
    };
    for (const HandCase& c : {HandCase{4.2, 65.81}, HandCase{4.3, 63.77}}) {
        SCOPED_TRACE("dug to -" + std::to_string(c.dig));
        const StageResultRecord& r = LowProppedWall(4.4, c.dig);
        ASSERT_EQ(r.StageNumber, 2) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_TRUE(Revised()) << AnalysisWarningLable;
        EXPECT_NEAR(r.ModelEndLevel, -c.dig, 1e-4);
        // The revised pressure is a parabola in z, taken as chords between
        // levels 0.25 m apart or less: 1 %.
        EXPECT_NEAR(r.PropForces[1], c.prop, 0.01 * c.prop);
        EXPECT_NEAR(r.MaxMoment, kPropMoment, 0.01 * kPropMoment);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------- the share through the scaled levels
//
// The toe-turning wall above (cut at -4.4, dug to -4.2) with an embedment
// factor of 1.5, so that its stage is checked on a list of levels holding
// the scaled ones and its pressures found again without them: the wall
// forces must see the share of the rise the stage mobilised, not the whole
// rise nor none of it. The share is found at the dredge, which the scaled
// levels do not move: s = 0.13742 as above, and between the prop and the
// dredge the retained side pushes
//   6 z + s (48/1.4) z (z - 3)   (z = 4.0: 24 + 18.85 = 42.85 kN/m2;
//                                  z = 4.2: 25.2 + 23.75 = 48.95 kN/m2),
// above the prop its active 6 z.
TEST(LowProppedSwitch, TheShareOfTheRiseSurvivesTheScaledLevels) {
    platform::testing::ScriptedBackend backend;
    constexpr double kShare = 0.13742;
    RankineSandWall(4.4, 2);
    AnalysisOptions.EmbedmentFos = 1.5f;
    const int ord = PropAtThreeDigToFourPointTwo();
    ASSERT_GT(ord, 0) << AnalysisWarningLable;
    EXPECT_TRUE(Revised()) << AnalysisWarningLable;
    int checked = 0;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const double z = -static_cast<double>(CalcLevels[std::size_t(i)].Level);
        const LevelResultRecord& r = LevelResults(i, ord);
        if (z > 4.2 + 1e-6) continue;
        ASSERT_EQ(r.ScaledLevel, 0) << "a scaled level left at " << -z;
        const double hand = z <= 3 ? 6 * z : 6 * z + kShare * 48 / 1.4 * z * (z - 3);
        EXPECT_NEAR(r.ActivePressure, hand, 0.01 * hand + 0.01) << "at " << -z;
        if (z > 3.5) ++checked;
    }
    EXPECT_GT(checked, 0);  // some levels below the prop were seen
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------------ a dip between two levels
//
// Just past the switch the factor about the prop dips below 1 over a few
// centimetres under the dredge. With the prop at -a every length scales
// with a / 3 from the figures above (M(z) = 2 z^3 - 3 a z^2, R alike): in
// units of a / 3 (a depth z reads Z = 3 z / a, the dig D reads
// B = 3 D / a), R / M is least at Z = 9 - B, where
//   f = 9 (9 - 2 B) / (9 - B),
// 1 at B = 72/17 = 4.2353. The prop at -3.07 puts that dip half-way
// between the levels at -4.75 and -5.00, whose own factors stay above 1:
//   D = 4.3287 (B 4.230): f = 1.0189 at -4.8813, the wall held there short
//                 of its passive pressure by the share of the held
//                 treatment w = t / (t + R - M) (see the sweep above):
//                 t = -M(D) = 10.354, M = 13.167 and R - M = 0.0189 M =
//                 0.248 at -4.8813, w = 0.97657, its model ending w of the
//                 way from the dredge, at -4.3287 - w 0.5526 = -4.8684;
//   D = 4.3344 (B 4.23557): f = 0.99902 at -4.876, below 1 only from
//                 -4.859 to -4.893, R = M at both (bisected by hand on
//                 R - M): the free earth wall, pinned at the lower;
//   D = 4.3350 (B 4.23616): f = 0.99692 at -4.875, below 1 from -4.846 to
//                 -4.907.
// A point between two levels where the retained side turns the wall out
// past what the soil in front holds makes it the free earth wall as one on
// a level does: none of these is the revision for a toe turning back, and
// the factor at the toe is the normal check's, that of the held wall
// beside it moved by what the dig explains. Before, the dip between the
// levels went unseen and the wall took the revision, whose factor is
// another.
TEST(LowProppedSwitch, ADipBelowOneBetweenTwoLevelsIsTheFreeEarthWall) {
    platform::testing::ScriptedBackend backend;
    struct HandCase {
        double dig, modelEnd;
    };
    double heldFos = 0;
    for (const HandCase& c : {HandCase{4.3287, -4.8684}, HandCase{4.3344, -4.8933}, HandCase{4.3350, -4.9069}}) {
        SCOPED_TRACE("dug to -" + std::to_string(c.dig));
        const StageResultRecord& r = LowProppedWall(10, c.dig, 3.07);
        ASSERT_EQ(r.StageNumber, 2) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_FALSE(Revised()) << AnalysisWarningLable;
        // Where the factor is 1 (or least), not a search step beside it.
        EXPECT_NEAR(r.ModelEndLevel, c.modelEnd, 0.002);
        if (heldFos == 0) {
            heldFos = r.Fos;
        } else {
            // The factor at the toe moves with the dig by about 1 % per cm.
            EXPECT_NEAR(r.Fos, heldFos, 0.01 * heldFos);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------------ two dips of the factor
//
// The wall of the first sweep (toe -10, prop -3) dug to -4.0, with a load
// H pushing it out at -6.0, below the dip at -5.0. About the prop the
// retained side turns it out by M(z) = 2 z^3 - 9 z^2, the load by 3 H below
// -6, and the soil in front holds it by R(z) = 54 ((z - 4)^3 / 3 +
// (z - 4)^2 / 2). The factor R / (M + load) has two dips:
//   at -5.00, R(5) / M(5) = 45 / 25 = 1.800;
//   just under the load, R(6) / (M(6) + 3 H) = 252 / (108 + 3 H);
// and 4860 / (1100 + 3 H) at the toe (4.2940 / 4.2929 / 4.2895 for H =
// 10.6 / 10.7 / 11.0), the stage's factor. The two dips are equal at
// 108 + 3 H = 140, H = 32/3 = 10.667 kN/m. The stability check holds the
// wall at the lower of them, by the share w = t / (t + R - M there) of the
// held treatment, t = -M(4) = 16 turning it back at the dredge (see the
// sweep above): its level of a factor of 1 lies w of the way from the
// dredge to that dip,
//   H = 10.6: the dip at -5.00, R - M = 45 - 25 = 20, w = 16/36 = 0.4444,
//             the level -4.4444;
//   H = 10.7: the dip under the load, R - M = 252 - 140.1 = 111.9,
//             w = 16/127.9 = 0.12510, the level -4 - 2 w = -4.2502;
//   H = 11.0: R - M = 252 - 141 = 111, w = 16/127 = 0.12598, -4.2520;
// across H = 32/3 it leaps by the share of the metre between the dips, a
// knife edge of a wall held at its least factor.
//
// The wall model ends at that level too. The held treatment mobilises the
// soil in front so that the nett moment about the prop balances there; no
// plain crossing of the nett moment shows it (the wall is turned back at the
// dredge, and such a crossing stands at the prop). A model that ended at the
// dredge while a load rested on the soil's springs, and at the check's level
// once none did, leapt as a load crossed the top of the springs' share (a
// generated wall: a largest shear of 108.8 against 147.5 kN/m and its prop
// 162.9 against 226.9 for a load moved a centimetre). The load here stands
// 2 m below the dredge, wholly on springs of E / L = 20,000 / 6 per m from
// the dredge to the toe. The largest moment is the cantilever's over the
// prop, 27.05 (z^3 at the prop's joint); the active thrust above the dredge
// is 3 x 4^2 = 48 kN/m, which the prop carries and more (the soil in front
// is mobilised short of its passive down to the held level). On either side
// of H = 32/3 the prop moves by what the 0.3 kN/m explains; across it the
// model's end leaps with the check's level and the prop by about 1 kN/m of
// 63, the knife edge of a wall held at its least factor.
TEST(LowProppedSwitch, TwoDipsOfTheFactorHoldTheWallAndItsModelAtTheLowerOfThem) {
    platform::testing::ScriptedBackend backend;
    struct HandCase {
        double load, checkLevel;
    };
    std::vector<double> props;
    for (const HandCase& c : {HandCase{10.6, -4.4444}, HandCase{10.7, -4.2502}, HandCase{11.0, -4.2520}}) {
        SCOPED_TRACE("load " + std::to_string(c.load));
        RankineSandWall(10, 2);
        DeflectionData.WallStiffnessOption = 1;
        DeflectionData.WallE = 2.0e8f;
        DeflectionData.WallI = 5.0e-4f;
        DeflectionData.WallArea = 0.01f;
        AppendStage(stInsertProp, -3.0, false);
        AppendStage(stHorizontalLoad, -6.0, false).Load = static_cast<Single>(c.load);
        AppendStage(stPassiveSideExcavation, -4.0);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[1];
        ASSERT_EQ(r.StageNumber, 3) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_FALSE(Revised()) << AnalysisWarningLable;
        EXPECT_NEAR(r.FosOneToeLevel, c.checkLevel, 0.002);
        // The factor at the toe goes on smoothly across the leap.
        EXPECT_NEAR(r.Fos, 4860 / (1100 + 3 * c.load), 0.002);
        EXPECT_NEAR(r.ModelEndLevel, c.checkLevel, 0.002);
        EXPECT_NEAR(r.SoilSupportLength, 6, 1e-4);
        EXPECT_NEAR(r.MaxMoment, kPropMoment, 0.01);
        EXPECT_GT(r.PropForces[1], 48.0);
        props.push_back(r.PropForces[1]);
    }
    EXPECT_LE(std::fabs(props[2] - props[1]), 0.3);
    EXPECT_LE(std::fabs(props[1] - props[0]), 2.0);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------------ the rise from the envelope
//
// The toe-turning wall above (cut at -4.4, dug to -4.2) with the envelope
// of pressures for the retained side: dry granular soil, 0.2 x the
// vertical stress at the dredge, e = 0.2 x 18 x 4.2 = 15.12 kN/m2 from the
// top down to the dredge. About the prop at the dredge it turns the wall
// back by 4.5 e - e 1.2^2 / 2 = 68.04 - 10.89 = 57.15 kNm/m, and below
// the dredge (6 z against 54 (z - 4.2) over 0.2 m) nothing turns it out:
// the toe turns back. The revision raises the retained side below the
// prop from what the wall takes unrevised, the envelope, towards 54 z, by
// the share s of (54 z - e) (z - 3) / 1.4, so that a share of nil is the
// unrevised wall. The share holds the wall about the prop at the dredge:
//   4.5 e = e 1.2^2 / 2 + (s / 1.4) int_3^4.2 (54 z - e) (z - 3)^2 dz,
//   the integral 54 x 1.2^4 / 4 + (162 - 15.12) x 1.2^3 / 3 = 112.597,
//   s = 57.154 x 1.4 / 112.597 = 0.71064;
// so between the prop and the dredge the retained side pushes
//   z = 3.5: 15.12 + s x 173.88 x 0.5 / 1.4 = 59.25 kN/m2,
//   z = 4.0: 15.12 + s x 200.88 / 1.4 = 117.09 kN/m2,
// and above the prop e. Before, the rise started from 6 z, so that a wall
// mobilising next to none of it had not its envelope but its Rankine
// active pressure.
TEST(LowProppedSwitch, WithTheEnvelopeTheRiseStartsFromIt) {
    platform::testing::ScriptedBackend backend;
    constexpr double kEnvelope = 15.12, kShare = 0.71064;
    RankineSandWall(4.4, 2);
    AnalysisOptions.CiriaPressures = kTrue;
    const int ord = PropAtThreeDigToFourPointTwo();
    ASSERT_GT(ord, 0) << AnalysisWarningLable;
    EXPECT_TRUE(Revised()) << AnalysisWarningLable;
    int checked = 0;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const double z = -static_cast<double>(CalcLevels[std::size_t(i)].Level);
        const LevelResultRecord& r = LevelResults(i, ord);
        if (z > 4.2 - 1e-6) continue;
        const double hand = z <= 3 ? kEnvelope : kEnvelope + kShare * (54 * z - kEnvelope) * (z - 3) / 1.4;
        EXPECT_NEAR(r.ActivePressure + r.ActiveWater, hand, 0.005 * hand) << "at " << -z;
        if (z > 3.4) ++checked;
    }
    EXPECT_GT(checked, 1);  // levels below the prop were seen
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
