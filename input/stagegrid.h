// The construction stage table as the main window shows it: one row per
// stage with its number (marked "A" when the stage is analysed), its type and
// the values its type uses. The loader fills the cells the project code keeps
// (StageGridCells); the window copies them onto its grid.
#pragma once

#include <string>
#include <vector>

// Columns of the stage table.
enum StageGridColumn {
    sgcNumber = 0,
    sgcType = 1,
    sgcLevel = 2,
    sgcLoad = 3,
    sgcLoadUnits = 4,
    sgcOffset = 5,
    sgcWidth = 6,
    sgcLength = 7,
    sgcHeight = 8,
    sgcAngle = 9,
};

// Whether a stage of type `code` uses the value of `column` (2..9); the load
// units column is in use exactly when the load is. False for any other column
// and for codes outside 1..28.
bool StageColumnInUse(int code, int column);

// The unit text of a stage type's load ("kN/m2", "kN/m", "kN", "kNm/m");
// empty for a type without a load.
std::string StageLoadUnits(int code);

// Column 0 of stage row n: "A", blanks and n, six characters in all, for a
// stage marked for analysis; n alone otherwise.
std::string StageNumberText(int n, bool analysed);

// The number of stages the table shows: StageCount within 0..50, less any
// empty entries at its end.
int ShownStageCount();

// Brings column 0 of rows 1..ShownStageCount() of StageGridCells in line
// with the stages' analyse flags as MarkAnalysisStages left them: a row
// whose mark differs is written afresh (StageNumberText), a row that agrees
// keeps its text (a mark toggled on the table keeps its shorter form until
// the next refill). No other cell changes. Returns the rows written.
std::vector<int> FollowStageMarks();

// Marks the stages to analyse from the stage selection options, then writes
// rows 1..StageCount of StageGridCells from Stages (less any empty entries at
// the end) and makes the row after the last stage an empty row for a new
// stage. Rows further down, the current row and the current column are left
// as they were.
void LoadStageGrid();
