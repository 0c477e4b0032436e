#include "mainwindow/ui/tabmodules.h"

#include "analysis/tab_entry.h"
#include "cofferdam/cofferdamtab_rules.h"
#include "cofferdam/ui/cofferdam_tab.h"
#include "design/ui/wall_design_tab.h"
#include "input/ui/geometry_tab.h"
#include "input/ui/soils_dialogs.h"
#include "analysis/ui/wall_analysis_tab.h"
#include "analysis/ui/options_tab.h"
#include "report/ui/brief_print.h"
#include "report/ui/printing_tab.h"
#include "slipcircle/ui/slip_tab.h"
#include "tiedwall/tiedtab_rules.h"
#include "tiedwall/ui/tied_tab.h"

std::vector<TabModule> MainTabTable() {
    using enum TabView;
    // One line per tab, in the order of the tab strip (MainTab names them).
    return {
        {.Caption = "Geometry, Soils and Water", .View = Section, .Build = BuildGeometryTab,
         .FillLists = FillGeometryLists, .Load = LoadGeometryTab},
        {.Caption = "Analysis Options", .View = Section,
         .Build = [](TabHost& host, QWidget* page) { BuildOptionsTab(host, page, ShowFactoredSoils); },
         .Load = LoadOptionsTab},
        {.Caption = "Wall Analysis", .View = Section,
         .Build = [](TabHost& host, QWidget* page) { BuildWallAnalysisTab(host, page, PrintBriefBtnClick); },
         .Load = LoadWallAnalysisTab},
        {.Caption = "Wall Design", .View = Section, .Build = BuildWallDesignTab, .FillLists = FillWallDesignLists,
         .CataloguesChanged = FillWallDesignLists, .Load = LoadWallDesignTab},
        {.Caption = "Slip Circles", .View = Picture, .MayOpen = RequireWallAnalysis, .Build = BuildSlipCirclesTab,
         .Load = LoadSlipCirclesTab, .Clear = ClearSlipCirclesTab, .Draw = DrawSlipCirclesView},
        {.Caption = "Tied Wall", .View = Picture, .MayOpen = TiedWallTabMayOpen, .Build = BuildTiedWallTab,
         .FillLists = FillTiedWallLists, .CataloguesChanged = FillTiedWallLists, .Load = LoadTiedWallTab,
         .Clear = ClearTiedWallTab, .Draw = DrawTiedWallPicture},
        {.Caption = "Cofferdam", .View = Picture, .MayOpen = CofferdamTabMayOpen, .Build = BuildCofferdamTab,
         .FillLists = FillCofferdamLists, .Load = LoadCofferdamTab, .Clear = ClearCofferdamTab,
         .Draw = DrawCofferdamView},
        {.Caption = "Printing", .View = Preview, .Build = BuildPrintingTab, .FillLists = FillPrintingLists,
         .Load = LoadPrintingTab},
    };
}

std::vector<TabModule>& TabModules() {
    static std::vector<TabModule> modules = MainTabTable();
    return modules;
}

void RestoreTabModules() { TabModules() = MainTabTable(); }
