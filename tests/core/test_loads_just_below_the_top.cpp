// A load that turns a cantilever back, at the wall top or the ground, or a
// millimetre or a centimetre below it: the wall above the load is a stub
// that the load holds, and the stage reads as with the load at the top,
// less the load's shorter lever.
//
// One dry sand, 18 kN/m3, phi 30 degrees, no wall friction: Ka = 1/3,
// Kp = 3. The ground at 0 on both sides, the toe at -10; the wall top at 0,
// or 1 m above the ground with nothing but air beside it. Stage 1 digs the
// front to -2; stage 2 puts 20 kN/m on the wall towards the retained soil
// at the level L (0, -0.001 or -0.01).
//
// By hand, z below the ground:
//   what pushes the wall out above a level z: Ka g z^2 / 2 = 3 z^2, about
//   the level Ka g z^3 / 6 = z^3; the load's moment about it -20 (z + L).
//   Above the load (z < -L, a centimetre at most) the stub turns the wall
//   out by no more than 0.01^3 = 1e-6 kNm/m; from the load down to the
//   dredge z^3 - 20 (z + L) is negative (-32 + 20 x 0.01 at most at z = 2):
//   nothing turns the wall out above the dredge, and the level of a factor
//   of 1 is the dredge, -2.00, wherever the load stands within that
//   centimetre.
//   Below the dredge, y = z - 2, the passive holds the wall by
//   Kp g y^3 / 6 = 9 y^3; at the toe (z = 10, y = 8) the factor is
//   9 x 512 / (1000 - 20 (10 + L)) = 4608 / 800 = 5.760 with the load at
//   the top, 4608 / 800.02 = 5.7599 1 mm and 4608 / 800.2 = 5.7586 1 cm
//   below it.
// The wall forces move with the load's lever alone: 20 x 0.01 = 0.2 kNm/m
// at most.
// A couple of 50 kNm/m turning the wall back does the same about every
// level below it: z^3 - 50 < 0 down to the dredge (8 - 50 = -42), so the
// level of a factor of 1 is the dredge, and the factor at the toe is
// 4608 / (1000 - 50) = 4.8505 wherever the couple stands; the forces are
// the same. A later stage's level inside the stub above the couple (a
// water level 1 mm below the top, which changes no pressure of stage 2)
// lies in what the couple holds and changes nothing.
// Under a fill of the retained side 1 cm above the wall top, the load at
// the top stands on the upper of the top's two levels; the sand pushes
// the wall from the fill's surface down, 6 (z + 0.01) at z below the top:
// about the toe 6 (10^3 / 6 + 0.01 x 10^2 / 2) = 1003.0 less the load's
// 200, so the factor is 4608 / 803.0 = 5.7385; above the dredge
// 0.01 z^2 x 3 + z^3 - 20 z stays negative (8.12 - 40 at z = 2): the
// level of a factor of 1 is the dredge.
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

struct Row {
    double fos = 0, one = 0, moment = 0, shear = 0;
    bool determined = false;
};

// The loaded stage of the wall with its top at `top` and the load (or
// couple) at `load`; a later stage's water level at `later` and a first
// stage's fill of the retained side at `fill` where they are numbers.
Row PushedBack(double top, double load, int type = stHorizontalLoad, double later = std::nan(""),
               double fill = std::nan("")) {
    RankineSandWall(10, 2);
    WallGeometry.PileTopLevel = static_cast<Single>(top);
    WallGeometry.PileLength = static_cast<Single>(top + 10);
    if (!std::isnan(fill)) AppendStage(stActiveSideFill, fill);
    AppendStage(stPassiveSideExcavation, -2);
    AppendLoadedStage(type, load, type == stHorizontalLoad ? -20 : -50);
    const int loaded = ProjectHeader.StageCount;
    if (!std::isnan(later)) AppendStage(stActiveWaterLevel, later);
    AnalyseWall();
    Row r;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        const StageResultRecord& s = StageResults[std::size_t(k)];
        if (s.StageNumber != loaded) continue;
        r = {s.Fos, s.FosOneToeLevel, s.MaxMoment, s.MaxShear, !IsSet(s.ForcesUndetermined)};
    }
    return r;
}

TEST(LoadsJustBelowTheTop, ALoadTurningACantileverBackReadsAsAtTheTopWhereverItStandsInTheStub) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        double top, load;
    };
    const std::vector<Case> cases{
        {"at the wall top", 0.0, 0.0},
        {"1 mm below the wall top", 0.0, -0.001},
        {"1 cm below the wall top", 0.0, -0.01},
        {"at the ground, the wall 1 m above it", 1.0, 0.0},
        {"1 mm below the ground, the wall 1 m above it", 1.0, -0.001},
    };
    Row atTop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Row r = PushedBack(c.top, c.load);
        ASSERT_TRUE(r.determined) << AnalysisWarningLable;
        EXPECT_NEAR(r.one, -2.0, 0.001);
        EXPECT_NEAR(r.fos, 4608 / (1000 - 20 * (10 + c.load)), 0.002);
        if (c.top == 0 && c.load == 0) {
            atTop = r;
        } else {
            EXPECT_NEAR(r.moment, atTop.moment, 20 * std::fabs(c.load) + 0.01);
            EXPECT_NEAR(r.shear, atTop.shear, 0.01);
        }
    }
    EXPECT_NEAR(4608.0 / 800, 5.760, 1e-9);

    const Row coupleAtTop = PushedBack(0, 0, stMomentLoad);
    ASSERT_TRUE(coupleAtTop.determined) << AnalysisWarningLable;
    EXPECT_NEAR(coupleAtTop.one, -2.0, 0.001);
    EXPECT_NEAR(coupleAtTop.fos, 4608.0 / 950, 0.002);
    {
        SCOPED_TRACE("at the wall top under a fill 1 cm above it");
        const Row r = PushedBack(0, 0, stHorizontalLoad, std::nan(""), 0.01);
        ASSERT_TRUE(r.determined) << AnalysisWarningLable;
        EXPECT_NEAR(r.one, -2.0, 0.001);
        EXPECT_NEAR(r.fos, 4608.0 / 803.0, 0.002);
    }
    {
        // 1.5 m below the top the wall above the couple is no stub: it turns
        // the wall out about the couple's level by 1.5^3 = 3.375 kNm/m, and
        // just below it the couple turns it back (3.375 - 50 < 0): the
        // moment about a level changes sign at the couple, the level of a
        // factor of 1, -1.50.
        SCOPED_TRACE("a couple 1.5 m below the top");
        const Row r = PushedBack(0, -1.5, stMomentLoad);
        ASSERT_TRUE(r.determined) << AnalysisWarningLable;
        EXPECT_NEAR(r.one, -1.5, 0.0025);
        EXPECT_NEAR(r.fos, 4608.0 / 950, 0.002);
    }
    for (const double later : {std::nan(""), -0.001}) {
        SCOPED_TRACE(std::isnan(later) ? "a couple 2 cm below the top" : "and a later level 1 mm below the top");
        const Row r = PushedBack(0, -0.02, stMomentLoad, later);
        ASSERT_TRUE(r.determined) << AnalysisWarningLable;
        EXPECT_NEAR(r.one, -2.0, 0.001);
        EXPECT_NEAR(r.fos, 4608.0 / 950, 0.002);
        EXPECT_NEAR(r.moment, coupleAtTop.moment, 0.01);
        EXPECT_NEAR(r.shear, coupleAtTop.shear, 0.01);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace

// 20 kN/m pushing the wall out at its top and 40 kN/m pushing it back at
// a below it, in the same sand dug to -2. About a level z below the top
// the two loads and the sand turn the wall by
//   md(z) = 20 z - 40 (z - a) + z^3 = z^3 - 20 z + 40 a,
// out above its root and back below it down to the dredge (8 - 40 + 40 a
// < 0): the upper wall balances about the root, the level of a factor of 1
// above the dredge. By bisection a = 0.1 gives z = 0.20040 and a = 0.1255
// gives z = 0.25180, 1.8 mm below the level at -0.25, inside the first
// fine step of the search from that level. At the toe (z = 10, y = 8
// below the dredge) the factor is 4608 / (1000 + 200 - 40 (10 - a)):
// 5.7313 and 5.7241.
TEST(LoadsJustBelowTheTop, LoadsOutAtTheTopAndBackBelowItBalanceWhereTheirMomentsDo) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        double a, root;
    };
    for (const Case& c : {Case{0.1, 0.20040}, Case{0.1255, 0.25180}}) {
        SCOPED_TRACE("the load back at " + std::to_string(-c.a));
        RankineSandWall(10, 2);
        AppendStage(stPassiveSideExcavation, -2);
        AppendLoadedStage(stHorizontalLoad, 0, 20);
        AppendLoadedStage(stHorizontalLoad, -c.a, -40);
        AnalyseWall();
        bool found = false;
        for (int k = 1; k <= AnalysedStageCount; ++k) {
            const StageResultRecord& s = StageResults[std::size_t(k)];
            if (s.StageNumber != 3) continue;
            found = true;
            EXPECT_NEAR(s.FosOneToeLevel, -c.root, 0.001);
            EXPECT_NEAR(s.Fos, 4608 / (1200 - 40 * (10 - c.a)), 0.002);
        }
        EXPECT_TRUE(found) << AnalysisWarningLable;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// Opposite actions at the top of the same wall (sand dug to -2), a
// centimetre apart either way round or meeting: the level of a factor of 1
// leaps, the factor and the forces below the pair do not.
// Two loads, 40 kN/m out and 60 kN/m back. About a level z below the top:
// - the back load on the top, the out load at 0.01: z^3 - 60 z above the
//   out load, z^3 - 20 z - 0.4 below it, negative down to the dredge
//   (8 - 40 - 0.4): nothing turns the wall out above the dredge, whose
//   level, -2.00, is the level of a factor of 1 (so also where they meet
//   at the top, z^3 - 20 z);
// - the out load on the top, the back load at 0.01: z^3 + 40 z > 0 between
//   them, the upper centimetre of wall turned out by the pair's couple of
//   40 x 0.01 = 0.4 kNm/m, and z^3 - 20 z + 0.6 below, which comes back
//   through nought at z = 0.6 / 20 + z^3 / 20 = 0.030001: the level of a
//   factor of 1 is -0.0300, where the upper wall balances, and tends to
//   the pair's level, not the dredge, as they close.
// At the toe (z = 10, 8 m below the dredge, restoring 9 x 8^3 = 4608) the
// disturbing moment is 1000 - 600 + 40 x 9.99 = 799.6, 1000 - 200 = 800
// and 1000 + 400 - 60 x 9.99 = 800.6: factors 5.7629, 5.7600, 5.7557.
// The forces below the pair are the statics of what acts above: the moment
// z^3 - 20 z + c with c = -0.4, 0 and +0.6, the shear 3 z^2 - 20 in all
// three; at -1.00, -19.4, -19.0, -18.4 and -17; at the dredge, -32.4,
// -32.0, -31.4 and -8. (The largest shear and moment may leap, over the
// centimetre between the two, which carries the upper one alone: the
// documented edge of actions meeting.)
// Two couples, 50 kNm/m out and 80 back, likewise: with the out one on top
// the centimetre between them turns out by 50 + z^3, and just below the
// back one z^3 - 30 < 0, so the level is the back couple's, -0.01 (within
// the search's 2 mm step); the other way round or meeting, z^3 - 80 (and
// + 50 below the out one) < 0 down to the dredge: -2.00. The factor is
// 4608 / (1000 - 30) = 4.7505 in all three, and below both the moment is
// z^3 - 30 and the shear 3 z^2: -29 and 3 at -1.00, -22 and 12 at the
// dredge.
TEST(LoadsJustBelowTheTop, OppositeActionsACentimetreApartMoveTheLevelOfAFactorOfOneAndNotTheForcesBelowThem) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        int type;
        double outAt, backAt, out, back, one, fos;
    };
    const std::vector<Case> cases{
        {"loads, back on top", stHorizontalLoad, -0.01, 0, 40, -60, -2.0, 4608 / 799.6},
        {"loads meeting", stHorizontalLoad, 0, 0, 40, -60, -2.0, 4608 / 800.0},
        {"loads, out on top", stHorizontalLoad, 0, -0.01, 40, -60, -0.030001, 4608 / 800.6},
        {"couples, back on top", stMomentLoad, -0.01, 0, 50, -80, -2.0, 4608 / 970.0},
        {"couples meeting", stMomentLoad, 0, 0, 50, -80, -2.0, 4608 / 970.0},
        {"couples, out on top", stMomentLoad, 0, -0.01, 50, -80, -0.01, 4608 / 970.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankineSandWall(10, 2);
        AppendStage(stPassiveSideExcavation, -2);
        AppendLoadedStage(c.type, c.outAt, c.out);
        AppendLoadedStage(c.type, c.backAt, c.back);
        AnalyseWall();
        const bool loads = c.type == stHorizontalLoad;
        // The pair's moment about a level below both, less the nett load's
        // lever from the top: 40 x (-0.01) = -0.4, 60 x 0.01 = +0.6, or 0.
        const double pair = loads ? 40 * c.outAt - 60 * c.backAt : 0;
        bool found = false;
        for (int k = 1; k <= AnalysedStageCount; ++k) {
            const StageResultRecord& s = StageResults[std::size_t(k)];
            if (s.StageNumber != 3) continue;
            found = true;
            ASSERT_FALSE(IsSet(s.ForcesUndetermined)) << AnalysisWarningLable;
            EXPECT_NEAR(s.FosOneToeLevel, c.one, 0.0025);
            EXPECT_NEAR(s.Fos, c.fos, 0.002);
            for (const double z : {1.0, 2.0}) {
                const int i = CalcLevelIndexAt(-z);
                ASSERT_GT(i, 0) << z;
                const double m = loads ? z * z * z - 20 * z + pair : z * z * z - 30;
                const double v = loads ? 3 * z * z - 20 : 3 * z * z;
                EXPECT_NEAR(std::fabs(WallMoments(i, k)), std::fabs(m), 0.01 * std::fabs(m) + 0.02) << z;
                EXPECT_NEAR(std::fabs(WallShears(i, k)), std::fabs(v), 0.01 * std::fabs(v) + 0.02) << z;
            }
        }
        EXPECT_TRUE(found) << AnalysisWarningLable;
    }
    ResetProgramState(ResetKind::ProgramStart);
}
