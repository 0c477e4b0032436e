// The "Wall Analysis" tab of the main window: the results grid with one row
// per analysed stage and the "Design" row, the table of pressures and wall
// forces of the stage chosen in it, in normal or increased detail; and the
// "Export wall forces" button of the "Wall Design" tab.
#pragma once

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class RYNBase;

// Controls this tab adds to the main window (null before it is built).
struct WallAnalysisControls {
    std::array<QRadioButton*, 2> DetailOpt{};  // 0 "Normal detail (1m spacing)", 1 "Increased detail"
    QLabel* NoteLable = nullptr;
    QPushButton* PrintBriefBtn = nullptr;      // "Print brief data and results" (the brief printout)
    QPushButton* ExportBtn = nullptr;          // "Export wall forces", on the Wall Design tab
};
WallAnalysisControls& WallAnalysisTab();

// What the "Print brief data and results" button runs; the button is
// enabled only while one is installed.
std::function<void()>& PrintBriefClick();

// Places the tab's controls on the window (once per window).
void BuildWallAnalysisTab(RYNBase& w);

// Puts the Analysis Options and Wall Analysis tabs on the main window: their
// builders (once) and their loaders (on every call, where the tab has none).
void InstallAnalysisTabs();

// The loader of the tab: brings the results up to date, sizes the results
// grid and the table frame by the number of props, then the table.
void LoadWallAnalysisTab();
// The table of pressures and wall forces of stage TableStageOrdinal.
void LoadCalcGrid();

// Events.
void AnalysisGridClick();
void DetailOptClick();
void ExportBtnClick();
