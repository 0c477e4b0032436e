// The rules of the Slip Circles tab without a window: the grid boxes and
// their limits, the factor boxes, the code factors, the slice spinner, the
// check boxes and the summary texts.
#include <gtest/gtest.h>

#include <string>

#include "model/format.h"
#include "model/numbers.h"
#include "slip_fixture.h"
#include "slipcircle/sliptab_rules.h"

namespace {

constexpr const char* kAmended = "Data outside valid limits and has been amended";

// The amended message of slip grid box `box` (levels from T to T + 50): the
// box's caption and limits, and the value it now holds.
std::string AmendedGridBox(int box, double top, double value) {
    const char* names[] = {"", "X Minimum", "X Maximum", "X Increment", "Y Minimum", "Y Maximum", "Y Increment"};
    const std::string limits = box == 1 || box == 2   ? "from -50 to 50"
                               : box == 3 || box == 6 ? "from 0.1 to 10"
                                                      : "from " + NumberText(static_cast<float>(top)) + " to " +
                                                            NumberText(static_cast<float>(top + 50));
    return std::string(kAmended) + "\r" + names[box] + ": " + limits + "\rThe value is now " +
           NumberText(static_cast<float>(value));
}

class SlipTabRules : public SlipStage {
protected:
    void SetUp() override {
        SlipStage::SetUp();
        SuppressEvents = kFalse;
        DataModified = kFalse;
        FactoredSoils[1].TopLevel = 1.5f;  // T of the level boxes
    }
    void TearDown() override {
        SuppressEvents = kFalse;
        BoxEdited = kFalse;
        SlipStage::TearDown();
    }
};

// Each grid box: the typed value rounded to one decimal, held within its
// limits (X -50..50, steps 0.1..10, levels T..T + 50 with T the top of the
// first stratum) with a beep and the message, and shown back as "####0.0".
TEST_F(SlipTabRules, GridBoxesKeepTheirLimits) {
    struct Case {
        int box;
        const char* typed;
        Single stored;
        const char* shown;
        bool amended;
    };
    const Case cases[] = {
        {1, "-12.34", -12.3f, "-12.3", false}, {1, "-50.04", -50, "-50.0", false}, {1, "-51", -50, "-50.0", true},
        {2, "50.06", 50, "50.0", true},         {2, "0", 0, "0.0", false},       {3, "0.04", 0.1f, "0.1", true},
        {6, "10.04", 10, "10.0", false},  {6, "12", 10, "10.0", true},
        {4, "1", 1.5f, "1.5", true},              {5, "51.5", 51.5f, "51.5", false}, {5, "51.6", 51.5f, "51.5", true},
    };
    for (const Case& k : cases) {
        backend.Clear();
        if (k.amended) backend.ExpectMessage(AmendedGridBox(k.box, 1.5, k.stored), platform::Answer::OK, true);
        SlipGridBoxChange();
        std::string shown;
        MarkResultsComputed(kSlipResults);
        DataModified = kFalse;
        SlipGridBoxLostFocus(k.box, k.typed, [&](const std::string& t) { shown = t; });
        const Single fields[] = {0,
                                 SlipInput.GridXMin,
                                 SlipInput.GridXMax,
                                 SlipInput.GridXStep,
                                 SlipInput.GridYMin,
                                 SlipInput.GridYMax,
                                 SlipInput.GridYStep};
        EXPECT_FLOAT_EQ(fields[k.box], k.stored) << k.box << " " << k.typed;
        EXPECT_EQ(shown, k.shown) << k.box << " " << k.typed;
        EXPECT_EQ(backend.Beeps(), k.amended ? 1 : 0) << k.box << " " << k.typed;
        EXPECT_TRUE(IsOutOfDate(kSlipResults));
        EXPECT_EQ(DataModified, kTrue);
        EXPECT_EQ(SuppressEvents, kFalse);
        EXPECT_EQ(BoxEdited, kFalse);
        EXPECT_TRUE(backend.Unmet().empty()) << k.box << " " << k.typed;
    }
    // A box left without an edit does nothing.
    SlipInput.GridXMin = 7;
    SlipGridBoxLostFocus(1, "3", {});
    EXPECT_EQ(SlipInput.GridXMin, 7.0f);
}

// Factor boxes: two decimals, an exact half of the decimal typed to the even
// hundredth, then 1 to 3.
TEST_F(SlipTabRules, FactorBoxes) {
    struct Case {
        const char* typed;
        bool accepted;
        double stored;
    };
    for (const Case k : {Case{"3.004", true, 3}, Case{"3.005", true, 3}, Case{"3.006", false, 0},
                         Case{"0.994", false, 0}, Case{"1.005", true, 1}, Case{"", false, 0},
                         Case{"2.5kN", true, 2.5}, Case{"1.015", true, 1.02}, Case{"2.675", true, 2.68}}) {
        backend.Clear();
        SlipInput.CohesionFactor = 2;
        if (!k.accepted) backend.ExpectMessage(kFactorLimits, platform::Answer::OK, true);
        FactorBoxChange();
        EXPECT_EQ(FactorBoxLostFocus(2, k.typed), k.accepted) << k.typed;
        if (k.accepted) {
            EXPECT_NEAR(SlipInput.CohesionFactor, k.stored, 1e-6) << k.typed;
        } else {
            EXPECT_EQ(SlipInput.CohesionFactor, 2.0f) << k.typed;
            EXPECT_EQ(backend.Messages().back().title, kFactorTitle);
            EXPECT_EQ(backend.Beeps(), 1);
        }
        EXPECT_TRUE(backend.Unmet().empty()) << k.typed;
    }
}

TEST_F(SlipTabRules, CodeFactorsAndChoices) {
    struct Case {
        int set;
        Single load, tanPhi, cohesion;
    };
    SlipInput.LoadFactor = 2.2f;
    SlipInput.TanPhiFactor = 2.3f;
    SlipInput.CohesionFactor = 2.4f;
    for (const Case k : {Case{3, 2.2f, 2.3f, 2.4f}, Case{0, 1.5f, 1, 1}, Case{1, 1.3f, 1.25f, 1.4f}, Case{2, 1, 1, 1}}) {
        CodeOptionClick(k.set);
        EXPECT_EQ(SlipInput.FactorSet, k.set);
        EXPECT_EQ(SlipInput.LoadFactor, k.load) << k.set;
        EXPECT_EQ(SlipInput.TanPhiFactor, k.tanPhi) << k.set;
        EXPECT_EQ(SlipInput.CohesionFactor, k.cohesion) << k.set;
    }
    EXPECT_EQ(DataModified, kTrue);
    // While the program fills the controls nothing happens.
    SuppressEvents = kTrue;
    CodeOptionClick(0);
    MethodOptClick(0);
    PropCheckClick(1);
    EXPECT_EQ(SlipInput.FactorSet, 2);
    EXPECT_EQ(SlipInput.Method, 1);
    EXPECT_EQ(SlipInput.ApplyPropLoads, kFalse);
    SuppressEvents = kFalse;
    // The grey state of a check box leaves its flag.
    PropCheckClick(1);
    EXPECT_EQ(SlipInput.ApplyPropLoads, kTrue);
    PropCheckClick(2);
    EXPECT_EQ(SlipInput.ApplyPropLoads, kTrue);
    TensionCheckClick(1);
    EXPECT_EQ(SlipInput.ApplyTensionCrack, kTrue);
    TensionCheckClick(0);
    EXPECT_EQ(SlipInput.ApplyTensionCrack, kFalse);
    // The view option changes neither the project nor the results.
    DataModified = kFalse;
    MarkResultsComputed(kSlipResults);
    DrawOptClick(2);
    EXPECT_EQ(SlipViewOption, 2);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_TRUE(IsCurrent(kSlipResults));
}

// Summary and rows: "N/A" for a circle without a factor, 0.00 for one of 0;
// with no valid circle the summary says so.
TEST_F(SlipTabRules, SummaryAndRows) {
    Slips.assign(3, SlipRecord{});
    SlipCount = 2;
    Slips[1] = {-1.26f, 3.06f, 12.345f, 1234.6f, kSlipNoFactor};
    Slips[2] = {2, 1, 10, 99.4f, 0};
    CriticalSlip = 0;
    const auto none = SlipSummaryTexts();
    EXPECT_EQ(none[4], kNoValidSlipCircle);
    EXPECT_EQ(none[0], "");
    const auto r1 = SlipResultRowTexts(1);
    EXPECT_EQ(r1[0], "-1.3");
    EXPECT_EQ(r1[1], "3.1");
    EXPECT_EQ(r1[2], "12.3");
    EXPECT_EQ(r1[3], "1235");
    EXPECT_EQ(r1[4], "N/A");
    EXPECT_EQ(SlipResultRowTexts(2)[4], "0.00");
    CriticalSlip = 2;
    const auto some = SlipSummaryTexts();
    EXPECT_EQ(some[0], "2.0");
    EXPECT_EQ(some[3], "99");
    EXPECT_EQ(some[4], "0.00");
}

}  // namespace
