// Editing the construction stage table in place: which cells open an editor
// and which editor, the stage types with their starting values, the limits
// of each value, and the Insert Stage and Delete Stage buttons. The window
// places the editors over the grid; every rule is here.
//
// After every accepted change: DataModified is set and the project marked changed, then
// the tab controller runs (it re-runs the analysis), the stage grid is
// refilled, the focus goes back to the grid and the section is redrawn.
#pragma once

#include <string>

#include "model/vbtypes.h"
#include "input/editors.h"

// Whether the cell (row 1..50, column 0..9) opens an editor: the type on
// rows 1..count + 1, a value of a stage that uses it on rows 1..count.
bool StageCellEditable(int row, int col);

enum class StageEditorKind { None, TypeList, ValueText };

struct StageEditorOpening {
    StageEditorKind Kind = StageEditorKind::None;
    // The text editor: its text and selection.
    std::string Text;
    int SelStart = 0;
    int SelLength = 0;
    // The type list: the item to select (code - 1, 0 for an empty stage).
    int ListIndex = 0;
};

// Opens the editor on the cell: the type list on column 1, the text editor
// on a value column. A key code 0..32 keeps the cell's text `cellText`, all
// of it selected; any other code replaces it by that one character with the
// caret after it. Opening the list sets IgnoreStageListClick.
StageEditorOpening EditStageCell(int row, int col, int keyCode, const std::string& cellText);

// The selection notification of the type list (a click, or the selection
// moved by a key): cleared and ignored while IgnoreStageListClick is set,
// else as ApplyStageType. True when the list is to close.
bool StageListClick(int row, int item);

// Puts stage type `item` + 1 on the stage of `row` with the starting values
// of its kind (taken from the state after the stage before), appending a
// stage when `row` is the row for a new stage, and runs the steps after an
// accepted change. The type the stage already has changes nothing (the
// editor closes, the stage keeps its values). Refused, with its message, for a slope change while the
// coefficients are entered by hand: then false and nothing changes.
bool ApplyStageType(int row, int item);

// A key pressed in the type list (key codes as the desktop gives them:
// 13 Enter, 27 Escape). Every key sets IgnoreStageListClick; Enter then
// applies the current item.
enum class StageListKeyResult { Nothing, Applied, Refused, Close };
StageListKeyResult StageListKeyDown(int row, int key, int currentItem);

// The limits of a value cell and the decimals it is stored to; false for a
// cell that holds no value.
bool StageValueLimits(int row, int col, Single& lower, Single& upper, int& decimals);

// Enter in the text editor: reads the leading number of `text` and stores it
// rounded to its column's decimals when it lies within the limits, then runs
// the steps after an accepted change and returns true. Outside the limits:
// the "Invalid data entry" message giving them, nothing stored, false (the
// editor stays open with its text).
bool EnterStageValue(int row, int col, const std::string& text);

// Insert Stage on `row`: moves the stages from that row on one place down,
// puts an empty "Active surcharge" in its place, counts the stage and
// refills the grid; true when inserted (the window then opens the editor on
// the current cell). Refused with a message
// when the row lies after the last stage, or when all 50 entries are in use
// (no stage may be pushed off the end).
bool InsertStage(int row);

// Delete Stage on `row`: empties the stage, closes up the table and runs the
// steps after an accepted change (also on a row without a stage).
void DeleteStage(int row);

// The double-click on the stage number of `row` under manual stage
// selection: toggles the stage's analysis mark, shows it in the number
// column and marks the project modified and the results stale (nothing is
// re-run). Returns false, changing nothing, under automatic selection.
bool ToggleStageMark(int row);

// The steps after an accepted change of the stage table.
void AfterStageTableEdit();
