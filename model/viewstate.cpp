#include "model/viewstate.h"

std::vector<std::string> DrawListItems{"Outline"};
int DrawListIndex = 0;
bool ScaleUpDownEnabled = false;
int MainTabIndex = 0;
int OptionsTabIndex = 0;
Flag CMDialogCancelError = kFalse;
std::array<std::array<StageGridCell, kStageGridCols>, kStageGridRows> StageGridCells;
int StageGridRow = 1;
int StageGridCol = 1;
