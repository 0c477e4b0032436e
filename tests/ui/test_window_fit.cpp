// Every tab and every dialog at 1280 x 800 and at the window's minimum size:
// nothing lies outside the part of its parent that shows, and every caption,
// button, check box, combo entry, grid heading and cell has the room its text
// needs. Every tab at a range of sizes from the minimum up: every control has
// room, can be scrolled into sight where it does not show, and lies over no
// other. Pictures of each are kept under build/screenshots/fit/.
#include <QApplication>
#include <QDialog>
#include <QTabWidget>

#include "cofferdam/ui/frame_check_table.h"
#include "design/ui/customfrm.h"
#include "fit_check.h"
#include "input/ui/soilgenerator_dialog.h"
#include "input/ui/soils_dialogs.h"
#include "input/ui/stagegenerator_dialog.h"
#include "input/ui/waterprofile_dialog.h"
#include "mainwindow/drawing.h"
#include "report/ui/selection_dialogs.h"
#include "test_mainwindow_support.h"

namespace {

class WindowFit : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
    }

    static std::string Lines(const std::vector<std::string>& v) {
        std::string s;
        for (const auto& x : v) s += "  " + x + "\n";
        return s;
    }

    void Keep(QWidget* w, const std::string& name) {
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots/fit";
        std::filesystem::create_directories(dir);
        w->grab().save(QString::fromStdString(dir + "/" + name + ".png"));
    }

    // Each tab of the window in turn at its present size.
    void CheckEveryTab(const std::string& size) {
        for (int t = 0; t < window->MainTabs->count(); ++t) {
            window->MainTabs->setCurrentIndex(t);
            QApplication::processEvents();
            const std::string where = size + " tab " + window->MainTabs->tabText(t).toStdString();
            Keep(window.get(), size + "-tab" + std::to_string(t));
            const auto found = fit::Check(window.get(), where);
            EXPECT_TRUE(found.empty()) << Lines(found);
            const auto unreachable = fit::Reach(window.get(), where);
            EXPECT_TRUE(unreachable.empty()) << Lines(unreachable);
        }
        window->MainTabs->setCurrentIndex(tabGeometry);
        QApplication::processEvents();
    }

    void CheckDialog(QWidget* d, const std::string& name) {
        d->show();
        QApplication::processEvents();
        Keep(d, "dialog-" + name);
        const auto found = fit::Check(d, "dialog " + name);
        EXPECT_TRUE(found.empty()) << Lines(found);
        d->hide();
    }

    void OpenBracedCofferdam(int width, int height, bool visitsTiedWall = true) {
        // Two props: the tied wall tab says its design uses the top one.
        if (visitsTiedWall)
            script->ExpectMessage(
                "The project has more than one prop level defined.\r"
                "The anchor design is based on the levels and loads from the top prop.");
        Start(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", width, height);
        QApplication::setActiveWindow(window.get());
        ASSERT_EQ(AnalysisWarningLable, "Analysis completed.");
    }
};

TEST_F(WindowFit, EveryTabAt1280x800) {
    OpenBracedCofferdam(1280, 800);
    CheckEveryTab("1280x800");
}

TEST_F(WindowFit, EveryTabAtTheMinimumSize) {
    OpenBracedCofferdam(1280, 800);
    window->resize(window->minimumSize());
    QApplication::processEvents();
    const std::string size =
        std::to_string(window->width()) + "x" + std::to_string(window->height());
    CheckEveryTab(size);
}

// From the minimum size up, in steps a user might leave the window at; the
// window is resized on the first tab, as a user would before going through
// the tabs. The cross section with its list of views, the envelope box and
// the scale control keep room of their own beside the stage table's buttons.
TEST_F(WindowFit, EveryTabAtEverySizeFromTheMinimumUp) {
    const QSize sizes[] = {{551, 433}, {600, 450}, {700, 450}, {800, 600}, {1024, 700}, {1400, 900}};
    // The tied wall tells of its two props at the first visit only: the
    // props stay as they are.
    OpenBracedCofferdam(1280, 800);
    for (const QSize& size : sizes) {
        window->resize(size);
        QApplication::processEvents();
        ASSERT_EQ(window->size(), size);
        CheckEveryTab(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    }
}

TEST_F(WindowFit, EveryDialog) {
    OpenBracedCofferdam(1280, 800, false);
    {
        SoilLev d(window.get());
        CheckDialog(&d, "soil-level");
    }
    {
        FillFrm d(window.get());
        CheckDialog(&d, "fill");
    }
    {
        AFSoil d(window.get());
        for (int view = 0; view < 3; ++view) {
            d.LoadFactoredGrid(view);
            CheckDialog(&d, "factored-view" + std::to_string(view));
        }
    }
    {
        SoilGenFrm d(window.get());
        CheckDialog(&d, "soil-generator");
    }
    {
        AutoFillForm d(window.get());
        CheckDialog(&d, "stage-generator");
    }
    {
        WaterProfileFrm d(window.get());
        CheckDialog(&d, "water-profiles");
    }
    {
        PEditFrm d(window.get());
        CheckDialog(&d, "water-point");
    }
    {
        CustomFrm d(window.get());
        CheckDialog(&d, "custom-sections");
    }
    {
        auto d = MakeStagesFrm(window.get());
        CheckDialog(d.get(), "print-stages");
    }
    {
        auto d = MakeFramesFrm(window.get());
        CheckDialog(d.get(), "print-frames");
    }
    {
        auto d = MakeFrameCheckTable(window.get());
        CheckDialog(d.get(), "frame-check-table");
    }
}

// The list of views names the view the picture shows: on the empty row after
// the last stage the picture is the outline, so the list says "Outline"; the
// choice of bending moments comes back on an analysed stage.
TEST_F(WindowFit, TheViewListNamesTheViewDrawn) {
    OpenBracedCofferdam(1280, 800, false);
    const int last = ProjectHeader.StageCount;
    ASSERT_EQ(Stages[last].Analyse, kTrue);
    window->StageGrid->SetRow(last);
    window->DrawList->setCurrentIndex(4);
    emit window->DrawList->activated(4);
    QApplication::processEvents();
    EXPECT_EQ(window->DrawList->currentText().toStdString(), "Bending Moment");

    window->StageGrid->SetRow(last + 1);
    QApplication::processEvents();
    RedrawSection();
    EXPECT_EQ(window->DrawList->currentText().toStdString(), "Outline");
    EXPECT_EQ(DrawListIndex, 4);

    window->StageGrid->SetRow(last);
    QApplication::processEvents();
    RedrawSection();
    EXPECT_EQ(window->DrawList->currentText().toStdString(), "Bending Moment");
}

// The letters in front of a level in the table of pressures ("m0.50") are
// explained under the table, inside its frame.
TEST_F(WindowFit, TheLevelLettersOfThePressureTableHaveALegend) {
    OpenBracedCofferdam(1280, 800, false);
    window->MainTabs->setCurrentIndex(tabWallAnalysis);
    QApplication::processEvents();
    auto* legend = window->findChild<QLabel*>("MarkerLable");
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isVisible());
    for (const char* meaning : {"t  water-filled tension crack", "w  minimum water pressure", "m  minimum fluid pressure"})
        EXPECT_NE(legend->text().toStdString().find(meaning), std::string::npos) << meaning;
    const QWidget* frame = legend->parentWidget();
    EXPECT_TRUE(QRect(QPoint(0, 0), frame->size()).contains(legend->geometry()));
}

}  // namespace
