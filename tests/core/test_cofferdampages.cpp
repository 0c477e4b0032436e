// The cofferdam section of the report on a recording printer: the input
// page, the force diagram pages and the design check pages of a frame, the
// order of the section's pages (each frame's own page first), and
// CurrentFrame and ReportFrame put back however the section ends.
//
// Lines of 4 mm: text line n has its top at TopMargin + (n - 1) x 4 on the
// recorder. The frame is the fixture's ring of 8 m by 6 m on its centrelines
// with rigid corners and no struts, under 100 kN/m.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/pframe.h"
#include "cofferdam/frame_checks.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "recording_target.h"
#include "cofferdam/cofferdamdrawings.h"
#include "cofferdam/cofferdampages.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "test_frame_fixture.h"

namespace {

using Kind = RecordedOp::Kind;

// A printer that fails when it is asked to print a given text, as a device
// error part-way through a page would.
class FailingPrinter : public RecordingTarget {
public:
    std::string failOn;
    void Text(double x, double y, const std::string& text) override {
        if (!failOn.empty() && text == failOn) throw OutputDeviceError("device error");
        RecordingTarget::Text(x, y, text);
    }
};

class CofferdamPages : public framefixture::CofferdamFrameTest {
protected:
    RecordingDevices devices;
    FailingPrinter printer;

    void SetUp() override {
        CofferdamFrameTest::SetUp();
        SetSettingsDefaults();
        SetOutputTarget(DevicePrinter, &printer);
        printer.LineHeightAt = [](double) { return 4.0; };
        ProjectHeader.FirstPageNumber = 1;
        ProjectTitle = "cofferdam.ryn";
        ProjectHeader.PrintSelWallGroup = 0;
        SlipInput.PrintSlipCircles = 0;
        TiedWallInput.PrintTiedWall = 0;
        ProjectHeaderRecord& h = ProjectHeader;
        h.PrintSelCofferdamGroup = kTrue;
        h.PrintSelCofferdamInput = h.PrintSelFrameGraphs = h.PrintSelFrameChecks = kTrue;
        h.PrintSelCofferdamSection = h.PrintSelCofferdamPlan = h.PrintSelFrameLayouts = 0;
        Props[1].Level = -1;
        Props[1].PrintFrame = kTrue;
    }
    void TearDown() override {
        Drawings() = DrawingRoutines{};
        ReportLine = 0;
        ReportFrame = 0;
        CofferdamFrameTest::TearDown();
    }
    // A second frame like the first, 3 m lower.
    void TwoFrames() {
        Props[2] = Props[1];
        Props[2].Level = -4;
        ProjectHeader.PropCount = 2;
    }
    void Run() {
        printer.ops.clear();
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        PrepareReport();
        PrintReport();
    }

    static double Top(double line) { return TopMargin + (line - 1) * 4; }
    static int LineAt(double y) { return static_cast<int>(std::lround((y - TopMargin) / 4 + 1)); }
    static double ColumnX(double column) { return LeftMargin + column * ColumnWidth; }

    // The texts of page `page` (from 1), in the order printed.
    std::vector<RecordedOp> PageTexts(int page) const {
        std::vector<RecordedOp> out;
        int p = 1;
        for (const RecordedOp& o : printer.ops) {
            if (o.kind == Kind::NextSheet) ++p;
            else if (o.kind == Kind::Text && p == page) out.push_back(o);
        }
        return out;
    }
    std::vector<RecordedOp> PageLines(int page) const {
        std::vector<RecordedOp> out;
        int p = 1;
        for (const RecordedOp& o : printer.ops) {
            if (o.kind == Kind::NextSheet) ++p;
            else if ((o.kind == Kind::Line) && p == page) out.push_back(o);
        }
        return out;
    }
    // The text printed on `page` at `line` whose left edge (align 0) or right
    // edge (align 1) is at `column`; "(none)" when there is none.
    std::string At(int page, double line, double column, double align) const {
        for (const RecordedOp& o : PageTexts(page)) {
            if (std::fabs(o.y1 - Top(line)) > 1e-3) continue;
            const double width = 0.2 * o.fontPoints * static_cast<double>(o.text.size());
            if (std::fabs(o.x1 + align * width - ColumnX(column)) < 1e-3) return o.text;
        }
        return "(none)";
    }
    int LineOf(int page, const std::string& text) const {
        for (const RecordedOp& o : PageTexts(page))
            if (o.text == text) return LineAt(o.y1);
        return -1;
    }
    int PageOf(const std::string& text) const {
        int p = 1;
        for (const RecordedOp& o : printer.ops) {
            if (o.kind == Kind::NextSheet) ++p;
            else if (o.kind == Kind::Text && o.text == text) return p;
        }
        return -1;
    }
};

// ---------------------------------------------------------------------------
// Input page

TEST_F(CofferdamPages, InputPageHoldsThePlanAndTheFrameParameters) {
    Props[1].PrintFrame = 0;
    CofferdamInput.CornerPins = kTrue;
    CofferdamInput.WalingLengthOption = 2;
    CofferdamInput.BracketSpacing = 3;
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    EXPECT_EQ(PageCount, 1);
    // A diaphragm wall keeps the required 8.7 m x 6.7 m; the frame is 0.3 m
    // smaller overall: 8.4 m x 6.4 m.
    EXPECT_EQ(At(1, 12, 0, 0), "Wall plan geometry");
    EXPECT_EQ(At(1, 14, 0, 0), "Cofferdam internal dimensions ");
    EXPECT_EQ(At(1, 14, 30, 0), "- Length");
    EXPECT_EQ(At(1, 14, 47, 1), "8.70 m");
    EXPECT_EQ(At(1, 15, 47, 1), "6.70 m");
    EXPECT_EQ(At(1, 17, 0, 0), "Frame overall dimensions");
    EXPECT_EQ(At(1, 17, 47, 1), "8.40 m");
    EXPECT_EQ(At(1, 18, 30, 0), "- Width");
    EXPECT_EQ(At(1, 18, 47, 1), "6.40 m");
    EXPECT_EQ(At(1, 21, 0, 0), "Frame Analysis Parameters");
    EXPECT_EQ(At(1, 23, 41, 0), "Yes");
    EXPECT_EQ(At(1, 24, 41, 0), "No");
    EXPECT_EQ(At(1, 26, 41, 0), "Distance between waling support brackets");
    EXPECT_EQ(At(1, 27, 45, 1), "3.0");
    EXPECT_EQ(At(1, 27, 46, 0), "m");
    EXPECT_EQ(At(1, 29, 45, 1), "20.0");
    EXPECT_EQ(At(1, 29, 46, 0), "kN");
    EXPECT_EQ(At(1, 30, 0, 0), "Waling vertical load (access etc.)");
    EXPECT_EQ(At(1, 30, 45, 1), "1.5");
    EXPECT_EQ(At(1, 30, 46, 0), "kN/m");
    EXPECT_EQ(ReportLine, 30);
    // No frame was designed: the tab's design stands.
    EXPECT_EQ(CurrentFrame, 1);
    EXPECT_TRUE(IsOutOfDate(kCofferdamResults));
}

TEST_F(CofferdamPages, InputPageEffectiveLengthTexts) {
    Props[1].PrintFrame = 0;
    const struct {
        Integer option;
        const char* text;
    } cases[] = {{0, "Maximum dimension of cofferdam"},
                 {1, "Maximum distance between props"},
                 {3, "Fully restrained (Zero effective length)"},
                 {4, "(none)"},
                 {-1, "(none)"}};
    for (const auto& c : cases) {
        CofferdamInput.WalingLengthOption = c.option;
        Run();
        EXPECT_EQ(At(1, 26, 41, 0), c.text) << c.option;
        EXPECT_EQ(At(1, 26, 0, 0), "Effective length for walings");
    }
}

// A page of fewer than 31 lines has no room for the parameters under the
// plan: they start a second page at line 12.
TEST_F(CofferdamPages, ShortPagePutsTheParametersOnASecondPage) {
    Props[1].PrintFrame = 0;
    Run();
    ASSERT_GE(LinesPerPage, 31);
    EXPECT_EQ(PageCount, 1);
    EXPECT_EQ(LineOf(1, "Frame Analysis Parameters"), 21);

    // A page 120 mm high holds (120 - 3 - BottomMargin) / 4 - 1 lines, fewer than 31.
    RecordingTarget sized(200, 120);
    sized.LineHeightAt = [](double) { return 4.0; };
    SetOutputTarget(DevicePrinter, &sized);
    AbortPrinting = 0;
    PrintReport();
    SetOutputTarget(DevicePrinter, &printer);
    ASSERT_LT(LinesPerPage, 31);
    EXPECT_EQ(PageCount, 2);
    int page = 1, line = -1;
    for (const RecordedOp& o : sized.ops) {
        if (o.kind == Kind::NextSheet) ++page;
        if (o.kind == Kind::Text && o.text == "Frame Analysis Parameters") {
            line = LineAt(o.y1);
            break;
        }
    }
    EXPECT_EQ(page, 2);
    EXPECT_EQ(line, 12);
    EXPECT_EQ(ReportLine, 21);
}

// ---------------------------------------------------------------------------
// Design check pages

// The section texts of the pages: the 20-character name whole, then the grade
// the checks used. An index other than 1 is the weaker S275 in the checks
// (the project default 43 included), and the page says so.
TEST_F(CofferdamPages, SectionTextsNameTheSectionAndTheGradeChecked) {
    ReportFrame = 1;
    PropRecord& p = Props[1];
    const std::string ub = "TEST UB 400         ", uc = "TEST UC 300         ", tube = "TEST CHS 300        ";
    const struct {
        Integer type, grade;
        std::string waling;
    } walings[] = {{1, 0, "Twin " + ub + " (S275)"}, {2, 1, ub + " (S355)"}, {3, 0, uc + " (S275)"},
                   {1, 43, "Twin " + ub + " (S275)"}, {7, 1, " (S355)"}};
    for (const auto& w : walings) {
        p.WalingType = w.type;
        p.WalingGrade = w.grade;
        EXPECT_EQ(FrameWalingText(), w.waling) << w.type << " " << w.grade;
    }
    const struct {
        Integer type, grade;
        std::string strut;
    } struts[] = {{1, 0, tube + " (S275)"}, {2, 1, ub + " (S355)"}, {3, 0, uc + " (S275)"},
                  {4, 43, uc + " (S275)"},  {0, 0, " (S275)"}};
    for (const auto& s : struts) {
        p.StrutType = s.type;
        p.StrutGrade = s.grade;
        EXPECT_EQ(FrameStrutText(), s.strut) << s.type << " " << s.grade;
    }
}

// The values of the check rows at their member columns and lines, each
// through its pattern: forces and stresses whole and without sign, section
// values whole and nothing for zero, ratios with two decimals.
TEST_F(CofferdamPages, CheckPagesPlaceEveryValueThroughItsPattern) {
    ProjectHeader.PrintSelCofferdamInput = ProjectHeader.PrintSelFrameGraphs = 0;
    Props[1].Level = 0.5;
    Props[1].WalingType = 1;
    Props[1].WalingGrade = 43;
    // Design, then put the check rows of the test in place of the design's:
    // the pages print what the frame's result holds.
    CurrentFrame = 1;
    DesignFrame(CurrentFrame);
    ASSERT_TRUE(IsCurrent(kCofferdamResults));
    ReportFrame = 1;
    FrameDesignResult& design = FrameDesigns.Frames[1];
    FrameCheckRecord r;
    r.AxialForce = -35.6f;  // the magnitude, 36
    r.BendingXX = 0;        // 0
    r.BendingYY = 12.5f;    // 12 or 13 by rounding half: 12.5 -> 13
    r.ShearForce = 7.4f;
    r.Area = 12345;          // mm2: 123 cm2
    r.ShearArea = 0;         // nothing
    r.ModulusXX = 1234567;   // mm3: 1235 cm3
    r.ModulusYY = 400;       // 0.4 cm3 comes to zero: nothing
    r.EffectiveLength = 3000;
    r.Slenderness = 56.4f;
    r.DepthThickness = 0;    // a tube: nothing
    r.Pbc = 178.3f;
    r.Pc = 138.6f;
    r.Pq = 110;
    r.Fbc = 0;
    r.Fc = 94.1f;
    r.Fq = 346.3f;
    r.BendingRatio = 0.85f;
    r.AxialRatio = 0;
    r.ShearRatio = 3.148f;
    r.BendingAxialRatio = 1.0558f;
    r.BendingShearRatio = 225.55f;
    for (int row = 1; row <= 4; ++row) design.FrameChecks[std::size_t(row)] = r;
    design.FrameChecks[2].AxialForce = 1;
    design.FrameChecks[3].AxialForce = 2;
    design.FrameChecks[4].AxialForce = 3;

    OutputDevice = DevicePrinter;
    PageCount = 0;
    SetUpPage();
    PrintFrameChecks();
    ASSERT_EQ(PageCount, 2);
    EXPECT_EQ(At(1, 12, 0, 0), "Frame ref.");
    EXPECT_EQ(At(1, 12, 17, 0), "1");
    EXPECT_EQ(At(1, 12, 30, 0), "Frame Design Checks, Waling Members");
    EXPECT_EQ(At(1, 13, 0, 0), "Frame level");
    EXPECT_EQ(At(1, 13, 17, 0), ".50");
    EXPECT_EQ(At(1, 13, 30, 0), "Waling Section, Twin TEST UB 400          (S275)");
    EXPECT_EQ(At(1, 16, 42, 1), "Max");
    EXPECT_EQ(At(1, 17, 52, 1), "Bending");
    EXPECT_EQ(At(1, 18, 62, 1), "Moment");
    EXPECT_EQ(At(1, 18, 72, 1), "Force");

    const struct {
        int line;
        const char* label;
        const char* value;
    } rows[] = {
        {20, "Member forces from analysis", nullptr},
        {21, "Axial Force           kN", "36"},
        {22, "Bending Moment XX     kNm", "0"},
        {23, "Bending Moment YY     kNm", "13"},
        {24, "Shear Force           kN", "7"},
        {26, "Member section properties", nullptr},
        {27, "Cross Sectional Area  cm2", "123"},
        {28, "Shear Area            cm2", ""},
        {29, "Section Modulus XX    cm3", "1235"},
        {30, "Section Modulus YY    cm3", ""},
        {31, "Effective Length      mm", "3000"},
        {32, "Slenderness Ratio     ", "56"},
        {33, "D/T Ratio             ", ""},
        {35, "Permissable stresses to BS449:1990", nullptr},
        {36, "Pbc                   N/mm2", "178"},
        {37, "Pc                    N/mm2", "139"},
        {38, "Pq                    N/mm2", "110"},
        {40, "Actual stresses", nullptr},
        {41, "Fbc                   N/mm2", "0"},
        {42, "Fc                    N/mm2", "94"},
        {43, "Fq                    N/mm2", "346"},
        {45, "Member checks to BS449:1990  ***", nullptr},
        {46, "Bending stress check   ", "0.85"},
        {47, "Axial stress check   ", "0.00"},
        {48, "Shear stress check   ", "3.15"},
        {49, "Combined bending and axial  ", "1.06"},
        {50, "Combined bending and shear  ", "225.55"},
        {55, "*** All design check results given as ratios", nullptr},
        {56, "    Values up to 1.00 represent stresses within limits of BS449:1990", nullptr},
    };
    for (const auto& row : rows) {
        const double column = row.value ? 4 : 0;
        EXPECT_EQ(At(1, row.line, column, 0), row.label) << row.line;
        EXPECT_EQ(At(2, row.line, column, 0), row.label) << row.line;
        if (row.value && row.line != 21) {
            EXPECT_EQ(At(1, row.line, 62, 1), row.value) << row.line;
        }
    }
    // Rows 1 to 4 at columns 42, 52, 62, 72.
    EXPECT_EQ(At(1, 21, 42, 1), "36");
    EXPECT_EQ(At(1, 21, 52, 1), "1");
    EXPECT_EQ(At(1, 21, 62, 1), "2");
    EXPECT_EQ(At(1, 21, 72, 1), "3");
    EXPECT_EQ(TextAlign, 1);

    // The strut page of a ring without braces or struts: headings and labels
    // only, no value under any member column.
    EXPECT_EQ(At(2, 12, 30, 0), "Frame Design Checks, Strut Members");
    EXPECT_EQ(At(2, 13, 30, 0), "Strut Section, TEST CHS 300         (S275)");
    EXPECT_EQ(At(2, 16, 42, 1), "Corner");
    EXPECT_EQ(At(2, 17, 42, 1), "Braces");
    EXPECT_EQ(At(2, 16, 52, 1), "Width");
    EXPECT_EQ(At(2, 17, 62, 1), "Struts");
    EXPECT_EQ(At(2, 18, 42, 1), "(none)");
    for (const RecordedOp& o : PageTexts(2)) {
        const int line = LineAt(o.y1);
        EXPECT_FALSE(line >= 21 && line <= 50 && o.x1 > ColumnX(30)) << o.text << " on line " << line;
    }
}

// A strut column prints only where the frame has that member; a permissible
// bending stress the table could not give prints "n/d" with the ratios that
// use it, never a ratio that reads as a pass.
TEST_F(CofferdamPages, StrutColumnsFollowTheMembersAndUndeterminedValuesSaySo) {
    // Braces 1 m from the corners leave 6 m and 4 m between them: struts at
    // 4 m give one width strut and one length strut.
    Props[1].StrutSpacing = 4;
    Props[1].Brace = kTrue;
    Props[1].BraceOffset = 1;
    Props[1].StrutType = 2;     // a UB as H: its Pbc comes from the table
    CurrentFrame = 1;
    DesignFrame(CurrentFrame);
    ASSERT_TRUE(IsCurrent(kCofferdamResults));
    ASSERT_EQ(CornerBraces, 1);
    ASSERT_EQ(WidthStrutCount, 1);
    ASSERT_EQ(LengthStrutCount, 1);
    ReportFrame = 1;
    FrameDesignResult& design = FrameDesigns.Frames[1];
    design.FrameChecks[6].Slenderness = 80;
    design.PbcNotDetermined[6] = kTrue;
    OutputDevice = DevicePrinter;
    PageCount = 0;
    SetUpPage();
    PrintFrameChecks();
    EXPECT_EQ(At(2, 32, 52, 1), "80");
    EXPECT_EQ(At(2, 36, 52, 1), "n/d");
    EXPECT_EQ(At(2, 46, 52, 1), "n/d");
    EXPECT_EQ(At(2, 49, 52, 1), "n/d");
    EXPECT_EQ(At(2, 50, 52, 1), "n/d");
    EXPECT_NE(At(2, 47, 52, 1), "n/d");  // the axial check does not use Pbc
    EXPECT_NE(At(2, 36, 42, 1), "(none)");
    EXPECT_NE(At(2, 36, 62, 1), "(none)");
    EXPECT_NE(At(2, 36, 62, 1), "n/d");

    // Without width struts their column is blank.
    Props[1].Brace = 0;
    Props[1].StrutSpacing = 7;  // 8 m / 7: one length strut... and none across 6 m
    DesignFrame(CurrentFrame);
    ASSERT_TRUE(IsCurrent(kCofferdamResults));
    ASSERT_EQ(WidthStrutCount, 1);
    ASSERT_EQ(LengthStrutCount, 0);
    printer.ops.clear();
    PageCount = 0;
    PrintFrameChecks();
    EXPECT_EQ(At(2, 21, 42, 1), "(none)");
    EXPECT_NE(At(2, 21, 52, 1), "(none)");
    EXPECT_EQ(At(2, 21, 62, 1), "(none)");
    EXPECT_EQ(At(2, 16, 62, 1), "Length");
}

// The strut page says which modulus the struts' self weight and accidental
// load took, and that struts which cross are held vertically there. The
// fixture's frame (8.0 x 6.0 m on its centrelines) with its 300 mm tube
// struts at 3 m: two each way, crossing; at 20 m, a ring without struts,
// the page says nothing of them.
TEST_F(CofferdamPages, StrutPageSaysHowTheStrutsWereChecked) {
    ProjectHeader.PrintSelCofferdamInput = ProjectHeader.PrintSelFrameGraphs = 0;
    Props[1].StrutSpacing = 3;
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    // Page 1 the frame's own page, 2 and 3 its check pages.
    EXPECT_EQ(At(3, 12, 30, 0), "Frame Design Checks, Strut Members");
    EXPECT_EQ(At(3, 58, 0, 0), "Tube struts: self weight bends them in the vertical plane, on Section Modulus XX");
    EXPECT_EQ(At(3, 59, 0, 0),
              "Accidental load taken in plan, on Section Modulus YY; a tube gives the same stress either way");
    EXPECT_EQ(At(3, 60, 0, 0), "Struts are taken as held vertically at every crossing (king posts or hangers needed there)");
    EXPECT_EQ(At(3, 61, 0, 0), "(none)");

    Props[1].StrutSpacing = 20;
    Run();
    EXPECT_EQ(At(3, 58, 0, 0), "(none)");
}

// The strut page says which modulus the struts' self weight and accidental
// load took, that struts which cross are held vertically there, and where
// members run into each other; the frame page says the last above its plan,
// and the report counts the frame among those that cannot be built.
// The fixture's frame (8.0 x 6.0 m on its centrelines, walings 400 mm deep)
// with its 300 mm tube struts at 0.5 m: 16 width struts, the first at
// y = (8 - 15 x 0.5) / 2 = 0.25 m, its edge 0.25 - 0.15 = 0.1 m from the
// waling centreline, 0.2 - 0.1 = 100 mm into the waling's inner face; 12
// length struts, the first at (6 - 11 x 0.5) / 2 = 0.25 m, alike.
TEST_F(CofferdamPages, StrutPageSaysHowTheStrutsWereCheckedAndWhereTheyClash) {
    ProjectHeader.PrintSelCofferdamInput = ProjectHeader.PrintSelFrameGraphs = 0;
    Props[1].StrutSpacing = 0.5;
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    const std::string widthFault = "Layout fails: the first and last width struts run 100 mm into the walings beside them";
    const std::string lengthFault = "Layout fails: the first and last length struts run 100 mm into the walings beside them";
    // Page 1 the frame's own page, 2 and 3 its check pages.
    EXPECT_EQ(At(1, 12, 0, 0), "Frame ref.");
    EXPECT_EQ(At(1, 15, 0, 0), widthFault);
    EXPECT_EQ(At(1, 16, 0, 0), lengthFault);
    EXPECT_EQ(At(3, 12, 30, 0), "Frame Design Checks, Strut Members");
    EXPECT_EQ(At(3, 58, 0, 0), "Tube struts: self weight bends them in the vertical plane, on Section Modulus XX");
    EXPECT_EQ(At(3, 59, 0, 0),
              "Accidental load taken in plan, on Section Modulus YY; a tube gives the same stress either way");
    EXPECT_EQ(At(3, 60, 0, 0), "Struts are taken as held vertically at every crossing (king posts or hangers needed there)");
    EXPECT_EQ(At(3, 61, 0, 0), widthFault);
    EXPECT_EQ(At(3, 62, 0, 0), lengthFault);
    EXPECT_EQ(LineOf(2, widthFault), -1);  // the waling page says nothing of it
    EXPECT_EQ(ReportFramesWithLayoutFaults(), std::vector<int>{1});

    // Struts at 3 m stand clear: no fault, and the frame is not counted.
    Props[1].StrutSpacing = 3;
    Run();
    EXPECT_EQ(LineOf(1, widthFault), -1);
    EXPECT_EQ(At(1, 15, 0, 0), "(none)");
    EXPECT_EQ(At(3, 61, 0, 0), "(none)");
    EXPECT_TRUE(ReportFramesWithLayoutFaults().empty());
}

// ---------------------------------------------------------------------------
// Force diagram pages

// Rigid ring of sides a = 6 m (across) and b = 8 m (up the page) under
// w = 100 kN/m, one section all round:
//   corner moment M = w (a^3 + b^3) / (12 (a + b)) = 100 x 728 / 168 = 433.3 kNm;
//   end shear w b / 2 = 400 kN on the 8 m walings (300 kN on the 6 m ones);
//   axial force in the 6 m walings: half the load on the 8.4 m overall
//   length, 100 x 8.4 / 2 = 420 kN (320 kN in the 8 m walings).
// The frame page window: 130 / (6 + 0.4) = 20.3125 and 180 / (8 + 0.4) =
// 21.43 mm/m, so 20.3125; centred at x = (200 - 15 - 3) / 2 = 91, y = 170.
TEST_F(CofferdamPages, ForceDiagramPagesOfARing) {
    ProjectHeader.PrintSelCofferdamInput = ProjectHeader.PrintSelFrameChecks = 0;
    Props[1].Level = -0.25;
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    ASSERT_EQ(PageCount, 4);  // the frame's page, then the three diagrams
    EXPECT_NEAR(ReportFrameScale, 20.3125, 1e-4);
    EXPECT_NEAR(DrawingCentreX, 91, 1e-4);
    EXPECT_NEAR(DrawingCentreY, 170, 1e-4);

    const char* titles[] = {"Bending moment diagram", "Shear Force diagram", "Axial force diagram"};
    const char* units[] = {" kNm", " kN", " kN"};
    const double values[] = {433.33, 400, 420};
    for (int page = 2; page <= 4; ++page) {
        EXPECT_EQ(At(page, 12, 0, 0), "Frame ref.");
        EXPECT_EQ(At(page, 13, 0, 0), "Frame level");
        EXPECT_EQ(At(page, 14, 0, 0), "Design load");
        EXPECT_EQ(At(page, 12, 17, 0), "1");
        EXPECT_EQ(At(page, 13, 17, 0), "-.25 m");
        EXPECT_EQ(At(page, 14, 17, 0), "100.0 kN/m");
        EXPECT_EQ(At(page, 12, 40, 0), titles[page - 2]);
        const std::string caption = At(page, 13, 40, 0);
        ASSERT_EQ(caption.rfind("Max value ", 0), 0u) << caption;
        const std::string unit = units[page - 2];
        ASSERT_EQ(caption.substr(caption.size() - unit.size()), unit);
        const double v = std::stod(caption.substr(10));
        // The whole part: 419.99998 in single precision shows as 419.
        EXPECT_LE(v, values[page - 2] + 1e-6);
        EXPECT_GT(v, values[page - 2] - 1.01);
        for (const RecordedOp& o : PageTexts(page)) {
            if (LineAt(o.y1) >= 12) {
                EXPECT_TRUE(o.bold) << o.text;
            }
        }
    }

    // The outline on every page: the centreline rectangle, 121.875 mm by
    // 162.5 mm, in the thinnest pen (2 on the printer).
    const double left = LeftMargin + 91 - 60.9375, right = LeftMargin + 91 + 60.9375;
    const double top = TopMargin + 170 - 81.25, bottom = TopMargin + 170 + 81.25;
    auto hasLine = [&](int page, double x1, double y1, double x2, double y2, int pen) {
        for (const RecordedOp& o : PageLines(page))
            if (o.penWidth == pen && std::fabs(o.x1 - x1) < 1e-3 && std::fabs(o.y1 - y1) < 1e-3 &&
                std::fabs(o.x2 - x2) < 1e-3 && std::fabs(o.y2 - y2) < 1e-3)
                return true;
        return false;
    };
    for (int page = 2; page <= 4; ++page) {
        EXPECT_TRUE(hasLine(page, left, bottom, right, bottom, 2)) << page;
        EXPECT_TRUE(hasLine(page, left, top, right, top, 2)) << page;
        EXPECT_TRUE(hasLine(page, left, top, left, bottom, 2)) << page;
        EXPECT_TRUE(hasLine(page, right, top, right, bottom, 2)) << page;
    }
    // The diagrams in the medium pen (5 on the printer): the largest value
    // 20 mm (moments, shears) or 10 mm (axial forces) from its member. The
    // axial force of the bottom waling is drawn outside the frame, below it:
    // from the corner at the bottom left 10 mm straight down.
    EXPECT_TRUE(hasLine(4, left, bottom, left, bottom + 10, 5));
    // The largest shear, 400 kN at the ends of the 8 m walings: 20 mm across.
    double furthest = 0;
    for (const RecordedOp& o : PageLines(3))
        if (o.penWidth == 5) {
            furthest = std::max({furthest, left - o.x1, left - o.x2, o.x1 - right, o.x2 - right});
        }
    EXPECT_NEAR(furthest, 20, 1e-3);
    // The corner moment, 433.3 kNm, 20 mm out from the corner across each
    // waling that meets there: the first line of each diagram.
    int cornerLines = 0;
    for (const RecordedOp& o : PageLines(2))
        if (o.penWidth == 5 && std::fabs(o.x1 - left) < 1e-3 && std::fabs(o.y1 - bottom) < 1e-3) {
            const double dx = o.x2 - o.x1, dy = o.y2 - o.y1;
            EXPECT_NEAR(std::hypot(dx, dy), 20, 1e-3);
            EXPECT_NEAR(std::min(std::fabs(dx), std::fabs(dy)), 0, 1e-3);
            ++cornerLines;
        }
    EXPECT_GE(cornerLines, 1);
}

// Without bold labels nothing on the pages is bold; a frame of no load
// prints three pages whose diagrams lie on the outline.
TEST_F(CofferdamPages, ForceDiagramsOfNoLoadAndPlainLabels) {
    ProjectHeader.PrintSelCofferdamInput = ProjectHeader.PrintSelFrameChecks = 0;
    LableBoldFlag = 0;
    Props[1].BasicLoad = 0;
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    ASSERT_EQ(PageCount, 4);
    for (int page = 2; page <= 4; ++page) {
        for (const RecordedOp& o : PageTexts(page)) EXPECT_FALSE(o.bold) << o.text;
        const std::string caption = At(page, 13, 40, 0);
        EXPECT_EQ(caption.substr(0, 12), "Max value 0 ") << caption;
        for (const RecordedOp& o : PageLines(page)) {
            EXPECT_TRUE(std::isfinite(o.x1) && std::isfinite(o.y1) && std::isfinite(o.x2) && std::isfinite(o.y2));
            if (o.penWidth != 5) continue;
            // Every diagram line lies on the centreline rectangle.
            const double l = LeftMargin + 91 - 60.9375, r = LeftMargin + 91 + 60.9375;
            const double t = TopMargin + 170 - 81.25, b = TopMargin + 170 + 81.25;
            auto onEdge = [&](double x, double y) {
                return std::fabs(x - l) < 1e-3 || std::fabs(x - r) < 1e-3 || std::fabs(y - t) < 1e-3 ||
                       std::fabs(y - b) < 1e-3;
            };
            EXPECT_TRUE(onEdge(o.x1, o.y1) && onEdge(o.x2, o.y2));
        }
    }
}

// Braces as single diagonals at the brace offset from each corner; struts as
// centrelines from waling to waling, split at their crossing.
TEST_F(CofferdamPages, OutlineShowsBracesAndStruts) {
    ProjectHeader.PrintSelCofferdamInput = ProjectHeader.PrintSelFrameChecks = 0;
    Props[1].Brace = kTrue;
    Props[1].BraceOffset = 1;
    Props[1].StrutSpacing = 4;  // one strut each way, through the centre
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    ASSERT_EQ(PageCount, 4);
    const double S = ReportFrameScale, cx = LeftMargin + 91, cy = TopMargin + 170;
    const double left = cx - 3 * S, right = cx + 3 * S, top = cy - 4 * S, bottom = cy + 4 * S;
    auto hasLine = [&](double x1, double y1, double x2, double y2) {
        for (const RecordedOp& o : PageLines(4))
            if (o.penWidth == 2 && std::fabs(o.x1 - x1) < 1e-3 && std::fabs(o.y1 - y1) < 1e-3 &&
                std::fabs(o.x2 - x2) < 1e-3 && std::fabs(o.y2 - y2) < 1e-3)
                return true;
        return false;
    };
    EXPECT_TRUE(hasLine(left, bottom - S, left + S, bottom));
    EXPECT_TRUE(hasLine(left, top + S, left + S, top));
    EXPECT_TRUE(hasLine(right, top + S, right - S, top));
    EXPECT_TRUE(hasLine(right, bottom - S, right - S, bottom));
    // The length strut up the middle in two pieces, drawn upwards; the width
    // strut across in two pieces, drawn to the right.
    EXPECT_TRUE(hasLine(cx, bottom, cx, cy));
    EXPECT_TRUE(hasLine(cx, cy, cx, top));
    EXPECT_TRUE(hasLine(left, cy, cx, cy));
    EXPECT_TRUE(hasLine(cx, cy, right, cy));
}

// ---------------------------------------------------------------------------
// The section in the report run

// Every item: the input page, per frame its own page, three diagram pages
// and two check pages, the cross section, the plan with frame 1 on it, and
// one layout page per frame, the drawings at the scales chosen for them.
TEST_F(CofferdamPages, SectionPagesInOrder) {
    TwoFrames();
    ProjectHeader.PrintSelCofferdamSection = ProjectHeader.PrintSelCofferdamPlan = kTrue;
    ProjectHeader.PrintSelFrameLayouts = kTrue;
    WallGeometry.PileLength = 12;
    std::vector<std::string> drawn;
    Drawings().DrawCofferdamSection = [&] { drawn.push_back("section " + std::to_string(PageCount)); };
    Drawings().DrawCofferdamPlan = [&] { drawn.push_back("plan " + std::to_string(PageCount)); };
    Drawings().DrawFramePlan = [&](Integer f) {
        drawn.push_back("frame " + std::to_string(f) + " " + std::to_string(PageCount) + " at 1:" +
                        GeneralNumber(DrawingScale));
    };
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    EXPECT_EQ(PageCount, 1 + 2 * 6 + 1 + 1 + 2);
    EXPECT_EQ(PageOf("Wall plan geometry"), 1);
    EXPECT_EQ(PageOf("Waling Section"), 2);
    EXPECT_EQ(PageOf("Bending moment diagram"), 3);
    EXPECT_EQ(PageOf("Frame Design Checks, Waling Members"), 6);
    EXPECT_EQ(At(8, 12, 0, 0), "Frame ref.");
    EXPECT_EQ(At(8, 12, 17, 0), "2");
    EXPECT_EQ(At(8, 12, 30, 0), "Waling Section");
    EXPECT_EQ(At(9, 13, 17, 0), "-4.00 m");
    EXPECT_EQ(At(13, 12, 17, 0), "2");
    // Cross section: 12 m down in 180 mm and 2 m across in 160 mm: ratio
    // 66.7, the next standard scale 1 to 100. Plan: (8.7 + 1.5) m / 180 mm
    // = 56.7 and (6.7 + 1.5) m / 160 mm = 51.3: 1 to 100 as well.
    EXPECT_EQ(At(14, 12, 0, 0), "Typical cross section through wall");
    EXPECT_EQ(At(14, 13, 0, 0), "Scale 1 to 100");
    EXPECT_EQ(At(15, 12, 0, 0), "Plan on wall layout");
    EXPECT_EQ(At(15, 13, 0, 0), "Scale 1 to 100");
    EXPECT_EQ(At(16, 12, 0, 0), "Typical plan on frame 1 at level -1.00m");
    EXPECT_EQ(At(17, 12, 0, 0), "Typical plan on frame 2 at level -4.00m");
    EXPECT_EQ(At(17, 13, 0, 0), "Scale 1 to 100");
    // The plan draws frame 1 on itself: no second drawing of it on page 15.
    EXPECT_EQ(drawn, (std::vector<std::string>{"section 14", "plan 15", "frame 1 16 at 1:100",
                                                "frame 2 17 at 1:100"}));
}

// A frame that is not to be printed has no pages and no layout page (frame 1
// is still drawn on the plan, by the plan itself); the frame layout pages
// take the plan's scale even when the plan page is not printed.
TEST_F(CofferdamPages, FramesNotPrintedAreLeftOut) {
    TwoFrames();
    Props[1].PrintFrame = 0;
    ProjectHeader.PrintSelCofferdamInput = 0;
    ProjectHeader.PrintSelCofferdamPlan = ProjectHeader.PrintSelFrameLayouts = kTrue;
    std::vector<Integer> frames;
    Drawings().DrawFramePlan = [&](Integer f) { frames.push_back(f); };
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    EXPECT_EQ(PageCount, 6 + 1 + 1);
    EXPECT_EQ(At(1, 12, 17, 0), "2");
    EXPECT_EQ(frames, (std::vector<Integer>{2}));
    EXPECT_EQ(At(8, 12, 0, 0), "Typical plan on frame 2 at level -4.00m");

    ProjectHeader.PrintSelCofferdamPlan = 0;
    frames.clear();
    Run();
    EXPECT_EQ(PageCount, 6 + 1);
    EXPECT_EQ(frames, (std::vector<Integer>{2}));
    EXPECT_EQ(At(7, 13, 0, 0), "Scale 1 to 100");
}

// The frames the section designs are its own business: it designs each by
// its number and never touches the frame the tab shows (CurrentFrame); the
// design in memory names its frame, so the tab knows whether it is its own.
TEST_F(CofferdamPages, TheSectionLeavesTheTabsFrameAlone) {
    TwoFrames();
    ProjectHeader.PrintSelFrameLayouts = kTrue;
    std::vector<std::pair<Integer, Integer>> seen;
    Drawings().DrawFramePlan = [&](Integer f) { seen.push_back({f, ReportFrame}); };
    CurrentFrame = 1;
    MarkResultsComputed(kCofferdamResults);
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    EXPECT_EQ(PageCount, 1 + 2 * 6 + 2);
    EXPECT_EQ(CurrentFrame, 1);
    // Each frame printed has a design of its own: designing frame 2 after it
    // left the tab's frame 1 with its own, from the project as it is now.
    EXPECT_EQ(FrameDesignOf(2).Frame, 2);
    EXPECT_EQ(FrameDesignOf(CurrentFrame).Frame, CurrentFrame);
    EXPECT_NE(CurrentFrameDesign(CurrentFrame), nullptr);
    // The layout pages ran with ReportFrame set to their frame.
    EXPECT_EQ(seen, (std::vector<std::pair<Integer, Integer>>{{1, 1}, {2, 2}}));
}

// A failure part-way through a page ends the run with the report's message;
// the tab's frame is untouched and the half-printed frame's design is not
// taken for it. Likewise a drawing that fails, and a drawing that stops the
// run.
TEST_F(CofferdamPages, TheTabsFrameIsUntouchedWhenAPageFails) {
    TwoFrames();
    CurrentFrame = 2;
    printer.failOn = "Frame Design Checks, Strut Members";
    backend.ExpectMessage(kReportFailedMessage, platform::Answer::OK, true);
    Run();
    EXPECT_EQ(AbortPrinting, kTrue);
    EXPECT_EQ(PageCount, 7);  // the strut page of frame 1 was begun
    EXPECT_EQ(CurrentFrame, 2);
    EXPECT_EQ(FrameDesignOf(1).Frame, 1);
    EXPECT_EQ(FrameDesignOf(CurrentFrame).Frame, CurrentFrame);
    EXPECT_FALSE(ReportRunInProgress());

    printer.failOn.clear();
    ProjectHeader.PrintSelFrameLayouts = kTrue;
    Drawings().DrawFramePlan = [](Integer) { throw std::runtime_error("drawing failed"); };
    backend.ExpectMessage(kReportFailedMessage, platform::Answer::OK, true);
    Run();
    EXPECT_EQ(AbortPrinting, kTrue);
    EXPECT_EQ(CurrentFrame, 2);

    // A drawing that stops the run: no further page.
    Drawings().DrawFramePlan = [](Integer) { AbortPrinting = kTrue; };
    Run();
    EXPECT_EQ(AbortPrinting, kTrue);
    EXPECT_EQ(PageCount, 1 + 2 * 6 + 1);
    EXPECT_EQ(CurrentFrame, 2);
}

// A frame that cannot be designed gets the message and, in place of its
// pages, one page saying so; the next frame prints.
TEST_F(CofferdamPages, FrameThatCannotBeDesignedIsLeftOut) {
    TwoFrames();
    Props[1].StrutType = 9;  // no such strut
    Props[1].StrutSpacing = 5;
    ProjectHeader.PrintSelCofferdamInput = 0;
    backend.ExpectMessage("Analysis of frame 1 failed!", platform::Answer::OK, true);
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    EXPECT_EQ(PageCount, 1 + 6);
    EXPECT_EQ(At(1, 12, 0, 0), "Frame 1");
    EXPECT_EQ(At(1, 14, 0, 0), "Analysis of frame 1 failed!");
    EXPECT_EQ(ReportSectionsNotDesigned(), 1);
    EXPECT_EQ(At(2, 12, 17, 0), "2");
    EXPECT_EQ(CurrentFrame, 1);
}

// The layout page of a frame that cannot be designed is not left blank under
// its title: it prints why, as the frame's own page does, and draws no
// plan; the message is given once, with the frame's own page. The next
// frame's layout is drawn. Pages: frame 1's one page, frame 2's six, then
// the two layout pages.
TEST_F(CofferdamPages, TheLayoutPageOfAFrameThatCannotBeDesignedSaysWhy) {
    TwoFrames();
    Props[1].StrutType = 9;  // no such strut
    Props[1].StrutSpacing = 5;
    ProjectHeader.PrintSelCofferdamInput = 0;
    ProjectHeader.PrintSelFrameLayouts = kTrue;
    std::vector<Integer> drawn;
    Drawings().DrawFramePlan = [&](Integer f) { drawn.push_back(f); };
    backend.ExpectMessage("Analysis of frame 1 failed!", platform::Answer::OK, true);
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    EXPECT_EQ(PageCount, 1 + 6 + 2);
    EXPECT_EQ(At(8, 12, 0, 0), "Typical plan on frame 1 at level -1.00m");
    EXPECT_EQ(At(8, 13, 0, 0), "Scale 1 to 100");
    EXPECT_EQ(At(8, 14, 0, 0), "Analysis of frame 1 failed!");
    EXPECT_EQ(At(9, 12, 0, 0), "Typical plan on frame 2 at level -4.00m");
    EXPECT_EQ(drawn, (std::vector<Integer>{2}));
    EXPECT_EQ(ReportSectionsNotDesigned(), 1);
}

// The pages print the frames' designs as they stand and design nothing: a
// frame whose design is older than the project, or that has none at all,
// prints why in place of its pages, with the message, and its result is
// left as it was (a design, even a failed one, would record the revision it
// ran on). Prepared again, the same report prints both frames.
TEST_F(CofferdamPages, FramesWithoutACurrentDesignPrintWhyAndAreNotDesigned) {
    TwoFrames();
    ProjectHeader.PrintSelCofferdamInput = 0;
    const std::string why = "Not designed: the frame has not been designed";
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"never designed", [] { FrameDesigns = FrameDesignSet{}; }},
        {"designed, then edited", [] {
             PrepareReport();
             MarkProjectChanged();
         }},
    };
    for (const Case& c : cases) {
        c.before();
        const Revision tried[2] = {FrameDesignOf(1).tried, FrameDesignOf(2).tried};
        backend.ExpectMessage(why, platform::Answer::OK, true);
        backend.ExpectMessage(why, platform::Answer::OK, true);
        printer.ops.clear();
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        PrintReport();
        ASSERT_EQ(AbortPrinting, 0) << c.what;
        EXPECT_EQ(PageCount, 2) << c.what;
        EXPECT_EQ(At(1, 12, 0, 0), "Frame 1") << c.what;
        EXPECT_EQ(At(1, 14, 0, 0), why) << c.what;
        EXPECT_EQ(At(2, 12, 0, 0), "Frame 2") << c.what;
        EXPECT_EQ(At(2, 14, 0, 0), why) << c.what;
        EXPECT_EQ(ReportSectionsNotDesigned(), 2) << c.what;
        EXPECT_EQ(FrameDesignOf(1).tried, tried[0]) << c.what;
        EXPECT_EQ(FrameDesignOf(2).tried, tried[1]) << c.what;
        EXPECT_EQ(CurrentFrameDesign(1), nullptr) << c.what;
        EXPECT_EQ(CurrentFrameDesign(2), nullptr) << c.what;
    }
    // The print command prepares first: each frame's own pages, each with
    // its own level.
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    EXPECT_EQ(PageCount, 2 * 6);
    EXPECT_EQ(At(1, 13, 17, 0), "-1.00");
    EXPECT_EQ(At(7, 13, 17, 0), "-4.00");
    EXPECT_EQ(ReportSectionsNotDesigned(), 0);
}

// Two frames under different loads print each its own design: frame 1 the
// ring of 100 kN/m (corner moment 100 (64 - 48 + 36) / 12 = 433.33 kNm),
// frame 2 the same ring under 250 kN/m, 2.5 times that: 1083.33 kNm. A
// page that printed the frame designed last would show frame 2's figures
// on frame 1's pages.
TEST_F(CofferdamPages, EachFramesPagesPrintItsOwnDesign) {
    TwoFrames();
    Props[2].BasicLoad = 250;
    ProjectHeader.PrintSelCofferdamInput = ProjectHeader.PrintSelFrameChecks = 0;
    Run();
    ASSERT_EQ(AbortPrinting, 0);
    ASSERT_EQ(PageCount, 2 * 4);
    const struct {
        int page;
        const char* load;
        const char* moment;
    } pages[] = {{2, "100.0 kN/m", "Max value 433 kNm"}, {6, "250.0 kN/m", "Max value 1083 kNm"}};
    for (const auto& p : pages) {
        EXPECT_EQ(At(p.page, 14, 17, 0), p.load) << p.page;
        EXPECT_EQ(At(p.page, 13, 40, 0), p.moment) << p.page;
    }
}

}  // namespace
