// LevelTable: rows move by reference, and a row erased and used again comes
// back as all T{} whatever was written into it and wherever it travelled.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/analysis.h"

namespace {

// Every cell of the table, row by row, as a flat list.
std::vector<Single> Cells(const LevelTable<Single>& t) {
    std::vector<Single> v;
    for (int r = 0; r <= t.LastRow(); ++r)
        for (int c = 0; c <= t.LastCol(); ++c) v.push_back(t(r, c));
    return v;
}

// Each cell written with a value that tells its row and column apart.
void FillDistinct(LevelTable<Single>& t) {
    for (int r = 0; r <= t.LastRow(); ++r)
        for (int c = 0; c <= t.LastCol(); ++c) t(r, c) = static_cast<Single>(100 * (r + 1) + c);
}

bool IsDefault(const LevelResultRecord& r) {
    const LevelResultRecord d{};
    return r.ActiveSoil == d.ActiveSoil && r.PassiveSoil == d.PassiveSoil && r.ScaledLevel == d.ScaledLevel &&
           r.OriginalLevel == d.OriginalLevel && r.Marker == d.Marker && r.ActivePressure == d.ActivePressure &&
           r.PassivePressure == d.PassivePressure && r.SliceHeight == d.SliceHeight &&
           r.NetPressure == d.NetPressure && r.DisturbingMoment == d.DisturbingMoment &&
           r.RestoringMoment == d.RestoringMoment && r.LevelFos == d.LevelFos;
}

TEST(LevelTable, ReusedRowsComeBackEmptyWhereverTheyWereWritten) {
    // Each case writes some cells of one row, moves the row about, erases it
    // and inserts a new row: the new row reads 0 in every column, and the
    // other rows keep every value.
    struct Case {
        const char* what;
        std::vector<int> cols;  // columns written in the row before it goes
        bool swapFirst;         // the row is swapped with row 0 before the writes
        bool reorderAfter;      // the rows are reversed after the writes
    };
    const std::vector<Case> cases = {
        {"one middle column", {5}, false, false},
        {"first and last column", {0, 11}, false, false},
        {"every column", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false, false},
        {"written after a swap", {3, 9}, true, false},
        {"written, then the rows reordered", {2, 4}, false, true},
        {"nothing written", {}, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LevelTable<Single> t;
        t.Create(4, 11);
        // A row added at the end, as the scaled levels are, starts empty.
        t.InsertRow(5);
        // Reads go through a const view: they hand out no cell for writing.
        const LevelTable<Single>& view = t;
        for (int c = 0; c <= 11; ++c) EXPECT_EQ(view(5, c), 0.0f);
        int row = 5;
        if (k.swapFirst) {
            t.SwapRows(0, 5);
            row = 0;
        }
        for (int c : k.cols) t(row, c) = 7.5f + static_cast<Single>(c);
        if (k.reorderAfter) {
            t.ReorderRows({5, 4, 3, 2, 1, 0});
            row = 5 - row;
        }
        // The rows that stay get values of their own.
        for (int r = 0; r <= 5; ++r)
            if (r != row)
                for (int c = 0; c <= 11; ++c) t(r, c) = static_cast<Single>(100 * (r + 1) + c);
        t.EraseRow(row);
        const std::vector<Single> kept = Cells(t);
        t.InsertRow(2);
        for (int c = 0; c <= 11; ++c) EXPECT_EQ(view(2, c), 0.0f) << "column " << c;
        t.EraseRow(2);
        EXPECT_EQ(Cells(t), kept);
    }
}

TEST(LevelTable, ReusedRowIsEmptyAfterManyRoundsOfUse) {
    // Rows go and come back many times, written in a different column each
    // round (as a stage's scaled levels are) and sometimes in all of them.
    LevelTable<Single> t;
    t.Create(3, 7);
    FillDistinct(t);
    const std::vector<Single> base = Cells(t);
    for (int round = 0; round < 20; ++round) {
        for (int j = 0; j < 3; ++j) t.InsertRow(t.LastRow() + 1);
        const LevelTable<Single>& view = t;  // reads hand out no cell for writing
        for (int r = 4; r <= t.LastRow(); ++r)
            for (int c = 0; c <= t.LastCol(); ++c) ASSERT_EQ(view(r, c), 0.0f) << "round " << round;
        const int col = round % 8;
        for (int r = 4; r <= t.LastRow(); ++r) {
            if (round % 5 == 4)
                for (int c = 0; c <= t.LastCol(); ++c) t(r, c) = -1.0f;
            else
                t(r, col) = static_cast<Single>(round + 1);
        }
        t.SwapRows(4, 6);
        while (t.LastRow() > 3) t.EraseRow(t.LastRow());
        ASSERT_EQ(Cells(t), base);
    }
}

TEST(LevelTable, ReusedResultRecordsAreDefaultRecords) {
    // A record's default is not all zero bytes (the marker is a blank).
    LevelTable<LevelResultRecord> t;
    t.Create(2, 5);
    t.InsertRow(3);
    LevelResultRecord& r = t(3, 4);
    r.ScaledLevel = kTrue;
    r.OriginalLevel = -3.5f;
    r.Marker = "t";
    r.ActivePressure = 12;
    r.LevelFos = 2;
    t(3, 1).SliceHeight = 0.25f;
    t.EraseRow(3);
    t.InsertRow(1);
    const LevelTable<LevelResultRecord>& view = t;
    for (int c = 0; c <= 5; ++c) EXPECT_TRUE(IsDefault(view(1, c))) << "column " << c;
    EXPECT_EQ(view(1, 4).Marker.str(), " ");
}

}  // namespace
