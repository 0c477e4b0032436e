/*
 * Builds the text cells of two selection grids and turns over a clicked row's print flag directly
 * in the shared StageResults and Props records. Grid row numbers index those records from 1, so
 * every row is first checked against a count worked out afresh. The wall pages later skip stages
 * whose flag is not set. Returned cells are copies, so a row must be fetched again after a click.
 */
#include "report/printselection.h"

#include <algorithm>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/records.h"

namespace {

// A flag turned over bit for bit: -1 becomes 0, 0 becomes -1.
Flag Inverted(Flag f) { return static_cast<Flag>(~f); }

}  // namespace

const char* PrintCellText(Flag flag) { return IsSet(flag) ? "Yes" : "No"; }

int StageSelectionRows() {
    // Never more rows than the results hold (the envelope row is not a stage).
    const int kept = static_cast<int>(StageResults.size()) - 1;
    // With 5 entries held and 6 stages counted this gives 4; an empty list makes kept -1, raised
    // here to 0.
    return std::max(0, std::min<int>(AnalysedStageCount, kept));
}

std::array<std::string, 5> StageSelectionRow(int row) {
    if (row < 1 || row > StageSelectionRows()) return {};
    const StageResultRecord& r = StageResults[static_cast<std::size_t>(row)];
    const int s = r.StageNumber;
    std::array<std::string, 5> cells;
    cells[0] = std::to_string(s);
    // A stage number outside the Stages table leaves type, level and load blank, while Ref and
    // Print are still filled.
    if (s >= 0 && s <= kMaxStages) {
        const StageRecord& st = Stages[static_cast<std::size_t>(s)];
        cells[1] = StageTypeName(st.Type);
        cells[2] = FormatNumber(st.Level, "#####0.00");
        cells[3] = FormatNumber(st.Load, "#####0.00");
    }
    cells[4] = PrintCellText(r.PrintFlag);
    return cells;
}

bool StageGridClick(int row) {
    if (row < 1 || row > StageSelectionRows()) return false;
    Flag& f = StageResults[static_cast<std::size_t>(row)].PrintFlag;
    f = Inverted(f);
    return true;
}

int FrameSelectionRows() { return std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps); }

std::array<std::string, 4> FrameSelectionRow(int row) {
    if (row < 1 || row > FrameSelectionRows()) return {};
    const PropRecord& p = Props[static_cast<std::size_t>(row)];
    return {std::to_string(row), FormatNumber(p.Level, "####0.00"), FormatNumber(p.BasicLoad, "#####0.0"),
            PrintCellText(p.PrintFrame)};
}

bool FrameGridClick(int row) {
    if (row < 1 || row > FrameSelectionRows()) return false;
    DataModified = kTrue;
    MarkProjectChanged(kNoResults);
    Flag& f = Props[static_cast<std::size_t>(row)].PrintFrame;
    f = IsSet(f) ? kFalse : kTrue;
    return true;
}
