// The cross section in the main window: the picture shows the stage, and the
// view list, the "Envelope" box and the scale stepper redraw it.
#include <QCheckBox>
#include <QComboBox>

#include "mainwindow/drawing.h"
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

TEST_F(MainWindowTest, ClosingTheWindowLeavesNoPictureBehind) {
    ExpectFirstStartMessages();
    Start();
    EXPECT_NE(SectionCanvas, nullptr);
    window.reset();
    EXPECT_EQ(SectionCanvas, nullptr);
    RedrawSection();  // with no window: only the stages are prepared
}

}  // namespace
