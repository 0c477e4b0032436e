// Deflections where the wall cannot move back. A stage goes on from the
// previous analysed stage's shape, moved by the elastic change of its own
// actions: what it puts in front (fill, a berm, a surcharge or water), a
// prop without preload, a dig, a load towards the excavation moves no level
// of the wall back towards the retained side; where its own deflection is
// less than the previous stage's, that one stands. A prop taken out while it
// carried compression moves the wall on. Above the wall's top there is no
// deflection, and a later stage's levels there change no earlier stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/deflections.h"
#include "analysis/forces.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "shell_run.h"
#include "stage_pages_print.h"
#include "whole_metre_levels.h"

namespace {

// ------------------------------------------------- a wall worked by hand
//
// Levels every metre from 10.0 (the wall top) down to -3.0, the toe at 0.0,
// the dredge at 4.0 with a soil of E = 20000 kN/m2 below it. A cantilever
// stage pushed by F kN/m with its factor of 1 at 1.0 turns about its
// embedment: weighted by the height above the toe the average modulus is
// 20000 kN/m2, u = 1000 F 4 / (20000 x 4) = F / 20 mm, and the top moves
// 10 u / x with x = 4 - (4 - 1) / 2 = 2.5: 0.2 F mm, on the straight line
// to the toe, which stays put. F = 10 gives 0.2 y mm at level y, F = 5 half
// of that.
class HeldWall : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        UseWholeMetreLevels(3);
        for (int k = 1; k <= 3; ++k)
            for (int i = At(4); i < At(0); ++i) LevelResults(i, k).PassiveSoil = 1;
        const std::size_t props = std::size_t(kMaxProps) + 1;
        LockedDeflections.assign(props, 0);
        PropLocked.assign(props, 0);
        PropLevelIndexes.assign(props, 0);
        WallGeometry.PileTopLevel = 10;
        LowestToeLevel = 0;
        ProjectHeader.PropCount = 0;
        FactoredSoils[1].TopLevel = 4;
        FactoredSoils[1].YoungsModulus = 20000;
        FactoredSoils[1].YoungsModulusIncrease = 0;
        DredgeLevelIndex = static_cast<Integer>(At(4));
        DeflectionData.WallE = 2e8f;
        DeflectionData.WallI = 2e-4f;
        // Every level is a row of the tables.
        OutputLevelCount = 14;
        OutputLevels.assign(15, 0);
        for (int i = 1; i <= 14; ++i) OutputLevels[std::size_t(i)] = static_cast<Integer>(i);
        // Every stage starts dug to 4.0 in front, no fill, water at -10.
        for (int s = 0; s <= 3; ++s) {
            StageRecord& r = Stages[std::size_t(s)];
            r.ToeLevel = 0;
            r.PassiveGroundLevel = r.PassiveSurfaceLevel = 4;
            r.PassiveFillLevel = kNoFill;
            r.PassiveWaterLevel = -10;
        }
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    static int At(double level) { return static_cast<int>(std::lround(11 - level)); }
    static Single& Defl(double level, int column) { return WallDeflections(At(level), column); }

    // Analysed stage `column` is stage `stage`, a cantilever pushed by
    // `force` kN/m (its own elastic deflections, as the beam model would
    // give them, already in its column).
    static void Cantilever(int column, int stage, double force) {
        CurrentStage = static_cast<Integer>(stage);
        CurrentStageOrdinal = static_cast<Integer>(column);
        StageResults[std::size_t(column)].StageNumber = static_cast<Integer>(stage);
        StageResults[std::size_t(column)].FosOneToeLevel = 1;
        LevelResults(1, column).DisturbingForceRect = static_cast<Single>(force);
        ActiveProps.assign(1, ActivePropRecord{});
        ActivePropCount = 0;
        AccumulateDeflections();
        ASSERT_FALSE(IsSet(StageResults[std::size_t(column)].DeflectionsUndetermined)) << AnalysisWarningLable;
    }

    static void PropFitted(int prop, double level, int installed, Single preload) {
        ProjectHeader.PropCount = static_cast<Integer>(std::max<int>(ProjectHeader.PropCount, prop));
        Props[std::size_t(prop)].Level = level;
        Props[std::size_t(prop)].InstallStage = static_cast<Integer>(installed);
        Props[std::size_t(prop)].RemoveStage = kPropNotRemoved;
        DeflectionRecord& d = DeflectionData;
        d.PropSpacing[std::size_t(prop)] = 3;
        d.PropLength[std::size_t(prop)] = 5;
        d.PropE[std::size_t(prop)] = 2e8f;
        d.PropArea[std::size_t(prop)] = 0.01f;
        d.PropPreload[std::size_t(prop)] = preload;
        d.PropLackOfFit[std::size_t(prop)] = 0;
        d.WalingOption[std::size_t(prop)] = 0;
    }
};

// Stage 1 (F = 10) leaves the wall at 0.2 y; stage 2 pushes only half as
// hard (F = 5) and on its own would read 0.1 y, the wall back by half. None
// of these steps unloads the wall (no pressure behind it changes, no load
// on it turns back): whether it restores (fill, a berm, a surcharge or
// water in front, a prop) or loads (a dig, a suction or water lowered in
// front), no level moves back, and 0.2 y stands. A prop fitted with a
// preload locks in where the wall stood (1.8 mm at 9.0), and the stage's
// own shape runs from the toe through it: 0.2 y again, which its push on
// the wall does not reach behind.
TEST_F(HeldWall, NoneOfTheseStepsMovesTheWallBack) {
    struct Case {
        const char* what;
        void (*change)();  // stage 2's record, and stage 3's where the step has two
        bool twoStages;    // stage 2 is not analysed; stage 3 is
    };
    const Case cases[] = {
        {"fill in front", [] {
             Stages[2].Type = stPassiveSideFill;
             Stages[2].PassiveFillLevel = Stages[2].PassiveSurfaceLevel = 6;
         }, false},
        {"a fill cut back to a lower fill", [] {
             Stages[1].PassiveFillLevel = Stages[1].PassiveSurfaceLevel = 6;
             Stages[2].Type = stPassiveSideFill;
             Stages[2].PassiveFillLevel = Stages[2].PassiveSurfaceLevel = 5;
         }, false},
        {"a berm widened on its own toe", [] {
             for (int s : {1, 2}) {
                 Stages[std::size_t(s)].BermHeight = 1;
                 Stages[std::size_t(s)].BermAngle = 30;
                 Stages[std::size_t(s)].BermOffset = s == 1 ? 1.0f : 2.0f;
             }
             Stages[2].Type = stPassiveBerm;
         }, false},
        {"a berm whose toe is dug below the ground", [] {
             Stages[2].Type = stPassiveBerm;
             Stages[2].BermHeight = 1;
             Stages[2].BermAngle = 30;
             Stages[2].BermOffset = 2;
         }, false},
        {"a surcharge in front", [] {
             Stages[2].Type = stPassiveSurcharge;
             Stages[2].Load = 10;
         }, false},
        {"a suction in front", [] {
             Stages[2].Type = stPassiveSurcharge;
             Stages[2].Load = -10;
         }, false},
        {"water raised in front", [] {
             Stages[2].Type = stPassiveWaterLevel;
             Stages[2].PassiveWaterLevel = 2;
         }, false},
        {"water lowered in front", [] {
             Stages[1].PassiveWaterLevel = 2;
             Stages[2].Type = stPassiveWaterLevel;
             Stages[2].PassiveWaterLevel = -10;
         }, false},
        {"a prop fitted without preload", [] {
             Stages[2].Type = stInsertProp;
             PropFitted(1, 9, 2, 0);
         }, false},
        {"a prop fitted with preload", [] {
             Stages[2].Type = stInsertProp;
             PropFitted(1, 9, 2, 100);
         }, false},
        {"a dig in front", [] {
             Stages[2].Type = stPassiveSideExcavation;
             Stages[2].PassiveGroundLevel = Stages[2].PassiveSurfaceLevel = 3;
         }, false},
        {"an active surcharge", [] {
             Stages[2].Type = stActiveSurcharge;
             Stages[2].Load = 10;
         }, false},
        // Stages that change nothing: a horizontal load of nil, a dig that
        // stays above the ground.
        {"a nil load", [] { Stages[2].Type = stHorizontalLoad; }, false},
        {"a dig above the ground", [] { Stages[2].Type = stPassiveSideExcavation; }, false},
        // Stage 2, not analysed, fills to 6.0; stage 3 leaves a berm of that
        // top on the old ground: over the step the front is raised.
        {"fill then a berm on the old ground", [] {
             Stages[2].Type = stPassiveSideFill;
             Stages[2].PassiveFillLevel = Stages[2].PassiveSurfaceLevel = 6;
             Stages[3] = Stages[2];
             Stages[3].Type = stPassiveBerm;
             Stages[3].BermHeight = 2;
             Stages[3].BermAngle = 30;
             Stages[3].BermOffset = 1;
         }, true},
        // A dig put back by fill: the front ends where it was.
        {"a dig filled back", [] {
             Stages[2].Type = stPassiveSideExcavation;
             Stages[2].PassiveGroundLevel = Stages[2].PassiveSurfaceLevel = 3;
             Stages[3] = Stages[2];
             Stages[3].Type = stPassiveSideFill;
             Stages[3].PassiveFillLevel = Stages[3].PassiveSurfaceLevel = 4;
         }, true},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change();
        Cantilever(1, 1, 10);
        Cantilever(2, c.twoStages ? 3 : 2, 5);
        for (double y = 10; y >= 0; --y) EXPECT_NEAR(Defl(y, 2), 0.2 * y, 1e-5) << c.what << " at " << y;
        // Where the stage's own shape lies behind (the levels 10.0 to 1.0; at
        // the toe it is where it was), the note says so.
        const std::vector<std::string> notes = DeflectionNotes(2);
        const bool own = std::string(c.what) == "a prop fitted with preload";  // its own shape is 0.2 y
        if (own) continue;
        ASSERT_EQ(notes.size(), 1u) << c.what;
        const std::string stage = std::to_string(c.twoStages ? 3 : 2);
        EXPECT_EQ(notes[0], "From 10.00 to 1.00 the deflections of stage 1 stand, moved by the elastic change of "
                            "stage " + stage + "'s actions: the wall does not move back where stage " + stage +
                            "'s own shape lies behind them.")
            << c.what;
    }
}

// "Back" is towards the retained side, measured from where the level was:
// a top that had leant back (a propped wall's) may come forward under a
// restoring stage, and goes no further back. The stage-1 top is set by hand
// to a backward lean; the rest of the wall is the hand line 0.2 y.
TEST_F(HeldWall, ALevelLeaningBackComesForwardButGoesNoFurtherBack) {
    Stages[2].Type = stPassiveSideFill;
    Stages[2].PassiveFillLevel = Stages[2].PassiveSurfaceLevel = 6;

    // On its own stage 2 moves the top to 1.0 mm, forward of -3: it stands.
    Cantilever(1, 1, 10);
    Defl(10, 1) = -3;
    Cantilever(2, 2, 5);
    EXPECT_NEAR(Defl(10, 2), 1.0, 1e-5);
    EXPECT_NEAR(Defl(9, 2), 1.8, 1e-5);  // 0.9 of its own, 1.8 held

    // Its own bending leans the top back by 4 mm more: 1 - 4 = -3, halved
    // above the top of the retained soil (which starts at the top) to -1.5,
    // behind the -0.5 stage 1 left: -0.5 stands.
    SetUp();
    Stages[2].Type = stPassiveSideFill;
    Stages[2].PassiveFillLevel = Stages[2].PassiveSurfaceLevel = 6;
    Cantilever(1, 1, 10);
    Defl(10, 1) = -0.5f;
    Defl(10, 2) = -4;  // stage 2's elastic deflection at the top
    Cantilever(2, 2, 5);
    EXPECT_FLOAT_EQ(Defl(10, 2), -0.5f);
    ASSERT_EQ(DeflectionNotes(2).size(), 1u);
    EXPECT_EQ(DeflectionNotes(2)[0].rfind("From 10.00 to 1.00 the deflections of stage 1 stand", 0), 0u);
}

// A prop at 8.0 with a lack of fit of 5 mm holds the wall in stage 1: it
// locks in 5 mm and shortens by 60 x 3 x 5 / (2e8 x 0.01) = 0.45 mm under
// its 60 kN/m; the toe moves u = 1000 x 40 x 4 / (20000 x 4) = 2 mm under
// the 100 kN/m less the prop's 60, and the wall lies on the line
// 2 + 0.43125 y from the toe through the prop (5.45 mm) to the top
// (6.3125 mm). Stage 2 takes the prop out while it carries that
// compression: its 60 kN/m now pushes the wall, a stiff one (EI 1e9
// kNm2/m), which rests on the soil's springs from the dredge (4.0) to the
// toe, both sides k = 2 x 20000 / 4 = 10000 kN/m per m. As a rigid body
// the wall moves 60 / 40000 = 1.5 mm at the springs' centre (2.0) and
// turns by 60 x 6 / (10000 x 4^3 / 12) = 6.75e-3: 1.5 + 6.75 (y - 2) mm
// on top of where stage 1 left it, forward of the stage's own shape.
TEST_F(HeldWall, APropTakenOutInCompressionLeavesItsLevelNoFurtherBack) {
    PropFitted(1, 8, 1, 0);
    DeflectionData.PropLackOfFit[1] = 5;
    Props[1].RemoveStage = 2;
    Stages[2].Type = stRemoveProp;
    CurrentStage = 1;
    CurrentStageOrdinal = 1;
    StageResults[1].StageNumber = 1;
    StageResults[1].FosOneToeLevel = 1;
    StageResults[1].PropForces[1] = 60;
    LevelResults(1, 1).DisturbingForceRect = 100;
    ActiveProps.assign(1, ActivePropRecord{});
    ActiveProps.push_back(ActivePropRecord{1, 8});
    ActivePropCount = 1;
    AccumulateDeflections();
    for (double y : {10.0, 8.0, 5.0, 0.0}) ASSERT_NEAR(Defl(y, 1), 2 + 0.43125 * y, 1e-4) << y;

    Defl(8, 2) = 0.5f;  // stage 2's own bending at the prop's level
    DeflectionData.WallE = 1e9f;
    DeflectionData.WallI = 1;
    Cantilever(2, 2, 10);
    for (double y : {10.0, 8.0, 4.0})
        EXPECT_NEAR(Defl(y, 2), 2 + 0.43125 * y + 1.5 + 6.75 * (y - 2), 0.01) << y;
    const std::vector<std::string> notes = DeflectionNotes(2);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].rfind("From 10.00 to ", 0), 0u) << notes[0];
    EXPECT_EQ(notes[1],
              "At 8.00, where the prop taken out carried 60.0 kN/m in stage 1, the wall moves on from the 5.45 mm where "
              "stage 1 left it.");

    // A prop that carried nothing pushes nothing when it goes: the wall
    // stays where stage 1 left it (0.2 y), forward of the stage's own
    // 0.1 y.
    SetUp();
    PropFitted(1, 8, 1, 0);
    Props[1].RemoveStage = 2;
    Stages[2].Type = stRemoveProp;
    Cantilever(1, 1, 10);
    Cantilever(2, 2, 5);
    EXPECT_NEAR(Defl(8, 2), 1.6, 1e-5);
}

// ------------------------------------------------------- the case files

std::string CaseFile(const char* name) { return std::string(TARQ_SOURCE_DIR "/tests/data/cases/other/") + name; }

class HeldCases : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    void SetUp() override {
        LoadSheetPileCatalogue();
        ResetProgramState(ResetKind::ProgramStart);
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    static void Open(const char* name) {
        ASSERT_TRUE(OpenProject(CaseFile(name), name)) << name;
        ASSERT_TRUE(IsCurrent(kWallResults)) << name;
        ASSERT_TRUE(AllDeflectionsDetermined()) << name << ": " << AnalysisWarningLable;
    }
    static int Column(int stage) {
        for (int k = 1; k <= AnalysedStageCount; ++k)
            if (StageResults[std::size_t(k)].StageNumber == stage) return k;
        ADD_FAILURE() << "stage " << stage << " is not analysed";
        return 1;
    }
    static int LevelIndex(double level) {
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[std::size_t(i)].Level - level) < 1e-4) return i;
        ADD_FAILURE() << "no level at " << level;
        return 1;
    }
    // Stage `stage` moves no level of the wall back from where stage `from`
    // left it (down to the stage's toe), and says so where it held one.
    static void NoLevelBack(int stage, int from) {
        const int k = Column(stage), j = Column(from);
        const Single toe = Stages[std::size_t(stage)].ToeLevel;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            const Single level = CalcLevels[std::size_t(i)].Level;
            if (level > WallGeometry.PileTopLevel || level < toe) continue;
            EXPECT_GE(WallDeflections(i, k), WallDeflections(i, j)) << "stage " << stage << " at " << level;
        }
    }
    // Whether a note of stage `stage` starts with `start`.
    static bool Says(int stage, const std::string& start) {
        for (const std::string& n : DeflectionNotes(Column(stage)))
            if (n.rfind(start, 0) == 0) return true;
        return false;
    }
};

// A cantilever dug to -3.5 (its top 36.30 mm as the method stands), then
// fill placed in front to -2.0: on its own the stage read 2.80 mm at the
// top; an incremental beam on springs moves it from 61.02 to 61.05 mm. The
// fill moves nothing back: the top stands where stage 1 left it.
TEST_F(HeldCases, FillInFrontOfACantileverMovesNothingBack) {
    Open("cantilever-fill-in-front.ryn");
    NoLevelBack(2, 1);
    EXPECT_EQ(WallDeflections(LevelIndex(0), 2), WallDeflections(LevelIndex(0), 1));
    EXPECT_TRUE(Says(2, "From 0.00 to ")) << AnalysisWarningLable;
}

// Dug to -2.25, propped at -1.5 (stage 3), dug to -8.25 (73.95 mm at -5.0),
// filled in front to -2.75 (stage 5, which on its own read 20.05 mm there),
// the prop taken out while it carries 48.5 kN/m (stage 6, 5.67 mm there on
// its own; an incremental beam goes from 78.06 to 122.46 mm). Stage 5 moves
// nothing back; stage 6 moves the prop's level no less than before.
TEST_F(HeldCases, PassiveFillThenRemovingACompressionProp) {
    Open("props-fill-and-removal.ryn");
    ASSERT_GT(StageResults[std::size_t(Column(5))].PropForces[1], 0);
    NoLevelBack(5, 4);
    EXPECT_GE(WallDeflections(LevelIndex(-5), Column(5)), WallDeflections(LevelIndex(-5), Column(4)));
    const int prop = LevelIndex(-1.5);
    EXPECT_GE(WallDeflections(prop, Column(6)), WallDeflections(prop, Column(5)));
    EXPECT_TRUE(Says(6, "At -1.50, where the prop taken out carried ")) << AnalysisWarningLable;
    EXPECT_TRUE(Says(5, "From ")) << AnalysisWarningLable;
}

// Twelve stages: props at -1.5, -3.5 and -6.0 put in without preload
// (stages 2, 4, 6), fill in front (8, 10), the props at -6.0 and -3.5 taken
// out in compression (9, 12), and water lowered in front (11). Putting in a
// prop moves nothing (the top read 9.12 then 5.88 mm); no prop-or-fill
// stage moves a level back, nor does lowering the water in front, and the
// levels of the props taken out move no less than before.
TEST_F(HeldCases, PropsWithoutPreloadAndFillMoveNothingBack) {
    Open("prop-without-preload.ryn");
    for (int stage : {2, 4, 6, 8, 10}) NoLevelBack(stage, stage - 1);
    EXPECT_EQ(WallDeflections(LevelIndex(0), Column(2)), WallDeflections(LevelIndex(0), Column(1)));
    for (auto [stage, level] : {std::pair{9, -6.0}, std::pair{12, -3.5}}) {
        const int i = LevelIndex(level);
        EXPECT_GE(WallDeflections(i, Column(stage)), WallDeflections(i, Column(stage - 1))) << stage;
        EXPECT_TRUE(Says(stage, "At " + std::string(level == -6.0 ? "-6.00" : "-3.50"))) << stage;
    }
    NoLevelBack(11, 10);
}

// Propped at -1.0 with a preload of 200 kN (stage 3, not analysed) before
// the dig of stage 4: that step is no restoring one. Fill in front (stage
// 6) after the wall's top had leant back to about -16 mm moves no level
// back; the top may come forward.
TEST_F(HeldCases, FillInFrontOfAPreloadedPropMovesNothingBack) {
    Open("fill-in-front-propped.ryn");
    EXPECT_TRUE(DeflectionNotes(Column(4)).empty());
    NoLevelBack(6, 5);
    EXPECT_TRUE(Says(6, "From ")) << AnalysisWarningLable;
}

// -b adds a fill to +2.0 over the wall's top at 0.0 in a last stage. No
// stage has a deflection above the wall, and the earlier stages deflect as
// in -a at every level of the wall they share (stage 2's top 186.2 mm).
// The later stage's levels inside the wall change the beam model's joints
// of the earlier stages, which moves their last digit at most.
TEST_F(HeldCases, AFillAboveTheWallChangesNoEarlierStage) {
    struct Row {
        Single level;
        std::vector<Single> mm;
    };
    auto rows = [](const char* name) {
        std::vector<Row> r;
        Open(name);
        for (int i = 1; i <= CalcLevelCount; ++i) {
            if (!DeflectionRowOnWall(i)) {
                EXPECT_GT(CalcLevels[std::size_t(i)].Level, 0.0f) << name;
                for (int k = 1; k <= AnalysedStageCount; ++k)
                    EXPECT_EQ(WallDeflections(i, k), 0) << name << " stage " << k;
                continue;
            }
            // The first copy of a doubled level stands for it.
            if (i > 1 && CalcLevels[std::size_t(i)].Level == CalcLevels[std::size_t(i) - 1].Level) continue;
            Row row{CalcLevels[std::size_t(i)].Level, {}};
            for (int k = 1; k <= 4; ++k) row.mm.push_back(WallDeflections(i, k));
            r.push_back(row);
        }
        return r;
    };
    const std::vector<Row> a = rows("deflections-later-fill-a.ryn");
    ResetProgramState(ResetKind::ProgramStart);
    const std::vector<Row> b = rows("deflections-later-fill-b.ryn");
    ASSERT_EQ(AnalysedStageCount, 5);
    EXPECT_GT(CalcLevels[1].Level, 1.9f);  // the fill's level is in the list
    int shared = 0;
    for (const Row& ra : a)
        for (const Row& rb : b) {
            if (rb.level != ra.level) continue;
            ++shared;
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(rb.mm[k], ra.mm[k], k == 1 ? 5e-4 : 2e-3) << "stage " << k + 1 << " at " << ra.level;
        }
    EXPECT_EQ(shared, static_cast<int>(a.size()));
}

// The pages say it too: the table in full, above its rows, and the graph in
// one line over the deflection diagram.
TEST_F(HeldCases, ThePagesSayWhereTheWallIsHeld) {
    RecordingDevices devices;
    devices.printer.LineHeightAt = [](double) { return 4.0; };
    Open("props-fill-and-removal.ryn");
    SetSettingsDefaults();
    PrintStageTablesAndGraphs({5, 6});
    std::string all;
    int held = 0, carried = 0;
    for (const RecordedOp& o : devices.printer.OfKind(RecordedOp::Kind::Text)) {
        all += o.text + "\n";
        held += o.text.rfind("Held where stage 4 left the wall from ", 0) == 0;
        carried += o.text.rfind("Held where stage 5 left the wall from ", 0) == 0;
    }
    EXPECT_EQ(held, 1) << all;
    EXPECT_EQ(carried, 1) << all;
    EXPECT_NE(all.find("the deflections of stage 4 stand"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("At -1.50, where the prop taken out carried 48.5 kN/m in stage 5, the wall moves on from"),
              std::string::npos)
        << all;
}

// The table of stage 2 of -b has a row at +2.00 (the later fill's level)
// for its pressures; its deflection cell stays empty, the row of the wall's
// top shows the top's deflection under the column's heading.
TEST_F(HeldCases, TheTableShowsNoDeflectionAboveTheWall) {
    RecordingDevices devices;
    RecordingTarget& printer = devices.printer;
    printer.LineHeightAt = [](double) { return 4.0; };
    Open("deflections-later-fill-b.ryn");
    SetSettingsDefaults();
    PrintStageTablesAndGraphs({2});
    // The texts of the table's first page.
    std::vector<RecordedOp> texts;
    for (const RecordedOp& o : printer.ops) {
        if (o.kind == RecordedOp::Kind::NextSheet && !texts.empty()) break;
        if (o.kind == RecordedOp::Kind::Text) texts.push_back(o);
    }
    auto right = [&](const RecordedOp& o) { return o.x1 + printer.Measure(o.text, o.fontPoints, o.bold); };
    double column = -1, above = -1, top = -1;
    for (const RecordedOp& o : texts) {
        if (o.text == "Defl't" && column < 0) column = right(o);
        const std::size_t n = o.text.size();
        if (above < 0 && n >= 5 && o.text.compare(n - 5, 5, " 2.00") == 0) above = o.y1;
        if (top < 0 && n >= 4 && o.text.compare(n - 4, 4, " .00") == 0) top = o.y1;
    }
    ASSERT_GE(column, 0);
    ASSERT_GE(above, 0);
    ASSERT_GE(top, 0);
    int atAbove = 0, atTop = 0;
    for (const RecordedOp& o : texts) {
        if (std::fabs(right(o) - column) > 0.01) continue;
        atAbove += std::fabs(o.y1 - above) < 1e-3;
        atTop += std::fabs(o.y1 - top) < 1e-3;
    }
    EXPECT_EQ(atAbove, 0);
    EXPECT_EQ(atTop, 1);
}

// The driver prints no row above the wall's top, and a note where a stage
// holds the wall where it was.
TEST_F(HeldCases, TheDriverPrintsNoRowAboveTheWallAndSaysWhatItHeld) {
    if (!std::filesystem::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver";
    const std::filesystem::path dir = shelltest::FreshFolder("tarq-held");
    const shelltest::Output b = shelltest::RunAnalyse(
        dir, shelltest::Quote(CaseFile("deflections-later-fill-b.ryn")) + " --deflections", shelltest::Stderr::Apart);
    const shelltest::Output fill = shelltest::RunAnalyse(
        dir, shelltest::Quote(CaseFile("cantilever-fill-in-front.ryn")) + " --deflections", shelltest::Stderr::Apart);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(b.status, 0) << b.text << b.err;
    const auto lines = shelltest::Lines(b.text);
    std::size_t head = 0;
    while (head < lines.size() && lines[head].rfind("Level\t", 0) != 0) ++head;
    ASSERT_LT(head + 1, lines.size()) << b.text;
    EXPECT_EQ(shelltest::Cells(lines[head + 1])[0], "0.000");

    ASSERT_EQ(fill.status, 0) << fill.text << fill.err;
    const auto f = shelltest::Lines(fill.text);
    ASSERT_FALSE(f.empty());
    const auto note = shelltest::Cells(f.back());
    ASSERT_EQ(note.size(), 3u) << fill.text;
    EXPECT_EQ(note[0], "Note");
    EXPECT_EQ(note[1], "2");
    EXPECT_EQ(note[2].rfind("From 0.00 to ", 0), 0u) << note[2];
}

}  // namespace
