// What the user types into a cell of the stage table or the soils grid is
// never turned into a number nobody typed: letters are refused with a
// message naming the cell, and the old value stays.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

#include "input/ui/geometry_tab.h"
#include "input/ui/stagetable.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "platform/qt/flexgrid.h"
#include "test_mainwindow_support.h"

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
}

}  // namespace
