// Where the passive pressure of a berm's stage steps at the berm's equivalent
// level (passive cohesion without softening, a surcharge on the berm), the
// step is a step at that level, which stands twice as a soil boundary does:
// the slice above carries no passive soil whatever levels lie beside it (a
// stratum split in two identical ones, a finer grid), and the shear and
// moment below are the Rankine statics of a diagram that starts there in full.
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
// cohesion `cohesion` and no softening; stage 2, where `surcharge` is not
// nil, puts that surcharge on the berm's top. The last stage is analysed.
// variant 1 splits the soil in two identical ones at -5.3, variant 2 puts
// levels every 0.1 m in place of every 0.25 m.
void BermedWall(Single cohesion, Single surcharge, int variant) {
    BermedSandWall(cohesion, 0);
    if (variant == 1) {
        ProjectHeader.SoilCount = 2;
        Soils[2] = Soils[1];
        Soils[2].TopLevel = -5.3f;
    }
    if (variant == 2) AnalysisOptions.FineLevelSpacing = 0.1f;
    if (surcharge != 0) {
        StageRecord& q = Stages[2];
        q = StageRecord{};
        q.Type = stPassiveSurcharge;
        q.Level = -2.0f;
        q.Load = surcharge;
        ProjectHeader.StageCount = 2;
    }
    Stages[ProjectHeader.StageCount].Analyse = kTrue;
}

constexpr double kP0 = -3.0 + 1.0 / (9.0 / 0.57735027);

std::vector<int> LevelsAt(double z) {
    std::vector<int> at;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (std::fabs(CalcLevels[std::size_t(i)].Level - z) < 5e-5) at.push_back(i);
    return at;
}

std::vector<std::string> Row() {
    std::vector<std::string> cells = ResultRowTexts(1);
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

struct StepCase {
    const char* what;
    Single cohesion;
    Single surcharge;
    // The passive pressure at P0, kPa: Kpc c' = 2 sqrt(3) x 5 = 17.321 for
    // the clay; Kp q = 3 x 10 = 30 for the surcharge spread to P0, as on
    // the ground.
    double start;
};

const StepCase kSteps[] = {
    {"clay c' 5, unsoftened", 5, 0, 2 * std::sqrt(3.0) * 5},
    {"10 kPa on the berm", 0, 10, 30},
};

// Rankine on both sides, the passive from P0, at a level z below P0 and
// above the end of the wall model (d = P0 - z, s the step at P0):
//   active  pa = 20/3 (-z),         force (10/3) z^2,  moment (10/9)(-z)^3
//   passive pp = s + 60 d,          force s d + 30 d^2, moment s d^2/2 + 10 d^3
// At z = -3.5 (d = 0.56415):
//   clay:      V = 40.833 - (9.772 + 9.548) = 21.514,
//              M = 47.639 - (2.756 + 1.796) = 43.087;
//   surcharge: V = 40.833 - (16.925 + 9.548) = 14.361,
//              M = 47.639 - (4.774 + 1.796) = 41.069.
// Spread over the slice above P0 (-2.75 to P0, 0.186 m) in place of a step,
// the passive force would be s x 0.093 more: 1.6 kN/m for the clay, 2.8 for
// the surcharge.
void HandStatics(double step, double z, double& shear, double& moment) {
    const double d = kP0 - z;
    shear = 10.0 / 3.0 * z * z - (step * d + 30 * d * d);
    moment = 10.0 / 9.0 * -z * z * z - (step * d * d / 2 + 10 * d * d * d);
}

TEST(BermPressureStep, IsAStepAtTheEquivalentLevelWithAnyLevelsBeside) {
    platform::testing::ScriptedBackend backend;
    for (const StepCase& c : kSteps) {
        for (int variant : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", variant " + std::to_string(variant));
            BermedWall(c.cohesion, c.surcharge, variant);
            AnalyseWall();
            ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
            ASSERT_FALSE(IsSet(StageResults[1].ForcesUndetermined)) << AnalysisWarningLable;
            const std::vector<int> at = LevelsAt(kP0);
            ASSERT_FALSE(at.empty());
            const int p0 = at.back();
            // P0 stands twice: the pressure starts in full at the lower
            // copy, and the upper one ends the nil diagram above.
            ASSERT_EQ(at.size(), 2u);
            EXPECT_EQ(at.front() + 1, p0);
            EXPECT_NEAR(LevelResults(p0, 1).PassivePressure, c.start, 0.01);
            EXPECT_NEAR(LevelResults(at.front(), 1).PassivePressure, 0, 1e-3);
            // At -3.0, 3 x 20 x 0.06415 = 3.849 kPa on top of the step.
            const std::vector<int> below = LevelsAt(-3.0);
            ASSERT_FALSE(below.empty());
            EXPECT_NEAR(LevelResults(below.back(), 1).PassivePressure, 60 * (kP0 + 3.0) + c.start, 0.01);

            // The forces at -3.5, inside the wall model.
            const StageResultRecord& r = StageResults[1];
            ASSERT_LT(r.ModelEndLevel, -3.5f);
            const std::vector<int> z = LevelsAt(-3.5);
            ASSERT_FALSE(z.empty());
            double shear = 0, moment = 0;
            HandStatics(c.start, -3.5, shear, moment);
            EXPECT_NEAR(std::fabs(WallShears(z.back(), 1)), shear, 0.05);
            EXPECT_NEAR(std::fabs(WallMoments(z.back(), 1)), moment, 0.05);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The row as printed and the forces at every level the three lists share
// are the same with the stratum split and with the finer grid.
TEST(BermPressureStep, TheStageIsTheSameWithAStratumSplitOrMoreLevels) {
    platform::testing::ScriptedBackend backend;
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> first;
        double toe = 0;
        std::vector<double> levels, moments, shears;
        for (int variant : {0, 1, 2}) {
            SCOPED_TRACE("variant " + std::to_string(variant));
            BermedWall(c.cohesion, c.surcharge, variant);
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
            // The required toe is found to a step of 2 mm counted from the
            // level above where the search starts: levels put in above may
            // move it by a step.
            std::vector<std::string> row = Row();
            ASSERT_EQ(row.size(), first.size());
            EXPECT_NEAR(StageResults[1].RequiredToeLevel, toe, 0.0045);
            row[2] = first[2];
            EXPECT_EQ(row, first);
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
            EXPECT_GT(compared, 12);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// A propped wall dug in stages whose fourth stage leaves a berm in clay and
// whose fifth puts a surcharge on it, as a project that read 46.8, 47.7 and
// 47.9 kNm/m for one bermed stage with its stratum split in two and with
// levels every 0.25 m. 10 m sand-like clay (Ka 1/3, Kp 3, Kpc 2 sqrt(3),
// c' 5, no softening), E 20,000 kPa:
//   1 dig to -1.0; 2 prop at -0.5; 3 10 kPa on the retained ground;
//   4 berm, top -3.5, 1.0 m high, 1.0 m wide on top, side at 45 degrees;
//   5 10 kPa on the berm's top.
// variant 1 splits the soil at -6.3 (inside every passive wedge), variant 2
// has levels every 0.25 m, variant 3 fine levels every 0.1 m. With the step
// at the equivalent level spread over the slice above it, stages 4 and 5
// read 59.9 / 48.7 kNm/m and with the finer levels 60.2 / 49.2; the step
// taken at that level, all four read 60.5 / 49.7.
void ProppedBermedWall(int variant, int stages = 5) {
    SoilRecord& s = BermSand(5);
    if (variant == 1) {
        ProjectHeader.SoilCount = 2;
        Soils[2] = s;
        Soils[2].TopLevel = -6.3f;
    }
    if (variant == 2) AnalysisOptions.LevelSpacing = 0.25f;
    if (variant == 3) AnalysisOptions.FineLevelSpacing = 0.1f;
    AnalysisOptions.PassiveSofteningDepth = 0;
    AnalysisOptions.StageSelection[0] = kTrue;
    DeflectionData.WallStiffnessOption = 1;
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 10;
    WallGeometry.PileToeLevel = -10;
    WallGeometry.InitialWaterLevel = -40;
    auto stage = [](int i, Integer type, Single level) -> StageRecord& {
        StageRecord& st = Stages[std::size_t(i)];
        st = StageRecord{};
        st.Type = type;
        st.Level = level;
        st.Analyse = kTrue;
        return st;
    };
    stage(1, stPassiveSideExcavation, -1.0f);
    stage(2, stInsertProp, -0.5f);
    stage(3, stActiveSurcharge, 0).Load = 10;
    StageRecord& b = stage(4, stPassiveBerm, -3.5f);
    b.Height = 1;
    b.Offset = 1;
    b.Angle = 45;
    b.Width = b.Length = 1;
    if (stages >= 5) stage(5, stPassiveSurcharge, -3.5f).Load = 10;
    // The wall driven 1 m deeper: a wider wedge, a berm's equivalent level
    // of its own, and stage 5's doubled level set aside while stage 6 runs.
    if (stages >= 6) stage(6, stPileToeLevel, -11.0f);
    ProjectHeader.StageCount = static_cast<Integer>(stages);
}

TEST(BermPressureStep, AProppedProjectsBermedStagesAreTheSameWithAStratumSplitOrMoreLevels) {
    platform::testing::ScriptedBackend backend;
    std::vector<std::vector<std::string>> first;
    for (int variant : {0, 1, 2, 3}) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        ProppedBermedWall(variant);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 5) << AnalysisWarningLable;
        std::vector<std::vector<std::string>> rows;
        for (int k = 1; k <= 5; ++k) {
            std::vector<std::string> cells = ResultRowTexts(k);
            while (!cells.empty() && cells.back().empty()) cells.pop_back();
            rows.push_back(cells);
        }
        if (variant == 0) {
            first = rows;
            // The levels stage 5 puts in at its berm's step leave stage 4
            // (and those before it) as they are without stage 5.
            ProppedBermedWall(0, 4);
            AnalyseWall();
            ASSERT_EQ(AnalysedStageCount, 4) << AnalysisWarningLable;
            for (int k = 1; k <= 4; ++k) {
                std::vector<std::string> cells = ResultRowTexts(k);
                while (!cells.empty() && cells.back().empty()) cells.pop_back();
                EXPECT_EQ(cells, first[std::size_t(k - 1)]) << "stage " << k << " without stage 5";
            }
            continue;
        }
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE("stage " + std::to_string(k + 1));
            ASSERT_EQ(rows[std::size_t(k)].size(), first[std::size_t(k)].size());
            EXPECT_EQ(rows[std::size_t(k)], first[std::size_t(k)]);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// A later stage whose berm finds another equivalent level sets the earlier
// stages' doubled levels aside and puts both copies back: the wall-force
// rows follow the levels one for one, and the earlier stages read as they do
// without it.
TEST(BermPressureStep, ALaterStageKeepsTheEarlierStagesDoubledLevels) {
    platform::testing::ScriptedBackend backend;
    ProppedBermedWall(0, 5);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 5) << AnalysisWarningLable;
    std::vector<std::vector<std::string>> first;
    for (int k = 1; k <= 5; ++k) first.push_back(ResultRowTexts(k));
    ProppedBermedWall(0, 6);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 6) << AnalysisWarningLable;
    EXPECT_EQ(WallMoments.LastRow(), CalcLevelCount);
    EXPECT_EQ(WallShears.LastRow(), CalcLevelCount);
    EXPECT_EQ(WallDeflections.LastRow(), CalcLevelCount);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(ResultRowTexts(k), first[std::size_t(k - 1)]) << "stage " << k;
    // Two equivalent levels, each standing twice.
    int doubled = 0;
    for (int i = 2; i <= CalcLevelCount; ++i)
        if (CalcLevels[std::size_t(i)].Level == CalcLevels[std::size_t(i - 1)].Level &&
            CalcLevels[std::size_t(i)].Level < -3.5f && CalcLevels[std::size_t(i)].Level > -4.5f)
            ++doubled;
    EXPECT_EQ(doubled, 2);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
