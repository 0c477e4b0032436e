// What the main window shows beside the results must be what the analysis
// did and what the pages print: the stage table marks the stages the
// analysis runs as the stage selection options change, and the Wall
// Analysis tab's "Stability FOS" column shows each level's factor whole and
// as the printed stage table shows it. Offscreen, with pictures kept under
// build/screenshots/.
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <cstdlib>

#include "analysis/calctable.h"
#include "analysis/ui/options_tab.h"
#include "analysis/ui/wall_analysis_tab.h"
#include "marked_stages_wall.h"
#include "model/format.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/twips.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

namespace {

using uitest::Click;

class WindowMarksAndFactors : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
    }
    void Pick(int tab) {
        window->MainTabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    // The marks of the stage table's rows 1..n as one character each: A
    // marked, - not.
    std::string TableMarks(int n) const {
        std::string s;
        for (int r = 1; r <= n; ++r) {
            const std::string t = window->StageGrid->TextMatrix(r, 0);
            s += !t.empty() && t[0] == 'A' ? 'A' : '-';
        }
        return s;
    }
    // The stage numbers of the results grid's rows, the "Design" row left out.
    std::vector<int> ResultStages() const {
        FlexGrid* g = WallAnalysisTab().AnalysisGrid;
        std::vector<int> v;
        for (int r = 1; r + 1 < g->Rows(); ++r) v.push_back(std::atoi(g->TextMatrix(r, 0).c_str()));
        return v;
    }
};

// Analysis Options, General settings: clearing "Excavation or fill" and
// ticking "Load application" leaves stages 1, 2 and 6 to analyse (see
// marked_stages_wall.h). The stage table beside the tab drops the marks of
// stages 4 and 5 at once, and the results grid lists the same stages.
TEST_F(WindowMarksAndFactors, TheStageTableMarksWhatTheAnalysisRunsAsTheOptionsChange) {
    const std::string path = home + "/marks.ryn";
    MarkedStagesWall();
    ProjectPath = path;
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);
    Start(path);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    EXPECT_EQ(TableMarks(6), "AA-AAA");

    Pick(tabAnalysisOptions);
    OptionsTabControls& c = OptionsTab();
    c.OptionsTabs->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_TRUE(c.AnalysisStage[3]->isChecked());
    Click(c.AnalysisStage[3]);
    EXPECT_EQ(TableMarks(6), "AA---A");
    ASSERT_FALSE(c.AnalysisStage[5]->isChecked());
    Click(c.AnalysisStage[5]);
    EXPECT_EQ(TableMarks(6), "AA---A");
    EXPECT_EQ(window->StageGrid->TextMatrix(6, 0), "A    6");
    EXPECT_EQ(window->StageGrid->TextMatrix(5, 0), "5");
    SaveScreenshot("stage-marks-follow-options");
    Pick(tabWallAnalysis);
    EXPECT_EQ(ResultStages(), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(TableMarks(6), "AA---A");

    // Ticked again, the excavations come back to both.
    Pick(tabAnalysisOptions);
    Click(c.AnalysisStage[3]);
    EXPECT_EQ(TableMarks(6), "AA-AAA");
    Pick(tabWallAnalysis);
    EXPECT_EQ(ResultStages(), (std::vector<int>{1, 2, 4, 5, 6}));
}

// A couple of 20 kNm/m at -10.00 turns stage 5's wall back below it: the
// disturbing moment about the prop turns negative there and every level's
// quotient below is negative, while the stage's own row reads >100.00
// (nothing disturbs it). The pages print >100.00 at those levels; the tab
// printed nothing there. Now both read >100.00, and the column is wide
// enough to show it whole.
TEST_F(WindowMarksAndFactors, TheFactorColumnShowsWhatThePagesPrintAndShowsItWhole) {
    Start(TARQ_SOURCE_DIR "/tests/data/cases/other/table-factor-below-couple.ryn");
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    Pick(tabWallAnalysis);
    FlexGrid* results = WallAnalysisTab().AnalysisGrid;
    FlexGrid* table = WallAnalysisTab().CalcGrid;
    int row = 0;
    for (int r = 1; r + 1 < results->Rows(); ++r)
        if (results->TextMatrix(r, 0) == "5") row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(results->TextMatrix(row, 1), ">100.00");
    results->SetRow(row);
    emit results->Click();
    Click(WallAnalysisTab().DetailOpt[1]);
    ASSERT_EQ(TableStageOrdinal, row);

    const int fos = table->Cols() - 1;
    ASSERT_EQ(table->TextMatrix(0, fos), "Stability FOS");
    const QFontMetrics fm(table->font());
    const int width = TwipsToPixels(table->ColWidth(fos));
    int below = 0;
    for (int r = 1; r < table->Rows(); ++r) {
        const std::string level = table->TextMatrix(r, 0);
        if (level.empty()) continue;
        const std::string text = table->TextMatrix(r, fos);
        // The cell keeps a few pixels of padding each side.
        EXPECT_LE(fm.horizontalAdvance(QString::fromStdString(text)) + 6, width) << level << " " << text;
        // A marker letter may stand in front of the level.
        if (std::atof(level.c_str() + level.find_first_of("-0123456789")) <= -10.0 + 1e-3) {
            EXPECT_EQ(text, ">100.00") << level;
            ++below;
        }
    }
    EXPECT_GE(below, 10);
    // The toe row, -15.50, reads as the stage's row.
    int last = table->Rows() - 1;
    while (last > 1 && table->TextMatrix(last, 0).empty()) --last;
    EXPECT_EQ(table->TextMatrix(last, 0), "-15.50");
    EXPECT_EQ(table->TextMatrix(last, fos), ">100.00");
    // The picture shows the levels below the couple.
    table->scrollToBottom();
    QApplication::processEvents();
    SaveScreenshot("wall-analysis-factor-below-couple");
}

}  // namespace
