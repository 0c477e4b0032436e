// The one table through which the tabs of the main window plug in.
//
// Each entry is a tab module of its subsystem (SUBSYSTEM/ui/): Build makes
// the tab's own controls on its page once, when the window is made; Load
// shows the project data in them whenever the tab controller shows the tab;
// Draw, for the tabs whose view takes the whole upper area (Slip Circles,
// Tied Wall, Cofferdam), draws that view. A tab module owns its controls:
// nothing else holds them. Adding a tab is one line in tabmodules.cpp.
#pragma once

#include <array>
#include <functional>

#include "model/viewstate.h"

class TabHost;

struct TabModule {
    std::function<void(TabHost&)> Build;
    std::function<void()> Load;
    std::function<void()> Draw;
};

// The table in use, by tab index (tabGeometry .. tabPrinting). Tests may
// replace an entry's Load or Draw to watch the controller.
std::array<TabModule, kMainTabCount>& TabModules();
// Puts every entry back as tabmodules.cpp writes it.
void RestoreTabModules();
