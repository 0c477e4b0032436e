// The Wall Design tab on the main window, offscreen: the check grid and its
// colours, the clamped boxes, the automatic factor, the four wall types and
// their rows, a design that survives saving and reopening, and pictures of
// the tab for each wall type.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include "analysis/projectload.h"
#include "core/test_options_fixture.h"
#include "design/design.h"
#include "model/catalogues.h"
#include "design/designtab.h"
#include "design/ui/wall_design_tab.h"
#include "tiedwall/ui/tied_tab.h"
#include "platform/qt/flexgrid.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

namespace {

using namespace optionsfixture;
constexpr const char* kAmended = "Data outside valid limits and has been amended";

class WallDesignTabTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        LastWallTab = 0;
        ExpectFirstStartMessages();
    }

    // The cantilever of the option tests (largest moment 281.25 kNm/m) opened
    // from the command line, with `design` applied to its design inputs.
    template <class Design>
    void StartCantilever(Design design) {
        const std::string path = home + "/cantilever.ryn";
        MakeCantileverProject();
        design();
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(path);
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
        ASSERT_GT(AnalysedStageCount, 0);
        window->MainTabs->setCurrentIndex(tabWallDesign);
        QApplication::processEvents();
    }
    void StartCantilever() {
        StartCantilever([] {});
    }

    static WallDesignTabControls& C() { return WallDesignTab(); }
    static FlexGrid* Grid() { return C().CheckGrid; }
    static QLineEdit* Box(int n) { return C().InputDesignBox[std::size_t(n)]; }

    // Types `text` into box n as the user would and leaves the box.
    void Type(int n, const QString& text) {
        QLineEdit* box = Box(n);
        ASSERT_TRUE(box->isVisible()) << n;
        uitest::TypeOver(box, text);
        // Leaving the box: the focus goes to the check grid.
        uitest::Leave(Grid());
    }
    // A click on wall type tab 1..4, as the user makes it.
    void ClickWallTab(int tab) {
        emit C().WallTabs->tabBarClicked(tab - 1);
        QApplication::processEvents();
    }
    static std::vector<std::string> GridTexts() {
        std::vector<std::string> out;
        for (int r = 1; r < Grid()->Rows(); ++r)
            for (int c = 0; c < 4; ++c) out.push_back(Grid()->TextMatrix(r, c));
        return out;
    }
};

TEST_F(WallDesignTabTest, MarginsShowTheirColours) {
    StartCantilever();
    DesignCheckCount = 3;
    auto set = [](int i, float sense, float required, float provided) {
        DesignChecks[std::size_t(i)].Description = "Check";
        DesignChecks[std::size_t(i)].Sense = sense;
        DesignChecks[std::size_t(i)].Required = required;
        DesignChecks[std::size_t(i)].Provided = provided;
        DesignChecks[std::size_t(i)].Units = "mm";
    };
    set(1, -1, 3, 3);     // margin 0
    set(2, 1, 90, 100);   // margin -10
    set(3, 1, 100, 95);   // margin 5.3
    ShowCheckGrid();
    ASSERT_EQ(Grid()->Rows(), 4);
    EXPECT_EQ(Grid()->CellBackColor(1, 0), QColor(255, 255, 0));
    EXPECT_EQ(Grid()->CellBackColor(2, 0), QColor(0, 255, 0));
    EXPECT_EQ(Grid()->CellBackColor(3, 0), QColor(255, 0, 0));
    EXPECT_EQ(Grid()->TextMatrix(2, 1), "90");
    EXPECT_EQ(Grid()->TextMatrix(2, 2), "100");
}

TEST_F(WallDesignTabTest, SpacingOutsideItsLimitsIsAmended) {
    StartCantilever([] { DesignInput.WallType = 1; });
    ASSERT_TRUE(C().DetailFrame[1]->isVisible());
    ASSERT_FLOAT_EQ(DesignInput.PileDiameter, 600);
    // The spacing lies between the diameter and three times it.
    script->ExpectMessage(kAmended);
    const int beeps = script->Beeps();
    Type(1, "500");
    EXPECT_FLOAT_EQ(DesignInput.PileSpacing, 600);
    EXPECT_EQ(Box(1)->text().toStdString(), "600");
    EXPECT_GT(script->Beeps(), beeps);
    EXPECT_EQ(DataModified, kTrue);
    script->ExpectMessage(kAmended);
    Type(1, "2000");
    EXPECT_FLOAT_EQ(DesignInput.PileSpacing, 1800);
    Type(1, "900");
    EXPECT_FLOAT_EQ(DesignInput.PileSpacing, 900);
    // A count is a whole number: 8.6 bars are 9.
    Type(4, "8.6");
    EXPECT_FLOAT_EQ(DesignInput.PileBarCount, 9);
    EXPECT_EQ(Box(4)->text().toStdString(), "9");
    EXPECT_TRUE(script->Unmet().empty());
}

TEST_F(WallDesignTabTest, AutomaticFactorDisablesItsBox) {
    // Unfactored analysis: 1.4 for a European bored pile, 1.0 for a UK sheet pile.
    StartCantilever([] {
        DesignInput.WallType = 1;
        DesignInput.DesignCode = 1;
        DesignInput.AutoWallForceFactor = kTrue;
        DesignInput.WallForceFactor = 2;
    });
    EXPECT_FALSE(Box(26)->isEnabled());
    EXPECT_EQ(Box(26)->text().toStdString(), "1.40");
    EXPECT_TRUE(C().PFLoadAutoCheck->isChecked());
    ClickWallTab(1);
    C().DesignCodeOpt[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(DesignInput.DesignCode, 0);
    EXPECT_EQ(Box(26)->text().toStdString(), "1.00");
    // Clearing the tick frees the box and keeps the factor.
    C().PFLoadAutoCheck->click();
    QApplication::processEvents();
    EXPECT_EQ(DesignInput.AutoWallForceFactor, kFalse);
    EXPECT_TRUE(Box(26)->isEnabled());
    EXPECT_EQ(Box(26)->text().toStdString(), "1.00");
    script->ExpectMessage(kAmended);
    Type(26, "0.3");
    EXPECT_FLOAT_EQ(DesignInput.WallForceFactor, 0.5f);
    Type(26, "1.234");
    EXPECT_FLOAT_EQ(DesignInput.WallForceFactor, 1.23f);
    EXPECT_EQ(Box(26)->text().toStdString(), "1.23");
    Type(26, "1.015");  // 101.5 hundredths as typed: the even 102
    EXPECT_FLOAT_EQ(DesignInput.WallForceFactor, 1.02f);
}

TEST_F(WallDesignTabTest, EachWallTypeShowsItsRows) {
    StartCantilever([] {
        DesignInput.SheetPileName = "AU 14";
        DesignInput.SheetPileIndex = 1;
        DesignInput.KingPileName = "UBP 305 x 305 x 95";
        DesignInput.KingPileIndex = 50;
    });
    struct Case {
        int tab, code, rows;
        const char* first;
    } cases[] = {
        {1, 1, 6, "Section Class. EC3 Part 5, cl 5.2"},
        {2, 1, 10, "Bending resistance, EC2 plane strain model"},
        {3, 1, 8, "Bending resistance. EC2"},
        {4, 1, 6, "Section Class. EC3 Section 5.5"},
        {4, 0, 5, "Bending resistance. Permissible stress = Yield / 1.55"},
        {3, 0, 6, "Bending resistance. BS8110"},
        {2, 0, 7, "Bending resistance. BS8110 plane strain analysis"},
        {1, 0, 5, "Permissible Bending stress"},
    };
    for (const Case& c : cases) {
        ClickWallTab(c.tab);
        C().DesignCodeOpt[std::size_t(c.code)]->click();
        QApplication::processEvents();
        EXPECT_EQ(DesignInput.WallType, c.tab - 1);
        EXPECT_EQ(C().WallTabs->currentIndex(), c.tab - 1);
        for (int f = 0; f < 4; ++f) EXPECT_EQ(C().DetailFrame[std::size_t(f)]->isVisible(), f == c.tab - 1) << c.tab;
        EXPECT_EQ(Grid()->Rows(), c.rows + 1) << c.tab << " " << c.code;
        EXPECT_EQ(Grid()->TextMatrix(1, 0), c.first);
    }
    // The AU 14 section to EC3: class 3 against the limit 3, yellow.
    ClickWallTab(1);
    C().DesignCodeOpt[1]->click();
    QApplication::processEvents();
    EXPECT_EQ(Grid()->TextMatrix(1, 2), "3");
    EXPECT_EQ(Grid()->CellBackColor(1, 0), QColor(255, 255, 0));
    // Steel grade only for steel walls; concrete values only for concrete.
    EXPECT_TRUE(Box(18)->isEnabled());
    EXPECT_FALSE(Box(19)->isEnabled());
    EXPECT_FALSE(C().TimberGradeList->isEnabled());
    ClickWallTab(4);
    EXPECT_TRUE(C().TimberGradeList->isEnabled());
    EXPECT_FALSE(Box(16)->isVisible());
    C().LaggingList->setCurrentIndex(1);
    emit C().LaggingList->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(DesignInput.LaggingType, 1);
    EXPECT_TRUE(Box(16)->isVisible());
    EXPECT_TRUE(Box(19)->isEnabled());
    EXPECT_FALSE(C().TimberGradeList->isEnabled());
}

TEST_F(WallDesignTabTest, TheLoaderSelectsWithoutRunningHandlers) {
    StartCantilever([] { DesignInput.WallType = 2; });
    // The loader put the tab bar on tab 3 without a click: nothing re-ran.
    EXPECT_EQ(LastWallTab, 0);
    EXPECT_EQ(C().WallTabs->currentIndex(), 2);
    EXPECT_EQ(DataModified, kFalse);
    // A user's click on the tab already shown re-runs the analysis once;
    // again on the same tab it does not, and neither marks the project modified.
    ClickWallTab(3);
    EXPECT_EQ(LastWallTab, 3);
    MarkResultsComputed(kWallResults);
    ClickWallTab(3);
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_EQ(DataModified, kFalse);
}

// A UK diaphragm wall shows six checks, the link legs' spacing last. The
// default panel (d = 800 - 75 - 16 - 12.5 = 696.5 mm) with legs 700 mm apart
// along the wall breaks the limit of d: that row is red, and the note under
// the grid says the links carry nothing.
TEST_F(WallDesignTabTest, UkDiaphragmGridShowsTheLinkLegSpacingRows) {
    StartCantilever([] {
        DesignInput.WallType = 2;
        DesignInput.DesignCode = 0;
        DesignInput.PanelLinkHorzSpacing = 700;
    });
    ASSERT_EQ(Grid()->Rows(), 7);
    EXPECT_EQ(Grid()->TextMatrix(5, 0), "Link leg vert. spc. BS8110 3.4.5.5, 0.75d");
    EXPECT_EQ(Grid()->TextMatrix(6, 0), "Link leg horz. spc. BS8110 3.4.5.5, d");
    EXPECT_EQ(Grid()->TextMatrix(6, 2), "700");
    EXPECT_EQ(Grid()->TextMatrix(6, 3), "mm");
    EXPECT_EQ(Grid()->CellBackColor(6, 0), QColor(255, 0, 0));
    EXPECT_NE(Grid()->CellBackColor(5, 0), QColor(255, 0, 0));
    EXPECT_NE(C().DesignMessageLable->text().toStdString().find("further apart than BS 8110 allows"),
              std::string::npos);
}

TEST_F(WallDesignTabTest, PickingASheetPileTakesItsNameAndYield) {
    StartCantilever();
    ASSERT_GT(C().WallSSPList->count(), 3);
    QListWidgetItem* item = C().WallSSPList->item(2);
    emit C().WallSSPList->itemClicked(item);
    QApplication::processEvents();
    EXPECT_EQ(DesignInput.SheetPileIndex, 3);
    EXPECT_EQ(DesignInput.SheetPileName.trimmed(), SheetPiles[3].Reference.trimmed());
    EXPECT_FLOAT_EQ(DesignInput.SteelYield, SheetPiles[3].DefaultYield);
    EXPECT_EQ(Box(18)->text().toStdString(), std::to_string(static_cast<int>(SheetPiles[3].DefaultYield)));
    EXPECT_EQ(C().WallSSPList->currentRow(), 2);
}

// Picking a sheet pile section replaces the steel grade with the section's
// own yield without asking: the message line says what it was and what it
// is now, and says nothing once the grade is the user's again or the pick
// changed nothing.
TEST_F(WallDesignTabTest, PickingASheetPileSaysWhenItChangesTheSteelGrade) {
    StartCantilever([] {
        DesignInput.SteelYield = 355;
        DesignInput.SheetPileIndex = 1;
    });
    QLabel* line = C().DesignMessageLable;
    EXPECT_EQ(line->text().toStdString().find("Steel grade"), std::string::npos);
    QListWidget* list = C().WallSSPList;
    emit list->itemClicked(list->item(4));  // AU 23, 270 N/mm2
    QApplication::processEvents();
    ASSERT_FLOAT_EQ(DesignInput.SteelYield, 270);
    EXPECT_EQ(Box(18)->text().toStdString(), "270");
    const std::string said = line->text().toStdString();
    EXPECT_EQ(said.rfind("Steel grade changed from 355 to 270 N/mm2, the yield stress of AU 23", 0), 0u) << said;
    EXPECT_NE(said.find("\"Structural steel grade\""), std::string::npos) << said;

    // Typing the grade back: the line no longer says it was changed.
    Type(18, "355");
    ASSERT_FLOAT_EQ(DesignInput.SteelYield, 355);
    EXPECT_EQ(line->text().toStdString().find("Steel grade"), std::string::npos) << line->text().toStdString();

    // A pick whose section has the grade already in use says nothing.
    Type(18, "270");
    emit list->itemClicked(list->item(0));  // AU 14, 270 N/mm2
    QApplication::processEvents();
    EXPECT_EQ(DesignInput.SheetPileIndex, 1);
    EXPECT_EQ(line->text().toStdString().find("Steel grade"), std::string::npos) << line->text().toStdString();
}

// Sections that cannot be used as they stand are marked in both sheet pile
// lists, with the reason as the item's tip; the sound ones are not.
TEST_F(WallDesignTabTest, SheetPileListsMarkSectionsThatCannotBeUsed) {
    StartCantilever();
    QListWidget* wall = C().WallSSPList;
    QComboBox* anchor = TiedWallTab().TiedSSPList;
    ASSERT_EQ(wall->count(), SheetPileCount);
    struct Case {
        int item;
        const char* text;
        bool marked;
    } cases[] = {
        {0, "AU 14            (103.8Kg/m2)", false},
        {1, "AU 16 *          (115.0Kg/m2)", true},
        {2, "AU 18 *          (118.0Kg/m2)", true},
        {4, "AU 23            (136.1Kg/m2)", false},
        {187, "SP-4W *          (177.0Kg/m2)", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wall->item(c.item)->text().toStdString(), c.text);
        EXPECT_EQ(anchor->itemText(c.item).toStdString(), c.text);
        EXPECT_EQ(wall->item(c.item)->toolTip().isEmpty(), !c.marked) << c.text;
        EXPECT_EQ(anchor->itemData(c.item, Qt::ToolTipRole).toString().isEmpty(), !c.marked) << c.text;
    }
    EXPECT_NE(wall->item(1)->toolTip().toStdString().find("no value is known for its flat of pan"), std::string::npos);
    EXPECT_NE(wall->item(187)->toolTip().toStdString().find("would need 230.4 cm2/m"), std::string::npos);
    // The mark is explained beside the list.
    EXPECT_NE(C().SSPMarkLabel->text().toStdString().find("marked *"), std::string::npos);
    // Choosing a marked section still works, and the design says why it stops.
    emit wall->itemClicked(wall->item(1));
    QApplication::processEvents();
    EXPECT_EQ(DesignInput.SheetPileIndex, 2);
}

// In a window of 700 x 450 the sheet pile list is narrower than its texts:
// the mark of a section that cannot be used, and the caption that explains
// it, are in sight without scrolling anything sideways.
TEST_F(WallDesignTabTest, MarksAndTheirCaptionAreSeenInASmallWindow) {
    StartCantilever([] { DesignInput.SheetPileName = "AU 14"; });
    window->resize(700, 450);
    QApplication::processEvents();
    ClickWallTab(1);
    QListWidget* list = C().WallSSPList;
    list->scrollToTop();
    QApplication::processEvents();
    SaveScreenshot("wall_design_sheet_pile_700x450");
    // The list's texts are wider than it is: the weight of each entry is cut off.
    const QFontMetrics fm(list->font());
    const QString au16 = list->item(1)->text();
    ASSERT_TRUE(au16.startsWith("AU 16 *"));
    EXPECT_GT(fm.horizontalAdvance(au16), list->viewport()->width());
    // The mark of AU 16 lies inside the list's viewport, not past its edge.
    const QRect row = list->visualItemRect(list->item(1));
    const int markEnd = row.left() + fm.horizontalAdvance(au16.left(7)) + 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    EXPECT_LE(markEnd, list->viewport()->width());
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
    // The caption is shown whole inside the part of the tab that shows.
    QLabel* caption = C().SSPMarkLabel;
    ASSERT_TRUE(caption->isVisible());
    QWidget* page = window->Page(tabWallDesign);
    QWidget* port = page->parentWidget();
    const QRect shown(caption->mapTo(port, QPoint(0, 0)), caption->size());
    EXPECT_TRUE(port->rect().contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                              << shown.height() << " in " << port->width() << "x" << port->height();
    EXPECT_GE(caption->height(), caption->heightForWidth(caption->width()));
}

TEST_F(WallDesignTabTest, SavedDesignReopensWithTheSameChecks) {
    StartCantilever([] { DesignInput.WallType = 1; });
    Type(0, "750");
    Type(1, "900");
    Type(3, "32");
    Type(4, "10");
    C().DesignCodeOpt[0]->click();
    QApplication::processEvents();
    const std::vector<std::string> before = GridTexts();
    ASSERT_EQ(before.size(), 7u * 4);
    const std::string path = home + "/designed.ryn";
    ProjectPath = path;
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::NewProject);
    ProjectPath = path;
    ASSERT_TRUE(ReadProjectFile());
    window->MainTabs->setCurrentIndex(tabWallDesign);
    RefreshCurrentTab();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(DesignInput.PileDiameter, 750);
    EXPECT_EQ(GridTexts(), before);
    EXPECT_EQ(Box(3)->text().toStdString(), "32");
}

TEST_F(WallDesignTabTest, PicturesOfTheFourWallTypes) {
    StartCantilever([] {
        DesignInput.SheetPileName = "AU 14";
        DesignInput.KingPileName = "UBP 305 x 305 x 95";
        DesignInput.KingPileIndex = 50;
    });
    const char* names[] = {"wall_design_sheet_pile", "wall_design_bored_pile", "wall_design_diaphragm",
                           "wall_design_king_pile"};
    for (int tab = 1; tab <= 4; ++tab) {
        ClickWallTab(tab);
        EXPECT_GT(Grid()->Rows(), 1) << tab;
        // Every control of the frame shown lies inside the tab page.
        QWidget* page = window->Page(tabWallDesign);
        for (QWidget* w : C().DetailFrame[std::size_t(tab - 1)]->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
            EXPECT_TRUE(page->rect().contains(r)) << tab << " " << w->objectName().toStdString();
        }
        SaveScreenshot(names[tab - 1]);
    }
}

}  // namespace
