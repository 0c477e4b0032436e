// A cell editor left open in the stage table or the soils grid when another
// project comes in (File Open, File New, a recent file): a value typed in it
// is stored into the project it was typed in, as leaving the cell stores it
// (so that project asks to be saved), the table is shown afresh with the
// editor closed, and the key that would have stored its entry changes
// nothing of the new project.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>
#include <sstream>

#include "input/ui/geometry_tab.h"
#include "input/ui/stagetable.h"
#include "model/listtexts.h"
#include "platform/qt/flexgrid.h"
#include "test_mainwindow_support.h"

namespace {

using platform::Answer;

enum class Editor { StageList, StageText, SoilsText, SoilsList };
enum class Change { Open, New, RecentFile };

const char* Name(Editor e) {
    switch (e) {
        case Editor::StageList: return "stage type list";
        case Editor::StageText: return "stage value box";
        case Editor::SoilsText: return "soils value box";
        case Editor::SoilsList: return "soils class list";
    }
    return "";
}
const char* Name(Change c) {
    switch (c) {
        case Change::Open: return "File Open";
        case Change::New: return "File New";
        case Change::RecentFile: return "a recent file";
    }
    return "";
}

// What the user entered of the project: the stages and the strata, as text.
std::string Entered() {
    std::ostringstream s;
    s << "stages " << ProjectHeader.StageCount << "\n";
    for (int i = 1; i <= kMaxStages; ++i) {
        const StageRecord& st = Stages[std::size_t(i)];
        s << st.Type << ' ' << st.Level << ' ' << st.Load << ' ' << st.Offset << ' ' << st.Analyse << "\n";
    }
    s << "soils " << ProjectHeader.SoilCount << "\n";
    for (int i = 1; i <= ProjectHeader.SoilCount; ++i) {
        const SoilRecord& so = Soils[std::size_t(i)];
        s << so.TopLevel << ' ' << so.BulkDensity << ' ' << so.ActivePhi << ' ' << so.CiriaClass << "\n";
    }
    return s.str();
}

class CellEditorProjectChange : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        // 13 digs of half a metre in front of a 12 m wall in sand: stage 3
        // is "Passive side excavation" to -1.50.
        digs = home + "/thirteen-digs.ryn";
        std::filesystem::create_directories(home);
        ResetProgramState(ResetKind::NewProject);
        OneSandWall();
        for (int i = 1; i <= 13; ++i) {
            StageRecord& st = Stages[std::size_t(i)];
            st.Type = stPassiveSideExcavation;
            st.Level = static_cast<Single>(-0.5 * i);
            st.Analyse = kTrue;
        }
        ProjectHeader.StageCount = 13;
        ProjectPath = digs;
        EXPECT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(clay, 1280, 900);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }

    static void Key(QWidget* w, int key, const QString& t = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }

    // `typed`: a value typed in an open editor, which the command stores
    // first, so that the project then has a change to save.
    void SaveQuestion(bool typed = false) {
        if (typed || IsSet(DataModified)) script->ExpectMessage("Save current data ?", Answer::No, true);
    }

    void OpenWithDialog(const std::string& path, bool typed = false) {
        SaveQuestion(typed);
        script->ExpectFileDialog(path);
        window->FileOpen->trigger();
        QApplication::processEvents();
    }

    // Opens `e` on the first project, as the user does, and returns it.
    QWidget* OpenEditor(Editor e) {
        FlexGrid* stages = window->StageGrid;
        FlexGrid* soils = GeometryTab().SoilsGrid;
        switch (e) {
            case Editor::StageList:
                // Stage 3's type, and Return, which opens the list.
                stages->SetRow(3);
                stages->SetCol(1);
                stages->setFocus(Qt::MouseFocusReason);
                Key(stages, Qt::Key_Return, "\r");
                return StageTable().StageList;
            case Editor::StageText:
                // Stage 3's level, typed over: -2.
                stages->SetRow(3);
                stages->SetCol(2);
                stages->setFocus(Qt::MouseFocusReason);
                Key(stages, Qt::Key_Minus, "-");
                Key(StageTable().StageText, Qt::Key_2, "2");
                return StageTable().StageText;
            case Editor::SoilsText:
                // The first stratum's bulk density, typed over: 19.
                soils->SetRow(1);
                soils->SetCol(2);
                soils->setFocus(Qt::MouseFocusReason);
                Key(soils, Qt::Key_1, "1");
                Key(GeometryTab().SoilsText, Qt::Key_9, "9");
                return GeometryTab().SoilsText;
            case Editor::SoilsList:
                // The class column needs the CIRIA C517 pressures; the list
                // is opened on the first stratum and moved down one class.
                GeometryTab().CiriaOpt[1]->click();
                QApplication::processEvents();
                soils->SetRow(1);
                soils->SetCol(12);
                soils->setFocus(Qt::MouseFocusReason);
                Key(soils, Qt::Key_Space, " ");
                Key(GeometryTab().SoilsList, Qt::Key_Up);
                return GeometryTab().SoilsList;
        }
        return nullptr;
    }

    void ChangeProject(Change c, bool typed) {
        switch (c) {
            case Change::Open: OpenWithDialog(digs, typed); break;
            case Change::New:
                SaveQuestion(typed);
                window->FileNew->trigger();
                QApplication::processEvents();
                break;
            case Change::RecentFile:
                LastUsedFiles[2] = digs;
                RefreshRecentFiles();
                SaveQuestion(typed);
                window->LastFiles[2]->trigger();
                QApplication::processEvents();
                break;
        }
    }

    void Keep(const std::string& name) {
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots/cell-editors";
        std::filesystem::create_directories(dir);
        window->grab().save(QString::fromStdString(dir + "/" + name + ".png"));
    }

    const std::string clay = TARQ_SOURCE_DIR "/examples/propped-clay.ryn";
    std::string digs;
};

// Every editor of both grids, open when the project changes in each way: it
// is closed, with nothing stored, and the Return that follows (on whatever
// then has the focus) leaves the new project as it came.
TEST_F(CellEditorProjectChange, AnOpenEditorIsClosedAndWritesNothingIntoTheNextProject) {
    for (Editor e : {Editor::StageList, Editor::StageText, Editor::SoilsText, Editor::SoilsList})
        for (Change c : {Change::Open, Change::New, Change::RecentFile}) {
            const std::string name = std::string(Name(e)) + ", then " + Name(c);
            SCOPED_TRACE(name);
            OpenWithDialog(clay);
            ASSERT_EQ(ProjectPath, clay);
            ASSERT_EQ(window->MainTabs->currentIndex(), tabGeometry);
            QWidget* editor = OpenEditor(e);
            ASSERT_TRUE(editor && editor->isVisible());
            // The value boxes hold a value typed; the lists only a choice
            // moved to, not picked.
            const bool typed = e == Editor::StageText || e == Editor::SoilsText;
            ChangeProject(c, typed);
            ASSERT_EQ(ProjectPath, c == Change::New ? DocumentsFolder + "untitled" : digs);
            if (e == Editor::StageList) Keep(std::string("stage-list-after-") + Name(c));
            EXPECT_FALSE(editor->isVisible()) << "still open over the new project's table";
            const std::string before = Entered();
            const Revision revision = ProjectRevision();
            if (QWidget* focus = QApplication::focusWidget()) Key(focus, Qt::Key_Return, "\r");
            EXPECT_EQ(Entered(), before);
            EXPECT_EQ(ProjectRevision(), revision);
            EXPECT_FALSE(IsSet(DataModified));
            if (c != Change::New) {
                EXPECT_EQ(Stages[3].Type, stPassiveSideExcavation);
                EXPECT_FLOAT_EQ(Stages[3].Level, -1.5f);
                EXPECT_EQ(Stages[3].Analyse, kTrue);
            }
            // Whatever the Return opened is left with Escape.
            for (QWidget* w : {static_cast<QWidget*>(StageTable().StageList),
                               static_cast<QWidget*>(StageTable().StageText),
                               static_cast<QWidget*>(GeometryTab().SoilsText),
                               static_cast<QWidget*>(GeometryTab().SoilsList)})
                if (w->isVisible()) Key(w, Qt::Key_Escape);
            ASSERT_TRUE(script->Unmet().empty()) << Join(script->Unmet());
        }
}

// A refill of the soils grid while its editor is open (the grid view
// changed, which reloads it) closes the editor too, with nothing stored.
TEST_F(CellEditorProjectChange, AReloadOfTheSoilsGridClosesItsEditor) {
    const std::string before = Entered();
    QWidget* editor = OpenEditor(Editor::SoilsText);
    ASSERT_TRUE(editor->isVisible());
    GeometryTab().ViewOpt[0]->click();
    QApplication::processEvents();
    EXPECT_FALSE(editor->isVisible());
    if (QWidget* focus = QApplication::focusWidget()) Key(focus, Qt::Key_Return, "\r");
    EXPECT_EQ(Entered(), before);
    EXPECT_FALSE(IsSet(DataModified));
}

}  // namespace
