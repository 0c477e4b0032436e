// The required toe level is where the required factor of safety is reached:
// a factor that rises through the required value below the dredge and falls
// back under it further down still gives that level (no "5m above" message),
// and the revision for a low prop never asks for a shallower toe than the
// normal free earth check about the prop does. Checked against free earth
// moment sums of the pressures worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "hand_root.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "stage_list.h"

namespace {

using handcalc::Root;

void AddStage(int type, double level, bool analyse = true) { AppendUnitStage(type, level, analyse); }

void NewWall(int code, double top, double length, double water) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = static_cast<Single>(code);
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;  // the stages' own marks
    AnalysisOptions.AutoTensionCrack = kFalse;
    ProjectHeader.CoefficientMethod = 1;  // Rankine without wall friction
    WallGeometry.PileTopLevel = static_cast<Single>(top);
    WallGeometry.PileLength = static_cast<Single>(length);
    WallGeometry.PileToeLevel = static_cast<Single>(top - length);
    WallGeometry.InitialWaterLevel = static_cast<Single>(water);
}

void OneSoil(double top, double bulk, double saturated, double phi, double cohesion) {
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s = SoilRecord{};
    s.TopLevel = static_cast<Single>(top);
    s.BulkDensity = static_cast<Single>(bulk);
    s.SaturatedDensity = static_cast<Single>(saturated);
    s.ActivePhi = s.PassivePhi = static_cast<Single>(phi);
    s.ActiveCohesion = s.PassiveCohesion = static_cast<Single>(cohesion);
    s.YoungsModulus = 20000;
    s.CiriaClass = 11;
}

bool Warned(const std::string& text) { return AnalysisWarningLable.find(text) != std::string::npos; }

// Simpson's rule over [a, b]: the moment sums below integrate piecewise
// linear pressures times a linear lever arm, which it gives exactly.
double Integral(const std::function<double(double)>& f, double a, double b) {
    if (b <= a) return 0;
    const int n = 200;
    const double h = (b - a) / n;
    double s = f(a) + f(b);
    for (int i = 1; i < n; ++i) s += (i % 2 ? 4 : 2) * f(a + i * h);
    return s * h / 3;
}

// ------------------------------------------------ a factor that falls again

// Clay of cu 25, 18 kN/m3 above the water at -3.5 and 20 below it (water on
// both sides, inside the total stresses of an undrained soil), dug to -3.0,
// toe -12; gross passive, a required factor of 2, no embedment factor, no
// minimum fluid pressure and no passive softening. With z the depth below
// the top:
//   active  pa = 18 z - 50 from z0 = 50 / 18 = 2.778 m (0 above it), 13 kPa
//           at 3.5 m, then 13 + 20 (z - 3.5);
//   passive pp = 50 + 18 (z - 3) to 3.5 m (59 kPa), then 59 + 20 (z - 3.5).
// About the level y: D(y) = int pa (y - z) dz, R(y) = int pp (y - z) dz:
//   y = 3.1: D 0.100, R 0.253, 2.52;   y = 3.5: 1.130, 6.625, 5.86;
//   y = 8: 457.6, 1030.4, 2.25;        y = 10: 1221.7, 2345.5, 1.92;
//   y = 12: 2557.7, 4416.7, 1.73.
// The factor of 2 is reached 0.08 m below the dredge (R = 2 D at 3.0817 m)
// and lost again at 9.40 m: the required toe is -3.08, although the factor
// at the toe and at every level below it is under 2.
TEST(RequiredToeReached, AFactorThatRisesThroughTheRequiredValueAndFallsAgainGivesTheLevelItIsReached) {
    platform::testing::ScriptedBackend backend;
    const double z0 = 50.0 / 18;
    auto pa = [z0](double z) { return z < z0 ? 0.0 : (z < 3.5 ? 18 * (z - z0) : 13 + 20 * (z - 3.5)); };
    auto pp = [](double z) { return z < 3 ? 0.0 : (z < 3.5 ? 50 + 18 * (z - 3) : 59 + 20 * (z - 3.5)); };
    auto D = [&](double y) {
        auto m = [&](double z) { return pa(z) * (y - z); };
        return Integral(m, z0, std::min(y, 3.5)) + Integral(m, 3.5, y);
    };
    auto R = [&](double y) {
        auto m = [&](double z) { return pp(z) * (y - z); };
        return Integral(m, 3, std::min(y, 3.5)) + Integral(m, 3.5, y);
    };
    EXPECT_NEAR(R(3.5) / D(3.5), 5.86, 0.01);
    EXPECT_NEAR(R(8) / D(8), 2.25, 0.01);
    EXPECT_NEAR(R(12) / D(12), 1.73, 0.01);
    const double required = Root([&](double y) { return R(y) - 2 * D(y); }, 3.01, 3.4);
    EXPECT_NEAR(required, 3.0817, 0.0005);
    EXPECT_NEAR(Root([&](double y) { return R(y) - 2 * D(y); }, 6, 12), 9.40, 0.01);

    for (const double datum : {0.0, 23.0}) {
        SCOPED_TRACE("datum " + std::to_string(datum));
        NewWall(kCodeCustom, datum, 12, datum - 3.5);
        AnalysisOptions.StabilityMethod = 1;
        AnalysisOptions.RequiredFos = 2;
        AnalysisOptions.EmbedmentFos = 1;
        AnalysisOptions.CantileverFactor = 1;
        AnalysisOptions.MinFluidDensity = 0;
        AnalysisOptions.PassiveSofteningDepth = 0;
        OneSoil(datum, 18, 20, 0, 25);
        AddStage(stPassiveSideExcavation, datum - 3);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[1];
        EXPECT_FALSE(Warned("at least 5m above")) << AnalysisWarningLable;
        // The active pressure starts at 2.778 m, between the calculation
        // levels at 2.75 and 2.998 m, across which the program takes it as
        // linear: the small disturbing moment this close to the dredge comes
        // out some 10 % larger, and the toe 0.01 m lower.
        EXPECT_NEAR(r.RequiredToeLevel - datum, -required, 0.015);
        EXPECT_NEAR(r.Fos, R(12) / D(12), 0.01 * R(12) / D(12));
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The same clay where nothing below the dredge reaches the required factor
// (a required factor of 6, above the largest, 5.86 at 3.5 m; the factor
// falls from there on): the wall is short of it, the 5 m message is given
// and the required toe is not determined.
TEST(RequiredToeReached, AWallThatReachesTheRequiredFactorNowhereIsStillShortOfIt) {
    platform::testing::ScriptedBackend backend;
    NewWall(kCodeCustom, 0, 12, -3.5);
    AnalysisOptions.StabilityMethod = 1;
    AnalysisOptions.RequiredFos = 6;
    AnalysisOptions.EmbedmentFos = 1;
    AnalysisOptions.CantileverFactor = 1;
    AnalysisOptions.MinFluidDensity = 0;
    AnalysisOptions.PassiveSofteningDepth = 0;
    OneSoil(0, 18, 20, 0, 25);
    AddStage(stPassiveSideExcavation, -3);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    EXPECT_TRUE(Warned("In construction stage 1 the toe level of pile is at least 5m above the level required to "
                       "achieve the desired stability factor."))
        << AnalysisWarningLable;
    EXPECT_EQ(StageResults[1].RequiredToeLevel, kNotDetermined);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------------------ a low prop's toe

// Dry sand (18 kN/m3, phi 30: Ka g = 6, Kp g = 54 kPa/m), CP2 presets
// (gross passive, required factor 2), a 10 m wall on one prop a metres
// down, dug to 6 m. About the prop, at z metres down (z >= 6):
//   disturbing D(z) = 6 (z^3 / 3 - a z^2 / 2),
//   restoring  R(z) = 54 ((z - 6)^2 (6 - a) / 2 + (z - 6)^3 / 3).
// For a prop below 4 m, D is negative at the dredge (the toe turns towards
// the retained soil) and turns positive only at z = 1.5 a; just below it R
// far exceeds 2 D, and it stays above 2 D down to the toe (at 10 m, for
// a = 4.8: D = 560, R = 54 (8 x 0.6 + 21.33) = 1411, 2.52). The normal free
// earth check about the prop thus needs the toe at 1.5 a: -6.87 for a prop
// at 4.58 m, -7.20 at 4.80 m. Down to the toe the sand turns the wall out
// (D(10) > 0): its toe does not turn back, the revision for a low prop is
// not made (it once was, and must not ask for less), and the normal check's
// toe is the required one.
TEST(RequiredToeReached, ALowPropsRevisionNeverGivesAToeShallowerThanTheNormalCheck) {
    platform::testing::ScriptedBackend backend;
    for (const double a : {4.58, 4.7, 4.8}) {
        auto D = [a](double z) { return 6 * (z * z * z / 3 - a * z * z / 2); };
        auto R = [a](double z) { return 54 * ((z - 6) * (z - 6) * (6 - a) / 2 + std::pow(z - 6, 3) / 3); };
        ASSERT_LT(D(6), 0);
        ASSERT_GT(R(10), 2 * D(10));
        const double normal = 1.5 * a;
        EXPECT_NEAR(Root([&](double z) { return D(z); }, 6, 9), normal, 1e-9);
        for (const double datum : {0.0, -41.0}) {
            SCOPED_TRACE("prop " + std::to_string(a) + " m down, datum " + std::to_string(datum));
            NewWall(kCodeCP2, datum, 10, datum - 30);
            OneSoil(datum, 18, 18, 30, 0);
            AddStage(stInsertProp, datum - a, false);
            AddStage(stPassiveSideExcavation, datum - 6);
            AnalyseWall();
            ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
            EXPECT_FALSE(Warned("In construction stage 2 the wall toe rotation is towards the retained soil."))
                << AnalysisWarningLable;
            EXPECT_NEAR(StageResults[1].RequiredToeLevel - datum, -normal, 0.01);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
