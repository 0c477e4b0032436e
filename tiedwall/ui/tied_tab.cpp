#include "tiedwall/ui/tied_tab.h"

#include "model/catalogues.h"
#include "model/listtexts.h"
#include "model/viewstate.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"

using namespace tabwidgets;

namespace {
TiedWallTabControls g_controls;
}

TiedWallTabControls& TiedWallTab() { return g_controls; }

void BuildTiedWallTab(TabHost& host) {
    TiedWallTabControls& c = g_controls;
    c = TiedWallTabControls{};
    QWidget* page = host.Page(tabTiedWall);
    const auto R = FlexGrid::Align::Right, L = FlexGrid::Align::Left;

    FlexGrid* g = c.TiedCheckGrid = NamedGrid(page, "TiedCheckGrid");
    host.PlaceOnTab(g, 120, 420, 5400, 3000);
    g->SetRows(2);
    DoubleHeadingRow(g);
    g->SetCols(4);
    SetColumns(g, {{"Description of check", 2800, L}, {"Required", 750, R}, {"Provided", 750, R}, {"Units", 750, R}});

    c.TiedSSPList = HiddenCombo(page, "TiedSSPList");
    c.TieSpcList = HiddenCombo(page, "TieSpcList");
    c.TieList = HiddenCombo(page, "TieList");
    c.FrontWalingList = HiddenCombo(page, "FrontWalingList");
    c.AnchorWalingList = HiddenCombo(page, "AnchorWalingList");
    // The sheet pile list lines its weights up in a fixed-pitch font.
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::TypeWriter);
    c.TiedSSPList->setFont(fixed);
}

void FillTiedWallLists() {
    TiedWallTabControls& c = g_controls;
    if (!c.TiedSSPList) return;
    c.TiedSSPList->clear();
    for (int i = 1; i <= SheetPileCount && i < static_cast<int>(SheetPiles.size()); ++i)
        c.TiedSSPList->addItem(QString::fromStdString(SheetPileListText(SheetPiles[i].Reference.str(), SheetPiles[i].Weight)));
    for (QComboBox* l : {c.TieSpcList, c.TieList, c.FrontWalingList, c.AnchorWalingList}) l->clear();
    AddAll(c.TieSpcList, TieSpacingTexts());
    AddAll(c.TieList, TieBarTexts());
    AddAll(c.FrontWalingList, WalingChannelTexts());
    AddAll(c.AnchorWalingList, WalingChannelTexts());
}
