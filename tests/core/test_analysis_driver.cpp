// The analysis driver: early stops, the envelope row, the warning box, the
// views list, re-entry from an event handled during a yield, and the texts
// of the results rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/platform.h"
#include "model/viewstate.h"
#include "platform/testing/scripted.h"
#include "one_sand_wall.h"

namespace {

class Driver : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        Ui() = UiHooks{};
        OneSandWall();
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
    }
    void TearDown() override {
        Ui() = UiHooks{};
        ResetProgramState(ResetKind::ProgramStart);
    }
    int count = 0;
    StageRecord& AddStage(int type, Single level, bool analyse = true) {
        StageRecord& s = Stages[++count];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Analyse = analyse ? kTrue : kFalse;
        ProjectHeader.StageCount = static_cast<Integer>(count);
        return s;
    }
    // Two cantilever stages; the stage results are then set by the test
    // through the row hook, so that the envelope is checked on known values.
    void TwoStages() {
        AddStage(3, -1);
        AddStage(3, -2);
    }
};

TEST_F(Driver, NoSoilsClearsTheResultsOfAnEarlierProject) {
    TwoStages();
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2);
    const auto views = DrawListItems;
    ProjectHeader.SoilCount = 0;
    AnalyseWall();
    EXPECT_EQ(AnalysisWarningLable, "No soils data.\rUnable to complete wall analysis.");
    EXPECT_EQ(AnalysedStageCount, 0);
    ASSERT_EQ(StageResults.size(), 2u);
    EXPECT_EQ(StageResults[1].MaxMoment, 0);
    EXPECT_EQ(WallMoments.LastCol(), 2);
    EXPECT_EQ(DrawListItems, views);
}

TEST_F(Driver, NoStagesToAnalyse) {
    AddStage(3, -1, false);
    AnalyseWall();
    EXPECT_EQ(AnalysisWarningLable, "No construction stages to analyse.\rUnable to complete wall analysis.");
    EXPECT_EQ(AnalysedStageCount, 0);
    EXPECT_EQ(StageResults.size(), 2u);
}

TEST_F(Driver, ViewsListFollowsThePartialFactorsAndKeepsTheCallersSuppressFlag) {
    TwoStages();
    DrawListIndex = 6;
    SuppressEvents = kTrue;
    AnalyseWall();
    EXPECT_EQ(SuppressEvents, kTrue);
    SuppressEvents = kFalse;
    ASSERT_EQ(DrawListItems.size(), 7u);
    EXPECT_EQ(DrawListItems[6], "Deflection");
    EXPECT_EQ(DrawListIndex, 6);
    EXPECT_EQ(AnalysisWarningLable.find("Partial factors"), std::string::npos);

    AnalysisOptions.FactorActiveSoil = 1.05f;
    AnalyseWall();
    EXPECT_EQ(DrawListItems.size(), 6u);
    EXPECT_EQ(DrawListIndex, 0);
    EXPECT_EQ(AnalysisWarningLable.rfind(
                  "Partial factors have been applied in the analysis and deflections will not be shown.\r"
                  "To calculate wall deflections perform a serviceability limit state analysis or conventional "
                  "lumped FOS analysis.\r",
                  0),
              0u);
}

TEST_F(Driver, DesignRowEnvelopeAndStageWarnings) {
    TwoStages();
    AddStage(4, -0.5f, false);  // a prop inserted in a stage not analysed
    AddStage(3, -3);
    AnalysisOptions.RequiredFos = 2.0f;
    struct Fake {
        Single fos, toe, moment, shear, net, prop;
        Integer below;
        Single lagging;
    };
    bool stage2ForcesUnknown = false;
    std::vector<Fake> fakes = {
        {1.98f, -5, 40, 10, 3, 0, 0, 4}, {1000, -7, -60, 30, 9, 0, 0, 12}, {1.5f, -6, 20, 5, 1, -4, -1, 7}};
    Ui().ShowResultRow = [&](int k) {
        if (k < 1 || k > AnalysedStageCount) return;
        StageResultRecord& r = StageResults[k];
        const Fake& f = fakes[k - 1];
        r.Fos = f.fos;
        r.RequiredToeLevel = f.toe;
        r.MaxMoment = f.moment;
        r.MaxShear = f.shear;
        r.MaxNetPressure = f.net;
        r.MaxLaggingPressure = f.lagging;
        r.PropForces[1] = f.prop;
        r.CantileverBelowFrame = f.below;
        if (k == 2) r.ForcesUndetermined = stage2ForcesUnknown ? kTrue : kFalse;
    };
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 3);
    const StageResultRecord& d = StageResults[4];
    EXPECT_EQ(d.StageNumber, 0);
    EXPECT_EQ(d.Fos, 1.5f);  // the stage below its frame counts: its factor at the wall's toe
    EXPECT_EQ(d.RequiredToeLevel, -7);
    EXPECT_EQ(d.MaxMoment, 40);
    EXPECT_EQ(d.MaxShear, 30);
    EXPECT_EQ(d.MaxNetPressure, 9);
    EXPECT_EQ(d.MaxLaggingPressure, 12);  // the largest of the stages' own
    EXPECT_EQ(d.PropForces[1], 0);  // never below 0
    EXPECT_EQ(d.ForcesUndetermined, kFalse);
    EXPECT_EQ(Props[1].BasicLoad, 0);
    EXPECT_EQ(StageResults[3].PrintFlag, kTrue);
    EXPECT_EQ(StageResults[1].PrintFlag, kFalse);
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_TRUE(IsOutOfDate(kSlipResults));
    // 1.98 is not below 0.99 x 2.0, but the 1.5 of the stage below its
    // frame is, and the warning names that stage; nothing undetermined.
    EXPECT_NE(AnalysisWarningLable.find("In one or more of the stages analysed the actual FOS on stability was less "
                                        "than the required value.\r"),
              std::string::npos);
    EXPECT_NE(AnalysisWarningLable.find("In construction stage 4, analysed as cantilevering below the lowest frame "
                                        "level, the FOS on stability at the toe of the wall (1.50) is less than the "
                                        "required value.\r"),
              std::string::npos)
        << AnalysisWarningLable;
    EXPECT_EQ(AnalysisWarningLable.find("could not be determined"), std::string::npos);
    EXPECT_EQ(AnalysisWarningLable.substr(AnalysisWarningLable.size() - 19), "Analysis completed.");

    fakes[0].fos = 1.979f;
    fakes[1].toe = kNotDetermined;
    fakes[2].fos = kNotDetermined;  // below a frame, yet it makes the envelope undetermined
    stage2ForcesUnknown = true;
    AnalyseWall();
    EXPECT_EQ(StageResults[4].ForcesUndetermined, kTrue);
    EXPECT_EQ(StageResults[4].Fos, kNotDetermined);
    EXPECT_EQ(StageResults[4].RequiredToeLevel, kNotDetermined);
    EXPECT_NE(AnalysisWarningLable.find("In one or more of the stages analysed the actual FOS on stability was less "
                                        "than the required value.\r"),
              std::string::npos);
    EXPECT_NE(AnalysisWarningLable.find(
                  "In one or more of the stages analysed the FOS on stability could not be determined.\r"),
              std::string::npos);
}

TEST_F(Driver, EnvelopeColumnsOfTheWallForces) {
    TwoStages();
    Ui().ShowResultRow = [&](int k) {
        if (k < 1 || k > AnalysedStageCount) return;
        for (int i = 1; i <= CalcLevelCount; ++i) WallMoments(i, k) = (k == 1 ? 5.0f : -3.0f) * (i % 2 ? 1 : -1);
    };
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2);
    EXPECT_EQ(WallMoments(1, 3), -3);
    EXPECT_EQ(WallMoments(1, 4), 5);
    EXPECT_EQ(WallMoments(2, 3), -5);
    EXPECT_EQ(WallMoments(2, 4), 3);
}

// A wall whose levels the list cannot hold (a toe thousands of metres down,
// as a damaged file might give) ends the analysis with its message and no
// results, instead of filling memory.
TEST_F(Driver, LevelsBeyondTheListEndTheAnalysisWithoutResults) {
    TwoStages();
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2);
    WallGeometry.PileToeLevel = -100000;
    AnalyseWall();
    EXPECT_EQ(AnalysedStageCount, 0);
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    EXPECT_EQ(StageResults.size(), 2u);
    EXPECT_EQ(AnalysisWarningLable.substr(AnalysisWarningLable.size() - 33), "Unable to complete wall analysis.");
    EXPECT_EQ(AnalysisRunning, kFalse);
    EXPECT_EQ(AnalysisOptions.EmbedmentFos, 1.0f);
}

// An event handled during one of the analysis's yields that asks for an
// analysis gets one after the running analysis, never one inside it.
TEST_F(Driver, AnalysisAskedForDuringAYieldRunsAfterwards) {
    TwoStages();
    int rows = 0, nested = 0;
    bool asked = false;
    Ui().ShowResultRow = [&](int k) {
        ++rows;
        if (!asked) {
            asked = true;
            const int before = CurrentStageOrdinal;
            AnalyseWall();  // as an input handler would
            ++nested;
            EXPECT_EQ(CurrentStageOrdinal, before);  // the running analysis was left alone
        }
    };
    AnalyseWall();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(rows, 6);  // two runs of two stages and the envelope
    EXPECT_EQ(AnalysisRunning, kFalse);
    EXPECT_TRUE(IsCurrent(kWallResults));
}

TEST(ResultRow, TextsOfStageAndDesignRows) {
    ResetProgramState(ResetKind::ProgramStart);
    AnalysedStageCount = 2;
    StageResults.assign(4, StageResultRecord{});
    ProjectHeader.PropCount = 2;
    Props[1].InstallStage = 4;
    Props[1].RemoveStage = 9;
    Props[1].Level = -1.5;
    Props[2].InstallStage = 2;
    Props[2].RemoveStage = 100;
    Props[2].Level = -3;
    // Dug to -5 in every stage: both props act wherever they are in place.
    for (int i = 0; i <= 9; ++i) Stages[i].PassiveSurfaceLevel = -5;
    AnalysisGridCols = 7;
    StageResultRecord& a = StageResults[1];
    a.StageNumber = 3;
    a.Fos = kNotDetermined;
    a.RequiredToeLevel = -12.3f;
    a.MaxMoment = 125.43f;
    a.MaxShear = 0;
    a.PropForces[1] = 7;
    a.PropForces[2] = 8.25f;
    StageResultRecord& b = StageResults[2];
    b.StageNumber = 9;
    b.Fos = 1000;
    b.RequiredToeLevel = kNotDetermined;
    b.PropForces[1] = 11;
    StageResultRecord& d = StageResults[3];
    d.Fos = 1.2345f;
    d.CantileverBelowFrame = 0;
    d.PropForces[1] = 11;

    EXPECT_EQ(ResultRowTexts(1), (std::vector<std::string>{"3", "N/A", "-12.30", "125.4", "0.0", "", "8.3"}));
    // Stage 9 removes prop 1: it no longer acts there, and its cell is blank.
    EXPECT_EQ(ResultRowTexts(2), (std::vector<std::string>{"9", ">100.00", "N/A", "0.0", "0.0", "", "0.0"}));
    EXPECT_EQ(ResultRowTexts(3), (std::vector<std::string>{"Design", "1.23", "0.00", "0.0", "0.0", "11.0", "0.0"}));
    b.CantileverBelowFrame = -1;
    EXPECT_EQ(ResultRowTexts(2)[1], "Cantilever");
    struct Case {
        Single fos;
        const char* text;
    } cases[] = {{100, "100.00"}, {99.999f, "100.00"}, {100.01f, ">100.00"}, {0.75f, "0.75"}};
    for (const Case& c : cases) {
        d.Fos = c.fos;
        EXPECT_EQ(ResultRowTexts(3)[1], c.text) << c.fos;
    }
    // A stage whose wall model could not be solved has no forces to show,
    // and neither has the envelope over it, for the wall and for the props
    // acting in that stage; prop 1, not yet in at stage 3, keeps its own.
    a.ForcesUndetermined = kTrue;
    d.ForcesUndetermined = kTrue;
    EXPECT_EQ(ResultRowTexts(1), (std::vector<std::string>{"3", "N/A", "-12.30", "N/A", "N/A", "", "N/A"}));
    EXPECT_EQ(ResultRowTexts(3)[3], "N/A");
    EXPECT_EQ(ResultRowTexts(3)[5], "11.0");
    EXPECT_EQ(ResultRowTexts(3)[6], "N/A");
    EXPECT_EQ(ResultHeadingTexts(), (std::vector<std::string>{"Stage ref.", "Stability FOS", "Required toe level",
                                                              "Maximum bending", "Maximum shear", "Prop at -1.50",
                                                              "Prop at -3.00"}));
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace

namespace {

TEST(StageSelection, AutomaticAndManualMarks) {
    ResetProgramState(ResetKind::ProgramStart);
    // Defaults: (1) to (4) and (6) ticked, (5) "Load application" not.
    AnalysisOptions.StageSelection[0] = 0;
    const int types[] = {16, 4, 15, 16, 5, 2, 16};
    int n = 0;
    for (int t : types) {
        Stages[++n] = StageRecord{};
        Stages[n].Type = static_cast<Integer>(t);
    }
    Stages[4].Analyse = kTrue;  // a mark the automatic selection rewrites
    ProjectHeader.StageCount = static_cast<Integer>(n);
    MarkAnalysisStages();
    const Flag expectAuto[] = {-1, 0, -1, 0, -1, -1, -1};  // before a prop, toe, removal, excavation, final
    for (int i = 1; i <= n; ++i) EXPECT_EQ(Stages[i].Analyse, expectAuto[i - 1]) << "stage " << i;

    // An "Insert prop" as stage 1 marks nothing before it.
    Stages[1].Type = 4;
    Stages[2].Type = 16;
    MarkAnalysisStages();
    EXPECT_EQ(Stages[1].Analyse, 0);

    // Manual: the user's marks stay and the rules only add.
    AnalysisOptions.StageSelection[0] = -1;
    for (int i = 1; i <= n; ++i) Stages[i].Analyse = 0;
    Stages[4].Analyse = kTrue;
    Stages[2].Type = 4;
    MarkAnalysisStages();
    EXPECT_EQ(Stages[1].Analyse, kTrue);   // before the prop of stage 2
    EXPECT_EQ(Stages[4].Analyse, kTrue);   // the user's mark
    EXPECT_EQ(Stages[5].Analyse, kTrue);   // removal
    EXPECT_EQ(Stages[3].Analyse, 0);       // toe level: only the automatic rule marks it
    ResetProgramState(ResetKind::ProgramStart);
}

TEST(ActiveProps, HighestFirstAndOnlyWhileAboveTheDredge) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.PropCount = 4;
    auto prop = [](int i, double level, int in, int out) {
        Props[i].Level = level;
        Props[i].InstallStage = static_cast<Integer>(in);
        Props[i].RemoveStage = static_cast<Integer>(out);
    };
    prop(1, -3, 1, 100);
    prop(2, -1, 2, 100);
    prop(3, -3, 2, 100);  // same level as prop 1: after it
    prop(4, -0.5, 2, 3);  // removed in stage 3
    CurrentStage = 2;
    Stages[2].PassiveSurfaceLevel = -3;  // prop at the dredge is active
    FindActiveProps();
    ASSERT_EQ(ActivePropCount, 4);
    EXPECT_EQ(ActiveProps[1].Prop, 4);
    EXPECT_EQ(ActiveProps[2].Prop, 2);
    EXPECT_EQ(ActiveProps[3].Prop, 1);
    EXPECT_EQ(ActiveProps[4].Prop, 3);
    CurrentStage = 3;
    Stages[3].PassiveSurfaceLevel = -2;  // props 1 and 3 buried by a passive fill
    FindActiveProps();
    ASSERT_EQ(ActivePropCount, 1);
    EXPECT_EQ(ActiveProps[1].Prop, 2);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace

TEST_F(Driver, StagesLeftOutStayInTheWarningBoxAfterTheAnalysis) {
    // 27 line-load stages: only 25 loads fit, so stages 26 and 27 are left out
    // and the analysis, which empties the box, must still say so.
    TwoStages();
    for (int i = 0; i < 27; ++i) {
        StageRecord& s = AddStage(17, 0, false);
        s.Load = 1;
        s.Offset = 1;
    }
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2);
    EXPECT_NE(AnalysisWarningLable.find("Load in stage 28 has been ignored as no more than 25 loads can be analysed.\r"),
              std::string::npos);
    EXPECT_NE(AnalysisWarningLable.find("Load in stage 29 has been ignored"), std::string::npos);
    EXPECT_EQ(AnalysisWarningLable.find("Load in stage 27 has been ignored"), std::string::npos);
}

// A stage the wall cannot stand in (10 m dug in front of a 12 m cantilever)
// abandons the whole analysis: one beep, the rows written so far, no stage
// listed as analysed, no envelope and no closing line.
TEST_F(Driver, AStageThatCannotStandAbandonsTheAnalysis) {
    // A soil with a modulus: whether the wall's stiffness is known (the
    // section catalogues loaded by an earlier test in the same process) must
    // not add the toe movement's own beep for a soil without one.
    Soils[1].YoungsModulus = 20000;
    const Single dredge[] = {-1, -2, -10, -3, -4};
    for (Single d : dredge) AddStage(3, d);
    std::vector<int> rows;
    Ui().ShowResultRow = [&](int k) { rows.push_back(k); };
    MarkResultsComputed(kWallResults);
    MarkResultsComputed(kSlipResults);
    AnalyseWall();
    EXPECT_EQ(backend.Beeps(), 1);
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    EXPECT_EQ(AnalysedStageCount, 0);
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    EXPECT_TRUE(IsCurrent(kSlipResults));
    EXPECT_NE(AnalysisWarningLable.find("In construction stage 3 no solution was found for the stability check (FOS=1).\r"),
              std::string::npos);
    EXPECT_EQ(AnalysisWarningLable.find("Analysis completed."), std::string::npos);
    EXPECT_EQ(WallMoments.LastCol(), 2);
    EXPECT_EQ(AnalysisOptions.EmbedmentFos, 1.0f);
}

TEST_F(Driver, AStageLevelRaisedToTheToeIsReportedByTheAnalysis) {
    // An excavation below the toe acts at the toe for as long as the toe is
    // above it: every analysis says so, though the redraw before it said it
    // first and the analysis empties the box. The table keeps the level
    // typed, and a longer pile digs to it with nothing said.
    TwoStages();
    AddStage(3, -20);  // toe at -12
    PrepareStages();
    EXPECT_FLOAT_EQ(Stages[3].Level, -20);
    EXPECT_FLOAT_EQ(Stages[3].PassiveSurfaceLevel, -12);
    for (int run = 1; run <= 2; ++run) {
        AnalyseWall();
        EXPECT_NE(AnalysisWarningLable.find("Excavation in stage 3 is below the pile toe and its level has been adjusted\r"),
                  std::string::npos)
            << "run " << run;
        EXPECT_FLOAT_EQ(Stages[3].Level, -20);
    }
    WallGeometry.PileLength = 25;
    WallGeometry.PileToeLevel = -25;
    AnalyseWall();
    EXPECT_EQ(AnalysisWarningLable.find("is below the pile toe"), std::string::npos);
    EXPECT_FLOAT_EQ(Stages[3].PassiveSurfaceLevel, -20);
}

namespace {

// A stage whose surcharge is not a number (or infinite): the stage shows
// "N/A" with a warning naming it, and the "Design" row cannot look better
// than the stage that failed: its FOS and forces are not determined either.
TEST_F(Driver, AStageWithAValueThatIsNotANumberIsNotDeterminedAndSoIsTheDesignRow) {
    for (Single bad : {std::numeric_limits<Single>::quiet_NaN(), std::numeric_limits<Single>::infinity()}) {
        SetUp();
        count = 0;
        StageRecord& load = AddStage(1, 0);  // active surcharge
        load.Load = bad;
        AddStage(3, -2);
        AnalyseWall();
        ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
        ASSERT_EQ(AnalysedStageCount, 2);
        for (int k = 1; k <= 3; ++k)
            for (const std::string& cell : ResultRowTexts(k)) {
                EXPECT_EQ(cell.find("nan"), std::string::npos) << k << ": " << cell;
                EXPECT_EQ(cell.find("inf"), std::string::npos) << k << ": " << cell;
            }
        EXPECT_EQ(StageResults[1].Fos, kNotDetermined);
        EXPECT_EQ(StageResults[3].Fos, kNotDetermined) << "the Design row";
        EXPECT_TRUE(IsSet(StageResults[3].ForcesUndetermined));
        EXPECT_NE(AnalysisWarningLable.find("stage number 1 a value could not be worked out"), std::string::npos)
            << AnalysisWarningLable;
        for (int i = 0; i <= WallMoments.LastRow(); ++i)
            for (int c = 0; c <= WallMoments.LastCol(); ++c) ASSERT_TRUE(std::isfinite(WallMoments(i, c)));
    }
}

}  // namespace
