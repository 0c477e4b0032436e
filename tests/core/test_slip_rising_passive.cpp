// Passive ground that rises away from the wall: the arc goes on past the
// level of the ground at the wall until it meets the sloping surface, and
// the ground raised above that level is weighed as the soil that lies at
// its own levels, not as the soil found at the dig.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "model/pi.h"
#include "slip_fixture.h"

namespace {

// The project: ground 0 behind the wall, dug to -4 in front with the ground
// rising from there at 10 degrees, water at -3 on both sides, the toe at -9.
//   soil 1 from 0:  sand, bulk 17, saturated 20, c' 0, phi' 32
//   soil 2 from -4: bulk 19, saturated 20, c' 5, phi' 26
// The raised ground in front stands above -4, in soil 1's levels.
struct Stratum {
    double bulk, sat, c, phiDeg;
};
constexpr Stratum kSand{17, 20, 0, 32};
constexpr Stratum kLower{19, 20, 5, 26};

// Independent slice sum over the whole arc, from where it meets the ground
// behind the wall to where it meets the rising ground in front (bisection
// on ground minus arc). 4000 slices a side, each weighed at its middle by
// integrating its column level by level: the soil of the level (`raisedAs`
// for any level above -4 in front when given), bulk above the water and
// saturated below it, and free water standing on the ground; the base takes
// the soil at its level and the pore pressure gw (water - base). Bishop:
//   F = sum((c b + (W - u b) tan phi) / (cos a + sin a tan phi / F)) R / sum(W (a - x)),
// sin a = (a - x) / R, iterated to 1e-12. The ground in front stands above
// the water where the arc meets it, so no free water presses on the ends.
struct HandSum {
    double fos, passiveEndX;
};

HandSum SliceSum(double a, double b, const Stratum* raisedAs = nullptr, double cutAt = 0) {
    const double R = std::hypot(a, b + 9), tb = std::tan(10 * kPi / 180), gw = 10, water = -3;
    auto arc = [&](double x) { return b - std::sqrt(std::max(0.0, R * R - (x - a) * (x - a))); };
    auto groundP = [&](double x) { return -4 + x * tb; };
    auto solve = [](const std::function<double(double)>& f, double lo, double hi) {
        for (int i = 0; i < 200; ++i) {
            const double m = (lo + hi) / 2;
            if ((f(m) > 0) == (f(lo) > 0)) lo = m; else hi = m;
        }
        return (lo + hi) / 2;
    };
    const double xA = solve([&](double x) { return 0 - arc(x); }, a - R, std::min(0.0, a));
    const double xP = cutAt > 0 ? cutAt : solve([&](double x) { return groundP(x) - arc(x); }, std::max(0.0, a), a + R);
    auto soilAt = [&](double y, bool passive) -> const Stratum& {
        if (y > -4) return passive && raisedAs ? *raisedAs : kSand;
        return kLower;
    };
    struct Piece { double x, dx, w, u; const Stratum* soil; };
    std::vector<Piece> pieces;
    const int n = 4000;
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? xA : 0, x1 = side == 0 ? 0 : xP, dx = (x1 - x0) / n;
        for (int i = 0; i < n; ++i) {
            const double x = x0 + (i + 0.5) * dx, y = arc(x);
            const double ground = side == 0 ? 0 : groundP(x);
            double column = 0;
            const int m = 200;
            const double h = (ground - y) / m;
            for (int k = 0; k < m; ++k) {
                const double z = y + (k + 0.5) * h;
                const Stratum& s = soilAt(z, side == 1);
                column += (z > water ? s.bulk : s.sat) * h;
            }
            const double w = column * dx + gw * std::max(0.0, water - ground) * dx;
            pieces.push_back({x, dx, w, gw * std::max(0.0, water - y), &soilAt(y, side == 1)});
        }
    }
    double driving = 0;
    for (const Piece& p : pieces) driving += p.w * (a - p.x);
    double F = 10;
    for (int it = 0; it < 500; ++it) {
        double sum = 0;
        for (const Piece& p : pieces) {
            const double sinA = (a - p.x) / R, cosA = std::sqrt(1 - sinA * sinA);
            const double t = std::tan(p.soil->phiDeg * kPi / 180);
            sum += (p.soil->c * p.dx + std::max(0.0, p.w - p.u * p.dx) * t) / (cosA + sinA * t / F);
        }
        const double next = sum * R / driving;
        if (std::fabs(next - F) < 1e-12) { F = next; break; }
        F = next;
    }
    return {F, xP};
}

class RisingPassiveGround : public SlipStage {
protected:
    void SetUp() override {
        SlipStage::SetUp();
        ProjectHeader.SoilCount = 2;
        Put(1, 0, kSand);
        Put(2, -4, kLower);
        Ground(0, -4);
        Stage().PassiveSurfaceSlope = -10;  // rising away from the wall
        Stage().ToeLevel = -9;
        LowestToeLevel = -9;
        Stage().ActiveWaterLevel = Stage().PassiveWaterLevel = -3;
        SlipInput.Method = 1;
        SlipInput.MinSlices = 50;
    }
    static void Put(int n, Single top, const Stratum& s) {
        SlipStage::Soil(n, top, static_cast<Single>(s.bulk), static_cast<Single>(s.c), static_cast<Single>(s.phiDeg));
        Soils[n].SaturatedDensity = FactoredSoils[n].SaturatedDensity = static_cast<Single>(s.sat);
    }
};

// Centres (1, 3) and (2, 4). For (1, 3): R = sqrt(1 + 12^2) = 12.042; the
// arc reaches the level of the ground at the wall, -4, at
// 1 + sqrt(145 - 49) = 10.80, where the ground already stands 10.80 tan 10
// = 1.90 m higher; it meets the rising ground at 12.007 (level -1.883).
// The slice sums: 4.3143 over the whole arc, 4.0725 with the raised ground
// weighed as the soil at the dig; cut off at 10.79 as the arc was, 3.836,
// 11 % lower than the whole arc (without the water on the cut end).
TEST_F(RisingPassiveGround, ArcRunsToTheRisingGroundAndRaisedGroundIsTheSoilThere) {
    const struct {
        double a, b;
        double independent;  // the whole-arc sum as worked apart from this test
    } centres[] = {{1, 3, 4.3143}, {2, 4, 5.0304}};
    for (const auto& k : centres) {
        SCOPED_TRACE(testing::Message() << "centre (" << k.a << ", " << k.b << ")");
        const HandSum hand = SliceSum(k.a, k.b);
        EXPECT_NEAR(hand.fos, k.independent, 2e-4 * k.independent);
        const Single f = Evaluate(static_cast<Single>(k.a), static_cast<Single>(k.b));
        EXPECT_NEAR(Slips[1].PassiveEndX, hand.passiveEndX, 0.002);
        EXPECT_NEAR(f, hand.fos, 0.003 * hand.fos);
        // Distinct from the soil at the dig carried upwards, and from the
        // arc cut short at the level of the ground at the wall.
        const double asDig = SliceSum(k.a, k.b, &kLower).fos;
        const double cutShort =
            SliceSum(k.a, k.b, nullptr, k.a + std::sqrt(k.a * k.a + (k.b + 9) * (k.b + 9) - (k.b + 4) * (k.b + 4))).fos;
        EXPECT_GT(std::fabs(f - asDig), 0.03 * hand.fos);
        EXPECT_GT(std::fabs(f - cutShort), 0.03 * hand.fos);
    }
    // The passive end angle points at the end on the ground:
    // 3 pi / 2 + atan((12.007 - 1) / (3 + 1.883)).
    Evaluate(1, 3);
    EXPECT_NEAR(Slips[1].PassiveEndAngle, 3 * kPi / 2 + std::atan((12.007 - 1) / (3 + 1.883)), 2e-3);
}

// One slice in the raised ground by hand, centre (1, 3), R^2 = 145: the
// passive slice over x = 11.5, its ground -4 + x tan 10 and its base on the
// arc 3 - sqrt(145 - (x - 1)^2), both above -4: soil 1, sand. Its column
// stands above the water (-3) over the part above it, saturated below:
//   W = (17 (ground - max(-3, base)) + 20 (max(-3, base) - base)) b.
TEST_F(RisingPassiveGround, SliceInTheRaisedGroundIsWeighedAsTheSandThere) {
    Evaluate(1, 3);
    int at = 0;
    for (int i = ActiveSliceCount + 1; i <= SliceCount; ++i)
        if (Slices[i].X1 < 11.5f && 11.5f <= Slices[i].X2) at = i;
    ASSERT_GT(at, 0);
    const SliceRecord& s = Slices[at];
    const double mid = (s.X1 + s.X2) / 2, b = s.X2 - s.X1;
    const double ground = -4 + mid * std::tan(10 * kPi / 180);
    auto arc = [](double x) { return 3 - std::sqrt(145 - (x - 1) * (x - 1)); };
    const double base = (arc(s.X1) + arc(s.X2)) / 2;
    ASSERT_GT(base, -4);
    EXPECT_EQ(s.Soil, 1);
    const double wet = std::max(-3.0, base);
    EXPECT_NEAR(s.Weight, (17 * (ground - wet) + 20 * (wet - base)) * b, 0.01);
    // The ground there stands above the water: no free water on it.
    EXPECT_FLOAT_EQ(s.WaterTop, 0);
}

// The layer list in front starts above the ground at the wall when the
// ground rises away from it, so that the soils above the dig are found at
// their levels; ground falling away keeps the list from its surface down.
TEST_F(RisingPassiveGround, PassiveLayerListStartsAboveTheDigOnlyForRisingGround) {
    BuildLayerBoundaries();
    ASSERT_GE(PassiveBoundaryCount, 3);
    EXPECT_EQ(PassiveBoundaries[1].Soil, 1);
    EXPECT_GT(PassiveBoundaries[1].Level, 1000.0f);
    EXPECT_FLOAT_EQ(PassiveBoundaries[2].Level, -4);
    EXPECT_EQ(PassiveBoundaries[2].Soil, 2);

    Stage().PassiveSurfaceSlope = 10;
    BuildLayerBoundaries();
    EXPECT_FLOAT_EQ(PassiveBoundaries[1].Level, -4);
    EXPECT_EQ(PassiveBoundaries[1].Soil, 2);
}

// A circle whose lower branch ends, at the centre's level, still under the
// rising ground never comes out of it: no factor for it. Centre (12, 0):
// R = sqrt(144 + 81) = 15, the branch ends at x = 27, level 0, under the
// ground there, -4 + 27 tan 10 = 0.76. (Behind the wall the arc meets the
// ground at 12 - 15 = -3, at the centre's level: a usable active end.)
TEST_F(RisingPassiveGround, ArcThatNeverMeetsTheRisingGroundHasNoFactor) {
    EXPECT_EQ(Evaluate(12, 0), kSlipNoFactor);
    EXPECT_TRUE(IsSet(SlipInvalid));
    // Ground rising at 5 degrees is met, -4 + 27 tan 5 = -1.64 lying below
    // 0: the circle can be used, the arc meeting the ground beyond where it
    // reaches -4, 12 + sqrt(225 - 16) = 26.46, and before 27.
    Stage().PassiveSurfaceSlope = -5;
    Evaluate(12, 0);
    EXPECT_FALSE(IsSet(SlipInvalid));
    EXPECT_GT(Slips[1].PassiveEndX, 26.46f);
    EXPECT_LT(Slips[1].PassiveEndX, 27.0f);
}

}  // namespace
