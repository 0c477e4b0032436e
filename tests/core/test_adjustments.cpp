#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"

namespace {

// One stage column over a list of levels, with a unit weight of water of 10
// and no partial factor.
class Adjustments : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        AnalysisOptions.WaterUnitWeight = 10;
        AnalysisOptions.FactorActiveWater = 1;
        AnalysisOptions.MinFluidDensity = 0;
        AnalysisOptions.CiriaPressures = kFalse;
        AnalysisOptions.AutoTensionCrack = kTrue;
        SeepageStage = 100;
        CurrentStage = 4;
        CurrentStageOrdinal = 1;
        StageResults.assign(3, StageResultRecord{});
        StageResults[1].StageNumber = 4;
        Stages[4].ActiveSurfaceLevel = 0;
        Stages[4].ActiveWaterLevel = -20;
        Stages[4].PassiveSurfaceLevel = -20;
        Stages[4].WaterProfile = 0;
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
    // Levels from `top` down in steps of `step`, `count` of them.
    static void MakeLevels(Single top, Single step, int count) {
        CalcLevelCount = static_cast<Integer>(count);
        CalcLevels.assign(static_cast<std::size_t>(count) + 1, CalcLevelRecord{});
        for (int i = 1; i <= count; ++i) CalcLevels[i].Level = top - step * (i - 1);
        CalcLevels[0] = CalcLevels[1];
        LevelResults.Create(count, 1);
        for (int i = 0; i <= count; ++i) LevelResults(i, 1).Marker = " ";
        // One stratum down the whole wall (above the retained ground too:
        // the crack opens at the ground all the same).
        for (int i = 1; i <= count; ++i) LevelResults(i, 1).ActiveSoil = 1;
    }
    static LevelResultRecord& L(int i) { return LevelResults(i, 1); }
    static Single Depth(int i) { return Stages[4].ActiveSurfaceLevel - CalcLevels[i].Level; }
    static std::string Markers() {
        std::string m;
        for (int i = 1; i <= CalcLevelCount; ++i) m += L(i).Marker.str();
        return m;
    }
};

TEST_F(Adjustments, CiriaPressuresLeaveTheColumnAlone) {
    MakeLevels(0, 0.5f, 6);
    for (int i = 1; i <= 6; ++i) L(i).ActivePressure = -5;
    AnalysisOptions.CiriaPressures = kTrue;
    AnalysisOptions.MinFluidDensity = 5;
    Stages[4].ActiveWaterLevel = 0;
    ApplyTensionCracks();
    ApplyMinimumPressures();
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FLOAT_EQ(L(i).ActivePressure, -5);
        EXPECT_FLOAT_EQ(L(i).ActiveWater, 0);
    }
    EXPECT_EQ(Markers(), "      ");
}

// Cohesive soil: active pressure 10 d - 24, negative down to 2.4 m; dry.
TEST_F(Adjustments, AutomaticCrackInCohesiveSoil) {
    MakeLevels(0, 0.5f, 11);
    for (int i = 1; i <= 11; ++i) L(i).ActivePressure = 10 * Depth(i) - 24;
    ApplyTensionCracks();
    // Levels 2..5 (0.5 m to 2.0 m) hold water to their depth; the ground level
    // itself has a crack pressure of 0 and stays. The crack reaches down to
    // where the soil's pressure crosses nil, 2.4 m, between two levels: the
    // water presses there with 10 x 2.4 = 24 kN/m2, and carries on below while
    // the soil's pressure is smaller (1, 6, 11, 16, 21 at 2.5 to 4.5 m), that
    // is down to 10 d - 24 = 24, d = 4.8 m.
    EXPECT_EQ(Markers(), " ttttttttt ");
    const Single water[] = {0, 0, 5, 10, 15, 20, 24, 24, 24, 24, 24, 0};
    const Single active[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 26};
    for (int i = 1; i <= 11; ++i) {
        EXPECT_FLOAT_EQ(L(i).ActiveWater, water[i]) << i;
        EXPECT_FLOAT_EQ(L(i).ActivePressure, active[i]) << i;
    }
    EXPECT_FLOAT_EQ(StageResults[1].CrackDepth, 2.4f);
    // Where the pressure bends inside a slice: the crack's foot at 2.4 m, and
    // where the soil's pressure overtakes the crack's water, at 4.8 m (with a
    // level 2 mm above it, on the water's side).
    std::vector<Single> bends;
    for (const AnalysisWork::PressureBend& b : Work.PressureBends) bends.push_back(b.level);
    ASSERT_EQ(bends.size(), 3u);
    EXPECT_NEAR(bends[0], -2.4, 1e-5);
    EXPECT_NEAR(bends[1], -4.8, 1e-5);
    EXPECT_NEAR(bends[2], -4.798, 1e-5);
}

TEST_F(Adjustments, AutomaticCrackInGranularSoil) {
    Stages[4].ActiveSurfaceLevel = -1;  // two levels above the retained ground
    MakeLevels(0, 0.5f, 8);
    for (int i = 1; i <= 8; ++i) L(i).ActivePressure = Depth(i) > 0 ? 3 * Depth(i) : 0;
    ApplyTensionCracks();
    EXPECT_EQ(Markers(), "        ");
    for (int i = 1; i <= 8; ++i) EXPECT_FLOAT_EQ(L(i).ActiveWater, 0);
    // The level just above the first positive pressure is the ground itself.
    EXPECT_FLOAT_EQ(StageResults[1].CrackDepth, 0);
}

// A crack 2 m deep set by the user, water 1 m above the retained ground.
TEST_F(Adjustments, CrackDepthSetByTheUser) {
    AnalysisOptions.AutoTensionCrack = kFalse;
    AnalysisOptions.TensionCrackDepth = 2;
    AnalysisOptions.FactorActiveWater = 1.2f;
    Stages[4].ActiveWaterLevel = 1;
    MakeLevels(0, 0.5f, 13);  // 0 to -6

    // Undrained clay, no separate water pressure: active 6 d.
    for (int i = 1; i <= 13; ++i) L(i).ActivePressure = 6 * Depth(i);
    ApplyTensionCracks();
    // In the crack 1.2 x 10 x (d + 1); below it 1.2 x 10 x 3 = 36 while
    // 6 d is smaller, that is down to d = 5.5 (33); d = 6 gives 36.
    EXPECT_EQ(Markers(), "tttttttttttt ");
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(L(i).ActiveWater, 12 * (Depth(i) + 1), 1e-4) << i;
    for (int i = 6; i <= 12; ++i) EXPECT_NEAR(L(i).ActiveWater, 36, 1e-4) << i;
    EXPECT_FLOAT_EQ(L(13).ActivePressure, 36);
    EXPECT_FLOAT_EQ(L(13).ActiveWater, 0);
    EXPECT_FLOAT_EQ(StageResults[1].CrackDepth, 2);

    // Drained soil under the same water with hydrostatic water pressure:
    // the water already equals the crack pressure, nothing is marked.
    MakeLevels(0, 0.5f, 13);
    for (int i = 1; i <= 13; ++i) {
        L(i).ActivePressure = 3 * Depth(i);
        L(i).ActiveWater = 1.2f * 10 * (Depth(i) + 1);
    }
    ApplyTensionCracks();
    EXPECT_EQ(Markers(), "             ");
    EXPECT_FLOAT_EQ(StageResults[1].CrackDepth, 2);
}

// Clay at the ground (stratum 1, 0 to -2) whose soil pressure is
// 10 d - 12, sand (2, -2 to -4) pushing 3 d + 1, and clay again (3, -4 to
// -8) pulling at its top, 10 (d - 4) - 14. By hand:
//  - the first crack runs from the ground to where 10 d = 12, d = 1.2, its
//    water 10 d (5 and 10 at -0.5 and -1.0), and its 12 kPa at the foot
//    presses on below while the soil is less: through the sand down to
//    3 d + 1 = 12 at d = 3.667, so -1.5 to -3.5 hold 12 and -4.0 in the sand
//    its own 13;
//  - the second crack opens at the top of the lower clay, whatever pushes
//    above it, down to 10 (d - 4) = 14, d = 5.4, its water from the retained
//    surface, 10 d: 40, 45 and 50 at -4.0, -4.5 and -5.0, and 54 at its foot
//    pressing on below to the last level (the clay's 26 at -8.0 is less).
// The stage's crack depth is the first crack's, 1.2 m. Before, the search
// ended at the sand, and the first crack's 12 kPa ran on through the lower
// clay.
TEST_F(Adjustments, EachCohesiveStratumOpensItsOwnCrack) {
    struct Level {
        Single z;
        int soil;
    };
    const std::vector<Level> levels = {{0, 1},     {-0.5f, 1}, {-1, 1},    {-1.5f, 1}, {-2, 1},    {-2, 2},    {-2.5f, 2},
                                       {-3, 2},    {-3.5f, 2}, {-4, 2},    {-4, 3},    {-4.5f, 3}, {-5, 3},    {-5.5f, 3},
                                       {-6, 3},    {-6.5f, 3}, {-7, 3},    {-7.5f, 3}, {-8, 3}};
    const int n = static_cast<int>(levels.size());
    CalcLevelCount = static_cast<Integer>(n);
    CalcLevels.assign(std::size_t(n) + 1, CalcLevelRecord{});
    LevelResults.Create(n, 1);
    for (int i = 1; i <= n; ++i) {
        const Level& l = levels[std::size_t(i) - 1];
        CalcLevels[std::size_t(i)].Level = l.z;
        LevelResultRecord& r = LevelResults(i, 1);
        r.Marker = " ";
        r.ActiveSoil = static_cast<Integer>(l.soil);
        const Single d = -l.z;
        r.ActivePressure = l.soil == 1 ? 10 * d - 12 : l.soil == 2 ? 3 * d + 1 : 10 * (d - 4) - 14;
    }
    CalcLevels[0] = CalcLevels[1];
    LevelResults(0, 1).Marker = " ";
    Work.StageMeetings.clear();

    ApplyTensionCracks();

    EXPECT_EQ(Markers(), " tttttttt ttttttttt");
    const Single water[] = {0, 5, 10, 12, 12, 12, 12, 12, 12, 0, 40, 45, 50, 54, 54, 54, 54, 54, 54};
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(levels[std::size_t(i) - 1].z);
        EXPECT_NEAR(LevelResults(i, 1).ActiveWater, water[i - 1], 1e-4);
        EXPECT_NEAR(LevelResults(i, 1).ActivePressure, i == 10 ? 13 : 0, 1e-4);
    }
    EXPECT_NEAR(StageResults[1].CrackDepth, 1.2, 1e-5);
}

TEST_F(Adjustments, MinimumWaterAndFluidPressures) {
    AnalysisOptions.MinFluidDensity = 5;
    Stages[4].ActiveWaterLevel = -1;
    MakeLevels(0, 1, 6);  // 0 to -5, nothing on the active side yet
    L(6).ActivePressure = 40;  // above both minimums
    ApplyMinimumPressures();
    // At -1 the water pressure is 0 and the fluid minimum 5 governs; below,
    // water 10 d_w against fluid 5 d: water wins.
    EXPECT_EQ(Markers(), " mwww ");
    EXPECT_FLOAT_EQ(L(2).ActivePressure, 5);
    EXPECT_FLOAT_EQ(L(2).ActiveWater, 0);
    EXPECT_FLOAT_EQ(L(3).ActiveWater, 10);
    EXPECT_FLOAT_EQ(L(5).ActiveWater, 30);
    EXPECT_FLOAT_EQ(L(5).ActivePressure, 0);
    EXPECT_FLOAT_EQ(L(6).ActivePressure, 40);

    // A dry level 4 m down with 15 kN/m2 becomes 20 with marker "m".
    Stages[4].ActiveWaterLevel = -20;
    MakeLevels(0, 1, 6);
    L(5).ActivePressure = 15;
    ApplyMinimumPressures();
    EXPECT_FLOAT_EQ(L(5).ActivePressure, 20);
    EXPECT_EQ(L(5).Marker.str(), "m");
}

// Dry soil pushing 2 d + 4.5 against a minimum fluid pressure of 5 d: the
// minimum takes over below 2 d + 4.5 = 5 d, d = 1.5 m, inside the slice from
// 1 m to 2 m. The diagram bends there and the pressure changes its kind (soil
// above, the minimum below): a level at 1.5 m and one 2 mm below it, on the
// minimum's side. With those levels in the list, the level where the two meet
// keeps the soil's pressure, 7.5 both ways, and the one below is the
// minimum's, 5 x 1.502 = 7.51.
TEST_F(Adjustments, AMinimumPressureTakingOverInsideASliceIsABendWithALevelEachSide) {
    AnalysisOptions.AutoTensionCrack = kFalse;
    AnalysisOptions.MinFluidDensity = 5;
    MakeLevels(0, 1, 5);
    for (int i = 1; i <= 5; ++i) L(i).ActivePressure = 2 * Depth(i) + 4.5f;
    Work.StageMeetings.clear();
    ApplyTensionCracks();
    ApplyMinimumPressures();
    EXPECT_EQ(Markers(), "  mmm");
    ASSERT_EQ(Work.PressureBends.size(), 2u);
    EXPECT_NEAR(Work.PressureBends[0].level, -1.5, 1e-5);
    EXPECT_TRUE(Work.PressureBends[0].meeting);
    EXPECT_NEAR(Work.PressureBends[1].level, -1.502, 1e-5);
    EXPECT_FALSE(Work.PressureBends[1].meeting);

    // The same column on the levels with the bend, the meeting as put in.
    CalcLevelCount = 7;
    CalcLevels.assign(8, CalcLevelRecord{});
    const Single levels[] = {0, 0, -1, -1.5f, -1.502f, -2, -3, -4};
    for (int i = 0; i <= 7; ++i) CalcLevels[std::size_t(i)].Level = levels[i];
    LevelResults.Create(7, 1);
    for (int i = 0; i <= 7; ++i) LevelResults(i, 1).Marker = " ";
    for (int i = 1; i <= 7; ++i) L(i).ActivePressure = 2 * Depth(i) + 4.5f;
    Work.StageMeetings = {AnalysisWork::PressureBend{-1.5f, 3, true}};
    ApplyTensionCracks();
    ApplyMinimumPressures();
    EXPECT_EQ(Markers(), "   mmmm");
    EXPECT_FLOAT_EQ(L(3).ActivePressure, 7.5f);
    EXPECT_NEAR(L(4).ActivePressure, 7.51, 1e-5);
    EXPECT_TRUE(Work.PressureBends.empty());
    Work.StageMeetings.clear();
}

TEST_F(Adjustments, NoMinimumWaterUnderAProfileOrSeepage) {
    AnalysisOptions.MinFluidDensity = 5;
    Stages[4].ActiveWaterLevel = 0;
    struct Case {
        Integer profile, seepage;
        const char* markers;
    } cases[] = {
        {0, 100, " www"},  // no seepage stage
        {0, 0, " www"},    // 0 counts as none
        {0, 5, " www"},    // stage 4 comes before it
        {0, 4, " mmm"},    // from the seepage stage on
        {2, 100, " mmm"},  // a water profile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.profile) + "/" + std::to_string(c.seepage));
        Stages[4].WaterProfile = c.profile;
        SeepageStage = c.seepage;
        MakeLevels(0, 1, 4);
        ApplyMinimumPressures();
        EXPECT_EQ(Markers(), c.markers);
    }
}

// Passive pressures 30 at every level, nett pressures left at a mark so
// that their recalculation shows.
class PassiveFactoring : public Adjustments {
protected:
    void SetUp() override {
        Adjustments::SetUp();
        AnalysisOptions.RequiredFos = 2;
        AnalysisOptions.TriggerFos = 1.4f;
        AnalysisOptions.AppliedPassiveFos = 1.5f;
        AnalysisOptions.StabilityMethod = 1;
        Stages[4].PassiveSurfaceLevel = 0;
        MakeLevels(0, 1, 5);
        for (int i = 1; i <= 5; ++i) {
            L(i).PassivePressure = 30;
            L(i).PassiveWater = 4;
            L(i).ActivePressure = 10;
            L(i).NetPressure = 999;
        }
        AppliedPassiveFactor = 1;
    }
};

TEST_F(PassiveFactoring, TriggerAndAppliedFactor) {
    struct Case {
        Integer trigger, applied;
        Single fos, factor, passive;
        const char* message;
    } cases[] = {
        {0, 2, 1.0f, 1.5f, 20, "factored by 1.50"},   // Fos equal to the trigger goes on
        {0, 2, 1.01f, 1, 30, nullptr},                // above the trigger: unchanged
        {1, 1, 1.9f, 2, 15, "factored by 2.00"},      // trigger and factor the required Fos
        {2, 2, 1.5f, 1, 30, nullptr},                 // above the user trigger 1.4
        {2, 3, 1.3f, 0, 0, "set to zero"},
        {0, 2, 100000, 1.5f, 20, "factored by 1.50"}, // undetermined: always
        {2, 3, 1000, 1, 30, nullptr},                 // nothing disturbs the wall
        {0, 0, 0.5f, 1, 30, nullptr},                 // no factor applied
        {1, 2, 100000, 1.5f, 20, "factored by 1.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.trigger) + "/" + std::to_string(c.applied) + "/" + std::to_string(c.fos));
        SetUp();
        AnalysisOptions.PassiveTrigger = c.trigger;
        AnalysisOptions.PassiveApplied = c.applied;
        StageResults[1].Fos = c.fos;
        FactorPassiveForForces();
        EXPECT_FLOAT_EQ(AppliedPassiveFactor, c.factor);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_FLOAT_EQ(L(i).PassivePressure, c.passive);
            EXPECT_FLOAT_EQ(L(i).PassiveWater, 4);
        }
        if (c.message) {
            EXPECT_NE(AnalysisWarningLable.find(c.message), std::string::npos) << AnalysisWarningLable;
            // The nett pressures are recomputed from the changed passive pressures.
            EXPECT_FLOAT_EQ(L(3).NetPressure, 10 - c.passive - 4);
        } else {
            EXPECT_EQ(AnalysisWarningLable, "");
            EXPECT_FLOAT_EQ(L(3).NetPressure, 999);
        }
    }
}

TEST_F(PassiveFactoring, MessagesNameEachStage) {
    AnalysisOptions.PassiveTrigger = 2;
    AnalysisOptions.PassiveApplied = 2;
    StageResults[1].Fos = 1.2f;
    FactorPassiveForForces();
    AnalysisOptions.PassiveApplied = 3;
    CurrentStage = 12;
    FactorPassiveForForces();
    EXPECT_EQ(AnalysisWarningLable,
              "In the analysis of stage number 4 all passive earth pressures have been factored by 1.50 "
              "for the calculation of pile and prop forces.\r"
              "In the analysis of stage number 12 all passive earth pressures have been set to zero for "
              "the calculation of pile and prop forces.\r");
}

// Factoring never brings the nett available passive warning, which is given
// only from the unfactored pressures.
TEST_F(PassiveFactoring, RecalculationGivesNoNettPassiveWarning) {
    AnalysisOptions.StabilityMethod = 3;
    AnalysisOptions.PassiveApplied = 2;
    AnalysisOptions.AppliedPassiveFos = 10;
    for (int i = 1; i <= 5; ++i) L(i).ActivePressure = 10.0f * i;  // restoring negative below
    StageResults[1].Fos = 100000;
    FactorPassiveForForces();
    EXPECT_LT(L(5).RestoringPressure, -1);
    EXPECT_EQ(AnalysisWarningLable.find("nett available passive"), std::string::npos);
}

}  // namespace
