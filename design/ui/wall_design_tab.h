// The "Wall Design" tab: the wall type tabs with the details of each wall,
// the material properties, the design code, the partial factor on load
// effects, the design check grid with the design's messages, and the
// "Export wall forces" button. The rules are in design/designtab.h; this
// shows DesignInput and the checks and passes on the user's choices.
#pragma once

#include <array>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;
class QWidget;
class TabHost;

struct WallDesignTabControls {
    FlexGrid* CheckGrid = nullptr;
    QLabel* DesignMessageLable = nullptr;  // why checks are missing, what the design changed
    QTabBar* WallTabs = nullptr;           // tabs 1..4 at indexes 0..3
    std::array<QGroupBox*, 4> DetailFrame{};
    QListWidget* WallSSPList = nullptr;   // sheet pile sections, custom ones first
    QPushButton* CustomSSPBtn = nullptr;  // "Custom sheet pile sections..."
    QLabel* UPileLabel = nullptr;
    QLabel* SSPMarkLabel = nullptr;  // what the mark on a list entry means
    QComboBox* UCList = nullptr;
    QComboBox* LaggingList = nullptr;
    QComboBox* TimberGradeList = nullptr;
    QGroupBox* ConcreteFrame = nullptr;
    QGroupBox* DesignCodeFrame = nullptr;
    QGroupBox* WallPartialFrame = nullptr;
    std::array<QRadioButton*, 2> DesignCodeOpt{};
    QCheckBox* PFLoadAutoCheck = nullptr;
    std::array<QLineEdit*, 27> InputDesignBox{};  // 0..22 and 26
    std::array<QLabel*, 27> InputDesignLable{};   // the caption beside each box
    std::array<QLabel*, 27> InputDesignUnit{};    // its unit, where it has one
    QPushButton* ExportBtn = nullptr;     // "Export wall forces"
};
WallDesignTabControls& WallDesignTab();

// Makes the tab's controls on its page (once per window).
void BuildWallDesignTab(TabHost& host, QWidget* page);
// The loader: runs the design, fills the check grid and shows DesignInput.
void LoadWallDesignTab();
// Fills CheckGrid from DesignChecks (each description cell in the colour of
// its margin) and shows DesignMessages under it.
void ShowCheckGrid();
// Fills the tab's lists from the catalogues (at start-up and whenever the
// sheet pile catalogue changes).
void FillWallDesignLists();

// Events.
void ExportBtnClick();
void CustomSSPBtnClick();
// An edited box that still has the focus is stored now.
void CommitDesignBoxEdit();
