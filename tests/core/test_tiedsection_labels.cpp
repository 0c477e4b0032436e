// The texts of the tied wall's cross section on a recording surface: the
// surcharge's value stands above its half circles, and no soil name is
// crossed by a line of the drawing (strata, water, anchor, tie, planes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/viewstate.h"
#include "platform/testing/recording_canvas.h"
#include "tiedwall/tiedtab_rules.h"
#include "tiedwall/tiedviews.h"
#include "tiedwall_fixture.h"
#include "label_boxes.h"

namespace {

class TiedSectionLabels : public TiedWallFixture {
protected:
    void SetUp() override {
        TiedWallFixture::SetUp();
        WallGeometry.PileTopLevel = 0;
        Stages[1].ToeLevel = -10;
        Stages[1].PassiveGroundLevel = -4;
        Stages[1].PassiveFillLevel = kNoFill;
        Stages[1].PassiveWaterLevel = -20;
        DesignInput.PileDiameter = 600;
        DesignInput.PileSpacing = 750;
        TieDrawOption = 0;
        ShowSlipCircle = kFalse;
    }
    void TearDown() override {
        TieDrawOption = 0;
        TiedWallFixture::TearDown();
    }
    static std::vector<Box> Texts(const RecordingCanvas& c) {
        std::vector<Box> out;
        for (const auto& t : c.Texts()) {
            std::string shown = t.text;
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            if (shown.empty()) continue;
            out.push_back({t.x1, t.y1, t.x1 + RecordingCanvas::CharWidth * static_cast<double>(shown.size()),
                           t.y1 + RecordingCanvas::CharHeight, shown});
        }
        return out;
    }
};

TEST_F(TiedSectionLabels, NamesAndSurchargeClearOfTheLines) {
    struct Case {
        const char* what;
        Single water;
        std::vector<std::pair<Single, const char*>> strata;  // below the first, from level 0
    };
    const Case cases[] = {
        {"a stratum boundary through the anchor, water just under the first name", -0.3f,
         {{-1, "Firm clay"}, {-6, "Dense gravel"}}},
        {"strata 0.5 m thick", -20, {{-0.5f, "Silt"}, {-1, "Sand"}, {-1.5f, "Clay"}, {-2, "Gravel"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Soils[1].Description = "Made ground";
        for (const auto& [top, name] : c.strata) {
            AddSoil(top, 19, 32);
            Soils[ProjectHeader.SoilCount].Description = name;
        }
        SyncFactored();
        Stages[1].ActiveWaterLevel = c.water;
        MarkResultsOutOfDate(kTiedResults);
        RecordingCanvas canvas(12000, 6000);
        PrepareTiedWallView();
        DrawTiedWallView(canvas);
        const std::vector<Box> texts = Texts(canvas);
        for (const Box& t : texts) {
            if (t.text.rfind("Cross section", 0) == 0) continue;  // the title, under the drawing
            for (const auto& l : canvas.Lines())
                EXPECT_FALSE(Crosses(l.x1, l.y1, l.x2, l.y2, t))
                    << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ") through \"" << t.text
                    << "\" at (" << t.x1 << ", " << t.y1 << ")";
            // The surcharge's half circles stand on the ground with their
            // tops 80 above it: no text in that band over them.
            for (const auto& a : canvas.Arcs()) {
                if (a.r == 80 && t.x2 > a.cx - a.r && t.x1 < a.cx + a.r) {
                    EXPECT_FALSE(t.y1 < a.cy && t.y2 > a.cy - a.r) << "\"" << t.text << "\" on the half circle at " << a.cx;
                }
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t k = i + 1; k < texts.size(); ++k) {
                const Box& a = texts[i];
                const Box& b = texts[k];
                EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
                    << "\"" << a.text << "\" and \"" << b.text << "\"";
            }
        // The surcharge's value is always printed.
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const Box& t) { return t.text == "10.0kN/m2"; }));
        // Every stratum is named: in its place, or on a row of the key that
        // the page prints, its tag in its stratum or beside the drawing.
        const TiedSectionKey& key = LastTiedSectionKey();
        for (const auto& [top, name] : c.strata) {
            const std::string n = name;
            const bool inPlace = std::any_of(texts.begin(), texts.end(), [&](const Box& t) { return t.text == n; });
            const auto keyed = std::find_if(key.labels.begin(), key.labels.end(), [&](const KeyedLabel& l) {
                return l.name.rfind(n, 0) == 0 && l.name.find_first_not_of(' ', n.size()) == std::string::npos;
            });
            EXPECT_TRUE(inPlace != (keyed != key.labels.end())) << n << ": named in place and keyed, or neither";
            if (keyed != key.labels.end() && keyed->tagInPlace) {
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const Box& t) { return t.text == keyed->tag; }))
                    << n << ": its tag is not in the drawing";
            }
        }
    }
}

// The caption at the foot ("Cross section shown during construction stage
// 1", 47 characters: x 100 to 100 + 47 x 90 = 4330, y H - 300 to H - 105)
// and a wall whose height sets the scale. On a picture 6000 x 10205 twips
// (a page's 180 mm high) a wall 30 m high with its anchor 1 m behind it
// fits at (10205 - 200 - 500) / 30 = 316.8 twips a metre (across, 5800 /
// 1.3 = 4461.5), so it would reach 200 from the foot at x about 100 +
// (5800 - 317) / 2 + 317 - 95 = 3063, inside the caption's width: the
// drawing ends above the caption instead, and no line crosses it. An
// anchor 20 m away draws the wall clear of it, at the scale it always had.
TEST_F(TiedSectionLabels, TheWallKeepsClearOfTheCaption) {
    const struct {
        Single distance;
        bool shorter;  // the drawing ends above the caption
    } cases[] = {{1, true}, {20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        SetUp();
        Stages[1].ToeLevel = -30;
        TiedWallInput.AnchorDistance = c.distance;
        MarkResultsOutOfDate(kTiedResults);
        const double W = 6000, H = 10205;
        RecordingCanvas canvas(W, H);
        PrepareTiedWallView();
        DrawTiedWallView(canvas);
        const std::vector<Box> texts = Texts(canvas);
        const auto caption = std::find_if(texts.begin(), texts.end(), [](const Box& t) { return t.text.rfind("Cross section", 0) == 0; });
        ASSERT_NE(caption, texts.end());
        EXPECT_DOUBLE_EQ(caption->y1, H - 300);
        EXPECT_DOUBLE_EQ(caption->x2, 4330);
        for (const auto& l : canvas.Lines())
            EXPECT_FALSE(Crosses(l.x1, l.y1, l.x2, l.y2, *caption))
                << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ") through the caption";
        // The height scale: the height the drawing keeps over 30 m, from
        // 500 down to 200 from the foot, or to 60 above the caption.
        EXPECT_NEAR(SectionScale, ((c.shorter ? H - 360 : H - 200) - 500) / 30, 1e-2);
    }
}

// A beam on raking bearing piles 20 m behind a 10 m wall, on the same
// picture: the wall sets no limit (across, 5800 / 26 = 223.1 twips a metre
// against (10205 - 700) / 10 down), the beam's centre stands at 100 +
// (5800 - 20 x 223.1) / 2 = 769.2 and its tie at 500 + (9505 - 2231) / 2 +
// 1.5 x 223.1 = 4472. Its piles fall 3 down to 1 across through the tie's
// level at the beam's centre; at the caption's top (H - 300) the one falling
// towards the wall stands at 769 + (9905 - 4472) / 3 = 2580, inside the
// caption's width (100 to 4330). Both piles stop 60 over the caption, at
// H - 360, still at their rake. At 1 in 1 the piles pass the caption on
// either side (769 + 5433 = 6202 and 769 - 5433) and run to the foot of the
// picture.
TEST_F(TiedSectionLabels, RakingPilesStopAboveTheCaption) {
    const struct {
        Single rake;
        double foot;  // where the piles end
    } cases[] = {{3, 10205 - 360}, {1, 10205}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rake);
        SetUp();
        TiedWallInput.AnchorType = 2;
        TiedWallInput.BeamWidth = 1;
        TiedWallInput.BeamHeight = 1;
        TiedWallInput.BearingPileRake = c.rake;
        MarkResultsOutOfDate(kTiedResults);
        const double W = 6000, H = 10205;
        RecordingCanvas canvas(W, H);
        PrepareTiedWallView();
        DrawTiedWallView(canvas);
        const std::vector<Box> texts = Texts(canvas);
        const auto caption = std::find_if(texts.begin(), texts.end(), [](const Box& t) { return t.text.rfind("Cross section", 0) == 0; });
        ASSERT_NE(caption, texts.end());
        for (const auto& l : canvas.Lines())
            EXPECT_FALSE(Crosses(l.x1, l.y1, l.x2, l.y2, *caption))
                << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ") through the caption";
        // The two piles (the thick lines), one on either side of the beam.
        std::vector<double> feet;
        for (const auto& l : canvas.Lines()) {
            if (l.pen.Width != 2) continue;
            EXPECT_NEAR(std::max(l.y1, l.y2), c.foot, 1e-6);
            EXPECT_NEAR(std::fabs((l.y2 - l.y1) / (l.x2 - l.x1)), c.rake, 1e-6);
            feet.push_back(l.y2 > l.y1 ? l.x2 : l.x1);
        }
        ASSERT_EQ(feet.size(), 2u);
        EXPECT_LT(std::min(feet[0], feet[1]), 769.2);
        EXPECT_GT(std::max(feet[0], feet[1]), 769.2);
    }
}

}  // namespace
