#include "input/stagegrid.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/viewstate.h"

namespace {

// Bits of the value columns 2..9 a stage type uses (bit = column).
constexpr unsigned Col(int c) { return 1u << c; }
constexpr unsigned kLevel = Col(sgcLevel);
constexpr unsigned kLoad = Col(sgcLoad) | Col(sgcLoadUnits);
constexpr unsigned kOffset = Col(sgcOffset);
constexpr unsigned kWidth = Col(sgcWidth);
constexpr unsigned kLength = Col(sgcLength);
constexpr unsigned kHeight = Col(sgcHeight);
constexpr unsigned kAngle = Col(sgcAngle);

struct StageKind {
    unsigned columns;
    const char* units;
};

// By stage type code; entry 0 an empty stage.
constexpr std::array<StageKind, kStageTypeCount + 1> kKinds = {{
    {0, ""},                                       // 0 empty
    {kLevel | kLoad | kOffset, "kN/m2"},           // 1 active surcharge
    {kLevel, ""},                                  // 2 active side excavation
    {kLevel, ""},                                  // 3 passive side excavation
    {kLevel, ""},                                  // 4 insert prop
    {kLevel, ""},                                  // 5 remove prop
    {kLevel, ""},                                  // 6 active water level
    {kLevel, ""},                                  // 7 passive water level
    {0, ""},                                       // 8 equalize water at toe
    {kLevel, ""},                                  // 9 active side fill
    {kLevel, ""},                                  // 10 passive side fill
    {kLevel | kOffset | kHeight | kAngle, ""},     // 11 active finite slope
    {kLevel | kOffset | kHeight | kAngle, ""},     // 12 passive berm
    {kAngle, ""},                                  // 13 active slope change
    {kAngle, ""},                                  // 14 passive slope change
    {kLevel, ""},                                  // 15 pile toe level
    {kLevel | kLoad | kOffset, "kN/m"},            // 16 line load
    {kLevel | kLoad | kOffset, "kN"},              // 17 point load
    {kLevel | kLoad | kOffset | kWidth, "kN/m"},   // 18 strip load
    {kLevel | kLoad | kOffset | kWidth | kLength, "kN"},  // 19 patch load
    {kLevel | kLoad | kOffset, "kN/m2"},           // 20 passive surcharge
    {kLevel | kLoad, "kN/m"},                      // 21 horizontal load
    {kLevel | kLoad, "kNm/m"},                     // 22 moment load
    {0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""},  // 23..28 water profiles
}};

const StageKind& Kind(int code) {
    return kKinds[(code >= 1 && code <= kStageTypeCount) ? code : 0];
}

std::string ValueText(const StageRecord& s, int column) {
    switch (column) {
        case sgcLevel: return FormatNumber(s.Level, "###0.00");
        case sgcLoad: return FormatNumber(s.Load, "###0.0");
        case sgcOffset: return FormatNumber(s.Offset, "###0.00");
        case sgcWidth: return FormatNumber(s.Width, "###0.00");
        case sgcLength: return FormatNumber(s.Length, "###0.00");
        case sgcHeight: return FormatNumber(s.Height, "###0.00");
        case sgcAngle: return FormatNumber(s.Angle, "###0.0");
        default: return {};
    }
}

}  // namespace

bool StageColumnInUse(int code, int column) {
    if (column < sgcLevel || column > sgcAngle) return false;
    return (Kind(code).columns & Col(column)) != 0;
}

std::string StageLoadUnits(int code) { return Kind(code).units; }

std::string StageNumberText(int n, bool analysed) {
    if (!analysed) return std::to_string(n);
    return n <= 9 ? "A    " + std::to_string(n) : "A   " + std::to_string(n);
}

int ShownStageCount() {
    // A count read from a file may lie outside the table. Empty entries at
    // the end are not shown as stages: File New empties the table but leaves
    // the count to the next stage preprocessing, which drops them.
    int count = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    while (count > 0 && Stages[count].Type == stEmpty) --count;
    return count;
}

std::vector<int> FollowStageMarks() {
    std::vector<int> written;
    const int count = ShownStageCount();
    for (int n = 1; n <= count; ++n) {
        std::string& text = StageGridCells[n][sgcNumber].Text;
        const bool shown = !text.empty() && text[0] == 'A';
        const bool analysed = IsSet(Stages[n].Analyse);
        if (shown == analysed) continue;
        text = StageNumberText(n, analysed);
        written.push_back(n);
    }
    return written;
}

void LoadStageGrid() {
    MarkAnalysisStages();
    const int count = ShownStageCount();
    for (int n = 1; n <= count; ++n) {
        const StageRecord& s = Stages[n];
        auto& row = StageGridCells[n];
        row[sgcNumber].Text = StageNumberText(n, IsSet(s.Analyse));
        row[sgcType].Text = StageTypeName(s.Type);
        row[sgcType].BackColour = GridColour::WindowBackground;
        for (int c = sgcLevel; c <= sgcAngle; ++c) {
            StageGridCell& cell = row[c];
            if (StageColumnInUse(s.Type, c)) {
                cell.Text = c == sgcLoadUnits ? StageLoadUnits(s.Type) : ValueText(s, c);
                cell.BackColour = GridColour::WindowBackground;
            } else {
                cell.Text.clear();
                cell.BackColour = GridColour::Grey;
            }
        }
    }
    // The row for a new stage.
    if (count < kMaxStages) {
        auto& row = StageGridCells[count + 1];
        row[sgcNumber].Text = std::to_string(count + 1);
        for (int c = sgcType; c < kStageGridCols; ++c) {
            row[c].Text.clear();
            row[c].BackColour = GridColour::WindowBackground;
        }
    }
}
