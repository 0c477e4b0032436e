// Pictures of the whole main window with a multi-stage project opened from
// the command line: every tab, every view of the cross section and the three
// pages of the analysis options, at the usual size and at a small one. They
// are kept under build/screenshots/ for people to look at; the checks are
// what a user would see first when something is out of place.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>

#include "mainwindow/ui/tabmodules.h"
#include "analysis/ui/wall_analysis_tab.h"
#include "mainwindow/drawing.h"
#include "analysis/ui/options_tab.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"
#include "section_fixture.h"
#include "test_mainwindow_support.h"

namespace {

class WindowScreenshots : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        RestoreTabModules();
        ExpectFirstStartMessages();
    }

    // The cross-section fixture (two props, eight stages) written to a file
    // whose name has a blank in it, then opened from the command line.
    void StartWithFixture(int width, int height) {
        const std::string path = home + "/multi stage.ryn";
        section_fixture::Build();
        for (int s = 1; s <= ProjectHeader.StageCount; ++s) Stages[s].Analyse = kTrue;
        AnalysisOptions.StageSelection[0] = kTrue;  // every stage analysed
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start("\"" + path + "\"", width, height);
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
        ASSERT_EQ(AnalysedStageCount, 8);
        EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (multi stage.ryn)");
    }

    void Pick(int tab) {
        window->MainTabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    void ShowView(int stage, int view, bool envelope = false) {
        window->StageGrid->SetRow(stage);
        window->EnvelopeCheck->setChecked(envelope);
        window->DrawList->setCurrentIndex(view);
        emit window->DrawList->activated(view);
        QApplication::processEvents();
    }

    // What a user sees first when the layout is out of place: the cross
    // section, the stage table, the warning box and the tab set each inside
    // the window and none over another; and the wall drawn in the picture.
    void ExpectSoundLayout(const std::string& where) {
        const QRect client = window->Client->rect();
        QWidget* parts[] = {window->XSection, window->StageGrid, window->AnalysisWarningLable, window->MainTabs};
        for (QWidget* a : parts) {
            EXPECT_TRUE(client.contains(a->geometry())) << where << ": " << a->objectName().toStdString();
            for (QWidget* b : parts)
                if (a < b) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << where << ": " << a->objectName().toStdString() << " over " << b->objectName().toStdString();
                }
        }
        // A pixel halfway down the wall line is not the picture's background.
        const QImage& img = window->XSection->Canvas();
        const int x = TwipsToPixels(DrawingCentreX);
        const int y = TwipsToPixels((PileTopY + PileToeY) / 2);
        ASSERT_TRUE(img.rect().contains(x, y)) << where;
        bool inked = false;
        for (int dx = -1; dx <= 1; ++dx)
            if (img.pixelColor(x + dx, y) != window->XSection->BackColor()) inked = true;
        EXPECT_TRUE(inked) << where << ": no wall at (" << x << ", " << y << ")";
    }

    // Every picture of the window at its present size, names prefixed.
    void ShootEverything(const std::string& prefix) {
        Pick(tabGeometry);
        const char* views[] = {"outline", "gross", "nett", "stability", "moment", "shear", "deflection"};
        for (int v = 0; v < window->DrawList->count(); ++v) {
            ShowView(7, v);
            SaveScreenshot(prefix + "view-" + views[v]);
        }
        ShowView(7, 4, true);
        SaveScreenshot(prefix + "view-moment-envelope");
        ShowView(8, 0);
        SaveScreenshot(prefix + "view-outline-stage8");
        ExpectSoundLayout(prefix + "outline-stage8");

        const char* tabs[] = {"geometry", "options", "wallanalysis", "walldesign",
                              "slipcircles", "tiedwall", "cofferdam", "printing"};
        for (int t = 0; t < window->MainTabs->count(); ++t) {
            // Two props: the tied wall tab says its design uses the top one.
            if (t == tabTiedWall)
                script->ExpectMessage("The project has more than one prop level defined.\r"
                                      "The anchor design is based on the levels and loads from the top prop.");
            Pick(t);
            EXPECT_EQ(window->MainTabs->currentIndex(), t);
            SaveScreenshot(prefix + "tab" + std::to_string(t) + "-" + tabs[t]);
        }
        Pick(tabAnalysisOptions);
        for (int page = 0; page < 3; ++page) {
            OptionsTab().OptionsTabs->setCurrentIndex(page);
            QApplication::processEvents();
            SaveScreenshot(prefix + "options-page" + std::to_string(page));
        }
        OptionsTab().OptionsTabs->setCurrentIndex(0);
        Pick(tabGeometry);
    }
};

TEST_F(WindowScreenshots, EveryTabAndViewOfAMultiStageProject) {
    StartWithFixture(1280, 900);
    ShootEverything("window-");

    // At this size each page of the analysis options shows whole: long
    // option captions wrap rather than push the page past the tab set.
    Pick(tabAnalysisOptions);
    for (int page = 0; page < 3; ++page) {
        OptionsTab().OptionsTabs->setCurrentIndex(page);
        QApplication::processEvents();
        auto* area = qobject_cast<QScrollArea*>(OptionsTab().OptionsTabs->currentWidget());
        ASSERT_NE(area, nullptr);
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << page;
        EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << page;
    }
    OptionsTab().OptionsTabs->setCurrentIndex(0);

    // The results grid keeps its design width with two props; the table of
    // pressures stands beside it inside the tab set.
    Pick(tabWallAnalysis);
    EXPECT_NEAR(TwipsWidth(WallAnalysisTab().AnalysisGrid), 6675, 20);
    EXPECT_NEAR(TwipsLeft(WallAnalysisTab().TableFrame), 6780, 20);
    EXPECT_LE(WallAnalysisTab().TableFrame->geometry().right(), window->TabPages[tabWallAnalysis]->width());
}

TEST_F(WindowScreenshots, ASmallWindow) {
    StartWithFixture(1024, 640);
    ShootEverything("window-small-");
    EXPECT_EQ(window->width(), 1024);
    EXPECT_EQ(window->height(), 640);
}

}  // namespace

namespace {

// Each example project opened from the command line, as the README's run
// command opens one: its cross section (the outline and the bending moments)
// and its Wall Analysis tab, kept for people to look at.
TEST_F(WindowScreenshots, EachExampleProject) {
    const char* examples[] = {"cantilever-sand", "propped-clay", "braced-cofferdam"};
    const std::string folder = TARQ_SOURCE_DIR "/examples/";
    Start(folder + examples[0] + ".ryn");
    QApplication::setActiveWindow(window.get());
    for (const char* name : examples) {
        if (name != examples[0]) {
            // The next one through File > Open.
            script->ExpectFileDialog(folder + name + ".ryn");
            window->FileOpen->trigger();
            QApplication::processEvents();
        }
        EXPECT_EQ(window->windowTitle().toStdString(), std::string("TARQ RYN (") + name + ".ryn)");
        ASSERT_TRUE(IsCurrent(kWallResults)) << name;
        EXPECT_EQ(AnalysisWarningLable, "Analysis completed.") << name;
        Pick(tabGeometry);
        ShowView(ProjectHeader.StageCount, 0);
        ExpectSoundLayout(name);
        SaveScreenshot(std::string("example-") + name + "-section");
        ShowView(ProjectHeader.StageCount, 4);
        SaveScreenshot(std::string("example-") + name + "-moments");
        Pick(tabWallAnalysis);
        EXPECT_EQ(WallAnalysisTab().AnalysisGrid->TextMatrix(AnalysedStageCount + 1, 0), "Design") << name;
        SaveScreenshot(std::string("example-") + name + "-wallanalysis");
    }
}

}  // namespace
