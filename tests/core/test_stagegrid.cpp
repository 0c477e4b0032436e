/*
 * Checks how LoadStageGrid turns the stage table into the texts and back colours of a grid. The
 * tests set up Stages and ProjectHeader.StageCount, mostly through Put, load the grid, and read
 * StageGridCells back through Text and Colour. Row n shows stage n, with its number in column 0
 * and its fields in columns 1 to 9. Everything involved is global, so the fixture resets the
 * program state before and after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "input/stagegrid.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/viewstate.h"

namespace {

constexpr GridColour W = GridColour::WindowBackground;
constexpr GridColour G = GridColour::Grey;

class StageGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        // Manual selection, no automatic marks: the flags stay as set here.
        AnalysisOptions.StageSelection = {};
        // Has to follow the reset. With automatic selection, loading the grid would recompute the
        // marks and overwrite any Analyse flag a test sets by hand.
        AnalysisOptions.StageSelection[0] = kTrue;
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
    // Writes stage n and returns it, so a caller can still set Analyse. The count is raised to n
    // but never lowered: a test that shortens the table must set StageCount itself. n is not
    // checked against the table size.
    static StageRecord& Put(int n, Integer type, Single level = 0, Single load = 0, Single offset = 0,
                            Single width = 0, Single length = 0, Single height = 0, Single angle = 0) {
        StageRecord& s = Stages[n];
        // Starts from an empty record, so an Analyse mark or a field of an earlier stage in this
        // entry cannot survive.
        s = StageRecord{};
        s.Type = type;
        s.Level = level;
        s.Load = load;
        s.Offset = offset;
        s.Width = width;
        s.Length = length;
        s.Height = height;
        s.Angle = angle;
        if (n > ProjectHeader.StageCount) ProjectHeader.StageCount = static_cast<Integer>(n);
        return s;
    }
    static std::string Text(int r, int c) { return StageGridCells[r][c].Text; }
    static GridColour Colour(int r, int c) { return StageGridCells[r][c].BackColour; }
};

// One stage of each kind with every field non-zero, so a field the kind does
// not use would show if it were written.
struct KindCase {
    Integer type;
    // Column 0 is left out, so column c is found at texts[c - 1]. An empty text stands for a field
    // that the kind does not use.
    std::array<const char*, 9> texts;  // columns 1..9
};

TEST_F(StageGridTest, EachKindShowsTheFieldsItUsesAndGreysTheRest) {
    const std::vector<KindCase> cases = {
        {1, {"Active surcharge", "-1.50", "12.5", "kN/m2", "2.25", "", "", "", ""}},
        {2, {"Active side excavation", "-1.50", "", "", "", "", "", "", ""}},
        {4, {"Insert prop", "-1.50", "", "", "", "", "", "", ""}},
        {8, {"Equalize water at toe", "", "", "", "", "", "", "", ""}},
        {11, {"Active finite slope", "-1.50", "", "", "2.25", "", "", "4.00", "26.6"}},
        {12, {"Passive berm", "-1.50", "", "", "2.25", "", "", "4.00", "26.6"}},
        {13, {"Active slope change", "", "", "", "", "", "", "", "26.6"}},
        {15, {"Pile toe level", "-1.50", "", "", "", "", "", "", ""}},
        {16, {"Line load", "-1.50", "12.5", "kN/m", "2.25", "", "", "", ""}},
        {17, {"Point load", "-1.50", "12.5", "kN", "2.25", "", "", "", ""}},
        {18, {"Strip load", "-1.50", "12.5", "kN/m", "2.25", "3.00", "", "", ""}},
        {19, {"Patch load", "-1.50", "12.5", "kN", "2.25", "3.00", "6.50", "", ""}},
        {20, {"Passive surcharge", "-1.50", "12.5", "kN/m2", "2.25", "", "", "", ""}},
        {21, {"Horizontal load", "-1.50", "12.5", "kN/m", "", "", "", "", ""}},
        {22, {"Moment load", "-1.50", "12.5", "kNm/m", "", "", "", "", ""}},
        {25, {"Water profile 3", "", "", "", "", "", "", "", ""}},
    };
    int n = 0;
    // The same values go into every kind, so the rows differ only by type. The angle 26.57 has
    // more decimals than its column shows and must appear as 26.6.
    for (const KindCase& k : cases) Put(++n, k.type, -1.5f, 12.5f, 2.25f, 3, 6.5f, 4, 26.57f);
    LoadStageGrid();
    n = 0;
    for (const KindCase& k : cases) {
        ++n;
        SCOPED_TRACE(k.texts[0]);
        EXPECT_EQ(Text(n, 0), std::to_string(n));
        EXPECT_EQ(Text(n, 1), k.texts[0]);
        EXPECT_EQ(Colour(n, 1), W);
        for (int c = 2; c <= 9; ++c) {
            EXPECT_EQ(Text(n, c), k.texts[c - 1]) << "column " << c;
            // Every field here is non-zero, so a used cell is never empty.
            EXPECT_EQ(Colour(n, c), Text(n, c).empty() ? G : W) << "column " << c;
        }
    }
}

TEST_F(StageGridTest, ValuesAreRoundedByTheirColumnsPatterns) {
    // Level and lengths to 2 decimals, load and angle to 1; negative values keep
    // their sign, zero shows its digits.
    Put(1, stPatchLoad, -12.346f, 0, 1234.5f, 0.004f, 100);
    // Rounding can carry upwards, 0.996 to 1.00, and a small negative value that rounds to zero
    // loses its sign: -0.04 shows as 0.0, not -0.0.
    Put(2, stActiveFiniteSlope, 3, 0, 0, 0, 0, 0.996f, -0.04f);
    Put(3, stMomentLoad, 0, -75.26f);
    LoadStageGrid();
    EXPECT_EQ(Text(1, 2), "-12.35");
    EXPECT_EQ(Text(1, 3), "0.0");
    EXPECT_EQ(Text(1, 5), "1234.50");
    EXPECT_EQ(Text(1, 6), "0.00");
    EXPECT_EQ(Text(1, 7), "100.00");
    EXPECT_EQ(Text(2, 8), "1.00");
    EXPECT_EQ(Text(2, 9), "0.0");
    EXPECT_EQ(Text(3, 2), "0.00");
    EXPECT_EQ(Text(3, 3), "-75.3");
}

// A marked stage shows an A followed by its number right-aligned in five places, so 1 gets four
// spaces and 10 gets three. An unmarked stage shows the bare number without padding.
TEST_F(StageGridTest, AnalysedStagesAreMarkedInSixCharacters) {
    for (int n = 1; n <= 12; ++n) Put(n, stPassiveSideExcavation, -static_cast<Single>(n));
    Stages[1].Analyse = kTrue;
    Stages[9].Analyse = kTrue;
    Stages[10].Analyse = kTrue;
    Stages[12].Analyse = 1;  // any non-zero flag reads as set
    LoadStageGrid();
    EXPECT_EQ(Text(1, 0), "A    1");
    EXPECT_EQ(Text(2, 0), "2");
    EXPECT_EQ(Text(9, 0), "A    9");
    EXPECT_EQ(Text(10, 0), "A   10");
    EXPECT_EQ(Text(11, 0), "11");
    EXPECT_EQ(Text(12, 0), "A   12");
}

TEST_F(StageGridTest, AutomaticSelectionRecomputesTheMarksFirst) {
    AnalysisOptions.StageSelection[0] = 0;
    // This is the only automatic rule switched on, so stage 1, although an excavation, loses its
    // mark, while stage 4 gains one as the last stage. The marks change in Stages itself, not just
    // in the grid.
    AnalysisOptions.StageSelection[6] = kTrue;  // final stage
    Put(1, stActiveSideExcavation, -1).Analyse = kTrue;  // an earlier manual mark
    Put(2, stActiveSlopeChange, 0, 0, 0, 0, 0, 0, 10);    // always analysed
    Put(3, stInsertProp, -1);
    Put(4, stPassiveSideExcavation, -3);
    LoadStageGrid();
    EXPECT_EQ(Stages[1].Analyse, 0);
    EXPECT_EQ(Text(1, 0), "1");
    EXPECT_EQ(Text(2, 0), "A    2");
    EXPECT_EQ(Text(3, 0), "3");
    EXPECT_EQ(Text(4, 0), "A    4");
}

TEST_F(StageGridTest, TheRowAfterTheLastStageIsBlankAndLaterRowsAreLeftAlone) {
    // A longer table shown before: rows 2 to 4 hold its stages.
    for (int n = 1; n <= 4; ++n) Put(n, stActiveSurcharge, 0, 5, 1);
    // This first load gives row 3 text and grey cells. Without them the checks further down would
    // pass even if nothing were cleared.
    LoadStageGrid();
    ASSERT_EQ(Text(3, 4), "kN/m2");
    ASSERT_EQ(Colour(3, 6), G);
    StageGridCells[4][1].Text = "left alone";

    // With two stages left, row 3 becomes the new-stage row and must be emptied and turned white.
    // Row 4 lies beyond it and keeps its text.
    Stages[3] = Stages[4] = StageRecord{};
    ProjectHeader.StageCount = 2;
    LoadStageGrid();
    EXPECT_EQ(Text(3, 0), "3");
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(Text(3, c), "") << "column " << c;
        EXPECT_EQ(Colour(3, c), W) << "column " << c;
    }
    EXPECT_EQ(Text(4, 1), "left alone");
}

TEST_F(StageGridTest, AnEmptyTableShowsOneWhiteNewStageRow) {
    // Old content in both rows shows that row 1 is really overwritten and that row 2 is not
    // touched.
    StageGridCells[1][3] = {"x", G};
    StageGridCells[2][3] = {"y", G};
    ProjectHeader.StageCount = 0;
    LoadStageGrid();
    EXPECT_EQ(Text(1, 0), "1");
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(Text(1, c), "");
        EXPECT_EQ(Colour(1, c), W);
    }
    EXPECT_EQ(Text(2, 3), "y");
    EXPECT_EQ(Colour(2, 3), G);
}

TEST_F(StageGridTest, AfterFileNewTheEmptiedStagesAreNotShown) {
    // File New empties the stage entries and the cells but keeps the count
    // until the stages are next prepared.
    for (int n = 1; n <= 8; ++n) Put(n, stPassiveSideExcavation, -static_cast<Single>(n));
    LoadStageGrid();
    ResetProgramState(ResetKind::NewProject);
    ASSERT_EQ(ProjectHeader.StageCount, 8);
    LoadStageGrid();
    // Row 9 is included because the kept count of 8 would put the new-stage row there.
    for (int r = 1; r <= 9; ++r) {
        EXPECT_EQ(Text(r, 0), std::to_string(r));
        for (int c = 1; c <= 9; ++c) {
            EXPECT_EQ(Text(r, c), "") << "row " << r << " column " << c;
            EXPECT_EQ(Colour(r, c), W) << "row " << r << " column " << c;
        }
    }
    // An empty entry before the last stage still has its row.
    Put(1, stInsertProp, -1);
    // The count stays at 8, yet the rows end at the last non-empty entry, stage 3. Row 2 is
    // therefore a stage without a kind, with grey fields, and row 4 is the white new-stage row.
    Put(3, stInsertProp, -2);
    LoadStageGrid();
    EXPECT_EQ(Text(2, 1), "");
    EXPECT_EQ(Colour(2, 2), G);
    EXPECT_EQ(Text(3, 1), "Insert prop");
    EXPECT_EQ(Text(4, 1), "");
    EXPECT_EQ(Colour(4, 2), W);
}

TEST_F(StageGridTest, AFullTableHasNoNewStageRow) {
    // The last level is -0.1 x 50 = -5.00. With all 50 entries in use, row 50 must show its stage
    // and not be blanked as a new-stage row.
    for (int n = 1; n <= kMaxStages; ++n) Put(n, stInsertProp, -0.1f * n);
    LoadStageGrid();
    EXPECT_EQ(Text(50, 0), "50");
    EXPECT_EQ(Text(50, 1), "Insert prop");
    EXPECT_EQ(Text(50, 2), "-5.00");
}

TEST_F(StageGridTest, CountsAndCodesOutsideTheTableDoNoHarm) {
    // Counts and type codes as a damaged file could hold them.
    for (int n = 1; n <= kMaxStages; ++n) Put(n, stActiveSideFill, 1);
    Stages[2].Type = 99;
    Stages[3].Type = -4;
    // A count above the table size is held to 50, so row 50 still shows its stage. The unknown
    // codes in rows 2 and 3 give no name and grey fields, but keep their rows.
    ProjectHeader.StageCount = 400;
    LoadStageGrid();
    EXPECT_EQ(Text(50, 1), "Active side fill");
    for (int n : {2, 3}) {
        EXPECT_EQ(Text(n, 1), "");
        for (int c = 2; c <= 9; ++c) EXPECT_EQ(Colour(n, c), G);
    }
    // A negative count acts like zero: row 1 turns into the white new-stage row although Stages[1]
    // is still filled.
    ProjectHeader.StageCount = -7;
    LoadStageGrid();
    EXPECT_EQ(Text(1, 1), "");
    EXPECT_EQ(Colour(1, 2), W);
}

TEST_F(StageGridTest, TheCurrentCellIsKept) {
    Put(1, stLineLoad, 0, 10, 2);
    Put(2, stPassiveSideExcavation, -2);
    // Column 5 is one that an excavation does not use. The load must leave the position there, not
    // move it to the first row or to a used cell.
    StageGridRow = 2;
    StageGridCol = 5;
    LoadStageGrid();
    EXPECT_EQ(StageGridRow, 2);
    EXPECT_EQ(StageGridCol, 5);
}

}  // namespace
