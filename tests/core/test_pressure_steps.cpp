// Pressures that step at a level (the end of an envelope at the dredge, the
// envelope's own step, the top of a load's spread) give the answer of the
// step itself, not of a ramp spread over the slice next to it; and a stage's
// answer is its own, whatever levels the other stages add to the list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "one_sand_wall.h"
#include "platform/testing/scripted.h"
#include "stage_list.h"

namespace {

StageRecord& AddStage(int type, double level, bool analyse = true) { return AppendUnitStage(type, level, analyse); }

// A 12 m wall from level 0 in one soil of phi 30 with no wall friction
// (Rankine Ka 1/3, Kp 3), gross passive, no tension crack, dry unless a
// test puts the water up.
void NewSandWall(Single bulk, Single saturated) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 0;
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;
    AnalysisOptions.StabilityMethod = 1;
    AnalysisOptions.AutoTensionCrack = kFalse;
    SoilRecord& s = OneSoilWall(0, 12, -30);
    s.BulkDensity = bulk;
    s.SaturatedDensity = saturated;
    s.ActivePhi = s.PassivePhi = 30;
    s.ActiveWallFriction = s.PassiveWallFriction = 0;
    s.YoungsModulus = 20000;
    s.CiriaClass = 31;
}

const StageResultRecord& RowOf(int stage) {
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == stage) return StageResults[std::size_t(k)];
    ADD_FAILURE() << "stage " << stage << " not analysed";
    return StageResults[0];
}

int OrdinalOf(int stage) {
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == stage) return k;
    return 1;
}

// The calculation levels at `z`, highest first.
std::vector<int> LevelsAt(Single z) {
    std::vector<int> out;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (std::fabs(CalcLevels[std::size_t(i)].Level - z) < 1e-4f) out.push_back(i);
    return out;
}

// The first calculation level at `z`.
int FirstLevelAtOrBelow(Single z) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (CalcLevels[std::size_t(i)].Level <= z + 1e-4f) return i;
    return 0;
}

// Two calculation levels at `z` for stage ordinal `k`, the active pressure
// `above` on the upper and `below` on the lower: a step, not a ramp.
void ExpectActiveStep(Single z, int k, double above, double below, double tolerance) {
    const std::vector<int> at = LevelsAt(z);
    EXPECT_EQ(at.size(), 2u) << "at " << z;
    if (at.size() != 2) return;
    EXPECT_NEAR(LevelResults(at[0], k).ActivePressure, above, tolerance) << "above " << z;
    EXPECT_NEAR(LevelResults(at[1], k).ActivePressure, below, tolerance) << "below " << z;
}

// The same row but for the last bits of sums taken over more slices.
void ExpectSameRow(const StageResultRecord& a, const StageResultRecord& b, const std::string& what) {
    EXPECT_NEAR(a.Fos, b.Fos, 1e-5 * std::fabs(a.Fos)) << what;
    EXPECT_NEAR(a.RequiredToeLevel, b.RequiredToeLevel, 1e-3) << what;
    EXPECT_NEAR(a.FosOneToeLevel, b.FosOneToeLevel, 1e-3) << what;
    EXPECT_NEAR(a.MaxMoment, b.MaxMoment, 1e-3 * std::max(1.0f, std::fabs(a.MaxMoment))) << what;
    EXPECT_NEAR(a.MaxShear, b.MaxShear, 1e-3 * std::max(1.0f, std::fabs(a.MaxShear))) << what;
    EXPECT_EQ(a.ForcesUndetermined, b.ForcesUndetermined) << what;
}

class PressureSteps : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
};

// A propped wall under the envelope of class A3 (soft clay, enhanced base
// stability): prop at -1, dug to -4, dry soil of 20 kN/m3, so sD = 80 and
// the envelope is 0.65 x 80 = 52 kN/m2 down to a fifth of the 4 m retained
// height (-0.8) and 1.15 x 80 = 92 kN/m2 from there to the dredge; below it
// Rankine, 20/3 x (4 + t) at t below the dredge, against 60 t in front.
// Moments about the prop when the wall is embedded d below the dredge:
//   52 x 0.8 x (-0.6) = -24.96; 92 x 3.2 x 1.4 = 412.16;
//   active below: 80 d + 46.667 d^2 / 2 + 6.667 d^3 / 3;
//   passive: 60 (3 d^2 / 2 + d^3 / 3).
// They balance at d = 2.3044: the level of factor 1 is -6.304. Spread over
// the slice under the dredge, the step from 92 to 26.7 kN/m2 added some
// 8 kN/m there and put that level deeper; spread over the slice across
// -0.8, the step from 52 to 92 moved it the other way.
TEST_F(PressureSteps, TheEnvelopeEndsAtTheDredgeAndStepsAFifthDownOnTwoLevelsEach) {
    for (bool extraLevels : {false, true}) {
        SCOPED_TRACE(extraLevels ? "with another stage's levels" : "alone");
        NewSandWall(20, 20);
        AnalysisOptions.CiriaPressures = kTrue;
        Soils[1].CiriaClass = 13;
        AddStage(stInsertProp, -1, false);
        AddStage(stPassiveSideExcavation, -4);
        if (extraLevels) {
            // Unanalysed loads of nothing, whose levels fall right under
            // the dredge and under the envelope's step.
            AddStage(stHorizontalLoad, -4.01, false).Load = 0;
            AddStage(stHorizontalLoad, -0.81, false).Load = 0;
        }
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const int k = OrdinalOf(2);

        ExpectActiveStep(-4, k, 92, 80.0 / 3.0, 1e-3);  // the dredge
        ExpectActiveStep(-0.8f, k, 52, 92, 1e-3);       // a fifth down

        EXPECT_NEAR(RowOf(2).FosOneToeLevel, -6.304, 0.005) << AnalysisWarningLable;
    }
}

// A line load of 30 kN/m 1.2 m behind a cantilever in dry sand (18 kN/m3)
// dug to -3, nominal phi 30: its spread runs from T = -1.2 tan 30 = -0.6928
// to B = -1.2 tan 60 = -2.0785 (h = 1.3856), 2 x 30 x (1/3) / h = 14.43
// kN/m2 at T and nothing above: 10 kN/m at T - h/3 = -1.1547. About the
// level d below the dredge: Rankine 6 (3 + d)^3 / 6 = (3 + d)^3, the load
// 10 (1.8453 + d), passive 54 d^3 / 6 = 9 d^3: balanced at d = 3.1587, the
// level -6.159. A ramp from the grid level -0.5 to T added 1.4 kN/m.
TEST_F(PressureSteps, ALoadsSpreadStartsWithItsFullPressureAtItsTop) {
    NewSandWall(18, 18);
    AnalysisOptions.NominalLoadPhi = 30;
    StageRecord& load = AddStage(stLineLoad, 0, false);
    load.Load = 30;
    load.Offset = 1.2f;
    AddStage(stPassiveSideExcavation, -3);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const int k = OrdinalOf(2);
    const double rankine = 18 * 0.69282 / 3;
    ExpectActiveStep(-0.69282f, k, rankine, rankine + 14.434, 1e-2);
    EXPECT_NEAR(RowOf(2).FosOneToeLevel, -6.159, 0.005) << AnalysisWarningLable;
}

// Retained ground dug down to -1, below the top of the wall, with 30 kN/m2
// on it; dry sand of 18 kN/m3, dug in front to -3. The pressure starts at
// -1 with Ka x 30 = 10 kN/m2 and nothing above (the grid level -0.75 is in
// the air). About the level d below the dredge, L = 2 + d below the ground:
// 10 L^2 / 2 + 6 L^3 / 6 turns the wall, 54 d^3 / 6 holds it: balanced at
// d = 3.0576, the level -6.058. A ramp from -0.75 put 1.25 kN/m in the air.
TEST_F(PressureSteps, ASurchargeOnGroundBelowTheTopOfTheWallStartsAtTheGround) {
    NewSandWall(18, 18);
    AddStage(stActiveSideExcavation, -1, false);
    AddStage(stActiveSurcharge, -1, false).Load = 30;
    AddStage(stPassiveSideExcavation, -3);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const int k = OrdinalOf(3);
    const std::vector<int> ground = LevelsAt(-1);
    ASSERT_EQ(ground.size(), 2u);
    EXPECT_NEAR(LevelResults(ground[0], k).ActivePressure, 0, 1e-3);
    EXPECT_NEAR(LevelResults(ground[1], k).ActivePressure, 10, 1e-3);
    EXPECT_NEAR(RowOf(3).FosOneToeLevel, -6.058, 0.005) << AnalysisWarningLable;
}

// A 15 kN/m2 surcharge on sand with the water at the ground (20 kN/m3
// saturated, water 10 kN/m3) and nothing dug: Ka x 15 = 5 kN/m2 pushes at
// the top, and the soil in front holds more than what pushes from 0.1875 m
// down, above the first grid level (-0.25). Gross passive, the water the
// same on both sides; about the level d down the surcharge turns the wall by
// 5 d^2 / 2 and the soil holds it by (3 - 1/3) x 10 d^3 / 6: balanced at
// d = 0.5625. The moment is 5 x^2 / 2 - 26.67 x^3 / 6 at x below the top:
// 0.117 kNm/m at its peak (x = 0.375, where the shear is nil), 0.087 at the
// grid level -0.25; the largest moment read lies between the two. A later
// stage, analysed or not, that puts a level under the top must not change
// any of this.
TEST_F(PressureSteps, ASurchargeAtTheTopPushesTheWallWhateverTheLaterStages) {
    for (int later = 0; later < 3; ++later) {
        SCOPED_TRACE(later);
        NewSandWall(20, 20);
        WallGeometry.InitialWaterLevel = 0;
        AddStage(stActiveSurcharge, 0).Load = 15;
        if (later == 1) AddStage(stHorizontalLoad, 0, false).Load = 0;
        if (later == 2) AddStage(stHorizontalLoad, -0.1, true).Load = 0;
        AnalyseWall();
        ASSERT_GE(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = RowOf(1);
        EXPECT_NE(r.Fos, kNothingDisturbs);
        EXPECT_NEAR(r.FosOneToeLevel, -0.5625, 0.005) << AnalysisWarningLable;
        EXPECT_GE(r.MaxMoment, 0.0868 - 0.002);
        EXPECT_LE(r.MaxMoment, 0.1172 + 0.002);
    }
}

// A 10 kN/m2 surcharge on dry sand of 18 kN/m3 level with the top of the
// wall, nothing dug: Ka q = 10 / 3 = 3.333 kN/m2 pushes from the top, and at
// 1 m down Ka (q + 18) = 9.333. About the level d below the top the surcharge
// and the soil behind turn the wall by 3.333 d^2 / 2 + 6 d^3 / 6, the soil in
// front (Kp 3) holds it by 54 d^3 / 6: balanced where 8 d = 1.6667, d =
// 0.2083. The nett pressure 3.333 - 48 x gives the shear 3.333 x - 24 x^2,
// -0.347 kN/m at the level of equilibrium. A later stage whose water stands
// above the top of the wall acts on no wall of this stage: with it at +0.5 or
// +2.0 the first level is still the top, and the stage reads the same.
TEST_F(PressureSteps, ALaterStagesWaterAboveTheTopLeavesAnEarlierStageAlone) {
    std::vector<StageResultRecord> rows;
    for (const double water : {0.0, 0.5, 2.0}) {
        SCOPED_TRACE(water);
        NewSandWall(18, 20);
        AddStage(stActiveSurcharge, 0).Load = 10;
        if (water != 0) AddStage(stActiveWaterLevel, water);
        AnalyseWall();
        ASSERT_GE(AnalysedStageCount, 1) << AnalysisWarningLable;
        const int k = OrdinalOf(1);
        EXPECT_NEAR(CalcLevels[1].Level, 0, 1e-6);
        EXPECT_NEAR(LevelResults(1, k).ActivePressure, 10.0 / 3, 1e-3);
        const int one = FirstLevelAtOrBelow(-1);
        ASSERT_GT(one, 0);
        EXPECT_NEAR(LevelResults(one, k).ActivePressure, 28.0 / 3, 1e-3);
        const StageResultRecord& r = RowOf(1);
        EXPECT_NEAR(r.FosOneToeLevel, -0.2083, 0.005) << AnalysisWarningLable;
        EXPECT_NEAR(r.MaxShear, 0.347, 0.02);
        rows.push_back(r);
    }
    for (std::size_t i = 1; i < rows.size(); ++i) ExpectSameRow(rows[0], rows[i], "later water");
}

// The same stage row whatever unanalysed stage that changes nothing follows
// it, for walls with a spread load, an offset surcharge and an envelope.
TEST_F(PressureSteps, AStageThatChangesNothingLeavesTheRowsBeforeItAlone) {
    struct Case {
        const char* what;
        int type;
        Single load, offset;
        bool envelope;
    } cases[] = {
        {"strip load", stStripLoad, 20, 0.7f, false},
        {"surcharge set back", stActiveSurcharge, 15, 1.3f, false},
        {"envelope, class A1", stActiveSurcharge, 0, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<StageResultRecord> rows;
        for (double extra : {0.0, -3.002, -3.9, -0.37}) {
            NewSandWall(18, 20);
            if (c.envelope) {
                AnalysisOptions.CiriaPressures = kTrue;
                Soils[1].CiriaClass = 11;
                AddStage(stInsertProp, -0.5, false);
            }
            StageRecord& l = AddStage(c.type, 0, false);
            l.Load = c.load;
            l.Offset = c.offset;
            l.Width = 1.5f;
            AddStage(stPassiveSideExcavation, -3);
            if (extra != 0) AddStage(stHorizontalLoad, extra, false).Load = 0;
            AnalyseWall();
            ASSERT_GE(AnalysedStageCount, 1) << c.what << ": " << AnalysisWarningLable;
            rows.push_back(RowOf(c.envelope ? 3 : 2));
        }
        for (std::size_t i = 1; i < rows.size(); ++i) ExpectSameRow(rows[0], rows[i], c.what);
    }
}

}  // namespace

namespace {

// The first level at `z`.
int FirstLevelAt(Single z) {
    const std::vector<int> at = LevelsAt(z);
    return at.empty() ? 0 : at.front();
}

}  // namespace

// A cantilever in dry soil of 20 kN/m3, phi 30 (Ka 1/3, no wall friction
// nor adhesion: Kac = 2 sqrt(Ka) = 1.1547) and c' 10 kN/m2, dug to -4, on a
// grid of whole metres. Its active pressure 20 z / 3 - 11.547 is nil down to
// the foot of the tension crack, z0 = 11.547 x 3 / 20 = 1.7321, and pulls
// nowhere. Above the dredge the soil pushes (20 / 6)(4 - z0)^2 = 17.144 kN/m,
// a moment about the dredge of 17.144 x (4 - z0) / 3 = 12.961 kNm/m. Taken
// as linear from nil at -1 to 1.786 kN/m2 at -2, the bend would add 0.65
// kN/m; with a level of another stage at -1.5 in that slice, 0.21.
TEST_F(PressureSteps, TheFootOfTheTensionCrackIsALevelOfTheStage) {
    const double z0 = 11.547 * 3 / 20;
    const double force = 20.0 / 6 * (4 - z0) * (4 - z0);
    const double moment = force * (4 - z0) / 3;
    for (bool nilLoad : {false, true}) {
        SCOPED_TRACE(nilLoad ? "with a nil load at -1.5 after it" : "alone");
        NewSandWall(20, 20);
        AnalysisOptions.LevelSpacing = 1;
        AnalysisOptions.FineLevelSpacing = 1;
        AnalysisOptions.MinFluidDensity = 0;
        Soils[1].ActiveCohesion = 10;
        AddStage(stPassiveSideExcavation, -4);
        if (nilLoad) AddStage(stHorizontalLoad, -1.5, false).Load = 0;
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const int k = OrdinalOf(1);

        const int crack = FirstLevelAt(static_cast<Single>(-z0));
        ASSERT_NE(crack, 0) << "no level at the foot of the crack";
        EXPECT_NEAR(LevelResults(crack, k).ActivePressure, 0, 1e-3);
        EXPECT_NEAR(LevelResults(FirstLevelAt(-4), k).ActivePressure, 80.0 / 3 - 11.547, 1e-2);

        const int dredge = FirstLevelAt(-4);
        EXPECT_NEAR(std::fabs(WallShears(dredge, k)), force, 0.02) << AnalysisWarningLable;
        EXPECT_NEAR(std::fabs(WallMoments(dredge, k)), moment, 0.02) << AnalysisWarningLable;
    }
}

// The same soil under water standing at the ground (saturated 20 kN/m3,
// water 10 kN/m3 at -0 on both sides), with no minimum water pressure on the
// retained side but the free water's: the effective pressure 10 z / 3 -
// 11.547 is nil down to z0 = 3.4641, and the total there is the water's
// alone, 10 z, bending where the soil starts to push.
// Above the dredge at -5 the water in front, standing at -0 as well, takes
// the water's 125 kN/m behind, leaving the soil's (10 / 6)(5 - z0)^2 =
// 3.9317 kN/m. Taken as linear from nil at -3 to 1.667 kN/m2 at -4, the bend
// would add 0.58 kN/m.
TEST_F(PressureSteps, TheFootOfTheTensionCrackUnderWaterIsALevelOfTheStage) {
    const double z0 = 11.547 * 3 / 10;
    const double force = 10.0 / 6 * (5 - z0) * (5 - z0);
    for (bool nilLoad : {false, true}) {
        SCOPED_TRACE(nilLoad ? "with a nil load at -3.8 after it" : "alone");
        NewSandWall(20, 20);
        WallGeometry.InitialWaterLevel = 0;
        AnalysisOptions.LevelSpacing = 1;
        AnalysisOptions.FineLevelSpacing = 1;
        AnalysisOptions.MinFluidDensity = 0;
        Soils[1].ActiveCohesion = 10;
        AddStage(stPassiveSideExcavation, -5);
        if (nilLoad) AddStage(stHorizontalLoad, -3.8f, false).Load = 0;
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const int k = OrdinalOf(1);
        const int crack = FirstLevelAt(static_cast<Single>(-z0));
        ASSERT_NE(crack, 0) << "no level at the foot of the crack";
        EXPECT_NEAR(LevelResults(crack, k).ActivePressure, 0, 1e-3);
        EXPECT_NEAR(std::fabs(WallShears(FirstLevelAt(-5), k)), force, 0.01) << AnalysisWarningLable;
    }
}

// Stages that dig on under one retained side share the foot of the tension
// crack (z0 = 1.7321 as above), each putting its own level there. A later
// stage sets the first one's level aside while its pressures are found and
// puts its own in at the same place; the two are then one level. The slices
// of every stage must still span from each level to the next: the height of
// a slice is what the stage's forces, its tie's wedge and its pressure
// table sum.
TEST_F(PressureSteps, StagesSharingABendKeepEverySliceFromItsLevelToTheNext) {
    NewSandWall(20, 20);
    AnalysisOptions.LevelSpacing = 1;
    AnalysisOptions.FineLevelSpacing = 1;
    AnalysisOptions.MinFluidDensity = 0;
    Soils[1].ActiveCohesion = 10;
    AddStage(stPassiveSideExcavation, -4);
    AddStage(stPassiveSideExcavation, -5);
    AddStage(stPassiveSideExcavation, -6);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    ASSERT_EQ(LevelsAt(static_cast<Single>(-11.547 * 3 / 20)).size(), 1u) << "one level at the foot of the crack";
    for (int k = 1; k <= 3; ++k)
        for (int i = 1; i < CalcLevelCount; ++i)
            EXPECT_NEAR(LevelResults(i, k).SliceHeight, CalcLevels[std::size_t(i)].Level - CalcLevels[std::size_t(i + 1)].Level,
                        1e-5)
                << "stage " << k << " at " << CalcLevels[std::size_t(i)].Level;
}

// A berm stays in front of the wall in the stages after it. Its equivalent
// level comes from the passive wedge rising from the toe, which takes the
// whole berm where it meets the berm's toe: the berm at -2, 1 m out, 1.3 m
// high at 30 degrees (toe at -3.3), in sand of phi 30, tan(45 - 15) =
// 0.57735. The wedge from the toe at -12 is 8.7 / 0.57735 = 15.069 m wide at
// the berm's toe, wider than the berm's 1 + 1.3 / 0.57735 = 3.252 m, so the
// berm's area 1.3 x (1 + 0.65 / 0.57735) = 2.7636 m2 is spread over it: the
// level is -3.3 + 2.7636 / 15.069 = -3.1166. The stage that carries the berm
// on is analysed without the berm's own stage, whose levels it lacks, and
// a level put in next to the berm's toe changes nothing.
TEST_F(PressureSteps, ABermsToeIsALevelOfEveryStageInFrontOfIt) {
    const double equivalent = -3.3 + 1.3 * (1 + 0.65 / std::tan(M_PI / 6)) / (8.7 / std::tan(M_PI / 6));
    for (double spacing : {1.0, 0.05}) {
        for (bool nilLoad : {false, true}) {
            SCOPED_TRACE(std::string(nilLoad ? "with a nil load at -3.2" : "alone") + ", grid " + std::to_string(spacing));
            NewSandWall(20, 20);
            AnalysisOptions.LevelSpacing = AnalysisOptions.FineLevelSpacing = static_cast<Single>(spacing);
            StageRecord& berm = AddStage(stPassiveBerm, -2, false);
            berm.Offset = 1;
            berm.Height = 1.3f;
            berm.Angle = 30;
            if (nilLoad) AddStage(stHorizontalLoad, -3.2, false).Load = 0;
            AddStage(stHorizontalLoad, 0).Load = 20;
            AnalyseWall();
            ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
            ASSERT_GE(BermPassiveLevels.size(), 2u);
            EXPECT_NEAR(BermPassiveLevels[1], equivalent, 2e-4);
        }
    }
}
