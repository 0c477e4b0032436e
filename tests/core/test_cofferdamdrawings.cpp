// The cofferdam drawings: the frame plan, the frame page, the steel section
// outline, the plan on the wall layout and the cross section, drawn on
// recording devices and checked against positions worked by hand; and the
// three drawings of the braced cofferdam example exported to DXF files that
// ezdxf reads and audits clean.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../recording_target.h"
#include "../shell_run.h"
#include "cofferdam/cofferdam_plan.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "cofferdam/frame_model.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/testing/scripted.h"
#include "cofferdam/cofferdamdrawings.h"
#include "report/drawingscale.h"
#include "report/dxf.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "test_frame_fixture.h"

namespace {

namespace fs = std::filesystem;
using Kind = RecordedOp::Kind;
constexpr double kTol = 1e-3;

// What a device was given, back in page millimetres (margins taken off).
struct Seg {
    double x1, y1, x2, y2;
    LineStyle style;
};
struct Rect {
    double x1, y1, x2, y2;  // x1 <= x2, y1 <= y2
};

std::vector<Seg> LinesOf(const RecordingTarget& t) {
    std::vector<Seg> out;
    for (const RecordedOp& o : t.OfKind(Kind::Line))
        out.push_back({o.x1 - LeftMargin, o.y1 - TopMargin, o.x2 - LeftMargin, o.y2 - TopMargin, o.penStyle});
    return out;
}

std::vector<Rect> RectsOf(const RecordingTarget& t) {
    std::vector<Rect> out;
    for (const RecordedOp& o : t.OfKind(Kind::Rectangle)) {
        const double xa = o.x1 - LeftMargin, xb = o.x2 - LeftMargin, ya = o.y1 - TopMargin, yb = o.y2 - TopMargin;
        out.push_back({std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)});
    }
    return out;
}

bool Near(double a, double b, double tol = kTol) { return std::fabs(a - b) <= tol; }

int CountRect(const std::vector<Rect>& rs, double x1, double y1, double x2, double y2, double tol = kTol) {
    return static_cast<int>(std::count_if(rs.begin(), rs.end(), [&](const Rect& r) {
        return Near(r.x1, x1, tol) && Near(r.y1, y1, tol) && Near(r.x2, x2, tol) && Near(r.y2, y2, tol);
    }));
}

// Lines with these ends, in either direction.
int CountLine(const std::vector<Seg>& ls, double x1, double y1, double x2, double y2, double tol = kTol) {
    return static_cast<int>(std::count_if(ls.begin(), ls.end(), [&](const Seg& s) {
        return (Near(s.x1, x1, tol) && Near(s.y1, y1, tol) && Near(s.x2, x2, tol) && Near(s.y2, y2, tol)) ||
               (Near(s.x1, x2, tol) && Near(s.y1, y2, tol) && Near(s.x2, x1, tol) && Near(s.y2, y1, tol));
    }));
}

// The frame of the fixture (8.0 m x 6.0 m on its centrelines, UB 400
// walings, CHS 300 struts) drawn at 1 to 100, so 10 page mm per metre,
// centred on (100, 150): the centrelines run x 70..130 and y 110..190.
class FrameLayoutTest : public framefixture::CofferdamFrameTest {
protected:
    void SetUp() override {
        CofferdamFrameTest::SetUp();
        savedBold_ = LableBoldFlag;
        LableBoldFlag = 0;
        DrawingScale = 100;
        DrawingCentreX = 100;
        DrawingCentreY = 150;
        OutputDevice = DevicePreviewWindow;
    }
    void TearDown() override {
        LableBoldFlag = savedBold_;
        ReportFrame = 0;
        CofferdamFrameTest::TearDown();
    }
    RecordingTarget& Page() { return devices.previewWindow; }
    // As the drawing command does: the frame designed, then drawn.
    void Plan(Integer frame = 1) {
        PrepareFrameDrawing(frame);
        DrawFramePlan(frame);
    }
    // Two frames, at -2 and -4 (the second a copy of the first), on a wall
    // from 0 to -10 dug to -5 in its one stage, with no soil.
    void TwoFramesInOneStage() {
        ProjectHeader.PropCount = 2;
        Props[2] = Props[1];
        Props[1].Level = -2;
        Props[2].Level = -4;
        WallGeometry.PileTopLevel = 0;
        ProjectHeader.StageCount = 1;
        ProjectHeader.SoilCount = 0;
        Stages[1].PassiveSurfaceLevel = -5;
        Stages[1].ToeLevel = -10;
        LowestToeLevel = -10;
    }

    RecordingDevices devices;
    Integer savedBold_ = 0;
};

TEST_F(FrameLayoutTest, WalingsOnlyFrame) {
    // No struts (spacing 20 m), no braces. Dw = 4, Tf = 0.16, E = 0.15.
    Plan();
    const std::vector<Rect> r = RectsOf(Page());
    const std::vector<Seg> l = LinesOf(Page());
    EXPECT_EQ(ReportFrameScale, 10.0f);
    // Width walings over the overall width 64 (6.4 m), 4 deep about y 190 and 110.
    EXPECT_EQ(CountRect(r, 68, 188, 132, 192), 1);
    EXPECT_EQ(CountRect(r, 68, 108, 132, 112), 1);
    // Their flange lines 0.16 inside each face.
    for (double y : {191.84, 188.16, 108.16, 111.84}) EXPECT_EQ(CountLine(l, 68, y, 132, y), 1) << y;
    // Corner web stiffeners 15 mm wide on the corner side of the length
    // walings' inner faces (x 72 and 128), between the flange lines.
    EXPECT_EQ(CountRect(r, 128, 188.16, 128.15, 191.84), 1);
    EXPECT_EQ(CountRect(r, 71.85, 188.16, 72, 191.84), 1);
    EXPECT_EQ(CountRect(r, 128, 108.16, 128.15, 111.84), 1);
    EXPECT_EQ(CountRect(r, 71.85, 108.16, 72, 111.84), 1);
    // Length walings between the width walings' inner faces, their end
    // plates 15 mm in and the flange lines between the plates.
    EXPECT_EQ(CountRect(r, 68, 112, 72, 188), 1);
    EXPECT_EQ(CountRect(r, 128, 112, 132, 188), 1);
    EXPECT_EQ(CountLine(l, 68, 112.15, 72, 112.15), 1);
    EXPECT_EQ(CountLine(l, 68, 187.85, 72, 187.85), 1);
    EXPECT_EQ(CountLine(l, 68.16, 112.15, 68.16, 187.85), 1);
    EXPECT_EQ(CountLine(l, 71.84, 112.15, 71.84, 187.85), 1);
    EXPECT_EQ(CountLine(l, 131.84, 112.15, 131.84, 187.85), 1);
    // Nothing else: 2 + 4 + 2 rectangles, 4 + 8 lines, all solid; no text.
    EXPECT_EQ(r.size(), 8u);
    EXPECT_EQ(l.size(), 12u);
    EXPECT_TRUE(Page().OfKind(Kind::Text).empty());
}

TEST_F(FrameLayoutTest, StrutsInBothDirectionsWithCrossingPlates) {
    // Struts at 3 m: floor(8.0 / 3) = 2 across the width at y 2.5 and 5.5 m,
    // floor(6.0 / 3) = 2 along the length at x 1.5 and 4.5 m: page x 85 and
    // 115, page y 165 and 135. A 300 mm tube: Ps = 0.5 m, Pc = 0.8 m, lines at
    // +-1.5 (outer, solid) and +-(1.5 - 0.054) (inner faces, dotted).
    Props[1].StrutSpacing = 3;
    Plan();
    ASSERT_EQ(WidthStrutCount, 2);
    ASSERT_EQ(LengthStrutCount, 2);
    const std::vector<Rect> r = RectsOf(Page());
    const std::vector<Seg> l = LinesOf(Page());
    // Crossing plates, 8 square.
    for (double x : {85.0, 115.0})
        for (double y : {135.0, 165.0}) EXPECT_EQ(CountRect(r, x - 4, y - 4, x + 4, y + 4), 1) << x << " " << y;
    // Length strut at x 85, bottom segment: from the bottom waling's inner
    // face (188) to the crossing plate's edge (169), plates 5 wide, 0.15 thick.
    EXPECT_EQ(CountRect(r, 82.5, 187.85, 87.5, 188), 1);
    EXPECT_EQ(CountRect(r, 82.5, 169, 87.5, 169.15), 1);
    EXPECT_EQ(CountLine(l, 86.5, 187.85, 86.5, 169.15), 1);
    EXPECT_EQ(CountLine(l, 83.5, 187.85, 83.5, 169.15), 1);
    EXPECT_EQ(CountLine(l, 86.446, 187.85, 86.446, 169.15), 1);
    // Its middle segment, plate edge to plate edge (161 to 139).
    EXPECT_EQ(CountRect(r, 82.5, 160.85, 87.5, 161), 1);
    EXPECT_EQ(CountRect(r, 82.5, 139, 87.5, 139.15), 1);
    // Width strut at y 135, right segment: plate edge 119 to the right
    // waling's inner face 128.
    EXPECT_EQ(CountRect(r, 119, 132.5, 119.15, 137.5), 1);
    EXPECT_EQ(CountRect(r, 127.85, 132.5, 128, 137.5), 1);
    EXPECT_EQ(CountLine(l, 119.15, 136.5, 127.85, 136.5), 1);
    // Web stiffeners on the strut lines: in the width walings at x 85, 115,
    // in the length walings at y 135, 165.
    EXPECT_EQ(CountRect(r, 84.925, 188.16, 85.075, 191.84), 1);
    EXPECT_EQ(CountRect(r, 114.925, 108.16, 115.075, 111.84), 1);
    EXPECT_EQ(CountRect(r, 68.16, 164.925, 71.84, 165.075), 1);
    EXPECT_EQ(CountRect(r, 128.16, 134.925, 131.84, 135.075), 1);
    // 12 segments with two plates each, 4 crossings, 8 stiffeners, 8 of the
    // walings; 4 lines a segment, the inner two dotted.
    EXPECT_EQ(r.size(), 8u + 24u + 4u + 8u);
    EXPECT_EQ(l.size(), 12u + 48u);
    const auto dotted = std::count_if(l.begin(), l.end(), [](const Seg& s) { return s.style == LineStyle::Dotted; });
    EXPECT_EQ(dotted, 24);
    EXPECT_EQ(Page().PenStyle(), LineStyle::Solid);
}

TEST_F(FrameLayoutTest, CornerBracesAt45DegreesBetweenTheirPlates) {
    // UB 400 as H strut: Ds = 4, Ts = 0.16, offsets +-1.84 and +-2, all solid.
    // Brace 1 m from the corner: Bo = 10. StrutDepth 0.4: the brace plate is
    // round(0.4 x 1.414 x 10 + 1.5) / 10 = 0.7 m long.
    Props[1].StrutType = 2;
    Props[1].Brace = kTrue;
    Props[1].BraceOffset = 1;
    Plan();
    const std::vector<Rect> r = RectsOf(Page());
    const std::vector<Seg> l = LinesOf(Page());
    // End plates against the inner faces, centred 10 from the corners.
    EXPECT_EQ(CountRect(r, 72, 176.5, 72.15, 183.5), 1);   // left waling, lower
    EXPECT_EQ(CountRect(r, 127.85, 116.5, 128, 123.5), 1); // right waling, upper
    EXPECT_EQ(CountRect(r, 76.5, 187.85, 83.5, 188), 1);   // bottom waling, left
    EXPECT_EQ(CountRect(r, 116.5, 112, 123.5, 112.15), 1); // top waling, right
    // Brace stiffeners in the walings at the braces.
    EXPECT_EQ(CountRect(r, 79.925, 108.16, 80.075, 111.84), 1);
    EXPECT_EQ(CountRect(r, 68.16, 179.925, 71.84, 180.075), 1);
    // Bottom-left brace, outer line o = 2: from (72.15, 180 - 2.828) to
    // (80 + 2.828, 187.85); top-right with o = -2 mirrored.
    const double d = 2 * std::sqrt(2.0);
    EXPECT_EQ(CountLine(l, 72.15, 180 - d, 80 + d, 187.85, 2e-3), 1);
    EXPECT_EQ(CountLine(l, 127.85, 120 - d, 120 + d, 112.15, 2e-3), 1);
    int diagonal = 0;
    for (const Seg& s : l) {
        const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
        if (dx != 0 && dy != 0) {
            ++diagonal;
            EXPECT_NEAR(std::fabs(dx), std::fabs(dy), 1e-3);
            EXPECT_EQ(s.style, LineStyle::Solid);
        }
    }
    EXPECT_EQ(diagonal, 16);
}

// A device that gives out at its first move.
struct FailingTarget : RecordingTarget {
    void MoveTo(double, double) override { throw OutputDeviceError("device lost"); }
};

TEST_F(FrameLayoutTest, DrawingsLeaveTheTabsFrameAloneAfterSuccessFailureAndError) {
    // A design that succeeds: frame 1 drawn, the tab's frame and ReportFrame
    // untouched, and the design in memory not taken for the tab's frame.
    ProjectHeader.PropCount = 2;
    Props[2] = Props[1];
    CurrentFrame = 2;
    ReportFrame = 5;
    MarkResultsComputed(kCofferdamResults);
    Plan(1);
    EXPECT_FALSE(RectsOf(Page()).empty());
    EXPECT_EQ(CurrentFrame, 2);
    EXPECT_EQ(ReportFrame, 5);
    EXPECT_FALSE(FrameDesignOf(CurrentFrame).ok);

    // A frame that cannot be designed (no strut spacing): the message,
    // nothing drawn, the frames kept.
    Page().ops.clear();
    Props[1].StrutSpacing = 0;
    backend.ExpectMessage("Analysis of frame 1 failed!", platform::Answer::OK, true);
    Plan(1);
    EXPECT_TRUE(RectsOf(Page()).empty());
    EXPECT_EQ(CurrentFrame, 2);
    EXPECT_EQ(ReportFrame, 5);
    EXPECT_FALSE(FrameDesignOf(CurrentFrame).ok);

    // A device that fails once the frame is designed: the error passes on
    // to the caller, the frames are kept. The frame drawing, then the plan
    // (a diaphragm wall draws without a move, so the failure comes in the
    // frame).
    Props[1].StrutSpacing = 20;
    FailingTarget failing;
    SetOutputTarget(DevicePreviewWindow, &failing);
    for (int drawing = 0; drawing < 2; ++drawing) {
        MarkResultsComputed(kCofferdamResults);
        if (drawing == 0)
            EXPECT_THROW(Plan(1), OutputDeviceError);
        else {
            PrepareFrameDrawing(-2);
            EXPECT_THROW(DrawCofferdamPlan(), OutputDeviceError);
        }
        EXPECT_EQ(CurrentFrame, 2) << drawing;
        EXPECT_EQ(ReportFrame, 5) << drawing;
        EXPECT_FALSE(FrameDesignOf(CurrentFrame).ok) << drawing;
    }
    SetOutputTarget(DevicePreviewWindow, &devices.previewWindow);

    // The cross section, failing in its frame loop: frame 1 designed, frame
    // 2's failure message ends in an error.
    Props[2].StrutSpacing = 0;
    backend.onMessage = [](const std::string&) { throw std::runtime_error("message refused"); };
    MarkResultsComputed(kCofferdamResults);
    PrepareFrameDrawing(-1);
    EXPECT_THROW(DrawCofferdamSection(), std::runtime_error);
    backend.onMessage = nullptr;
    EXPECT_EQ(CurrentFrame, 2);
    EXPECT_EQ(ReportFrame, 5);
    EXPECT_FALSE(FrameDesignOf(CurrentFrame).ok);
}

// The drawings read the frames' designs and design nothing. Each drawing is
// drawn once prepared, as its command does; then, after an edit, again
// without: every frame it shows (frame 1 for a frame plan and for the plan
// on the wall, both frames' walings for the cross section) says why it is
// missing and is left out, while the wall is still drawn, and no frame's
// result changes (a design would record the revision it ran on).
TEST_F(FrameLayoutTest, DrawingsOfFramesWithoutACurrentDesignSayWhyAndDesignNothing) {
    TwoFramesInOneStage();
    CofferdamFinalWidth = 6.7f;
    CofferdamFinalLength = 8.7f;
    struct Case {
        const char* name;
        Integer kind;
        int framesShown;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"frame 1", 1, 1, [] {
             Integer f = 1;
             DrawFramePlan(f);
         }},
        {"plan on the wall", -2, 1, [] { DrawCofferdamPlan(); }},
        {"cross section", -1, 2, [] { DrawCofferdamSection(); }},
    };
    const std::string why = "Not designed: the frame has not been designed";
    for (const Case& c : cases) {
        PrepareFrameDrawing(c.kind);
        Page().ops.clear();
        c.draw();
        const std::size_t standing = Page().ops.size();
        const std::size_t sections = Page().OfKind(Kind::Arc).size();

        MarkProjectChanged();
        const Revision tried[2] = {FrameDesignOf(1).tried, FrameDesignOf(2).tried};
        for (int k = 0; k < c.framesShown; ++k) backend.ExpectMessage(why, platform::Answer::OK, true);
        Page().ops.clear();
        c.draw();
        EXPECT_TRUE(backend.Unmet().empty()) << c.name;
        EXPECT_LT(Page().ops.size(), standing) << c.name;
        if (c.kind == 1) { EXPECT_TRUE(Page().ops.empty()) << c.name; }
        if (c.kind == -1) {
            EXPECT_EQ(sections, 8u) << c.name;  // two UB walings of four root fillets each
            EXPECT_TRUE(Page().OfKind(Kind::Arc).empty()) << c.name;
        }
        EXPECT_EQ(FrameDesignOf(1).tried, tried[0]) << c.name;
        EXPECT_EQ(FrameDesignOf(2).tried, tried[1]) << c.name;
        EXPECT_EQ(CurrentFrameDesign(1), nullptr) << c.name;
    }
}

TEST_F(FrameLayoutTest, FramePageNamesTheFrameAndFitsItsPlan) {
    // Printer page 200 mm wide: the window is centred at (200 - 15 - 3) / 2 =
    // 91, 130 x 180 mm. The frame is 6.4 x 8.4 m overall: 130 / 6.4 = 20.3125
    // against 180 / 8.4 = 21.43, so the width governs and the overall width
    // fills the window, x 26 to 156.
    const Single margins[] = {LeftMargin, RightMargin};
    LeftMargin = 15;
    RightMargin = 3;
    OutputDevice = DevicePrinter;
    SetUpPage();
    Props[1].WalingType = 1;
    // The grade is printed as the checks take it: 1 is S355, any other
    // index (43 is the default of a new frame) S275.
    Props[1].WalingGrade = 43;
    Props[1].StrutGrade = 1;
    Props[1].Level = 0.5;
    CurrentFrame = 1;
    DesignFrame(CurrentFrame);
    ReportFrame = 1;
    PrintFramePage();
    EXPECT_FLOAT_EQ(ReportFrameScale, 20.3125f);
    EXPECT_FLOAT_EQ(DrawingCentreX, 91);
    EXPECT_FLOAT_EQ(DrawingCentreY, 170);
    std::vector<std::string> texts;
    for (const RecordedOp& o : devices.printer.OfKind(Kind::Text)) texts.push_back(o.text);
    // The names as stored, trailing blanks and all, then the grade.
    const std::string waling = "Twin " + FixedString<20>("TEST UB 400").str() + " (S275)";
    const std::string strut = FixedString<20>("TEST CHS 300").str() + " (S355)";
    for (const std::string& want :
         {std::string("Frame ref."), std::string("Frame level"), std::string("1"), std::string(".50"),
          std::string("Waling Section"), std::string("Strut Section"), waling, strut})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
    const std::vector<Rect> r = RectsOf(devices.printer);
    const std::vector<Seg> l = LinesOf(devices.printer);
    // On the printer a rectangle is four lines: the bottom waling's top edge
    // runs the whole overall width.
    const double S = 20.3125, yc = 170 + 8.0 * S / 2, dw = 0.4 * S;
    EXPECT_EQ(CountLine(l, 26, yc - dw / 2, 156, yc - dw / 2, 2e-3), 1);
    EXPECT_TRUE(r.empty());
    LeftMargin = margins[0];
    RightMargin = margins[1];
}

TEST_F(FrameLayoutTest, CrossSectionDrawsEveryWalingAtItsLevel) {
    // A twin UB 400 waling (flange 180 wide) at -2.0 and a single one at -4.0,
    // drawn at 1 to 50 with the wall top at 0 and the toe at -10: y(L) =
    // DrawingTop - 20 L, DrawingTop = 150 - 100 = 50. The waling stands
    // (8.7 - 8.4) / 2 = 0.15 m off the excavated face: x 100 + 3.
    DrawingScale = 50;
    TwoFramesInOneStage();
    Props[1].WalingType = 1;  // frame 2 keeps the copied waling
    CurrentFrame = 0;
    PrepareFrameDrawing(-1);
    DrawCofferdamSection();
    EXPECT_FLOAT_EQ(DrawingTop, 50);
    // H orientation: 400 / 50 = 8 across, 180 / 50 = 3.6 down. The outer
    // flange faces are the vertical lines at x 103 (left flange outline).
    std::vector<double> tops;
    for (const Seg& s : LinesOf(Page()))
        if (Near(s.x1, 103) && Near(s.x2, 103) && !Near(s.y1, s.y2)) tops.push_back(std::min(s.y1, s.y2));
    std::sort(tops.begin(), tops.end());
    // Twin at y 90: sections centred at 90 -+ (90 + 2.5) / 50 = 1.85, so
    // their edges at 86.35 .. 89.95 and 90.05 .. 93.65 (a 5 mm gap in real
    // terms); the single one at y 130: 128.2 .. 131.8.
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_NEAR(tops[0], 86.35, 1e-3);
    EXPECT_NEAR(tops[1], 90.05, 1e-3);
    EXPECT_NEAR(tops[2], 128.2, 1e-3);
    EXPECT_EQ(Page().OfKind(Kind::Arc).size(), 12u);
    // Each frame's level mark, on a 6 mm line from 100 + 1500 / 50 = 130.
    const std::vector<Seg> l = LinesOf(Page());
    EXPECT_EQ(CountLine(l, 130, 90, 136, 90), 1);
    EXPECT_EQ(CountLine(l, 130, 130, 136, 130), 1);
    EXPECT_EQ(CurrentFrame, 0);
    EXPECT_FALSE(FrameDesignOf(CurrentFrame).ok);

    // Frame 1 cannot be designed: its message, and frame 2 is still drawn.
    Page().ops.clear();
    Props[1].StrutSpacing = 0;
    backend.ExpectMessage("Analysis of frame 1 failed!", platform::Answer::OK, true);
    PrepareFrameDrawing(-1);
    DrawCofferdamSection();
    EXPECT_EQ(Page().OfKind(Kind::Arc).size(), 4u);
    EXPECT_EQ(CountLine(LinesOf(Page()), 130, 90, 136, 90), 0);
    EXPECT_EQ(CountLine(LinesOf(Page()), 130, 130, 136, 130), 1);
    EXPECT_EQ(CurrentFrame, 0);
}

// ---------------------------------------------------------------------------

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {SheetPiles, UCSections};
        savedCounts_[0] = SheetPileCount;
        savedCounts_[1] = CustomSheetPileCount;
        savedCounts_[2] = UCSectionCount;
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.PropCount = 0;
        DrawingScale = 100;
        DrawingCentreX = 100;
        DrawingCentreY = 150;
        OutputDevice = DevicePreviewWindow;
    }
    void TearDown() override {
        SheetPiles = saved_.first;
        UCSections = saved_.second;
        SheetPileCount = savedCounts_[0];
        CustomSheetPileCount = savedCounts_[1];
        UCSectionCount = savedCounts_[2];
        ResetProgramState(ResetKind::ProgramStart);
        EXPECT_TRUE(backend.Unmet().empty()) << ::testing::PrintToString(backend.Unmet());
    }
    void UseSheetPile(const char* shape, Single width, Single flat, Single depth) {
        SheetPileSection s;
        s.Reference = "TEST PILE";
        s.ShapeType = shape;
        s.WidthOfSingle = width;
        s.FlatOfPan = flat;
        s.DepthOfPair = depth;
        SheetPiles = {SheetPileSection{}, s};
        SheetPileCount = 1;
        CustomSheetPileCount = 0;
        DesignInput.WallType = 0;
        DesignInput.SheetPileIndex = 1;
        DesignInput.SheetPileName = "TEST PILE";
    }
    RecordingTarget& Page() { return devices.previewWindow; }

    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;
    std::pair<std::vector<SheetPileSection>, std::vector<SteelSection>> saved_;
    Integer savedCounts_[3] = {0, 0, 0};
};

SteelSection Section305() {
    SteelSection s;
    s.Name = "305 UC";
    s.Depth = 307.9f;
    s.Width = 305.3f;
    s.FlangeThickness = 15.4f;
    s.WebThickness = 9.9f;
    s.RootRadius = 15.2f;
    return s;
}

TEST_F(DrawingTest, SteelSectionOutlineByAnchorAndOrientation) {
    // h 307.9, b 305.3, T 15.4, t 9.9, r 15.2 at 1 to 10, anchor T, flanges
    // across, at (100, 100): the outline covers x 84.735..115.265 and y
    // 100..130.79; e = 15.265 - 0.495 - 1.52 = 13.25, so the bottom flange
    // starts at (97.985, 129.25); the right web face runs at x 100.495 from
    // y 130.79 - 1.54 - 1.52 = 127.73 up by 30.79 - 3.08 - 3.04 to 103.06.
    DrawingScale = 10;
    DrawSteelSection(100, 100, "T", "I", Section305());
    std::vector<Seg> l = LinesOf(Page());
    ASSERT_EQ(l.size(), 12u);
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Seg& s : l) {
        x0 = std::min({x0, s.x1, s.x2});
        x1 = std::max({x1, s.x1, s.x2});
        y0 = std::min({y0, s.y1, s.y2});
        y1 = std::max({y1, s.y1, s.y2});
    }
    EXPECT_NEAR(x0, 84.735, 1e-3);
    EXPECT_NEAR(x1, 115.265, 1e-3);
    EXPECT_NEAR(y0, 100, 1e-3);
    EXPECT_NEAR(y1, 130.79, 1e-3);
    EXPECT_NEAR(l[0].x1, 97.985, 1e-3);
    EXPECT_NEAR(l[0].y1, 129.25, 1e-3);
    EXPECT_EQ(CountLine(l, 100.495, 127.73, 100.495, 103.06, 1e-3), 1);
    // The outline is closed: every arc's ends meet the end of a flange's
    // inner face and of a web face, and no arc angle lies outside 0..360.
    const std::vector<RecordedOp> arcs = Page().OfKind(Kind::Arc);
    ASSERT_EQ(arcs.size(), 4u);
    for (const RecordedOp& a : arcs) {
        EXPECT_TRUE(a.a1 >= 0 && a.a1 < 360 && a.a2 >= 0 && a.a2 < 360) << a.a1 << " " << a.a2;
        for (double ang : {a.a1, a.a2}) {
            const double px = a.cx - LeftMargin + a.r * std::cos(ang * M_PI / 180);
            const double py = a.cy - TopMargin - a.r * std::sin(ang * M_PI / 180);
            int meets = 0;
            for (const Seg& s : l)
                if ((Near(s.x1, px, 1e-3) && Near(s.y1, py, 1e-3)) || (Near(s.x2, px, 1e-3) && Near(s.y2, py, 1e-3)))
                    ++meets;
            EXPECT_EQ(meets, 1) << "arc end " << px << ", " << py;
        }
    }

    // Anchor "L" with flanges up the page: x 100..130.79, y 84.735..115.265,
    // web faces at y 100 -+ 0.495. Any anchor spelling by its first letter,
    // any orientation but "I" up the page.
    for (const auto& [anchor, orient] : {std::pair{"L", "H"}, {"Left", "h"}, {"l", "X"}}) {
        Page().ops.clear();
        DrawSteelSection(100, 100, anchor, orient, Section305());
        l = LinesOf(Page());
        EXPECT_EQ(CountLine(l, 100, 115.265, 100, 84.735, 1e-3), 1) << anchor << orient;
        EXPECT_EQ(CountLine(l, 130.79, 115.265, 130.79, 84.735, 1e-3), 1) << anchor << orient;
        int webs = 0;
        for (const Seg& s : l)
            if (Near(s.y1, s.y2) && (Near(s.y1, 100.495) || Near(s.y1, 99.505))) ++webs;
        EXPECT_EQ(webs, 2) << anchor << orient;
    }
    Page().ops.clear();
    DrawSteelSection(100, 100, "c", "i", Section305());  // centred, across
    l = LinesOf(Page());
    EXPECT_EQ(CountLine(l, 84.735, 115.395, 115.265, 115.395, 1e-3), 1);
}

TEST_F(DrawingTest, ZPileSidesCloseAtTheCornersWithPlainInterlocks) {
    // Z pile W 600, F 300, depth 400 at 1 to 100: F 3, W 6, Dp 4 page mm.
    // Sides of 7.5 m and 8.7 m: floor(7500 / 1200) = 6 and floor(8700 /
    // 1200) = 7 pairs, each side 2nW + F long, so each ends on the next
    // corner. The rectangle: x 62.5..137.5, y 106.5..193.5.
    UseSheetPile("Z", 600, 300, 400);
    CofferdamFinalWidth = 7.5f;
    CofferdamFinalLength = 8.7f;
    DrawCofferdamPlan();
    EXPECT_FLOAT_EQ(DrawingLeft, 62.5f);
    EXPECT_FLOAT_EQ(DrawingTop, 106.5f);
    const std::vector<Seg> l = LinesOf(Page());
    // 4n + 1 segments a side.
    ASSERT_EQ(l.size(), 25u + 25u + 29u + 29u);
    // The top side: first flat along the inner face, first web 3 along and
    // 4 out (up), last flat ending at the top right corner.
    EXPECT_EQ(CountLine(l, 62.5, 106.5, 65.5, 106.5, 1e-3), 1);
    EXPECT_EQ(CountLine(l, 65.5, 106.5, 68.5, 102.5, 1e-3), 1);
    EXPECT_NEAR(l[24].x2, 137.5, 1e-3);
    EXPECT_NEAR(l[24].y2, 106.5, 1e-3);
    // The right side ends at the bottom right corner.
    EXPECT_NEAR(l.back().x2, 137.5, 1e-3);
    EXPECT_NEAR(l.back().y2, 193.5, 1e-3);
    // Interlocks: 2n + 1 a side, radius 0.2, plain half circles whose angles
    // lie within 0..360 (the right side's 270..450 reads 270..90).
    const std::vector<RecordedOp> arcs = Page().OfKind(Kind::Arc);
    ASSERT_EQ(arcs.size(), 13u + 13u + 15u + 15u);
    for (const RecordedOp& a : arcs) {
        EXPECT_NEAR(a.r, 0.2, 1e-6);
        EXPECT_TRUE(a.a1 >= 0 && a.a1 < 360 && a.a2 >= 0 && a.a2 < 360) << a.a1 << " " << a.a2;
        EXPECT_NEAR(std::fmod(a.a2 - a.a1 + 360, 360), 180, 1e-4);
    }
    // First interlock of the top side at 0.55 F along on the inner face,
    // bulging out of the cofferdam (0 to 180: up the page).
    EXPECT_NEAR(arcs[0].cx - LeftMargin, 62.5 + 1.65, 1e-3);
    EXPECT_NEAR(arcs[0].cy - TopMargin, 106.5, 1e-3);
    EXPECT_NEAR(arcs[0].a1, 0, 1e-6);
    EXPECT_NEAR(arcs[0].a2, 180, 1e-6);
    // First interlock of the right side: 270 to 90, bulging to the right.
    const RecordedOp& right = arcs[13 + 13 + 15];
    EXPECT_NEAR(right.a1, 270, 1e-6);
    EXPECT_NEAR(right.a2, 90, 1e-6);
    // Drawn with the medium pen, thin again after.
    EXPECT_EQ(Page().OfKind(Kind::Line).front().penWidth, 2);
    EXPECT_EQ(Page().PenWidth(), 1);
}

TEST_F(DrawingTest, ZPileSideShorterThanAPair) {
    UseSheetPile("z", 600, 300, 400);
    CofferdamFinalWidth = 1.0f;   // 1000 / 1200: no pair
    CofferdamFinalLength = 1.0f;
    DrawCofferdamPlan();
    // One flat of F on each inner face and one interlock at 0.55 F.
    EXPECT_EQ(LinesOf(Page()).size(), 4u);
    EXPECT_EQ(Page().OfKind(Kind::Arc).size(), 4u);
}

TEST_F(DrawingTest, UPileSidesTakeTheNearestPairs) {
    // U pile W 600, F 300, depth 400: at 1 to 100 W 6, F 3, h 2, wr 1.5.
    // 6.6 m is 5.5 pairs: 6 (a half to the even); 5.4 m is 4.5 pairs: 4.
    // Two square interlocks 40 mm (0.4 page mm) wide a pair.
    UseSheetPile("u", 600, 300, 400);
    CofferdamFinalWidth = 6.6f;
    CofferdamFinalLength = 5.4f;
    DrawCofferdamPlan();
    const std::vector<Rect> r = RectsOf(Page());
    EXPECT_EQ(r.size(), 2u * 12u + 2u * 8u);
    for (const Rect& b : r) {
        EXPECT_NEAR(b.x2 - b.x1, 0.4, 1e-4);
        EXPECT_NEAR(b.y2 - b.y1, 0.4, 1e-4);
    }
    // The top side (inner face y 123, centre line 2 up at 121, from x 67):
    // the first interlock at xs = 1.5 + 1.5 = 3 along; after the last pair a
    // flange from 3 + 11 x 6 = 69 to 70.5 and the half pan to 2nW = 72.
    EXPECT_EQ(CountRect(r, 69.8, 120.8, 70.2, 121.2), 1);
    const std::vector<Seg> l = LinesOf(Page());
    EXPECT_EQ(CountLine(l, 67 + 69, 121, 67 + 70.5, 123, 1e-3), 1);
    EXPECT_EQ(CountLine(l, 67 + 70.5, 123, 67 + 72, 123, 1e-3), 1);
}

TEST_F(DrawingTest, BoredPilesFillTheRowsAndColumns) {
    // Piles 600 on 750 centres, infill 300, at 1 to 10: Dp 60, S 75, Di 30.
    // A width of 10 x 750 - 600 = 6900 puts the rows' last primary pile on
    // the right column: 11 primaries and 10 infills a row. A length of
    // 12 x 750 - 600 = 8400: between the rows 11 primaries and 12 infills a
    // column.
    DrawingScale = 10;
    DesignInput.WallType = 1;
    DesignInput.PileDiameter = 600;
    DesignInput.PileSpacing = 750;
    DesignInput.InfillPileDiameter = 300;
    CofferdamFinalWidth = 6.9f;
    CofferdamFinalLength = 8.4f;
    DrawCofferdamPlan();
    int primary = 0, infill = 0;
    double lastRowX = -1e9;
    for (const RecordedOp& c : Page().OfKind(Kind::Circle)) {
        if (Near(c.r, 30)) {
            ++primary;
            if (Near(c.cy - TopMargin, DrawingTop - 30)) lastRowX = std::max(lastRowX, c.cx - LeftMargin);
        } else if (Near(c.r, 15)) {
            ++infill;
        }
    }
    EXPECT_EQ(primary, 2 * 11 + 2 * 11);
    EXPECT_EQ(infill, 2 * 10 + 2 * 12);
    EXPECT_NEAR(lastRowX, DrawingRight + 30, 1e-3);

    // An infill of 10 mm is 1 page mm at this scale: not drawn.
    Page().ops.clear();
    DesignInput.InfillPileDiameter = 10;
    DrawCofferdamPlan();
    EXPECT_EQ(Page().OfKind(Kind::Circle).size(), 44u);

    // A spacing of nothing: no piles, and the drawing ends.
    Page().ops.clear();
    DesignInput.PileSpacing = 0;
    DrawCofferdamPlan();
    EXPECT_TRUE(Page().OfKind(Kind::Circle).empty());
}

TEST_F(DrawingTest, DiaphragmAndKingPileWalls) {
    DesignInput.WallType = 2;
    DesignInput.PanelThickness = 800;
    CofferdamFinalWidth = 6;
    CofferdamFinalLength = 8.4f;
    DrawCofferdamPlan();
    std::vector<Rect> r = RectsOf(Page());
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(CountRect(r, 70, 108, 130, 192), 1);
    EXPECT_EQ(CountRect(r, 62, 100, 138, 200), 1);

    // King piles 300 x 300 at 1200: across 6 m floor((6000 - 600 - 300 -
    // 1200) / 1200) = 3, so 4 intermediate piles and 2 at the corners; down
    // 8.4 m floor((8400 - 600 - 300 - 1200) / 1200) = 5, so 6 and 2. Four
    // fillets a pile. At 1 to 100 a pile is 3 x 3 page mm.
    Page().ops.clear();
    SteelSection uc = Section305();
    uc.Depth = 300;
    uc.Width = 300;
    UCSections = {SteelSection{}, uc};
    UCSectionCount = 1;
    DesignInput.WallType = 3;
    DesignInput.KingPileIndex = 1;
    DesignInput.KingPileSpacing = 1200;
    DrawCofferdamPlan();
    EXPECT_EQ(Page().OfKind(Kind::Arc).size(), 4u * (2 * (2 + 4) + 2 * (2 + 6)));
    // The top-left corner pile: flanges along the side, standing on the
    // inner face y 108 with its centre 300 mm (3 page mm) in: x 71.5..74.5.
    const std::vector<Seg> l = LinesOf(Page());
    EXPECT_EQ(CountLine(l, 71.5, 108, 74.5, 108, 1e-3), 1);

    // A side too short for an intermediate pile keeps its corner piles.
    Page().ops.clear();
    CofferdamFinalWidth = 2;
    CofferdamFinalLength = 2;
    DrawCofferdamPlan();
    EXPECT_EQ(Page().OfKind(Kind::Arc).size(), 4u * 8u);
}

TEST_F(DrawingTest, PlanWithoutPropsLeavesTheFramesAlone) {
    DesignInput.WallType = 2;
    CofferdamFinalWidth = 6;
    CofferdamFinalLength = 8;
    CurrentFrame = 3;
    ReportFrame = 4;
    MarkResultsComputed(kCofferdamResults);
    DrawCofferdamPlan();
    EXPECT_EQ(CurrentFrame, 3);
    EXPECT_EQ(ReportFrame, 4);
    EXPECT_TRUE(IsCurrent(kCofferdamResults));
    ReportFrame = 0;
}

// The cross section at 1 to 50 about (95, 150): wall top 0.3, toe -11, so
// DrawingTop = 150 - 11.3 x 1000 / 100 = 37 and a level L lies at
// 37 + (0.3 - L) x 20.
class CrossSectionTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        OutputDevice = DeviceDxf;
        DrawingScale = 50;
        DrawingCentreX = 95;
        DrawingCentreY = 150;
        WallGeometry.PileTopLevel = 0.3f;
        DesignInput.WallType = 2;
        DesignInput.PanelThickness = 800;  // 16 page mm
        ProjectHeader.StageCount = 1;
        ProjectHeader.SoilCount = 1;
        LowestToeLevel = -11;
        StageRecord& s = Stages[1];
        s.ActiveGroundLevel = -0.5f;
        s.ActiveSurfaceLevel = -0.2f;
        s.ActiveWaterLevel = -11;
        s.PassiveGroundLevel = -5;
        s.PassiveSurfaceLevel = -4.6f;
        s.PassiveWaterLevel = -5.5f;
        s.ToeLevel = -11;
        FactoredSoils[1].Description = "Firm clay";
        FactoredSoils[1].TopLevel = 0;
        FactoredSoils[kFillSoil].Description = "Granular Fill";
    }
    // Texts with their positions in page millimetres.
    std::vector<std::pair<std::string, std::pair<double, double>>> Texts() {
        std::vector<std::pair<std::string, std::pair<double, double>>> out;
        for (const RecordedOp& o : devices.dxf.OfKind(Kind::Text))
            out.push_back({o.text, {o.x1 - LeftMargin, o.y1 - TopMargin}});
        return out;
    }
    bool HasText(const std::string& t, double x, double y) {
        for (const auto& [text, at] : Texts())
            if (text == t && Near(at.first, x) && Near(at.second, y)) return true;
        return false;
    }
};

TEST_F(CrossSectionTest, GroundWaterAndWallAtTheirLevels) {
    DrawCofferdamSection();
    EXPECT_FLOAT_EQ(DrawingTop, 37);
    const std::vector<Seg> l = LinesOf(devices.dxf);
    // The wall, 16 thick from the excavated face at 95, from 37 to 263.
    EXPECT_EQ(CountLine(l, 95, 37, 79, 37), 1);
    EXPECT_EQ(CountLine(l, 79, 37, 79, 263), 1);
    EXPECT_EQ(CountLine(l, 79, 263, 95, 263), 1);
    // Retained ground at y(-0.2) = 47 from the back face 50 to the left,
    // labelled with the natural ground -0.5 in general format; the fill's
    // name, since the surface stands above the ground.
    EXPECT_EQ(CountLine(l, 79, 47, 29, 47), 1);
    EXPECT_TRUE(HasText("-0.5m", 79 - 25 - 1, 47 - 8));
    EXPECT_TRUE(HasText("Granular Fill", 29, 47));
    // Excavated ground at y(-4.6) = 135, labelled -5.00m, the fill again.
    EXPECT_EQ(CountLine(l, 95, 135, 145, 135), 1);
    EXPECT_TRUE(HasText("-5.00m", 95 + 25 - 1, 135 - 8));
    EXPECT_TRUE(HasText("Granular Fill", 98, 135));
    // Excavated water at y(-5.5) = 153 with its dashes and mark.
    EXPECT_EQ(CountLine(l, 95, 153, 145, 153), 1);
    EXPECT_EQ(CountLine(l, 129, 154, 143, 154), 1);
    EXPECT_TRUE(HasText("-5.50m", 95 + 45 - 1, 153 - 8));
    // Retained water at the lowest toe: not drawn.
    EXPECT_EQ(CountLine(l, 79, 263, 29, 263), 0);
    // The wall top above the ground: a mark on the middle of the wall's top.
    EXPECT_EQ(CountLine(l, 87, 37, 85.5, 34), 1);
    EXPECT_TRUE(HasText("0.30m", 86, 29));
    // The toe: a 6 mm line from 98 and the mark in its middle.
    EXPECT_EQ(CountLine(l, 98, 263, 104, 263), 1);
    EXPECT_TRUE(HasText("-11.00m", 100, 255));
    // No props: nothing designed.
    EXPECT_EQ(devices.dxf.OfKind(Kind::Arc).size(), 0u);
}

// A soil name never lies on the hatching of the ground or on the marks under
// a water level: it moves down clear of them.
TEST_F(CrossSectionTest, SoilNamesKeepClearOfHatchingAndWaterMarks) {
    // The water at the excavated ground, so that its marks lie beside the
    // hatching; a stratum boundary just under the retained water.
    // No fill in front: the excavated ground is named by its stratum.
    Stages[1].PassiveSurfaceLevel = -5;
    Stages[1].PassiveWaterLevel = -5;
    Stages[1].ActiveWaterLevel = -2;
    ProjectHeader.SoilCount = 2;
    FactoredSoils[2].Description = "Stiff grey clay";
    FactoredSoils[2].TopLevel = -2.3f;
    Soils[1] = FactoredSoils[1];
    Soils[2] = FactoredSoils[2];
    SetUpPage();  // the page's font: texts have their widths
    DrawCofferdamSection();
    const double wallBack = 79, face = 95;
    const double ya = 37 + (0.3 + 0.2) * 20, yp = 37 + (0.3 + 5) * 20, yaw = 37 + (0.3 + 2) * 20;
    struct Box {
        double x1, y1, x2, y2;
    };
    const Box keepOff[] = {{wallBack - 30, ya, wallBack - 18, ya + 4},
                           {face + 18, yp, face + 30, yp + 4},
                           {wallBack - 48, yaw + 1, wallBack - 34, yaw + 4},
                           {face + 34, yp + 1, face + 48, yp + 4}};
    const double h = LineHeight;
    int names = 0;
    for (const auto& [text, at] : Texts()) {
        if (text.empty() || text.back() == 'm') continue;  // level labels stand above their marks
        ++names;
        const double w = TextWidthOnPage(text);
        ASSERT_GT(w, 0);
        for (const Box& b : keepOff)
            EXPECT_FALSE(at.first < b.x2 && at.first + w > b.x1 && at.second < b.y2 && at.second + h > b.y1)
                << text << " at " << at.first << ", " << at.second;
    }
    EXPECT_GE(names, 3);
}

TEST_F(CrossSectionTest, DeepestStageStrataAndMarksLeftOut) {
    // Passive surfaces 0, -5, -5, -2: the last of the deepest, stage 3, is
    // drawn; its toe -13 sets DrawingTop = 150 - 13.3 x 10 = 17.
    ProjectHeader.StageCount = 4;
    const Single surfaces[] = {0, -5, -5, -2};
    for (int i = 1; i <= 4; ++i) {
        Stages[std::size_t(i)] = Stages[1];
        Stages[std::size_t(i)].PassiveSurfaceLevel = surfaces[i - 1];
        Stages[std::size_t(i)].ToeLevel = static_cast<Single>(-10 - i);
    }
    // Ground at the wall top: no wall-top mark. Water equal to the surfaces:
    // lines but no marks. A stratum at -3 drawn on the retained side only
    // (above the excavated ground), one at -12 (below the drawn toe, above
    // the lowest) on both, one at the retained ground level on neither.
    Stages[3].ActiveGroundLevel = Stages[3].ActiveSurfaceLevel = 0.3f;
    Stages[3].ActiveWaterLevel = 0.3f;
    Stages[3].PassiveGroundLevel = Stages[3].PassiveWaterLevel = -5;
    LowestToeLevel = -14;
    ProjectHeader.SoilCount = 3;
    const std::pair<Single, const char*> strata[] = {{0.3f, "Top"}, {-3, "Middle"}, {-12, "Deep"}};
    for (int j = 1; j <= 3; ++j) {
        Soils[std::size_t(j)].TopLevel = strata[j - 1].first;
        Soils[std::size_t(j)].Description = strata[j - 1].second;
        FactoredSoils[std::size_t(j)] = Soils[std::size_t(j)];
    }
    DrawCofferdamSection();
    EXPECT_FLOAT_EQ(DrawingTop, 17);
    std::vector<std::string> texts;
    for (const auto& t : Texts()) texts.push_back(t.first);
    auto count = [&](const std::string& s) { return std::count(texts.begin(), texts.end(), s); };
    EXPECT_EQ(count("0.30m"), 0);       // no wall-top mark
    EXPECT_EQ(count("0.3m"), 1);        // the retained ground in general format
    EXPECT_EQ(count("-5.00m"), 1);      // excavated ground, no water mark
    EXPECT_EQ(count("-13.00m"), 1);     // the toe of stage 3
    // The strata names, and at each ground the stratum it lies in: the top
    // one behind the wall, the middle one in front.
    EXPECT_EQ(count("Deep"), 2);
    EXPECT_EQ(count("Middle"), 2);
    EXPECT_EQ(count("Top"), 1);
    // Strata boundaries 4 mm under their level: -12 at 17 + 12.3 x 20 + 4.
    const std::vector<Seg> l = LinesOf(devices.dxf);
    const double y12 = 17 + 12.3 * 20 + 4;
    EXPECT_EQ(CountLine(l, 95 - 16 - 50, y12, 95 - 16, y12), 1);
    EXPECT_EQ(CountLine(l, 95, y12, 145, y12), 1);
}

// The section exported to a DXF file at full size, as the export draws it
// (scale 1 about the origin), is geometry: every level line stands at its
// level, 1000 units a metre from the retained ground at 0. Sand from 0,
// stiff clay from -4, gravel from -8; water at -3; a 13 m wall dug to -6.
// The ground, the water, the dig and the toe lie 3000, 6000 and 13000
// under the ground; the clay's boundary 4000 under it (behind the wall
// only, being above the dig), the gravel's 8000 on both sides: not the
// 4 page millimetres lower that a page draws them, which at the drawing's
// scale of 1 to 100 would be 400 units.
TEST_F(CrossSectionTest, FullSizeDxfDrawsEveryBoundaryAtItsLevel) {
    DrawingScale = 1;
    DrawingCentreX = DrawingCentreY = 0;
    WallGeometry.PileTopLevel = 0;
    DesignInput.PanelThickness = 800;
    ProjectHeader.SoilCount = 3;
    const std::pair<Single, const char*> strata[] = {{0, "Sand"}, {-4, "Stiff clay"}, {-8, "Gravel"}};
    for (int j = 1; j <= 3; ++j) {
        Soils[std::size_t(j)] = SoilRecord{};
        Soils[std::size_t(j)].TopLevel = strata[j - 1].first;
        Soils[std::size_t(j)].Description = strata[j - 1].second;
        FactoredSoils[std::size_t(j)] = Soils[std::size_t(j)];
    }
    StageRecord& s = Stages[1];
    s.ActiveGroundLevel = s.ActiveSurfaceLevel = 0;
    s.ActiveWaterLevel = -3;
    s.PassiveGroundLevel = s.PassiveSurfaceLevel = -6;
    s.PassiveWaterLevel = -6.5f;
    s.ToeLevel = -13;
    LowestToeLevel = -13;
    DrawCofferdamSection();

    // The level lines, by the side they run to from the wall (its back face
    // at -800, its front face at 0).
    const std::vector<Seg> l = LinesOf(devices.dxf);
    auto levelLines = [&](bool front) {
        std::vector<double> ys;
        for (const Seg& g : l) {
            if (std::fabs(g.y1 - g.y2) > 1e-3 || std::fabs(g.x2 - g.x1) < 5000) continue;
            const bool fromFront = Near(std::min(g.x1, g.x2), 0, 1e-3);
            const bool fromBack = Near(std::max(g.x1, g.x2), -800, 1e-3);
            if (front ? fromFront : fromBack) ys.push_back(g.y1);
        }
        std::sort(ys.begin(), ys.end());
        return ys;
    };
    const double ground = DrawingTop;  // the wall's top, level 0
    std::vector<double> behind, inFront;
    for (double y : levelLines(false)) behind.push_back(y - ground);
    for (double y : levelLines(true)) inFront.push_back(y - ground);
    EXPECT_EQ(behind, (std::vector<double>{0, 3000, 4000, 8000}));  // ground, water, clay, gravel
    EXPECT_EQ(inFront, (std::vector<double>{6000, 6500, 8000}));    // dig, water, gravel
    // The wall runs from the ground to the toe, 13000 down.
    EXPECT_EQ(CountLine(l, 0, ground, 0, ground + 13000), 1);
    // Each name stands under its own line, within a metre of it (its text
    // stands on its insertion point, a text's height under its top).
    for (const auto& [name, depth] : {std::pair{"Stiff clay", 4000.0}, std::pair{"Gravel", 8000.0}}) {
        bool under = false;
        for (const auto& [text, at] : Texts())
            if (text == name && at.second > ground + depth && at.second < ground + depth + 1000) under = true;
        EXPECT_TRUE(under) << name;
    }
}

// ---------------------------------------------------------------------------
// The example exported as the program exports it, read back by ezdxf.

std::string PythonWithEzdxf() {
    for (const char* p : {"/usr/bin/python3", "python3"}) {
        const std::string cmd = std::string(p) + " -c 'import ezdxf' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) return p;
    }
    return {};
}

// Audits the file and prints "ok", the entity count and the extents.
std::string Ezdxf(const std::string& python, const fs::path& dxf) {
    const std::string script =
        "import sys, ezdxf\n"
        "from ezdxf import bbox\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "a = doc.audit()\n"
        "if a.has_errors: sys.exit('audit: %s' % [str(e) for e in a.errors])\n"
        "msp = doc.modelspace()\n"
        "e = bbox.extents(msp)\n"
        "print('ok', len(msp), e.extmin[0], e.extmin[1], e.extmax[0], e.extmax[1])\n";
    const fs::path py = dxf.string() + ".py";
    std::ofstream(py) << script;
    // Only what the script prints is read: a library may warn on standard
    // error while it works (ezdxf, with matplotlib installed, names fonts it
    // cannot find as it measures texts). That is kept for a script that fails.
    const shelltest::Output r =
        shelltest::Shell(python + " '" + py.string() + "' '" + dxf.string() + "'", shelltest::Stderr::Apart);
    return r.status == 0 ? r.text : r.text + r.err;
}

TEST(CofferdamDrawingsDxf, ExampleDrawingsReadBackCleanAndToScale) {
    const std::string python = PythonWithEzdxf();
    ASSERT_FALSE(python.empty()) << "no Python with ezdxf (python3-ezdxf)";
    platform::testing::ScriptedBackend backend;
    const fs::path dir = fs::temp_directory_path() / ("tarq-cofdraw-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string savedData = DataFolder;
    DataFolder = dir.string() + "/";
    fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir / "STEEL449.LIB");
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    ResetProgramState(ResetKind::ProgramStart);
    ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", "braced-cofferdam.ryn"));
    ASSERT_EQ(ProjectHeader.PropCount, 2);
    const DrawingRoutines savedRoutines = Drawings();
    InstallCofferdamDrawings();

    // The wall's sheet pile sets the module the plan is fitted to: the
    // internal size is the first whole number of modules (from a start of
    // 2W for a U pile, 2W + F for a Z pile, growing by 2W) that reaches the
    // required 12 m x 8 m.
    const SheetPileSection& sp = SheetPiles[std::size_t(UsableSheetPileIndex())];
    const bool u = sp.ShapeType.str() == "U";
    const double start = u ? 2.0 * sp.WidthOfSingle : 2.0 * sp.WidthOfSingle + sp.FlatOfPan;
    auto fitted = [&](double requiredMm) {
        return start + std::ceil((requiredMm - start) / (2.0 * sp.WidthOfSingle) - 1e-9) * 2.0 * sp.WidthOfSingle;
    };
    const double lengthMm = fitted(DesignInput.CofferdamLength * 1000.0);
    const double widthMm = fitted(DesignInput.CofferdamWidth * 1000.0);

    struct View {
        const char* name;
        Integer kind;
    };
    for (const View v : {View{"cofferdam-section", -1}, View{"cofferdam-plan", -2}, View{"frame-layout", 1}}) {
        const fs::path file = dir / (std::string(v.name) + ".dxf");
        std::string error;
        CurrentFrame = 2;
        ReportFrame = 0;
        ASSERT_TRUE(ExportDxf(
            file.string(),
            [&] {
                DrawingKind = v.kind;
                PrepareDrawing();
                PrintDrawing();
            },
            error))
            << error;
        EXPECT_EQ(CurrentFrame, 2) << v.name;
        EXPECT_EQ(ReportFrame, 0) << v.name;
        const std::string out = Ezdxf(python, file);
        std::istringstream in(out);
        std::string ok;
        long entities = 0;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        in >> ok >> entities >> x0 >> y0 >> x1 >> y1;
        ASSERT_EQ(ok, "ok") << v.name << ": " << out;
        EXPECT_GT(entities, 0) << v.name;
        if (v.kind == -2) {
            // The wall round the internal rectangle: its extents are the
            // internal size plus the depth of the wall on either side, in
            // real millimetres.
            EXPECT_NEAR(x1 - x0, widthMm + 2.0 * sp.DepthOfPair, 0.5) << out;
            EXPECT_NEAR(y1 - y0, lengthMm + 2.0 * sp.DepthOfPair, 0.5) << out;
            EXPECT_NEAR((x0 + x1) / 2, LeftMargin, 0.5);
        }
        if (v.kind == 1) {
            // Frame 1: 0.3 m smaller than the internal size (to the next 50 mm).
            EXPECT_NEAR(x1 - x0, widthMm - 300, 0.5) << out;
            EXPECT_NEAR(y1 - y0, lengthMm - 300, 0.5) << out;
        }
    }
    Drawings() = savedRoutines;
    DataFolder = savedData;
    ResetProgramState(ResetKind::ProgramStart);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
