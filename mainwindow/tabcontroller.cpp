#include "mainwindow/tabcontroller.h"

#include "analysis/analysis.h"
#include "mainwindow/drawing.h"
#include "model/appstate.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/platform.h"


namespace {

// Puts the tab set back on `tab`. The change of tab raises the tab set's
// click, which refreshes that tab; when the tab set already shows it nothing
// happens.
void returnToTab(int tab) {
    MainTabIndex = tab;
    CallHook(Ui().SelectMainTab, tab);
}

}  // namespace

void RefreshCurrentTab() {
    if (!Ui().ShowTab) return;  // no window
    if (IsOutOfDate(kWallResults)) AnalyseWall();

    // The project code may have chosen the tab (a new or opened project
    // starts on tab 0): show that choice without raising the tab's click.
    CallHook(Ui().ShowMainTabIndex);
    const int t = MainTabIndex;

    if ((t == tabSlipCircles || t == tabTiedWall || t == tabCofferdam) && AnalysedStageCount == 0) {
        SuppressEvents = kFalse;
        platform::MsgBox("To access this tab a valid wall analysis must be completed\r"
                         "You will be returned to the last tab displayed");
        returnToTab(LastTab);
        return;
    }
    if (t == tabTiedWall) {
        if (ProjectHeader.PropCount == 0) {
            platform::MsgBox("The project has no prop levels defined.\rDefine a prop in the construction sequence.",
                             platform::Buttons::OK, platform::Icon::Critical, "No props");
            returnToTab(LastTab);
            return;
        }
        if (ProjectHeader.PropCount > 1)
            platform::MsgBox("The project has more than one prop level defined.\r"
                             "The anchor design is based on the levels and loads from the top prop.",
                             platform::Buttons::OK, platform::Icon::Information, "More than one prop");
    }
    if (t == tabCofferdam && ProjectHeader.PropCount == 0) {
        platform::MsgBox("The project has no prop levels defined.\rDefine a prop in the construction sequence.",
                         platform::Buttons::OK, platform::Icon::Critical, "No frames");
        returnToTab(LastTab);
        return;
    }

    SuppressEvents = kTrue;
    if (MainTabIndex >= 0 && MainTabIndex < kMainTabCount) CallHook(Ui().ShowTab, static_cast<int>(MainTabIndex));
    SuppressEvents = kFalse;
    LastTab = static_cast<Integer>(MainTabIndex);
    // The cross section never shows an older project or older results than
    // the tab does: an edit made on another tab (a new wall section on Wall
    // Design) is drawn as soon as the tab is refreshed.
    if (SectionOutOfDate()) CallHook(Ui().RedrawSection);
}

void MainTabsClick() {
    if (SuppressEvents == kTrue) return;
    RefreshCurrentTab();
}
