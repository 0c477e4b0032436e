// The fill soil dialog's rules: live coefficients, every number box's
// limits (text that is not a number, or a number outside them, refused and
// the value last taken kept), and the project marked only when closing
// changed something.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "input/factoredsoils.h"
#include "input/fillsoil.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

class FillSoilTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CoefficientMethod = 1;  // Eurocode 7: Rankine on level ground with delta 0
        SoilRecord& f = Soils[kFillSoil];
        f.ActivePhi = f.PassivePhi = 30;
        f.ActiveWallFriction = f.PassiveWallFriction = 0;
        f.ActiveCohesion = f.PassiveCohesion = 0;
        f.BulkDensity = 18.04f;
        f.ActiveCohesionIncrease = 2;
        DataModified = kFalse;
        MarkResultsComputed(kWallResults);
        saved = Ui();
        Ui().RefreshCurrentTab = [this] { ++refreshed; };
    }
    void TearDown() override {
        Ui() = saved;
        EXPECT_TRUE(script.Unmet().empty());
        ResetProgramState(ResetKind::ProgramStart);
    }
    platform::testing::ScriptedBackend script;
    UiHooks saved;
    int refreshed = 0;
};

TEST_F(FillSoilTest, CoefficientsFollowEachKeystroke) {
    OpenFillSoil();
    FillTexts t = FillBoxTexts();
    EXPECT_EQ(t[fbBulkDensity], "18.0");
    EXPECT_EQ(t[fbActivePhi], "30");
    // Rankine, phi 30: Ka = 1/3, Kp = 3.
    auto k = FillCoefficientTexts();
    EXPECT_EQ(k[0], "0.33");
    EXPECT_EQ(k[2], "3.00");
    EXPECT_EQ(DataModified, kFalse);

    // Typing 3 then 35 in the active phi box: phi 3 then 35.
    // Ka(35) = (1 - sin 35) / (1 + sin 35) = 0.42642 / 1.57358 = 0.27099.
    FillBoxChanged(fbActivePhi, "3");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].ActivePhi, 3);
    FillBoxChanged(fbActivePhi, "35");
    EXPECT_NEAR(Soils[kFillSoil].Ka, 0.27099, 1e-4);
    EXPECT_EQ(FillCoefficientTexts()[0], "0.27");
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_TRUE(IsOutOfDate(kWallResults));

    // phi 95 would break the formulas: typed, it stores nothing, and leaving
    // the box refuses it with the box's name and limits; phi goes back to 30,
    // the value the box last took (not the 9 typed on the way).
    FillBoxChanged(fbPassivePhi, "9");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].PassivePhi, 9);
    FillBoxChanged(fbPassivePhi, "95");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].PassivePhi, 9);
    script.ExpectMessage("Invalid entry\rPassive side: Phi (degrees)\rMaximum value = 50\rMinimum value = 0",
                         platform::Answer::OK, true);
    EXPECT_EQ(FillBoxLeft(fbPassivePhi, "95"), "30");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].PassivePhi, 30);
    EXPECT_EQ(FillCoefficientTexts()[2], "3.00");
    // A ratio of 1.5 the same, and Close with it refused stays open.
    FillBoxChanged(fbPassiveRatio, "1.5");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].PassiveWallFriction, 0);
    t = FillBoxTexts();
    t[fbPassiveRatio] = "1.5";
    script.ExpectMessage("Invalid entry\rPassive side: Wall friction ratio\rMaximum value = 1\rMinimum value = 0",
                         platform::Answer::OK, true);
    EXPECT_FALSE(CloseFillSoil(t));
    EXPECT_EQ(t[fbPassiveRatio], "0.00");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].PassiveWallFriction, 0);
    EXPECT_TRUE(CloseFillSoil(t));
    EXPECT_FLOAT_EQ(Soils[kFillSoil].ActivePhi, 35);
}

// Every number box, typed and left: a number within the box's limits (those
// of the soils grid's column of the same value, after rounding to the
// decimals the box shows, halves to even) is taken and shown in the box's
// form; anything else is refused with a beep and a message naming the box
// (with its limits for a number outside them), and the box and the soil keep
// the value they had. A unit weight or a strength value taken is in the soil
// at once; a Young's modulus waits for Close.
TEST_F(FillSoilTest, EveryNumberBoxRefusesWhatIsNotANumberWithinItsLimits) {
    SoilRecord& f = Soils[kFillSoil];
    f.SaturatedDensity = 20;
    f.YoungsModulus = 10000;
    f.YoungsModulusIncrease = 0;
    const SoilRecord base = f;
    struct Case {
        int box;
        const char* typed;
        bool taken;
        Single stored;      // the soil's value after leaving the box
        const char* shown;  // the box's text after leaving it
        const char* limits; // "max/min" of the refusal, or "" for text that is no number
    };
    const Case cases[] = {
        {fbBulkDensity, "abc", false, 18.04f, "18.0", ""},
        {fbBulkDensity, "", false, 18.04f, "18.0", ""},
        {fbBulkDensity, "19 kN", false, 18.04f, "18.0", ""},
        {fbBulkDensity, "0", false, 18.04f, "18.0", "28/5"},
        {fbBulkDensity, "4.94", false, 18.04f, "18.0", "28/5"},  // 4.9
        {fbBulkDensity, "4.95", true, 5, "5.0", ""},             // 5.0, the even neighbour
        {fbBulkDensity, "28.05", true, 28, "28.0", ""},          // 28.0, the even neighbour
        {fbBulkDensity, "28.06", false, 18.04f, "18.0", "28/5"},
        {fbSaturatedDensity, "10.9", false, 20, "20.0", "28/11"},
        {fbSaturatedDensity, "21.25", true, 21.2f, "21.2", ""},
        {fbYoungs, "abc", false, 10000, "10000", ""},
        {fbYoungs, "-1", false, 10000, "10000", "1000000/0"},
        {fbYoungs, "45000.5", true, 10000, "45000", ""},  // in the soil on Close
        {fbYoungsIncrease, "100001", false, 0, "0", "100000/0"},
        {fbActivePhi, "50.5", false, 30, "30", "50/0"},
        {fbActivePhi, "32.5", true, 32.5f, "32.5", ""},
        {fbActiveCohesion, "-0.1", false, 0, "0", "10000/0"},
        {fbPassiveCohesion, "1e3", true, 1000, "1000", ""},
        {fbActiveRatio, "0.666", true, 0.67f, "0.67", ""},
        {fbPassiveRatio, "1.01", false, 0, "0.00", "1/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FillBoxName(c.box) + " \"" + c.typed + "\"");
        f = base;
        DataModified = kFalse;
        MarkResultsComputed(kWallResults);
        OpenFillSoil();
        const int beeps = script.Beeps();
        FillBoxChanged(c.box, c.typed);
        if (!c.taken) {
            const std::string limits = c.limits;
            if (limits.empty()) {
                script.ExpectMessage(FillBoxName(c.box));
            } else {
                const std::size_t slash = limits.find('/');
                script.ExpectMessage("Invalid entry\r" + FillBoxName(c.box) + "\rMaximum value = " +
                                         limits.substr(0, slash) + "\rMinimum value = " + limits.substr(slash + 1),
                                     platform::Answer::OK, true);
            }
        }
        EXPECT_EQ(FillBoxLeft(c.box, c.typed), c.shown);
        EXPECT_EQ(script.Beeps() - beeps, c.taken ? 0 : 1);
        const Single* fields[] = {nullptr, &f.BulkDensity, &f.SaturatedDensity, &f.YoungsModulus,
                                  &f.YoungsModulusIncrease, &f.ActivePhi, &f.ActiveCohesion, &f.ActiveWallFriction,
                                  &f.PassivePhi, &f.PassiveCohesion, &f.PassiveWallFriction};
        EXPECT_FLOAT_EQ(*fields[c.box], c.stored);
        const bool inSoilNow = c.taken && c.box != fbYoungs && c.box != fbYoungsIncrease;
        EXPECT_EQ(DataModified, inSoilNow ? kTrue : kFalse);
        EXPECT_EQ(IsOutOfDate(kWallResults), inSoilNow);
        // The message box taking the focus leaves the box again: nothing more.
        EXPECT_EQ(FillBoxLeft(c.box, c.typed), c.typed);
        EXPECT_TRUE(script.Unmet().empty()) << ::testing::PrintToString(script.Unmet());
    }
}

// A keystroke's value is not a value taken: typing 1, 19, then 19x in the
// bulk density box stores nothing for 1 (below 5), 19 at once, and leaving
// 19x refused puts back 18.04, the value the box last took, and analyses it.
TEST_F(FillSoilTest, ARefusedEntryGoesBackToTheValueLastTaken) {
    OpenFillSoil();
    FillBoxChanged(fbBulkDensity, "1");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 18.04f);
    FillBoxChanged(fbBulkDensity, "19");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 19);
    FillBoxChanged(fbBulkDensity, "19x");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 19);
    MarkResultsComputed(kWallResults);
    script.ExpectMessage("Bulk Density");
    EXPECT_EQ(FillBoxLeft(fbBulkDensity, "19x"), "18.0");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 18.04f);
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    // 19 taken, then 19x refused: 19 stays.
    FillBoxChanged(fbBulkDensity, "19");
    EXPECT_EQ(FillBoxLeft(fbBulkDensity, "19"), "19.0");
    FillBoxChanged(fbBulkDensity, "19x");
    script.ExpectMessage("Bulk Density");
    EXPECT_EQ(FillBoxLeft(fbBulkDensity, "19x"), "19.0");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 19);
    // Close with the texts as shown keeps it.
    FillTexts t = FillBoxTexts();
    EXPECT_TRUE(CloseFillSoil(t));
    EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 19);
}

TEST_F(FillSoilTest, CloseMarksTheProjectOnlyForAChange) {
    // Opening and closing stores the boxes as shown (18.04 as 18.0, the
    // cohesion increase as 0) and marks nothing.
    OpenFillSoil();
    FillTexts t = FillBoxTexts();
    EXPECT_TRUE(CloseFillSoil(t));
    EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 18.0f);
    EXPECT_FLOAT_EQ(Soils[kFillSoil].ActiveCohesionIncrease, 0);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(refreshed, 0);

    // A new description or Young's modulus alone is a change.
    OpenFillSoil();
    t = FillBoxTexts();
    t[fbDescription] = "Crushed rock";
    t[fbYoungs] = "45000";
    EXPECT_TRUE(CloseFillSoil(t));
    EXPECT_EQ(Soils[kFillSoil].Description.str(), "Crushed rock   ");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].YoungsModulus, 45000);
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    EXPECT_EQ(refreshed, 1);
}

// boxes/fill-density-18: 2 m of fill (bulk 18) placed on the sand in stage
// 5, the water far below. By hand the fill's weight reaches the sand whole:
// the vertical stress is 2 x 18 = 36 kN/m2 at 0.00 and 36 + 1 x 18 = 54 at
// -1.00 (sand, bulk 18). fill-density-0 is that project as "abc" typed in the
// bulk density box used to leave it: a weightless fill, 0 and 18 there.
// Typed now, "abc" is refused and the fill keeps 18; 18 typed into the
// weightless project's box gives the stresses of a fill of 18 again.
TEST(FillDensityCases, TextInTheBulkDensityBoxNeverGivesAWeightlessFill) {
    platform::testing::ScriptedBackend script;
    auto open = [](const char* name) {
        ResetProgramState(ResetKind::ProgramStart);
        const std::string file = std::string(name) + ".ryn";
        return static_cast<bool>(OpenProject(std::string(TARQ_SOURCE_DIR "/tests/data/cases/boxes/") + file, file));
    };
    // The vertical stress on the active side at level z in stage 5.
    auto stressAt = [](Single z) {
        if (IsOutOfDate(kWallResults)) AnalyseWall();
        int ordinal = 0;
        for (int k = 1; k <= AnalysedStageCount; ++k)
            if (StageResults[std::size_t(k)].StageNumber == 5) ordinal = k;
        int at = 0;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[std::size_t(i)].Level - z) < 1e-4f) at = i;
        if (ordinal == 0 || at == 0) {
            ADD_FAILURE() << "no stage 5 or no level " << z;
            return -1.0;
        }
        return static_cast<double>(LevelResults(at, ordinal).ActiveVerticalStress);
    };

    ASSERT_TRUE(open("fill-density-0"));
    EXPECT_NEAR(stressAt(0), 0, 1e-3);
    EXPECT_NEAR(stressAt(-1), 18, 1e-3);
    OpenFillSoil();
    FillBoxChanged(fbBulkDensity, "18");
    EXPECT_EQ(FillBoxLeft(fbBulkDensity, "18"), "18.0");
    FillTexts t = FillBoxTexts();
    EXPECT_TRUE(CloseFillSoil(t));
    EXPECT_NEAR(stressAt(0), 36, 1e-3);
    EXPECT_NEAR(stressAt(-1), 54, 1e-3);
    const Single typedMoment = StageResults[std::size_t(AnalysedStageCount)].MaxMoment;

    ASSERT_TRUE(open("fill-density-18"));
    EXPECT_NEAR(stressAt(0), 36, 1e-3);
    EXPECT_NEAR(stressAt(-1), 54, 1e-3);
    EXPECT_FLOAT_EQ(StageResults[std::size_t(AnalysedStageCount)].MaxMoment, typedMoment);
    OpenFillSoil();
    FillBoxChanged(fbBulkDensity, "abc");
    script.ExpectMessage("Bulk Density");
    EXPECT_EQ(FillBoxLeft(fbBulkDensity, "abc"), "18.0");
    t = FillBoxTexts();
    EXPECT_TRUE(CloseFillSoil(t));
    EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 18);
    EXPECT_NEAR(stressAt(0), 36, 1e-3);
    EXPECT_NEAR(stressAt(-1), 54, 1e-3);
    EXPECT_TRUE(script.Unmet().empty()) << ::testing::PrintToString(script.Unmet());
    ResetProgramState(ResetKind::ProgramStart);
}

// The prompt takes what the soils grid takes: a number and nothing more,
// within the limits of the grid's Top column (-1000 to 10000 m). Letters,
// nothing, or a number with more after it are refused with a message naming
// what was typed, a level outside the limits with the message that states
// them, and the level before stays (7.25 here).
TEST(SoilLevelPrompt, TheLevelIsTheNumberTypedAndMinus500IsCancel) {
    platform::testing::ScriptedBackend script;
    const std::string limits = "Invalid entry\rMaximum value = 10000\rMinimum value = -1000";
    struct Case {
        const char* text;
        bool taken;
        Single level;
        bool outsideLimits;
    };
    for (const Case& c : {Case{"", false, 7.25f, false}, Case{"-2.5 m", false, 7.25f, false},
                          Case{"abc", false, 7.25f, false}, Case{" -2.5 ", true, -2.5f, false},
                          Case{"-500", true, -500, false}, Case{"1e9", false, 7.25f, true},
                          Case{"1e40", false, 7.25f, true}, Case{"10000.01", false, 7.25f, true},
                          Case{"-1000.01", false, 7.25f, true}, Case{"10000", true, 10000, false},
                          Case{"-1000", true, -1000, false}}) {
        NewSoilLevel = 7.25f;
        const int beeps = script.Beeps();
        if (c.outsideLimits) script.ExpectMessage(limits, platform::Answer::OK, true);
        else if (!c.taken)
            script.ExpectMessage(std::string("Invalid entry\rTop level of the new stratum\r\"") + c.text +
                                     "\" is not a number",
                                 platform::Answer::OK, true);
        EXPECT_EQ(SoilLevelOK(c.text), c.taken) << c.text;
        EXPECT_FLOAT_EQ(NewSoilLevel, c.level) << c.text;
        EXPECT_EQ(script.Beeps() - beeps, c.taken ? 0 : 1) << c.text;
    }
    EXPECT_TRUE(script.Unmet().empty()) << ::testing::PrintToString(script.Unmet());
    SoilLevelCancel();
    EXPECT_FLOAT_EQ(NewSoilLevel, kSoilLevelCancelled);
    EXPECT_EQ(FactorText(1.25f), "1.25 ");
    EXPECT_EQ(FactorText(1), "1.00 ");
}

TEST(FactoredSoilsView, TheViewsListTheFactoredStrata) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CoefficientMethod = 1;
    ProjectHeader.SoilCount = 2;
    for (int k = 1; k <= 2; ++k) {
        SoilRecord& s = Soils[k];
        s.Description = k == 1 ? "Sand" : "Clay";
        s.TopLevel = k == 1 ? 0 : -5;
        s.BulkDensity = s.SaturatedDensity = 20;
        s.ActivePhi = s.PassivePhi = 30;
        s.ActiveCohesion = s.PassiveCohesion = 10;
    }
    // tan(phi') = tan 30 / 1.25 = 0.46188: phi' = 24.79 degrees; c' = 10 / 1.25 = 8.
    // Rankine: Ka = (1 - sin 24.79) / (1 + sin 24.79) = 0.58072 / 1.41928 = 0.40916.
    AnalysisOptions.FactorTanPhi = 1.25f;
    AnalysisOptions.FactorDrainedCohesion = 1.25f;
    for (int k = 1; k <= 2; ++k) Soils[k].ActiveDrained = Soils[k].PassiveDrained = kTrue;
    OpenFactoredSoils();
    EXPECT_EQ(CurrentStage, 0);
    FactoredGrid g = LoadFactoredGrid(3);
    EXPECT_EQ(g.Caption, "Factored soils (both sides of pile)");
    ASSERT_EQ(g.Rows, 5);
    EXPECT_EQ(g.Cells[3][0], "-5.00");
    EXPECT_EQ(g.Cells[3][1], "Clay           ");
    EXPECT_EQ(g.Cells[4][0], "");
    EXPECT_EQ(g.Cells[1][4], "25");
    EXPECT_EQ(g.Cells[1][6], "0.41");
    EXPECT_NEAR(FactoredSoils[1].Ka, 0.40916, 2e-3);
    g = LoadFactoredGrid(2);
    EXPECT_EQ(g.Heading6, "Kp");
    EXPECT_EQ(g.Rows, 3);
    ProjectHeader.SoilCount = 0;
    EXPECT_EQ(LoadFactoredGrid(1).Rows, 1);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
