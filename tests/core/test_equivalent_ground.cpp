// A finite slope behind the wall, a berm in front of it and seepage under
// free water, analysed whole and checked against hand calculations: the
// equivalent slope and the equivalent berm level belong to the stage and do
// not move when the stability check adds its scaled levels, the slope's
// wedge stands on the retained ground, and seepage gives one pore pressure
// at the toe.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

const double kPi = 3.14159265358979;
double Rad(double degrees) { return degrees * kPi / 180; }
double Deg(double radians) { return radians * 180 / kPi; }

// EN 1997-1 Annex C, active case, vertical wall without wall friction, ground
// rising at beta behind it (phi' = -phi, delta' = 0):
//   2 m_t = acos(-sin beta / sin phi') - phi' - beta
//   2 m_w = acos(0) - phi'
//   nu = m_t + beta - m_w
//   Ka = (1 + sin phi' sin(2 m_w + phi')) / (1 - sin phi' sin(2 m_t + phi')) exp(2 nu tan phi') cos^2 beta
double AnnexCKa(double phiDeg, double betaDeg) {
    const double p = -Rad(phiDeg), b = Rad(betaDeg);
    const double mt2 = std::acos(-std::sin(b) / std::sin(p)) - p - b;
    const double mw2 = kPi / 2 - p;
    const double nu = mt2 / 2 + b - mw2 / 2;
    const double kn = (1 + std::sin(p) * std::sin(mw2 + p)) / (1 - std::sin(p) * std::sin(mt2 + p)) *
                      std::exp(2 * nu * std::tan(p));
    return kn * std::cos(b) * std::cos(b);
}

// The equivalent slope of a finite slope of height hs and angle beta starting
// at the wall (offset 0), for an active wedge of width x at the ground in soil
// of friction angle phi: the plane continued above the ground (tt = tan(45 +
// phi/2)) meets the level top of the slope, the soil above the ground inside
// the wedge is A = xc hs - ws hs / 2 - (xc - x) hs / 2 with xc = x + hs / tt and
// ws = hs / tan beta, and the uniform slope holding the same area has
// tan = 1 / (x^2 / 2 / A + 1 / tt).
double EquivalentSlope(double x, double hs, double betaDeg, double phiDeg) {
    const double tt = std::tan(Rad(45 + phiDeg / 2));
    const double xc = x + hs / tt, ws = hs / std::tan(Rad(betaDeg));
    const double area = xc * hs - ws * hs / 2 - (xc - x) * hs / 2;
    return Deg(std::atan(1 / (x * x / 2 / area + 1 / tt)));
}

// The wall from 0 to its toe in one sand (18 kN/m3 above the water, 20 below,
// phi 30, no wall friction, Annex C coefficients), dry (water at -30), by the
// gross passive method with the options of the given code.
class EquivalentGround : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    int count = 0;

    void SetUp() override { Wall(10, -12); }
    void TearDown() override {
        Ui() = UiHooks{};
        ResetProgramState(ResetKind::ProgramStart);
    }
    void Wall(int code, Single toe) {
        ResetProgramState(ResetKind::ProgramStart);
        Ui() = UiHooks{};
        count = 0;
        ProjectHeader.CodeOfPractice = static_cast<Single>(code);
        ApplyCodePresets();
        AnalysisOptions.StabilityMethod = 1;
        ProjectHeader.CoefficientMethod = 1;
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = -toe;
        WallGeometry.PileToeLevel = toe;
        WallGeometry.InitialWaterLevel = -30;
        ProjectHeader.SoilCount = 1;
        SoilRecord& s = Soils[1];
        s.TopLevel = 0;
        s.Description = "Sand";
        s.BulkDensity = 18;
        s.SaturatedDensity = 20;
        s.ActivePhi = s.PassivePhi = 30;
        s.ActiveWallFriction = s.PassiveWallFriction = 0;
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
    }
    StageRecord& AddStage(int type, Single level, bool analyse = true) {
        StageRecord& s = Stages[++count];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Analyse = analyse ? kTrue : kFalse;
        ProjectHeader.StageCount = static_cast<Integer>(count);
        return s;
    }
    // "Active finite slope" at `level`, at the wall, 2 m high at 20 degrees.
    void FiniteSlope(Single level) {
        StageRecord& s = AddStage(11, level, false);
        s.Offset = 0;
        s.Height = 2;
        s.Angle = 20;
    }
    void Berm(Single top, Single height, Single width, Single angle) {
        StageRecord& s = AddStage(12, top);
        s.Height = height;
        s.Offset = width;
        s.Angle = angle;
    }
    // The results of the last analysed stage.
    const StageResultRecord& Analyse() {
        AnalyseWallWithoutShowing();
        EXPECT_NE(AnalysisWarningLable.find("Analysis completed."), std::string::npos) << AnalysisWarningLable;
        EXPECT_GE(AnalysedStageCount, 1);
        return StageResults.at(static_cast<std::size_t>(AnalysedStageCount >= 1 ? AnalysedStageCount : 1));
    }
    // The lowest copy of level z in the last analysed stage.
    const LevelResultRecord& At(Single z) {
        int idx = 0;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[i].Level - z) < 1e-4f) idx = i;
        if (idx == 0) ADD_FAILURE() << "no calculation level at " << z;
        return LevelResults(idx == 0 ? 1 : idx, AnalysedStageCount);
    }
};

// The finite slope at the wall top over a cantilever dug to -4 (H = 4) with
// the toe at -12 (d = 8), or a wall propped at 0 dug to -6 (d = 6).
//   Wedge from the toe: X = 12 / tan 60 = 6.928 m; A = 9.516 m2; equivalent
//   slope 17.88 degrees; Annex C Ka = 0.4324, Kp = 3 (level, no friction).
//   Cantilever, gross passive, moments about the toe of a wall embedded to
//   d / F: FOS = Kp d'^3 / (Ka (H + d')^3).
//   Propped at 0 (H = 6), about the prop: disturbing Ka g L^3 / 3 with
//   L = H + d'; restoring Kp g ((L^3 - H^3) / 3 - H (L^2 - H^2) / 2).
//   Code 8 (DA1-C2): tan phi / 1.25, phi 24.79 degrees; X = 12 / tan 57.40 =
//   7.676 m, equivalent slope 16.93 degrees, Ka = 0.5491,
//   Kp = tan^2(45 + 24.79 / 2) = 2.4442; cantilever factor 1.2.
TEST_F(EquivalentGround, FiniteSlopeUnderAnEmbedmentFactorKeepsItsAngle) {
    const double beta30 = EquivalentSlope(12 / std::tan(Rad(60)), 2, 20, 30);
    const double ka30 = AnnexCKa(30, beta30);
    const double phi8 = Deg(std::atan(std::tan(Rad(30)) / 1.25));
    const double beta8 = EquivalentSlope(12 / std::tan(Rad(45 + phi8 / 2)), 2, 20, phi8);
    const double ka8 = AnnexCKa(phi8, beta8), kp8 = std::pow(std::tan(Rad(45 + phi8 / 2)), 2);
    ASSERT_NEAR(beta30, 17.88, 0.01);
    ASSERT_NEAR(ka30, 0.4324, 1e-4);
    ASSERT_NEAR(beta8, 16.93, 0.01);

    auto cantilever = [](double ka, double kp, double d) { return kp * d * d * d / (ka * std::pow(4 + d, 3)); };
    auto propped = [](double ka, double kp, double d) {
        const double h = 6, l = h + d;
        return kp * ((l * l * l - h * h * h) / 3 - h * (l * l - h * h) / 2) / (ka * l * l * l / 3);
    };
    struct Case {
        const char* what;
        int code;
        Single cantileverFactor, embedmentFactor;
        bool prop;
        double beta, fos;
    } cases[] = {
        {"cantilever, factor 1.2", 10, 1.2f, 1, false, beta30, cantilever(ka30, 3, 8 / 1.2)},  // 1.694
        {"cantilever, factor 1", 10, 1, 1, false, beta30, cantilever(ka30, 3, 8)},            // 2.056
        {"code 8 preset", 8, 1.2f, 1, false, beta8, cantilever(ka8, kp8, 8 / 1.2)},          // 1.087
        {"code 8, factor 1", 8, 1, 1, false, beta8, cantilever(ka8, kp8, 8)},                // 1.319
        {"propped, factor 1.2", 10, 1.2f, 1.2f, true, beta30, propped(ka30, 3, 6 / 1.2)},    // 1.824
        {"propped, factor 1", 10, 1.2f, 1, true, beta30, propped(ka30, 3, 6)},               // 2.168
    };
    for (const Case& c : cases) {
        Wall(c.code, -12);
        AnalysisOptions.CantileverFactor = c.cantileverFactor;
        AnalysisOptions.EmbedmentFos = c.embedmentFactor;
        FiniteSlope(0);
        if (c.prop) AddStage(4, 0, false);
        AddStage(3, c.prop ? -6 : -4);
        const StageResultRecord& r = Analyse();
        EXPECT_NEAR(Stages[r.StageNumber].ActiveEquivalentSlope, c.beta, 0.01) << c.what;
        EXPECT_NEAR(r.Fos, c.fos, 0.01) << c.what;
    }
}

// The FOS = 1 toe and the forces at it do not depend on the factor.
//   Kp d^3 = Ka (H + d)^3: d = 4 r / (1 - r), r = (Ka / Kp)^(1/3) = 0.5244,
//   d = 4.409 m, toe -8.409. The largest shear is the toe's:
//   g / 2 (Kp d^2 - Ka (H + d)^2) = 9 (58.31 - 30.58) = 249.6 kN/m.
// The toe is found in steps of 0.002 m; at the toe the nett pressure
// (Kp d - Ka (H + d)) g = 173 kN/m2 moves the shear by 0.35 kN/m per step.
TEST_F(EquivalentGround, FiniteSlopeFosOneToeAndShearDoNotDependOnTheFactor) {
    const double ka = AnnexCKa(30, EquivalentSlope(12 / std::tan(Rad(60)), 2, 20, 30));
    const double r = std::cbrt(ka / 3), d = 4 * r / (1 - r);
    const double shear = 9 * (3 * d * d - ka * (4 + d) * (4 + d));
    double shears[2] = {0, 0};
    int n = 0;
    for (Single factor : {1.2f, 1.0f}) {
        Wall(10, -12);
        AnalysisOptions.CantileverFactor = factor;
        FiniteSlope(0);
        AddStage(3, -4);
        const StageResultRecord& res = Analyse();
        EXPECT_NEAR(res.FosOneToeLevel, -4 - d, 0.005) << factor;
        EXPECT_NEAR(res.MaxShear, shear, 0.5) << factor;
        // The pressures printed are those of the slope: Ka below the ground.
        EXPECT_NEAR(At(-3).ActivePressure / At(-3).ActiveEffectiveStress, ka, 1e-4) << factor;
        shears[n++] = res.MaxShear;
    }
    EXPECT_NEAR(shears[0], shears[1], 0.5);
}

// A berm (top D = -3) in front of an undug wall, Ka = 1/3, Kp = 3, g = 18.
// The passive wedge rises from the toe at 30 degrees to the wall face, k =
// 1 / tan 30 = 1.732 m of width per metre of height; the berm of top width Wb
// and side slope tb = tan(angle) is Wb + (D - z) / tb wide at level z.
//   Side exit where (z - toe) k = Wb + (D - z) / tb:
//     Le = (Wb + D / tb + toe k) / (k + 1 / tb); y = D - Le; We = Wb + y / tb;
//     Ae = (We - Wb) y / 2 + y Wb; P0 = Le + Ae / We.
//   Whole berm inside the wedge: P0 = D - Hb + Hb (Wb + Hb / 2 / tb) / ((D - Hb - toe) k).
// Gross passive, about the toe of a wall embedded to (D - toe) / F below D,
// t' = D - (D - toe) / F: FOS = Kp (P0 - t')^3 / (Ka (0 - t')^3).
TEST_F(EquivalentGround, BermUnderAnEmbedmentFactorKeepsItsLevel) {
    const double k = 1 / std::tan(Rad(30)), D = -3;
    auto sideExit = [&](double wb, double angle, double toe) {
        const double tb = std::tan(Rad(angle));
        const double le = (wb + D / tb + toe * k) / (k + 1 / tb);
        const double y = D - le, we = wb + y / tb;
        return le + ((we - wb) * y / 2 + y * wb) / we;
    };
    auto whole = [&](double hb, double wb, double angle, double toe) {
        const double tb = std::tan(Rad(angle));
        return D - hb + hb * (wb + hb / 2 / tb) / ((D - hb - toe) * k);
    };
    auto fos = [&](double p0, double toe, double factor) {
        const double t = D - (D - toe) / factor;
        return 3 * std::pow(p0 - t, 3) / (std::pow(-t, 3) / 3);
    };
    struct Case {
        Single height, width, angle, toe;
        double p0;
    } cases[] = {
        {2, 10, 30, -12, sideExit(10, 30, -12)},    // P0 = -3.176
        {1, 0.5f, 45, -12, whole(1, 0.5, 45, -12)}, // P0 = -3.928
        {2, 2, 20, -9, sideExit(2, 20, -9)},        // P0 = -3.675
    };
    for (const Case& c : cases) {
        for (Single factor : {1.2f, 1.0f}) {
            Wall(10, c.toe);
            AnalysisOptions.CantileverFactor = factor;
            Berm(-3, c.height, c.width, c.angle);
            const StageResultRecord& r = Analyse();
            const std::string what = "berm " + std::to_string(c.height) + " x " + std::to_string(c.width) + " at " +
                                     std::to_string(c.angle) + ", factor " + std::to_string(factor);
            EXPECT_NEAR(r.Fos, fos(c.p0, c.toe, factor), 0.01) << what;
            // The pressures printed start at P0: 18 (P0 - z) below it.
            EXPECT_NEAR(At(-6).PassiveEffectiveStress, 18 * (c.p0 - -6), 0.01) << what;
        }
    }
}

// "Active finite slope" at -1 under the wall top at 0: the wedge stands on
// the retained ground at -1, in the sand.
//   X = 11 / tan 60 = 6.351 m, A = 8.361 m2, equivalent slope 18.50 degrees,
//   Ka = 0.4385; H = 3 (from -1 to -4), d = 8, factor 1:
//   FOS = 3 x 8^3 / (Ka x 11^3) = 2.632.
TEST_F(EquivalentGround, FiniteSlopeBelowTheWallTopStandsOnTheRetainedGround) {
    const double beta = EquivalentSlope(11 / std::tan(Rad(60)), 2, 20, 30);
    const double ka = AnnexCKa(30, beta);
    ASSERT_NEAR(beta, 18.50, 0.01);
    AnalysisOptions.CantileverFactor = 1;
    FiniteSlope(-1);
    AddStage(3, -4);
    const StageResultRecord& r = Analyse();
    EXPECT_NEAR(Stages[r.StageNumber].ActiveEquivalentSlope, beta, 0.01);
    EXPECT_NEAR(At(-3).ActivePressure / At(-3).ActiveEffectiveStress, ka, 1e-4);
    EXPECT_NEAR(r.Fos, 3 * 512 / (ka * 1331), 0.01);
}

// Seepage round the toe at -16 with the water equalised. The water flows
// through the soil from hA = min(active water, active ground) down to the
// toe and up to hP = min(passive water, dredge), and loses the whole
// difference of the water levels wA - wP over that path:
//   g = 10 (wA - wP) / ((hA - toe) + (hP - toe));
//   active 10 (wA - z) - g (hA - z), passive 10 (wP - z) + g (hP - z).
// Both give the same pressure at the toe.
TEST_F(EquivalentGround, SeepageGivesOnePorePressureAtTheToe) {
    struct Case {
        const char* what;
        Single activeGround, activeWater, passiveWater;
        double toe, atMinus10;  // water pressures: both sides at the toe, active at -10
    } cases[] = {
        // hA -1, hP -5: g = 40 / 26; 150 - 15 g = 110 + 11 g = 126.92; 90 - 9 g = 76.15
        {"water below the ground on both sides", 0, -1, -5, 126.923, 76.154},
        // hA -1, hP -4: g = 20 / 27; 150 - 15 g = 130 + 12 g = 138.89; 90 - 9 g = 83.33
        {"free water over the dredge", 0, -1, -3, 138.889, 83.333},
        // hA -2, hP -5: g = 40 / 25 = 1.6; 150 - 14 g = 110 + 11 g = 127.6; 90 - 8 g = 77.2
        {"free water over the retained ground", -2, -1, -5, 127.6, 77.2},
    };
    for (const Case& c : cases) {
        Wall(10, -16);
        AnalysisOptions.CantileverFactor = 1;
        WallGeometry.InitialWaterLevel = 0;
        if (c.activeGround < 0) AddStage(2, c.activeGround, false);
        AddStage(3, -4, false);
        AddStage(6, c.activeWater, false);
        AddStage(7, c.passiveWater, false);
        AddStage(8, 0);
        Analyse();
        EXPECT_NEAR(At(-16).ActiveWater, c.toe, 1e-2) << c.what;
        EXPECT_NEAR(At(-16).PassiveWater, c.toe, 1e-2) << c.what;
        EXPECT_NEAR(At(-10).ActiveWater, c.atMinus10, 1e-2) << c.what;
    }
}

// Seepage with a water level at or below the toe, in sand phi 32 (18 / 20
// kN/m3) propped at -0.5, dug to -5, toe -12, active water -1 under ground 0.
// A side whose water stands at or below the toe has no pore pressure at the
// toe, so its head is taken at the toe, and the other side drains to nil
// there: with wA, wP and hA, hP raised to the toe where they lie below it,
//   g = 10 (wA - wP) / ((hA - toe) + (hP - toe)).
//   wP -11: g = 10 x 10 / (11 + 1) = 8.333; active at -3: 20 - 2 g = 3.333,
//     at the toe 110 - 11 g = 18.333 = passive 10 + 1 g.
//   wP -12, -12.01, -13, -22.9, -23.5: wP and hP are taken at -12, g = 10 x 11
//     / 11 = 10 = gamma_w: the active water drains freely, nil at every level,
//     and the toe's effective stress is the dry column 18 x 1 + 20 x 11 = 238.
//   wA -13 under free water 2 m over the dredge (wP -3, hP -5): wA and hA are
//     taken at -12, g = 10 (-12 + 3) / 7 = -12.857; passive at -5: 20, at -8:
//     50 - 3 x 12.857 = 11.429, at the toe 90 - 7 x 12.857 = 0; active nil.
//   wA -12.5 and wP -13: no path, g = 0, no water above the toe.
//   With the active water below the toe the retained sand is dry: 18 x 12 = 216.
// No pore pressure is ever below nil, and once the water is at or below the
// toe the stage's results are those of the water at the toe.
TEST_F(EquivalentGround, SeepageWithWaterAtOrBelowTheToe) {
    struct Case {
        Single activeWater, passiveWater;
        double activeAtMinus3, passiveAtMinus8, toe, toeEffective;  // kN/m2; toe: both sides
    } cases[] = {
        {-1, -11, 3.333, 0, 18.333, 238 - 18.333},
        {-1, -12, 0, 0, 0, 238},
        {-1, -12.01f, 0, 0, 0, 238},
        {-1, -13, 0, 0, 0, 238},
        {-1, -22.9f, 0, 0, 0, 238},
        {-1, -23.5f, 0, 0, 0, 238},
        {-13, -3, 0, 11.429, 0, 216},
        {-12.5f, -13, 0, 0, 0, 216},
    };
    struct Forces {
        double fos, moment, shear, prop;
    };
    auto run = [&](Single activeWater, Single passiveWater) {
        Wall(10, -12);
        Soils[1].ActivePhi = Soils[1].PassivePhi = 32;
        AddStage(4, -0.5f, false);
        AddStage(3, -5, false);
        AddStage(6, activeWater, false);
        AddStage(7, passiveWater, false);
        AddStage(8, 0);
        const StageResultRecord& r = Analyse();
        return Forces{r.Fos, r.MaxMoment, r.MaxShear, r.PropForces[1]};
    };
    const Forces atToe = run(-1, -12);
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.activeWater) + " / " + std::to_string(c.passiveWater);
        const Forces f = run(c.activeWater, c.passiveWater);
        EXPECT_NEAR(At(-3).ActiveWater, c.activeAtMinus3, 1e-2) << what;
        EXPECT_NEAR(At(-8).PassiveWater, c.passiveAtMinus8, 1e-2) << what;
        EXPECT_NEAR(At(-12).ActiveWater, c.toe, 1e-2) << what;
        EXPECT_NEAR(At(-12).PassiveWater, c.toe, 1e-2) << what;
        EXPECT_NEAR(At(-12).ActiveEffectiveStress, c.toeEffective, 1e-2) << what;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            EXPECT_GE(LevelResults(i, AnalysedStageCount).ActiveWater, 0) << what << " at " << CalcLevels[i].Level;
            EXPECT_GE(LevelResults(i, AnalysedStageCount).PassiveWater, 0) << what << " at " << CalcLevels[i].Level;
        }
        if (c.activeWater == -1 && c.passiveWater <= -12) {
            EXPECT_NEAR(f.fos, atToe.fos, 1e-4) << what;
            EXPECT_NEAR(f.moment, atToe.moment, 1e-3) << what;
            EXPECT_NEAR(f.shear, atToe.shear, 1e-3) << what;
            EXPECT_NEAR(f.prop, atToe.prop, 1e-3) << what;
        }
    }
    // Continuous as the passive water rises past the toe: 1 cm above it the
    // pressures are of the order of g x 0.01 = 0.1 kN/m2, and the forces
    // move by a fraction of a percent.
    const Forces above = run(-1, -11.99f);
    EXPECT_NEAR(above.moment, atToe.moment, 0.005 * atToe.moment);
    EXPECT_NEAR(above.prop, atToe.prop, 0.005 * atToe.prop);
    EXPECT_NEAR(above.fos, atToe.fos, 0.005 * atToe.fos);
}

}  // namespace
