// "Draw cross section" under the main window's cross section: the wall's
// section drawn on a page in the drawing window, which saves it as a bitmap
// and exports it as a DXF file; offered for every wall, a cantilever (which
// has no Cofferdam tab to reach) included.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "mainwindow/ui/tabmodules.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "platform/qt/picturebox.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

namespace {

namespace fs = std::filesystem;

// The LINE entities of a DXF file: start and end points.
struct Line {
    double x1, y1, x2, y2;
};
std::vector<Line> DxfLines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> rows;
    for (std::string row; std::getline(f, row);) {
        if (!row.empty() && row.back() == '\r') row.pop_back();
        rows.push_back(row);
    }
    std::vector<Line> lines;
    for (std::size_t i = 0; i + 1 < rows.size(); i += 2) {
        if (rows[i] != "  0" && rows[i] != "0") continue;
        if (rows[i + 1] != "LINE") continue;
        Line l{};
        for (std::size_t j = i + 2; j + 1 < rows.size(); j += 2) {
            const int code = std::stoi(rows[j]);
            if (code == 0) break;
            const double v = std::atof(rows[j + 1].c_str());
            if (code == 10) l.x1 = v;
            if (code == 20) l.y1 = v;
            if (code == 11) l.x2 = v;
            if (code == 21) l.y2 = v;
        }
        lines.push_back(l);
    }
    return lines;
}

class SectionDrawingButton : public MainWindowTest {
protected:
    void TearDown() override {
        modal::Driver() = nullptr;
        MainWindowTest::TearDown();
    }
};

// A cantilever: the 12 m wall in one sand dug to -2 and -3, no prop.
TEST_F(SectionDrawingButton, TheSectionOfACantileverIsDrawnAndExportedToDxf) {
    ExpectFirstStartMessages();
    const std::string path = home + "/cantilever.ryn";
    MakeProject(0);
    ProjectPath = path;
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);
    Start(path, 1147, 767);
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    QPushButton* button = window->SectionDrawBtn;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), "Draw cross section");

    // Beside the section on the tabs that show it; away with it elsewhere.
    for (int tab : {tabGeometry, tabAnalysisOptions, tabWallAnalysis, tabWallDesign, tabPrinting}) {
        window->MainTabs->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(button->isVisible(), tab != tabPrinting) << "tab " << tab;
        EXPECT_EQ(button->isVisible(), window->XSection->isVisible()) << "tab " << tab;
    }
    window->MainTabs->setCurrentIndex(tabGeometry);
    QApplication::processEvents();
    // In the strip under the section and the stage table, at the table's
    // right edge, apart from the table's own buttons.
    EXPECT_EQ(button->y(), window->InsertBtn->y());
    EXPECT_GT(button->geometry().left(), window->StageGenBtn->geometry().right());
    EXPECT_NEAR(button->geometry().right(), window->StageGrid->geometry().right(), 1);
    SaveScreenshot("section_drawing_button");

    const std::string dxf = home + "/docs/wall section.dxf";
    fs::create_directories(home + "/docs");
    script->ExpectFileDialog(dxf);
    bool driven = false;
    modal::Driver() = [&](QDialog& d) {
        driven = true;
        EXPECT_EQ(d.windowTitle().toStdString(), "Drawing printing and export");
        auto* dxfBtn = d.findChild<QPushButton*>("DXFBtn");
        auto* bmpBtn = d.findChild<QPushButton*>("BMPBtn");
        ASSERT_NE(dxfBtn, nullptr);
        ASSERT_NE(bmpBtn, nullptr);
        EXPECT_TRUE(dxfBtn->isVisible());
        EXPECT_TRUE(bmpBtn->isVisible());
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots";
        fs::create_directories(dir);
        d.grab().save(QString::fromStdString(dir + "/section_drawing_window.png"));
        dxfBtn->click();
        d.findChild<QPushButton*>("CloseBtn")->click();
    };
    uitest::Click(button);
    ASSERT_TRUE(driven);
    ASSERT_TRUE(fs::exists(dxf));

    // At scale 1 a metre is 1000 drawing units: the wall's two faces run
    // the whole 12 m from its top to its toe.
    int faces = 0;
    for (const Line& l : DxfLines(dxf))
        if (std::abs(l.x1 - l.x2) < 1e-6 && std::abs(std::abs(l.y1 - l.y2) - 12000) < 1e-3) ++faces;
    EXPECT_EQ(faces, 2);
    std::ifstream f(dxf, std::ios::binary);
    std::stringstream all;
    all << f.rdbuf();
    const std::string text = all.str();
    EXPECT_NE(text.find("TARQOUTLINE"), std::string::npos);
    const std::string end = "\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

}  // namespace
