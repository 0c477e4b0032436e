#include "input/ui/geometry_tab.h"

#include <QPushButton>

#include "model/listtexts.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"

using namespace tabwidgets;

namespace {
GeometryTabControls g_controls;
}

GeometryTabControls& GeometryTab() { return g_controls; }

void BuildGeometryTab(TabHost& host) {
    GeometryTabControls& c = g_controls;
    c = GeometryTabControls{};
    QWidget* page = host.Page(tabGeometry);
    const auto R = FlexGrid::Align::Right, L = FlexGrid::Align::Left;

    c.SoilsGrid = NamedGrid(page, "SoilsGrid");
    c.LibraryGrid = NamedGrid(page, "LibraryGrid");
    c.SoilsList = HiddenList(page, "SoilsList");

    // The soils area with the library closed.
    host.PlaceOnTab(c.SoilsGrid, 120, 420, 9700, 4480);
    host.PlaceOnTab(c.LibraryGrid, 120, 3540, 11100, 1300);
    c.LibraryGrid->hide();
    SetTwipsHeight(c.SoilsGrid, 4480);
    for (QPushButton* b : {c.SoilsGenBtn, c.SoilsInsertBtn, c.SoilsDeleteBtn, c.LibraryBtn})
        if (b) host.SetTopOnTab(b, 4980);
    for (QPushButton* b : {c.SoilToLibraryBtn, c.SoilToProjectBtn})
        if (b) b->hide();

    FlexGrid* g = c.SoilsGrid;
    DoubleHeadingRow(g);
    g->SetCols(13);
    SetColumns(g, {{"Top", 650, R},
                   {"Description", 2100, L},
                   {"Bulk density", 650, R},
                   {"Sat. density", 650, R},
                   {"E kN/m2", 650, R},
                   {"dE inc. kN/m3", 650, R},
                   {"Cu or C' kN/m2", 650, R},
                   {"dC inc. kN/m3", 650, R},
                   {"Phi degrees", 650, R},
                   {"Wall friction", 650, R},
                   {nullptr, 650, R},
                   {nullptr, 650, R},
                   {"Ciria Class", 650, R}});
    if (AnalysisOptions.CiriaPressures == 0) g->SetCols(12);

    g = c.LibraryGrid;
    DoubleHeadingRow(g);
    g->SetCols(14);
    SetColumns(g, {{"Description", 2100, L},
                   {"Bulk density", 650, R},
                   {"Sat. density", 650, R},
                   {"E top kN/m2", 650, R},
                   {"dE inc. kN/m3", 650, R},
                   {"Active\rCu or C'", 650, R},
                   {"Active dC inc.", 650, R},
                   {"Active Phi", 650, R},
                   {"Active Friction", 650, R},
                   {"Passive\rCu or C'", 650, R},
                   {"Passive dC inc.", 650, R},
                   {"Passive Phi", 650, R},
                   {"Passive Friction", 650, R},
                   {"Ciria Class", 650, R}});
}

void FillGeometryLists() {
    if (!g_controls.SoilsList) return;
    g_controls.SoilsList->clear();
    AddAll(g_controls.SoilsList, CiriaClassTexts());
}
