// The Tied Wall tab in the main window, offscreen: a propped wall opened
// from the command line, the tab shown, its boxes and grid, an entry and a
// choice that redesign, and pictures of the cross section and the plan kept
// under build/screenshots/ for people to look at.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>

#include "model/catalogues.h"
#include "model/format.h"
#include "mainwindow/filemenu.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/picturebox.h"
#include "test_mainwindow_support.h"
#include "slipcircle/slipcircle.h"
#include "tiedwall/tiedchecks.h"
#include "tiedwall/tiedtab_rules.h"
#include "tiedwall/tiedwall.h"
#include "tiedwall/ui/tied_tab.h"
#include "user_input.h"

namespace {

class TiedWallTabTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        TieDrawOption = 0;
        ShowSlipCircle = kFalse;
    }
    void TearDown() override {
        TieDrawOption = 0;
        ShowSlipCircle = kFalse;
        MainWindowTest::TearDown();
    }
    // A 12 m wall in sand propped at -0.5 and dug to -3, its anchor a
    // discrete sheet pile wall: opened from the command line on the tab.
    void StartOnTheTab(int width = 1280, int height = 900) {
        const std::string path = home + "/tied.ryn";
        MakeProject(1);
        DesignInput.WallType = 0;
        TiedWallInputRecord& t = TiedWallInput;
        t.AnchorType = 1;
        t.ContinuousAnchor = kFalse;
        t.TiesPerBlock = 3;
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(path, width, height);
        QApplication::setActiveWindow(window.get());
        ASSERT_GT(AnalysedStageCount, 0) << AnalysisWarningLable;
        // The design fits whole anchor piles to the block and says so.
        script->ExpectMessage("The anchor wall plan length will be modified");
        window->MainTabs->setCurrentIndex(tabTiedWall);
        QApplication::processEvents();
        ASSERT_EQ(window->MainTabs->currentIndex(), tabTiedWall);
    }
    QLineEdit* Box(int n) { return TiedWallTab().InputTieBox[std::size_t(n)]; }
    void Type(int n, const QString& text) {
        uitest::TypeOver(Box(n), text);
        uitest::Leave(TiedWallTab().TiedCheckGrid);
    }
    // Pixels of the picture that are not its background.
    int Ink() const {
        const QImage& img = window->GenPic->Canvas();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255)) ++n;
        return n;
    }
};

TEST_F(TiedWallTabTest, ShowsTheDesignAndItsChecks) {
    StartOnTheTab();
    const TiedWallTabControls& c = TiedWallTab();
    EXPECT_TRUE(window->GenPic->isVisible());
    EXPECT_EQ(c.TiedWallLable[0]->text().toStdString(), FormatNumber(Props[1].BasicLoad, "#####0.0"));
    EXPECT_EQ(c.TiedWallLable[1]->text().toStdString(), FormatNumber(TieDesignLoad, "#####0.0"));
    EXPECT_NEAR(TieDesignLoad, 1.15 * Props[1].BasicLoad, 1e-3);
    // Horizontal ties follow the prop: -0.50, not open to entry.
    EXPECT_EQ(Box(13)->text().toStdString(), "-0.50");
    EXPECT_FALSE(Box(13)->isEnabled());
    EXPECT_EQ(Box(4)->text().toStdString(), "20.0");
    EXPECT_EQ(Box(1)->text().toStdString(), "1.15");
    EXPECT_TRUE(Box(14)->isEnabled());
    EXPECT_EQ(c.AnchorTabs->currentIndex(), 1);
    EXPECT_TRUE(c.AnchorContOption[1]->isChecked());
    EXPECT_EQ(c.TieList->currentText().toStdString(), "Arcelor M56 Plain Bar");
    // Ten rows on a discrete sheet pile anchor at a sheet pile wall.
    ASSERT_EQ(TiedCheckCount, 10);
    ASSERT_EQ(c.TiedCheckGrid->Rows(), 11);
    const auto rows = TiedCheckGridRows();
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(c.TiedCheckGrid->TextMatrix(i, 0), rows[std::size_t(i - 1)].Description);
        EXPECT_EQ(c.TiedCheckGrid->TextMatrix(i, 2), rows[std::size_t(i - 1)].Provided);
        const Rgb col = rows[std::size_t(i - 1)].Colour;
        EXPECT_EQ(c.TiedCheckGrid->CellBackColor(i, 0), QColor(col.R, col.G, col.B)) << i;
    }
    EXPECT_GT(Ink(), 2000);
    SaveScreenshot("tiedwall_tab_section");
    window->GenPic->Canvas().save(QString(TARQ_BUILD_DIR) + "/screenshots/tiedwall_section.png");

    // Ticking the slip circle runs the search once for the slip stage and
    // draws its critical circle; the project is not changed.
    const int before = Ink();
    DataModified = kFalse;
    ASSERT_TRUE(IsOutOfDate(kSlipResults));
    c.ShowSlipCheck->click();
    QApplication::processEvents();
    EXPECT_TRUE(IsCurrent(kSlipResults));
    EXPECT_GT(CriticalSlip, 0);
    EXPECT_GT(Ink(), before);
    EXPECT_EQ(DataModified, kFalse);
    window->GenPic->Canvas().save(QString(TARQ_BUILD_DIR) + "/screenshots/tiedwall_section_slip.png");
}

TEST_F(TiedWallTabTest, AnEntryAndAChoiceRedesign) {
    StartOnTheTab();
    const TiedWallTabControls& c = TiedWallTab();
    const Single before = AnchorPlanLength;
    Type(4, "30");
    EXPECT_EQ(TiedWallInput.AnchorDistance, 30);
    EXPECT_EQ(Box(4)->text().toStdString(), "30.0");
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_TRUE(IsCurrent(kTiedResults));  // the refresh designed again
    // Continuous: the anchor's plan length is a metre, the block boxes closed.
    c.AnchorContOption[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(TiedWallInput.ContinuousAnchor, kTrue);
    EXPECT_EQ(AnchorPlanLength, 1);
    EXPECT_NE(before, 1);
    EXPECT_FALSE(Box(14)->isEnabled());
    EXPECT_EQ(c.TiedCheckGrid->Rows(), TiedCheckCount + 1);
    // A value below a box's limit is amended with the message.
    script->ExpectMessage("Data outside valid limits and has been amended");
    Type(4, "1");
    EXPECT_EQ(TiedWallInput.AnchorDistance, 2);
    EXPECT_EQ(Box(4)->text().toStdString(), "2.0");
}

TEST_F(TiedWallTabTest, ThePlanOfEachAnchor) {
    StartOnTheTab();
    const TiedWallTabControls& c = TiedWallTab();
    c.TieDrawOpt[1]->click();
    QApplication::processEvents();
    EXPECT_EQ(TieDrawOption, 1);
    EXPECT_GT(Ink(), 2000);
    window->GenPic->Canvas().save(QString(TARQ_BUILD_DIR) + "/screenshots/tiedwall_plan_sheetpiles.png");
    c.AnchorTabs->setCurrentIndex(2);  // piled beam
    QApplication::processEvents();
    EXPECT_EQ(TiedWallInput.AnchorType, 2);
    EXPECT_GT(Ink(), 2000);
    window->GenPic->Canvas().save(QString(TARQ_BUILD_DIR) + "/screenshots/tiedwall_plan_piledbeam.png");
    SaveScreenshot("tiedwall_tab_plan");
    c.TieDrawOpt[0]->click();
    QApplication::processEvents();
    window->GenPic->Canvas().save(QString(TARQ_BUILD_DIR) + "/screenshots/tiedwall_section_piledbeam.png");
    c.AnchorTabs->setCurrentIndex(0);  // concrete block
    QApplication::processEvents();
    window->GenPic->Canvas().save(QString(TARQ_BUILD_DIR) + "/screenshots/tiedwall_section_block.png");
    c.TieDrawOpt[1]->click();
    QApplication::processEvents();
    window->GenPic->Canvas().save(QString(TARQ_BUILD_DIR) + "/screenshots/tiedwall_plan_block.png");
}

// An anchor close behind the wall stands in its active wedge: the tab warns
// under the check grid and keeps the rows. In sand of phi 32 the wall's
// active plane rises from its toe at -12 and reaches 12 / tan 61 = 6.65 m
// from it at the ground; the anchor sheet piles (top 0, tie -0.5, bottom
// -0.75) have a passive wedge 0.75 / tan 29 = 1.35 m wide: at 2 m they cut
// each other, at 20 m not.
TEST_F(TiedWallTabTest, AnAnchorInTheActiveWedgeIsWarnedOfUnderTheGrid) {
    StartOnTheTab();
    const TiedWallTabControls& c = TiedWallTab();
    EXPECT_TRUE(c.TiedWarningLabel->isHidden());
    const int rows = c.TiedCheckGrid->Rows();
    Type(4, "2");
    ASSERT_EQ(TiedWallDesign.Warnings.size(), 1u);
    EXPECT_FALSE(c.TiedWarningLabel->isHidden());
    EXPECT_EQ(c.TiedWarningLabel->text().toStdString(), TiedWallDesign.Warnings[0]);
    EXPECT_NE(TiedWallDesign.Warnings[0].find("the active wedge is 6.65 m wide and the passive wedge 1.35 m"),
              std::string::npos)
        << TiedWallDesign.Warnings[0];
    EXPECT_EQ(c.TiedCheckGrid->Rows(), rows);
    SaveScreenshot("tiedwall_tab_wedge_warning");
    Type(4, "20");
    EXPECT_TRUE(TiedWallDesign.Warnings.empty());
    EXPECT_TRUE(c.TiedWarningLabel->isHidden());
    EXPECT_EQ(c.TiedWarningLabel->text().toStdString(), "");
}

// Box 15 with ties at 0.3 m and one tie a block on a concrete block: its
// limits cross (1 up, 0.2 down), so 0.5 is raised and then lowered, with the
// message twice. Spacing by module on a sheet pile wall of 600 mm piles at 2
// modules a tie gives 2.40 m. Both redesign and redraw at once. The closer
// ties and then the single tie cut the blocks to the wall their ties serve
// (3 x 0.3 - 0.1 = 0.8 m, then 0.3 - 0.1 = 0.2 m), each time with a word.
TEST_F(TiedWallTabTest, TheLengthBoxAndTheModuleSpacing) {
    StartOnTheTab();
    const TiedWallTabControls& c = TiedWallTab();
    c.AnchorTabs->setCurrentIndex(0);
    QApplication::processEvents();
    c.TieSpcOption[0]->click();
    QApplication::processEvents();
    script->ExpectMessage("The anchor plan length will be modified from 6.75 m to 0.80 m to suit the ties");
    Type(12, "0.3");
    script->ExpectMessage("The anchor plan length will be modified from 0.80 m to 0.20 m to suit the ties: 1 tie at "
                          "0.30 m serves 0.30 m of wall");
    Type(14, "1");
    ASSERT_EQ(TiedWallInput.TiesPerBlock, 1);
    script->ExpectMessage("Data outside valid limits and has been amended");
    script->ExpectMessage("Data outside valid limits and has been amended");
    Type(15, "0.5");
    EXPECT_FLOAT_EQ(TiedWallInput.BlockLength, 0.2f);
    EXPECT_EQ(Box(15)->text().toStdString(), "0.20");
    EXPECT_FLOAT_EQ(AnchorPlanLength, 0.2f);

    // By module: 2 modules of a pair of the wall's piles.
    const SheetPileSection& pile = SheetPiles[std::size_t(DesignInput.SheetPileIndex)];
    c.TieSpcOption[1]->click();
    QApplication::processEvents();
    const double expected = std::nearbyint(2 * pile.WidthOfSingle * 2 / 1000 * 100) / 100;
    EXPECT_NEAR(TiedWallInput.TieSpacing, expected, 1e-6);
    EXPECT_EQ(Box(12)->text().toStdString(), FormatNumber(expected, "#####0.00"));
    EXPECT_FALSE(Box(12)->isEnabled());
    EXPECT_TRUE(c.TieSpcList->isEnabled());
    EXPECT_TRUE(IsCurrent(kTiedResults));
}

// What the tab shows comes back with the project: saved, a new project,
// then opened again.
TEST_F(TiedWallTabTest, SavedAndReopenedShowsTheSameTab) {
    StartOnTheTab();
    const TiedWallTabControls& c = TiedWallTab();
    c.TiedFrictionCheck->click();
    QApplication::processEvents();
    Type(3, "22.5");
    c.TiedFactorOpt[0]->click();
    QApplication::processEvents();
    std::vector<std::string> shown;
    for (QLineEdit* b : c.InputTieBox) shown.push_back(b->text().toStdString());
    const int rows = c.TiedCheckGrid->Rows();
    ASSERT_TRUE(SaveCurrentProject());
    const std::string path = ProjectPath;

    FileNewClick();
    QApplication::processEvents();
    EXPECT_EQ(TiedWallInput.AnchorFriction, kFalse);
    OpenCommandLine(path);
    QApplication::processEvents();
    window->MainTabs->setCurrentIndex(tabTiedWall);
    QApplication::processEvents();
    ASSERT_EQ(window->MainTabs->currentIndex(), tabTiedWall);
    EXPECT_TRUE(c.TiedFrictionCheck->isChecked());
    EXPECT_TRUE(c.TiedFactorOpt[0]->isChecked());
    for (int b = 0; b < 25; ++b) EXPECT_EQ(c.InputTieBox[std::size_t(b)]->text().toStdString(), shown[std::size_t(b)]) << b;
    EXPECT_EQ(c.TiedCheckGrid->Rows(), rows);
}

}  // namespace
