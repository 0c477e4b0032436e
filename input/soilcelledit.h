// Editing the soils grid in place: a text box over columns 0 to 11 and the
// CIRIA class list over column 12. The window places the editors; the rules
// (which cells open, the limits of each column, what an accepted value
// changes) are here.
#pragma once

#include <string>

#include "model/vbtypes.h"
#include "input/editors.h"

enum class SoilEditorKind { None, Text, ClassList };

struct SoilEditorOpening {
    SoilEditorKind Kind = SoilEditorKind::None;
    std::string Text;
    int SelStart = 0;
    int SelLength = 0;
    bool LeftAligned = false;  // the description column
    // Characters the text box takes, 0 for no limit: the description takes
    // what the project keeps of it, so the box, the grid, the pages and the
    // drawings all show the same text.
    int MaxLength = 0;
    int ListIndex = 0;
};

// Opens the editor on the cell (grid row 1.., column 0..12) for a key code
// (a typed character, or 32 for a double click: the cell's text `cellText`
// selected). A refused cell beeps and opens nothing: the stratum's own
// columns on a passive row of the both-sides view, the coefficients unless
// they are entered by hand, the class on a passive row.
SoilEditorOpening EditSoilCell(int row, int col, int keyCode, const std::string& cellText);

// The limits of a column; false for the description and the class.
bool SoilColumnLimits(int col, Single& lower, Single& upper);

// Whether `value` lies within column `col`'s limits (both included); if not,
// a beep and the message that states them ("Invalid entry", "Maximum value =
// ...", "Minimum value = ..."). Columns without limits take any value.
bool SoilValueWithinLimits(int col, Single value);

// Enter in the text box: checks the value against its column's limits and
// stores what the cell then shows, re-sorts the strata after a top level,
// recomputes the stratum's coefficients after a strength value, marks the
// project modified and the results stale and re-runs the analysis. Outside
// the limits, text that is not a number (TypedNumber, model/boxentry.h), or
// a description left empty: a beep and the "Invalid entry" message, nothing
// stored, false.
bool EnterSoilValue(int row, int col, const std::string& text);

// The class list: its selection notification (ignored while
// IgnoreSoilsListClick is set) and the class applied. True when the list is
// to close.
bool SoilsListClick(int row, int item);
bool ApplySoilClass(int row, int item);
// A key in the class list (13 Enter, 27 Escape): true for Enter (applied)
// or Escape (close); every key sets IgnoreSoilsListClick.
enum class SoilsListKeyResult { Nothing, Applied, Close };
SoilsListKeyResult SoilsListKeyDown(int row, int key, int currentItem);

// The first `n` bytes of a UTF-8 text, never ending inside a character.
std::string Utf8Prefix(const std::string& text, std::size_t n);
