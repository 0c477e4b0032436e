// Wall and prop stiffness from the wall design values and the cofferdam frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "cofferdam/cofferdam_plan.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/records.h"

namespace {

constexpr double kPi = 3.14159265358979;

class Stiffness : public ::testing::Test {
protected:
    void SetUp() override {
        savedPiles_ = SheetPiles;
        savedCustom_ = CustomSheetPileCount;
        savedPileCount_ = SheetPileCount;
        CustomSheetPileCount = 0;
        SheetPiles.assign(1, SheetPileSection{});
        LoadSheetPileCatalogue();
        if (UBSectionCount == 0) LoadUBCatalogue();
        if (FrameUCSectionCount == 0) LoadUCCatalogue();
        if (TubeSectionCount == 0) LoadTubeCatalogue();
        ResetProgramState(ResetKind::ProgramStart);
    }
    void TearDown() override {
        SheetPiles = savedPiles_;
        CustomSheetPileCount = savedCustom_;
        SheetPileCount = savedPileCount_;
        ResetProgramState(ResetKind::ProgramStart);
    }
    // The first catalogue row of a shape with or without every property.
    static int FindPile(bool complete) {
        for (int i = 1; i <= SheetPileCount; ++i)
            if (SheetPileHasProperties(i, kSpFlangeThickness | kSpWidthOfSingle | kSpInertia) == complete) return i;
        return 0;
    }
    std::vector<SheetPileSection> savedPiles_;
    Integer savedCustom_ = 0, savedPileCount_ = 0;
};

TEST_F(Stiffness, ConcreteWallsPerMetreRun) {
    struct Case {
        Integer type;
        Single diameter, spacing, thickness;
        double i, area;
    } cases[] = {
        // Bored piles 900 mm at 1000 mm: pi 0.9^4 / 64 = 0.0322 m4/m.
        {1, 900, 1000, 0, kPi * std::pow(0.9, 4) / 64, kPi * 0.81 / 4},
        // 600 mm at 750 mm centres: 4/3 pi 0.6^4 / 64 = 8.48e-3 m4/m.
        {1, 600, 750, 0, 1000.0 / 750 * kPi * std::pow(0.6, 4) / 64, 1000.0 / 750 * kPi * 0.36 / 4},
        // Diaphragm walls: t^3 / 12 per metre.
        {2, 0, 0, 1000, 1.0 / 12, 1.0},
        {2, 0, 0, 800, 0.512 / 12, 0.8},
    };
    for (const Case& c : cases) {
        DesignInput.WallType = c.type;
        DesignInput.PileDiameter = c.diameter;
        DesignInput.PileSpacing = c.spacing;
        DesignInput.PanelThickness = c.thickness;
        DeflectionData.WallStiffnessOption = 0;
        CalcStiffness();
        EXPECT_NEAR(DerivedDeflectionData.WallI, c.i, c.i * 1e-5) << c.type << " " << c.diameter << c.thickness;
        EXPECT_NEAR(DerivedDeflectionData.WallArea, c.area, c.area * 1e-5);
        EXPECT_FLOAT_EQ(DerivedDeflectionData.WallE, 2.7e7f);
        EXPECT_FLOAT_EQ(DeflectionData.WallI, DerivedDeflectionData.WallI);
        EXPECT_FLOAT_EQ(DeflectionData.WallE, 2.7e7f);
    }
    EXPECT_NEAR(DerivedDeflectionData.WallI, 0.04267, 1e-5);  // the 800 mm wall
}

TEST_F(Stiffness, SteelWallsFromTheirSections) {
    const int pile = FindPile(true);
    ASSERT_GT(pile, 0);
    const SheetPileSection& s = SheetPiles[std::size_t(pile)];
    DesignInput.WallType = 0;
    DesignInput.SheetPileIndex = static_cast<Integer>(pile);
    DesignInput.SheetPileName = s.Reference.trimmed();
    CalcStiffness();
    EXPECT_NEAR(DerivedDeflectionData.WallI, s.Inertia * 1e-8, s.Inertia * 1e-13);  // cm4/m to m4/m
    EXPECT_FLOAT_EQ(DerivedDeflectionData.WallE, 2e8f);
    EXPECT_NEAR(DerivedDeflectionData.WallArea, 1.5 * s.FlangeThickness * s.WidthOfSingle * 1e-6, 1e-9);

    // King piles: the UC section per pile spacing.
    DesignInput.WallType = 3;
    DesignInput.KingPileIndex = 10;
    DesignInput.KingPileSpacing = 2000;
    CalcStiffness();
    EXPECT_NEAR(DerivedDeflectionData.WallI, UCSections[10].Ixx * 1e-8 / 2, UCSections[10].Ixx * 1e-13);
    EXPECT_NEAR(DerivedDeflectionData.WallArea, UCSections[10].Area * 1e-4 / 2, 1e-8);
    // A king pile number past the catalogue is brought to its last row.
    DesignInput.KingPileIndex = 999;
    CalcStiffness();
    EXPECT_NEAR(DerivedDeflectionData.WallI, UCSections[std::size_t(UCSectionCount)].Ixx * 1e-8 / 2, 1e-9);
}

TEST_F(Stiffness, EnteredWallStiffnessIsKept) {
    DesignInput.WallType = 2;
    DesignInput.PanelThickness = 1000;
    DeflectionData.WallStiffnessOption = 1;
    DeflectionData.WallI = 0.002f;
    DeflectionData.WallE = 3e7f;
    DeflectionData.WallArea = 0.5f;
    CalcStiffness();
    EXPECT_FLOAT_EQ(DeflectionData.WallI, 0.002f);
    EXPECT_FLOAT_EQ(DeflectionData.WallE, 3e7f);
    EXPECT_FLOAT_EQ(DeflectionData.WallArea, 0.5f);
    EXPECT_NEAR(DerivedDeflectionData.WallI, 1.0 / 12, 1e-6);
    // The calculated option copies I and E, never the area.
    DeflectionData.WallStiffnessOption = 0;
    CalcStiffness();
    EXPECT_NEAR(DeflectionData.WallI, 1.0 / 12, 1e-6);
    EXPECT_FLOAT_EQ(DeflectionData.WallArea, 0.5f);
}

TEST_F(Stiffness, ASectionWithoutPublishedValuesGivesNoStiffness) {
    // A section whose properties are not known gives no stiffness and says
    // why, once; the saved values stay, but the analysis is told that they
    // are not the wall's, so it finds no deflections.
    const int pile = FindPile(false);
    ASSERT_GT(pile, 0);
    DesignInput.WallType = 0;
    DesignInput.SheetPileIndex = static_cast<Integer>(pile);
    DesignInput.SheetPileName = SheetPiles[std::size_t(pile)].Reference.trimmed();
    DeflectionData.WallI = 0.001f;
    CalcStiffness();
    CalcStiffness();
    EXPECT_EQ(DerivedDeflectionData.WallI, 0);
    EXPECT_FLOAT_EQ(DeflectionData.WallI, 0.001f);
    EXPECT_EQ(WallStiffnessUnknown, kTrue);
    const std::string line = "The wall stiffness cannot be calculated from the wall design values: ";
    const auto first = AnalysisWarningLable.find(line);
    ASSERT_NE(first, std::string::npos) << AnalysisWarningLable;
    EXPECT_EQ(AnalysisWarningLable.find(line, first + 1), std::string::npos);
    EXPECT_NE(AnalysisWarningLable.find(SheetPiles[std::size_t(pile)].Reference.trimmed()), std::string::npos);

    // An unknown wall type and zero dimensions are refused the same way.
    for (Integer type : {Integer(1), Integer(2), Integer(9)}) {
        DesignInput.WallType = type;
        DesignInput.PileSpacing = 0;
        DesignInput.PanelThickness = 0;
        CalcStiffness();
        EXPECT_EQ(DerivedDeflectionData.WallI, 0) << type;
    }
    // Entered values need nothing from the design values.
    DeflectionData.WallStiffnessOption = 1;
    CalcStiffness();
    EXPECT_EQ(WallStiffnessUnknown, 0);
}

TEST_F(Stiffness, ASectionWithoutAPileWidthStillHasItsStiffness) {
    // Some sections publish the second moment of area but no pile width: the
    // wall model and the deflections need only I and E, so the section keeps
    // them (I in cm4/m x 1e-8 = m4/m) and the area of one pile, which is only
    // shown, is 0.
    int pile = 0;
    for (int i = 1; i <= SheetPileCount && pile == 0; ++i)
        if (SheetPileHasProperties(i, kSpInertia) && !SheetPileHasProperties(i, kSpWidthOfSingle)) pile = i;
    ASSERT_GT(pile, 0);
    const SheetPileSection& s = SheetPiles[std::size_t(pile)];
    ASSERT_GT(s.Inertia, 0);
    DesignInput.WallType = 0;
    DesignInput.SheetPileIndex = static_cast<Integer>(pile);
    DesignInput.SheetPileName = s.Reference.trimmed();
    DeflectionData.WallStiffnessOption = 0;
    DeflectionData.WallI = 0.001f;
    CalcStiffness();
    EXPECT_EQ(WallStiffnessUnknown, 0);
    EXPECT_NEAR(DerivedDeflectionData.WallI, s.Inertia * 1e-8, s.Inertia * 1e-13);
    EXPECT_FLOAT_EQ(DerivedDeflectionData.WallE, 2e8f);
    EXPECT_EQ(DerivedDeflectionData.WallArea, 0);
    EXPECT_NEAR(DeflectionData.WallI, s.Inertia * 1e-8, s.Inertia * 1e-13);
    EXPECT_FLOAT_EQ(DeflectionData.WallE, 2e8f);
    EXPECT_EQ(AnalysisWarningLable.find("The wall stiffness cannot be calculated"), std::string::npos)
        << AnalysisWarningLable;
}

TEST_F(Stiffness, EachPropFromItsOwnFrame) {
    // Diaphragm wall (no pile module): the plan is the required 20 m x 10 m.
    DesignInput.WallType = 2;
    DesignInput.CofferdamLength = 20;
    DesignInput.CofferdamWidth = 10;
    ProjectHeader.PropCount = 3;
    PropRecord& a = Props[1];
    a.WalingType = 1;  // twin UB
    a.WalingUBNumber = 20;
    a.StrutType = 1;   // tube
    a.StrutTubeNumber = 40;
    a.StrutSpacing = 4;
    PropRecord& b = Props[2];
    b.WalingType = 3;  // UC as H
    b.WalingUCNumber = 30;
    b.StrutType = 3;
    b.StrutUCNumber = 31;
    b.StrutSpacing = 6;
    PropRecord& c = Props[3];
    c.WalingType = 2;  // single UB
    c.WalingUBNumber = 20;
    c.StrutType = 2;
    c.StrutUBNumber = 999;  // past the catalogue: its last row
    c.StrutSpacing = 12;    // longer than the frame is wide: no length struts
    for (int i = 1; i <= 3; ++i) {
        DeflectionData.PropStiffnessSource[std::size_t(i)] = 1;
        DeflectionData.WalingOption[std::size_t(i)] = 2;
    }
    DeflectionData.PropStiffnessSource[3] = 0;  // entered: kept
    DeflectionData.PropArea[3] = 0.123f;
    DeflectionData.WalingOption[3] = 1;
    DeflectionData.WalingI[3] = 0.0042f;
    CurrentFrame = 2;  // the frame the Cofferdam tab shows

    CalcStiffness();
    const DeflectionRecord& dd = DerivedDeflectionData;
    EXPECT_NEAR(dd.PropArea[1], TubeSections[40].Area * 1e-4, 1e-7);
    EXPECT_NEAR(dd.PropArea[2], FrameUCSections[31].Area * 1e-4, 1e-7);
    EXPECT_NEAR(dd.PropArea[3], UBSections[std::size_t(UBSectionCount)].Area * 1e-4, 1e-7);
    EXPECT_NEAR(dd.WalingI[1], 2 * UBSections[20].Ixx * 1e-8, 1e-10);  // twin UB: twice one section
    EXPECT_NEAR(dd.WalingI[2], FrameUCSections[30].Ixx * 1e-8, 1e-10);
    EXPECT_NEAR(dd.WalingI[3], UBSections[20].Ixx * 1e-8, 1e-10);
    EXPECT_FLOAT_EQ(dd.PropSpacing[1], 4);
    EXPECT_FLOAT_EQ(dd.PropSpacing[2], 6);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(dd.PropE[std::size_t(i)], 2e8f);
        EXPECT_FLOAT_EQ(dd.WalingE[std::size_t(i)], 2e8f);
    }
    // Half the span: along the 19.7 m length where length struts fit, else
    // across the 9.7 m width; centrelines less each frame's own waling depth.
    EXPECT_NEAR(dd.PropLength[1], (19.7 - UBSections[20].Depth / 1000.0) / 2, 1e-5);
    EXPECT_NEAR(dd.PropLength[2], (19.7 - FrameUCSections[30].Depth / 1000.0) / 2, 1e-5);
    EXPECT_NEAR(dd.PropLength[3], (9.7 - UBSections[20].Depth / 1000.0) / 2, 1e-5);

    // Copied where the options say calculated, kept where entered.
    EXPECT_EQ(DeflectionData.PropArea[1], dd.PropArea[1]);
    EXPECT_EQ(DeflectionData.PropLength[2], dd.PropLength[2]);
    EXPECT_EQ(DeflectionData.WalingI[2], dd.WalingI[2]);
    EXPECT_FLOAT_EQ(DeflectionData.PropArea[3], 0.123f);
    EXPECT_FLOAT_EQ(DeflectionData.WalingI[3], 0.0042f);

    // The shown frame is put back and the frame globals describe it.
    EXPECT_EQ(CurrentFrame, 2);
    EXPECT_NEAR(WalingDepth, FrameUCSections[30].Depth / 1000.0, 1e-6);
    EXPECT_FLOAT_EQ(WidthStrutSpacing, 6);
}

}  // namespace
