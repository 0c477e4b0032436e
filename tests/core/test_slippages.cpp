// The slip circle sections of the report on a recording printer: the pages
// each section takes, the tables' page breaks with their headings repeated,
// the one marked critical slip, the drawing through it, the moment summary,
// and a search without a valid circle.
//
// The recorder's font fit settles at 9.25 pt; lines of 4 mm give
// (287 - 6) / 4 - 1 = 69 lines a page, so a flowing table starting on line
// 17 (circles) or 18 (slices) breaks when its line reaches 68.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/format.h"
#include "model/settings.h"
#include "recording_target.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "slip_fixture.h"
#include "report/slippages.h"

namespace {

using Kind = RecordedOp::Kind;

class SlipPages : public SlipStage {
protected:
    RecordingDevices devices;
    RecordingTarget& printer = devices.printer;

    void SetUp() override {
        SlipStage::SetUp();
        SetSettingsDefaults();
        ProjectHeader.FirstPageNumber = 1;
        ProjectTitle = "slip.ryn";
        printer.LineHeightAt = [](double) { return 4.0; };
        WallGeometry.PileTopLevel = 0;
        SlipInput.Stage = 1;
        // 11 columns x 10 rows = 110 circles.
        SlipInput.GridXMin = -5;
        SlipInput.GridXMax = 5;
        SlipInput.GridXStep = 1;
        SlipInput.GridYMin = 1;
        SlipInput.GridYMax = 10;
        SlipInput.GridYStep = 1;
        SlipInput.MinSlices = 51;
        SlipInput.PrintSlipCircles = kTrue;
    }
    void TearDown() override {
        AnalysedStageCount = 0;
        ReportLine = 0;
        SlipStage::TearDown();
    }
    void Select(bool grid, bool stage, bool section, bool results, bool slices) {
        SlipInput.PrintGrid = ToFlag(grid);
        SlipInput.PrintStageData = ToFlag(stage);
        SlipInput.PrintCrossSection = ToFlag(section);
        SlipInput.PrintResults = ToFlag(results);
        SlipInput.PrintSlices = ToFlag(slices);
    }
    void Run() {
        printer.ops.clear();
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        ProjectHeader.PrintSelWallGroup = 0;
        PrintReport();
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) n += o.text == text;
        return n;
    }
    std::vector<std::string> TextsOnLine(double line) const {
        std::vector<std::string> out;
        for (const RecordedOp& o : printer.OfKind(Kind::Text))
            if (std::fabs(o.y1 - (3 + (line - 1) * 4)) < 1e-3) out.push_back(o.text);
        return out;
    }
};

// Every section: the grid page (with the stage data from line 33), the
// cross section page, the circles at 51 rows a page (lines 17 to 67), the
// slices at 50 rows a page (lines 18 to 67) with the moment summary under
// them, on a page of its own when its 11 lines do not fit.
TEST_F(SlipPages, PageCountOfEverySection) {
    SlipResultsStale = kTrue;
    Select(true, true, true, true, true);
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    ASSERT_EQ(SlipCount, 110);
    ASSERT_GT(CriticalSlip, 0);
    const int results = (110 + 50) / 51;  // 3
    const int slices = (SliceCount + 49) / 50;
    const int lastRow = 17 + (SliceCount - 1) % 50 + 1;  // line of the last slice row
    const int summary = lastRow + 11 >= 69 ? 1 : 0;
    EXPECT_EQ(PageCount, 1 + 1 + results + slices + summary);
    EXPECT_EQ(Count("(Critical Slip) "), 1);
    EXPECT_EQ(Count("Results for all circles"), 1);
    EXPECT_EQ(Count("Results continued"), results - 1);
    EXPECT_EQ(Count("Radius"), results) << "headings on every page of the table";
    EXPECT_EQ(Count("Details of slices in critical slip"), 1);
    EXPECT_EQ(Count("Slip circles grid of centre points"), 1);
    EXPECT_EQ(Count("Cross section showing critical slip"), 1);
    EXPECT_EQ(Count("Soils data"), 1);
    EXPECT_EQ(SlipResultsStale, kFalse) << "the report searched first";
    // The stage data follows the grid page from line 33.
    const auto line33 = TextsOnLine(33);
    ASSERT_FALSE(line33.empty());
    EXPECT_EQ(line33[0], "Active ground level");
}

// The table rows, the critical mark, and the moment summary worked from the
// slices' own sums: restoring R x sum(R), disturbing R x sum(D) plus the
// other moments, and the factor of safety.
TEST_F(SlipPages, ResultRowsAndMomentSummary) {
    SlipInput.GridXMin = 0;
    SlipInput.GridXMax = 0;
    SlipInput.GridYMin = SlipInput.GridYMax = 5;
    SlipInput.MinSlices = 10;
    SlipInput.Method = 0;
    SlipResultsStale = kTrue;
    Select(false, false, false, true, true);
    Run();
    ASSERT_EQ(CriticalSlip, 1);
    // One circle, centre (0, 5) of radius 15 (see test_slipcircle.cpp: F = 2.797).
    const auto row = TextsOnLine(17);
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[0], "0.0");
    EXPECT_EQ(row[1], "5.0");
    EXPECT_EQ(row[2], "15.0");
    EXPECT_EQ(row[4], FormatNumber(Slips[1].FOS, "#####0.00"));
    EXPECT_EQ(row[5], "(Critical Slip) ");
    double sumR = 0, sumD = 0;
    for (int i = 1; i <= SliceCount; ++i) {
        sumR += Slices[i].RestoringForce;
        sumD += Slices[i].DisturbingForce;
    }
    const double R = Slips[1].Radius;
    // The summary starts three lines under the last slice row (line 17 + count).
    const double first = 17 + SliceCount + 3;
    EXPECT_EQ(TextsOnLine(first)[2], FormatNumber(R * sumR, "########0"));
    EXPECT_EQ(TextsOnLine(first + 2)[2], FormatNumber(R * sumD, "########0"));
    EXPECT_EQ(TextsOnLine(first + 8)[1], FormatNumber(Slips[1].FOS, "########0.00"));
    // Swedish with phi = 0: F = R sum(R) / (R sum(D)).
    EXPECT_NEAR(R * sumR / (R * sumD), Slips[1].FOS, 1e-4);
}

// The cross section: the wall, the grid crosses and the arc of the critical
// slip from its active end to its passive end in degrees.
TEST_F(SlipPages, CrossSectionDrawsTheCriticalArc) {
    SlipResultsStale = kTrue;
    Select(false, false, true, false, false);
    Run();
    const auto arcs = printer.OfKind(Kind::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    const SlipRecord& c = Slips[CriticalSlip];
    EXPECT_NEAR(arcs[0].a1, c.ActiveEndAngle * 180 / 3.1415925, 1e-3);
    EXPECT_NEAR(arcs[0].a2, c.PassiveEndAngle * 180 / 3.1415925, 1e-3);
    // The top row of the grid searched lies at y = 80 mm of the text area (83 on the page).
    bool topRow = false;
    for (const RecordedOp& o : printer.OfKind(Kind::Line))
        if (std::fabs(o.y1 - 83) < 1e-3 && std::fabs(o.x2 - o.x1 - 3) < 1e-3) topRow = true;
    EXPECT_TRUE(topRow);
}

// No valid circle: no circle is marked critical, and the cross section and
// slice pages say so instead of drawing a circle of radius 0.
TEST_F(SlipPages, NoValidCircleSaysSo) {
    Soil(1, 0, 0, 50, 0);  // weightless: nothing disturbs any circle
    SlipInput.AutoExtendGrid = kFalse;
    SlipResultsStale = kTrue;
    backend.ExpectMessage(kNoValidSlipCircle);
    Select(true, true, true, true, true);
    Run();
    EXPECT_EQ(CriticalSlip, 0);
    EXPECT_EQ(Count("(Critical Slip) "), 0);
    EXPECT_EQ(Count(kNoValidSlipCircle), 2);
    EXPECT_TRUE(printer.OfKind(Kind::Arc).empty());
    EXPECT_EQ(AbortPrinting, 0);
}

}  // namespace
