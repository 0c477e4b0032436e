// A couple put exactly at a cantilever's level of equilibrium: the factor
// there is 1 but for the last digits of its single-precision moments, and a
// level of nil put in anywhere above (a load of nil in another stage) only
// changes those digits. The level of a factor of 1 and the forces of the
// stage are the same either way.
//
// One dry sand, 18 kN/m3, phi 30 degrees, no wall friction: Ka = 1/3,
// Kp = 3. Ground at 0 on both sides, the wall top at 0, its toe at -10.
// Stage 1 puts a couple of 100 kNm/m on the wall at the top. By hand, at a
// depth d below the ground (k = (Kp - Ka) g / 6 = 8), the level of
// equilibrium: k d^3 = 100, d = 2.3208.
// Stage 2 adds a couple of -40 kNm/m exactly at that level (as the first
// run finds it), turning the wall back: it acts on the joint 2 mm below, so
// that about the level itself the factor is still 1, and the level of
// equilibrium is still d.
// Nothing is dug: the top is the dredge, and both couples rest on the
// soil's springs from there to the toe (E / L = 20,000 / 10 per m, the
// wall's EI 2.1e8 x 5e-4 = 1.05e5 kNm2/m), each on its joint 2 mm below
// its level. The own beam so loaded gives the largest moment, 100 just
// below the top couple, and the largest shear, 10.42 some 2.8 m down
// (17.14 with the top couple alone: the one at d turns the wall back).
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

struct StageRun {
    StageResultRecord row;
    std::vector<double> levels, moments, shears;
};

// Stage `stage`'s row and forces, with a couple of `second` at `at` in stage
// 2 and a load of nil at `nil` (none where NaN) put in before it.
StageRun Analyse(int stage, double at, double second, double nil) {
    RankineSandWall(10, 2);
    AppendLoadedStage(stMomentLoad, 0.0, 100);
    if (!std::isnan(nil)) AppendStage(stHorizontalLoad, nil, false).Load = 0;
    AppendLoadedStage(stMomentLoad, at, second);
    AnalyseWall();
    StageRun r;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        const StageResultRecord& s = StageResults[std::size_t(k)];
        if (s.StageNumber != stage + (stage == 2 && !std::isnan(nil) ? 1 : 0)) continue;
        r.row = s;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            r.levels.push_back(CalcLevels[std::size_t(i)].Level);
            r.moments.push_back(WallMoments(i, k));
            r.shears.push_back(WallShears(i, k));
        }
    }
    return r;
}

TEST(CoupleAtTheLevelOfEquilibrium, ALevelOfNilAboveChangesNothingOfTheStage) {
    platform::testing::ScriptedBackend backend;
    const double k = (3.0 - 1.0 / 3.0) * 18.0 / 6;
    const double d = std::cbrt(100 / k);
    EXPECT_NEAR(d, 2.3208, 1e-4);
    // The level of equilibrium as the program finds it, on which the
    // second couple is put.
    const StageRun first = Analyse(1, -1.0, 0, std::nan(""));
    ASSERT_FALSE(IsSet(first.row.ForcesUndetermined)) << AnalysisWarningLable;
    const double at = first.row.FosOneToeLevel;
    EXPECT_NEAR(at, -d, 0.003);
    const StageRun alone = Analyse(2, at, -40, std::nan(""));
    ASSERT_FALSE(IsSet(alone.row.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(alone.row.FosOneToeLevel, -d, 0.003);
    EXPECT_EQ(alone.row.ModelEndLevel, 0.0f);
    EXPECT_GT(alone.row.SoilSupportLength, 0);
    Beam onSoil = SandWallOnSpringsFrom(0, static_cast<double>(DeflectionData.WallE) * DeflectionData.WallI);
    onSoil.couples = {{0.002, 100}, {-at + 0.002, -40}};
    onSoil.Solve();
    MomentShear largest;
    for (int step = 1; step < 4999; ++step) {
        largest.moment = std::max(largest.moment, std::fabs(onSoil.MomentAt(0.002 * step)));
        largest.shear = std::max(largest.shear, std::fabs(OwnShearBelow(onSoil, 0.002 * step)));
    }
    EXPECT_NEAR(largest.moment, 100, 0.01);
    EXPECT_NEAR(largest.shear, 10.42, 0.01);
    EXPECT_NEAR(alone.row.MaxMoment, largest.moment, 0.005 * largest.moment);
    EXPECT_NEAR(alone.row.MaxShear, largest.shear, 0.005 * largest.shear);
    for (const double nil : {-0.3, -0.7, -1.1, -1.3, -1.55, -1.9, -2.1}) {
        SCOPED_TRACE("a load of nil at " + std::to_string(nil));
        const StageRun with = Analyse(2, at, -40, nil);
        ASSERT_FALSE(IsSet(with.row.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_EQ(with.row.FosOneToeLevel, alone.row.FosOneToeLevel);
        EXPECT_NEAR(with.row.MaxMoment, alone.row.MaxMoment, 0.01);
        EXPECT_NEAR(with.row.MaxShear, alone.row.MaxShear, 0.01);
        // The forces at every level both runs hold.
        std::size_t j = 0;
        for (std::size_t i = 0; i < alone.levels.size(); ++i) {
            while (j < with.levels.size() && with.levels[j] > alone.levels[i]) ++j;
            if (j >= with.levels.size() || with.levels[j] != alone.levels[i]) continue;
            EXPECT_NEAR(with.moments[j], alone.moments[i], 0.02) << "at " << alone.levels[i];
            EXPECT_NEAR(with.shears[j], alone.shears[i], 0.02) << "at " << alone.levels[i];
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// A couple of -30 kNm/m (holding the wall back) a millimetre above the
// level of equilibrium of the couple of 100 at the top. Above it the wall
// turns about a depth z by 8 z^3 against 100, which balance at d: every
// point above the couple, at most d - 0.001 deep, is turned out. Below it
// the turning moment is 100 - 30 = 70, balanced at 8 z^3 = 70, z = 2.0606,
// above the couple: every point below it stands. The factor comes up
// through 1 at the couple itself, 1 mm above d (within the 2 mm steps of
// the search: its level or its joint 2 mm below), never at 2.0606, which
// counts the couple where it does not act. A millimetre below d the level
// is d. (Both couples rest on the soil's springs from the top, the dredge
// here: the largest moment is the top couple's 100 just below it.)
TEST(CoupleAtTheLevelOfEquilibrium, ACoupleJustAboveItHoldsTheWallNoHigherThanItself) {
    platform::testing::ScriptedBackend backend;
    const double k = (3.0 - 1.0 / 3.0) * 18.0 / 6;
    const double d = std::cbrt(100 / k);
    EXPECT_NEAR(std::cbrt(70 / k), 2.0606, 1e-4);
    for (const double offset : {0.001, 0.0005, -0.001}) {
        SCOPED_TRACE("the couple " + std::to_string(offset) + " m above the level of equilibrium");
        RankineSandWall(10, 2);
        AppendLoadedStage(stMomentLoad, 0.0, 100);
        AppendLoadedStage(stMomentLoad, -d + offset, -30);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[2];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.FosOneToeLevel, -d, 0.003);
        EXPECT_NEAR(r.MaxMoment, 100, 0.5);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
