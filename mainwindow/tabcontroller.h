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
