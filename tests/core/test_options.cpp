// The analysis options as the option boxes and buttons change them: the
// box table's units, formats and limits, the amended-data message, the code
// of practice presets, and the analysis re-run with results that move as
// the hand calculation of a cantilever says.
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/options_rules.h"
#include "core/test_options_fixture.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/platform.h"
#include "platform/testing/scripted.h"

namespace {

using namespace optionsfixture;
constexpr const char* kAmended = "Data outside valid limits and has been amended";

// The amended message of option box `box`: the box's caption and limits as
// the options tab gives them, and the value it now holds.
std::string AmendedOption(int box, const std::string& value) {
    struct Named {
        int box;
        const char* name;
        const char* limits;
    };
    static const Named named[] = {
        {0, "Global stability factor", "from 1 to 10"},
        {4, "Additional embedment factor on cantilever wall as part of calculation method", "from 1 to 5"},
        {5, "User defined trigger FOS value", "from 0 to 10"},
        {6, "User defined applied FOS value", "from 1 to 10"},
        {8, "Nominal phi for applied loads", "from 0 to 45"},
        {10, "Depth of tension crack", "from 0 to 20"},
        {11, "Wall: Moment of Inertia (Ixx)", "at least 100"},
        {12, "Wall: Young's Modulus (E)", "at least 0.001"},
        {13, "Dimension L", "from 0 to 100"},
        {14, "Struts: Cross sectional area", "from 1 to 1000000"},
        {15, "Struts: Young's Modulus (E)", "at least 0.1"},
        {17, "Struts: Strut spacing", "from 0.1 to 200"},
        {18, "Struts: Strut/tie preload", "from 0 to 100000"},
        {19, "Struts: Lack of fit", "from 0 to 100"},
        {20, "Walings: Moment of Inertia (Ixx)", "from 1 to 2000000"},
        {21, "Walings: Young's Modulus (E)", "from 0.1 to 1000"},
        {23, "Factor on soil pressures, active side", "from 1 to 2"},
    };
    for (const Named& n : named)
        if (n.box == box) return std::string(kAmended) + "\r" + n.name + ": " + n.limits + "\rThe value is now " + value;
    ADD_FAILURE() << "no name for box " << box;
    return {};
}

// The tab controller's part that matters here: a refresh brings stale
// results up to date. Counts refreshes and redraws.
class Options : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    UiHooks saved;
    int refreshes = 0;
    int redraws = 0;

    void SetUp() override {
        saved = Ui();
        Ui() = UiHooks{};
        Ui().RefreshCurrentTab = [this] {
            ++refreshes;
            if (IsOutOfDate(kWallResults)) AnalyseWall();
        };
        Ui().RedrawSection = [this] { ++redraws; };
        MakeCantileverProject();
        CurrentPropLevel = 1;
        SuppressEvents = kFalse;
        BoxEdited = kFalse;
    }
    void TearDown() override {
        EXPECT_TRUE(backend.Unmet().empty()) << ::testing::PrintToString(backend.Unmet());
        Ui() = saved;
        ResetProgramState(ResetKind::ProgramStart);
        CurrentPropLevel = 0;
        BoxEdited = kFalse;
    }

    // Types `text` into box `box` and leaves it; returns the texts put back.
    std::vector<std::string> Enter(int box, const std::string& text) {
        std::vector<std::string> back;
        OptionBoxChange();
        OptionBoxLostFocus(box, text, [&](const std::string& t) { back.push_back(t); });
        return back;
    }
};

// A wall embedded d below the dredge: the results the hand formula gives.
double RequiredToe(double fos, double embedmentFactor) {
    return -kRetained - embedmentFactor * EmbedmentFor(fos);
}

TEST_F(Options, CodeOfPracticeSetsItsPresetsAndReRunsTheAnalysis) {
    struct Case {
        int code;
        float requiredFos;
        int method;
        float tanPhi, undrained, activeSoil, soilLoads, wallLoads;
        double propLoadFactor;
        float bendingRatio, tieBar;
    };
    const Case cases[] = {
        {kCodeR104Permanent, 2.0f, 3, 1, 1, 1, 1, 1, 1.15, 1.55f, 1.67f},
        {kCodeR104Temporary, 1.5f, 3, 1, 1, 1, 1, 1, 1.15, 1.55f, 1.67f},
        {kCodeCP2, 2.0f, 1, 1, 1, 1, 1, 1, 1.15, 1.55f, 1.67f},
        {kCodePilingHandbook, 2.0f, 2, 1, 1, 1, 1, 1, 1.15, 1.55f, 1.67f},
        {kCodeEC7Combination1, 1.0f, 1, 1, 1, 1.35f, 1.11f, 1.5f, 0.82, 1.05f, 1.2f},
        {kCodeEC7Combination2, 1.0f, 1, 1.25f, 1.4f, 1, 1.3f, 1.3f, 0.82, 1.05f, 1.2f},
        {kCodeEC7Serviceability, 1.0f, 1, 1, 1, 1, 1, 1, 1.15, 1.55f, 1.67f},
    };
    for (const Case& c : cases) {
        MakeCantileverProject();
        ProjectHeader.CoefficientMethod = 0;  // soil factors are refused only for typed-in Ka, Kp
        Props[25].LoadFactor = 7;
        refreshes = redraws = 0;
        SelectCodeOfPractice(c.code);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ProjectHeader.CodeOfPractice, c.code);
        EXPECT_FLOAT_EQ(AnalysisOptions.RequiredFos, c.requiredFos);
        EXPECT_EQ(AnalysisOptions.StabilityMethod, c.method);
        EXPECT_FLOAT_EQ(AnalysisOptions.FactorTanPhi, c.tanPhi);
        EXPECT_FLOAT_EQ(AnalysisOptions.FactorDrainedCohesion, c.tanPhi);
        EXPECT_FLOAT_EQ(AnalysisOptions.FactorUndrainedCohesion, c.undrained);
        EXPECT_FLOAT_EQ(AnalysisOptions.FactorActiveSoil, c.activeSoil);
        EXPECT_FLOAT_EQ(AnalysisOptions.FactorPassiveWater, c.activeSoil);
        EXPECT_FLOAT_EQ(AnalysisOptions.FactorSoilLoads, c.soilLoads);
        EXPECT_FLOAT_EQ(AnalysisOptions.FactorWallLoads, c.wallLoads);
        EXPECT_FLOAT_EQ(AnalysisOptions.EmbedmentFos, 1.0f);
        EXPECT_FLOAT_EQ(AnalysisOptions.CantileverFactor, 1.2f);
        // Every prop entry, used or not.
        for (int p = 1; p <= kMaxProps; ++p) EXPECT_DOUBLE_EQ(Props[p].LoadFactor, c.propLoadFactor) << p;
        EXPECT_FLOAT_EQ(DesignInput.BendingStressRatio, c.bendingRatio);
        EXPECT_FLOAT_EQ(TiedWallInput.TieBarFactor, c.tieBar);
        EXPECT_EQ(DataModified, kTrue);
        EXPECT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
        EXPECT_GE(refreshes, 1);
        EXPECT_EQ(redraws, 1);
    }
}

TEST_F(Options, GrossPassiveResultsFollowTheCodeAndTheCustomFactors) {
    // CP2: gross passive, factor 2, embedment scaled by 1.2 for a cantilever.
    SelectCodeOfPractice(kCodeCP2);
    ASSERT_EQ(AnalysedStageCount, 1);
    EXPECT_NEAR(StageResults[1].Fos, CantileverFos(kRetained, 10 / 1.2), 0.002);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, RequiredToe(2.0, 1.2), 0.01);

    // EC7 serviceability: the same method with a factor of 1.
    SelectCodeOfPractice(kCodeEC7Serviceability);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, RequiredToe(1.0, 1.2), 0.01);

    // Custom keeps the last code's values, then the boxes change them.
    SelectCodeOfPractice(kCodeCustom);
    EXPECT_FLOAT_EQ(AnalysisOptions.RequiredFos, 1.0f);
    EXPECT_EQ(AnalysisOptions.StabilityMethod, 1);
    EXPECT_DOUBLE_EQ(Props[1].LoadFactor, 1.15);
    Enter(4, "1");  // no extra embedment on a cantilever
    EXPECT_FLOAT_EQ(AnalysisOptions.CantileverFactor, 1.0f);
    EXPECT_NEAR(StageResults[1].Fos, CantileverFos(kRetained, 10), 0.002);
    Enter(0, "1.5");
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, RequiredToe(1.5, 1.0), 0.01);
    // 12 is beyond the box: 10, which this wall (Kp / Ka = 9) never reaches.
    backend.ExpectMessage(AmendedOption(0, "10"), platform::Answer::OK, true);
    EXPECT_EQ(Enter(0, "12"), std::vector<std::string>{"10"});
    EXPECT_FLOAT_EQ(AnalysisOptions.RequiredFos, 10.0f);
    EXPECT_EQ(OptionBoxText(0), "10.00");
    EXPECT_EQ(StageResults[1].RequiredToeLevel, kNotDetermined);
    EXPECT_EQ(backend.Beeps(), 0);
    EXPECT_EQ(backend.Messages().back().icon, platform::Icon::None);
    EXPECT_EQ(backend.Messages().back().title, platform::kProgramTitle);
}

TEST_F(Options, BoxLimitsUnitsAndTextsPutBack) {
    // The wall stiffness as entered, whatever section catalogues are loaded.
    DeflectionData.WallStiffnessOption = 1;
    struct Case {
        int box;
        const char* typed;
        float stored;
        bool message;
        const char* putBack;  // nullptr: nothing put back
    };
    const Case cases[] = {
        {0, "12", 10, true, "10"},
        {4, "6", 5, true, "5"},
        {23, "0.5", 1, true, "1"},
        {23, "3", 2, true, "2"},
        {28, "1.5", 1.5f, false, nullptr},
        {5, "-1", 0, true, "0"},
        {6, "0.5", 1, true, "1"},
        {8, "50", 45, true, "45"},
        {10, "25", 20, true, "20"},
        {11, "50", 1e-6f, true, "100"},
        {11, "100", 1e-6f, false, nullptr},
        {11, "25000", 2.5e-4f, false, nullptr},
        {12, "0.001", 1000, true, "0.001"},
        {12, "0.0005", 1000, true, "0.001"},
        {12, "30", 3e7f, false, nullptr},
        {13, "101", 100, true, "100"},
        {14, "0", 1e-4f, true, "1"},
        {14, "1", 1e-4f, false, nullptr},
        {14, "2000000", 100, true, "1000000"},
        {15, "0.1", 1e5f, true, "0.1"},
        {15, "0.2", 2e5f, false, nullptr},
        {17, "0.05", 0.1f, true, "0.1"},
        {18, "200000", 100000, true, "100000"},
        {19, "101", 100, true, "100"},
        {20, "1", 1e-8f, false, nullptr},
        {20, "0.5", 1e-8f, true, "1"},
        {20, "3000000", 0.02f, true, "2000000"},
        {21, "0.05", 1e5f, true, "0.1"},
        {21, "0.1", 1e5f, false, nullptr},
        {21, "5000", 1e9f, true, "1000"},
        {21, "210", 2.1e8f, false, nullptr},
        {21, "1e35", 1e5f, true, "0.1"},  // 1e41 kN/m2 is too large for the field: read as no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " <- " + c.typed);
        backend.Clear();
        if (c.message) backend.ExpectMessage(AmendedOption(c.box, c.putBack), platform::Answer::OK, true);
        const std::vector<std::string> back = Enter(c.box, c.typed);
        EXPECT_FLOAT_EQ(*OptionBoxField(c.box), c.stored);
        EXPECT_EQ(back, c.putBack ? std::vector<std::string>{c.putBack} : std::vector<std::string>{});
        EXPECT_TRUE(backend.Unmet().empty()) << ::testing::PrintToString(backend.Unmet());
    }
}

TEST_F(Options, BoxesShowTheirFieldsInTheirUnitsAndFormats) {
    // The project defaults of the prop boxes.
    EXPECT_EQ(OptionBoxText(14), "200");
    EXPECT_EQ(OptionBoxText(15), "210");
    EXPECT_EQ(OptionBoxText(16), "10");
    EXPECT_EQ(OptionBoxText(17), "6");
    EXPECT_EQ(OptionBoxText(18), "0");
    EXPECT_EQ(OptionBoxText(19), "0");
    EXPECT_EQ(OptionBoxText(20), "100000");
    EXPECT_EQ(OptionBoxText(21), "210");
    EXPECT_EQ(OptionBoxText(11), "50000");  // 0.0005 m4/m in cm4/m
    EXPECT_EQ(OptionBoxText(12), "210");
    AnalysisOptions.RequiredFos = 1.5f;
    EXPECT_EQ(OptionBoxText(0), "1.50");
    AnalysisOptions.NominalLoadPhi = 27.5f;
    EXPECT_EQ(OptionBoxText(8), "27.5");
    EXPECT_EQ(OptionBoxText(29), "");
    EXPECT_EQ(OptionBoxField(-1), nullptr);
}

// A decimal comma is the decimal point: "1,5" typed where the user's locale
// writes one is 1.5, not the 1 in front of the comma.
TEST_F(Options, NumberAtTheStartOfTheText) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"1.5", 1.5},  {"1.5abc", 1.5}, {"  2", 2},  {"-3e2", -300}, {"+4", 4},
                          {".5", 0.5},   {"-.25", -0.25}, {"1e", 1},   {"1e+", 1},     {"abc", 0},
                          {"", 0},       {"1,5", 1.5},    {"-", 0},    {".", 0},       {"2.5E-1x", 0.25},
                          {"12 34", 12}, {"1.2.3", 1.2}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadBoxNumber(c.text), c.value) << c.text;
}

TEST_F(Options, SoilStrengthFactorsStayAtOneForTypedInCoefficients) {
    ProjectHeader.CoefficientMethod = 2;
    AnalysisOptions.FactorDrainedCohesion = 1.1f;
    backend.ExpectMessage("selected on the soils tab.", platform::Answer::OK);
    EXPECT_EQ(Enter(1, "1.25"), std::vector<std::string>{"1"});
    EXPECT_FLOAT_EQ(AnalysisOptions.FactorTanPhi, 1.0f);
    backend.ExpectMessage("selected on the soils data form.", platform::Answer::OK);
    Enter(22, "1.4");
    EXPECT_FLOAT_EQ(AnalysisOptions.FactorUndrainedCohesion, 1.0f);
    EXPECT_FLOAT_EQ(AnalysisOptions.FactorDrainedCohesion, 1.1f);
    // With the coefficients worked out by the program the factor stays.
    ProjectHeader.CoefficientMethod = 0;
    Enter(2, "1.25");
    EXPECT_FLOAT_EQ(AnalysisOptions.FactorDrainedCohesion, 1.25f);
}

TEST_F(Options, OnlyAnEditedBoxActsAndEveryEditCounts) {
    DataModified = kFalse;
    MarkResultsComputed(kWallResults);
    OptionBoxLostFocus(0, "5");  // never edited
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(refreshes, 0);
    // The program filling a box is no edit.
    SuppressEvents = kTrue;
    OptionBoxChange();
    SuppressEvents = kFalse;
    EXPECT_EQ(BoxEdited, kFalse);
    // The same value typed again still marks the project and re-runs the analysis.
    const std::string same = OptionBoxText(16);
    Enter(16, same);
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_GE(refreshes, 1);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(BoxEdited, kFalse);
}

TEST_F(Options, PropBoxesEditTheCurrentPropLevelOnly) {
    CurrentPropLevel = 3;
    Enter(16, "12.5");
    EXPECT_FLOAT_EQ(DeflectionData.PropLength[3], 12.5f);
    EXPECT_FLOAT_EQ(DeflectionData.PropLength[2], 10.0f);
    EXPECT_FLOAT_EQ(DeflectionData.PropLength[4], 10.0f);
    CurrentPropLevel = 0;  // before the tab was first shown: prop 1
    Enter(16, "7");
    EXPECT_FLOAT_EQ(DeflectionData.PropLength[1], 7.0f);
}

// A message box that, while it is up, raises the box's events again, as a
// window does when the message takes the focus from the box.
class ReenteringBackend : public platform::testing::ScriptedBackend {
public:
    int box = 0;
    int reentries = 0;
    platform::Answer MessageBox(const std::string& text, platform::Buttons b, platform::Icon i,
                                const std::string& title) override {
        ++reentries;
        OptionBoxChange();
        OptionBoxLostFocus(box, "7");
        return ScriptedBackend::MessageBox(text, b, i, title);
    }
};

TEST_F(Options, FocusLostWhileTheMessageIsUpDoesNotActAgain) {
    ReenteringBackend reentering;
    reentering.box = 0;
    SelectCodeOfPractice(kCodeCustom);
    refreshes = redraws = 0;
    reentering.ExpectMessage(kAmended);
    Enter(0, "12");
    EXPECT_EQ(reentering.reentries, 1);
    // The first edit stands; the one raised meanwhile stored nothing.
    EXPECT_FLOAT_EQ(AnalysisOptions.RequiredFos, 10.0f);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(BoxEdited, kFalse);
    EXPECT_TRUE(reentering.Unmet().empty());
}

TEST_F(Options, ButtonsStoreTheirChoiceAndReRunTheAnalysis) {
    SelectCodeOfPractice(kCodeCP2);
    const Single grossFos = StageResults[1].Fos;

    AnalysisTypeClick(2);  // nett passive
    EXPECT_EQ(AnalysisOptions.StabilityMethod, 2);
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_NE(StageResults[1].Fos, grossFos);
    AnalysisTypeClick(1);
    EXPECT_FLOAT_EQ(StageResults[1].Fos, grossFos);

    redraws = 0;
    AnalysisPinsClick(false);
    EXPECT_EQ(AnalysisOptions.PinnedFrames, 0);
    AnalysisLowPropClick(true);
    EXPECT_EQ(AnalysisOptions.LowPropMethod, kTrue);
    LOptClick(true);
    EXPECT_EQ(WallGeometry.DimensionLManual, kTrue);
    EXPECT_EQ(redraws, 3);

    TotalStressOptClick(true);
    EXPECT_EQ(AnalysisOptions.EffectiveStressOnly, 1);
    AutoTensionCheckClick(false);
    EXPECT_EQ(AnalysisOptions.AutoTensionCrack, 0);
    // The passive pressures the wall forces use are factored while the factor
    // of safety (2.2) is at or below the trigger: the user's 5 here.
    FOSTriggerOptClick(2);
    EXPECT_EQ(AnalysisOptions.PassiveTrigger, 2);
    Enter(5, "5");
    Enter(6, "1.5");
    // Full (Kp gamma (15 - 5) = 540 at the toe), divided by the user's factor,
    // or none at all.
    auto toePassive = [] {
        for (int i = CalcLevelCount; i >= 1; --i)
            if (CalcLevels[i].Level == static_cast<Single>(kToe)) return LevelResults(i, 1).PassivePressure;
        ADD_FAILURE() << "no level at the toe";
        return Single(-1);
    };
    FOSAppliedOptClick(0);
    EXPECT_EQ(AnalysisOptions.PassiveApplied, 0);
    EXPECT_NEAR(toePassive(), kKp * kGamma * 10, 0.01);
    FOSAppliedOptClick(2);
    EXPECT_NEAR(toePassive(), kKp * kGamma * 10 / 1.5, 0.01);
    FOSAppliedOptClick(3);
    EXPECT_EQ(AnalysisOptions.PassiveApplied, 3);
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_EQ(toePassive(), 0);
    EXPECT_NE(AnalysisWarningLable.find("all passive earth pressures have been set to zero"), std::string::npos);
    // A trigger of unity lets the stable wall keep its full passive pressure.
    FOSTriggerOptClick(0);
    EXPECT_NEAR(toePassive(), kKp * kGamma * 10, 0.01);

    // Manual selection keeps the marks of the stage table; with none marked
    // nothing is analysed.
    StageSelOptClick(true);
    EXPECT_EQ(AnalysisOptions.StageSelection[0], kTrue);
    EXPECT_TRUE(IsCurrent(kWallResults));
    Stages[1].Analyse = kFalse;
    StageSelOptClick(true);
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    EXPECT_NE(AnalysisWarningLable.find("No construction stages to analyse."), std::string::npos)
        << AnalysisWarningLable;
    StageSelOptClick(false);
    EXPECT_EQ(AnalysedStageCount, 1);
    // The final stage is the excavation: clearing both its kinds leaves nothing.
    AnalysisStageClick(3, false);
    AnalysisStageClick(6, false);
    EXPECT_EQ(AnalysisOptions.StageSelection[3], 0);
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    AnalysisStageClick(6, true);
    EXPECT_EQ(AnalysedStageCount, 1);

    refreshes = redraws = 0;
    WallOptClick(1);
    EXPECT_EQ(DeflectionData.WallStiffnessOption, 1);
    CurrentPropLevel = 2;
    PropOptClick(1);
    EXPECT_EQ(DeflectionData.PropStiffnessSource[2], 1);
    WalingOptClick(2);
    EXPECT_EQ(DeflectionData.WalingOption[2], 2);
    EXPECT_EQ(DeflectionData.WalingOption[1], 0);
    EXPECT_GE(refreshes, 3);
    EXPECT_EQ(redraws, 3);
}

TEST_F(Options, NothingIsStoredWhileTheProgramFillsTheControls) {
    SuppressEvents = kTrue;
    DataModified = kFalse;
    AnalysisTypeClick(2);
    FOSAppliedOptClick(3);
    AutoTensionCheckClick(false);
    FrameListClick(4);
    SelectCodeOfPractice(kCodeEC7Combination1);
    SuppressEvents = kFalse;
    EXPECT_EQ(AnalysisOptions.StabilityMethod, 3);  // the defaults: R104 permanent works
    EXPECT_EQ(ProjectHeader.CodeOfPractice, 0);
    EXPECT_EQ(CurrentPropLevel, 1);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(Options, ChoosingAPropLevelMarksNothing) {
    MakeCantileverProject(3);
    DataModified = kFalse;
    MarkResultsComputed(kWallResults);
    FrameListClick(2);
    EXPECT_EQ(CurrentPropLevel, 3);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_EQ(refreshes, 1);
}

TEST_F(Options, TabLoadKeepsStageFlagsAndPropChoicesInRange) {
    MakeCantileverProject(2);
    ProjectHeader.PropCount = 2;
    AnalysisOptions.StageSelection[1] = AnalysisOptions.StageSelection[2] = 0;
    DeflectionData.PropStiffnessSource[5] = 1;
    DeflectionData.WalingOption[5] = 2;
    DataModified = kFalse;
    NormaliseOptionsForTab();
    EXPECT_EQ(AnalysisOptions.StageSelection[1], kTrue);
    EXPECT_EQ(AnalysisOptions.StageSelection[2], kTrue);
    EXPECT_EQ(DeflectionData.PropStiffnessSource[5], 1);  // props exist: kept
    ProjectHeader.PropCount = 0;
    NormaliseOptionsForTab();
    EXPECT_EQ(DeflectionData.PropStiffnessSource[5], 0);
    EXPECT_EQ(DeflectionData.WalingOption[5], 1);
    EXPECT_EQ(DataModified, kFalse);

    CurrentPropLevel = 0;
    ClampCurrentPropLevel();
    EXPECT_EQ(CurrentPropLevel, 1);
    ProjectHeader.PropCount = 2;
    CurrentPropLevel = 5;
    ClampCurrentPropLevel();
    EXPECT_EQ(CurrentPropLevel, 2);
}

}  // namespace
