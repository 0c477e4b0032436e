// The design driver: the automatic wall force factor, the blank table before
// each design, margins and colours, the check grid as data, and how the
// chosen sections are found.
#include <cmath>
#include <limits>

#include "design/design_rows.h"
#include "design_fixture.h"

namespace {

using DesignDriver = DesignTest;

TEST_F(DesignDriver, NothingAnalysedLeavesNoChecksAndTheFactorAlone) {
    DesignChecks[3].Description = "left over";
    DesignChecks[3].Required = 7;
    DesignCheckCount = 5;
    DesignInput.AutoWallForceFactor = kTrue;
    DesignInput.WallForceFactor = 1.23f;
    AnalysedStageCount = 0;

    DesignWall();

    EXPECT_EQ(DesignCheckCount, 0);
    for (int i = 1; i <= kMaxDesignChecks; ++i) {
        EXPECT_EQ(Title(i), "") << i;
        EXPECT_EQ(Check(i).Required, 0) << i;
        EXPECT_EQ(Check(i).Provided, 0) << i;
        EXPECT_EQ(Check(i).Sense, 0) << i;
    }
    EXPECT_FLOAT_EQ(DesignInput.WallForceFactor, 1.23f);
    const CheckGridContents g = LoadCheckGrid();
    EXPECT_EQ(g.RowCount, 1);
    EXPECT_TRUE(g.Rows.empty());
    EXPECT_EQ(g.CurrentRow, 0);
}

TEST_F(DesignDriver, AutomaticFactorSuitsTheAnalysisAndTheWall) {
    struct Case {
        int code, wall;
        const char* factorName;  // a partial factor raised above 1, or none
        float value;
        float expected;
    } cases[] = {
        // Unfactored analysis: UK steel walls take the permissible stress
        // route (1.0); concrete walls and every European design take 1.4.
        {0, 0, nullptr, 1, 1.0f}, {0, 3, nullptr, 1, 1.0f}, {0, 1, nullptr, 1, 1.4f},
        {0, 2, nullptr, 1, 1.4f}, {1, 0, nullptr, 1, 1.4f}, {1, 1, nullptr, 1, 1.4f},
        {1, 2, nullptr, 1, 1.4f}, {1, 3, nullptr, 1, 1.4f},
        // Any soil strength, soil pressure or soil load factor above 1 means
        // the forces are already factored.
        {1, 1, "tanphi", 1.25f, 1.0f}, {1, 2, "drained", 1.25f, 1.0f}, {0, 1, "activesoil", 1.35f, 1.0f},
        {1, 1, "passivesoil", 1.35f, 1.0f}, {0, 2, "soilloads", 1.11f, 1.0f},
        // The others do not count, nor does a factor of exactly 1.
        {1, 1, "wallloads", 1.5f, 1.4f}, {1, 1, "undrained", 1.4f, 1.4f}, {1, 1, "activewater", 1.35f, 1.4f},
        {1, 1, "passivewater", 1.35f, 1.4f}, {1, 1, "tanphi", 1.0f, 1.4f},
    };
    // Each case starts from a fresh program with the fixture's design row
    // standing in for an analysis, so that the design runs.
    const auto fresh = [] {
        ResetProgramState(ResetKind::ProgramStart);
        SetDesignRow(200, 150, 60);
    };
    for (const Case& c : cases) {
        fresh();
        AnalysisOptionsRecord& o = AnalysisOptions;
        const std::string n = c.factorName ? c.factorName : "";
        if (n == "tanphi") o.FactorTanPhi = c.value;
        if (n == "drained") o.FactorDrainedCohesion = c.value;
        if (n == "activesoil") o.FactorActiveSoil = c.value;
        if (n == "passivesoil") o.FactorPassiveSoil = c.value;
        if (n == "soilloads") o.FactorSoilLoads = c.value;
        if (n == "wallloads") o.FactorWallLoads = c.value;
        if (n == "undrained") o.FactorUndrainedCohesion = c.value;
        if (n == "activewater") o.FactorActiveWater = c.value;
        if (n == "passivewater") o.FactorPassiveWater = c.value;
        DesignInput.DesignCode = static_cast<Integer>(c.code);
        DesignInput.WallType = static_cast<Integer>(c.wall);
        DesignInput.AutoWallForceFactor = kTrue;
        DesignInput.WallForceFactor = 2.5f;
        DesignWall();
        EXPECT_FLOAT_EQ(DesignInput.WallForceFactor, c.expected)
            << "code " << c.code << " wall " << c.wall << " " << n << " " << c.value;
    }
    // The Eurocode 7 presets are factored analyses for every wall.
    for (int preset : {kCodeEC7Combination1, kCodeEC7Combination2}) {
        fresh();
        ProjectHeader.CodeOfPractice = static_cast<Single>(preset);
        ApplyCodePresets();
        for (int wall = 0; wall <= 3; ++wall) {
            DesignInput.WallType = static_cast<Integer>(wall);
            DesignInput.DesignCode = 0;
            EXPECT_FLOAT_EQ(AutomaticWallForceFactor(), 1.0f) << preset << " " << wall;
        }
    }
    // With the automatic factor off the user's value stands.
    fresh();
    DesignInput.AutoWallForceFactor = kFalse;
    DesignInput.WallForceFactor = 2.5f;
    DesignWall();
    EXPECT_FLOAT_EQ(DesignInput.WallForceFactor, 2.5f);
}

TEST_F(DesignDriver, MarginsAndColours) {
    struct Case {
        float sense, required, provided;
        float margin;
        CheckColour colour;
        bool passes;
    } cases[] = {
        // Class 3 against the limit 3: margin exactly 0, yellow.
        {-1, 3, 3, 0, kCheckCloseColour, true},
        // Required 90, provided 100: (90 - 100) x 100 / 100 = -10, green.
        {1, 90, 100, -10, kCheckAmpleColour, true},
        // 100 against 105: -4.76, yellow; against 95: 5.26, red.
        {1, 100, 105, -100.0f * 5 / 105, kCheckCloseColour, true},
        {1, 100, 95, 100.0f * 5 / 95, kCheckFailColour, false},
        // Limit 229 N/mm2, actual 142.35: (142.35 - 229) x 100 / 142.35 = -60.9.
        {-1, 229, 142.35f, (142.35f - 229) * 100 / 142.35f, kCheckAmpleColour, true},
        // Class 4 against 3: (4 - 3) x 100 / 4 = 25, red.
        {-1, 3, 4, 25, kCheckFailColour, false},
        // Nothing provided fails a resistance check.
        {1, 10, 0, 100, kCheckFailColour, false},
        {1, 0, 0, 100, kCheckFailColour, false},
        // An actual value of 0 is within any limit not below it.
        {-1, 229, 0, -100, kCheckAmpleColour, true},
        {-1, 0, 0, 0, kCheckCloseColour, true},
        {-1, -5, 0, 100, kCheckFailColour, false},
    };
    for (const Case& c : cases) {
        DesignCheckRecord r;
        r.Sense = c.sense;
        r.Required = c.required;
        r.Provided = c.provided;
        const Single m = CheckMargin(r);
        EXPECT_NEAR(m, c.margin, 1e-4) << c.sense << " " << c.required << " " << c.provided;
        EXPECT_EQ(MarginColour(m), c.colour) << c.sense << " " << c.required << " " << c.provided;
        EXPECT_EQ(CheckPasses(r), c.passes) << c.sense << " " << c.required << " " << c.provided;
    }
    EXPECT_EQ(kCheckFailColour, (CheckColour{255, 0, 0}));
    EXPECT_EQ(kCheckCloseColour, (CheckColour{255, 255, 0}));
    EXPECT_EQ(kCheckAmpleColour, (CheckColour{0, 255, 0}));
}

TEST_F(DesignDriver, GridShowsTrimmedTextsWholeNumbersAndColours) {
    EXPECT_EQ(CheckGridHeadings()[0], "Description of check");
    EXPECT_EQ(CheckGridHeadings()[1], "Required or limit");
    EXPECT_EQ(CheckGridHeadings()[2], "Provided or actual");
    EXPECT_EQ(CheckGridHeadings()[3], "Units");
    DesignWall();
    DesignCheckCount = 2;
    DesignChecks[1].Description = "  Padded title  ";
    DesignChecks[1].Sense = -1;
    DesignChecks[1].Required = 228.6f;
    DesignChecks[1].Provided = 142.4f;
    DesignChecks[1].Units = " mm ";
    DesignChecks[2].Description = "Second";
    DesignChecks[2].Sense = 1;
    DesignChecks[2].Required = 100;
    DesignChecks[2].Provided = 95;
    DesignChecks[2].Units = "kN";
    const CheckGridContents g = LoadCheckGrid();
    ASSERT_EQ(g.RowCount, 3);
    ASSERT_EQ(g.Rows.size(), 2u);
    EXPECT_EQ(g.CurrentRow, 1);
    EXPECT_EQ(g.Rows[0].Cells[0], "Padded title");
    EXPECT_EQ(g.Rows[0].Cells[1], "229");
    EXPECT_EQ(g.Rows[0].Cells[2], "142");
    EXPECT_EQ(g.Rows[0].Cells[3], "mm");
    EXPECT_EQ(g.Rows[0].DescriptionColour, kCheckAmpleColour);
    EXPECT_EQ(g.Rows[1].DescriptionColour, kCheckFailColour);
}

TEST_F(DesignDriver, AShorterDesignLeavesTheRestBlank) {
    UseFactor(1.4, 1);
    DesignInput.WallType = 1;  // bored pile, EC2: ten rows
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 10);
    DesignInput.WallType = 0;  // sheet pile, UK: five rows
    DesignInput.DesignCode = 0;
    DesignWall();
    ASSERT_EQ(DesignCheckCount, 5);
    for (int i = 6; i <= 10; ++i) {
        EXPECT_EQ(Title(i), "") << i;
        EXPECT_EQ(Check(i).Required, 0) << i;
    }
    EXPECT_EQ(LoadCheckGrid().Rows.size(), 5u);
}

TEST_F(DesignDriver, AValueWithoutANumberIsAFailedCheckNeverAPass) {
    DesignWall();
    const double kInf = std::numeric_limits<double>::infinity();
    const double values[][2] = {{NAN, 5}, {5, NAN}, {kInf, 5}, {5, -kInf}, {1e39, 5}};
    for (const auto& v : values) {
        DesignMessages.clear();
        WriteCheck(1, "Limit check", -1, v[0], v[1], "mm");
        EXPECT_TRUE(AllFinite());
        EXPECT_FALSE(CheckPasses(Check(1))) << v[0] << " " << v[1];
        EXPECT_EQ(Title(1), "Limit check");
        EXPECT_TRUE(MessageContains("\"Limit check\" could not be worked out")) << v[0] << " " << v[1];
    }
}

TEST_F(DesignDriver, UnknownStageForcesRefuseTheDesign) {
    StageResults[2].ForcesUndetermined = kTrue;
    for (int wall = 0; wall <= 3; ++wall) {
        DesignInput.WallType = static_cast<Integer>(wall);
        DesignWall();
        EXPECT_EQ(DesignCheckCount, 0) << wall;
        EXPECT_TRUE(MessageContains("wall forces of one or more analysed stages are not known")) << wall;
    }
}

TEST_F(DesignDriver, SheetPileIsFoundByItsName) {
    // A custom section added at the head of the list moves "AU 16" from
    // catalogue row 2 to entry 3; the stored number 2 now names "AU 14".
    DesignInput.SheetPileName = "AU 16";
    DesignInput.SheetPileIndex = 2;
    SheetPileSection custom = SheetPiles[1];
    custom.Reference = "My pile";
    UseFactor(1.0, 0);
    CustomSheetPileCount = 1;
    SheetPiles.assign(2, SheetPileSection{});
    SheetPiles[1] = custom;
    LoadSheetPileCatalogue();
    ASSERT_EQ(SheetPiles[3].Reference.trimmed(), "AU 16");

    DesignWall();
    EXPECT_EQ(DesignInput.SheetPileIndex, 3);
    EXPECT_TRUE(MessageContains("\"AU 16\" is now number 3"));
    // Zel of AU 16 is 1600 cm3/m: 200 kNm/m gives 200000 / 1600 = 125 N/mm2.
    EXPECT_NEAR(Check(1).Provided, 125.0, 1e-3);

    // A name in no entry: the stored number is used, and said so.
    DesignInput.SheetPileName = "Gone pile";
    DesignInput.SheetPileIndex = 2;  // "AU 14" now
    DesignWall();
    EXPECT_EQ(DesignInput.SheetPileIndex, 2);
    EXPECT_TRUE(MessageContains("\"Gone pile\" is not in the section list: the design uses section 2 \"AU 14\""));
    EXPECT_NEAR(Check(1).Provided, 200000.0 / 1405, 1e-3);

    // A blank name takes the number; one outside the list becomes 1.
    DesignInput.SheetPileName = "";
    DesignInput.SheetPileIndex = 999;
    DesignWall();
    EXPECT_EQ(DesignInput.SheetPileIndex, 1);
    EXPECT_TRUE(DesignMessages.empty());
}

TEST_F(DesignDriver, KingPileIsFoundByItsName) {
    UseFactor(1.0, 0);
    DesignInput.WallType = 3;
    DesignInput.KingPileName = "UBP 305 x 305 x 95";
    DesignInput.KingPileIndex = 1;
    DesignWall();
    EXPECT_EQ(DesignInput.KingPileIndex, 50);
    // Zxx 1320 cm3 at 229 N/mm2: 302.28 kNm.
    EXPECT_NEAR(Check(1).Provided, 229 * 1320 / 1000.0, 1e-3);

    DesignInput.KingPileName = "No such column";
    DesignWall();
    EXPECT_EQ(DesignInput.KingPileIndex, 50);
    EXPECT_TRUE(MessageContains("\"No such column\" is not in the section list"));
}

}  // namespace
