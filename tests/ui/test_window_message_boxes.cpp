// The message boxes that showing a tab can give: each is given once for its
// cause (the tab entered, the project changed), never once for every resize
// or repaint, and never a second time while the same box is still open.
#include <QApplication>
#include <QTabWidget>
#include <filesystem>

#include "model/listtexts.h"
#include "test_mainwindow_support.h"

namespace {

using platform::Answer;

const char kManyProps[] = "The project has more than one prop level defined.\r"
                          "The anchor design is based on the levels and loads from the top prop.";
const char kNeedAnalysis[] =
    "To access this tab a valid wall analysis must be completed\rYou will be returned to the last tab displayed";

class WindowMessageBoxes : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
    }

    void Pick(int tab) {
        window->MainTabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    // Drags the window's edge: `count` resizes, each handled before the next,
    // as a window manager sends them.
    void DragTheEdge(int count) {
        const QSize start = window->size();
        for (int i = 1; i <= count; ++i) {
            window->resize(start.width() - 2 * (i % 20), start.height() - (i % 15));
            QApplication::processEvents();
        }
        window->resize(start);
        QApplication::processEvents();
    }

    // How many of the boxes shown so far had this text.
    int Shown(const std::string& text) const {
        int n = 0;
        for (const auto& m : script->Messages()) n += m.text == text ? 1 : 0;
        return n;
    }

    void Keep(const std::string& name) {
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots/message-boxes";
        std::filesystem::create_directories(dir);
        window->grab().save(QString::fromStdString(dir + "/" + name + ".png"));
    }
};

// A project with two props on the Tied Wall tab: the user is told once that
// the anchor follows the top prop. Sixty resizes tell nothing more, also
// while the first box is still open (its event loop handles the resizes);
// going to another tab and back tells nothing new, nor does an edit that
// leaves the props as they were. A prop moved is told of again, once.
TEST_F(WindowMessageBoxes, TheTiedWallTellsOfManyPropsOnceForItsCause) {
    const std::string path = home + "/two-props.ryn";
    WriteProject(path, 2);
    Start(path, 1100, 800);
    QApplication::setActiveWindow(window.get());
    ASSERT_EQ(ProjectHeader.PropCount, 2);
    ASSERT_GT(AnalysedStageCount, 0);

    // While the box is up, the window goes on handling resizes.
    int resizesWhileOpen = 0;
    script->onMessage = [&](const std::string& text) {
        if (text != kManyProps || resizesWhileOpen > 0) return;
        Keep("tied-wall-notice-open");
        for (int i = 1; i <= 12; ++i, ++resizesWhileOpen) {
            window->resize(window->width() - 3 * i, window->height() - 2 * i);
            QApplication::processEvents();
        }
    };
    script->ExpectMessage(kManyProps, Answer::OK, true);
    Pick(tabTiedWall);
    script->onMessage = nullptr;
    ASSERT_EQ(window->MainTabs->currentIndex(), tabTiedWall);
    EXPECT_EQ(resizesWhileOpen, 12);
    EXPECT_EQ(Shown(kManyProps), 1) << "a box was opened over the same box";
    EXPECT_EQ(script->Messages().back().title, "More than one prop");

    DragTheEdge(60);
    EXPECT_EQ(Shown(kManyProps), 1) << "told again on resizing";
    // A refresh that finds nothing new tells nothing either.
    RefreshCurrentTab();
    EXPECT_EQ(Shown(kManyProps), 1);
    Keep("tied-wall-after-resizes");

    // Shown again, and an input of the tab changed: the props are as they
    // were, and nothing is told.
    Pick(tabGeometry);
    Pick(tabTiedWall);
    ASSERT_EQ(window->MainTabs->currentIndex(), tabTiedWall);
    MarkProjectChanged(kTiedResults);
    RefreshCurrentTab();
    EXPECT_EQ(Shown(kManyProps), 1);
    // The second prop moved: told again, once.
    Stages[2].Level = -1.5f;
    MarkProjectChanged();
    script->ExpectMessage(kManyProps, Answer::OK, true);
    RefreshCurrentTab();
    EXPECT_EQ(Shown(kManyProps), 2);
    DragTheEdge(10);
    EXPECT_EQ(Shown(kManyProps), 2);
}

// A tab refused while it is shown (its wall analysis failed after an edit
// made elsewhere) says so once; the resizes that follow keep quiet.
TEST_F(WindowMessageBoxes, ARefusalOfTheTabShownIsGivenOnce) {
    Start(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", 1100, 800);
    QApplication::setActiveWindow(window.get());
    Pick(tabSlipCircles);
    ASSERT_EQ(window->MainTabs->currentIndex(), tabSlipCircles);
    ASSERT_GT(AnalysedStageCount, 0);

    // The wall cut short of its dig: no stage can be analysed.
    WallGeometry.PileToeLevel = -6;
    WallGeometry.PileLength = WallGeometry.PileTopLevel + 6;
    for (int i = 1; i <= ProjectHeader.StageCount; ++i)
        if (Stages[static_cast<std::size_t>(i)].Type == stPileToeLevel) Stages[static_cast<std::size_t>(i)].Level = -6;
    MarkProjectChanged();
    script->ExpectMessage(kNeedAnalysis, Answer::OK, true);
    RefreshCurrentTab();
    ASSERT_EQ(AnalysedStageCount, 0);
    EXPECT_EQ(Shown(kNeedAnalysis), 1);
    DragTheEdge(30);
    EXPECT_EQ(Shown(kNeedAnalysis), 1) << "told again on resizing";
}

// The cofferdam tab designs its frame at every load. Without the permissible
// stress table each design says so: once when the tab is entered, not again
// at every resize, and again when the tab is entered again.
TEST_F(WindowMessageBoxes, TheCofferdamTellsOfItsMissingTableOnce) {
    const std::string path = home + "/one-frame.ryn";
    WriteProject(path, 1);
    Start(path, 1100, 800);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(std::filesystem::remove(DataDir() + "STEEL449.LIB"));
    const std::string missing = "An error occured while loading data from file ";
    auto told = [&] {
        int n = 0;
        for (const auto& m : script->Messages()) n += m.text.rfind(missing, 0) == 0 ? 1 : 0;
        return n;
    };
    script->ExpectMessage(missing);
    Pick(tabCofferdam);
    ASSERT_EQ(window->MainTabs->currentIndex(), tabCofferdam);
    EXPECT_EQ(told(), 1);
    Keep("cofferdam-without-table");
    DragTheEdge(20);
    EXPECT_EQ(told(), 1) << "told again on resizing";
    Pick(tabGeometry);
    script->ExpectMessage(missing);
    Pick(tabCofferdam);
    EXPECT_EQ(told(), 2);
}

// Whatever a tab's view or loader has to say (a drawing that cannot be made,
// a design that failed and is tried again at every repaint) is said once for
// its cause: each tab with a view of its own, and the Printing tab, which
// forms its preview at every refresh.
TEST_F(WindowMessageBoxes, WhatATabSaysAsItIsDrawnOrLoadedIsSaidOnce) {
    const std::string path = home + "/one-prop.ryn";
    WriteProject(path, 1);
    Start(path, 1100, 800);
    QApplication::setActiveWindow(window.get());
    for (int tab : {tabSlipCircles, tabTiedWall, tabCofferdam, tabPrinting, tabWallDesign}) {
        const std::string said = "Said by tab " + std::to_string(tab) + " as it is drawn";
        SCOPED_TRACE(said);
        TabModule& m = TabModules()[std::size_t(tab)];
        const auto load = m.Load, draw = m.Draw;
        m.Load = [load, said] {
            if (load) load();
            platform::MsgBox(said + " (loaded)");
        };
        m.Draw = [draw, said] {
            if (draw) draw();
            platform::MsgBox(said);
        };
        script->ExpectMessage(said + " (loaded)", Answer::OK, true);
        Pick(tab);
        ASSERT_EQ(window->MainTabs->currentIndex(), tab);
        // The views with a picture of their own are drawn at every resize.
        const int drawn = Shown(said);
        if (m.View == TabView::Picture) {
            EXPECT_LE(drawn, 1);
            if (drawn == 0) script->ExpectMessage(said, Answer::OK, true);
        }
        DragTheEdge(20);
        EXPECT_EQ(Shown(said + " (loaded)"), 1);
        EXPECT_EQ(Shown(said), m.View == TabView::Picture ? 1 : 0);
        Pick(tabGeometry);
        m.Load = load;
        m.Draw = draw;
    }
}

}  // namespace
