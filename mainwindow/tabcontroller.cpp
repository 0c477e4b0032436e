#include "mainwindow/tabcontroller.h"

#include "analysis/analysis.h"
#include "mainwindow/drawing.h"
#include "model/appstate.h"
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

    // The tab's own condition of entry; a refusal has told the user why.
    if (Ui().MayOpenTab && !Ui().MayOpenTab(t)) {
        returnToTab(LastTab);
        return;
    }
    SuppressEvents = kTrue;
    CallHook(Ui().ShowTab, static_cast<int>(MainTabIndex));
    SuppressEvents = kFalse;
    LastTab = static_cast<Integer>(MainTabIndex);
    // The cross section never shows an older project or older results than
    // the tab does: an edit made on another tab (a new wall section on Wall
    // Design) is drawn as soon as the tab is refreshed.
    if (SectionOutOfDate()) CallHook(Ui().RedrawSection);
}

void MainTabsClick() {
    if (IsSet(SuppressEvents)) return;
    RefreshCurrentTab();
}
