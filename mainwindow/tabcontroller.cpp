#include "mainwindow/tabcontroller.h"

#include "analysis/analysis.h"
#include "mainwindow/drawing.h"
#include "model/appstate.h"
#include "model/viewstate.h"
#include "platform/closedbox.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tab the controller last refreshed, and how many times a tab has been
// entered (refreshed after another).
int g_refreshedTab = -1;
std::uint64_t g_entry = 0;
// How many times the project had changed when a refresh began, and its
// revision when the last one ended. What a refresh changes itself (a loader
// bringing a derived input up to date) is not a change of the user's.
std::uint64_t g_changes = 0;
Revision g_seenRevision = kNoRevision;

// A message's cause: the entry of the tab and the change of the project it
// was asked for under.
struct Cause {
    std::uint64_t entry = 0;
    std::uint64_t changes = 0;
    bool operator==(const Cause&) const = default;
};

// The boxes given for the cause `told`, by text and title.
Cause g_told;
std::vector<std::pair<std::string, std::string>> g_toldBoxes;

// Passes on each box the first time it is asked for under the cause of the
// moment, and answers again-asked ones itself, as a box closed unseen.
class OncePerCause : public platform::MessageHold {
public:
    OncePerCause() : MessageHold(false) {}
    platform::Answer MessageBox(const std::string& text, platform::Buttons buttons, platform::Icon icon,
                                const std::string& title) override {
        const Cause now{g_entry, g_changes};
        if (!(now == g_told)) {
            g_told = now;
            g_toldBoxes.clear();
        }
        const std::pair<std::string, std::string> box{text, title};
        if (std::find(g_toldBoxes.begin(), g_toldBoxes.end(), box) != g_toldBoxes.end())
            return platform::ClosedBoxAnswer(buttons);
        // Kept before it is shown: the box waits in an event loop in which a
        // repaint may ask for it again.
        g_toldBoxes.push_back(box);
        return MessageHold::MessageBox(text, buttons, icon, title);
    }
};

int g_scopes = 0;
std::unique_ptr<OncePerCause> g_once;

// Puts the tab set back on `tab`. The change of tab raises the tab set's
// click, which refreshes that tab; when the tab set already shows it nothing
// happens.
void returnToTab(int tab) {
    MainTabIndex = tab;
    CallHook(Ui().SelectMainTab, tab);
}

}  // namespace

TabRefreshMessages::TabRefreshMessages() {
    if (g_scopes++ != 0) return;
    if (ProjectRevision() != g_seenRevision) ++g_changes;
    g_once = std::make_unique<OncePerCause>();
}

TabRefreshMessages::~TabRefreshMessages() {
    if (--g_scopes != 0) return;
    g_seenRevision = ProjectRevision();
    g_once.reset();
}

void RefreshCurrentTab() {
    if (!Ui().ShowTab) return;  // no window
    const TabRefreshMessages once;
    if (IsOutOfDate(kWallResults)) AnalyseWall();

    // The project code may have chosen the tab (a new or opened project
    // starts on tab 0): show that choice without raising the tab's click.
    CallHook(Ui().ShowMainTabIndex);
    const int t = MainTabIndex;
    if (t != g_refreshedTab) {
        g_refreshedTab = t;
        ++g_entry;
    }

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
