// The frame views, recorded on a test canvas: scale and placing, the fills
// of the general arrangement, the released ends of the line view and the
// captions of the force diagrams.
#include <algorithm>
#include <cmath>

#include "cofferdam/cofferdamtab_rules.h"
#include "cofferdam/frame_views.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/testing/recording_canvas.h"
#include "test_frame_fixture.h"

namespace {

using framefixture::CofferdamFrameTest;
using Kind = RecordedPrimitive::Kind;

// The value of the caption that starts with `prefix`, or -1. The caption
// shows the whole part of the largest value: a force of 420 kN worked in
// single precision as 419.99998 shows as 419.
double CaptionValue(const RecordingCanvas& c, const std::string& prefix) {
    for (const std::string& t : c.TextStrings())
        if (t.rfind(prefix, 0) == 0) return std::stod(t.substr(prefix.size()));
    return -1;
}

// A picture 15000 x 6000 twips; the fixture's ring is 8 m long (up the
// screen) and 6 m wide. Scale: the smaller of (6000 - 2 x 600) / 8 = 600 and
// (15000 - 1200) / 6 = 2300 twips per metre, so the height decides. Origin:
// x = 7500 - 3 x 600 = 5700, y = 3000 + 4 x 600 = 5400; the centreline
// rectangle then runs from y = 600 to 5400, 600 twips in from each edge.
TEST_F(CofferdamFrameTest, ViewScaleAndOriginCentreTheFrame) {
    RecordingCanvas c(15000, 6000);
    FrameViewOption = 1;
    ShowFrameView(c);
    EXPECT_TRUE(IsCurrent(kCofferdamResults));  // designed on the way
    EXPECT_NEAR(FrameScale, 600, 1e-3);
    EXPECT_NEAR(DrawingLeft, 5700, 0.01);
    EXPECT_NEAR(DrawingBottom, 5400, 0.01);
    double top = 1e9, bottom = -1e9;
    for (const auto& l : c.LinesIn(kBlack)) {
        top = std::min({top, l.y1, l.y2});
        bottom = std::max({bottom, l.y1, l.y2});
    }
    EXPECT_NEAR(top, 600, 0.5);
    EXPECT_NEAR(bottom, 5400, 0.5);
    // Rigid corners: Mc = 100 (64 - 48 + 36) / 12 = 433.3 kNm, written as its
    // whole part after a blank.
    EXPECT_NE(c.FindText("Bending Moment Diagram, Max value 433 kNm"), nullptr);
}

TEST_F(CofferdamFrameTest, NoFrameLeavesThePictureEmpty) {
    RecordingCanvas c(15000, 6000);
    CurrentFrame = 0;
    FrameMemberCount = 0;
    ShowFrameView(c);
    ASSERT_EQ(c.Primitives().size(), 1u);
    EXPECT_EQ(c.Primitives()[0].kind, Kind::Cls);
    EXPECT_EQ(FrameMemberCount, 0);  // nothing designed
    EXPECT_TRUE(IsOutOfDate(kCofferdamResults));
}

// The tab draws a design that is not stale as it stands and renews a stale
// one before the view reads it.
TEST_F(CofferdamFrameTest, OnlyAStaleDesignIsRenewed) {
    RecordingCanvas c(15000, 6000);
    FrameViewOption = 3;
    ShowFrameView(c);
    // Axial force: the short sides carry w (8 + 0.4) / 2 = 420 kN.
    const std::string axial = "Axial Force Diagram, Max value ";
    EXPECT_NEAR(CaptionValue(c, axial), 420, 1.0);
    Props[1].MinimumLoad = 200;
    c.Clear();
    ShowFrameView(c);
    EXPECT_NEAR(CaptionValue(c, axial), 420, 1.0);
    MarkResultsOutOfDate(kCofferdamResults);
    c.Clear();
    ShowFrameView(c);
    EXPECT_NEAR(CaptionValue(c, axial), 840, 1.0);
}

// The view reads the design of the frame on show and designs nothing: with
// frame 2 on show and only frame 1 designed, or frame 2's design older than
// the project, it says why and draws no member; the tab's handler path
// (ShowFrameView) designs frame 2, whose load of 200 kN/m gives short sides
// of 200 (8 + 0.4) / 2 = 840 kN, while frame 1 keeps its 420 kN.
TEST_F(CofferdamFrameTest, TheViewDrawsOnlyTheFrameOnShowFromACurrentDesign) {
    ProjectHeader.PropCount = 2;
    Props[2] = Props[1];
    Props[2].BasicLoad = 200;
    DesignFrame(1);
    CurrentFrame = 2;
    FrameViewOption = 3;
    const std::string why = "Not designed: the frame has not been designed";
    const std::string axial = "Axial Force Diagram, Max value ";
    for (int pass = 0; pass < 2; ++pass) {
        const Revision tried = FrameDesignOf(2).tried;
        RecordingCanvas c(15000, 6000);
        DrawFrameView(c);
        EXPECT_NE(c.FindText(why), nullptr) << pass;
        EXPECT_LT(CaptionValue(c, axial), 0) << pass;
        EXPECT_TRUE(c.LinesIn(kBlack).empty()) << pass;
        EXPECT_EQ(FrameDesignOf(2).tried, tried) << pass;
        c.Clear();
        ShowFrameView(c);
        EXPECT_NEAR(CaptionValue(c, axial), 840, 1.0) << pass;
        MarkProjectChanged();
    }
    ASSERT_NE(FrameDesignOf(1).Solved, nullptr);
    EXPECT_NEAR(std::fabs(FrameDesignOf(1).Solved->EndForces[2].AxialStart), 420, 1.0);
}

// With no load every diagram lies on its member and says 0.
TEST_F(CofferdamFrameTest, ZeroLoadDrawsZeroDiagrams) {
    Props[1].BasicLoad = 0;
    const char* captions[] = {"", "Bending Moment Diagram, Max value 0 kNm", "Shear Diagram, Max value 0 kN",
                              "Axial Force Diagram, Max value 0 kN"};
    for (int v = 1; v <= 3; ++v) {
        RecordingCanvas c(15000, 6000);
        FrameViewOption = static_cast<Integer>(v);
        MarkResultsOutOfDate(kCofferdamResults);
        ShowFrameView(c);
        EXPECT_EQ(FrameDesignFailed, 0);
        EXPECT_NE(c.FindText(captions[v]), nullptr) << v;
    }
}

// The general arrangement fills the walings by the waling's status and the
// struts by theirs; the walings along the width run half their depth beyond
// the corners; vertices fall on whole pixels of 15 twips.
TEST_F(CofferdamFrameTest, ArrangementFillsMembersByTheirStatus) {
    DesignInput.CofferdamLength = 12.1f;  // 11.4 m: two width struts at 5 m
    Props[1].StrutSpacing = 5;
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    // The view colours the frame's own result.
    FrameDesignResult& design = FrameDesigns.Frames[std::size_t(CurrentFrame)];
    design.FrameChecks[1].CheckStatus = 3;
    design.FrameChecks[6].CheckStatus = 1;
    design.FrameChecks[7].CheckStatus = 2;
    RecordingCanvas c(15000, 6000);
    FrameViewOption = 0;
    DrawFrameView(c);
    const auto polys = c.OfKind(Kind::Polygon);
    ASSERT_EQ(static_cast<int>(polys.size()), FrameMemberCount);
    for (int m = 1; m <= FrameMemberCount; ++m) {
        const Rgb expected = m <= WalingMemberCount ? kFrameFailFill : (m <= 14 ? kFramePassFill : kFrameNearFill);
        EXPECT_EQ(polys[std::size_t(m - 1)].fill, expected) << m;
        EXPECT_EQ(polys[std::size_t(m - 1)].pen.Width, 1);
    }
    // Scale: (6000 - 1200) / 11.4 = 421.05 twips per metre; origin x =
    // 7500 - 3 x 421.05 = 6236.8. The closing waling (member 10, y = 0) runs
    // from the corner, lengthened to x = -0.2 m, to the length strut at
    // x = 3 m, which is not moved: 6152.6 .. 7500 twips, on whole pixels
    // 6150 and 7500.
    const auto& closing = polys[9].points;
    double lo = 1e9, hi = -1e9;
    for (const auto& p : closing) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
        EXPECT_EQ(std::fmod(p.x, 15.0), 0.0);
    }
    EXPECT_NEAR(lo, 6150, 0.01);
    EXPECT_NEAR(hi, 7500, 0.01);
}

// Released ends carry a circle of radius 35 twips, 125 twips in from the end.
TEST_F(CofferdamFrameTest, LineViewMarksReleasedEnds) {
    CofferdamInput.CornerPins = kTrue;  // the two sides along y: both ends
    RecordingCanvas c(15000, 6000);
    FrameViewOption = 2;
    ShowFrameView(c);
    const auto circles = c.OfKind(Kind::Circle);
    ASSERT_EQ(circles.size(), 4u);
    // Member 1 runs up x = 0 from y = 5400 to 600: circles at y = 5275 and 725.
    EXPECT_NEAR(circles[0].cx, 5700, 0.5);
    EXPECT_NEAR(circles[0].cy, 5275, 0.5);
    EXPECT_NEAR(circles[1].cy, 725, 0.5);
    EXPECT_EQ(circles[0].r, 35);
    // Shear: the 8 m sides end with w l / 2 = 400 kN.
    EXPECT_NEAR(CaptionValue(c, "Shear Diagram, Max value "), 400, 1.0);
}

}  // namespace
