// The soil description generator: the proposal of each group's rule tables
// for chosen terms (worked by hand in the table's comments), the lists and
// short-term boxes, and the insertion of the proposal among the strata.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "input/factoredsoils.h"
#include "input/soilgenerator.h"
#include "input/soilsgrid.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

class SoilGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CoefficientMethod = 0;
        AnalysisOptions.InitialActiveSlope = 0;
    }
    void TearDown() override {
        EXPECT_TRUE(script.Unmet().empty()) << (script.Unmet().empty() ? "" : script.Unmet()[0]);
        ResetProgramState(ResetKind::ProgramStart);
    }
    // Picks the item of that text in a list, as a click would.
    static void Pick(int list, const std::string& text) {
        const auto items = GeneratorListItems(list);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == text) {
                if (list == glGroup) GroupListClick(static_cast<int>(i));
                else GeneratorListClick(list, static_cast<int>(i));
                return;
            }
        ADD_FAILURE() << "no item " << text << " in list " << list;
    }
    // The dialog opened, the group and the terms picked ("" leaves a list
    // without a selection), the short-term boxes ticked.
    static GeneratedSoilTexts Propose(const std::string& group, const std::string& strength,
                                      const std::string& comp, const std::string& grade, const std::string& nature,
                                      bool activeShort = false, bool passiveShort = false) {
        OpenSoilGenerator();
        Pick(glGroup, group);
        const std::string terms[] = {strength, comp, grade, nature};
        for (int l = glStrength; l <= glNature; ++l)
            if (!terms[l - 1].empty()) Pick(l, terms[l - 1]);
        if (activeShort) ShortTermClick(true, true);
        if (passiveShort) ShortTermClick(false, true);
        GeneratorApply();
        return ShowGeneratedSoil();
    }
    static void Strata(std::initializer_list<Single> tops) {
        int k = 0;
        for (Single t : tops) {
            SoilRecord s;
            SetNewSoilDefaults(s);
            s.Description = "Stratum " + std::to_string(k + 1);
            s.TopLevel = t;
            Soils[static_cast<std::size_t>(++k)] = s;
        }
        ProjectHeader.SoilCount = static_cast<Integer>(k);
    }
    static std::string Name(int k) { return Soils[static_cast<std::size_t>(k)].Description.trimmed(); }

    platform::testing::ScriptedBackend script;
};

TEST_F(SoilGeneratorTest, TheFirstProposalIsAGravelWithNoTermsChosen) {
    OpenSoilGenerator();
    // Gravels with no strength: phi 30, bulk 20, saturated 22, E factor 1400;
    // no grading lowers both weights by 1; I(30) = 30 / 3 = 10, E = 14000.
    const GeneratedSoilTexts t = ShowGeneratedSoil();
    EXPECT_EQ(t[gsDescription], "GRAVEL         ");
    EXPECT_EQ(t[gsBulk], "19.0");
    EXPECT_EQ(t[gsSaturated], "21.0");
    EXPECT_EQ(t[gsYoungs], "14000");
    EXPECT_EQ(t[gsActivePhi], "30");
    EXPECT_EQ(t[gsPassivePhi], "30");
    EXPECT_EQ(t[gsActiveC], "0");
    EXPECT_EQ(t[gsPassiveC], "0");
    EXPECT_EQ(t[gsActiveFriction], "0.50");
    EXPECT_EQ(t[gsPassiveFriction], "0.50");
    EXPECT_EQ(t[gsClass], "C");
    EXPECT_EQ(GeneratedSoil.ActiveDrained, kTrue);
    EXPECT_EQ(GeneratedSoil.PassiveDrained, kTrue);
    EXPECT_EQ(GeneratedSoil.CiriaClass, 31);
    // Coefficients by the project's method, for phi 30 and delta = 15.
    EXPECT_GT(GeneratedSoil.Ka, 0.2f);
    EXPECT_LT(GeneratedSoil.Ka, 1.0f / 3);
    EXPECT_GT(GeneratedSoil.Kp, 3.0f);
    // The lists after opening: the groups, and the gravel terms unselected.
    EXPECT_EQ(GeneratorListItems(glGroup),
              (std::vector<std::string>{"Gravels", "Sands", "Silts", "Clays", "Organics", "Made Ground", "Rocks"}));
    EXPECT_EQ(GeneratorListItems(glComp), (std::vector<std::string>{"None", "Sandy", "Silty", "Clayey"}));
    for (int l = glStrength; l <= glNature; ++l) EXPECT_EQ(GeneratorChoice.Index[static_cast<std::size_t>(l)], -1);
    EXPECT_FALSE(GeneratorShortTermEnabled());
}

// Each row worked from the rule tables:
struct Proposal {
    const char* group;
    const char* strength;
    const char* comp;
    const char* grade;
    const char* nature;
    bool activeShort, passiveShort;
    const char* description;
    const char *bulk, *saturated, *youngs;
    const char *activeC, *activePhi, *activeFriction;
    const char *passiveC, *passivePhi, *passiveFriction;
    const char* ciria;
};

const Proposal kProposals[] = {
    // Clay, stiff, intact, low plasticity, short term on the active side:
    // cu = 100 x 1 x 1 = 100; phi' = 30 + 0 + 0 = 30; c' = 10 (low plasticity,
    // stiff); active phi 0, C 100 > 50 so friction 0; passive 30 / 10;
    // bulk = saturated = 20.5; E = 900 x 100 = 90000; class A1.
    {"Clays", "Stiff", "", "Intact", "Low plasticity", true, false, "CLAY", "20.5", "20.5", "90000", "100", "0",
     "0.00", "10", "30", "0.50", "A1"},
    // Clay, firm, intact, short term on the passive side: cu = 50, which
    // does not exceed 50, so the friction stays 0.50; phi' = 28 - 1 = 27 on
    // the active side with c' 0; E = 600 x 50 = 30000; bulk 19.5; class A2.
    {"Clays", "Firm", "", "Intact", "", false, true, "CLAY", "19.5", "19.5", "30000", "0", "27", "0.50", "50", "0",
     "0.50", "A2"},
    // Clay, very stiff, silty, fissured, high plasticity: phi' = 25 + 1 - 1 =
    // 25; cu = 150 x 0.8 x 0.8 = 96; c' = 0 (not low plasticity);
    // E = 400 x 96 = 38400; bulk 21.5; class A1.
    {"Clays", "Very stiff", "Silty", "Fissured", "High plasticity", false, false, "Silty CLAY", "21.5", "21.5",
     "38400", "0", "25", "0.50", "0", "25", "0.50", "A1"},
    // Clay, both sides short term, very stiff, organic, weathered:
    // cu = 150 x 0.5 x 0.6 = 45 (friction stays); E = 600 x 45 = 27000.
    {"Clays", "Very stiff", "Organic", "Weathered", "", true, true, "Organic CLAY", "21.5", "21.5", "27000", "45",
     "0", "0.50", "45", "0", "0.50", "A1"},
    // Organics, amorphous: phi 0, C 5 (friction stays 0.50); I = 0, so
    // E = 300 x 0 = 0, raised to 200; class A3.
    {"Organics", "", "", "", "Amorphous", false, false, "PEAT", "12.0", "12.0", "200", "5", "0", "0.50", "5", "0",
     "0.50", "A3"},
    // Organics, firm: phi 10, I = 10 / 3, E = 300 x 3.333 = 1000.
    {"Organics", "Peat", "", "Firm", "Fibrous", false, false, "Firm PEAT", "12.0", "12.0", "1000", "5", "10", "0.50",
     "5", "10", "0.50", "A3"},
    // Sands, nothing chosen: phi 30, bulk 17 - 1 = 16, saturated 19 + 0 = 19,
    // E = 1400 x 10 = 14000.
    {"Sands", "", "", "", "", false, false, "SAND", "16.0", "19.0", "14000", "0", "30", "0.50", "0", "30", "0.50",
     "C"},
    // Sands, very dense, clayey, fine, subangular: phi = 34 - 2 - 1 + 1 = 32;
    // bulk = 18 - 1 + 1 = 18; saturated 20.5 - 1 = 19.5; I = 2 x 32 - 50 = 14,
    // E = 1500 x 14 = 21000.
    {"Sands", "Very Dense", "Clayey", "Fine", "Subangular", false, false, "Clayey SAND", "18.0", "19.5", "21000",
     "0", "32", "0.50", "0", "32", "0.50", "C"},
    // Gravels, dense, silty, well graded, angular: phi = 36 + 2 - 3 + 2 = 37;
    // bulk = 21 + 0 + 1 = 22; saturated 23; I = 24, E = 1800 x 24 = 43200.
    {"Gravels", "Dense", "Silty", "Well graded", "Angular", false, false, "Silty GRAVEL", "22.0", "23.0", "43200",
     "0", "37", "0.50", "0", "37", "0.50", "C"},
    // Silts, river mud, organic, fine: phi = 22 - 1 - 1 = 20; C 5 on both
    // sides; bulk 16, saturated 20; E = 300 x 20 / 3 = 2000.
    {"Silts", "River Mud", "Organic", "Fine", "", false, false, "Organic SILT", "16.0", "20.0", "2000", "5", "20",
     "0.50", "5", "20", "0.50", "C"},
    // Made ground, nothing chosen: "Fill", phi 30, 18 / 20, E = 1600 x 10.
    {"Made Ground", "", "", "", "", false, false, "Fill", "18.0", "20.0", "16000", "0", "30", "0.50", "0", "30",
     "0.50", "C"},
    // Made ground, rock fill, silty, compacted: phi = 40 + 2 - 2 = 40;
    // bulk 17 + 1 = 18; saturated 20; I = 30, E = 48000.
    {"Made Ground", "Rock fill", "Silty", "", "Compacted", false, false, "Rock Fill", "18.0", "20.0", "48000", "0",
     "40", "0.50", "0", "40", "0.50", "C"},
    // Rocks, nothing chosen: "Rock", phi 30, 22 / 22, E = 2000 x 10.
    {"Rocks", "", "", "", "", false, false, "Rock", "22.0", "22.0", "20000", "0", "30", "0.50", "0", "30", "0.50",
     "C"},
    // Rocks, very weak sandstone, thinly laminated: phi = 40 - 2 - 2 = 36;
    // 23 / 23; I = 22, E = 44000.
    {"Rocks", "Very weak", "Sandstone", "", "Thinly laminated", false, false, "Sandstone", "23.0", "23.0", "44000",
     "0", "36", "0.50", "0", "36", "0.50", "C"},
    // Rocks, chalk grade 1/2 (15 characters, the whole description):
    // phi 35 - 1 = 34; 16 / 18; I = 18, E = 36000.
    {"Rocks", "Weak/Soft", "Chalk grade 1/2", "", "Very thinly bed'd", false, false, "Chalk grade 1/2", "16.0",
     "18.0", "36000", "0", "34", "0.50", "0", "34", "0.50", "C"},
};

TEST_F(SoilGeneratorTest, EachGroupsRulesGiveTheProposalWorkedByHand) {
    for (const Proposal& p : kProposals) {
        SCOPED_TRACE(std::string(p.group) + " / " + p.strength + " / " + p.comp + " / " + p.grade + " / " + p.nature);
        const GeneratedSoilTexts t = Propose(p.group, p.strength, p.comp, p.grade, p.nature, p.activeShort,
                                             p.passiveShort);
        EXPECT_EQ(GeneratedSoil.Description.trimmed(), p.description);
        EXPECT_EQ(t[gsBulk], p.bulk);
        EXPECT_EQ(t[gsSaturated], p.saturated);
        EXPECT_EQ(t[gsYoungs], p.youngs);
        EXPECT_EQ(t[gsActiveC], p.activeC);
        EXPECT_EQ(t[gsActivePhi], p.activePhi);
        EXPECT_EQ(t[gsActiveFriction], p.activeFriction);
        EXPECT_EQ(t[gsPassiveC], p.passiveC);
        EXPECT_EQ(t[gsPassivePhi], p.passivePhi);
        EXPECT_EQ(t[gsPassiveFriction], p.passiveFriction);
        EXPECT_EQ(t[gsClass], p.ciria);
        EXPECT_EQ(GeneratedSoil.ActiveCohesionIncrease, 0);
        EXPECT_EQ(GeneratedSoil.PassiveCohesionIncrease, 0);
        EXPECT_EQ(GeneratedSoil.YoungsModulusIncrease, 0);
        EXPECT_EQ(GeneratedSoil.TopLevel, 0);
    }
}

TEST_F(SoilGeneratorTest, LeavingTheClaysClearsAndDisablesTheShortTermBoxes) {
    OpenSoilGenerator();
    ShortTermClick(true, true);  // disabled outside the clays: nothing ticks
    EXPECT_EQ(GeneratorChoice.ActiveShortTerm, kFalse);
    Pick(glGroup, "Clays");
    EXPECT_TRUE(GeneratorShortTermEnabled());
    Pick(glStrength, "Stiff");
    ShortTermClick(true, true);
    ShortTermClick(false, true);
    EXPECT_EQ(GeneratedSoil.ActivePhi, 0);
    Pick(glGroup, "Sands");
    EXPECT_FALSE(GeneratorShortTermEnabled());
    EXPECT_EQ(GeneratorChoice.ActiveShortTerm, kFalse);
    EXPECT_EQ(GeneratorChoice.PassiveShortTerm, kFalse);
    // The other lists are refilled for the sands with nothing selected.
    EXPECT_EQ(GeneratorChoice.Index[glStrength], -1);
    EXPECT_EQ(GeneratorListItems(glStrength).back(), "Slightly cemented");
    EXPECT_TRUE(GeneratorListItems(glGrade).size() == 5);
    Pick(glGroup, "Silts");
    EXPECT_TRUE(GeneratorListItems(glNature).empty());
    EXPECT_EQ(GeneratedSoil.Description.trimmed(), "SILT");
}

TEST_F(SoilGeneratorTest, CancelMarksTheProposalAndTheNextOpeningStartsAfresh) {
    Propose("Clays", "Stiff", "", "", "");
    GeneratorCancel();
    EXPECT_EQ(GeneratedSoil.ActivePhi, kGeneratorCancelled);
    OpenSoilGenerator();
    EXPECT_EQ(GeneratedSoil.Description.trimmed(), "GRAVEL");
    EXPECT_EQ(GeneratedSoil.ActivePhi, 30);
}

// Strata with tops 0 and -5; the generated soil (the first proposal) is put
// in at several levels.
TEST_F(SoilGeneratorTest, TheProposalIsInsertedByItsLevelAmongTheStrata) {
    struct Case {
        Single level;
        int place;  // 0: the duplicate warning, nothing inserted
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {-2, 2, {"Stratum 1", "GRAVEL", "Stratum 2"}},  // between: the old entry 2 moves to 3
        {-5, 0, {"Stratum 1", "Stratum 2"}},            // equal to an existing top
        {0, 0, {"Stratum 1", "Stratum 2"}},             // equal to the first top
        {-8, 3, {"Stratum 1", "Stratum 2", "GRAVEL"}},  // below all: the first free entry
        {2, 1, {"GRAVEL", "Stratum 1", "Stratum 2"}},   // above all: every stratum moves down
    };
    for (const Case& c : cases) {
        ResetProgramState(ResetKind::ProgramStart);
        Strata({0, -5});
        if (c.place == 0)
            script.ExpectMessage("Duplicate Top Level\rUse different Value", platform::Answer::OK, true);
        const bool added = SoilsGenBtnClick([] { OpenSoilGenerator(); GeneratorApply(); },
                                            [&] { NewSoilLevel = c.level; });
        EXPECT_EQ(added, c.place != 0) << c.level;
        ASSERT_EQ(ProjectHeader.SoilCount, static_cast<Integer>(c.order.size())) << c.level;
        for (std::size_t k = 0; k < c.order.size(); ++k) EXPECT_EQ(Name(static_cast<int>(k) + 1), c.order[k]) << c.level;
        if (c.place) {
            const SoilRecord& s = Soils[static_cast<std::size_t>(c.place)];
            EXPECT_FLOAT_EQ(s.TopLevel, c.level);
            EXPECT_FLOAT_EQ(s.BulkDensity, 19);
            EXPECT_FLOAT_EQ(s.YoungsModulus, 14000);
            EXPECT_FLOAT_EQ(s.ActiveWallFriction, 0.5f);
        } else {
            EXPECT_EQ(script.Messages().back().icon, platform::Icon::Exclamation);
        }
        EXPECT_FLOAT_EQ(Soils[1].TopLevel, c.place == 1 ? 2 : 0);
        EXPECT_EQ(DataModified, kTrue);  // marked before the place is sought
        EXPECT_EQ(Soils[kFillSoil].Description.trimmed(), "Granular Fill");
    }
}

TEST_F(SoilGeneratorTest, ACancelledDialogOrPromptChangesNothing) {
    Strata({0});
    bool asked = false;
    EXPECT_FALSE(SoilsGenBtnClick([] { OpenSoilGenerator(); GeneratorCancel(); }, [&] { asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(SoilsGenBtnClick([] { OpenSoilGenerator(); }, [] { NewSoilLevel = kSoilLevelCancelled; }));
    EXPECT_EQ(ProjectHeader.SoilCount, 1);
    EXPECT_EQ(DataModified, kFalse);
}

TEST_F(SoilGeneratorTest, ATwentySixthStratumIsRefusedAndTheFillSoilKept) {
    for (int k = 1; k <= kMaxSoils; ++k) {
        SetNewSoilDefaults(Soils[static_cast<std::size_t>(k)]);
        Soils[static_cast<std::size_t>(k)].Description = "S" + std::to_string(k);
        Soils[static_cast<std::size_t>(k)].TopLevel = static_cast<Single>(-k);
    }
    ProjectHeader.SoilCount = kMaxSoils;
    const SoilRecord fill = Soils[kFillSoil];
    script.ExpectMessage("the most it can hold");
    EXPECT_FALSE(SoilsGenBtnClick([] { OpenSoilGenerator(); }, [] { NewSoilLevel = -100; }));
    EXPECT_EQ(ProjectHeader.SoilCount, kMaxSoils);
    EXPECT_EQ(Name(25), "S25");
    EXPECT_EQ(Soils[kFillSoil].Description, fill.Description);
    EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, fill.BulkDensity);
}

TEST_F(SoilGeneratorTest, UnderManualCoefficientsTheStratumKeepsTheCoefficientsShown) {
    Strata({0});
    ProjectHeader.CoefficientMethod = 2;
    Single shownKa = 0, shownKp = 0;
    ASSERT_TRUE(SoilsGenBtnClick(
        [&] {
            Propose("Sands", "Dense", "", "", "");
            shownKa = GeneratedSoil.Ka;
            shownKp = GeneratedSoil.Kp;
        },
        [] { NewSoilLevel = -3; }));
    // Computed for the proposal even under Manual, and kept by the stratum.
    EXPECT_GT(shownKa, 0);
    EXPECT_FLOAT_EQ(Soils[2].Ka, shownKa);
    EXPECT_FLOAT_EQ(Soils[2].Kp, shownKp);
}

}  // namespace
