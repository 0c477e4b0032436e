// A load or couple at the wall top, or on the wall carried above it, acts on
// the wall: a level above the top that only a later stage has (a fill's
// surface, a water level) changes nothing of the loaded stage.
//
// One dry sand, 18 kN/m3, phi 30 degrees, no wall friction: Ka = 1/3,
// Kp = 3. Ground at 0 on both sides, the wall top at 0, its toe at -10.
// Stage 1 puts a couple of 100 kNm/m (or a load of 100 kN/m) on the wall at
// the top; later stages fill the retained side above the top.
//
// By hand, a level d below the ground (k = (Kp - Ka) g / 6 = 8):
//   couple: k d^3 = 100, d = 2.321; factor at the toe, the passive moment
//           Kp g 10^3 / 6 = 9000 over Ka g 10^3 / 6 + 100 = 1100, 8.18;
//           moment 100 - 8 z^3, at most 100 just below the couple; shear
//           3 k d^2 = 24 x 5.387 = 129.3 at the level of factor 1.
//   load:   k d^2 = 100, d = 3.536; factor 9000 / (1000 + 100 x 10) = 4.50;
//           moment 100 z - 8 z^3, at most at z = sqrt(100 / 24) = 2.041:
//           204.1 - 68.04 = 136.1; shear 3 k d^2 - 100 = 200 at d.
// A couple carried 0.5 m above the top turns the wall below the top by the
// same 100 (a couple's moment is the same about any level): the same
// figures as at the top.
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

struct Loaded {
    const char* name;
    int type;
    double level;
    double fos, one, moment, shear;
};

struct Row {
    double fos = 0, toe = 0, one = 0, moment = 0, shear = 0;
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
        r = {s.Fos, s.RequiredToeLevel, s.FosOneToeLevel, s.MaxMoment, s.MaxShear, !IsSet(s.ForcesUndetermined)};
    }
    return r;
}

TEST(LoadsAtTheTop, ALaterLevelAboveTheTopLeavesTheLoadedStageAlone) {
    platform::testing::ScriptedBackend backend;
    const double k = (3.0 - 1.0 / 3.0) * 18.0 / 6;
    const double dM = std::cbrt(100 / k), dH = std::sqrt(100 / k);
    const double zMax = std::sqrt(100 / (3 * k));
    const std::vector<Loaded> cases{
        {"a couple at the top", stMomentLoad, 0.0, 9000.0 / 1100, dM, 100, 3 * k * dM * dM},
        {"a load at the top", stHorizontalLoad, 0.0, 9000.0 / 2000, dH, 100 * zMax - k * std::pow(zMax, 3),
         3 * k * dH * dH - 100},
        {"a couple 0.5 m above the top", stMomentLoad, 0.5, 9000.0 / 1100, dM, 100, 3 * k * dM * dM},
    };
    const std::vector<std::vector<double>> laterFills{{0.01}, {1.0}, {0.01, 1.0}};
    for (const Loaded& c : cases) {
        SCOPED_TRACE(c.name);
        const Row alone = AnalyseStage1(c, {});
        ASSERT_TRUE(alone.determined) << AnalysisWarningLable;
        EXPECT_NEAR(alone.fos, c.fos, 0.01);
        EXPECT_NEAR(alone.one, -c.one, 0.01);
        EXPECT_NEAR(alone.moment, c.moment, 0.005 * c.moment);
        EXPECT_NEAR(alone.shear, c.shear, 0.005 * c.shear);
        for (const std::vector<double>& fills : laterFills) {
            SCOPED_TRACE("a later fill up to " + std::to_string(fills.back()));
            const Row s = AnalyseStage1(c, fills);
            ASSERT_TRUE(s.determined) << AnalysisWarningLable;
            EXPECT_EQ(s.fos, alone.fos);
            EXPECT_EQ(s.toe, alone.toe);
            EXPECT_EQ(s.one, alone.one);
            // A level above the top doubles it: a load at the top acts on
            // the upper copy, whose joint stands 1 mm above the lower one's,
            // so its lever grows by 1 mm: at most 100 x 0.001 = 0.1 kNm/m.
            EXPECT_NEAR(s.moment, alone.moment, 0.11);
            EXPECT_NEAR(s.shear, alone.shear, 0.01);
        }
    }
    EXPECT_NEAR(dM, 2.321, 0.001);
    EXPECT_NEAR(3 * k * dM * dM, 129.3, 0.05);
    EXPECT_NEAR(dH, 3.536, 0.001);
    EXPECT_NEAR(100 * zMax - k * std::pow(zMax, 3), 136.08, 0.01);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
