#include "slipcircle/ui/slip_tab.h"

#include "model/viewstate.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"

using namespace tabwidgets;

namespace {
SlipCirclesTabControls g_controls;
}

SlipCirclesTabControls& SlipCirclesTab() { return g_controls; }

void BuildSlipCirclesTab(TabHost& host) {
    SlipCirclesTabControls& c = g_controls;
    c = SlipCirclesTabControls{};
    const auto R = FlexGrid::Align::Right;
    FlexGrid* g = c.ResultGrid = NamedGrid(host.Page(tabSlipCircles), "ResultGrid");
    host.PlaceOnTab(g, 120, 420, 3900, 3000);
    g->SetCols(5);
    g->SetFixedCols(0);
    g->SetRows(2);
    g->SetFixedRows(1);
    g->SetRows(1);
    SetColumns(g, {{"X", 700, R}, {"Y", 700, R}, {"Radius", 700, R}, {"Weight", 700, R}, {"FOS", 700, R}});
}
