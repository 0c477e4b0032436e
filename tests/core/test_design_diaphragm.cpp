// Diaphragm wall checks per metre of panel, BS 8110 and EC2, worked by hand.
#include <cmath>

#include "design_fixture.h"

namespace {

// Default panel: h 800, T25 at 150 each face, T16 links at 300 x 300,
// cover 75, fcu 35, fy = fyv = 500, factor 1.4; M 500 kNm/m, V 300 kN/m.
//   d = 800 - 75 - 16 - 12.5 = 696.5 mm; As = 490.87 x 1000 / 150 = 3272.5 mm2/m;
//   Ag = 800000 mm2/m; MEd = 700 kNm/m; VEd = 420 kN/m.
class DiaphragmDesign : public DesignTest {
protected:
    void SetUp() override {
        DesignTest::SetUp();
        DesignInput.WallType = 2;
        SetDesignRow(500, 300, 0);
    }
};

TEST_F(DiaphragmDesign, Bs8110Rows) {
    UseFactor(1.4, 0);
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 6);
    // Mu = 0.156 x 696.5^2 x 35 / 1000 = 2648.7; AsLim = 2648.7 x 1150 / (0.5 x 0.775 x 696.5)
    //   = 11286 > As, so the stress block: x = (0.5 x 3272.5 / 1.15) / (0.4467 x 35) = 91.0,
    //   z = 696.5 - 45.5 = 651.0 (0.935 d), Mr = 0.5 x 3272.5 x 0.6510 / 1.15 = 926.2.
    EXPECT_CHECK(1, 700, 926.2, 1e-4);
    EXPECT_CHECK(2, 32000, 6545.0, 1e-4);
    // rho min 0.13 % at fy 500: 1040 mm2/m.
    EXPECT_CHECK(3, 1040, 3272.5, 1e-4);
    // vc = (35/25)^(1/3) x 1 x 0.79 x (100 x 3272.5 / 696500)^(1/3) / 1.25 = 0.550;
    // vs = 0.87 x 500 x (201.06 x 1000/300) / (1000 x 300) = 0.972; Vr = 1.522 x 696.5 = 1059.7.
    EXPECT_CHECK(4, 420, 1059.7, 2e-4);
    // The link legs: 300 down the wall against 0.75 d = 522.4, 300 along it against d = 696.5.
    EXPECT_CHECK(5, 522.375, 300, 1e-6);
    EXPECT_CHECK(6, 696.5, 300, 1e-6);
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(CheckPasses(Check(i))) << Title(i);

    // 1000 kNm/m: 1400 over 926: red.
    SetDesignRow(1000, 300, 0);
    DesignWall();
    EXPECT_FALSE(CheckPasses(Check(1)));
    // The link grade changes the BS 8110 shear: fyv 250 halves vs to 0.486.
    SetDesignRow(500, 300, 0);
    DesignInput.LinkBarGrade = 250;
    DesignWall();
    EXPECT_NEAR(Check(4).Provided, (0.5498 + 0.9718 / 2) * 696.5, 0.5);
}

// BS 8110 wants the legs of shear links no further apart than 0.75 d down
// the wall, the direction of the span, and d along it; links whose legs
// stand further apart carry no shear. h 450, T16 at 150 each face, T20 links,
// cover 75, fcu 35, fyv 500, VEd 221.04 kN/m (factor 1):
//   d = 450 - 75 - 20 - 8 = 347 mm; As = 201.06 x 1000 / 150 = 1340.4 mm2/m;
//   vc = (35/25)^(1/3) (400/347)^(1/4) 0.79 (100 x 1340.4 / 347000)^(1/3) / 1.25
//      = 1.1187 x 1.0362 x 0.79 x 0.7283 / 1.25 = 0.5336;
//   concrete alone: Vr = 0.5336 x 347 = 185.2 < 221.04, fails.
//   Legs 600 apart along the wall, 250 down it (0.75 d = 260.25): the
//   links break the limit of d across and count for nothing.
//   Legs 300 along, 250 down: vs = 0.87 x 500 x (314.16 x 1000 / 300) / (1000 x 250)
//      = 1.822, Vr = (0.5336 + 1.822) x 347 = 817.5.
//   At the limits exactly (347 along, 260.25 down) the links count:
//      vs = 0.87 x 500 x (314.16 x 1000 / 347) / (1000 x 260.25) = 1.513.
TEST_F(DiaphragmDesign, Bs8110LinkLegSpacing) {
    UseFactor(1.0, 0);
    SetDesignRow(100, 221.04, 0);
    DesignInput.PanelThickness = 450;
    DesignInput.PanelBarDiameter = 16;
    DesignInput.PanelBarSpacing = 150;
    DesignInput.PanelLinkDiameter = 20;
    const double d = 347, vc = 0.5336;
    const double legs = 3.1415926 * 100;  // one T20 leg, mm2
    struct Case {
        double sh, sv;
        bool alongPasses, acrossPasses, linksCount;
    } cases[] = {
        {600, 250, true, false, false},
        {300, 250, true, true, true},
        {347, 260.25, true, true, true},
        {300, 261, false, true, false},
        {348, 250, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sh) + " x " + std::to_string(c.sv));
        DesignInput.PanelLinkHorzSpacing = static_cast<Single>(c.sh);
        DesignInput.PanelLinkVertSpacing = static_cast<Single>(c.sv);
        DesignWall();
        ASSERT_EQ(DesignCheckCount, 6);
        EXPECT_EQ(Title(5), "Link leg vert. spc. BS8110 3.4.5.5, 0.75d");
        EXPECT_EQ(Title(6), "Link leg horz. spc. BS8110 3.4.5.5, d");
        EXPECT_EQ(Check(5).Sense, -1);
        EXPECT_EQ(Check(6).Sense, -1);
        EXPECT_EQ(Check(5).Units.trimmed(), "mm");
        EXPECT_CHECK(5, 0.75 * d, c.sv, 1e-6);
        EXPECT_CHECK(6, d, c.sh, 1e-6);
        EXPECT_EQ(CheckPasses(Check(5)), c.alongPasses);
        EXPECT_EQ(CheckPasses(Check(6)), c.acrossPasses);
        const double vs = 0.87 * 500 * legs * (1000 / c.sh) / (1000 * c.sv);
        ASSERT_GE(vs, 0.4);
        EXPECT_NEAR(Check(4).Provided, (vc + (c.linksCount ? vs : 0)) * d, 0.1);
        EXPECT_EQ(CheckPasses(Check(4)), c.linksCount);
        EXPECT_EQ(MessageContains("further apart than BS 8110 allows"), !c.linksCount);
    }
    DesignInput.PanelLinkHorzSpacing = 600;
    DesignInput.PanelLinkVertSpacing = 250;
    DesignWall();
    EXPECT_NEAR(Check(4).Provided, 185.2, 0.1);
    EXPECT_NEAR(Check(4).Required, 221.04, 1e-3);
}

TEST_F(DiaphragmDesign, Bs8110BendingLimits) {
    UseFactor(1.4, 0);
    // T40 at 50: As = 25133 > AsLim 11286: Mr = Mu = 2648.7.
    DesignInput.PanelBarDiameter = 40;
    DesignInput.PanelBarSpacing = 50;
    DesignWall();
    // d = 800 - 75 - 16 - 20 = 689: Mu = 0.156 x 689^2 x 35 / 1000 = 2591.9.
    EXPECT_NEAR(Check(1).Provided, 0.156 * 689.0 * 689 * 35 / 1000, 0.1);
    // T12 at 500: As = 226.2, x = 6.29, z = 693.4 > 0.95 d, so z = 0.95 x 696.5 = 661.7:
    //   Mr = 0.5 x 226.2 x 0.6617 / 1.15 = 65.07 (d = 800 - 75 - 16 - 6 = 703: 65.68).
    DesignInput.PanelBarDiameter = 12;
    DesignInput.PanelBarSpacing = 500;
    DesignWall();
    const double As = 3.1415926 * 36 * 2;
    EXPECT_NEAR(Check(1).Provided, 0.5 * As * 0.95 * 703 / 1000 / 1.15, 0.01);
    // The EC2 route never limits z: x = (0.5 x 226.2 / 1.15) / (0.4061 x 35) = 6.92.
    DesignInput.DesignCode = 1;
    DesignWall();
    const double x = (0.5 * As / 1.15) / (0.67 / 1.65 * 35);
    EXPECT_NEAR(Check(1).Provided, 0.5 * As * (703 - x / 2) / 1000 / 1.15, 0.01);
}

TEST_F(DiaphragmDesign, Bs8110ShearStressIsCapped) {
    // T32 links at 50 x 50: vs = 0.87 x 500 x 16085 / 50000 = 139.9 N/mm2. The
    // stress is held at 0.8 sqrt(fcu) (4.733 at 35) and never above 5 (fcu 60).
    UseFactor(1.4, 0);
    DesignInput.PanelLinkDiameter = 32;
    DesignInput.PanelLinkVertSpacing = 50;
    DesignInput.PanelLinkHorzSpacing = 50;
    const double d = 800 - 75 - 32 - 12.5;
    for (auto [fcu, v] : {std::pair{35.0, 0.8 * std::sqrt(35.0)}, std::pair{60.0, 5.0}}) {
        DesignInput.ConcreteStrength = static_cast<Single>(fcu);
        DesignWall();
        EXPECT_NEAR(Check(4).Provided, v * d, 0.01) << fcu;
    }
}

// BS 8110 counts the steel ratio 100 As / (1000 d) of the concrete shear
// stress up to 3 (Table 3.8). Links T8 at 300 x 300 add nothing:
// vs = 0.87 x 500 x (50.27 x 1000 / 300) / (1000 x 300) = 0.243 < 0.4.
// With d = 800 - 75 - 8 - phi / 2 (above 400, so F = 1):
//   Vr = (35/25)^(1/3) x 0.79 x min(ratio, 3)^(1/3) / 1.25 x d.
//   T25 at 150: As 3272.5, d 704.5, ratio 0.465: vc 0.548, Vr 385.8;
//   T40 at 60: As 20944, d 697, ratio 3.005: capped, vc 1.020, Vr 710.7;
//   T40 at 50: As 25133, d 697, ratio 3.606: capped, the same 710.7, where
//     the whole ratio would give vc 1.084 and Vr 755.7.
TEST_F(DiaphragmDesign, Bs8110SteelRatioCountsUpToThree) {
    UseFactor(1.4, 0);
    DesignInput.PanelLinkDiameter = 8;
    struct Case {
        double phi, s, Vr;
    } cases[] = {{25, 150, 385.8}, {40, 60, 710.7}, {40, 50, 710.7}};
    for (const Case& c : cases) {
        DesignInput.PanelBarDiameter = static_cast<Single>(c.phi);
        DesignInput.PanelBarSpacing = static_cast<Single>(c.s);
        DesignWall();
        const double As = 3.1415926 * c.phi * c.phi / 4 * (1000 / c.s);
        const double d = 800 - 75 - 8 - c.phi / 2;
        const double ratio = std::min(100 * As / (1000 * d), 3.0);
        EXPECT_NEAR(Check(4).Provided, std::cbrt(35.0 / 25) * 0.79 * std::cbrt(ratio) / 1.25 * d, 0.01) << c.s;
        EXPECT_NEAR(Check(4).Provided, c.Vr, 0.1) << c.s;
    }
}

TEST_F(DiaphragmDesign, Bs8110MinimumSteelByGrade) {
    UseFactor(1.4, 0);
    // 0.24 % up to fy 250, 0.13 % from 460, a straight line between:
    // fy 355 gives 0.13 + 0.11 x 105 / 210 = 0.185 %.
    for (auto [fy, rho] : {std::pair{250.0, 0.24}, std::pair{355.0, 0.185}, std::pair{460.0, 0.13},
                           std::pair{500.0, 0.13}}) {
        DesignInput.MainBarGrade = static_cast<Single>(fy);
        DesignWall();
        EXPECT_NEAR(Check(3).Required, rho / 100 * 800000, 0.01) << fy;
    }
}

TEST_F(DiaphragmDesign, Ec2Rows) {
    UseFactor(1.4, 1);
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 8);
    // x = (0.5 x 3272.5 / 1.15) / (0.67/1.65 x 35) = 100.1, z = 646.4:
    //   Mr = 0.5 x 3272.5 x 0.6464 / 1.15 = 919.8.
    EXPECT_CHECK(1, 700, 919.8, 1e-4);
    EXPECT_CHECK(2, 32000, 6545.0, 1e-4);
    // fck = 0.79 x 35 = 27.65; fctm = 0.3 x 27.65^(2/3) = 2.744;
    //   rho min = 0.26 x 2.744 / 500 x 100 = 0.1427 %: 1141.4 mm2/m.
    EXPECT_CHECK(3, 0.26 * 0.3 * std::pow(27.65, 2.0 / 3) / 500 * 800000, 3272.5, 1e-4);
    // Strut: nu1 = 0.6 (1 - 27.65/250) = 0.5336, fcd = 0.67 x 35 / 1.65 = 14.21;
    //   sin 2 theta = 420 / (0.45 x 696.5 x 0.5336 x 14.21) = 0.177: theta 5.1 deg,
    //   so cot 2.5 (21.8 deg): VRd,max = 0.9 x 696.5 x 0.5336 x 14.21 / 2.9 = 1639.4.
    EXPECT_CHECK(4, 420, 1639.4, 2e-4);
    // k = 1 + sqrt(200/696.5) = 1.536, rho1 = 0.0047:
    //   VRd,c = 0.1091 x 1.536 x (100 x 0.0047 x 27.65)^(1/3) x 696.5 = 274.3 (Vmin 244).
    EXPECT_CHECK(5, 420, 274.3, 2e-4);
    EXPECT_FALSE(CheckPasses(Check(5)));
    // Concrete alone is not enough: 420000 / (0.9 x 696.5 x 434.8 x 2.5) x 1000 = 616
    //   raised to Asw,min = 0.08 sqrt(27.65) / 500 x 10^6 = 841.3; provided
    //   201.06 x (1000/300)^2 = 2234.0 mm2/m2.
    EXPECT_CHECK(6, 841.3, 2234.0, 2e-4);
    EXPECT_CHECK(7, 522.4, 300, 2e-4);
    // Legs across the wall: min(0.75 x 696.5 = 522.4, 600) against 300.
    EXPECT_CHECK(8, 522.4, 300, 2e-4);
    EXPECT_TRUE(AllFinite());

    // The links are checked with the link grade: fyv 250 doubles Asw,min.
    DesignInput.LinkBarGrade = 250;
    DesignWall();
    EXPECT_NEAR(Check(6).Required, 2 * 841.3, 0.5);
}

TEST_F(DiaphragmDesign, Ec2StrutAngleAtTheEnds) {
    UseFactor(1.4, 1);
    const double d = 696.5, nu1 = 0.6 * (1 - 27.65 / 250), fcd = 0.67 * 35 / 1.65;
    // No shear: theta 21.8 deg, VRd,max = 0.9 d nu1 fcd / 2.9.
    SetDesignRow(500, 0, 0);
    DesignWall();
    EXPECT_TRUE(AllFinite());
    EXPECT_NEAR(Check(4).Provided, 0.9 * d * nu1 * fcd / 2.9, 0.2);
    EXPECT_TRUE(CheckPasses(Check(4)));
    // VEd 4200 kN/m: sin 2 theta would be 1.77; 45 deg: VRd,max = 0.9 d nu1 fcd / 2 = 2377;
    //   links required 4200000 / (0.9 x 696.5 x 434.8 x 1) x 1000 = 15411 mm2/m2.
    SetDesignRow(500, 3000, 0);
    DesignWall();
    EXPECT_TRUE(AllFinite());
    EXPECT_NEAR(Check(4).Provided, 0.9 * d * nu1 * fcd / 2, 0.2);
    EXPECT_FALSE(CheckPasses(Check(4)));
    EXPECT_NEAR(Check(6).Required, 4200e3 / (0.9 * d * 500 / 1.15) * 1000, 1);
    // Between the two: the angle at which the struts just carry VEd.
    //   VEd = 1900 kN/m: sin 2 theta = 1900 / 2377 = 0.799, theta = 26.5 deg,
    //   and VRd,max at that angle is VEd itself.
    SetDesignRow(500, 1900 / 1.4, 0);
    DesignWall();
    EXPECT_NEAR(Check(4).Provided, 1900, 0.5);
}

// The legs of the links across the wall (the horizontal spacing of the
// legs, along the wall's length) may stand no more than min(0.75 d, 600 mm)
// apart. h 600 with T32 bars and T16 links under 75 cover:
//   d = 600 - 75 - 16 - 16 = 493 mm, limit min(369.75, 600) = 369.75 mm.
// A panel of h 1500 (d = 1500 - 75 - 16 - 16 = 1393, 0.75 d = 1044.75) takes
// the 600 mm cap. The vertical spacing of the legs plays no part.
TEST_F(DiaphragmDesign, Ec2LinkLegsAcrossTheWall) {
    UseFactor(1.4, 1);
    DesignInput.PanelBarDiameter = 32;
    DesignInput.PanelLinkDiameter = 16;
    DesignInput.PanelLinkVertSpacing = 100;
    struct Case {
        double h, sh, limit;
        bool passes;
    } cases[] = {
        {600, 900, 369.75, false},
        {600, 369.75, 369.75, true},  // at the limit
        {600, 370, 369.75, false},
        {600, 300, 369.75, true},
        {1500, 600, 600, true},
        {1500, 650, 600, false},
    };
    for (const Case& c : cases) {
        DesignInput.PanelThickness = static_cast<Single>(c.h);
        DesignInput.PanelLinkHorzSpacing = static_cast<Single>(c.sh);
        DesignWall();
        ASSERT_EQ(DesignCheckCount, 8);
        EXPECT_EQ(Title(8), "Shear steel max horizontal spacing. EC2 9.2.2(8)");
        EXPECT_EQ(Check(8).Sense, -1);
        EXPECT_CHECK(8, c.limit, c.sh, 1e-6);
        EXPECT_EQ(CheckPasses(Check(8)), c.passes) << c.h << " " << c.sh;
        EXPECT_EQ(Check(8).Units.trimmed(), "mm");
    }
    // The UK checks have their own limit across the wall, d (row 6).
    UseFactor(1.4, 0);
    DesignWall();
    EXPECT_EQ(DesignCheckCount, 6);
    EXPECT_EQ(Title(6), "Link leg horz. spc. BS8110 3.4.5.5, d");
}

TEST_F(DiaphragmDesign, Ec2LimitingMomentByStrength) {
    UseFactor(1.4, 1);
    DesignInput.PanelBarDiameter = 40;
    DesignInput.PanelBarSpacing = 50;
    const double d = 800 - 75 - 16 - 20;
    // Over-reinforced: Mr = K' d^2 fcu / 1000 with K' 0.12 up to 45, 0.098 above.
    for (auto [fcu, K] : {std::pair{45.0, 0.12}, std::pair{46.0, 0.098}}) {
        DesignInput.ConcreteStrength = static_cast<Single>(fcu);
        DesignWall();
        EXPECT_NEAR(Check(1).Provided, K * d * d * fcu / 1000, 0.1) << fcu;
    }
}

}  // namespace
