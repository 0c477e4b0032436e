// The example propped clay wall with its final stage not marked for
// analysis: the window's warning box, the report and the brief printout say
// that the results stop at stage 2 and that the prop inserted at stage 3 is
// in no analysed stage; the example as shipped says neither.
#include <QApplication>
#include <QHeaderView>
#include <QTextEdit>

#include <filesystem>
#include <string>

#include "platform/qt/flexgrid.h"
#include "shell_run.h"
#include "test_mainwindow_support.h"

namespace {

using shelltest::Quote;

const char* const kFinalNotAnalysed =
    "Stage 5 (the final stage) is not analysed: the results cover the construction sequence up to stage 2 only.";
const char* const kPropNotAnalysed =
    "The prop at -1.00, inserted at stage 3 after the last analysed stage, is in no analysed stage: its force is "
    "not determined by the analysis, and no frame or tie is designed for it.";
const char* const kDeepestNotAnalysed =
    "Stage 5 (the lowest excavation on the passive side, to -6.00) is not analysed, nor is any stage at that level: "
    "the results do not cover the deepest excavation.";

using shelltest::Words;

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

class UnanalysedFinalStage : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        shipped = home + "/propped-clay.ryn";
        std::filesystem::copy_file(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", shipped);
        Start(shipped);
    }

    std::string Box() const { return window->AnalysisWarningLable->toPlainText().toStdString(); }

    // tarq-print with the test's home as its home and data folder; the text
    // of the PDF. `status` is the exit status expected: 1 where a prop has no
    // design force (its "Design" cell "N/A"), as every driver gives for it.
    std::string PrintText(const std::string& project, const std::string& what, int status) const {
        const std::string pdf = home + "/out.pdf";
        std::filesystem::remove(pdf);
        const std::string print = TARQ_BUILD_DIR "/tarq-print";
        const shelltest::Output r = shelltest::Shell("XDG_DATA_HOME=" + Quote(home) + " HOME=" + Quote(home) + " " +
                                                         Quote(print) + " " + Quote(project) + " " + what + " " +
                                                         Quote(pdf),
                                                     shelltest::Stderr::Apart);
        EXPECT_EQ(r.status, status) << what << ": " << r.err;
        return shelltest::Shell("pdftotext -layout " + Quote(pdf) + " -", shelltest::Stderr::Discard).text;
    }

    std::string shipped;
};

TEST_F(UnanalysedFinalStage, TheBoxTheReportAndTheBriefSayWhereTheResultsEnd) {
    // As shipped the final stage is analysed: the box holds the closing line only.
    EXPECT_EQ(Box(), "Analysis completed.");

    // The mark of stage 5 cleared: the analysis completes over stage 2 alone.
    Stages[5].Analyse = kFalse;
    DataModified = kTrue;
    MarkProjectChanged();
    AnalyseWall();
    QApplication::processEvents();
    ASSERT_EQ(AnalysedStageCount, 1);
    EXPECT_EQ(Box(), std::string(kFinalNotAnalysed) + "\n" + kDeepestNotAnalysed + "\n" + kPropNotAnalysed +
                         "\nAnalysis completed.");
    const std::string cut = home + "/clay-to-stage-2.ryn";
    ProjectPath = cut;
    ASSERT_TRUE(WriteProjectFile());

    if (!std::filesystem::exists(TARQ_BUILD_DIR "/tarq-print")) GTEST_SKIP() << "no tarq-print";
    if (shelltest::Shell("which pdftotext", shelltest::Stderr::Discard).status != 0) GTEST_SKIP() << "no pdftotext";
    struct Case {
        const char* what;
        std::string project;
        bool warned;
    };
    const Case cases[] = {
        {"--pdf", cut, true},
        {"--brief", cut, true},
        {"--pdf", shipped, false},
        {"--brief", shipped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.project);
        const std::string text = Words(PrintText(c.project, c.what, c.warned ? 1 : 0));
        EXPECT_EQ(Has(text, kFinalNotAnalysed), c.warned) << text;
        EXPECT_EQ(Has(text, kPropNotAnalysed), c.warned) << text;
        EXPECT_FALSE(Has(text, "Analysis completed.")) << "the closing line stays in the box";
        if (std::string(c.what) == "--brief") {
            // Under the results table, after the "Design" row.
            const std::size_t design = text.find("Design 9.66");
            if (c.warned) {
                ASSERT_NE(design, std::string::npos) << text;
                EXPECT_GT(text.find(kFinalNotAnalysed), design);
            }
        }
    }
}

// Stage marks toggled on the stage number, as the user does it with manual
// stage selection: the box follows each mark at once, without waiting for
// another tab to be opened.
TEST_F(UnanalysedFinalStage, TheBoxFollowsAMarkToggledOnTheStageNumber) {
    AnalysisOptions.StageSelection[0] = kTrue;  // manual: the marks are the user's
    FlexGrid* grid = window->StageGrid;
    auto toggle = [grid](int stage) {
        emit grid->verticalHeader()->sectionDoubleClicked(stage - grid->FixedRows());
        QApplication::processEvents();
    };
    toggle(5);
    ASSERT_EQ(Stages[5].Analyse, kFalse);
    EXPECT_TRUE(Has(Box(), kFinalNotAnalysed)) << Box();
    toggle(5);
    ASSERT_EQ(Stages[5].Analyse, kTrue);
    EXPECT_EQ(Box(), "Analysis completed.");
    EXPECT_EQ(grid->TextMatrix(5, 0), "A   5");
}

}  // namespace
