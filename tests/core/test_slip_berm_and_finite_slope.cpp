// The slip circles over a berm in front of the wall and a finite slope
// behind it: the arc ends where it meets the real ground (the berm's top, its
// side or the ground beyond it; the level ground short of the slope, its
// side or its crest), the slices stand on that ground, ground raised above
// the level at the wall is weighed as the soil at its own levels, and a
// circle whose lower branch ends still under the ground has no factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "model/pi.h"
#include "slip_fixture.h"

namespace {

struct Stratum {
    double top, bulk, sat, c, phiDeg;
};

// An own slice sum over a known circle, written apart from the search.
//
// The ground on each side is given as a function of X. The arc's ends are
// found by walking from the wall outwards in 1 mm steps until the arc stands
// at or above the ground, then halving; the lower branch ends at the centre's
// level. Each side is cut into 4000 slices; a slice's column is integrated
// in 200 layers, each of the stratum at its level (the last whose top is at
// or above it), bulk above the water and saturated below, plus the free
// water standing on its ground; its base takes the stratum at its level and
// the pore pressure gw (water - base). With sin a = (a - x) / R:
//   Bishop:  F = R sum((c b + (W - u b) tan phi) / (cos a + sin a tan phi / F)) / (sum W (a - x) - M),
//   Swedish: F = R sum(c b / cos a + max(0, W cos a - u b / cos a) tan phi) / (sum W (a - x) - M),
// M the moment about the centre of the free water in front pressing on the
// end of the slipping body: h deep where the arc comes out, its thrust
// gw h^2 / 2 acting h / 3 above the ground there, M = gw h^2 / 2 (b - water + 2h/3).
struct Site {
    std::function<double(double)> active, passive;  // ground level at X
    std::vector<Stratum> strata;                    // from the top down
    double toe, activeWater, passiveWater;
};

struct HandSum {
    bool traced = false;
    double fos = 0, activeEndX = 0, passiveEndX = 0;
};

HandSum SliceSum(const Site& site, double a, double b, bool bishop) {
    const double R = std::hypot(a, b - site.toe), gw = 10;
    auto arc = [&](double x) { return b - std::sqrt(std::max(0.0, R * R - (x - a) * (x - a))); };
    auto endOf = [&](const std::function<double(double)>& ground, int side, double& at) {
        const double last = R + side * a;  // distance to the branch's end
        double u = 0;
        while (u < last) {
            const double next = std::min(last, u + 1e-3);
            if (ground(side * next) - arc(side * next) <= 0) {
                double lo = u, hi = next;
                for (int i = 0; i < 100; ++i) {
                    const double m = (lo + hi) / 2;
                    (ground(side * m) - arc(side * m) > 0 ? lo : hi) = m;
                }
                at = side * (lo + hi) / 2;
                return true;
            }
            u = next;
        }
        return false;
    };
    HandSum out;
    if (!endOf(site.active, -1, out.activeEndX) || !endOf(site.passive, 1, out.passiveEndX)) return out;
    out.traced = true;
    auto stratumAt = [&](double y) -> const Stratum& {
        const Stratum* s = &site.strata.front();
        for (const Stratum& k : site.strata)
            if (k.top >= y) s = &k;
        return *s;
    };
    struct Piece {
        double x, dx, w, u;
        const Stratum* soil;
    };
    std::vector<Piece> pieces;
    const int n = 4000;
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? out.activeEndX : 0, x1 = side == 0 ? 0 : out.passiveEndX, dx = (x1 - x0) / n;
        const double water = side == 0 ? site.activeWater : site.passiveWater;
        for (int i = 0; i < n; ++i) {
            const double x = x0 + (i + 0.5) * dx, y = arc(x);
            const double ground = side == 0 ? site.active(x) : site.passive(x);
            double column = 0;
            const int m = 200;
            const double h = (ground - y) / m;
            for (int k = 0; k < m; ++k) {
                const double z = y + (k + 0.5) * h;
                const Stratum& s = stratumAt(z);
                column += (z > water ? s.bulk : s.sat) * h;
            }
            const double w = column * dx + gw * std::max(0.0, water - ground) * dx;
            pieces.push_back({x, dx, w, gw * std::max(0.0, water - y), &stratumAt(y)});
        }
    }
    double moment = 0;
    const double hp = site.passiveWater - site.passive(out.passiveEndX);
    if (hp > 0) moment = gw * hp * hp / 2 * (b - site.passiveWater + 2 * hp / 3);
    double driving = -moment;
    for (const Piece& p : pieces) driving += p.w * (a - p.x);
    auto resisting = [&](double F) {
        double sum = 0;
        for (const Piece& p : pieces) {
            const double sinA = (a - p.x) / R, cosA = std::sqrt(1 - sinA * sinA);
            const double t = std::tan(p.soil->phiDeg * kPi / 180);
            if (bishop)
                sum += (p.soil->c * p.dx + std::max(0.0, p.w - p.u * p.dx) * t) / (cosA + sinA * t / F);
            else
                sum += p.soil->c * p.dx / cosA + std::max(0.0, p.w * cosA - p.u * p.dx / cosA) * t;
        }
        return sum * R;
    };
    double F = 10;
    for (int it = 0; it < 500; ++it) {
        const double next = resisting(F) / driving;
        const bool settled = std::fabs(next - F) < 1e-12;
        F = next;
        if (settled || !bishop) break;
    }
    out.fos = F;
    return out;
}

// Ground of a step: level from the wall to `offset`, then `height` over a
// side at `angle` degrees, then level; `sign` +1 rises, -1 falls.
double StepLevel(double at, double distance, double offset, double height, double angle, double sign) {
    const double run = height / std::tan(angle * kPi / 180);
    if (distance <= offset) return at;
    if (distance >= offset + run) return at + sign * height;
    return at + sign * (distance - offset) / run * height;
}

// The wall's ground 0 behind, sand over a soil of c' 5 kPa and phi' 26
// degrees, the toe at -11 (the wall is propped at -0.5; its prop force is
// not applied to the circles). Water at -3 behind the wall and at -6 in
// front.
//   soil 1 from 0:  sand, bulk 17, saturated 20, c' 0, phi' 32
//   soil 2 from -6: bulk 19, saturated 20, c' 5, phi' 26
constexpr Stratum kSand{0, 17, 20, 0, 32};
constexpr Stratum kLower{-6, 19, 20, 5, 26};

class SlipOverRealGround : public SlipStage {
protected:
    void SetUp() override {
        SlipStage::SetUp();
        Stage().ToeLevel = -11;
        LowestToeLevel = -11;
        Stage().ActiveWaterLevel = -3;
        Stage().PassiveWaterLevel = -6;
        SlipInput.MinSlices = 51;
    }
    static void Strata(const std::vector<Stratum>& strata) {
        ProjectHeader.SoilCount = static_cast<Integer>(strata.size());
        for (std::size_t k = 0; k < strata.size(); ++k) {
            const Stratum& s = strata[k];
            const int n = static_cast<int>(k) + 1;
            SlipStage::Soil(n, static_cast<Single>(s.top), static_cast<Single>(s.bulk), static_cast<Single>(s.c),
                            static_cast<Single>(s.phiDeg));
            Soils[n].SaturatedDensity = FactoredSoils[n].SaturatedDensity = static_cast<Single>(s.sat);
        }
    }
    // A berm in front: its top at `top` (the ground in front at the wall),
    // `width` wide, `height` high, its side at `angle` degrees.
    static void Berm(Single top, Single width, Single height, Single angle) {
        Ground(Stage().ActiveSurfaceLevel, top);
        Stage().BermOffset = width;
        Stage().BermHeight = height;
        Stage().BermAngle = angle;
    }
    // A finite slope behind: level from the wall to `offset`, rising `height` at `angle` degrees.
    static void FiniteSlope(Single offset, Single height, Single angle) {
        Stage().FiniteSlopeOffset = offset;
        Stage().FiniteSlopeHeight = height;
        Stage().FiniteSlopeAngle = angle;
    }
    Site SiteNow(const std::vector<Stratum>& strata) const {
        const StageRecord s = Stage();
        Site site;
        site.active = [s](double x) {
            if (s.FiniteSlopeHeight > 0)
                return StepLevel(s.ActiveSurfaceLevel, -x, s.FiniteSlopeOffset, s.FiniteSlopeHeight, s.FiniteSlopeAngle, 1);
            return static_cast<double>(s.ActiveSurfaceLevel);
        };
        site.passive = [s](double x) {
            if (s.BermHeight > 0) return StepLevel(s.PassiveSurfaceLevel, x, s.BermOffset, s.BermHeight, s.BermAngle, -1);
            return static_cast<double>(s.PassiveSurfaceLevel);
        };
        site.strata = strata;
        site.toe = s.ToeLevel;
        site.activeWater = s.ActiveWaterLevel;
        site.passiveWater = s.PassiveWaterLevel;
        return site;
    }
};

// The berm in front: top -5, 2 m wide, 2 m high at 30 degrees (its side
// runs 2 / tan 30 = 3.464 m, to 5.464 m from the wall), the ground -7
// beyond it, under 1 m of water.
//
// Centre (2, 1): R = sqrt(4 + 144) = 12.166. The arc comes out beyond the
// berm, on the ground at -7, at 2 + sqrt(148 - 64) = 11.165; over level
// ground at -5 it would come out at 2 + sqrt(148 - 36) = 12.583, with all
// the ground between -7 and -5 out there resisting.
// Centre (-2, 2): R = sqrt(4 + 169) = 13.153; it comes out on the berm's
// side. Centre (4, 4): R = sqrt(16 + 225) = 15.524, beyond the berm again.
// A berm 1 m wide: its side runs from 1 to 4.464 m; (2, 1) comes out beyond
// it at 11.165 as before, over less of the berm's weight.
TEST_F(SlipOverRealGround, BermFollowedToWhereTheArcComesOut) {
    const std::vector<Stratum> strata{kSand, kLower};
    Strata(strata);
    const struct {
        double a, b;
        Integer method;
        Single width;
    } circles[] = {{2, 1, 1, 2}, {2, 1, 0, 2}, {-2, 2, 1, 2}, {4, 4, 1, 2}, {4, 4, 0, 2}, {2, 1, 0, 1}, {2, 1, 1, 1}};
    for (const auto& k : circles) {
        SCOPED_TRACE(testing::Message() << "centre (" << k.a << ", " << k.b << ") method " << k.method << " berm "
                                        << k.width << " m wide");
        Berm(-5, k.width, 2, 30);
        const Site real = SiteNow(strata);
        Site level = real;
        level.passive = [](double) { return -5.0; };
        SlipInput.Method = k.method;
        const HandSum hand = SliceSum(real, k.a, k.b, k.method == 1);
        ASSERT_TRUE(hand.traced);
        const Single f = Evaluate(static_cast<Single>(k.a), static_cast<Single>(k.b));
        EXPECT_NEAR(Slips[1].PassiveEndX, hand.passiveEndX, 0.002);
        EXPECT_NEAR(Slips[1].ActiveEndX, hand.activeEndX, 0.002);
        EXPECT_NEAR(f, hand.fos, 0.003 * hand.fos);
        // The level ground the berm was walked over as gives a factor far
        // off this one.
        EXPECT_GT(SliceSum(level, k.a, k.b, k.method == 1).fos - f, 0.05 * f);
    }
    // The first circle's passive end by hand, on the ground beyond the berm.
    Berm(-5, 2, 2, 30);
    Evaluate(2, 1);
    EXPECT_NEAR(Slips[1].PassiveEndX, 2 + std::sqrt(84.0), 0.002);
    // Its end angle points at that end: 3 pi / 2 + atan((11.165 - 2) / (1 + 7)).
    EXPECT_NEAR(Slips[1].PassiveEndAngle, 3 * kPi / 2 + std::atan(std::sqrt(84.0) / 8), 1e-3);
}

// A slice standing on the berm's side, by hand. Centre (2, 1), berm as
// above: the passive slices are cut at the berm's edge (2) and its toe
// (5.464), so that the ground over every slice is straight; the slice
// over x = 2.5 has the ground -5 - (x - 2) tan 30 at its middle (about
// -5.29) and its base on the arc 1 - sqrt(148 - (x - 2)^2) (about -11.16),
// in soil 2. Sand, bulk 17 above the water at -6, from the ground down to
// -6; soil 2, saturated 20, from -6 down to the base:
//   W = (17 (ground + 6) + 20 (-6 - base)) b.
TEST_F(SlipOverRealGround, SliceOnTheBermSideStandsOnIt) {
    Strata({kSand, kLower});
    Berm(-5, 2, 2, 30);
    Evaluate(2, 1);
    bool edge = false, toe = false;
    int at = 0;
    for (int i = ActiveSliceCount + 1; i <= SliceCount; ++i) {
        const SliceRecord& s = Slices[i];
        if (std::fabs(s.X2 - 2) < 1e-4) edge = true;
        if (std::fabs(s.X2 - (2 + 2 / std::tan(kPi / 6))) < 1e-4) toe = true;
        if (s.X1 < 2.5 && 2.5 <= s.X2) at = i;
    }
    EXPECT_TRUE(edge);
    EXPECT_TRUE(toe);
    ASSERT_GT(at, 0);
    const SliceRecord& s = Slices[at];
    const double mid = (s.X1 + s.X2) / 2, b = s.X2 - s.X1;
    const double ground = -5 - (mid - 2) * std::tan(kPi / 6);
    auto arc = [](double x) { return 1 - std::sqrt(148 - (x - 2) * (x - 2)); };
    const double base = (arc(s.X1) + arc(s.X2)) / 2;
    ASSERT_LT(base, -6);
    EXPECT_NEAR(s.GroundLevel, ground, 1e-4);
    EXPECT_EQ(s.Soil, 2);
    EXPECT_NEAR(s.Weight, (17 * (ground + 6) + 20 * (-6 - base)) * b, 0.01);
    EXPECT_FLOAT_EQ(s.WaterTop, 0);
    // Beyond the berm the ground is at -7, under 1 m of water.
    const SliceRecord& last = Slices[SliceCount];
    EXPECT_NEAR(last.GroundLevel, -7, 1e-5);
    EXPECT_NEAR(last.WaterTop, 10, 1e-4);
}

// The finite slope behind: level at 0 from the wall out to 1 m, rising 2 m
// at 25 degrees (over 2 / tan 25 = 4.289 m) to its crest at +2, 5.289 m
// from the wall. Sand from +2, the lower soil from +1: the ground at the
// wall (0) is in the lower soil, the crest's top metre in the sand.
//   soil 1 from +2: sand, bulk 17, saturated 20, c' 0, phi' 32
//   soil 2 from +1: bulk 19, saturated 20, c' 5, phi' 26
// Centre (1, 3): R = sqrt(1 + 196) = 14.036; the lower branch ends at
// X = -13.036, level 3, above the crest: it comes out on the crest, at
// 1 - sqrt(197 - 1) = -13 (level 2). Centre (-1, 3): R = 14.036; out at
// -1 - sqrt(196) = -15 on the crest. Level ground at 0 would have it out at
// 1 - sqrt(197 - 9) = -12.71, short of the 2 m of ground it lifts.
TEST_F(SlipOverRealGround, FiniteSlopeFollowedToItsCrest) {
    const std::vector<Stratum> strata{{2, 17, 20, 0, 32}, {1, 19, 20, 5, 26}};
    Strata(strata);
    Ground(0, -5);
    FiniteSlope(1, 2, 25);
    const Site real = SiteNow(strata);
    Site level = real;
    level.active = [](double) { return 0.0; };
    const struct {
        double a, b;
        Integer method;
    } circles[] = {{1, 3, 1}, {1, 3, 0}, {-1, 3, 1}, {2, 4, 1}};
    for (const auto& k : circles) {
        SCOPED_TRACE(testing::Message() << "centre (" << k.a << ", " << k.b << ") method " << k.method);
        SlipInput.Method = k.method;
        const HandSum hand = SliceSum(real, k.a, k.b, k.method == 1);
        ASSERT_TRUE(hand.traced);
        const Single f = Evaluate(static_cast<Single>(k.a), static_cast<Single>(k.b));
        EXPECT_NEAR(Slips[1].ActiveEndX, hand.activeEndX, 0.002);
        EXPECT_NEAR(Slips[1].ActiveEndLevel, real.active(hand.activeEndX), 0.002);
        EXPECT_NEAR(f, hand.fos, 0.003 * hand.fos);
        EXPECT_GT(SliceSum(level, k.a, k.b, k.method == 1).fos - f, 0.05 * f);
    }
    Evaluate(1, 3);
    EXPECT_NEAR(Slips[1].ActiveEndX, -13, 0.002);
    EXPECT_NEAR(Slips[1].ActiveEndLevel, 2, 1e-4);
    // pi - atan((2 - 3) / (13 + 1)): the end seen from the centre.
    EXPECT_NEAR(Slips[1].ActiveEndAngle, kPi - std::atan(-1.0 / 14), 1e-3);

    // A tension crack 1 m deep: the slices end where the arc meets the real
    // ground lowered by 1 m, on the crest at +1: 1 - sqrt(197 - 4) =
    // -12.892; the ground above the crack is the crest (+2), and the water
    // in the crack (the water table lies below it) has the moment
    // 10 x 1^2 / 2 x (3 - 2 + 2/3) = 8.333 kNm/m about the centre.
    SlipInput.ApplyTensionCrack = kTrue;
    StageResults[1].CrackDepth = 1;
    Evaluate(1, 3);
    EXPECT_NEAR(Slips[1].ActiveEndX, -13, 0.002);
    EXPECT_NEAR(Slips[1].ActiveExtent, std::sqrt(193.0) - 1, 0.002);
    EXPECT_NEAR(Slips[1].ActiveEndLevel, 2, 1e-4);
    EXPECT_NEAR(TensionCrackMoment, 10 * 0.5 * (1 + 2.0 / 3), 1e-3);
}

// The ground raised behind the wall is weighed as the soil at its own
// levels, not as the soil at the wall carried upwards. Slope and soils as
// above, centre (1, 3), R^2 = 197, out on the crest at -13.
// - The arc crosses +1, the top of soil 2, at 1 - sqrt(197 - 4) = -12.892:
//   a slice ends there, and the first slice, from -13, has its base in the
//   sand between +2 and +1 (soil 1).
// - The slice over x = -12 stands on the crest (+2) with its base on the arc
//   3 - sqrt(197 - (x - 1)^2), about -2.3, above the water (-3): sand (17)
//   from +2 down to +1, soil 2 (19) from +1 to the base:
//     W = (17 x 1 + 19 (1 - base)) b
//   where the soil at the wall carried up would give 19 (2 - base) b.
TEST_F(SlipOverRealGround, GroundRaisedBehindIsWeighedAsTheSoilAtItsLevels) {
    Strata({{2, 17, 20, 0, 32}, {1, 19, 20, 5, 26}});
    Ground(0, -5);
    FiniteSlope(1, 2, 25);
    Evaluate(1, 3);
    ASSERT_GE(ActiveSliceCount, 2);
    EXPECT_NEAR(Slices[1].X1, -13, 0.002);
    EXPECT_NEAR(Slices[1].X2, 1 - std::sqrt(193.0), 0.002);
    EXPECT_EQ(Slices[1].Soil, 1);
    int at = 0;
    for (int i = 1; i <= ActiveSliceCount; ++i)
        if (Slices[i].X1 < -12 && -12 <= Slices[i].X2) at = i;
    ASSERT_GT(at, 0);
    const SliceRecord& s = Slices[at];
    const double b = s.X2 - s.X1;
    // A slice's base ends lie on the arc with 0.01 m^2 added under the
    // root, which keeps the root real at the arc's ends.
    auto arc = [](double x) { return 3 - std::sqrt(197 - (x - 1) * (x - 1) + 0.01); };
    const double base = (arc(s.X1) + arc(s.X2)) / 2;
    EXPECT_NEAR(s.GroundLevel, 2, 1e-5);
    EXPECT_EQ(s.Soil, 2);
    EXPECT_NEAR(s.Weight, (17 * 1 + 19 * (1 - base)) * b, 0.01);
    EXPECT_GT(std::fabs(s.Weight - 19 * (2 - base) * b), 0.5);
}

// Which circles can be traced behind a finite slope (offset 1, 2 m at 25
// degrees, crest +2). The lower branch ends at (a - R, b):
//   (-2, 1):   R = sqrt(4 + 144) = 12.166, ends at -14.166, level 1, under
//              the crest (+2): no factor. Over level ground it has one.
//   (-2, 2.5): R = sqrt(4 + 182.25) = 13.647, ends at level 2.5, above the
//              crest: it comes out.
//   (6, 1):    R = sqrt(36 + 144) = 13.416, reaches 0 at 6 - sqrt(180 - 1)
//              = -7.379 and +2 beyond 5.289 only at level 2 > 1: no factor.
// A slope at 0 degrees never rises: the ground stays level at 0, and
// (-2, 1) comes out at -2 - sqrt(148 - 1) = -14.124.
TEST_F(SlipOverRealGround, CircleStillUnderTheSlopeWhereItsBranchEndsHasNoFactor) {
    const std::vector<Stratum> strata{kSand, kLower};
    Strata(strata);
    FiniteSlope(1, 2, 25);
    const struct {
        double a, b;
        bool traced;
    } circles[] = {{-2, 1, false}, {-2, 2.5, true}, {6, 1, false}};
    for (const auto& k : circles) {
        SCOPED_TRACE(testing::Message() << "centre (" << k.a << ", " << k.b << ")");
        EXPECT_EQ(SliceSum(SiteNow(strata), k.a, k.b, true).traced, k.traced);
        const Single f = Evaluate(static_cast<Single>(k.a), static_cast<Single>(k.b));
        EXPECT_EQ(IsSet(SlipInvalid), !k.traced);
        EXPECT_EQ(f == kSlipNoFactor, !k.traced);
    }
    FiniteSlope(1, 2, 0);
    EXPECT_LT(Evaluate(-2, 1), kSlipNoFactor);
    EXPECT_NEAR(Slips[1].ActiveEndX, -2 - std::sqrt(147.0), 0.002);
}

// The search with automatic extension behind the finite slope: every circle
// with a factor comes out on the real ground (its end on the ground traced
// by hand, below its centre), every circle without one cannot be traced by
// hand, and the critical circle is one of the traced.
TEST_F(SlipOverRealGround, GridKeepsItsCentresWhereCirclesCanBeTraced) {
    const std::vector<Stratum> strata{kSand, kLower};
    Strata(strata);
    FiniteSlope(1, 2, 25);
    SlipInput.Method = 1;
    SlipInput.AutoExtendGrid = kTrue;
    SlipInput.GridXMin = -4;
    SlipInput.GridXMax = 2;
    SlipInput.GridXStep = 1;
    SlipInput.GridYMin = 0;
    SlipInput.GridYMax = 2;
    SlipInput.GridYStep = 1;
    SlipInput.MinSlices = 20;
    AnalyseSlipCircles();
    ASSERT_GT(CriticalSlip, 0);
    const Site site = SiteNow(strata);
    int untraced = 0;
    for (Long i = 1; i <= SlipCount; ++i) {
        const SlipRecord& c = Slips[i];
        SCOPED_TRACE(testing::Message() << "centre (" << c.CentreX << ", " << c.CentreY << ")");
        const HandSum hand = SliceSum(site, c.CentreX, c.CentreY, true);
        EXPECT_EQ(c.FOS < kSlipNoFactor, hand.traced);
        if (!hand.traced) {
            ++untraced;
            continue;
        }
        EXPECT_NEAR(c.ActiveEndX, hand.activeEndX, 0.002);
    }
    // The grid's lower rows lie below the crest: some of its circles cannot come out.
    EXPECT_GT(untraced, 0);
    const SlipRecord& c = Slips[CriticalSlip];
    EXPECT_LE(c.ActiveEndLevel, c.CentreY);
    EXPECT_NEAR(c.ActiveEndLevel, site.active(c.ActiveEndX), 0.002);
}

}  // namespace
