// The cross section in the main window: the picture shows the stage, and the
// view list, the "Envelope" box and the scale stepper redraw it.
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

#include "analysis/deflections.h"
#include "analysis/ui/wall_analysis_tab.h"
#include "mainwindow/drawing.h"
#include "mainwindow/ui/tabmodules.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/updown.h"
#include "section_fixture.h"
#include "test_mainwindow_support.h"

namespace {

// Pixels of the picture that are not its background.
int Inked(PictureBox* box) {
    const QImage& img = box->Canvas();
    const QRgb back = box->BackColor().rgb();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != back) ++n;
    return n;
}

TEST_F(MainWindowTest, SectionFollowsTheViewControls) {
    ExpectFirstStartMessages();
    Start();
    ASSERT_EQ(SectionCanvas != nullptr, true);
    // The window starts with every view in its list, the outline chosen.
    ASSERT_EQ(window->DrawList->count(), 7);
    EXPECT_EQ(window->DrawList->itemText(6).toStdString(), "Deflection");
    EXPECT_EQ(window->DrawList->currentIndex(), 0);

    section_fixture::Build();
    AnalyseWall();
    ASSERT_TRUE(IsCurrent(kWallResults));
    StageGridRow = 7;
    CallHook(Ui().RedrawSection);
    QApplication::processEvents();
    EXPECT_EQ(DiagramTitle, "Outline of Pile Wall");
    EXPECT_GT(Inked(window->XSection), 1000);
    SaveScreenshot("mainwindow_section_outline");

    // The analysis refilled the list of views; choosing one draws it with an
    // automatic scale and lets the scale be stepped.
    ASSERT_GE(window->DrawList->count(), 6);
    window->DrawList->setCurrentIndex(1);
    emit window->DrawList->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(DrawListIndex, 1);
    EXPECT_EQ(DiagramTitle, "Gross Pressure Diagram (kN/m2)");
    EXPECT_TRUE(window->ScaleUpDown->isEnabled());
    EXPECT_EQ(AutoScale, kTrue);
    const Single automatic = FullScale;
    SaveScreenshot("mainwindow_section_gross");

    emit window->ScaleUpDown->UpClick();
    EXPECT_EQ(AutoScale, kFalse);
    EXPECT_LT(FullScale, automatic);
    emit window->ScaleUpDown->DownClick();
    EXPECT_FLOAT_EQ(FullScale, automatic);

    window->DrawList->setCurrentIndex(4);
    emit window->DrawList->activated(4);
    window->EnvelopeCheck->setChecked(true);
    EXPECT_EQ(EnvelopeCheckValue, 1);
    EXPECT_EQ(DiagramTitle, "Bending Moment Envelope (kNm/m)");
    window->EnvelopeCheck->setChecked(false);
    EXPECT_EQ(DiagramTitle, "Bending Moment Diagram (kNm/m)");

    window->DrawList->setCurrentIndex(0);
    emit window->DrawList->activated(0);
    EXPECT_FALSE(window->ScaleUpDown->isEnabled());
    EXPECT_EQ(DiagramTitle, "Outline of Pile Wall");
}

// The deflection view draws the stage picked in the Wall Analysis tab's
// results list, as the table beside it does, and says, as the pages do,
// where that stage goes on from the previous stage's shape.
TEST_F(MainWindowTest, TheDeflectionViewFollowsTheResultsListAndSaysWhatItHeld) {
    ExpectFirstStartMessages();
    Start();
    ASSERT_TRUE(SectionCanvas != nullptr);
    section_fixture::Build();
    AnalyseWall();
    ASSERT_TRUE(IsCurrent(kWallResults));
    ASSERT_TRUE(AllDeflectionsDetermined());
    window->MainTabs->setCurrentIndex(tabWallAnalysis);
    QApplication::processEvents();
    window->DrawList->setCurrentIndex(6);
    emit window->DrawList->activated(6);
    QApplication::processEvents();
    FlexGrid* grid = WallAnalysisTab().AnalysisGrid;
    const int n = AnalysedStageCount;
    ASSERT_GE(grid->Rows(), n + 2);
    // The analysis shows its last stage; each other row, then the last again.
    int said = 0;
    for (int r = 1; r <= n; ++r) {
        grid->SetRow(r);
        emit grid->Click();
        QApplication::processEvents();
        EXPECT_EQ(StageGridRow, StageResults[std::size_t(r)].StageNumber) << r;
        EXPECT_EQ(DiagramTitle, "Wall Deflection Diagram (mm)");
        EXPECT_EQ(DiagramNote, DeflectionHeldLine(r)) << r;
        said += !DiagramNote.empty();
    }
    // The project's last stage goes on from the one before at its top and toe.
    EXPECT_GT(said, 0);
    EXPECT_EQ(DiagramNote.rfind("Held where stage ", 0) == 0, !DeflectionHeldLine(n).empty());
    // The envelope has no stage to speak of.
    window->EnvelopeCheck->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(DiagramTitle, "Wall Deflection Envelope (mm)");
    EXPECT_TRUE(DiagramNote.empty());
    window->EnvelopeCheck->setChecked(false);
}

TEST_F(MainWindowTest, ClosingTheWindowLeavesNoPictureBehind) {
    ExpectFirstStartMessages();
    Start();
    EXPECT_NE(SectionCanvas, nullptr);
    window.reset();
    EXPECT_EQ(SectionCanvas, nullptr);
    RedrawSection();  // with no window: only the stages are prepared
}

}  // namespace
