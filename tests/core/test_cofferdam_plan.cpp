#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cofferdam/cofferdam_plan.h"
#include "analysis/programstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/records.h"

namespace {

// A project with the built-in catalogues and a sheet pile table of our own;
// every table is put back afterwards.
class CofferdamPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPiles_ = SheetPiles;
        savedCustom_ = CustomSheetPileCount;
        savedPileCount_ = SheetPileCount;
        if (UBSectionCount == 0) LoadUBCatalogue();
        if (FrameUCSectionCount == 0) LoadUCCatalogue();
        if (TubeSectionCount == 0) LoadTubeCatalogue();
        savedUB_ = UBSections;
        ResetProgramState(ResetKind::ProgramStart);

        SheetPileSection u;
        u.Reference = "TEST U600";
        u.ShapeType = "U";
        u.WidthOfSingle = 600;
        SheetPileSection z;
        z.Reference = "TEST Z700";
        z.ShapeType = "z ";  // lower case, as an old custom section may hold it
        z.WidthOfSingle = 700;
        z.FlatOfPan = 400;
        SheetPileSection zNoFlat = z;
        zNoFlat.Reference = "TEST Z NO FLAT";
        zNoFlat.FlatOfPan = 0;
        zNoFlat.MissingFields = kSpFlatOfPan;
        SheetPiles = {SheetPileSection{}, u, z, zNoFlat};
        CustomSheetPileCount = 0;
        SheetPileCount = 3;
    }
    void TearDown() override {
        SheetPiles = savedPiles_;
        CustomSheetPileCount = savedCustom_;
        SheetPileCount = savedPileCount_;
        UBSections = savedUB_;
        ResetProgramState(ResetKind::ProgramStart);
    }
    std::vector<SheetPileSection> savedPiles_;
    Integer savedCustom_ = 0, savedPileCount_ = 0;
    std::vector<SteelSection> savedUB_;
};

TEST_F(CofferdamPlanTest, SheetPileModulesFitTheRequiredSize) {
    // U piles of 600 mm: whole 1.2 m pairs from a first pair of 1.2 m.
    DesignInput.WallType = 0;
    DesignInput.SheetPileIndex = 1;
    DesignInput.SheetPileName = "TEST U600";
    DesignInput.FitCofferdamToPiles = kTrue;
    DesignInput.CofferdamLength = 11.5f;
    DesignInput.CofferdamWidth = 5.5f;
    FitCofferdamPlan();
    EXPECT_NEAR(CofferdamFinalLength, 12.0, 1e-5);
    EXPECT_NEAR(CofferdamFinalWidth, 6.0, 1e-5);
    EXPECT_NEAR(FrameOverallLength, 11.7, 1e-5);
    EXPECT_NEAR(FrameOverallWidth, 5.7, 1e-5);
}

TEST_F(CofferdamPlanTest, ZPilesStartWithTheFlatOfPan) {
    // Z piles 700 mm with a 400 mm flat: start 1.8 m, module 1.4 m.
    // Required 6 m: 1.8, 3.2, 4.6, 6.0; required 6.1 m: 7.4.
    DesignInput.WallType = 0;
    DesignInput.SheetPileIndex = 2;
    DesignInput.SheetPileName = "TEST Z700";
    DesignInput.FitCofferdamToPiles = kTrue;
    DesignInput.CofferdamLength = 6.1f;
    DesignInput.CofferdamWidth = 1.0f;  // the start length already exceeds it
    FitCofferdamPlan();
    EXPECT_NEAR(CofferdamFinalLength, 7.4, 1e-5);
    EXPECT_NEAR(CofferdamFinalWidth, 1.8, 1e-5);
    EXPECT_NEAR(FrameOverallLength, 7.1, 1e-5);
    EXPECT_NEAR(FrameOverallWidth, 1.5, 1e-5);
}

TEST_F(CofferdamPlanTest, ASectionWithoutPublishedWidthsIsNotFitted) {
    // No flat of pan is known for this Z pile: the plan keeps the required size
    // rather than fitting to a module worked from a missing value.
    DesignInput.WallType = 0;
    DesignInput.SheetPileIndex = 3;
    DesignInput.SheetPileName = "TEST Z NO FLAT";
    DesignInput.FitCofferdamToPiles = kTrue;
    DesignInput.CofferdamLength = 11.5f;
    DesignInput.CofferdamWidth = 5.5f;
    FitCofferdamPlan();
    EXPECT_FLOAT_EQ(CofferdamFinalLength, 11.5f);
    EXPECT_FLOAT_EQ(CofferdamFinalWidth, 5.5f);
}

// A required size that is already a whole number of pairs is the final size:
// no pair more is added because single-precision sums fall just short of it
// (ten pairs of 600 mm U piles make 12.000 m, not 13.200 m). Every section of
// the catalogue with a published width, at every count of pairs up to 40, in
// both directions; a millimetre more needs one pair more.
TEST_F(CofferdamPlanTest, ExactMultiplesOfEveryCataloguePileNeedNoExtraPair) {
    SheetPiles.clear();
    CustomSheetPileCount = 0;
    LoadSheetPileCatalogue();
    DesignInput.WallType = 0;
    DesignInput.FitCofferdamToPiles = kTrue;
    int sections = 0;
    for (int k = 1; k <= SheetPileCount; ++k) {
        const SheetPileSection& s = SheetPiles[std::size_t(k)];
        const std::string shape = s.ShapeType.str();
        const bool z = shape == "Z" || shape == "z";
        if (!SheetPileHasProperties(k, z ? std::uint16_t(kSpWidthOfSingle | kSpFlatOfPan) : std::uint16_t(kSpWidthOfSingle)) ||
            s.WidthOfSingle <= 0 || (!z && shape != "U" && shape != "u"))
            continue;
        ++sections;
        DesignInput.SheetPileIndex = Integer(k);
        DesignInput.SheetPileName = s.Reference.trimmed();
        // Start: one pair (U) or one pair and the flat of pan (Z); module one pair.
        const double startMm = 2.0 * s.WidthOfSingle + (z ? s.FlatOfPan : 0.0);
        const double pairMm = 2.0 * s.WidthOfSingle;
        for (int pairs = 0; pairs <= 40; ++pairs) {
            const double exact = (startMm + pairs * pairMm) / 1000.0;
            DesignInput.CofferdamLength = static_cast<Single>(exact);
            DesignInput.CofferdamWidth = static_cast<Single>(exact + 0.001);
            FitCofferdamPlan();
            ASSERT_NEAR(CofferdamFinalLength, exact, 1e-5) << s.Reference.trimmed() << ", " << pairs << " pairs";
            ASSERT_NEAR(CofferdamFinalWidth, exact + pairMm / 1000.0, 1e-5)
                << s.Reference.trimmed() << ", " << pairs << " pairs and 1 mm";
        }
    }
    EXPECT_GT(sections, 10);

    // The case as met: PU 12 is 600 mm wide, required 12.000 m x 6.000 m.
    int pu12 = 0;
    for (int k = 1; k <= SheetPileCount; ++k)
        if (SheetPiles[std::size_t(k)].Reference.trimmed() == "PU 12") pu12 = k;
    ASSERT_GT(pu12, 0);
    ASSERT_FLOAT_EQ(SheetPiles[std::size_t(pu12)].WidthOfSingle, 600.0f);
    DesignInput.SheetPileIndex = Integer(pu12);
    DesignInput.SheetPileName = "PU 12";
    DesignInput.CofferdamLength = 12.0f;
    DesignInput.CofferdamWidth = 6.0f;
    FitCofferdamPlan();
    EXPECT_NEAR(CofferdamFinalLength, 12.0, 1e-6);
    EXPECT_NEAR(CofferdamFinalWidth, 6.0, 1e-6);
    EXPECT_NEAR(FrameOverallLength, 11.7, 1e-6);
}

TEST_F(CofferdamPlanTest, MovedAndOutOfRangeSheetPileNumbers) {
    // The stored number points at another section, but the name is found:
    // the named section is used (U600, 1.2 m module).
    DesignInput.WallType = 0;
    DesignInput.SheetPileIndex = 2;
    DesignInput.SheetPileName = "TEST U600";
    DesignInput.FitCofferdamToPiles = kTrue;
    DesignInput.CofferdamLength = 11.5f;
    DesignInput.CofferdamWidth = 5.5f;
    FitCofferdamPlan();
    EXPECT_NEAR(CofferdamFinalLength, 12.0, 1e-5);
    // An unknown name and a number past the table: the last section is used,
    // never a row outside the table.
    DesignInput.SheetPileIndex = 500;
    DesignInput.SheetPileName = "GONE";
    EXPECT_EQ(UsableSheetPileIndex(), 3);
    FitCofferdamPlan();
    EXPECT_FLOAT_EQ(CofferdamFinalLength, 11.5f);
    DesignInput.SheetPileIndex = -4;
    EXPECT_EQ(UsableSheetPileIndex(), 1);
}

TEST_F(CofferdamPlanTest, BoredPileModules) {
    // 750 mm centres, 600 mm piles: start 0.9 m, then 0.75 m steps to 12.15 m.
    DesignInput.WallType = 1;
    DesignInput.PileSpacing = 750;
    DesignInput.PileDiameter = 600;
    DesignInput.FitCofferdamToPiles = kTrue;
    DesignInput.CofferdamLength = 12;
    DesignInput.CofferdamWidth = 6;
    FitCofferdamPlan();
    EXPECT_NEAR(CofferdamFinalLength, 12.15, 1e-5);
    EXPECT_NEAR(FrameOverallLength, 11.85, 1e-5);
    EXPECT_NEAR(CofferdamFinalWidth, 6.15, 1e-5);  // 0.9 + 7 x 0.75
}

TEST_F(CofferdamPlanTest, NoFittingGivesTheRequiredSize) {
    struct Case {
        Integer wallType;
        Flag fit;
    } cases[] = {{0, kFalse}, {1, kFalse}, {2, kTrue}, {3, kTrue}, {7, kTrue}};
    for (const Case& c : cases) {
        DesignInput.WallType = c.wallType;
        DesignInput.SheetPileIndex = 1;
        DesignInput.SheetPileName = "TEST U600";
        DesignInput.FitCofferdamToPiles = c.fit;
        DesignInput.CofferdamLength = 11.5f;
        DesignInput.CofferdamWidth = 5.5f;
        FitCofferdamPlan();
        EXPECT_FLOAT_EQ(CofferdamFinalLength, 11.5f) << "wall type " << c.wallType;
        EXPECT_FLOAT_EQ(CofferdamFinalWidth, 5.5f) << "wall type " << c.wallType;
    }
}

TEST_F(CofferdamPlanTest, OverallSizeRisesToWhole50mm) {
    DesignInput.WallType = 2;
    struct Case {
        Single internal, overall;
    } cases[] = {{12.02f, 11.75f}, {12.0f, 11.7f}, {12.05f, 11.75f}, {6.31f, 6.05f}};
    for (const Case& c : cases) {
        DesignInput.CofferdamLength = c.internal;
        FitCofferdamPlan();
        EXPECT_NEAR(FrameOverallLength, c.overall, 1e-5) << c.internal;
    }
}

TEST_F(CofferdamPlanTest, FrameSizeBracesAndStrutCounts) {
    // A waling 500 mm deep (twin UB of row 1, depth set for the test).
    UBSections[1].Depth = 500;
    PropRecord& p = Props[1];
    p.WalingType = 1;
    p.WalingUBNumber = 1;
    p.StrutType = 1;
    p.StrutTubeNumber = 1;
    p.StrutSpacing = 5;
    p.Brace = kTrue;
    p.BraceOffset = 2;
    CurrentFrame = 1;
    FrameOverallLength = 11.9f;  // centreline 11.4 m
    FrameOverallWidth = 3.9f;    // centreline 3.4 m: two 2 m braces do not fit
    SizeFrame(CurrentFrame);
    EXPECT_NEAR(WalingDepth, 0.5, 1e-6);
    EXPECT_NEAR(StrutDepth, TubeSections[1].Diameter / 1000.0, 1e-6);
    EXPECT_NEAR(FrameCentreLength, 11.4, 1e-5);
    EXPECT_NEAR(FrameCentreWidth, 3.4, 1e-5);
    EXPECT_EQ(CornerBraces, 1);
    EXPECT_NEAR(Props[1].BraceOffset, 1.65, 1e-9);  // kept in the project
    // Struts: (11.4 - 3.3) / 5 = 1.62 -> 1; (3.4 - 3.3) / 5 -> 0.
    EXPECT_EQ(WidthStrutCount, 1);
    EXPECT_EQ(LengthStrutCount, 0);
    EXPECT_FLOAT_EQ(WidthStrutSpacing, 5);
    EXPECT_FLOAT_EQ(LengthStrutSpacing, 5);

    // Without braces the 11.4 m centreline takes two 5 m spacings.
    p.Brace = kFalse;
    SizeFrame(CurrentFrame);
    EXPECT_EQ(CornerBraces, 0);
    EXPECT_EQ(WidthStrutCount, 2);
    // A centreline of exactly 10 m (as single precision holds it) takes two.
    FrameOverallLength = 10.5f;
    SizeFrame(CurrentFrame);
    EXPECT_EQ(WidthStrutCount, 2);
    // Too short for one spacing: no struts, never a negative count.
    FrameOverallWidth = 0.4f;
    SizeFrame(CurrentFrame);
    EXPECT_EQ(LengthStrutCount, 0);
    // A spacing of 0 from a damaged file gives no struts instead of a division by 0.
    p.StrutSpacing = 0;
    SizeFrame(CurrentFrame);
    EXPECT_EQ(WidthStrutCount, 0);
    EXPECT_EQ(LengthStrutCount, 0);
}

TEST_F(CofferdamPlanTest, StrutDepthByTypeAndOutOfRangeNumbers) {
    PropRecord& p = Props[2];
    CurrentFrame = 2;
    FrameOverallLength = 10;
    FrameOverallWidth = 8;
    p.StrutType = 4;  // UC as I: the flange width
    p.StrutUCNumber = 3;
    SizeFrame(CurrentFrame);
    EXPECT_NEAR(StrutDepth, FrameUCSections[3].Width / 1000.0, 1e-6);
    p.StrutType = 3;
    SizeFrame(CurrentFrame);
    EXPECT_NEAR(StrutDepth, FrameUCSections[3].Depth / 1000.0, 1e-6);
    p.StrutType = 9;  // unknown: StrutDepth stays
    SizeFrame(CurrentFrame);
    EXPECT_NEAR(StrutDepth, FrameUCSections[3].Depth / 1000.0, 1e-6);
    // A waling number past the catalogue is brought to its last row.
    p.WalingType = 3;
    p.WalingUCNumber = 999;
    SizeFrame(CurrentFrame);
    EXPECT_NEAR(WalingDepth, FrameUCSections[std::size_t(FrameUCSectionCount)].Depth / 1000.0, 1e-6);
    // A frame number outside 1..25 sizes nothing.
    CurrentFrame = 0;
    WalingDepth = -1;
    SizeFrame(CurrentFrame);
    EXPECT_EQ(WalingDepth, -1);
}

}  // namespace
