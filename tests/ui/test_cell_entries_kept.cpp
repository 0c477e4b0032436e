// What the user types into a cell of the stage table or the soils grid is
// never lost and never turned into a number nobody typed: letters are
// refused with a message naming the cell (the old value stays), and a click
// elsewhere (another cell, another control, another tab) stores what was
// typed as Return does, with the same checks. Insert Stage shows the new
// stage on its row while the type list is open over it.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "input/ui/geometry_tab.h"
#include "input/ui/stagetable.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "platform/qt/flexgrid.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

namespace {

class CellEntriesKept : public MainWindowTest {
protected:
    // A 12 m wall in one sand ("Sand", phi 32), a prop at -0.5 (stage 1),
    // the dredge to -1.5 (stage 2) and to -3 (stage 3).
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        const std::string path = home + "/wall.ryn";
        MakeProject(1);
        Stages[2].Level = -1.5f;
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(path, 1147, 767);
        QApplication::setActiveWindow(window.get());
        ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
        grid = window->StageGrid;
        text = StageTable().StageText;
    }

    static void Key(QWidget* w, int key, const QString& t = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }

    // Puts the grid's current cell on (row, col) and types `typed` there, the
    // first character opening the editor; an empty text clears the cell's
    // text in the editor instead.
    static void TypeInCell(FlexGrid* g, QLineEdit* editor, int row, int col, const std::string& typed) {
        g->setFocus(Qt::MouseFocusReason);
        g->SetRow(row);
        g->SetCol(col);
        QApplication::processEvents();
        if (typed.empty()) {
            Key(g, Qt::Key_F2);
            ASSERT_TRUE(editor->isVisible());
            Key(editor, Qt::Key_Backspace);
            ASSERT_TRUE(editor->text().isEmpty());
            return;
        }
        Key(g, 0, QString(QChar(typed[0])));
        ASSERT_TRUE(editor->isVisible()) << row << "," << col;
        for (std::size_t i = 1; i < typed.size(); ++i) Key(editor, 0, QString(QChar(typed[i])));
        ASSERT_EQ(editor->text().toStdString(), typed);
    }

    static QPoint CellCentre(FlexGrid* g, int row, int col) {
        return g->visualRect(g->model()->index(row - g->FixedRows(), col - g->FixedCols())).center();
    }
    static QPoint TabCentre(QTabWidget* tabs, int tab) { return tabs->tabBar()->tabRect(tab).center(); }

    static std::string FocusName() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus";
    }

    FlexGrid* grid = nullptr;
    QLineEdit* text = nullptr;
};

// Text that is not a number, on Return: a beep, the message naming the cell
// and what was typed, the editor still open with it, the old value kept and
// nothing re-run.
TEST_F(CellEntriesKept, LettersInANumberCellAreRefusedAndTheOldValueStays) {
    struct Case {
        const char* what;
        bool soils;
        int row, col;
        const char* typed;
        const char* message;
    } cases[] = {
        {"letters over a stage's level", false, 2, 2, "abc",
         "Invalid data for this construction stage\rLevel of stage 2 (Passive side excavation)\r\"abc\" is not a number"},
        {"a sign alone", false, 3, 2, "-",
         "Invalid data for this construction stage\rLevel of stage 3 (Passive side excavation)\r\"-\" is not a number"},
        {"an emptied level", false, 2, 2, "",
         "Invalid data for this construction stage\rLevel of stage 2 (Passive side excavation)\r\"\" is not a number"},
        {"letters over the sand's active cohesion", true, 1, 6, "abc",
         "Invalid entry\rCu or C' kN/m2 of stratum 1 (Sand), active side\r\"abc\" is not a number"},
        {"a point alone over its passive phi", true, 2, 8, ".",
         "Invalid entry\rPhi degrees of stratum 1 (Sand), passive side\r\".\" is not a number"},
        {"letters over its top", true, 1, 0, "top",
         "Invalid entry\rTop of stratum 1 (Sand)\r\"top\" is not a number"},
        {"a letter after a stage's level", false, 2, 2, "-5x",
         "Invalid data for this construction stage\rLevel of stage 2 (Passive side excavation)\r\"-5x\" is not a number"},
        {"a slip of the keyboard inside its top", true, 1, 0, "-2;5",
         "Invalid entry\rTop of stratum 1 (Sand)\r\"-2;5\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.soils) {
            window->MainTabs->setCurrentIndex(tabGeometry);
            QApplication::processEvents();
        }
        FlexGrid* g = c.soils ? GeometryTab().SoilsGrid : grid;
        QLineEdit* editor = c.soils ? GeometryTab().SoilsText : text;
        const StageRecord stagesBefore[] = {Stages[1], Stages[2], Stages[3]};
        const SoilRecord soilBefore = Soils[1];
        const std::string cellBefore = g->TextMatrix(c.row, c.col);
        ASSERT_TRUE(IsCurrent(kWallResults));
        DataModified = kFalse;
        const int beeps = script->Beeps();
        TypeInCell(g, editor, c.row, c.col, c.typed);
        script->ExpectMessage(c.message, platform::Answer::OK, true);
        Key(editor, Qt::Key_Return, "\r");
        EXPECT_EQ(script->Beeps(), beeps + 1);
        if (!c.soils) {
            EXPECT_EQ(script->Messages().back().title, "Invalid data entry");
            EXPECT_EQ(script->Messages().back().icon, platform::Icon::Exclamation);
        }
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text().toStdString(), c.typed);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_FLOAT_EQ(Stages[i].Level, stagesBefore[i - 1].Level) << "stage " << i;
            EXPECT_EQ(Stages[i].Type, stagesBefore[i - 1].Type) << "stage " << i;
        }
        EXPECT_FLOAT_EQ(Soils[1].TopLevel, soilBefore.TopLevel);
        EXPECT_FLOAT_EQ(Soils[1].ActiveCohesion, soilBefore.ActiveCohesion);
        EXPECT_FLOAT_EQ(Soils[1].PassivePhi, soilBefore.PassivePhi);
        EXPECT_EQ(DataModified, kFalse);
        EXPECT_TRUE(IsCurrent(kWallResults));
        Key(editor, Qt::Key_Escape);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(g->TextMatrix(c.row, c.col), cellBefore);
    }
    // A number still goes in where the letters were refused.
    TypeInCell(grid, text, 2, 2, "-2");
    Key(text, Qt::Key_Return, "\r");
    EXPECT_FLOAT_EQ(Stages[2].Level, -2.0f);
    EXPECT_EQ(grid->TextMatrix(2, 2), "-2.00");
    // A decimal comma is read as the decimal point: the dig typed, not -2.
    TypeInCell(grid, text, 2, 2, "-2,5");
    Key(text, Qt::Key_Return, "\r");
    EXPECT_FLOAT_EQ(Stages[2].Level, -2.5f);
    EXPECT_EQ(grid->TextMatrix(2, 2), "-2.50");
}

// A level typed into the stage table, then a click somewhere else: the
// value is stored and analysed as Return stores it, and the control clicked
// keeps the focus the click gave it.
TEST_F(CellEntriesKept, AClickElsewhereStoresTheStageValueTyped) {
    QLineEdit* pileTop = GeometryTab().InputProjectBox[5];
    struct Case {
        const char* what;
        const char* typed;
        float stored;               // stage 2's level afterwards
        std::function<void()> click;
        std::function<bool()> clicked;  // what the click did
    } cases[] = {
        {"another cell of the table", "-2", -2.0f, [&] { uitest::MouseClick(grid->viewport(), CellCentre(grid, 3, 2)); },
         [&] { return grid->hasFocus() && grid->Row() == 3 && grid->Col() == 2; }},
        {"a box of the tab", "-2.25", -2.25f, [&] { uitest::MouseClick(pileTop); },
         [&] { return pileTop->hasFocus(); }},
        {"another tab", "-1.75", -1.75f,
         [&] { uitest::MouseClick(window->MainTabs->tabBar(), TabCentre(window->MainTabs, tabAnalysisOptions)); },
         [&] { return MainTabIndex == tabAnalysisOptions && window->MainTabs->currentIndex() == tabAnalysisOptions; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->MainTabs->setCurrentIndex(tabGeometry);
        QApplication::processEvents();
        DataModified = kFalse;
        TypeInCell(grid, text, 2, 2, c.typed);
        c.click();
        EXPECT_FALSE(text->isVisible());
        EXPECT_FLOAT_EQ(Stages[2].Level, c.stored);
        EXPECT_EQ(grid->TextMatrix(2, 2), FormatNumber(c.stored, "###0.00"));
        EXPECT_EQ(DataModified, kTrue);
        EXPECT_TRUE(IsCurrent(kWallResults));
        EXPECT_TRUE(c.clicked()) << FocusName();
    }

    // A value refused on Return is refused on a click as well: its message,
    // nothing stored, and the editor closed (the user has moved on).
    window->MainTabs->setCurrentIndex(tabGeometry);
    QApplication::processEvents();
    TypeInCell(grid, text, 2, 2, "+1");
    script->ExpectMessage("Invalid data for this construction stage\rPermitted range:-\r     Upper limit is 0.0\r"
                          "     Lower limit is -12.0",
                          platform::Answer::OK, true);
    uitest::MouseClick(grid->viewport(), CellCentre(grid, 3, 2));
    EXPECT_FALSE(text->isVisible());
    EXPECT_FLOAT_EQ(Stages[2].Level, -1.75f);
    TypeInCell(grid, text, 2, 2, "xyz");
    script->ExpectMessage("Invalid data for this construction stage\rLevel of stage 2 (Passive side excavation)\r"
                          "\"xyz\" is not a number",
                          platform::Answer::OK, true);
    uitest::MouseClick(pileTop);
    EXPECT_FALSE(text->isVisible());
    EXPECT_FLOAT_EQ(Stages[2].Level, -1.75f);
    EXPECT_TRUE(pileTop->hasFocus()) << FocusName();

    // Escape still throws the entry away; a click after it stores nothing.
    TypeInCell(grid, text, 3, 2, "-5");
    Key(text, Qt::Key_Escape);
    uitest::MouseClick(pileTop);
    EXPECT_FLOAT_EQ(Stages[3].Level, -3.0f);
}

// The same in the soils grid: the sand's active phi typed, then a click on
// another cell, or on another tab (which hides the grid with its editor).
TEST_F(CellEntriesKept, AClickElsewhereStoresTheSoilValueTyped) {
    window->MainTabs->setCurrentIndex(tabGeometry);
    QApplication::processEvents();
    FlexGrid* soils = GeometryTab().SoilsGrid;
    QLineEdit* editor = GeometryTab().SoilsText;
    const int phi = 8;

    TypeInCell(soils, editor, 1, phi, "33");
    uitest::MouseClick(soils->viewport(), CellCentre(soils, 2, 2));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FLOAT_EQ(Soils[1].ActivePhi, 33);
    EXPECT_FLOAT_EQ(Soils[1].PassivePhi, 32);
    EXPECT_EQ(soils->TextMatrix(1, phi), "33");
    EXPECT_TRUE(IsCurrent(kWallResults));

    TypeInCell(soils, editor, 2, phi, "31");
    uitest::MouseClick(window->MainTabs->tabBar(), TabCentre(window->MainTabs, tabWallAnalysis));
    EXPECT_EQ(MainTabIndex, tabWallAnalysis);
    EXPECT_EQ(window->MainTabs->currentIndex(), tabWallAnalysis);
    EXPECT_FLOAT_EQ(Soils[1].PassivePhi, 31);
    EXPECT_TRUE(IsCurrent(kWallResults));
    window->MainTabs->setCurrentIndex(tabGeometry);
    QApplication::processEvents();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(soils->TextMatrix(2, phi), "31");

    // Refused on the click as on Return: phi 51 lies above 50.
    TypeInCell(soils, editor, 1, phi, "51");
    script->ExpectMessage("Invalid entry\rMaximum value = 50\rMinimum value = 0", platform::Answer::OK, true);
    uitest::MouseClick(soils->viewport(), CellCentre(soils, 2, 2));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FLOAT_EQ(Soils[1].ActivePhi, 33);
}

// Insert Stage on stage 2 with the type column current: the list opens over
// the row of the new stage, and the table already shows the new stage there
// and the old stages 2 and 3 on rows 3 and 4.
TEST_F(CellEntriesKept, InsertStageShowsTheNewStageUnderTheOpenList) {
    grid->setFocus(Qt::MouseFocusReason);
    grid->SetRow(2);
    grid->SetCol(1);
    QApplication::processEvents();
    uitest::Click(window->InsertBtn);
    QListWidget* list = StageTable().StageList;
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentRow(), stActiveSurcharge - 1);
    const char* types[] = {"", "Insert prop", "Active surcharge", "Passive side excavation",
                           "Passive side excavation", ""};
    const char* levels[] = {"", "-0.50", "0.00", "-1.50", "-3.00", ""};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(grid->TextMatrix(r, 1), types[r]) << "row " << r;
        EXPECT_EQ(grid->TextMatrix(r, 2), levels[r]) << "row " << r;
    }
    EXPECT_EQ(grid->TextMatrix(2, 4), "kN/m2");
    EXPECT_EQ(ProjectHeader.StageCount, 4);
    SaveScreenshot("insert_stage_list_open");

    // The type picked there replaces the empty surcharge; Escape instead
    // keeps the table as shown.
    Key(list, Qt::Key_Down);
    Key(list, Qt::Key_Return, "\r");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Stages[2].Type, stActiveSideExcavation);
    EXPECT_EQ(grid->TextMatrix(2, 1), "Active side excavation");
    EXPECT_EQ(grid->TextMatrix(3, 1), "Passive side excavation");
    EXPECT_EQ(ProjectHeader.StageCount, 4);
}

}  // namespace
