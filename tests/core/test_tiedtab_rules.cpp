// The Tied Wall tab's rules: the boxes' limits, rounding and messages, what
// each choice stores and marks, which boxes are open, and the check grid.
#include "tiedwall/tiedtab_rules.h"
#include "tiedwall_fixture.h"

namespace {

class TiedTab : public TiedWallFixture {
protected:
    int refreshes = 0;
    void SetUp() override {
        TiedWallFixture::SetUp();
        Ui() = UiHooks{};
        Ui().RefreshCurrentTab = [this] { ++refreshes; };
        SuppressEvents = kFalse;
        BoxEdited = kFalse;
        DataModified = kFalse;
    }
    void TearDown() override {
        Ui() = UiHooks{};
        SuppressEvents = kFalse;
        BoxEdited = kFalse;
        TiedWallFixture::TearDown();
    }
    // Types `text` into box `box` and leaves it; returns the text put back.
    std::string Enter(int box, const std::string& text) {
        InputTieBoxChange();
        std::string shown;
        InputTieBoxLostFocus(box, text, [&](const std::string& t) { shown = t; });
        return shown;
    }
};

// The amended message: the box, its limits and its new value, as the box
// shows them.
std::string AmendedTie(const std::string& box, const std::string& limits, const std::string& value) {
    return "Data outside valid limits and has been amended\r" + box + ": " + limits + "\rThe value is now " + value;
}

TEST_F(TiedTab, BoxesKeepTheirLimitsAndDecimals) {
    struct Case {
        int box;
        const char* text;
        double stored;
        int messages;
        const char* shown;
        const char* message;  // the amended message's box and limits
    } cases[] = {
        {4, "1", 2, 1, "2.0", "Dim. wall to anchor: from 2.0 to 100.0"},  // below the 2 m least distance
        {4, "150", 100, 1, "100.0", "Dim. wall to anchor: from 2.0 to 100.0"},
        {1, "1.125", 1.12, 0, "1.12", ""},      // half to the even hundredth
        {1, "1.135", 1.14, 0, "1.14", ""},
        {1, "1.015", 1.02, 0, "1.02", ""},      // 101.5 hundredths as typed: the even 102
        {13, "-2000", -1000, 1, "-1000.00", "Tie level at anchor: from -1000.00 to 10000.00"},
        {5, "300.5", 300, 0, "300", ""},
        {24, "9.995", 9.99, 1, "9.99", "Required factor on anchor soil resistance: from 1.00 to 9.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box << " " << c.text);
        backend.Clear();
        for (int i = 0; i < c.messages; ++i)
            backend.ExpectMessage("Data outside valid limits and has been amended\r" + std::string(c.message) +
                                      "\rThe value is now " + c.shown,
                                  platform::Answer::OK, true);
        DataModified = kFalse;
        MarkResultsComputed(kTiedResults);
        refreshes = 0;
        const std::string shown = Enter(c.box, c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_NEAR(std::stod(TieBoxText(c.box, true)), c.stored, 1e-9);
        EXPECT_EQ(backend.Beeps(), c.messages);
        EXPECT_TRUE(backend.Unmet().empty());
        EXPECT_EQ(DataModified, kTrue);
        EXPECT_TRUE(IsOutOfDate(kTiedResults));
        EXPECT_EQ(BoxEdited, kFalse);
        EXPECT_EQ(refreshes, 1);
    }
    // The ties per anchor are a whole number.
    Enter(14, "3.6");
    EXPECT_EQ(TiedWallInput.TiesPerBlock, 4);
}

// Box 15 with ties at 0.3 m and one tie an anchor: its upper limit 0.2 lies
// below its lower limit 1. An entry of 0.5 is raised to 1, then brought
// down to 0.2, with the message twice.
TEST_F(TiedTab, CrossedLimitsAmendTwice) {
    TiedWallInput.TieSpacing = 0.3f;
    TiedWallInput.TiesPerBlock = 1;
    backend.ExpectMessage(AmendedTie("Plan length of anchor", "from 1.00 to 0.20", "1.00"), platform::Answer::OK, true);
    backend.ExpectMessage(AmendedTie("Plan length of anchor", "from 1.00 to 0.20", "0.20"), platform::Answer::OK, true);
    Enter(15, "0.5");
    EXPECT_FLOAT_EQ(TiedWallInput.BlockLength, 0.2f);
}

TEST_F(TiedTab, UneditedBoxesAndTheLengthBoxDoNothing) {
    InputTieBoxLostFocus(4, "50");
    EXPECT_EQ(TiedWallInput.AnchorDistance, 20);
    EXPECT_EQ(refreshes, 0);
    Enter(0, "50");
    EXPECT_EQ(DataModified, kFalse);
    // While the program fills the boxes their changes do not count as edits.
    BoxEdited = kFalse;
    SuppressEvents = kTrue;
    InputTieBoxChange();
    EXPECT_EQ(BoxEdited, kFalse);
}

// A catalogue bar's yield typed over is put back by the next design.
TEST_F(TiedTab, CatalogueYieldComesBack) {
    Enter(9, "460");
    EXPECT_EQ(TiedWallInput.TieYield, 460);
    DesignTiedWall();
    EXPECT_EQ(TiedWallInput.TieYield, 355);
    EXPECT_EQ(TieBoxText(9), "355");
}

TEST_F(TiedTab, ChoicesStoreAndMark) {
    struct Case {
        const char* name;
        std::function<void()> click;
        std::function<bool()> stored;
    } cases[] = {
        {"discrete", [] { AnchorContOptionClick(1); }, [] { return TiedWallInput.ContinuousAnchor == 0; }},
        {"sheet piles", [] { AnchorTabsClick(1); }, [] { return TiedWallInput.AnchorType == 1; }},
        {"front waling", [] { FrontWalingListClick(0); },
         [] { return TiedWallInput.FrontWalingSection == 1 && FrontWaling.Depth == 100; }},
        {"anchor waling", [] { AnchorWalingListClick(29); },
         [] { return TiedWallInput.AnchorWalingSection == 30 && AnchorWaling.Depth == 400; }},
        {"inclined ties", [] { HorizTiesCheckClick(false); }, [] { return TiedWallInput.HorizontalTies == 0; }},
        {"by module", [] { TieSpcOptionClick(1); }, [] { return TiedWallInput.SpaceByModule == kTrue; }},
        {"modules", [] { TieSpcListClick(3); }, [] { return TiedWallInput.ModulesPerTie == 4; }},
        {"custom bar", [] { TieListClick(0); }, [] { return TiedWallInput.TieBar == 1; }},
        {"anchor piles", [] { TiedSSPListClick(4); }, [] { return TiedWallInput.AnchorPileSection == 5; }},
        {"main wall factors", [] { TiedFactorOptClick(0); }, [] { return TiedWallInput.SoilFactorsOnly == 0; }},
        {"friction", [] { TiedFrictionCheckClick(true); }, [] { return TiedWallInput.AnchorFriction == kTrue; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SuppressEvents = kTrue;
        TiedWallInputRecord before = TiedWallInput;
        c.click();
        EXPECT_FALSE(c.stored());
        TiedWallInput = before;
        SuppressEvents = kFalse;
        DataModified = kFalse;
        MarkResultsComputed(kTiedResults);
        refreshes = 0;
        c.click();
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(DataModified, kTrue);
        EXPECT_TRUE(IsOutOfDate(kTiedResults));
        EXPECT_EQ(refreshes, 1);
    }
    // The drawing choices change no data and refresh nothing.
    DataModified = kFalse;
    refreshes = 0;
    TieDrawOptClick(1);
    ShowSlipCheckClick(true);
    EXPECT_EQ(TieDrawOption, 1);
    EXPECT_EQ(ShowSlipCircle, kTrue);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(refreshes, 0);
    TieDrawOption = 0;
    ShowSlipCircle = kFalse;
}

TEST_F(TiedTab, BoxesOpenToEntry) {
    TiedWallInputRecord& t = TiedWallInput;
    t.TieBar = 5;
    t.SpaceByModule = kTrue;
    t.HorizontalTies = kTrue;
    t.ContinuousAnchor = kTrue;
    t.SoilFactorsOnly = 0;
    for (int b : {7, 8, 12, 13, 14, 15, 24}) EXPECT_FALSE(TieBoxEnabled(b)) << b;
    for (int b : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 16, 23}) EXPECT_TRUE(TieBoxEnabled(b)) << b;
    t.TieBar = 1;
    t.SpaceByModule = 0;
    t.HorizontalTies = 0;
    t.ContinuousAnchor = 0;
    t.SoilFactorsOnly = 1;
    for (int b : {7, 8, 12, 13, 14, 15, 24}) EXPECT_TRUE(TieBoxEnabled(b)) << b;
    // Under the main wall's factors box 24 shows the wall's factor of safety.
    t.SoilFactorsOnly = 0;
    EXPECT_EQ(TieBoxText(24), "1.50");
    t.SoilFactorsOnly = 1;
    EXPECT_EQ(TieBoxText(24), "2.00");
    t.TieLoadFactor = 1.15f;
    EXPECT_EQ(TieBoxText(1), "1.15");
    EXPECT_EQ(TieBoxText(1, true), "1.15");
}

// Row colours by the margin of required over provided: 10 % or more to
// spare green, less yellow, short red. A load with no capacity, and a factor
// with no tie load, are uncoloured with the provided cell empty or "N/A".
TEST_F(TiedTab, GridRowsAndColours) {
    TiedWallInput.AnchorType = 2;  // rows 1, 2, 5, 6
    DesignTiedWall();
    auto rows = TiedCheckGridRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Description, "Compression in front anchor piles");
    EXPECT_EQ(rows[0].Provided, "");
    EXPECT_FALSE(rows[0].Coloured);
    EXPECT_TRUE(rows[2].Coloured);
    EXPECT_EQ(rows[2].Colour, (Rgb{0, 255, 0}));  // 115 kN against 523.6 kN
    EXPECT_EQ(rows[2].Required, "115");
    EXPECT_EQ(rows[2].Units, "kN");

    struct Case {
        Single required, provided;
        Rgb colour;
    } cases[] = {
        {100, 111.2f, {0, 255, 0}},  // 10.07 % to spare
        {90, 100, {0, 255, 0}},      // 10 % exactly
        {100, 105, {255, 255, 0}},
        {100, 100, {255, 255, 0}},
        {100, 99.5f, {255, 0, 0}},
    };
    TiedWallInput.AnchorType = 0;
    DesignTiedWall();
    for (const Case& c : cases) {
        TiedChecks[1].Required = c.required;
        TiedChecks[1].Provided = c.provided;
        TiedChecks[1].Outcome = c.required <= c.provided ? kTiedPass : kTiedFail;
        EXPECT_EQ(TiedCheckGridRows()[1].Colour, c.colour) << c.provided;
    }
    // No tie load: the soil factor shows N/A, uncoloured.
    Props[1].BasicLoad = 0;
    StageResults[1].PropForces[1] = 0;
    MarkResultsOutOfDate(kTiedResults);
    DesignTiedWall();
    rows = TiedCheckGridRows();
    EXPECT_EQ(rows[0].Provided, "N/A");
    EXPECT_FALSE(rows[0].Coloured);
}

}  // namespace

namespace {

// Anchor sheet piles are whole piles: a plan length under one pile pair (Z)
// or one pile (U) is raised to it with the message, and neither the box's
// upper limit nor the tab's spacing rule cuts the anchor below it, so the
// design has nothing to put back and says nothing.
TEST_F(TiedTab, AnchorOfSheetPilesIsAtLeastOnePair) {
    UseSheetPile("Z", 700);
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorType = 1;
    t.ContinuousAnchor = kFalse;
    t.TieSpacing = 0.3f;
    t.TiesPerBlock = 1;
    backend.ExpectMessage(AmendedTie("Plan length of anchor", "from 1.40 to 1.40", "1.40"), platform::Answer::OK, true);
    Enter(15, "0.5");
    EXPECT_FLOAT_EQ(t.BlockLength, 1.4f);
    DeriveTiedWallInputs();
    EXPECT_FLOAT_EQ(t.BlockLength, 1.4f);
    DesignTiedWall();  // no plan length message
    EXPECT_FLOAT_EQ(AnchorPlanLength, 1.4f);
    EXPECT_EQ(AnchorPileCount, 2);
    EXPECT_EQ(backend.Messages().size(), 1u);
}

}  // namespace
