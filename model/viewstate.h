// What the main window's controls show, held as data so that the project
// code can set it without a window: the list of cross-section views, the
// scale stepper, the selected tabs, the stage table's cells and the file
// dialog's cancel behaviour. The windows show these fields and write the
// user's choices back into them. Also the drawing window the drawings share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/vbtypes.h"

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

// Everything the main window shows beside the project, in one value that can
// be kept and put back (a read that fails part-way) or reset whole
// (ViewState{} is the state at program start).
struct ViewState {
    // Cross-section views: "Outline" first (0) to "Deflection" (6).
    std::vector<std::string> DrawListItems{"Outline"};
    int DrawListIndex = 0;            // selected entry, -1 none
    bool ScaleUpDownEnabled = false;  // the stepper of the diagrams' full scale

    // The selected tab of the main tab set, by its place in the window's tab
    // table (0 the first tab).
    int MainTabIndex = 0;
    // The main tab last loaded completely; 0 at start. A tab's loader tells
    // from it whether the tab was just entered.
    Integer LastTab = 0;
    // Pages of the Analysis Options tab: 0 "Codes and Factors",
    // 1 "General settings", 2 "Deflection settings".
    int OptionsTabIndex = 0;

    // -1: the common file dialog reports a cancel as an error, which the file
    // commands take as "cancelled".
    Flag CMDialogCancelError = kFalse;

    std::array<std::array<StageGridCell, kStageGridCols>, kStageGridRows> StageGridCells;
    int StageGridRow = 1;  // current row (the stage shown in the cross section)
    int StageGridCol = 1;  // current column

    // The file the wall forces were last exported to, as chosen.
    std::string ForcesFileName;
};

extern ViewState View;

inline std::vector<std::string>& DrawListItems = View.DrawListItems;
inline int& DrawListIndex = View.DrawListIndex;
inline bool& ScaleUpDownEnabled = View.ScaleUpDownEnabled;
inline int& MainTabIndex = View.MainTabIndex;
inline Integer& LastTab = View.LastTab;
inline int& OptionsTabIndex = View.OptionsTabIndex;
inline Flag& CMDialogCancelError = View.CMDialogCancelError;
inline std::array<std::array<StageGridCell, kStageGridCols>, kStageGridRows>& StageGridCells = View.StageGridCells;
inline int& StageGridRow = View.StageGridRow;
inline int& StageGridCol = View.StageGridCol;
inline std::string& ForcesFileName = View.ForcesFileName;


// ---------------------------------------------------------------------------
// Drawing state of the cross section and the other section views,
// recomputed on every redraw.

// The drawing window and the scale and key points of the section view last
// drawn, shared by the report drawings and the on-screen views.
struct DrawingState {
    // The drawing window of the drawings, in the units of the surface they are
    // drawn on (twips on screen): set by each drawing before use; the cross
    // section sets all but DrawingCentreY on every redraw.
    Single DrawingLeft = 0;
    Single DrawingRight = 0;
    Single DrawingCentreX = 0;
    Single DrawingTop = 0;
    Single DrawingBottom = 0;
    Single DrawingCentreY = 0;
    Single SectionScale = 0;  // twips per metre, vertically and horizontally alike
    Single SectionScaleX = 0;  // twips per metre across, of the views that fit two scales and draw at the smaller
    Single PileTopY = 0;  // y of the wall top
    Single PileToeY = 0;  // y of the toe in force at the shown stage
    Single ActiveGroundY = 0;  // y of the retained ground surface at the wall
    Single PassiveGroundY = 0;  // y of the excavated ground surface at the wall
    std::string DiagramTitle{};  // printed under the picture; each view sets it
    Single FullScale = 0;  // diagram value drawn at the frame's right edge; 0 until a diagram chose one
};

extern DrawingState Drawing;

inline Single& DrawingLeft = Drawing.DrawingLeft;
inline Single& DrawingRight = Drawing.DrawingRight;
inline Single& DrawingCentreX = Drawing.DrawingCentreX;
inline Single& DrawingTop = Drawing.DrawingTop;
inline Single& DrawingBottom = Drawing.DrawingBottom;
inline Single& DrawingCentreY = Drawing.DrawingCentreY;
inline Single& SectionScale = Drawing.SectionScale;
inline Single& SectionScaleX = Drawing.SectionScaleX;
inline Single& PileTopY = Drawing.PileTopY;
inline Single& PileToeY = Drawing.PileToeY;
inline Single& ActiveGroundY = Drawing.ActiveGroundY;
inline Single& PassiveGroundY = Drawing.PassiveGroundY;
inline std::string& DiagramTitle = Drawing.DiagramTitle;
inline Single& FullScale = Drawing.FullScale;
