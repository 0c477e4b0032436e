// A project whose wall toe is at its top, opened from the command line: the
// window shows the reader's notice of the amended wall, the geometry boxes
// the wall as amended, and the analysis as failed with its reason; the
// results grid has no "Design" row to read as a design.
#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "analysis/ui/wall_analysis_tab.h"
#include "input/geometryinput.h"
#include "input/ui/geometry_tab.h"
#include "platform/qt/flexgrid.h"
#include "test_mainwindow_support.h"

namespace {

class ToeAtTopWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
    }
};

TEST_F(ToeAtTopWindow, TheWindowShowsTheAmendedWallAndTheFailedAnalysis) {
    // The cantilever example with its toe at its top (0) and its length 8.
    std::ifstream in(TARQ_SOURCE_DIR "/examples/cantilever-sand.ryn", std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const float g[3] = {0, 8, 0};
    std::memcpy(bytes.data() + 4 + 193, g, sizeof g);
    const std::string path = home + "/toe.ryn";
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    script->ExpectMessage("The pile length and toe level have been amended to agree with the pile top level as the "
                          "geometry boxes keep them (toe level = top level less length, length 1 to 100 m): the toe "
                          "level read is kept and the length follows it; a length outside 1 to 100 m takes the "
                          "nearer limit and the toe level follows the length:\r"
                          "     Wall geometry: PileLength, now 1 m\r"
                          "     Wall geometry: PileToeLevel, now -1 m\r"
                          "Please check the data before using the results.",
                          platform::Answer::OK, true);
    Start(path);
    QApplication::processEvents();

    GeometryTabControls& c = GeometryTab();
    EXPECT_EQ(c.InputProjectBox[gbPileTop]->text().toStdString(), "0");
    EXPECT_EQ(c.InputProjectBox[gbPileLength]->text().toStdString(), "1");
    EXPECT_EQ(c.InputProjectBox[gbPileToe]->text().toStdString(), "-1");

    const std::string box = window->AnalysisWarningLable->toPlainText().toStdString();
    EXPECT_NE(box.find("In construction stage 2 no solution was found for the stability check (FOS=1)."),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("Analysis completed."), std::string::npos) << box;
    // The dig below the new toe is the analysis's to correct, in the box.
    EXPECT_NE(box.find("Excavation in stage 2 is below the pile toe and its level has been adjusted"), std::string::npos)
        << box;
    SaveScreenshot("toe-at-top-geometry");

    window->MainTabs->setCurrentIndex(tabWallAnalysis);
    QApplication::processEvents();
    FlexGrid* grid = WallAnalysisTab().AnalysisGrid;
    for (int r = 1; r < grid->Rows(); ++r) {
        EXPECT_NE(grid->TextMatrix(r, 0), "Design") << r;
        EXPECT_NE(grid->TextMatrix(r, 1), ">100.00") << r;
    }
    SaveScreenshot("toe-at-top-wallanalysis");
}

}  // namespace
