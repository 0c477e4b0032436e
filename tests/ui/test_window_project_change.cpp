// Another project opened in the window leaves nothing of the one before on
// show: the Tied Wall and Cofferdam tabs, refused because the new project has
// no prop, and the Slip Circles tab, refused because its wall analysis fails,
// show none of the previous project's figures behind their message, and the
// stage table starts again at its first stage after File Open and File New.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>

#include "analysis/projectload.h"
#include "model/listtexts.h"
#include "cofferdam/ui/cofferdam_tab.h"
#include "platform/qt/flexgrid.h"
#include "slipcircle/slipcircle.h"
#include "slipcircle/ui/slip_tab.h"
#include "test_mainwindow_support.h"
#include "tiedwall/ui/tied_tab.h"

namespace {

constexpr const char* kNoProps = "The project has no prop levels defined.\rDefine a prop in the construction sequence.";
constexpr const char* kNeedAnalysis =
    "To access this tab a valid wall analysis must be completed\rYou will be returned to the last tab displayed";

// The texts a tab shows of a project: its value labels, its boxes, the
// entries chosen in its lists and the cells of its check table.
std::vector<std::string> TiedWallTexts() {
    const TiedWallTabControls& c = TiedWallTab();
    std::vector<std::string> t;
    for (const QLabel* l : c.TiedWallLable) t.push_back(l->text().toStdString());
    for (const QLineEdit* b : c.InputTieBox)
        if (b) t.push_back(b->text().toStdString());
    for (const QComboBox* l : {c.TiedSSPList, c.TieSpcList, c.TieList, c.FrontWalingList, c.AnchorWalingList})
        t.push_back(l->currentText().toStdString());
    const FlexGrid* g = c.TiedCheckGrid;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        for (int col = 0; col < g->Cols(); ++col) t.push_back(g->TextMatrix(r, col));
    return t;
}

std::vector<std::string> CofferdamTexts() {
    const CofferdamTabControls& c = CofferdamTab();
    std::vector<std::string> t;
    for (const QLineEdit* b : c.InputOtherBox)
        if (b) t.push_back(b->text().toStdString());
    for (const QLabel* l : {c.ActLengthBox, c.ActWidthBox, c.FOverLBox, c.FOverWBox, c.FCenterLBox, c.FCenterWBox,
                            c.BasicLoadLable, c.DesignLoadLable})
        t.push_back(l->text().toStdString());
    for (int i = 0; i < c.CFrameList->count(); ++i) t.push_back(c.CFrameList->itemText(i).toStdString());
    for (const QComboBox* l : {c.WalingUBList, c.WalingUCList, c.WGradeList, c.StrutTubeList, c.StrutUBList,
                               c.StrutUCList, c.SGradeList})
        t.push_back(l->currentText().toStdString());
    return t;
}

// The grid of centres, the factors, the slices, the stage list, the critical
// circle and every row of the circles' grid below its heading.
std::vector<std::string> SlipCirclesTexts() {
    const SlipCirclesTabControls& c = SlipCirclesTab();
    std::vector<std::string> t;
    for (const QLineEdit* b : c.InputOtherBox)
        if (b) t.push_back(b->text().toStdString());
    for (const QLineEdit* b : c.FactorBox) t.push_back(b->text().toStdString());
    for (const QLabel* l : {c.SliceLable, c.CritX, c.CritY, c.CritR, c.CritMass, c.CritFOS})
        t.push_back(l->text().toStdString());
    for (int i = 0; i < c.SlipStageList->count(); ++i) t.push_back(c.SlipStageList->itemText(i).toStdString());
    const FlexGrid* g = c.ResultGrid;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        for (int col = 0; col < g->Cols(); ++col) t.push_back(g->TextMatrix(r, col));
    return t;
}

bool Holds(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

std::string NonEmpty(const std::vector<std::string>& texts) {
    std::string s;
    for (const std::string& t : texts)
        if (!t.empty()) s += "  \"" + t + "\"\n";
    return s;
}

class WindowProjectChange : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
    }

    void Pick(int tab) {
        window->MainTabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    void Open(const std::string& path) {
        script->ExpectFileDialog(path);
        window->FileOpen->trigger();
        QApplication::processEvents();
        ASSERT_EQ(ProjectPath, path);
    }

    void Keep(const std::string& name) {
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots/project-change";
        std::filesystem::create_directories(dir);
        window->grab().save(QString::fromStdString(dir + "/" + name + ".png"));
    }
};

// The propped clay wall fills both tabs (the prop load of 120.8 kN/m, frame 1
// at -1.00 m); the cantilever in sand has no prop, so both tabs are refused.
// While each refusal is on the screen the tab behind it is blank, and it is
// the first tab that the window returns to.
TEST_F(WindowProjectChange, RefusedTabsShowNothingOfThePreviousProject) {
    Start(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", 1024, 700);
    QApplication::setActiveWindow(window.get());
    ASSERT_EQ(ProjectHeader.PropCount, 1);
    Pick(tabTiedWall);
    ASSERT_EQ(window->MainTabs->currentIndex(), tabTiedWall);
    const std::vector<std::string> tied = TiedWallTexts();
    ASSERT_TRUE(Holds(tied, "120.8")) << NonEmpty(tied);
    Pick(tabCofferdam);
    ASSERT_EQ(window->MainTabs->currentIndex(), tabCofferdam);
    const std::vector<std::string> frames = CofferdamTexts();
    ASSERT_TRUE(Holds(frames, "1 at -1.00m")) << NonEmpty(frames);
    Pick(tabGeometry);

    Open(TARQ_SOURCE_DIR "/examples/cantilever-sand.ryn");
    ASSERT_EQ(ProjectHeader.PropCount, 0);
    ASSERT_GT(AnalysedStageCount, 0);

    struct Case {
        int tab;
        const char* title;
        std::vector<std::string> (*texts)();
        const char* picture;
    };
    const Case cases[] = {{tabTiedWall, "No props", TiedWallTexts, "tied-wall-refused"},
                          {tabCofferdam, "No frames", CofferdamTexts, "cofferdam-refused"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> behind;
        int shownTab = -1;
        script->ExpectMessage(kNoProps, platform::Answer::OK, true);
        script->onMessage = [&](const std::string&) {
            behind = c.texts();
            shownTab = window->MainTabs->currentIndex();
            Keep(c.picture);
        };
        const std::size_t before = script->Messages().size();
        Pick(c.tab);
        script->onMessage = nullptr;
        ASSERT_EQ(script->Messages().size(), before + 1);
        EXPECT_EQ(script->Messages().back().title, c.title);
        EXPECT_EQ(shownTab, c.tab);
        EXPECT_EQ(NonEmpty(behind), "");
        EXPECT_EQ(window->MainTabs->currentIndex(), tabGeometry);
    }

    // The tabs come back whole with a project that has a prop again.
    Open(TARQ_SOURCE_DIR "/examples/propped-clay.ryn");
    Pick(tabTiedWall);
    EXPECT_TRUE(Holds(TiedWallTexts(), "120.8"));
    Pick(tabCofferdam);
    EXPECT_TRUE(Holds(CofferdamTexts(), "1 at -1.00m"));
}

// The propped clay wall searched for slip circles, then the same wall with
// every toe raised to -6.0 m, too short to stand in any stage: its analysis
// fails and the Slip Circles tab is refused. While the refusal is on the
// screen the tab holds none of the first project's circles, figures or
// boxes; the first project opened again fills the tab as it was.
TEST_F(WindowProjectChange, RefusedSlipCirclesShowNothingOfThePreviousProject) {
    const std::string shortClay = home + "/short-clay.ryn";
    ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "propped-clay.ryn"));
    WallGeometry.PileToeLevel = -6;
    WallGeometry.PileLength = WallGeometry.PileTopLevel + 6;
    for (int i = 1; i <= ProjectHeader.StageCount; ++i)
        if (Stages[static_cast<std::size_t>(i)].Type == stPileToeLevel) Stages[static_cast<std::size_t>(i)].Level = -6;
    ProjectPath = shortClay;
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);

    Start(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", 1024, 700);
    QApplication::setActiveWindow(window.get());
    Pick(tabSlipCircles);
    ASSERT_EQ(window->MainTabs->currentIndex(), tabSlipCircles);
    ASSERT_GT(SlipCount, 0);
    ASSERT_GT(CriticalSlip, 0);
    const std::vector<std::string> first = SlipCirclesTexts();
    ASSERT_EQ(SlipCirclesTab().ResultGrid->Rows(), SlipCount + 1);
    ASSERT_FALSE(SlipCirclesTab().CritFOS->text().isEmpty());
    Pick(tabGeometry);

    Open(shortClay);
    ASSERT_EQ(AnalysedStageCount, 0);
    std::vector<std::string> behind;
    int shownTab = -1;
    script->ExpectMessage(kNeedAnalysis, platform::Answer::OK, true);
    script->onMessage = [&](const std::string&) {
        behind = SlipCirclesTexts();
        shownTab = window->MainTabs->currentIndex();
        Keep("slip-circles-refused");
    };
    const std::size_t before = script->Messages().size();
    Pick(tabSlipCircles);
    script->onMessage = nullptr;
    ASSERT_EQ(script->Messages().size(), before + 1);
    EXPECT_EQ(shownTab, tabSlipCircles);
    EXPECT_EQ(NonEmpty(behind), "");
    EXPECT_EQ(SlipCirclesTab().ResultGrid->Rows(), 1) << "the heading only";
    EXPECT_EQ(window->MainTabs->currentIndex(), tabGeometry);

    // The first project fills the tab again, every circle and box as before.
    Open(TARQ_SOURCE_DIR "/examples/propped-clay.ryn");
    Pick(tabSlipCircles);
    ASSERT_EQ(window->MainTabs->currentIndex(), tabSlipCircles);
    EXPECT_EQ(SlipCirclesTexts(), first);
}

// The table scrolled down to its last rows, then another project opened, and
// then a new one: each time the first stage is the top row in sight.
TEST_F(WindowProjectChange, TheStageTableStartsAtItsFirstRow) {
    Start(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", 1024, 700);
    QApplication::setActiveWindow(window.get());
    FlexGrid* g = window->StageGrid;
    QScrollBar* down = g->verticalScrollBar();
    auto scrollToTheEnd = [&] {
        down->setValue(down->maximum());
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        ASSERT_GT(down->value(), 0);
        ASSERT_GT(g->rowAt(0), 0);
    };
    auto expectFirstRow = [&](const std::string& after) {
        EXPECT_EQ(down->value(), down->minimum()) << after;
        EXPECT_EQ(g->rowAt(0), 0) << after << ": the first row in sight is not stage 1";
        EXPECT_EQ(g->horizontalScrollBar()->value(), g->horizontalScrollBar()->minimum()) << after;
    };

    scrollToTheEnd();
    Open(TARQ_SOURCE_DIR "/examples/propped-clay.ryn");
    expectFirstRow("File Open");

    scrollToTheEnd();
    window->FileNew->trigger();
    QApplication::processEvents();
    expectFirstRow("File New");
}

}  // namespace
