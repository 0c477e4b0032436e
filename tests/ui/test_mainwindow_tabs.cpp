// The tab controller: refusals with their messages, the drawing area of each
// tab, the loaders and SuppressEvents.
#include <QComboBox>
#include <QTabWidget>
#include <map>

#include "mainwindow/ui/tabmodules.h"
#include "analysis/ui/wall_analysis_tab.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/picturebox.h"
#include "test_mainwindow_support.h"

namespace {
using platform::Answer;
const char kNeedAnalysis[] =
    "To access this tab a valid wall analysis must be completed\rYou will be returned to the last tab displayed";
const char kNoProps[] = "The project has no prop levels defined.\rDefine a prop in the construction sequence.";
}  // namespace

class TabsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (std::size_t t = 0; t < TabModules().size(); ++t) TabModules()[t].Load = [this, t] { ++loads[int(t)]; };
        ExpectFirstStartMessages();
    }
    // Opens a project with `props` props through the command line.
    void StartWith(int props) {
        const std::string path = home + "/p" + std::to_string(props) + ".ryn";
        WriteProject(path, props);
        Start(path);
        ASSERT_GT(AnalysedStageCount, 0);
        ASSERT_EQ(ProjectHeader.PropCount, props);
        loads = {};
    }
    void pick(int tab) { window->MainTabs->setCurrentIndex(tab); }
    std::map<int, int> loads;  // loader runs by tab
};

TEST_F(TabsTest, ResultTabsNeedAnAnalysis) {
    Start();
    ASSERT_EQ(AnalysedStageCount, 0);
    pick(tabWallDesign);
    EXPECT_EQ(loads[tabWallDesign], 1) << "no prerequisites";
    for (int tab : {tabSlipCircles, tabTiedWall, tabCofferdam}) {
        loads = {};
        script->ExpectMessage(kNeedAnalysis, Answer::OK, true);
        pick(tab);
        EXPECT_EQ(script->Messages().back().title, "TARQ Velmora");
        EXPECT_EQ(script->Messages().back().icon, platform::Icon::None);
        EXPECT_EQ(window->MainTabs->currentIndex(), tabWallDesign) << "back to the last tab";
        EXPECT_EQ(loads[tab], 0);
        EXPECT_EQ(loads[tabWallDesign], 1) << "whose loader runs again";
        EXPECT_EQ(LastTab, tabWallDesign);
    }
    pick(tabPrinting);
    EXPECT_EQ(loads[tabPrinting], 1);
    EXPECT_TRUE(window->Preview->isVisibleTo(window.get()));
    EXPECT_FALSE(window->XSection->isVisibleTo(window.get()));
    EXPECT_FALSE(window->StageGrid->isVisibleTo(window.get()));
    EXPECT_FALSE(window->GenPic->isVisibleTo(window.get()));
}

TEST_F(TabsTest, TiedWallAndCofferdamNeedAProp) {
    StartWith(0);
    script->ExpectMessage(kNoProps, Answer::OK, true);
    pick(tabTiedWall);
    EXPECT_EQ(script->Messages().back().title, "No props");
    EXPECT_EQ(script->Messages().back().icon, platform::Icon::Critical);
    EXPECT_EQ(window->MainTabs->currentIndex(), 0);
    EXPECT_EQ(loads[tabTiedWall], 0);
    script->ExpectMessage(kNoProps, Answer::OK, true);
    pick(tabCofferdam);
    EXPECT_EQ(script->Messages().back().title, "No frames");
    EXPECT_EQ(window->MainTabs->currentIndex(), 0);
    // The slip circles need the analysis only.
    pick(tabSlipCircles);
    EXPECT_EQ(loads[tabSlipCircles], 1);
    EXPECT_TRUE(window->GenPic->isVisibleTo(window.get()));
    EXPECT_FALSE(window->XSection->isVisibleTo(window.get()));
    EXPECT_FALSE(window->DrawList->isVisibleTo(window.get()));
    SaveScreenshot("mainwindow-slipcircles-tab");
}

// The information is given once for the props as they stand: when the tab
// is first entered, and again only when a prop level has changed; entering
// the tab again, an edit that leaves the props as they were, and a repaint
// load the tab without telling it again.
TEST_F(TabsTest, MoreThanOnePropIsToldOnceForEachChangeOfTheProps) {
    StartWith(2);
    const char* manyProps = "The project has more than one prop level defined.\r"
                            "The anchor design is based on the levels and loads from the top prop.";
    script->ExpectMessage(manyProps, Answer::OK, true);
    pick(tabTiedWall);
    EXPECT_EQ(script->Messages().back().title, "More than one prop");
    EXPECT_EQ(script->Messages().back().icon, platform::Icon::Information);
    EXPECT_EQ(window->MainTabs->currentIndex(), tabTiedWall);
    const std::size_t told = script->Messages().size();
    MarkProjectChanged(kTiedResults);  // an input of the tab
    RefreshCurrentTab();
    RefreshCurrentTab();               // a repaint
    pick(tabGeometry);
    pick(tabTiedWall);                 // entered again
    EXPECT_EQ(script->Messages().size(), told);
    EXPECT_EQ(loads[tabTiedWall], 4);
    EXPECT_EQ(window->MainTabs->currentIndex(), tabTiedWall);

    // The second prop moved from -1.0 to -1.5: told again, once.
    Stages[2].Level = -1.5f;
    MarkProjectChanged();
    script->ExpectMessage(manyProps, Answer::OK, true);
    RefreshCurrentTab();
    ASSERT_DOUBLE_EQ(Props[2].Level, -1.5);
    EXPECT_EQ(script->Messages().size(), told + 1);
    RefreshCurrentTab();
    EXPECT_EQ(script->Messages().size(), told + 1);
    pick(tabCofferdam);
    EXPECT_EQ(loads[tabCofferdam], 1);
}

TEST_F(TabsTest, LoadersRunWithEventsSuppressed) {
    Start();
    Flag seen = 0;
    int lastTabSeen = -1;
    TabModules()[tabWallDesign].Load = [&] {
        seen = SuppressEvents;
        lastTabSeen = LastTab;
    };
    pick(tabWallDesign);
    EXPECT_EQ(seen, kTrue);
    EXPECT_EQ(lastTabSeen, 0) << "a loader still sees the tab it came from";
    EXPECT_EQ(SuppressEvents, kFalse);
    EXPECT_EQ(LastTab, tabWallDesign);
    // While the program fills controls, choosing a tab loads nothing.
    loads = {};
    SuppressEvents = kTrue;
    pick(tabPrinting);
    SuppressEvents = kFalse;
    EXPECT_EQ(loads[tabPrinting], 0);
    EXPECT_EQ(MainTabIndex, tabPrinting);
}

TEST_F(TabsTest, StaleResultsAreAnalysedAndTheTabLoadedTwice) {
    StartWith(0);
    pick(tabWallAnalysis);
    loads = {};
    MarkResultsOutOfDate(kWallResults);
    RefreshCurrentTab();
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_EQ(loads[tabWallAnalysis], 2) << "once inside the analysis, once after it";
    // The results grid shows the analysed stages and the envelope row.
    EXPECT_EQ(WallAnalysisTab().AnalysisGrid->Rows(), AnalysedStageCount + 2);
    EXPECT_EQ(WallAnalysisTab().AnalysisGrid->TextMatrix(AnalysedStageCount + 1, 0), "Design");
}

TEST_F(TabsTest, NewProjectReturnsToTheFirstTab) {
    StartWith(0);
    pick(tabWallDesign);
    window->FileNew->trigger();
    EXPECT_EQ(window->MainTabs->currentIndex(), 0);
    EXPECT_EQ(LastTab, 0);
    EXPECT_TRUE(window->XSection->isVisibleTo(window.get()));
}

TEST_F(TabsTest, ResizingRedrawsTheViewOfTheTabShown) {
    StartWith(0);
    int section = 0, slips = 0;
    Ui().RedrawSection = [&] { ++section; };
    TabModules()[tabSlipCircles].Draw = [&] { ++slips; };
    window->resize(window->width() - 40, window->height());
    QApplication::processEvents();
    EXPECT_GE(section, 1);
    EXPECT_EQ(slips, 0);
    pick(tabSlipCircles);
    section = slips = 0;
    loads = {};
    window->resize(window->width() + 40, window->height() - 20);
    QApplication::processEvents();
    EXPECT_EQ(section, 0);
    EXPECT_GE(slips, 1);
    EXPECT_GE(loads[tabSlipCircles], 1) << "and the tab is refreshed";
    TabModules()[tabSlipCircles].Draw = nullptr;
}

namespace {

struct TabSeen {
    int tab;              // MainTab: its place in the full table
    const char* caption;
    TabView view;
};

const TabSeen kEveryTab[] = {
    {tabGeometry, "Geometry, Soils and Water", TabView::Section},
    {tabAnalysisOptions, "Analysis Options", TabView::Section},
    {tabWallAnalysis, "Wall Analysis", TabView::Section},
    {tabWallDesign, "Wall Design", TabView::Section},
    {tabSlipCircles, "Slip Circles", TabView::Picture},
    {tabTiedWall, "Tied Wall", TabView::Picture},
    {tabCofferdam, "Cofferdam", TabView::Picture},
    {tabPrinting, "Printing", TabView::Preview},
};

}  // namespace

// The tab names used in code are the places of the table's entries, and the
// strip shows the table's captions in its order.
TEST_F(TabsTest, TheTabStripFollowsTheTable) {
    Start();
    ASSERT_EQ(window->MainTabs->count(), static_cast<int>(std::size(kEveryTab)));
    ASSERT_EQ(TabModules().size(), std::size(kEveryTab));
    for (const TabSeen& s : kEveryTab) {
        EXPECT_EQ(TabModules()[std::size_t(s.tab)].Caption, s.caption);
        EXPECT_EQ(TabModules()[std::size_t(s.tab)].View, s.view) << s.caption;
        EXPECT_EQ(window->MainTabs->tabText(s.tab).toStdString(), s.caption);
    }
}

// A tab plugs in by its entry alone: a window built from the table without
// the Wall Design tab has the other seven, each with its caption, its view,
// its loader and its condition of entry, in their new places.
TEST_F(TabsTest, AWindowWithoutOneTabKeepsEveryOther) {
    TabModules().erase(TabModules().begin() + tabWallDesign);
    StartWith(0);  // analysed, no props: the tied wall and the cofferdam refuse
    std::vector<TabSeen> expected;
    for (const TabSeen& s : kEveryTab)
        if (s.tab != tabWallDesign) expected.push_back(s);
    ASSERT_EQ(window->MainTabs->count(), static_cast<int>(expected.size()));
    EXPECT_EQ(window->Page(static_cast<int>(expected.size())), nullptr);

    // Each tab in turn from the second, then back to the first (shown at start).
    std::vector<int> places;
    for (int place = 1; place < static_cast<int>(expected.size()); ++place) places.push_back(place);
    places.push_back(0);
    int shown = 0;
    for (int place : places) {
        const TabSeen& s = expected[std::size_t(place)];
        SCOPED_TRACE(s.caption);
        EXPECT_EQ(window->MainTabs->tabText(place).toStdString(), s.caption);
        const bool refused = s.tab == tabTiedWall || s.tab == tabCofferdam;
        if (refused) script->ExpectMessage(kNoProps, Answer::OK, true);
        loads.clear();
        pick(place);
        if (refused) {
            EXPECT_EQ(script->Messages().back().title, s.tab == tabTiedWall ? "No props" : "No frames");
            EXPECT_EQ(window->MainTabs->currentIndex(), shown) << "back to the last tab";
            EXPECT_EQ(loads[s.tab], 0);
            continue;
        }
        shown = place;
        EXPECT_EQ(window->MainTabs->currentIndex(), place);
        EXPECT_EQ(MainTabIndex, place);
        EXPECT_EQ(LastTab, place);
        EXPECT_EQ(loads[s.tab], 1) << "its own loader";
        EXPECT_EQ(window->XSection->isVisibleTo(window.get()), s.view == TabView::Section);
        EXPECT_EQ(window->StageGrid->isVisibleTo(window.get()), s.view == TabView::Section);
        EXPECT_EQ(window->GenPic->isVisibleTo(window.get()), s.view == TabView::Picture);
        EXPECT_EQ(window->Preview->isVisibleTo(window.get()), s.view == TabView::Preview);
    }
}
