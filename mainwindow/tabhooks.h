// How the subsystems put their controls and loaders on the main window.
//
// Each tab of MainTabs is an empty page until its subsystem fills it: at
// start-up the window calls every Build hook once (after it has made its own
// controls, before the lists and grids are filled), and the tab controller
// calls the tab's loader whenever the tab is shown or refreshed. Positions on
// a page are in the tab set's own twips, tab strip included (RYNBase::PlaceOnTab).
//
// A subsystem installs its hooks in InstallSubsystemWindows (subsystems.cpp).
#pragma once

#include <array>
#include <functional>
#include <vector>

class RYNBase;

// Tab indexes of MainTabs.
enum MainTab {
    tabGeometry = 0,
    tabAnalysisOptions = 1,
    tabWallAnalysis = 2,
    tabWallDesign = 3,
    tabSlipCircles = 4,
    tabTiedWall = 5,
    tabCofferdam = 6,
    tabPrinting = 7,
};
inline constexpr int kMainTabCount = 8;

struct MainWindowHooks {
    // Creates a subsystem's controls on the window (once, at start-up).
    std::vector<std::function<void(RYNBase&)>> Build;
    // The loaders by tab: LoadGeometryTab, LoadOptionsTab, LoadWallAnalysisTab,
    // LoadWallDesignTab, LoadSlipCirclesTab, LoadTiedWallTab, LoadCofferdamTab,
    // LoadPrintingTab. A tab without a loader shows its page as it stands.
    std::array<std::function<void()>, kMainTabCount> LoadTab;
    // The views drawn in GenPic on tabs 4, 5 and 6.
    std::function<void()> DrawSlipCircles;
    std::function<void()> DrawTiedWallView;
    std::function<void()> DrawFrameView;
};

MainWindowHooks& MainHooks();

// Installs the hooks of every subsystem that has windows.
void InstallSubsystemWindows();
