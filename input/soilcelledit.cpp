#include "input/soilcelledit.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "model/numbers.h"
#include "input/soilsgrid.h"
#include "model/appstate.h"
#include "model/boxentry.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "platform/platform.h"


namespace {

// The display pattern of columns 0 and 2..11 (1 is the description); their
// limits are those a project read from a file keeps to as well.
const char* const kPatterns[12] = {
    "#####0.00", nullptr,    "#####0.0", "#####0.0", "######0",  "######0",
    "######0",   "####0.0",  "######0",  "####0.00", "####0.00", "####0.00",
};

bool validStratumRow(int row) {
    const int k = SoilRowStratum(row);
    return row >= 1 && k >= 1 && k <= std::min<int>(ProjectHeader.SoilCount, kMaxSoils);
}

Single* fieldOf(SoilRecord& s, int col, bool active) {
    switch (col) {
        case 0: return &s.TopLevel;
        case 2: return &s.BulkDensity;
        case 3: return &s.SaturatedDensity;
        case 4: return &s.YoungsModulus;
        case 5: return &s.YoungsModulusIncrease;
        case 6: return active ? &s.ActiveCohesion : &s.PassiveCohesion;
        case 7: return active ? &s.ActiveCohesionIncrease : &s.PassiveCohesionIncrease;
        case 8: return active ? &s.ActivePhi : &s.PassivePhi;
        case 9: return active ? &s.ActiveWallFriction : &s.PassiveWallFriction;
        case 10: return active ? &s.Ka : &s.Kp;
        case 11: return active ? &s.Kac : &s.Kpc;
        default: return nullptr;
    }
}

// Descending top level by passes of neighbour swaps; equal tops keep their order.
void sortStrata() {
    const int n = std::min<int>(ProjectHeader.SoilCount, kMaxSoils);
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 1; i < n; ++i)
            if (Soils[i + 1].TopLevel > Soils[i].TopLevel) {
                std::swap(Soils[i], Soils[i + 1]);
                swapped = true;
            }
    }
}

// The cell as the message of a refused entry names it: its column's heading,
// the stratum with its description, and the side for the strength columns.
std::string cellName(int k, int col, bool active) {
    static const char* const kHeadings[10] = {"Top",           "Description",    "Bulk density",  "Sat. density",
                                              "E kN/m2",       "dE inc. kN/m3",  "Cu or C' kN/m2", "dC inc. kN/m3",
                                              "Phi degrees",   "Wall friction"};
    std::string name = col == 10 ? (active ? "Ka" : "Kp") : col == 11 ? (active ? "Kac" : "Kpc") : kHeadings[col];
    name += " of stratum " + std::to_string(k);
    const std::string description = Soils[static_cast<std::size_t>(k)].Description.trimmed();
    if (!description.empty()) name += " (" + description + ")";
    if (col >= 6) name += active ? ", active side" : ", passive side";
    return name;
}

void afterAccepted() {
    DataModified = kTrue;
    MarkProjectChanged();
    AnalyseWall();
}

}  // namespace

std::string Utf8Prefix(const std::string& text, std::size_t n) {
    if (text.size() <= n) return text;
    std::size_t cut = n;
    // Back off over continuation bytes to the start of the cut character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

SoilEditorOpening EditSoilCell(int row, int col, int keyCode, const std::string& cellText) {
    SoilEditorOpening e;
    if (!validStratumRow(row) || col < 0 || col > 12) return e;
    const bool active = SoilRowActive(row);
    bool refused = false;
    if (col == 12) refused = !active || !IsSet(AnalysisOptions.CiriaPressures);
    else if (col <= 5) refused = SoilsGridView == sgvBoth && !active;
    else if (col >= 10) refused = ProjectHeader.CoefficientMethod != 2;
    if (refused) {
        platform::Beep();
        return e;
    }
    if (col == 12) {
        e.Kind = SoilEditorKind::ClassList;
        IgnoreSoilsListClick = kTrue;
        const auto& codes = CiriaClassCodes();
        auto it = std::find(codes.begin(), codes.end(), Soils[SoilRowStratum(row)].CiriaClass);
        e.ListIndex = it == codes.end() ? 5 : static_cast<int>(it - codes.begin());
        return e;
    }
    e.Kind = SoilEditorKind::Text;
    e.LeftAligned = col == 1;
    if (col == 1) e.MaxLength = static_cast<int>(decltype(SoilRecord::Description)::size());
    if (keyCode > 32) {
        e.Text = std::string(1, static_cast<char>(keyCode));
        e.SelStart = 1;
    } else {
        e.Text = cellText;
        e.SelLength = static_cast<int>(cellText.size());
    }
    return e;
}

bool SoilColumnLimits(int col, Single& lower, Single& upper) {
    if (col < 0 || col > 11 || col == 1) return false;
    lower = kSoilColumnLimits[col].lower;
    upper = kSoilColumnLimits[col].upper;
    return true;
}

bool SoilValueWithinLimits(int col, Single value) {
    if (col < 0 || col > 11 || col == 1) return true;
    const ValueLimits& c = kSoilColumnLimits[col];
    if (value >= c.lower && value <= c.upper) return true;
    platform::Beep();
    platform::MsgBox(OutsideLimitsMessage("", c.lower, c.upper));
    return false;
}

bool EnterSoilValue(int row, int col, const std::string& text) {
    if (!validStratumRow(row) || col < 0 || col > 11) return false;
    const int k = SoilRowStratum(row);
    const bool active = SoilRowActive(row);
    SoilRecord& s = Soils[k];
    if ((col <= 5 && SoilsGridView == sgvBoth && !active) || (col >= 10 && ProjectHeader.CoefficientMethod != 2))
        return false;
    if (col == 1) {
        const std::string name = Utf8Prefix(text, decltype(SoilRecord::Description)::size());
        // The messages and the pages tell the strata apart by their names:
        // one without a name would be "stratum 2" there.
        if (name.find_first_not_of(" \t") == std::string::npos) {
            platform::Beep();
            platform::MsgBox("Invalid entry\r" + cellName(k, col, active) + "\rA stratum needs a description");
            return false;
        }
        s.Description = name;
        LoadSoilsGrid();
        afterAccepted();
        return true;
    }
    // Letters (or nothing) where a number belongs would read as 0, and
    // anything typed after the number would be dropped: the stratum's value
    // would be replaced without a word.
    const std::optional<double> typed = TypedNumber(text, cellName(k, col, active));
    if (!typed) return false;
    const Single value = static_cast<Single>(*typed);
    if (!SoilValueWithinLimits(col, value)) return false;
    // The stored value is the number the cell shows.
    *fieldOf(s, col, active) = static_cast<Single>(ReadLeadingNumber(FormatNumber(value, kPatterns[col])));
    if (col == 0) sortStrata();
    if (col == 6 || col == 7 || col == 8 || col == 9)
        CalcPressureCoefficients("O", static_cast<Integer>(k), AnalysisOptions.InitialActiveSlope, 0);
    LoadSoilsGrid();
    afterAccepted();
    return true;
}

bool SoilsListClick(int row, int item) {
    if (IsSet(IgnoreSoilsListClick)) {
        IgnoreSoilsListClick = kFalse;
        return false;
    }
    return ApplySoilClass(row, item);
}

bool ApplySoilClass(int row, int item) {
    if (!validStratumRow(row) || !SoilRowActive(row)) return false;
    const auto& codes = CiriaClassCodes();
    Soils[SoilRowStratum(row)].CiriaClass = item >= 0 && item <= 4 ? codes[static_cast<std::size_t>(item)] : 31;
    LoadSoilsGrid();
    afterAccepted();
    return true;
}

SoilsListKeyResult SoilsListKeyDown(int row, int key, int currentItem) {
    IgnoreSoilsListClick = kTrue;
    if (key == 13) {
        IgnoreSoilsListClick = kFalse;
        ApplySoilClass(row, currentItem);
        return SoilsListKeyResult::Applied;
    }
    if (key == 27) return SoilsListKeyResult::Close;
    return SoilsListKeyResult::Nothing;
}
