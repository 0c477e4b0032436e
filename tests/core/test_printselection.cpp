// The stage and frame selection rules: the rows the two dialogs show, what a
// click on a row changes, and which of the two modifies the project. Also the
// name a report printed to a PDF file is offered under.
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/records.h"
#include "report/printingtab_rules.h"
#include "report/printselection.h"

namespace {

class PrintSelection : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        DataModified = kFalse;
        // Three analysed stages: stages 2, 4 and 5 of the sequence, the last
        // one printed as every analysis leaves it; then the envelope row.
        auto stage = [](int s, int type, Single level, Single load) {
            Stages[static_cast<std::size_t>(s)] = StageRecord{};
            Stages[static_cast<std::size_t>(s)].Type = static_cast<Integer>(type);
            Stages[static_cast<std::size_t>(s)].Level = level;
            Stages[static_cast<std::size_t>(s)].Load = load;
        };
        stage(2, 4, -0.5f, 0);        // insert prop
        stage(4, 2, -2.25f, 0);       // active side excavation
        stage(5, 1, 0, 12.5f);        // active surcharge
        AnalysedStageCount = 3;
        StageResults.assign(5, StageResultRecord{});
        const int numbers[] = {0, 2, 4, 5};
        for (int i = 1; i <= 3; ++i) StageResults[static_cast<std::size_t>(i)].StageNumber = static_cast<Integer>(numbers[i]);
        StageResults[3].PrintFlag = kTrue;
        // Two frames.
        ProjectHeader.PropCount = 2;
        Props[1].Level = -0.5;
        Props[1].BasicLoad = 45.26;
        Props[1].PrintFrame = kTrue;
        Props[2].Level = -12.4;
        Props[2].BasicLoad = 1234.56;
        Props[2].PrintFrame = kFalse;
    }
    void TearDown() override {
        ResetProgramState(ResetKind::ProgramStart);
        DataModified = kFalse;
    }
};

TEST_F(PrintSelection, StageRowsShowTheAnalysedStages) {
    ASSERT_EQ(StageSelectionRows(), 3);
    using Row = std::array<std::string, 5>;
    EXPECT_EQ(StageSelectionRow(1), (Row{"2", "Insert prop", "-0.50", "0.00", "No"}));
    EXPECT_EQ(StageSelectionRow(2), (Row{"4", "Active side excavation", "-2.25", "0.00", "No"}));
    EXPECT_EQ(StageSelectionRow(3), (Row{"5", "Active surcharge", "0.00", "12.50", "Yes"}));
}

// A click turns a stage over and back; the header row and rows past the last
// stage change nothing; the project is never marked modified.
TEST_F(PrintSelection, StageClicksNeverModifyTheProject) {
    EXPECT_TRUE(StageGridClick(1));
    EXPECT_EQ(StageResults[1].PrintFlag, kTrue);
    EXPECT_EQ(StageSelectionRow(1)[4], "Yes");
    EXPECT_TRUE(StageGridClick(3));
    EXPECT_EQ(StageResults[3].PrintFlag, kFalse);
    EXPECT_TRUE(StageGridClick(1));
    EXPECT_EQ(StageResults[1].PrintFlag, kFalse);
    EXPECT_EQ(StageSelectionRow(1)[4], "No");
    for (int row : {0, 4, -1, 99}) EXPECT_FALSE(StageGridClick(row)) << row;
    EXPECT_EQ(StageResults[4].PrintFlag, kFalse) << "the envelope row is no stage";
    EXPECT_EQ(DataModified, kFalse);

    // Without an analysed stage there are no rows and no click does anything.
    AnalysedStageCount = 0;
    EXPECT_EQ(StageSelectionRows(), 0);
    EXPECT_FALSE(StageGridClick(1));
}

TEST_F(PrintSelection, FrameRowsAndClicksModifyTheProject) {
    ASSERT_EQ(FrameSelectionRows(), 2);
    using Row = std::array<std::string, 4>;
    EXPECT_EQ(FrameSelectionRow(1), (Row{"1", "-0.50", "45.3", "Yes"}));
    EXPECT_EQ(FrameSelectionRow(2), (Row{"2", "-12.40", "1234.6", "No"}));

    // The header row and rows past the last frame change nothing.
    for (int row : {0, 3}) EXPECT_FALSE(FrameGridClick(row)) << row;
    EXPECT_EQ(DataModified, kFalse);

    // Toggling a frame marks the project modified, even when toggled back.
    EXPECT_TRUE(FrameGridClick(2));
    EXPECT_EQ(Props[2].PrintFrame, kTrue);
    EXPECT_EQ(DataModified, kTrue);
    DataModified = kFalse;
    EXPECT_TRUE(FrameGridClick(2));
    EXPECT_EQ(Props[2].PrintFrame, kFalse);
    EXPECT_EQ(FrameSelectionRow(2)[3], "No");
    EXPECT_EQ(DataModified, kTrue);
}

TEST(PrintToPdf, OffersTheProjectNameInTheDocumentsFolder) {
    const std::string keepTitle = ProjectTitle, keepDocs = DocumentsFolder;
    DocumentsFolder = "/home/u/Documents/TARQ/RYN/";
    const struct {
        const char* title;
        const char* pdf;
    } cases[] = {
        {"untitled", "untitled.pdf"},
        {"wall.ryn", "wall.pdf"},
        {"Quay Wall.RYN", "Quay Wall.pdf"},  // the name's own capitals stay
        {"stage.2.ryn", "stage.2.pdf"},
        {".ryn", ".ryn.pdf"},
        {"", "untitled.pdf"},
    };
    for (const auto& c : cases) {
        ProjectTitle = c.title;
        EXPECT_EQ(DefaultPdfPath(), std::string("/home/u/Documents/TARQ/RYN/") + c.pdf) << c.title;
    }
    ProjectTitle = keepTitle;
    DocumentsFolder = keepDocs;
}

}  // namespace
