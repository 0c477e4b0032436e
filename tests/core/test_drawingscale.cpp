// The drawing scale of report drawings at the boundaries of its series, the
// drawing window it sets, and the page fit of the stand-alone drawings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "cofferdam/cofferdam_plan.h"
#include "model/appstate.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/canvas.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"

namespace {

TEST(DrawingScale, StandardSeriesAndItsBoundaries) {
    struct Case {
        float ratio;
        bool standard;
        double scale;
    };
    const Case cases[] = {
        {9.99f, true, 10},    {10, true, 20},     {24.9f, true, 25}, {25, true, 50},
        {0.5f, true, 10},     {999, true, 1000},  {1000, true, 1001}, {1234.5f, true, 1235},
        {12.7f, false, 12},   {1234.5f, false, 1234}, {0.5f, false, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleForRatio(c.ratio, c.standard), c.scale) << c.ratio;
}

class DrawingWindow : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;  // printable page 200 x 287 mm
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        SetSettingsDefaults();
    }
    void TearDown() override { Drawings() = DrawingRoutines{}; }
};

TEST_F(DrawingWindow, ReportWindowIsCentredAcrossTheTextArea) {
    // Centre across (200 - 15 - 3) / 2 = 91: window 11 to 171 mm, 80 to 260 down.
    // 12000 across / 160 = 75 against 9000 down / 180 = 50: across governs, scale 100.
    ProjectHeader.StandardReportScales = -1;
    const Single down = 9000, across = 12000;
    ChooseDrawingScale(down, across);
    EXPECT_FLOAT_EQ(DrawingCentreX, 91);
    EXPECT_FLOAT_EQ(DrawingLeft, 11);
    EXPECT_FLOAT_EQ(DrawingRight, 171);
    EXPECT_FLOAT_EQ(DrawingTop, 80);
    EXPECT_FLOAT_EQ(DrawingBottom, 260);
    EXPECT_FLOAT_EQ(DrawingCentreY, 170);
    EXPECT_EQ(DrawingScale, 100);
    EXPECT_EQ(down, 9000);  // the extents are not changed
    EXPECT_EQ(across, 12000);

    // A 12.5 m cofferdam cross section: 12500 / 180 = 69.4 down, 2000 / 160 =
    // 12.5 across: down governs; the series gives 100, the plain scale 69.
    ChooseDrawingScale(12500.0f, 2000.0f);
    EXPECT_EQ(DrawingScale, 100);
    ProjectHeader.StandardReportScales = 0;
    ChooseDrawingScale(12500.0f, 2000.0f);
    EXPECT_EQ(DrawingScale, 69);
}

TEST_F(DrawingWindow, StandAloneDrawingsFitThePrinterPageOrTheDxfOrigin) {
    MarkResultsComputed(kWallResults);
    WallGeometry.PileTopLevel = 2;
    LowestToeLevel = -8;
    // Drawn on the device's own target; on a page it is laid out once
    // before, on a stand-in that draws nothing, to keep it on the page.
    int sections = 0;
    Drawings().DrawCofferdamSection = [&] { sections += OutputTargetFor(OutputDevice) == &devices.For(OutputDevice); };
    bool shown = false;
    Drawings().ShowDrawingWindow = [&] { shown = true; };

    // Cross section: 10000 mm down over 287 - 3 - 3 - 10 = 271 mm gives
    // 36.900369; 2000 mm across over 200 - 15 - 3 - 10 = 172 mm gives 11.63:
    // down governs, not rounded. Centre (200 / 2 - 15, 287 / 2 - 3) = (85, 140.5).
    DrawingKind = -1;
    OutputDevice = DevicePreviewWindow;
    PrepareDrawing();
    PrintDrawing();
    EXPECT_NEAR(DrawingScale, 10000.0 / 271, 1e-4);
    EXPECT_FLOAT_EQ(DrawingCentreX, 85);
    EXPECT_FLOAT_EQ(DrawingCentreY, 140.5f);
    EXPECT_FLOAT_EQ(DrawingExtentDown, 10000);
    EXPECT_FLOAT_EQ(DrawingExtentAcross, 2000);
    EXPECT_EQ(sections, 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(devices.previewWindow.PenWidth(), 1);  // pen style 0 on a preview

    // The DXF export of the same drawing: scale 1 about the origin, no window.
    shown = false;
    OutputDevice = DeviceDxf;
    PrepareDrawing();
    PrintDrawing();
    EXPECT_EQ(DrawingScale, 1);
    EXPECT_EQ(DrawingCentreX, 0);
    EXPECT_EQ(DrawingCentreY, 0);
    EXPECT_EQ(sections, 2);
    EXPECT_FALSE(shown);
}

TEST_F(DrawingWindow, PreviewWindowIsLoadedBeforeItsPageIsDrawnOn) {
    // The window's page is the drawing's target: it must exist before the
    // drawing starts (before it is laid out to be kept on the page, which
    // measures its texts there), and the window shows only once the drawing
    // is done. A DXF export draws into its file and neither loads nor shows
    // a window.
    MarkResultsComputed(kWallResults);
    WallGeometry.PileTopLevel = 2;
    LowestToeLevel = -8;
    std::vector<std::string> order;
    Drawings().LoadDrawingWindow = [&] { order.push_back("load"); };
    Drawings().DrawCofferdamSection = [&] {
        order.push_back(OutputTargetFor(OutputDevice) == &devices.For(OutputDevice) ? "draw" : "lay out");
    };
    Drawings().ShowDrawingWindow = [&] { order.push_back("show"); };
    DrawingKind = -1;
    OutputDevice = DevicePreviewWindow;
    PrepareDrawing();
    PrintDrawing();
    EXPECT_EQ(order, (std::vector<std::string>{"load", "lay out", "draw", "show"}));
    order.clear();
    OutputDevice = DeviceDxf;
    PrepareDrawing();
    PrintDrawing();
    EXPECT_EQ(order, (std::vector<std::string>{"draw"}));
}

// A drawing of its own that reaches past the page's side is moved until it
// lies 2 mm inside the picture; one wider than the page is drawn at a larger
// scale, a quarter larger at a time, until it fits. The cross section's
// window as above: centre (85, 140.5) from the margins, 1 to 36.900369.
TEST_F(DrawingWindow, StandAloneDrawingsAreKeptOnThePage) {
    MarkResultsComputed(kWallResults);
    WallGeometry.PileTopLevel = 2;
    LowestToeLevel = -8;
    DrawingKind = -1;
    OutputDevice = DevicePreviewWindow;
    RecordingTarget& page = devices.previewWindow;

    // A text 120 mm left of the centre would begin at 15 + 85 - 120 = -20 mm
    // on the picture: the drawing moves 22 mm right, the text to 2 mm and
    // the centre to 107, at the same scale; it is drawn once.
    Drawings().DrawCofferdamSection = [] {
        MoveTo(DrawingCentreX - 120, DrawingCentreY);
        PrintTextAtPoint("Key");
    };
    PrepareDrawing();
    PrintDrawing();
    std::vector<RecordedOp> texts = page.OfKind(RecordedOp::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].x1, 2, 1e-3);
    EXPECT_NEAR(texts[0].y1, 3 + 140.5, 1e-3);
    EXPECT_FLOAT_EQ(DrawingCentreX, 107);
    EXPECT_FLOAT_EQ(DrawingCentreY, 140.5f);
    EXPECT_NEAR(DrawingScale, 10000.0 / 271, 1e-4);

    // 10 m drawn level through the centre: 10000 / 36.9 = 271 mm, wider than
    // the picture's 200 - 2 x 2 = 196 mm. At 1.25 x 36.9 = 46.13 it is still
    // 216.8 mm; at 1.5625 x 36.9 = 57.66 it is 173.4 mm and fits where it is,
    // from 15 + 85 - 86.7 = 13.3 mm to 186.7 mm.
    page.ops.clear();
    Drawings().DrawCofferdamSection = [] {
        const Single half = static_cast<Single>(5000 / DrawingScale);
        DrawLine(DrawingCentreX - half, DrawingCentreY, DrawingCentreX + half, DrawingCentreY);
    };
    PrepareDrawing();
    PrintDrawing();
    EXPECT_NEAR(DrawingScale, 10000.0 / 271 * 1.5625, 1e-4);
    EXPECT_FLOAT_EQ(DrawingCentreX, 85);
    const std::vector<RecordedOp> lines = page.OfKind(RecordedOp::Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x1, 100 - 5000 / (10000.0 / 271 * 1.5625), 1e-3);
    EXPECT_NEAR(lines[0].x2, 100 + 5000 / (10000.0 / 271 * 1.5625), 1e-3);
    EXPECT_NEAR(lines[0].x1, 13.3, 0.05);
}

TEST_F(DrawingWindow, PlanExtentsAddAMetreToTheCofferdam) {
    MarkResultsComputed(kWallResults);
    std::vector<Integer> frames;
    Drawings().DrawFramePlan = [&](Integer f) { frames.push_back(f); };
    OutputDevice = DeviceDxf;
    ProjectHeader.PropCount = 0;
    DrawingKind = -2;
    PrepareDrawing();
    PrintDrawing();
    // Whatever the plan fitted, the stand-alone plan adds 1000 mm to it.
    EXPECT_FLOAT_EQ(DrawingExtentDown, CofferdamFinalLength * 1000 + 1000);
    EXPECT_FLOAT_EQ(DrawingExtentAcross, CofferdamFinalWidth * 1000 + 1000);
    EXPECT_TRUE(frames.empty());  // no frame over a plan without props
    DrawingKind = 3;
    PrepareDrawing();
    PrintDrawing();
    EXPECT_FLOAT_EQ(DrawingExtentDown, CofferdamFinalLength * 1000);
    EXPECT_EQ(frames, (std::vector<Integer>{3}));
}

TEST_F(DrawingWindow, StaleResultsOnlyBeep) {
    // An empty project cannot be analysed: the results stay stale.
    MarkResultsOutOfDate(kWallResults);
    int drawn = 0;
    Drawings().DrawCofferdamSection = [&] { ++drawn; };
    DrawingKind = -1;
    OutputDevice = DevicePreviewWindow;
    const Double before = DrawingScale = 7;
    PrepareDrawing();
    PrintDrawing();
    EXPECT_EQ(drawn, 0);
    EXPECT_GE(backend.Beeps(), 1);
    EXPECT_EQ(DrawingScale, before);
}

}  // namespace
