// Bored pile wall: the plane-strain resistance of the circular section
// against a strip-by-strip integration written here, and the BS 8110 and EC2
// rows worked by hand.
#include <algorithm>
#include <cmath>
#include <vector>

#include "design/boredpile.h"
#include "design_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979;

// The same physical model, integrated numerically: the stress block of depth
// k x is cut into thin horizontal strips of the circle (width
// 2 sqrt(r^2 - (r - y)^2) at depth y); the bars are placed one by one round
// their circle; a bar inside the block gives back the concrete it displaces.
// The neutral axis is found by stepping and then by false position.
struct Integrated {
    double x = 0;       // neutral axis depth, mm
    double moment = 0;  // about the neutral axis, kNm
    double cc = 0;      // concrete force, N
    double centroid = 0;
    double tensionArea = 0, tensionDepth = 0;  // area and centroid depth of bars in tension
    double blockArea = 0;
};

struct PileModel {
    double D, R, phi;
    int N;
    double fcu, fy;
    bool ec2;
    std::vector<double> depths;  // one per bar

    int strips = 20000;

    // `turn` turns the ring from its nominal place, in radians.
    PileModel(double D_, double cover, double link, double phi_, int N_, double fcu_, double fy_, bool ec2_,
              double turn = 0)
        : D(D_), phi(phi_), N(N_), fcu(fcu_), fy(fy_), ec2(ec2_) {
        R = D / 2 - cover - link - phi / 2;
        for (int i = 0; i < N; ++i) {
            // BS 8110 lays the bars from the tension extreme, EC2 from 45 degrees.
            const double ang = (ec2 ? (i + 1) * 2 * kPi / N + kPi / 4 : i * 2 * kPi / N) + turn;
            depths.push_back(D / 2 + R * (ec2 ? std::sin(ang) : std::cos(ang)));
        }
    }
    double k() const { return ec2 ? 0.8 : 0.9; }
    double fcd() const { return ec2 ? 0.9 * 0.67 * fcu / 1.65 : 0.67 * fcu / 1.5; }

    Integrated At(double x) const {
        Integrated r;
        r.x = x;
        const double a = std::min(k() * x, D);
        const double h = a / strips;
        double area = 0, first = 0;
        for (int i = 0; i < strips; ++i) {
            const double y = (i + 0.5) * h;
            const double w = 2 * std::sqrt(std::max(0.0, D * D / 4 - (D / 2 - y) * (D / 2 - y)));
            area += w * h;
            first += w * h * y;
        }
        r.blockArea = area;
        r.cc = area * fcd();
        r.centroid = area > 0 ? first / area : 0;
        double force = r.cc, moment = r.cc * (x - r.centroid);
        const double A = kPi * phi * phi / 4;
        for (double d : depths) {
            double s = 200000 * 0.0035 * (x - d) / x;
            s = std::max(-fy / 1.15, std::min(fy / 1.15, s));
            const double f = (d > k() * x ? s : s - fcd()) * A;
            force += f;
            moment += f * (x - d);
            if (x - d < 0) {
                r.tensionArea += A;
                r.tensionDepth += A * d;
            }
        }
        if (r.tensionArea > 0) r.tensionDepth /= r.tensionArea;
        r.moment = moment / 1e6;
        net_ = force;
        return r;
    }
    double Net(double x) const {
        At(x);
        return net_;
    }
    Integrated Solve() const {
        double lo = 1, hi = 1;
        while (Net(hi) < 0) {
            lo = hi;
            hi += 1;
        }
        // False position with the Illinois halving, so that neither end sticks.
        double flo = Net(lo), fhi = Net(hi), m = lo;
        int side = 0;
        for (int i = 0; i < 200; ++i) {
            m = lo - flo * (hi - lo) / (fhi - flo);
            const double fm = Net(m);
            if (std::fabs(fm) < 1e-6) break;
            if (fm < 0) {
                lo = m;
                flo = fm;
                if (side == -1) fhi /= 2;
                side = -1;
            } else {
                hi = m;
                fhi = fm;
                if (side == 1) flo /= 2;
                side = 1;
            }
        }
        return At(m);
    }
    mutable double net_ = 0;
};

using BoredPileDesign = DesignTest;

TEST_F(BoredPileDesign, ResistanceMatchesAnIndependentIntegration) {
    struct Case {
        double D, cover, link, phi;
        int N;
        double fcu, fy;
    } cases[] = {
        {600, 75, 12, 25, 8, 35, 500},    // the default pile
        {900, 50, 10, 32, 13, 40, 460},   // an odd count: two bars share the last row
        {1500, 75, 12, 25, 100, 35, 500}, // every bar the table can hold
        {450, 40, 8, 16, 5, 30, 500},
    };
    for (bool ec2 : {false, true}) {
        for (const Case& c : cases) {
            ResetProgramState(ResetKind::ProgramStart);
            DesignInput.PileDiameter = static_cast<Single>(c.D);
            DesignInput.ConcreteCover = static_cast<Single>(c.cover);
            DesignInput.PileLinkDiameter = static_cast<Single>(c.link);
            DesignInput.PileBarDiameter = static_cast<Single>(c.phi);
            DesignInput.PileBarCount = static_cast<Single>(c.N);
            DesignInput.ConcreteStrength = static_cast<Single>(c.fcu);
            DesignInput.MainBarGrade = static_cast<Single>(c.fy);
            const PileSectionResult s = SolvePileSection(ec2);
            const Integrated ref = PileModel(c.D, c.cover, c.link, c.phi, c.N, c.fcu, c.fy, ec2).Solve();
            ASSERT_TRUE(s.Solved) << c.D << " " << c.N << " " << ec2;
            EXPECT_NEAR(s.NeutralAxis, ref.x, 0.02) << c.D << " " << c.N << " " << ec2;
            EXPECT_NEAR(s.Moment, ref.moment, 1e-4 * ref.moment) << c.D << " " << c.N << " " << ec2;
            EXPECT_NEAR(s.BlockArea, ref.blockArea, 1e-4 * ref.blockArea);
            EXPECT_NEAR(s.BlockCentroid, ref.centroid, 0.02);
        }
    }
    // The default pile against the figures the analysis is known to give:
    // BS 8110 x = 169.68 mm, 323 kNm; EC2 x = 193.05 mm, 307 kNm.
    ResetProgramState(ResetKind::ProgramStart);
    EXPECT_NEAR(SolvePileSection(false).NeutralAxis, 169.68, 0.02);
    EXPECT_NEAR(SolvePileSection(false).Moment, 323, 0.5);
    EXPECT_NEAR(SolvePileSection(true).NeutralAxis, 193.05, 0.02);
    EXPECT_NEAR(SolvePileSection(true).Moment, 307, 0.5);
}

// Default pile: D 600, sp 750, 8 T25, links T12 at 150, cover 75, fcu 35,
// fy = fyv = 500; M 200 kNm/m, V 150 kN/m, factor 1.4.
//   R = 300 - 75 - 12 - 12.5 = 200.5 mm; bars at 300 + 200.5 cos(45 i).
//   MEd = 1.4 x 200 x 0.75 = 210 kNm; VEd = 1.4 x 150 x 0.75 = 157.5 kN.
//   Ac = pi 600^2 / 4 = 282743 mm2; As = 8 x 490.87 = 3927 mm2.
TEST_F(BoredPileDesign, Bs8110RowsOfTheDefaultPile) {
    UseFactor(1.4, 0);
    DesignInput.WallType = 1;
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 7);
    ASSERT_TRUE(AllFinite());
    // At x = 169.68 the bars at 500.5, 441.8 (2) and 300 (2) are in tension:
    //   Ast = 5 x 490.87 = 2454 mm2, d = (500.5 + 2 x 441.77 + 600) / 5 = 396.8 mm.
    //   a = 152.71 mm: Ab = 90000 (alpha - sin alpha cos alpha) with
    //   cos alpha = 147.29 / 300: Ab = 56688 mm2, bm = Ab / a = 371.2 mm.
    const Integrated ref = PileModel(600, 75, 12, 25, 8, 35, 500, false).Solve();
    const double d = ref.tensionDepth, bm = ref.blockArea / (0.9 * ref.x);
    EXPECT_NEAR(d, 396.8, 0.1);
    EXPECT_NEAR(bm, 371.2, 0.2);
    //   vc = (35/25)^(1/3) (400/396.8)^(1/4) 0.79 (100 x 2454 / (371.2 x 396.8))^(1/3) / 1.25 = 0.840
    //   vs = 0.87 x 500 x 226.19 / (150 x 371.2) = 1.767; v = 2.607 (cap 0.8 sqrt 35 = 4.73)
    //   VR = 2.607 x 371.2 x 396.8 / 1000 = 384 kN.
    const double vc = std::cbrt(1.4) * std::pow(400 / d, 0.25) * 0.79 * std::cbrt(100 * ref.tensionArea / (bm * d)) / 1.25;
    const double vs = 0.87 * 500 * 2 * kPi * 36 / (150 * bm);
    EXPECT_NEAR(vc, 0.840, 0.001);
    // Bending takes the ring at its least favourable orientation: the
    // nominal ring (a bar at the tension extreme) gives 323 kNm, the ring
    // turned half a spacing 316.65 kNm (see the orientation test).
    EXPECT_NEAR(ref.moment, 323, 0.5);
    EXPECT_NEAR(Check(1).Required, 210, 1e-3);
    EXPECT_NEAR(Check(1).Provided, 316.65, 0.1);
    EXPECT_CHECK(2, 0.06 * 282743.3, 3926.99, 1e-5);
    EXPECT_CHECK(3, 0.004 * 282743.3, 3926.99, 1e-5);
    EXPECT_CHECK(4, 157.5, (vc + vs) * bm * d / 1000, 1e-4);
    EXPECT_NEAR(Check(4).Provided, 384, 0.5);
    // Links: 25 > 24, so 25 / 4 = 6.25 mm; spacing limit min(12 x 25, 0.75 x 396.8 = 297.6).
    EXPECT_CHECK(5, 6.25, 12, 1e-6);
    EXPECT_CHECK(6, 0.75 * d, 150, 1e-4);
    // vEd = 157500 / (371.2 x 396.8) = 1.069; vEd - vc = 0.229 < 0.4, so 0.4:
    //   Asv,req = Int(0.4 x 371.2 x 1000 / 435) = 341; Asv = 226.19 x 1000 / 150 = 1508.
    EXPECT_CHECK(7, 341, 1507.96, 1e-4);
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(CheckPasses(Check(i))) << Title(i);

    // 500 kNm/m: MEd = 525 kNm over 316.65: fails.
    SetDesignRow(500, 150, 0);
    DesignWall();
    EXPECT_FALSE(CheckPasses(Check(1)));
}

TEST_F(BoredPileDesign, Bs8110ShearStressIsCapped) {
    // T32 links at 50 mm: vs = 0.87 x 500 x 1608.5 / (50 x 371.2) = 37.7 N/mm2,
    // so v is held at 0.8 sqrt 35 = 4.733 (and at 5 once fcu reaches 40).
    UseFactor(1.4, 0);
    DesignInput.WallType = 1;
    DesignInput.PileLinkDiameter = 32;
    DesignInput.PileLinkPitch = 50;
    for (double fcu : {35.0, 60.0}) {
        DesignInput.ConcreteStrength = static_cast<Single>(fcu);
        const Integrated ref = PileModel(600, 75, 32, 25, 8, fcu, 500, false).Solve();
        const double bm = ref.blockArea / (0.9 * ref.x);
        DesignWall();
        const double cap = std::min(0.8 * std::sqrt(fcu), 5.0);
        EXPECT_NEAR(Check(4).Provided, cap * bm * ref.tensionDepth / 1000, 1e-3 * Check(4).Provided) << fcu;
    }
}

// BS 8110 counts the steel ratio 100 As / (b d) of the concrete shear
// stress up to 3 (Table 3.8), whatever steel the section holds. With the
// section's tension steel Ast, mean block width bm and effective depth d
// from the independent integration:
//   vc = (35/25)^(1/3) K 0.79 min(100 Ast / (bm d), 3)^(1/3) / 1.25,
//   K = (400 / d)^(1/4) when d <= 400, else 1;
//   vs = 0.87 x 500 x 2 (pi phiw^2 / 4) / (sv bm), nothing below 0.4;
//   VR = (vc + vs) bm d / 1000; Asv,req = Int(max(vEd - vc, 0.4) bm 1000 / 435).
// D 600, 14 T32, T10 links at 300, factor 1.2, V 310.4 kN/m over 0.75 m:
// VEd = 1.2 x 310.4 x 0.75 = 279.36 kN. Its ratio is 4.44: capped, vc falls
// from 1.170 to 1.027 = 1.170 x (3 / 4.44)^(1/3) and VR from 270.5 to 256.0,
// short of VEd. The default 8 T25 pile (ratio 1.67) keeps its 0.840.
TEST_F(BoredPileDesign, Bs8110SteelRatioCountsUpToThree) {
    struct Case {
        int N;
        double phi, phiw, sv;
        bool capped;
        double vc, VR;  // the figures worked above
        bool passes;
    } cases[] = {
        {14, 32, 10, 300, true, 1.027, 256.0, false},
        {8, 25, 12, 150, false, 0.840, 384.0, true},
    };
    UseFactor(1.2, 0);
    DesignInput.WallType = 1;
    SetDesignRow(100, 310.4, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.N);
        DesignInput.PileBarCount = static_cast<Single>(c.N);
        DesignInput.PileBarDiameter = static_cast<Single>(c.phi);
        DesignInput.PileLinkDiameter = static_cast<Single>(c.phiw);
        DesignInput.PileLinkPitch = static_cast<Single>(c.sv);
        DesignWall();
        ASSERT_EQ(DesignCheckCount, 7);
        const Integrated ref = PileModel(600, 75, c.phiw, c.phi, c.N, 35, 500, false).Solve();
        const double d = ref.tensionDepth, bm = ref.blockArea / (0.9 * ref.x);
        const double ratio = 100 * ref.tensionArea / (bm * d);
        EXPECT_EQ(ratio > 3, c.capped) << ratio;
        const double K = d > 400 ? 1.0 : std::pow(400 / d, 0.25);
        const double vc = std::cbrt(35.0 / 25) * K * 0.79 * std::cbrt(std::min(ratio, 3.0)) / 1.25;
        double vs = 0.87 * 500 * 2 * (kPi * c.phiw * c.phiw / 4) / (c.sv * bm);
        if (vs < 0.4) vs = 0;
        const double VR = (vc + vs) * bm * d / 1000;
        EXPECT_NEAR(vc, c.vc, 0.001);
        EXPECT_CHECK(4, 1.2 * 310.4 * 0.75, VR, 1e-4);
        EXPECT_NEAR(Check(4).Provided, c.VR, 0.5);
        EXPECT_EQ(CheckPasses(Check(4)), c.passes);
        const double vEd = 1.2 * 310.4 * 750 / (bm * d);
        EXPECT_NEAR(Check(7).Required, std::floor(std::max(vEd - vc, 0.4) * bm * 1000 / 435), 1.0);
    }
}

TEST_F(BoredPileDesign, Bs8110BarRowsAndLinkMinimum) {
    UseFactor(1.4, 0);
    DesignInput.WallType = 1;
    const double R = 200.5, A1 = 3.1415925 * 625 / 4;
    // Four bars: rows of 1, 2, 1 at 300 + R, 300, 300 - R. Five: 1, 2, 2.
    struct Case {
        int N;
        std::vector<double> depths, bars;
    } cases[] = {
        {4, {300 + R, 300, 300 - R}, {1, 2, 1}},
        {5, {300 + R, 300 + R * std::cos(2 * kPi / 5), 300 + R * std::cos(4 * kPi / 5)}, {1, 2, 2}},
    };
    for (const Case& c : cases) {
        DesignInput.PileBarCount = static_cast<Single>(c.N);
        DesignWall();
        for (std::size_t j = 0; j < c.depths.size(); ++j) {
            EXPECT_NEAR(BarPositions[j].Depth, c.depths[j], 1e-3) << c.N << " row " << j;
            EXPECT_NEAR(BarPositions[j].Area, c.bars[j] * A1, 1e-2) << c.N << " row " << j;
        }
    }
    // Minimum link: 6 mm up to 24 mm bars, a quarter of the bar above.
    for (auto [phi, minimum] : {std::pair{24.0, 6.0}, std::pair{28.0, 7.0}}) {
        DesignInput.PileBarCount = 8;
        DesignInput.PileBarDiameter = static_cast<Single>(phi);
        DesignWall();
        EXPECT_NEAR(Check(5).Required, minimum, 1e-6) << phi;
    }
}

// The same default pile to EC2 (x = 193.05 mm):
//   a = 154.44, cos alpha = 145.56 / 300, bc = 600 sin alpha = 524.6 mm,
//   g = 300 - 2 x 300^3 sin^3 alpha / (3 Ab) = 91.1 mm, dmax = 500.5 mm.
TEST_F(BoredPileDesign, Ec2RowsOfTheDefaultPile) {
    UseFactor(1.4, 1);
    DesignInput.WallType = 1;
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 10);
    ASSERT_TRUE(AllFinite());
    const Integrated ref = PileModel(600, 75, 12, 25, 8, 35, 500, true).Solve();
    const double bc = 2 * std::sqrt(300.0 * 300 - (300 - 0.8 * ref.x) * (300 - 0.8 * ref.x));
    const double z = ref.moment * 1e6 / ref.cc;  // lever arm of the bars about the block
    EXPECT_NEAR(bc, 524.6, 0.2);
    EXPECT_NEAR(z, 417, 1);
    // Bending takes the ring at its least favourable orientation: with the
    // bars turned through the 45 degrees of one spacing, the lowest
    // resistance is 0.982 of the nominal 307 kNm, 301.43 kNm (see the
    // orientation test).
    EXPECT_NEAR(ref.moment, 307, 0.5);
    EXPECT_NEAR(Check(1).Required, 210, 1e-3);
    EXPECT_NEAR(Check(1).Provided, 301.43, 0.1);
    EXPECT_CHECK(2, 0.04 * 282743.3, 3926.99, 1e-5);
    // Ac = 0.283 m2 <= 0.5: 0.5 % = 1413.7 mm2.
    EXPECT_CHECK(3, 0.005 * 282743.3, 3926.99, 1e-5);
    // Links: VRd,s = (226.19 / 150) x 0.85 z x 500/1.15 x 2.5 = 581 kN; the struts,
    //   bc z nu1 fcd / (2.5 + 0.4) with fck = 0.67/0.85 x 35 = 27.59,
    //   nu1 = 0.6 (1 - 27.59/250) = 0.534, fcd = 27.59 / 1.65 = 16.72: 673 kN. Links govern.
    const double vrds = 2 * kPi * 36 / 150 * 0.85 * z * 500 / 1.15 * 2.5 / 1000;
    EXPECT_CHECK(4, 157.5, vrds, 2e-4);
    EXPECT_NEAR(Check(4).Provided, 581, 1.0);
    // Clear spacing 2 x 200.5 sin(22.5) - 25 = 128.5 mm.
    EXPECT_CHECK(5, 400, 2 * 200.5 * std::sin(kPi / 8) - 25, 1e-4);
    EXPECT_CHECK(6, 100, 2 * 200.5 * std::sin(kPi / 8) - 25, 1e-4);
    // Link minimum: 25 / 4 = 6.25, raised to 8.
    EXPECT_CHECK(7, 8, 12, 1e-6);
    // Spacing limit min(400, 500, 0.75 (500.5 - 91.1)) = 307 mm.
    EXPECT_CHECK(8, 0.75 * (500.5 - ref.centroid), 150, 1e-4);
    EXPECT_NEAR(Check(8).Required, 307, 0.3);
    EXPECT_CHECK(9, 100, 150, 1e-6);
    // Asw,min = 0.08 sqrt(27.59) / 500 x 1000 x 524.6 = 441 mm2/m.
    EXPECT_CHECK(10, 0.08 * std::sqrt(0.67 / 0.85 * 35) / 500 * 1000 * bc, 1507.96, 1e-4);
    EXPECT_NEAR(Check(10).Required, 441, 0.5);

    // The links are checked with their own grade: 250 doubles Asw,min.
    DesignInput.LinkBarGrade = 250;
    DesignWall();
    EXPECT_NEAR(Check(10).Required, 2 * 441, 1);
    // The main bar grade reaches it only through the block width at the new
    // neutral axis depth.
    DesignInput.LinkBarGrade = 500;
    DesignInput.MainBarGrade = 460;
    DesignWall();
    const Integrated ref460 = PileModel(600, 75, 12, 25, 8, 35, 460, true).Solve();
    const double bc460 = 2 * std::sqrt(300.0 * 300 - (300 - 0.8 * ref460.x) * (300 - 0.8 * ref460.x));
    EXPECT_NEAR(Check(10).Required, 0.08 * std::sqrt(0.67 / 0.85 * 35) / 500 * 1000 * bc460, 0.05);
}

// A cage's rotation is not controlled on site, so bending takes the ring at
// its least favourable orientation. The strip integration above, with the
// ring turned in 120 steps through one bar spacing (the turn that brings
// each bar onto its neighbour's place), gives the lowest resistance of each
// 600 mm pile with T25 bars (default cover, links and materials), as a share
// of the nominal orientation's:
//   EC2 (first bar at 45 degrees): 8 bars 0.98205 (worst half a spacing on,
//   22.5 degrees), 6 bars 0.98197, 5 bars 0.98478, 4 bars 1.0 (the nominal
//   45 degrees is already the worst for four);
//   BS 8110 (a bar at the tension extreme): 8 bars 0.98063, 4 bars 0.91781
//   (bars at 45 degrees instead of on the axes), 5 and 6 bars 1.0.
// The same scans in 200 to 400 steps with the closed-form circular segment
// give the same ratios and, for 8 T25 to EC2, 306.94 kNm nominal and
// 301.43 kNm at the worst, so MEd 302.18 kNm (M 287.79 kNm/m x 1.4 x 0.75)
// fails where the nominal ring passes it.
TEST_F(BoredPileDesign, BendingTakesTheLeastFavourableOrientation) {
    DesignInput.WallType = 1;
    struct Case {
        bool ec2;
        int N;
        double ratio;
    } cases[] = {{true, 8, 0.98205}, {true, 6, 0.98197}, {true, 5, 0.98478}, {true, 4, 1.0},
                 {false, 8, 0.98063}, {false, 6, 1.0},     {false, 5, 1.0},     {false, 4, 0.91781}};
    for (const Case& c : cases) {
        UseFactor(1.4, c.ec2 ? 1 : 0);
        DesignInput.PileBarCount = static_cast<Single>(c.N);
        PileModel nominal(600, 75, 12, 25, c.N, 35, 500, c.ec2);
        nominal.strips = 4000;
        const double atNominal = nominal.Solve().moment;
        double lowest = atNominal;
        const int steps = 120;
        for (int j = 1; j < steps; ++j) {
            PileModel turned(600, 75, 12, 25, c.N, 35, 500, c.ec2, 2 * kPi / c.N * j / steps);
            turned.strips = 4000;
            lowest = std::min(lowest, turned.Solve().moment);
        }
        EXPECT_NEAR(lowest / atNominal, c.ratio, 0.0002) << c.ec2 << " " << c.N;
        SetDesignRow(200, 150, 0);
        DesignWall();
        ASSERT_EQ(DesignCheckCount, c.ec2 ? 10 : 7) << c.N;
        // The search may find a point between the scanned ones, never one
        // above the lowest of them.
        EXPECT_NEAR(Check(1).Provided, lowest, 3e-4 * lowest) << c.ec2 << " " << c.N;
        // The shear rows keep the nominal ring: to EC2 the lever arm behind
        // the link resistance is the nominal one.
        if (c.ec2) {
            const Integrated ref = PileModel(600, 75, 12, 25, c.N, 35, 500, true).Solve();
            const double z = ref.moment * 1e6 / ref.cc;
            EXPECT_NEAR(Check(4).Provided, 2 * kPi * 36 / 150 * 0.85 * z * 500 / 1.15 * 2.5 / 1000, 0.2) << c.N;
        }
    }

    // The hand case: 8 T25 to EC2 and MEd 302.18 kNm.
    UseFactor(1.4, 1);
    DesignInput.PileBarCount = 8;
    SetDesignRow(302.18 / (1.4 * 0.75), 150, 0);
    DesignWall();
    EXPECT_NEAR(Check(1).Required, 302.18, 0.01);
    EXPECT_NEAR(Check(1).Provided, 301.43, 0.1);
    EXPECT_FALSE(CheckPasses(Check(1)));

    // The orientation search itself: never above the nominal, within one
    // bar spacing, and the same resistance a full spacing further on.
    for (bool ec2 : {true, false}) {
        double turn = -1;
        const PileSectionResult worst = SolvePileSectionLeastFavourable(ec2, &turn);
        ASSERT_TRUE(worst.Solved);
        EXPECT_GE(turn, 0);
        EXPECT_LT(turn, 2 * kPi / 8 + 1e-9);
        EXPECT_LE(worst.Moment, SolvePileSection(ec2).Moment);
        EXPECT_NEAR(SolvePileSection(ec2, turn + 2 * kPi / 8).Moment, worst.Moment, 1e-6 * worst.Moment);
    }
    // BarPositions keep the nominal ring after a design.
    DesignWall();
    EXPECT_NEAR(BarPositions[0].Depth, 300 + 200.5 * std::sin(2 * kPi / 8 + kPi / 4), 1e-3);
}

TEST_F(BoredPileDesign, Ec2StrutCrushingGovernsHeavyLinks) {
    UseFactor(1.4, 1);
    DesignInput.WallType = 1;
    SetDesignRow(200, 600, 0);
    const Integrated ref = PileModel(600, 75, 16, 25, 8, 35, 500, true).Solve();
    const double a = 0.8 * ref.x;
    const double bc = 2 * std::sqrt(300.0 * 300 - (300 - a) * (300 - a));
    const double z = ref.moment * 1e6 / ref.cc;
    const double fck = 0.67 / 0.85 * 35;
    // B = bc z nu1 fcd: the struts carry B / (cot + tan); the links A cot.
    const double B = bc * z * 0.6 * (1 - fck / 250) * fck / 1.65 / 1000;  // kN
    DesignInput.PileLinkDiameter = 16;
    {
        // T16 at 125: A = (402.1 / 125) x 0.85 z x 434.8 / 1000 kN. The links
        // would give 2.5 A at cot 2.5, more than the struts there; the truss
        // steepens until A cot = B cot / (cot^2 + 1): cot = sqrt(B / A - 1).
        DesignInput.PileLinkPitch = 125;
        const double A = 2 * kPi * 64 / 125 * 0.85 * z * 500 / 1.15 / 1000;
        const double cot = std::sqrt(B / A - 1);
        ASSERT_GT(cot, 1.0);
        ASSERT_LT(cot, 2.5);
        DesignWall();
        EXPECT_NEAR(Check(4).Provided, A * cot, 0.01 * A);
        EXPECT_LT(Check(4).Provided, 2.5 * A);
    }
    {
        // T16 at 50: the struts crush even at 45 degrees: VR = B / 2.
        DesignInput.PileLinkPitch = 50;
        DesignWall();
        EXPECT_NEAR(Check(4).Provided, B / 2, 1e-3 * B);
    }
    // VEd = 1.4 x 1000 x 0.75 = 1050 kN is more than the struts' B / 2 (about
    // 956 kN with the bars 4 mm further in behind the T16 links): red, and finite.
    SetDesignRow(200, 1000, 0);
    DesignWall();
    EXPECT_NEAR(B / 2, 956, 5);
    EXPECT_FALSE(CheckPasses(Check(4)));
    EXPECT_TRUE(AllFinite());
}

TEST_F(BoredPileDesign, Ec2LinkMinimumSteps) {
    UseFactor(1.4, 1);
    DesignInput.WallType = 1;
    DesignInput.PileDiameter = 1200;
    for (auto [phi, minimum] : {std::pair{24.0, 6.0}, std::pair{32.0, 8.0}, std::pair{40.0, 10.0},
                                std::pair{41.0, 12.0}, std::pair{64.0, 16.0}, std::pair{72.0, 18.0}}) {
        DesignInput.PileBarDiameter = static_cast<Single>(phi);
        DesignWall();
        ASSERT_EQ(DesignCheckCount, 10) << phi;
        EXPECT_NEAR(Check(7).Required, minimum, 1e-6) << phi;
    }
}

TEST_F(BoredPileDesign, ExtremeInputs) {
    DesignInput.WallType = 1;
    for (int code : {0, 1}) {
        UseFactor(1.4, code);
        // A hundred bars in a 1500 mm pile: every bar has its place.
        DesignInput.PileDiameter = 1500;
        DesignInput.PileBarCount = 100;
        SetDesignRow(200, 150, 0);
        DesignWall();
        EXPECT_EQ(DesignCheckCount, code == 0 ? 7 : 10);
        EXPECT_TRUE(AllFinite());
        EXPECT_TRUE(DesignMessages.empty());
        // No shear at all still gives numbers.
        SetDesignRow(200, 0, 0);
        DesignWall();
        EXPECT_EQ(DesignCheckCount, code == 0 ? 7 : 10);
        EXPECT_TRUE(AllFinite());
        // 150 mm pile with 75 mm cover: R = 75 - 75 - 12 - 12.5 < 0: no rows, the reason.
        DesignInput.PileDiameter = 150;
        DesignInput.PileBarCount = 8;
        DesignWall();
        EXPECT_EQ(DesignCheckCount, 0);
        EXPECT_TRUE(MessageContains("leave no room for the reinforcement")) << code;
        // Bar counts outside 4..100 and a pile under 100 mm are refused with a reason.
        DesignInput.PileDiameter = 600;
        for (float n : {3.0f, 101.0f}) {
            DesignInput.PileBarCount = n;
            DesignWall();
            EXPECT_EQ(DesignCheckCount, 0);
            EXPECT_TRUE(MessageContains("number of main bars must be 4 to 100"));
        }
        DesignInput.PileBarCount = 8;
        DesignInput.PileDiameter = 99;
        DesignWall();
        EXPECT_EQ(DesignCheckCount, 0);
        EXPECT_TRUE(MessageContains("at least 100 mm"));
        DesignInput.PileDiameter = 600;
    }
}

}  // namespace
