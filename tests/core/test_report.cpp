// The report driver and its pages on recording targets: the page header, the
// page estimate, which sections print, the tables' page breaks, the wall
// diagrams' scales and symbols, the design page's overstress notes and the
// brief printout's prop columns.
//
// The recorders measure 0.2 mm per point per character on a page of 200 x
// 287 mm, so the font fit settles at 9.25 pt with ColumnWidth 1.85 mm; the
// line height is chosen per test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/stages.h"
#include "design/design.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/canvas.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/diagrams.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/wallpages.h"
#include "section_fixture.h"
#include "wall_report_items.h"

namespace {

using Kind = RecordedOp::Kind;

class ReportTest : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;
    RecordingTarget& printer = devices.printer;

    void SetUp() override {
        if (SheetPileCount == 0) LoadSheetPileCatalogue();
        if (UCSectionCount == 0) LoadUCCatalogue();
        SetSettingsDefaults();
        section_fixture::Build();
        for (int i = 1; i <= 8; ++i) Stages[i].Analyse = static_cast<Flag>(i == 2 || i == 4 || i == 7 ? -1 : 0);
        ProjectHeader.FirstPageNumber = 1;
        ProjectTitle = "wall.ryn";
        // 4 mm lines: (287 - 6) / 4 - 1 = 69.25, so 69 lines a page.
        printer.LineHeightAt = [](double) { return 4.0; };
    }
    void TearDown() override {
        AnalysedStageCount = 0;
        StageResults.clear();
        ReportLine = 0;
    }

    // Texts printed at a line (its top at 3 + (line - 1) x 4 mm) of a page
    // (1 the first of the run), in order.
    std::vector<std::string> TextsOnLine(double line, int page = 1) const {
        std::vector<std::string> out;
        int sheet = 1;
        for (const RecordedOp& o : printer.ops) {
            if (o.kind == Kind::NextSheet) ++sheet;
            if (o.kind == Kind::Text && sheet == page && std::fabs(o.y1 - (3 + (line - 1) * 4)) < 1e-3)
                out.push_back(o.text);
        }
        return out;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) n += o.text == text;
        return n;
    }
    void SelectOnly(Flag ProjectHeaderRecord::*item) { SelectWallItems({item}); }
    void Run() {
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        PrepareReport();
        PrintReport();
    }
};

TEST_F(ReportTest, PageHeaderNumbersPagesFromTheFirstPageNumber) {
    AnalyseWall();
    // Stages 2, 4 and 7 as marked, the passive water level (6) and the last stage (8).
    ASSERT_EQ(AnalysedStageCount, 5);
    for (int i = 1; i <= AnalysedStageCount; ++i) StageResults[static_cast<std::size_t>(i)].PrintFlag = -1;
    SelectOnly(&ProjectHeaderRecord::PrintSelStageGraphs);
    ProjectHeader.FirstPageNumber = 5;
    ProjectTitle = "a-project-name-of-24.ryn";  // 24 characters
    Run();
    // Two graph pages per stage; the estimate agrees.
    EXPECT_EQ(PageCount, 10);
    EXPECT_EQ(PageEstimate, 10);
    EXPECT_EQ(AbortPrinting, 0);
    // "Page No" at x = 15 + 122 and its value at 15 + 141 on line 2 of every page.
    std::vector<std::string> numbers;
    for (const RecordedOp& o : printer.OfKind(Kind::Text))
        if (std::fabs(o.x1 - 156) < 1e-3 && std::fabs(o.y1 - 7) < 1e-3) numbers.push_back(o.text);
    EXPECT_EQ(numbers, (std::vector<std::string>{"5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}));
    EXPECT_EQ(Count("Design of embedded retaining walls and cofferdams"), 10);
    // The file name stands inside the header box, from 141 mm to its edge at
    // 180 less a millimetre: too long for it, it is shortened from its front
    // and begins with an ellipsis. The recorder measures 1.85 mm a byte.
    auto fileNames = [&] {
        std::vector<std::string> out;
        for (const RecordedOp& o : printer.OfKind(Kind::Text))
            if (std::fabs(o.x1 - 156) < 1e-3 && std::fabs(o.y1 - 23) < 1e-3) out.push_back(o.text);
        return out;
    };
    for (const std::string& name : fileNames()) {
        EXPECT_EQ(name, "\u2026" + std::string(ProjectTitle).substr(ProjectTitle.size() - (name.size() - 3)));
        EXPECT_LE(name.size() * 1.85, 38.0) << name;
        EXPECT_GT((name.size() + 1) * 1.85, 38.0) << "no more cut than needed: " << name;
    }
    EXPECT_EQ(fileNames().size(), 10u);

    printer.ops.clear();
    ProjectTitle = "a-project-name-of23.ryn";  // 23 characters: 42.6 mm, too wide
    SelectOnly(&ProjectHeaderRecord::PrintSelWallDesign);
    Run();
    EXPECT_EQ(fileNames(), std::vector<std::string>(static_cast<std::size_t>(PageCount), "\u2026ect-name-of23.ryn"));
    printer.ops.clear();
    ProjectTitle = "name-of-20-chars.ryn";  // 37 mm: whole
    Run();
    EXPECT_EQ(Count("name-of-20-chars.ryn"), PageCount);
}

// Frame pages asked of a wall without props print one page saying they do
// not apply, and the estimate counts it.
TEST_F(ReportTest, FramePagesOfAWallWithoutPropsAreOnePageInTheEstimateToo) {
    ProjectHeader.PropCount = 0;
    for (int i = 1; i <= kMaxStages; ++i) Stages[i] = StageRecord{};
    Stages[1].Type = stPassiveSideExcavation;
    Stages[1].Level = -2;
    Stages[1].Analyse = -1;
    ProjectHeader.StageCount = 1;
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    SelectOnly(nullptr);
    ProjectHeader.PrintSelWallGroup = 0;
    ProjectHeader.PrintSelCofferdamGroup = -1;
    for (auto f : {&ProjectHeaderRecord::PrintSelCofferdamInput, &ProjectHeaderRecord::PrintSelFrameGraphs,
                   &ProjectHeaderRecord::PrintSelFrameLayouts, &ProjectHeaderRecord::PrintSelCofferdamSection,
                   &ProjectHeaderRecord::PrintSelCofferdamPlan})
        ProjectHeader.*f = 0;
    ProjectHeader.PrintSelFrameChecks = -1;
    Run();
    EXPECT_EQ(PageCount, 1);
    EXPECT_EQ(PageEstimate, 1);
    EXPECT_EQ(Count("Not designed: the project has no prop levels defined"), 1);
}

TEST_F(ReportTest, SectionsPrintOnlyWhenSelectedAndTheirCountsMatchTheEstimate) {
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 5);
    // Only the last analysed stage prints after an analysis.
    struct Case {
        Flag ProjectHeaderRecord::*item;
        int pages;
    };
    const Case cases[] = {
        {nullptr, 0},                                     // the group alone prints nothing
        {&ProjectHeaderRecord::PrintSelStageDiagram, 1},  // one stage, one page
        {&ProjectHeaderRecord::PrintSelStageTable, 1},
        {&ProjectHeaderRecord::PrintSelStageGraphs, 2},
        {&ProjectHeaderRecord::PrintSelEnvelope, 2},
        {&ProjectHeaderRecord::PrintSelWallDesign, 1},
    };
    for (const Case& c : cases) {
        SelectOnly(c.item);
        Run();
        EXPECT_EQ(PageCount, c.pages);
        EXPECT_EQ(PageEstimate, c.pages);
    }
    // Nothing selected at all: no page, no estimate.
    ProjectHeader.PrintSelWallGroup = 0;
    Run();
    EXPECT_EQ(PageCount, 0);
    EXPECT_EQ(PageEstimate, 0);
}

TEST_F(ReportTest, StageTableBreaksOntoContinuedPagesWithItsHeadingsAgain) {
    AnalyseWall();
    // 12 mm lines: (287 - 6) / 12 - 1 = 22.4, so 22 lines a page. Rows start
    // on line 19 (headings 15 to 17); a page holds rows on lines 19 to 22.
    printer.LineHeightAt = [](double) { return 12.0; };
    SelectOnly(&ProjectHeaderRecord::PrintSelStageTable);
    Run();
    ASSERT_EQ(LinesPerPage, 22);
    // Every page of the table carries the three heading lines.
    EXPECT_EQ(Count("Calc"), PageCount);
    EXPECT_GT(PageCount, 2);
    EXPECT_EQ(Count("Tabular results from analysis of stage ref 8"), 1);
    EXPECT_EQ(Count("Tabular results from analysis of stage ref 8 continued..."), PageCount - 1);
    // No row below the page's last line: tops at most 3 + 21 x 12 = 255 mm.
    for (const RecordedOp& o : printer.OfKind(Kind::Text)) EXPECT_LE(o.y1, 255 + 1e-3) << o.text;
}

TEST_F(ReportTest, APageTooSmallForATableIsRefusedNotDividedBy) {
    AnalyseWall();
    // 40 mm lines: (287 - 6) / 40 - 1 = 6 lines a page.
    printer.LineHeightAt = [](double) { return 40.0; };
    SelectOnly(&ProjectHeaderRecord::PrintSelStageTable);
    backend.ExpectMessage("too small");
    Run();
    EXPECT_EQ(AbortPrinting, -1);
    EXPECT_TRUE(backend.Unmet().empty());
}

TEST_F(ReportTest, APileTooShortToDrawStopsTheRun) {
    WallGeometry.PileTopLevel = 2;
    WallGeometry.PileLength = 0.5f;
    WallGeometry.PileToeLevel = 1.5f;
    MarkResultsComputed(kWallResults);  // as if analysed: the diagrams read only the levels
    LowestToeLevel = 1.5f;
    AnalysedStageCount = 1;
    StageResults.assign(3, StageResultRecord{});
    StageResults[1].StageNumber = 2;
    StageResults[1].PrintFlag = -1;
    SelectOnly(&ProjectHeaderRecord::PrintSelStageDiagram);
    ProjectHeader.PrintSelWallDesign = -1;  // never reached
    backend.ExpectMessage("Pile very short - Abort printing", platform::Answer::OK, true);
    Run();
    EXPECT_EQ(AbortPrinting, -1);
    EXPECT_EQ(PageCount, 1);  // the diagram page is completed, nothing follows
    EXPECT_TRUE(backend.Unmet().empty());
}

TEST_F(ReportTest, ARunFailingPartWayIsAbandonedWithTheMessage) {
    AnalyseWall();
    SelectOnly(&ProjectHeaderRecord::PrintSelStageTable);
    // A stage result pointing at a stage the table cannot read.
    StageResults[static_cast<std::size_t>(AnalysedStageCount)].StageNumber = 99;
    backend.ExpectMessage("Error during printing\rAborting task!", platform::Answer::OK, true);
    Run();
    EXPECT_EQ(AbortPrinting, -1);
    EXPECT_TRUE(backend.Unmet().empty());
}

TEST(ReportDiagrams, FullScaleSteps) {
    struct Case {
        float max, full;
    };
    const Case cases[] = {{7.2f, 10}, {10, 20}, {19.9f, 20}, {20, 50}, {1000, 5000}, {1234, 5000},
                          {9999, 10000}, {10000, 10000}, {12345, 12345}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(PlotFullScale(c.max), c.full) << c.max;
}

class DiagramTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        OutputDevice = DevicePrinter;
        SetUpPage();
        DrawingCentreX = 91;
        DrawingLeft = 11;
        DrawingRight = 171;
        DrawingTop = 60;
        DrawingBottom = 160;
    }
    // The level labels of the grid, top down.
    std::vector<std::string> GridLabels() {
        printer.ops.clear();
        DrawReportGrid();
        std::vector<std::string> out;
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) out.push_back(o.text);
        return out;
    }
};

TEST_F(DiagramTest, GridTicksEveryWholeMetreStepFromTheTop) {
    struct Case {
        float top, length;
        std::vector<std::string> labels;
    };
    // Step Int(length / 10) + 1; first tick Int(top). At 9.5 mm a metre the
    // 100 mm window reaches 10.53 m below the top.
    const Case cases[] = {
        {2.5f, 9.5f, {"2", "1", "0", "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8"}},  // down to -8.03
        {0, 10, {"0", "-2", "-4", "-6", "-8", "-10"}},
        {0, 25, {"0", "-3", "-6", "-9"}},
        {-1.3f, 5, {"-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9", "-10", "-11"}},  // down to -11.83
    };
    for (const Case& c : cases) {
        WallGeometry.PileTopLevel = c.top;
        WallGeometry.PileLength = c.length;
        VerticalScale = 9.5f;
        EXPECT_EQ(GridLabels(), c.labels) << c.top << " " << c.length;
    }
    // A scale that would not move down the page draws the frame but no
    // ticks; one too small to move y draws its first tick and stops.
    VerticalScale = 0;
    EXPECT_TRUE(GridLabels().empty());
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 1;
    VerticalScale = 1e-20f;
    EXPECT_EQ(GridLabels(), (std::vector<std::string>{"0"}));
}

TEST_F(DiagramTest, PropsDrawnOnlyWhileInPlace) {
    ProjectHeader.PropCount = 1;
    Props[1].InstallStage = 3;
    Props[1].RemoveStage = 7;
    Props[1].Level = -1;
    WallGeometry.PileTopLevel = 2;
    VerticalScale = 5;
    StageDiagramMode = 0;
    for (Integer s : {0, 2, 3, 6, 7}) {
        printer.ops.clear();
        ReportStageRef = s;
        DrawStageProps();
        // The symbol is seven lines from the wall at y = 60 + 3 x 5 = 75 (+3 margin).
        const auto lines = printer.OfKind(Kind::Line);
        const bool drawn = lines.size() == 7;
        EXPECT_EQ(drawn, s >= 3 && s <= 6) << s;
        if (drawn) {
            EXPECT_NEAR(lines[0].x1, 91 + 15, 1e-4);
            EXPECT_NEAR(lines[0].y1, 75 + 3, 1e-4);
        }
    }
}

TEST_F(DiagramTest, SlopesAndBermsAtNoAngleStayFlat) {
    ReportStageRef = 1;
    StageDiagramMode = -1;
    VerticalScale = 5;
    Stages[1].FiniteSlopeHeight = 2;
    Stages[1].FiniteSlopeAngle = 0;
    Stages[1].BermHeight = 1;
    Stages[1].BermAngle = 0;
    printer.ops.clear();
    DrawStageProps();
    for (const RecordedOp& o : printer.OfKind(Kind::Line)) {
        EXPECT_TRUE(std::isfinite(o.x2) && std::isfinite(o.y2));
        EXPECT_NEAR(o.y1, o.y2, 1e-4);  // every ground line level
        // and inside the window: 11 to 171 mm plus the 15 mm margin
        EXPECT_GE(std::min(o.x1, o.x2), 26 - 1e-3);
        EXPECT_LE(std::max(o.x1, o.x2), 186 + 1e-3);
    }
    // A real slope of 2 m at 45 degrees 1 m behind the wall: the ground runs
    // from the wall to 1 m out (5 mm), rises 2 m over 2 m (10 mm) and then
    // runs level to the window's left edge at 11 mm, not 100 m beyond it.
    // The window's top as the stage diagram's page has it, 80 mm down: a
    // slope rising from 60 mm would reach the page's titles, where it is
    // cut.
    DrawingTop = 80;
    Stages[1].FiniteSlopeOffset = 1;
    Stages[1].FiniteSlopeAngle = 45;
    printer.ops.clear();
    DrawStageProps();
    const auto lines = printer.OfKind(Kind::Line);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NEAR(lines[0].x2, 106 - 5, 1e-3);
    EXPECT_NEAR(lines[1].x2, 106 - 15, 1e-3);
    EXPECT_NEAR(lines[1].y1 - lines[1].y2, 10, 1e-3);
    EXPECT_NEAR(lines[2].x2, 26, 1e-3);
}

TEST(DesignOverstress, WholePerCentOfTheValueThatFails) {
    struct Case {
        float sense, required, provided;
        long percent;
    };
    const Case cases[] = {
        {1, 250, 200, 25},     // (250 - 200) / 200 = 25 %
        {1, 250, 250, 0},      // reached: no note
        {1, 250, 300, -17},    // well inside: negative, no note
        {1, 201, 200, 0},      // 0.5 % rounds to the even 0
        {1, 205, 200, 2},      // 2.5 % rounds to the even 2
        {1, 400, 1, 39900},
        {1, 100, 0, 100},      // nothing provided
        {-1, 300, 330, 10},    // limit passed by 30 of its 300
        {-1, 300, 300, 0},     // at the limit
        {-1, 300, 0.5f, 0},    // far inside the limit
        {-1, 0, 5, 100},       // any value over a zero limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckOverstress(c.sense, c.required, c.provided), c.percent)
            << c.sense << " " << c.required << " " << c.provided;
}

TEST_F(ReportTest, BriefPrintoutShowsEveryPropColumnWithinThePage) {
    AnalyseWall();
    // Ten props: the first seven beside the results, three more in a block
    // below; no column beyond the page's 98 columns (15 + 98 x 1.85 mm).
    ProjectHeader.PropCount = 10;
    for (int j = 1; j <= 10; ++j) Props[static_cast<std::size_t>(j)].Level = 1 - 0.5 * j;
    ASSERT_TRUE(PrintBrief());
    EXPECT_EQ(Count("Prop at"), 10);
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(Count(FormatNumber(1 - 0.5 * j, "####0.00") + "m"), 1) << j;
    for (const RecordedOp& o : printer.OfKind(Kind::Text)) EXPECT_LE(o.x1, 15 + 98 * 1.85 + 1e-3) << o.text;
    // The results: the analysed stages and the "Design" row, in each block.
    EXPECT_EQ(Count("Design"), 2);
    EXPECT_EQ(Count("Brief results"), 1);
}

TEST_F(ReportTest, BriefPrintoutWithoutAPrinterSaysSo) {
    SetOutputTarget(DevicePrinter, nullptr);
    backend.ExpectMessage("Default printer not valid or printing cancelled by user", platform::Answer::OK, true);
    EXPECT_FALSE(PrintBrief());
    EXPECT_TRUE(backend.Unmet().empty());
}

TEST_F(ReportTest, ConstructionSequencePrintsTheFieldsOfEachStageType) {
    AnalyseWall();
    SelectOnly(&ProjectHeaderRecord::PrintSelWallInput);
    Run();
    // Stage 8, a line load 20 kN/m at 3 m: level, load and offset, no width.
    // Stage 1, a surcharge of 10 at the wall: its offset of 0 prints nothing.
    bool lineLoad = false;
    const auto texts = printer.OfKind(Kind::Text);
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (texts[k].text == "Line load") {
            lineLoad = true;
            std::vector<std::string> row;
            // The row's texts, printed one after another on its line.
            for (std::size_t q = k - 2; q < texts.size() && q < k + 6; ++q)
                if (std::fabs(texts[q].y1 - texts[k].y1) < 1e-3) row.push_back(texts[q].text);
            EXPECT_EQ(row, (std::vector<std::string>{"8", "A", "Line load", "2.00", "20.0", "3.0"}));
        }
    EXPECT_TRUE(lineLoad);
    EXPECT_EQ(Count("Eurocode 7 SLS - Deflection calculation"), 0);
    EXPECT_EQ(Count("CIRIA R104 Burland and Potts Permanent Works"), 1);
}

}  // namespace

namespace {

// A platform whose event turns ask for another report, as a click handled
// during a run would.
class ImpatientBackend : public platform::testing::ScriptedBackend {
public:
    int nested = 0;
    bool armed = false;
    void YieldToEvents() override {
        ScriptedBackend::YieldToEvents();
        if (!armed) return;
        const Integer pages = PageCount;
        PrintReport();  // refused: a run is in progress
        nested += PageCount != pages;
    }
};

TEST(ReportRuns, ARunAskedForDuringARunIsRefused) {
    RecordingDevices devices;
    ImpatientBackend backend;
    SetSettingsDefaults();
    section_fixture::Build();
    AnalyseWall();
    ProjectHeader.PrintSelWallGroup = -1;
    ProjectHeader.PrintSelWallInput = -1;
    ProjectHeader.PrintSelStageDiagram = ProjectHeader.PrintSelStageTable = ProjectHeader.PrintSelStageGraphs = 0;
    ProjectHeader.PrintSelEnvelope = ProjectHeader.PrintSelWallDesign = 0;
    OutputDevice = DevicePrinter;
    AbortPrinting = 0;
    backend.armed = true;
    PrintReport();
    backend.armed = false;
    EXPECT_GT(backend.Yields(), 0);
    EXPECT_EQ(backend.nested, 0);
    EXPECT_EQ(PageCount, 2);  // the input pages once
    EXPECT_FALSE(ReportRunInProgress());
    AnalysedStageCount = 0;
    StageResults.clear();
}

}  // namespace

namespace {

// The wall input pages of the fixture with a fill stage and a water profile
// stage added, on 4 mm lines (69 lines a page).
TEST_F(ReportTest, InputPagesPlaceFillRowNoteAndWaterProfiles) {
    section_fixture::PutStage(9, stActiveSideFill, 2.5f);
    section_fixture::PutStage(10, stWaterProfile2, 0);
    ProjectHeader.StageCount = 10;
    WaterProfiles[2].ActiveLevels = {0, 2, 0, -5, -100000};
    WaterProfiles[2].ActiveWaterLevels = {0, 1, 1, 0};
    WaterProfiles[2].PassiveLevels = {0, 0.5f, -2, -4, -6, -8, -100000};
    WaterProfiles[2].PassiveWaterLevels = {0, 0, -1, -2, -3, -4};
    AnalysisOptions.CiriaPressures = -1;
    Soils[1].CiriaClass = 31;  // "C"
    Soils[2].CiriaClass = 0;   // no class: an empty cell
    PrepareStages();
    ASSERT_EQ(Stages[10].WaterProfile, 2);
    OutputDevice = DevicePrinter;
    PageCount = 0;
    SetUpPage();
    ASSERT_EQ(LinesPerPage, 69);
    PrintWallInput();
    // Strata on lines 27, 30 and 33; the fill row six lines below the last
    // (39) without a top level; the manual coefficients note three lines on (42).
    EXPECT_EQ(TextsOnLine(33).at(0), "-6.00");
    const auto fill = TextsOnLine(39);
    ASSERT_FALSE(fill.empty());
    EXPECT_EQ(fill[0], "Granular Fill");  // the description without its padding, no level before it
    EXPECT_EQ(TextsOnLine(42).at(0), "Note");
    // CIRIA classes: "C" for code 31 on the first stratum, nothing for code 0.
    EXPECT_EQ(TextsOnLine(27).back(), "C");
    EXPECT_EQ(TextsOnLine(30).back(), "");
    EXPECT_EQ(Count("Ciria"), 1);
    // Water profiles from line 45: headings 45 to 47, profile 2's title and
    // first points on 48 + 1, three active and five passive points: six lines.
    EXPECT_EQ(TextsOnLine(45).at(0), "Water pressure profiles");
    EXPECT_EQ(TextsOnLine(49).at(0), "Water pressure profile 2");
    EXPECT_EQ(TextsOnLine(53), (std::vector<std::string>{"-8.00", "-4.00"}));  // the fifth passive point only
    EXPECT_EQ(Count("Water pressure profile 1"), 0);
    // The sequence one line after the profile's six: 48 + 6 + 1 = 55.
    EXPECT_EQ(TextsOnLine(55).at(0), "Construction sequence");
    // Stage i stands on line 55 + 5 + i: stage 9 on the last line, 69; stage
    // 10 goes on under the headings of the next page (line 12 + 6). A water
    // profile stage prints only its number and name (no "A": not analysed).
    EXPECT_EQ(TextsOnLine(69).at(0), "9");
    EXPECT_EQ(TextsOnLine(12, 2).at(0), "Construction sequence - continued");
    EXPECT_EQ(TextsOnLine(18, 2), (std::vector<std::string>{"10", "Water profile 2"}));
}

}  // namespace

namespace {

// The pages read the analysis and the design as they stand: printed
// without the preparation the print commands run, after an edit, they say
// that nothing is up to date in place of the results of the project as it
// was, and compute nothing. Prepared, the same run prints the pages it
// printed before the edit.
TEST_F(ReportTest, PagesPrintedWithoutPreparingComputeNothingAndSaySo) {
    ProjectHeaderRecord& h = ProjectHeader;
    SelectOnly(&ProjectHeaderRecord::PrintSelStageTable);
    h.PrintSelWallDesign = -1;
    DesignInput.WallType = 0;
    Run();
    ASSERT_EQ(AnalysedStageCount, 5);
    ASSERT_GE(DesignCheckCount, 1);
    // The last analysed stage's table, then the design.
    ASSERT_EQ(PageCount, 2);
    ASSERT_EQ(Count("Structural design of wall"), 1);
    ASSERT_EQ(Count(DesignChecks[1].Description.trimmed()), 1);
    ASSERT_EQ(ReportSectionsNotDesigned(), 0);
    const std::vector<std::string> prepared = [&] {
        std::vector<std::string> texts;
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) texts.push_back(o.text);
        return texts;
    }();

    struct Case {
        const char* edit;
        unsigned readBy;  // what the edit puts out of date
        int pages;
        const char* says;
        int designTitles;
    } cases[] = {
        // A soil edit: no stage and no design of the old analysis.
        {"soil", kAllResults, 1, "Not analysed: the wall analysis is not up to date", 0},
        // A design edit (a new section): the stage table stands, the design
        // of the old section does not.
        {"section", kWallDesignResults, 2, "Not designed: the wall design is not up to date", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Run();  // up to date again
        MarkProjectChanged(c.readBy);
        const Revision analysis = WallResults.revision;
        const Revision design = WallDesign.revision;
        printer.ops.clear();
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        PrintReport();
        EXPECT_EQ(WallResults.revision, analysis) << "no analysis";
        EXPECT_EQ(WallDesign.revision, design) << "no design";
        EXPECT_EQ(PageCount, c.pages);
        EXPECT_EQ(Count(c.says), 1);
        EXPECT_EQ(Count("Structural design of wall"), c.designTitles);
        EXPECT_EQ(Count(DesignChecks[1].Description.trimmed()), 0);
        EXPECT_EQ(ReportSectionsNotDesigned(), 1) << "a failure the driver reports";

        printer.ops.clear();
        Run();
        std::vector<std::string> texts;
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) texts.push_back(o.text);
        EXPECT_EQ(texts, prepared);
        EXPECT_EQ(ReportSectionsNotDesigned(), 0);
    }

    // A design made by hand at the project's revision is printed as it is.
    MarkProjectChanged(kNoResults);
    ASSERT_TRUE(DesignWall().ok);
    printer.ops.clear();
    OutputDevice = DevicePrinter;
    AbortPrinting = 0;
    PrintReport();
    EXPECT_EQ(Count("Structural design of wall"), 1);
    EXPECT_EQ(Count(DesignChecks[1].Description.trimmed()), 1);
    EXPECT_EQ(ReportSectionsNotDesigned(), 0);
}

// A print command met while a run draws its pages neither prints nor
// computes under them.
TEST_F(ReportTest, APreparationAskedForDuringARunIsRefused) {
    class Impatient : public platform::testing::ScriptedBackend {
    public:
        bool armed = false;
        int analyses = 0;
        void YieldToEvents() override {
            ScriptedBackend::YieldToEvents();
            if (!armed) return;
            armed = false;
            MarkResultsOutOfDate(kWallResults);
            const Revision before = WallResults.revision;
            PrepareReport();
            analyses += WallResults.revision != before;
            MarkResultsComputed(kWallResults);
        }
    } impatient;
    AnalyseWall();
    SelectOnly(&ProjectHeaderRecord::PrintSelStageTable);
    impatient.armed = true;
    Run();
    EXPECT_FALSE(impatient.armed) << "the run yielded";
    EXPECT_EQ(impatient.analyses, 0);
    EXPECT_EQ(PageCount, 1);
}

TEST_F(ReportTest, DesignChecksThatDoNotFitBeginANewPage) {
    AnalyseWall();
    // 9 mm lines: (287 - 6) / 9 - 1 = 30.2, so 30 lines. A sheet pile wall's
    // properties end on line 16 + 3 + 4 = 23, leaving 7 lines, fewer than the
    // 5 + 3 x checks the table needs.
    printer.LineHeightAt = [](double) { return 9.0; };
    DesignInput.WallType = 0;
    SelectOnly(&ProjectHeaderRecord::PrintSelWallDesign);
    Run();
    ASSERT_GE(DesignCheckCount, 1);
    EXPECT_EQ(PageCount, 2);
    auto line = [](double n) { return 3 + (n - 1) * 9; };
    for (const RecordedOp& o : printer.OfKind(Kind::Text)) {
        if (o.text == "Allowable shear stress") { EXPECT_NEAR(o.y1, line(23), 1e-3); }
        if (o.text == "Wall structural design checks") { EXPECT_NEAR(o.y1, line(14), 1e-3); }
        if (o.text == "Required") { EXPECT_NEAR(o.y1, line(15), 1e-3); }
        if (o.text == "Check description") { EXPECT_NEAR(o.y1, line(16), 1e-3); }
        if (o.text == DesignChecks[1].Description.str()) { EXPECT_NEAR(o.y1, line(18), 1e-3); }
    }
    // The second page has its header but no page title.
    EXPECT_EQ(Count("Structural design of wall"), 1);
    EXPECT_EQ(Count("Page No"), 2);
}

// A stage that lowers the toe (a "Pile toe level" stage from -14 to -18 on
// a wall from +2): the upper pressure diagram's level grid is labelled from
// the same extent as its curves, the wall top to the lowest toe, so that a
// level's label stands where the curves put that level.
TEST_F(ReportTest, PressureGridLabelledFromTheExtentOfTheCurves) {
    section_fixture::PutStage(9, 15, -18);
    Stages[9].Analyse = kTrue;
    ProjectHeader.StageCount = 9;
    PrepareStages();
    AnalyseWall();
    ASSERT_FLOAT_EQ(LowestToeLevel, -18);
    for (int i = 1; i <= AnalysedStageCount; ++i) StageResults[static_cast<std::size_t>(i)].PrintFlag = 0;
    StageResults[static_cast<std::size_t>(AnalysedStageCount)].PrintFlag = -1;
    SelectOnly(&ProjectHeaderRecord::PrintSelStageGraphs);
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    // The upper window: 60 mm down, d = (287 - 55 - 36 - top - bottom) / 2
    // high, over 2 - (-18) = 20 m. A label is printed 2 mm above its level.
    const double d = (287 - 55 - 36 - TopMargin - BottomMargin) / 2;
    const double perMetre = d / 20;
    std::vector<std::pair<std::string, double>> labels;
    int page = 1;
    for (const RecordedOp& o : printer.ops) {
        if (o.kind == Kind::NextSheet) ++page;
        if (page == 1 && o.kind == Kind::Text && o.y1 > 60 && o.y1 < 60 + TopMargin + d) labels.push_back({o.text, o.y1});
    }
    auto yOf = [&](const std::string& t) {
        for (const auto& [text, y] : labels)
            if (text == t) return y;
        return -1.0;
    };
    for (int level : {0, -4, -8, -16}) {
        const std::string name = std::to_string(level);
        EXPECT_NEAR(yOf(name), TopMargin + 60 + (2 - level) * perMetre - 2, 1e-3) << name;
    }
    EXPECT_GT(yOf("-18"), 0) << "the grid reaches the lowest toe";
}

// A number for a column: whole when it fits, in exponent form when not (never
// cut), "N/A" when it is not a number.
TEST(ReportColumns, NumbersNeverTakeMoreThanTheirColumn) {
    struct Case {
        double value;
        const char* pattern;
        int width;
        std::string text;
    };
    const Case cases[] = {
        {123, "######;######;0", 9, "123"},
        {123456789, "######;######;0", 9, "123456789"},
        {8011761664.0, "######;######;0", 9, "8.01E+09"},
        {-8011761664.0, "######;######;0", 9, "-8.01E+09"},
        {-8011761664.0, "######;######;0", 8, "-8.0E+09"},
        {1.4e12, "##0.00", 9, "1.40E+12"},
        {0.5, "##0.00", 9, "0.50"},
        {std::nan(""), "##0.00", 9, "N/A"},
        {HUGE_VAL, "##0.00", 9, "N/A"},
    };
    for (const Case& c : cases) EXPECT_EQ(ColumnNumber(c.value, c.pattern, c.width), c.text) << c.value;
}

// The bored pile page says what its checks assume of the pile as cast: the
// cage may stand at any turn, and to EC2 the concrete is worked on a design
// diameter (0.95 x 600 = 570 mm) round the unchanged cage. The properties
// below move down by the lines these take.
TEST_F(ReportTest, BoredPilePageStatesTheCageTurnAndTheDesignDiameter) {
    AnalyseWall();
    DesignInput.WallType = 1;
    DesignInput.PileDiameter = 600;
    SelectOnly(&ProjectHeaderRecord::PrintSelWallDesign);
    struct Case {
        int code;
        std::vector<std::string> diameterLine;
        double materialHeading;
    } cases[] = {
        {1, {"Design diameter, EC2 2.3.4.2(2)", "570", "mm"}, 26},
        {0, {}, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        printer.ops.clear();
        DesignInput.DesignCode = static_cast<Integer>(c.code);
        Run();
        ASSERT_EQ(AbortPrinting, 0);
        EXPECT_EQ(TextsOnLine(22), (std::vector<std::string>{"Links/Helix spacing/pitch", "150", "mm"}));
        EXPECT_EQ(TextsOnLine(23), (std::vector<std::string>{"Cage orientation", "least favourable"}));
        EXPECT_EQ(TextsOnLine(24), c.diameterLine);
        EXPECT_EQ(TextsOnLine(c.materialHeading), (std::vector<std::string>{"Wall material properties"}));
        EXPECT_EQ(DesignCheckCount, c.code ? 10 : 7);
    }
}

// A diaphragm wall to BS 8110 prints its six checks, the link legs' spacing
// limits last.
TEST_F(ReportTest, DiaphragmPagePrintsTheLinkLegSpacingRows) {
    AnalyseWall();
    DesignInput.WallType = 2;
    DesignInput.DesignCode = 0;
    SelectOnly(&ProjectHeaderRecord::PrintSelWallDesign);
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    ASSERT_EQ(DesignCheckCount, 6);
    EXPECT_EQ(Count("Link leg vert. spc. BS8110 3.4.5.5, 0.75d"), 1);
    EXPECT_EQ(Count("Link leg horz. spc. BS8110 3.4.5.5, d"), 1);
    // Rows every three lines from line RL + 6, RL the line the table starts at:
    // the diaphragm properties end on 21 and the materials 3 + 5 lines on.
    const double first = 21 + 3 + 5 + 6;
    EXPECT_EQ(TextsOnLine(first + 3 * 4).front(), "Link leg vert. spc. BS8110 3.4.5.5, 0.75d");
    EXPECT_EQ(TextsOnLine(first + 3 * 5).front(), "Link leg horz. spc. BS8110 3.4.5.5, d");
}

// A check description too long for the room before its Required value (a
// bored pile to EC2: "Max link spc, EC2 9.5.3(2) + 9.2.2(6),
// 400mm/20xbar/0.75d", 57 characters) goes on over the row's next line,
// broken at a blank; no text of the row runs into the value.
TEST_F(ReportTest, LongCheckDescriptionsWrapBeforeTheirValues) {
    AnalyseWall();
    DesignInput.WallType = 1;
    DesignInput.DesignCode = 1;
    SelectOnly(&ProjectHeaderRecord::PrintSelWallDesign);
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    const std::string whole = "Max link spc, EC2 9.5.3(2) + 9.2.2(6), 400mm/20xbar/0.75d";
    EXPECT_EQ(Count(whole), 0);
    const auto texts = printer.OfKind(Kind::Text);
    bool found = false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].text.rfind("Max link spc", 0) != 0) continue;
        found = true;
        const RecordedOp& first = texts[i];
        // The Required value on the same line, right-aligned at column 52.
        const RecordedOp* required = nullptr;
        const RecordedOp* rest = nullptr;
        for (const RecordedOp& o : texts) {
            if (std::fabs(o.y1 - first.y1) < 1e-3 && o.x1 > first.x1 && !required) required = &o;
            if (std::fabs(o.y1 - first.y1 - 4) < 1e-3 && std::fabs(o.x1 - first.x1) < 1e-3) rest = &o;
        }
        ASSERT_NE(required, nullptr);
        ASSERT_NE(rest, nullptr);
        EXPECT_LT(first.x1 + 0.2 * first.fontPoints * first.text.size(), required->x1) << first.text;
        EXPECT_EQ(first.text + " " + rest->text, whole);
    }
    EXPECT_TRUE(found);
}

}  // namespace
