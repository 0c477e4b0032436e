// What the main window's controls show, held as data so that the project
// code can set it without a window: the list of cross-section views, the
// scale stepper, the selected tabs, the stage table's cells and the file
// dialog's cancel behaviour. The windows show these fields and write the
// user's choices back into them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/vbtypes.h"

// Cross-section views: "Outline" first (0) to "Deflection" (6).
extern std::vector<std::string> DrawListItems;
extern int DrawListIndex;          // selected entry, -1 none
extern bool ScaleUpDownEnabled;    // the stepper of the diagrams' full scale

// Main tab set: 0 "Geometry, Soils and Water", 1 "Analysis Options",
// 2 "Wall Analysis", 3 "Wall Design", 4 "Slip Circles", 5 "Tied Wall",
// 6 "Cofferdam", 7 "Printing".
extern int MainTabIndex;

// Tab indexes of the main tab set.
enum MainTab {
    tabGeometry = 0,
    tabAnalysisOptions = 1,
    tabWallAnalysis = 2,
    tabWallDesign = 3,
    tabSlipCircles = 4,
    tabTiedWall = 5,
    tabCofferdam = 6,
    tabPrinting = 7,
};
inline constexpr int kMainTabCount = 8;
// Pages of the Analysis Options tab: 0 "Codes and Factors",
// 1 "General settings", 2 "Deflection settings".
extern int OptionsTabIndex;

// -1: the common file dialog reports a cancel as an error, which the file
// commands take as "cancelled".
extern Flag CMDialogCancelError;

// The stage table: rows 0..50 (row 0 the header, row n stage n), columns
// 0..9 (0 the stage number, 1 type, 2 level, 3 load, 4 load units, 5 offset,
// 6 width, 7 length, 8 height, 9 angle).
inline constexpr int kStageGridRows = 51;
inline constexpr int kStageGridCols = 10;

enum class GridColour : std::int8_t {
    WindowBackground,  // the system's window background: a field the row uses
    Grey,              // a field the stage type does not use
};

struct StageGridCell {
    std::string Text;
    GridColour BackColour = GridColour::WindowBackground;
};

extern std::array<std::array<StageGridCell, kStageGridCols>, kStageGridRows> StageGridCells;
extern int StageGridRow;  // current row (the stage shown in the cross section)
extern int StageGridCol;  // current column
