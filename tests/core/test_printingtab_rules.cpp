// The rules of the Printing tab without a window: the print items' ticks and
// enabled states, clicks on them, the header text boxes with the first page
// number and paging through the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/platform.h"
#include "platform/testing/scripted.h"
#include "report/outputdevice.h"
#include "report/printingtab_rules.h"

namespace fs = std::filesystem;

namespace {

class PrintingTabRules : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        DataModified = kFalse;
        keepHooks_ = Ui();
        Ui().RefreshCurrentTab = [this] { ++refreshes_; };
        keepDataFolder_ = DataFolder;
        dir_ = fs::temp_directory_path() / ("tarq-printingtab-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        DataFolder = dir_.string() + "/";
    }
    void TearDown() override {
        Ui() = keepHooks_;
        DataFolder = keepDataFolder_;
        fs::remove_all(dir_);
        PageCount = 0;
        PreviewPage = 1;
        AbortPrinting = kFalse;
        BoxEdited = kFalse;
    }
    // Types `text` into box `box` as a user does: focus, an edit, leaving.
    void Type(int box, const std::string& text) {
        TxtBoxGotFocus();
        TxtBoxChange();
        TxtBoxLostFocus(box, text);
    }

    platform::testing::ScriptedBackend backend;
    int refreshes_ = 0;
    UiHooks keepHooks_;
    std::string keepDataFolder_;
    fs::path dir_;
};

const int kAllBoxes[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15,
                         20, 21, 22, 23, 24, 30, 31, 32, 33, 34, 35, 36};

// A new project: wall items ticked and enabled; slip and tied groups cleared
// with their items disabled (the tied items ticked, the slip items not); the
// cofferdam group cleared with 31-34 ticked, 35 and 36 cleared, all disabled;
// "Select frames" disabled.
TEST_F(PrintingTabRules, NewProjectTicksAndEnabledStates) {
    struct Expect {
        int box;
        int tick;
        bool enabled;
    };
    const Expect table[] = {
        {0, 1, true},   {1, 1, true},   {2, 1, true},   {3, 1, true},   {4, 1, true},
        {5, 1, true},   {6, 1, true},   {10, 0, true},  {11, 0, false}, {12, 0, false},
        {13, 0, false}, {14, 0, false}, {15, 0, false}, {20, 0, true},  {21, 1, false},
        {22, 1, false}, {23, 1, false}, {24, 1, false}, {30, 0, true},  {31, 1, false},
        {32, 1, false}, {33, 1, false}, {34, 1, false}, {35, 0, false}, {36, 0, false},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.box);
        EXPECT_EQ(PrintCheckValue(e.box), e.tick);
        EXPECT_EQ(PrintCheckEnabled(e.box), e.enabled);
    }
    EXPECT_FALSE(FramesBtnEnabled());
    for (int bad : {-1, 7, 9, 16, 19, 25, 29, 37, 40}) {
        EXPECT_FALSE(IsPrintCheck(bad)) << bad;
        EXPECT_EQ(PrintCheckFlag(bad), nullptr) << bad;
    }
    // Every box shows a flag of its own.
    for (int a : kAllBoxes)
        for (int b : kAllBoxes)
            if (a != b) { EXPECT_NE(PrintCheckFlag(a), PrintCheckFlag(b)) << a << " " << b; }
}

// Every box is ticked by any non-zero flag, as everything else reads a flag
// (a foreign file may hold 1). Boxes 21-24 each follow their own flag.
TEST_F(PrintingTabRules, TicksFollowTheirOwnFlag) {
    ProjectHeader.PrintSelWallGroup = 1;
    EXPECT_EQ(PrintCheckValue(0), 1);
    EXPECT_TRUE(PrintCheckEnabled(3));
    ProjectHeader.PrintSelCofferdamGroup = 1;
    EXPECT_EQ(PrintCheckValue(30), 1);
    EXPECT_TRUE(PrintCheckEnabled(31));  // enabled by any non-zero group flag

    for (int which = 21; which <= 24; ++which) {
        TiedWallInput.PrintInput = TiedWallInput.PrintCalculations = kFalse;
        TiedWallInput.PrintSectionDrawing = TiedWallInput.PrintPlanDrawing = kFalse;
        *PrintCheckFlag(which) = kTrue;
        for (int box = 21; box <= 24; ++box)
            EXPECT_EQ(PrintCheckValue(box), box == which ? 1 : 0) << which << " " << box;
    }
}

// "Select frames" needs a prop and the cofferdam group together.
TEST_F(PrintingTabRules, FramesButtonNeedsPropAndGroup) {
    const struct {
        Integer props;
        Flag group;
        bool enabled;
    } table[] = {{0, kFalse, false}, {0, kTrue, false}, {1, kFalse, false}, {1, kTrue, true}, {3, kTrue, true}};
    for (const auto& c : table) {
        ProjectHeader.PropCount = c.props;
        ProjectHeader.PrintSelCofferdamGroup = c.group;
        EXPECT_EQ(FramesBtnEnabled(), c.enabled) << c.props << " " << c.group;
    }
}

// Clearing a group disables its items but keeps their ticks and flags;
// ticking it again enables them unchanged. Each click modifies the project
// and forms the report again.
TEST_F(PrintingTabRules, GroupClickKeepsItemTicks) {
    ProjectHeader.PrintSelStageTable = kFalse;  // one item cleared beforehand
    PrintCheckClick(0, 0);
    EXPECT_EQ(ProjectHeader.PrintSelWallGroup, kFalse);
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_EQ(refreshes_, 1);
    for (int box = 1; box <= 6; ++box) {
        EXPECT_FALSE(PrintCheckEnabled(box)) << box;
        EXPECT_EQ(PrintCheckValue(box), box == 3 ? 0 : 1) << box;
    }
    PrintCheckClick(0, 1);
    EXPECT_EQ(ProjectHeader.PrintSelWallGroup, kTrue);
    for (int box = 1; box <= 6; ++box) {
        EXPECT_TRUE(PrintCheckEnabled(box)) << box;
        EXPECT_EQ(PrintCheckValue(box), box == 3 ? 0 : 1) << box;
    }

    PrintCheckClick(10, 1);
    for (int box = 11; box <= 15; ++box) {
        EXPECT_TRUE(PrintCheckEnabled(box));
        EXPECT_EQ(PrintCheckValue(box), 1) << box;  // none was ticked: the group brings them all
    }
    PrintCheckClick(13, 0);
    EXPECT_EQ(SlipInput.PrintCrossSection, kFalse);
    PrintCheckClick(36, 1);
    EXPECT_EQ(ProjectHeader.PrintSelFrameLayouts, kTrue);
    PrintCheckClick(22, 0);
    EXPECT_EQ(TiedWallInput.PrintCalculations, kFalse);
    PrintCheckClick(21, 2);  // a grey box is not ticked
    EXPECT_EQ(TiedWallInput.PrintInput, kFalse);
    EXPECT_EQ(refreshes_, 7);  // one reload per click
}

// The slip circle items start cleared in a new project: ticking their
// group then ticks them all, or the group would add nothing to the report.
// Items the user chose are kept, whichever they are; the other groups never
// tick their items.
TEST_F(PrintingTabRules, SlipCircleGroupBringsItsItemsWhenNoneIsTicked) {
    const struct {
        const char* what;
        int group;
        std::vector<int> ticked;  // the group's items ticked before the click
        std::vector<int> after;   // and after it
    } table[] = {
        {"slip circles, none ticked", 10, {}, {11, 12, 13, 14, 15}},
        {"slip circles, one kept", 10, {14}, {14}},
        {"slip circles, two kept", 10, {11, 15}, {11, 15}},
        {"tied wall, none ticked", 20, {}, {}},
        {"cofferdam, none ticked", 30, {}, {}},
        {"wall, none ticked", 0, {}, {}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        const int first = c.group + 1;
        int last = first;
        while (IsPrintCheck(last + 1)) ++last;
        *PrintCheckFlag(c.group) = kFalse;
        for (int box = first; box <= last; ++box) *PrintCheckFlag(box) = kFalse;
        for (int box : c.ticked) *PrintCheckFlag(box) = kTrue;
        PrintCheckClick(c.group, 1);
        EXPECT_EQ(*PrintCheckFlag(c.group), kTrue);
        for (int box = first; box <= last; ++box) {
            const bool want = std::find(c.after.begin(), c.after.end(), box) != c.after.end();
            EXPECT_EQ(PrintCheckValue(box), want ? 1 : 0) << box;
        }
    }
    // Cleared again, the group keeps the ticks it brought.
    PrintCheckClick(10, 1);
    PrintCheckClick(10, 0);
    EXPECT_EQ(SlipInput.PrintSlipCircles, kFalse);
    EXPECT_EQ(SlipInput.PrintGrid, kTrue);
    EXPECT_EQ(SlipInput.PrintSlices, kTrue);
}

TEST_F(PrintingTabRules, ClicksWhileFillingDoNothing) {
    SuppressEvents = kTrue;
    PrintCheckClick(0, 0);
    PrintCheckClick(35, 1);
    TxtBoxChange();
    SuppressEvents = kFalse;
    EXPECT_EQ(ProjectHeader.PrintSelWallGroup, kTrue);
    EXPECT_EQ(ProjectHeader.PrintSelCofferdamPlan, kFalse);
    EXPECT_EQ(BoxEdited, kFalse);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(refreshes_, 0);
}

// The first page box: a number rounded half to even, then 1 to 900. Text
// that is not a number, or a number outside the range, is refused with a
// beep and a message naming the box (with the range), and the number before
// stays (55 here). A new number modifies the project (it is saved with it)
// and reloads the tab, so that the preview's page headers carry it; the
// number it already had changes nothing.
TEST_F(PrintingTabRules, FirstPageNumberBox) {
    const std::string range = "Invalid entry\rPage number for first sheet\rMaximum value = 900\rMinimum value = 1";
    enum Kind { kTaken, kNoNumber, kOutside };
    const struct {
        const char* typed;
        Integer stored;
        Kind kind;
    } table[] = {
        {"2.5", 2, kTaken},       {"3.5", 4, kTaken},       {"900", 900, kTaken},      {"1", 1, kTaken},
        {" 7", 7, kTaken},        {"900.5", 900, kTaken},   {"55", 55, kTaken},        {"12abc", 55, kNoNumber},
        {"abc", 55, kNoNumber},   {"", 55, kNoNumber},      {"0", 55, kOutside},       {"901", 55, kOutside},
        {"-3", 55, kOutside},     {"0.4", 55, kOutside},    {"900.6", 55, kOutside},   {"1e9", 55, kOutside},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.typed);
        ProjectHeader.FirstPageNumber = 55;
        DataModified = kFalse;
        const int beeps = backend.Beeps();
        const int refreshes = refreshes_;
        if (c.kind == kNoNumber) backend.ExpectMessage(kFirstPageBoxName);
        if (c.kind == kOutside) backend.ExpectMessage(range, platform::Answer::OK, true);
        Type(5, c.typed);
        EXPECT_TRUE(backend.Unmet().empty()) << ::testing::PrintToString(backend.Unmet());
        EXPECT_EQ(ProjectHeader.FirstPageNumber, c.stored);
        const bool changed = c.stored != 55;
        EXPECT_EQ(DataModified, changed ? kTrue : kFalse);
        EXPECT_EQ(refreshes_ - refreshes, changed ? 1 : 0);
        EXPECT_EQ(backend.Beeps() - beeps, c.kind == kTaken ? 0 : 1);
        EXPECT_EQ(TxtBoxText(5), std::to_string(c.stored));
    }
}

// Leaving a box that was not typed in changes nothing.
TEST_F(PrintingTabRules, LeavingAnUneditedBoxChangesNothing) {
    ProjectHeader.MainTitle = "Quay wall";
    TxtBoxGotFocus();
    TxtBoxLostFocus(0, "Something else");
    TxtBoxGotFocus();
    TxtBoxLostFocus(5, "0");
    EXPECT_EQ(ProjectHeader.MainTitle.trimmed(), "Quay wall");
    EXPECT_EQ(ProjectHeader.FirstPageNumber, 1);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(backend.Beeps(), 0);
}

// Titles are stored blank-filled or cut to their fields (50 and 15), shown
// without trailing blanks, modify the project and do not reload the tab.
TEST_F(PrintingTabRules, TitlesGoToTheirFixedFields) {
    const std::string longText(60, 'x');
    Type(0, longText);
    EXPECT_EQ(ProjectHeader.MainTitle.str(), std::string(50, 'x'));
    Type(1, "Sub ");
    EXPECT_EQ(ProjectHeader.SubTitle.str(), "Sub" + std::string(47, ' '));
    EXPECT_EQ(TxtBoxText(1), "Sub");
    Type(2, "P-1234567890123456");
    EXPECT_EQ(TxtBoxText(2), "P-1234567890123");
    Type(3, "Run A");
    Type(4, "JB");
    EXPECT_EQ(TxtBoxText(3), "Run A");
    EXPECT_EQ(TxtBoxText(4), "JB");
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_EQ(refreshes_, 0);
    EXPECT_EQ(TxtBoxMaxLength(0), 50);
    EXPECT_EQ(TxtBoxMaxLength(2), 15);
    EXPECT_EQ(TxtBoxMaxLength(5), 15);
    EXPECT_EQ(TxtBoxMaxLength(7), 50);
}

// A user line goes whole into the settings and the settings file at once,
// without modifying the project.
TEST_F(PrintingTabRules, UserLinesWriteTheSettingsFile) {
    Type(6, "Velmora Consulting Engineers");
    Type(7, "Harbour Road");
    EXPECT_EQ(UserNameLine1, "Velmora Consulting Engineers");
    EXPECT_EQ(TxtBoxText(7), "Harbour Road");
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(refreshes_, 0);
    std::ifstream f(dir_ / kSettingsFileName, std::ios::binary);
    ASSERT_TRUE(f.good());
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_NE(text.str().find("Velmora Consulting Engineers"), std::string::npos);
    EXPECT_NE(text.str().find("Harbour Road"), std::string::npos);
}

// After a run the page shown is within 1 to PageCount; a stopped run or one
// without pages leaves nothing to page through. Next is enabled exactly when
// PreviewPage < PageCount, Previous exactly when PreviewPage > 1.
TEST_F(PrintingTabRules, PagingStopsAtTheEnds) {
    PreviewPage = 7;
    PageCount = 3;
    AbortPrinting = kFalse;
    ASSERT_TRUE(FinishPreviewRun());
    EXPECT_EQ(PreviewPage, 1);
    EXPECT_FALSE(PreviousEnabled());
    EXPECT_TRUE(NextEnabled());
    EXPECT_FALSE(PreviewPrevious());
    EXPECT_TRUE(PreviewNext());
    EXPECT_TRUE(PreviewNext());
    EXPECT_EQ(PreviewPage, 3);
    EXPECT_FALSE(NextEnabled());
    EXPECT_TRUE(PreviousEnabled());
    EXPECT_FALSE(PreviewNext());
    EXPECT_EQ(PreviewPage, 3);
    EXPECT_TRUE(PreviewPrevious());
    EXPECT_TRUE(NextEnabled() && PreviousEnabled());

    PageCount = 1;  // one page: neither button
    ASSERT_TRUE(FinishPreviewRun());
    EXPECT_FALSE(NextEnabled() || PreviousEnabled());

    PageCount = 4;  // a stopped run shows nothing
    AbortPrinting = kTrue;
    EXPECT_FALSE(FinishPreviewRun());
    EXPECT_EQ(PageCount, 0);
    EXPECT_FALSE(NextEnabled() || PreviousEnabled());
    AbortPrinting = kFalse;
    PageCount = 0;
    EXPECT_FALSE(FinishPreviewRun());
    EXPECT_EQ(PreviewPage, 1);
}

TEST_F(PrintingTabRules, OneReportRunAtATime) {
    ASSERT_TRUE(BeginReportRun());
    EXPECT_TRUE(ReportRunning());
    EXPECT_FALSE(BeginReportRun());
    EndReportRun();
    EXPECT_FALSE(ReportRunning());
    EXPECT_TRUE(BeginReportRun());
    EndReportRun();
}

}  // namespace
