// The mouse wheel over a list the user has not clicked into scrolls the
// page and changes nothing: a small window scrolls every tab, and a list
// passing under the pointer must not pick another section on the way. Once
// the list has the keyboard focus the wheel steps it as usual.
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <vector>

#include "cofferdam/ui/cofferdam_tab.h"
#include "mainwindow/ui/tabmodules.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

namespace {

class WheelOnChoices : public MainWindowTest {
protected:
    // A 12 m wall in one sand with two frames, opened in a window of
    // 700 x 450 pixels, in which every tab's page scrolls.
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        const std::string path = home + "/frames.ryn";
        MakeProject(2);
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(path, 700, 450);
        QApplication::setActiveWindow(window.get());
        ASSERT_GT(AnalysedStageCount, 0) << AnalysisWarningLable;
    }

    void ShowTab(int tab) {
        window->MainTabs->setCurrentIndex(tab);
        QApplication::processEvents();
        ASSERT_EQ(MainTabIndex, tab);
    }

    // The scroll area that shows tab t's page.
    QScrollArea* PageArea(int tab) const {
        return qobject_cast<QScrollArea*>(window->MainTabs->widget(tab));
    }
};

// As a user meets it: the Cofferdam tab scrolled down with the
// wheel while the strut section list passes under the pointer.
TEST_F(WheelOnChoices, TheStrutListKeepsItsSectionWhileThePageScrolls) {
    ShowTab(tabCofferdam);
    QScrollArea* area = PageArea(tabCofferdam);
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page scrolls in this window";
    bar->setValue(0);
    QComboBox* list = nullptr;
    for (QComboBox* l : {CofferdamTab().StrutTubeList, CofferdamTab().StrutUBList, CofferdamTab().StrutUCList})
        if (l->isVisible()) list = l;
    ASSERT_NE(list, nullptr);
    window->MainTabs->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_FALSE(list->hasFocus());
    const int chosen = list->currentIndex();
    // The strut sections of both frames, whichever the tab shows.
    auto struts = [] {
        std::vector<int> s;
        for (int p = 1; p <= 2; ++p)
            s.insert(s.end(), {Props[p].StrutTubeNumber, Props[p].StrutUBNumber, Props[p].StrutUCNumber});
        return s;
    };
    const std::vector<int> before = struts();
    DataModified = kFalse;

    for (int notch = 0; notch < 3; ++notch) uitest::WheelNotch(list);
    EXPECT_EQ(list->currentIndex(), chosen);
    EXPECT_EQ(struts(), before);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_FALSE(list->hasFocus()) << "the wheel gives a list no focus";
    EXPECT_GT(bar->value(), 0) << "the page scrolled instead";

    // Clicked into (here: reached by Tab), the list is the user's: the
    // wheel steps its section, which the frame takes.
    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    uitest::WheelNotch(list);
    EXPECT_EQ(list->currentIndex(), chosen + 1);
    EXPECT_NE(struts(), before);
    EXPECT_EQ(DataModified, kTrue);
}

// Every list of every tab, and the section's list of views: the wheel over
// one without the focus leaves its choice, and never hands it the focus.
TEST_F(WheelOnChoices, EveryListOfEveryTabIgnoresAWheelWithoutTheFocus) {
    int tried = 0;
    for (int tab = 0; tab < window->MainTabs->count(); ++tab) {
        if (tab == tabTiedWall)
            script->ExpectMessage("The project has more than one prop level defined.");  // the tab's own note
        ShowTab(tab);
        window->MainTabs->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        for (QComboBox* list : window->findChildren<QComboBox*>()) {
            if (!list->isVisible() || !list->isEnabled() || list->count() < 2) continue;
            SCOPED_TRACE(list->objectName().toStdString() + " on tab " + std::to_string(tab));
            EXPECT_NE(list->focusPolicy(), Qt::WheelFocus);
            const int chosen = list->currentIndex();
            uitest::WheelNotch(list);
            uitest::WheelNotch(list, false);
            uitest::WheelNotch(list);
            EXPECT_EQ(list->currentIndex(), chosen);
            EXPECT_FALSE(list->hasFocus());
            ++tried;
        }
    }
    EXPECT_GT(tried, 10) << "the tabs' lists were reached";
}

}  // namespace
