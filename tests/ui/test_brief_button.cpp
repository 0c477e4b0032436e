// The brief printout from the Wall Analysis tab's button, on the PDF file
// printer, of a wall whose analysis finds no solution: a cantilever 2.6 m
// long in sand retaining 2 m has 0.6 m of embedment, far short of what a
// factor of safety of 1 needs. The printout says why it has no results, as
// the command-line brief does.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "analysis/analysis.h"
#include "analysis/ui/wall_analysis_tab.h"
#include "mainwindow/ui/tabmodules.h"
#include "platform/qt/printers.h"
#include "report/ui/printing_tab.h"
#include "shell_run.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

namespace {

class BriefButton : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
    }
    // pdftotext of a printout, "" without the tool.
    static std::string Text(const std::string& pdf) {
        return shelltest::Shell("pdftotext -layout " + shelltest::Quote(pdf) + " -", shelltest::Stderr::Discard).text;
    }
};

TEST_F(BriefButton, ABriefOfAFailedAnalysisPrintsWhyInPlaceOfTheResults) {
    if (shelltest::Shell("which pdftotext", shelltest::Stderr::Discard).status != 0) GTEST_SKIP() << "no poppler tools";
    const std::string path = home + "/short.ryn";
    MakeProject(0);
    ProjectHeader.StageCount = 1;  // the dig to -2 m alone
    WallGeometry.PileLength = 2.6f;
    WallGeometry.PileToeLevel = -2.6f;
    ProjectPath = path;
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);
    Start(path);
    ASSERT_TRUE(IsSet(AnalysisFailed)) << AnalysisWarningLable;

    QListWidget* printers = PrintingTab().PrintersList;
    ASSERT_NE(printers, nullptr);
    const auto found = printers->findItems(kPdfPrinterName, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    printers->setCurrentItem(found[0]);
    const std::string pdf = home + "/out/brief.pdf";
    std::filesystem::create_directories(home + "/out");
    script->ExpectFileDialog(pdf);
    uitest::Click(WallAnalysisTab().PrintBriefBtn);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = Text(pdf);
    EXPECT_NE(text.find("Brief results"), std::string::npos) << text;
    EXPECT_NE(text.find("no solution"), std::string::npos) << text;
    EXPECT_EQ(text.find("Stability"), std::string::npos) << "no headings over nothing\n" << text;
}

}  // namespace
