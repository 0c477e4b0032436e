// The "Tied Wall" tab: the tied wall check grid and the lists of anchor
// sheet piles, tie spacings, tie bars and waling channels.
#pragma once

class FlexGrid;
class QComboBox;
class TabHost;

struct TiedWallTabControls {
    FlexGrid* TiedCheckGrid = nullptr;
    QComboBox* TiedSSPList = nullptr;
    QComboBox* TieSpcList = nullptr;
    QComboBox* TieList = nullptr;
    QComboBox* FrontWalingList = nullptr;
    QComboBox* AnchorWalingList = nullptr;
};
TiedWallTabControls& TiedWallTab();

// Makes the tab's controls on its page (once per window).
void BuildTiedWallTab(TabHost& host);
// Fills the tab's lists from the catalogues (at start-up and whenever the
// sheet pile catalogue changes).
void FillTiedWallLists();
