// The passive diagram of a berm's stage starts at the berm's equivalent
// level: that level is one of the stage's own, so that the stage's answer
// does not move with the levels around it (a stratum split in two identical
// ones, a finer grid).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "bermed_sand_wall.h"
#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

// The 12 m sand wall in front of its berm (BermedSandWall), the passive
// cohesion `cohesion` and no softening, the berm's stage analysed.
// Below P0 the passive pressure is 3 x 20 x (P0 - z) + Kpc c; above it nil.
void BermedWall(Single cohesion, int variant) {
    BermedSandWall(cohesion, 0);
    // The same soil split in two at -5.3, inside the wedge.
    if (variant == 1) {
        ProjectHeader.SoilCount = 2;
        Soils[2] = Soils[1];
        Soils[2].TopLevel = -5.3f;
    }
    // Levels every 0.1 m in place of every 0.25 m.
    if (variant == 2) AnalysisOptions.FineLevelSpacing = 0.1f;
    Stages[1].Analyse = kTrue;
}

constexpr double kP0 = -3.0 + 1.0 / (9.0 / 0.57735027);

std::vector<std::string> Row() {
    std::vector<std::string> cells = ResultRowTexts(1);
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

// The indexes of the levels within 0.05 mm of z.
std::vector<int> LevelsAt(double z) {
    std::vector<int> at;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (std::fabs(CalcLevels[std::size_t(i)].Level - z) < 5e-5) at.push_back(i);
    return at;
}

TEST(BermEquivalentLevel, IsALevelOfTheStage) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* what;
        Single cohesion;
        double start;  // the passive pressure at P0, kPa
        std::size_t copies;  // of P0 in the list
    } cases[] = {
        // Sand: the pressure starts from nil, a bend.
        {"sand", 0, 0, 1},
        // Cohesion unsoftened: Kpc c = 2 sqrt(3) x 5 = 17.32 kPa at once, a
        // step: P0 stands twice, the upper copy ending the nil above.
        {"c' 5", 5, 2 * std::sqrt(3.0) * 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BermedWall(c.cohesion, 0);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const std::vector<int> at = LevelsAt(kP0);
        ASSERT_EQ(at.size(), c.copies);
        const LevelResultRecord& start = LevelResults(at.back(), 1);
        // Above P0 no passive soil; at P0 the pressure starts.
        EXPECT_NEAR(LevelResults(at.back() - 1, 1).PassivePressure, 0, 1e-3);
        EXPECT_NEAR(start.PassivePressure, c.start, 0.01);
        // At the next grid level below, -3.0: 3 x 20 x 0.06415 = 3.849 kPa
        // on top of the cohesion's part.
        const std::vector<int> below = LevelsAt(-3.0);
        ASSERT_FALSE(below.empty());
        EXPECT_NEAR(LevelResults(below.back(), 1).PassivePressure, 60 * (kP0 + 3.0) + c.start, 0.01);
        // The active side is the same either side of P0: 20/3 x 2.93585.
        EXPECT_NEAR(start.ActivePressure, 20.0 / 3.0 * -kP0, 0.01);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The bermed stage reads the same, row and wall forces, with its stratum
// split in two identical ones and with levels every 0.1 m: its diagram is
// straight between its own levels, and levels put in between change none of
// its sums. (Before the equivalent level had a level of its own, the slice
// across it was cut as a chord from nil to the pressure at the level below,
// which moved with every level put in there.)
TEST(BermEquivalentLevel, TheStageIsTheSameWithAStratumSplitOrMoreLevels) {
    platform::testing::ScriptedBackend backend;
    for (Single cohesion : {0.0f}) {
        SCOPED_TRACE("cohesion " + std::to_string(cohesion));
        std::vector<std::string> first;
        double toe = 0;
        std::vector<double> levels, moments, shears;
        for (int variant : {0, 1, 2}) {
            SCOPED_TRACE("variant " + std::to_string(variant));
            BermedWall(cohesion, variant);
            AnalyseWall();
            ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
            ASSERT_FALSE(IsSet(StageResults[1].ForcesUndetermined)) << AnalysisWarningLable;
            if (variant == 0) {
                first = Row();
                toe = StageResults[1].RequiredToeLevel;
                for (int i = 1; i <= CalcLevelCount; ++i) {
                    levels.push_back(CalcLevels[std::size_t(i)].Level);
                    moments.push_back(WallMoments(i, 1));
                    shears.push_back(WallShears(i, 1));
                }
                continue;
            }
            // The row as printed, but for the required toe: the search finds
            // it to its step of 2 mm, counted from the level above where it
            // starts, so levels put in above may move it by a step.
            std::vector<std::string> row = Row();
            ASSERT_EQ(row.size(), first.size());
            EXPECT_NEAR(StageResults[1].RequiredToeLevel, toe, 0.0045);
            row[2] = first[2];
            EXPECT_EQ(row, first);
            // The forces at every level of the first list that this one holds.
            int compared = 0;
            for (std::size_t j = 0; j < levels.size(); ++j)
                for (int i = 1; i <= CalcLevelCount; ++i)
                    if (CalcLevels[std::size_t(i)].Level == static_cast<Single>(levels[j]) &&
                        (j == 0 || levels[j - 1] != levels[j])) {
                        EXPECT_NEAR(WallMoments(i, 1), moments[j], std::max(0.02, 1e-3 * std::fabs(moments[j])))
                            << "at " << levels[j];
                        EXPECT_NEAR(WallShears(i, 1), shears[j], std::max(0.02, 1e-3 * std::fabs(shears[j])))
                            << "at " << levels[j];
                        ++compared;
                        break;
                    }
            EXPECT_GT(compared, 12);  // the whole and half metres down to the toe, at least
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
