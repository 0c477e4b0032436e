// The one table through which the tabs of the main window plug in.
//
// Each entry says everything about its tab:
//   Caption            the text on the tab strip;
//   View               what the upper part of the window shows with the tab;
//   MayOpen            the condition of entry: false, after it has told the
//                      user why, when the tab may not be shown now (null: the
//                      tab always opens);
//   Build              makes the tab's own controls on its page, once, when
//                      the window is made; the tab owns them;
//   FillLists          fills the tab's fixed choice lists, once at start-up
//                      after the section catalogues are built;
//   CataloguesChanged  refreshes what the tab shows of the section catalogues
//                      after they changed (the custom sections);
//   Load               shows the project data whenever the tab controller
//                      shows the tab;
//   Clear              empties what the tab shows of a project (its figures,
//                      boxes and chosen entries) when it is entered from
//                      another tab, before its condition of entry is asked:
//                      a refused tab shows nothing of another project or of
//                      older results behind its message (null: the tab has
//                      nothing to empty);
//   Draw               draws the tab's own view (View == Picture).
// A tab's place in the table is its index on the tab set. Nothing else knows
// how many tabs there are or which is which: adding a tab is one line in
// tabmodules.cpp.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;
class TabHost;

enum class TabView {
    Section,  // the cross section, the stage table, the warning box and their controls
    Picture,  // the tab's own view over the whole upper area, drawn by Draw
    Preview,  // the page preview
};

struct TabModule {
    std::string Caption;
    TabView View = TabView::Section;
    // Each hook is empty unless the tab's entry names one (the entries name
    // only the hooks their tab has).
    std::function<bool()> MayOpen{};
    std::function<void(TabHost&, QWidget* page)> Build{};
    std::function<void()> FillLists{};
    std::function<void()> CataloguesChanged{};
    std::function<void()> Load{};
    std::function<void()> Clear{};
    std::function<void()> Draw{};
};

// The tabs by their place in the table as tabmodules.cpp writes it, for code
// that has to name one tab (tests).
enum MainTab {
    tabGeometry,
    tabAnalysisOptions,
    tabWallAnalysis,
    tabWallDesign,
    tabSlipCircles,
    tabTiedWall,
    tabCofferdam,
    tabPrinting,
};

// The table as tabmodules.cpp writes it.
std::vector<TabModule> MainTabTable();

// The table in use: the main window is built from it and runs its entries.
// Tests may replace an entry's Load or Draw to watch the controller, or build
// a window from a changed table.
std::vector<TabModule>& TabModules();
// Puts the table back as tabmodules.cpp writes it.
void RestoreTabModules();
