// A clay whose undrained strength grows from nil at its top: the cohesion
// coefficients are those of a cohesive soil, so the strength it gains with
// depth acts on both sides of the wall, and the answer runs on without a
// jump from a top strength of nil to one a hair above it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

class ClayFromNil : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;

    void SetUp() override { ResetProgramState(ResetKind::ProgramStart); }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    // A 12 m cantilever from level 0 in one clay of 20 kN/m3, phi 0, no wall
    // friction, its strength `top` kN/m2 at level 0 growing by `increase`
    // kN/m2 per m; the water far below the toe; dug to -3 on the passive side.
    static void ClayCantilever(Integer method, Single top, Single increase) {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CoefficientMethod = method;
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 12;
        WallGeometry.PileToeLevel = -12;
        WallGeometry.InitialWaterLevel = -30;
        ProjectHeader.SoilCount = 1;
        SoilRecord& s = Soils[1];
        s = SoilRecord{};
        s.Description = "Clay";
        s.TopLevel = 0;
        s.BulkDensity = s.SaturatedDensity = 20;
        s.ActivePhi = s.PassivePhi = 0;
        s.ActiveCohesion = s.PassiveCohesion = top;
        s.ActiveCohesionIncrease = s.PassiveCohesionIncrease = increase;
        CalcPressureCoefficients("O", 1, 0, 0);
        AnalysisOptions.StageSelection = {};
        AnalysisOptions.StageSelection[0] = kTrue;
        StageRecord& dig = Stages[1];
        dig = StageRecord{};
        dig.Type = 3;  // passive side excavation
        dig.Level = -3;
        dig.Analyse = kTrue;
        ProjectHeader.StageCount = 1;
    }

    // The stage preparation and the pressure chain of the one stage, without
    // the stability search.
    static void RunChain() {
        MarkAnalysisStages();
        PrepareStages();
        ListAnalysedStages();
        CurrentStage = 0;
        FactorSoils();
        BuildCalcLevels();
        CurrentStageOrdinal = 1;
        CurrentStage = StageResults[1].StageNumber;
        FindActiveProps();
        FactorSoils();
        AssignLevelSoils();
        CalcWaterPressures();
        CalcEarthPressures();
        ApplyWallLoads();
    }

    // The lower copy of the calculation level at z.
    static const LevelResultRecord& At(Single z) {
        int idx = 0;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[i].Level - z) < 1e-4f) idx = i;
        if (idx == 0) ADD_FAILURE() << "no calculation level at " << z;
        return LevelResults(idx == 0 ? 1 : idx, 1);
    }
};

// The coefficients of one soil with nil cohesion at its top, by side and
// method. Hand figures: phi 0, no wall friction gives Ka = Kp = 1 by both
// methods (Coulomb with phi 0: cos 0 [1 / (1 + 0)]^2 = 1; the table's 0
// degree row is 1 throughout; Annex C takes Ka = Kp = 1 at phi 0), so a
// cohesive side has 2 sqrt(1 x 1) = 2. With phi 30 and no wall friction by
// Coulomb and the tables: Ka = 1/3, Kac = 2 sqrt(1/3) = 1.1547;
// Kp = 6.42 x 0.467 = 2.99814, Kpc = 2 sqrt(2.99814) = 3.46302. A side with
// no cohesion at its top and none gained has no cohesion coefficient.
TEST_F(ClayFromNil, ASideThatGainsStrengthWithDepthIsCohesive) {
    struct Case {
        const char* name;
        Integer method;
        Single phi;
        Single activeTop, activeIncrease, passiveTop, passiveIncrease;
        double ka, kac, kp, kpc;
    };
    const Case cases[] = {
        {"phi 0, both sides from nil, tables", 0, 0, 0, 8, 0, 8, 1, 2, 1, 2},
        {"phi 0, both sides from nil, Annex C", 1, 0, 0, 8, 0, 8, 1, 2, 1, 2},
        {"phi 0, a top strength only", 0, 0, 10, 0, 10, 0, 1, 2, 1, 2},
        {"phi 0, no strength at all", 0, 0, 0, 0, 0, 0, 1, 0, 1, 0},
        {"phi 30, passive side from nil only", 0, 30, 0, 0, 0, 5, 1.0 / 3, 0, 2.99814, 3.46302},
        {"phi 30, active side from nil only", 0, 30, 0, 5, 0, 0, 1.0 / 3, 1.15470, 2.99814, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CoefficientMethod = c.method;
        ProjectHeader.SoilCount = 1;
        SoilRecord& s = Soils[1];
        s = SoilRecord{};
        s.ActivePhi = s.PassivePhi = c.phi;
        s.ActiveCohesion = c.activeTop;
        s.ActiveCohesionIncrease = c.activeIncrease;
        s.PassiveCohesion = c.passiveTop;
        s.PassiveCohesionIncrease = c.passiveIncrease;
        CalcPressureCoefficients("O", 1, 0, 0);
        EXPECT_NEAR(s.Ka, c.ka, 1e-4);
        EXPECT_NEAR(s.Kac, c.kac, 1e-4);
        EXPECT_NEAR(s.Kp, c.kp, 1e-4);
        EXPECT_NEAR(s.Kpc, c.kpc, 1e-4);
    }
}

// The pressures of the clay cantilever with cu = 6 z (z below level 0), by
// hand with Ka = Kp = 1 and Kac = Kpc = 2 (above):
//   active at -2: sv = 20 x 2 = 40, cu = 12: 40 - 2 x 12 = 16 kN/m2;
//   active at -5: sv = 100, cu = 30: 100 - 60 = 40 kN/m2;
//   passive at -5, 2 m below the dredge (past the 1 m softening depth):
//     sv = 20 x 2 = 40, cu = 30: 40 + 2 x 30 = 100 kN/m2;
//   passive at -3.5, half the softening depth: 10 + 2 x 21 x 0.5 = 31 kN/m2.
// A top strength of 0.001 moves each by at most 2 x 0.001.
TEST_F(ClayFromNil, TheStrengthGainedActsOnBothSidesAndRunsOnFromATopOfNil) {
    for (Integer method : {Integer{0}, Integer{1}}) {
        SCOPED_TRACE("method " + std::to_string(method));
        ClayCantilever(method, 0, 6);
        RunChain();
        ASSERT_EQ(AnalysedStageCount, 1);
        const double active2 = At(-2).ActivePressure, active5 = At(-5).ActivePressure;
        const double passive5 = At(-5).PassivePressure, passive35 = At(-3.5f).PassivePressure;
        EXPECT_NEAR(active2, 16, 1e-3);
        EXPECT_NEAR(active5, 40, 1e-3);
        EXPECT_NEAR(passive5, 100, 1e-3);
        EXPECT_NEAR(passive35, 31, 1e-3);

        ClayCantilever(method, 0.001f, 6);
        RunChain();
        ASSERT_EQ(AnalysedStageCount, 1);
        EXPECT_NEAR(At(-2).ActivePressure, active2, 2.5e-3);
        EXPECT_NEAR(At(-5).ActivePressure, active5, 2.5e-3);
        EXPECT_NEAR(At(-5).PassivePressure, passive5, 2.5e-3);
        EXPECT_NEAR(At(-3.5f).PassivePressure, passive35, 2.5e-3);
    }
}

// The whole analysis of a clay cantilever with cu = 8 z: a result, and the
// same result (to the figures the results grid shows) as with a top
// strength of 0.001.
TEST_F(ClayFromNil, TheCantileverAnalysesAsWithATopStrengthAHairAboveNil) {
    ClayCantilever(0, 0, 8);
    AnalyseWall();
    ASSERT_FALSE(IsSet(AnalysisFailed)) << AnalysisWarningLable;
    ASSERT_EQ(AnalysedStageCount, 1);
    const StageResultRecord nil = StageResults[1];
    EXPECT_LT(nil.Fos, 100000.0f) << AnalysisWarningLable;

    ClayCantilever(0, 0.001f, 8);
    AnalyseWall();
    ASSERT_FALSE(IsSet(AnalysisFailed)) << AnalysisWarningLable;
    ASSERT_EQ(AnalysedStageCount, 1);
    EXPECT_NEAR(nil.Fos, StageResults[1].Fos, 0.005);
    EXPECT_NEAR(nil.RequiredToeLevel, StageResults[1].RequiredToeLevel, 0.005);
    EXPECT_NEAR(nil.MaxMoment, StageResults[1].MaxMoment, 0.05);
}

}  // namespace
