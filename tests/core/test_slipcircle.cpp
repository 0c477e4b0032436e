// One slip circle: its slices, soils, water, loads and factor of safety,
// checked against the same circle worked without slices, by exact
// integration over the arc (closed forms where they exist, fine quadrature
// of the continuous integrals for Bishop's method).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "slip_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979;

// ---------------------------------------------------------------------------
// The slipped mass of a circle through the toe, centre (a, b), radius R, with
// level ground at gA behind the wall (x < 0) and gP in front of it (x > 0),
// one dry soil of unit weight gamma. With u = x - a the arc lies at
// y = b - sqrt(R^2 - u^2), the soil column is h = g - y, and the base makes
// sin(alpha) = -u / R, cos(alpha) = sqrt(R^2 - u^2) / R. The slices start at
// xA, where the arc meets the level gA - d (the bottom of a crack of depth d),
// and end at xP, where it meets gP.
struct Circle {
    double a, b, R, xA, xP, gA, gP;
    double thetaA, thetaP;  // directions of the two ends from the centre
};

Circle MakeCircle(double a, double b, double toe, double gA, double gP, double d = 0) {
    Circle c{};
    c.a = a;
    c.b = b;
    c.R = std::hypot(a, b - toe);
    c.gA = gA;
    c.gP = gP;
    const double uA = -std::sqrt(c.R * c.R - (b - (gA - d)) * (b - (gA - d)));
    const double uP = std::sqrt(c.R * c.R - (b - gP) * (b - gP));
    c.xA = a + uA;
    c.xP = a + uP;
    c.thetaA = std::atan2(gA - d - b, uA) + 2 * kPi;
    c.thetaP = std::atan2(gP - b, uP) + 2 * kPi;
    return c;
}

// Integral over u of h sin(alpha) R = -(g - b) u + ... :
// d/du [ -(g - b) u^2 / 2 + (R^2 - u^2)^(3/2) / 3 ] = -u (g - b + sqrt(R^2 - u^2)).
double MomentTerm(const Circle& c, double g, double u) {
    return -(g - c.b) * u * u / 2 + std::pow(c.R * c.R - u * u, 1.5) / 3;
}
// Moment of the slipped mass about the centre, per unit weight.
double MassMoment(const Circle& c) {
    const double u0 = -c.a, uA = c.xA - c.a, uP = c.xP - c.a;
    return MomentTerm(c, c.gA, u0) - MomentTerm(c, c.gA, uA) + MomentTerm(c, c.gP, uP) - MomentTerm(c, c.gP, u0);
}
// Integral over u of h cos(alpha) R: (g - b) sqrt(R^2 - u^2) + R^2 - u^2, whose
// antiderivative is (g - b) (u sqrt(R^2 - u^2) + R^2 asin(u / R)) / 2 + R^2 u - u^3 / 3.
double NormalTerm(const Circle& c, double g, double u) {
    const double r2 = c.R * c.R;
    return (g - c.b) * (u * std::sqrt(r2 - u * u) + r2 * std::asin(u / c.R)) / 2 + r2 * u - u * u * u / 3;
}
double NormalIntegral(const Circle& c) {
    const double u0 = -c.a, uA = c.xA - c.a, uP = c.xP - c.a;
    return NormalTerm(c, c.gA, u0) - NormalTerm(c, c.gA, uA) + NormalTerm(c, c.gP, uP) - NormalTerm(c, c.gP, u0);
}

// Swedish method without slices: restoring c R theta + tan(phi) gamma
// integral(h cos alpha), disturbing gamma integral(h sin alpha) plus the
// extra moments / R. Times R top and bottom:
//   F = (c R^2 theta + tan(phi) gamma N) / (gamma M + extra)
double SwedishExact(const Circle& c, double gamma, double cohesion, double phiDeg, double extraMoment = 0) {
    const double theta = c.thetaP - c.thetaA;
    const double tanPhi = std::tan(phiDeg * kPi / 180);
    return (cohesion * c.R * c.R * theta + tanPhi * gamma * NormalIntegral(c)) /
           (gamma * MassMoment(c) + extraMoment);
}

// Bishop's simplified method without slices: per unit width the resisting
// term (c + gamma h tan(phi)) divided by m = cos(alpha) + sin(alpha) tan(phi) / F,
// integrated by Simpson's rule on 20000 intervals each side of the wall;
// F found by iterating to 1e-12.
double BishopExact(const Circle& c, double gamma, double cohesion, double phiDeg) {
    const double tanPhi = std::tan(phiDeg * kPi / 180);
    auto integrate = [](const std::function<double(double)>& f, double x0, double x1) {
        const int n = 20000;
        const double h = (x1 - x0) / n;
        double s = f(x0) + f(x1);
        for (int i = 1; i < n; ++i) s += f(x0 + i * h) * (i % 2 ? 4 : 2);
        return s * h / 3;
    };
    const double disturbing = gamma * MassMoment(c) / c.R;
    double F = 10;
    for (int it = 0; it < 500; ++it) {
        auto term = [&](double x) {
            const double u = x - c.a;
            const double root = std::sqrt(std::max(0.0, c.R * c.R - u * u));
            const double g = x < 0 ? c.gA : c.gP;
            const double h = g - (c.b - root);
            const double m = root / c.R + (-u / c.R) * tanPhi / F;
            return (cohesion + gamma * h * tanPhi) / m;
        };
        const double next = (integrate(term, c.xA, 0) + integrate(term, 0, c.xP)) / disturbing;
        if (std::fabs(next - F) < 1e-12) return next;
        F = next;
    }
    return F;
}

// The figures of the circle the first tests use: centre (0, 5), toe -10,
// ground 0 behind the wall and -5 in front, c = 50 kPa, gamma = 20 kN/m3.
//   R = 15; the arc meets level 0 at u = -sqrt(225 - 25) = -14.142 and
//   level -5 at u = sqrt(225 - 100) = 11.180; theta = 2.0720 rad.
//   M = [ -(0-5) u^2/2 + (225-u^2)^1.5/3 ] from -14.142 to 0
//     + [ -(-5-5) u^2/2 + (225-u^2)^1.5/3 ] from 0 to 11.180 = 416.667 m3/m
//   F = 50 x 225 x 2.0720 / (20 x 416.667) = 23310 / 8333.3 = 2.7972
TEST_F(SlipStage, UndrainedSoilGivesTheClosedFormByBothMethods) {
    const Circle c = MakeCircle(0, 5, -10, 0, -5);
    EXPECT_NEAR(MassMoment(c), 416.6667, 0.0001);
    const double exact = SwedishExact(c, 20, 50, 0);
    EXPECT_NEAR(exact, 2.7972, 0.0001);

    SlipInput.Method = 0;
    const Single swedish = Evaluate(0, 5);
    const double weight = Slips[1].Weight;
    SlipInput.Method = 1;
    const Single bishop = Evaluate(0, 5);
    // 51 slices: the chords and mid-width columns are within 0.2 % of the arc.
    EXPECT_NEAR(swedish, exact, 0.002 * exact);
    // With phi = 0 both methods divide c b / cos(alpha) = c l by the same sum.
    EXPECT_NEAR(bishop, swedish, 1e-4);
    // The slipped weight: gamma x area between the ground and the arc,
    //   area = integral of (g - b + sqrt(R^2 - u^2)) du on each side.
    const double area = [&] {
        auto side = [&](double g, double u0, double u1) {
            auto F = [&](double u) {
                return (g - c.b) * u + (u * std::sqrt(225 - u * u) + 225 * std::asin(u / 15)) / 2;
            };
            return F(u1) - F(u0);
        };
        return side(0, c.xA, 0) + side(-5, 0, c.xP);
    }();
    EXPECT_NEAR(weight, 20 * area, 0.003 * 20 * area);
    EXPECT_EQ(Slips[1].Radius, 15.0f);
}

// A water-filled tension crack of depth d = 2: the slices start where the arc
// meets level -2, and the water in the crack adds 10 x 2^2 / 2 x (5 - 0 + 4/3)
// = 126.67 kNm/m to the disturbing moment.
//   arc at level -2: u = -sqrt(225 - 49) = -13.266; theta = 1.9263 rad;
//   M = 404.0 m3/m; F = 50 x 225 x 1.9263 / (20 x 404.0 + 126.67) = 2.6407
TEST_F(SlipStage, TensionCrackStartsTheSlicesAtItsBottomAndAddsItsWater) {
    StageResults[1].CrackDepth = 2;
    SlipInput.ApplyTensionCrack = kTrue;
    const Circle c = MakeCircle(0, 5, -10, 0, -5, 2);
    const double crack = 10.0 * 4 / 2 * (5 + 4.0 / 3);
    const double exact = SwedishExact(c, 20, 50, 0, crack);
    EXPECT_NEAR(exact, 2.6407, 0.0001);
    for (Integer method : {0, 1}) {
        SlipInput.Method = method;
        const Single f = Evaluate(0, 5);
        EXPECT_NEAR(f, exact, 0.002 * exact) << "method " << method;
        EXPECT_NEAR(TensionCrackMoment, crack, 0.01);
        EXPECT_NEAR(Slips[1].ActiveExtent, 13.266, 0.002);
        EXPECT_NEAR(Slips[1].ActiveEndX, -14.142, 0.002);  // the arc still meets the ground there
        EXPECT_NEAR(Slices[1].X1, -13.266, 0.002);
        EXPECT_NEAR(Slips[1].ActiveEndLevel, 0, 1e-6);
    }
    // A crack of depth 0: no moment, the slices start at the ground.
    StageResults[1].CrackDepth = 0;
    Evaluate(0, 5);
    EXPECT_EQ(TensionCrackMoment, 0.0f);
    EXPECT_NEAR(Slices[1].X1, -14.142, 0.002);
}

// A line load of 100 kN/m, 4 m behind the wall, factored 1.5 (the first set
// of code factors): its moment about the centre is 1.5 x 100 x (0 + 4) = 600.
//   F = 50 x 225 x 2.0720 / (20 x 416.667 + 600) = 23310 / 8933.3 = 2.6094
// The load acts at the middle of its slice's base rather than at x = -4; the
// difference, at most half a slice (0.25 m here) x 150 kN/m = 37.5 kNm/m, is
// 0.4 % of the disturbing moment; the base's own angle differs little more
// from the radius' direction at the load. Allowed: 0.6 %.
TEST_F(SlipStage, LineLoadAddsItsFactoredMoment) {
    AddLoad(2, 100, 4);
    SlipInput.LoadFactor = 1.5f;
    const Circle c = MakeCircle(0, 5, -10, 0, -5);
    const double exact = SwedishExact(c, 20, 50, 0, 1.5 * 100 * 4);
    EXPECT_NEAR(exact, 2.6094, 0.0001);
    for (Integer method : {0, 1}) {
        SlipInput.Method = method;
        EXPECT_NEAR(Evaluate(0, 5), exact, 0.006 * exact) << "method " << method;
        double applied = 0;
        for (int i = 1; i <= SliceCount; ++i) applied += Slices[i].AppliedLoad;
        EXPECT_FLOAT_EQ(applied, 150.0f);
    }
}

// c' = 10 kPa, phi' = 30 degrees, dry: the Swedish method against its closed
// form, Bishop's against the continuous integral iterated; Bishop's factor
// lies above the Swedish one, as it should for a deep circle in c'-phi' soil.
TEST_F(SlipStage, DrainedSoilByBothMethodsAgainstTheContinuousIntegrals) {
    Soil(1, 0, 20, 10, 30);
    struct Case {
        double a, b;
    };
    for (const Case k : {Case{0, 5}, Case{-3, 8}, Case{2, 2}}) {
        const Circle c = MakeCircle(k.a, k.b, -10, 0, -5);
        const double swedish = SwedishExact(c, 20, 10, 30);
        const double bishop = BishopExact(c, 20, 10, 30);
        SlipInput.Method = 0;
        EXPECT_NEAR(Evaluate(static_cast<Single>(k.a), static_cast<Single>(k.b)), swedish, 0.003 * swedish)
            << k.a << ", " << k.b;
        SlipInput.Method = 1;
        // Bishop's iteration stops within 0.01 of its fixed point.
        EXPECT_NEAR(Evaluate(static_cast<Single>(k.a), static_cast<Single>(k.b)), bishop, 0.003 * bishop + 0.01)
            << k.a << ", " << k.b;
        EXPECT_GT(bishop, swedish);
    }
    // For the centre (0, 5) worked out: N = integral h cos(alpha) R du = 1914.49,
    //   F = (10 x 225 x 2.0720 + tan 30 x 20 x 1914.49) / (20 x 416.667) = 3.2122.
    EXPECT_NEAR(NormalIntegral(MakeCircle(0, 5, -10, 0, -5)), 1914.49, 0.01);
    EXPECT_NEAR(SwedishExact(MakeCircle(0, 5, -10, 0, -5), 20, 10, 30), 3.2122, 0.0001);
}

// Partial factors: with every strength divided by the same factor and no
// load, the Swedish factor of safety is divided by it exactly.
TEST_F(SlipStage, FactorsOnStrengthDivideTheSwedishFactor) {
    SlipInput.Method = 0;
    struct Case {
        Single cohesion, phi, tanPhiFactor, cohesionFactor, divisor;
    };
    const Case cases[] = {
        {50, 0, 1.25f, 1.4f, 1.4f},   // the second set of code factors on clay: c / 1.4
        {10, 30, 1.25f, 1.25f, 1.25f},  // custom factors, both 1.25
        {0, 35, 2.0f, 1.0f, 2.0f},     // sand: tan(phi) / 2
    };
    for (const Case& k : cases) {
        Soil(1, 0, 20, k.cohesion, k.phi);
        SlipInput.TanPhiFactor = SlipInput.CohesionFactor = 1;
        const Single plain = Evaluate(0, 5);
        SlipInput.TanPhiFactor = k.tanPhiFactor;
        SlipInput.CohesionFactor = k.cohesionFactor;
        const Single factored = Evaluate(0, 5);
        EXPECT_NEAR(factored, plain / k.divisor, 2e-6 * plain) << k.cohesion << " " << k.phi;
    }
}

// Cohesion growing with depth: c = 20 + 3 (0 - y). Along the arc y = b + R sin(t),
// so integral c dl = R [(20 + 3 (0 - b)) dt - 3 R sin(t) dt]
//   = R (20 - 15) theta + 3 R^2 (cos tP - cos tA).
// Both methods keep the increase; with phi = 0 they agree.
TEST_F(SlipStage, CohesionIncreasingWithDepthInBothMethods) {
    Soil(1, 0, 20, 20, 0);
    Soils[1].ActiveCohesionIncrease = Soils[1].PassiveCohesionIncrease = 3;
    const Circle c = MakeCircle(0, 5, -10, 0, -5);
    const double resisting =
        c.R * ((20 - 3 * 5) * (c.thetaP - c.thetaA) + 3 * c.R * (std::cos(c.thetaP) - std::cos(c.thetaA)));
    const double exact = resisting * c.R / (20 * MassMoment(c));
    SlipInput.Method = 0;
    const Single swedish = Evaluate(0, 5);
    SlipInput.Method = 1;
    const Single bishop = Evaluate(0, 5);
    EXPECT_NEAR(swedish, exact, 0.002 * exact);
    EXPECT_NEAR(bishop, swedish, 1e-4);
}

// Slices of a circle centred at (-1, 5) through a toe at -2 with the ground
// at 0 on both sides: R^2 = 1 + 49 = 50, the arc meets the ground at
// -1 -/+ sqrt(50 - 25) = -6 and 4. Ten slices: w = 10 / 10 = 1.
TEST_F(SlipStage, SlicesAtTheRegularSpacing) {
    Ground(0, 0);
    Stage().ToeLevel = -2;
    SlipInput.MinSlices = 10;
    Evaluate(-1, 5);
    ASSERT_EQ(ActiveSliceCount, 6);
    ASSERT_EQ(PassiveSliceCount, 4);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_NEAR(Slices[i].X1, -7 + i, 1e-5) << i;
        EXPECT_NEAR(Slices[i].Width, 1, 1e-5) << i;
    }
    // An extent of 6.5 behind and 3.5 in front (centre at -1.5): seven active
    // slices, the last 0.5 m wide at the wall, and four passive ones, the last 0.5 m.
    //   half chord 5 at level 0, so R^2 = 25 + 25 = 50, and through the toe
    //   1.5^2 + (5 - toe)^2 = 50: the toe at 5 - sqrt(47.75) = -1.9101
    Stage().ToeLevel = static_cast<Single>(5 - std::sqrt(50 - 2.25));
    Evaluate(-1.5f, 5);
    ASSERT_EQ(ActiveSliceCount, 7);
    ASSERT_EQ(PassiveSliceCount, 4);
    const float active[] = {-6.5f, -5.5f, -4.5f, -3.5f, -2.5f, -1.5f, -0.5f, 0};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_NEAR(Slices[i].X1, active[i - 1], 2e-4) << i;
        EXPECT_NEAR(Slices[i].X2, active[i], 2e-4) << i;
    }
    const float passive[] = {0, 1, 2, 3, 3.5f};
    for (int i = 8; i <= 11; ++i) {
        EXPECT_NEAR(Slices[i].X1, passive[i - 8], 2e-4) << i;
        EXPECT_NEAR(Slices[i].X2, passive[i - 7], 2e-4) << i;
    }
}

// A second stratum whose top the arc crosses 5 mm right of the regular
// boundary at -3: the regular boundary goes and the cut stays. In front of the
// wall the same level is crossed 5 mm left of the boundary at 1, so there the
// cut goes (of two boundaries closer than 1 cm the left one is removed).
//   arc at x = -2.995: y = 5 - sqrt(50 - 1.995^2) = -1.78380
//   passive crossing: -1 + 1.995 = 0.995
TEST_F(SlipStage, CloseBoundariesMerge) {
    Ground(0, 0);
    Stage().ToeLevel = -2;
    SlipInput.MinSlices = 10;
    const Single level = static_cast<Single>(5 - std::sqrt(50 - 1.995 * 1.995));
    ProjectHeader.SoilCount = 2;
    Soil(2, level, 20, 50, 0);
    Evaluate(-1, 5);
    std::vector<float> xs;
    for (int i = 1; i <= SliceCount; ++i) xs.push_back(Slices[i].X1);
    ASSERT_EQ(ActiveSliceCount, 6);
    ASSERT_EQ(PassiveSliceCount, 4);
    EXPECT_NEAR(Slices[3].X2, -2.995, 1e-4);
    EXPECT_NEAR(Slices[4].X1, -2.995, 1e-4);
    EXPECT_NEAR(Slices[ActiveSliceCount + 1].X2, 1, 1e-5);  // the cut at 0.995 went
    EXPECT_NEAR(Slices[SliceCount].X2, 4, 1e-4);  // the passive end stays last
    // The base of the slice below the cut is in stratum 2, above it in stratum 1.
    EXPECT_EQ(Slices[3].Soil, 1);
    EXPECT_EQ(Slices[4].Soil, 2);
}

TEST_F(SlipStage, LayerListsWithFillWaterAndTheTerminator) {
    ProjectHeader.SoilCount = 3;
    Soil(1, 0, 18, 0, 30);
    Soil(2, -3, 19, 0, 32);
    Soil(3, -8, 20, 40, 0);
    StageRecord& s = Stage();
    s.ActiveGroundLevel = -1;  // natural ground, in stratum 1
    s.ActiveFillLevel = s.ActiveSurfaceLevel = 1;
    s.ActiveWaterLevel = -5;
    s.PassiveGroundLevel = s.PassiveSurfaceLevel = -5;
    s.PassiveWaterLevel = -4;  // above the passive ground: no entry
    BuildLayerBoundaries();
    struct E {
        Single level;
        Integer soil;
    };
    const E active[] = {{1, 26}, {-1, 1}, {-3, 2}, {-5, 2}, {-8, 3}, {kLayerListEnd, 26}};
    ASSERT_EQ(ActiveBoundaryCount, 6);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(ActiveBoundaries[k].Level, active[k - 1].level) << k;
        EXPECT_EQ(ActiveBoundaries[k].Soil, active[k - 1].soil) << k;
    }
    const E passive[] = {{-5, 2}, {-8, 3}, {kLayerListEnd, 26}};
    ASSERT_EQ(PassiveBoundaryCount, 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(PassiveBoundaries[k].Level, passive[k - 1].level) << k;
        EXPECT_EQ(PassiveBoundaries[k].Soil, passive[k - 1].soil) << k;
    }
    // A stratum top exactly at the active surface adds no cut: the list
    // starts there and cuts lie strictly below the surface.
    Ground(-3, -5);
    Stage().ActiveFillLevel = kNoFill;
    BuildLayerBoundaries();
    EXPECT_EQ(ActiveBoundaries[1].Level, -3.0f);
    EXPECT_EQ(ActiveBoundaries[1].Soil, 2);
    EXPECT_EQ(ActiveBoundaries[2].Level, -5.0f);  // the water
}

// Water: free water above a level ground presses on every slice top. A base
// in clay of 15 kPa growing 2 kPa per metre has pore pressure at every depth:
// the wall analysis takes the soil in effective stress (15 < 20 at its top),
// and the slip decides as it does, although the cohesion passes 20 from
// 2.5 m down.
TEST_F(SlipStage, WaterOnTheSlicesAndUnderTheirBases) {
    Soil(1, 0, 20, 15, 0);
    Soils[1].ActiveCohesionIncrease = 2;
    Stage().ActiveWaterLevel = 1;  // 1 m of free water behind the wall
    Stage().PassiveWaterLevel = -5;
    FactorSoils();
    Evaluate(0, 5);
    int deep = 0;
    for (int i = 1; i <= ActiveSliceCount; ++i) {
        const SliceRecord& s = Slices[i];
        EXPECT_NEAR(s.WaterTop, 10, 1e-4) << i;
        if (15 + 2 * (0 - s.BaseLevel) >= 20) ++deep;
        EXPECT_NEAR(s.WaterBase, 10 * (1 - s.BaseLevel), 1e-3) << i;
        EXPECT_NEAR(s.Weight, 20 * (0 - s.BaseLevel) * s.Width, 1e-3 * s.Weight + 1e-4) << i;
    }
    EXPECT_GT(deep, 0);
    for (int i = ActiveSliceCount + 1; i <= SliceCount; ++i) EXPECT_EQ(Slices[i].WaterTop, 0.0f) << i;
}

// Pore pressure under the slices is taken exactly where the wall analysis
// takes the soil in effective stress: a cohesion of 20 kN/m2 or more is
// undrained only while "effective stress in all soils" is off, judged on
// the cohesion as entered (not on the wall analysis' factored value), alike
// on both sides of the wall.
//
// The circle centred (0, 5) through the toe (-10), ground 0 behind the wall
// and -5 in front, one soil of gamma 20 and phi' 20, water at -7 on both
// sides. By the Swedish method without slices (R times every force):
//   F = (c R^2 theta + tan(phi) (gamma N - gamma_w P)) / (gamma M)
// with M = 416.667, N = 1914.49, theta = 2.0720 as in the tests above, and
// P = R x integral of u ds over the arc below the water:
//   u = gamma_w (hw - y), y = b - sqrt(R^2 - s^2), ds = R / sqrt(R^2 - s^2) ds
//   integral = R [(hw - b) asin(s / R) + s] from -9 to 9 (the arc meets -7
//   where s^2 = 225 - 12^2 = 81)
//   = 15 (-12 x 2 asin(0.6) + 18) = 15 x 2.555973 = 38.3396 per unit gamma_w
//   P = 15 x 38.3397 = 575.094, so gamma_w P = 5750.94.
// For c = 20: drained F = (9324.0 + 0.36397 (38289.8 - 5750.94)) / 8333.33
//   = 2.5401; undrained (no pore pressure) F = (9324.0 + 0.36397 x 38289.8)
//   / 8333.33 = 2.7912. Under the water every slice keeps N' > 0
//   (cos^2(alpha) >= 0.64 > gamma_w / gamma), so no normal force is cut to 0.
TEST_F(SlipStage, PorePressureWhereTheWallAnalysisTakesEffectiveStress) {
    const Circle c = MakeCircle(0, 5, -10, 0, -5);
    const double pore = 10 * c.R * c.R * ((-7 - 5) * 2 * std::asin(0.6) + 18);
    EXPECT_NEAR(pore, 5750.94, 0.01);
    auto swedish = [&](double cohesion, bool drained) {
        const double tanPhi = std::tan(20 * kPi / 180);
        return (cohesion * c.R * c.R * (c.thetaP - c.thetaA) + tanPhi * (20 * NormalIntegral(c) - (drained ? pore : 0))) /
               (20 * MassMoment(c));
    };
    EXPECT_NEAR(swedish(20, true), 2.5401, 0.0001);
    EXPECT_NEAR(swedish(20, false), 2.7912, 0.0001);
    struct Case {
        const char* what;
        Single cohesion;
        bool effectiveOnly;
        Single tanPhi, drainedC, undrainedC;  // the wall analysis' partial factors
        bool drained;
    };
    const Case cases[] = {
        {"c' 20, total stress rule", 20, false, 1, 1, 1, false},
        {"c' 20, effective stress in all soils", 20, true, 1, 1, 1, true},
        {"c' 19.99, total stress rule", 19.99f, false, 1, 1, 1, true},
        {"c' 22, factors 1 (code 2)", 22, false, 1, 1, 1, false},
        // The code 8 preset: 22 / 1.25 = 17.6 is below 20, but the rule
        // reads the cohesion as entered, on both sides.
        {"c' 22, factors 1.25 / 1.25 / 1.4 (code 8)", 22, false, 1.25f, 1.25f, 1.4f, false},
        {"c' 50, effective stress in all soils", 50, true, 1, 1, 1, true},
    };
    SlipInput.Method = 0;
    Stage().ActiveWaterLevel = Stage().PassiveWaterLevel = -7;
    for (const Case& k : cases) {
        Soil(1, 0, 20, k.cohesion, 20);
        AnalysisOptions.EffectiveStressOnly = k.effectiveOnly ? kTrue : kFalse;
        AnalysisOptions.FactorTanPhi = k.tanPhi;
        AnalysisOptions.FactorDrainedCohesion = k.drainedC;
        AnalysisOptions.FactorUndrainedCohesion = k.undrainedC;
        FactorSoils();  // the wall analysis' decision, on the project soils
        const Single f = Evaluate(0, 5);
        const double expected = swedish(k.cohesion, k.drained);
        EXPECT_NEAR(f, expected, 0.003 * expected) << k.what;
        int wet[2] = {0, 0};
        for (int i = 1; i <= SliceCount; ++i) {
            const SliceRecord& s = Slices[i];
            const double u = s.BaseLevel < -7 && k.drained ? 10 * (-7 - s.BaseLevel) : 0;
            EXPECT_NEAR(s.WaterBase, u, 1e-3) << k.what << ", slice " << i;
            if (s.BaseLevel < -7) ++wet[i <= ActiveSliceCount ? 0 : 1];
        }
        // Bases under the water on both sides of the wall.
        EXPECT_GT(wet[0], 0) << k.what;
        EXPECT_GT(wet[1], 0) << k.what;
    }
}

// Free water standing on the retained ground: the slices carry it, and the
// water beyond the active end of the arc pushes it towards the wall,
// gamma_w h^2 / 2 at h / 3 above the ground there, a disturbing moment
//   gamma_w h^2 / 2 (Yc - water + 2 h / 3).
// Circle (0, 5), toe -10, ground 0 and -5, clay c = 50, phi = 0, gamma 20,
// so that F = c R^2 theta / (gamma M + water moments) by both methods, with
//   c R^2 theta = 50 x 225 x 2.0720 = 23310, gamma M = 20 x 416.667 = 8333.3.
// Water 3 m deep behind the wall (level 3):
//   on the slices: gamma_w 3 x integral of -s ds from -14.142 to 0
//     = 30 x 200 / 2 = 3000 kNm/m
//   at the active end: 10 x 9 / 2 x (5 - 3 + 2) = 45 x 4 = 180 kNm/m
//   F = 23310 / (8333.3 + 3000 + 180) = 2.0246 (2.0568 without the thrust).
// With 2 m of water over the passive ground as well (level -3), by Bishop's
// method: the water on the passive slices, 20 x integral of -s ds from 0 to
// 11.180 = -1250, and the submerged pile 10 x 4 / 2 x (5 + 3 + 4 / 3) = 186.67
// resist: F = 23310 / (8333.3 + 3000 + 180 - 1250 - 186.67) = 2.3133.
// Water at or below the retained ground gives no thrust.
TEST_F(SlipStage, ThrustOfFreeWaterOnTheRetainedSide) {
    Soil(1, 0, 20, 50, 0);
    const Circle c = MakeCircle(0, 5, -10, 0, -5);
    const double resisting = 50 * c.R * c.R * (c.thetaP - c.thetaA);
    const double mass = 20 * MassMoment(c);
    const double activeOnSlices = 10 * 3 * (c.xA * c.xA) / 2;
    const double passiveOnSlices = -10 * 2 * (c.xP * c.xP) / 2;
    EXPECT_NEAR(activeOnSlices, 3000, 0.01);
    EXPECT_NEAR(passiveOnSlices, -1250, 0.01);
    struct Case {
        Single activeWater, passiveWater;
        Integer method;
        double retained, submerged;  // the two thrust moments, kNm/m
    };
    const Case cases[] = {
        {3, -7, 0, 180, 0},
        {3, -7, 1, 180, 0},
        {3, -3, 1, 180, 186.667},
        {0, -7, 0, 0, 0},   // water at the retained ground
        {-2, -7, 1, 0, 0},  // below it
    };
    for (const Case& k : cases) {
        Stage().ActiveWaterLevel = k.activeWater;
        Stage().PassiveWaterLevel = k.passiveWater;
        SlipInput.Method = k.method;
        const Single f = Evaluate(0, 5);
        EXPECT_NEAR(RetainedWaterMoment, k.retained, 1e-3) << k.activeWater;
        EXPECT_NEAR(SubmergedPileMoment, k.submerged, 1e-3) << k.passiveWater;
        const double onSlices = (k.activeWater > 0 ? 10 * k.activeWater * (c.xA * c.xA) / 2 : 0) +
                                (k.passiveWater > -5 ? -10 * (k.passiveWater + 5) * (c.xP * c.xP) / 2 : 0);
        const double expected = resisting / (mass + onSlices + k.retained - k.submerged);
        EXPECT_NEAR(f, expected, 0.002 * expected) << k.activeWater << " " << k.passiveWater << " " << k.method;
    }
    EXPECT_NEAR(resisting / (mass + 3000 + 180), 2.0246, 0.0001);
    EXPECT_NEAR(resisting / (mass + 3000 + 180 - 1250 - 186.667), 2.3133, 0.0001);
}

// ---------------------------------------------------------------------------
// Free water, a water-filled crack and sloping ground, worked by an
// independent slice sum: 4000 slices each side of the wall, each weighed at
// its middle, with the water's thrust on the two ends of the slipped body
// integrated over the pressure on each end face (Simpson's rule, exact for
// these polynomials). One drained soil (the same unit weight above and below
// the water unless a saturated one is given), centre (a, b), toe -10, ground
// 0 behind the wall and -5 in front of it unless given, each a plane at its
// slope (positive: rising away from the wall behind it, falling away in
// front of it).
//   Active end: where the arc meets the ground lowered by the crack depth d;
//   the crack face runs from the ground there, E, down d, and the water in it
//   is continuous with the free water over E: pressure gw (top - y) from E - d
//   up to top = max(water, E) (a crack is always full), a disturbing moment
//   integral of p(y) (b - y) dy.
//   Passive end: where the arc meets the passive ground; free water over the
//   ground there, G, presses back towards the wall: a resisting moment
//   integral of gw (water - y) (b - y) dy from G up to the water.
//   Per slice: W = gamma (ground - arc) dx + gw (water - ground)+ dx, gamma
//   bulk above the water table and saturated below it, wherever it lies; base
//   pore pressure u = gw (water - arc)+; disturbing moment W (a - x).
//   Swedish: F = sum(c l + (W cos - u dx / cos)+ tan phi) R / (sum W (a - x) + MA - MP).
//   Bishop: F = sum((c dx + (W - u dx)+ tan phi) / (cos + sin tan phi / F)) R
//     / (sum W (a - x) + MA - MP), iterated to 1e-12.
// With a buoyant unit weight (gamma - gw), no water and no thrusts the same
// sums give the submerged ground's factor: under one water table over both
// grounds the water's pressures on the body's whole boundary add up to its
// buoyancy, so the two agree, and they do only when the crack's water counts
// its full head.
struct WetGround {
    double a, b;
    double cohesion, phiDeg, gamma;
    double activeWater, passiveWater;
    double crack;
    double activeSlopeDeg, passiveSlopeDeg;
    bool bishop;
    bool submergedOnly = false;  // gamma is buoyant, no water anywhere
    double gammaSat = 0;         // unit weight below the water table (0: gamma)
    double toe = -10;
    double passiveGround = -5;
};

struct WetResult {
    double fos, activeFace, passiveFace;
};

WetResult SliceSum(const WetGround& g) {
    const double gw = 10, toe = g.toe, gA = 0, gP = g.passiveGround;
    const double gBulk = g.gamma, gSat = g.gammaSat > 0 ? g.gammaSat : g.gamma;
    const double R = std::hypot(g.a, g.b - toe);
    const double ta = std::tan(g.activeSlopeDeg * kPi / 180), tb = std::tan(g.passiveSlopeDeg * kPi / 180);
    auto groundA = [&](double x) { return gA - x * ta; };
    auto groundP = [&](double x) { return gP - x * tb; };
    auto arc = [&](double x) { return g.b - std::sqrt(std::max(0.0, R * R - (x - g.a) * (x - g.a))); };
    // Bisection for the place where f changes sign between x0 and x1.
    auto solve = [](const std::function<double(double)>& f, double x0, double x1) {
        for (int i = 0; i < 200; ++i) {
            const double m = (x0 + x1) / 2;
            if ((f(m) > 0) == (f(x0) > 0)) x0 = m; else x1 = m;
        }
        return (x0 + x1) / 2;
    };
    // The arc's upper active branch meets the lowered ground (above the centre's level it would not).
    const double xA = solve([&](double x) { return (groundA(x) - g.crack) - arc(x); }, g.a - R, std::min(0.0, g.a));
    const double xP = solve([&](double x) { return groundP(x) - arc(x); }, std::max(0.0, g.a), g.a + R);
    const double wA = g.submergedOnly ? -1000 : g.activeWater, wP = g.submergedOnly ? -1000 : g.passiveWater;
    auto simpson = [](const std::function<double(double)>& f, double y0, double y1) {
        if (!(y1 > y0)) return 0.0;
        const int n = 200;
        const double h = (y1 - y0) / n;
        double s = f(y0) + f(y1);
        for (int i = 1; i < n; ++i) s += f(y0 + i * h) * (i % 2 ? 4 : 2);
        return s * h / 3;
    };
    WetResult out{};
    const double E = groundA(xA);
    if (!g.submergedOnly) {
        const double top = std::max(wA, E);
        const double bottom = g.crack > 0 ? E - g.crack : E;
        out.activeFace = simpson([&](double y) { return gw * (top - y) * (g.b - y); }, bottom, top);
        const double G = groundP(xP);
        out.passiveFace = simpson([&](double y) { return gw * (wP - y) * (g.b - y); }, G, wP);
    }
    const double tanPhi = std::tan(g.phiDeg * kPi / 180);
    struct Piece { double x, dx, w, u; };
    std::vector<Piece> pieces;
    const int n = 4000;
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? xA : 0, x1 = side == 0 ? 0 : xP;
        const double dx = (x1 - x0) / n;
        for (int i = 0; i < n; ++i) {
            const double x = x0 + (i + 0.5) * dx;
            const double ground = side == 0 ? groundA(x) : groundP(x);
            const double water = side == 0 ? wA : wP;
            const double y = arc(x);
            // Bulk above the water table, saturated below it.
            const double dry = std::max(0.0, ground - std::max(water, y));
            const double wet = std::max(0.0, std::min(ground, water) - y);
            const double w = (gBulk * dry + gSat * wet) * dx + gw * std::max(0.0, water - ground) * dx;
            pieces.push_back({x, dx, w, gw * std::max(0.0, water - y)});
        }
    }
    double driving = out.activeFace - out.passiveFace;
    for (const Piece& p : pieces) driving += p.w * (g.a - p.x);
    auto resisting = [&](double F) {
        double sum = 0;
        for (const Piece& p : pieces) {
            const double sinA = (g.a - p.x) / R, cosA = std::sqrt(1 - sinA * sinA);
            if (g.bishop) {
                const double normal = std::max(0.0, p.w - p.u * p.dx);
                sum += (g.cohesion * p.dx + normal * tanPhi) / (cosA + sinA * tanPhi / F);
            } else {
                const double normal = std::max(0.0, p.w * cosA - p.u * p.dx / cosA);
                sum += g.cohesion * p.dx / cosA + normal * tanPhi;
            }
        }
        return sum * R;
    };
    double F = 10;
    for (int it = 0; it < 500; ++it) {
        const double next = resisting(F) / driving;
        if (std::fabs(next - F) < 1e-12 || !g.bishop) { F = next; break; }
        F = next;
    }
    out.fos = F;
    return out;
}

// Cases:
//   sand c' 0, phi' 30, gamma 20, centre (-1, 4), Bishop: water +2 over both
//     grounds and a crack 2 m deep: F = 3.3759 (the crack's water without the
//     free water's head over it, 10 x 4 / 2 at two thirds of the crack
//     instead of its 306.7 kNm/m, gave 3.58); the same ground falling away
//     at 10 degrees in front without a crack: F = 2.7050, with the passive
//     end's water 8.47 m deep, 2,744 kNm/m (taken at the wall, 7 m deep,
//     1,633 kNm/m, it gave 2.12); both with a crack; and a sand with c' 5;
//   clay c' 10, phi' 25, gamma 19: water +1.5 over both grounds, crack 2.5 m;
//   the same clay with the water +1.5 behind the wall only (passive water
//     below the dredge), by the Swedish method;
//   ground rising at 10 degrees behind the wall, crack 2 m, no free water:
//     the crack's thrust acts two thirds down the crack where the arc meets
//     the ground (above the ground at the wall);
//   ground falling away at 10 degrees in front, the water at -5.5 (under the
//     dredge at the wall, over the ground where the arc meets it), Swedish.
// Where one water table stands over both grounds, the buoyant ground gives
// the same factor (0.1 %).
TEST_F(SlipStage, FreeWaterCracksAndSlopesAgainstAnIndependentSliceSum) {
    struct Case {
        const char* what;
        WetGround g;
        bool oneTable;
    };
    const Case cases[] = {
        {"sand, water +2, crack 2, Bishop", {-1, 4, 0, 30, 20, 2, 2, 2, 0, 0, true}, true},
        {"sand, water +2, falling away 10, Bishop", {-1, 4, 0, 30, 20, 2, 2, 0, 0, 10, true}, true},
        {"sand, water +2, crack 2, falling away 10, Bishop", {-1, 4, 0, 30, 20, 2, 2, 2, 0, 10, true}, true},
        {"c' 5 sand, water +2, no crack, falling away 10, Bishop", {0, 3, 5, 30, 20, 2, 2, 0, 0, 10, true}, true},
        {"clay, water +1.5, crack 2.5, Bishop", {1, 5, 10, 25, 19, 1.5, 1.5, 2.5, 0, 0, true}, true},
        {"clay, water +1.5 behind, crack 2.5, Swedish", {1, 5, 10, 25, 19, 1.5, -7, 2.5, 0, 0, false}, false},
        {"sand, rising 10 behind, crack 2, Bishop", {-1, 6, 5, 30, 20, -20, -20, 2, 10, 0, true}, false},
        {"sand, falling away 10, water -5.5, Swedish", {0, 3, 5, 30, 20, -5.5, -5.5, 0, 0, 10, false}, false},
    };
    for (const Case& k : cases) {
        const WetGround& g = k.g;
        Soil(1, 0, static_cast<Single>(g.gamma), static_cast<Single>(g.cohesion), static_cast<Single>(g.phiDeg));
        Stage().ActiveWaterLevel = static_cast<Single>(g.activeWater);
        Stage().PassiveWaterLevel = static_cast<Single>(g.passiveWater);
        Stage().ActiveSurfaceSlope = static_cast<Single>(g.activeSlopeDeg);
        Stage().PassiveSurfaceSlope = static_cast<Single>(g.passiveSlopeDeg);
        StageResults[1].CrackDepth = static_cast<Single>(g.crack);
        SlipInput.ApplyTensionCrack = g.crack > 0 ? kTrue : kFalse;
        SlipInput.Method = g.bishop ? 1 : 0;
        SlipInput.MinSlices = 50;
        const WetResult hand = SliceSum(g);
        const Single f = Evaluate(static_cast<Single>(g.a), static_cast<Single>(g.b));
        EXPECT_NEAR(f, hand.fos, 0.003 * hand.fos) << k.what;
        // The crack and the free water over it are one face; the passive
        // end's water is taken where the arc meets the ground (found on
        // sloping ground in steps of 1 cm: up to 0.0018 m of 1.4 m of water).
        EXPECT_NEAR(TensionCrackMoment + RetainedWaterMoment, hand.activeFace, 2e-4 * hand.activeFace + 0.01)
            << k.what;
        EXPECT_NEAR(SubmergedPileMoment, hand.passiveFace, 5e-3 * hand.passiveFace + 0.01) << k.what;
        if (k.oneTable) {
            WetGround buoyant = g;
            buoyant.gamma = g.gamma - 10;
            buoyant.submergedOnly = true;
            EXPECT_NEAR(SliceSum(buoyant).fos, hand.fos, 0.001 * hand.fos) << k.what;
        }
    }
}

// Ground rising out of standing water: one sand, bulk 17 and saturated 21
// kN/m3, c' 0, phi' 30, the retained ground rising from 0 at the wall at 10
// degrees, dug to -4 in front with the water there at -6, the toe at -9,
// centre (-1, 6). With the water at +0.5 the ground stands under it next to
// the wall and rises out of it 0.5 / tan 10 = 2.84 m back; every slice is
// weighed bulk above the water table and saturated below it, where the
// table lies above the ground at the wall as where it lies below. The
// independent slice sums:
//   Bishop +0.50: 1.6736   Swedish +0.50: 1.1425   Swedish +0.01: 1.2148
//   Bishop -0.01: 1.7445   Swedish -0.01: 1.2180
// (weighing in bulk down to the base all ground that rises above water
// standing over the wall gave 1.7752, 1.1576 and 1.1276 for the first three,
// and a jump of 7 % as the water passed the ground at the wall).
// A slice near the active end, from -14.666 to -14.158 (0.508 m), ground
// 2.541 and base -0.769:
//   (17 x (2.541 - 0.5) + 21 x (0.5 + 0.769)) x 0.508 = 31.16 kN/m,
// not 17 x 3.310 x 0.508 = 28.58 kN/m.
TEST_F(SlipStage, GroundRisingOutOfStandingWaterIsSaturatedBelowIt) {
    Soil(1, 0, 17, 0, 30);
    Soils[1].SaturatedDensity = FactoredSoils[1].SaturatedDensity = 21;
    Ground(0, -4);
    Stage().ToeLevel = -9;
    LowestToeLevel = -9;
    Stage().ActiveSurfaceSlope = 10;
    Stage().PassiveWaterLevel = -6;
    SlipInput.MinSlices = 50;
    auto ground = [](double water, bool bishop) {
        WetGround g{-1, 6, 0, 30, 17, water, -6, 0, 10, 0, bishop};
        g.gammaSat = 21;
        g.toe = -9;
        g.passiveGround = -4;
        return g;
    };
    struct Case {
        double water;
        bool bishop;
        double independent;  // the slice sum worked apart from this test
    } cases[] = {
        {0.5, true, 1.6736}, {0.5, false, 1.1425}, {0.01, false, 1.2148}, {-0.01, true, 1.7445}, {-0.01, false, 1.2180},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "water " << k.water << (k.bishop ? " Bishop" : " Swedish"));
        const WetResult hand = SliceSum(ground(k.water, k.bishop));
        EXPECT_NEAR(hand.fos, k.independent, 0.001 * k.independent);
        Stage().ActiveWaterLevel = static_cast<Single>(k.water);
        SlipInput.Method = k.bishop ? 1 : 0;
        const Single f = Evaluate(-1, 6);
        EXPECT_NEAR(f, hand.fos, 0.003 * hand.fos);
    }

    // The water passing the ground at the wall moves the factor by about
    // what it moves the independent sum.
    for (Integer method : {Integer(0), Integer(1)}) {
        SlipInput.Method = method;
        Stage().ActiveWaterLevel = 0.01f;
        const Single above = Evaluate(-1, 6);
        Stage().ActiveWaterLevel = -0.01f;
        const Single below = Evaluate(-1, 6);
        const double handAbove = SliceSum(ground(0.01, method == 1)).fos;
        const double handBelow = SliceSum(ground(-0.01, method == 1)).fos;
        EXPECT_NEAR(above - below, handAbove - handBelow, 0.002 * handBelow) << method;
    }

    // One slice by hand: at 51 slices, the one over x = -14.4, its ground
    // and base from the plane and the circle, R^2 = 1 + 15^2 = 226. (The
    // arc leaves the water table at x = -1 - sqrt(226 - 5.5^2) = -14.99,
    // where the slices are cut.)
    Stage().ActiveWaterLevel = 0.5f;
    SlipInput.Method = 1;
    SlipInput.MinSlices = 51;
    Evaluate(-1, 6);
    int at = 0;
    bool cut = false;
    for (int i = 1; i <= ActiveSliceCount; ++i) {
        cut = cut || std::fabs(Slices[i].X1 - (-1 - std::sqrt(226 - 5.5 * 5.5))) < 0.005;
        if (Slices[i].X1 < -14.4f && -14.4f <= Slices[i].X2) at = i;
    }
    EXPECT_TRUE(cut);
    ASSERT_GT(at, 0);
    const SliceRecord& s = Slices[at];
    const double groundMid = -(s.X1 + s.X2) / 2 * std::tan(10 * kPi / 180);
    auto arc = [](double x) { return 6 - std::sqrt(226 - (x + 1) * (x + 1)); };
    const double base = (arc(s.X1) + arc(s.X2)) / 2;
    EXPECT_NEAR(s.X1, -14.67, 0.01);
    EXPECT_NEAR(s.X2, -14.16, 0.01);
    EXPECT_NEAR(groundMid, 2.54, 0.01);
    EXPECT_NEAR(base, -0.77, 0.01);
    EXPECT_NEAR(s.Weight, (17 * (groundMid - 0.5) + 21 * (0.5 - base)) * (s.X2 - s.X1), 0.02);
    EXPECT_NEAR(s.Weight, 31.16, 0.01);
}

// A grid search under free water with a crack: clay c' 10, phi' 25, gamma 20,
// water +1.5 over both grounds, a crack 2.5 m deep, Bishop's method, centres
// from -3 to 3 and from 1 to 7 (49 circles, the grid kept as given). The
// critical factor is the least of the independent slice sums over the same
// centres (each one's crack face carrying the free water's head).
TEST_F(SlipStage, GridSearchUnderWaterWithACrackFindsTheLeastIndependentFactor) {
    Soil(1, 0, 20, 10, 25);
    Stage().ActiveWaterLevel = Stage().PassiveWaterLevel = 1.5f;
    StageResults[1].CrackDepth = 2.5f;
    SlipInput.ApplyTensionCrack = kTrue;
    SlipInput.Method = 1;
    SlipInput.MinSlices = 50;
    SlipInput.GridXMin = -3;
    SlipInput.GridXMax = 3;
    SlipInput.GridXStep = 1;
    SlipInput.GridYMin = 1;
    SlipInput.GridYMax = 7;
    SlipInput.GridYStep = 1;
    double least = 1e9;
    for (int x = -3; x <= 3; ++x)
        for (int y = 1; y <= 7; ++y)
            least = std::min(least, SliceSum({double(x), double(y), 10, 25, 20, 1.5, 1.5, 2.5, 0, 0, true}).fos);
    AnalyseSlipCircles();
    ASSERT_GE(CriticalSlip, 1);
    EXPECT_EQ(SlipCount, 49);
    EXPECT_NEAR(Slips[CriticalSlip].FOS, least, 0.003 * least);
}

// The loads of the slip stage on the active slices.
TEST_F(SlipStage, LoadsOnTheActiveSlices) {
    SlipInput.LoadFactor = 1.5f;
    AddLoad(1, 10, 3.2f);          // surcharge 10 kPa from 3.2 m
    AddLoad(3, 80, 6);             // point load 80 kN at 6 m: / (0 - (-10)) = 8 kN/m
    AddLoad(5, 60, 7, 2).Length = 4;  // patch 60 kN, 4 m long, centre at 8 m: 15 kN/m
    LoadRecord& later = AddLoad(2, 1000, 5);
    later.Stage = 2;               // a load of a later stage does not act
    AddLoad(6, 500, 1);            // passive surcharges do not act
    Evaluate(0, 5);
    for (int i = 1; i <= ActiveSliceCount; ++i) {
        const SliceRecord& s = Slices[i];
        double expected = s.X1 < -3.2f ? 1.5 * 10 * s.Width : 0;
        if (s.X1 < -6 && -6 <= s.X2) expected += 1.5 * 8;
        if (s.X1 < -8 && -8 <= s.X2) expected += 1.5 * 15;
        EXPECT_NEAR(s.AppliedLoad, expected, 1e-4) << i << " from " << s.X1;
    }
    for (int i = ActiveSliceCount + 1; i <= SliceCount; ++i) EXPECT_EQ(Slices[i].AppliedLoad, 0.0f);
}

// A strip load's Load is already per metre run of wall: 30 kN/m over a strip
// 4 m wide from 2 m acts as a line load of 30 kN/m at its centre, 4 m.
TEST_F(SlipStage, StripLoadActsAsItsLoadPerMetreAtItsCentre) {
    AddLoad(4, 30, 2, 4);
    const Single strip = Evaluate(0, 5);
    for (auto& l : Loads) l = LoadRecord{};
    LoadCount = 0;
    AddLoad(2, 30, 4);
    EXPECT_FLOAT_EQ(strip, Evaluate(0, 5));
    // 30 kN/m at 4 m: F = 50 x 225 x 2.0720 / (20 x 416.667 + 30 x 4) = 2.7575
    EXPECT_NEAR(strip, 2.7575, 0.004 * 2.7575);
}

// Moments on the wall: props in place at the slip stage (installed at it,
// not removed at it), horizontal loads and moments.
TEST_F(SlipStage, PropsHorizontalLoadsAndMoments) {
    ProjectHeader.PropCount = 3;
    ProjectHeader.StageCount = 3;
    Props[1].InstallStage = 1;
    Props[1].RemoveStage = kPropNotRemoved;
    Props[1].Level = -1;
    Props[2].InstallStage = 1;
    Props[2].RemoveStage = 1;  // removed at the slip stage
    Props[2].Level = -2;
    Props[3].InstallStage = 2;  // not yet in
    Props[3].RemoveStage = kPropNotRemoved;
    StageResults[1].PropForces[1] = 40;
    StageResults[1].PropForces[2] = 1000;
    StageResults[1].PropForces[3] = 1000;
    SlipInput.ApplyPropLoads = kTrue;
    SlipInput.LoadFactor = 1.5f;
    AddLoad(7, 10, 0).Level = -3;  // horizontal: + 1.5 x 10 x (5 - (-3)) = 120
    AddLoad(8, 20, 0);             // moment: - 1.5 x 20 = -30
    Evaluate(0, 5);
    // Prop 1: -40 x (5 - (-1)) = -240
    EXPECT_NEAR(PropLoadMoment, -240 + 120 - 30, 1e-3);
    SlipInput.ApplyPropLoads = kFalse;
    Evaluate(0, 5);
    EXPECT_NEAR(PropLoadMoment, 120 - 30, 1e-3);
}

// Free water 2 m above the passive ground, the centre 5 m above the water:
//   10 x 2^2 / 2 x (5 + 4/3) = 126.67 kNm/m, taken off the disturbing side by
// Bishop's method only.
TEST_F(SlipStage, SubmergedPassiveGround) {
    Stage().PassiveWaterLevel = -3;
    Evaluate(0, 2);
    EXPECT_NEAR(SubmergedPileMoment, 126.67, 0.01);
}

// Nothing disturbs once the props hold back more than the slices push: the
// factor is "no failure" (1000), never negative.
TEST_F(SlipStage, PropsOutweighingTheSlicesLeaveNothingDisturbing) {
    ProjectHeader.PropCount = 1;
    Props[1].InstallStage = 1;
    Props[1].RemoveStage = kPropNotRemoved;
    Props[1].Level = -1;
    SlipInput.ApplyPropLoads = kTrue;
    for (Integer method : {0, 1}) {
        SlipInput.Method = method;
        // The slices disturb with 20 x 416.667 / 15 = 555.6 kN/m; a prop force
        // of 50 kN/m, 6 m below the centre, takes 50 x 6 / 15 = 20 off: a factor.
        StageResults[1].PropForces[1] = 50;
        EXPECT_LT(Evaluate(0, 5), 100.0f);
        // 2000 x 6 / 15 = 800 > 555.6: nothing disturbs.
        StageResults[1].PropForces[1] = 2000;
        EXPECT_EQ(Evaluate(0, 5), kSlipNoFactor) << "method " << method;
    }
}

// Neither cohesion nor friction: nothing resists, the factor is 0 by both
// methods (no division by a zero trial factor, no message).
TEST_F(SlipStage, NothingResisting) {
    Soil(1, 0, 20, 0, 0);
    for (Integer method : {0, 1}) {
        SlipInput.Method = method;
        EXPECT_EQ(Evaluate(0, 5), 0.0f) << "method " << method;
    }
    EXPECT_TRUE(backend.Messages().empty());
}

// Bishop's iteration that never settles: two slices built by hand, one at
// +45 degrees in clay (c b / cos 45 = 55 kN/m), one at -45 degrees in sand of
// phi = 45 (W2 = 31.8198), with the disturbing sum D = (W1 - W2) sin 45 = 100.
// The next trial factor is
//   g(F) = (55 + W2 tan 45 / (cos 45 (1 - 1 / F))) / 100,
// so g(10) = (55 + 45 x 10 / 9) / 100 = 1.05 and g(1.05) = (55 + 45 x 21) / 100
// = 10: the trials swing between 10 and 1.05 for ever. The circle cannot be
// used ("N/A", never 0 and so never critical) and the search says so once.
TEST_F(SlipStage, BishopWithoutConvergenceGivesNoFactorAndOneMessage) {
    ProjectHeader.SoilCount = 2;
    Soil(1, 0, 20, 55 * std::cos(kPi / 4), 0);
    Soil(2, 0, 20, 0, 45);
    const double w2 = 45 * std::cos(kPi / 4);
    const double w1 = 100 / std::sin(kPi / 4) + w2;
    SlipInput.Method = 1;
    Slips.assign(3, SlipRecord{});
    SlipCount = 2;
    auto twoSlices = [&] {
        Slices.assign(3, SliceRecord{});
        SliceCount = 2;
        ActiveSliceCount = 1;
        PassiveSliceCount = 1;
        Slices[1].Width = Slices[2].Width = 1;
        Slices[1].Soil = 1;
        Slices[2].Soil = 2;
        Slices[1].Weight = static_cast<Single>(w1);
        Slices[2].Weight = static_cast<Single>(w2);
        Slices[1].BaseAngle = static_cast<Single>(kPi / 4);
        Slices[2].BaseAngle = static_cast<Single>(-kPi / 4);
        TensionCrackMoment = SubmergedPileMoment = RetainedWaterMoment = PropLoadMoment = 0;
    };
    ResetSlipMessages();
    const std::string text = std::string("No convergence for FOS value in slip 1") + '\r' +
                             "Slip circle abandoned (FOS=N/A)";
    for (Long i : {1, 2}) {
        CurrentSlip = i;
        Slips[i].Radius = 10;
        twoSlices();
        CalculateBishopFOS();
        EXPECT_EQ(Slips[i].FOS, kSlipNoFactor) << i;
    }
    // One message, kept with the search's results; no box is opened.
    EXPECT_TRUE(backend.Messages().empty());
    ASSERT_EQ(SlipSearch.diagnostics.size(), 1u);
    EXPECT_EQ(SlipSearch.diagnostics[0].text, text);
    EXPECT_EQ(SlipSearch.diagnostics[0].buttons, platform::Buttons::OK);
    // The next search says it again.
    ResetSlipMessages();
    CalculateBishopFOS();
    ASSERT_EQ(SlipSearch.diagnostics.size(), 1u);
    EXPECT_EQ(SlipSearch.diagnostics[0].text.rfind("No convergence for FOS value in slip 2", 0), 0u);
    // The same two slices by the Swedish method: 55 / 100 = 0.55 from the clay,
    // and the sand's N' = W2 cos 45 = 22.5 x tan 45 = 22.5: F = 77.5 / 100.
    twoSlices();
    Slices[1].BaseLength = Slices[2].BaseLength = static_cast<Single>(1 / std::cos(kPi / 4));
    CalculateFelleniusFOS();
    EXPECT_NEAR(Slips[2].FOS, 0.775, 1e-5);
}

}  // namespace
