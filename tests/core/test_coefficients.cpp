#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"

namespace {

double Rad(double deg) { return deg * std::numbers::pi / 180; }
double RankineKa(double phi) { return std::pow(std::tan(Rad(45 - phi / 2)), 2); }
double RankineKp(double phi) { return std::pow(std::tan(Rad(45 + phi / 2)), 2); }

struct Strength {
    float phiA = 0, ratioA = 0, cohA = 0, phiP = 0, ratioP = 0, cohP = 0;
};

void SetStrength(SoilRecord& s, const Strength& v) {
    s.ActivePhi = v.phiA;
    s.ActiveWallFriction = v.ratioA;
    s.ActiveCohesion = v.cohA;
    s.PassivePhi = v.phiP;
    s.PassiveWallFriction = v.ratioP;
    s.PassiveCohesion = v.cohP;
}

Strength Both(float phi, float ratio, float coh = 0) { return {phi, ratio, coh, phi, ratio, coh}; }

class Coefficients : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CoefficientMethod = 0;
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
    // Coefficients of Soils(1) for one strength set and method.
    SoilRecord Compute(Integer method, const Strength& v, float activeSlope = 0, float passiveSlope = 0) {
        ProjectHeader.CoefficientMethod = method;
        SetStrength(Soils[1], v);
        CalcPressureCoefficients("O", 1, activeSlope, passiveSlope);
        return Soils[1];
    }
};

TEST_F(Coefficients, TablesHoldThePublishedValues) {
    EXPECT_FLOAT_EQ(KpTableAt(1, -10), 0.99f);
    EXPECT_FLOAT_EQ(KpTableAt(6, 0), 6.42f);
    EXPECT_FLOAT_EQ(KpTableAt(9, 10), 275.0f);
    EXPECT_FLOAT_EQ(KpTableAt(11, 0), 204.0f);
    EXPECT_FLOAT_EQ(KpReductionTable[1][0], 0.993f);  // larger than its neighbour, as published
    EXPECT_FLOAT_EQ(KpReductionTable[1][1], 0.941f);
    EXPECT_FLOAT_EQ(KpReductionTable[6][0], 0.467f);
    EXPECT_FLOAT_EQ(KpReductionTable[11][0], 0.049f);
    float largest = 0;
    for (int i = 0; i < kKpPhiRows; ++i) {
        for (int j = -10; j < 10; ++j) EXPECT_LE(KpTableAt(i, j), KpTableAt(i, j + 1)) << i << "," << j;
        for (int j = -10; j <= 10; ++j) largest = std::max(largest, KpTableAt(i, j));
        EXPECT_FLOAT_EQ(KpReductionTable[i][10], 1.0f);
    }
    EXPECT_FLOAT_EQ(largest, 300.0f);
    for (int k = 0; k <= 10; ++k) EXPECT_FLOAT_EQ(KpReductionTable[0][k], 1.0f);
    for (int j = 5; j <= 10; ++j) EXPECT_FLOAT_EQ(KpTableAt(10, j), 300.0f);
}

// Level ground, no wall friction: Rankine's coefficients.
TEST_F(Coefficients, LevelGroundWithoutWallFrictionIsRankine) {
    for (int tenths = 100; tenths <= 450; tenths += 5) {
        const float phi = tenths / 10.0f;
        SCOPED_TRACE(phi);
        const SoilRecord tables = Compute(0, Both(phi, 0));
        EXPECT_NEAR(tables.Ka, RankineKa(phi), 1e-5 * RankineKa(phi));
        EXPECT_NEAR(tables.Kp, RankineKp(phi), 0.01 * RankineKp(phi));
        const SoilRecord annexC = Compute(1, Both(phi, 0));
        EXPECT_NEAR(annexC.Ka, RankineKa(phi), 1e-5 * RankineKa(phi));
        EXPECT_NEAR(annexC.Kp, RankineKp(phi), 1e-5 * RankineKp(phi));
    }
}

TEST_F(Coefficients, NoFrictionWithCohesionGivesOneAndTwo) {
    for (Integer method : {0, 1, 2}) {
        SCOPED_TRACE(method);
        ProjectHeader.CoefficientMethod = method;
        SetStrength(Soils[26], Both(0, 0, 50));
        CalcPressureCoefficients("O", 26, 0, 0);
        EXPECT_FLOAT_EQ(Soils[26].Ka, 1);
        EXPECT_FLOAT_EQ(Soils[26].Kp, 1);
        EXPECT_FLOAT_EQ(Soils[26].Kac, 2);
        EXPECT_FLOAT_EQ(Soils[26].Kpc, 2);
    }
}

// Eurocode 7 Annex C with wall friction: the normal (here horizontal)
// components, against the published chart values.
TEST_F(Coefficients, AnnexCWithWallFriction) {
    const SoilRecord a = Compute(1, Both(30, 20.0f / 30.0f));
    EXPECT_NEAR(a.Kp, 4.63, 0.01);
    EXPECT_NEAR(a.Ka, 0.285, 0.001);
    const SoilRecord b = Compute(1, Both(35, 2.0f / 3.0f));
    EXPECT_NEAR(b.Kp, 6.51, 0.01);
    EXPECT_NEAR(b.Ka, 0.229, 0.001);
}

TEST_F(Coefficients, CaquotKeriselCases) {
    // Level ground, no wall friction: 6.42 x 0.467.
    EXPECT_NEAR(Compute(0, Both(30, 0)).Kp, 6.42 * 0.467, 1e-4);
    // Full wall friction, passive slope -15 (beta/phi = +0.5): cos 30 x 10.8.
    EXPECT_NEAR(Compute(0, Both(30, 1), 0, -15).Kp, std::cos(Rad(30)) * 10.8, 1e-3);
    // phi above 55 degrees is taken as 55: cos 55 x 204.
    EXPECT_NEAR(Compute(0, Both(60, 1)).Kp, std::cos(Rad(55)) * 204, 0.01);
    // Between two tabulated phi and two slope columns, full wall friction:
    // phi = 32, beta/phi = 0.25 (passive slope argument -8). Each row halfway
    // between its 0.2 and 0.3 columns (30: 8.39, 35: 14.6), then linear in
    // tan phi: f = (tan 32 - tan 30) / (tan 35 - tan 30) = 0.38678.
    EXPECT_NEAR(Compute(0, Both(32, 1), 0, -8).Kp, std::cos(Rad(32)) * (8.39 + (14.6 - 8.39) * 0.38678), 2e-3);
    // Halfway between two wall friction columns, at a tabulated phi.
    EXPECT_NEAR(Compute(0, Both(30, 0.25f)).Kp,
                std::cos(Rad(7.5)) * 6.42 * (0.574 + 0.627) / 2, 1e-3);
}

// Coulomb's horizontal Ka, vertical wall, written out from its closed form.
TEST_F(Coefficients, CoulombActiveWithFrictionAndSlope) {
    const double phi = Rad(30), delta = Rad(30), beta = Rad(10);
    const double f = std::cos(phi) /
                     (std::sqrt(std::cos(delta)) +
                      std::sqrt(std::sin(phi + delta) * std::sin(phi - beta) / std::cos(beta)));
    EXPECT_NEAR(Compute(0, Both(30, 1), 10, 0).Ka, std::cos(delta) * f * f, 1e-5);
}

// EN 1997-1 Annex C written out in double precision (phi, delta, beta in
// radians; the active case passes -phi and -delta), on sloping ground:
// an active slope rising away from the wall raises Ka, a passive slope
// argument of -10 (ground rising away on the passive side) raises Kp and +10
// lowers it.
TEST_F(Coefficients, AnnexCOnSlopingGround) {
    auto annexC = [](double phi, double delta, double beta) {
        const double mt = (std::acos(-std::sin(beta) / std::sin(phi)) - phi - beta) / 2;
        const double mw = (std::acos(std::sin(delta) / std::sin(phi)) - phi - delta) / 2;
        const double nu = mt + beta - mw;
        return (1 + std::sin(phi) * std::sin(2 * mw + phi)) / (1 - std::sin(phi) * std::sin(2 * mt + phi)) *
               std::exp(2 * nu * std::tan(phi)) * std::cos(beta) * std::cos(beta);
    };
    const double phi = Rad(30), delta = Rad(15), beta = Rad(10);
    const SoilRecord up = Compute(1, Both(30, 0.5f), 10, -10);
    EXPECT_NEAR(up.Ka, annexC(-phi, -delta, beta), 1e-4);  // 0.3320
    EXPECT_NEAR(up.Kp, annexC(phi, delta, beta), 1e-3);    // 5.5545
    const SoilRecord down = Compute(1, Both(30, 0.5f), -10, 10);
    EXPECT_NEAR(down.Ka, annexC(-phi, -delta, -beta), 1e-4);
    EXPECT_NEAR(down.Kp, annexC(phi, delta, -beta), 1e-3);  // 3.0148
    EXPECT_GT(up.Ka, down.Ka);
    EXPECT_GT(up.Kp, down.Kp);
}

TEST_F(Coefficients, CohesionCoefficientsAndTheirLimit) {
    const SoilRecord annexC = Compute(1, Both(30, 1, 10));
    EXPECT_NEAR(annexC.Ka, 0.2732, 1e-4);
    EXPECT_NEAR(annexC.Kp, 5.0245, 1e-3);
    EXPECT_NEAR(annexC.Kac, 2.56 * std::sqrt(0.2732), 1e-3);
    EXPECT_NEAR(annexC.Kpc, 2.56 * std::sqrt(5.0245), 1e-3);

    const SoilRecord tables = Compute(0, Both(30, 1, 10));
    EXPECT_NEAR(tables.Kac, 2 * std::sqrt(2.0 * tables.Ka), 1e-5);
    EXPECT_NEAR(tables.Kpc, 2 * std::sqrt(2.0 * tables.Kp), 1e-4);

    // Below the limit the wall adhesion ratio counts as stored.
    const SoilRecord half = Compute(1, Both(30, 0.5f, 10));
    EXPECT_NEAR(half.Kac, 2 * std::sqrt(1.5 * half.Ka), 1e-5);

    // No cohesion on a side: no cohesion coefficient on it.
    const SoilRecord oneSided = Compute(0, {30, 0.5f, 0, 30, 0.5f, 5});
    EXPECT_EQ(oneSided.Kac, 0);
    EXPECT_GT(oneSided.Kpc, 0);
}

TEST_F(Coefficients, ManualMethodKeepsTypedValuesOfTheStrata) {
    ProjectHeader.CoefficientMethod = 2;
    SetStrength(Soils[3], Both(30, 0));
    Soils[3].Ka = 0.4f;
    Soils[3].Kac = 0;
    Soils[3].Kp = 2.5f;
    Soils[3].Kpc = 0;
    CalcPressureCoefficients("O", 3, 60, 60);  // steep slopes, yet no warning
    EXPECT_FLOAT_EQ(Soils[3].Ka, 0.4f);
    EXPECT_FLOAT_EQ(Soils[3].Kp, 2.5f);
    EXPECT_EQ(AnalysisWarningLable, "");

    // The fill and the generated soil are computed, by Annex C.
    SetStrength(Soils[26], Both(30, 0));
    CalcPressureCoefficients("O", 26, 0, 0);
    EXPECT_NEAR(Soils[26].Kp, 3.0, 1e-5);
    SetStrength(GeneratedSoil, Both(30, 1));
    CalcPressureCoefficients("g", 0, 0, 0);
    EXPECT_NEAR(GeneratedSoil.Kp, 5.0245, 1e-3);
}

TEST_F(Coefficients, SourceChoosesTheSoilTable) {
    SetStrength(GeneratedSoil, Both(30, 0));
    GeneratedSoil.Ka = GeneratedSoil.Kp = 0;
    CalcPressureCoefficients("G", 7, 0, 0);  // the index is not used
    EXPECT_NEAR(GeneratedSoil.Kp, 2.998, 1e-3);

    SetStrength(FactoredSoils[4], Both(30, 0));
    FactoredSoils[4].Ka = 0;
    CalcPressureCoefficients("s", 4, 0, 0);
    EXPECT_NEAR(FactoredSoils[4].Ka, 1.0 / 3, 1e-5);

    SetStrength(AnchorSoils[26], Both(30, 0));
    AnchorSoils[26].Ka = 0;
    CalcPressureCoefficients("T", 26, 0, 0);
    EXPECT_NEAR(AnchorSoils[26].Ka, 1.0 / 3, 1e-5);

    // Unknown sources, longer texts and indexes outside the table write nothing.
    SetStrength(Soils[2], Both(30, 0));
    Soils[2].Ka = 0.5f;
    CalcPressureCoefficients("X", 2, 0, 0);
    CalcPressureCoefficients("OX", 2, 0, 0);
    CalcPressureCoefficients("", 2, 0, 0);
    CalcPressureCoefficients("O", 27, 0, 0);
    CalcPressureCoefficients("O", -1, 0, 0);
    EXPECT_FLOAT_EQ(Soils[2].Ka, 0.5f);
}

TEST_F(Coefficients, SlopesSteeperThanPhiAreLimitedWithOneWarningPerSide) {
    // A slope equal to phi: no warning; computed for a slope 1e-6 rad inside
    // phi (Coulomb, no friction).
    const double phi = Rad(30), beta = Rad(30) - 1e-6;
    const double f = std::cos(phi) / (1 + std::sqrt(std::sin(phi) * std::sin(phi - beta) / std::cos(beta)));
    EXPECT_NEAR(Compute(0, Both(30, 0), 30, 0).Ka, f * f, 2e-5);
    EXPECT_EQ(AnalysisWarningLable, "");

    // One degree steeper: the same Ka and the warning once.
    EXPECT_NEAR(Compute(0, Both(30, 0), 31, 0).Ka, f * f, 2e-5);
    const std::string active =
        "The specified active ground slope exceeds the Phi value of one or more of the soils.\r"
        "The standard formulae for Ka values are not valid in this condition. The Ka value derived "
        "will be based on a slope equal to the Phi value of the soil.\r";
    EXPECT_EQ(AnalysisWarningLable, active);
    EXPECT_EQ(ActiveSlopeWarned, kTrue);
    Compute(0, Both(25, 0), 31, 0);
    EXPECT_EQ(AnalysisWarningLable, active);

    // The passive side warns on its own, for a slope either way.
    Compute(1, Both(30, 0), 0, 40);
    EXPECT_EQ(AnalysisWarningLable,
              active +
                  "The specified passive ground slope exceeds the Phi value of one or more of the soils.\r"
                  "The standard formulae for Kp values are not valid in this condition. The Kp value "
                  "derived will be based on a slope equal to the Phi value of the soil.\r");
    EXPECT_EQ(PassiveSlopeWarned, kTrue);
}

// Passive slopes at or beyond phi on the tables end in the last interval.
TEST_F(Coefficients, TablesAtTheSlopeLimits) {
    // beta just inside phi with full wall friction: the end of the last
    // interval, cos 30 x 15.9.
    EXPECT_NEAR(Compute(0, Both(30, 1), 0, -30).Kp, std::cos(Rad(30)) * 15.9, 1e-3);
    EXPECT_NEAR(Compute(0, Both(30, 1), 0, -45).Kp, std::cos(Rad(30)) * 15.9, 1e-3);
    // beta/phi just above -1: the first column.
    EXPECT_NEAR(Compute(0, Both(30, 1), 0, 30).Kp, std::cos(Rad(30)) * 0.87, 1e-3);
    EXPECT_NEAR(Compute(0, Both(30, 1), 0, 80).Kp, std::cos(Rad(30)) * 0.87, 1e-3);
    EXPECT_NEAR(Compute(0, Both(55, 1), 0, 80).Kp, std::cos(Rad(55)) * 0.57, 1e-3);
}

TEST_F(Coefficients, OutOfRangeInputsGiveFiniteValues) {
    for (Integer method : {0, 1}) {
        for (float phi : {-5.0f, 0.0f, 60.0f, 89.0f, 95.0f}) {
            for (float ratio : {-2.0f, 0.0f, 1.0f, 1.5f}) {
                const SoilRecord s = Compute(method, Both(phi, ratio, 10), 20, -20);
                EXPECT_TRUE(std::isfinite(s.Ka) && std::isfinite(s.Kac) && std::isfinite(s.Kp) &&
                            std::isfinite(s.Kpc))
                    << method << " " << phi << " " << ratio;
            }
        }
    }
}

}  // namespace
