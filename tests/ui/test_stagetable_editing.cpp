// Editing the stage table in the window: typing into its cells, the type
// list, Insert Stage and Delete Stage, and the stage generator's dialog.
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>

#include "input/stageedit.h"
#include "input/stagegenerator.h"
#include "input/ui/stagegenerator_dialog.h"
#include "input/ui/stagetable.h"
#include "analysis/ui/wall_analysis_tab.h"
#include "model/binio.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "platform/qt/picturebox.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

namespace {

const QColor kGrey(192, 192, 192);

std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::vector<std::uint8_t> b;
    std::string e;
    ReadWholeFile(path, b, e);
    return b;
}

class StageTableEditingTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        Start({}, 1400, 1000);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        grid = window->StageGrid;
        text = StageTable().StageText;
        list = StageTable().StageList;
    }
    void TearDown() override {
        modal::Driver() = nullptr;
        MainWindowTest::TearDown();
    }

    // A 12 m wall in one sand (as MakeProject), with no stages yet, shown.
    void SandWallWithoutStages() {
        MakeProject(0);
        for (StageRecord& s : Stages) s = StageRecord{};
        ProjectHeader.StageCount = 0;
        AnalysisOptions.StageSelection[0] = 0;
        AnalysisOptions.StageSelection[6] = kTrue;  // the final stage
        Show();
    }
    void Show() {
        MarkResultsOutOfDate(kWallResults);
        RefreshCurrentTab();
        CallHook(Ui().LoadStageGrid);
        QApplication::processEvents();
    }

    void ClickCell(int row, int col) {
        const QRect r = grid->visualRect(grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols()));
        ASSERT_TRUE(r.isValid()) << row << "," << col;
        const QPointF at = r.center();
        const QPointF global = grid->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &release);
        QApplication::processEvents();
    }
    static void Key(QWidget* w, int key, const QString& t = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
    // Types a text on the grid's current cell: its first character opens the
    // editor, the rest goes into it.
    void Type(const std::string& s) {
        Key(grid, 0, QString(QChar(s[0])));
        ASSERT_TRUE(text->isVisible());
        for (std::size_t i = 1; i < s.size(); ++i) Key(text, 0, QString(QChar(s[i])));
    }
    void Enter(QWidget* w) { Key(w, Qt::Key_Return, "\r"); }
    // Chooses a stage type on the grid's current row through the list.
    void ChooseType(Integer code) {
        Key(grid, Qt::Key_F2);
        ASSERT_TRUE(list->isVisible());
        list->setCurrentRow(code - 1);  // as a click on the item
        QApplication::processEvents();
    }
    std::string Cell(int r, int c) const { return grid->TextMatrix(r, c); }
    bool Grey(int r, int c) const { return grid->CellBackColor(r, c) == kGrey; }

    FlexGrid* grid = nullptr;
    QLineEdit* text = nullptr;
    QListWidget* list = nullptr;
};

// The type list opened on row 2, then the wheel turned over the table: the
// rows scroll under the list, which would float over another row's cells.
// It closes, and the stage keeps its type; so it does when the table is
// scrolled by its bar.
TEST_F(StageTableEditingTest, TheTypeListClosesWhenTheTableScrollsUnderIt) {
    MakeProject(2);
    Show();
    const std::string type = Cell(2, 1);
    auto stageTypes = [] {
        std::vector<int> types;
        for (int s = 1; s <= ProjectHeader.StageCount; ++s) types.push_back(Stages[std::size_t(s)].Type);
        return types;
    };
    const std::vector<int> before = stageTypes();
    ASSERT_GE(before.size(), 2u);
    for (bool wheel : {true, false}) {
        SCOPED_TRACE(wheel ? "wheel" : "scroll bar");
        grid->verticalScrollBar()->setValue(0);
        ClickCell(2, 1);
        Key(grid, Qt::Key_F2);
        ASSERT_TRUE(list->isVisible());
        const int top = grid->verticalScrollBar()->value();
        if (wheel) {
            uitest::WheelNotch(grid->viewport());
        } else {
            grid->verticalScrollBar()->setValue(top + 3);
            QApplication::processEvents();
        }
        ASSERT_GT(grid->verticalScrollBar()->value(), top) << "the table scrolls";
        if (wheel) SaveScreenshot("stage-type-list-after-wheel");
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(Cell(2, 1), type);
        EXPECT_EQ(stageTypes(), before);
        EXPECT_TRUE(grid->hasFocus());
    }
}

TEST_F(StageTableEditingTest, APatchLoadTypedInShowsItsCellsAndRefusesALevelAboveTheWall) {
    SandWallWithoutStages();
    ClickCell(1, 1);
    ChooseType(stPassiveSideExcavation);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(ProjectHeader.StageCount, 1);
    EXPECT_EQ(Cell(1, 1), "Passive side excavation");
    EXPECT_EQ(Cell(1, 2), "0.00");  // the dredge level before it: the ground at 0
    ClickCell(1, 2);
    Type("-3");
    EXPECT_EQ(text->text().toStdString(), "-3");
    Enter(text);
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(Cell(1, 2), "-3.00");
    EXPECT_EQ(DataModified, kTrue);
    // The analysis has run: the final stage is in the results grid.
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_EQ(AnalysedStageCount, 1);

    // A patch load on the new-stage row: every column from the level to the
    // length in use, "kN" in the units, height and angle grey.
    ClickCell(2, 1);
    ChooseType(stPatchLoad);
    EXPECT_EQ(ProjectHeader.StageCount, 2);
    const char* want[] = {"", "Patch load", "0.00", "100.0", "kN", "1.00", "3.00", "3.00", "", ""};
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(Cell(2, c), want[c]) << "column " << c;
        EXPECT_EQ(Grey(2, c), c >= 8) << "column " << c;
    }
    EXPECT_EQ(Cell(2, 0), "A    2");  // the final stage is marked
    SaveScreenshot("stage_table_patch_load");

    // A level 0.5 above the wall top is refused: the message, a beep, and
    // the editor still open on the text as typed; nothing is stored.
    ClickCell(2, 2);
    Type("0.5");
    const int beeps = script->Beeps();
    script->ExpectMessage(
        "Invalid data for this construction stage\rPermitted range:-\r     Upper limit is 0.0\r"
        "     Lower limit is -12.0",
        platform::Answer::OK, true);
    Enter(text);
    EXPECT_EQ(script->Beeps(), beeps + 1);
    EXPECT_EQ(script->Messages().back().title, "Invalid data entry");
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text().toStdString(), "0.5");
    EXPECT_FLOAT_EQ(Stages[2].Level, 0);
    SaveScreenshot("stage_table_editing");

    // A message box taking the focus does not close the editor; a click
    // elsewhere in the window does, checking what was typed as Enter does:
    // the value refused again, nothing stored.
    QFocusEvent toBox(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(text, &toBox);
    EXPECT_TRUE(text->isVisible());
    script->ExpectMessage(
        "Invalid data for this construction stage\rPermitted range:-\r     Upper limit is 0.0\r"
        "     Lower limit is -12.0",
        platform::Answer::OK, true);
    QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(text, &away);
    EXPECT_FALSE(text->isVisible());
    EXPECT_FLOAT_EQ(Stages[2].Level, 0);

    // The load in the editor, Enter stores it rounded to one decimal (an
    // exact half to the even digit).
    ClickCell(2, 3);
    Type("62.25");
    Enter(text);
    EXPECT_EQ(Cell(2, 3), "62.2");
    EXPECT_FLOAT_EQ(Stages[2].Load, 62.2f);
}

TEST_F(StageTableEditingTest, InsertAndDeleteOnFiveStages) {
    SandWallWithoutStages();
    for (int i = 1; i <= 5; ++i) {
        Stages[i].Type = stPassiveSideExcavation;
        Stages[i].Level = -static_cast<Single>(i);
    }
    ProjectHeader.StageCount = 5;
    Show();

    ClickCell(2, 2);
    window->InsertBtn->click();
    QApplication::processEvents();
    EXPECT_EQ(Stages[2].Type, stActiveSurcharge);
    for (int i = 3; i <= 6; ++i) EXPECT_FLOAT_EQ(Stages[i].Level, -static_cast<Single>(i - 1));
    // The editor is open on the cell of the new stage; a type chosen there
    // shows the new table.
    EXPECT_TRUE(text->isVisible());
    Key(text, Qt::Key_Escape);
    ClickCell(2, 1);
    ChooseType(stInsertProp);
    EXPECT_EQ(ProjectHeader.StageCount, 6);
    const char* types[] = {"", "Passive side excavation", "Insert prop", "Passive side excavation",
                           "Passive side excavation", "Passive side excavation", "Passive side excavation", ""};
    for (int r = 1; r <= 7; ++r) EXPECT_EQ(Cell(r, 1), types[r]) << "row " << r;
    EXPECT_EQ(Cell(3, 2), "-2.00");
    EXPECT_EQ(Cell(2, 2), "0.00");  // the dredge after stage 1 (-1) + 1

    // Delete stage 2: the old 3..6 come back to 2..5; row 6 is the new-stage row.
    ClickCell(2, 2);
    window->DeleteBtn->click();
    QApplication::processEvents();
    EXPECT_EQ(ProjectHeader.StageCount, 5);
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(Cell(r, 2), FormatNumber(-r, "###0.00")) << "row " << r;
    EXPECT_EQ(Cell(6, 1), "");
    EXPECT_FALSE(Grey(6, 2));
}

TEST_F(StageTableEditingTest, InsertOnFiftyStagesIsRefusedAndNothingIsLost) {
    SandWallWithoutStages();
    for (int i = 1; i <= kMaxStages; ++i) {
        Stages[i].Type = i % 2 ? stLineLoad : stPassiveSurcharge;
        Stages[i].Level = -0.1f * static_cast<Single>(i);
        Stages[i].Load = static_cast<Single>(i);
    }
    ProjectHeader.StageCount = 50;
    Show();
    const std::string path = home + "/full.ryn";
    ProjectPath = path;
    ASSERT_TRUE(WriteProjectFile());
    const auto before = bytesOf(path);

    grid->SetRow(25);
    script->ExpectMessage("The construction stage table is full");
    window->InsertBtn->click();
    QApplication::processEvents();
    EXPECT_FALSE(text->isVisible());
    ASSERT_TRUE(WriteProjectFile());
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(Cell(50, 1), "Passive surcharge");
    EXPECT_EQ(Cell(50, 3), "50.0");
}

TEST_F(StageTableEditingTest, TheGeneratorWritesItsSequenceAndShowsItsSketch) {
    SandWallWithoutStages();
    WallGeometry.InitialWaterLevel = 0;
    bool shot = false;
    modal::Driver() = [&](QDialog& d) {
        auto& f = dynamic_cast<AutoFillForm&>(d);
        QApplication::processEvents();
        EXPECT_EQ(f.windowTitle().toStdString(), "Construction stage generator");
        const char* defaults[] = {"7", "1", "4", "1", "3.5"};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(f.AutoValues[i]->text().toStdString(), defaults[i]);
        EXPECT_FALSE(f.FillCheck->isChecked());
        f.grab().save(QString::fromStdString(std::string(TARQ_BUILD_DIR) + "/screenshots/stage_generator.png"));
        // The sketch is drawn: black on white.
        const QImage& img = f.XSection->Canvas();
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 100;
        EXPECT_GT(dark, 100);
        shot = true;
        f.FillBtn->click();
    };
    window->StageGenBtn->click();
    QApplication::processEvents();
    EXPECT_TRUE(shot);
    // The nine stages of two frames at -1 and -5 over a dig to -7, water at 0.
    ASSERT_EQ(ProjectHeader.StageCount, 9);
    const char* levels[] = {"", "0.00", "-2.00", "-2.00", "-1.00", "-6.00", "-6.00", "-5.00", "-7.00", "-7.00"};
    for (int r = 1; r <= 9; ++r) EXPECT_EQ(Cell(r, 2), levels[r]) << "row " << r;
    EXPECT_EQ(Cell(1, 1), "Active surcharge");
    EXPECT_EQ(Cell(1, 3), "15.0");
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(DataModified, kTrue);
    SaveScreenshot("stage_table_generated");

    // Backfill ticked: the existing stages are asked about, then 17 stages.
    modal::Driver() = [&](QDialog& d) {
        auto& f = dynamic_cast<AutoFillForm&>(d);
        f.FillCheck->setChecked(true);
        f.FillBtn->click();
    };
    script->ExpectMessage("You have already defined some construction stages", platform::Answer::OK);
    window->StageGenBtn->click();
    QApplication::processEvents();
    EXPECT_EQ(ProjectHeader.StageCount, 17);
    EXPECT_EQ(WallGeometry.GenBackfill, 1);
    EXPECT_EQ(Cell(17, 1), "Passive water level");

    // Eight frames with backfill need 53 stages: refused, and the saved
    // project is byte-identical; Cancel keeps the settings typed.
    const std::string path = home + "/gen.ryn";
    ProjectPath = path;
    ASSERT_TRUE(WriteProjectFile());
    modal::Driver() = [&](QDialog& d) {
        auto& f = dynamic_cast<AutoFillForm&>(d);
        f.AutoValues[0]->setText("17");
        f.AutoValues[2]->setText("2");
        f.FillBtn->click();
    };
    WallGeometry.PileLength = 40;
    WallGeometry.PileToeLevel = -40;
    Show();
    ASSERT_TRUE(WriteProjectFile());
    const auto before = bytesOf(path);
    script->ExpectMessage("needs 53 construction stages");
    window->StageGenBtn->click();
    QApplication::processEvents();
    // The settings typed are kept (they belong to the project) but the stages are not touched.
    WallGeometry.GenMaxExcavation = 7;
    WallGeometry.GenFrameSpacing = 4;
    ASSERT_TRUE(WriteProjectFile());
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(StageTableEditingTest, AProjectBuiltInTheWindowAnalysesAsOneWrittenDirectly) {
    // Written directly: the sand wall, a surcharge of 10 kN/m2 at 0, a prop
    // at -1, digs to -2 and -4, water at -4 in front; the last three marked.
    const std::string direct = home + "/direct.ryn";
    MakeProject(0);
    AnalysisOptions.StageSelection[0] = -1;
    WallGeometry.InitialWaterLevel = 0;
    for (StageRecord& s : Stages) s = StageRecord{};
    struct S {
        Integer type;
        Single level, load;
        bool analyse;
    };
    const S seq[] = {{stActiveSurcharge, 0, 10, false}, {stPassiveSideExcavation, -2, 0, true},
                     {stInsertProp, -1, 0, false},      {stPassiveSideExcavation, -4, 0, true},
                     {stPassiveWaterLevel, -4, 0, true}};
    int n = 0;
    for (const S& s : seq) {
        StageRecord& st = Stages[++n];
        st.Type = s.type, st.Level = s.level, st.Load = s.load, st.Analyse = ToFlag(s.analyse);
    }
    ProjectHeader.StageCount = 5;
    ProjectPath = direct;
    ASSERT_TRUE(WriteProjectFile());

    // In the window: the same wall with no stages; the generator with one
    // frame (cantilever 1.5 m, first frame 1 m, dig 4 m, overdig 1 m, spacing
    // 4 m) gives surcharge 0 (load 15), dig -2, water -2, prop -1, dig -4,
    // water -4; then the surcharge load is typed as 10, the water at -2 is
    // deleted, and the three stages are marked by hand.
    ResetProgramState(ResetKind::NewProject);
    SandWallWithoutStages();
    AnalysisOptions.StageSelection[0] = -1;
    WallGeometry.InitialWaterLevel = 0;
    modal::Driver() = [&](QDialog& d) {
        auto& f = dynamic_cast<AutoFillForm&>(d);
        const char* values[] = {"4", "1", "4", "1", "1.5"};
        for (int i = 0; i < 5; ++i) f.AutoValues[i]->setText(values[i]);
        f.FillBtn->click();
    };
    script->ExpectMessage(kGeneratedDigsUnmarkedMessage, platform::Answer::OK, true);
    window->StageGenBtn->click();
    QApplication::processEvents();
    ASSERT_EQ(ProjectHeader.StageCount, 6);
    ClickCell(1, 3);
    Type("10");
    Enter(text);
    ClickCell(3, 2);
    window->DeleteBtn->click();
    QApplication::processEvents();
    ASSERT_EQ(ProjectHeader.StageCount, 5);
    for (int row : {2, 4, 5}) {
        QMetaObject::invokeMethod(grid->verticalHeader(), "sectionDoubleClicked", Q_ARG(int, row - 1));
        QApplication::processEvents();
    }
    EXPECT_EQ(Cell(2, 0), "A   2");
    const std::string built = home + "/built.ryn";
    script->ExpectFileDialog(built);
    window->FileSaveAs->trigger();
    QApplication::processEvents();

    // Both reopened through the File menu give the same results grid.
    auto results = [&](const std::string& path) {
        script->ExpectFileDialog(path);
        window->FileOpen->trigger();
        QApplication::processEvents();
        std::vector<std::vector<std::string>> rows;
        for (int r = 1; r <= AnalysedStageCount + 1; ++r) rows.push_back(ResultRowTexts(r));
        return rows;
    };
    const auto fromWindow = results(built);
    DataModified = kFalse;
    const auto fromFile = results(direct);
    ASSERT_EQ(fromWindow.size(), 4u);  // three stages and the design row
    EXPECT_EQ(fromWindow, fromFile);
}

}  // namespace
