// The soils grid: its three views, the class column, the coefficient method
// with its refusals, "Add soil", and the cell editor's limits and re-sorting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "input/soilcelledit.h"
#include "input/soilsgrid.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/records_io.h"
#include "platform/testing/scripted.h"

namespace {

class SoilsGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        AnalysisOptions.InitialActiveSlope = 0;
        ProjectHeader.CoefficientMethod = 0;
    }
    void TearDown() override {
        EXPECT_TRUE(script.Unmet().empty());
        ResetProgramState(ResetKind::ProgramStart);
    }
    // Three strata: clay from 0, sand from -3, gravel from -8.
    static void ThreeStrata() {
        const char* names[] = {"", "Clay", "Sand", "Gravel"};
        const Single tops[] = {0, 0, -3, -8};
        for (int k = 1; k <= 3; ++k) {
            SoilRecord s;
            SetNewSoilDefaults(s);
            s.Description = names[k];
            s.TopLevel = tops[k];
            s.ActivePhi = 20.0f + 5 * k;
            s.PassivePhi = 21.0f + 5 * k;
            s.ActiveCohesion = 10.0f * k;
            s.PassiveCohesion = 11.0f * k;
            Soils[k] = s;
        }
        ProjectHeader.SoilCount = 3;
    }
    static std::vector<std::uint8_t> SoilBytes() {
        BinaryWriter w;
        for (const SoilRecord& s : Soils) WriteSoilBlock(w, s);
        w.I16(ProjectHeader.SoilCount);
        return w.bytes();
    }
    platform::testing::ScriptedBackend script;
};

TEST_F(SoilsGridTest, TheViewsShowOneOrTwoRowsAStratum) {
    ThreeStrata();
    LoadSoilsGrid();
    const SoilsGridContents& g = SoilsGridShown;
    ASSERT_EQ(g.Rows, 7);
    EXPECT_EQ(g.Cols, 12);
    EXPECT_EQ(g.Heading10, "Ka\rKp");
    EXPECT_EQ(g.Heading11, "Kac Kpc");
    // Row 3: stratum 2's active row; row 4 its passive row, columns 0..5 blank.
    EXPECT_EQ(g.Cells[3][0], "-3.00");
    EXPECT_EQ(g.Cells[3][1], "Sand");
    EXPECT_EQ(g.Cells[3][6], "20");  // active cohesion 10 x 2
    EXPECT_EQ(g.Cells[3][8], "30");
    for (int c = 0; c <= 5; ++c) EXPECT_EQ(g.Cells[4][c], "") << c;
    EXPECT_EQ(g.Cells[4][6], "22");
    EXPECT_EQ(g.Cells[4][8], "31");
    EXPECT_EQ(SoilRowStratum(4), 2);
    EXPECT_FALSE(SoilRowActive(4));

    ViewOptClick(sgvPassive);
    EXPECT_EQ(g.Rows, 4);
    EXPECT_EQ(g.Heading10, "Kp");
    EXPECT_EQ(g.Cells[2][0], "-3.00");
    EXPECT_EQ(g.Cells[2][6], "22");
    ViewOptClick(sgvActive);
    EXPECT_EQ(g.Heading11, "Kac");
    EXPECT_EQ(g.Cells[3][1], "Gravel");
    EXPECT_EQ(DataModified, kFalse);  // a view is no change of the project

    // No strata: the heading row only, in every view.
    ProjectHeader.SoilCount = 0;
    for (int v : {0, 1, 2}) {
        ViewOptClick(v);
        EXPECT_EQ(SoilsGridShown.Rows, 1);
    }
    EXPECT_FALSE(SoilsGridGotFocus());
    EXPECT_EQ(SoilsGridFocus, 1);
}

TEST_F(SoilsGridTest, CoefficientsAgreeWithHandCalculations) {
    // phi 30, no wall friction, c' 10 kN/m2, level ground.
    // Rankine: Ka = (1 - sin 30) / (1 + sin 30) = 1/3, Kp = 3; with
    // cohesion Kac = 2 sqrt(Ka) = 1.1547, Kpc = 2 sqrt(Kp) = 3.4641.
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    SetNewSoilDefaults(s);
    s.ActivePhi = s.PassivePhi = 30;
    s.ActiveCohesion = s.PassiveCohesion = 10;
    struct Case {
        Integer method;
        Single slope;
        double ka, kac, kp, kpc, tol;
    };
    const Case cases[] = {
        // Eurocode 7 Annex C on level ground with delta = 0 is Rankine exactly.
        {1, 0, 1.0 / 3, 1.1547, 3.0, 3.4641, 1e-3},
        // Coulomb with delta = 0, beta = 0 is Rankine too; the passive side
        // comes from the Caquot and Kerisel tables, within 2 % of Rankine.
        {0, 0, 1.0 / 3, 1.1547, 3.0, 3.4641, 0.06},
        // Annex C, active slope beta = 10 degrees (phi -> -30, delta -> 0):
        // 2mt = acos(sin 10 / sin 30) + 30 - 10 = 69.677 + 20 = 89.677
        // 2mw = acos(0) + 30 = 120; nu = 44.838 + 10 - 60 = -5.162 = -0.09009 rad
        // Kn = (1 - 0.5 sin 90) / (1 + 0.5 sin 59.677) x exp(2 x -0.09009 x -tan 30)
        //    = 0.5 / 1.43155 x 1.10963 = 0.38754; Ka = Kn cos^2 10 = 0.37586.
        {1, 10, 0.37586, 2 * std::sqrt(0.37586), 3.0, 3.4641, 2e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("method ") + std::to_string(c.method) + " slope " + std::to_string(c.slope));
        ProjectHeader.CoefficientMethod = c.method;
        AnalysisOptions.InitialActiveSlope = c.slope;
        LoadSoilsGrid();
        EXPECT_NEAR(s.Ka, c.ka, c.method == 0 && c.slope == 0 ? 1e-3 : c.tol);
        EXPECT_NEAR(s.Kac, c.kac, c.method == 0 && c.slope == 0 ? 2e-3 : c.tol * 2);
        EXPECT_NEAR(s.Kp, c.kp, c.tol * 3);
        EXPECT_NEAR(s.Kpc, c.kpc, c.tol * 3);
    }
    // The grid shows them to two decimals.
    ProjectHeader.CoefficientMethod = 1;
    AnalysisOptions.InitialActiveSlope = 0;
    LoadSoilsGrid();
    EXPECT_EQ(SoilsGridShown.Cells[1][10], "0.33");
    EXPECT_EQ(SoilsGridShown.Cells[2][10], "3.00");
    EXPECT_EQ(SoilsGridShown.Cells[2][11], "3.46");
}

// A stratum with no cohesion at its top that gains some with depth is
// cohesive: typing the increase gives that side its cohesion coefficient,
// and taking it away again leaves none. phi 30, no wall friction, Annex C:
// Ka = 1/3, Kac = 2 sqrt(1/3) = 1.1547; Kp = 3, Kpc = 2 sqrt 3 = 3.4641.
TEST_F(SoilsGridTest, AnIncreaseOfCohesionTypedGivesTheSideItsCoefficient) {
    ProjectHeader.CoefficientMethod = 1;
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    SetNewSoilDefaults(s);
    s.ActivePhi = s.PassivePhi = 30;
    s.ActiveCohesion = s.PassiveCohesion = 0;
    s.ActiveWallFriction = s.PassiveWallFriction = 0;
    LoadSoilsGrid();
    ASSERT_EQ(s.Kac, 0);
    ASSERT_EQ(s.Kpc, 0);
    // Rows 1 and 2 are the stratum's active and passive sides.
    ASSERT_TRUE(EnterSoilValue(1, 7, "6"));
    EXPECT_EQ(s.ActiveCohesionIncrease, 6);
    EXPECT_NEAR(s.Kac, 1.1547, 1e-4);
    EXPECT_EQ(s.Kpc, 0);
    ASSERT_TRUE(EnterSoilValue(2, 7, "6"));
    EXPECT_NEAR(s.Kpc, 3.4641, 1e-4);
    ASSERT_TRUE(EnterSoilValue(1, 7, "0"));
    EXPECT_EQ(s.Kac, 0);
    EXPECT_NEAR(s.Kpc, 3.4641, 1e-4);
}

TEST_F(SoilsGridTest, ManualIsRefusedKeepingTheMethodInForce) {
    ThreeStrata();
    ProjectHeader.CoefficientMethod = 1;  // Eurocode 7
    AnalysisOptions.FactorTanPhi = 1.25f;
    const auto before = SoilBytes();
    DataModified = kFalse;
    script.ExpectMessage("The factors of safety on soil shear strength are not set to unity");
    EXPECT_EQ(KEditOptClick(2), 1);
    EXPECT_EQ(ProjectHeader.CoefficientMethod, 1);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(SoilBytes(), before);

    AnalysisOptions.FactorTanPhi = 1;
    Stages[1].Type = stPassiveBerm;
    ProjectHeader.StageCount = 1;
    script.ExpectMessage("involving change of soil surface slope");
    EXPECT_EQ(KEditOptClick(2), 1);
    // A slope change stage does not block it.
    Stages[1].Type = stActiveSlopeChange;
    EXPECT_EQ(KEditOptClick(2), 2);
    EXPECT_EQ(DataModified, kTrue);

    // Under Manual typed values stay; a computed method replaces them.
    SoilsGridView = sgvActive;
    LoadSoilsGrid();
    ASSERT_TRUE(EnterSoilValue(1, 10, "0.9"));
    LoadSoilsGrid();
    EXPECT_FLOAT_EQ(Soils[1].Ka, 0.9f);
    EXPECT_EQ(KEditOptClick(1), 1);
    EXPECT_LT(Soils[1].Ka, 0.9f);
}

TEST_F(SoilsGridTest, AddSoilKeepsTheTopsInDescendingOrder) {
    ThreeStrata();
    struct Case {
        Single level;
        int place;
    };
    for (const Case& c : {Case{5, 1}, Case{-20, 5}, Case{-5, 4}}) {
        ASSERT_TRUE(AddSoilAtLevel(c.level));
        EXPECT_FLOAT_EQ(Soils[c.place].TopLevel, c.level);
        EXPECT_EQ(Soils[c.place].Description, "New Soil");
    }
    EXPECT_EQ(ProjectHeader.SoilCount, 6);
    const Single tops[] = {5, 0, -3, -5, -8, -20};
    for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(Soils[k].TopLevel, tops[k - 1]) << k;

    // A top that exists already, and a cancelled prompt: nothing changes.
    const auto before = SoilBytes();
    script.ExpectMessage("Duplicate Top Level\rUse different Value", platform::Answer::OK, true);
    EXPECT_FALSE(AddSoilAtLevel(-3));
    EXPECT_FALSE(AddSoilAtLevel(-500));
    EXPECT_EQ(SoilBytes(), before);

    // A new stratum under Manual keeps its starting coefficients; the class
    // column shows "C".
    ProjectHeader.CoefficientMethod = 2;
    AnalysisOptions.CiriaPressures = kTrue;
    SoilsGridView = sgvActive;
    ASSERT_TRUE(AddSoilAtLevel(-30));
    EXPECT_EQ(SoilsGridShown.Cols, 13);
    EXPECT_EQ(SoilsGridShown.Cells[7][10], "0.25");
    EXPECT_EQ(SoilsGridShown.Cells[7][11], "0.00");
    EXPECT_EQ(SoilsGridShown.Cells[7][12], "C");
}

TEST_F(SoilsGridTest, ATwentySixthStratumIsRefusedAndTheFillSoilKept) {
    for (int k = 1; k <= kMaxSoils; ++k) {
        SetNewSoilDefaults(Soils[k]);
        Soils[k].TopLevel = -static_cast<Single>(k);
    }
    ProjectHeader.SoilCount = 25;
    const auto before = SoilBytes();
    script.ExpectMessage("The project already has 25 soil strata");
    EXPECT_FALSE(AddSoilAtLevel(10));
    EXPECT_EQ(SoilBytes(), before);
    EXPECT_EQ(Soils[kFillSoil].Description, "Granular Fill");
}

TEST_F(SoilsGridTest, CellEntriesKeepTheirLimitsAndTheShownDecimals) {
    ThreeStrata();
    LoadSoilsGrid();  // both sides: rows 1/2 clay, 3/4 sand, 5/6 gravel
    struct Case {
        int row, col;
        const char* text;
        bool accepted;
        const char* message;  // when refused
    };
    const Case cases[] = {
        {1, 2, "4.9", false, "Invalid entry\rMaximum value = 28\rMinimum value = 5"},
        {1, 2, "28", true, nullptr},
        {1, 4, "1000001", false, "Invalid entry\rMaximum value = 1000000\rMinimum value = 0"},
        {1, 0, "-1000.5", false, "Invalid entry\rMaximum value = 10000\rMinimum value = -1000"},
        {1, 9, "1.004", false, "Invalid entry\rMaximum value = 1\rMinimum value = 0"},
        {1, 9, "0.999", true, nullptr},
        {1, 8, "32.6", true, nullptr},
        {2, 6, "abc", false, "Invalid entry\rCu or C' kN/m2 of stratum 1 (Clay), passive side\r\"abc\" is not a number"},
        {3, 0, "", false, "Invalid entry\rTop of stratum 2 (Sand)\r\"\" is not a number"},
        {3, 0, "-5x", false, "Invalid entry\rTop of stratum 2 (Sand)\r\"-5x\" is not a number"},
        {5, 9, " . ", false, "Invalid entry\rWall friction of stratum 3 (Gravel), active side\r\" . \" is not a number"},
        {4, 8, "x", false, "Invalid entry\rPhi degrees of stratum 2 (Sand), passive side\r\"x\" is not a number"},
        {2, 6, "0", true, nullptr},
        {1, 7, "100.01", false, "Invalid entry\rMaximum value = 100\rMinimum value = 0"},
        // A stratum keeps a name: the messages and pages tell the strata apart by it.
        {3, 1, "", false, "Invalid entry\rDescription of stratum 2 (Sand)\rA stratum needs a description"},
        {3, 1, "   ", false, "Invalid entry\rDescription of stratum 2 (Sand)\rA stratum needs a description"},
        {3, 1, "Dense sand", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.col));
        if (!c.accepted) script.ExpectMessage(c.message, platform::Answer::OK, true);
        const int beeps = script.Beeps();
        EXPECT_EQ(EnterSoilValue(c.row, c.col, c.text), c.accepted);
        EXPECT_EQ(script.Beeps(), beeps + (c.accepted ? 0 : 1));
    }
    EXPECT_FLOAT_EQ(Soils[1].BulkDensity, 28);
    EXPECT_FLOAT_EQ(Soils[1].ActiveWallFriction, 1);  // shown as 1.00, stored as 1
    EXPECT_FLOAT_EQ(Soils[1].ActivePhi, 33);          // shown as 33
    EXPECT_FLOAT_EQ(Soils[1].PassiveCohesion, 0);     // a 0 typed, after the letters refused, on the passive row
    EXPECT_FLOAT_EQ(Soils[2].TopLevel, -3);           // kept where nothing was typed
    EXPECT_FLOAT_EQ(Soils[1].ActiveCohesion, 10);
    EXPECT_EQ(Soils[2].Description.trimmed(), "Dense sand");
    // A decimal comma is the decimal point: 19,5 is 19.5, not 19.
    ASSERT_TRUE(EnterSoilValue(1, 2, "19,5"));
    EXPECT_FLOAT_EQ(Soils[1].BulkDensity, 19.5f);
}

TEST_F(SoilsGridTest, ANewTopLevelReSortsTheStrata) {
    ThreeStrata();
    SoilsGridView = sgvActive;
    LoadSoilsGrid();
    ASSERT_TRUE(EnterSoilValue(1, 0, "-4"));  // clay now below sand (-3)
    EXPECT_EQ(Soils[1].Description, "Sand");
    EXPECT_EQ(Soils[2].Description, "Clay");
    EXPECT_EQ(SoilsGridShown.Cells[1][1], "Sand");
    // A top equal to its neighbour's keeps the order.
    ASSERT_TRUE(EnterSoilValue(2, 0, "-3"));
    EXPECT_EQ(Soils[1].Description, "Sand");
    EXPECT_EQ(Soils[2].Description, "Clay");
    EXPECT_EQ(DataModified, kTrue);
    // A description keeps its first 15 characters, never part of one.
    ASSERT_TRUE(EnterSoilValue(3, 1, "Very dense gravel"));
    EXPECT_EQ(Soils[3].Description.str(), "Very dense grav");
    ASSERT_TRUE(EnterSoilValue(3, 1, "Gravier tr\xc3\xa8s dense"));  // the 11th character takes two bytes
    EXPECT_EQ(Soils[3].Description.trimmed(), "Gravier tr\xc3\xa8s d");
    EXPECT_EQ(Utf8Prefix("abcdefghijklmn\xc3\xa8", 15), "abcdefghijklmn");
}

TEST_F(SoilsGridTest, RefusedCellsOnlyBeep) {
    ThreeStrata();
    AnalysisOptions.CiriaPressures = kTrue;
    LoadSoilsGrid();
    struct Case {
        int row, col;
        SoilEditorKind kind;
    };
    const Case cases[] = {
        {2, 0, SoilEditorKind::None},      // the stratum's own column on a passive row
        {2, 6, SoilEditorKind::Text},      // its passive cohesion
        {1, 10, SoilEditorKind::None},     // computed coefficients
        {1, 12, SoilEditorKind::ClassList},
        {2, 12, SoilEditorKind::None},
    };
    for (const Case& c : cases) {
        const int beeps = script.Beeps();
        EXPECT_EQ(EditSoilCell(c.row, c.col, 32, "x").Kind, c.kind) << c.row << "," << c.col;
        EXPECT_EQ(script.Beeps(), beeps + (c.kind == SoilEditorKind::None ? 1 : 0));
    }
    SoilEditorOpening e = EditSoilCell(1, 0, '7', "0.00");
    EXPECT_EQ(e.Text, "7");
    EXPECT_EQ(e.SelStart, 1);
    // The class list opens on the stratum's class; keys only move.
    Soils[1].CiriaClass = 22;
    e = EditSoilCell(1, 12, 32, "");
    EXPECT_EQ(e.ListIndex, 4);
    EXPECT_FALSE(SoilsListClick(1, 4));  // the selection the opening made
    EXPECT_EQ(SoilsListKeyDown(1, 40, 4), SoilsListKeyResult::Nothing);
    EXPECT_FALSE(SoilsListClick(1, 5));
    EXPECT_EQ(Soils[1].CiriaClass, 22);
    EXPECT_EQ(SoilsListKeyDown(1, 13, 0), SoilsListKeyResult::Applied);
    EXPECT_EQ(Soils[1].CiriaClass, 11);
    EXPECT_EQ(SoilsGridShown.Cells[1][12], "A1");
    ProjectHeader.CoefficientMethod = 2;
    EXPECT_EQ(EditSoilCell(1, 10, 32, "").Kind, SoilEditorKind::Text);
}

}  // namespace
