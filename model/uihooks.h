// Calls from the calculation and file code out to the windows. The core never
// includes a window; the user interface installs these at start-up, and each
// call does nothing while no window is there (tests, the command-line driver).
#pragma once

#include <functional>

struct UiHooks {
    std::function<void()> RefreshCurrentTab;   // the tab controller
    std::function<void()> RedrawSection;       // the cross-section view
    std::function<void()> LoadStageGrid;       // the stage table
    std::function<void(int)> ShowResultRow;    // one row of the results grid, then refresh
    std::function<void()> AnalysisGridChanged; // rows/columns/prop headings of the results grid
    std::function<void()> DrawListChanged;     // the list of cross-section views
    std::function<void()> WarningsChanged;     // the analysis warning box
    std::function<void()> ProjectLoaded;       // after a project is read or reset: select tabs, refresh
    std::function<void()> CaptionChanged;      // the main window's caption: ProjectCaption(ProjectTitle)
};

UiHooks& Ui();

// Shorthand: call a hook when it is installed.
template <class F, class... A>
inline void CallHook(const F& f, A&&... a) {
    if (f) f(static_cast<A&&>(a)...);
}

// The soils library grid, after the library was read or changed.
struct UiLibraryHooks {
    std::function<void()> LoadLibraryGrid;
};
UiLibraryHooks& UiLibrary();
