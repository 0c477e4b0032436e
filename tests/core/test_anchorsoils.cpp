// The soil against the anchor: levels, soils, water, stresses, pressures and
// forces, checked against Rankine by hand. Sand: gamma 18 (20 saturated),
// phi 30, no wall friction: Ka = 1/3, Kp = 3; water 10 kN/m3; surcharge 10.
#include <cmath>

#include "tiedwall_fixture.h"

namespace {

using AnchorSoil = TiedWallFixture;

std::vector<Single> Levels() {
    std::vector<Single> v;
    for (int i = 1; i <= PressurePointCount; ++i) v.push_back(AnchorPressures[std::size_t(i)].Level);
    return v;
}
const AnchorPressureRecord& At(int i) { return AnchorPressures[std::size_t(i)]; }

// A continuous block 2 m high with the tie at -1.5: the soil acts from the
// ground at 0 down to -2.5 (H = 2.5).
//   active  Ka (q H + gamma H^2 / 2) = (10 x 2.5 + 18 x 6.25 / 2) / 3 = 27.0833 kN/m
//   passive Kp gamma H^2 / 2 = 3 x 18 x 3.125 = 168.75 kN/m
// The pressures are linear between levels, so the layer sums are exact.
TEST_F(AnchorSoil, BlockInDrySand) {
    DesignTiedWall();
    EXPECT_EQ(AnchorTopLevel, 0);
    EXPECT_EQ(AnchorBottomLevel, -2.5f);
    ASSERT_EQ(PressurePointCount, 11);  // every 0.25 m
    EXPECT_NEAR(At(11).ActivePressure, (10 + 18 * 2.5) / 3.0, 1e-4);
    EXPECT_NEAR(At(11).PassivePressure, 3 * 18 * 2.5, 1e-3);
    EXPECT_NEAR(At(1).ActivePressure, 10 / 3.0, 1e-5);
    EXPECT_EQ(At(1).PassivePressure, 0);
    EXPECT_NEAR(AnchorActiveForcePerMetre, 27.0833, 1e-3);
    EXPECT_NEAR(AnchorPassiveForcePerMetre, 168.75, 1e-3);
    EXPECT_EQ(AnchorActiveForce, AnchorActiveForcePerMetre);  // plan length 1
    EXPECT_EQ(At(11).Thickness, 0);
}

// The same block as a 4 m discrete anchor: forces times 4, and friction on
// the sides of the passive wedge. The wedge face rises from the bottom at
// 45 - phi/2 = 30 degrees, so at depth z its width is (2.5 - z) / tan 30 =
// sqrt(3) (2.5 - z); the side shear is gamma z Ka tan phi = 18 z / 3 / sqrt(3).
// Their product is 6 z (2.5 - z), whose integral over the 2.5 m is
// 6 x 2.5^3 / 6 = 15.625 kN per face. Summed layer by layer as trapezia of
// h = 0.25 m the parabola loses (b - a) h^2 f'' / 12 = 2.5 x 0.0625 x 12 / 12
// = 0.15625, so each face carries 15.46875 kN and both 30.9375 kN.
TEST_F(AnchorSoil, DiscreteBlockWithWedgeSideFriction) {
    TiedWallInput.ContinuousAnchor = kFalse;
    TiedWallInput.TiesPerBlock = 2;
    TiedWallInput.BlockLength = 4;
    DesignTiedWall();
    EXPECT_NEAR(AnchorActiveForce, 4 * 27.0833, 4e-3);
    EXPECT_NEAR(AnchorPassiveForce, 4 * 168.75, 4e-3);
    EXPECT_NEAR(At(1).WedgeWidth, 2.5 * std::sqrt(3.0), 1e-4);
    EXPECT_NEAR(WedgeSideFriction, 30.9375, 1e-3);
}

// Mode 1 (soil resistance factored only) with the water table at -1.2:
// u = 10 (z - 1.2) below it; total vertical stress 18 z above, 21.6 +
// 20 (z - 1.2) below, less u: 21.6 + 10 (z - 1.2). Integrals over 0 to -2.5
// of the effective stress: 18 x 1.44 / 2 = 12.96, 21.6 x 1.3 = 28.08,
// 10 x 1.69 / 2 = 8.45 -> 49.49.
//   active  (10 x 2.5 + 49.49) / 3 = 24.83 kN/m
//   passive 3 x 49.49 = 148.47 kN/m
// The water pressures on the two faces cancel: no water force.
TEST_F(AnchorSoil, WaterTableInsideTheAnchorModeOne) {
    Stages[1].ActiveWaterLevel = -1.2f;
    DesignTiedWall();
    const auto v = Levels();
    EXPECT_NE(std::find(v.begin(), v.end(), -1.2f), v.end());
    EXPECT_NEAR(At(PressurePointCount).WaterPressure, 13, 1e-4);
    for (int i = 1; i <= PressurePointCount; ++i) EXPECT_EQ(At(i).ActiveWater, 0);
    EXPECT_NEAR(AnchorActiveForcePerMetre, 24.83, 1e-3);
    EXPECT_NEAR(AnchorPassiveForcePerMetre, 148.47, 2e-3);
}

// Water standing over the anchor: a continuous block from -3 to -5 (tie at
// -4, 2 m high) in sand dug to -3 on the retained side, surcharge 15, tie
// load 20, required factor 1.75. The pore pressure comes off at every level,
// the top one included: below water the effective stress grows by
// gamma' = 20 - 10 = 10 kN/m3 from 0 at the ground, whatever stands above it.
//   water at 0 (3 m over the ground) or at the ground, -3:
//     passive Kp gamma' H^2 / 2 = 3 x 10 x 4 / 2 = 60.0 kN/m
//     active  Ka (q H + gamma' H^2 / 2) = (15 x 2 + 10 x 4 / 2) / 3 = 16.667 kN/m
//     factor  60 / (20 + 16.667) = 1.636 < 1.75: fails (taking the total
//     stress at the top, 30 kN/m2 more there, gave 71.25, 17.92 and 1.879)
//   water at -4, inside the block: gamma 18 down to -4, then 10:
//     sigma' 0 at -3, 18 at -4, 28 at -5; its integral 9 + 23 = 32
//     passive 3 x 32 = 96.0; active (30 + 32) / 3 = 20.667; factor 2.361
//   dry: passive 3 x 18 x 4 / 2 = 108.0; active (30 + 36) / 3 = 22.0; 2.571
TEST_F(AnchorSoil, WaterStandingOverTheAnchorIsNoEffectiveStress) {
    struct Case {
        Single water;
        double passive, active;
        bool passes;
    } cases[] = {
        {0, 60.0, 50.0 / 3, false},
        {-3, 60.0, 50.0 / 3, false},
        {-4, 96.0, 62.0 / 3, true},
        {-20, 108.0, 22.0, true},
    };
    Props[1].Level = -4;
    Props[1].BasicLoad = 20;
    StageResults[1].PropForces[1] = 20;
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorTieLevel = -4;
    t.BlockHeight = 2;
    t.AnchorSurcharge = 15;
    t.TieLoadFactor = 1;
    t.MinimumTieLoad = 0;
    t.SoilFactorsOnly = 1;
    t.RequiredSoilFactor = 1.75f;
    Stages[1].ActiveGroundLevel = -3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.water);
        Stages[1].ActiveWaterLevel = c.water;
        MarkResultsOutOfDate(kTiedResults);
        DesignTiedWall();
        ASSERT_EQ(AnchorTopLevel, -3);
        ASSERT_EQ(AnchorBottomLevel, -5);
        ASSERT_NEAR(TieCheckLoad, 20, 1e-5);
        EXPECT_NEAR(At(1).ActiveEffectiveStress, 15, 1e-4);
        EXPECT_EQ(At(1).PassiveEffectiveStress, 0);
        EXPECT_NEAR(AnchorPassiveForcePerMetre, c.passive, 2e-3);
        EXPECT_NEAR(AnchorActiveForcePerMetre, c.active, 1e-3);
        const TiedCheckRecord* row = Row("Factor on soil resistance, continuous");
        ASSERT_NE(row, nullptr);
        EXPECT_NEAR(row->Provided, c.passive / (20 + c.active), 1e-4);
        EXPECT_EQ(row->Outcome, c.passes ? kTiedPass : kTiedFail);
    }
}

// Mode 0 (factors as the main wall): tan phi / 1.25 -> phi = 24.7913 deg,
// Ka = (1 - sin phi) / (1 + sin phi), Kp = 1 / Ka; surcharge x 1.3 = 13; the
// active pressure x 1.1; the water x 1.2 behind and x 1.0 in front, a net
// 0.2 x 10 x 1.3^2 / 2 = 1.69 kN/m on the anchor.
//   active  1.1 Ka (13 x 2.5 + 49.49) + 1.69 = 38.59 kN/m (Ka = 0.40913)
//   passive 0.9 Kp x 49.49 = 108.87 kN/m
TEST_F(AnchorSoil, FactorsAsTheMainWall) {
    AnalysisOptionsRecord& o = AnalysisOptions;
    o.FactorTanPhi = 1.25f;
    o.FactorDrainedCohesion = o.FactorUndrainedCohesion = 1.25f;
    o.FactorSoilLoads = 1.3f;
    o.FactorActiveSoil = 1.1f;
    o.FactorPassiveSoil = 0.9f;
    o.FactorActiveWater = 1.2f;
    o.FactorPassiveWater = 1.0f;
    TiedWallInput.SoilFactorsOnly = 0;
    Stages[1].ActiveWaterLevel = -1.2f;
    DesignTiedWall();
    const double phi = std::atan(std::tan(30 * M_PI / 180) / 1.25);
    const double ka = (1 - std::sin(phi)) / (1 + std::sin(phi));
    EXPECT_NEAR(phi * 180 / M_PI, 24.7913, 1e-4);
    EXPECT_NEAR(AnchorSoils[1].Ka, ka, 1e-4);
    EXPECT_NEAR(AnchorActiveForcePerMetre, 1.1 * ka * (13 * 2.5 + 49.49) + 1.69, 2e-3);
    EXPECT_NEAR(AnchorPassiveForcePerMetre, 0.9 / ka * 49.49, 0.02);
    EXPECT_NEAR(At(PressurePointCount).ActiveWater, 1.2 * 13, 1e-4);
    // The stability rows ask for the wall's factor of safety.
    ASSERT_NE(Row("Factor on soil resistance, continuous"), nullptr);
    EXPECT_EQ(Row("Factor on soil resistance, continuous")->Required, 1.5f);
}

// Soil boundaries inside the anchor stand twice; the upper entry carries the
// soil above, the lower the soil below, and the layer between adds nothing.
// Sand to -1.1, clay (c 30, total stress) to -1.6, sand below.
TEST_F(AnchorSoil, SoilBoundariesStandTwice) {
    AddSoil(-1.1f, 19, 0, 30).ActiveDrained = kFalse;
    Soils[2].PassiveDrained = kFalse;
    AddSoil(-1.6f, 18, 30);
    SyncFactored();
    DesignTiedWall();
    const std::vector<Single> expected = {0,     -0.25f, -0.5f, -0.75f, -1,    -1.1f,  -1.1f, -1.25f, -1.5f,
                                          -1.6f, -1.6f,  -1.75f, -2,   -2.25f, -2.5f};
    EXPECT_EQ(Levels(), expected);
    const std::vector<int> soils = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3};
    for (int i = 1; i <= PressurePointCount; ++i) EXPECT_EQ(At(i).Soil, soils[std::size_t(i - 1)]) << At(i).Level;
    // At -1.1 the sand's pressures: (10 + 18 x 1.1) / 3 and 3 x 18 x 1.1.
    EXPECT_NEAR(At(6).ActivePressure, (10 + 19.8) / 3, 1e-4);
    EXPECT_NEAR(At(6).PassivePressure, 3 * 19.8, 1e-3);
    EXPECT_NE(At(7).PassivePressure, At(6).PassivePressure);
    EXPECT_EQ(At(6).Thickness, 0);
    EXPECT_EQ(At(6).ActiveForce, 0);
    EXPECT_EQ(At(10).PassiveForce, 0);
}

// An anchor whose top lies inside soil 3 takes soil 3 from its first level.
TEST_F(AnchorSoil, TopInsideAThirdSoil) {
    Soils[1].TopLevel = FactoredSoils[1].TopLevel = 2;
    AddSoil(1, 18, 30);
    AddSoil(0.5f, 20, 35);
    DesignTiedWall();
    for (int i = 1; i <= PressurePointCount; ++i) EXPECT_EQ(At(i).Soil, 3) << At(i).Level;
}

// A boundary at the anchor's bottom closes the layer above it: the last level
// is worked with the soil the anchor stands in, not the one below.
TEST_F(AnchorSoil, BoundaryAtTheBottom) {
    AddSoil(-2.5f, 20, 0, 50).ActiveDrained = kFalse;
    SyncFactored();
    DesignTiedWall();
    EXPECT_EQ(At(PressurePointCount).Soil, 1);
    EXPECT_NEAR(AnchorPassiveForcePerMetre, 168.75, 1e-3);
}

// Fill on the ground adds a level 1 mm above the ground; the fill soil lies
// above soil 1's top, whose boundary stands twice, the fill above it.
TEST_F(AnchorSoil, FillOnTheGround) {
    Stages[1].ActiveGroundLevel = -0.5f;
    Stages[1].ActiveFillLevel = 0.5f;
    DesignTiedWall();
    EXPECT_EQ(AnchorTopLevel, 0.5f);
    const auto v = Levels();
    EXPECT_NE(std::find(v.begin(), v.end(), -0.499f), v.end());
    ASSERT_EQ(std::count(v.begin(), v.end(), 0.0f), 2);
    const int upper = int(std::find(v.begin(), v.end(), 0.0f) - v.begin()) + 1;
    EXPECT_EQ(At(upper).Soil, kFillSoil);
    EXPECT_EQ(At(upper + 1).Soil, 1);
    EXPECT_EQ(At(1).Soil, kFillSoil);
    // Without fill no level stands off the 0.25 m steps.
    Stages[1].ActiveGroundLevel = 0;
    Stages[1].ActiveFillLevel = kNoFill;
    MarkResultsOutOfDate(kTiedResults);
    DesignTiedWall();
    for (Single l : Levels()) EXPECT_EQ(std::fmod(l, 0.25f), 0) << l;
}

// Water standing above the ground at the anchor puts no level above the
// ground (there is no soil there); a water table at or below the anchor's
// bottom gives no water at all.
TEST_F(AnchorSoil, WaterOutsideTheAnchor) {
    Stages[1].ActiveWaterLevel = 1;
    DesignTiedWall();
    EXPECT_EQ(At(1).Level, 0);
    EXPECT_NEAR(At(1).WaterPressure, 10, 1e-5);
    Stages[1].ActiveWaterLevel = -2.5f;
    DesignTiedWall();
    EXPECT_EQ(PressurePointCount, 11);
    for (int i = 1; i <= PressurePointCount; ++i) EXPECT_EQ(At(i).WaterPressure, 0);
}

// Anchor sheet piles are as long as the tie lies below the ground, with the
// tie at their mid-length; the soil above their top loads what they bear on
// but presses on no pile. The tie at -1.5: piles from -0.75 to -2.25,
//   passive Kp gamma (2.25^2 - 0.75^2) / 2 = 3 x 18 x 4.5 / 2 = 121.5 kN/m
//   active  Ka (q 1.5 + gamma (2.25^2 - 0.75^2) / 2) = (15 + 40.5) / 3 = 18.5 kN/m
// (from the ground, 136.6875 and 22.6875: the resistance of piles 2.25 m
// long, with the bending of piles 1.5 m long). The tie at -1.6: piles from
// -0.8 to -2.4, their top between two levels 0.25 m apart:
//   passive 27 (2.4^2 - 0.8^2) = 138.24, active (10 x 1.6 + 9 (2.4^2 - 0.8^2)) / 3 = 20.6933
// A block 1.5 m high takes the soil from the ground as before:
//   passive 3 x 18 x 2.25^2 / 2 = 136.6875, active (22.5 + 45.5625) / 3 = 22.6875.
// The passive wedge in front of the piles is the soil's, from their bottom to
// the ground: on blocks of three 0.6 m piles its two sides carry, in 0.25 m
// trapezia of 6 z (2.25 - z), 2 (2.25^3 - 2.25 x 0.25^2) = 22.5 kN.
TEST_F(AnchorSoil, SheetPilesTakeTheSoilOverTheirOwnLength) {
    UseSheetPile("U", 600);
    struct Case {
        Integer type;
        Single tie;
        double top, passive, active;
    } cases[] = {
        {1, -1.5f, -0.75, 121.5, 18.5},
        {1, -1.6f, -0.8, 138.24, 20.6933},
        {0, -1.5f, 0, 136.6875, 22.6875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.tie);
        TiedWallInput.AnchorType = c.type;
        TiedWallInput.BlockHeight = 1.5f;
        TiedWallInput.AnchorTieLevel = c.tie;
        Props[1].Level = c.tie;
        TiedWallInput.ContinuousAnchor = kTrue;
        DesignTiedWall();
        EXPECT_NEAR(AnchorFaceTopLevel(), c.top, 1e-6);
        EXPECT_NEAR(AnchorPassiveForcePerMetre, c.passive, 2e-3);
        EXPECT_NEAR(AnchorActiveForcePerMetre, c.active, 2e-4);
    }
    TiedWallInput.AnchorType = 1;
    TiedWallInput.AnchorTieLevel = Props[1].Level = -1.5f;
    TiedWallInput.ContinuousAnchor = kFalse;
    TiedWallInput.TiesPerBlock = 1;
    TiedWallInput.BlockLength = 1.8f;
    DesignTiedWall();
    ASSERT_NEAR(AnchorPlanLength, 1.8, 1e-6);
    EXPECT_NEAR(AnchorPassiveForce, 1.8 * 121.5, 4e-3);
    EXPECT_NEAR(At(1).WedgeWidth, 2.25 * std::sqrt(3.0), 1e-4);
    EXPECT_NEAR(WedgeSideFriction, 22.5, 1e-3);
}

// A block whose bottom stands above the ground meets no soil: no resistance,
// and its stability fails rather than resting on soil that is not there.
TEST_F(AnchorSoil, AnchorAboveTheGround) {
    TiedWallInput.AnchorTieLevel = 3;
    DesignTiedWall();
    EXPECT_EQ(PressurePointCount, 1);
    EXPECT_EQ(AnchorPassiveForcePerMetre, 0);
    const TiedCheckRecord* r = Row("Factor on soil resistance, continuous");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Provided, 0);
    EXPECT_EQ(TiedCheckVerdictText(*r), "fail");
}

// Without anchor friction the coefficients are those of a smooth anchor
// whatever wall friction the project soils hold.
TEST_F(AnchorSoil, AnchorFrictionOption) {
    Soils[1].ActiveWallFriction = Soils[1].PassiveWallFriction = 0.5f;
    SyncFactored();
    DesignTiedWall();
    EXPECT_EQ(AnchorSoils[1].ActiveWallFriction, 0);
    EXPECT_NEAR(AnchorSoils[1].Ka, 1 / 3.0, 1e-4);
    EXPECT_NEAR(AnchorSoils[1].Kp, 3, 1e-3);
    TiedWallInput.AnchorFriction = kTrue;
    DesignTiedWall();
    EXPECT_LT(AnchorSoils[1].Ka, 0.33f);
    EXPECT_GT(AnchorSoils[1].Kp, 3.1f);
}

// Heads of a water pressure profile: none above the first point, exact at a
// point, linear between points, the last point's water level below the last
// point, and the same when all ten points stand above the level.
TEST_F(AnchorSoil, WaterProfileHeads) {
    WaterProfileRecord& p = WaterProfiles[2];
    p.ActiveLevels = {0, 1, -1, kProfileEnd, 0, 0, 0, 0, 0, 0, 0};
    p.ActiveWaterLevels = {0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        Single level, head;
    } cases[] = {{1.5f, 0}, {1, 1}, {0, 1.5f}, {-1, 2}, {-3, 4}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ProfileWaterHead(2, c.level), c.head) << c.level;
    for (int j = 1; j <= 10; ++j) {
        p.ActiveLevels[std::size_t(j)] = static_cast<Single>(11 - j);  // 10 down to 1
        p.ActiveWaterLevels[std::size_t(j)] = 5;
    }
    EXPECT_FLOAT_EQ(ProfileWaterHead(2, 0), 5);
    EXPECT_FLOAT_EQ(ProfileWaterHead(2, -20), 25);

    // A stage under profile 2: its heads, and no water level among the levels.
    p.ActiveLevels = {0, 1, -1, kProfileEnd, 0, 0, 0, 0, 0, 0, 0};
    p.ActiveWaterLevels = {0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    Stages[1].WaterProfile = 2;
    Stages[1].ActiveWaterLevel = -1.1f;
    DesignTiedWall();
    EXPECT_EQ(PressurePointCount, 11);
    EXPECT_NEAR(At(1).WaterPressure, 15, 1e-4);               // head 1.5 at 0
    EXPECT_NEAR(At(PressurePointCount).WaterPressure, 35, 1e-4);  // head 1 + 2.5 at -2.5
}

}  // namespace
