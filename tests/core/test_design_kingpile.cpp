// King pile wall: the H pile (permissible stresses or EC3) and its timber or
// reinforced concrete lagging, worked by hand.
#include <cmath>
#include <string>
#include <vector>

#include "design/kingpile.h"
#include "design_fixture.h"

namespace {

// UBP 305 x 305 x 95 (entry 50): D 303.7, B 308.7, T 13.3, tw 13.3, r 15.2 mm,
// A 120.9 cm2, Zxx 1320, Sxx 1474 cm3. Spacing 1200 mm (L = 1.2 m);
// design row M 150 kNm/m, V 100 kN/m, p 60 kN/m2.
class KingPileDesign : public DesignTest {
protected:
    void SetUp() override {
        DesignTest::SetUp();
        DesignInput.WallType = 3;
        DesignInput.KingPileIndex = 50;
        DesignInput.KingPileName = "UBP 305 x 305 x 95";
        SetDesignRow(150, 100, 60);
    }
};

TEST_F(KingPileDesign, PermissibleStressesWithTimberLagging) {
    ASSERT_EQ(UCSections[50].Name.trimmed(), "UBP 305 x 305 x 95");
    UseFactor(1.0, 0);
    DesignInput.TimberGrade = 2;  // C24: 6.0 and 0.64 N/mm2
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 5);
    EXPECT_EQ(PermissibleBending, 229);
    EXPECT_EQ(PermissibleShear, 137);
    // MEd = 150 x 1.2 = 180 kNm; 229 x 1320 / 1000 = 302.3 kNm; 180000 / 229 = 786.0 cm3.
    EXPECT_CHECK(1, 180, 302.28, 1e-5);
    EXPECT_CHECK(2, 786.03, 1320, 1e-5);
    // VEd = 120 kN; 303.7 x 13.3 x 137 / 1000 = 553.4 kN.
    EXPECT_CHECK(3, 120, 303.7 * 13.3 * 137 / 1000, 1e-5);
    // Timber 150 mm over 1.2 m: 1.44 x 60 / 8 = 10.8 kNm/m against
    //   6.0 x 150^2 / 6 x 1.32 / 1000 = 29.7; shear 1.2 x 60 / 2 = 36 kN/m against
    //   2/3 x 0.64 x 150 x 1.32 = 84.5 (the peak shear stress of a rectangle is 1.5 x the mean).
    EXPECT_CHECK(4, 10.8, 29.7, 1e-5);
    EXPECT_CHECK(5, 36, 2.0 / 3 * 0.64 * 150 * 1.32, 1e-5);
    EXPECT_EQ(Title(1), "Bending resistance. Permissible stress = Yield / 1.55");
    EXPECT_EQ(Title(5), "Timber infill shear. BS5975:2019");
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(CheckPasses(Check(i))) << Title(i);

    // 400 kNm/m: 480 kNm over 302.3: red. An unknown grade has no strength.
    SetDesignRow(400, 100, 60);
    DesignInput.TimberGrade = 7;
    DesignWall();
    EXPECT_FALSE(CheckPasses(Check(1)));
    EXPECT_EQ(Check(4).Provided, 0);
    EXPECT_FALSE(CheckPasses(Check(4)));
    EXPECT_FALSE(CheckPasses(Check(5)));
    // The ratio 1.05 raises the stresses; the titles keep 1.55.
    DesignInput.BendingStressRatio = 1.05f;
    DesignWall();
    EXPECT_EQ(PermissibleBending, 338);
    EXPECT_EQ(PermissibleShear, 202);
    EXPECT_EQ(Title(3), "Shear resistance. Permissible = 0.6 x Yield / 1.55");
}

TEST_F(KingPileDesign, TimberStrengthsAndEuropeanFactors) {
    const float table[][2] = {{4.24f, 0.6f}, {6.0f, 0.64f}, {7.6f, 0.99f}, {7.2f, 1.26f}, {10.0f, 1.8f}, {12.8f, 1.98f}};
    for (int g = 1; g <= 6; ++g) {
        EXPECT_FLOAT_EQ(TimberStrengths(g).Bending, table[g - 1][0]) << g;
        EXPECT_FLOAT_EQ(TimberStrengths(g).Shear, table[g - 1][1]) << g;
    }
    EXPECT_EQ(TimberStrengths(0).Bending, 0);
    UseFactor(1.4, 1);
    DesignInput.TimberGrade = 4;  // D30
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 6);
    // K = 1.2 x 1.06 x 1.1, Ks = 1.2 x 1.04 x 1.1; the pressure unfactored.
    EXPECT_CHECK(5, 10.8, 7.2 * 22500 / 6 * 1.2 * 1.06 * 1.1 / 1000, 1e-5);
    EXPECT_CHECK(6, 36, 2.0 / 3 * 1.26 * 150 * 1.2 * 1.04 * 1.1, 1e-5);
}

TEST_F(KingPileDesign, EuropeanWithConcreteLagging) {
    UseFactor(1.4, 1);
    DesignInput.LaggingType = 1;
    DesignInput.InfillThickness = 150;
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 6);
    // eps = 0.8136; cf = (308.7 - 13.3 - 30.4) / 2 / 13.3 = 9.96 (over 10 eps = 8.14,
    // under 14 eps = 11.39); cw = 246.7 / 13.3 = 18.55: class 3, elastic.
    EXPECT_CHECK(1, 3, 3, 0);
    EXPECT_EQ(Title(2), "Bending resistance. EC3 6.2.5 Elastic");
    // MEd = 1.4 x 150 x 1.2 = 252; Mc = 355 x 1320 / 1000 = 468.6.
    EXPECT_CHECK(2, 252, 468.6, 1e-5);
    // Av = 12090 - 2 x 308.7 x 13.3 + (13.3 + 30.4) x 13.3 = 4459.8 mm2;
    //   Vpl = 355 / sqrt 3 x 4459.8 / 1000 = 914.1 kN; VEd = 168 < Vpl / 2: f = 1.
    EXPECT_CHECK(3, 168, 914.1, 1e-4);
    EXPECT_CHECK(4, 252, 468.6, 1e-5);
    // Lagging: d = 150 - 75 - 8 = 67; As = 201.06 x 5 = 1005.3; Fs = 0.87 x 500 x 1005.3 = 437306 N;
    //   Mlim = 0.12 x 35 x 1000 x 67^2 / 10^6 = 18.85; z = 67 - 437306 / 14212 / 2 = 51.6:
    //   Mr = 22.57, so 18.85. w = 1.4 x 1.5 x 60 = 126: 126 x 1.44 / 8 = 22.68 (fails).
    EXPECT_CHECK(5, 22.68, 18.854, 1e-4);
    EXPECT_FALSE(CheckPasses(Check(5)));
    // Shear: a = (1200 - 4.75 x 67) / 2000 = 0.4409 m: 126 x 0.4409 = 55.55;
    //   k = 2 (1 + sqrt(200/67) = 2.73), rho = 0.0150, fck 27.65:
    //   VRd,c = 0.1091 x 2 x (100 x 0.0150 x 27.65)^(1/3) x 67 = 50.61 (Vmin 0.035 x 2.83 x 5.26 x 67 = 34.9).
    EXPECT_CHECK(6, 55.55, 50.61, 2e-4);
    EXPECT_TRUE(DesignMessages.empty());
    EXPECT_EQ(backend_.Beeps(), 0);
}

TEST_F(KingPileDesign, UkConcreteLagging) {
    UseFactor(1.0, 0);
    DesignInput.LaggingType = 1;
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 5);
    // w = 1.0 x 1.4 x 60 = 84: 84 x 1.44 / 8 = 15.12. Mlim = 0.156 x 35 x 1000 x 67^2 / 10^6 = 24.51;
    //   z = 67 - 437306 / (0.4467 x 35000) / 2 = 53.01 (< 0.95 d): Mr = 23.18.
    EXPECT_CHECK(4, 15.12, 23.18, 2e-4);
    // a = (1200 - 3 x 67) / 2000 = 0.4995: 41.96; vc = 1.4^(1/3) x 0.79 x 1.5004^(1/3)
    //   x (400/67)^(1/4) / 1.25 = 1.2653: 84.77 kN/m.
    EXPECT_CHECK(5, 41.96, 84.77, 2e-4);
}

TEST_F(KingPileDesign, ThinConcreteLaggingIsThickenedOnce) {
    UseFactor(1.4, 1);
    DesignInput.LaggingType = 1;
    struct Case {
        float bar;
        float raised;  // ceil(bar / 2 + 75 + 25)
    } cases[] = {{16, 108}, {25, 113}};
    for (const Case& c : cases) {
        backend_.Clear();
        DataModified = kFalse;
        DesignInput.InfillThickness = 100;
        DesignInput.InfillBarDiameter = c.bar;
        DesignWall();
        EXPECT_FLOAT_EQ(DesignInput.InfillThickness, c.raised) << c.bar;
        EXPECT_EQ(backend_.Beeps(), 1) << c.bar;
        EXPECT_EQ(DataModified, kTrue);
        EXPECT_TRUE(MessageContains("Infill thickness raised from 100 mm to")) << c.bar;
        // d = 108 - 75 - 8 = 25 or 113 - 75 - 12.5 = 25.5: the next design changes nothing.
        DataModified = kFalse;
        DesignWall();
        EXPECT_FLOAT_EQ(DesignInput.InfillThickness, c.raised);
        EXPECT_EQ(backend_.Beeps(), 1) << c.bar;
        EXPECT_EQ(DataModified, kFalse);
        EXPECT_TRUE(DesignMessages.empty());
        EXPECT_TRUE(AllFinite());
    }
}

TEST_F(KingPileDesign, ShearAndBendingInteraction) {
    UseFactor(1.4, 1);
    // Vpl = 355 / sqrt 3 x 4459.79 / 1000 = 914.09 kN; VEd = 1.4 x 1.2 x V.
    const double Vpl = 355 / std::sqrt(3.0) * (12090 - 2 * 308.7 * 13.3 + (13.3 + 30.4) * 13.3) / 1000;
    // VEd = Vpl / 2: no reduction. VEd = 0.75 Vpl: f = 1 - (1.5 - 1)^2 = 0.75.
    SetDesignRow(150, Vpl / 2 / 1.68 * 0.9999, 60);
    DesignWall();
    EXPECT_NEAR(Check(4).Provided, 468.6, 0.01);
    SetDesignRow(150, 0.75 * Vpl / 1.68, 60);
    DesignWall();
    EXPECT_NEAR(Check(4).Provided, 0.75 * 468.6, 0.05);
    EXPECT_TRUE(DesignMessages.empty());
    // VEd over Vpl: 1 - (2 x 1.2 - 1)^2 = -0.96 would make the resistance
    // negative; none is left, so the row shows 0, red, and says why.
    SetDesignRow(150, 1.2 * Vpl / 1.68, 60);
    DesignWall();
    EXPECT_EQ(Check(4).Provided, 0);
    EXPECT_FALSE(CheckPasses(Check(4)));
    EXPECT_TRUE(MessageContains("the shear exceeds the plastic shear resistance of the web"));
    EXPECT_TRUE(AllFinite());
}

// The yield strength of S275 and S355 falls with the thickness of the
// flange. UC 356 x 368 x 129 (D 355.6, B 368.6, T 17.5, tw 10.4, r 15.2 mm,
// A 164 cm2, Zxx 2260 cm3) at 1200 mm under M 150 kNm/m, V 100 kN/m.
TEST_F(KingPileDesign, ThickFlangesTakeTheYieldOfTheirThickness) {
    const int row = 22;
    ASSERT_EQ(UCSections[row].Name.trimmed(), "UC 356 x 368 x 129");
    ASSERT_FLOAT_EQ(UCSections[row].FlangeThickness, 17.5f);
    DesignInput.KingPileIndex = row;
    DesignInput.KingPileName = "UC 356 x 368 x 129";
    DesignInput.TimberGrade = 2;

    // UK, grade 355: a 17.5 mm flange takes 345 N/mm2. pb = Int(345 / 1.55 =
    // 222.58) = 222 (229 at 355): 222 x 2260 / 1000 = 501.72 kNm, not 517.54;
    // ps = Int(207 / 1.55 = 133.5) = 133: 355.6 x 10.4 x 133 / 1000 = 491.87 kN.
    UseFactor(1.0, 0);
    DesignInput.SteelYield = 355;
    DesignWall();
    EXPECT_EQ(PermissibleBending, 222);
    EXPECT_EQ(PermissibleShear, 133);
    EXPECT_CHECK(1, 180, 501.72, 1e-5);
    EXPECT_CHECK(2, 180000.0 / 222, 2260, 1e-5);
    EXPECT_CHECK(3, 120, 491.87, 1e-4);
    EXPECT_TRUE(MessageContains("is 17.5 mm thick, so the yield strength of the 355 N/mm2 steel is taken as 345"));

    // Grade 275 falls to 265: pb = Int(170.97) = 170. A yield that is no
    // grade's name is the user's own and stays.
    DesignInput.SteelYield = 275;
    DesignWall();
    EXPECT_EQ(PermissibleBending, 170);
    DesignInput.SteelYield = 300;
    DesignWall();
    EXPECT_EQ(PermissibleBending, 193);  // Int(300 / 1.55 = 193.5)
    EXPECT_TRUE(DesignMessages.empty());

    // European, grade 355 at 345: eps = 0.8253; cf = (368.6 - 10.4 - 30.4) / 2 / 17.5
    //   = 9.37, over 10 eps = 8.25 and under 14 eps = 11.55: class 3, elastic:
    //   Mc = 345 x 2260 / 1000 = 779.7 kNm. Av = 16400 - 2 x 368.6 x 17.5
    //   + (10.4 + 30.4) x 17.5 = 4213 mm2: Vpl = 345 / sqrt 3 x 4213 / 1000 = 839.17 kN.
    UseFactor(1.4, 1);
    DesignInput.SteelYield = 355;
    DesignWall();
    EXPECT_CHECK(1, 3, 3, 0);
    EXPECT_CHECK(2, 252, 779.7, 1e-5);
    EXPECT_CHECK(3, 168, 839.17, 1e-5);
    EXPECT_CHECK(4, 252, 779.7, 1e-5);

    // The default section's 13.3 mm flange keeps the grade's value: 229.
    DesignInput.KingPileIndex = 50;
    DesignInput.KingPileName = "UBP 305 x 305 x 95";
    UseFactor(1.0, 0);
    DesignWall();
    EXPECT_EQ(PermissibleBending, 229);
    EXPECT_TRUE(DesignMessages.empty());

    // The thickest flange of the catalogue, 140 mm (UC 356 x 406 x 1299),
    // takes 295: pb = Int(190.3) = 190.
    DesignInput.KingPileIndex = 42;
    DesignInput.KingPileName = "UC 356 x 406 x 1299";
    DesignWall();
    EXPECT_EQ(PermissibleBending, 190);
}

// A class 4 section buckles locally before its elastic moment: without the
// effective modulus its bending rows fail, and the design says why; shear is
// still checked. S355, EC, gamma F 1.4, M 150 kNm/m, V 100 kN/m at 1.2 m:
// MEd 252 kNm, VEd 168 kN. eps = sqrt(235 / 355) = 0.81362, 14 eps = 11.39;
// all flanges here at most 16 mm thick keep 355. Outstand c/t =
// ((B - tw) - 2 r) / 2 / T, Av = 100 A - 2 B T + (tw + 2 r) T,
// Vpl = 355 / sqrt 3 x Av / 1000:
//   HP 400 x 122 (B 390, tw 14, r 15, T 14, A 156): c/t 346 / 28 = 12.36;
//     Av 15600 - 10920 + 616 = 5296 mm2, Vpl 1085.46 kN (Wel gave 710.0 kNm)
//   HP 305 x 79 and UBP 305 x 305 x 79 (B 306.4, tw 11, r 15.2, T 11.1,
//     A 100): c/t 265 / 22.2 = 11.94; Av 3657.46 mm2, Vpl 749.63 kN
//   HP 360 x 109 and UBP 356 x 368 x 109 (B 371, tw 12.8, r 15.2, T 12.9,
//     A 139): c/t 327.8 / 25.8 = 12.71; Av 4885.48 mm2, Vpl 1001.32 kN
// At S275 (eps 0.92442, 14 eps = 12.94) HP 400 x 122 is class 3 and keeps
// Mc = 275 x 2000 / 1000 = 550.0 kNm.
TEST_F(KingPileDesign, ClassFourSectionsFailInBendingAndSayWhy) {
    struct Case {
        const char* name;
        const char* ratio;
        double vpl;
    } cases[] = {
        {"HP 400 x 122", "flange c/t 12.36", 1085.46},
        {"HP 305 x 79", "flange c/t 11.94", 749.63},
        {"UBP 305 x 305 x 79", "flange c/t 11.94", 749.63},
        {"HP 360 x 109", "flange c/t 12.71", 1001.32},
        {"UBP 356 x 368 x 109", "flange c/t 12.71", 1001.32},
    };
    auto choose = [](const char* name) {
        for (int i = 1; i <= UCSectionCount; ++i)
            if (UCSections[std::size_t(i)].Name.trimmed() == name) {
                DesignInput.KingPileIndex = static_cast<Integer>(i);
                DesignInput.KingPileName = name;
                return true;
            }
        return false;
    };
    UseFactor(1.4, 1);
    DesignInput.SteelYield = 355;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(choose(c.name));
        DesignWall();
        ASSERT_EQ(DesignCheckCount, 6);
        EXPECT_CHECK(1, 3, 4, 0);
        EXPECT_FALSE(CheckPasses(Check(1)));
        EXPECT_EQ(Title(2), "Bending resistance. EC3 6.2.5 Elastic");
        EXPECT_CHECK(2, 252, 0, 1e-6);
        EXPECT_FALSE(CheckPasses(Check(2)));
        EXPECT_CHECK(3, 168, c.vpl, 1e-5);
        EXPECT_TRUE(CheckPasses(Check(3)));
        EXPECT_CHECK(4, 252, 0, 1e-6);
        EXPECT_FALSE(CheckPasses(Check(4)));
        EXPECT_TRUE(MessageContains(std::string("King pile wall: ") + c.name + " is class 4 at 355 N/mm2 (" + c.ratio +
                                    ", not below 14 epsilon = 11.39): its bending resistance needs the effective "
                                    "section modulus of EN 1993-1-5"))
            << (DesignMessages.empty() ? std::string("no message") : DesignMessages.front());
    }

    DesignInput.SteelYield = 275;
    ASSERT_TRUE(choose("HP 400 x 122"));
    DesignWall();
    EXPECT_CHECK(1, 3, 3, 0);
    EXPECT_CHECK(2, 252, 550.0, 1e-6);
    EXPECT_CHECK(4, 252, 550.0, 1e-6);
    EXPECT_TRUE(DesignMessages.empty());
}

TEST_F(KingPileDesign, SectionClassLimitsAreStrict) {
    // fy 235 (eps 1); B 200, tw 10, r 5, D 300: cw = (300 - 2T - 10) / 10, well within 72.
    //   T 10: cf = (200 - 10 - 10) / 2 / 10 = 9, equal to 9 eps: class 2. T 10.1: 8.91: class 1.
    //   T 7: cf = 12.86: class 3; T 6: 15: class 4.
    SteelSection s;
    s.Depth = 300;
    s.Width = 200;
    s.WebThickness = 10;
    s.RootRadius = 5;
    for (auto [T, cls] : {std::pair{10.0f, 2}, std::pair{10.1f, 1}, std::pair{7.0f, 3}, std::pair{6.0f, 4}}) {
        s.FlangeThickness = T;
        EXPECT_EQ(KingPileSectionClass(s, 235), cls) << T;
    }
    // A slender web decides: cw = (300 - 20 - 10) / 3 = 90 > 83: class 3.
    s.FlangeThickness = 10.1f;
    s.WebThickness = 3;
    EXPECT_EQ(KingPileSectionClass(s, 235), 3);
}

TEST_F(KingPileDesign, PreboreTakesNoPartAndConcreteShearCanVanish) {
    UseFactor(1.4, 1);
    DesignInput.LaggingType = 1;
    DesignWall();
    const float before = Check(6).Required;
    DesignInput.PreboreDiameter = 900;
    DesignWall();
    EXPECT_EQ(Check(6).Required, before);
    // 300 mm slab: d = 217; 4.75 d = 1031 > 1000 mm spacing: no shear at the critical section.
    DesignInput.InfillThickness = 300;
    DesignInput.KingPileSpacing = 1000;
    DesignWall();
    EXPECT_EQ(Check(6).Required, 0);
}

}  // namespace

// The lagging spans from the top down to the dredge, so all four lagging
// checks take the largest nett pressure over that height (here 42.4 kN/m2)
// and not the one at or below the dredge (25.0); the pile checks take
// neither. Span L = 1.2 m (L^2 = 1.44):
//   timber 75 mm C24, UK: 1.44 x 42.4 / 8 = 7.632 against
//     6.0 x 75^2 / 6 x 1.32 / 1000 = 7.425 kNm/m: fails (4.50 at 25.0 passed);
//     shear 1.2 x 42.4 / 2 = 25.44 against 2/3 x 0.64 x 75 x 1.32 = 42.24
//   timber European: the same required values against the European factors
//   concrete 150 mm (d 67), UK factor 1.0 x 1.4: w = 59.36, 59.36 x 1.44 / 8
//     = 10.685 and shear 59.36 x 0.4995 = 29.65 kN/m
//   concrete European, factor 1.4 x 1.5: w = 89.04: 16.027 and 89.04 x 0.4409 = 39.26
TEST_F(KingPileDesign, LaggingTakesTheLargestPressureDownToTheDredge) {
    struct Case {
        int code;
        double factor;
        int lagging;
        double thickness;
        double bending, shear;  // the required values worked above
    } cases[] = {
        {0, 1.0, 0, 75, 1.44 * 42.4 / 8, 1.2 * 42.4 / 2},
        {1, 1.4, 0, 75, 1.44 * 42.4 / 8, 1.2 * 42.4 / 2},
        {0, 1.0, 1, 150, 1.4 * 42.4 * 1.44 / 8, 1.4 * 42.4 * (1200 - 3 * 67.0) / 2000},
        {1, 1.4, 1, 150, 2.1 * 42.4 * 1.44 / 8, 2.1 * 42.4 * (1200 - 4.75 * 67.0) / 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.lagging));
        UseFactor(c.factor, c.code);
        DesignInput.TimberGrade = 2;
        DesignInput.LaggingType = static_cast<Integer>(c.lagging);
        DesignInput.InfillThickness = static_cast<Single>(c.thickness);
        SetDesignRow(150, 100, 25);
        DesignWall();
        const int n = DesignCheckCount;
        ASSERT_EQ(n, c.code == 0 ? 5 : 6);
        std::vector<DesignCheckRecord> piles(DesignChecks.begin() + 1, DesignChecks.begin() + n - 1);
        StageResults[2].MaxLaggingPressure = 42.4f;
        DesignWall();
        EXPECT_NEAR(Check(n - 1).Required, c.bending, 1e-4 * c.bending);
        EXPECT_NEAR(Check(n).Required, c.shear, 1e-4 * c.shear);
        for (int i = 1; i <= n - 2; ++i) EXPECT_EQ(Check(i).Provided, piles[std::size_t(i - 1)].Provided) << i;
        for (int i = 1; i <= n - 2; ++i) EXPECT_EQ(Check(i).Required, piles[std::size_t(i - 1)].Required) << i;
        if (c.code == 0 && c.lagging == 0) {
            EXPECT_NEAR(Check(4).Provided, 7.425, 1e-4);
            EXPECT_FALSE(CheckPasses(Check(4)));
        }
    }
}

// The whole chain on a wall: soft soil (phi 15, gamma 18, no wall friction)
// from 0 to -4 over dense sand (phi 40), dug to -5 in one stage, UBP 305 x
// 305 x 95 at 1200 mm with 75 mm of C24 lagging, UK standards.
//   at -4 in the soft soil the nett pressure is 18 x 4 x tan^2(45 - 15/2)
//   = 72 x 0.58879 = 42.39 kN/m2, the largest down to the dredge; at the
//   dredge the minimum fluid pressure 5 x 5 = 25.0 kN/m2 holds, and it is
//   the largest at or below it.
//   bending 1.44 x 42.39 / 8 = 7.631 against 7.425 kNm/m: fails
//   (1.44 x 25 / 8 = 4.50 passed); shear 1.2 x 42.39 / 2 = 25.44 against 42.24.
TEST_F(KingPileDesign, SoftSoilOverDenseSandThroughTheAnalysis) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 2;
    ApplyCodePresets();
    ProjectHeader.CodeOfPractice = 10;
    ProjectHeader.CoefficientMethod = 1;
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 12;
    WallGeometry.PileToeLevel = -12;
    WallGeometry.InitialWaterLevel = -30;
    ProjectHeader.SoilCount = 2;
    const Single tops[] = {0, -4}, phis[] = {15, 40};
    for (int k = 1; k <= 2; ++k) {
        SoilRecord& s = Soils[std::size_t(k)];
        s.TopLevel = tops[k - 1];
        s.Description = k == 1 ? "Soft soil" : "Dense sand";
        s.BulkDensity = s.SaturatedDensity = 18;
        s.ActivePhi = s.PassivePhi = phis[k - 1];
        s.ActiveWallFriction = s.PassiveWallFriction = 0;
    }
    AnalysisOptions.StageSelection[0] = -1;
    Stages[1].Type = 3;
    Stages[1].Level = -5;
    Stages[1].Analyse = kTrue;
    ProjectHeader.StageCount = 1;
    DesignInput.WallType = 3;
    DesignInput.KingPileIndex = 50;
    DesignInput.KingPileName = "UBP 305 x 305 x 95";
    DesignInput.KingPileSpacing = 1200;
    DesignInput.InfillThickness = 75;
    DesignInput.TimberGrade = 2;
    DesignInput.LaggingType = 0;
    DesignInput.DesignCode = 0;
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    const double t = std::tan((45 - 7.5) * 3.14159265358979 / 180);
    const double p = 72 * t * t;
    EXPECT_NEAR(p, 42.39, 0.005);
    EXPECT_NEAR(StageResults[2].MaxLaggingPressure, p, 1e-3);
    EXPECT_NEAR(StageResults[2].MaxNetPressure, 25.0, 1e-3);
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 5);
    EXPECT_EQ(Title(4), "Timber infill bending. BS5975:2019");
    EXPECT_CHECK(4, 1.44 * p / 8, 6.0 * 75 * 75 / 6 * 1.32 / 1000, 1e-4);
    EXPECT_FALSE(CheckPasses(Check(4)));
    EXPECT_CHECK(5, 1.2 * p / 2, 2.0 / 3 * 0.64 * 75 * 1.32, 1e-4);
    EXPECT_TRUE(CheckPasses(Check(5)));
}
