// The tied wall pages of the report on a recording printer: the pages the
// section takes, the rows of each anchor kind, the figures worked by hand,
// a tie that carries nothing, and the anchor waling of a single tie a block.
//
// Lines of 4 mm: line n has its top at 3 + (n - 1) x 4 on the recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/settings.h"
#include "recording_target.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "tiedwall/tiedpages.h"
#include "tiedwall_fixture.h"

namespace {

using Kind = RecordedOp::Kind;

class TiedPages : public TiedWallFixture {
protected:
    RecordingDevices devices;
    RecordingTarget& printer = devices.printer;

    void SetUp() override {
        TiedWallFixture::SetUp();
        SetSettingsDefaults();
        ProjectHeader.FirstPageNumber = 1;
        ProjectTitle = "tied.ryn";
        printer.LineHeightAt = [](double) { return 4.0; };
        TiedWallInputRecord& t = TiedWallInput;
        t.TieLoadFactor = 1.15f;  // 50 x 1.15 = 57.5 kN/m
        t.MinimumTieLoad = 0;
        t.ContinuousAnchor = kTrue;
        t.AnchorType = 0;
        t.BlockWidth = 1;
        t.BlockHeight = 1.5f;
        t.TieBar = 1;  // a bar of the test's own
        t.TieDiameter = 40;
        t.ThreadDiameter = 36;
        t.TieYield = 500;
        t.TieBarFactor = 2;
        t.ThreadFactor = 2.5f;
        t.FrontWalingSection = 1;
        t.AnchorWalingSection = 1;
        t.WalingYield = 275;
        t.WalingYieldFactor = 1.5f;
        t.PrintTiedWall = kTrue;
        // The two text pages; the drawings have tests of their own.
        t.PrintInput = t.PrintCalculations = kTrue;
        t.PrintSectionDrawing = t.PrintPlanDrawing = kFalse;
    }
    void TearDown() override {
        ReportLine = 0;
        TiedWallFixture::TearDown();
    }
    // The tied wall section alone, printed as the print command does, or
    // (prepare false) from the results as they stand.
    void Run(bool prepare = true) {
        printer.ops.clear();
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        ProjectHeader.PrintSelWallGroup = 0;
        SlipInput.PrintSlipCircles = 0;
        ProjectHeader.PrintSelCofferdamGroup = 0;
        if (prepare) PrepareReport();
        PrintReport();
    }
    std::vector<std::string> TextsOnLine(double line) const {
        std::vector<std::string> out;
        for (const RecordedOp& o : printer.OfKind(Kind::Text))
            if (std::fabs(o.y1 - (3 + (line - 1) * 4)) < 1e-3) out.push_back(o.text);
        return out;
    }
    // The value printed on the line whose label is `label` (the text after it).
    std::string ValueOf(const std::string& label) const {
        const auto texts = printer.OfKind(Kind::Text);
        for (std::size_t i = 0; i + 1 < texts.size(); ++i)
            if (texts[i].text == label) return texts[i + 1].text;
        return "(no row \"" + label + "\")";
    }
    int LineOf(const std::string& text) const {
        for (const RecordedOp& o : printer.OfKind(Kind::Text))
            if (o.text == text) return static_cast<int>(std::lround((o.y1 - 3) / 4 + 1));
        return -1;
    }
    // The texts of a line of the input page (the first page).
    std::vector<std::string> InputLine(double line) const {
        std::vector<std::string> out;
        for (const RecordedOp& o : printer.ops) {
            if (o.kind == Kind::NextSheet) break;
            if (o.kind == Kind::Text && std::fabs(o.y1 - (3 + (line - 1) * 4)) < 1e-3) out.push_back(o.text);
        }
        return out;
    }
    // The last line used on the calculations page.
    int LastLine() const {
        int last = 0;
        bool calculations = false;
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) {
            calculations = calculations || o.text == "Tied Wall Design Calculations";
            if (calculations) last = std::max(last, static_cast<int>(std::lround((o.y1 - 3) / 4 + 1)));
        }
        return last;
    }
};

// Both text pages. A continuous block anchor on a bored pile wall: the continuous stability
// section, then the tie capacity, and no waling checks.
TEST_F(TiedPages, ContinuousBlockOnBoredPiles) {
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    EXPECT_EQ(PageCount, 2);
    EXPECT_TRUE(IsCurrent(kTiedResults)) << "the report designed first";
    EXPECT_EQ(LineOf("Tied Wall Input Data"), 12);
    EXPECT_EQ(LineOf("The anchor structure is continuous"), 41);
    EXPECT_EQ(LineOf("Type of anchor"), 42);
    EXPECT_EQ(ValueOf("Height of concrete block"), "1.50");
    EXPECT_EQ(LineOf("Height of concrete block"), 44);
    EXPECT_EQ(ValueOf("Design load for tie system"), "57.5");
    EXPECT_EQ(ValueOf("Tie level at front wall"), "-1.50");
    // Line 19 with soil factors from the wall analysis holds only a sentence.
    TiedWallInput.SoilFactorsOnly = 0;
    MarkResultsOutOfDate(kTiedResults);
    Run();
    EXPECT_EQ(TextsOnLine(19), (std::vector<std::string>{
                                   "Partial factors from main wall analysis are applied to anchor analysis"}));

    EXPECT_EQ(LineOf("Tied Wall Design Calculations"), 12);
    EXPECT_EQ(LineOf("Stability of a single anchor block"), -1);
    EXPECT_EQ(LineOf("Stability of a continuous anchor"), 14);
    EXPECT_EQ(ValueOf("Tie force on unit length of anchor"), "57.5");
    EXPECT_EQ(LineOf("Tie capacity"), 20);
    // Horizontal ties 2 m apart on a continuous anchor: one tie takes
    // 2 x 57.5 = 115 kN; the bar pi/4 x 40^2 x 500 / 2 / 1000 = 314.16 kN,
    // the thread pi/4 x 36^2 x 500 / 2.5 / 1000 = 203.58 kN.
    EXPECT_EQ(ValueOf("Maximum axial load in a single tie"), "115.0");
    EXPECT_EQ(ValueOf("Allowable load in main section of tie"), "314.2");
    EXPECT_EQ(ValueOf("Allowable load in threaded section of tie"), "203.6");
    EXPECT_EQ(ValueOf("Vertical angle of ties (in section)"), "0.0");
    EXPECT_EQ(LineOf("Front waling bending check"), -1);
    EXPECT_EQ(LineOf("Anchor waling bending check"), -1);
    EXPECT_EQ(LastLine(), 26);
    EXPECT_EQ(TextAlign, 0);
}

// With the section off, or without a prop, nothing is printed.
// The pages read the design as it stands: printed without the preparation
// the print commands run, after an edit of the tie inputs, they say the
// design is not up to date and design nothing; prepared, they print the new
// design load, 50 kN/m x 1.3 = 65.0 kN/m.
TEST_F(TiedPages, PagesPrintedWithoutPreparingDesignNothingAndSaySo) {
    const std::string says = "Not designed: the tied wall design is not up to date";
    auto Count = [&](const std::string& text) {
        int n = 0;
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) n += o.text == text;
        return n;
    };
    Run();
    ASSERT_EQ(ValueOf("Design load for tie system"), "57.5");
    struct Case {
        const char* state;
        void (*set)();
    } cases[] = {
        {"tie load factor edited", [] {
             TiedWallInput.TieLoadFactor = 1.3f;
             MarkProjectChanged(kTiedResults);
         }},
        {"never designed", [] {
             TiedWallDesign = TiedWallResult{};
             MarkResultsOutOfDate(kTiedResults);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.set();
        const Revision before = TiedWallDesign.revision;
        Run(false);
        EXPECT_EQ(TiedWallDesign.revision, before) << "no design";
        EXPECT_TRUE(IsOutOfDate(kTiedResults));
        EXPECT_EQ(PageCount, 1);
        EXPECT_EQ(Count(says), 1);
        EXPECT_EQ(LineOf("Tied Wall Input Data"), -1);
        EXPECT_EQ(LineOf("Design load for tie system"), -1);
        EXPECT_EQ(ReportSectionsNotDesigned(), 1);

        Run();
        EXPECT_TRUE(IsCurrent(kTiedResults));
        EXPECT_EQ(PageCount, 2);
        EXPECT_EQ(Count(says), 0);
        EXPECT_EQ(ValueOf("Design load for tie system"), "65.0");
        EXPECT_EQ(ReportSectionsNotDesigned(), 0);
    }
}

TEST_F(TiedPages, SectionOffOrNoProp) {
    TiedWallInput.PrintTiedWall = 0;
    Run();
    EXPECT_EQ(PageCount, 0);
    TiedWallInput.PrintTiedWall = kTrue;
    TiedWallInput.PrintInput = 0;
    Run();
    EXPECT_EQ(PageCount, 1);
    EXPECT_EQ(LineOf("Tied Wall Design Calculations"), 12);
}

// A tie that carries nothing (no prop force, no minimum load): the stability
// factors cannot be formed and print "N/A"; the report goes on.
TEST_F(TiedPages, ZeroTieLoadPrintsNotAvailable) {
    Props[1].BasicLoad = 0;
    StageResults[1].PropForces[1] = 0;
    TiedWallInput.ContinuousAnchor = kFalse;
    TiedWallInput.TiesPerBlock = 2;
    TiedWallInput.BlockLength = 4;
    Run();
    EXPECT_EQ(AbortPrinting, 0);
    EXPECT_EQ(PageCount, 2);
    EXPECT_EQ(ValueOf("Factor on soil resistance as blocks"), "N/A");
    EXPECT_EQ(ValueOf("Factor on soil resistance, continuous"), "N/A");
    const int line = LineOf("Factor on soil resistance, continuous");
    EXPECT_EQ(TextsOnLine(line).back(), "required 2.00, N/A");
    EXPECT_EQ(ValueOf("Maximum axial load in a single tie"), "0.0");
    EXPECT_GT(LineOf("Tie capacity"), 0);
}

// The stability rows print the factor the check rows use, passive over tie
// plus active, with what is required and the verdict. Sand (phi 30, gamma
// 18), surcharge 10, a block 1.5 m high on the tie at -1.5: soil on it from
// 0 to -2.25 (H = 2.25), pressures linear in the 0.25 m layers.
//   per metre: active (10 x 2.25 + 18 x 2.25^2 / 2) / 3 = 22.6875 kN/m,
//              passive 3 x 18 x 2.25^2 / 2 = 136.6875 kN/m, T = 57.5 kN/m:
//              136.6875 / (57.5 + 22.6875) = 1.705
//   blocks of three ties, 4 m long: tie 3 x 2 x 57.5 = 345 kN, active
//              90.75, passive 546.75 kN; the side friction 6 z (2.25 - z) on
//              each face in 0.25 m trapezia: 2.25^3 - 2.25 x 0.25^2 = 11.25 kN,
//              22.5 for both: (546.75 + 22.5) / (345 + 90.75) = 1.306
// The page printed the net ratios (136.6875 - 22.6875) / 57.5 = 1.98 and
// (569.25 - 90.75) / 345 = 1.39, which read as passes at 1.8 and 1.35.
TEST_F(TiedPages, StabilityRowsPrintTheFactorOfTheChecks) {
    TiedWallInputRecord& t = TiedWallInput;
    t.ContinuousAnchor = kFalse;
    t.TiesPerBlock = 3;
    t.BlockLength = 4;
    t.SoilFactorsOnly = 1;
    struct Case {
        Single required;
        const char* blocks;
        const char* continuous;
    } cases[] = {
        {1.25f, "required 1.25, pass", "required 1.25, pass"},
        {1.35f, "required 1.35, fail", "required 1.35, pass"},
        {1.8f, "required 1.80, fail", "required 1.80, fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.required);
        t.RequiredSoilFactor = c.required;
        MarkResultsOutOfDate(kTiedResults);
        Run();
        ASSERT_NEAR(AnchorPlanLength, 4, 1e-6);
        EXPECT_NEAR(Row("Factor on soil resistance as blocks")->Provided, 569.25 / 435.75, 1e-4);
        EXPECT_NEAR(Row("Factor on soil resistance, continuous")->Provided, 136.6875 / 80.1875, 1e-4);
        const int blocks = LineOf("Factor on soil resistance as blocks");
        const int continuous = LineOf("Factor on soil resistance, continuous");
        EXPECT_EQ(blocks, 19);
        EXPECT_EQ(continuous, 25);
        // The line's texts on the calculations page: the input page's come first.
        const auto last3 = [this](int line) {
            const std::vector<std::string> all = TextsOnLine(line);
            return std::vector<std::string>(all.end() - std::min<std::ptrdiff_t>(3, std::ssize(all)), all.end());
        };
        EXPECT_EQ(last3(blocks), (std::vector<std::string>{"Factor on soil resistance as blocks", "1.31", c.blocks}));
        EXPECT_EQ(last3(continuous),
                  (std::vector<std::string>{"Factor on soil resistance, continuous", "1.70", c.continuous}));
        EXPECT_EQ(LineOf("Stability factor (Net Soil/Anchor load)"), -1);
        EXPECT_EQ(LineOf("Stability factor (Net Soil/Anchor Load)"), -1);
    }
}

// An anchor in the main wall's active wedge: the page ends with the
// design's warning after a heading, and an anchor clear of it has none.
// (The active plane from the toe at -9, sand of phi 30: 9 / tan 60 = 5.20 m.)
TEST_F(TiedPages, AnAnchorInTheActiveWedgeIsWarnedOfAfterTheChecks) {
    Stages[1].PassiveSurfaceLevel = -4.5f;
    CalculationLevelsDownTo(-9);
    for (Single distance : {Single(2), Single(20)}) {
        SCOPED_TRACE(distance);
        TiedWallInput.AnchorDistance = distance;
        MarkResultsOutOfDate(kTiedResults);
        Run();
        EXPECT_EQ(PageCount, 2);
        const bool warns = distance == 2;
        ASSERT_EQ(TiedWallDesign.Warnings.size(), warns ? 1u : 0u);
        // The continuous block on bored piles ends on line 26 (see above).
        EXPECT_EQ(LineOf("Warning"), warns ? 28 : -1);
        if (!warns) continue;
        // The lines after the heading, on the calculations page.
        std::string printed;
        bool after = false;
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) {
            if (after) printed += (printed.empty() ? "" : " ") + o.text;
            after = after || o.text == "Warning";
        }
        EXPECT_EQ(printed, TiedWallDesign.Warnings[0]);
        EXPECT_GT(LastLine(), 29);
        // Every line of it ends within the page header's frame, 180 mm
        // right of the text area's left edge (15 mm in): by x 195, on this
        // page, whose text area runs on to 200 - 3 = 197, and on a US
        // letter page, whose text area runs on to 216 - 3 = 213.
        RecordingTarget letter(216, 279);
        letter.LineHeightAt = printer.LineHeightAt;
        for (RecordingTarget* page : {&printer, &letter}) {
            SetOutputTarget(DevicePrinter, page);
            if (page == &letter) {
                MarkResultsOutOfDate(kTiedResults);
                page->ops.clear();
                OutputDevice = DevicePrinter;
                PrepareReport();
                PrintReport();
            }
            bool warning = false, any = false;
            for (const RecordedOp& o : page->OfKind(Kind::Text)) {
                if (warning) {
                    any = true;
                    EXPECT_LE(o.x1 + page->Measure(o.text, o.fontPoints, o.bold), 15 + 180 + 1e-3) << o.text;
                }
                warning = warning || o.text == "Warning";
            }
            EXPECT_TRUE(any);
        }
        SetOutputTarget(DevicePrinter, &printer);
    }
}

// Anchor sheet piles in blocks of one tie on a sheet pile wall: every
// section but the pile loads, ending on line 58. One tie per block is a
// point load on the block's own waling: with ties 2 m apart at 57.5 kN/m a
// block carries 115 kN, M = 115 x 1.8 / 8 = 25.875 kNm on a block of three
// 0.6 m piles and V = 115 / 2 = 57.5 kN, not the
// near-zero moment of a 0.001 m tie spacing.
TEST_F(TiedPages, SingleTieSheetPileBlocksOnSheetPiles) {
    DesignInput.WallType = 0;
    UseSheetPile("U", 600, 1200);
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorType = 1;
    t.ContinuousAnchor = kFalse;
    t.TiesPerBlock = 1;
    t.BlockLength = 1.8f;  // 3 piles of 0.6 m, unchanged
    t.AnchorPileYield = 270;
    t.AnchorPileYieldFactor = 1.5f;
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    ASSERT_NEAR(AnchorPlanLength, 1.8, 1e-5);
    EXPECT_EQ(PageCount, 2);
    EXPECT_EQ(ValueOf("Length of each anchor block"), "1.80");
    EXPECT_EQ(ValueOf("Number of ties per anchor block"), "1.00");
    EXPECT_EQ(ValueOf("Tie force on one anchor block"), "115.0");
    EXPECT_EQ(ValueOf("Actual bending moment"), "25.9");
    EXPECT_EQ(ValueOf("Actual shear force"), "57.5");
    // Sheet pile: 270 x 1200 / (1.5 x 1000) = 216 kNm/m.
    EXPECT_EQ(ValueOf("Allowable bending moment"), "216.0");
    EXPECT_EQ(LineOf("Front waling shear check"), 55);
    EXPECT_EQ(LastLine(), 58);
    // The unit of the block length tells of the odd count of U piles only.
    ASSERT_GE(TextsOnLine(43).size(), 3u);
    EXPECT_EQ(TextsOnLine(43)[2], "m (after rounding up to an odd number of piles)");
}

// Every check of the table is marked on the calculations page with its
// verdict, beside what it allows, and the page allows what the table does.
// Single-tie blocks of three 0.6 m U piles (1.8 m) on a sheet pile wall,
// the prop force 400 kN/m: T = 1.15 x 400 = 460 kN/m, a block 2 x 460 = 920 kN.
//   tie: 920 kN against pi/4 x 40^2 x 500 / 2 / 1000 = 314.2 (bar) and
//        pi/4 x 36^2 x 500 / 2.5 / 1000 = 203.6 (thread): both fail
//   anchor piles, 1.5 m about the tie: 920 / 1.8 x 1.5 / 8 = 95.8 kNm/m
//        against 270 x 1200 / 1.5 / 1000 = 216.0; modulus needed
//        95.83 x 1000 / 180 = 532 cm3/m against 1200: both pass
//   walings, twin PFC 100x50x10 (Z 41.5 cm3, web 100 x 5 mm) at 275 N/mm2
//        over 1.05: bending 275 / 1.05 x 83 / 1000 = 21.7 kNm, shear
//        2 x 100 x 5 x 0.6 x 275 / 1.05 / 1000 = 157.1 kN (0.4 x 275 over
//        the webs, 110.0 kN, was the page's own): anchor waling 920 x 1.8 / 8
//        = 207 kNm and 460 kN, front waling 2^2 x 460 / 10 = 184 kNm and
//        0.55 x 460 x 2 = 506 kN: all four fail.
// The soil resistance factors keep their own marks ("required ...").
TEST_F(TiedPages, EveryCheckIsMarkedWithItsVerdict) {
    DesignInput.WallType = 0;
    UseSheetPile("U", 600, 1200);
    Props[1].BasicLoad = 400;
    StageResults[1].PropForces[1] = 400;
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorType = 1;
    t.ContinuousAnchor = kFalse;
    t.TiesPerBlock = 1;
    t.BlockLength = 1.8f;
    t.AnchorPileYield = 270;
    t.AnchorPileYieldFactor = 1.5f;
    t.WalingYieldFactor = 1.05f;
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    // The value and unit texts after each label on the calculations page, in order.
    std::vector<std::vector<std::string>> rows;
    {
        const auto texts = printer.OfKind(Kind::Text);
        bool calculations = false;
        for (std::size_t i = 0; i + 2 < texts.size(); ++i) {
            calculations = calculations || texts[i].text == "Tied Wall Design Calculations";
            if (calculations) rows.push_back({texts[i].text, texts[i + 1].text, texts[i + 2].text});
        }
    }
    auto after = [&](const std::string& label, int nth) {
        for (const auto& r : rows)
            if (r[0] == label && nth-- == 0) return std::vector<std::string>{r[1], r[2]};
        return std::vector<std::string>{"(no row " + label + ")"};
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(after("Allowable load in main section of tie", 0), (V{"314.2", "kN, fail"}));
    EXPECT_EQ(after("Allowable load in threaded section of tie", 0), (V{"203.6", "kN, fail"}));
    EXPECT_EQ(after("Elastic section modulus", 0), (V{"1200", "cm3/m, pass"}));
    EXPECT_EQ(after("Allowable bending moment", 0), (V{"216.0", "kNm/m, pass"}));
    EXPECT_EQ(after("Applied bending moment", 0), (V{"95.8", "kNm/m"}));
    EXPECT_EQ(after("Allowable bending moment", 1), (V{"21.7", "kNm, fail"}));
    EXPECT_EQ(after("Actual bending moment", 0), (V{"207.0", "kNm"}));
    EXPECT_EQ(after("Allowable shear force (0.6xYield/Factor)", 0), (V{"157.1", "kN, fail"}));
    EXPECT_EQ(after("Actual shear force", 0), (V{"460.0", "kN"}));
    EXPECT_EQ(after("Allowable bending moment", 2), (V{"21.7", "kNm, fail"}));
    EXPECT_EQ(after("Actual bending moment", 1), (V{"184.0", "kNm"}));
    EXPECT_EQ(after("Allowable shear force (0.6xYield/Factor)", 1), (V{"157.1", "kN, fail"}));
    EXPECT_EQ(after("Actual shear force", 1), (V{"506.0", "kN"}));
    // The table allows the same.
    EXPECT_NEAR(Row("Main wall waling shear")->Provided, 157.142857, 1e-3);
    EXPECT_NEAR(Row("Anchor waling shear")->Provided, 157.142857, 1e-3);
    // One mark for each row of the table, each the row's own verdict.
    int marks = 0;
    for (const auto& r : rows)
        for (const char* v : {", pass", ", fail", ", N/A"})
            if (r[2].size() > std::string(v).size() && r[2].ends_with(v) && r[0] != r[2]) ++marks;
    EXPECT_EQ(marks, TiedCheckCount);
    for (const char* factor : {"Factor on soil resistance as blocks", "Factor on soil resistance, continuous"})
        EXPECT_EQ(after(factor, 0).back(), "required 2.00, " + TiedCheckVerdictText(*Row(factor))) << factor;
}

// The anchor's soil under the partial factors of the wall analysis: the
// page gives the surcharge the anchor takes, 10 x 1.3 = 13.0 kN/m2, and
// says what it came from; the active force on the 2.25 m of soil on the
// block is the one for it, (13 x 2.25 + 18 x 2.25^2 / 2) / 3 = 24.94 kN/m.
// Without those factors on the anchor the page gives the 10.0 typed. The
// tie's basic load is a prop force of an analysis with partial factors: the
// page says it is factored already.
TEST_F(TiedPages, FactoredValuesArePrintedAsUsed) {
    AnalysisOptions.FactorSoilLoads = 1.3f;
    struct Case {
        Integer mode;
        const char* surcharge;
        const char* unit;
        const char* active;
    } cases[] = {
        {0, "13.0", "kN/m2 (10.0 x partial factor 1.30)", "24.9"},
        {1, "10.0", "kN/m2", "22.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TiedWallInput.SoilFactorsOnly = c.mode;
        MarkResultsOutOfDate(kTiedResults);
        Run();
        const int line = LineOf("Surcharge applied behind anchor");
        ASSERT_EQ(line, 23);
        EXPECT_EQ(InputLine(line), (std::vector<std::string>{"Surcharge applied behind anchor", c.surcharge, c.unit}));
        EXPECT_EQ(ValueOf("Active force on anchor"), c.active);
        EXPECT_EQ(InputLine(15), (std::vector<std::string>{"Basic load from wall analysis", "50.0",
                                                            "kN/m (factored by the wall analysis)"}));
    }
    AnalysisOptions.FactorSoilLoads = 1;
    MarkResultsOutOfDate(kTiedResults);
    Run();
    EXPECT_EQ(InputLine(15), (std::vector<std::string>{"Basic load from wall analysis", "50.0", "kN/m"}));
}

TEST_F(TiedPages, ZPileBlockLengthHasAPlainUnit) {
    UseSheetPile("Z", 700, 1200);
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorType = 1;
    t.ContinuousAnchor = kFalse;
    t.TiesPerBlock = 2;
    t.BlockLength = 2.8f;  // two pairs of 0.7 m piles
    t.PrintCalculations = 0;
    Run();
    ASSERT_NEAR(AnchorPlanLength, 2.8, 1e-5);
    EXPECT_EQ(TextsOnLine(43).back(), "m");
}

// A piled beam: the pile loads and no stability or anchor pile rows.
TEST_F(TiedPages, PiledBeamHasNoStabilityRows) {
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorType = 2;
    t.BeamWidth = 1;
    t.BeamHeight = 1;
    t.BearingPileSpacing = 2;
    t.BearingPileRake = 4;
    Run();
    EXPECT_EQ(PageCount, 2);
    EXPECT_EQ(ValueOf("Rake of bearing piles"), "1 in 4.0");
    EXPECT_EQ(LineOf("Pile loads in a continuous anchor"), 14);
    EXPECT_EQ(ValueOf("Tie force on anchor"), "58");  // 57.5 to the unit: even rounding is not asked
    EXPECT_EQ(LineOf("Stability of a continuous anchor"), -1);
    EXPECT_EQ(LineOf("Anchor sheet pile bending check"), -1);
    EXPECT_EQ(LineOf("Tie capacity"), 20);
}

// The two drawing items: the cross section and the plan of the Tied Wall
// tab, each on a page of its own under its title and "Scale 1 to N", N of
// the standard series, drawn inside the report's drawing window (160 mm by
// 180 mm from 80 mm down). The section shows the main wall from its top to
// its toe at that scale: a line of (top - toe) x 1000 / N mm down the page.
TEST_F(TiedPages, DrawingsOnPagesOfTheirOwnAtAStandardScale) {
    TiedWallInputRecord& t = TiedWallInput;
    t.PrintInput = t.PrintCalculations = kFalse;
    t.PrintSectionDrawing = t.PrintPlanDrawing = kTrue;
    WallGeometry.PileTopLevel = 0;
    Stages[1].ToeLevel = -12;
    Stages[1].PassiveGroundLevel = -4;
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    EXPECT_EQ(PageCount, 2);
    EXPECT_EQ(LineOf("Tied wall cross section drawing"), 12);
    EXPECT_EQ(LineOf("Tied wall plan drawing"), 12);
    std::vector<std::string> scales;
    for (const RecordedOp& o : printer.OfKind(Kind::Text))
        if (o.text.rfind("Scale 1 to ", 0) == 0) scales.push_back(o.text.substr(11));
    ASSERT_EQ(scales.size(), 2u);
    const std::vector<std::string> series = {"10", "20", "25", "50", "100", "200", "500", "1000"};
    for (const std::string& n : scales) EXPECT_NE(std::find(series.begin(), series.end(), n), series.end()) << n;
    const double N = std::stod(scales[0]);

    // Everything drawn lies in the window (the margins 15 and 3 added).
    const double cx = 15 + (200 - 15 - 15) / 2.0;
    int page = 1, linesOnDrawings = 0;
    bool wallFound = false;
    for (const RecordedOp& o : printer.ops) {
        if (o.kind == Kind::NextSheet) ++page;
        // The page header's rules end on its line 9 (39.4 mm down).
        if (o.kind != Kind::Line || (o.y1 < 45 && o.y2 < 45)) continue;
        ++linesOnDrawings;
        for (double x : {o.x1, o.x2}) EXPECT_TRUE(x >= cx - 80 - 1e-3 && x <= cx + 80 + 1e-3) << x << " page " << page;
        for (double y : {o.y1, o.y2}) EXPECT_TRUE(y >= 83 - 1e-3 && y <= 263 + 1e-3) << y << " page " << page;
        if (page == 1 && std::fabs(o.x1 - o.x2) < 1e-6 && std::fabs(std::fabs(o.y2 - o.y1) - 12000 / N) < 0.01)
            wallFound = true;
    }
    EXPECT_GT(linesOnDrawings, 20);
    EXPECT_TRUE(wallFound) << "no line of " << 12000 / N << " mm for the 12 m wall";
}

// 25 strata 0.30 to 0.55 m thick under a 12 m wall: the page keys more than
// a column of four rows, and the key stands under the caption "Cross section
// shown during construction stage 1", clear of it and of the page's foot
// (68 lines of 4 mm under the 3 mm margin), the picture giving up the room.
TEST_F(TiedPages, LongKeyStandsUnderTheCaption) {
    TiedWallInputRecord& t = TiedWallInput;
    t.PrintInput = t.PrintCalculations = kFalse;
    t.PrintSectionDrawing = kTrue;
    WallGeometry.PileTopLevel = 0;
    Stages[1].ToeLevel = -12;
    Stages[1].PassiveGroundLevel = -7;
    Soils[1].Description = "Stratum 01 sand";
    Single top = 0;
    for (int j = 2; j <= 25; ++j) {
        top -= 0.30f + 0.05f * static_cast<Single>((j - 2) % 6);
        AddSoil(top, 18, 30);
        Soils[std::size_t(j)].Description = std::string("Stratum ") + (j < 10 ? "0" : "") + std::to_string(j) + " sand";
    }
    SyncFactored();
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    const std::string caption = "Cross section shown during construction stage 1";
    double captionTop = -1, captionBottom = -1, keyTop = -1, lowest = 0;
    for (const RecordedOp& o : printer.OfKind(Kind::Text)) {
        if (o.text == caption) {
            captionTop = o.y1;
            captionBottom = o.y1 + 4;
        }
        if (o.text == "Key") keyTop = o.y1;
    }
    ASSERT_GE(captionTop, 0) << "no caption";
    ASSERT_GE(keyTop, 0) << "no key";
    int rows = 0;
    for (const RecordedOp& o : printer.OfKind(Kind::Text))
        if (o.y1 >= keyTop) {
            lowest = std::max(lowest, o.y1 + 4);
            if (o.text.rfind("Stratum", 0) == 0) ++rows;
        }
    EXPECT_GT(rows, 4);
    EXPECT_GE(keyTop, captionBottom) << "the key over the caption";
    // No text of the page but the key's lies at or under the key's top.
    for (const RecordedOp& o : printer.OfKind(Kind::Text))
        if (o.y1 + 4 > keyTop && o.y1 < keyTop) ADD_FAILURE() << "\"" << o.text << "\" across the key's top";
    EXPECT_LE(lowest, 3 + 68 * 4 + 1e-3) << "the key past the page's last line";
}

}  // namespace
