// A load or couple at the wall top, or on the wall carried above it, acts on
// the wall: a level above the top that only a later stage has (a fill's
// surface, a water level) changes nothing of the loaded stage but what the
// action's joint moving a millimetre explains.
//
// One dry sand, 18 kN/m3, phi 30 degrees, no wall friction: Ka = 1/3,
// Kp = 3. Ground at 0 on both sides, the wall top at 0, its toe at -10.
// Stage 1 puts a couple of 100 kNm/m (or a load of 100 kN/m) on the wall at
// the top; later stages fill the retained side above the top.
//
// By hand, the stability about a level d below the ground
// (k = (Kp - Ka) g / 6 = 8):
//   couple: k d^3 = 100, d = 2.321; factor at the toe, the passive moment
//           Kp g 10^3 / 6 = 9000 over Ka g 10^3 / 6 + 100 = 1100, 8.18;
//   load:   k d^2 = 100, d = 3.536; factor 9000 / (1000 + 100 x 10) = 4.50.
// Nothing is dug: the top is the dredge, and an action at the top rests
// on the soil's springs from there to the toe (E / L = 20,000 / 10 per m,
// the wall's EI 2.1e8 x 5e-4 = 1.05e5 kNm2/m, each holding no more than
// the passive pressure on its side less the other side's active one,
// (Kp - Ka) g z = 48 z), the own beam under the action on its joint 2 mm
// down:
//   couple: the moment 100 just below it, the largest shear 17.20 some
//           3 m down (17.14 on springs without that limit);
//   load:   the largest moment 155.9 some 3 m down (117.7 without the
//           limit: the soil near the top holds next to nothing), the
//           largest shear the load's 100 less the springs' push above its
//           joint, 100.00.
// A couple carried 0.5 m above the top stands clear of the dredge and the
// limit-equilibrium model carries it: it turns the wall below the top by
// the same 100 (a couple's moment is the same about any level), largest
// just below it, and the shear is 3 k d^2 = 24 x 5.387 = 129.3 at the level
// of equilibrium.
// A level above the top doubles it: an action at the top acts on the lower
// copy, 1 mm below the top, rather than 2 mm: the own beam with the action
// there tells how much that moves the forces (the load's largest shear by
// the springs' push over that millimetre, 0.05 kN/m).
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

struct Loaded {
    const char* name;
    int type;
    double level;
    double fos, one;
    bool onSprings;
};

struct Row {
    double fos = 0, toe = 0, one = 0, moment = 0, shear = 0, ei = 0;
    bool determined = false;
};

Row AnalyseStage1(const Loaded& c, const std::vector<double>& laterFills) {
    RankineSandWall(10, 2);
    AppendLoadedStage(c.type, c.level, 100);
    for (double f : laterFills) AppendStage(stActiveSideFill, f);
    AnalyseWall();
    Row r;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        const StageResultRecord& s = StageResults[std::size_t(k)];
        if (s.StageNumber != 1) continue;
        r = {s.Fos, s.RequiredToeLevel, s.FosOneToeLevel, s.MaxMoment, s.MaxShear,
             static_cast<double>(DeflectionData.WallE) * DeflectionData.WallI, !IsSet(s.ForcesUndetermined)};
    }
    return r;
}

// The largest moment and shear of the own beam on the springs from the top
// under the action of 100 at `depth` (1 mm elements).
MomentShear OnTheSprings(const Loaded& c, double depth, double ei) {
    Beam b = SandWallOnSpringsFrom(0, ei);
    b.h = 0.001;
    (c.type == stMomentLoad ? b.couples : b.loads) = {{depth, 100}};
    b.Solve();
    MomentShear largest;
    for (int step = 1; step < 9999; ++step) {
        const double z = 0.001 * step;
        largest.moment = std::max(largest.moment, std::fabs(b.MomentAt(z)));
        largest.shear = std::max(largest.shear, std::fabs(OwnShearBelow(b, z)));
    }
    return largest;
}

TEST(LoadsAtTheTop, ALaterLevelAboveTheTopLeavesTheLoadedStageAlone) {
    platform::testing::ScriptedBackend backend;
    const double k = (3.0 - 1.0 / 3.0) * 18.0 / 6;
    const double dM = std::cbrt(100 / k), dH = std::sqrt(100 / k);
    const std::vector<Loaded> cases{
        {"a couple at the top", stMomentLoad, 0.0, 9000.0 / 1100, dM, true},
        {"a load at the top", stHorizontalLoad, 0.0, 9000.0 / 2000, dH, true},
        {"a couple 0.5 m above the top", stMomentLoad, 0.5, 9000.0 / 1100, dM, false},
    };
    const std::vector<std::vector<double>> laterFills{{0.01}, {1.0}, {0.01, 1.0}};
    for (const Loaded& c : cases) {
        SCOPED_TRACE(c.name);
        const Row alone = AnalyseStage1(c, {});
        ASSERT_TRUE(alone.determined) << AnalysisWarningLable;
        EXPECT_NEAR(alone.fos, c.fos, 0.01);
        EXPECT_NEAR(alone.one, -c.one, 0.01);
        EXPECT_NEAR(alone.ei, 1.05e5, 1);
        // The largest moment and shear alone, and what the action's joint
        // moving from 2 mm to 1 mm below the top changes of them.
        MomentShear own{100, 3 * k * dM * dM}, moved{};
        if (c.onSprings) {
            own = OnTheSprings(c, 0.002, alone.ei);
            const MomentShear higher = OnTheSprings(c, 0.001, alone.ei);
            moved = {higher.moment - own.moment, higher.shear - own.shear};
        }
        EXPECT_NEAR(alone.moment, own.moment, 0.005 * own.moment);
        EXPECT_NEAR(alone.shear, own.shear, 0.005 * own.shear);
        for (const std::vector<double>& fills : laterFills) {
            SCOPED_TRACE("a later fill up to " + std::to_string(fills.back()));
            const Row s = AnalyseStage1(c, fills);
            ASSERT_TRUE(s.determined) << AnalysisWarningLable;
            EXPECT_EQ(s.fos, alone.fos);
            EXPECT_EQ(s.toe, alone.toe);
            EXPECT_EQ(s.one, alone.one);
            // (The couple above the top acts on the top either way; on the
            // limit-equilibrium model a millimetre of lever is at most
            // 100 x 0.001 = 0.1 kNm/m.)
            EXPECT_NEAR(s.moment - alone.moment, moved.moment, c.onSprings ? 0.01 : 0.11);
            EXPECT_NEAR(s.shear - alone.shear, moved.shear, 0.01);
        }
    }
    EXPECT_NEAR(dM, 2.321, 0.001);
    EXPECT_NEAR(3 * k * dM * dM, 129.3, 0.05);
    EXPECT_NEAR(dH, 3.536, 0.001);
    const MomentShear couple = OnTheSprings(cases[0], 0.002, 1.05e5), load = OnTheSprings(cases[1], 0.002, 1.05e5);
    EXPECT_NEAR(couple.moment, 100, 0.01);
    EXPECT_NEAR(couple.shear, 17.20, 0.01);
    EXPECT_NEAR(load.moment, 155.93, 0.05);
    EXPECT_NEAR(load.shear, 100.00, 0.05);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
