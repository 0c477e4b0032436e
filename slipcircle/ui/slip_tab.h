// The "Slip Circles" tab: the grid of centres, the calculation options, the
// partial factors, the drawing options with the slip stage, the critical
// circle summary and the grid of all circles; its view is drawn in GenPic.
#pragma once

#include <array>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class TabHost;
class UpDown;

struct SlipCirclesTabControls {
    std::array<QLineEdit*, 7> InputOtherBox{};  // 1..6: X min, X max, X step, Y min, Y max, Y step
    QCheckBox* AutoGridOpt = nullptr;
    UpDown* SliceSpin = nullptr;
    QLabel* SliceLable = nullptr;
    std::array<QRadioButton*, 2> MethodOpt{};
    QCheckBox* TensionCheck = nullptr;
    QCheckBox* PropCheck = nullptr;
    std::array<QRadioButton*, 4> CodeOption{};
    std::array<QLineEdit*, 3> FactorBox{};
    std::array<QRadioButton*, 4> DrawOpt{};
    QComboBox* SlipStageList = nullptr;
    QLabel* CritX = nullptr;
    QLabel* CritY = nullptr;
    QLabel* CritR = nullptr;
    QLabel* CritMass = nullptr;
    QLabel* CritFOS = nullptr;
    FlexGrid* ResultGrid = nullptr;
};
SlipCirclesTabControls& SlipCirclesTab();

// Makes the tab's controls on its page and the view's surface on GenPic (once per window).
void BuildSlipCirclesTab(TabHost& host, QWidget* page);
// The loader: brings the inputs and the search up to date and shows them.
void LoadSlipCirclesTab();
// Empties the grid of centres, the factors, the slices, the stage list, the
// critical circle and the circles' grid, until the loader shows a project again.
void ClearSlipCirclesTab();
// The results grid: a heading row and one row per circle.
void LoadResultGrid();
// The view, drawn in GenPic.
void DrawSlipCirclesView();
// Stores an edited grid or factor box (before a menu command).
void CommitSlipBoxEdit();
