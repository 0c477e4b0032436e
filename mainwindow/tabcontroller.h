// The tab controller: makes the main window agree with the project data.
// The rules live here; the window shows the result through the hooks of
// platform.h (ShowMainTabIndex, SelectMainTab, ShowTab).
#pragma once

#include "model/vbtypes.h"
#include "mainwindow/windowstate.h"

// Brings the wall analysis up to date, refuses the Slip Circles, Tied Wall and
// Cofferdam tabs without analysis results (and the last two without a prop),
// shows the drawing area of the tab and calls its loader with SuppressEvents
// set. Does nothing while no window is there; safe at any time, and it may
// run again from inside the analysis.
void RefreshCurrentTab();

// The user picked a tab: refresh unless the program is filling controls.
void MainTabsClick();
