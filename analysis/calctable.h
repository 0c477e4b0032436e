// The Wall Analysis tab as data: the results of the last analysis brought up
// to date when the tab is shown, and the table of pressures and wall forces
// of one analysed stage, level by level, as the texts of its grid.
#pragma once

#include <string>
#include <vector>

// When the results are stale or nothing was analysed: runs the analysis
// afresh and closes the warning box with how it ended. A failed analysis
// leaves no analysed stage and zero wall forces.
void BringWallAnalysisUpToDate();

// True when the last analysis left a stage to show (TableStageOrdinal is
// then kept within 1..AnalysedStageCount).
bool CalcTableHasResults();

// "Table of pressures and wall forces", with " for stage N" when there are results.
std::string CalcTableCaption();

// 12 columns with the deflections, 11 without; and their headings.
int CalcTableColumnCount();
std::vector<std::string> CalcTableHeadings();

// The calculation levels of the table rows, row 1 first: the output levels
// at 1 m spacing, or every calculation level down to the lowest toe.
// Empty without results.
std::vector<int> CalcTableLevels(bool increasedDetail);

// The cells of the row for calculation level `level` of the stage shown,
// one per column; all blank below that stage's toe.
std::vector<std::string> CalcTableRowTexts(int level);

// A click on row `row` of the results grid, which has `gridRows` rows (the
// heading, the stages, the "Design" row): chooses that stage for the table.
// True when the choice changed.
bool ChooseTableStage(int row, int gridRows);
