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
    int sections = 0;
    Drawings().DrawCofferdamSection = [&] { ++sections; };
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
    // drawing starts, and the window shows only once the drawing is done. A
    // DXF export draws into its file and neither loads nor shows a window.
    MarkResultsComputed(kWallResults);
    WallGeometry.PileTopLevel = 2;
    LowestToeLevel = -8;
    std::vector<std::string> order;
    Drawings().LoadDrawingWindow = [&] { order.push_back("load"); };
    Drawings().DrawCofferdamSection = [&] { order.push_back("draw"); };
    Drawings().ShowDrawingWindow = [&] { order.push_back("show"); };
    DrawingKind = -1;
    OutputDevice = DevicePreviewWindow;
    PrepareDrawing();
    PrintDrawing();
    EXPECT_EQ(order, (std::vector<std::string>{"load", "draw", "show"}));
    order.clear();
    OutputDevice = DeviceDxf;
    PrepareDrawing();
    PrintDrawing();
    EXPECT_EQ(order, (std::vector<std::string>{"draw"}));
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
