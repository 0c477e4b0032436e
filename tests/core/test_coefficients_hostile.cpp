// Damaged project files: values that are not finite numbers, absurd levels
// and sizes reach the analysis only as numbers it can work with, and every
// analysis of such a project ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/platform.h"
#include "platform/testing/scripted.h"
#include "one_sand_wall.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class CoefficientsHostile : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        Ui() = UiHooks{};
    }
    void TearDown() override {
        Ui() = UiHooks{};
        ResetProgramState(ResetKind::ProgramStart);
    }
    // A 12 m wall in one dry soil, one cantilever stage excavated to -3.
    void SmallWall() {
        OneSandWall();
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
        StageRecord& st = Stages[1];
        st = StageRecord{};
        st.Type = 3;
        st.Level = -3;
        st.Analyse = kTrue;
        ProjectHeader.StageCount = 1;
    }
};

// Friction angles, wall friction ratios and slopes that are not finite are
// taken as zero: with phi = 0 both coefficients are 1 (Rankine), and a
// non-finite ratio or slope beside phi = 30 gives Rankine's 1/3 and 3 (the
// passive table gives 6.42 x 0.467 = 2.998 there).
TEST_F(CoefficientsHostile, NonFiniteStrengthIsTakenAsZero) {
    struct Case {
        const char* what;
        float phi, ratio, slope;
        double ka, kp;
    };
    const Case cases[] = {
        {"phi NaN", kNaN, 0, 0, 1.0, 1.0},
        {"phi +inf", kInf, 0, 0, 1.0, 1.0},
        {"phi -inf", -kInf, 0, 0, 1.0, 1.0},
        {"everything NaN", kNaN, kNaN, kNaN, 1.0, 1.0},
        {"ratio NaN", 30, kNaN, 0, 1.0 / 3, 3.0},
        {"ratio +inf", 30, kInf, 0, 1.0 / 3, 3.0},
        {"slope NaN", 30, 0, kNaN, 1.0 / 3, 3.0},
        {"slope -inf", 30, 0, -kInf, 1.0 / 3, 3.0},
    };
    for (Integer method : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " method " + std::to_string(method));
            ProjectHeader.CoefficientMethod = method;
            SoilRecord& s = Soils[1];
            s.ActivePhi = s.PassivePhi = c.phi;
            s.ActiveWallFriction = s.PassiveWallFriction = c.ratio;
            s.ActiveCohesion = s.PassiveCohesion = 5;
            CalcPressureCoefficients("O", 1, c.slope, c.slope);
            EXPECT_NEAR(s.Ka, c.ka, 0.005);
            EXPECT_NEAR(s.Kp, c.kp, 0.01);
            EXPECT_TRUE(std::isfinite(s.Kac));
            EXPECT_TRUE(std::isfinite(s.Kpc));
        }
    }
}

// A damaged file whose third soil is all NaN (angles, ratios, cohesions,
// densities) used to index the passive table with an undefined row during the
// first analysis after opening it.
TEST_F(CoefficientsHostile, AnalysisOfASoilOfNaNsEnds) {
    SmallWall();
    ProjectHeader.CoefficientMethod = 0;
    ProjectHeader.SoilCount = 3;
    Soils[2] = Soils[1];
    Soils[2].TopLevel = -5;
    SoilRecord& bad = Soils[3];
    bad.TopLevel = -8;
    for (Single* f : {&bad.BulkDensity, &bad.SaturatedDensity, &bad.ActiveCohesion,
                      &bad.ActiveCohesionIncrease, &bad.ActivePhi, &bad.ActiveWallFriction,
                      &bad.PassiveCohesion, &bad.PassiveCohesionIncrease, &bad.PassivePhi,
                      &bad.PassiveWallFriction})
        *f = kNaN;
    AnalyseWall();
    EXPECT_EQ(AnalysedStageCount, 1);
    EXPECT_EQ(FactoredSoils[3].Kp, 1.0f);
    EXPECT_EQ(FactoredSoils[3].Ka, 1.0f);
}

}  // namespace
