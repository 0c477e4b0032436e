// The cross section and plan of the tied wall, drawn on a recording surface
// and checked where the setting-out puts things, worked by hand.
#include <cmath>

#include "mainwindow/drawing.h"
#include "model/viewstate.h"
#include "platform/testing/recording_canvas.h"
#include "slipcircle/slipcircle.h"
#include "tiedwall/tiedtab_rules.h"
#include "tiedwall/tiedviews.h"
#include "tiedwall_fixture.h"

namespace {

using Kind = RecordedPrimitive::Kind;

class TiedViews : public TiedWallFixture {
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
    // Horizontal lines at y (within 0.5 twip) reaching from x1 to x2.
    static int HorizontalLines(const RecordingCanvas& c, double y, double x1, double x2) {
        int n = 0;
        for (const auto& l : c.Lines())
            if (std::fabs(l.y1 - y) < 0.5 && std::fabs(l.y2 - y) < 0.5 &&
                std::fabs(std::min(l.x1, l.x2) - std::min(x1, x2)) < 0.5 &&
                std::fabs(std::max(l.x1, l.x2) - std::max(x1, x2)) < 0.5)
                ++n;
        return n;
    }
};

// A 9000 x 6000 picture, continuous block anchor, ties at 2 m, anchor 20 m
// from the wall: plan module M = 4 m; vertical scale 5800 / 6 = 966.67,
// across 8800 / 26 = 338.4615 twips/m, the smaller taken. Anchor line
// xA = 100 + (8800 - 20 x 338.4615) / 2 = 1115.38, wall line xW = 7884.62,
// centre yC = 3000, visible length H = 5800 / 338.4615 = 17.136 m.
// Ties: Int(17.136 / 2) + 2 = 10, made odd 11, at 3000 + j x 676.92 (j = -5..5).
// The main tie runs from the block's face xA + 0.3 x s = 1216.92 to the
// bored piles' face xW - 0.3 x s = 7783.08, 56 mm (18.95 twips) wide.
// Bored piles at 750 mm: Int(17.136 / 0.75) + 2 = 24, made odd 25 (one on
// the centre), radius 0.3 x s = 101.54.
TEST_F(TiedViews, PlanOfAContinuousBlockAnchor) {
    TieDrawOption = 1;
    RecordingCanvas c(9000, 6000);
    PrepareTiedWallView();  // the tab brings the design up to date
    DrawTiedWallView(c);
    const double s = 8800.0 / 26;
    EXPECT_NEAR(SectionScaleX, s, 1e-3);
    EXPECT_NEAR(SectionScale, 5800.0 / 6, 1e-2);
    EXPECT_EQ(DrawingLeft, 100);
    EXPECT_EQ(DrawingRight, 8900);
    const double xs = 1115.3846 + 0.3 * s, xe = 7884.6154 - 0.3 * s, t = 56 * s / 1000;
    for (int j = -5; j <= 5; ++j) {
        const double y = 3000 + j * 2 * s;
        EXPECT_EQ(HorizontalLines(c, y - t / 2, xs, xe), 1) << j;
        EXPECT_EQ(HorizontalLines(c, y + t / 2, xs, xe), 1) << j;
    }
    EXPECT_EQ(HorizontalLines(c, 3000 + 6 * 2 * s - t / 2, xs, xe), 0);
    int piles = 0, onCentre = 0;
    for (const auto& p : c.OfKind(Kind::Circle))
        if (std::fabs(p.r - 0.3 * s) < 1e-2) {
            ++piles;
            if (std::fabs(p.cy - 3000) < 1e-2 && std::fabs(p.cx - 7884.6154) < 1e-2) ++onCentre;
        }
    EXPECT_EQ(piles, 25);
    EXPECT_EQ(onCentre, 1);

    // The plan draws lines, circles and arcs only, all black.
    EXPECT_TRUE(c.Texts().empty());
    for (const auto& p : c.Primitives())
        if (p.kind != Kind::Cls) { EXPECT_EQ(p.pen.Colour, kBlack); }
}

// Discrete blocks, 4 ties at 2 m: M = 8 m, the vertical scale 5800 / 12 =
// 483.3 still the larger; blocks k = -2..2 (Int(17.136 / 8) = 2) of 7 m;
// ties for Int(17.136 / 8) + 2 = 4, made odd 5, blocks. The ties of a block
// leave the anchor line at the plan's own pitch Int(100 x 7 / 3.5) / 100 =
// 2.00 m and reach the wall 2 m apart: parallel here. A bored pile wall with
// an even number of ties a block has an even number of piles: 24.
TEST_F(TiedViews, PlanOfDiscreteBlocks) {
    TieDrawOption = 1;
    TiedWallInput.ContinuousAnchor = kFalse;
    TiedWallInput.TiesPerBlock = 4;
    TiedWallInput.BlockLength = 7;
    RecordingCanvas c(9000, 6000);
    PrepareTiedWallView();  // the tab brings the design up to date
    DrawTiedWallView(c);
    const double s = 8800.0 / 26;
    const double xl = 1115.3846 - 0.3 * s, xr = 1115.3846 + 0.3 * s;
    int blocks = 0;
    for (int k = -3; k <= 3; ++k) {
        const double top = 3000 + k * 8 * s - 3.5 * s;
        if (HorizontalLines(c, top, xl, xr) == 1) ++blocks;
    }
    EXPECT_EQ(blocks, 5);
    // Main tie edges: two lines per tie, 4 ties in each of 5 blocks.
    const double xe = 7884.6154 - 0.3 * s, t = 56 * s / 1000;
    int edges = 0;
    for (const auto& l : c.Lines())
        if (std::fabs(l.x1 - xr) < 1e-3 && std::fabs(l.x2 - xe) < 1e-3) ++edges;
    EXPECT_EQ(edges, 40);
    // The top tie of the centre block, 3 m above its centre at both ends.
    EXPECT_EQ(HorizontalLines(c, 3000 - 3 * s - t / 2, xr, xe), 1);
    int piles = 0;
    for (const auto& p : c.OfKind(Kind::Circle))
        if (std::fabs(p.r - 0.3 * s) < 1e-2) ++piles;
    EXPECT_EQ(piles, 24);
}

// Sheet pile main wall of 600 mm piles over H = 17.136 m: Int(28.56) + 4 =
// 32 piles, so 33 U piles (n + 1 = 34 interlock circles) or 36 Z piles (37
// half-circle interlocks); with a front waling 20 mm off the pans.
TEST_F(TiedViews, PlanOfASheetPileWall) {
    TieDrawOption = 1;
    DesignInput.WallType = 0;
    for (auto [shape, interlocks] : {std::pair{"U", 34}, std::pair{"Z", 37}}) {
        const int k = UseSheetPile(shape, 600);
        SheetPiles[std::size_t(k)].FlatOfPan = 200;
        DesignInput.SheetPileIndex = static_cast<Integer>(k);
        DesignInput.SheetPileName = "Test pile";
        RecordingCanvas c(9000, 6000);
        PrepareTiedWallView();  // the tab brings the design up to date
        DrawTiedWallView(c);
        const double s = 8800.0 / 26;
        int count = 0;
        for (const auto& p : c.Primitives())
            if ((p.kind == Kind::Circle || p.kind == Kind::Arc) && std::fabs(p.r - 0.040 * s * (shape[0] == 'U' ? 0.5 : 1)) < 1e-3)
                ++count;
        EXPECT_EQ(count, interlocks) << shape;
        // The waling's face: the pans' back face (xW - 0.2 m) less 20 mm.
        const double xf = 7884.6154 - 0.2 * s - 0.02 * s;
        int waling = 0;
        for (const auto& l : c.Lines())
            if (std::fabs(l.x1 - xf) < 1e-3 && std::fabs(l.x2 - xf) < 1e-3 && l.y1 == 0 && l.y2 == 6000) ++waling;
        EXPECT_EQ(waling, 1) << shape;
    }
}

// The cross section of the design stage: wall 0 to -10, anchor 20 m away,
// on a 12000 x 6000 picture. Vertical scale 5300 / 10 = 530, across
// 11800 / 26 = 453.85: s = 453.85. xA = 100 + (11800 - 9076.92) / 2 =
// 1461.54, xW = 10538.46; yT = 500 + (5300 - 4538.46) / 2 = 880.77.
// The 2 m block centred on the tie at -1.5 spans y(-0.5) to y(-2.5).
TEST_F(TiedViews, CrossSectionSettingOut) {
    RecordingCanvas c(12000, 6000);
    PrepareTiedWallView();  // the tab brings the design up to date
    DrawTiedWallView(c);
    const double s = 11800.0 / 26, xA = 1461.5385, xW = 10538.4615, yT = 880.7692;
    EXPECT_NEAR(SectionScale, 530, 1e-3);
    EXPECT_NEAR(SectionScaleX, s, 1e-3);
    auto y = [&](double level) { return yT + s * (0 - level); };
    // The wall: 600 mm bored piles.
    EXPECT_EQ(HorizontalLines(c, y(0), xW - 0.3 * s, xW + 0.3 * s), 1);
    EXPECT_EQ(HorizontalLines(c, y(-10), xW - 0.3 * s, xW + 0.3 * s), 1);
    // The block, 0.6 m wide.
    EXPECT_EQ(HorizontalLines(c, y(-0.5), xA - 0.3 * s, xA + 0.3 * s), 1);
    EXPECT_EQ(HorizontalLines(c, y(-2.5), xA - 0.3 * s, xA + 0.3 * s), 1);
    // The horizontal tie, 56 mm thick, from the block's face to the wall's back.
    EXPECT_EQ(HorizontalLines(c, y(-1.5) - 0.028 * s, xA + 0.3 * s, xW - 0.3 * s), 1);
    EXPECT_EQ(HorizontalLines(c, y(-1.5) + 0.028 * s, xA + 0.3 * s, xW - 0.3 * s), 1);
    // The surcharge of 10 kN/m2: its label and half circles of radius 80
    // from the block's back face leftwards every 160 to the drawing's edge;
    // the label's foot (195 twips high) 40 twips over the circles' tops.
    const RecordedPrimitive* label = c.FindText("10.0kN/m2");
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->y1, y(0) - 80 - 40 - 195, 1e-2);
    int arcs = 0;
    for (const auto& a : c.Arcs())
        if (a.r == 80) ++arcs;
    const double first = std::round(xA - 0.3 * s - 80);
    EXPECT_EQ(arcs, static_cast<int>(std::floor((first - 100) / 160)) + 1);
    EXPECT_EQ(c.TextStrings().back(), "Cross section shown during construction stage 1");
    EXPECT_EQ(DiagramTitle, "Cross section shown during construction stage 1");
    EXPECT_NEAR(ActiveGroundY, y(0), 1e-3);
    EXPECT_NEAR(PassiveGroundY, y(-4), 1e-3);
}

// The surcharge is labelled as the anchor is worked with it: with the wall
// analysis's partial factors applied to the anchor (mode 0) it is 10 kN/m2
// times the factor on soil loads, which is also the vertical stress at the
// anchor's top (dry ground: the surcharge alone); with the soil resistance
// factored alone (mode 1) it stands as typed.
TEST_F(TiedViews, SurchargeIsLabelledAsTheAnchorTakesIt) {
    struct Case {
        Integer mode;
        Single factor;
        const char* label;
        double top;
    } cases[] = {
        {1, 1.3f, "10.0kN/m2", 10},
        {0, 1.3f, "13.0kN/m2", 13},
        {0, 1.1f, "11.0kN/m2", 11},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TiedWallInput.SoilFactorsOnly = k.mode;
        AnalysisOptions.FactorSoilLoads = k.factor;
        MarkResultsOutOfDate(kTiedResults);
        RecordingCanvas c(12000, 6000);
        PrepareTiedWallView();
        DrawTiedWallView(c);
        EXPECT_NE(c.FindText(k.label), nullptr);
        if (k.mode == 0) { EXPECT_EQ(c.FindText("10.0kN/m2"), nullptr); }
        EXPECT_NEAR(AnchorPressures[1].ActiveVerticalStress, k.top, 1e-4);
    }
}

// A water table within the anchor's height is broken across it; one under
// a water profile is not drawn; a stratum is labelled with its description.
TEST_F(TiedViews, WaterAndStrataAcrossTheAnchor) {
    const Rgb blue{0, 0, 255};
    Stages[1].ActiveWaterLevel = -2.5f;  // the block's bottom, limits included
    RecordingCanvas c(12000, 6000);
    PrepareTiedWallView();  // the tab brings the design up to date
    DrawTiedWallView(c);
    EXPECT_EQ(c.LinesIn(blue).size(), 3u);  // two pieces behind, one in front
    AddSoil(-2, 19, 32);
    Soils[2].Description = "Gravel";
    SyncFactored();
    Stages[1].WaterProfile = 3;
    MarkResultsOutOfDate(kTiedResults);
    PrepareTiedWallView();  // the tab brings the design up to date
    DrawTiedWallView(c);
    EXPECT_TRUE(c.LinesIn(blue).empty());
    ASSERT_NE(c.FindText("Gravel"), nullptr);  // the name without the blanks that pad it
    // The stratum line behind the wall, broken across the block (-2 lies in it).
    EXPECT_EQ(c.LinesIn({0, 100, 0}).size(), 3u);
}

TEST_F(TiedViews, ShortWallSaysSoAndDrawsNothingElse) {
    Stages[1].ToeLevel = -0.5f;
    DesignTiedWall();
    AnchorTopLevel = 123;
    RecordingCanvas c(12000, 6000);
    PrepareTiedWallView();  // the tab brings the design up to date
    DrawTiedWallView(c);
    ASSERT_EQ(c.Texts().size(), 1u);
    EXPECT_EQ(c.Texts()[0].text, "Pile less than 1m long");
    EXPECT_EQ(c.Texts()[0].x1, 1000);
    EXPECT_TRUE(c.Lines().empty());
    EXPECT_EQ(AnchorTopLevel, 123);
}

// Anchor sheet piles: the tie's end beyond the piles and the anchor waling,
// twin channels standing 10 mm clear of the tie; the front waling at the wall.
TEST_F(TiedViews, WalingsAndTheTieEnd) {
    UseSheetPile("U", 600);
    TiedWallInput.AnchorType = 1;
    RecordingCanvas c(12000, 6000);
    PrepareTiedWallView();  // the tab brings the design up to date
    DrawTiedWallView(c);
    const double s = 11800.0 / 26, yT = 880.7692;
    const double yTie = yT + 1.5 * s, k = 0.028 * s;
    // Each channel of a PFC 260x90x35 has its web 10 mm off the tie's edge.
    int webs = 0;
    for (const auto& l : c.Lines())
        if (std::fabs(l.y1 - l.y2) < 1e-6 &&
            (std::fabs(l.y1 - (yTie - k - 0.01 * s)) < 1e-3 || std::fabs(l.y1 - (yTie + k + 0.01 * s)) < 1e-3) &&
            std::fabs(std::fabs(l.x2 - l.x1) - 0.26 * s) < 1e-3)
            ++webs;
    EXPECT_EQ(webs, 4);  // two walings, two channels each
}

}  // namespace

namespace {

// The critical slip circle, when asked for: its centre X from the wall's
// centreline and its level on the section's scale, from its active end
// round to its passive end, in the construction lines' colour.
TEST_F(TiedViews, CriticalSlipCircleWhenAsked) {
    Slips.assign(3, SlipRecord{});
    Slips[2].CentreX = -3;
    Slips[2].CentreY = 2;
    Slips[2].Radius = 12.5f;
    Slips[2].ActiveEndAngle = 3.5f;
    Slips[2].PassiveEndAngle = -0.5f;
    SlipCount = 2;
    CriticalSlip = 2;
    SlipSearch.ok = true;  // the search these circles stand for found circle 2
    MarkResultsComputed(kSlipResults);
    RecordingCanvas c(12000, 6000);
    PrepareTiedWallView();  // the tab brings the design up to date
    DrawTiedWallView(c);
    for (const auto& a : c.Arcs()) EXPECT_EQ(a.r, 80);  // the surcharge only
    ShowSlipCircle = kTrue;
    PrepareTiedWallView();  // the tab brings the design up to date
    DrawTiedWallView(c);
    const double s = 11800.0 / 26, xW = 10538.4615, yT = 880.7692;
    int circles = 0;
    for (const auto& a : c.Arcs())
        if (a.r != 80) {
            ++circles;
            EXPECT_NEAR(a.cx, xW - 3 * s, 1e-2);
            EXPECT_NEAR(a.cy, yT - 2 * s, 1e-2);
            EXPECT_NEAR(a.r, 12.5 * s, 1e-2);
            EXPECT_FLOAT_EQ(a.a1, 3.5f);
            EXPECT_FLOAT_EQ(a.a2, -0.5f);
            EXPECT_EQ(a.pen.Colour, (Rgb{255, 192, 192}));
        }
    EXPECT_EQ(circles, 1);
    // No critical circle, nothing drawn.
    CriticalSlip = 0;
    PrepareTiedWallView();  // the tab brings the design up to date
    DrawTiedWallView(c);
    for (const auto& a : c.Arcs()) EXPECT_EQ(a.r, 80);
    ShowSlipCircle = kFalse;
    SlipSearch.ok = false;
    Slips.assign(1, SlipRecord{});
    SlipCount = 0;
}

// The view draws from the results as they stand and computes nothing: a
// critical circle searched before a grid edit, or a design made before a tie
// edit, is not drawn as the project's; the tab's preparation brings both up
// to date.
TEST_F(TiedViews, NothingOlderThanTheProjectIsDrawn) {
    Slips.assign(3, SlipRecord{});
    Slips[2].Radius = 12.5f;
    Slips[2].ActiveEndAngle = 3.5f;
    Slips[2].PassiveEndAngle = -0.5f;
    SlipCount = 2;
    CriticalSlip = 2;
    SlipSearch.ok = true;
    MarkResultsComputed(kSlipResults);
    ShowSlipCircle = kTrue;
    RecordingCanvas c(12000, 6000);
    auto circles = [&c] {
        int n = 0;
        for (const auto& a : c.Arcs()) n += a.r != 80;  // not the surcharge
        return n;
    };
    PrepareTiedWallView();
    DrawTiedWallView(c);
    ASSERT_EQ(circles(), 1);

    // A grid edit: the design stands, the circle does not.
    MarkProjectChanged(kSlipResults);
    const Revision search = SlipSearch.revision, design = TiedWallDesign.revision;
    DrawTiedWallView(c);
    EXPECT_EQ(circles(), 0);
    EXPECT_FALSE(c.Lines().empty()) << "the section is drawn";
    EXPECT_EQ(SlipSearch.revision, search) << "no search";

    // A tie edit: no design of the old inputs.
    MarkProjectChanged(kTiedResults);
    DrawTiedWallView(c);
    EXPECT_EQ(TiedWallDesign.revision, design) << "no design";
    ASSERT_EQ(c.Texts().size(), 1u);
    EXPECT_EQ(c.Texts()[0].text, "Not designed: the tied wall design is not up to date");
    EXPECT_TRUE(c.Lines().empty());

    ShowSlipCircle = kFalse;  // the search is left to the slip tests
    PrepareTiedWallView();
    DrawTiedWallView(c);
    EXPECT_TRUE(IsCurrent(kTiedResults));
    EXPECT_FALSE(c.Lines().empty());
    SlipSearch.ok = false;
    Slips.assign(1, SlipRecord{});
    SlipCount = 0;
}

}  // namespace
