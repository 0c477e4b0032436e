// The stage generator's sequence analysed by the stage selection, entered
// from File New through the window as a person would: a 12 m wall in one
// sand, the generator's defaults, Apply.
//
// The defaults (wall top 0, water at 0, dig 7 m, first frame 1 m down,
// frames 4 m apart, 1 m of overdig) give two frames, at -1 and -5, and nine
// stages:
//   1 surcharge 0, 2 dig -2, 3 water -2, 4 prop -1, 5 dig -6, 6 water -6,
//   7 prop -5, 8 dig -7, 9 water -7.
// Automatic selection with the default boxes ("Before inserting each prop",
// "Removal of prop", "Excavation or fill", "Change in water pressures" and
// "Final stage") marks the digs 2, 5 and 8, the water stages 3, 6 and 9, the
// stages 3 and 6 again before the props, and 9 as the last; not the
// surcharge ("Load application" is not ticked) nor the props themselves.
//
// A manual selection marks only what the user marked plus, by the two
// boxes that are always on, the stages before each prop: 3 and 6. The prop
// at -5 acts from stage 7 on, after every stage so marked, so it carries
// nothing in any analysed stage. File New keeps the choice between manual
// and automatic selection of the project before it; Apply then says that
// the digs are left unmarked, and the analysis that its results end at
// stage 6.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

#include "analysis/ui/options_tab.h"
#include "input/ui/geometry_tab.h"
#include "input/ui/soils_dialogs.h"
#include "input/stagegenerator.h"
#include "input/ui/stagegenerator_dialog.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "test_mainwindow_support.h"

namespace {

class StageGeneratorSelectionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        Start({}, 1400, 1000);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override {
        modal::Driver() = nullptr;
        MainWindowTest::TearDown();
    }

    static void Key(QWidget* w, int key, const QString& t = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
    // Types a text into a box of the geometry tab and leaves it.
    static void TypeInBox(int b, const std::string& text) {
        GeometryTabControls& c = GeometryTab();
        QLineEdit* box = c.InputProjectBox[static_cast<std::size_t>(b)];
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->selectAll();
        box->insert(QString::fromStdString(text));
        c.InputProjectBox[b == 10 ? 5 : 10]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    // Types `text` on a cell of the soils grid and presses Enter.
    static void TypeInSoilCell(int row, int col, const std::string& text) {
        GeometryTabControls& c = GeometryTab();
        c.SoilsGrid->setFocus();
        c.SoilsGrid->SetRow(row);
        c.SoilsGrid->SetCol(col);
        QApplication::processEvents();
        Key(c.SoilsGrid, 0, QString(QChar(text[0])));
        ASSERT_TRUE(c.SoilsText->isVisible()) << row << "," << col;
        for (std::size_t i = 1; i < text.size(); ++i) Key(c.SoilsText, 0, QString(QChar(text[i])));
        Key(c.SoilsText, Qt::Key_Return, "\r");
    }

    // File New; a 12 m wall in one sand from 0; the stage generator with its
    // defaults, Apply.
    void NewWallFromTheGenerator() {
        window->FileNew->trigger();
        QApplication::processEvents();
        window->MainTabs->setCurrentIndex(tabGeometry);
        QApplication::processEvents();
        TypeInBox(6, "12");
        modal::Driver() = [](QDialog& d) {
            auto& p = dynamic_cast<SoilLev&>(d);
            p.LevelBox->setText("0");
            p.OKBtn->click();
        };
        GeometryTab().SoilsInsertBtn->click();
        QApplication::processEvents();
        TypeInSoilCell(1, 1, "Sand");
        TypeInSoilCell(1, 2, "18");
        TypeInSoilCell(1, 3, "20");
        for (int row : {1, 2}) TypeInSoilCell(row, 8, "32");
        modal::Driver() = [](QDialog& d) {
            auto& f = dynamic_cast<AutoFillForm&>(d);
            f.FillBtn->click();
        };
        window->StageGenBtn->click();
        QApplication::processEvents();
        modal::Driver() = nullptr;
    }

    // The stages the stage table shows marked "A".
    std::vector<int> MarkedStages() const {
        std::vector<int> marked;
        for (int r = 1; r <= ProjectHeader.StageCount; ++r)
            if (window->StageGrid->TextMatrix(r, 0).rfind("A ", 0) == 0) marked.push_back(r);
        return marked;
    }
};

TEST_F(StageGeneratorSelectionTest, TheDefaultSelectionAnalysesEveryDigAndTheFinalStage) {
    ASSERT_EQ(AnalysisOptions.StageSelection[0], 0);  // automatic after program start
    NewWallFromTheGenerator();
    ASSERT_EQ(ProjectHeader.StageCount, 9);
    ASSERT_EQ(ProjectHeader.PropCount, 2);
    EXPECT_EQ(MarkedStages(), (std::vector<int>{2, 3, 5, 6, 8, 9}));
    ASSERT_EQ(AnalysedStageCount, 6);
    EXPECT_EQ(AnalysisFailed, kFalse);
    // Both props act in the final dig. The upper one carries load in the
    // stages before; the lower one is in place only in the last two stages,
    // where the generated wall cantilevers below it with a factor below 1 at
    // its toe: those stages' forces, and so the lower prop's, are not
    // determined (and say why).
    EXPECT_GT(Props[1].BasicLoad, 0);
    EXPECT_EQ(Props[2].BasicLoad, 0);
    EXPECT_NE(PropNotDeterminedReason(2).find("could not be determined"), std::string::npos);
    SaveScreenshot("stage_generator_automatic_selection");
}

TEST_F(StageGeneratorSelectionTest, AManualSelectionKeptByFileNewLeavesTheLowerPropUnloaded) {
    // A project whose stages were marked by hand, opened first.
    const std::string marked = home + "/marked.ryn";
    WriteProject(marked, 1);
    script->ExpectFileDialog(marked);
    window->FileOpen->trigger();
    QApplication::processEvents();
    ASSERT_EQ(AnalysisOptions.StageSelection[0], -1);

    // Apply says the digs are left unmarked, and where the selection changes.
    script->ExpectMessage(kGeneratedDigsUnmarkedMessage, platform::Answer::OK, true);
    NewWallFromTheGenerator();
    ASSERT_EQ(ProjectHeader.StageCount, 9);
    ASSERT_EQ(ProjectHeader.PropCount, 2);
    EXPECT_EQ(AnalysisOptions.StageSelection[0], -1);
    EXPECT_EQ(MarkedStages(), (std::vector<int>{3, 6}));
    ASSERT_EQ(AnalysedStageCount, 2);
    // Stage 6 has the prop at -1 in place; the prop at -5 comes in at stage
    // 7, after both analysed stages, and carries nothing.
    EXPECT_EQ(Props[2].InstallStage, 7);
    EXPECT_GT(Props[1].BasicLoad, 0);
    EXPECT_EQ(Props[2].BasicLoad, 0);
    // The marks and the results stay as they are; the warning box says where
    // the results end and names the prop no analysed stage holds.
    const std::string box = window->AnalysisWarningLable->toPlainText().toStdString();
    EXPECT_NE(box.find("Stage 9 (the final stage) is not analysed: the results cover the construction sequence up "
                       "to stage 6 only.\n"),
              std::string::npos)
        << box;
    EXPECT_NE(box.find("The prop at -5.00, inserted at stage 7 after the last analysed stage, is in no analysed "
                       "stage"),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("The prop at -1.00"), std::string::npos) << box;

    // The Analysis Options tab shows the manual choice, with the boxes of
    // the automatic selection ticked but greyed.
    window->MainTabs->setCurrentIndex(tabAnalysisOptions);
    QApplication::processEvents();
    OptionsTabControls& o = OptionsTab();
    o.OptionsTabs->setCurrentIndex(1);  // "General settings"
    QApplication::processEvents();
    EXPECT_TRUE(o.StageSelOpt[0]->isChecked());
    EXPECT_FALSE(o.StageSelOpt[1]->isChecked());
    for (int k = 3; k <= 6; ++k) EXPECT_FALSE(o.AnalysisStage[static_cast<std::size_t>(k)]->isEnabled()) << k;
    SaveScreenshot("stage_generator_manual_selection_options");

    // Choosing the automatic selection there analyses the whole sequence.
    o.StageSelOpt[1]->click();
    QApplication::processEvents();
    EXPECT_EQ(AnalysisOptions.StageSelection[0], 0);
    CallHook(Ui().LoadStageGrid);
    QApplication::processEvents();
    EXPECT_EQ(MarkedStages(), (std::vector<int>{2, 3, 5, 6, 8, 9}));
    EXPECT_EQ(AnalysedStageCount, 6);
    EXPECT_NE(PropNotDeterminedReason(2).find("could not be determined"), std::string::npos);
    EXPECT_EQ(window->AnalysisWarningLable->toPlainText().toStdString().find("not analysed"), std::string::npos);
}

}  // namespace
