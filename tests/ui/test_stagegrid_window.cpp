// The stage table of the main window: an opened project shows its stages,
// and moving to another row, by the mouse or the arrow keys, redraws the
// cross section for that stage.
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/qt/flexgrid.h"
#include "platform/qt/picturebox.h"
#include "section_fixture.h"
#include "test_mainwindow_support.h"

namespace {

const QColor kGrey(192, 192, 192);

class StageGridWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        Start({}, 1400, 1000);
        grid = window->StageGrid;
    }

    // The section fixture's eight stages, written to a project file.
    std::string WriteFixture() {
        const std::string path = home + "/Projects/Eight stages.ryn";
        std::filesystem::create_directories(home + "/Projects");
        section_fixture::Build();
        AnalysisOptions.StageSelection[0] = 0;  // automatic selection
        ProjectPath = path;
        EXPECT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::NewProject);
        ProjectPath = DocsDir() + "untitled";
        return path;
    }

    void Open(const std::string& path) {
        script->ExpectFileDialog(path);
        window->FileOpen->trigger();
        QApplication::processEvents();
    }

    // A press and release of the left button in the middle of a cell.
    void ClickCell(int row, int col) {
        const QRect r = grid->visualRect(grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols()));
        ASSERT_TRUE(r.isValid());
        const QPointF at = r.center();
        const QPointF global = grid->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &release);
        QApplication::processEvents();
    }

    void PressKey(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(grid, &release);
        QApplication::processEvents();
    }

    // Every redraw of the section, by the stage it drew.
    void RecordRedraws() {
        std::function<void()> draw = Ui().RedrawSection;
        ASSERT_TRUE(draw);
        Ui().RedrawSection = [this, draw] {
            redrawn.push_back(StageGridRow);
            draw();
        };
    }

    std::string Cell(int r, int c) const { return grid->TextMatrix(r, c); }
    bool Grey(int r, int c) const { return grid->CellBackColor(r, c) == kGrey; }

    FlexGrid* grid = nullptr;
    std::vector<int> redrawn;
};

TEST_F(StageGridWindowTest, AnOpenedProjectShowsItsStages) {
    Open(WriteFixture());
    ASSERT_EQ(ProjectHeader.StageCount, 8);

    // Automatic selection with the default options: excavations, water
    // changes, the stage before each prop and the final stage.
    const char* numbers[] = {"", "1", "A    2", "3", "A    4", "5", "A    6", "A    7", "A    8"};
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(Cell(r, 0), numbers[r]) << "row " << r;

    struct Row {
        int row;
        std::array<const char*, 9> texts;  // columns 1..9
    };
    const Row rows[] = {
        {1, {"Active surcharge", "2.00", "10.0", "kN/m2", "0.00", "", "", "", ""}},
        {2, {"Passive side excavation", "0.50", "", "", "", "", "", "", ""}},
        {3, {"Insert prop", "1.00", "", "", "", "", "", "", ""}},
        {5, {"Insert prop", "-3.00", "", "", "", "", "", "", ""}},
        {6, {"Passive water level", "-7.00", "", "", "", "", "", "", ""}},
        {8, {"Line load", "2.00", "20.0", "kN/m", "3.00", "", "", "", ""}},
    };
    for (const Row& row : rows)
        for (int c = 1; c <= 9; ++c) {
            EXPECT_EQ(Cell(row.row, c), row.texts[c - 1]) << "row " << row.row << " column " << c;
            EXPECT_EQ(Grey(row.row, c), c >= 2 && *row.texts[c - 1] == '\0')
                << "row " << row.row << " column " << c;
        }
    // The row for a new stage: its number and nine empty white cells.
    EXPECT_EQ(Cell(9, 0), "9");
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(Cell(9, c), "");
        EXPECT_FALSE(Grey(9, c));
    }
    EXPECT_EQ(Cell(10, 0), "10");
    SaveScreenshot("mainwindow_stage_table");

    // File New leaves an empty table, whatever the count the new project keeps
    // until its stages are next prepared.
    window->FileNew->trigger();
    QApplication::processEvents();
    for (int r = 1; r <= 9; ++r) {
        EXPECT_EQ(Cell(r, 0), std::to_string(r));
        for (int c = 1; c <= 9; ++c) {
            EXPECT_EQ(Cell(r, c), "") << "row " << r << " column " << c;
            EXPECT_FALSE(Grey(r, c)) << "row " << r << " column " << c;
        }
    }
}

TEST_F(StageGridWindowTest, ARowChosenByMouseOrKeysRedrawsItsStage) {
    Open(WriteFixture());
    ASSERT_EQ(grid->Row(), 1);
    RecordRedraws();
    const QImage stage1 = window->XSection->Canvas().copy();

    ClickCell(5, 2);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(StageGridRow, 5);
    EXPECT_EQ(StageGridCol, 2);
    ASSERT_EQ(redrawn, std::vector<int>{5});
    const QImage stage5 = window->XSection->Canvas().copy();
    EXPECT_NE(stage5, stage1);  // two props and a deeper dig

    // Another column of the same row redraws the same stage.
    ClickCell(5, 3);
    EXPECT_EQ(redrawn, (std::vector<int>{5, 5}));
    EXPECT_EQ(window->XSection->Canvas(), stage5);

    PressKey(Qt::Key_Down);
    EXPECT_EQ(StageGridRow, 6);
    EXPECT_EQ(redrawn, (std::vector<int>{5, 5, 6}));
    PressKey(Qt::Key_Up);
    PressKey(Qt::Key_Up);
    EXPECT_EQ(StageGridRow, 4);
    EXPECT_EQ(redrawn.back(), 4);

    // A reload keeps the current cell and draws nothing by itself.
    const std::size_t before = redrawn.size();
    CallHook(Ui().LoadStageGrid);
    QApplication::processEvents();
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(redrawn.size(), before);
}

}  // namespace
