// Which prop forces the results stand for, away from the drivers: the
// "Design" row's cell of each prop after a stage whose wall forces are not
// known, and the removal of a prop that was raised to the toe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "one_sand_wall.h"
#include "platform/testing/scripted.h"

namespace {

class PropForcesFoundCore : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(ResetKind::ProgramStart); }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
    platform::testing::ScriptedBackend quiet;
};

// Results as an analysis leaves them, set by hand: stages 2 and 4 analysed,
// dug to -3 in front. Prop 1 at -1 is in from stage 2 to stage 3 (removed at
// 3) and carried 27.2 kN/m in stage 2; prop 2 at -2 goes in at stage 3.
// Stage 4's wall forces could not be determined. Only prop 2 acts in stage
// 4, so only its envelope is unknown: prop 1's is the 27.2 of stage 2, and
// its frame is designed for it. Stage cells: prop 1 blank in stage 4 (removed
// before), prop 2 blank in stage 2 (not in yet) and "N/A" in stage 4.
TEST_F(PropForcesFoundCore, OnlyThePropsActingInAStageWithoutForcesLoseTheirEnvelope) {
    ProjectHeader.StageCount = 4;
    for (int i = 0; i <= 4; ++i) Stages[i].PassiveSurfaceLevel = -3;
    ProjectHeader.PropCount = 2;
    Props[1].Level = -1;
    Props[1].InstallStage = 2;
    Props[1].RemoveStage = 3;
    Props[2].Level = -2;
    Props[2].InstallStage = 3;
    Props[2].RemoveStage = 100;
    AnalysedStageCount = 2;
    StageResults.assign(4, StageResultRecord{});
    StageResults[1].StageNumber = 2;
    StageResults[1].PropForces[1] = 27.2f;
    StageResults[2].StageNumber = 4;
    StageResults[2].ForcesUndetermined = kTrue;
    StageResults[3].PropForces[1] = 27.2f;
    StageResults[3].ForcesUndetermined = kTrue;

    struct Cell {
        int ordinal, prop;
        const char* text;
    };
    const Cell cells[] = {{3, 1, "27.2"}, {3, 2, "N/A"}, {1, 1, "27.2"}, {1, 2, ""}, {2, 1, ""}, {2, 2, "N/A"}};
    for (const Cell& c : cells)
        EXPECT_EQ(PropForceText(c.ordinal, c.prop), c.text) << "row " << c.ordinal << " prop " << c.prop;
    EXPECT_EQ(PropNotDeterminedReason(1), "");
    EXPECT_EQ(PropNotDeterminedReason(2),
              "the wall forces of stage 4, in which the prop at -2.00 is in place, could not be determined");
    // The grid's "Design" row: N/A for moment and shear (stage 4 lacks
    // them), then prop 1's force and N/A for prop 2.
    AnalysisGridCols = 7;
    const std::vector<std::string> design = ResultRowTexts(3);
    ASSERT_EQ(design.size(), 7u);
    EXPECT_EQ(design[3], "N/A");
    EXPECT_EQ(design[5], "27.2");
    EXPECT_EQ(design[6], "N/A");
}

// A prop typed below the toe of its stage is raised to that toe; the
// "Remove prop" row typed at the same level moves with it, so that the prop
// is still removed where the user removed it, and the box says so. Both
// moves are the analysis's: the table keeps the levels typed.
TEST_F(PropForcesFoundCore, TheRemovalOfAPropRaisedToTheToeFollowsIt) {
    struct Stage {
        Integer type;
        Single level;
    };
    struct Sequence {
        const char* what;
        std::vector<Stage> stages;
        std::vector<double> levels;        // each prop's level after preparing
        std::vector<int> removed;          // each prop's removal stage (100: never)
        std::vector<std::string> moved;    // the lines on removals moved
    };
    const Sequence sequences[] = {
        {"toe at -3 when the prop typed at -4 goes in, lowered to -12 after",
         {{stPileToeLevel, -3}, {stInsertProp, -4}, {stPileToeLevel, -12}, {stPassiveSideExcavation, -5},
          {stRemoveProp, -4}},
         {-3},
         {5},
         {"Removal of prop in stage 5 has been moved with the frame of stage 2 to -3.00"}},
        // Both raised to -12, the second lowered 0.01 m beside the first;
        // the removals are taken in turn, as props put in at one level are.
        {"two props typed at -20 under a toe at -12, each removed at -20",
         {{stPassiveSideExcavation, -2}, {stInsertProp, -20}, {stInsertProp, -20}, {stRemoveProp, -20},
          {stRemoveProp, -20}},
         {-12, -12.01},
         {4, 5},
         {"Removal of prop in stage 4 has been moved with the frame of stage 2 to -12.00",
          "Removal of prop in stage 5 has been moved with the frame of stage 3 to -12.01"}},
        // The second prop at -4 stands there (the toe is down to -12 by
        // then): the removal typed at -4 is its own, and stays.
        {"a prop raised to the toe, then one that stands at the level typed",
         {{stPileToeLevel, -3}, {stInsertProp, -4}, {stPileToeLevel, -12}, {stInsertProp, -4}, {stRemoveProp, -4}},
         {-3, -4},
         {100, 5},
         {}},
        {"a prop above the toe: nothing moves",
         {{stPassiveSideExcavation, -2}, {stInsertProp, -1}, {stRemoveProp, -1}},
         {-1},
         {3},
         {}},
    };
    for (const Sequence& q : sequences) {
        SCOPED_TRACE(q.what);
        ResetProgramState(ResetKind::ProgramStart);
        OneSandWall();
        for (int i = 1; i <= kMaxStages; ++i) Stages[i] = StageRecord{};
        int n = 0;
        for (const Stage& s : q.stages) {
            Stages[++n].Type = s.type;
            Stages[n].Level = s.level;
        }
        ProjectHeader.StageCount = static_cast<Integer>(n);
        AnalysisWarningLable.clear();
        PrepareStages();
        ASSERT_EQ(ProjectHeader.PropCount, static_cast<Integer>(q.levels.size()));
        for (std::size_t p = 0; p < q.levels.size(); ++p) {
            EXPECT_NEAR(Props[p + 1].Level, q.levels[p], 1e-6) << "prop " << p + 1;
            EXPECT_EQ(Props[p + 1].RemoveStage, q.removed[p]) << "prop " << p + 1;
        }
        int lines = 0;
        for (std::size_t at = AnalysisWarningLable.find("has been moved"); at != std::string::npos;
             at = AnalysisWarningLable.find("has been moved", at + 1))
            ++lines;
        EXPECT_EQ(lines, static_cast<int>(q.moved.size())) << AnalysisWarningLable;
        for (const std::string& line : q.moved)
            EXPECT_NE(AnalysisWarningLable.find(line + '\r'), std::string::npos) << line << "\n" << AnalysisWarningLable;
        // The table keeps every level typed; preparing again makes the same
        // correction afresh and says so again in an emptied box.
        for (std::size_t k = 0; k < q.stages.size(); ++k)
            EXPECT_FLOAT_EQ(Stages[k + 1].Level, q.stages[k].level) << "stage " << k + 1;
        const std::string said = AnalysisWarningLable;
        AnalysisWarningLable.clear();
        PrepareStages();
        EXPECT_EQ(AnalysisWarningLable, said);
        for (std::size_t p = 0; p < q.removed.size(); ++p) {
            EXPECT_NEAR(Props[p + 1].Level, q.levels[p], 1e-6) << "prop " << p + 1;
            EXPECT_EQ(Props[p + 1].RemoveStage, q.removed[p]) << "prop " << p + 1;
        }
    }
}

}  // namespace
