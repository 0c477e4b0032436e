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
// The neutral axis is found by stepping and then by false position. The
// concrete is a circle of diameter Dc (the pile's D unless set) round the
// centre of the cage, whose radius the cover in the pile of D gives.
struct Integrated {
    double x = 0;       // neutral axis depth, mm
    double moment = 0;  // about the neutral axis, kNm
    double cc = 0;      // concrete force, N
    double centroid = 0;
    double tensionArea = 0, tensionDepth = 0;  // area and centroid depth of bars in tension
    double blockArea = 0;
    double a = 0;     // depth of the block, mm
    double bc = 0;    // width of the concrete at the foot of the block, mm
    double dmax = 0;  // depth of the deepest bar, mm
};

struct PileModel {
    double D, Dc, R, phi;
    int N;
    double fcu, fy;
    bool ec2;
    std::vector<double> offsets;  // one per bar, below the centre

    int strips = 20000;

    // `turn` turns the ring from its nominal place, in radians.
    PileModel(double D_, double cover, double link, double phi_, int N_, double fcu_, double fy_, bool ec2_,
              double turn = 0)
        : D(D_), Dc(D_), phi(phi_), N(N_), fcu(fcu_), fy(fy_), ec2(ec2_) {
        R = D / 2 - cover - link - phi / 2;
        for (int i = 0; i < N; ++i) {
            // BS 8110 lays the bars from the tension extreme, EC2 from 45 degrees.
            const double ang = (ec2 ? (i + 1) * 2 * kPi / N + kPi / 4 : i * 2 * kPi / N) + turn;
            offsets.push_back(R * (ec2 ? std::sin(ang) : std::cos(ang)));
        }
    }
    double k() const { return ec2 ? 0.8 : 0.9; }
    double fcd() const { return ec2 ? 0.9 * 0.67 * fcu / 1.65 : 0.67 * fcu / 1.5; }

    Integrated At(double x) const {
        Integrated r;
        r.x = x;
        const double a = std::min(k() * x, Dc);
        const double h = a / strips;
        double area = 0, first = 0;
        for (int i = 0; i < strips; ++i) {
            const double y = (i + 0.5) * h;
            const double w = 2 * std::sqrt(std::max(0.0, Dc * Dc / 4 - (Dc / 2 - y) * (Dc / 2 - y)));
            area += w * h;
            first += w * h * y;
        }
        r.a = a;
        r.bc = 2 * std::sqrt(std::max(0.0, Dc * Dc / 4 - (Dc / 2 - a) * (Dc / 2 - a)));
        r.blockArea = area;
        r.cc = area * fcd();
        r.centroid = area > 0 ? first / area : 0;
        double force = r.cc, moment = r.cc * (x - r.centroid);
        const double A = kPi * phi * phi / 4;
        for (double o : offsets) {
            const double d = Dc / 2 + o;
            r.dmax = std::max(r.dmax, d);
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

// The pile of the tests (D 600, cover 75, fy 500, fcu 35 unless given) with
// its ring turned to each of `steps` even places through one bar spacing.
std::vector<Integrated> AtEveryTurn(int N, double phi, double link, bool ec2, double Dc, int steps,
                                    double fcu = 35, int strips = 4000) {
    std::vector<Integrated> out;
    for (int j = 0; j < steps; ++j) {
        PileModel m(600, 75, link, phi, N, fcu, 500, ec2, 2 * kPi / N * j / steps);
        m.Dc = Dc;
        m.strips = strips;
        out.push_back(m.Solve());
    }
    return out;
}

// BS 8110 shear of a solved section, by hand, for links phiw at sv (fyv
// 500), a design shear VEd (kN) and fcu 35 unless given:
//   d = centroid of the bars in tension, bm = Ab / a;
//   vc = (min(fcu, 40)/25)^(1/3) K 0.79 min(100 Ast / (bm d), 3)^(1/3) / 1.25,
//     K = (400 / d)^(1/4) up to d = 400, else 1;
//   vs = 0.87 fyv 2 (pi phiw^2 / 4) / (sv bm), nothing below 0.4;
//   VR = min(vc + vs, 0.8 sqrt fcu, 5) bm d; sv,max = min(12 phi, 0.75 d);
//   Asv,req = Int(max(VEd / (bm d) - vc, 0.4) bm 1000 / (0.87 fyv)).
struct Bs8110Shear {
    double d, bm, ratio, vc, VR, svMax, AsvReq;
};
Bs8110Shear Bs8110ShearOf(const Integrated& s, double phi, double phiw, double sv, double VEd, double fcu = 35) {
    Bs8110Shear b;
    b.d = s.tensionDepth;
    b.bm = s.blockArea / s.a;
    const double K = b.d > 400 ? 1.0 : std::pow(400 / b.d, 0.25);
    b.ratio = 100 * s.tensionArea / (b.bm * b.d);
    b.vc = std::cbrt(std::min(fcu, 40.0) / 25) * K * 0.79 * std::cbrt(std::min(b.ratio, 3.0)) / 1.25;
    double vs = 0.87 * 500 * 2 * (kPi * phiw * phiw / 4) / (sv * b.bm);
    if (vs < 0.4) vs = 0;
    b.VR = std::min({b.vc + vs, 0.8 * std::sqrt(fcu), 5.0}) * b.bm * b.d / 1000;
    b.svMax = std::min(12 * phi, 0.75 * b.d);
    b.AsvReq = std::floor(std::max(VEd * 1000 / (b.bm * b.d) - b.vc, 0.4) * b.bm * 1000 / 435);
    return b;
}

// EC2 shear of a solved section, by hand, for links phiw at sv (fcu 35, fy
// and fyv 500): lever arm z = M / Cc; the links carry A cot(theta) with
// A = (2 pi phiw^2 / 4 / sv) 0.85 z 500 / 1.15, the struts
// B / (cot + tan) with B = bc z nu1 fcd (fck = 0.67 / 0.85 x 35,
// nu1 = 0.6 (1 - fck / 250), fcd = fck / 1.65). Links below struts at cot 2.5
// govern there; otherwise at cot sqrt(B / A - 1) the two meet, and when that
// is below 1 the struts govern at 45 degrees: B / 2.
// sv,max = min(400, 20 phi, 0.75 (dmax - g)); Asw,min = 0.08 sqrt(fck) / 500 x 1000 bc.
struct Ec2Shear {
    double z, VR, svMax, AswMin;
};
Ec2Shear Ec2ShearOf(const Integrated& s, double phi, double phiw, double sv) {
    Ec2Shear e;
    e.z = s.moment * 1e6 / s.cc;
    const double fck = 0.67 / 0.85 * 35;
    const double A = 2 * kPi * phiw * phiw / 4 / sv * 0.85 * e.z * 500 / 1.15 / 1000;
    const double B = s.bc * e.z * 0.6 * (1 - fck / 250) * fck / 1.65 / 1000;
    const double meet = B / A > 1 ? std::sqrt(B / A - 1) : 0;
    e.VR = meet > 2.5 ? 2.5 * A : meet > 1 ? A * meet : B / 2;
    e.svMax = std::min({400.0, 20 * phi, 0.75 * (s.dmax - s.centroid)});
    e.AswMin = 0.08 * std::sqrt(fck) / 500 * 1000 * s.bc;
    return e;
}

using BoredPileDesign = DesignTest;

// To EC2 the concrete of a pile cast without a permanent casing is worked on
// a diameter short of the nominal: D - 20 below 400 mm, 0.95 D from 400 to
// 1000 mm, D - 50 above; the cage stays where the nominal pile's cover puts
// it. BS 8110 works on the nominal diameter.
TEST_F(BoredPileDesign, ResistanceMatchesAnIndependentIntegration) {
    struct Case {
        double D, Dc, cover, link, phi;
        int N;
        double fcu, fy;
    } cases[] = {
        {600, 570, 75, 12, 25, 8, 35, 500},     // the default pile
        {900, 855, 50, 10, 32, 13, 40, 460},    // an odd count: two bars share the last row
        {1500, 1450, 75, 12, 25, 100, 35, 500}, // every bar the table can hold
        {450, 427.5, 40, 8, 16, 5, 30, 500},
        {350, 330, 40, 8, 16, 6, 35, 500},      // below 400: D - 20
    };
    for (bool ec2 : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.D) + (ec2 ? " EC2" : " BS 8110"));
            ResetProgramState(ResetKind::ProgramStart);
            DesignInput.PileDiameter = static_cast<Single>(c.D);
            DesignInput.ConcreteCover = static_cast<Single>(c.cover);
            DesignInput.PileLinkDiameter = static_cast<Single>(c.link);
            DesignInput.PileBarDiameter = static_cast<Single>(c.phi);
            DesignInput.PileBarCount = static_cast<Single>(c.N);
            DesignInput.ConcreteStrength = static_cast<Single>(c.fcu);
            DesignInput.MainBarGrade = static_cast<Single>(c.fy);
            EXPECT_NEAR(Ec2DesignDiameter(c.D), c.Dc, 1e-9);
            const PileSectionResult s = SolvePileSection(ec2);
            PileModel model(c.D, c.cover, c.link, c.phi, c.N, c.fcu, c.fy, ec2);
            if (ec2) model.Dc = c.Dc;
            const Integrated ref = model.Solve();
            ASSERT_TRUE(s.Solved);
            EXPECT_NEAR(s.NeutralAxis, ref.x, 0.02);
            EXPECT_NEAR(s.Moment, ref.moment, 1e-4 * ref.moment);
            EXPECT_NEAR(s.BlockArea, ref.blockArea, 1e-4 * ref.blockArea);
            EXPECT_NEAR(s.BlockCentroid, ref.centroid, 0.02);
            EXPECT_NEAR(s.ChordWidth, ref.bc, 0.02);
            EXPECT_NEAR(s.MaxBarDepth, ref.dmax, 1e-3);
        }
    }
    // The rule's steps meet: 380 at 400 mm and 950 at 1000 mm either way.
    for (auto [D, Dc] : {std::pair{399.0, 379.0}, std::pair{400.0, 380.0}, std::pair{1000.0, 950.0},
                         std::pair{1001.0, 951.0}})
        EXPECT_NEAR(Ec2DesignDiameter(D), Dc, 1e-9) << D;
    // The default pile: BS 8110 x = 169.68 mm, 323 kNm on 600 mm; EC2 on
    // 570 mm with the bar circle of radius 200.5 mm still round its centre
    // (a bar at 285 + 200.5 = 485.5 mm, 15 mm nearer the face than in the
    // 600 mm pile): x = 186.08 mm, 294.17 kNm where the whole 600 mm would
    // give 193.05 mm and 306.94 kNm (a closed-form circular segment).
    ResetProgramState(ResetKind::ProgramStart);
    EXPECT_NEAR(SolvePileSection(false).NeutralAxis, 169.68, 0.02);
    EXPECT_NEAR(SolvePileSection(false).Moment, 322.90, 0.02);
    EXPECT_NEAR(SolvePileSection(true).NeutralAxis, 186.08, 0.02);
    EXPECT_NEAR(SolvePileSection(true).Moment, 294.17, 0.02);
    EXPECT_NEAR(SolvePileSection(true).MaxBarDepth, 485.5, 1e-3);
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
    // The nominal ring, at x = 169.68 the bars at 500.5, 441.8 (2) and 300 (2) in tension:
    //   Ast = 5 x 490.87 = 2454 mm2, d = (500.5 + 2 x 441.77 + 600) / 5 = 396.8 mm.
    //   a = 152.71 mm: Ab = 90000 (alpha - sin alpha cos alpha) with
    //   cos alpha = 147.29 / 300: Ab = 56688 mm2, bm = Ab / a = 371.2 mm.
    //   vc = (35/25)^(1/3) (400/396.8)^(1/4) 0.79 (100 x 2454 / (371.2 x 396.8))^(1/3) / 1.25 = 0.840
    //   vs = 0.87 x 500 x 226.19 / (150 x 371.2) = 1.767; v = 2.607 (cap 0.8 sqrt 35 = 4.73)
    //   VR = 2.607 x 371.2 x 396.8 / 1000 = 384 kN.
    const Integrated ref = PileModel(600, 75, 12, 25, 8, 35, 500, false).Solve();
    const Bs8110Shear nominal = Bs8110ShearOf(ref, 25, 12, 150, 157.5);
    EXPECT_NEAR(nominal.d, 396.8, 0.1);
    EXPECT_NEAR(nominal.bm, 371.2, 0.2);
    EXPECT_NEAR(nominal.vc, 0.840, 0.001);
    EXPECT_NEAR(nominal.VR, 384, 0.5);
    EXPECT_EQ(nominal.AsvReq, 341);
    // But the cage stands at any turn. Turned 4.83 degrees, the bar that
    // stood at 300 - 141.8 = 158.2 mm reaches the neutral axis, then at
    // 300 + 200.5 cos(229.83) = 170.6 mm, and comes into tension: the
    // centroid of the tension steel rises to 358.8 mm, vc becomes 0.946 and
    // VR 361.65 kN; the limit on the pitch 0.75 x 358.8 = 269.1 mm. Further
    // on, to half a spacing, they recover only a little (363.49 kN, 271.3 mm).
    // Every row takes the least favourable turn.
    const std::vector<Integrated> turns = AtEveryTurn(8, 25, 12, false, 600, 240);
    double VR = 1e9, svMax = 1e9, AsvReq = 0;
    for (const Integrated& t : turns) {
        const Bs8110Shear b = Bs8110ShearOf(t, 25, 12, 150, 157.5);
        VR = std::min(VR, b.VR);
        svMax = std::min(svMax, b.svMax);
        AsvReq = std::max(AsvReq, b.AsvReq);
    }
    EXPECT_NEAR(VR, 361.7, 0.2);
    EXPECT_NEAR(svMax, 269.15, 0.1);
    // Bending takes the ring at its least favourable orientation too: the
    // nominal ring gives 323 kNm, the ring turned half a spacing 316.65 kNm
    // (see the orientation test).
    EXPECT_NEAR(ref.moment, 323, 0.5);
    EXPECT_NEAR(Check(1).Required, 210, 1e-3);
    EXPECT_NEAR(Check(1).Provided, 316.65, 0.1);
    EXPECT_CHECK(2, 0.06 * 282743.3, 3926.99, 1e-5);
    EXPECT_CHECK(3, 0.004 * 282743.3, 3926.99, 1e-5);
    // The program closes in on the turn where the bars cross the neutral
    // axis; the even scan comes to within a few hundredths of it from above.
    EXPECT_NEAR(Check(4).Required, 157.5, 1e-3);
    EXPECT_LE(Check(4).Provided, VR + 0.01);
    EXPECT_NEAR(Check(4).Provided, VR, 0.1);
    // Links: 25 > 24, so 25 / 4 = 6.25 mm; spacing limit min(12 x 25, 0.75 d).
    EXPECT_CHECK(5, 6.25, 12, 1e-6);
    EXPECT_LE(Check(6).Required, svMax + 0.01);
    EXPECT_NEAR(Check(6).Required, svMax, 0.05);
    EXPECT_EQ(Check(6).Provided, 150);
    // vEd - vc is below 0.4 at every turn, so 0.4: Asv,req = Int(0.4 bm 1000 / 435),
    // largest where bm is (372.1 mm: 342); Asv = 226.19 x 1000 / 150 = 1508.
    EXPECT_EQ(AsvReq, 342);
    EXPECT_CHECK(7, 342, 1507.96, 1e-4);
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(CheckPasses(Check(i))) << Title(i);

    // 500 kNm/m: MEd = 525 kNm over 316.65: fails.
    SetDesignRow(500, 150, 0);
    DesignWall();
    EXPECT_FALSE(CheckPasses(Check(1)));
}

// The shear rows of a four-bar cage. D 600, 4 T25, T12 links at 150 and
// VEd = 309.46 kN (V 294.72 kN/m x 1.4 x 0.75). Nominally a bar stands at
// the tension extreme: bars at 500.5, 300 (2) and 99.5 mm, x = 125.47 mm,
// Ast = 3 bars at d = 366.8 mm, bm = 326.8 mm, vc = 0.774, VR = 333.38 kN
// (pass), 0.75 d = 275.1 mm. Turned 45 degrees the bars stand at
// 300 +- 141.77 mm, two each; at x = 127.66 mm all four are in tension:
//   d = 300.0 mm; a = 114.9 mm, Ab = 37826 mm2, bm = 329.2 mm;
//   vc = (35/25)^(1/3) (400/300)^(1/4) 0.79 (100 x 1963.5 / (329.2 x 300))^(1/3) / 1.25 = 0.955;
//   vs = 0.87 x 500 x 226.19 / (150 x 329.2) = 1.993;
//   VR = 2.948 x 329.2 x 300 / 1000 = 291.14 kN < 309.46: fails;
//   vEd = 309460 / (329.2 x 300) = 3.133: Asv,req = Int((3.133 - 0.955) x 329.2 x 1000 / 435)
//     = 1648 mm2/m > 1508: fails;
//   with links at 250 mm, 0.75 d = 225 mm < 250: fails.
// The 45 degree turn is the least favourable for each of them.
TEST_F(BoredPileDesign, Bs8110ShearRowsTakeTheLeastFavourableTurn) {
    UseFactor(1.4, 0);
    DesignInput.WallType = 1;
    DesignInput.PileBarCount = 4;
    SetDesignRow(200, 309.46 / 1.05, 0);

    const Integrated nominal = PileModel(600, 75, 12, 25, 4, 35, 500, false).Solve();
    const Integrated at45 = PileModel(600, 75, 12, 25, 4, 35, 500, false, kPi / 4).Solve();
    const Bs8110Shear n = Bs8110ShearOf(nominal, 25, 12, 150, 309.46);
    const Bs8110Shear b = Bs8110ShearOf(at45, 25, 12, 150, 309.46);
    EXPECT_NEAR(n.VR, 333.38, 0.02);
    EXPECT_NEAR(n.svMax, 275.1, 0.05);
    EXPECT_NEAR(at45.x, 127.66, 0.02);
    EXPECT_NEAR(b.d, 300.0, 1e-6);
    EXPECT_NEAR(b.bm, 329.2, 0.05);
    EXPECT_NEAR(b.vc, 0.955, 0.0005);
    EXPECT_NEAR(b.VR, 291.14, 0.02);
    EXPECT_EQ(b.AsvReq, 1648);
    // No other turn is less favourable.
    for (const Integrated& t : AtEveryTurn(4, 25, 12, false, 600, 72)) {
        const Bs8110Shear o = Bs8110ShearOf(t, 25, 12, 150, 309.46);
        EXPECT_GE(o.VR, b.VR - 1e-6);
        EXPECT_GE(o.svMax, b.svMax - 1e-6);
        EXPECT_LE(o.AsvReq, b.AsvReq);
    }

    DesignWall();
    ASSERT_EQ(DesignCheckCount, 7);
    EXPECT_CHECK(4, 309.46, 291.14, 1e-4);
    EXPECT_FALSE(CheckPasses(Check(4)));
    EXPECT_CHECK(6, 225.0, 150, 1e-5);
    EXPECT_TRUE(CheckPasses(Check(6)));
    EXPECT_CHECK(7, 1648, 1507.96, 1e-5);
    EXPECT_FALSE(CheckPasses(Check(7)));

    DesignInput.PileLinkPitch = 250;
    DesignWall();
    EXPECT_CHECK(6, 225.0, 250, 1e-5);
    EXPECT_FALSE(CheckPasses(Check(6)));
}

TEST_F(BoredPileDesign, Bs8110ShearStressIsCapped) {
    // T32 links at 50 mm: vs = 0.87 x 500 x 1608.5 / (50 x 371.2) = 37.7 N/mm2
    // for the nominal ring, so v is held at 0.8 sqrt 35 = 4.733 (and at 5
    // once fcu reaches 40) at every turn, and VR = v bm d where bm d is least.
    UseFactor(1.4, 0);
    DesignInput.WallType = 1;
    DesignInput.PileLinkDiameter = 32;
    DesignInput.PileLinkPitch = 50;
    for (double fcu : {35.0, 60.0}) {
        SCOPED_TRACE(fcu);
        DesignInput.ConcreteStrength = static_cast<Single>(fcu);
        const double cap = std::min(0.8 * std::sqrt(fcu), 5.0);
        double VR = 1e9;
        for (const Integrated& t : AtEveryTurn(8, 25, 32, false, 600, 96, fcu)) {
            const Bs8110Shear b = Bs8110ShearOf(t, 25, 32, 50, 157.5, fcu);
            EXPECT_GT(b.vc + 0.87 * 500 * 2 * kPi * 256 / (50 * b.bm), cap);
            VR = std::min(VR, cap * b.bm * b.d / 1000);
        }
        DesignWall();
        EXPECT_LE(Check(4).Provided, VR + 0.01);
        EXPECT_NEAR(Check(4).Provided, VR, 1e-3 * VR);
    }
}

// BS 8110 counts the steel ratio 100 As / (b d) of the concrete shear
// stress up to 3 (Table 3.8), whatever steel the section holds (worked by
// Bs8110ShearOf). D 600, 14 T32, T10 links at 300, factor 1.2, V 310.4 kN/m
// over 0.75 m: VEd = 1.2 x 310.4 x 0.75 = 279.36 kN. For the nominal ring
// its ratio is 4.44: capped, vc falls from 1.170 to 1.027 = 1.170 x
// (3 / 4.44)^(1/3) and VR from 270.5 to 256.0, short of VEd; the least
// favourable turn takes it to 255.8. The default 8 T25 pile (ratio 1.67)
// keeps its 0.840 in the nominal ring and is not capped at any turn.
TEST_F(BoredPileDesign, Bs8110SteelRatioCountsUpToThree) {
    struct Case {
        int N;
        double phi, phiw, sv;
        bool capped;
        double vc, VR;  // the nominal ring's, worked above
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
        const std::vector<Integrated> turns = AtEveryTurn(c.N, c.phi, c.phiw, false, 600, 96);
        const Bs8110Shear nominal = Bs8110ShearOf(turns[0], c.phi, c.phiw, c.sv, 279.36);
        EXPECT_EQ(nominal.ratio > 3, c.capped) << nominal.ratio;
        EXPECT_NEAR(nominal.vc, c.vc, 0.001);
        EXPECT_NEAR(nominal.VR, c.VR, 0.5);
        double VR = 1e9, AsvReq = 0;
        for (const Integrated& t : turns) {
            const Bs8110Shear b = Bs8110ShearOf(t, c.phi, c.phiw, c.sv, 279.36);
            if (!c.capped) { EXPECT_LT(b.ratio, 3); }
            VR = std::min(VR, b.VR);
            AsvReq = std::max(AsvReq, b.AsvReq);
        }
        EXPECT_NEAR(Check(4).Required, 279.36, 1e-3);
        EXPECT_LE(Check(4).Provided, VR + 0.01);
        EXPECT_NEAR(Check(4).Provided, VR, 0.2);
        EXPECT_EQ(CheckPasses(Check(4)), c.passes);
        EXPECT_NEAR(Check(7).Required, AsvReq, 1.0);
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

// The same default pile to EC2, worked on the 570 mm design diameter with
// the cage where the 600 mm pile's cover puts it. Nominally (a bar at the
// tension extreme) x = 186.08 mm:
//   a = 148.86, cos alpha = 136.14 / 285, bc = 570 sin alpha = 500.8 mm,
//   g = 87.7 mm, dmax = 285 + 200.5 = 485.5 mm, z = 433.5 mm.
// Turned half a spacing (22.5 degrees) x = 181.75 mm, bc = 496.9 mm,
// g = 85.7 mm, dmax = 285 + 200.5 cos 22.5 = 470.2 mm, z = 441.8 mm.
TEST_F(BoredPileDesign, Ec2RowsOfTheDefaultPile) {
    UseFactor(1.4, 1);
    DesignInput.WallType = 1;
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 10);
    ASSERT_TRUE(AllFinite());
    PileModel model(600, 75, 12, 25, 8, 35, 500, true);
    model.Dc = 570;
    const Integrated ref = model.Solve();
    const Ec2Shear nominal = Ec2ShearOf(ref, 25, 12, 150);
    EXPECT_NEAR(ref.x, 186.08, 0.02);
    EXPECT_NEAR(ref.bc, 500.8, 0.1);
    EXPECT_NEAR(ref.dmax, 485.5, 1e-6);
    EXPECT_NEAR(nominal.z, 433.5, 0.1);
    // Bending takes the ring at its least favourable orientation: with the
    // bars turned through the 45 degrees of one spacing, the lowest
    // resistance is 290.04 kNm, half a spacing on (see the orientation test).
    EXPECT_NEAR(ref.moment, 294.17, 0.02);
    EXPECT_NEAR(Check(1).Required, 210, 1e-3);
    EXPECT_NEAR(Check(1).Provided, 290.04, 0.02);
    // The steel limits are those of the pile as built, of 600 mm.
    EXPECT_CHECK(2, 0.04 * 282743.3, 3926.99, 1e-5);
    // Ac = 0.283 m2 <= 0.5: 0.5 % = 1413.7 mm2.
    EXPECT_CHECK(3, 0.005 * 282743.3, 3926.99, 1e-5);
    // Links: VRd,s = (226.19 / 150) x 0.85 z x 500/1.15 x 2.5 = 604.0 kN at
    //   the nominal ring, whose lever arm is the shortest; the struts,
    //   bc z nu1 fcd / (2.5 + 0.4) with fck = 0.67/0.85 x 35 = 27.59,
    //   nu1 = 0.6 (1 - 27.59/250) = 0.534, fcd = 27.59 / 1.65 = 16.72: 668 kN.
    //   Links govern. Spacing limit min(400, 500, 0.75 (dmax - g)), least half
    //   a spacing on: 0.75 (470.24 - 85.75) = 288.4 mm. Asw,min =
    //   0.08 sqrt(27.59) / 500 x 1000 bc, most where bc is widest, about 420.9.
    double VR = 1e9, svMax = 1e9, AswMin = 0;
    for (const Integrated& t : AtEveryTurn(8, 25, 12, true, 570, 96)) {
        const Ec2Shear e = Ec2ShearOf(t, 25, 12, 150);
        VR = std::min(VR, e.VR);
        svMax = std::min(svMax, e.svMax);
        AswMin = std::max(AswMin, e.AswMin);
    }
    EXPECT_NEAR(VR, nominal.VR, 1e-3);
    EXPECT_NEAR(VR, 604.0, 0.1);
    EXPECT_NEAR(svMax, 288.37, 0.02);
    EXPECT_NEAR(AswMin, 420.87, 0.02);
    EXPECT_CHECK(4, 157.5, VR, 2e-4);
    // Clear spacing 2 x 200.5 sin(22.5) - 25 = 128.5 mm: the cage's own.
    EXPECT_CHECK(5, 400, 2 * 200.5 * std::sin(kPi / 8) - 25, 1e-4);
    EXPECT_CHECK(6, 100, 2 * 200.5 * std::sin(kPi / 8) - 25, 1e-4);
    // Link minimum: 25 / 4 = 6.25, raised to 8.
    EXPECT_CHECK(7, 8, 12, 1e-6);
    EXPECT_CHECK(8, svMax, 150, 1e-4);
    EXPECT_CHECK(9, 100, 150, 1e-6);
    EXPECT_CHECK(10, AswMin, 1507.96, 1e-4);

    // The links are checked with their own grade: 250 doubles Asw,min.
    DesignInput.LinkBarGrade = 250;
    DesignWall();
    EXPECT_NEAR(Check(10).Required, 2 * AswMin, 0.1);
    // The main bar grade reaches it only through the block width at the new
    // neutral axis depth.
    DesignInput.LinkBarGrade = 500;
    DesignInput.MainBarGrade = 460;
    DesignWall();
    double bc460 = 0;
    for (int j = 0; j < 96; ++j) {
        PileModel m(600, 75, 12, 25, 8, 35, 460, true, 2 * kPi / 8 * j / 96);
        m.Dc = 570;
        m.strips = 4000;
        bc460 = std::max(bc460, m.Solve().bc);
    }
    EXPECT_NEAR(Check(10).Required, 0.08 * std::sqrt(0.67 / 0.85 * 35) / 500 * 1000 * bc460, 0.05);
}

// The EC2 case that the nominal diameter passes: D 600, 8 T25, piles at
// 695 mm, M 303.00 kNm/m x 1.4 x 0.695 = 294.82 kNm. On the whole 600 mm
// the least favourable ring resists 301.43 kNm (a closed-form circular
// segment, scanned in 240 turns); on the 570 mm design diameter, the cage
// unchanged, 290.04 kNm: it fails. The independent integration agrees.
TEST_F(BoredPileDesign, Ec2WorksOnTheDesignDiameter) {
    UseFactor(1.4, 1);
    DesignInput.WallType = 1;
    DesignInput.PileSpacing = 695;
    SetDesignRow(294.82 / (1.4 * 0.695), 150, 0);
    double onWhole = 1e9, onDesign = 1e9;
    for (const Integrated& t : AtEveryTurn(8, 25, 12, true, 600, 24)) onWhole = std::min(onWhole, t.moment);
    for (const Integrated& t : AtEveryTurn(8, 25, 12, true, 570, 24)) onDesign = std::min(onDesign, t.moment);
    EXPECT_NEAR(onWhole, 301.43, 0.02);
    EXPECT_NEAR(onDesign, 290.04, 0.02);
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 10);
    EXPECT_CHECK(1, 294.82, 290.04, 1e-4);
    EXPECT_FALSE(CheckPasses(Check(1)));
    // BS 8110 has no such rule: its rows stand on the whole 600 mm.
    UseFactor(1.4, 0);
    DesignWall();
    EXPECT_NEAR(Check(1).Provided, 316.65, 0.1);
}

// A cage's rotation is not controlled on site, so bending takes the ring at
// its least favourable orientation. The strip integration above, with the
// ring turned in 120 steps through one bar spacing (the turn that brings
// each bar onto its neighbour's place), gives the lowest resistance of each
// 600 mm pile with T25 bars (default cover, links and materials), as a share
// of the nominal orientation's:
//   EC2 (first bar at 45 degrees, on the 570 mm design diameter): 8 bars
//   0.98595 (worst half a spacing on, 22.5 degrees), 6 bars 0.98156, 5 bars
//   0.98746, 4 bars 1.0 (the nominal 45 degrees is already the worst for four);
//   BS 8110 (a bar at the tension extreme): 8 bars 0.98063, 4 bars 0.91779
//   (bars at 45 degrees instead of on the axes), 5 and 6 bars 1.0.
// The same scans in 400 steps with the closed-form circular segment give
// the same ratios and, for 8 T25 to EC2, 294.17 kNm nominal and 290.04 kNm
// at the worst, so MEd 292.00 kNm (M 278.10 kNm/m x 1.4 x 0.75) fails where
// the nominal ring passes it.
TEST_F(BoredPileDesign, BendingTakesTheLeastFavourableOrientation) {
    DesignInput.WallType = 1;
    struct Case {
        bool ec2;
        int N;
        double ratio;
    } cases[] = {{true, 8, 0.98595}, {true, 6, 0.98156}, {true, 5, 0.98746}, {true, 4, 1.0},
                 {false, 8, 0.98063}, {false, 6, 1.0},     {false, 5, 1.0},     {false, 4, 0.91779}};
    for (const Case& c : cases) {
        UseFactor(1.4, c.ec2 ? 1 : 0);
        DesignInput.PileBarCount = static_cast<Single>(c.N);
        const std::vector<Integrated> turns = AtEveryTurn(c.N, 25, 12, c.ec2, c.ec2 ? 570 : 600, 120);
        const double atNominal = turns[0].moment;
        double lowest = atNominal;
        for (const Integrated& t : turns) lowest = std::min(lowest, t.moment);
        EXPECT_NEAR(lowest / atNominal, c.ratio, 0.0002) << c.ec2 << " " << c.N;
        SetDesignRow(200, 150, 0);
        DesignWall();
        ASSERT_EQ(DesignCheckCount, c.ec2 ? 10 : 7) << c.N;
        // The search may find a point between the scanned ones, never one
        // above the lowest of them.
        EXPECT_NEAR(Check(1).Provided, lowest, 3e-4 * lowest) << c.ec2 << " " << c.N;
    }

    // The hand case: 8 T25 to EC2 and MEd 292.00 kNm.
    UseFactor(1.4, 1);
    DesignInput.PileBarCount = 8;
    SetDesignRow(292.00 / (1.4 * 0.75), 150, 0);
    DesignWall();
    EXPECT_NEAR(Check(1).Required, 292.00, 0.01);
    EXPECT_NEAR(Check(1).Provided, 290.04, 0.02);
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
    EXPECT_NEAR(BarPositions[0].Depth, 285 + 200.5 * std::sin(2 * kPi / 8 + kPi / 4), 1e-3);
}

// The EC2 shear rows take the least favourable turn too. Heavy T16 links on
// the 570 mm design diameter: B = bc z nu1 fcd is the struts' capacity
// factor, A the links' resistance per unit of cot(theta) (see Ec2ShearOf).
// The nominal ring has the shortest lever arm and the narrowest block of the
// turns, so it governs: with T16 at 125, A = 502.8 kN and B = 1894.0 kN, the
// truss steepens to cot sqrt(B / A - 1) = 1.6635 and VR = A cot = 836.3 kN
// (847.4 kN half a spacing on); the program's steps of cot 0.01 stop at 1.66,
// 834.6 kN. At 50 mm the struts crush at 45 degrees: B / 2 = 947.0 kN.
TEST_F(BoredPileDesign, Ec2StrutCrushingGovernsHeavyLinks) {
    UseFactor(1.4, 1);
    DesignInput.WallType = 1;
    SetDesignRow(200, 600, 0);
    DesignInput.PileLinkDiameter = 16;
    struct Case {
        double sv, VR;  // the figures worked above
        double tolerance;
    } cases[] = {{125, 836.3, 0.01 * 502.8}, {50, 947.0, 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sv);
        DesignInput.PileLinkPitch = static_cast<Single>(c.sv);
        double VR = 1e9;
        for (const Integrated& t : AtEveryTurn(8, 25, 16, true, 570, 48))
            VR = std::min(VR, Ec2ShearOf(t, 25, 16, c.sv).VR);
        EXPECT_NEAR(VR, c.VR, 0.1);
        DesignWall();
        // The program steps the strut angle by cot 0.01 from 2.5: at most
        // 0.01 A below the meeting point.
        EXPECT_LE(Check(4).Provided, VR + 0.01);
        EXPECT_NEAR(Check(4).Provided, VR, c.tolerance);
    }
    // VEd = 1.4 x 1000 x 0.75 = 1050 kN is more than the struts' 947 kN: red, and finite.
    SetDesignRow(200, 1000, 0);
    DesignWall();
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
        // No cover (a stored file; the tab asks for 25 mm): the bar circle,
        // of radius 300 - 0 - 6 - 6 = 288 mm, fits the 600 mm pile but not
        // the 570 mm the EC2 checks work on.
        DesignInput.ConcreteCover = 0;
        DesignInput.PileLinkDiameter = 6;
        DesignInput.PileBarDiameter = 12;
        DesignWall();
        EXPECT_EQ(DesignCheckCount, code == 0 ? 7 : 0);
        EXPECT_EQ(MessageContains("does not lie within the 570 mm design diameter"), code != 0);
        DesignInput.ConcreteCover = 75;
        DesignInput.PileLinkDiameter = 12;
        DesignInput.PileBarDiameter = 25;
    }
}

}  // namespace
