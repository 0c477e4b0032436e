// Factor of safety and toe levels of whole analyses, checked against free
// earth support worked by hand. One drained sand, unit weight 18 kN/m3,
// phi 30 degrees, no wall friction: Ka = 1/3, Kp = 3.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "hand_root.h"

namespace {

constexpr double kGamma = 18.0;
constexpr double kPi = 3.14159265358979;

using handcalc::Root;

// Rankine coefficients of a design angle phi (degrees).
double RankineKa(double phi) { return (1 - std::sin(phi * kPi / 180)) / (1 + std::sin(phi * kPi / 180)); }
double RankineKp(double phi) { return 1 / RankineKa(phi); }

// Wall top and ground at 0.0; water far below.
void SandProject(double wallLength, int code) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = static_cast<Single>(code);
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = 0;  // automatic selection
    ProjectHeader.CoefficientMethod = 1;  // Eurocode 7: Rankine without wall friction
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = static_cast<Single>(wallLength);
    WallGeometry.PileToeLevel = static_cast<Single>(-wallLength);
    WallGeometry.InitialWaterLevel = -wallLength - 5;
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s.TopLevel = 0;
    s.Description = "Sand";
    s.BulkDensity = s.SaturatedDensity = static_cast<Single>(kGamma);
    s.ActivePhi = s.PassivePhi = 30;
    s.ActiveWallFriction = s.PassiveWallFriction = 0;
    s.ActiveCohesion = s.PassiveCohesion = 0;
    s.CiriaClass = 31;
}

void AddStage(int type, double level) {
    const int n = ProjectHeader.StageCount + 1;
    ProjectHeader.StageCount = static_cast<Integer>(n);
    Stages[n].Type = static_cast<Integer>(type);
    Stages[n].Level = static_cast<Single>(level);
}

constexpr int kInsertProp = 4;
constexpr int kPassiveExcavation = 3;

bool Warned(const std::string& text) { return AnalysisWarningLable.find(text) != std::string::npos; }

// Cantilever, moments about the toe: Kp d^3 / (Ka (H + d)^3).
double CantileverFos(double ka, double kp, double H, double d) {
    return (kp * d * d * d) / (ka * std::pow(H + d, 3));
}

TEST(StabilityOfWall, CantileverGrossPassiveEmbedmentFactorsOne) {
    SandProject(15, 2);  // CP2:1951: gross passive, required factor 2
    AnalysisOptions.CantileverFactor = 1.0f;
    AddStage(kPassiveExcavation, -5);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[1];
    const double H = 5;
    EXPECT_NEAR(r.Fos, 2.667, 0.002);
    const double dReq = Root([&](double d) { return CantileverFos(1.0 / 3, 3, H, d) - 2; }, 0.1, 30);
    const double dOne = Root([&](double d) { return CantileverFos(1.0 / 3, 3, H, d) - 1; }, 0.1, 30);
    EXPECT_NEAR(dReq, 7.68, 0.005);
    EXPECT_NEAR(dOne, 4.63, 0.005);
    EXPECT_NEAR(r.RequiredToeLevel, -H - dReq, 0.01);
    EXPECT_NEAR(r.FosOneToeLevel, -H - dOne, 0.01);
    EXPECT_TRUE(Warned("Analysis completed.")) << AnalysisWarningLable;
}

TEST(StabilityOfWall, CantileverWithTheCp2Presets) {
    SandProject(15, 2);  // cantilever factor 1.2
    AddStage(kPassiveExcavation, -5);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[1];
    const double H = 5, F = 1.2;
    EXPECT_NEAR(CantileverFos(1.0 / 3, 3, H, 10 / F), 2.197, 0.0005);
    EXPECT_NEAR(r.Fos, CantileverFos(1.0 / 3, 3, H, 10 / F), 0.003);
    const double dReq = F * Root([&](double d) { return CantileverFos(1.0 / 3, 3, H, d) - 2; }, 0.1, 30);
    EXPECT_NEAR(dReq, 9.22, 0.005);
    EXPECT_NEAR(r.RequiredToeLevel, -H - dReq, 0.012);
    // The scaled levels are gone again.
    for (int i = 1; i <= CalcLevelCount; ++i) EXPECT_EQ(LevelResults(i, 1).ScaledLevel, 0) << i;
    EXPECT_EQ(AnalysisOptions.EmbedmentFos, 1.0f);
}

TEST(StabilityOfWall, CantileverRequiredToeBelowTheWallIsFound) {
    // Toe 6 m below the dredge (factor 1.4): the required toe, 7.68 m below
    // the dredge, lies in the 5 m slice below the lowest toe.
    SandProject(11, 2);
    AnalysisOptions.CantileverFactor = 1.0f;
    AddStage(kPassiveExcavation, -5);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const double dReq = Root([&](double d) { return CantileverFos(1.0 / 3, 3, 5, d) - 2; }, 0.1, 30);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -5 - dReq, 0.01);
    EXPECT_LT(StageResults[1].RequiredToeLevel, -11.0f);
}

// Propped at the top, 5 m retained, toe 5 m below the dredge; moments about
// the prop. z below the prop, H = 5, d = 5.
struct Coefficients {
    double ka, kp;
};

double ProppedGross(Coefficients c, double H, double d) {
    return (c.kp * d * d / 2 * (H + 2 * d / 3)) / (c.ka * std::pow(H + d, 3) / 3);
}
double ProppedNetAvailable(Coefficients c, double H, double d) {
    const double md = c.ka * H * H * H / 3 + c.ka * H * d * (H + d / 2);
    const double mr = (c.kp - c.ka) * d * d / 2 * (H + 2 * d / 3);
    return mr / md;
}
double ProppedNet(Coefficients c, double H, double d) {
    const double pd = c.ka * H;             // nett pressure at the dredge (per unit weight)
    const double slope = c.kp - c.ka;       // its fall per metre below the dredge
    const double z0 = H + pd / slope;       // where it crosses 0
    if (z0 >= H + d) return 0;
    const double md = c.ka * H * H * H / 3 + pd * (z0 - H) / 2 * (H + (z0 - H) / 3);
    const double t = H + d - z0;
    const double mr = slope * t * t / 2 * (z0 + 2 * t / 3);
    return mr / md;
}

TEST(StabilityOfWall, ProppedWallByCodeOfPractice) {
    const Coefficients sand{1.0 / 3, 3.0};
    const double phiC2 = std::atan(std::tan(30 * kPi / 180) / 1.25) * 180 / kPi;  // 24.79 degrees
    const Coefficients sandC2{RankineKa(phiC2), RankineKp(phiC2)};
    struct Case {
        int code;
        const char* name;
        double (*fos)(Coefficients, double, double);
        Coefficients k;
        double required;    // required factor of the preset
        double expectFos;   // worked by hand from the closed forms above
    } cases[] = {
        {0, "R104 permanent: nett available passive", ProppedNetAvailable, sand, 2.0, 3.6364},
        {1, "R104 temporary: nett available passive", ProppedNetAvailable, sand, 1.5, 3.6364},
        {2, "CP2:1951: gross passive", ProppedGross, sand, 2.0, 2.8125},
        {3, "Piling Handbook: nett passive", ProppedNet, sand, 2.0, 13.131},
        {7, "EC7 DA1-1: gross, both sides x 1.35", ProppedGross, sand, 1.0, 2.8125},
        {8, "EC7 DA1-2: gross, tan phi / 1.25", ProppedGross, sandC2, 1.0, 1.8669},
        {9, "EC7 SLS: gross passive", ProppedGross, sand, 1.0, 2.8125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SandProject(10, c.code);
        AddStage(kInsertProp, 0);
        AddStage(kPassiveExcavation, -5);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[1];
        EXPECT_NEAR(c.fos(c.k, 5, 5), c.expectFos, 1e-3);
        EXPECT_NEAR(r.Fos, c.expectFos, c.expectFos * 2e-3);
        const double dReq = Root([&](double d) { return c.fos(c.k, 5, d) - c.required; }, 0.3, 30);
        EXPECT_NEAR(r.RequiredToeLevel, -5 - dReq, 0.01);
        const double dOne = Root([&](double d) { return c.fos(c.k, 5, d) - 1; }, 0.3, 30);
        EXPECT_NEAR(r.FosOneToeLevel, -5 - dOne, 0.01);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The pressures the wall forces are computed from, after the scaled levels
// of an embedment factor are taken away again.

int LevelIndex(double level) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (CalcLevels[i].Level == static_cast<Single>(level)) return i;
    return 0;
}

TEST(StabilityOfWall, PassiveFactoringSurvivesTheScaledLevels) {
    // CP2:1951 cantilever, toe 8 m below the dredge: factor 1.68 at 8 / 1.2 m,
    // below the required 2, so the passive pressures are halved for the wall
    // forces.
    SandProject(13, 2);
    AnalysisOptions.PassiveTrigger = 1;  // below the required factor
    AnalysisOptions.PassiveApplied = 1;  // divided by the required factor
    AddStage(kPassiveExcavation, -5);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    EXPECT_NEAR(StageResults[1].Fos, CantileverFos(1.0 / 3, 3, 5, 8 / 1.2), 0.003);
    EXPECT_TRUE(Warned("In the analysis of stage number 1 all passive earth pressures have been factored by 2.00 "
                       "for the calculation of pile and prop forces.\r"));
    const int i = LevelIndex(-9.0);
    ASSERT_GT(i, 0);
    EXPECT_NEAR(LevelResults(i, 1).PassivePressure, 3 * kGamma * 4 / 2, 1e-3);
    EXPECT_NEAR(LevelResults(i, 1).NetPressure, kGamma * 9 / 3 - 3 * kGamma * 4 / 2, 1e-3);
}

TEST(StabilityOfWall, EarlierStagesKeepTheirOwnSoilsWhenRecomputed) {
    // Stage 1 with level ground; stage 2 adds a 20 degree active slope. Both
    // are cantilevers with the CP2:1951 factor 1.2, so stage 2's scaled levels
    // recompute stage 1 on the final list of levels.
    SandProject(15, 2);
    AddStage(kPassiveExcavation, -3);
    AddStage(13, 0);  // active slope change
    Stages[ProjectHeader.StageCount].Angle = 20;
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
    const int i = LevelIndex(-2.0);
    ASSERT_GT(i, 0);
    EXPECT_NEAR(LevelResults(i, 1).ActivePressure, kGamma * 2 / 3, 1e-3);  // Ka 1/3, level ground
    EXPECT_GT(LevelResults(i, 2).ActivePressure, kGamma * 2 / 3 + 1);      // the slope's larger Ka
}

TEST(StabilityOfWall, LowProppedPressuresSurviveTheScaledLevels) {
    // One prop 1 m above the dredge: about the prop the soil above it turns
    // the wall back at the dredge, but down to the toe the retained sand
    // turns it out again (6 (10^3 / 3 - 4 x 10^2 / 2) = 800 kNm/m with
    // nothing in front), so its toe does not turn back. The stage was once
    // recomputed with the low-propped distributions (at -7.0 an active
    // pressure of 42 + (378 - 42) x 0.5 = 210 kN/m2, Ka on the excavated
    // side); it keeps its own, the active 6 z = 42 kN/m2 at -7.0, through
    // the scaled levels too, and the normal check's factor.
    SandProject(10, 10);  // custom code: the default factors
    AnalysisOptions.StabilityMethod = 1;
    AnalysisOptions.EmbedmentFos = 1.5f;
    AddStage(kInsertProp, -4);
    AddStage(kPassiveExcavation, -5);
    AnalyseWall();
    EXPECT_FALSE(Warned("In construction stage 2 the wall toe rotation is towards the retained soil."))
        << AnalysisWarningLable;
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    EXPECT_EQ(LowPropMode, 0);
    const int i = LevelIndex(-7.0);
    ASSERT_GT(i, 0);
    EXPECT_NEAR(LevelResults(i, 1).ActivePressure, 42, 1e-2);

    // Moments about the prop with the sides exchanged below it, z the depth
    // below the top: the retained soil above the prop and the excavated side
    // (6 (z - 5) kN/m2) disturb; the retained soil below the prop
    // (6 z + 8 z (z - 4) kN/m2) restores. Toe taken at 5 / 1.5 m below the dredge.
    const double zt = 5 + 5 / 1.5, u = zt - 5, v = zt - 4;
    const double md = 64 + 6 * (u * u * u / 3 + u * u / 2);
    const double mr = 2 * std::pow(v, 4) + 38 * v * v * v / 3 + 12 * v * v;
    // The normal check about the prop gives that toe a factor too, and a
    // lower one, which bounds what the revision may report: the active
    // pressure 6 z turns the wall out by 6 (zt^3 / 3 - 4 zt^2 / 2), the
    // passive 54 (z - 5) holds it by 54 (u^2 (5 - 4) / 2 + u^3 / 3).
    const double normal = 54 * (u * u / 2 + u * u * u / 3) / (6 * (zt * zt * zt / 3 - 2 * zt * zt));
    EXPECT_NEAR(mr / md, 11.44, 0.01);
    EXPECT_NEAR(normal, 2.983, 0.001);
    EXPECT_NEAR(StageResults[1].Fos, normal, normal * 2e-3);
}

TEST(StabilityOfWall, LevelsAndWallForceRowsStayAlignedThroughScaledLevels) {
    // Piling Handbook presets: nett passive pressures (whose zero crossings
    // become levels while the scaled levels of the cantilever factor 1.2
    // exist), three cantilever stages.
    SandProject(16, 3);
    AddStage(kPassiveExcavation, -2);
    AddStage(kPassiveExcavation, -3.5);
    AddStage(kPassiveExcavation, -5);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    EXPECT_EQ(WallMoments.LastRow(), CalcLevelCount);
    EXPECT_EQ(WallShears.LastRow(), CalcLevelCount);
    EXPECT_EQ(WallDeflections.LastRow(), CalcLevelCount);
    EXPECT_EQ(LevelResults.LastRow(), CalcLevelCount);
    EXPECT_EQ(static_cast<int>(CalcLevels.size()), CalcLevelCount + 1);
    for (int i = 1; i < CalcLevelCount; ++i) EXPECT_GE(CalcLevels[i].Level, CalcLevels[i + 1].Level) << i;
    for (int k = 1; k <= 3; ++k)
        for (int i = 1; i <= CalcLevelCount; ++i) EXPECT_EQ(LevelResults(i, k).ScaledLevel, 0);
    for (int j = 1; j <= OutputLevelCount; ++j) {
        const int idx = OutputLevels[j];
        ASSERT_GE(idx, 1);
        ASSERT_LE(idx, CalcLevelCount);
        EXPECT_NE(CalcLevels[idx].Kind, 2);
    }
    EXPECT_EQ(CalcLevels[ToeLevelIndex].Level, LowestToeLevel);
    // Each stage by hand: Fos of the wall embedded to (toe depth below the
    // dredge) / 1.2 under the nett pressures of the sand.
    for (int k = 1; k <= 3; ++k) {
        const double H = -Stages[StageResults[k].StageNumber].PassiveSurfaceLevel;
        const double d = (16 - H) / 1.2;
        const double ka = 6, kp = 54;             // kN/m2 per m
        const double pd = ka * H;                 // nett at the dredge
        const double z0 = pd / (kp - ka);         // below the dredge, where it crosses 0
        // About the toe at depth d below the dredge:
        const double mAbove = ka * H * H / 2 * (d + H / 3);             // active above the dredge
        const double mTri = pd * z0 / 2 * (d - z0 / 3);                 // positive nett below it
        const double t = d - z0;
        const double mRest = (kp - ka) * t * t / 2 * (t / 3);           // negative nett below z0
        EXPECT_NEAR(StageResults[k].Fos, mRest / (mAbove + mTri), mRest / (mAbove + mTri) * 3e-3) << k;
    }
}

TEST(StabilityOfWall, ProppedWallWithAnEmbedmentFactor) {
    // Gross passive, propped at the top, toe 5 m below the dredge, embedment
    // factor 1.5: the factor of safety is that of a wall embedded 5 / 1.5 m,
    // the required embedment is 1.5 times the one for a factor of 2, and the
    // level of a factor of 1 is that of the real wall.
    const Coefficients sand{1.0 / 3, 3.0};
    const double F = 1.5;
    SandProject(10, 2);
    AnalysisOptions.EmbedmentFos = static_cast<Single>(F);
    AddStage(kInsertProp, 0);
    AddStage(kPassiveExcavation, -5);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[1];
    EXPECT_NEAR(r.Fos, ProppedGross(sand, 5, 5 / F), ProppedGross(sand, 5, 5 / F) * 2e-3);
    const double dReq = Root([&](double d) { return ProppedGross(sand, 5, d) - 2; }, 0.3, 30);
    EXPECT_NEAR(r.RequiredToeLevel, -5 - F * dReq, 0.012);
    const double dOne = Root([&](double d) { return ProppedGross(sand, 5, d) - 1; }, 0.3, 30);
    EXPECT_NEAR(r.FosOneToeLevel, -5 - dOne, 0.01);
    // No scaled level is left behind.
    for (int i = 1; i <= CalcLevelCount; ++i) EXPECT_EQ(LevelResults(i, 1).ScaledLevel, 0) << i;
}

TEST(StabilityOfWall, UndrainedSoilWarningAfterEveryAnalysis) {
    // A clay layer far below the wall: the gross passive method warns of it
    // once in each analysis, not only in the first.
    SandProject(10, 2);
    ProjectHeader.SoilCount = 2;
    Soils[2] = Soils[1];
    Soils[2].Description = "Clay";
    Soils[2].TopLevel = -50;
    Soils[2].ActivePhi = Soils[2].PassivePhi = 0;
    Soils[2].ActiveCohesion = Soils[2].PassiveCohesion = 40;
    AddStage(kInsertProp, 0);
    AddStage(kPassiveExcavation, -5);
    const std::string warning =
        "Stability factors based on gross passive soil pressures may not be appropriate for undrained soils.\r";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const std::size_t at = AnalysisWarningLable.find(warning);
        ASSERT_NE(at, std::string::npos) << AnalysisWarningLable;
        EXPECT_EQ(AnalysisWarningLable.find(warning, at + 1), std::string::npos);
    }
}

// Cantilever, 5 m retained, embedment d, moments about the toe, per unit
// weight of the sand (Ka 1/3, Kp 3).
double CantileverNetAvailable(double d) {
    // Active held at its dredge value (5 / 3) below the dredge; restoring
    // (Kp - Ka) z below it.
    const double md = 25.0 / 6 * (5 + d) - 125.0 / 9 + 5.0 / 3 * d * d / 2;
    const double mr = 8.0 / 3 * d * d * d / 6;
    return mr / md;
}
double CantileverNet(double d) {
    // Nett pressure z / 3 above the dredge, 5 / 3 - 8 / 3 u at u below it,
    // crossing 0 at c = 0.625 m.
    const double c = 0.625;
    const double md = 25.0 / 6 * (5 + d) - 125.0 / 9 + (5.0 / 3 * d * c - 5.0 / 6 * c * c - 4.0 / 3 * d * c * c +
                                                         8.0 / 9 * c * c * c);
    const double mr = 8.0 / 3 * std::pow(d - c, 3) / 6;
    return mr / md;
}

TEST(StabilityOfWall, CantileverByStabilityMethodWithTheCantileverFactor) {
    // Toe 10 m below the dredge, every preset's cantilever factor 1.2: the
    // factor of safety is that of a wall embedded 10 / 1.2 m, the required
    // embedment 1.2 times the one for a factor of 2; the factor-1 level is
    // the same for every method (free earth support).
    struct Case {
        int code;
        const char* name;
        double (*fos)(double);
        double expectFos;  // worked by hand from the closed forms
    } cases[] = {
        {0, "nett available passive", CantileverNetAvailable, 2.5840},
        {2, "gross passive", [](double d) { return CantileverFos(1.0 / 3, 3, 5, d); }, 2.1973},
        {3, "nett passive", CantileverNet, 4.4351},
    };
    const double F = 1.2;
    const double dOne = Root([](double d) { return CantileverFos(1.0 / 3, 3, 5, d) - 1; }, 0.3, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.fos(10 / F), c.expectFos, 1e-4);
        EXPECT_NEAR(Root([&](double d) { return c.fos(d) - 1; }, 0.7, 30), dOne, 1e-6);
        SandProject(15, c.code);
        AddStage(kPassiveExcavation, -5);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[1];
        EXPECT_NEAR(r.Fos, c.expectFos, c.expectFos * 2e-3);
        const double dReq = Root([&](double d) { return c.fos(d) - 2; }, 0.7, 30);
        EXPECT_NEAR(r.RequiredToeLevel, -5 - F * dReq, 0.012);
        EXPECT_NEAR(r.FosOneToeLevel, -5 - dOne, 0.01);
        for (int i = 1; i <= CalcLevelCount; ++i) EXPECT_EQ(LevelResults(i, 1).ScaledLevel, 0) << i;
    }
}

// A push of next to nothing still asks for the embedment it needs. Clay of
// cu 145 (16 kN/m3) dug to -15 with a toe at -18, gross passive, required
// factor 2, no embedment or cantilever factor, no passive softening and no
// tension cracks: the only push is the minimum fluid pressure of 0.0066
// kN/m3, 0.099 kPa at the dredge. About the level d below the dredge it
// turns the wall by 0.0066 (15 + d)^3 / 6 (3.71 kNm/m at the dredge) and the
// clay holds it by (290 + 16 v) over the depth d, 145 d^2 + 8 d^3 / 3:
//   required toe, factor 2: 145 d^2 + 8 d^3 / 3 = 0.0022 (15 + d)^3, d = 0.231;
//   level of a factor of 1: 145 d^2 + 8 d^3 / 3 = 0.0011 (15 + d)^3, d = 0.163;
//   factor at the toe (d = 3): 1377 / 6.415 = 215, shown ">100.00";
//   largest moment the 3.71 kNm/m at the dredge.
// The first level under the dredge, 0.25 m down, has a factor above 2, so
// the walk from level to level alone would take the dredge for the toe.
TEST(StabilityOfWall, APushOfNextToNothingKeepsTheEmbedmentItNeeds) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 2;
    ApplyCodePresets();
    ProjectHeader.CodeOfPractice = 10;  // custom factors on the CP2 presets
    AnalysisOptions.StageSelection[0] = kTrue;
    AnalysisOptions.StabilityMethod = 1;
    AnalysisOptions.RequiredFos = 2;
    AnalysisOptions.CantileverFactor = 1;
    AnalysisOptions.MinFluidDensity = 0.0066f;
    AnalysisOptions.AutoTensionCrack = kFalse;
    AnalysisOptions.PassiveSofteningDepth = 0;
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 18;
    WallGeometry.PileToeLevel = -18;
    WallGeometry.InitialWaterLevel = -30;
    ProjectHeader.SoilCount = 1;
    SoilRecord& clay = Soils[1];
    clay.TopLevel = 0;
    clay.BulkDensity = clay.SaturatedDensity = 16;
    clay.ActivePhi = clay.PassivePhi = 0;
    clay.ActiveCohesion = clay.PassiveCohesion = 145;
    clay.CiriaClass = 11;
    AddStage(kPassiveExcavation, -15);
    Stages[1].Analyse = kTrue;
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const StageResultRecord& r = StageResults[1];
    auto balance = [](double f) {
        return [f](double d) { return 145 * d * d + 8 * d * d * d / 3 - f * 0.0066 * std::pow(15 + d, 3) / 6; };
    };
    const double dReq = Root(balance(2), 0.01, 1), dOne = Root(balance(1), 0.01, 1);
    EXPECT_NEAR(dReq, 0.231, 0.001);
    EXPECT_NEAR(dOne, 0.163, 0.001);
    EXPECT_GT(r.Fos, 100.0f);
    EXPECT_NEAR(r.RequiredToeLevel, -15 - dReq - 0.002, 0.003);
    // The level of equilibrium is the root itself, not the search's step
    // below it; the ramp of passive pressure over the millimetre above the
    // dredge (0.29 kN/m, which the hand balance leaves out: 0.29 x 0.162 =
    // 0.047 kNm/m against a balance rising 290 x 0.162 - 0.74 = 46 kNm/m per
    // m there) lifts it by 1.0 mm.
    EXPECT_NEAR(r.FosOneToeLevel, -15 - dOne, 0.0015);
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(r.MaxMoment, 0.0066 * 15 * 15 * 15 / 6, 0.01);
    ResetProgramState(ResetKind::ProgramStart);
}

// One stage, one story. A wall in the dry sand, nett available passive
// (R104 permanent, required factor 2), props at -1 and -3, dug to -3 with
// the water behind the wall lowered to the dredge and the excavation
// flooded to the top. Below the lowest prop the disturbing pressure is the
// active pressure held at its dredge value, Ka g 3 = 18 kPa, plus the water
// behind less the water in front, 10 (z - 3) - 10 z = -30 kPa: -12 kPa at
// every level, so nothing turns the wall out about the lowest prop below it
// and its factor there reads ">100.00". The wall needs no embedment for the
// required factor: the required toe is the dredge, never "5 m above the
// level required", and the stage has its forces, also when the wall ends at
// its lowest prop (a 3 m wall: no span below the prop for the factor to come
// up through 1 in). Above the dredge the water in front (10 z) less the sand
// behind (6 z) pushes the wall back by 4 x 3^2 / 2 = 18 kN/m, which the props
// take between them (as tension, which the warnings say).
TEST(StabilityOfWall, AWallTheFramesHoldHasARequiredToeAndForces) {
    for (const double length : {6.0, 3.0}) {
        SCOPED_TRACE(length);
        SandProject(length, 0);
        WallGeometry.InitialWaterLevel = -30;
        AddStage(kInsertProp, -1);
        AddStage(kPassiveExcavation, -1.5);
        AddStage(kInsertProp, -3);
        AddStage(kPassiveExcavation, -3);
        AddStage(6, -3);  // the water behind the wall to the dredge
        AddStage(7, 0);   // the excavation flooded
        AnalysisOptions.StageSelection[0] = kTrue;
        for (int i = 1; i <= ProjectHeader.StageCount; ++i) Stages[i].Analyse = kTrue;
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 6) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[6];
        EXPECT_GT(r.Fos, 100.0f);
        EXPECT_NEAR(r.RequiredToeLevel, -3.0, 0.005);  // to the fine step of the search
        EXPECT_FALSE(Warned("In construction stage 6 the pile toe level is at least 5m above")) << AnalysisWarningLable;
        EXPECT_FALSE(Warned("could not be determined")) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_GE(r.FosOneToeLevel, -3.0f - 0.005f);
        EXPECT_NEAR(r.PropForces[1] + r.PropForces[2], -18.0, 0.1);
    }
}
