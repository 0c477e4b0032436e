// Editing the stage table: the starting values of each kind, the limits of
// each value, Insert and Delete, the editor a cell opens and the manual
// analysis marks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "input/stageedit.h"
#include "input/stagegrid.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/records_io.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "platform/testing/scripted.h"

namespace {

class StageEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        AnalysisOptions.StageSelection = {};
        AnalysisOptions.StageSelection[0] = kTrue;  // manual: marks stay as set
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 12;
        WallGeometry.PileToeLevel = -12;
        WallGeometry.InitialWaterLevel = -30;
        savedHooks = Ui();
    }
    void TearDown() override {
        Ui() = savedHooks;
        EXPECT_TRUE(script.Unmet().empty()) << Join(script.Unmet());
        ResetProgramState(ResetKind::ProgramStart);
    }
    static std::string Join(const std::vector<std::string>& v) {
        std::string s;
        for (const auto& x : v) s += x + "\n";
        return s;
    }
    static void Put(int n, Integer type, Single level = 0) {
        StageRecord& s = Stages[n];
        s = StageRecord{};
        s.Type = type;
        s.Level = level;
        if (n > ProjectHeader.StageCount) ProjectHeader.StageCount = static_cast<Integer>(n);
    }
    // Dig to -2, props at -1 and -4, dig to -6: after stage 4 the retained
    // ground is at 0, the dredge at -6 and the toe at -12.
    static void FourStages() {
        Put(1, stPassiveSideExcavation, -2);
        Put(2, stInsertProp, -1);
        Put(3, stInsertProp, -4);
        Put(4, stPassiveSideExcavation, -6);
        PrepareStages();
    }
    // The whole stage table as the project file holds it.
    static std::vector<std::uint8_t> TableBytes() {
        BinaryWriter w;
        for (const StageRecord& s : Stages) WriteStageBlock(w, s);
        w.I16(ProjectHeader.StageCount);
        return w.bytes();
    }
    static std::vector<Integer> Types() {
        std::vector<Integer> t;
        for (int i = 1; i <= kMaxStages; ++i) t.push_back(Stages[i].Type);
        return t;
    }

    platform::testing::ScriptedBackend script;
    UiHooks savedHooks;
};

TEST_F(StageEditTest, EachKindStartsFromTheStateAfterTheStageBefore) {
    // Row 5 is the row for a new stage; S is the state after stage 4:
    // retained ground 0, dredge -6, props inserted at -1 and -4.
    struct Case {
        Integer code;
        Single level, load, offset, width, length, height, angle;
    };
    const Case cases[] = {
        {stActiveSurcharge, 0, 15, 0, 0, 0, 0, 0},
        {stActiveSideExcavation, 0, 0, 0, 0, 0, 0, 0},
        {stPassiveSideExcavation, -6, 0, 0, 0, 0, 0, 0},
        {stInsertProp, -5, 0, 0, 0, 0, 0, 0},         // dredge + 1
        {stRemoveProp, -4, 0, 0, 0, 0, 0, 0},         // the lower of -1 and -4
        {stPassiveWaterLevel, -6, 0, 0, 0, 0, 0, 0},
        {stEqualizeWaterAtToe, 0, 0, 0, 0, 0, 0, 0},
        {stActiveSideFill, 0, 0, 0, 0, 0, 0, 0},      // the wall top
        {stPassiveSideFill, -5, 0, 0, 0, 0, 0, 0},    // lowest prop - 1
        {stActiveFiniteSlope, 0, 0, 1, 0, 0, 3, 26.6f},  // atan(0.5) = 26.57 degrees
        {stPassiveBerm, -6, 0, 1, 0, 0, 3, 26.6f},
        {stPassiveSlopeChange, 0, 0, 0, 0, 0, 0, 30},
        {stPileToeLevel, -7, 0, 0, 0, 0, 0, 0},       // dredge - 1
        {stLineLoad, 0, 100, 1, 0, 0, 0, 0},
        {stPointLoad, 0, 50, 1, 0, 0, 0, 0},
        {stStripLoad, 0, 20, 1, 3, 0, 0, 0},
        {stPatchLoad, 0, 100, 1, 3, 3, 0, 0},
        {stPassiveSurcharge, -6, 15, 0, 0, 0, 0, 0},
        {stMomentLoad, 0, 50, 0, 0, 0, 0, 0},
        {stWaterProfile3, 0, 0, 0, 0, 0, 0, 0},
    };
    int refreshed = 0;
    Ui().RefreshCurrentTab = [&refreshed] { ++refreshed; };
    for (const Case& c : cases) {
        SCOPED_TRACE(StageTypeName(c.code));
        Stages.fill({});
        ProjectHeader.StageCount = 0;
        FourStages();
        DataModified = kFalse;
        MarkResultsComputed(kWallResults);
        const int before = refreshed;
        ASSERT_TRUE(ApplyStageType(5, c.code - 1));
        EXPECT_EQ(ProjectHeader.StageCount, 5);  // appended
        const StageRecord& s = Stages[5];
        EXPECT_EQ(s.Type, c.code);
        EXPECT_FLOAT_EQ(s.Level, c.level);
        EXPECT_FLOAT_EQ(s.Load, c.load);
        EXPECT_FLOAT_EQ(s.Offset, c.offset);
        EXPECT_FLOAT_EQ(s.Width, c.width);
        EXPECT_FLOAT_EQ(s.Length, c.length);
        EXPECT_FLOAT_EQ(s.Height, c.height);
        EXPECT_FLOAT_EQ(s.Angle, c.angle);
        EXPECT_EQ(DataModified, kTrue);
        EXPECT_TRUE(IsOutOfDate(kWallResults));
        EXPECT_EQ(refreshed, before + 1);
    }
}

TEST_F(StageEditTest, ANewKindOnAStageKeepsItsMarkAndResetsItsValues) {
    FourStages();
    Stages[2].Analyse = kTrue;
    Stages[2].Offset = 7;
    ASSERT_TRUE(ApplyStageType(2, stLineLoad - 1));
    EXPECT_EQ(Stages[2].Analyse, kTrue);
    EXPECT_EQ(Stages[2].Type, stLineLoad);
    EXPECT_FLOAT_EQ(Stages[2].Offset, 1);
    EXPECT_EQ(ProjectHeader.StageCount, 4);  // nothing appended
    // A "Remove prop" with no prop above it starts at 0; with the props of
    // rows 2 (now a load) and 3 above it, at -4.
    ASSERT_TRUE(ApplyStageType(1, stRemoveProp - 1));
    EXPECT_FLOAT_EQ(Stages[1].Level, 0);
    ASSERT_TRUE(ApplyStageType(4, stRemoveProp - 1));
    EXPECT_FLOAT_EQ(Stages[4].Level, -4);
}

// Enter on the type cell, or a click on the type already selected, chooses
// the type the stage has: its level, load and other values stay as the user
// set them, and nothing is marked changed or re-run. Another type does reset
// them; the type list on the new-stage row still appends a stage.
TEST_F(StageEditTest, ChoosingTheTypeAStageAlreadyHasKeepsItsValues) {
    FourStages();
    Put(5, stLineLoad, -1.5f);
    Stages[5].Load = 37;
    Stages[5].Offset = 2.5f;
    ProjectHeader.CoefficientMethod = 2;  // no message for a type already there
    Put(6, stActiveSlopeChange);
    Stages[6].Angle = 12;
    PrepareStages();
    DataModified = kFalse;
    MarkResultsComputed(kWallResults);
    std::vector<std::string> calls;
    Ui().RefreshCurrentTab = [&calls] { calls.push_back("refresh"); };
    Ui().LoadStageGrid = [&calls] { calls.push_back("grid"); };
    Ui().FocusStageGrid = [&calls] { calls.push_back("focus"); };
    const std::vector<std::uint8_t> before = TableBytes();

    // Enter in the list opened on the cell, the stage's own type selected.
    const StageEditorOpening e = EditStageCell(5, sgcType, 13, "Line load");
    ASSERT_EQ(e.Kind, StageEditorKind::TypeList);
    EXPECT_EQ(StageListKeyDown(5, 13, e.ListIndex), StageListKeyResult::Applied);
    // A click on the selected item, and the slope change under manual coefficients.
    IgnoreStageListClick = kFalse;
    EXPECT_TRUE(StageListClick(5, stLineLoad - 1));
    EXPECT_TRUE(ApplyStageType(6, stActiveSlopeChange - 1));
    EXPECT_EQ(TableBytes(), before);
    EXPECT_FLOAT_EQ(Stages[5].Level, -1.5f);
    EXPECT_FLOAT_EQ(Stages[5].Load, 37);
    EXPECT_FLOAT_EQ(Stages[5].Offset, 2.5f);
    EXPECT_FLOAT_EQ(Stages[6].Angle, 12);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_EQ(calls, (std::vector<std::string>{"focus", "focus", "focus"}));

    // A different type: the starting values of a point load (load 50,
    // offset 1, level the retained surface at 0).
    ProjectHeader.CoefficientMethod = 0;
    ASSERT_TRUE(ApplyStageType(5, stPointLoad - 1));
    EXPECT_EQ(Stages[5].Type, stPointLoad);
    EXPECT_FLOAT_EQ(Stages[5].Level, 0);
    EXPECT_FLOAT_EQ(Stages[5].Load, 50);
    EXPECT_FLOAT_EQ(Stages[5].Offset, 1);
    EXPECT_EQ(DataModified, kTrue);

    // The new-stage row: its empty entry takes the first type and is appended.
    ASSERT_TRUE(ApplyStageType(7, stActiveSurcharge - 1));
    EXPECT_EQ(ProjectHeader.StageCount, 7);
    EXPECT_FLOAT_EQ(Stages[7].Load, 15);
}

TEST_F(StageEditTest, SlopeChangesAreRefusedUnderManualCoefficients) {
    FourStages();
    ProjectHeader.CoefficientMethod = 2;
    const std::vector<std::uint8_t> before = TableBytes();
    for (Integer code : {stActiveSlopeChange, stPassiveSlopeChange}) {
        script.ExpectMessage("At present manual soil parameters are being used");
        EXPECT_FALSE(ApplyStageType(3, code - 1));
    }
    EXPECT_EQ(TableBytes(), before);
    EXPECT_TRUE(ApplyStageType(3, stPileToeLevel - 1));
}

TEST_F(StageEditTest, ValuesAreTakenWithinTheirLimitsAndRounded) {
    // Stage 1 a surcharge under a wall top of 0 (limits: top 0, toe -12);
    // stage 2 a dig, 3 a fill and 4 a new toe after a dig to -6.
    Put(1, stActiveSurcharge, 0);
    Put(2, stPassiveSideExcavation, -6);
    Put(3, stActiveSideExcavation, -1);
    Put(4, stActiveSideFill, 0);
    Put(5, stPileToeLevel, -8);
    Put(6, stPatchLoad, 0);
    Put(7, stActiveFiniteSlope, 0);
    PrepareStages();
    struct Case {
        int row, col;
        const char* text;
        bool accepted;
        Single stored;
    };
    const Case cases[] = {
        {1, sgcLevel, "0.004", false, 0},      // above the wall top 0
        {1, sgcLevel, "-12", true, -12},       // the toe of the stage before is allowed
        {1, sgcLevel, "-12.01", false, 0},
        {1, sgcLoad, "12.25", true, 12.2f},    // 122.5 tenths: the half goes to the even 122
        {1, sgcLoad, "12,75", true, 12.8f},    // a decimal comma; 127.5 goes to the even 128
        {1, sgcLoad, "12.75 kN", false, 0},    // anything after the number is refused, not dropped
        {2, sgcLevel, "-2,5", true, -2.5f},    // not -2, a shallower dig than typed
        {2, sgcLevel, "-5x", false, 0},        // not -5
        {1, sgcLoad, "-10001", false, 0},
        {1, sgcOffset, "abc", false, 0},       // no number: refused, though 0 lies within 0..50
        {1, sgcOffset, "", false, 0},          // nothing typed is no number either
        {1, sgcOffset, "0", true, 0},
        {1, sgcOffset, "1.015", true, 1.02f},  // 101.5 hundredths as typed: the even 102
        {1, sgcOffset, "2.675", true, 2.68f},  // 267.5: the even 268
        {2, sgcLevel, "0.5", false, 0},        // a dig above the ground it digs (0)
        {2, sgcLevel, "-6.125", true, -6.12f}, // -612.5 hundredths: half to the even -612
        {3, sgcLevel, "0.01", false, 0},       // above the retained ground 0
        {4, sgcLevel, "-1.5", false, 0},       // a fill below the ground it fills (-1)
        {4, sgcLevel, "-0.5", true, -0.5f},
        {5, sgcLevel, "-5.9", false, 0},       // a toe above the dredge -6
        {5, sgcLevel, "-6.12", true, -6.12f},  // at the dredge level is allowed
        {6, sgcWidth, "0.05", false, 0},       // lower limit 0.1
        {6, sgcLength, "0.5", false, 0},       // lower limit 1
        {6, sgcLength, "50", true, 50},
        {7, sgcAngle, "44.96", true, 45},
        {7, sgcAngle, "45.1", false, 0},
        {7, sgcHeight, "-0.1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " column " + std::to_string(c.col) + " \"" +
                     c.text + "\"");
        PrepareStages();
        DataModified = kFalse;
        const std::vector<std::uint8_t> before = TableBytes();
        if (!c.accepted) script.ExpectMessage("Invalid data for this construction stage");
        const int beeps = script.Beeps();
        EXPECT_EQ(EnterStageValue(c.row, c.col, c.text), c.accepted);
        EXPECT_EQ(script.Beeps(), beeps + (c.accepted ? 0 : 1));
        if (c.accepted) {
            const StageRecord& s = Stages[c.row];
            const Single got = c.col == sgcLevel ? s.Level : c.col == sgcLoad ? s.Load : c.col == sgcOffset ? s.Offset
                             : c.col == sgcWidth ? s.Width : c.col == sgcLength ? s.Length
                             : c.col == sgcHeight ? s.Height : s.Angle;
            EXPECT_FLOAT_EQ(got, c.stored);
            EXPECT_EQ(DataModified, kTrue);
        } else {
            EXPECT_EQ(TableBytes(), before);
            EXPECT_EQ(DataModified, kFalse);
            const platform::testing::RecordedMessage& m = script.Messages().back();
            EXPECT_EQ(m.title, "Invalid data entry");
            EXPECT_EQ(m.icon, platform::Icon::Exclamation);
        }
    }
    // The whole message for the surcharge level.
    script.ExpectMessage(
        "Invalid data for this construction stage\rPermitted range:-\r     Upper limit is 0.0\r"
        "     Lower limit is -12.0",
        platform::Answer::OK, true);
    Stages[1].Level = 0;
    PrepareStages();
    EXPECT_FALSE(EnterStageValue(1, sgcLevel, "0.004"));
    // Text that is no number names the cell and what was typed.
    script.ExpectMessage("Invalid data for this construction stage\rLength of stage 6 (Patch load)\r\"m\" is not a number",
                         platform::Answer::OK, true);
    EXPECT_FALSE(EnterStageValue(6, sgcLength, "m"));
    EXPECT_FLOAT_EQ(Stages[6].Length, 50);
}

TEST_F(StageEditTest, OnlyTheCellsAStageUsesOpenAnEditor) {
    Put(1, stPatchLoad, 0);
    Put(2, stEqualizeWaterAtToe);
    // Row 3 is the new-stage row: its type only. Row 4: nothing.
    const bool patch[] = {false, true, true, true, false, true, true, true, false, false};
    for (int c = 0; c <= 9; ++c) EXPECT_EQ(StageCellEditable(1, c), patch[c]) << "column " << c;
    for (int c = 0; c <= 9; ++c) EXPECT_EQ(StageCellEditable(2, c), c == 1) << "column " << c;
    for (int c = 0; c <= 9; ++c) EXPECT_EQ(StageCellEditable(3, c), c == 1) << "column " << c;
    for (int c = 0; c <= 9; ++c) EXPECT_FALSE(StageCellEditable(4, c)) << "column " << c;

    // A typed 5 replaces the text, the caret after it; F2 (0) and the
    // double click (32) keep the text, all of it selected.
    StageEditorOpening e = EditStageCell(1, sgcLevel, '5', "0.00");
    EXPECT_EQ(e.Kind, StageEditorKind::ValueText);
    EXPECT_EQ(e.Text, "5");
    EXPECT_EQ(e.SelStart, 1);
    EXPECT_EQ(e.SelLength, 0);
    for (int key : {0, 13, 32}) {
        e = EditStageCell(1, sgcLevel, key, "0.00");
        EXPECT_EQ(e.Text, "0.00");
        EXPECT_EQ(e.SelStart, 0);
        EXPECT_EQ(e.SelLength, 4);
    }
    EXPECT_EQ(EditStageCell(1, sgcLoadUnits, '5', "kN").Kind, StageEditorKind::None);
    EXPECT_EQ(EditStageCell(4, sgcType, '5', "").Kind, StageEditorKind::None);

    // The type list opens on the stage's own kind (the first kind for the
    // new-stage row), and the notification its opening raises is ignored.
    e = EditStageCell(1, sgcType, 0, "");
    EXPECT_EQ(e.Kind, StageEditorKind::TypeList);
    EXPECT_EQ(e.ListIndex, stPatchLoad - 1);
    EXPECT_EQ(IgnoreStageListClick, kTrue);
    EXPECT_FALSE(StageListClick(1, e.ListIndex));
    EXPECT_EQ(Stages[1].Type, stPatchLoad);
    EXPECT_EQ(EditStageCell(3, sgcType, 0, "").ListIndex, 0);
    // Keys move through the list without applying; Enter applies.
    EXPECT_EQ(StageListKeyDown(3, 40, 3), StageListKeyResult::Nothing);
    EXPECT_FALSE(StageListClick(3, 3));  // the move the key made
    EXPECT_EQ(Stages[3].Type, stEmpty);
    EXPECT_EQ(StageListKeyDown(3, 13, stLineLoad - 1), StageListKeyResult::Applied);
    EXPECT_EQ(Stages[3].Type, stLineLoad);
    EXPECT_EQ(ProjectHeader.StageCount, 3);
    EXPECT_EQ(StageListKeyDown(3, 27, 0), StageListKeyResult::Close);
}

TEST_F(StageEditTest, InsertAndDeleteRenumberTheStages) {
    for (int i = 1; i <= 5; ++i) Put(i, stPassiveSideExcavation, -static_cast<Single>(i));
    PrepareStages();

    // Insert on stage 2: the old 2..5 move to 3..6; 2 is a blank surcharge,
    // counted, and the grid shows the table as it now is.
    DataModified = kFalse;
    int refills = 0;
    Ui().LoadStageGrid = [&refills] {
        LoadStageGrid();
        ++refills;
    };
    ASSERT_TRUE(InsertStage(2));
    EXPECT_EQ(Stages[2].Type, stActiveSurcharge);
    EXPECT_FLOAT_EQ(Stages[2].Level, 0);
    EXPECT_FLOAT_EQ(Stages[2].Load, 0);
    for (int i = 3; i <= 6; ++i) EXPECT_FLOAT_EQ(Stages[i].Level, -static_cast<Single>(i - 1));
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_EQ(ProjectHeader.StageCount, 6);
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(StageGridCells[2][sgcType].Text, "Active surcharge");
    EXPECT_EQ(StageGridCells[3][sgcType].Text, "Passive side excavation");
    EXPECT_EQ(StageGridCells[6][sgcLevel].Text, "-5.00");
    Ui().LoadStageGrid = nullptr;

    // Delete on stage 2 takes it out again; the grid's row 6 becomes the
    // new-stage row.
    DeleteStage(2);
    EXPECT_EQ(ProjectHeader.StageCount, 5);
    for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(Stages[i].Level, -static_cast<Single>(i));
    EXPECT_EQ(Stages[6].Type, stEmpty);
    DeleteStage(2);
    EXPECT_EQ(ProjectHeader.StageCount, 4);
    const Single left[] = {-1, -3, -4, -5};
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(Stages[i].Level, left[i - 1]);
    LoadStageGrid();
    EXPECT_EQ(StageGridCells[5][sgcType].Text, "");

    // Insert on the new-stage row: the tip, nothing changes.
    const std::vector<std::uint8_t> before = TableBytes();
    script.ExpectMessage("Insert button not required unless\rinserting stage between existing stages.",
                         platform::Answer::OK, true);
    EXPECT_FALSE(InsertStage(5));
    EXPECT_EQ(script.Messages().back().title, "TARQ RYN Tip");
    EXPECT_EQ(TableBytes(), before);

    // Delete on the new-stage row changes no stage but marks the project.
    DataModified = kFalse;
    DeleteStage(5);
    EXPECT_EQ(TableBytes(), before);
    EXPECT_EQ(DataModified, kTrue);
}

TEST_F(StageEditTest, AFullTableRefusesInsertAndClosesUpOnDelete) {
    for (int i = 1; i <= kMaxStages; ++i) Put(i, stPassiveSideExcavation, -0.1f * static_cast<Single>(i));
    PrepareStages();
    ASSERT_EQ(ProjectHeader.StageCount, 50);
    const std::vector<std::uint8_t> before = TableBytes();
    for (int row : {1, 25, 50}) {
        script.ExpectMessage("The construction stage table is full");
        EXPECT_FALSE(InsertStage(row)) << "row " << row;
        EXPECT_EQ(TableBytes(), before) << "row " << row;  // stage 50 is not pushed off
    }
    DeleteStage(30);
    EXPECT_EQ(ProjectHeader.StageCount, 49);
    for (int i = 1; i <= 49; ++i)
        EXPECT_FLOAT_EQ(Stages[i].Level, -0.1f * static_cast<Single>(i < 30 ? i : i + 1)) << i;
    EXPECT_EQ(Stages[50].Type, stEmpty);
}

TEST_F(StageEditTest, AcceptedEditsRunTheStepsInOrder) {
    FourStages();
    std::vector<std::string> calls;
    Ui().RefreshCurrentTab = [&calls] { calls.push_back("refresh"); };
    Ui().LoadStageGrid = [&calls] { calls.push_back("grid"); };
    Ui().FocusStageGrid = [&calls] { calls.push_back("focus"); };
    Ui().RedrawSection = [&calls] { calls.push_back("redraw"); };
    const std::vector<std::string> steps{"refresh", "grid", "focus", "redraw"};
    ASSERT_TRUE(EnterStageValue(1, sgcLevel, "-3"));
    EXPECT_EQ(calls, steps);
    calls.clear();
    DeleteStage(1);
    EXPECT_EQ(calls, steps);
    calls.clear();
    // A refused value runs none of them.
    script.ExpectMessage("Invalid data");
    EXPECT_FALSE(EnterStageValue(1, sgcLevel, "5"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(StageEditTest, ManualMarksToggleOnTheStageNumber) {
    for (int i = 1; i <= 10; ++i) Put(i, stPassiveSideExcavation, -0.5f * static_cast<Single>(i));
    DataModified = kFalse;
    MarkResultsComputed(kWallResults);
    ASSERT_TRUE(ToggleStageMark(9));
    EXPECT_EQ(Stages[9].Analyse, kTrue);
    EXPECT_EQ(StageGridCells[9][0].Text, "A   9");
    ASSERT_TRUE(ToggleStageMark(10));
    EXPECT_EQ(StageGridCells[10][0].Text, "A 10");
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    // A refill writes the longer form; a second toggle takes the mark off.
    LoadStageGrid();
    EXPECT_EQ(StageGridCells[9][0].Text, "A    9");
    EXPECT_EQ(StageGridCells[10][0].Text, "A   10");
    ASSERT_TRUE(ToggleStageMark(9));
    EXPECT_EQ(Stages[9].Analyse, kFalse);
    EXPECT_EQ(StageGridCells[9][0].Text, "9");

    // Automatic selection: nothing changes.
    AnalysisOptions.StageSelection[0] = 0;
    DataModified = kFalse;
    EXPECT_FALSE(ToggleStageMark(10));
    EXPECT_EQ(Stages[10].Analyse, kTrue);
    EXPECT_EQ(DataModified, kFalse);
}

// Manual selection with an option that marks stages of its own: a mark that
// option puts back stays when its number is double-clicked, and the click
// says why; the analysis and the file then agree with the table. Marks no
// option holds still come and go.
TEST_F(StageEditTest, AMarkAnOptionPutsBackStaysOnTheTable) {
    struct Case {
        const char* name;
        int option;  // the StageSelection entry ticked
        int row;     // the row double-clicked
        const char* said;  // empty when the mark comes off
    };
    const Case cases[] = {
        {"the stage before an insert, before each prop ticked", 1, 2,
         "Stage 2 is analysed while \"Before inserting each prop\" is ticked"},
        {"a removal, removal of prop ticked", 2, 4, "Stage 4 is analysed while \"Removal of prop\" is ticked"},
        {"a dig no option holds", 1, 1, ""},
        {"the stage before an insert, only removal ticked", 2, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectHeader.StageCount = 0;
        Put(1, stPassiveSideExcavation, -1);
        Put(2, stPassiveSideExcavation, -2);
        Put(3, stInsertProp, -1);
        Put(4, stRemoveProp, -1);
        AnalysisOptions.StageSelection = {};
        AnalysisOptions.StageSelection[0] = kTrue;
        AnalysisOptions.StageSelection[static_cast<std::size_t>(c.option)] = kTrue;
        for (int i = 1; i <= 4; ++i) Stages[i].Analyse = kTrue;
        LoadStageGrid();
        ASSERT_EQ(StageGridCells[c.row][0].Text.substr(0, 1), "A");
        DataModified = kFalse;
        if (*c.said) {
            script.ExpectMessage(c.said);
            EXPECT_FALSE(ToggleStageMark(c.row));
            EXPECT_EQ(Stages[c.row].Analyse, kTrue);
            EXPECT_EQ(StageGridCells[c.row][0].Text.substr(0, 1), "A");
            EXPECT_EQ(DataModified, kFalse);
        } else {
            ASSERT_TRUE(ToggleStageMark(c.row));
            EXPECT_EQ(Stages[c.row].Analyse, kFalse);
            EXPECT_EQ(StageGridCells[c.row][0].Text, std::to_string(c.row));
        }
        // What the analysis marks is what the table shows.
        MarkAnalysisStages();
        EXPECT_EQ(Stages[c.row].Analyse, *c.said ? kTrue : kFalse);
    }
}

}  // namespace
