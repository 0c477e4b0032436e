// Sheet pile wall checks: BS 449 style permissible stresses and the
// EN 1993-5 class with its resistances, worked by hand per metre of wall.
#include <cmath>

#include "design_fixture.h"
#include "u_section.h"

namespace {

SheetPileSection USection() { return CommonUSection("Test U"); }

using SheetPileDesign = DesignTest;

TEST_F(SheetPileDesign, PermissibleStressesPassAndFail) {
    UseCustomSheetPile(USection());
    UseFactor(1.0, 0);
    DesignInput.SteelYield = 355;
    DesignInput.BendingStressRatio = 1.55f;
    SetDesignRow(200, 100, 0);
    DesignWall();
    // pb = Int(355 / 1.55 = 229.03) = 229; pq = Int(213 / 1.55 = 137.4) = 137.
    EXPECT_EQ(PermissibleBending, 229);
    EXPECT_EQ(PermissibleShear, 137);
    ASSERT_EQ(DesignCheckCount, 5);
    // Piles per metre n = 1000 / 750; web area n h tw = 1.3333 x 408 x 8.3 = 4515.2 mm2/m.
    const double web = 1000.0 / 750 * 408 * 8.3;
    EXPECT_CHECK(1, 229, 200e3 / 1405, 1e-5);       // 142.35 N/mm2
    EXPECT_CHECK(2, 200, 229 * 1405 / 1000.0, 1e-5); // 321.7 kNm/m
    EXPECT_CHECK(3, 200e3 / 229, 1405, 1e-5);        // 873.4 cm3/m
    EXPECT_CHECK(4, 137, 100e3 / web, 1e-5);         // 22.1 N/mm2
    EXPECT_CHECK(5, 100, web * 137 / 1000, 1e-5);    // 618.6 kN/m
    EXPECT_NEAR(web, 4515.2, 0.1);
    EXPECT_EQ(Title(1), "Permissible Bending stress");
    EXPECT_EQ(Title(4), "Permissible = 0.6 x Yield / 1.55");
    EXPECT_EQ(Check(1).Units.trimmed(), "N/mm2");
    EXPECT_EQ(Check(3).Units.trimmed(), "cm3/m");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(MarginColour(CheckMargin(Check(i))), kCheckAmpleColour) << i;

    // 400 kNm/m: 284.7 N/mm2 over 229, and 400 over 321.7 kNm/m: both red.
    SetDesignRow(400, 100, 0);
    DesignWall();
    EXPECT_FALSE(CheckPasses(Check(1)));
    EXPECT_FALSE(CheckPasses(Check(2)));
    EXPECT_FALSE(CheckPasses(Check(3)));
    EXPECT_TRUE(CheckPasses(Check(5)));

    // After an EC7 choice the ratio is 1.05: pb = Int(338.1), pq = Int(202.9).
    DesignInput.BendingStressRatio = 1.05f;
    DesignWall();
    EXPECT_EQ(PermissibleBending, 338);
    EXPECT_EQ(PermissibleShear, 202);
    EXPECT_EQ(Title(4), "Permissible = 0.6 x Yield / 1.55");

    // No moment at all: a bending stress of 0 is within its limit.
    SetDesignRow(0, 100, 0);
    DesignWall();
    EXPECT_EQ(Check(1).Provided, 0);
    EXPECT_TRUE(CheckPasses(Check(1)));
    EXPECT_TRUE(CheckPasses(Check(2)));
}

TEST_F(SheetPileDesign, EuropeanClassAndResistances) {
    UseCustomSheetPile(USection());
    UseFactor(1.0, 1);
    SetDesignRow(200, 100, 0);
    PermissibleBending = 11;
    // fy 355: eps = sqrt(235 / 355) = 0.8136; lambda = 30.3 / 0.8136 = 37.24 > 37: class 3.
    DesignInput.SteelYield = 355;
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 6);
    EXPECT_CHECK(1, 3, 3, 0);
    EXPECT_EQ(MarginColour(CheckMargin(Check(1))), kCheckCloseColour);
    EXPECT_EQ(Title(2), "Bending resistance. EC3 Part 5, cl 5.2.2 elastic");
    EXPECT_EQ(Title(3), "Section modulus. EC3 Part 5, cl 5.2.2 elastic");
    // Elastic: 355 x 1405 / 1000 = 498.8 kNm/m; 200e3 / 355 = 563.4 cm3/m.
    EXPECT_CHECK(2, 200, 498.775, 1e-5);
    EXPECT_CHECK(3, 200e3 / 355, 1405, 1e-5);
    // Shear area n (h - tf) tw = 1.3333 x 398 x 8.3 = 4404.5 mm2/m:
    // 4404.5 x 355 / (sqrt 3 x 1000) = 902.7 kN/m. Web buckling: slant height
    // hypot(398, 447) = 598.5, c / tw = 72.1, lambda_w = 0.346 x 72.1 x
    // sqrt(355 / 210000) = 1.026, fbv = 0.48 x 355 / 1.026 = 166.1: 731.6.
    const double area = 1000.0 / 750 * 398 * 8.3;
    EXPECT_CHECK(4, 100, area * 355 / (std::sqrt(3.0) * 1000), 1e-5);
    EXPECT_NEAR(Check(4).Provided, 902.7, 0.1);
    EXPECT_NEAR(Check(5).Provided, 731.6, 0.1);
    EXPECT_EQ(PermissibleBending, 11);  // the European route leaves it
    // 100 kN/m is 0.11 of the 902.7 kN/m plastic shear resistance, below
    // half: bending with shear keeps the whole elastic resistance.
    EXPECT_EQ(Title(6), "Bending + shear. EC3-5 5.2.2, web angle derived");
    EXPECT_CHECK(6, 200, 498.775, 1e-5);
    EXPECT_EQ(Check(6).Units.trimmed(), "kNm/m");

    // fy 270: eps = 0.9329; lambda = 32.48: class 2, plastic modulus.
    DesignInput.SteelYield = 270;
    DesignWall();
    EXPECT_EQ(Check(1).Provided, 2);
    EXPECT_EQ(Title(2), "Bending resistance. EC3 Part 5, cl 5.2.2 plastic");
    EXPECT_CHECK(2, 200, 270 * 1663 / 1000.0, 1e-5);  // 449.0
    EXPECT_CHECK(3, 200e3 / 270, 1663, 1e-5);          // 740.7

    // Class 2 without a plastic modulus works elastically.
    SheetPileSection noPlastic = USection();
    noPlastic.PlasticModulus = 0;
    UseCustomSheetPile(noPlastic);
    DesignWall();
    EXPECT_EQ(Check(1).Provided, 2);
    EXPECT_EQ(Title(3), "Section modulus. EC3 Part 5, cl 5.2.2 elastic");
    EXPECT_CHECK(3, 200e3 / 270, 1405, 1e-5);

    // 600 kNm/m over 449 kNm/m fails.
    UseCustomSheetPile(USection());
    SetDesignRow(600, 100, 0);
    DesignWall();
    EXPECT_FALSE(CheckPasses(Check(2)));
}

TEST_F(SheetPileDesign, ClassLimitsOfUAndZPiles) {
    // fy 235 makes eps exactly 1, so lambda is the flat of pan over 10 mm.
    struct Case {
        const char* shape;
        float flatOfPan;
        int cls;
    } cases[] = {
        {"U", 370, 2}, {"U", 371, 3}, {"U", 490, 3}, {"U", 491, 4},
        {"Z", 450, 2}, {"Z", 451, 3}, {"Z", 660, 3}, {"Z", 661, 4},
        {"u", 491, 3},  // anything but an upper-case U takes the Z limits
    };
    for (const Case& c : cases) {
        SheetPileSection s = USection();
        s.ShapeType = c.shape;
        s.FlatOfPan = c.flatOfPan;
        UseCustomSheetPile(s);
        UseFactor(1.0, 1);
        DesignInput.SteelYield = 235;
        DesignWall();
        EXPECT_EQ(Check(1).Provided, c.cls) << c.shape << " " << c.flatOfPan;
        if (c.cls == 4) {
            // Class 4 rules the section out on its own: one red row.
            EXPECT_EQ(DesignCheckCount, 1);
            EXPECT_FALSE(CheckPasses(Check(1)));
            for (int i = 2; i <= 10; ++i) EXPECT_EQ(Title(i), "");
        } else {
            EXPECT_EQ(DesignCheckCount, 6);
        }
    }
}

// Bending with high shear, worked by hand per metre of wall for catalogue
// sections under a design row of 224.6 kNm/m and 297.6 kN/m. With
// n = 1000 / b webs per metre, each of depth h - tf between the flange
// centres:
//   Vpl = n (h - tf) tw fy / (sqrt 3 x 1000);  rho = (2 VEd / Vpl - 1)^2 above half;
//   web modulus, plastic n tw (h - tf)^2 / 4, elastic n tw (h - tf)^3 / 12 / (h / 2);
//   the web angle from a straight web across b - p: sin a = (h - tf) / hypot(h - tf, b - p);
//   Mv = fy (W - rho x web modulus / sin a) / 1000.
// AU 14 (h 408, b 750, tf 10, tw 8.3, p 303, Zpl 1663), fy 270, class 2, F 1.9:
//   MEd = 426.74, VEd = 565.44; Vpl = 1.3333 x 398 x 8.3 x 270 / 1732.05 = 686.60;
//   V / Vpl = 0.8235, rho = 0.6471^2 = 0.4187; web modulus 1.3333 x 8.3 x 398^2 / 4
//   = 438.25 cm3/m; sin a = 398 / hypot(398, 447) = 0.66499 (41.7 degrees);
//   Mv = 270 x (1663 - 0.4187 x 438.25 / 0.66499) / 1000 = 374.5 < 426.7: fails.
//   (A vertical web, sin a = 1, would give 399.5, still a failure.)
// AZ 18-800 (h 449, b 800, tf 8.5, tw 8.5, p 428, Zel 1840), fy 355, class 3
//   (428 / 8.5 / 0.8136 = 61.9), F 2.7: MEd = 606.42, VEd = 803.52;
//   Vpl = 1.25 x 440.5 x 8.5 x 355 / 1732.05 = 959.27; V / Vpl = 0.8376, rho = 0.4560;
//   elastic web modulus 1.25 x 8.5 x 440.5^3 / 12 / 224.5 = 337.11 cm3/m;
//   sin a = 440.5 / hypot(440.5, 372) = 0.76401 (49.8 degrees);
//   Mv = 355 x (1840 - 0.4560 x 337.11 / 0.76401) / 1000 = 581.8 < 606.4: fails
//   (598.6 with sin a = 1), where bending alone passes at 653.2.
// AZ 36-700N (h 499, b 700, tf 15, tw 11.2, Zpl 4110), fy 355, class 2, F 1.9:
//   Vpl = 1.4286 x 484 x 11.2 x 355 / 1732.05 = 1587.2; V / Vpl = 565.44 / 1587.2
//   = 0.356, below half: no reduction, Mv = 355 x 4110 / 1000 = 1459.1.
TEST_F(SheetPileDesign, BendingWithHighShearReducesTheWebsShare) {
    struct Case {
        int row;
        const char* name;
        double fy, factor;
        bool plastic;
        double MEd, Mv;
        bool passes;
        const char* angle;  // as the message gives it, when the reduction applies
    } cases[] = {
        {1, "AU 14", 270, 1.9, true, 426.74, 374.505, false, "taken as 41.7 degrees"},
        {44, "AZ 18-800", 355, 2.7, false, 606.42, 581.775, false, "taken as 49.8 degrees"},
        {71, "AZ 36-700N", 355, 1.9, true, 426.74, 1459.05, true, nullptr},
    };
    for (const Case& c : cases) {
        DesignInput.WallType = 0;
        DesignInput.SheetPileIndex = static_cast<Integer>(c.row);
        DesignInput.SheetPileName = c.name;
        UseFactor(c.factor, 1);
        DesignInput.SteelYield = static_cast<Single>(c.fy);
        SetDesignRow(224.6, 297.6, 0);
        DesignWall();
        ASSERT_EQ(DesignCheckCount, 6) << c.name;
        EXPECT_EQ(Title(6), "Bending + shear. EC3-5 5.2.2, web angle derived") << c.name;
        // Row 2 says which modulus, and with it which share of the webs, is reduced.
        EXPECT_EQ(Title(2), c.plastic ? "Bending resistance. EC3 Part 5, cl 5.2.2 plastic"
                                      : "Bending resistance. EC3 Part 5, cl 5.2.2 elastic")
            << c.name;
        EXPECT_CHECK(6, c.MEd, c.Mv, 1e-4);
        EXPECT_EQ(CheckPasses(Check(6)), c.passes) << c.name;
        // Bending alone passes every one of them.
        EXPECT_TRUE(CheckPasses(Check(2))) << c.name;
        // The angle taken is said wherever the reduction applies.
        EXPECT_EQ(MessageContains("web angle, not in the section data, is taken as"), c.angle != nullptr) << c.name;
        if (c.angle) {
            EXPECT_TRUE(MessageContains(c.angle)) << c.name;
        }
    }
}

TEST_F(SheetPileDesign, BendingWithHighShearThatCannotBeWorkedOutFails) {
    // A flat of pan as wide as the pile leaves no run for the web, so no web
    // angle can be taken from the dimensions: under high shear the row is a
    // failure with its reason, under low shear the angle is not needed.
    SheetPileSection s = USection();
    s.FlatOfPan = 750;
    s.FlangeThickness = 25;  // keeps the section out of class 4: 750 / 25 / 0.9329 = 32.2
    UseCustomSheetPile(s);
    UseFactor(1.0, 1);
    DesignInput.SteelYield = 270;
    // Vpl = 1.3333 x 383 x 8.3 x 270 / 1732.05 = 660.7 kN/m.
    SetDesignRow(100, 500, 0);
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 6);
    EXPECT_FALSE(CheckPasses(Check(6)));
    EXPECT_TRUE(MessageContains("web angle cannot be taken"));
    // Under low shear the bending row keeps the whole resistance, but the
    // web buckling row needs the web's slant height all the same.
    SetDesignRow(100, 300, 0);  // 300 / 660.7 = 0.45
    DesignWall();
    EXPECT_CHECK(6, 100, 270 * 1663 / 1000.0, 1e-5);
    EXPECT_EQ(Check(5).Provided, 0);
    EXPECT_FALSE(CheckPasses(Check(5)));
    EXPECT_TRUE(MessageContains("web angle cannot be taken"));
    EXPECT_TRUE(MessageContains("the web buckling check cannot be worked out"));

    // Past the plastic shear resistance the formula would go on to a
    // negative moment: the row fails with nothing provided and says why,
    // however small the moment. The sound U section: Vpl = 686.6 kN/m (n (h - tf)
    // tw fy / sqrt 3 = 1.3333 x 398 x 8.3 x 270 / 1732.05).
    UseCustomSheetPile(USection());
    SetDesignRow(1, 700, 0);
    DesignWall();
    EXPECT_FALSE(CheckPasses(Check(4)));
    EXPECT_EQ(Check(6).Provided, 0);
    EXPECT_FALSE(CheckPasses(Check(6)));
    EXPECT_TRUE(MessageContains("shear exceeds the plastic shear resistance"));
    // At the resistance rho is 1 and the whole web share is lost:
    // 270 x (1663 - 438.25 / 0.66499) / 1000 = 271.08 kNm/m.
    SetDesignRow(1, 686.59, 0);  // just short of 686.5987
    DesignWall();
    EXPECT_NEAR(Check(6).Provided, 271.08, 0.1);

    // A custom section without a web has no shear resistance to measure the
    // shear against: a failure with its reason, never a pass.
    SheetPileSection noWeb = USection();
    noWeb.WebThickness = 0;
    UseCustomSheetPile(noWeb);
    SetDesignRow(1, 1, 0);
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 6);
    EXPECT_TRUE(AllFinite());
    EXPECT_FALSE(CheckPasses(Check(6)));
    EXPECT_TRUE(MessageContains("no shear area"));
}

// Shear buckling of the webs: the shear area n (h - tf) tw at fbv from the
// web's slenderness lambda_w = 0.346 (c / tw) sqrt(fy / 210000), c the
// slant height hypot(h - tf, b - p): fbv = 0.58 fy up to 0.83, 0.48 fy /
// lambda_w up to 1.40, 0.67 fy / lambda_w^2 beyond.
// - AU 14 (row 1) at fy 355: c = 598.51, c / tw = 72.11, lambda_w = 1.0258,
//   fbv = 166.11: 4404.53 x 166.11 / 1000 = 731.6 kN/m.
// - AU 14 at fy 270: lambda_w = 0.8946, fbv = 144.87: 638.1 kN/m.
// - PU 22+1 (row 14: h 450, b 600, tf 13.1, tw 10, p 297) at fy 235:
//   c = hypot(436.9, 303) = 531.68, c / tw = 53.17, lambda_w = 0.6154:
//   fbv = 0.58 x 235 = 136.3; n (h - tf) tw = 1.6667 x 436.9 x 10 = 7281.7:
//   992.5 kN/m.
// - The AU 14 shape with a 5 mm web at fy 355: c / tw = 119.70, lambda_w =
//   1.7029, fbv = 0.67 x 355 / 2.8998 = 82.02; 1.3333 x 398 x 5 = 2653.3:
//   217.6 kN/m.
TEST_F(SheetPileDesign, WebBucklingFollowsTheWebsSlenderness) {
    struct Case {
        int row;         // catalogue row, 0 for the custom thin-webbed U
        const char* name;
        double fy;
        double resistance;
    } cases[] = {
        {1, "AU 14", 355, 731.6},
        {1, "AU 14", 270, 638.1},
        {14, "PU 22+1", 235, 992.5},
        {0, "Thin web", 355, 217.6},
    };
    for (const Case& c : cases) {
        if (c.row == 0) {
            SheetPileSection s = USection();
            s.Reference = c.name;
            s.WebThickness = 5;
            UseCustomSheetPile(s);
        } else {
            DesignInput.WallType = 0;
            DesignInput.SheetPileIndex = static_cast<Integer>(c.row);
            DesignInput.SheetPileName = c.name;
        }
        UseFactor(1.0, 1);
        DesignInput.SteelYield = static_cast<Single>(c.fy);
        SetDesignRow(100, 100, 0);
        DesignWall();
        ASSERT_EQ(DesignCheckCount, 6) << c.name;
        EXPECT_EQ(Title(5), "Shear induced web buckling. EC3 Part 5, cl 5.2.2");
        EXPECT_NEAR(Check(5).Provided, c.resistance, 0.1) << c.name << " at " << c.fy;
        EXPECT_TRUE(DesignMessages.empty()) << c.name;
    }
    // 800 kN/m passes AU 14's 902.7 kN/m plastic shear resistance but not
    // its 731.6 kN/m web buckling resistance.
    DesignInput.SheetPileIndex = 1;
    DesignInput.SheetPileName = "AU 14";
    DesignInput.SteelYield = 355;
    SetDesignRow(100, 800, 0);
    DesignWall();
    EXPECT_TRUE(CheckPasses(Check(4)));
    EXPECT_FALSE(CheckPasses(Check(5)));
}

// A web of c / tw up to 72 epsilon needs no check of shear buckling: at fy
// 355 (epsilon 0.8136) that is c / tw up to 58.58, where lambda_w =
// 0.346 x 58.58 x (355 / 210000)^0.5 = 0.8334 lies a shade past 0.83. A web
// of c / tw 58.5 keeps 0.58 fy: its buckling resistance is 0.58 x 3^0.5 =
// 1.0046 times its plastic shear resistance, the same shear area at 0.58 fy
// against fy / 3^0.5.
TEST_F(SheetPileDesign, AWebUpTo72EpsilonKeepsItsFullShearStrength) {
    SheetPileSection s = USection();
    s.Reference = "Stocky web";
    const double c = SheetPileWebOf(s).Length;
    s.WebThickness = static_cast<Single>(c / 58.5);
    ASSERT_TRUE(SheetPileWebOf(s).Usable());
    UseCustomSheetPile(s);
    UseFactor(1.0, 1);
    DesignInput.SteelYield = 355;
    SetDesignRow(100, 100, 0);
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 6);
    EXPECT_NEAR(0.346 * 58.5 * std::sqrt(355.0 / 210000), 0.8322, 1e-4);  // past 0.83
    EXPECT_NEAR(Check(5).Provided / Check(4).Provided, 0.58 * std::sqrt(3.0), 1e-4);
}

// SP-4W (row 188: h 420, b 600, tf 18, tw 12, p 490, 177 kg/m2): a web from
// those dimensions would stand at 74.7 degrees and need 230.4 cm2/m of
// flanges and webs alone, more than the 225.5 cm2/m its weight gives. The
// angle would be steeper than the true one and the checks that stand on it
// unsafe: the web buckling row, and the bending row under high shear, are
// failures with their reason, never passes. At fy 295 Vpl = 1.6667 x 402 x
// 12 x 295 / 1732.05 = 1369.4 kN/m; elastic (class 2 but no plastic
// modulus): Mc = 295 x 2700 / 1000 = 796.5 kNm/m.
TEST_F(SheetPileDesign, WebAngleFromDimensionsThatCannotBeIsRefused) {
    DesignInput.WallType = 0;
    DesignInput.SheetPileIndex = 188;
    DesignInput.SheetPileName = "SP-4W";
    UseFactor(1.0, 1);
    DesignInput.SteelYield = 295;
    SetDesignRow(300, 1000, 0);  // 1000 / 1369.4 = 0.73: the reduction applies
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 6);
    EXPECT_CHECK(2, 300, 796.5, 1e-5);
    EXPECT_NEAR(Check(4).Provided, 1369.4, 0.1);
    EXPECT_EQ(Check(5).Provided, 0);
    EXPECT_EQ(Check(6).Provided, 0);
    EXPECT_FALSE(CheckPasses(Check(5)));
    EXPECT_FALSE(CheckPasses(Check(6)));
    EXPECT_TRUE(MessageContains("would need 230.4 cm2/m"));
    EXPECT_TRUE(MessageContains("the web buckling check and the bending and shear check cannot be worked out"));
    EXPECT_FALSE(MessageContains("is taken as"));
    // Under low shear bending keeps its whole resistance; web buckling still
    // cannot be worked out.
    SetDesignRow(300, 500, 0);
    DesignWall();
    EXPECT_CHECK(6, 300, 796.5, 1e-5);
    EXPECT_EQ(Check(5).Provided, 0);
    EXPECT_TRUE(MessageContains("the web buckling check cannot be worked out"));
    // The UK checks do not use the web's angle.
    UseFactor(1.0, 0);
    DesignWall();
    EXPECT_EQ(DesignCheckCount, 5);
    EXPECT_TRUE(DesignMessages.empty());
}

TEST_F(SheetPileDesign, SectionsWithoutPublishedValuesAreRefused) {
    // Catalogue row 2 ("AU 16") has no published flat of pan: enough for the
    // UK checks, not for the EC3 class.
    DesignInput.WallType = 0;
    DesignInput.SheetPileIndex = 2;
    DesignInput.SheetPileName = "AU 16";
    ASSERT_FALSE(SheetPileHasProperties(2, kSpFlatOfPan));
    UseFactor(1.0, 0);
    DesignWall();
    EXPECT_EQ(DesignCheckCount, 5);
    EXPECT_TRUE(DesignMessages.empty());
    DesignInput.DesignCode = 1;
    DesignWall();
    EXPECT_EQ(DesignCheckCount, 0);
    EXPECT_TRUE(MessageContains(SheetPileMissingMessage(2, kSpFlatOfPan)));
}

TEST_F(SheetPileDesign, ZeroSectionValuesNeverPass) {
    // A custom section with no web gives an infinite shear stress: failed
    // rows with a message, every value a number.
    SheetPileSection s = USection();
    s.WebThickness = 0;
    UseCustomSheetPile(s);
    UseFactor(1.0, 0);
    DesignWall();
    EXPECT_TRUE(AllFinite());
    EXPECT_FALSE(CheckPasses(Check(4)));
    EXPECT_TRUE(MessageContains("could not be worked out"));
    // A yield of 0 from a damaged file refuses the design.
    DesignInput.SteelYield = 0;
    DesignWall();
    EXPECT_EQ(DesignCheckCount, 0);
    EXPECT_TRUE(MessageContains("steel yield stress must be greater than 0"));
}

}  // namespace
