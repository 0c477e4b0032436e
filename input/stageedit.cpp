#include "input/stageedit.h"

#include <algorithm>

#include "analysis/analysis.h"
#include "analysis/stages.h"
#include "model/numbers.h"
#include "input/stagegrid.h"
#include "model/appstate.h"
#include "model/boxentry.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/platform.h"


namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;

constexpr const char* kManualSlopeMessage =
    "The construction stage list contains one or more stages This type of construction stage involves a "
    "change of soil surface slope the software applies this by recalculating Ka etc. automatically. At "
    "present manual soil parameters are being used and this form of construction stage is not available. "
    "Change the soil parameter selection to automatic in the soils dialog box if you wish to use this stage "
    "type.";

bool validRow(int row) { return row >= 1 && row <= kMaxStages; }

// The state after the stage before `row`.
const StageRecord& before(int row) { return Stages[static_cast<std::size_t>(std::clamp(row - 1, 0, kMaxStages))]; }

// The lowest "Insert prop" level of rows 1..row - 1, props removed since
// included; `found` false when there is none.
Single lowestPropAbove(int row, bool& found) {
    Single lowest = 10000;
    found = false;
    for (int i = 1; i < row && i <= kMaxStages; ++i)
        if (Stages[i].Type == stInsertProp && Stages[i].Level < lowest) {
            lowest = Stages[i].Level;
            found = true;
        }
    return lowest;
}

void setStartingValues(int row, StageRecord& s) {
    const StageRecord& S = before(row);
    bool found = false;
    switch (s.Type) {
        case stActiveSurcharge: s.Level = S.ActiveSurfaceLevel; s.Load = 15; break;
        case stActiveSideExcavation: s.Level = S.ActiveSurfaceLevel; break;
        case stPassiveSideExcavation: s.Level = S.PassiveSurfaceLevel; break;
        case stInsertProp: s.Level = S.PassiveSurfaceLevel + 1; break;
        case stRemoveProp: {
            Single l = lowestPropAbove(row, found);
            s.Level = found ? l : 0;
            break;
        }
        case stActiveWaterLevel: s.Level = S.ActiveSurfaceLevel; break;
        case stPassiveWaterLevel: s.Level = S.PassiveSurfaceLevel; break;
        case stActiveSideFill: s.Level = WallGeometry.PileTopLevel; break;
        case stPassiveSideFill: {
            Single l = lowestPropAbove(row, found);
            s.Level = found ? l - 1 : 0;
            break;
        }
        case stActiveFiniteSlope:
            s.Level = S.ActiveSurfaceLevel, s.Offset = 1, s.Height = 3, s.Angle = 26.6f;
            break;
        case stPassiveBerm:
            s.Level = S.PassiveSurfaceLevel, s.Offset = 1, s.Height = 3, s.Angle = 26.6f;
            break;
        case stActiveSlopeChange:
        case stPassiveSlopeChange: s.Angle = 30; break;
        case stPileToeLevel: s.Level = S.PassiveSurfaceLevel - 1; break;
        case stLineLoad: s.Level = S.ActiveSurfaceLevel, s.Load = 100, s.Offset = 1; break;
        case stPointLoad: s.Level = S.ActiveSurfaceLevel, s.Load = 50, s.Offset = 1; break;
        case stStripLoad: s.Level = S.ActiveSurfaceLevel, s.Load = 20, s.Offset = 1, s.Width = 3; break;
        case stPatchLoad:
            s.Level = S.ActiveSurfaceLevel, s.Load = 100, s.Offset = 1, s.Width = 3, s.Length = 3;
            break;
        case stPassiveSurcharge: s.Level = S.PassiveSurfaceLevel, s.Load = 15; break;
        case stHorizontalLoad:
        case stMomentLoad: s.Level = S.ActiveSurfaceLevel, s.Load = 50; break;
        default: break;
    }
}

Single* valueField(StageRecord& s, int col) {
    switch (col) {
        case sgcLevel: return &s.Level;
        case sgcLoad: return &s.Load;
        case sgcOffset: return &s.Offset;
        case sgcWidth: return &s.Width;
        case sgcLength: return &s.Length;
        case sgcHeight: return &s.Height;
        case sgcAngle: return &s.Angle;
        default: return nullptr;
    }
}

// The cell as the message of a refused entry names it: "Level of stage 3
// (Passive side excavation)".
std::string cellName(int row, int col) {
    const char* value = "Value";
    switch (col) {
        case sgcLevel: value = "Level"; break;
        case sgcLoad: value = "Load"; break;
        case sgcOffset: value = "Offset"; break;
        case sgcWidth: value = "Width"; break;
        case sgcLength: value = "Length"; break;
        case sgcHeight: value = "Height"; break;
        case sgcAngle: value = "Angle"; break;
        default: break;
    }
    std::string name = std::string(value) + " of stage " + std::to_string(row);
    const std::string type = StageTypeName(Stages[row].Type);
    if (!type.empty()) name += " (" + type + ")";
    return name;
}

void refuse(const std::string& text) {
    platform::Beep();
    platform::MsgBox(text, platform::Buttons::OK, platform::Icon::Exclamation, "Invalid data entry");
}

}  // namespace

bool StageCellEditable(int row, int col) {
    const int count = ShownStageCount();
    if (!validRow(row) || row > count + 1) return false;
    if (col == sgcType) return true;
    if (row > count || col == sgcLoadUnits) return false;
    return StageColumnInUse(Stages[row].Type, col);
}

StageEditorOpening EditStageCell(int row, int col, int keyCode, const std::string& cellText) {
    StageEditorOpening e;
    if (!StageCellEditable(row, col)) return e;
    if (col == sgcType) {
        e.Kind = StageEditorKind::TypeList;
        IgnoreStageListClick = kTrue;
        const int type = Stages[row].Type;
        e.ListIndex = (type >= 1 && type <= kStageTypeCount) ? type - 1 : 0;
        return e;
    }
    e.Kind = StageEditorKind::ValueText;
    if (keyCode >= 0 && keyCode <= 32) {
        e.Text = cellText;
        e.SelStart = 0;
        e.SelLength = static_cast<int>(cellText.size());
    } else {
        e.Text = std::string(1, static_cast<char>(keyCode));
        e.SelStart = 1;
        e.SelLength = 0;
    }
    return e;
}

bool StageListClick(int row, int item) {
    if (IsSet(IgnoreStageListClick)) {
        IgnoreStageListClick = kFalse;
        return false;
    }
    return ApplyStageType(row, item);
}

bool ApplyStageType(int row, int item) {
    if (!validRow(row) || item < 0 || item >= kStageTypeCount) return false;
    if (!StageCellEditable(row, sgcType)) return false;
    const int code = item + 1;
    // The type a stage already has, chosen again (Enter on the cell, a click
    // on the selected item), keeps the values the user gave it.
    if (row <= ShownStageCount() && Stages[row].Type == code) {
        CallHook(Ui().FocusStageGrid);
        return true;
    }
    if (ProjectHeader.CoefficientMethod == 2 && (code == stActiveSlopeChange || code == stPassiveSlopeChange)) {
        platform::MsgBox(kManualSlopeMessage);
        return false;
    }
    // The starting values come from the state after the stage before, as the
    // stage preprocessing leaves it now.
    PrepareStages();
    StageRecord& s = Stages[row];
    s.Type = static_cast<Integer>(code);
    s.Level = s.Load = s.Offset = s.Width = s.Length = s.Height = s.Angle = 0;
    setStartingValues(row, s);
    if (row > ProjectHeader.StageCount) ++ProjectHeader.StageCount;
    AfterStageTableEdit();
    return true;
}

StageListKeyResult StageListKeyDown(int row, int key, int currentItem) {
    IgnoreStageListClick = kTrue;
    if (key == kEnter) {
        IgnoreStageListClick = kFalse;
        return ApplyStageType(row, currentItem) ? StageListKeyResult::Applied : StageListKeyResult::Refused;
    }
    if (key == kEscape) return StageListKeyResult::Close;
    return StageListKeyResult::Nothing;
}

bool StageValueLimits(int row, int col, Single& lower, Single& upper, int& decimals) {
    if (!validRow(row)) return false;
    const StageRecord& S = before(row);
    const Single top = WallGeometry.PileTopLevel;
    switch (col) {
        case sgcLevel:
            decimals = 2;
            switch (Stages[row].Type) {
                case stActiveSideExcavation: upper = S.ActiveSurfaceLevel, lower = S.ToeLevel; return true;
                case stPassiveSideExcavation: upper = S.PassiveSurfaceLevel, lower = S.ToeLevel; return true;
                case stActiveWaterLevel:
                case stPassiveWaterLevel: upper = top, lower = -10000; return true;
                case stActiveSideFill: upper = top, lower = S.ActiveSurfaceLevel; return true;
                case stPassiveSideFill: upper = top, lower = S.PassiveSurfaceLevel; return true;
                case stPileToeLevel: upper = S.PassiveSurfaceLevel, lower = -10000; return true;
                default: upper = top, lower = S.ToeLevel; return true;
            }
        case sgcLoad: upper = 10000, lower = -10000, decimals = 1; return true;
        case sgcOffset: upper = 50, lower = 0, decimals = 2; return true;
        case sgcWidth: upper = 50, lower = 0.1f, decimals = 2; return true;
        case sgcLength: upper = 50, lower = 1, decimals = 2; return true;
        case sgcHeight: upper = 50, lower = 0, decimals = 2; return true;
        case sgcAngle: upper = 45, lower = 0, decimals = 1; return true;
        default: return false;
    }
}

bool EnterStageValue(int row, int col, const std::string& text) {
    if (!StageCellEditable(row, col)) return false;
    Single* field = valueField(Stages[row], col);
    Single lower = 0, upper = 0;
    int decimals = 0;
    if (!field || !StageValueLimits(row, col, lower, upper, decimals)) return false;
    // Letters (or nothing) where a number belongs would read as 0, and
    // anything typed after the number would be dropped: a level of 0, or a
    // shallower one than typed, would replace the stage's without a word.
    if (!IsWholeNumber(text)) {
        refuse(NotANumberMessage("Invalid data for this construction stage", cellName(row, col), text));
        return false;
    }
    const double typed = ReadLeadingNumber(text);
    const Single value = static_cast<Single>(typed);
    if (!(value >= lower && value <= upper)) {
        refuse("Invalid data for this construction stage\rPermitted range:-\r     Upper limit is " +
               FormatNumber(upper, "#####0.0") + "\r     Lower limit is " + FormatNumber(lower, "#####0.0"));
        return false;
    }
    // Rounded as typed: the single-precision copy of "1.015" is below the half.
    *field = static_cast<Single>(RoundTypedValue(typed, decimals));
    AfterStageTableEdit();
    return true;
}

bool InsertStage(int row) {
    if (!validRow(row)) return false;
    // Every entry in use: moving the stages down would push the last one off
    // the end of the table.
    if (Stages[kMaxStages].Type != stEmpty) {
        platform::MsgBox("The construction stage table is full: it holds at most 50 stages.\r"
                         "Delete a stage before inserting another.",
                         platform::Buttons::OK, platform::Icon::Exclamation);
        return false;
    }
    int last = 0;
    for (int i = kMaxStages - 1; i >= 1; --i)
        if (Stages[i].Type != stEmpty) {
            last = i;
            break;
        }
    if (row > last) {
        platform::MsgBox("Insert button not required unless\rinserting stage between existing stages.",
                         platform::Buttons::OK, platform::Icon::Information, "TARQ RYN Tip");
        return false;
    }
    for (int k = last; k >= row; --k) Stages[k + 1] = Stages[k];
    StageRecord fresh;
    fresh.Type = stActiveSurcharge;
    Stages[row] = fresh;
    ProjectHeader.StageCount = static_cast<Integer>(last + 1);
    // The table has changed even if the editor that follows is closed
    // without storing anything.
    DataModified = kTrue;
    MarkProjectChanged();
    // The grid shows the table as it now is before the editor opens over
    // it: the new stage on its row, the stages after it one row down.
    CallHook(Ui().LoadStageGrid);
    return true;
}

void DeleteStage(int row) {
    if (validRow(row)) {
        StageRecord& s = Stages[row];
        s.Type = stEmpty;
        s.Level = s.Load = s.Offset = s.Width = s.Length = s.Height = s.Angle = 0;
        s.Analyse = kFalse;
    }
    PrepareStages();
    AfterStageTableEdit();
}

bool ToggleStageMark(int row) {
    if (AnalysisOptions.StageSelection[0] != -1 || !validRow(row)) return false;
    StageRecord& s = Stages[row];
    std::string& text = StageGridCells[row][sgcNumber].Text;
    // A mark that an option of the stage selection puts back at every
    // analysis stays: taken off here, the table would show the stage as left
    // out while the analysis and the file still had it analysed.
    if (const std::string option = StageMarkForcedBy(row); IsSet(s.Analyse) && !option.empty()) {
        platform::MsgBox("Stage " + std::to_string(row) + " is analysed while \"" + option +
                         "\" is ticked in the stage selection for analysis.");
        return false;
    }
    if (IsSet(s.Analyse)) {
        s.Analyse = kFalse;
        text = std::to_string(row);
    } else {
        s.Analyse = kTrue;
        text = (row <= 9 ? "A   " : "A ") + std::to_string(row);
    }
    DataModified = kTrue;
    MarkProjectChanged();
    // The results, the grids and the warning box follow the new mark at
    // once: left for the next refresh, the box went on saying the stage was
    // not analysed after it had been marked. The refresh re-runs the
    // analysis (the results are out of date) and reloads the tab on show;
    // it does not refill the stage grid, so the mark's text stays as set.
    CallHook(Ui().RefreshCurrentTab);
    return true;
}

void AfterStageTableEdit() {
    DataModified = kTrue;
    MarkProjectChanged();
    CallHook(Ui().RefreshCurrentTab);
    CallHook(Ui().LoadStageGrid);
    CallHook(Ui().FocusStageGrid);
    CallHook(Ui().RedrawSection);
}
