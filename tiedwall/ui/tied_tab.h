// The "Tied Wall" tab: the tie and anchor inputs, the design tie loads, the
// check grid, and the choice between the cross section and the plan drawn
// in the main window's picture. The tab only moves values between its
// controls and the project; the rules are in tiedwall/tiedtab_rules.h.
#pragma once

#include <array>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QWidget;
class TabHost;

struct TiedWallTabControls {
    FlexGrid* TiedCheckGrid = nullptr;
    QComboBox* TiedSSPList = nullptr;
    QComboBox* TieSpcList = nullptr;
    QComboBox* TieList = nullptr;
    QComboBox* FrontWalingList = nullptr;
    QComboBox* AnchorWalingList = nullptr;
    std::array<QLabel*, 2> TiedWallLable{};        // basic wall load, design load
    std::array<QLineEdit*, 25> InputTieBox{};
    QCheckBox* HorizTiesCheck = nullptr;
    std::array<QRadioButton*, 2> TieSpcOption{};
    std::array<QRadioButton*, 2> AnchorContOption{};
    std::array<QRadioButton*, 2> TiedFactorOpt{};
    QCheckBox* TiedFrictionCheck = nullptr;
    std::array<QRadioButton*, 2> TieDrawOpt{};
    QCheckBox* ShowSlipCheck = nullptr;
    QTabWidget* AnchorTabs = nullptr;
    QLabel* TiedWarningLabel = nullptr;  // the design's warnings, under the check grid
};
TiedWallTabControls& TiedWallTab();

// Makes the tab's controls on its page (once per window).
void BuildTiedWallTab(TabHost& host, QWidget* page);
// Fills the tab's lists from the catalogues (at start-up and whenever the
// sheet pile catalogue changes).
void FillTiedWallLists();
// The tab's loader: brings the design up to date, shows the inputs and the
// loads, draws the chosen view and fills the check grid.
void LoadTiedWallTab();
// Empties the loads, the boxes, the chosen entries of the lists and the
// check grid, until the loader shows a project again.
void ClearTiedWallTab();
// Draws the chosen view on the main window's picture.
void DrawTiedWallPicture();
// Stores a box being edited (before a command acts without moving the focus).
void CommitTiedBoxEdit();
