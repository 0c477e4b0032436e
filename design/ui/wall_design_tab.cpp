#include "design/ui/wall_design_tab.h"

#include <QPushButton>

#include "analysis/forces_export.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "model/viewstate.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"

using namespace tabwidgets;

namespace {
WallDesignTabControls g_controls;
}

WallDesignTabControls& WallDesignTab() { return g_controls; }

void BuildWallDesignTab(TabHost& host) {
    WallDesignTabControls& c = g_controls;
    c = WallDesignTabControls{};
    QWidget* page = host.Page(tabWallDesign);
    const auto R = FlexGrid::Align::Right, L = FlexGrid::Align::Left;

    c.CheckGrid = NamedGrid(page, "CheckGrid");
    host.PlaceOnTab(c.CheckGrid, 120, 420, 6500, 3000);
    c.CheckGrid->SetRows(2);
    DoubleHeadingRow(c.CheckGrid);
    c.CheckGrid->SetCols(4);
    SetColumns(c.CheckGrid, {{"Description of check", 3900, L},
                             {"Required or limit", 750, R},
                             {"Provided or actual", 750, R},
                             {"Units", 750, R}});

    c.LaggingList = HiddenCombo(page, "LaggingList");
    c.TimberGradeList = HiddenCombo(page, "TimberGradeList");
    c.WallSSPList = HiddenList(page, "WallSSPList");
    // The sheet pile list lines its weights up in a fixed-pitch font.
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::TypeWriter);
    c.WallSSPList->setFont(fixed);

    c.ExportBtn = new QPushButton("Export wall forces", page);
    c.ExportBtn->setObjectName("ExportBtn");
    host.PlaceOnTab(c.ExportBtn, 120, 4875, 1800, 330);
    QObject::connect(c.ExportBtn, &QPushButton::clicked, c.ExportBtn, [] { ExportBtnClick(); });
}

void FillWallDesignLists() {
    WallDesignTabControls& c = g_controls;
    if (!c.WallSSPList) return;
    c.LaggingList->clear();
    AddAll(c.LaggingList, LaggingTexts());
    c.TimberGradeList->clear();
    AddAll(c.TimberGradeList, TimberGradeTexts());
    c.WallSSPList->clear();
    for (int i = 1; i <= SheetPileCount && i < static_cast<int>(SheetPiles.size()); ++i)
        c.WallSSPList->addItem(QString::fromStdString(SheetPileListText(SheetPiles[i].Reference.str(), SheetPiles[i].Weight)));
}

void ExportBtnClick() { ExportWallForces(); }
