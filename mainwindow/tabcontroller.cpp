#include "mainwindow/tabcontroller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>

#include "analysis/analysis.h"
#include "mainwindow/rynbase.h"
#include "mainwindow/tabhooks.h"
#include "model/appstate.h"
#include "model/records.h"
#include "model/uihooks.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/updown.h"

Integer LastTab = 0;

namespace {

// Puts the tab set back on `tab`. A change of tab raises the tab set's click,
// which refreshes that tab when the program is not filling controls; when the
// tab set already shows it nothing happens.
void returnToTab(int tab) {
    RYNBase* w = MainForm();
    MainTabIndex = tab;
    if (w && w->MainTabs->currentIndex() != tab) w->MainTabs->setCurrentIndex(tab);
}

void showDrawingArea(RYNBase& w, int tab) {
    const bool section = tab <= tabWallDesign;
    const bool gen = tab >= tabSlipCircles && tab <= tabCofferdam;
    const bool preview = tab == tabPrinting;
    QWidget* group[] = {w.XSection,   w.StageGrid,   w.AnalysisWarningLable, w.DrawList, w.EnvelopeCheck,
                        w.ScaleUpDown, w.ScaleLable, w.InsertBtn,            w.DeleteBtn, w.StageGenBtn};
    for (QWidget* c : group) c->setVisible(section);
    w.GenPic->setVisible(gen);
    w.Preview->setVisible(preview);
}

}  // namespace

void RefreshCurrentTab() {
    RYNBase* w = MainForm();
    if (!w) return;
    if (ResultsStale == kTrue) AnalyseWall();

    // The project code may have chosen the tab (a new or opened project
    // starts on tab 0): show that choice without raising the tab's click.
    if (w->MainTabs->currentIndex() != MainTabIndex && MainTabIndex >= 0 && MainTabIndex < kMainTabCount) {
        QSignalBlocker block(w->MainTabs);
        w->MainTabs->setCurrentIndex(MainTabIndex);
    }
    int t = MainTabIndex;

    if ((t == tabSlipCircles || t == tabTiedWall || t == tabCofferdam) && AnalysedStageCount == 0) {
        SuppressEvents = kFalse;
        platform::MsgBox("To access this tab a valid wall analysis must be completed\r"
                         "You will be returned to the last tab displayed");
        returnToTab(LastTab);
        return;
    }
    if (t == tabTiedWall) {
        if (ProjectHeader.PropCount == 0) {
            platform::MsgBox("The project has no prop levels defined.\rDefine a prop in the construction sequence.",
                             platform::Buttons::OK, platform::Icon::Critical, "No props");
            returnToTab(LastTab);
            return;
        }
        if (ProjectHeader.PropCount > 1)
            platform::MsgBox("The project has more than one prop level defined.\r"
                             "The anchor design is based on the levels and loads from the top prop.",
                             platform::Buttons::OK, platform::Icon::Information, "More than one prop");
    }
    if (t == tabCofferdam && ProjectHeader.PropCount == 0) {
        platform::MsgBox("The project has no prop levels defined.\rDefine a prop in the construction sequence.",
                         platform::Buttons::OK, platform::Icon::Critical, "No frames");
        returnToTab(LastTab);
        return;
    }

    SuppressEvents = kTrue;
    showDrawingArea(*w, t);
    w->SetCaption();
    w->ShowWarnings();
    t = MainTabIndex;
    if (t >= 0 && t < kMainTabCount) CallHook(MainHooks().LoadTab[t]);
    SuppressEvents = kFalse;
    LastTab = static_cast<Integer>(MainTabIndex);
}

void MainTabsClick() {
    if (SuppressEvents == kTrue) return;
    RefreshCurrentTab();
}
