// The tab controller: makes the main window agree with the project data.
// The rules live here; the window shows the result through the hooks of
// platform.h (ShowMainTabIndex, SelectMainTab, MayOpenTab, ShowTab).
#pragma once

#include "model/vbtypes.h"
#include "mainwindow/windowstate.h"

// Brings the wall analysis up to date, asks the tab's condition of entry
// (returning to the last tab shown when it refuses), shows the drawing area of
// the tab and calls its loader with SuppressEvents set. Does nothing while no
// window is there; safe at any time, and it may run again from inside the
// analysis.
void RefreshCurrentTab();

// The user picked a tab: refresh unless the program is filling controls.
void MainTabsClick();

// While one is alive, a message box that refreshing or redrawing the tab on
// show asks for is given once for its cause: the tab as it was entered and
// the project as the user left it. Asked for again while neither has changed
// (a repaint, a resize, a refresh that finds nothing new), it is not shown,
// and its caller gets platform::ClosedBoxAnswer (platform/closedbox.h).
// Entering the tab again, or an edit of the project made between two
// refreshes, gives it anew; what a refresh changes itself (a derived input
// brought up to date) does not. RefreshCurrentTab keeps one; the window keeps
// one while it redraws the tab after a resize. They nest.
class TabRefreshMessages {
public:
    TabRefreshMessages();
    ~TabRefreshMessages();
    TabRefreshMessages(const TabRefreshMessages&) = delete;
    TabRefreshMessages& operator=(const TabRefreshMessages&) = delete;
};
