// The slip circle view drawn on a recorder: the drawing window and scale,
// the section (ground, water, props, wall), the crosses of the two grids,
// the circles of each view, the labels of the grid view, and a search
// without a valid circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/format.h"
#include "model/pi.h"
#include "model/viewstate.h"
#include "platform/testing/recording_canvas.h"
#include "slip_fixture.h"
#include "slipcircle/slipview.h"

namespace {

using Kind = RecordedPrimitive::Kind;

class SlipView : public SlipStage {
protected:
    void SetUp() override {
        SlipStage::SetUp();
        WallGeometry.PileTopLevel = 0;
        SlipInput.GridXMin = -1;
        SlipInput.GridXMax = 1;
        SlipInput.GridXStep = 1;
        SlipInput.GridYMin = 2;
        SlipInput.GridYMax = 4;
        SlipInput.GridYStep = 1;
        SlipCanvas = &canvas;
    }
    void TearDown() override {
        SlipCanvas = nullptr;
        SlipStage::TearDown();
    }
    std::vector<RecordedPrimitive> ArcsIn(Rgb colour) const {
        std::vector<RecordedPrimitive> out;
        for (const auto& p : canvas.Arcs())
            if (p.pen.Colour == colour) out.push_back(p);
        return out;
    }
    // A picture of 12000 x 6000 twips.
    RecordingCanvas canvas{12000, 6000};
};

// The critical circle view of a 3 x 3 grid over a wall from 0 to -10 with
// the ground at 0 behind it and -5 in front.
//   Extents: X from the grid (-1..1) widened to the critical slip's ends,
//   levels from its bottom (CentreY - R) up to the grid top 4.
//   Sx = 11800 / (XR - XL), Sy = 5800 / (4 - YB); the smaller is the scale.
TEST_F(SlipView, CriticalCircleOverTheSection) {
    AnalyseSlipCircles();
    ASSERT_GT(CriticalSlip, 0);
    const SlipRecord& c = Slips[CriticalSlip];
    DrawSlipCircles();
    const double xl = std::min<double>(-1, c.ActiveEndX), xr = std::max<double>(1, c.PassiveEndX);
    const double yb = std::min<double>(-10, c.CentreY - c.Radius);
    const double sx = 11800 / (xr - xl), sy = 5800 / (4 - yb);
    const double s = std::min(sx, sy);
    EXPECT_NEAR(DrawingCentreX, 100 + 11800 * (0 - xl) / (xr - xl), 0.5);
    if (sy >= sx) {
        EXPECT_NEAR(DrawingTop, (6000 - s * (4 - yb)) / 2, 0.5);
    } else {
        EXPECT_EQ(DrawingTop, 100.0f);
    }
    auto X = [&](double x) { return DrawingCentreX + x * s; };
    auto Y = [&](double level) { return DrawingTop + (4 - level) * s; };

    // The critical arc in red, from the active end through the bottom to the passive end.
    const auto red = ArcsIn(kSlipRed);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_NEAR(red[0].cx, X(c.CentreX), 0.5);
    EXPECT_NEAR(red[0].cy, Y(c.CentreY), 0.5);
    EXPECT_NEAR(red[0].r, c.Radius * s, 0.5);
    EXPECT_NEAR(red[0].a1, c.ActiveEndAngle, 1e-6);
    EXPECT_NEAR(red[0].a2, c.PassiveEndAngle, 1e-6);
    EXPECT_TRUE(ArcsIn(kSlipGrey).empty());

    // The wall, 3 pixels wide, 10 twips short of its top and toe.
    bool wall = false, activeGround = false, passiveGround = false;
    for (const auto& l : canvas.Lines()) {
        if (l.pen.Width == 3) {
            wall = true;
            EXPECT_NEAR(l.x1, DrawingCentreX, 1e-3);
            EXPECT_NEAR(l.y1, Y(0) + 10, 0.5);
            EXPECT_NEAR(l.y2, Y(-10) - 10, 0.5);
        }
        if (l.pen.Width == 2 && std::fabs(l.y1 - Y(0)) < 0.5 && l.x2 == DrawingLeft) activeGround = true;
        if (l.pen.Width == 2 && std::fabs(l.y1 - Y(-5)) < 0.5 && l.x2 == DrawingRight) passiveGround = true;
    }
    EXPECT_TRUE(wall);
    EXPECT_TRUE(activeGround);
    EXPECT_TRUE(passiveGround);
    // Crosses: 9 grey of the grid searched, 9 black of the input grid, 1 red.
    EXPECT_EQ(canvas.LinesIn(kSlipGrey).size(), 18u);
    EXPECT_EQ(canvas.LinesIn(kSlipRed).size(), 2u);
    EXPECT_TRUE(canvas.Texts().empty());
}

// The extreme circles are the four corners of the grid searched, then the
// critical one; all circles draws every one.
TEST_F(SlipView, ExtremeAndAllCircles) {
    AnalyseSlipCircles();
    ASSERT_EQ(SlipCount, 9);
    SlipViewOption = 1;
    DrawSlipCircles();
    const auto grey = ArcsIn(kSlipGrey);
    ASSERT_EQ(grey.size(), 4u);
    const Long corners[] = {1, 3, 7, 9};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(grey[k].a1, Slips[corners[k]].ActiveEndAngle, 1e-6) << k;
    EXPECT_EQ(ArcsIn(kSlipRed).size(), 1u);
    SlipViewOption = 2;
    DrawSlipCircles();
    EXPECT_EQ(ArcsIn(kSlipGrey).size(), 9u);
    EXPECT_EQ(ArcsIn(kSlipRed).size(), 1u);
}

// The grid view: the crosses and one label per centre, the critical one
// printed again in red; no section and no circle.
TEST_F(SlipView, GridWithFactors) {
    AnalyseSlipCircles();
    SlipViewOption = 3;
    DrawSlipCircles();
    EXPECT_TRUE(canvas.Arcs().empty());
    for (const auto& l : canvas.Lines()) EXPECT_EQ(l.pen.Width, 1);
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 10u);
    const std::string critical = FormatNumber(Slips[CriticalSlip].FOS, "####0.00");
    EXPECT_EQ(texts.back().text, critical);
    EXPECT_EQ(texts.back().pen.Colour, kSlipRed);
    // 3 columns over 2 m: Sx = (12000 - 1000) / 2 = 5500; 3 rows over 2 m:
    // Sy = (6000 - 700 - 300) / 2 = 2500, the smaller; the grid centred across.
    EXPECT_NEAR(DrawingLeft, (12000 - 2 * 2500) / 2.0, 0.5);
    EXPECT_NEAR(DrawingCentreX, DrawingLeft + 2500, 0.5);
    // The label of slip 1 (-1, 2): x - text height, y + 100 under its centre.
    EXPECT_NEAR(texts[0].x1, DrawingCentreX - 2500 - RecordingCanvas::CharHeight, 0.5);
    EXPECT_NEAR(texts[0].y1, 300 + 2 * 2500 + 100, 0.5);
}

// Props in place at the slip stage are drawn (with their force when the
// props are applied); a prop removed at the slip stage is not.
TEST_F(SlipView, PropsInPlace) {
    ProjectHeader.PropCount = 2;
    Props[1].InstallStage = 1;
    Props[1].RemoveStage = kPropNotRemoved;
    Props[1].Level = -1;
    Props[2].InstallStage = 1;
    Props[2].RemoveStage = 1;
    Props[2].Level = -2;
    StageResults[1].PropForces[1] = 42.4f;
    AnalyseSlipCircles();
    DrawSlipCircles();
    // Seven strokes per arrow, in black, width 1, at the wall.
    auto strokes = [&] {
        double ground = 0;
        for (const auto& l : canvas.Lines())
            if (l.pen.Width == 2 && l.x2 == DrawingLeft) ground = l.y1;
        int n = 0;
        for (const auto& l : canvas.Lines())
            if (l.pen.Colour == kBlack && l.pen.Width == 1 && l.y1 > ground && l.x1 >= DrawingCentreX + 29 &&
                l.x1 <= DrawingCentreX + 351)
                ++n;
        return n;
    };
    EXPECT_EQ(strokes(), 7);
    EXPECT_TRUE(canvas.Texts().empty());
    SlipInput.ApplyPropLoads = kTrue;
    AnalyseSlipCircles();
    canvas.Clear();
    DrawSlipCircles();
    EXPECT_EQ(strokes(), 7);
    const auto texts = canvas.TextStrings();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], FormatNumber(42.4, "######") + " kN/m");
    EXPECT_EQ(canvas.OfKind(Kind::FillBox).size(), 1u);
}

// No valid circle: the view says so and draws neither a red cross nor a red arc.
TEST_F(SlipView, NoValidCircleSaysSo) {
    Soil(1, 0, 0, 50, 0);  // weightless: nothing disturbs
    backend.ExpectMessage(kNoValidSlipCircle);
    AnalyseSlipCircles();
    ASSERT_EQ(CriticalSlip, 0);
    for (int option = 0; option <= 3; ++option) {
        SlipViewOption = static_cast<Integer>(option);
        canvas.Clear();
        DrawSlipCircles();
        EXPECT_TRUE(ArcsIn(kSlipRed).empty()) << option;
        EXPECT_TRUE(canvas.LinesIn(kSlipRed).empty()) << option;
        const RecordedPrimitive* t = canvas.FindText(kNoValidSlipCircle);
        ASSERT_NE(t, nullptr) << option;
        EXPECT_EQ(t->pen.Colour, kSlipRed);
    }
}

// Extents of no height cannot be drawn: the message, and nothing but the clearing.
TEST_F(SlipView, ExtentsOfNoHeight) {
    AnalyseSlipCircles();
    WallGeometry.PileTopLevel = -20;
    SlipGridTop = -20;
    Stage().ToeLevel = -10;
    for (Long i = 0; i <= SlipCount; ++i) Slips[i].CentreY = 100;
    backend.ExpectMessage("Error in data unable to draw circles", platform::Answer::OK, true);
    DrawSlipCircles();
    ASSERT_EQ(canvas.Primitives().size(), 1u);
    EXPECT_EQ(canvas.Primitives()[0].kind, Kind::Cls);
}

}  // namespace

namespace {

// The view draws the ground the circles were traced over. A finite slope
// behind the wall, 1 m out, rising 2 m at 25 degrees to +2 at 1 + 2 / tan 25
// = 5.289 m, then level to the window's left edge; a berm in front, top -5,
// 2 m wide, falling 2 m at 30 degrees to -7 at 2 + 2 / tan 30 = 5.464 m, then
// level to the right edge. Lines 2 pixels wide, at the view's scale S:
// x = DrawingCentreX + X S, y = DrawingTop + (grid top - level) S.
TEST_F(SlipView, GroundFollowsTheSlopeAndTheBerm) {
    Stage().FiniteSlopeOffset = 1;
    Stage().FiniteSlopeHeight = 2;
    Stage().FiniteSlopeAngle = 25;
    Stage().BermOffset = 2;
    Stage().BermHeight = 2;
    Stage().BermAngle = 30;
    AnalyseSlipCircles();
    ASSERT_GT(CriticalSlip, 0);
    const SlipRecord& c = Slips[CriticalSlip];
    DrawSlipCircles();
    const double xl = std::min<double>(-1, c.ActiveEndX), xr = std::max<double>(1, c.PassiveEndX);
    const double yb = std::min<double>(-10, c.CentreY - c.Radius);
    const double s = std::min(11800 / (xr - xl), 5800 / (4 - yb));
    auto X = [&](double x) { return DrawingCentreX + x * s; };
    auto Y = [&](double level) { return DrawingTop + (4 - level) * s; };
    const double slopeEnd = 1 + 2 / std::tan(25 * kPi / 180), bermEnd = 2 + 2 / std::tan(30 * kPi / 180);
    const struct {
        double x1, y1, x2, y2;
    } expected[] = {
        {X(0), Y(0), X(-1), Y(0)},
        {X(-1), Y(0), X(-slopeEnd), Y(2)},
        {X(-slopeEnd), Y(2), DrawingLeft, Y(2)},
        {X(0), Y(-5), X(2), Y(-5)},
        {X(2), Y(-5), X(bermEnd), Y(-7)},
        {X(bermEnd), Y(-7), DrawingRight, Y(-7)},
    };
    std::vector<RecordedPrimitive> ground;
    for (const auto& l : canvas.Lines())
        if (l.pen.Width == 2) ground.push_back(l);
    ASSERT_EQ(ground.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(ground[k].x1, expected[k].x1, 0.5);
        EXPECT_NEAR(ground[k].y1, expected[k].y1, 0.5);
        EXPECT_NEAR(ground[k].x2, expected[k].x2, 0.5);
        EXPECT_NEAR(ground[k].y2, expected[k].y2, 0.5);
    }
}

}  // namespace
