// The soils library and the soil generator driven through the window: the
// "Soils Library" button's two arrangements, copying soils both ways,
// "Delete soil" on either grid, the generator dialog with its lists, boxes
// and labels, and pictures of both for people to look at.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "input/factoredsoils.h"
#include "input/soilgenerator.h"
#include "input/soilsgrid.h"
#include "input/ui/geometry_tab.h"
#include "input/ui/soilgenerator_dialog.h"
#include "input/ui/soils_dialogs.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "platform/qt/twips.h"
#include "test_mainwindow_support.h"

namespace {

using platform::Answer;

class SoilsLibraryWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        SoilsGridView = sgvBoth;
        Start({}, 1400, 1000);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        c = &GeometryTab();
    }
    void TearDown() override {
        modal::Driver() = nullptr;
        script->onMessage = nullptr;
        SoilsGridView = sgvBoth;
        MainWindowTest::TearDown();
    }
    // Three strata from 0, -3 and -8, shown in the tab.
    void ThreeStrata() {
        const char* names[] = {"Made ground", "Soft clay", "Dense gravel"};
        const Single tops[] = {0, -3, -8};
        for (int k = 1; k <= 3; ++k) {
            SoilRecord& s = Soils[static_cast<std::size_t>(k)];
            SetNewSoilDefaults(s);
            s.Description = names[k - 1];
            s.TopLevel = tops[k - 1];
            s.ActivePhi = s.PassivePhi = 20.0f + 5 * k;
            s.ActiveCohesion = s.PassiveCohesion = 12.0f / k;
            s.BulkDensity = 17.0f + k;
        }
        ProjectHeader.SoilCount = 3;
        DataModified = kFalse;
        RefreshCurrentTab();
        QApplication::processEvents();
    }
    void Focus(FlexGrid* g, int row) {
        g->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        g->SetRow(row);
    }
    // Answers the level prompt with `level`.
    static bool AnswerLevel(QDialog& d, const std::string& level) {
        auto* p = dynamic_cast<SoilLev*>(&d);
        if (!p) return false;
        p->LevelBox->setText(QString::fromStdString(level));
        p->OKBtn->click();
        return true;
    }
    static std::string Text(QLabel* l) { return l->text().toStdString(); }
    void ShotOfDialog(QWidget& d, const std::string& name) {
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots";
        std::filesystem::create_directories(dir);
        d.grab().save(QString::fromStdString(dir + "/" + name + ".png"));
    }

    GeometryTabControls* c = nullptr;
};

TEST_F(SoilsLibraryWindowTest, TheLibraryButtonSwitchesBetweenTheTwoArrangements) {
    FlexGrid* soils = c->SoilsGrid;
    ASSERT_NE(c->LibraryBtn, nullptr);
    EXPECT_EQ(c->LibraryBtn->text().toStdString(), "Soils Library");
    EXPECT_EQ(c->SoilsGenBtn->text().toStdString(), "Soils Generator");
    EXPECT_EQ(c->SoilsDeleteBtn->text().toStdString(), "Delete soil");
    // Closed at start-up: the tall soils grid, the four buttons in a row under it.
    EXPECT_NEAR(soils->height(), TwipsToPixels(4480), 1);
    EXPECT_TRUE(c->LibraryGrid->isHidden());
    EXPECT_TRUE(c->SoilToLibraryBtn->isHidden());
    EXPECT_TRUE(c->SoilToProjectBtn->isHidden());
    const int closedTop = c->LibraryBtn->y();
    for (QPushButton* b : {c->SoilsGenBtn, c->SoilsInsertBtn, c->SoilsDeleteBtn}) EXPECT_EQ(b->y(), closedTop);
    EXPECT_GT(closedTop, soils->y() + soils->height());

    // Open: a shorter grid, the buttons 1800 twips higher, the library below.
    c->LibraryBtn->click();
    QApplication::processEvents();
    EXPECT_NEAR(soils->height(), TwipsToPixels(2685), 1);
    for (QPushButton* b : {c->SoilsGenBtn, c->SoilsInsertBtn, c->SoilsDeleteBtn, c->LibraryBtn})
        EXPECT_NEAR(b->y(), closedTop - TwipsToPixels(1800), 1);
    EXPECT_FALSE(c->LibraryGrid->isHidden());
    EXPECT_FALSE(c->SoilToLibraryBtn->isHidden());
    EXPECT_FALSE(c->SoilToProjectBtn->isHidden());
    EXPECT_GT(c->LibraryGrid->y(), c->LibraryBtn->y() + c->LibraryBtn->height() - 1);
    // The library has the focus: nothing to copy to the project from an empty library.
    EXPECT_TRUE(c->LibraryGrid->hasFocus());
    EXPECT_EQ(SoilsGridFocus, 2);
    EXPECT_FALSE(c->SoilToProjectBtn->isEnabled());
    EXPECT_FALSE(c->SoilToLibraryBtn->isEnabled());

    c->LibraryBtn->click();
    QApplication::processEvents();
    EXPECT_NEAR(soils->height(), TwipsToPixels(4480), 1);
    EXPECT_EQ(c->LibraryBtn->y(), closedTop);
    EXPECT_TRUE(c->LibraryGrid->isHidden());
    EXPECT_TRUE(c->SoilToProjectBtn->isHidden());
    EXPECT_TRUE(soils->hasFocus());
    EXPECT_EQ(SoilsGridFocus, 1);
}

TEST_F(SoilsLibraryWindowTest, SoilsAreCopiedBothWaysAndTheLibraryIsSavedOnClose) {
    ThreeStrata();
    c->LibraryBtn->click();
    QApplication::processEvents();
    // Rows 3 and 4 of the both-sides view are the soft clay.
    Focus(c->SoilsGrid, 4);
    EXPECT_TRUE(c->SoilToLibraryBtn->isEnabled());
    EXPECT_FALSE(c->SoilToProjectBtn->isEnabled());
    c->SoilToLibraryBtn->click();
    Focus(c->SoilsGrid, 5);
    c->SoilToLibraryBtn->click();
    QApplication::processEvents();
    FlexGrid* lib = c->LibraryGrid;
    ASSERT_EQ(lib->Rows(), 3);
    // Sorted: the gravel (passive phi 35) before the clay (30).
    EXPECT_EQ(lib->TextMatrix(1, 0), "Dense gravel");
    EXPECT_EQ(lib->TextMatrix(2, 0), "Soft clay");
    EXPECT_EQ(lib->TextMatrix(2, 1), "19.0");
    EXPECT_EQ(lib->TextMatrix(2, 5), "6");
    EXPECT_EQ(lib->TextMatrix(2, 11), "30");
    EXPECT_EQ(lib->TextMatrix(2, 13), "C");
    EXPECT_EQ(LibraryModified, kTrue);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_TRUE(c->SoilsGrid->hasFocus());

    // The gravel copied back into the project at -1.5: between the first two.
    Focus(lib, 1);
    EXPECT_TRUE(c->SoilToProjectBtn->isEnabled());
    modal::Driver() = [](QDialog& d) { EXPECT_TRUE(AnswerLevel(d, "-1.5")); };
    c->SoilToProjectBtn->click();
    QApplication::processEvents();
    ASSERT_EQ(ProjectHeader.SoilCount, 4);
    EXPECT_EQ(Soils[2].Description.trimmed(), "Dense gravel");
    EXPECT_FLOAT_EQ(Soils[2].TopLevel, -1.5f);
    EXPECT_EQ(c->SoilsGrid->TextMatrix(3, 0), "-1.50");
    EXPECT_EQ(c->SoilsGrid->TextMatrix(3, 1).substr(0, 12), "Dense gravel");
    EXPECT_EQ(DataModified, kTrue);
    SaveScreenshot("soils-library");

    // The library is written when the window closes, whatever the project.
    script->ExpectMessage("Save current data ?", Answer::No, true);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(std::filesystem::file_size(DataDir() + "Soils.Lib"), 4u + 2 * 99u);
    DataFolder = DataDir();
    ReadSoilsLibrary();
    ASSERT_EQ(LibraryCount, 2);
    EXPECT_EQ(SoilsLibrary[1].Description.trimmed(), "Dense gravel");
}

TEST_F(SoilsLibraryWindowTest, DeleteSoilActsOnTheGridThatHadTheFocus) {
    ThreeStrata();
    c->LibraryBtn->click();
    Focus(c->SoilsGrid, 3);
    c->SoilToLibraryBtn->click();
    QApplication::processEvents();

    // The project: while the question is up both rows of the stratum are
    // shown selected.
    Focus(c->SoilsGrid, 3);
    int selectedRows = -1;
    script->onMessage = [&](const std::string&) {
        selectedRows = static_cast<int>(c->SoilsGrid->selectionModel()->selectedRows().size());
    };
    script->ExpectMessage("Delete highlighted\rproject soil strata ?", Answer::OK, true);
    c->SoilsDeleteBtn->click();
    QApplication::processEvents();
    script->onMessage = nullptr;
    EXPECT_EQ(selectedRows, 2);
    EXPECT_TRUE(c->SoilsGrid->selectionModel()->selectedRows().empty());
    ASSERT_EQ(ProjectHeader.SoilCount, 2);
    EXPECT_EQ(Soils[2].Description.trimmed(), "Dense gravel");
    EXPECT_EQ(c->SoilsGrid->Rows(), 5);
    EXPECT_EQ(SoilsGridFocus, 0);

    // Again without clicking a grid: the warning.
    script->ExpectMessage("To delete a soil one of\rthe soil lists must be active", Answer::OK, true);
    c->SoilsDeleteBtn->click();

    // The library: its row goes, the project stays.
    Focus(c->LibraryGrid, 1);
    script->ExpectMessage("The highlighted library soil\rwill be permanently deleted ?", Answer::OK, true);
    c->SoilsDeleteBtn->click();
    QApplication::processEvents();
    EXPECT_EQ(LibraryCount, 0);
    EXPECT_EQ(c->LibraryGrid->Rows(), 1);
    EXPECT_EQ(ProjectHeader.SoilCount, 2);
    EXPECT_EQ(LibraryModified, kTrue);
}

TEST_F(SoilsLibraryWindowTest, TheGeneratorProposesAClayAndInsertsItAtTheTypedLevel) {
    ThreeStrata();
    bool generatorShown = false, promptShown = false;
    modal::Driver() = [&](QDialog& d) {
        if (AnswerLevel(d, "-5")) {
            promptShown = true;
            return;
        }
        auto& g = dynamic_cast<SoilGenFrm&>(d);
        generatorShown = true;
        EXPECT_EQ(g.windowTitle().toStdString(), "Soil generator");
        // The first proposal: the gravels with nothing else chosen.
        EXPECT_EQ(g.Lists[glGroup]->currentRow(), 0);
        EXPECT_EQ(g.Lists[glGroup]->count(), 7);
        EXPECT_EQ(g.Lists[glStrength]->count(), 5);
        EXPECT_EQ(g.Lists[glStrength]->currentRow(), -1);
        EXPECT_EQ(Text(g.Values[gsDescription]).substr(0, 6), "GRAVEL");
        EXPECT_EQ(Text(g.Values[gsBulk]), "19.0");
        EXPECT_EQ(Text(g.Values[gsSaturated]), "21.0");
        EXPECT_EQ(Text(g.Values[gsYoungs]), "14000");
        EXPECT_EQ(Text(g.Values[gsActiveFriction]), "0.50");
        EXPECT_EQ(Text(g.Values[gsClass]), "C");
        EXPECT_FALSE(g.ActShortCheck->isEnabled());
        EXPECT_FALSE(g.ShortLable->isEnabled());
        ShotOfDialog(g, "soil-generator-first");

        // Clays, stiff, intact, low plasticity, short term on the active side.
        g.Lists[glGroup]->setCurrentRow(3);
        EXPECT_TRUE(g.ActShortCheck->isEnabled());
        EXPECT_EQ(g.Lists[glStrength]->count(), 5);
        EXPECT_EQ(g.Lists[glNature]->item(1)->text().toStdString(), "Interm'plasticity");
        g.Lists[glStrength]->setCurrentRow(3);  // Stiff
        g.Lists[glGrade]->setCurrentRow(1);     // Intact
        g.Lists[glNature]->setCurrentRow(0);    // Low plasticity
        g.ActShortCheck->click();
        EXPECT_EQ(Text(g.Values[gsDescription]).substr(0, 4), "CLAY");
        EXPECT_EQ(Text(g.Values[gsActiveC]), "100");
        EXPECT_EQ(Text(g.Values[gsActivePhi]), "0");
        EXPECT_EQ(Text(g.Values[gsActiveFriction]), "0.00");
        EXPECT_EQ(Text(g.Values[gsPassiveC]), "10");
        EXPECT_EQ(Text(g.Values[gsPassivePhi]), "30");
        EXPECT_EQ(Text(g.Values[gsPassiveFriction]), "0.50");
        EXPECT_EQ(Text(g.Values[gsBulk]), "20.5");
        EXPECT_EQ(Text(g.Values[gsYoungs]), "90000");
        EXPECT_EQ(Text(g.Values[gsClass]), "A1");
        // Purely cohesive on the active side: Ka = 1, Kac = 2 (Rankine, phi 0).
        EXPECT_EQ(Text(g.Values[gsKa]), "1.00");
        ShotOfDialog(g, "soil-generator-clay");
        g.OKBtn->click();
    };
    c->SoilsGenBtn->click();
    QApplication::processEvents();
    EXPECT_TRUE(generatorShown);
    EXPECT_TRUE(promptShown);
    // Between the clay (-3) and the gravel (-8).
    ASSERT_EQ(ProjectHeader.SoilCount, 4);
    EXPECT_EQ(Soils[3].Description.trimmed(), "CLAY");
    EXPECT_FLOAT_EQ(Soils[3].TopLevel, -5);
    EXPECT_FLOAT_EQ(Soils[3].ActiveCohesion, 100);
    EXPECT_EQ(Soils[4].Description.trimmed(), "Dense gravel");
    EXPECT_EQ(c->SoilsGrid->TextMatrix(5, 0), "-5.00");
    EXPECT_EQ(window->focusWidget(), c->SoilsGrid);
    EXPECT_EQ(DataModified, kTrue);
}

// "Add soil" with letters in the level prompt: refused as the soils grid
// refuses them, the prompt still open on the text typed and no stratum
// made; a number then makes the stratum at that level.
TEST_F(SoilsLibraryWindowTest, TheLevelPromptRefusesTextThatIsNoNumber) {
    ThreeStrata();
    bool refusedOpen = false;
    modal::Driver() = [&](QDialog& d) {
        auto* p = dynamic_cast<SoilLev*>(&d);
        ASSERT_NE(p, nullptr);
        script->ExpectMessage("Invalid entry\rTop level of the new stratum\r\"abc\" is not a number", Answer::OK,
                              true);
        p->LevelBox->setText("abc");
        p->OKBtn->click();
        QApplication::processEvents();
        refusedOpen = p->isVisible() && p->LevelBox->text() == "abc" && ProjectHeader.SoilCount == 3;
        ShotOfDialog(*p, "soil-level-refused");
        EXPECT_TRUE(AnswerLevel(d, "-5"));
    };
    c->SoilsInsertBtn->click();
    QApplication::processEvents();
    EXPECT_TRUE(refusedOpen);
    ASSERT_EQ(ProjectHeader.SoilCount, 4);
    EXPECT_FLOAT_EQ(Soils[3].TopLevel, -5);
    EXPECT_EQ(c->SoilsGrid->TextMatrix(5, 0), "-5.00");
}

TEST_F(SoilsLibraryWindowTest, CancelOrEscapeInTheGeneratorChangesNothing) {
    ThreeStrata();
    for (bool escape : {false, true}) {
        bool prompted = false;
        modal::Driver() = [&](QDialog& d) {
            if (dynamic_cast<SoilLev*>(&d)) {
                prompted = true;
                return;
            }
            auto& g = dynamic_cast<SoilGenFrm&>(d);
            g.Lists[glGroup]->setCurrentRow(1);
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&g, &key);
            } else {
                g.CancelBtn->click();
            }
        };
        c->SoilsGenBtn->click();
        QApplication::processEvents();
        EXPECT_FALSE(prompted) << escape;
        EXPECT_EQ(ProjectHeader.SoilCount, 3);
        EXPECT_EQ(DataModified, kFalse);
        EXPECT_FLOAT_EQ(GeneratedSoil.ActivePhi, kGeneratorCancelled);
    }
}

}  // namespace
