// The "Wall Analysis" tab of the main window: the results grid with one row
// per analysed stage and the "Design" row, the table of pressures and wall
// forces of the stage chosen in it, in normal or increased detail.
#pragma once

#include <array>
#include <functional>

class FlexGrid;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TabHost;

// The tab's controls (null before it is built).
struct WallAnalysisControls {
    FlexGrid* AnalysisGrid = nullptr;          // the results grid
    QGroupBox* TableFrame = nullptr;           // holds CalcGrid
    FlexGrid* CalcGrid = nullptr;              // pressures and wall forces of one stage
    std::array<QRadioButton*, 2> DetailOpt{};  // 0 "Normal detail (1m spacing)", 1 "Increased detail"
    QLabel* NoteLable = nullptr;
    QPushButton* PrintBriefBtn = nullptr;      // "Print brief data and results" (the brief printout)
};
WallAnalysisControls& WallAnalysisTab();

// Makes the tab's controls on its page (once per window).
// The button "Print brief data and results" runs `printBrief`.
void BuildWallAnalysisTab(TabHost& host, QWidget* page, std::function<void()> printBrief);

// The loader of the tab: brings the results up to date, sizes the results
// grid and the table frame by the number of props, then the table.
void LoadWallAnalysisTab();
// The table of pressures and wall forces of stage TableStageOrdinal.
void LoadCalcGrid();

// Events.
void AnalysisGridClick();
void DetailOptClick();
