// The tie bar and waling channel catalogues and their look-ups. The list
// texts (model/listtexts) and the numbers (tiedwall/tiecatalogues) are two
// tables kept in step; the sizes in the texts are checked against the numbers.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "tiedwall/tiecatalogues.h"

namespace {

// The size the text names: "Arcelor M56 Plain Bar" -> 56 (the thread size),
// "Arcelor 38mm W1½"" -> 38 and "Macalloy 39mm M42 17MHS" -> 39 (the bar).
int NamedSize(const std::string& text, const char* pattern) {
    std::smatch m;
    const std::regex re(pattern);
    if (!std::regex_search(text, m, re)) return -1;
    return std::stoi(m[1].str());
}

TEST(TieCatalogues, EveryBarTextNamesItsOwnBar) {
    const auto& texts = TieBarTexts();
    // The list of bars: position TieBar - 1, the custom bar first.
    ASSERT_EQ(texts.size(), 65u);
    EXPECT_EQ(texts[0], "Custom tie defined below");
    for (int row = kFirstTieBar; row <= kLastTieBar; ++row) {
        const std::string& t = texts[std::size_t(row - 1)];
        const TieBarRecord& b = TieBars[std::size_t(row)];
        SCOPED_TRACE(t);
        if (row <= 18) {
            // Plain bars: the thread is cut on the bar, 5 to 6 mm under it.
            EXPECT_EQ(NamedSize(t, "M(\\d+) Plain Bar"), b.NominalDiameter);
            EXPECT_GT(b.NominalDiameter - b.ThreadMinorDiameter, 3.5f);
            EXPECT_LT(b.NominalDiameter - b.ThreadMinorDiameter, 6.0f);
            // The upset bar of the same thread size, 17 rows on, has the same thread on a thinner bar.
            const TieBarRecord& u = TieBars[std::size_t(row + 17)];
            EXPECT_EQ(NamedSize(texts[std::size_t(row + 16)], "M(\\d+) Upset Bar"), b.NominalDiameter);
            EXPECT_EQ(u.ThreadMinorDiameter, b.ThreadMinorDiameter);
            EXPECT_LT(u.NominalDiameter, u.ThreadMinorDiameter);
            EXPECT_EQ(b.YieldStress, 355);
        } else if (row <= 35) {
            EXPECT_EQ(b.YieldStress, 355);
        } else if (row <= 56) {
            EXPECT_EQ(NamedSize(t, "Arcelor (\\d+)mm W"), b.NominalDiameter);
            EXPECT_EQ(t.back(), '"');
            EXPECT_EQ(b.YieldStress, 355);
        } else {
            EXPECT_EQ(NamedSize(t, "Macalloy (\\d+)mm M"), b.NominalDiameter);
            EXPECT_EQ(b.YieldStress, 460);
        }
    }
}

// The inch fractions are stored as UTF-8 (U+00BC, U+00BD, U+00BE), so that
// every list and page shows them as the characters they are.
TEST(TieCatalogues, InchFractionsAreUtf8) {
    const auto& t = TieBarTexts();  // position TieBar - 1
    EXPECT_EQ(t[35], "Arcelor 38mm W1\xC2\xBD\"");
    EXPECT_EQ(t[36], "Arcelor 45mm W1\xC2\xBE\"");
    EXPECT_EQ(t[37], "Arcelor 38mm W2\"");
    EXPECT_EQ(t[38], "Arcelor 45mm W2\xC2\xBC\"");
    EXPECT_EQ(t[55], "Arcelor 130mm W6\xC2\xBD\"");
    EXPECT_EQ(t[4], "Arcelor M56 Plain Bar");
    EXPECT_EQ(t[64], "Macalloy 102mm M105 17MHS");
}

TEST(TieCatalogues, EveryChannelTextNamesItsDepthAndWidth) {
    const auto& texts = WalingChannelTexts();
    ASSERT_EQ(texts.size(), std::size_t(kWalingChannelCount));
    for (int row = 1; row <= kWalingChannelCount; ++row) {
        const std::string& t = texts[std::size_t(row - 1)];
        const WalingChannelRecord& c = WalingChannels[std::size_t(row)];
        SCOPED_TRACE(t);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(t, m, std::regex("(\\d+)x(\\d+)x(\\d+)")));
        EXPECT_EQ(std::stoi(m[1].str()), c.Depth);
        EXPECT_EQ(std::stoi(m[2].str()), c.FlangeWidth);
        // Z of a channel lies between that of its web alone (t D^2 / 6) and
        // that of two flanges at the full depth (B T D): a misplaced column shows.
        const double web = c.WebThickness * c.Depth * c.Depth / 6 / 1000;
        const double flanges = c.FlangeWidth * c.FlangeThickness * c.Depth / 1000;
        EXPECT_GT(c.ElasticModulus, web);
        EXPECT_LT(c.ElasticModulus, web + flanges);
    }
    EXPECT_EQ(texts[11], "PFC 260x90x35");
    EXPECT_EQ(WalingChannels[12].ElasticModulus, 364);
    EXPECT_EQ(WalingChannels[30].ElasticModulus, 1049);
}

class LookUps : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(ResetKind::ProgramStart); }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
};

TEST_F(LookUps, CatalogueBarPutsItsValuesBackAndTheCustomBarKeepsWhatWasTyped) {
    TiedWallInputRecord& t = TiedWallInput;
    struct Case {
        Integer bar;
        Single diameter, thread, yield;
    } cases[] = {
        {18, 150, 144.4f, 355},  // M150 plain: the bar and the same thread as...
        {35, 130, 144.4f, 355},  // ...the M150 upset bar, thinner between the threads
        {65, 102, 98.5f, 460},
        {2, 36, 32.3f, 355},
    };
    for (const Case& c : cases) {
        t.TieBar = c.bar;
        t.TieYield = 460;  // typed over a catalogue bar
        t.TieDiameter = 1;
        LookUpTieBar();
        EXPECT_EQ(t.TieDiameter, c.diameter) << c.bar;
        EXPECT_EQ(t.ThreadDiameter, c.thread) << c.bar;
        EXPECT_EQ(t.TieYield, c.yield) << c.bar;
    }
    // The custom bar keeps the values last shown, copied or typed.
    t.TieBar = 1;
    LookUpTieBar();
    EXPECT_EQ(t.TieDiameter, 36);
    t.TieYield = 500;
    LookUpTieBar();
    EXPECT_EQ(t.TieYield, 500);
}

TEST_F(LookUps, WalingsOutsideTheTableStayAsTheyWere) {
    TiedWallInputRecord& t = TiedWallInput;
    t.FrontWalingSection = 1;
    t.AnchorWalingSection = 30;
    LookUpWalings();
    EXPECT_EQ(FrontWaling.Depth, 100);
    EXPECT_EQ(AnchorWaling.Depth, 400);
    t.FrontWalingSection = 0;
    t.AnchorWalingSection = 31;
    LookUpWalings();
    EXPECT_EQ(FrontWaling.Depth, 100);
    EXPECT_EQ(AnchorWaling.Depth, 400);
    t.FrontWalingSection = 12;
    LookUpWalings();
    EXPECT_EQ(FrontWaling.Depth, 260);
    EXPECT_EQ(FrontWaling.WebThickness, 8);
}

}  // namespace
