// The "Wall Design" tab: the design check grid, the section and lagging
// lists, and the "Export wall forces" button.
#pragma once

class FlexGrid;
class QComboBox;
class QListWidget;
class QPushButton;
class TabHost;

struct WallDesignTabControls {
    FlexGrid* CheckGrid = nullptr;
    QListWidget* WallSSPList = nullptr;   // sheet pile sections, custom ones first
    QComboBox* LaggingList = nullptr;
    QComboBox* TimberGradeList = nullptr;
    QPushButton* ExportBtn = nullptr;     // "Export wall forces"
};
WallDesignTabControls& WallDesignTab();

// Makes the tab's controls on its page (once per window).
void BuildWallDesignTab(TabHost& host);
// Fills the tab's lists from the catalogues (at start-up and whenever the
// sheet pile catalogue changes).
void FillWallDesignLists();

// Events.
void ExportBtnClick();
