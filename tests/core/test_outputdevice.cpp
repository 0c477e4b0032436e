// The output-device layer on recording targets: one page in millimetres on
// every device, the font fit and the page model, new pages, pens, arcs and
// boxes, and which calls pass a failure on.
//
// Unless a test says otherwise the recorders measure a character as 0.2 mm
// per point wide and a line as 0.4 mm per point high, on a printable page of
// 200 x 287 mm, with the margins 15 (left), 3, 3 and 3.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/settings.h"
#include "recording_target.h"
#include "report/outputdevice.h"

namespace {

using Kind = RecordedOp::Kind;

class OutputDeviceTest : public ::testing::Test {
protected:
    RecordingDevices devices;
    void SetUp() override { SetSettingsDefaults(); }
    // Sets up the page for a device as a report run does.
    void Begin(Integer device) {
        OutputDevice = device;
        PageCount = 0;
        SetUpPage();
    }
};

TEST_F(OutputDeviceTest, FontFitAndPageModelFromThePrinter) {
    // Text area 200 - 15 - 3 = 182 mm. The sample text has 20 characters, so
    // ColumnWidth = 0.2 x size and ColumnCount = 182 / (0.2 x size) = 910 / size.
    // 9.30 pt gives 97.85 columns (too few), 9.25 pt gives 98.38: the fit
    // stops at 9.25 pt with ColumnWidth 1.85 mm.
    // LineHeight = 0.4 x 9.25 = 3.7 mm; LinesPerPage = (287 - 3 - 3) / 3.7 - 1
    // = 74.95, rounded 75.
    Begin(DevicePrinter);
    EXPECT_NEAR(ReportFontSize, 9.25, 1e-4);
    EXPECT_NEAR(ColumnWidth, 1.85, 1e-4);
    EXPECT_NEAR(LineHeight, 3.7, 1e-4);
    EXPECT_EQ(LinesPerPage, 75);

    // A preview with a wider font fits its own size and keeps the printer's
    // lines: 0.25 mm per point gives 728 / size columns; 7.45 pt gives 97.7,
    // 7.40 pt gives 98.4, so 7.40 pt and a column of 0.25 x 7.4 = 1.85 mm.
    devices.mainPreview.Measure = [](const std::string& t, double pt, bool) { return 0.25 * pt * t.size(); };
    Begin(DeviceMainPreview);
    EXPECT_NEAR(ReportFontSize, 7.40, 1e-4);
    EXPECT_NEAR(ColumnWidth, 1.85, 1e-4);
    EXPECT_NEAR(LineHeight, 3.7, 1e-4);
    EXPECT_EQ(LinesPerPage, 75);
}

TEST_F(OutputDeviceTest, FontFitKeepsASizeOnlyWhenStrictlyMoreThan98ColumnsFit) {
    // The sample measures 40 mm at 12 pt and 20 mm below it: ColumnWidth 2 mm
    // at 12 pt, 1 mm at 11.95 pt.
    auto stepped = [](const std::string& t, double pt, bool) { return (pt >= 11.999 ? 2.0 : 1.0) * t.size(); };
    struct Case {
        double pageWidth;   // text area = pageWidth - 18
        double size, columnWidth;
    };
    const Case cases[] = {
        {214.0, 11.95, 1.0},  // 196 / 2 = exactly 98 columns at 12 pt: rejected
        {214.5, 12.0, 2.0},   // 196.5 / 2 = 98.25 columns: kept
    };
    for (const Case& c : cases) {
        RecordingTarget printer(c.pageWidth, 287);
        printer.Measure = stepped;
        SetOutputTarget(DevicePrinter, &printer);
        Begin(DevicePrinter);
        EXPECT_NEAR(ReportFontSize, c.size, 1e-4) << c.pageWidth;
        EXPECT_NEAR(ColumnWidth, c.columnWidth, 1e-6) << c.pageWidth;
        SetOutputTarget(DevicePrinter, &devices.printer);
    }
}

TEST_F(OutputDeviceTest, FontFitThatFindsNoSizeEndsJustBelowTheSmallest) {
    devices.printer.Measure = [](const std::string& t, double, bool) { return 100.0 * t.size(); };
    Begin(DevicePrinter);
    EXPECT_LT(ReportFontSize, 0.2f);
    EXPECT_GT(ReportFontSize, 0.1f);
    // The fonts stay at the last size tried, one step above.
    ASSERT_FALSE(devices.printer.fontsSet.empty());
    EXPECT_NEAR(devices.printer.fontsSet.back(), ReportFontSize + 0.05, 1e-4);
}

TEST_F(OutputDeviceTest, FontFitFailsOnATextOfNoWidthAndWithoutAPrinter) {
    devices.printer.Measure = [](const std::string&, double, bool) { return 0.0; };
    OutputDevice = DevicePrinter;
    EXPECT_THROW(SetUpPage(), OutputDeviceError);
    SetOutputTarget(DevicePrinter, nullptr);
    OutputDevice = DeviceMainPreview;
    EXPECT_THROW(SetUpPage(), OutputDeviceError);
}

TEST_F(OutputDeviceTest, LinesPerPageRoundsHalvesToEven) {
    // LineHeight 4 mm: (H - 6) / 4 - 1.
    struct Case {
        double height;
        int lines;
    };
    const Case cases[] = {{252, 60},     // 60.5 -> 60
                          {256, 62},     // 61.5 -> 62
                          {256.4, 62},   // 61.6 -> 62
                          {255.6, 61}};  // 61.4 -> 61
    for (const Case& c : cases) {
        RecordingTarget printer(200, c.height);
        printer.LineHeightAt = [](double) { return 4.0; };
        SetOutputTarget(DevicePrinter, &printer);
        Begin(DevicePrinter);
        EXPECT_EQ(LinesPerPage, c.lines) << c.height;
        SetOutputTarget(DevicePrinter, &devices.printer);
    }
}

// One page of calls, the same on every device.
void SamplePage() {
    NewPage();
    DrawLine(0, 10, 20, 10);
    DrawRule(0, 2, 180, 2);
    PrintText(10, 5, "Abc");
    DrawBox(0, 0, 10, 5);
    DrawCircle(50, 50, 5);
    DrawRuleBox(0, 0.35f, 180, 9.35f);
}

TEST_F(OutputDeviceTest, OnePageLandsOnTheSameMillimetresOnEveryDevice) {
    // With ColumnWidth 1.85 and LineHeight 3.7 (first test):
    //   DrawLine (0,10)-(20,10)   -> (15,13)-(35,13)
    //   DrawRule under line 2     -> y = 3 + 2 x 3.7 = 10.4, x 15 to 195
    //   PrintText column 10 line 5 -> x = 15 + 18.5 = 33.5, top y = 3 + 4 x 3.7 = 17.8
    //   DrawBox (0,0)-(10,5)       -> corners (15,3) and (25,8)
    //   DrawCircle (50,50) r 5     -> centre (65,53)
    //   DrawRuleBox lines 0.35 to 9.35 -> y 4.295 and 37.595
    for (Integer device : {DevicePrinter, DeviceMainPreview, DevicePreviewWindow, DeviceDxf}) {
        SCOPED_TRACE(device);
        RecordingTarget& t = devices.For(device);
        t.ops.clear();
        Begin(DevicePrinter);  // the page model comes from the printer
        OutputDevice = device;
        if (device == DeviceMainPreview || device == DevicePreviewWindow) SetUpPage();
        SamplePage();

        const auto lines = t.OfKind(Kind::Line);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NEAR(lines[0].x1, 15, 1e-4);
        EXPECT_NEAR(lines[0].y1, 13, 1e-4);
        EXPECT_NEAR(lines[0].x2, 35, 1e-4);
        EXPECT_NEAR(lines[0].y2, 13, 1e-4);
        EXPECT_NEAR(lines[1].x1, 15, 1e-4);
        EXPECT_NEAR(lines[1].y1, 10.4, 1e-4);
        EXPECT_NEAR(lines[1].x2, 195, 1e-4);
        EXPECT_NEAR(lines[1].y2, 10.4, 1e-4);

        const auto circles = t.OfKind(Kind::Circle);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_NEAR(circles[0].cx, 65, 1e-4);
        EXPECT_NEAR(circles[0].cy, 53, 1e-4);
        EXPECT_NEAR(circles[0].r, 5, 1e-6);

        const auto texts = t.OfKind(Kind::Text);
        const auto rects = t.OfKind(Kind::Rectangle);
        const auto paths = t.OfKind(Kind::Path);
        if (device == DeviceDxf) {
            // No text from PrintText, no rule box; the box as four lines.
            EXPECT_TRUE(texts.empty());
            EXPECT_TRUE(rects.empty());
            EXPECT_TRUE(paths.empty());
            EXPECT_EQ(lines.size(), 6u);
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_NEAR(texts[0].x1, 33.5, 1e-4);
            EXPECT_NEAR(texts[0].y1, 17.8, 1e-4);
            EXPECT_EQ(texts[0].text, "Abc");
        }
        if (device == DevicePrinter) {
            // Four separate lines top, right, bottom, left; the rule box as one path.
            ASSERT_EQ(lines.size(), 6u);
            const double expect[4][4] = {{15, 3, 25, 3}, {25, 3, 25, 8}, {25, 8, 15, 8}, {15, 8, 15, 3}};
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(lines[2 + k].x1, expect[k][0], 1e-4);
                EXPECT_NEAR(lines[2 + k].y1, expect[k][1], 1e-4);
                EXPECT_NEAR(lines[2 + k].x2, expect[k][2], 1e-4);
                EXPECT_NEAR(lines[2 + k].y2, expect[k][3], 1e-4);
            }
            ASSERT_EQ(paths.size(), 1u);
            ASSERT_EQ(paths[0].points.size(), 5u);
            EXPECT_NEAR(paths[0].points[2].first, 195, 1e-4);
            EXPECT_NEAR(paths[0].points[2].second, 37.595, 1e-4);
            EXPECT_NEAR(paths[0].points[0].second, 4.295, 1e-4);
        }
        if (device == DeviceMainPreview || device == DevicePreviewWindow) {
            // One rectangle each for the box and the rule box.
            ASSERT_EQ(rects.size(), 2u);
            EXPECT_NEAR(rects[0].x1, 15, 1e-4);
            EXPECT_NEAR(rects[0].y1, 3, 1e-4);
            EXPECT_NEAR(rects[0].x2, 25, 1e-4);
            EXPECT_NEAR(rects[0].y2, 8, 1e-4);
            EXPECT_NEAR(rects[1].y1, 4.295, 1e-4);
            EXPECT_NEAR(rects[1].y2, 37.595, 1e-4);
            EXPECT_EQ(lines.size(), 2u);
        }
    }
}

TEST_F(OutputDeviceTest, TextAlignmentAndTheCurrentPointAfterText) {
    Begin(DevicePrinter);
    NewPage();
    // "Abcd" at 9.25 pt measures 0.2 x 9.25 x 4 = 7.4 mm. Column 10 lies at
    // x = 15 + 18.5 = 33.5; line 5 has its top at 17.8 and line 6 at 21.5.
    struct Case {
        float align;
        double x;
    };
    const Case cases[] = {{0, 33.5}, {0.5f, 33.5 - 3.7}, {1, 33.5 - 7.4}};
    for (const Case& c : cases) {
        devices.printer.ops.clear();
        TextAlign = c.align;
        PrintText(10, 5, "Abcd");
        const auto texts = devices.printer.OfKind(Kind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0].x1, c.x, 1e-4) << c.align;
        // The current point is the column's x on the next line, without the shift.
        EXPECT_NEAR(PenX, 33.5, 1e-4);
        EXPECT_NEAR(PenY, 21.5, 1e-4);
    }
    // Two texts at the current point stand one LineHeight apart at one x.
    TextAlign = 0;
    devices.printer.ops.clear();
    MoveTo(20, 40);
    PrintTextAtPoint("one");
    PrintTextAtPoint("two");
    const auto texts = devices.printer.OfKind(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0].x1, 35, 1e-4);
    EXPECT_NEAR(texts[1].x1, 35, 1e-4);
    EXPECT_NEAR(texts[0].y1, 43, 1e-4);
    EXPECT_NEAR(texts[1].y1, 43 + 3.7, 1e-4);
}

TEST_F(OutputDeviceTest, NewPageOnEachDevice) {
    // Printer: the first page starts no sheet, every later one does.
    Begin(DevicePrinter);
    for (int i = 0; i < 3; ++i) NewPage();
    EXPECT_EQ(devices.printer.OfKind(Kind::NextSheet).size(), 2u);
    EXPECT_EQ(PageCount, 3);

    // Preview: the first page saves nothing and clears; later pages save
    // the page before, then clear; the font comes back plain at the fitted size.
    Begin(DeviceMainPreview);
    RecordingTarget& p = devices.mainPreview;
    p.ops.clear();
    NewPage();
    BoldOn();
    NewPage();
    NewPage();
    std::vector<std::string> seen;
    for (const RecordedOp& o : p.ops) {
        if (o.kind == Kind::SavePage) seen.push_back("save " + std::to_string(o.page));
        if (o.kind == Kind::Clear) seen.push_back("clear");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"clear", "save 1", "clear", "save 2", "clear"}));
    EXPECT_FALSE(p.Bold());
    EXPECT_NEAR(p.FontPoints(), ReportFontSize, 1e-6);

    // DXF: nothing written, yet the page counts and pen and alignment reset.
    OutputDevice = DeviceDxf;
    devices.dxf.ops.clear();
    SetPen(3);
    TextAlign = 1;
    NewPage();
    EXPECT_TRUE(devices.dxf.ops.empty());
    EXPECT_EQ(PageCount, 4);
    EXPECT_EQ(devices.dxf.PenStyle(), LineStyle::Solid);
    EXPECT_EQ(TextAlign, 0);
}

TEST_F(OutputDeviceTest, ProgressReachesAHundredOncePagesPassTheEstimate) {
    std::vector<std::pair<int, double>> shown;
    ShowPrintProgress = [&](Integer page, double percent) { shown.emplace_back(page, percent); };
    Begin(DevicePrinter);
    PageEstimate = 3;
    for (int i = 0; i < 4; ++i) NewPage();
    PageCount = 0;
    PageEstimate = 0;
    NewPage();
    ShowPrintProgress = nullptr;
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_NEAR(shown[0].second, 100.0 / 3, 1e-9);
    EXPECT_NEAR(shown[1].second, 200.0 / 3, 1e-9);
    EXPECT_EQ(shown[2].second, 100);
    EXPECT_EQ(shown[3].second, 100);  // page 4 of an estimated 3
    EXPECT_EQ(shown[4].second, 100);  // no estimate at all
    EXPECT_EQ(shown[3].first, 4);
}

TEST_F(OutputDeviceTest, PenStylesByDevice) {
    struct Case {
        Integer style;
        int printer, preview;
        LineStyle line;
    };
    const Case cases[] = {{0, 2, 1, LineStyle::Solid},  {1, 5, 2, LineStyle::Solid},
                          {2, 9, 3, LineStyle::Solid},  {3, 1, 1, LineStyle::Dotted},
                          {4, 1, 1, LineStyle::Dotted}, {5, 1, 1, LineStyle::DashDot}};
    for (const Case& c : cases) {
        OutputDevice = DevicePrinter;
        SetPen(c.style);
        EXPECT_EQ(devices.printer.PenWidth(), c.printer) << c.style;
        EXPECT_EQ(devices.printer.PenStyle(), c.line) << c.style;
        OutputDevice = DevicePreviewWindow;
        SetPen(c.style);
        EXPECT_EQ(devices.previewWindow.PenWidth(), c.preview) << c.style;
        EXPECT_EQ(devices.previewWindow.PenStyle(), c.line) << c.style;
        // A pen set on one device does not reach another.
        EXPECT_EQ(devices.mainPreview.PenWidth(), 0);
    }
    // Any other style changes nothing.
    OutputDevice = DevicePrinter;
    SetPen(2);
    SetPen(6);
    SetPen(-1);
    EXPECT_EQ(devices.printer.PenWidth(), 9);
    EXPECT_EQ(devices.printer.PenStyle(), LineStyle::Solid);
}

TEST_F(OutputDeviceTest, ArcsWithNegativeAnglesDrawTheirRadiiAndLeaveTheCallersAnglesAlone) {
    OutputDevice = DevicePrinter;
    Single start = -30, end = -150;
    DrawArc(50, 50, 10, start, end);
    DrawArc(50, 50, 10, start, end);
    EXPECT_EQ(start, -30);
    EXPECT_EQ(end, -150);
    // Centre (65, 53). Radius ends: at 30 degrees (65 + 10 cos 30, 53 - 10 sin 30)
    // = (73.6603, 48); at 150 degrees (56.3397, 48).
    const auto arcs = devices.printer.OfKind(Kind::Arc);
    const auto lines = devices.printer.OfKind(Kind::Line);
    ASSERT_EQ(arcs.size(), 2u);
    ASSERT_EQ(lines.size(), 4u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(arcs[k].cx, 65, 1e-4);
        EXPECT_NEAR(arcs[k].cy, 53, 1e-4);
        EXPECT_NEAR(arcs[k].a1, 30, 1e-6);
        EXPECT_NEAR(arcs[k].a2, 150, 1e-6);
        EXPECT_NEAR(lines[2 * k].x2, 73.6603, 1e-3);
        EXPECT_NEAR(lines[2 * k].y2, 48, 1e-3);
        EXPECT_NEAR(lines[2 * k + 1].x2, 56.3397, 1e-3);
        EXPECT_NEAR(lines[2 * k + 1].y2, 48, 1e-3);
    }
    EXPECT_NEAR(PenX, 65, 1e-4);  // the current point is the centre
    EXPECT_NEAR(PenY, 53, 1e-4);

    // The DXF file gets the angles as given and no radii.
    OutputDevice = DeviceDxf;
    DrawArc(50, 50, 10, start, end);
    ASSERT_EQ(devices.dxf.OfKind(Kind::Arc).size(), 1u);
    EXPECT_EQ(devices.dxf.OfKind(Kind::Arc)[0].a1, -30);
    EXPECT_EQ(devices.dxf.OfKind(Kind::Arc)[0].a2, -150);
    EXPECT_TRUE(devices.dxf.OfKind(Kind::Line).empty());
}

TEST_F(OutputDeviceTest, BoxByWithNegativeSizesDrawsTheSameBoxOnPrinterAndPreview) {
    // From (100, 100) + margins = (115, 103) by (-40, -20): corners (115, 103)
    // and (75, 83); the current point stays at (115, 103).
    OutputDevice = DevicePrinter;
    MoveTo(100, 100);
    DrawBoxBy(-40, -20);
    EXPECT_NEAR(PenX, 115, 1e-4);
    EXPECT_NEAR(PenY, 103, 1e-4);
    const auto lines = devices.printer.OfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(lines[0].x2, 75, 1e-4);
    EXPECT_NEAR(lines[1].y2, 83, 1e-4);
    OutputDevice = DeviceMainPreview;
    MoveTo(100, 100);
    DrawBoxBy(-40, -20);
    const auto rects = devices.mainPreview.OfKind(Kind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(std::min(rects[0].x1, rects[0].x2), 75, 1e-4);
    EXPECT_NEAR(std::max(rects[0].x1, rects[0].x2), 115, 1e-4);
    EXPECT_NEAR(std::min(rects[0].y1, rects[0].y2), 83, 1e-4);
    EXPECT_NEAR(std::max(rects[0].y1, rects[0].y2), 103, 1e-4);
}

TEST_F(OutputDeviceTest, NoDeviceDrawsNothingButMovesTheCurrentPoint) {
    OutputDevice = 0;
    DrawLine(0, 10, 20, 10);
    PrintText(0, 1, "x");
    EXPECT_NEAR(PenX, 15, 1e-4);  // column 0 after the text
    for (Integer d = DevicePrinter; d <= DeviceDxf; ++d) EXPECT_TRUE(devices.For(d).ops.empty()) << d;
}

TEST_F(OutputDeviceTest, WhichCallsPassAMissingPrinterOn) {
    SetOutputTarget(DevicePrinter, nullptr);
    OutputDevice = DevicePrinter;
    // Drawing calls and text at an x skip the failed step and go on.
    EXPECT_NO_THROW(DrawLine(0, 0, 1, 1));
    EXPECT_NO_THROW(PrintTextAtX(0, 1, "x"));
    EXPECT_NO_THROW(DrawArc(0, 0, 1, 0, 90));
    // The others tell their caller.
    EXPECT_THROW(PrintText(0, 1, "x"), OutputDeviceError);
    EXPECT_THROW(MoveTo(0, 0), OutputDeviceError);
    EXPECT_THROW(BoldOn(), OutputDeviceError);
    EXPECT_THROW(SetPen(0), OutputDeviceError);
    EXPECT_THROW(NewPage(), OutputDeviceError);
    EXPECT_THROW(DrawRuleBox(0, 1, 2, 3), OutputDeviceError);
}

TEST(PageImages, NamesCarryAtLeastTwoDigits) {
    EXPECT_EQ(PageImageName(1), "image01.bmp");
    EXPECT_EQ(PageImageName(12), "image12.bmp");
    EXPECT_EQ(PageImageName(100), "image100.bmp");
}

}  // namespace
