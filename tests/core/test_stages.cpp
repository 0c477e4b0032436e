/*
 * Runs PrepareStages over stage tables written into the global Stages array and checks what it
 * leaves behind: the cumulative state in the stage records, and the props, loads, section extents,
 * seepage stage and warning texts in other globals. A test fills rows through the fixture's Put or
 * PutAll, calls PrepareStages, then reads the globals directly or compares whole records through
 * StateOf and ExpectState. Rows count from 1, row 0 holds the state before the first stage, and
 * levels fall as they go deeper. Since this is shared state, the fixture resets it around a test,
 * and a test building a second table must clear or overwrite the old rows itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"

namespace {

// Tests fill this by position, so the field order matters: {16, -1, 20, 2, 3, 4} is type 16, level
// -1, load 20, offset 2, width 3, length 4. Fields left out are 0, and type 0 makes the row an
// empty one.
struct Row {
    Integer type;
    Single level = 0, load = 0, offset = 0, width = 0, length = 0, height = 0, angle = 0;
};

class PrepareStagesTest : public ::testing::Test {
protected:
    // The reset comes first so that the geometry set after it stands. The expected numbers below
    // rest on these values: pile top 0, toe -10, water at -1 and no soils.
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileToeLevel = -10;
        WallGeometry.InitialWaterLevel = -1;
        ProjectHeader.SoilCount = 0;
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
    // Writes only the fields a user would type. Analyse and the cumulative fields keep whatever
    // the record held before, and the row number is not checked against the table size.
    static void Put(int row, const Row& r) {
        StageRecord& s = Stages[row];
        s.Type = r.type;
        s.Level = r.level;
        s.Load = r.load;
        s.Offset = r.offset;
        s.Width = r.width;
        s.Length = r.length;
        s.Height = r.height;
        s.Angle = r.angle;
    }
    // Element 0 goes to row 1. Rows past the end of the list are left alone, so a shorter list
    // after a longer one needs Stages.fill({}) first.
    static void PutAll(const std::vector<Row>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) Put(static_cast<int>(i) + 1, rows[i]);
    }
};

// The cumulative state of one stage.
struct State {
    // The order here must match the initialiser in StateOf and the positional State values in the
    // tests. Nearly all fields are Single, so two swapped ones would still compile.
    Single aGround, pGround, aFill, pFill, aWater, pWater, aSlope, pSlope, aSurface, pSurface, toe;
    Integer profile;
    Single slopeHeight, slopeOffset, slopeAngle, bermHeight, bermOffset, bermAngle, equivalentSlope;
};

State StateOf(const StageRecord& s) {
    return {s.ActiveGroundLevel, s.PassiveGroundLevel, s.ActiveFillLevel, s.PassiveFillLevel,
            s.ActiveWaterLevel, s.PassiveWaterLevel, s.ActiveSurfaceSlope, s.PassiveSurfaceSlope,
            s.ActiveSurfaceLevel, s.PassiveSurfaceLevel, s.ToeLevel, s.WaterProfile,
            s.FiniteSlopeHeight, s.FiniteSlopeOffset, s.FiniteSlopeAngle, s.BermHeight, s.BermOffset,
            s.BermAngle, s.ActiveEquivalentSlope};
}

// Uses EXPECT rather than ASSERT, so one run reports all the fields that differ, with the trace
// text naming the row or stage.
void ExpectState(const State& want, const StageRecord& got, const std::string& where) {
    SCOPED_TRACE(where);
    const State g = StateOf(got);
    EXPECT_FLOAT_EQ(g.aGround, want.aGround);
    EXPECT_FLOAT_EQ(g.pGround, want.pGround);
    EXPECT_FLOAT_EQ(g.aFill, want.aFill);
    EXPECT_FLOAT_EQ(g.pFill, want.pFill);
    EXPECT_FLOAT_EQ(g.aWater, want.aWater);
    EXPECT_FLOAT_EQ(g.pWater, want.pWater);
    EXPECT_FLOAT_EQ(g.aSlope, want.aSlope);
    EXPECT_FLOAT_EQ(g.pSlope, want.pSlope);
    EXPECT_FLOAT_EQ(g.aSurface, want.aSurface);
    EXPECT_FLOAT_EQ(g.pSurface, want.pSurface);
    EXPECT_FLOAT_EQ(g.toe, want.toe);
    EXPECT_EQ(g.profile, want.profile);
    EXPECT_FLOAT_EQ(g.slopeHeight, want.slopeHeight);
    EXPECT_FLOAT_EQ(g.slopeOffset, want.slopeOffset);
    EXPECT_FLOAT_EQ(g.slopeAngle, want.slopeAngle);
    EXPECT_FLOAT_EQ(g.bermHeight, want.bermHeight);
    EXPECT_FLOAT_EQ(g.bermOffset, want.bermOffset);
    EXPECT_FLOAT_EQ(g.bermAngle, want.bermAngle);
    EXPECT_FLOAT_EQ(g.equivalentSlope, want.equivalentSlope);
}

TEST_F(PrepareStagesTest, EmptyTableCarriesTheInitialStateThrough) {
    Stages[7].Level = -3;  // an empty row's stray value does nothing
    PrepareStages();
    EXPECT_EQ(ProjectHeader.StageCount, 0);
    EXPECT_EQ(ProjectHeader.PropCount, 0);
    EXPECT_EQ(LoadCount, 0);
    // 100 lies beyond the 50 rows and means that no stage starts seepage. Props use the same
    // number in RemoveStage when nothing removes them.
    EXPECT_EQ(SeepageStage, 100);
    EXPECT_FLOAT_EQ(LowestToeLevel, -10);
    EXPECT_FLOAT_EQ(SectionBottomLevel, -10);
    EXPECT_FLOAT_EQ(SectionTopLevel, 0);
    // No soils: the ground starts at the pile top.
    const State initial{0, 0, -10000, -10000, -1, -1, 0, 0, 0, 0, -10, 0, 0, 0, 0, 0, 0, 0, 0};
    // Empty rows receive the state too, so all 51 records, row 0 included, must match. A fill
    // level of -10000 stands for no fill, which is why the surface stays at the ground level of 0.
    for (int i = 0; i <= 50; ++i) ExpectState(initial, Stages[i], "row " + std::to_string(i));
    EXPECT_EQ(AnalysisWarningLable, "");
}

TEST_F(PrepareStagesTest, InitialGroundAndWater) {
    ProjectHeader.SoilCount = 2;
    // The ground starts at the top of soil 1, so the -4 of soil 2 must not show up in the results.
    Soils[1].TopLevel = -0.5f;
    Soils[2].TopLevel = -4;
    WallGeometry.InitialWaterLevel = 1.5;  // above the pile top
    PrepareStages();
    EXPECT_FLOAT_EQ(Stages[0].ActiveGroundLevel, -0.5f);
    EXPECT_FLOAT_EQ(Stages[0].PassiveSurfaceLevel, -0.5f);
    EXPECT_FLOAT_EQ(Stages[0].ActiveWaterLevel, 0);
    EXPECT_FLOAT_EQ(Stages[0].PassiveWaterLevel, 0);

    Soils[1].TopLevel = 2;  // a soil above the pile top starts at the pile top
    // Water below the pile top is kept as given. The second run has no reset before it, so row 0
    // must be rebuilt from the inputs and not from the first run's values.
    WallGeometry.InitialWaterLevel = -2.3;
    PrepareStages();
    EXPECT_FLOAT_EQ(Stages[0].PassiveGroundLevel, 0);
    EXPECT_FLOAT_EQ(Stages[0].ActiveWaterLevel, -2.3f);
}

// Every stage type once, in a table with empty rows between the stages; the
// expected state of each stage is the state of the stage before it with the
// changes of its type.
TEST_F(PrepareStagesTest, EveryStageTypeBuildsTheCumulativeState) {
    ProjectHeader.SoilCount = 1;
    Soils[1].TopLevel = -0.5f;
    WallGeometry.InitialWaterLevel = 1;  // above the pile top: taken as 0

    // A change edits the running expected state, so a case lists only what its stage alters. An
    // empty change says that the stage leaves the cumulative state alone.
    struct Case {
        Row row;
        std::function<void(State&)> change;
    };
    // The order of the cases is part of the test, since each builds on the ones before. The
    // numbers in the margin are stage numbers after the table is closed up, not the rows the cases
    // are first put in.
    const std::vector<Case> cases = {
        /* 1 */ {{1, -0.5f, 10, 1, 5, 7}, [](State&) {}},
        /* 2 */ {{9, 1}, [](State& s) { s.aFill = 1; s.aSurface = 1; }},
        /* 3 */ {{11, 0.5f, 0, 2, 0, 0, 3, 25}, [](State& s) {
                     s.aFill = 0.5f; s.aSurface = 0.5f;  // the ground is already lower
                     s.slopeHeight = 3; s.slopeOffset = 2; s.slopeAngle = 25;
                     // While a finite slope is present the plain slope is 0 and the equivalent
                     // slope holds -1 instead of an angle. Stage 4 sets it back to 0.
                     s.aSlope = 0; s.equivalentSlope = -1; }},
        /* 4 */ {{2, -1}, [](State& s) {
                     // Excavating cuts the fill down along with the ground: fill at 0.5 and ground
                     // at -0.5 both end at -1. It also takes away the finite slope.
                     s.aGround = -1; s.aFill = -1; s.aSurface = -1;
                     s.slopeHeight = s.slopeOffset = s.slopeAngle = 0; s.equivalentSlope = 0; }},
        /* 5 */ {{13, 0, 0, 0, 0, 0, 0, 10}, [](State& s) { s.aSlope = 10; s.equivalentSlope = 10; }},
        /* 6 */ {{9, 0}, [](State& s) { s.aFill = 0; s.aSurface = 0; }},  // the slope stays
        /* 7 */ {{3, -2}, [](State& s) { s.pGround = -2; s.pSurface = -2; }},
        /* 8 */ {{12, -3, 0, 1.5f, 0, 0, 1, 30}, [](State& s) {
                     // There is no passive fill yet, so only the ground drops and pFill stays at
                     // -10000. Stage 11 repeats this type with fill at -2.5, and there the fill is
                     // lowered to -3.
                     s.pGround = -3; s.pSurface = -3;
                     s.bermHeight = 1; s.bermOffset = 1.5f; s.bermAngle = 30; }},
        /* 9 */ {{14, 0, 0, 0, 0, 0, 0, -5}, [](State& s) {
                     // A plain passive slope replaces the berm, but the levels the berm stage cut
                     // remain.
                     s.pSlope = -5; s.bermHeight = s.bermOffset = s.bermAngle = 0; }},
        /* 10 */ {{10, -2.5f}, [](State& s) { s.pFill = -2.5f; s.pSurface = -2.5f; }},  // slope stays
        /* 11 */ {{12, -3, 0, 1, 0, 0, 0.5f, 20}, [](State& s) {
                      s.pFill = -3; s.pSurface = -3; s.pSlope = 0;
                      s.bermHeight = 0.5f; s.bermOffset = 1; s.bermAngle = 20; }},
        /* 12 */ {{10, -2.8f}, [](State& s) {
                      // Passive fill removes a berm, although in stage 10 the same type left a
                      // plain slope in place.
                      s.pFill = -2.8f; s.pSurface = -2.8f;
                      s.bermHeight = s.bermOffset = s.bermAngle = 0; }},
        /* 13 */ {{4, -1.5f}, [](State&) {}},
        /* 14 */ {{4, -1.5f}, [](State&) {}},
        /* 15 */ {{5, -1.5f}, [](State&) {}},
        /* 16 */ {{6, -1.2f}, [](State& s) { s.aWater = -1.2f; }},
        /* 17 */ {{7, -3.5f}, [](State& s) { s.pWater = -3.5f; }},
        /* 18 */ {{15, -12}, [](State& s) { s.toe = -12; }},
        /* 19 */ {{16, -1, 20, 2, 3, 4}, [](State&) {}},
        /* 20 */ {{17, -1, 30, 2}, [](State&) {}},
        /* 21 */ {{18, -1, 40, 2, 2}, [](State&) {}},
        /* 22 */ {{19, -1, 50, 2, 2, 4}, [](State&) {}},
        /* 23 */ {{20, -2.8f, 5, 1}, [](State&) {}},
        /* 24 */ {{21, -2, 15}, [](State&) {}},
        /* 25 */ {{22, -2, 25}, [](State&) {}},
        /* 26 */ {{8}, [](State&) {}},
        /* 27 */ {{23}, [](State& s) { s.profile = 1; }},
        /* 28 */ {{24}, [](State& s) { s.profile = 2; }},
        /* 29 */ {{25}, [](State& s) { s.profile = 3; }},
        /* 30 */ {{26}, [](State& s) { s.profile = 4; }},
        /* 31 */ {{27}, [](State& s) { s.profile = 5; }},
        /* 32 */ {{28}, [](State& s) { s.profile = 6; }},
        /* 33 */ {{3, -15}, [](State& s) { s.pGround = -12; s.pFill = -12; s.pSurface = -12; }},
        /* 34 */ {{15, -8}, [](State& s) { s.toe = -8; }},
        /* 35 */ {{2, -9}, [](State& s) { s.aGround = -8; s.aFill = -8; s.aSurface = -8; }},
        /* 36 */ {{4, -9}, [](State&) {}},
    };
    // Stages in rows 1, 2, 3, 5, 6, 7, 9...: an empty row after every third.
    int row = 0;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        Put(++row, cases[k].row);
        // Only stage 21 is flagged. Six empty rows precede it, so it is put in row 27 and the flag
        // must travel to row 21 with its record.
        Stages[row].Analyse = static_cast<Flag>(k == 20 ? kTrue : kFalse);
        if (k % 3 == 2) ++row;
    }
    // 36 cases and 12 empty rows bring the counter to 48. Two more cases would fit, in rows 49 and
    // 50.
    ASSERT_LE(row, 50);

    PrepareStages();

    ASSERT_EQ(ProjectHeader.StageCount, 36);
    State expected{-0.5f, -0.5f, -10000, -10000, 0, 0, 0, 0, -0.5f, -0.5f, -10, 0, 0, 0, 0, 0, 0, 0, 0};
    ExpectState(expected, Stages[0], "initial state");
    // The expected state is carried on from stage to stage and never restarted. After the loop it
    // is the state of stage 36, which the trailing rows and the second run are compared with.
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const int stage = static_cast<int>(k) + 1;
        EXPECT_EQ(Stages[stage].Type, cases[k].row.type) << "stage " << stage;
        cases[k].change(expected);
        ExpectState(expected, Stages[stage], "stage " + std::to_string(stage));
    }
    for (int i = 37; i <= 50; ++i) {
        EXPECT_EQ(Stages[i].Type, 0);
        ExpectState(expected, Stages[i], "row " + std::to_string(i));
    }
    EXPECT_EQ(Stages[21].Analyse, kTrue);  // whole records moved
    EXPECT_EQ(Stages[20].Analyse, kFalse);

    // Corrected levels are the analysis's own, with their messages; the
    // table keeps the levels typed.
    EXPECT_FLOAT_EQ(ActingLevels[33], -12);
    // The limit is the toe in force at that stage, not the deepest one. Stage 33 meets the -12 of
    // stage 18, while stages 35 and 36 come after stage 34 raised the toe to -8.
    EXPECT_FLOAT_EQ(ActingLevels[35], -8);
    EXPECT_FLOAT_EQ(ActingLevels[36], -8);
    EXPECT_FLOAT_EQ(Stages[33].Level, -15);
    EXPECT_FLOAT_EQ(Stages[35].Level, -9);
    EXPECT_FLOAT_EQ(Stages[36].Level, -9);
    // The whole text is compared, so the order of the messages, their punctuation and the closing
    // \r all count.
    EXPECT_EQ(AnalysisWarningLable,
              "Excavation in stage 33 is below the pile toe and its level has been adjusted\r"
              "Excavation in stage 35 is below the pile toe and its level has been adjusted.\r"
              "Frame in stage 36 is below the pile toe and its level has been adjusted\r");

    // Props.
    ASSERT_EQ(ProjectHeader.PropCount, 3);
    EXPECT_DOUBLE_EQ(Props[1].Level, -1.5f);
    EXPECT_EQ(Props[1].InstallStage, 13);
    EXPECT_EQ(Props[1].RemoveStage, 15);
    // Stage 14 adds a prop at the level already held by the prop of stage 13, so it is placed 0.01
    // lower. The removal in stage 15 takes the earlier one.
    EXPECT_NEAR(Props[2].Level, -1.51, 1e-6);
    EXPECT_EQ(Props[2].InstallStage, 14);
    EXPECT_EQ(Props[2].RemoveStage, 100);
    // The prop takes the corrected level of -8, not the -9 typed in the table.
    EXPECT_DOUBLE_EQ(Props[3].Level, -8);
    EXPECT_EQ(Props[3].InstallStage, 36);
    EXPECT_EQ(Props[3].RemoveStage, 100);

    // Loads, in stage order.
    ASSERT_EQ(LoadCount, 8);
    // Length comes before width here, the reverse of Row: stage 19 was entered with width 3 and
    // length 4 and reads 4, 3. Load types have their own numbering: stage type 1 gives 1, and 16
    // to 22 give 2 to 8.
    struct L {
        Integer type, stage;
        Single level, load, offset, length, width;
    } loads[] = {
        {1, 1, -0.5f, 10, 1, 0, 0},  // an active surcharge has no length or width
        {2, 19, -1, 20, 2, 4, 3},  {3, 20, -1, 30, 2, 0, 0},     {4, 21, -1, 40, 2, 0, 2},
        {5, 22, -1, 50, 2, 4, 2},  {6, 23, -2.8f, 5, 1, 0, 0}, {7, 24, -2, 15, 0, 0, 0},
        {8, 25, -2, 25, 0, 0, 0},
    };
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k + 1);
        const LoadRecord& l = Loads[k + 1];
        EXPECT_EQ(l.LoadType, loads[k].type);
        EXPECT_EQ(l.Stage, loads[k].stage);
        EXPECT_FLOAT_EQ(l.Level, loads[k].level);
        EXPECT_FLOAT_EQ(l.Load, loads[k].load);
        EXPECT_FLOAT_EQ(l.Offset, loads[k].offset);
        EXPECT_FLOAT_EQ(l.Length, loads[k].length);
        EXPECT_FLOAT_EQ(l.Width, loads[k].width);
    }
    EXPECT_EQ(Loads[9].LoadType, 0);

    EXPECT_EQ(SeepageStage, 26);
    // The deepest toe over all stages counts, so the -12 of stage 18 holds although stage 34 later
    // raises the toe to -8. The section top likewise keeps the height of a slope that stage 4
    // removed.
    EXPECT_FLOAT_EQ(LowestToeLevel, -12);
    EXPECT_FLOAT_EQ(SectionBottomLevel, -12);
    EXPECT_FLOAT_EQ(SectionTopLevel, 4.5f);  // finite slope 0.5 + 3 + 1

    // A second run gives the same state and no new message.
    const std::string box = AnalysisWarningLable;
    PrepareStages();
    EXPECT_EQ(AnalysisWarningLable, box);
    ExpectState(expected, Stages[36], "second run");
    EXPECT_EQ(ProjectHeader.PropCount, 3);
    EXPECT_EQ(LoadCount, 8);
}

TEST_F(PrepareStagesTest, SectionExtents) {
    // The extents start from the pile top 0 and toe -10 and are only ever widened. That is why a
    // fill at -1 leaves the top at 0 and a toe raised to -7 leaves the bottom at -10.
    struct Case {
        std::vector<Row> rows;
        Single top, bottom, lowestToe;
    } cases[] = {
        {{{9, 2.5f}}, 2.5f, -10, -10},                              // active fill
        {{{9, -1}}, 0, -10, -10},                                   // fill below the pile top
        {{{13, 0, 0, 0, 0, 0, 0, 15}}, 2, -10, -10},                // slope change: ground + 2
        {{{2, -3}, {13, 0, 0, 0, 0, 0, 0, 15}}, 0, -10, -10},       // ground -3 + 2 is below the top
        {{{12, -9.5f, 0, 1, 0, 0, 1, 30}}, 0, -11.5f, -10},         // berm: level - height - 1
        {{{15, -14}, {12, -9.5f, 0, 1, 0, 0, 1, 30}}, 0, -14, -14}, // the deeper of the two
        {{{15, -7}}, 0, -10, -10},                                  // a raised toe
        {{{15, -13}, {15, -11}}, 0, -13, -13},                      // the lowest toe counts
    };
    for (const Case& c : cases) {
        // Packs both extents into one number to label a failure: top 2.5 and bottom -10 print as
        // 2490.
        SCOPED_TRACE(c.top * 1000 + c.bottom);
        Stages.fill({});
        PutAll(c.rows);
        PrepareStages();
        EXPECT_FLOAT_EQ(SectionTopLevel, c.top);
        EXPECT_FLOAT_EQ(SectionBottomLevel, c.bottom);
        EXPECT_FLOAT_EQ(LowestToeLevel, c.lowestToe);
    }
}

TEST_F(PrepareStagesTest, ClosingUpTheTable) {
    Put(1, {2, -1});
    Put(4, {3, -2});
    Stages[4].Analyse = kTrue;
    PrepareStages();
    EXPECT_EQ(ProjectHeader.StageCount, 2);
    EXPECT_EQ(Stages[1].Type, 2);
    EXPECT_EQ(Stages[2].Type, 3);
    EXPECT_FLOAT_EQ(Stages[2].Level, -2);
    EXPECT_EQ(Stages[2].Analyse, kTrue);
    EXPECT_EQ(Stages[3].Type, 0);
    EXPECT_EQ(Stages[4].Type, 0);
    EXPECT_FLOAT_EQ(Stages[4].Level, 0);  // the freed row is empty
    EXPECT_EQ(Stages[4].Analyse, kFalse);

    // A full table with one row emptied: 49 stages, row 50 empty.
    Stages.fill({});
    for (int i = 1; i <= 50; ++i) Put(i, {6, -static_cast<Single>(i) / 10});
    // Only the type is cleared and the level of -1.7 stays, because the type alone decides whether
    // a row is empty.
    Stages[17].Type = 0;
    PrepareStages();
    EXPECT_EQ(ProjectHeader.StageCount, 49);
    // Row 18 has moved up into row 17, bringing its level of -1.8, and the last row's -5 is now in
    // row 49. Row 50 has no stage but still carries that water level.
    EXPECT_FLOAT_EQ(Stages[17].Level, -1.8f);
    EXPECT_FLOAT_EQ(Stages[49].Level, -5);
    EXPECT_EQ(Stages[50].Type, 0);
    EXPECT_FLOAT_EQ(Stages[50].ActiveWaterLevel, -5);
}

TEST_F(PrepareStagesTest, PropsAtOneLevel) {
    // Two props at one level lie 0.01 m apart; a removal takes the first.
    PutAll({{4, -2}, {4, -2}, {5, -2}});
    PrepareStages();
    ASSERT_EQ(ProjectHeader.PropCount, 2);
    EXPECT_DOUBLE_EQ(Props[1].Level, -2);
    EXPECT_NEAR(Props[2].Level, -2.01, 1e-9);
    EXPECT_EQ(Props[1].RemoveStage, 3);
    EXPECT_EQ(Props[2].RemoveStage, 100);

    // A second removal at that level takes the prop still in place there.
    Put(4, {5, -2});
    PrepareStages();
    EXPECT_EQ(Props[1].RemoveStage, 3);
    // Prop 2 is held at -2.01, yet the removal typed at -2 finds it once prop 1 is gone.
    EXPECT_EQ(Props[2].RemoveStage, 4);

    // A prop removed and inserted again at the same level: each keeps its own stages.
    Stages.fill({});
    PutAll({{4, -2}, {5, -2}, {4, -2}, {5, -2}});
    PrepareStages();
    // Inserting again at a level makes a new prop with its own number; it does not reopen the
    // removed one.
    ASSERT_EQ(ProjectHeader.PropCount, 2);
    EXPECT_EQ(Props[1].InstallStage, 1);
    EXPECT_EQ(Props[1].RemoveStage, 2);
    EXPECT_EQ(Props[2].InstallStage, 3);
    EXPECT_EQ(Props[2].RemoveStage, 4);

    // A removal at a level with no prop removes nothing.
    Stages.fill({});
    PutAll({{4, -2}, {5, -3}});
    PrepareStages();
    EXPECT_EQ(Props[1].RemoveStage, 100);

    // The other fields of a prop belong to its number and stay.
    Props[1].LoadFactor = 1.4;
    // PrepareStages rewrites a prop's level and stages on each run, so values entered for the prop
    // elsewhere must come through untouched.
    Props[1].MinimumLoad = 12;
    PrepareStages();
    EXPECT_DOUBLE_EQ(Props[1].LoadFactor, 1.4);
    EXPECT_DOUBLE_EQ(Props[1].MinimumLoad, 12);
}

TEST_F(PrepareStagesTest, MoreThan25LoadsKeepsTheFirst25) {
    // The load equals the row number, so the check on Loads[k].Load shows which loads were kept
    // and in what order.
    for (int i = 1; i <= 27; ++i) Put(i, {16, -1, static_cast<Single>(i)});
    PrepareStages();
    EXPECT_EQ(LoadCount, 25);
    for (int k = 1; k <= 25; ++k) {
        EXPECT_EQ(Loads[k].Stage, k);
        EXPECT_FLOAT_EQ(Loads[k].Load, static_cast<Single>(k));
    }
    const std::string expected =
        "Load in stage 26 has been ignored as no more than 25 loads can be analysed.\r"
        "Load in stage 27 has been ignored as no more than 25 loads can be analysed.\r";
    EXPECT_EQ(AnalysisWarningLable, expected);
    EXPECT_EQ(StagesLeftOutWarnings, expected);
    PrepareStages();  // every redraw runs it: the lines are not repeated
    EXPECT_EQ(AnalysisWarningLable, expected);
    EXPECT_EQ(StagesLeftOutWarnings, expected);

    Put(27, {0});
    Put(26, {0});
    PrepareStages();
    // With 25 loads left the limit is just met. The list of left-out stages is built anew by each
    // run, so it empties once the table fits.
    EXPECT_EQ(StagesLeftOutWarnings, "");
}

TEST_F(PrepareStagesTest, A26thPropIsLeftOut) {
    // Quarter steps keep the levels distinct and exact in binary. The lowest, -6.75, is above the
    // toe, so no level correction adds to the messages.
    for (int i = 1; i <= 27; ++i) Put(i, {4, -static_cast<Single>(i) / 4});
    PrepareStages();
    EXPECT_EQ(ProjectHeader.PropCount, 25);
    EXPECT_EQ(Props[25].InstallStage, 25);
    EXPECT_DOUBLE_EQ(Props[25].Level, -6.25);
    EXPECT_EQ(AnalysisWarningLable,
              "Frame in stage 26 has been ignored as no more than 25 props can be analysed.\r"
              "Frame in stage 27 has been ignored as no more than 25 props can be analysed.\r");
}

TEST_F(PrepareStagesTest, SeepageWaterProfilesAndOddCodes) {
    PutAll({{8}, {26}, {8}, {99, -3}, {-4, -3}});
    PrepareStages();
    // Seepage holds from the first of the two equalising stages (1): the
    // second (3) renews it and must not take it from stage 2.
    EXPECT_EQ(SeepageStage, 1);
    // Unknown codes still count as stages and keep their rows; only type 0 marks a row as empty.
    EXPECT_EQ(ProjectHeader.StageCount, 5);
    // Type 26 in stage 2 sets profile 4, the code less 22. The later type 8 and the unknown codes
    // leave it in force.
    EXPECT_EQ(Stages[5].WaterProfile, 4);
    EXPECT_FLOAT_EQ(Stages[5].ActiveGroundLevel, 0);  // unknown codes change nothing
}

}  // namespace
