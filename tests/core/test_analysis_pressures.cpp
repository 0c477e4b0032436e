// Water and earth pressures of the staged analysis against hand calculations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

// One stratum from level 0, the wall from 0 to -10; Rankine coefficients
// typed in (manual method) so that the numbers below are independent of the
// coefficient formulas: phi 30, no wall friction.
class PressureChain : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 10;
        WallGeometry.PileToeLevel = -10;
        WallGeometry.InitialWaterLevel = -20;  // dry unless a test says otherwise
        ProjectHeader.CoefficientMethod = 2;
        ProjectHeader.SoilCount = 1;
        SoilRecord& s = Soils[1];
        s.TopLevel = 0;
        s.BulkDensity = 18;
        s.SaturatedDensity = 20;
        s.ActivePhi = s.PassivePhi = 30;
        s.ActiveCohesion = s.PassiveCohesion = 5;
        s.Ka = 1.0f / 3.0f;
        s.Kac = 2.0f * std::sqrt(1.0f / 3.0f);
        s.Kp = 3;
        s.Kpc = 2.0f * std::sqrt(3.0f);
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
        stageCount = 0;
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    int stageCount = 0;
    StageRecord& AddStage(int type, Single level, bool analyse = true) {
        StageRecord& s = Stages[++stageCount];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Analyse = analyse ? kTrue : kFalse;
        ProjectHeader.StageCount = static_cast<Integer>(stageCount);
        return s;
    }

    // Runs the stage preparation and the pressure chain of every analysed
    // stage up to the applied loads (no stability, no forces).
    void RunChain() {
        MarkAnalysisStages();
        PrepareStages();
        ListAnalysedStages();
        CurrentStage = 0;
        FactorSoils();
        BuildCalcLevels();
        for (int k = 1; k <= AnalysedStageCount; ++k) {
            CurrentStageOrdinal = static_cast<Integer>(k);
            CurrentStage = StageResults[k].StageNumber;
            FindActiveProps();
            FactorSoils();
            AssignLevelSoils();
            CalcWaterPressures();
            CalcEarthPressures();
            ApplyWallLoads();
        }
    }

    int LevelIndex(Single z) const {
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[i].Level - z) < 1e-4f) return i;
        ADD_FAILURE() << "no calculation level at " << z;
        return 1;
    }
    // The lower copy of a level (the last index at that level).
    const LevelResultRecord& At(Single z, int ordinal) const {
        int idx = 0;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[i].Level - z) < 1e-4f) idx = i;
        if (idx == 0) ADD_FAILURE() << "no calculation level at " << z;
        return LevelResults(idx == 0 ? 1 : idx, ordinal);
    }
};

TEST_F(PressureChain, RankineActiveAndPassiveWithCohesionInDrySoil) {
    AddStage(3, -3);  // passive side excavation to -3
    RunChain();
    ASSERT_EQ(AnalysedStageCount, 1);
    const double kac = 2 * std::sqrt(1.0 / 3.0), kpc = 2 * std::sqrt(3.0);
    // Active at -2: sv = 36, Ka sv - Kac c.
    EXPECT_NEAR(At(-2, 1).ActiveVerticalStress, 36, 1e-3);
    EXPECT_NEAR(At(-2, 1).ActivePressure, 36.0 / 3 - kac * 5, 1e-3);
    // Passive 2 m below the dredge: full cohesion term.
    EXPECT_NEAR(At(-5, 1).PassiveEffectiveStress, 36, 1e-3);
    EXPECT_NEAR(At(-5, 1).PassivePressure, 3 * 36 + kpc * 5, 1e-3);
    // 0.5 m below the dredge the cohesion term is softened by 0.5 / 1.0.
    EXPECT_NEAR(At(-3.5, 1).PassivePressure, 3 * 9 + kpc * 5 * 0.5, 1e-3);
    // At the dredge only the friction term (here 0) remains; above it no passive pressure.
    EXPECT_NEAR(At(-3, 1).PassivePressure, 0, 1e-4);
    EXPECT_EQ(At(-2, 1).PassivePressure, 0);
    // Tension above the depth where Ka sv = Kac c stays for the tension-crack rule.
    EXPECT_LT(At(-0.25, 1).ActivePressure, 0);
}

TEST_F(PressureChain, HydrostaticWaterAndEffectiveStress) {
    WallGeometry.InitialWaterLevel = -1;
    AddStage(3, -3);
    AddStage(7, -3);  // passive water level to -3
    RunChain();
    ASSERT_EQ(AnalysedStageCount, 2);
    const LevelResultRecord& r = At(-4, 2);
    EXPECT_NEAR(r.ActiveWater, 30, 1e-3);
    EXPECT_NEAR(r.PassiveWater, 10, 1e-3);
    // 1 m bulk above the water, 3 m saturated below it.
    EXPECT_NEAR(r.ActiveVerticalStress, 18 + 3 * 20, 1e-3);
    EXPECT_NEAR(r.ActiveEffectiveStress, 78 - 30, 1e-3);
    EXPECT_NEAR(r.PassiveVerticalStress, 20, 1e-3);
    EXPECT_NEAR(r.PassiveEffectiveStress, 10, 1e-3);
    // No water pressure above the water level.
    EXPECT_EQ(At(-1, 2).ActiveWater, 0);
    EXPECT_NEAR(At(-2, 2).ActiveWater, 10, 1e-4);
}

TEST_F(PressureChain, UndrainedSoilCarriesNoWaterPressure) {
    WallGeometry.InitialWaterLevel = -1;
    Soils[1].ActiveCohesion = Soils[1].PassiveCohesion = 30;  // 20 or more: undrained
    AddStage(3, -3);
    RunChain();
    const LevelResultRecord& r = At(-4, 1);
    EXPECT_EQ(r.ActiveWater, 0);
    EXPECT_NEAR(r.ActiveEffectiveStress, r.ActiveVerticalStress, 1e-4);
}

TEST_F(PressureChain, SeepageLosesTheHeadUniformlyAroundTheToe) {
    WallGeometry.InitialWaterLevel = 0;
    AddStage(3, -4);
    AddStage(7, -4);
    AddStage(8, 0);  // equalize water at toe
    RunChain();
    ASSERT_EQ(AnalysedStageCount, 3);
    // Head difference 4 m over a path of 10 + 6 m: 0.25 m lost per metre,
    // so the water pressure grows by 7.5 kN/m2 per m on the active side and
    // by 12.5 kN/m2 per m on the passive side; both are 75 at the toe.
    for (Single z : {-1.0f, -4.0f, -5.0f, -7.0f, -10.0f}) {
        const LevelResultRecord& r = At(z, 3);
        EXPECT_NEAR(r.ActiveWater, 7.5 * -z, 1e-3) << z;
        if (z < -4) {
            EXPECT_NEAR(r.PassiveWater, 12.5 * (-4 - z), 1e-3) << z;
        }
    }
    EXPECT_NEAR(At(-10, 3).ActiveWater, At(-10, 3).PassiveWater, 1e-3);
    // Before the equalising stage the pressures are hydrostatic.
    EXPECT_NEAR(At(-10, 2).ActiveWater, 100, 1e-3);
    EXPECT_NEAR(At(-10, 2).PassiveWater, 60, 1e-3);
}

// Seepage, once asked for, stays: a second "equalize water at toe" stage
// renews it and does not take it away from the stages between the two.
TEST_F(PressureChain, SeepageHoldsFromTheFirstEqualisingStageOn) {
    WallGeometry.InitialWaterLevel = 0;
    AddStage(3, -4);
    AddStage(7, -4);
    AddStage(8, 0);             // equalize water at toe
    AddStage(1, 0).Load = 0;    // a surcharge of nothing, between the two
    AddStage(8, 0);             // equalize again
    RunChain();
    ASSERT_EQ(AnalysedStageCount, 5);
    // As above: 4 m of head lost over 10 + 6 m of path, 75 kN/m2 at the toe
    // from both sides, 7.5 kN/m2 per m down the active side.
    for (int ordinal : {3, 4, 5}) {
        SCOPED_TRACE(ordinal);
        EXPECT_NEAR(At(-10, ordinal).ActiveWater, 75, 1e-3);
        EXPECT_NEAR(At(-10, ordinal).PassiveWater, 75, 1e-3);
        EXPECT_NEAR(At(-4, ordinal).ActiveWater, 30, 1e-3);
    }
    EXPECT_NEAR(At(-10, 2).ActiveWater, 100, 1e-3);
}

TEST_F(PressureChain, WaterProfileInterpolatesAndHoldsBelowTheLastPoint) {
    WaterProfileRecord& p = WaterProfiles[1];
    p.ActiveLevels[1] = 0;
    p.ActiveWaterLevels[1] = 0;
    p.ActiveLevels[2] = -10;
    p.ActiveWaterLevels[2] = -4;
    p.ActiveLevels[3] = kProfileEnd;
    AddStage(3, -3);
    AddStage(23, 0);  // water profile 1
    RunChain();
    // At -5 the water level is -2: 3 m of head.
    EXPECT_NEAR(At(-5, 2).ActiveWater, 30, 1e-3);
    // Below the last point its water level -4 holds.
    EXPECT_NEAR(At(-20, 2).ActiveWater, 160, 1e-3);
    // A point exactly on a level: no interpolation.
    EXPECT_NEAR(At(-10, 2).ActiveWater, 60, 1e-3);
}

TEST_F(PressureChain, UniformSurchargeAddsToEveryLevelBelowItsStart) {
    AddStage(1, 0).Load = 10;  // active surcharge at the ground, offset 0
    Stages[1].Offset = 0;
    AddStage(3, -3);
    RunChain();
    const double kac = 2 * std::sqrt(1.0 / 3.0);
    EXPECT_NEAR(At(-2, 2).ActiveVerticalStress, 46, 1e-3);
    EXPECT_NEAR(At(-2, 2).ActivePressure, 46.0 / 3 - kac * 5, 1e-3);
    EXPECT_NEAR(At(0, 2).ActiveVerticalStress, 10, 1e-3);
}

TEST_F(PressureChain, SurchargeAtAnOffsetStartsWhereTheNominalAngleMeetsTheWall) {
    StageRecord& s = AddStage(1, 0);
    s.Load = 10;
    s.Offset = 2;
    AddStage(3, -3);
    RunChain();
    // 2 tan 30 = 1.1547 m below the ground.
    const Single start = static_cast<Single>(-2 * std::tan(30 * 3.1415926 / 180));
    EXPECT_NEAR(At(-1, 2).ActiveVerticalStress, 18, 1e-3);
    EXPECT_NEAR(At(start, 2).ActiveVerticalStress, 18 * 1.1547 + 10, 1e-2);
    EXPECT_NEAR(At(-2, 2).ActiveVerticalStress, 36 + 10, 1e-3);
}

TEST_F(PressureChain, LineLoadSpreadsLinearlyBetweenTheTwoPlanes) {
    AddStage(3, -3);
    RunChain();
    std::map<float, float> without;  // level -> active pressure without the load
    for (int i = 1; i <= CalcLevelCount; ++i) without[CalcLevels[i].Level] = LevelResults(i, 1).ActivePressure;

    SetUp();
    StageRecord& l = AddStage(16, 0);  // line load 20 kN/m at 2 m
    l.Load = 20;
    l.Offset = 2;
    AddStage(3, -3);
    RunChain();
    // T = -1.1547, B = -3.4641, h = 2.3094, Ka = 1/3: peak 5.7735 kN/m2 at T, 0 at B.
    const double t = -2 * std::tan(30 * 3.1415926 / 180), b = -2 * std::tan(60 * 3.1415926 / 180);
    const double h = t - b, peak = 2 * 20 * (1.0 / 3.0) / h;
    EXPECT_NEAR(peak, 5.7735, 1e-3);
    int compared = 0;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const Single z = CalcLevels[i].Level;
        auto it = without.find(z);
        if (it == without.end()) continue;
        const double expect = (z <= t && z > b) ? (z - b) * peak / h : 0;
        EXPECT_NEAR(LevelResults(i, 2).ActivePressure - it->second, expect, 1e-3) << "level " << z;
        ++compared;
    }
    EXPECT_GT(compared, 20);
    // T and B are calculation levels: the peak stands at T.
    EXPECT_NEAR(At(static_cast<Single>(t), 2).ActivePressure - (18 * -t / 3 - 2 * std::sqrt(1.0 / 3.0) * 5), peak, 1e-2);
}

TEST_F(PressureChain, HorizontalLoadsAndMomentsAddAtTheirLevelWithTheWallFactor) {
    AnalysisOptions.FactorWallLoads = 1.5f;
    StageRecord& m1 = AddStage(22, -1.3f);
    m1.Load = 10;
    StageRecord& m2 = AddStage(22, -1.3f);
    m2.Load = 10;
    StageRecord& h = AddStage(21, -2.1f);
    h.Load = 4;
    AddStage(3, -3);
    RunChain();
    const int n = AnalysedStageCount;
    EXPECT_NEAR(At(-1.3f, n).MomentLoad, 30, 1e-4);
    EXPECT_NEAR(At(-2.1f, n).HorizontalLoad, 6, 1e-4);
    EXPECT_EQ(At(-1.302f, n).MomentLoad, 0);
}

TEST_F(PressureChain, PartialFactorsScaleThePressuresAfterTheEffectiveStress) {
    WallGeometry.InitialWaterLevel = -1;
    AnalysisOptions.FactorActiveWater = 1.35f;
    AnalysisOptions.FactorActiveSoil = 1.2f;
    AddStage(3, -3);
    RunChain();
    const LevelResultRecord& r = At(-4, 1);
    EXPECT_NEAR(r.ActiveWater, 30 * 1.35, 1e-3);
    EXPECT_NEAR(r.ActiveEffectiveStress, 78 - 30, 1e-3);  // from the unfactored water
    const double kac = 2 * std::sqrt(1.0 / 3.0);
    EXPECT_NEAR(r.ActivePressure, 1.2 * (48.0 / 3 - kac * 5), 1e-3);
}

TEST_F(PressureChain, KingPileWidthFactorOnEmbeddedActiveAndPassive) {
    DesignInput.WallType = 3;
    DesignInput.KingPileIndex = 0;  // no section: the pre-bore sets the width
    DesignInput.PreboreDiameter = 254;
    DesignInput.KingPileSpacing = 1200;
    AddStage(3, -3);
    RunChain();
    const double w = 3 * 254.0 / 1200;
    const double kac = 2 * std::sqrt(1.0 / 3.0), kpc = 2 * std::sqrt(3.0);
    EXPECT_NEAR(At(-2, 1).ActivePressure, 36.0 / 3 - kac * 5, 1e-3);  // above the dredge: no factor
    EXPECT_NEAR(At(-5, 1).ActivePressure, w * (90.0 / 3 - kac * 5), 1e-3);
    EXPECT_NEAR(At(-5, 1).PassivePressure, w * (3 * 36 + kpc * 5), 1e-3);
}

// A passive water profile far above the dredge makes the passive effective
// stress negative: one message for the stage however many levels and
// re-runs meet it, and no passive pull on the wall there.
TEST_F(PressureChain, NegativePassiveEffectiveStressWarnsOncePerStage) {
    WaterProfileRecord& p = WaterProfiles[1];
    p.ActiveLevels[1] = kProfileEnd;
    p.PassiveLevels[1] = -3;
    p.PassiveWaterLevels[1] = 10;
    p.PassiveLevels[2] = kProfileEnd;
    AddStage(3, -3);
    AddStage(23, 0);
    WallResults.diagnostics.clear();
    NegativePassiveStressWarned.fill(0);
    RunChain();
    // The same stage computed again in the analysis gives no second message.
    CurrentStageOrdinal = 2;
    CurrentStage = StageResults[2].StageNumber;
    CalcWaterPressures();
    CalcEarthPressures();
    // The message comes back with the results; the calculation opens no box.
    EXPECT_TRUE(backend.Messages().empty());
    const Diagnostic expected{"Negative vertical effective stress on passive side.\rCheck water pressure profiles if these are active.",
                              platform::Icon::None, platform::Buttons::OK, ""};
    ASSERT_EQ(WallResults.diagnostics.size(), 1u);
    EXPECT_EQ(WallResults.diagnostics[0], expected);
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const LevelResultRecord& r = LevelResults(i, 2);
        EXPECT_GE(r.PassivePressure, 0) << CalcLevels[i].Level;
        if (r.PassiveEffectiveStress < -0.1f) {
            EXPECT_EQ(r.PassivePressure, 0);
        }
    }
}

// Strata whose tops lie above the wall top (the wall driven from a platform
// below the original ground): the wall stands in the deepest of them that
// begins at or above its top, not in the top stratum of the list.
TEST_F(PressureChain, WallTopBelowTheTopOfTheSecondStratum) {
    Soils[1].TopLevel = 2;  // 2 m of a light, weak layer above the wall top
    Soils[1].BulkDensity = Soils[1].SaturatedDensity = 16;
    Soils[1].ActiveCohesion = Soils[1].PassiveCohesion = 0;
    Soils[1].Ka = 0.5f;
    Soils[1].Kac = 0;
    Soils[2] = Soils[1];
    Soils[2].TopLevel = 1;  // the stratum the whole wall (0 to -10) stands in
    Soils[2].BulkDensity = Soils[2].SaturatedDensity = 20;
    Soils[2].Ka = 1.0f / 3.0f;
    Soils[2].Kp = 3;
    ProjectHeader.SoilCount = 2;
    AddStage(3, -3);
    RunChain();
    // The ground stands at the wall top (0); at -2: sv = 2 x 20, pa = sv / 3.
    EXPECT_EQ(At(0, 1).ActiveSoil, 2);
    EXPECT_EQ(At(-2, 1).ActiveSoil, 2);
    EXPECT_EQ(At(-5, 1).PassiveSoil, 2);
    EXPECT_NEAR(At(-2, 1).ActiveVerticalStress, 40, 1e-3);
    EXPECT_NEAR(At(-2, 1).ActivePressure, 40.0 / 3, 1e-3);
    EXPECT_NEAR(At(-5, 1).PassivePressure, 3 * 40, 1e-3);
}

TEST_F(PressureChain, FactoredSoilsDivideTanPhiAndCohesionBySide) {
    AnalysisOptions.FactorTanPhi = 1.25f;
    AnalysisOptions.FactorUndrainedCohesion = 1.4f;
    AnalysisOptions.FactorDrainedCohesion = 1.6f;
    Soils[1].ActiveCohesion = 19.99f;
    Soils[1].PassiveCohesion = 70;
    Soils[1].PassiveCohesionIncrease = 2.8f;
    CurrentStage = 0;
    FactorSoils();
    EXPECT_NEAR(FactoredSoils[1].ActivePhi, 24.79, 0.01);
    EXPECT_EQ(Soils[1].ActiveDrained, kTrue);
    EXPECT_EQ(Soils[1].PassiveDrained, kFalse);
    EXPECT_NEAR(FactoredSoils[1].ActiveCohesion, 19.99 / 1.6, 1e-4);
    EXPECT_NEAR(FactoredSoils[1].PassiveCohesion, 50, 1e-4);
    EXPECT_NEAR(FactoredSoils[1].PassiveCohesionIncrease, 2, 1e-4);
    AnalysisOptions.EffectiveStressOnly = -1;
    FactorSoils();
    EXPECT_EQ(Soils[1].PassiveDrained, kTrue);
}


// A berm under water: below its equivalent level P0 the water standing above
// P0 bears on the soil as it does on open ground, so the passive effective
// stress grows from 0 at P0 with the buoyant unit weight (20 - 10 kN/m3).
TEST_F(PressureChain, SubmergedBermKeepsPositivePassiveEffectiveStress) {
    WallGeometry.InitialWaterLevel = -1;
    StageRecord& b = AddStage(12, -3);  // berm top -3, 0.5 m high, 0.2 m wide, 45 degrees
    b.Height = 0.5f;
    b.Offset = 0.2f;
    b.Angle = 45;
    RunChain();
    ASSERT_EQ(AnalysedStageCount, 1);
    // A small berm: its area 0.5 x (0.2 + 0.25) = 0.225 m2 spreads over the
    // passive wedge width at its toe (-3.5), the wedge rising at 30 degrees
    // from the wall toe (-10).
    const double width = (-3.5 - -10) / std::tan(30 * 3.1415925 / 180);
    const double p0 = -3.5 + 0.225 / width;
    ASSERT_LT(p0, -3.0);
    ASSERT_GT(p0, -3.5);
    const double kpc = 2 * std::sqrt(3.0);
    for (Single z : {-3.5f, -4.0f, -5.0f, -7.0f}) {
        const LevelResultRecord& r = At(z, 1);
        EXPECT_NEAR(r.PassiveWater, 10 * (-1 - z), 1e-3) << z;
        EXPECT_NEAR(r.PassiveEffectiveStress, 10 * (p0 - z), 1e-2) << z;
        const double ratio = std::min(1.0, (p0 - z) / 1.0);
        EXPECT_NEAR(r.PassivePressure, 3 * 10 * (p0 - z) + kpc * 5 * ratio, 2e-2) << z;
    }
    EXPECT_TRUE(backend.Messages().empty());
}


// A flooded berm, its soil drained or undrained. The berm (top -3, 0.5 m
// high, 2.5 m wide on top, 35 degree side) lies wholly inside the passive
// wedge from the toe at -10, so its area 0.5 x (2.5 + 0.25 / tan 35) spreads
// over the wedge width at its toe, 6.5 / tan(45 - phi / 2), and gives the
// equivalent level P0. The wall meets the water standing over P0 whatever
// the soil: above P0 the passive water is hydrostatic from the water at 0,
// and below it the total passive stress starts from the water at P0,
// 10 x (0 - P0), and adds 20 kN/m3 of saturated soil. Drained soil takes the
// pore water off (buoyant weight, the water once only); undrained soil keeps
// the total stress and carries no pore pressure of its own.
TEST_F(PressureChain, FloodedBermBearsTheWaterAboveItsEquivalentLevel) {
    struct Case {
        const char* soil;
        Single phi, cohesion, ka, kac, kp, kpc;
        bool drained;
    };
    const double r3 = std::sqrt(3.0);
    const Case cases[] = {
        {"drained sand", 30, 5, 1.0f / 3.0f, static_cast<Single>(2 / r3), 3, static_cast<Single>(2 * r3), true},
        {"undrained clay", 0, 85, 1, 2, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soil);
        ResetProgramState(ResetKind::ProgramStart);
        SetUp();
        WallGeometry.InitialWaterLevel = 0;
        SoilRecord& s = Soils[1];
        s.ActivePhi = s.PassivePhi = c.phi;
        s.ActiveCohesion = s.PassiveCohesion = c.cohesion;
        s.Ka = c.ka;
        s.Kac = c.kac;
        s.Kp = c.kp;
        s.Kpc = c.kpc;
        StageRecord& b = AddStage(12, -3);
        b.Height = 0.5f;
        b.Offset = 2.5f;
        b.Angle = 35;
        RunChain();
        ASSERT_EQ(AnalysedStageCount, 1);
        const double pi = 3.1415925;
        const double area = 0.5 * (2.5 + 0.25 / std::tan(35 * pi / 180));
        const double width = (-3.5 - -10) / std::tan((45 - c.phi / 2) * pi / 180);
        const double p0 = -3.5 + area / width;
        ASSERT_LT(p0, -3.25);
        ASSERT_GT(p0, -3.5);
        // Between the berm's top and P0: water only, as over open ground.
        for (Single z : {-3.0f, -3.25f}) {
            const LevelResultRecord& r = At(z, 1);
            EXPECT_NEAR(r.PassiveWater, -10 * z, 1e-3) << z;
            EXPECT_EQ(r.PassivePressure, 0) << z;
        }
        // Below P0 the water over P0 bears on the soil.
        for (Single z : {-3.5f, -4.0f, -5.0f, -7.0f}) {
            const LevelResultRecord& r = At(z, 1);
            const double total = -10 * p0 + 20 * (p0 - z);
            const double pore = c.drained ? -10.0 * z : 0.0;
            const double effective = total - pore;
            const double ratio = std::min(1.0, p0 - z);
            EXPECT_NEAR(r.PassiveWater, pore, 1e-3) << z;
            EXPECT_NEAR(r.PassiveVerticalStress, total, 2e-2) << z;
            EXPECT_NEAR(r.PassiveEffectiveStress, effective, 2e-2) << z;
            EXPECT_NEAR(r.PassivePressure, c.kp * effective + c.kpc * c.cohesion * ratio, 5e-2) << z;
        }
        EXPECT_TRUE(backend.Messages().empty());
    }
}

// A surcharge given above the present ground acts on the ground: at 2 m
// offset it starts 2 tan 30 = 1.155 m below the ground at 0, not below +5.
TEST_F(PressureChain, SurchargeGivenAboveTheGroundStartsFromTheGround) {
    StageRecord& s = AddStage(1, 5);
    s.Load = 10;
    s.Offset = 2;
    AddStage(3, -3);
    RunChain();
    EXPECT_NEAR(At(-1, 2).ActiveVerticalStress, 18, 1e-3);
    EXPECT_NEAR(At(-2, 2).ActiveVerticalStress, 36 + 10, 1e-3);
}

// With no softening depth the full cohesion term acts from the dredge down.
TEST_F(PressureChain, NoSofteningDepthGivesTheFullCohesionTermAtTheDredge) {
    AnalysisOptions.PassiveSofteningDepth = 0;
    AddStage(3, -3);
    RunChain();
    const double kpc = 2 * std::sqrt(3.0);
    EXPECT_NEAR(At(-3, 1).PassivePressure, kpc * 5, 1e-3);
    EXPECT_NEAR(At(-3.5f, 1).PassivePressure, 3 * 9 + kpc * 5, 1e-3);
}

// The flange of the chosen column section sets the width when there is no
// pre-bore; three widths of more than the spacing act as a whole wall.
TEST_F(PressureChain, KingPileWidthFromTheFlangeAndNeverAboveOne) {
    LoadUCCatalogue();
    int idx = 0;
    for (int i = 1; i < static_cast<int>(UCSections.size()) && idx == 0; ++i)
        if (UCSections[i].Width > 250 && UCSections[i].Width < 260) idx = i;
    ASSERT_GT(idx, 0);
    DesignInput.WallType = 3;
    DesignInput.KingPileIndex = static_cast<Integer>(idx);
    DesignInput.PreboreDiameter = 0;
    DesignInput.KingPileSpacing = 1200;
    AddStage(3, -3);
    RunChain();
    const double full = 3 * 36 + 2 * std::sqrt(3.0) * 5;
    EXPECT_NEAR(At(-5, 1).PassivePressure, 3 * UCSections[idx].Width / 1200.0 * full, 1e-2);
    DesignInput.KingPileSpacing = 500;
    RunChain();
    EXPECT_NEAR(At(-5, 1).PassivePressure, full, 1e-2);
}

// Free water standing on the passive ground weighs on the soil below it, so
// the passive effective stress is the buoyant weight of the soil alone.
TEST_F(PressureChain, FreeWaterOnThePassiveGroundActsAsASurcharge) {
    WallGeometry.InitialWaterLevel = -1;
    AddStage(3, -3);
    RunChain();
    const LevelResultRecord& r = At(-4, 1);
    EXPECT_NEAR(r.PassiveWater, 30, 1e-3);
    EXPECT_NEAR(r.PassiveEffectiveStress, 10, 0.05);  // the water 0.002 m above the dredge
    EXPECT_TRUE(backend.Messages().empty());
}

// Line loads carry the factor on soil loads only: neither the factor on
// the active soil pressure nor the king pile width factor.
TEST_F(PressureChain, LineLoadPressureCarriesOnlyTheFactorOnSoilLoads) {
    AnalysisOptions.FactorActiveSoil = 1.2f;
    AnalysisOptions.FactorSoilLoads = 1.5f;
    DesignInput.WallType = 3;
    DesignInput.KingPileIndex = 0;
    DesignInput.PreboreDiameter = 200;
    DesignInput.KingPileSpacing = 1200;  // W = 0.5 below the dredge
    StageRecord& l = AddStage(16, 0);
    l.Load = 20;
    l.Offset = 2;
    AddStage(3, -1);
    RunChain();
    const double b = -2 * std::tan(60 * 3.1415926 / 180);
    const double t = -2 * std::tan(30 * 3.1415926 / 180);
    const double h = t - b, peak = 2 * 1.5 * 20 * (1.0 / 3.0) / h;
    const double kac = 2 * std::sqrt(1.0 / 3.0);
    EXPECT_NEAR(At(-2, 2).ActivePressure, 1.2 * 0.5 * (36.0 / 3 - kac * 5) + (-2 - b) * peak / h, 1e-3);
}


// A passive surcharge on top of a berm acts on the equivalent passive level
// as it would on the ground: every level below that level carries it.
TEST_F(PressureChain, PassiveSurchargeOnABermActsBelowItsEquivalentLevel) {
    StageRecord& b = AddStage(12, -3);  // berm top -3, 0.5 m high, 0.2 m wide, 45 degrees
    b.Height = 0.5f;
    b.Offset = 0.2f;
    b.Angle = 45;
    AddStage(20, -3).Load = 10;  // passive surcharge on the berm, at the wall
    RunChain();
    ASSERT_EQ(AnalysedStageCount, 2);
    const double width = (-3.5 - -10) / std::tan(30 * 3.1415925 / 180);  // from the wall toe
    const double p0 = -3.5 + 0.225 / width;
    for (Single z : {-3.5f, -4.0f, -6.0f}) {
        EXPECT_NEAR(At(z, 1).PassiveEffectiveStress, 18 * (p0 - z), 1e-2) << z;
        EXPECT_NEAR(At(z, 2).PassiveEffectiveStress, 18 * (p0 - z) + 10, 1e-2) << z;
    }
}

}  // namespace
