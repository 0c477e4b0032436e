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
#include "slipcircle/slippages.h"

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
        // The pages print the stage and grid a search took; these tests
        // lay their circles by hand.
        ::SlipSearch.input = SlipInput;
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
    // The slip section, printed as the print command does, or (prepare
    // false) from the search as it stands.
    void Run(bool prepare = true) {
        printer.ops.clear();
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        ProjectHeader.PrintSelWallGroup = 0;
        if (prepare) PrepareReport();
        PrintReport();
    }
    // The search over the one centre (x, y) with ten slices or more, by
    // `method` (0 Swedish, 1 Bishop), and its slices page, after the results
    // page where asked.
    void SearchOneCentre(Single x, Single y, Integer method, bool resultsPage) {
        SlipInput.GridXMin = SlipInput.GridXMax = x;
        SlipInput.GridYMin = SlipInput.GridYMax = y;
        SlipInput.MinSlices = 10;
        SlipInput.Method = method;
        MarkResultsOutOfDate(kSlipResults);
        Select(false, false, false, resultsPage, true);
        Run();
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
// them, on a page of its own when its 12 lines do not fit.
TEST_F(SlipPages, PageCountOfEverySection) {
    MarkResultsOutOfDate(kSlipResults);
    Select(true, true, true, true, true);
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    ASSERT_EQ(SlipCount, 110);
    ASSERT_GT(CriticalSlip, 0);
    const int results = (110 + 50) / 51;  // 3
    const int slices = (SliceCount + 49) / 50;
    const int lastRow = 17 + (SliceCount - 1) % 50 + 1;  // line of the last slice row
    const int summary = lastRow + 12 >= 69 ? 1 : 0;
    EXPECT_EQ(PageCount, 1 + 1 + results + slices + summary);
    EXPECT_EQ(Count("(Critical Slip) "), 1);
    EXPECT_EQ(Count("Results for all circles"), 1);
    EXPECT_EQ(Count("Results continued"), results - 1);
    EXPECT_EQ(Count("Radius"), results) << "headings on every page of the table";
    EXPECT_EQ(Count("Details of slices in critical slip"), 1);
    EXPECT_EQ(Count("Slip circles grid of centre points"), 1);
    EXPECT_EQ(Count("Cross section showing critical slip"), 1);
    EXPECT_EQ(Count("Soils data"), 1);
    EXPECT_TRUE(IsCurrent(kSlipResults)) << "the report searched first";
    // The stage data follows the grid page from line 33.
    const auto line33 = TextsOnLine(33);
    ASSERT_FALSE(line33.empty());
    EXPECT_EQ(line33[0], "Active ground level");
}

// The table rows, the critical mark, and the moment summary worked from the
// slices' own sums: restoring R x sum(R), disturbing R x sum(D) plus the
// other moments, and the factor of safety.
TEST_F(SlipPages, ResultRowsAndMomentSummary) {
    SearchOneCentre(0, 5, 0, true);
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
    EXPECT_EQ(TextsOnLine(first + 9)[1], FormatNumber(Slips[1].FOS, "########0.00"));
    // Swedish with phi = 0: F = R sum(R) / (R sum(D)).
    EXPECT_NEAR(R * sumR / (R * sumD), Slips[1].FOS, 1e-4);
    // Nothing to warn of: nothing under the factor.
    EXPECT_EQ(Count("Slip circle warnings"), 0);
}

// Water 3 m deep on the retained ground (level 3) and 2 m over the passive
// ground (level -3), clay c = 50, phi = 0, the circle (0, 5) of radius 15,
// stored with the Swedish method. The search takes Bishop's method (the
// passive ground is under water) and the pages say so under the factor.
// The summary's total is the disturbing moment the factor used:
//   slices: soil 20 x 416.667 = 8333.3, water on the active slices
//     10 x 3 x 14.142^2 / 2 = 3000, on the passive slices
//     -10 x 2 x 11.180^2 / 2 = -1250: 10083.3
//   submerged pile -10 x 2^2 / 2 x (5 + 3 + 4 / 3) = -186.67
//   water on the retained side 10 x 3^2 / 2 x (5 - 3 + 2) = 180
//   total 10076.7; restoring c R^2 theta = 50 x 225 x 2.0720 = 23310;
//   F = 23310 / 10076.7 = 2.3133.
TEST_F(SlipPages, MomentSummaryTotalIsTheOneTheFactorUsed) {
    Soil(1, 0, 20, 50, 0);
    Stage().ActiveWaterLevel = 3;
    Stage().PassiveWaterLevel = -3;
    SlipInput.GridXMin = 0;
    SlipInput.GridXMax = 0;
    SlipInput.GridYMin = SlipInput.GridYMax = 5;
    SlipInput.MinSlices = 10;
    SlipInput.Method = 0;
    MarkResultsOutOfDate(kSlipResults);
    Select(false, false, false, false, true);
    backend.ExpectMessage(kSubmergedSwedish);
    Run();
    ASSERT_EQ(CriticalSlip, 1);
    EXPECT_EQ(SlipInput.Method, 1);
    const double first = 17 + SliceCount + 3;
    auto value = [&](double line, const std::string& caption) {
        const auto texts = TextsOnLine(line);
        EXPECT_GE(texts.size(), 3u) << caption;
        if (texts.size() < 3) return 0.0;
        EXPECT_EQ(texts[texts.size() - 3], caption);
        return std::stod(texts[texts.size() - 2]);
    };
    EXPECT_EQ(value(first + 4, "from submerged pile"), -187);
    EXPECT_EQ(value(first + 5, "from water on retained side"), 180);
    EXPECT_EQ(value(first + 6, "from tension crack"), 0);
    const double restoring = value(first, "from slices"), total = value(first + 7, "total");
    EXPECT_NEAR(restoring, 23310, 0.003 * 23310);
    // Ten slices: the slices' sums lie within 1 % of the arc's integrals.
    EXPECT_NEAR(total, 8333.3 + 3000 - 1250 - 186.67 + 180, 0.01 * 10077);
    EXPECT_NEAR(restoring / total, Slips[1].FOS, 2e-4 * Slips[1].FOS);
    EXPECT_NEAR(Slips[1].FOS, 2.3133, 0.01 * 2.3133);
    // The warning under the factor, its two lines as the message gives them.
    EXPECT_EQ(TextsOnLine(first + 11), std::vector<std::string>{"Slip circle warnings"});
    EXPECT_EQ(TextsOnLine(first + 12),
              std::vector<std::string>{"Submerged passive ground cannot be analysed with the Swedish method of slices"});
    EXPECT_EQ(TextsOnLine(first + 13),
              std::vector<std::string>{"The software will automatically adjust the analysis method"});
}

// The summary rows of the water's own moments, and a total that is the
// disturbing moment the factor used, by either method. Sand c' 0, phi' 30:
//   water +2 over both grounds, a crack 2 m deep, centre (-1, 4), Bishop's
//   method: the crack's water under 2 m of free water, 10 x ((4 - 0) (2 x 2 +
//   2^2 / 2) + 2 x 2^2 / 2 + 2^3 / 3) = 306.7; the free water over the ground
//   at the active end 10 x 2^2 / 2 x (4 - 2 + 4 / 3) = 66.7 (together the
//   whole face, 10 x 4^2 / 2 x (4 + 2 - 4 / 3) = 373.3); the passive water
//   7 m over level ground 10 x 7^2 / 2 x (4 - 2 + 14 / 3) = 1633.3;
//   the ground in front falling away at 10 degrees under water at -5.5 (under
//   the dredge at the wall, so the Swedish method stays), centre (0, 3): the
//   arc (radius 13) meets the ground at x = 8.815, at -6.554, where the water
//   is 1.054 m deep: 10 x 1.054^2 / 2 x (3 + 5.5 + 2 x 1.054 / 3) = 51.2,
//   taken off the disturbing moment by the Swedish method as well.
TEST_F(SlipPages, WaterMomentsOfCrackAndSlopesAddUpToTheDisturbingMoment) {
    struct Case {
        const char* what;
        Single centreX, centreY, water, crack, passiveSlope;
        Integer method;
        double crackRow, retainedRow, submergedRow;  // as printed, kNm/m
    } cases[] = {
        {"crack under free water, Bishop", -1, 4, 2, 2, 0, 1, 307, 67, -1633},
        {"falling away under water, Swedish", 0, 3, -5.5f, 0, 10, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        Soil(1, 0, 20, 0, 30);
        Stage().ActiveWaterLevel = Stage().PassiveWaterLevel = k.water;
        Stage().PassiveSurfaceSlope = k.passiveSlope;
        StageResults[1].CrackDepth = k.crack;
        SlipInput.ApplyTensionCrack = k.crack > 0 ? kTrue : kFalse;
        SlipInput.GridXMin = SlipInput.GridXMax = k.centreX;
        SlipInput.GridYMin = SlipInput.GridYMax = k.centreY;
        SlipInput.MinSlices = 10;
        SlipInput.Method = k.method;
        MarkResultsOutOfDate(kSlipResults);
        Select(false, false, false, false, true);
        Run();
        ASSERT_EQ(CriticalSlip, 1) << k.what;
        EXPECT_EQ(SlipInput.Method, k.method) << k.what;
        const double first = 17 + SliceCount + 3;
        auto value = [&](double line, const std::string& caption) {
            const auto texts = TextsOnLine(line);
            EXPECT_GE(texts.size(), 3u) << k.what << ": " << caption;
            if (texts.size() < 3) return 0.0;
            EXPECT_EQ(texts[texts.size() - 3], caption) << k.what;
            return std::stod(texts[texts.size() - 2]);
        };
        const double submerged = value(first + 4, "from submerged pile");
        EXPECT_EQ(value(first + 6, "from tension crack"), k.crackRow) << k.what;
        EXPECT_EQ(value(first + 5, "from water on retained side"), k.retainedRow) << k.what;
        if (k.submergedRow != 0) {
            EXPECT_EQ(submerged, k.submergedRow) << k.what;
        } else {
            // x where the ground -5 - 0.17633 x meets the arc of radius 13
            // about (0, 3): (3 + 5 + 0.17633 x)^2 + x^2 = 169.
            const double t = std::tan(10 * 3.14159265358979 / 180);
            const double a = 1 + t * t, b = 2 * 8 * t, c = 64 - 169.0;
            const double x = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
            const double h = -5.5 - (-5 - t * x);
            EXPECT_NEAR(x, 8.815, 0.001);
            EXPECT_NEAR(h, 1.054, 0.001);
            // Printed to the kNm/m; the arc is met on a 1 cm step.
            EXPECT_NEAR(submerged, -10 * h * h / 2 * (3 + 5.5 + 2 * h / 3), 1) << k.what;
        }
        const double restoring = value(first, "from slices"), total = value(first + 7, "total");
        EXPECT_NEAR(restoring / total, Slips[1].FOS, 2e-3 * Slips[1].FOS) << k.what;
    }
}

// The cross section: the wall, the grid crosses and the arc of the critical
// slip from its active end to its passive end in degrees.
TEST_F(SlipPages, CrossSectionDrawsTheCriticalArc) {
    MarkResultsOutOfDate(kSlipResults);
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
// The pages read the search as it stands: printed without the preparation
// the print commands run, a search never made, or made before an edit of the
// grid, is not printed and none is started; prepared, the circles print.
TEST_F(SlipPages, PagesPrintedWithoutPreparingSearchNothingAndSaySo) {
    const char* says = "Not designed: the slip circle search is not up to date";
    Select(true, false, false, true, false);
    struct Case {
        const char* state;
        void (*set)();
    } cases[] = {
        {"never searched", [] { MarkResultsOutOfDate(kSlipResults); }},
        {"grid edited", [] {
             SlipInput.GridXMax = 6;  // 12 columns, not the 11 searched
             MarkProjectChanged(kSlipResults);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.set();
        const Revision before = SlipSearch.revision;
        const Long circles = SlipCount;
        Run(false);
        EXPECT_EQ(SlipSearch.revision, before) << "no search";
        EXPECT_EQ(SlipCount, circles);
        EXPECT_TRUE(IsOutOfDate(kSlipResults));
        EXPECT_EQ(PageCount, 1);
        EXPECT_EQ(Count(says), 1);
        EXPECT_EQ(Count("Results for all circles"), 0);
        EXPECT_EQ(Count("(Critical Slip) "), 0);
        EXPECT_EQ(ReportSectionsNotDesigned(), 1);

        printer.ops.clear();
        Run();
        EXPECT_TRUE(IsCurrent(kSlipResults));
        EXPECT_EQ(Count(says), 0);
        EXPECT_EQ(Count("(Critical Slip) "), 1);
        EXPECT_EQ(ReportSectionsNotDesigned(), 0);
    }
    // 12 columns x 10 rows: the grid page and (120 + 50) / 51 = 3 pages of
    // circles, 51 rows a page.
    EXPECT_EQ(SlipCount, 120);
    EXPECT_EQ(PageCount, 1 + 3);
}

TEST_F(SlipPages, NoValidCircleSaysSo) {
    Soil(1, 0, 0, 50, 0);  // weightless: nothing disturbs any circle
    SlipInput.AutoExtendGrid = kFalse;
    MarkResultsOutOfDate(kSlipResults);
    backend.ExpectMessage(kNoValidSlipCircle);
    Select(true, true, true, true, true);
    Run();
    EXPECT_EQ(CriticalSlip, 0);
    EXPECT_EQ(Count("(Critical Slip) "), 0);
    EXPECT_EQ(Count(kNoValidSlipCircle), 2);
    EXPECT_TRUE(printer.OfKind(Kind::Arc).empty());
    EXPECT_EQ(AbortPrinting, 0);
}

// The stage data without the grid page: a page of its own, which names the
// stage, with the data from line 16; nothing printed over another page.
TEST_F(SlipPages, StageDataAloneBeginsItsOwnPage) {
    MarkResultsComputed(kSlipResults);
    Select(false, true, false, false, false);
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    EXPECT_EQ(PageCount, 1);
    EXPECT_EQ(TextsOnLine(12), (std::vector<std::string>{"Wall construction stage (from wall input data)"}));
    EXPECT_EQ(TextsOnLine(14), (std::vector<std::string>{
                                   "The wall construction stage selected for analysis is number 1"}));
    const auto line16 = TextsOnLine(16);
    ASSERT_FALSE(line16.empty());
    EXPECT_EQ(line16[0], "Active ground level");
    EXPECT_EQ(Count("Soils data"), 1);
    EXPECT_EQ(Count("Loading data"), 1);

    // After the cross section (no grid page) it still begins a page.
    Select(false, true, true, false, false);
    MarkResultsOutOfDate(kSlipResults);
    Run();
    EXPECT_EQ(PageCount, 2);
    EXPECT_EQ(Count("Wall construction stage (from wall input data)"), 1);
}

// Long soil and load tables go on over further pages, under a "continued"
// title with their headings again, and no row passes the page's last line
// (68 of 69). With the grid page: 20 soils end on line 63 and the 22 loads
// go over; 25 soils go over themselves.
TEST_F(SlipPages, LongSoilAndLoadTablesBreakTheirPages) {
    struct Case {
        int soils, loads;
        int pages, soilsContinued, loadsContinued;
    };
    const Case cases[] = {
        {20, 22, 2, 0, 0},  // soils end on 63: the loads' title and headings start page 2
        {25, 22, 2, 1, 0},  // the 25th soil goes over, the loads follow it there
        {1, 25, 2, 0, 1},   // loads on lines 50 to 67, then 7 more on a continued page
    };
    for (const Case& c : cases) {
        ProjectHeader.SoilCount = static_cast<Integer>(c.soils);
        for (int j = 1; j <= c.soils; ++j) {
            Soils[j] = Soils[1];
            Soils[j].TopLevel = static_cast<Single>(-j + 1);
            Soils[j].Description = "Soil " + std::to_string(j);
        }
        LoadCount = static_cast<Integer>(c.loads);
        for (int i = 1; i <= c.loads; ++i) {
            Loads[i] = LoadRecord{};
            Loads[i].LoadType = 5;  // patch loads: every column used
            Loads[i].Stage = 1;
            Loads[i].Load = static_cast<Single>(i);
            Loads[i].Offset = 1;
            Loads[i].Width = 2;
            Loads[i].Length = 3;
        }
        MarkResultsComputed(kSlipResults);
        Select(true, true, false, false, false);
        Run();
        ASSERT_EQ(AbortPrinting, 0);
        EXPECT_EQ(PageCount, c.pages) << c.soils << " soils";
        EXPECT_EQ(Count("Loading data"), 1) << c.soils;
        EXPECT_EQ(Count("Soils data continued"), c.soilsContinued) << c.soils;
        EXPECT_EQ(Count("Loading data continued"), c.loadsContinued) << c.soils;
        EXPECT_EQ(Count("Patch load"), c.loads) << "every load printed";
        EXPECT_EQ(Count("Magnitude"), 1 + c.loadsContinued) << "headings on every page of the loads";
        EXPECT_EQ(Count("Description"), 1 + c.soilsContinued) << "headings on every page of the soils";
        // The descriptions print without the blanks that pad their fields.
        for (int j = 1; j <= c.soils; ++j) EXPECT_EQ(Count(Soils[j].Description.trimmed()), 1) << j;
        for (const RecordedOp& o : printer.OfKind(Kind::Text))
            EXPECT_LE(std::lround((o.y1 - 3) / 4 + 1), 67) << o.text;
    }
}

// A circle whose factor is the search's mark of no factor (1000) or above it
// is no result: "N/A" in the table, as the search names no critical slip.
TEST_F(SlipPages, CirclesWithoutAFactorPrintNotAvailable) {
    MarkResultsComputed(kSlipResults);
    Slips.assign(4, SlipRecord{});
    SlipCount = 3;
    CriticalSlip = 0;
    const Single factors[] = {0, 1000, 1.4e12f, 1.5e8f};
    for (int i = 1; i <= 3; ++i) {
        Slips[i].Radius = 10;
        Slips[i].FOS = factors[i];
    }
    Select(false, false, false, true, false);
    Run();
    for (int line = 17; line <= 19; ++line) {
        const auto row = TextsOnLine(line);
        ASSERT_EQ(row.size(), 5u) << line;
        EXPECT_EQ(row[4], "N/A") << line;
    }
    Slips[2].FOS = 1.25f;
    CriticalSlip = 2;
    Run();
    EXPECT_EQ(TextsOnLine(18)[4], "1.25");
}

}  // namespace

namespace {

// The slices page says how passive ground that rises above its level at the
// wall is weighed, under the factor of safety, and only where it rises: as
// the soil found at each level of natural ground, as the fill where the
// surface in front is fill. One centre (2, 4), ground dug to -4 in front.
TEST_F(SlipPages, SlicesPageSaysHowRaisedPassiveGroundIsWeighed) {
    struct Case {
        const char* what;
        Single slope;   // in front, positive falling away
        bool fill;      // the surface in front is fill over the natural ground
        const char* note;
    } cases[] = {
        {"rising", -10, false, kRaisedPassiveSoil},
        {"rising fill", -10, true, kRaisedPassiveFill},
        {"level", 0, false, nullptr},
        {"falling away", 10, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Soil(1, 0, 20, 10, 30);
        Ground(0, -4);
        if (c.fill) {
            Stage().PassiveGroundLevel = -5;
            FactoredSoils[kFillSoil] = Soils[kFillSoil] = Soils[1];
        }
        Stage().PassiveSurfaceSlope = c.slope;
        SearchOneCentre(2, 4, 1, false);
        ASSERT_EQ(CriticalSlip, 1);
        const double factorLine = 17 + SliceCount + 3 + 9;
        ASSERT_FALSE(TextsOnLine(factorLine).empty());
        EXPECT_EQ(TextsOnLine(factorLine).front(), "Factor of safety");
        EXPECT_EQ(Count(kRaisedPassiveSoil), c.note == kRaisedPassiveSoil ? 1 : 0);
        EXPECT_EQ(Count(kRaisedPassiveFill), c.note == kRaisedPassiveFill ? 1 : 0);
        if (c.note) { EXPECT_EQ(TextsOnLine(factorLine + 1), std::vector<std::string>{c.note}); }
    }
}

// The note reads the stage the search took, not the input: a slip stage
// left to the program (0) or outside the table is the stage searched.
TEST_F(SlipPages, RaisedGroundNoteReadsTheStageTheSearchTook) {
    for (int given : {0, 999}) {
        SCOPED_TRACE(given);
        Soil(1, 0, 20, 10, 30);
        Ground(0, -4);
        Stage().PassiveSurfaceSlope = -10;
        SlipInput.Stage = static_cast<Integer>(given);
        SearchOneCentre(2, 4, 1, false);
        ASSERT_EQ(CriticalSlip, 1);
        EXPECT_EQ(Count(kRaisedPassiveSoil), 1);
    }
}

}  // namespace

namespace {

// The stage data names the ground the circles were traced over: a finite
// slope behind the wall (1 m out, 2 m high at 25 degrees, from 0 to its
// crest at +2) and a berm in front (top -5, 2 m wide, 2 m high at 30
// degrees, the ground -7 beyond), each in place of the level ground and
// slope it would otherwise print, with two lines of its own; the soils
// table follows four lines lower. Level ground prints as before.
class SlipStageDataGround : public SlipPages {};

TEST_F(SlipStageDataGround, BermAndFiniteSlopeAreNamedAsTheyStand) {
    using Texts = std::vector<std::string>;
    Ground(0, -5);
    MarkResultsComputed(kSlipResults);
    Select(false, true, false, false, false);
    Run();
    EXPECT_EQ(TextsOnLine(16), (Texts{"Active ground level", "0.00", "m", "Active ground slope", "0", "Degrees"}));
    EXPECT_EQ(TextsOnLine(17), (Texts{"Passive ground level", "-5.00", "m", "Passive ground slope", "0", "Degrees"}));
    EXPECT_EQ(TextsOnLine(21), Texts{"Soils data"});

    Stage().FiniteSlopeOffset = 1;
    Stage().FiniteSlopeHeight = 2;
    Stage().FiniteSlopeAngle = 25;
    Stage().BermOffset = 2;
    Stage().BermHeight = 2;
    Stage().BermAngle = 30;
    Run();
    EXPECT_EQ(TextsOnLine(16), (Texts{"Active ground level", "0.00", "m", "Active finite slope", "25", "Degrees"}));
    EXPECT_EQ(TextsOnLine(17), (Texts{"Berm top level", "-5.00", "m", "Berm side slope", "30", "Degrees"}));
    EXPECT_EQ(TextsOnLine(20), (Texts{"Slope toe from wall", "1.00", "m", "Finite slope height", "2.00", "m"}));
    EXPECT_EQ(TextsOnLine(21), (Texts{"Slope crest level", "2.00", "m"}));
    EXPECT_EQ(TextsOnLine(22), (Texts{"Berm top width", "2.00", "m", "Berm height", "2.00", "m"}));
    EXPECT_EQ(TextsOnLine(23), (Texts{"Ground beyond berm", "-7.00", "m"}));
    EXPECT_EQ(TextsOnLine(25), Texts{"Soils data"});

    // A berm alone: its two lines straight under the block.
    Stage().FiniteSlopeHeight = 0;
    Run();
    EXPECT_EQ(TextsOnLine(16), (Texts{"Active ground level", "0.00", "m", "Active ground slope", "0", "Degrees"}));
    EXPECT_EQ(TextsOnLine(20), (Texts{"Berm top width", "2.00", "m", "Berm height", "2.00", "m"}));
    EXPECT_EQ(TextsOnLine(23), Texts{"Soils data"});
}

// The cross section draws the ground as it stands: in front the berm's top
// from the wall out 2 m, its side falling 2 m over 2 / tan 30 = 3.464 m,
// the ground beyond it; behind the wall the slope rising 2 m over
// 2 / tan 25 = 4.289 m. At the drawing's one scale for both axes their
// lines run 1.732 and 2.145 times as far across as they fall.
TEST_F(SlipStageDataGround, CrossSectionDrawsTheBermAndTheSlope) {
    Ground(0, -5);
    Stage().FiniteSlopeOffset = 1;
    Stage().FiniteSlopeHeight = 2;
    Stage().FiniteSlopeAngle = 25;
    Stage().BermOffset = 2;
    Stage().BermHeight = 2;
    Stage().BermAngle = 30;
    SlipInput.GridXMin = -2;
    SlipInput.GridXMax = 2;
    SlipInput.GridYMin = 3;
    SlipInput.GridYMax = 5;
    MarkResultsOutOfDate(kSlipResults);
    Select(false, false, true, false, false);
    Run();
    ASSERT_GT(CriticalSlip, 0);
    // A sloping line of the drawing whose run over its fall is `ratio`
    // (the wall, the strata, the water and the crosses are level or upright).
    auto found = [&](double ratio) {
        for (const RecordedOp& o : printer.OfKind(Kind::Line)) {
            const double dx = o.x2 - o.x1, dy = o.y2 - o.y1;
            if (std::fabs(dy) > 1e-6 && std::fabs(dx) > 1e-6 && std::fabs(std::fabs(dx / dy) - ratio) < 1e-3)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(found(1 / std::tan(30 * 3.14159265 / 180)));  // the berm's side
    EXPECT_TRUE(found(1 / std::tan(25 * 3.14159265 / 180)));  // the slope's side
}

}  // namespace
