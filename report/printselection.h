// The rules of the two print selection dialogs: which analysed stages and
// which cofferdam frames the report prints. Each dialog shows one grid row
// per stage or frame; a click on a row turns its print flag over at once.
#pragma once

#include <array>
#include <string>

#include "model/vbtypes.h"

// Stage selection: rows 1 to StageSelectionRows(), one per analysed stage.
int StageSelectionRows();
// The cells of row `row`: "Ref", "Stage type", "Level / Angle", "Load", "Print".
std::array<std::string, 5> StageSelectionRow(int row);
// A click on grid row `row`: the stage's print flag is turned over (the
// project is not modified: the selection lives until the next analysis).
// False, with nothing changed, for the header row or a row beyond the last.
bool StageGridClick(int row);

// Frame selection: rows 1 to FrameSelectionRows(), one per frame.
int FrameSelectionRows();
// The cells of row `row`: "Frame", "Level", "Load", "Print".
std::array<std::string, 4> FrameSelectionRow(int row);
// A click on grid row `row`: the frame's print flag is turned over and the
// project is modified (the selection is saved with it). False, with nothing
// changed, for the header row or a row beyond the last.
bool FrameGridClick(int row);

// The "Print" cell of a flag.
const char* PrintCellText(Flag flag);
