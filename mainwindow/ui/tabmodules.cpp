#include "mainwindow/ui/tabmodules.h"

#include "cofferdam/ui/cofferdam_tab.h"
#include "design/ui/wall_design_tab.h"
#include "input/ui/geometry_tab.h"
#include "mainwindow/ui/analysis_tab.h"
#include "mainwindow/ui/options_tab.h"
#include "report/ui/printing_tab.h"
#include "slipcircle/ui/slip_tab.h"
#include "tiedwall/ui/tied_tab.h"

namespace {

std::array<TabModule, kMainTabCount> table() {
    std::array<TabModule, kMainTabCount> t;
    //                   build                  load from the model   draw the tab's view
    t[tabGeometry] = {BuildGeometryTab, LoadGeometryTab, nullptr};
    t[tabAnalysisOptions] = {BuildOptionsTab, LoadOptionsTab, nullptr};
    t[tabWallAnalysis] = {BuildWallAnalysisTab, LoadWallAnalysisTab, nullptr};
    t[tabWallDesign] = {BuildWallDesignTab, LoadWallDesignTab, nullptr};
    t[tabSlipCircles] = {BuildSlipCirclesTab, LoadSlipCirclesTab, DrawSlipCirclesView};
    t[tabTiedWall] = {BuildTiedWallTab, LoadTiedWallTab, DrawTiedWallPicture};
    t[tabCofferdam] = {BuildCofferdamTab, LoadCofferdamTab, DrawCofferdamView};
    t[tabPrinting] = {BuildPrintingTab, LoadPrintingTab, nullptr};
    return t;
}

}  // namespace

std::array<TabModule, kMainTabCount>& TabModules() {
    static std::array<TabModule, kMainTabCount> modules = table();
    return modules;
}

void RestoreTabModules() { TabModules() = table(); }
