// The stability steps on calculation levels filled by hand: free earth
// support of a cantilever and of a propped wall in one dry sand, checked
// against closed forms, and the edges of the factor-of-safety searches.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stability.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "hand_root.h"

namespace {

// Dry sand: unit weight 18 kN/m3, phi 30, no wall friction.
constexpr double kGamma = 18.0;
constexpr double kKa = 1.0 / 3.0;
constexpr double kKp = 3.0;

using handcalc::Root;

// Levels from `top` down to `bottom` every `step`, the extra levels given,
// and a last level `tail`; sorted highest first, duplicates once.
std::vector<float> Grid(double top, double bottom, double step, std::vector<double> extra, double tail) {
    std::vector<float> v;
    for (int i = 0;; ++i) {
        const double l = top - i * step;
        if (l < bottom - 1e-9) break;
        v.push_back(static_cast<float>(l));
    }
    for (double e : extra) v.push_back(static_cast<float>(e));
    v.push_back(static_cast<float>(tail));
    std::sort(v.begin(), v.end(), [](float a, float b) { return a > b; });
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

class Stability : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        AnalysisOptions.StabilityMethod = 1;
        AnalysisOptions.RequiredFos = 2.0f;
        AnalysisOptions.EmbedmentFos = 1.0f;
        AnalysisOptions.CantileverFactor = 1.2f;
        AnalysisOptions.PassiveTrigger = 0;  // passive factoring only below a factor of 1
        AnalysisOptions.PassiveApplied = 1;
        ProjectHeader.SoilCount = 1;
        SoilRecord sand;
        sand.TopLevel = 0;
        sand.BulkDensity = sand.SaturatedDensity = static_cast<Single>(kGamma);
        sand.ActivePhi = sand.PassivePhi = 30;
        sand.ActiveDrained = sand.PassiveDrained = kTrue;
        sand.Ka = static_cast<Single>(kKa);
        sand.Kp = static_cast<Single>(kKp);
        Soils[1] = sand;
        FactoredSoils[1] = sand;
    }

    // One analysed stage (stage 1, ordinal 1): ground at 0, dredge at -H, toe given.
    void MakeStage(double H, double toe, const std::vector<float>& levels, int stages = 1) {
        for (int s = 1; s <= stages; ++s) {
            StageRecord& st = Stages[s];
            st.ActiveGroundLevel = st.ActiveSurfaceLevel = 0;
            st.PassiveGroundLevel = st.PassiveSurfaceLevel = static_cast<Single>(-H);
            st.ActiveWaterLevel = st.PassiveWaterLevel = -1000;
            st.ActiveFillLevel = st.PassiveFillLevel = -10000;
            st.ToeLevel = static_cast<Single>(toe);
        }
        CalcLevelCount = static_cast<Integer>(levels.size());
        CalcLevels.assign(levels.size() + 1, CalcLevelRecord{});
        for (std::size_t i = 0; i < levels.size(); ++i) CalcLevels[i + 1].Level = levels[i];
        CalcLevels[0] = CalcLevels[1];
        LevelResults.Create(CalcLevelCount, stages);
        WallMoments.Create(CalcLevelCount, stages + 2);
        WallShears.Create(CalcLevelCount, stages + 2);
        WallDeflections.Create(CalcLevelCount, stages + 2);
        StageResults.assign(static_cast<std::size_t>(stages) + 2, StageResultRecord{});
        for (int s = 1; s <= stages; ++s) StageResults[s].StageNumber = static_cast<Integer>(s);
        AnalysedStageCount = static_cast<Integer>(stages);
        CurrentStage = static_cast<Integer>(stages);
        CurrentStageOrdinal = static_cast<Integer>(stages);
        dredge_ = -H;
    }

    // The sand stage held by one prop at the ground (0): its pressures
    // worked and the single-prop check run.
    void CheckOnAPropAtTheTop() {
        ActiveProps.assign(2, ActivePropRecord{});
        ActiveProps[1].Level = 0;
        ActivePropCount = 1;
        FillSand();
        CalcStabilityPressures();
        UseSingleProp();
    }

    // Rankine pressures of the dry sand: active from the ground at 0, passive
    // from the dredge.
    void FillSand() {
        for (int i = 1; i <= CalcLevelCount; ++i) {
            LevelResultRecord& r = StageLevel(i);
            const double L = LevelOf(i);
            r.ActivePressure = static_cast<Single>(L < 0 ? kKa * kGamma * -L : 0.0);
            r.PassivePressure = static_cast<Single>(L < dredge_ ? kKp * kGamma * (dredge_ - L) : 0.0);
            r.ActiveWater = r.PassiveWater = 0;
            r.HorizontalLoad = r.MomentLoad = 0;
        }
    }

    int IndexOf(double level) const {
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (LevelOf(i) == static_cast<Single>(level)) return i;
        return 0;
    }

    bool Warned(const std::string& text) const { return AnalysisWarningLable.find(text) != std::string::npos; }

    double dredge_ = 0;
};

// Cantilever, 5 m retained, toe 10 m below the dredge: moments about the toe
// of the active wedge and of the passive resistance.
double CantileverFos(double H, double d) { return (kKp * d * d * d) / (kKa * std::pow(H + d, 3)); }

TEST_F(Stability, CantileverFreeEarthSupportGrossPassive) {
    const double H = 5, d = 10;
    MakeStage(H, -H - d, Grid(0, -H - d, 0.25, {-4.998}, -H - d - 5));
    FillSand();
    CalcStabilityPressures();
    CalcCantileverStability();

    const StageResultRecord& res = StageResults[1];
    EXPECT_FALSE(IsSet(AnalysisFailed));
    EXPECT_NEAR(CantileverFos(H, d), 8.0 / 3.0, 1e-12);
    EXPECT_NEAR(res.Fos, 2.667, 0.002);
    // Required embedment for a factor of 2: 9 d^3 = 2 (5 + d)^3, d = 7.68 m.
    const double dReq = Root([&](double x) { return CantileverFos(H, x) - 2.0; }, 0.1, 30);
    EXPECT_NEAR(dReq, 7.68, 0.005);
    EXPECT_NEAR(res.RequiredToeLevel, -H - dReq, 0.006);
    // Factor of 1 at 4.63 m below the dredge.
    const double dOne = Root([&](double x) { return CantileverFos(H, x) - 1.0; }, 0.1, 30);
    EXPECT_NEAR(dOne, 4.63, 0.005);
    EXPECT_NEAR(res.FosOneToeLevel, -H - dOne, 0.006);
    // Every level below the dredge carries the factor of a wall embedded to it.
    const int i = IndexOf(-12.0);
    ASSERT_GT(i, 0);
    EXPECT_NEAR(StageLevel(i).LevelFos, CantileverFos(H, 7.0), 1e-3);
    EXPECT_EQ(AnalysisWarningLable, "");
}

TEST_F(Stability, CantileverWithEmbedmentFactorScalesTheDepths) {
    // CP2:1951 presets: embedment factor 1 times cantilever factor 1.2.
    const double H = 5, d = 10, F = 1.2;
    MakeStage(H, -H - d, Grid(0, -H - d, 0.25, {-4.998}, -H - d - 5));
    const int before = CalcLevelCount;
    FillSand();
    CalcStabilityPressures();
    AnalysisOptions.EmbedmentFos = static_cast<Single>(F);
    AddScaledLevels();
    FillSand();  // the pressures of the sand at every level, scaled ones included
    CalcStabilityPressures();
    CalcCantileverStability();

    const StageResultRecord& res = StageResults[1];
    EXPECT_NEAR(CantileverFos(H, d / F), 2.197, 0.0005);
    EXPECT_NEAR(res.Fos, CantileverFos(H, d / F), 0.002);
    const double dReq = Root([&](double x) { return CantileverFos(H, x) - 2.0; }, 0.1, 30) * F;
    EXPECT_NEAR(dReq, 9.22, 0.005);
    EXPECT_NEAR(res.RequiredToeLevel, -H - dReq, 0.008);
    // The factor of 1 level is that of the real wall, not scaled.
    const double dOne = Root([&](double x) { return CantileverFos(H, x) - 1.0; }, 0.1, 30);
    EXPECT_NEAR(res.FosOneToeLevel, -H - dOne, 0.006);

    RemoveScaledLevels();
    EXPECT_EQ(CalcLevelCount, before);
    for (int i = 1; i <= CalcLevelCount; ++i) EXPECT_FALSE(IsSet(StageLevel(i).ScaledLevel));
    // The toe now carries the factor computed at its scaled depth.
    const int toe = IndexOf(-H - d);
    ASSERT_GT(toe, 0);
    EXPECT_NEAR(StageLevel(toe).LevelFos, CantileverFos(H, d / F), 0.002);
}

TEST_F(Stability, RequiredToeDeepInTheSliceBelowTheLowestToe) {
    // The level list ends 5 m below the toe with one 5 m slice; a required
    // factor reached inside it is found there, not at the wall's own toe.
    const double H = 5, d = 10;
    MakeStage(H, -H - d, Grid(0, -H - d, 0.25, {-4.998}, -H - d - 5));
    AnalysisOptions.RequiredFos = 3.5f;
    FillSand();
    CalcStabilityPressures();
    CalcCantileverStability();
    const double dReq = Root([&](double x) { return CantileverFos(H, x) - 3.5; }, 0.1, 30);
    ASSERT_GT(dReq, 11.0);  // well inside the last slice
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -H - dReq, 0.01);
}

TEST_F(Stability, RequiredToeInTheLastCoarseStepOfASlice) {
    // The required factor is reached 0.01 m above the last level: the first
    // coarse step past it (5.01 m down the 5 m slice) lies below the slice,
    // and the fine pass brings it back inside.
    const double H = 5, d = 10;
    MakeStage(H, -H - d, Grid(0, -H - d, 0.25, {-4.998}, -H - d - 5));
    AnalysisOptions.RequiredFos = static_cast<Single>(CantileverFos(H, 14.99));  // 3.7950
    FillSand();
    CalcStabilityPressures();
    CalcCantileverStability();
    const double dReq = Root([&](double x) { return CantileverFos(H, x) - AnalysisOptions.RequiredFos; }, 0.1, 30);
    EXPECT_NEAR(dReq, 14.99, 1e-4);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -H - dReq, 0.004);
    EXPECT_FALSE(Warned("could not be determined"));
}

TEST_F(Stability, RequiredFactorBeyondTheLastLevelIsNotDetermined) {
    const double H = 5, d = 10;
    MakeStage(H, -H - d, Grid(0, -H - d, 0.25, {-4.998}, -H - d - 5));
    AnalysisOptions.RequiredFos = 4.0f;  // 3.80 at the last level
    FillSand();
    CalcStabilityPressures();
    CalcCantileverStability();
    EXPECT_EQ(StageResults[1].RequiredToeLevel, kNotDetermined);
    EXPECT_TRUE(Warned("In construction stage 1 the toe level of pile is at least 5m above the level "
                       "required to achieve the desired stability factor.\r"));
    EXPECT_FALSE(IsSet(AnalysisFailed));
}

TEST_F(Stability, CantileverThatCannotStandFailsTheAnalysis) {
    const double H = 5;
    MakeStage(H, -7.0, Grid(0, -7.0, 0.25, {-4.998}, -12.0));  // 2 m embedment, FOS 0.16
    FillSand();
    CalcStabilityPressures();
    CalcCantileverStability();
    EXPECT_TRUE(IsSet(AnalysisFailed));
    EXPECT_TRUE(Warned("In construction stage 1 no solution was found for the stability check (FOS=1).\r"));
}

TEST_F(Stability, NothingDisturbing) {
    MakeStage(5, -15, Grid(0, -15, 1.0, {}, -20));
    CalcStabilityPressures();  // all pressures 0
    CalcCantileverStability();
    EXPECT_EQ(StageResults[1].Fos, kNothingDisturbs);
    EXPECT_EQ(StageResults[1].RequiredToeLevel, -5.0f);
    EXPECT_EQ(StageResults[1].FosOneToeLevel, kNotDetermined);  // no level: the factor never comes down to 1
}

TEST_F(Stability, CantileverDepthSearchSteps) {
    // Disturbing resultant 20 kN/m with lever arm 1 m above level 0.0, no
    // restoring force above it; below it disturbing 10 kN/m2 rising 5 per m
    // and restoring 60 rising 200 per m. The coarse pass stops at 0.84 m,
    // the fine pass at 0.838 m: the required toe (required factor 1) is the
    // first step at which the wall stands, 0.840 m below 0.0; the level of
    // equilibrium, the end of the wall model, is the root itself, 0.83887 m
    // below 0.0 (from the moments below, which the step only brackets).
    MakeStage(0.0, -1.0, {2.0f, 0.0f, 0.0f, -1.0f, -6.0f});
    auto set = [](int i, float dist, float rest) {
        StageLevel(i).ActivePressure = dist;
        StageLevel(i).PassivePressure = rest;
    };
    set(1, 10, 0);
    set(2, 10, 0);
    set(3, 10, 60);
    set(4, 15, 260);
    set(5, 40, 1260);
    AnalysisOptions.RequiredFos = 1.0f;
    CalcStabilityPressures();
    ASSERT_EQ(DredgeLevelIndex, 2);
    CalcCantileverStability();
    EXPECT_NEAR(StageResults[1].FosOneToeLevel, -0.83887f, 1e-4);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -0.840f, 1e-4);
    // Root of the moment equation, for the record.
    auto fos = [](double y) {
        const double md = 20 * (1 + y) + 10 * y * y / 2 + 5 * y * y * y / 6;
        const double mr = 60 * y * y / 2 + 200 * y * y * y / 6;
        return mr / md - 1;
    };
    EXPECT_NEAR(Root(fos, 0.5, 1.0), 0.8389, 1e-4);
}

TEST_F(Stability, FactorThatRisesDipsAndRisesAgainIsFoundWhereTheWallStands) {
    // Dredge at -1, toe at -6. Nothing disturbs above -2, so the factor
    // there reads 1000; a band pushing 100 kN/m2 from -3 down (rising from 0
    // at -2) brings it below 1 at -3 and -4 against 2 kN/m2 of restoring
    // pressure; 400 kN/m2 of it from -4 down brings the factor up again.
    // Moments of everything above each level (MD disturbing, MR restoring,
    // kNm/m; the restoring slice -3..-4 is 2 x 1 uniform and 199 triangular):
    //   -3: MD = 50 x 1/3 = 16.67,  MR = 6 x 1.5 = 9                    -> 0.540
    //   -4: MD = 50 x 4/3 + 100 x 0.5 = 116.67,
    //       MR = 6 x 2.5 + 2 x 0.5 + 199 x 1/3 = 82.33                   -> 0.706
    //   -5: MD = 316.67, MR = 6 x 3.5 + 2 x 1.5 + 199 x 4/3 + 400 x 0.5 = 489.33 -> 1.545
    //   -6: MD = 616.67, MR = 1296.33                                    -> 2.102
    // The wall stands below the last crossing of 1, in the slice below -4:
    // forces above -4 G = 150, H = 207 kN/m, so at y below -4
    //   MD = 116.67 + 150 y + 50 y^2, MR = 82.33 + 207 y + 200 y^2,
    //   MR = MD: 150 y^2 + 57 y - 34.33 = 0, y = 0.3248 m: level -4.3248.
    // The required factor 2 is crossed below -5 (G = 250, H = 607 kN/m):
    //   MR - 2 MD = 100 y^2 + 107 y - 144 = 0, y = 0.7789 m: level -5.7789.
    // Both are reported up to one fine step (0.002 m) below the root.
    MakeStage(1.0, -6.0, {0.0f, -1.0f, -2.0f, -3.0f, -4.0f, -5.0f, -6.0f, -11.0f});
    const float dist[] = {0, 0, 0, 100, 100, 100, 100, 100};
    const float rest[] = {2, 2, 2, 2, 400, 400, 400, 400};
    for (int i = 1; i <= 8; ++i) {
        StageLevel(i).ActivePressure = dist[i - 1];
        StageLevel(i).PassivePressure = rest[i - 1];
    }
    AnalysisOptions.RequiredFos = 2.0f;
    CalcStabilityPressures();
    CalcCantileverStability();
    EXPECT_FALSE(IsSet(AnalysisFailed));
    const double levelFos[] = {1000, 9 / 16.6667, 82.3333 / 116.6667, 489.3333 / 316.6667, 1296.3333 / 616.6667};
    for (int i = 3; i <= 7; ++i) EXPECT_NEAR(StageLevel(i).LevelFos, levelFos[i - 3], 1e-3) << "level " << i;
    EXPECT_NEAR(StageResults[1].Fos, 1296.3333 / 616.6667, 1e-3);
    EXPECT_NEAR(StageResults[1].FosOneToeLevel, -4.3248 - 0.001, 0.0015);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -5.7789 - 0.001, 0.0015);
    EXPECT_FALSE(Warned("could not be determined")) << AnalysisWarningLable;
}

TEST_F(Stability, ToeWithTheRequiredFactorAboveALastLevelWithoutIt) {
    // Dredge at -1, toe at -7, last level -9. Disturbing 10 kN/m2 from the
    // top down to -5 and 100 kN/m2 below it; restoring 50 kN/m2 below the
    // dredge. About the level z below the top:
    //   z <= 5: MD = 5 z^2, MR = 25 (z - 1)^2, factor 5 (z - 1)^2 / z^2
    //           (1.25 at -2, 2.222 at -3, 3.2 at -5);
    //   z > 5:  MD = 5 z^2 + 45 (z - 5)^2: 425 and 900 at -7 (2.1176),
    //           1125 and 1600 at -9 (1.4222).
    // The factor falls again below the toe, under the required 2 at the last
    // level; the toe has it, so no deeper wall is needed. It is reached where
    // 5 (z - 1)^2 = 2 z^2: z = sqrt(2.5) / (sqrt(2.5) - 1) = 2.720759, and 1
    // where 5 (z - 1)^2 = z^2: z = sqrt(5) / (sqrt(5) - 1) = 1.809017.
    MakeStage(1.0, -7.0, {0.0f, -1.0f, -1.0f, -2.0f, -3.0f, -4.0f, -5.0f, -5.0f, -6.0f, -7.0f, -8.0f, -9.0f});
    for (int i = 1; i <= CalcLevelCount; ++i) {
        StageLevel(i).ActivePressure = i <= 7 ? 10.0f : 100.0f;
        StageLevel(i).PassivePressure = i <= 2 ? 0.0f : 50.0f;
    }
    AnalysisOptions.RequiredFos = 2.0f;
    CalcStabilityPressures();
    CalcCantileverStability();
    EXPECT_FALSE(IsSet(AnalysisFailed));
    EXPECT_NEAR(StageResults[1].Fos, 900.0 / 425.0, 1e-3);
    EXPECT_NEAR(StageLevel(CalcLevelCount).LevelFos, 1600.0 / 1125.0, 1e-3);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -2.720759 - 0.001, 0.0015);
    EXPECT_NEAR(StageResults[1].FosOneToeLevel, -1.809017 - 0.001, 0.0015);
    EXPECT_FALSE(Warned("at least 5m above")) << AnalysisWarningLable;
    EXPECT_FALSE(Warned("could not be determined")) << AnalysisWarningLable;
}

TEST_F(Stability, PushBelowTheDredgeThatAsksForEmbedmentIsNotNothing) {
    // Dredge at -1, toe at -11. Nothing pushes above the dredge. Below it a
    // wedge of restoring pressure (0, 40, 0 kN/m2 at -1, -1.25, -1.5: 5 + 5
    // kN/m acting at -1.1667 and -1.3333), then a band of disturbing pressure
    // (0, 50, 0 at -1.25, -1.5, -1.75: 12.5 kN/m at -1.5), then restoring
    // pressure rising 100 kN/m2 per m from -1.75; and a rounding of 0.02
    // kN/m2 at the dredge (0.01 kN/m at -0.6667 from the slice above it,
    // 0.0025 at -1.0833 from the slice below). About the levels:
    //   -1.75: MD = 12.5 x 0.25 + 0.01 x 1.0833 + 0.0025 x 0.6667 = 3.1375,
    //          MR = 5 x 0.5833 + 5 x 0.4167 = 5                          -> 1.594
    //   -2:    MD = 6.2656, MR = 7.5 + 100 x 0.25^3 / 6 = 7.7604         -> 1.239
    //   -11:   MD = 118.878, MR = 17.5 + 100 x 9.25^3 / 6 = 13288.4      -> 111.78
    // Never under 1 below the dredge and above 100 at the toe, yet under the
    // required 2 down to below -2: the push asks for embedment. u below -2:
    //   MR = 7.5 + 10 u + 100 (0.25 + u)^3 / 6,  MD = 6.2656 + 12.5125 u,
    //   MR = 2 MD: u = 0.73935 (bisection), the required toe at -2.73935.
    std::vector<float> levels{0.0f, -1.0f, -1.25f, -1.5f, -1.75f};
    for (int l = 2; l <= 16; ++l) levels.push_back(static_cast<float>(-l));
    MakeStage(1.0, -11.0, levels);
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const float z = LevelOf(i);
        StageLevel(i).ActivePressure = z == -1.5f ? 50.0f : 0.0f;
        StageLevel(i).PassivePressure = z == -1.25f ? 40.0f : (z < -1.75f ? 100.0f * (-1.75f - z) : 0.0f);
    }
    // A rounding of nett pressure at the dredge itself.
    StageLevel(2).ActivePressure = 0.02f;
    AnalysisOptions.RequiredFos = 2.0f;
    CalcStabilityPressures();
    CalcCantileverStability();
    EXPECT_FALSE(IsSet(AnalysisFailed));
    EXPECT_NEAR(StageLevel(5).LevelFos, 5 / 3.1375, 1e-3);
    EXPECT_NEAR(StageLevel(6).LevelFos, 7.7604 / 6.2656, 1e-3);
    EXPECT_NEAR(StageResults[1].Fos, 13288.4 / 118.878, 0.02);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -2.73935 - 0.001, 0.0015);
}

TEST_F(Stability, ZeroDisturbingMomentAtTheDredgeMakesItTheLevelOfEquilibrium) {
    // Nothing disturbs above the dredge and nothing at it: the searches
    // starting there meet a disturbing moment of 0.
    MakeStage(0.0, -4.0, {0.0f, -1.0f, -2.0f, -3.0f, -4.0f, -5.0f});
    StageLevel(5).ActivePressure = 10;
    StageLevel(6).PassivePressure = 100;
    AnalysisOptions.RequiredFos = 1.0f;
    CalcStabilityPressures();
    CalcCantileverStability();
    EXPECT_FALSE(IsSet(AnalysisFailed));
    // The toe at -4.0 does not stand (nothing restores above it), but the
    // factor comes up through 1 below it: disturbing 10 kN/m2 at -4.0
    // falling to 0 at -5.0 with 5 kN/m acting 1/3 m above -4.0, restoring
    // 100 y kN/m2 at y below -4.0. About the point y below -4.0:
    //   MD = 5 (y + 1/3) + 10 y^2 / 2 - 10 y^3 / 6,  MR = 100 y^3 / 6;
    //   MR = MD gives 11 y^3 - 3 y^2 - 3 y - 1 = 0, y = 0.7755 m:
    // the required toe lies at -4.7755, reported one fine step lower.
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -4.7755 - 0.002, 0.003);
    // Nothing acts on the wall above the dredge, which is the top of the
    // wall: the moment about it is none and the factor at every level down
    // to -3.0 at least 1, so the wall stands there without embedment and the
    // level of equilibrium is the dredge itself (never a beam fixed at the
    // real toe, which would carry the whole passive surplus).
    EXPECT_EQ(StageResults[1].FosOneToeLevel, 0.0f);
    EXPECT_FALSE(Warned("could not be determined")) << AnalysisWarningLable;
}

// ---------------------------------------------------------------------------
// Propped wall: one prop at the top (0.0), 5 m retained, toe 5 m below the
// dredge, moments about the prop (free earth support).

struct MethodCase {
    int method;
    const char* name;
    double fos;  // worked by hand below
};

// Gross passive: disturbing Ka g (H+d)^3 / 3; restoring Kp g d^2 / 2 (H + 2d/3).
double ProppedGross(double H, double d) {
    return (kKp * kGamma * d * d / 2 * (H + 2 * d / 3)) / (kKa * kGamma * std::pow(H + d, 3) / 3);
}
// Nett available passive: active held at its dredge value below the dredge,
// restoring (Kp - Ka) g z below the dredge.
double ProppedNetAvailable(double H, double d) {
    const double md = kKa * kGamma * H * H * H / 3 + kKa * kGamma * H * d * (H + d / 2);
    const double mr = (kKp - kKa) * kGamma * d * d / 2 * (H + 2 * d / 3);
    return mr / md;
}
// Nett passive: the nett pressure 270 - 48 z (z depth below the prop) below
// the dredge crosses 0 at z0 = 5.625 m.
double ProppedNet(double H, double d) {
    const double ka = kKa * kGamma, kp = kKp * kGamma;
    const double pd = ka * H;                    // nett at the dredge
    const double slope = kp - ka;                // 48 kN/m2 per m
    const double z0 = H + pd / slope;
    const double md = ka * H * H * H / 3 + pd * (z0 - H) / 2 * (H + (z0 - H) / 3);
    const double t = H + d - z0;
    const double mr = slope * t * t / 2 * (z0 + 2 * t / 3);
    return mr / md;
}

TEST_F(Stability, ProppedWallByStabilityMethod) {
    const double H = 5, d = 5;
    const MethodCase cases[] = {
        {1, "gross passive", 2.8125},
        {2, "nett passive", 13.131},
        {3, "nett available passive", 3.6364},
    };
    EXPECT_NEAR(ProppedGross(H, d), 2.8125, 1e-9);
    EXPECT_NEAR(ProppedNet(H, d), 13.131, 1e-3);
    EXPECT_NEAR(ProppedNetAvailable(H, d), 40.0 / 11.0, 1e-9);
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AnalysisOptions.StabilityMethod = static_cast<Integer>(c.method);
        // 5.625 is a level, so the nett pressure's zero crossing needs no new level.
        MakeStage(H, -H - d, Grid(0, -H - d, 0.25, {-4.998, -5.625}, -H - d - 5));
        ActiveProps.assign(2, ActivePropRecord{});
        ActiveProps[1].Prop = 1;
        ActiveProps[1].Level = 0;
        ActivePropCount = 1;
        FillSand();
        CalcStabilityPressures();
        UseSingleProp();
        EXPECT_FALSE(IsSet(AnalysisFailed));
        EXPECT_NEAR(StageResults[1].Fos, c.fos, c.fos * 2e-3);
    }
}

TEST_F(Stability, ProppedRequiredToeAndFosOneByHand) {
    const double H = 5, d = 5;
    MakeStage(H, -H - d, Grid(0, -H - d, 0.25, {-4.998}, -H - d - 5));
    CheckOnAPropAtTheTop();
    const double dReq = Root([&](double x) { return ProppedGross(H, x) - 2.0; }, 0.1, 20);
    const double dOne = Root([&](double x) { return ProppedGross(H, x) - 1.0; }, 0.1, 20);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -H - dReq, 0.006);
    EXPECT_NEAR(StageResults[1].FosOneToeLevel, -H - dOne, 0.006);
}

// The same wall with a toe only 0.5 m below the dredge cannot stand on its
// prop: about the prop the passive gives Kp g d^2 / 2 (H + 2d/3) =
// 54 x 0.125 x 5.3333 = 36.0 kNm/m against the active's
// Ka g (H + d)^3 / 3 = 6 x 166.375 / 3 = 332.75, a factor of 0.1082 at the
// toe. The check stops there ("no solution"), before any level of a factor
// of 1 is sought, and the row says it has none: not the default 0, which is
// a level of the site (the ground).
TEST_F(Stability, ProppedWallThatCannotStandHasNoLevelOfFactorOne) {
    const double H = 5, d = 0.5;
    EXPECT_NEAR(ProppedGross(H, d), 36.0 / 332.75, 1e-9);
    MakeStage(H, -H - d, Grid(0, -H - d, 0.25, {-4.998}, -H - d - 5));
    CheckOnAPropAtTheTop();
    EXPECT_TRUE(IsSet(AnalysisFailed));
    EXPECT_TRUE(Warned("no solution found")) << AnalysisWarningLable;
    EXPECT_NEAR(StageResults[1].Fos, 36.0 / 332.75, 2e-3 * 36.0 / 332.75);
    EXPECT_EQ(StageResults[1].FosOneToeLevel, kNotDetermined);
}

TEST_F(Stability, ProppedRequiredToeInTheLastCoarseStepOfASlice) {
    // Propped at the top, toe 5 m below the dredge: the factor 0.01 m above
    // the last level, 5 m below the toe.
    const double H = 5, d = 5;
    MakeStage(H, -H - d, Grid(0, -H - d, 0.25, {-4.998}, -H - d - 5));
    ActiveProps.assign(2, ActivePropRecord{});
    ActiveProps[1].Level = 0;
    ActivePropCount = 1;
    AnalysisOptions.RequiredFos = static_cast<Single>(ProppedGross(H, 9.99));
    FillSand();
    CalcStabilityPressures();
    UseSingleProp();
    const double dReq = Root([&](double x) { return ProppedGross(H, x) - AnalysisOptions.RequiredFos; }, 0.1, 30);
    EXPECT_NEAR(dReq, 9.99, 1e-4);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -H - dReq, 0.004);
    EXPECT_FALSE(Warned("could not be determined"));
}

// Propped at the top, 8 m retained, toe 7 m below the dredge, required
// factor 3: the factor at the toe, by the gross method,
//   Kp d^2/2 (H + 2d/3) / (Ka (H + d)^3 / 3) = 3 x 24.5 x 12.667 / (3375 / 9) = 2.48,
// is below it, so the passive pressures are divided by the applied factor f
// for the wall forces before the level of a factor of 1 is sought. The walk
// to that level reads the unfactored factors of the levels: 0.913 at -11.0
// (d = 3) and 1.018 at -11.25, so the search starts at -11.0 with the moments
// about the prop there, unfactored,
//   MD0 = Ka g 11^3 / 3 = 2662, MR0 = Kp g 3^2 / 2 x (8 + 2) = 2430 kNm/m,
// and carries on the factored pressures below it: disturbing 66 + 6 y,
// restoring (162 + 54 y) / f at y below -11.0. The factor of 1 is where
//   MR0 + V (162 / f) y + W (54 / f) y^2 / 2 = MD0 + V 66 y + W 6 y^2 / 2,
// V = 11 + y / 2, W = V + y / 6 (the lever arms about the prop).
double FactoredFosOneDepth(double f) {
    const double ka = kKa * kGamma, kp = kKp * kGamma;  // 6 and 54 kN/m2 per m
    const double md0 = ka * 11 * 11 * 11 / 3, mr0 = kp * 3 * 3 / 2 * (8 + 2);
    return Root(
        [&](double y) {
            const double V = 11 + y / 2, W = V + y / 6;
            return (mr0 + V * kp * 3 / f * y + W * kp / f * y * y / 2) - (md0 + V * ka * 11 * y + W * ka * y * y / 2);
        },
        0.01, 9.0);
}

class ProppedFactoredPassive : public Stability {
protected:
    // The stage above with the passive pressures factored as `applied` says
    // (2 by f, 3 set to 0) whenever the factor is below the required one.
    void Analyse(int applied, double f) {
        AnalysisOptions.RequiredFos = 3;
        AnalysisOptions.PassiveTrigger = 1;
        AnalysisOptions.PassiveApplied = static_cast<Integer>(applied);
        AnalysisOptions.AppliedPassiveFos = static_cast<Single>(f);
        MakeStage(8, -15, Grid(0, -15, 0.25, {-7.998}, -20));
        CheckOnAPropAtTheTop();
    }
};

TEST_F(ProppedFactoredPassive, FosOneLevelFollowsTheFactoredPressuresBelowTheSlice) {
    EXPECT_NEAR(ProppedGross(8, 7), 2.483, 1e-3);
    EXPECT_NEAR(ProppedGross(8, 3), 0.9128, 1e-4);
    EXPECT_NEAR(ProppedGross(8, 3.25), 1.0182, 1e-4);
    const struct {
        double f;
        double depth;  // of the factor of 1 below -11.0, the root above
    } cases[] = {
        {1.25, 0.3006},
        {1.5, 0.4271},
        {3.0, 2.9394},  // -13.94: eleven slices down, far past the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        SetUp();
        Analyse(2, c.f);
        const double y = FactoredFosOneDepth(c.f);
        EXPECT_NEAR(y, c.depth, 1e-4);
        EXPECT_FALSE(IsSet(AnalysisFailed));
        EXPECT_NEAR(StageResults[1].Fos, 2.483, 2e-3);
        // The fine pass stops within a fine step above the root, and the
        // level is taken one fine step below where it stopped.
        EXPECT_NEAR(StageResults[1].FosOneToeLevel, -11.0 - y - 0.001, 0.0015);
        EXPECT_FALSE(Warned("could not be determined"));
    }
}

TEST_F(ProppedFactoredPassive, FosOneThatNoDepthReachesIsNotDetermined) {
    // With the passive pressures set to 0 nothing restores below -11.0: the
    // restoring moment stays at 2430 kNm/m while the disturbing one grows
    // from 2662, down to the last level and beyond.
    Analyse(3, 1);
    EXPECT_FALSE(IsSet(AnalysisFailed));
    // No level of equilibrium: the toe of the wall model is not known, and
    // the wall toe does not stand in for it.
    EXPECT_EQ(StageResults[1].FosOneToeLevel, 100000.0f);
    EXPECT_TRUE(Warned("In construction stage 1 the level at which the stability factor is 1 could not be "
                       "determined.\r"));
}

TEST_F(Stability, TwoPropsToeTurningTowardsTheRetainedSoil) {
    // Water on the excavated side pushes back below the lower prop.
    MakeStage(5, -8, Grid(0, -8, 1.0, {-1.998, -4.998}, -13));
    ActiveProps.assign(3, ActivePropRecord{});
    ActiveProps[1].Level = 0;
    ActiveProps[2].Level = -2;
    ActivePropCount = 2;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (LevelOf(i) <= -2) StageLevel(i).PassiveWater = 50;
    CalcStabilityPressures();
    FindLowestProp();
    EXPECT_EQ(LowestPropLevel, -2.0f);
    const StageResultRecord& res = StageResults[1];
    EXPECT_EQ(res.Fos, kNotDetermined);
    EXPECT_EQ(res.RequiredToeLevel, kNotDetermined);
    // The wall model ends at the dredge (-5), pinned there: the 50 kPa of
    // water in front between the lower prop and the dredge (150 kN/m,
    // pushing the wall back) acts on it, where a model ending at the first
    // level of a negative nett pressure (-2, the lower prop itself) left it
    // out. Below the dredge nothing pushes the wall out (the water in front
    // pushes it back onto the retained soil, which holds it), so the soil
    // there carries its own pressures.
    EXPECT_EQ(res.FosOneToeLevel, -5.0f);
    for (int i = DredgeLevelIndex; i <= CalcLevelCount; ++i) EXPECT_EQ(StageLevel(i).LevelFos, kNotDetermined);
    // No retained soil holds the toe back: the 50 kPa of water in front
    // pushes on the 3 m from the dredge (-5) to the toe (-8), 150 kN/m,
    // against nothing behind. The stage has no factor, and says why.
    EXPECT_TRUE(Warned("In construction stage 1 the water in front pushes the wall back towards the retained soil "
                       "below the dredge with 150.0 kN/m, more than the retained soil there can hold it back with "
                       "(0.0 kN/m at most): no stability factor can be found for it.\r"))
        << AnalysisWarningLable;
    EXPECT_FALSE(Warned("cannot calculate the stability factor"));
    EXPECT_FALSE(IsSet(AnalysisFailed));
}

TEST_F(Stability, TwoPropsCantileveringBelowTheLowestFrame) {
    // Lower prop 1 m down, 1 m embedment: about the lower prop the passive
    // block restores 126 kNm/m against 325 kNm/m.
    MakeStage(5, -6, Grid(0, -6, 0.25, {-0.998, -4.998}, -11));
    ActiveProps.assign(3, ActivePropRecord{});
    ActiveProps[1].Level = 0;
    ActiveProps[2].Level = -1;
    ActivePropCount = 2;
    FillSand();
    CalcStabilityPressures();
    FindLowestProp();
    EXPECT_TRUE(IsSet(CantileverBelowFrame));
    EXPECT_EQ(StageResults[1].FosOneToeLevel, -6.0f);  // no factor-1 level: the toe
    EXPECT_TRUE(Warned("In construction stage 1 the pile will be analysed as cantilevering below the lowest frame level.\r"));
    EXPECT_FALSE(IsSet(AnalysisFailed));
    // About the lower prop at the toe, by hand.
    const double md = 6.0 * (std::pow(6.0, 3) / 3 - std::pow(6.0, 2) / 2 - (1.0 / 3 - 1.0 / 2));
    EXPECT_NEAR(md, 325.0, 1e-9);
    EXPECT_NEAR(StageLevel(IndexOf(-6.0)).LevelFos, 126.0 / 325.0, 2e-3);
}

TEST_F(Stability, SingleProppedWallThatCannotStandFails) {
    MakeStage(5, -5.5, Grid(0, -5.5, 0.25, {-4.998}, -10.5));
    CheckOnAPropAtTheTop();
    EXPECT_TRUE(IsSet(AnalysisFailed));
    EXPECT_TRUE(Warned("In construction stage 1 no solution found for stability check (FOS=1).\r"));
}

// ---------------------------------------------------------------------------
// Stability pressures.

TEST_F(Stability, NettAvailablePassiveHoldsTheActivePressureAtTheDredge) {
    AnalysisOptions.StabilityMethod = 3;
    MakeStage(5, -10, {0.0f, -5.0f, -6.0f, -7.0f, -15.0f});
    StageLevel(2).ActivePressure = 20;
    StageLevel(3).ActivePressure = 40;
    StageLevel(3).PassivePressure = 19.5f;  // restoring 19.5 - 40 + 20 = -0.5: no warning
    StageLevel(4).ActivePressure = 40;
    StageLevel(4).PassivePressure = 100;
    CalcStabilityPressures();
    EXPECT_FLOAT_EQ(StageLevel(3).RestoringPressure, -0.5f);
    EXPECT_FLOAT_EQ(StageLevel(3).DisturbingPressure, 20.0f);
    EXPECT_EQ(AnalysisWarningLable, "");
    StageLevel(3).PassivePressure = 15;  // -5: warned once
    CalcStabilityPressures();
    CalcStabilityPressures();
    // The warning names the stage and the level (-6.0: 15 - 40 + 20 = -5).
    EXPECT_EQ(AnalysisWarningLable,
              "At one or more levels the nett available passive resistance is negative: in construction stage 1, at "
              "-6.00.\r");
    // Runs of levels: -6.0 and -7.0 (10 - 40 + 20 = -10) together; -6.0 and
    // -15.0 (0 - 60 + 20 = -40) apart, -7.0 between them holding.
    struct Case {
        Single passive7, active15;
        const char* where;
    };
    for (const Case& c : {Case{10, 0, "from -6.00 to -7.00"}, Case{100, 60, "at -6.00 and at -15.00"}}) {
        AnalysisWarningLable.clear();
        NetPassiveWarningShown = kFalse;
        StageLevel(4).PassivePressure = c.passive7;
        StageLevel(5).ActivePressure = c.active15;
        CalcStabilityPressures();
        EXPECT_EQ(AnalysisWarningLable,
                  std::string("At one or more levels the nett available passive resistance is negative: in "
                              "construction stage 1, ") + c.where + ".\r");
    }
    StageLevel(4).PassivePressure = 100;
    StageLevel(5).ActivePressure = 0;
    // Not for passive pressures factored for the wall forces.
    AnalysisWarningLable.clear();
    NetPassiveWarningShown = kFalse;
    AppliedPassiveFactor = 2;
    CalcStabilityPressures();
    EXPECT_EQ(AnalysisWarningLable, "");
}

TEST_F(Stability, GrossPassiveWarnsOnceOfUndrainedSoils) {
    MakeStage(5, -10, {0.0f, -5.0f, -10.0f, -15.0f});
    ProjectHeader.SoilCount = 2;
    FactoredSoils[2] = FactoredSoils[1];
    FactoredSoils[2].PassiveDrained = 0;
    CalcStabilityPressures();
    CalcStabilityPressures();
    EXPECT_EQ(AnalysisWarningLable,
              "Stability factors based on gross passive soil pressures may not be appropriate for undrained soils.\r");
}

// The lagging of a king pile wall spans from the top down to the dredge: the
// largest nett pressure over that height, the dredge included (both entries
// when the dredge lies on a soil boundary), beside the largest at or below it.
//   soft over dense sand, dug to -5: 42.4 at -4 in the soft soil (18 x 4 x
//     tan^2 37.5), 20 at -4 in the dense sand, 25 at the dredge, 30 - 10 = 20
//     at -6 and 50 - 270 at -10: 42.4 above, 25 below;
//   a boundary at the dredge -5: 30 above it, 36 below; both count for both.
TEST_F(Stability, LargestNettPressureDownToTheDredge) {
    struct Level {
        float level, active, passive;
    };
    struct Case {
        const char* what;
        std::vector<Level> levels;
        float lagging, below;
    } cases[] = {
        {"soft over dense",
         {{0, 0, 0}, {-4, 42.4f, 0}, {-4, 20, 0}, {-5, 25, 0}, {-6, 30, 10}, {-10, 50, 270}},
         42.4f,
         25},
        {"boundary at the dredge", {{0, 0, 0}, {-5, 30, 0}, {-5, 36, 0}, {-10, 60, 270}}, 36, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> levels;
        for (const Level& l : c.levels) levels.push_back(l.level);
        MakeStage(5, -10, levels);
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            StageLevel(int(i) + 1).ActivePressure = c.levels[i].active;
            StageLevel(int(i) + 1).PassivePressure = c.levels[i].passive;
        }
        CalcStabilityPressures();
        EXPECT_FLOAT_EQ(StageResults[1].MaxLaggingPressure, c.lagging);
        EXPECT_FLOAT_EQ(StageResults[1].MaxNetPressure, c.below);
    }
}

TEST_F(Stability, SliceForcesAndLargestNettPressure) {
    MakeStage(5, -10, {0.0f, -5.0f, -6.0f, -10.0f});
    StageLevel(2).ActivePressure = 30;
    StageLevel(3).ActivePressure = 36;
    StageLevel(3).PassivePressure = 10;
    StageLevel(4).ActivePressure = 60;
    StageLevel(4).PassivePressure = 270;
    CalcStabilityPressures();
    EXPECT_EQ(DredgeLevelIndex, 2);
    EXPECT_FLOAT_EQ(StageResults[1].MaxNetPressure, 30.0f);
    const LevelResultRecord& s2 = StageLevel(2);
    EXPECT_FLOAT_EQ(s2.SliceHeight, 1.0f);
    EXPECT_FLOAT_EQ(s2.NetForceRect, 30.0f);
    EXPECT_FLOAT_EQ(s2.NetForceTri, (26.0f - 30.0f) / 2);
    EXPECT_FLOAT_EQ(s2.RestoringForceTri, 10.0f / 2);
    EXPECT_EQ(StageLevel(4).SliceHeight, 0.0f);  // the last level has no slice
}

TEST_F(Stability, NettPassiveZeroCrossingBecomesALevel) {
    AnalysisOptions.StabilityMethod = 2;
    MakeStage(0.5, -2, {1.0f, 0.5f, 0.25f, 0.0f, -0.25f, -0.5f, -2.0f, -7.0f});
    StageLevel(4).ActivePressure = 10;   // 0.0: nett +10
    StageLevel(5).PassivePressure = 30;  // -0.25: nett -30
    StageLevel(6).PassivePressure = 30;
    StageLevel(7).PassivePressure = 30;
    StageLevel(8).PassivePressure = 30;
    CalcStabilityPressures();
    ASSERT_EQ(CalcLevelCount, 9);
    EXPECT_FLOAT_EQ(LevelOf(5), -0.0625f);  // 0.0 - 10 / 40 x 0.25
    EXPECT_FLOAT_EQ(StageLevel(4).DisturbingPressure, 10);
    EXPECT_FLOAT_EQ(StageLevel(4).RestoringPressure, 0);
    EXPECT_NEAR(StageLevel(5).DisturbingPressure, 0, 1e-5);
    EXPECT_NEAR(StageLevel(5).RestoringPressure, 0, 1e-5);
    EXPECT_FLOAT_EQ(StageLevel(6).RestoringPressure, 30);
    EXPECT_FLOAT_EQ(StageLevel(4).SliceHeight, 0.0625f);
    EXPECT_FLOAT_EQ(StageLevel(5).SliceHeight, 0.1875f);
    // Once a level, the crossing inserts nothing more.
    CalcStabilityPressures();
    EXPECT_EQ(CalcLevelCount, 9);
}

TEST_F(Stability, NettPassiveCrossingCloseToALevelInsertsNothing) {
    AnalysisOptions.StabilityMethod = 2;
    MakeStage(0.5, -2, {1.0f, 0.0f, -1.0f, -2.0f, -7.0f});
    StageLevel(2).ActivePressure = 0.0005f;  // crosses 0.0005 m below 0.0
    StageLevel(3).PassivePressure = 1;
    StageLevel(4).PassivePressure = 1;
    StageLevel(5).PassivePressure = 1;
    CalcStabilityPressures();
    EXPECT_EQ(CalcLevelCount, 5);
}

TEST_F(Stability, ZeroDisturbingMomentAboutThePropIsCarriedOn) {
    MakeStage(3, -6, {0.0f, -1.0f, -2.0f, -3.0f, -6.0f, -11.0f});
    ActiveProps.assign(2, ActivePropRecord{});
    ActiveProps[1].Level = 0;
    ActivePropCount = 1;
    StageLevel(4).ActivePressure = 10;  // nothing above -2.0
    StageLevel(5).ActivePressure = 10;
    StageLevel(5).PassivePressure = 200;
    StageLevel(6).PassivePressure = 500;
    CalcStabilityPressures();
    UseSingleProp();
    EXPECT_EQ(StageLevel(2).LevelFos, 0.0f);
    EXPECT_EQ(StageLevel(2).DisturbingMoment, 0.001f);
    EXPECT_EQ(StageLevel(3).DisturbingMoment, 0.001f);  // carried on, nothing added
    EXPECT_EQ(StageLevel(3).LevelFos, 0.0f);
}

TEST_F(Stability, ScaledLevelOnAnExistingLevelSortsBelowIt) {
    // F = 1.2, dredge 0.0, levels every metre to -12: the scaled -10.0
    // stands for -12.0 and follows the existing -10.0.
    std::vector<float> lv;
    for (int i = 2; i >= -12; --i) lv.push_back(static_cast<float>(i));
    MakeStage(0, -12, lv);
    CalcStabilityPressures();
    ASSERT_EQ(LevelOf(DredgeLevelIndex), 0.0f);
    AnalysisOptions.EmbedmentFos = 1.2f;
    AddScaledLevels();
    EXPECT_EQ(CalcLevelCount, 15 + 12);
    int existing = 0, scaled = 0;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        if (LevelOf(i) != -10.0f) continue;
        if (IsSet(StageLevel(i).ScaledLevel)) {
            scaled = i;
            EXPECT_EQ(StageLevel(i).OriginalLevel, -12.0f);
        } else {
            existing = i;
        }
    }
    EXPECT_EQ(scaled, existing + 1);
    EXPECT_NEAR(LevelOf(existing - 1), -10.0f + 10.0f / 12, 1e-5);  // the scaled -11.0 above both
    RemoveScaledLevels();
    EXPECT_EQ(CalcLevelCount, 15);
}

TEST_F(Stability, EmbedmentFactorsADamagedFileCanHold) {
    // Below 1 the scaled levels lie below the levels they stand for, some
    // below the last level; not positive, no scaling at all. Either way the
    // list comes back whole and the results are numbers.
    for (float F : {0.5f, 0.0f, -2.0f}) {
        SCOPED_TRACE(F);
        SetUp();
        MakeStage(5, -15, Grid(0, -15, 0.25, {-4.998}, -20));
        const int before = CalcLevelCount;
        FillSand();
        CalcStabilityPressures();
        AnalysisOptions.EmbedmentFos = F;
        AddScaledLevels();
        FillSand();
        CalcStabilityPressures();
        CalcCantileverStability();
        EXPECT_TRUE(std::isfinite(StageResults[1].Fos));
        EXPECT_TRUE(std::isfinite(StageResults[1].RequiredToeLevel));
        RemoveScaledLevels();
        EXPECT_EQ(CalcLevelCount, before);
        for (int i = 1; i < CalcLevelCount; ++i) EXPECT_GE(LevelOf(i), LevelOf(i + 1));
    }
}

// ---------------------------------------------------------------------------
// Scaled levels.

TEST_F(Stability, ScaledLevelsComeAndGoKeepingTheWallForceRowsAligned) {
    // Two stages; the second one is being analysed with an embedment factor 2.
    MakeStage(0, -4, {1.0f, 0.0f, -1.0f, -2.0f, -3.0f, -4.0f}, 2);
    for (int i = 1; i <= CalcLevelCount; ++i) {
        WallMoments(i, 1) = static_cast<Single>(10 * i);
        WallMoments(i, 3) = static_cast<Single>(-i);
        WallShears(i, 1) = static_cast<Single>(i);
    }
    CalcStabilityPressures();
    ASSERT_EQ(DredgeLevelIndex, 2);
    AnalysisOptions.EmbedmentFos = 2;
    AddScaledLevels();
    const std::vector<float> expect = {1, 0, -0.5f, -1, -1, -1.5f, -2, -2, -3, -4};
    ASSERT_EQ(CalcLevelCount, static_cast<Integer>(expect.size()));
    for (int i = 1; i <= CalcLevelCount; ++i) EXPECT_EQ(LevelOf(i), expect[i - 1]) << i;
    // The existing -1.0 stays above the scaled -1.0 (which stands for -2.0).
    EXPECT_FALSE(IsSet(StageLevel(4).ScaledLevel));
    EXPECT_TRUE(IsSet(StageLevel(5).ScaledLevel));
    EXPECT_EQ(StageLevel(5).OriginalLevel, -2.0f);
    EXPECT_EQ(WallMoments.LastRow(), 6);  // one row per real level only

    StageLevel(8).LevelFos = 1.75f;  // the scaled -2.0 stands for -4.0
    RemoveScaledLevels();
    ASSERT_EQ(CalcLevelCount, 6);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(LevelOf(i), 2.0f - i);
        EXPECT_EQ(WallMoments(i, 1), 10.0f * i);
        EXPECT_EQ(WallMoments(i, 3), -1.0f * i);
        EXPECT_EQ(WallShears(i, 1), 1.0f * i);
    }
    EXPECT_EQ(WallMoments.LastRow(), 6);
    EXPECT_EQ(StageLevel(6).LevelFos, 1.75f);
    EXPECT_EQ(CurrentStageOrdinal, 2);
    EXPECT_EQ(CurrentStage, 2);
}

TEST_F(Stability, BothCopiesOfADoubledLevelGetTheirScaledFactor) {
    // A soil boundary at -4.0 is a level twice; with F = 2 each copy has a
    // scaled level at -2.0 of its own.
    MakeStage(0, -4, {1.0f, 0.0f, -2.0f, -4.0f, -4.0f, -9.0f});
    CalcStabilityPressures();
    AnalysisOptions.EmbedmentFos = 2;
    AddScaledLevels();
    std::vector<int> scaledAt;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (IsSet(StageLevel(i).ScaledLevel) && StageLevel(i).OriginalLevel == -4.0f) scaledAt.push_back(i);
    ASSERT_EQ(scaledAt.size(), 2u);
    StageLevel(scaledAt[0]).LevelFos = 1.5f;
    StageLevel(scaledAt[1]).LevelFos = 1.25f;
    RemoveScaledLevels();
    ASSERT_EQ(CalcLevelCount, 6);
    EXPECT_EQ(StageLevel(4).LevelFos, 1.5f);
    EXPECT_EQ(StageLevel(5).LevelFos, 1.25f);
}

TEST_F(Stability, HorizontalLoadCountsBelowItsLevelOnly) {
    MakeStage(0, -3, {0.0f, -1.0f, -2.0f, -3.0f, -8.0f});
    CalcStabilityPressures();
    StageLevel(2).HorizontalLoad = 10;  // at -1.0
    StageLevel(3).MomentLoad = 4;       // at -2.0
    CalcCantileverStability();
    EXPECT_EQ(StageLevel(2).DisturbingMoment, 0.0f);
    EXPECT_EQ(StageLevel(3).DisturbingMoment, 10.0f);       // 10 x 1 m
    EXPECT_EQ(StageLevel(4).DisturbingMoment, 20.0f + 4);   // 10 x 2 m and the moment above
    EXPECT_EQ(StageLevel(5).DisturbingMoment, 70.0f + 4);
}

}  // namespace
