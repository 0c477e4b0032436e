// A stage's results are those of its own state: a stage repeated in the same
// state gives the same row, the same project moved up or down the datum gives
// the same results, and whatever levels the stages before it left in the
// shared list neither change its answers nor leave its wall model unsolvable.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "random_wall.h"

namespace {

int stageCount = 0;

void AddStage(int type, double level) {
    StageRecord& s = Stages[++stageCount];
    s = StageRecord{};
    s.Type = static_cast<Integer>(type);
    s.Level = static_cast<Single>(level);
    s.Width = s.Length = 1;
    s.Analyse = kTrue;
    ProjectHeader.StageCount = static_cast<Integer>(stageCount);
}

void SetSoil(int i, double top, Single bulk, Single saturated, Single phi, Single wallFriction, Single cohesion,
             Single cohesionIncrease = 0) {
    SoilRecord& s = Soils[i];
    s.TopLevel = static_cast<Single>(top);
    s.BulkDensity = bulk;
    s.SaturatedDensity = saturated;
    s.ActivePhi = s.PassivePhi = phi;
    s.ActiveWallFriction = s.PassiveWallFriction = wallFriction;
    s.ActiveCohesion = s.PassiveCohesion = cohesion;
    s.ActiveCohesionIncrease = s.PassiveCohesionIncrease = cohesionIncrease;
    s.YoungsModulus = 20000;
    s.CiriaClass = 11;
}

// A wall from `top` down `length` m, dry, every stage analysed as listed.
void NewWall(int code, double top, double length) {
    ResetProgramState(ResetKind::ProgramStart);
    stageCount = 0;
    ProjectHeader.CodeOfPractice = static_cast<Single>(code);
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;
    WallGeometry.PileTopLevel = static_cast<Single>(top);
    WallGeometry.PileLength = static_cast<Single>(length);
    WallGeometry.PileToeLevel = static_cast<Single>(top - length);
    WallGeometry.InitialWaterLevel = static_cast<Single>(top - 30);
}

const StageResultRecord& RowOf(int stage) {
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == stage) return StageResults[std::size_t(k)];
    ADD_FAILURE() << "stage " << stage << " not analysed";
    return StageResults[0];
}

// Everything a stage's row shows, exactly.
void ExpectSameRow(const StageResultRecord& a, const StageResultRecord& b, const std::string& what) {
    EXPECT_EQ(a.Fos, b.Fos) << what;
    EXPECT_EQ(a.RequiredToeLevel, b.RequiredToeLevel) << what;
    EXPECT_EQ(a.FosOneToeLevel, b.FosOneToeLevel) << what;
    EXPECT_EQ(a.MaxMoment, b.MaxMoment) << what;
    EXPECT_EQ(a.MaxShear, b.MaxShear) << what;
    EXPECT_EQ(a.ForcesUndetermined, b.ForcesUndetermined) << what;
    for (std::size_t p = 0; p < a.PropForces.size(); ++p) EXPECT_EQ(a.PropForces[p], b.PropForces[p]) << what << " prop " << p;
}

class StageOwnLevels : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
};

// Dry sand, phi 30, no wall friction (Rankine Ka 1/3, Kp 3), 18 kN/m3, gross
// passive, a 10 m wall dug to -1 and then twice to -3. By hand, for the
// retained height H = 3 m and the depth d below the dredge:
// - the factor about a point d down is Kp d^3 / (Ka (H + d)^3); it is 1 at
//   d / (H + d) = (1/9)^(1/3), d = 2.777 m: the level -5.777;
// - the largest moment is where Ka (H + x)^2 = Kp x^2, x = 1.5 m:
//   6 x 4.5^3 / 6 - 54 x 1.5^3 / 6 = 60.75 kNm/m.
// Both stages in the same state give these, to the last digit alike.
TEST_F(StageOwnLevels, ARepeatedDigGivesTheRankineCantileverTwice) {
    NewWall(0, 0, 10);
    AnalysisOptions.StabilityMethod = 1;
    ProjectHeader.SoilCount = 1;
    SetSoil(1, 0, 18, 18, 30, 0, 0);
    AddStage(stPassiveSideExcavation, -1);
    AddStage(stPassiveSideExcavation, -3);
    AddStage(stPassiveSideExcavation, -3);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    for (int stage : {2, 3}) {
        EXPECT_NEAR(RowOf(stage).FosOneToeLevel, -5.777, 0.005) << stage;
        EXPECT_NEAR(RowOf(stage).MaxMoment, 60.75, 0.1) << stage;
    }
    ExpectSameRow(RowOf(2), RowOf(3), "dig to -3 repeated");
}

// Stages whose pressures change within a slice (cohesion on the passive side
// just below the dredge, passive fill over the dug ground) leave levels in the
// list where their nett pressure changes sign and where their wall models
// end; the same stage again found its factor and required toe on those
// levels and gave another row (nett available passive: 9.50 then 9.62).
TEST_F(StageOwnLevels, ARepeatedStageGivesTheSameRowWhateverTheStageBeforeItLeft) {
    struct Case {
        const char* what;
        int method;
        Single cohesion;
        int type;
        double level;
    } cases[] = {
        {"passive fill, nett available passive, c' 10", 3, 10, stPassiveSideFill, -2},
        {"passive fill, gross passive, c' 10", 1, 10, stPassiveSideFill, -2.5},
        {"passive fill, nett passive, sand", 2, 0, stPassiveSideFill, -2},
        {"dig, nett passive, c' 5", 2, 5, stPassiveSideExcavation, -4},
    };
    for (const Case& c : cases) {
        NewWall(0, 0, 10);
        AnalysisOptions.StabilityMethod = static_cast<Integer>(c.method);
        ProjectHeader.SoilCount = 1;
        SetSoil(1, 0, 18, 18, 30, 0, c.cohesion);
        AddStage(stPassiveSideExcavation, -3);
        AddStage(c.type, c.level);
        AddStage(c.type, c.level);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 3) << c.what << ": " << AnalysisWarningLable;
        ExpectSameRow(RowOf(2), RowOf(3), c.what);
    }
}

// Realistic generated projects with their last dig, fill or water stage
// repeated: the repeat gives the row of the stage it repeats.
TEST_F(StageOwnLevels, GeneratedProjectsGiveARepeatedStageItsRowAgain) {
    int compared = 0;
    for (int seed = 1; seed <= 1500; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed) * 7919u);
        RandomWall(rng, RandomWallMix{12, true, 3, true});
        const int count = ProjectHeader.StageCount;
        int pick = 0;
        for (int i = count; i >= 1 && pick == 0; --i)
            for (int t : {stActiveSideExcavation, stPassiveSideExcavation, stActiveWaterLevel, stPassiveWaterLevel,
                          stActiveSideFill, stPassiveSideFill})
                if (Stages[std::size_t(i)].Type == t) pick = i;
        if (pick == 0) continue;
        for (int i = count; i > pick; --i) Stages[std::size_t(i) + 1] = Stages[std::size_t(i)];
        Stages[std::size_t(pick) + 1] = Stages[std::size_t(pick)];
        Stages[std::size_t(pick)].Analyse = Stages[std::size_t(pick) + 1].Analyse = kTrue;
        ProjectHeader.StageCount = static_cast<Integer>(count + 1);
        AnalysisOptions.StageSelection[0] = kTrue;
        backend.Clear();
        AnalyseWall();
        if (IsSet(AnalysisFailed) || AnalysedStageCount < 2) continue;
        ++compared;
        ExpectSameRow(RowOf(pick), RowOf(pick + 1), "seed " + std::to_string(seed) + " stage " + std::to_string(pick));
    }
    EXPECT_GT(compared, 1000);
}

// A 7 m wall on two props with the passive water changed: sand (phi 28, c' 3,
// 18.5/20) to 1 m below the top over clay (cu 50 rising 1 a metre, 19),
// dry, code 3: passive water 1 m down; prop 0.5 m down; dig 2.25 m; prop
// 1.5 m down; dig 4 m; passive water 5 m down. A stage before the last left a
// level 2.4e-7 m above another one in the list with the top of the wall at 0
// (and not at 10 or -37), and the last stage's wall model on its two props and
// its toe could not be solved. The same wall at every datum: the forces are
// found, the same everywhere, and the shear above the toe of the model is
// what statics gives: the nett load above it less the two prop forces.
TEST_F(StageOwnLevels, TheSameProjectMovedUpOrDownTheDatumGivesTheSameForces) {
    struct Result {
        Single fos, toe, moment, shear, prop1, prop2;
    };
    std::vector<Result> results;
    for (double d : {0.0, 10.0, -37.0}) {
        NewWall(3, d, 7);
        ProjectHeader.SoilCount = 2;
        SetSoil(1, d, 18.5f, 20, 28, 0.5f, 3);
        SetSoil(2, d - 1, 19, 19, 0, 0.5f, 50, 1);
        AddStage(stPassiveWaterLevel, d - 1);
        AddStage(stInsertProp, d - 0.5);
        AddStage(stPassiveSideExcavation, d - 2.25);
        AddStage(stInsertProp, d - 1.5);
        AddStage(stPassiveSideExcavation, d - 4);
        AddStage(stPassiveWaterLevel, d - 5);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 6) << d << ": " << AnalysisWarningLable;
        const StageResultRecord& r = RowOf(6);
        ASSERT_EQ(r.ForcesUndetermined, 0) << "datum " << d << ": " << AnalysisWarningLable;
        EXPECT_TRUE(StagesWithoutWallForces().empty()) << d;
        // Statics above the last member of the model: its shear is minus the
        // nett load of the slices above it, less what the two props take.
        const int k = AnalysedStageCount;
        int toe = 0;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (CalcLevels[std::size_t(i)].Level == r.FosOneToeLevel) toe = i;
        ASSERT_GT(toe, 2) << d;
        double load = 0;
        for (int i = 1; i <= toe - 2; ++i) load += LevelResults(i, k).NetForceRect + LevelResults(i, k).NetForceTri;
        EXPECT_NEAR(WallShears(toe - 1, k), -(load - r.PropForces[1] - r.PropForces[2]), 0.05) << d;
        results.push_back({r.Fos, static_cast<Single>(r.RequiredToeLevel - d), r.MaxMoment, r.MaxShear,
                           r.PropForces[1], r.PropForces[2]});
    }
    for (std::size_t i = 1; i < results.size(); ++i) {
        EXPECT_NEAR(results[i].fos, results[0].fos, 0.01) << i;
        EXPECT_NEAR(results[i].toe, results[0].toe, 0.005) << i;
        EXPECT_NEAR(results[i].moment, results[0].moment, 0.05) << i;
        EXPECT_NEAR(results[i].shear, results[0].shear, 0.05) << i;
        EXPECT_NEAR(results[i].prop1, results[0].prop1, 0.05) << i;
        EXPECT_NEAR(results[i].prop2, results[0].prop2, 0.05) << i;
    }
}

// A 10 m wall in a soil of phi' 30 and c' 80 (20 kN/m3) under water 0.55 m
// above its top, dug in three steps to 3.95 m with the water the same in
// front and both sides' water factored by 1.35: the soil's active pressure,
// Ka 10 z - 2 x 80 x Ka^0.5 with Ka about 0.3, is nil down to the toe, the
// water balances on both sides and below
// the dredge the soil in front holds far more than nothing. Nothing disturbs
// the wall: ">100.00", the dredge as its required toe and no forces, at every
// datum. The two sides' water, worked out along two paths, may differ in the
// last bit of their rounding, which pushes nothing.
TEST_F(StageOwnLevels, BalancedWaterOverASoilThatPushesNothingDisturbsNothingAtAnyDatum) {
    for (int k = 0; k < 200; ++k) {
        const double d = -40 + 0.4137 * k;
        NewWall(0, d, 10);
        ProjectHeader.CodeOfPractice = 10;  // the user's own factors: 1.35 on the water of both sides
        AnalysisOptions.FactorActiveWater = AnalysisOptions.FactorPassiveWater = 1.35f;
        WallGeometry.InitialWaterLevel = static_cast<Single>(d + 0.5475);
        ProjectHeader.SoilCount = 1;
        SetSoil(1, d + 0.19, 20, 20, 30, 0.5f, 80);
        AnalysisOptions.AutoTensionCrack = kFalse;
        AddStage(stPassiveSideExcavation, d - 0.2602);
        AddStage(stPassiveSideExcavation, d - 2.1655);
        AddStage(stPassiveSideExcavation, d - 3.9491);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 3) << d << ": " << AnalysisWarningLable;
        for (int stage : {1, 2, 3}) {
            const StageResultRecord& r = RowOf(stage);
            EXPECT_EQ(r.Fos, kNothingDisturbs) << "datum " << d << " stage " << stage;
            EXPECT_EQ(r.MaxMoment, 0) << "datum " << d << " stage " << stage;
            EXPECT_EQ(r.MaxShear, 0) << "datum " << d << " stage " << stage;
        }
    }
}

}  // namespace
