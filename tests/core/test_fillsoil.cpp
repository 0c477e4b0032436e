// The fill soil dialog's rules: live coefficients, the strength limits, and
// the project marked only when closing changed something.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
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

    // phi 95 would break the formulas: it is held at 50 while typed, and
    // Close puts 50 in the box with the message.
    FillBoxChanged(fbPassivePhi, "95");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].PassivePhi, 50);
    EXPECT_TRUE(std::isfinite(Soils[kFillSoil].Kp));
    FillBoxChanged(fbPassiveRatio, "1.5");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].PassiveWallFriction, 1);
    t = FillBoxTexts();
    t[fbPassivePhi] = "95";
    t[fbPassiveRatio] = "1.5";
    script.ExpectMessage("Data outside valid limits and has been amended", platform::Answer::OK, true);
    CloseFillSoil(t);
    EXPECT_EQ(t[fbPassivePhi], "50");
    EXPECT_EQ(t[fbPassiveRatio], "1.00");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].PassivePhi, 50);
}

TEST_F(FillSoilTest, CloseMarksTheProjectOnlyForAChange) {
    // Opening and closing stores the boxes as shown (18.04 as 18.0, the
    // cohesion increase as 0) and marks nothing.
    OpenFillSoil();
    FillTexts t = FillBoxTexts();
    CloseFillSoil(t);
    EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 18.0f);
    EXPECT_FLOAT_EQ(Soils[kFillSoil].ActiveCohesionIncrease, 0);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(refreshed, 0);

    // A new description or Young's modulus alone is a change.
    OpenFillSoil();
    t = FillBoxTexts();
    t[fbDescription] = "Crushed rock";
    t[fbYoungs] = "45000";
    CloseFillSoil(t);
    EXPECT_EQ(Soils[kFillSoil].Description.str(), "Crushed rock   ");
    EXPECT_FLOAT_EQ(Soils[kFillSoil].YoungsModulus, 45000);
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    EXPECT_EQ(refreshed, 1);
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
