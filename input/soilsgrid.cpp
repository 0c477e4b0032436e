/*
 * Turns the project strata into the text rows of the soils grid and carries out the edits made
 * beside it. Changes of view, pressure option or coefficient method and added strata go through
 * LoadSoilsGrid, which recomputes the coefficients in Soils, formats them into SoilsGridShown and
 * calls the window's hook. Edits that alter the project also set DataModified, call
 * MarkProjectChanged and rerun AnalyseWall before the section is redrawn. Soils is used from index
 * 1, so grid row 0 carries no stratum.
 */
#include "input/soilsgrid.h"

#include <algorithm>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "platform/platform.h"


namespace {

// The clamp keeps loops and shifts inside the table even if the stored count is negative or too
// large.
int strataCount() { return std::clamp<int>(ProjectHeader.SoilCount, 0, kMaxSoils); }

// Trailing NULs count as padding too, and a text of padding alone gives an empty string.
std::string trimRight(const std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return s.substr(0, n);
}
std::string trimBoth(const std::string& s) {
    std::string t = trimRight(s);
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    return t.substr(i);
}

// With ownFields false the first six cells stay blank, so in the two-sided view a stratum's shared
// values appear on its active row only.
void fillRow(std::array<std::string, kSoilsGridCols>& row, int k, bool active, bool ownFields) {
    SoilRecord& s = Soils[k];
    row.fill({});
    if (ownFields) {
        row[0] = FormatNumber(s.TopLevel, "####0.00");
        row[1] = SoilsGridView == sgvActive ? trimBoth(s.Description.str()) : trimRight(s.Description.str());
        row[2] = FormatNumber(s.BulkDensity, "####0.0");
        row[3] = FormatNumber(s.SaturatedDensity, "####0.0");
        row[4] = FormatNumber(s.YoungsModulus, "#######0");
        row[5] = FormatNumber(s.YoungsModulusIncrease, "#######0");
    }
    row[6] = FormatNumber(active ? s.ActiveCohesion : s.PassiveCohesion, "######0");
    row[7] = FormatNumber(active ? s.ActiveCohesionIncrease : s.PassiveCohesionIncrease, "####0.0");
    row[8] = FormatNumber(active ? s.ActivePhi : s.PassivePhi, "#######0");
    row[9] = FormatNumber(active ? s.ActiveWallFriction : s.PassiveWallFriction, "####0.00");
    row[10] = FormatNumber(active ? s.Ka : s.Kp, "####0.00");
    row[11] = FormatNumber(active ? s.Kac : s.Kpc, "####0.00");
    // An unknown class code is written back to the stratum as 31, so filling the grid can change
    // the record itself.
    if (IsSet(AnalysisOptions.CiriaPressures) && active) {
        const auto& codes = CiriaClassCodes();
        if (std::find(codes.begin(), codes.end(), s.CiriaClass) == codes.end()) s.CiriaClass = 31;
        row[12] = CiriaClassText(s.CiriaClass);
    }
}

bool anyFiniteSlopeStage() {
    const int n = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    for (int i = 1; i <= n; ++i)
        if (Stages[i].Type == stActiveFiniteSlope || Stages[i].Type == stPassiveBerm) return true;
    return false;
}

}  // namespace

// In the two-sided view stratum 2 has rows 3 and 4: (3 + 1) / 2 and (4 + 1) / 2 both give 2. Row 0
// gives 0, which is no stratum.
int SoilRowStratum(int row) { return SoilsGridView == sgvBoth ? (row + 1) / 2 : row; }

bool SoilRowActive(int row) {
    if (SoilsGridView == sgvBoth) return row % 2 == 1;
    return SoilsGridView == sgvActive;
}

std::string CiriaClassText(Integer code) {
    switch (code) {
        case 11: return "A1";
        case 12: return "A2";
        case 13: return "A3";
        case 21: return "BF";
        case 22: return "BS";
        default: return "C";
    }
}

// The coefficients are computed before any row is filled, because the cells are formatted from the
// stored values.
void LoadSoilsGrid() {
    const int n = strataCount();
    for (int i = 1; i <= n; ++i)
        CalcPressureCoefficients("O", static_cast<Integer>(i), AnalysisOptions.InitialActiveSlope, 0);
    SoilsGridContents& g = SoilsGridShown;
    g.Cols = IsSet(AnalysisOptions.CiriaPressures) ? 13 : 12;
    switch (SoilsGridView) {
        case sgvActive: g.Heading10 = "Ka", g.Heading11 = "Kac"; break;
        case sgvPassive: g.Heading10 = "Kp", g.Heading11 = "Kpc"; break;
        default: g.Heading10 = "Ka\rKp", g.Heading11 = "Kac Kpc"; break;
    }
    // Three strata give 2 * 3 + 1 = 7 rows in the two-sided view and 4 in the others.
    g.Rows = (SoilsGridView == sgvBoth ? 2 * n : n) + 1;
    g.Cells.assign(static_cast<std::size_t>(g.Rows), {});
    for (int r = 1; r < g.Rows; ++r)
        fillRow(g.Cells[static_cast<std::size_t>(r)], SoilRowStratum(r), SoilRowActive(r),
                SoilsGridView != sgvBoth || r % 2 == 1);
    CallHook(Ui().ShowSoilsGrid);
}

void ViewOptClick(int index) {
    if (index < sgvActive || index > sgvBoth) return;
    SoilsGridView = static_cast<Integer>(index);
    LoadSoilsGrid();
}

// While SuppressEvents is set the click is ignored, so neither the option nor the project flags
// change.
void CiriaOptClick(int index) {
    if (IsSet(SuppressEvents)) return;
    AnalysisOptions.CiriaPressures = index == 1 ? kTrue : kFalse;
    LoadSoilsGrid();
    DataModified = kTrue;
    MarkProjectChanged();
    AnalyseWall();
    CallHook(Ui().RedrawSection);
}

// Every refusal returns before the method is assigned, so the caller gets back the value still in
// force.
Integer KEditOptClick(int index) {
    const Integer before = ProjectHeader.CoefficientMethod;
    if (IsSet(SuppressEvents) || index < 0 || index > 2) return before;
    const AnalysisOptionsRecord& o = AnalysisOptions;
    if (index == 2 && (o.FactorTanPhi != 1 || o.FactorDrainedCohesion != 1 || o.FactorUndrainedCohesion != 1)) {
        platform::MsgBox(
            "The factors of safety on soil shear strength are not set to unity. For these factors to be applied "
            "the software must recalculate Ka etc. automatically. If you wish to use manual editing of Ka etc. "
            "then you must first reset the shear strength FOS values to unity");
        return before;
    }
    if (index == 2 && anyFiniteSlopeStage()) {
        platform::MsgBox(
            "The construction stage list contains one or more stages involving change of soil surface slope the "
            "software must recalculate Ka etc. automatically. If you wish to use manual editing of Ka etc. then "
            "you cannot use these types of stages.");
        return before;
    }
    ProjectHeader.CoefficientMethod = static_cast<Integer>(index);
    // Choosing Manual skips the reload, and with it the recalculation: the grid keeps the
    // coefficients it already shows.
    if (index != 2) LoadSoilsGrid();
    MarkProjectChanged();
    AnalyseWall();
    DataModified = kTrue;
    CallHook(Ui().RedrawSection);
    return ProjectHeader.CoefficientMethod;
}

// The whole record is reset first, so fields not assigned here don't keep values from an earlier
// use of s.
void SetNewSoilDefaults(SoilRecord& s) {
    s = SoilRecord{};
    s.Description = "New Soil";
    s.BulkDensity = 18;
    s.SaturatedDensity = 20;
    s.YoungsModulus = 30000;
    s.ActiveDrained = s.PassiveDrained = kTrue;
    s.ActivePhi = s.PassivePhi = 35;
    s.Ka = 0.25f;
    s.Kp = 6;
    s.CiriaClass = 31;
}

// The search relies on the tops descending. With tops 10, 5 and 0, a level of 7 passes 10 and
// stops at 5, giving place 2; a level below all tops keeps n + 1. The duplicate test runs before
// the capacity test, so a full table can still report a duplicate. `soil` must not refer to an
// entry of Soils, as the shift may overwrite it.
int InsertStratum(Single level, const SoilRecord& soil) {
    const int n = strataCount();
    int place = n + 1;
    for (int i = 1; i <= n; ++i) {
        if (Soils[i].TopLevel > level) continue;
        if (Soils[i].TopLevel == level) {
            platform::MsgBox("Duplicate Top Level\rUse different Value", platform::Buttons::OK,
                             platform::Icon::Exclamation);
            return 0;
        }
        place = i;
        break;
    }
    // The table holds 25 strata; entry 26 is the fill soil and stays as it is.
    if (n >= kMaxSoils) {
        platform::MsgBox("The project already has 25 soil strata, the most it can hold.\r"
                         "Delete a stratum before adding another.",
                         platform::Buttons::OK, platform::Icon::Exclamation);
        return 0;
    }
    // Copying from the bottom up moves each stratum before its entry is overwritten. Here n is at
    // most 24, so the last write reaches entry 25 and never the fill soil.
    for (int k = n; k >= place; --k) Soils[k + 1] = Soils[k];
    Soils[place] = soil;
    // The given level replaces whatever top the copied record carried, which keeps the descending
    // order.
    Soils[place].TopLevel = level;
    ProjectHeader.SoilCount = static_cast<Integer>(n + 1);
    return place;
}

bool AddSoilAtLevel(Single level) {
    if (level == -500) return false;
    SoilRecord s;
    SetNewSoilDefaults(s);
    if (InsertStratum(level, s) == 0) return false;
    // The reload comes before AnalyseWall so that the new stratum has been through the coefficient
    // calculation when the analysis runs.
    LoadSoilsGrid();
    DataModified = kTrue;
    MarkProjectChanged();
    AnalyseWall();
    CallHook(Ui().RedrawSection);
    return true;
}

bool SoilsGridGotFocus() {
    // DeleteSoil reads this marker: 1 makes it delete from the project strata, 2 from the library,
    // and it resets the marker to 0 afterwards.
    SoilsGridFocus = 1;
    CallHook(Ui().RedrawSection);
    return ProjectHeader.SoilCount != 0;
}
