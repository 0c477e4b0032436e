// The check rows of a tied wall: which rows each anchor has, their values
// against hand calculations, and rows that cannot be judged.
#include <cmath>
#include <limits>

#include "tiedwall_fixture.h"

namespace {

using TiedChecksTest = TiedWallFixture;

TEST_F(TiedChecksTest, RowsOfEachAnchor) {
    const std::string r1 = "Compression in front anchor piles", r2 = "Tension in rear anchor piles",
                      r3 = "Factor on soil resistance as blocks", r4 = "Factor on soil resistance, continuous",
                      r5 = "Tie load - Limit in main bar", r6 = "Tie load - Limit in threaded section",
                      r7 = "Sheet pile bending", r8 = "Sheet pile section modulus", r9 = "Anchor waling bending",
                      r10 = "Anchor waling shear", r11 = "Main wall waling bending", r12 = "Main wall waling shear";
    struct Case {
        Integer type;
        bool continuous;
        Integer wall;
        std::vector<std::string> rows;
    } cases[] = {
        {0, true, 1, {r4, r5, r6}},
        {0, false, 2, {r3, r4, r5, r6}},
        {1, false, 0, {r3, r4, r5, r6, r7, r8, r9, r10, r11, r12}},
        {1, true, 1, {r4, r5, r6, r7, r8, r9, r10}},
        {2, false, 3, {r1, r2, r5, r6, r11, r12}},
        {2, true, 2, {r1, r2, r5, r6}},
    };
    UseSheetPile("U", 500);
    TiedWallInput.BlockLength = 5.5f;  // 11 whole piles of 500 mm
    TiedWallInput.TiesPerBlock = 3;
    for (const Case& c : cases) {
        TiedWallInput.AnchorType = c.type;
        TiedWallInput.ContinuousAnchor = ToFlag(c.continuous);
        DesignInput.WallType = c.wall;
        DesignTiedWall();
        EXPECT_EQ(RowNames(), c.rows) << c.type << " " << c.continuous << " " << c.wall;
    }
    // A piled beam's pile rows have no capacity to compare: no verdict.
    TiedWallInput.AnchorType = 2;
    DesignTiedWall();
    EXPECT_EQ(TiedChecks[0].Provided, 0);
    EXPECT_EQ(TiedCheckVerdictText(TiedChecks[0]), "N/A");
}

// Continuous block in dry sand (the anchor of test_anchorsoils): tie load
// 1.15 x 50 = 57.5 kN/m at 2 m.
//   row 4: 168.75 / (57.5 + 27.0833) = 1.99507 < 2 required: fail
//   P = 2 x 57.5 = 115 kN per tie (horizontal, square to the wall)
//   row 5, M56 bar: 56^2 pi / 4 x 355 / 1.67 / 1000 = 523.574 kN
//   row 6, its 50.8 mm thread: 50.8^2 pi / 4 x 355 / 2 / 1000 = 359.762 kN
TEST_F(TiedChecksTest, ContinuousBlockAndTieBar) {
    DesignTiedWall();
    ASSERT_EQ(TiedCheckCount, 3);
    const TiedCheckRecord& r4 = TiedChecks[0];
    EXPECT_EQ(r4.Required, 2);
    EXPECT_NEAR(r4.Provided, 1.99507, 2e-5);
    EXPECT_EQ(r4.Units.trimmed(), "-");
    EXPECT_EQ(r4.FormatCode, 2);
    EXPECT_EQ(TiedCheckVerdictText(r4), "fail");
    EXPECT_NEAR(TiedChecks[1].Required, 115, 1e-3);
    EXPECT_NEAR(TiedChecks[1].Provided, 523.574, 2e-3);
    EXPECT_NEAR(TiedChecks[2].Provided, 359.762, 2e-3);
    EXPECT_EQ(TiedCheckVerdictText(TiedChecks[1]), "pass");
    EXPECT_EQ(TiedChecks[2].Units.trimmed(), "kN");
}

// Discrete 4 m block with 2 ties at 2 m: at the anchor the ties stand
// (4 - 1) / 1 = 3.00 m apart, the outer tie's plan angle is
// atan(0.5 x (2 - 3) / 20) = -0.0249948 rad; the tie force on the block is
// 57.5 x 2 x 2 = 230 kN.
//   row 3: (4 x 168.75 + 30.9375) / (230 + 4 x 27.0833) = 705.9375 / 338.3333 = 2.08651
//   P = 115 / cos(0.0249948) = 115.0359 kN
TEST_F(TiedChecksTest, DiscreteBlock) {
    TiedWallInput.ContinuousAnchor = kFalse;
    TiedWallInput.TiesPerBlock = 2;
    TiedWallInput.BlockLength = 4;
    DesignTiedWall();
    ASSERT_EQ(TiedCheckCount, 4);
    EXPECT_NEAR(TiedChecks[0].Provided, 2.08651, 3e-5);
    EXPECT_EQ(TiedCheckVerdictText(TiedChecks[0]), "pass");
    EXPECT_NEAR(TiedChecks[2].Required, 115.0359, 1e-3);
}

// A continuous anchor sheet pile wall, U piles 750 mm wide, Z = 1405 cm3/m,
// tie at -1 under ground at 0: piles 1 m long (top - tie) with the tie at
// mid-length. Yield 355 / 1.55 = 229.0323 N/mm2 for piles and walings.
//   row 7:  57.5 x 1 / 8 = 7.1875 kNm/m; 355 x 1405 / 1.55 / 1000 = 321.7903
//   row 8:  7187.5 / 229.0323 = 31.3820 cm3/m; 1405
//   row 9:  ties 2 m apart at the anchor, w s^2 / 10 = 57.5 x 4 / 10 = 23 kNm;
//           twin PFC 260x90x35: 229.0323 x 2 x 364 / 1000 = 166.7355 kNm
//   row 10: 0.55 w s = 63.25 kN; 2 x 260 x 8 x 0.6 x 229.0323 / 1000 = 571.6645 kN
//   rows 11, 12 on a sheet pile main wall: the same spans and section.
TEST_F(TiedChecksTest, AnchorSheetPilesAndWalings) {
    UseSheetPile("U", 750, 1405);
    TiedWallInput.AnchorType = 1;
    TiedWallInput.AnchorTieLevel = -1;
    Props[1].Level = -1;
    DesignInput.WallType = 0;
    DesignTiedWall();
    EXPECT_EQ(AnchorBottomLevel, -1.5f);
    struct Expect {
        const char* row;
        double required, provided;
        const char* units;
    } expected[] = {
        {"Sheet pile bending", 7.1875, 321.7903, "kNm/m"},
        {"Sheet pile section modulus", 31.3820, 1405, "cm3/m"},
        {"Anchor waling bending", 23, 166.7355, "kNm"},
        {"Anchor waling shear", 63.25, 571.6645, "kN"},
        {"Main wall waling bending", 23, 166.7355, "kNm"},
        {"Main wall waling shear", 63.25, 571.6645, "kN"},
    };
    for (const Expect& e : expected) {
        const TiedCheckRecord* r = Row(e.row);
        ASSERT_NE(r, nullptr) << e.row;
        EXPECT_NEAR(r->Required, e.required, 2e-4 * e.required) << e.row;
        EXPECT_NEAR(r->Provided, e.provided, 2e-4 * e.provided) << e.row;
        EXPECT_EQ(r->Units.trimmed(), e.units);
        EXPECT_EQ(r->FormatCode, 0);
        EXPECT_EQ(TiedCheckVerdictText(*r), "pass") << e.row;
    }
    EXPECT_EQ(AnchorPileCount, 1);  // 1 / 0.75 m, rounded
}

// The same anchor of a custom section that the library read left out of the
// design (its default yield was not a number): the rows that read the section
// have no modulus to stand on and fail, where the sound section passes.
TEST_F(TiedChecksTest, AnchorSheetPilesOfACustomSectionLeftOutFail) {
    UseSheetPile("U", 750, 1405);
    SheetPiles[1].MissingFields = kSpDefaultYield;
    TiedWallInput.AnchorType = 1;
    TiedWallInput.AnchorTieLevel = -1;
    Props[1].Level = -1;
    DesignInput.WallType = 0;
    for (const Integer custom : {Integer(0), Integer(1)}) {
        SCOPED_TRACE(custom ? "a custom section" : "a catalogue row lacking only its yield");
        const Integer saved = CustomSheetPileCount;
        CustomSheetPileCount = custom;
        DesignTiedWall();
        CustomSheetPileCount = saved;
        for (const char* row : {"Sheet pile bending", "Sheet pile section modulus"}) {
            const TiedCheckRecord* r = Row(row);
            ASSERT_NE(r, nullptr) << row;
            EXPECT_EQ(IsSet(r->ProvidedUnknown), custom == 1) << row;
            EXPECT_EQ(TiedCheckVerdictText(*r), custom ? "fail" : "pass") << row;
        }
    }
}

// One tie on a discrete anchor: the anchor waling spans the block simply.
// Five 500 mm piles make a 2.5 m anchor carrying 57.5 x 2 = 115 kN:
//   Ma = 115 x 2.5 / 8 = 35.9375 kNm, Va = 115 / 2 = 57.5 kN,
//   row 7: 115 / 2.5 = 46 kN/m over piles 1 m long: 46 / 8 = 5.75 kNm/m.
// One tie on a continuous anchor keeps the continuous forms.
TEST_F(TiedChecksTest, OneTiePerAnchorWaling) {
    UseSheetPile("U", 500);
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorType = 1;
    t.ContinuousAnchor = kFalse;
    t.TiesPerBlock = 1;
    t.BlockLength = 2.5f;
    t.AnchorTieLevel = -1;
    Props[1].Level = -1;
    DesignTiedWall();
    EXPECT_EQ(AnchorTieSpacing, 0.001f);
    EXPECT_NEAR(Row("Anchor waling bending")->Required, 35.9375, 1e-4);
    EXPECT_NEAR(Row("Anchor waling shear")->Required, 57.5, 1e-4);
    EXPECT_NEAR(Row("Sheet pile bending")->Required, 5.75, 1e-5);
    t.ContinuousAnchor = kTrue;
    DesignTiedWall();
    EXPECT_EQ(AnchorTieSpacing, 2);
    EXPECT_NEAR(Row("Anchor waling bending")->Required, 23, 1e-4);
}

// No tie load: the soil resistance factors have nothing to divide by; they
// show N/A and the design goes on to the other rows.
TEST_F(TiedChecksTest, ZeroTieLoad) {
    Props[1].BasicLoad = 0;
    StageResults[1].PropForces[1] = 0;
    TiedWallInput.ContinuousAnchor = kFalse;
    TiedWallInput.TiesPerBlock = 2;
    TiedWallInput.BlockLength = 4;
    DesignTiedWall();
    ASSERT_EQ(TiedCheckCount, 4);
    for (int i : {0, 1}) {
        EXPECT_EQ(TiedCheckVerdictText(TiedChecks[std::size_t(i)]), "N/A");
        EXPECT_TRUE(IsSet(TiedChecks[std::size_t(i)].ProvidedUnknown));
        EXPECT_EQ(TiedChecks[std::size_t(i)].Provided, 0);
    }
    EXPECT_EQ(TiedChecks[2].Required, 0);
    EXPECT_EQ(TiedCheckVerdictText(TiedChecks[2]), "pass");
    EXPECT_TRUE(IsCurrent(kTiedResults));
}

// A tie load below one newton per metre is what rounding leaves of none: a
// prop force of 1e-40 kN/m would give factors of 1e40 on the soil
// resistance. Such loads are no load, as 0 is; a load of 0.01 kN/m is one.
TEST_F(TiedChecksTest, ATieLoadLeftOverFromRoundingIsNoLoad) {
    TiedWallInput.ContinuousAnchor = kFalse;
    TiedWallInput.TiesPerBlock = 2;
    TiedWallInput.BlockLength = 4;
    for (Single force : {1e-40f, 1e-20f, 5e-4f}) {
        Props[1].BasicLoad = force;
        StageResults[1].PropForces[1] = force;
        DesignTiedWall();
        ASSERT_EQ(TiedCheckCount, 4) << force;
        for (int i : {0, 1}) {
            EXPECT_EQ(TiedCheckVerdictText(TiedChecks[std::size_t(i)]), "N/A") << force;
            EXPECT_EQ(TiedChecks[std::size_t(i)].Provided, 0) << force;
        }
    }
    Props[1].BasicLoad = 0.01;
    StageResults[1].PropForces[1] = 0.01f;
    DesignTiedWall();
    ASSERT_EQ(TiedCheckCount, 4);
    EXPECT_FALSE(IsSet(TiedChecks[1].ProvidedUnknown));
    EXPECT_GT(TiedChecks[1].Provided, 1);
    EXPECT_LT(TiedChecks[1].Provided, 1e6);
}

// A value that comes out as no number is stored as 0, marked unknown, and
// the row fails: it never passes.
TEST_F(TiedChecksTest, NonFiniteValuesFail) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Single* value;
        Single bad;
        Integer type;
        const char* row;
    } cases[] = {
        {&AnchorPassiveForcePerMetre, nan, 0, "Factor on soil resistance, continuous"},
        {&AnchorActiveForcePerMetre, inf, 0, "Factor on soil resistance, continuous"},
        {&WedgeSideFriction, inf, 0, "Factor on soil resistance as blocks"},
        {&TiePlanAngle, nan, 0, "Tie load - Limit in main bar"},
        {&FrontPileLoad, nan, 2, "Compression in front anchor piles"},
        {&AnchorWaling.ElasticModulus, nan, 1, "Anchor waling bending"},
        {&AnchorTopLevel, inf, 1, "Sheet pile bending"},
    };
    UseSheetPile("U", 500);
    TiedWallInput.ContinuousAnchor = kFalse;
    TiedWallInput.BlockLength = 5.5f;
    for (const Case& c : cases) {
        TiedWallInput.AnchorType = c.type;
        DesignTiedWall();
        const Single keep = *c.value;
        *c.value = c.bad;
        BuildTiedChecks();
        *c.value = keep;
        const TiedCheckRecord* r = Row(c.row);
        ASSERT_NE(r, nullptr) << c.row;
        EXPECT_EQ(TiedCheckVerdictText(*r), "fail") << c.row;
        EXPECT_TRUE(IsSet(r->RequiredUnknown) || IsSet(r->ProvidedUnknown)) << c.row;
        EXPECT_TRUE(std::isfinite(r->Required) && std::isfinite(r->Provided)) << c.row;
    }
}

}  // namespace
