// Tab in the cell editors of the stage table and the soils grid: it stores
// what was typed exactly as Enter does (refusing a value out of range the
// same way) and then moves to the next cell, Shift+Tab to the one before;
// Escape still throws the entry away.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "input/ui/geometry_tab.h"
#include "model/listtexts.h"
#include "input/ui/stagetable.h"
#include "platform/qt/flexgrid.h"
#include "test_mainwindow_support.h"

namespace {

class CellEditorTab : public MainWindowTest {
protected:
    // A 12 m wall in one sand of phi 30, a prop at -0.5, the dredge to -1.5
    // and to -3, opened at the window's usual size.
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        const std::string path = home + "/wall.ryn";
        MakeProject(1);
        Soils[1].ActivePhi = Soils[1].PassivePhi = 30;
        Stages[2].Level = -1.5f;
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(path, 1147, 767);
        QApplication::setActiveWindow(window.get());
        ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    }

    static void Key(QWidget* w, int key, const QString& t = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, m, t);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, m, t);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }

    // Puts the grid's current cell on (row, col), types `typed` there (the
    // first character opens the editor) and ends with `key`.
    static void TypeAndPress(FlexGrid* grid, QLineEdit* editor, int row, int col, const std::string& typed, int key) {
        grid->setFocus(Qt::MouseFocusReason);
        grid->SetRow(row);
        grid->SetCol(col);
        QApplication::processEvents();
        Key(grid, 0, QString(QChar(typed[0])));
        ASSERT_TRUE(editor->isVisible()) << row << "," << col;
        for (std::size_t i = 1; i < typed.size(); ++i) Key(editor, 0, QString(QChar(typed[i])));
        const bool back = key == Qt::Key_Backtab;
        Key(editor, key, key == Qt::Key_Tab ? "\t" : QString(), back ? Qt::ShiftModifier : Qt::NoModifier);
    }
};

// The stage table: a dredge level typed over -1.50, then the keys that end
// the entry. The limits of a dredge after the prop stage: the dredge before
// it (0.00 for stage 2, whatever stage 2 holds for stage 3) down to the toe
// (-12.00).
TEST_F(CellEditorTab, TabStoresAStageValueAndMovesToTheNextCell) {
    FlexGrid* grid = window->StageGrid;
    QLineEdit* editor = StageTable().StageText;
    struct Case {
        const char* what;
        int row, col;
        const char* typed;
        int key;
        float stored;     // the stage's level afterwards
        const char* shown;
        int nextCol;      // the grid's current column afterwards
    } cases[] = {
        {"Tab", 2, 2, "-2", Qt::Key_Tab, -2.0f, "-2.00", 3},
        {"Shift+Tab", 3, 2, "-4.5", Qt::Key_Backtab, -4.5f, "-4.50", 1},
        {"Return", 3, 2, "-4", Qt::Key_Return, -4.0f, "-4.00", 2},
        {"Escape", 3, 2, "-7", Qt::Key_Escape, -4.0f, "-4.00", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeAndPress(grid, editor, c.row, c.col, c.typed, c.key);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_FLOAT_EQ(Stages[c.row].Level, c.stored);
        EXPECT_EQ(grid->TextMatrix(c.row, 2), c.shown);
        EXPECT_TRUE(grid->hasFocus()) << (QApplication::focusWidget()
                                              ? QApplication::focusWidget()->objectName().toStdString()
                                              : "no focus");
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(grid->Col(), c.nextCol);
    }
    // Every stored value was analysed: stage 2 now digs to -2.
    EXPECT_TRUE(IsCurrent(kWallResults));

    // A level above the dredge before it is refused by Tab as by Return:
    // the message, the editor still open on what was typed, nothing stored,
    // and the grid's cell where it was.
    script->ExpectMessage("Invalid data for this construction stage\rPermitted range:-\r     Upper limit is -2.0\r"
                          "     Lower limit is -12.0",
                          platform::Answer::OK, true);
    TypeAndPress(grid, editor, 3, 2, "-1", Qt::Key_Tab);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text().toStdString(), "-1");
    EXPECT_FLOAT_EQ(Stages[3].Level, -4.0f);
    EXPECT_EQ(grid->Col(), 2);
    Key(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FLOAT_EQ(Stages[3].Level, -4.0f);

    // The type list: an arrow key only moves its selection; Tab applies it,
    // as Return does, and moves on to the level.
    QListWidget* list = StageTable().StageList;
    grid->setFocus(Qt::MouseFocusReason);
    grid->SetRow(3);
    grid->SetCol(1);
    Key(grid, Qt::Key_F2);
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->currentRow(), stPassiveSideExcavation - 1);
    Key(list, Qt::Key_Down);
    EXPECT_EQ(Stages[3].Type, stPassiveSideExcavation);
    Key(list, Qt::Key_Tab, "\t");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Stages[3].Type, stInsertProp);
    EXPECT_EQ(grid->TextMatrix(3, 1), "Insert prop");
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->Col(), 2);
}

// The soils grid (both sides: row 1 the sand's active side, row 2 its
// passive side): phi typed over 30, then the keys that end the entry.
TEST_F(CellEditorTab, TabStoresASoilValueAndMovesToTheNextCell) {
    window->MainTabs->setCurrentIndex(tabGeometry);
    QApplication::processEvents();
    FlexGrid* grid = GeometryTab().SoilsGrid;
    QLineEdit* editor = GeometryTab().SoilsText;
    const int phi = 8;
    struct Case {
        const char* what;
        int row;
        const char* typed;
        int key;
        float active, passive;  // the sand's angles afterwards
        int nextCol;
    } cases[] = {
        {"Tab", 1, "33", Qt::Key_Tab, 33, 30, phi + 1},
        {"Shift+Tab on the passive row", 2, "34", Qt::Key_Backtab, 33, 34, phi - 1},
        {"Escape", 1, "40", Qt::Key_Escape, 33, 34, phi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeAndPress(grid, editor, c.row, phi, c.typed, c.key);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_FLOAT_EQ(Soils[1].ActivePhi, c.active);
        EXPECT_FLOAT_EQ(Soils[1].PassivePhi, c.passive);
        EXPECT_EQ(grid->TextMatrix(1, phi), std::to_string(int(c.active)));
        EXPECT_EQ(grid->TextMatrix(2, phi), std::to_string(int(c.passive)));
        EXPECT_TRUE(grid->hasFocus()) << (QApplication::focusWidget()
                                              ? QApplication::focusWidget()->objectName().toStdString()
                                              : "no focus");
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(grid->Col(), c.nextCol);
    }
    // Phi above 50 is refused by Tab as by Return.
    script->ExpectMessage("Invalid entry\rMaximum value = 50\rMinimum value = 0", platform::Answer::OK, true);
    TypeAndPress(grid, editor, 1, phi, "51", Qt::Key_Tab);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text().toStdString(), "51");
    EXPECT_FLOAT_EQ(Soils[1].ActivePhi, 33);
    EXPECT_EQ(grid->Col(), phi);
    Key(editor, Qt::Key_Escape);
    EXPECT_FLOAT_EQ(Soils[1].ActivePhi, 33);
}

}  // namespace
