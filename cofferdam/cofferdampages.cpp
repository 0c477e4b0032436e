#include "cofferdam/cofferdampages.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "cofferdam/cofferdam_plan.h"
#include "analysis/pframe.h"
#include "cofferdam/frame_checks.h"
#include "cofferdam/frame_model.h"
#include "cofferdam/frame_texts.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/records.h"
#include "model/results.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "cofferdam/cofferdamdrawings.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/reportsections.h"

namespace {

bool Bold() { return LableBoldFlag == -1; }

const PropRecord& Frame() {
    const int n = ReportFrame >= 1 && ReportFrame <= kMaxProps ? ReportFrame : 0;
    return Props[std::size_t(n)];
}

// The design of the frame the pages print, and its model and sizes as the
// design left them; an empty model for a frame without one, so that a page
// asked for it draws nothing rather than another frame.
const FrameDesignResult& Design() { return FrameDesignOf(ReportFrame); }
const SolvedFrameModel& Solved() { return SolvedModelOf(Design()); }
const CofferdamPlanState& Sized() { return Solved().Plan; }

// The grade text of a stored grade index, as the checks read the index:
// an index the grade list does not have is taken as the weaker S275.
std::string GradeText(Integer grade) { return GradeIsS355(grade) ? " (S355)" : " (S275)"; }

// A catalogue name whole, 20 characters with its trailing blanks; empty for
// an empty catalogue.
std::string UBName(Integer stored) {
    const int k = UsableUBNumber(stored);
    return k ? UBSections[std::size_t(k)].Name.str() : std::string();
}
std::string FrameUCName(Integer stored) {
    const int k = UsableFrameUCNumber(stored);
    return k ? FrameUCSections[std::size_t(k)].Name.str() : std::string();
}
std::string TubeName(Integer stored) {
    const int k = UsableTubeNumber(stored);
    return k ? TubeSections[std::size_t(k)].Name.str() : std::string();
}

void BoldLeft(Single column, Single line, const std::string& text) {
    TextAlign = 0;
    if (Bold()) BoldOn();
    PrintText(column, line, text);
    if (Bold()) BoldOff();
}

// ---------------------------------------------------------------------------
// Force diagram pages

// Member numbers of the strut segments (segment 1 at the bottom or left waling).
int StrutBase() { return Design().WalingMemberCount + 4 * Sized().CornerBraces; }
int WidthStruts() { return static_cast<int>(Sized().WidthStrutCount); }
int LengthStruts() { return static_cast<int>(Sized().LengthStrutCount); }
int WidthStrutMember(int i, int j) { return StrutBase() + (LengthStruts() + 1) * (i - 1) + j; }
int LengthStrutMember(int i, int j) {
    return StrutBase() + (LengthStruts() + 1) * WidthStruts() + (WidthStruts() + 1) * (i - 1) + j;
}

struct PagePoint {
    double x = 0, y = 0;
};

// Page position (mm) of a plan position (m): the centreline rectangle
// centred on the drawing centre, the frame's length up the page.
PagePoint Page(double x, double y) {
    const double S = ReportFrameScale;
    return {DrawingCentreX - Sized().FrameCentreWidth * S / 2 + S * x, DrawingCentreY + S * Sized().FrameCentreLength / 2 - S * y};
}

PagePoint JointOnPage(int j) {
    const FrameJointRecord& r = Solved().Joints[std::size_t(j)];
    return Page(r.x, r.y);
}

void Segment(const PagePoint& a, const PagePoint& b) {
    DrawLine(static_cast<Single>(a.x), static_cast<Single>(a.y), static_cast<Single>(b.x), static_cast<Single>(b.y));
}

enum class Diagram { Moments, Shears, Axial };

double DiagramMax(Diagram kind) {
    const int members = kind == Diagram::Axial ? Solved().MemberCount() : Design().WalingMemberCount;
    double V = 0;
    for (int m = 1; m <= members; ++m) {
        const MemberForceRecord& f = Solved().EndForces[std::size_t(m)];
        if (kind == Diagram::Moments) V = std::max(V, static_cast<double>(Design().WalingMoments(0, m)));
        else if (kind == Diagram::Shears) V = std::max({V, std::fabs(f.ShearStart), std::fabs(f.ShearEnd)});
        else V = std::max(V, std::fabs(f.AxialStart));
    }
    return V;
}

void PrintDiagram(Diagram kind) {
    static const char* const kTitles[] = {"Bending moment diagram", "Shear Force diagram", "Axial force diagram"};
    static const char* const kUnits[] = {" kNm", " kN", " kN"};
    const int k = static_cast<int>(kind);
    const double V = DiagramMax(kind);

    if (Bold()) BoldOn();
    PrintText(40, 12, kTitles[k]);
    PrintText(40, 13, "Max value " + FormatNumber(std::floor(V), "0") + kUnits[k]);
    if (Bold()) BoldOff();
    SetPen(1);

    const double size = kind == Diagram::Axial ? 10 : 20;
    const double scale = V > 0 ? size / V : 0;
    const int members = kind == Diagram::Axial ? Solved().MemberCount() : Design().WalingMemberCount;
    for (int m = 1; m <= members; ++m) {
        const FrameMemberRecord& r = Solved().Members[std::size_t(m)];
        const PagePoint S = JointOnPage(r.js), E = JointOnPage(r.je);
        const double nx = Design().MemberNormalX[std::size_t(m)], ny = Design().MemberNormalY[std::size_t(m)];
        auto off = [&](const PagePoint& p, double value) {
            return PagePoint{p.x + value * scale * nx, p.y + value * scale * ny};
        };
        const MemberForceRecord& f = Solved().EndForces[std::size_t(m)];
        if (kind == Diagram::Moments) {
            PagePoint last = S;
            for (int p = 1; p <= 20; ++p) {
                const double t = (p - 1) / 19.0;
                const PagePoint q{S.x + (E.x - S.x) * t, S.y + (E.y - S.y) * t};
                const PagePoint pt = off(q, Design().WalingMoments(p, m));
                Segment(last, pt);
                last = pt;
            }
            Segment(last, E);
        } else {
            // A member the model turned round is drawn on the side of the
            // direction it was built in.
            const double sigma = IsSet(Design().MemberReversed[std::size_t(m)]) ? -1 : 1;
            PagePoint first, second;
            if (kind == Diagram::Shears) {
                first = off(S, f.ShearStart * sigma);
                second = off(E, -f.ShearEnd * sigma);
            } else {
                first = off(S, std::fabs(f.AxialStart) * sigma);
                second = off(E, std::fabs(f.AxialEnd) * sigma);
            }
            Segment(S, first);
            Segment(first, second);
            Segment(second, E);
        }
    }
}

// ---------------------------------------------------------------------------
// Design check pages

constexpr const char* kForcePattern = "######;######;0";
constexpr const char* kPropertyPattern = "######";
constexpr const char* kRatioPattern = "##0.00";

struct CheckLine {
    int line;
    int property;  // of the check table, 1..22
    const char* pattern;
};

// The lines of the values, by the check table's property numbers.
constexpr CheckLine kCheckLines[kFrameCheckProperties] = {
    {21, 1, kForcePattern},     {22, 2, kForcePattern},     {23, 3, kForcePattern},     {24, 4, kForcePattern},
    {27, 5, kPropertyPattern},  {28, 6, kPropertyPattern},  {29, 7, kPropertyPattern},  {30, 8, kPropertyPattern},
    {31, 9, kPropertyPattern},  {32, 10, kPropertyPattern}, {33, 11, kPropertyPattern}, {36, 12, kForcePattern},
    {37, 13, kForcePattern},    {38, 14, kForcePattern},    {41, 15, kForcePattern},    {42, 16, kForcePattern},
    {43, 17, kForcePattern},    {46, 18, kRatioPattern},    {47, 19, kRatioPattern},    {48, 20, kRatioPattern},
    {49, 21, kRatioPattern},    {50, 22, kRatioPattern},
};

struct CheckGroup {
    int line;
    const char* title;
    const char* rows[8];  // ends at the first null
};

void PrintCheckLabels() {
    static const CheckGroup kGroups[] = {
        {20,
         "Member forces from analysis",
         {"Axial Force           kN", "Bending Moment XX     kNm", "Bending Moment YY     kNm",
          "Shear Force           kN"}},
        {26,
         "Member section properties",
         {"Cross Sectional Area  cm2", "Shear Area            cm2", "Section Modulus XX    cm3",
          "Section Modulus YY    cm3", "Effective Length      mm", "Slenderness Ratio     ", "D/T Ratio             "}},
        {35,
         "Permissable stresses to BS449:1990",
         {"Pbc                   N/mm2", "Pc                    N/mm2", "Pq                    N/mm2"}},
        {40,
         "Actual stresses",
         {"Fbc                   N/mm2", "Fc                    N/mm2", "Fq                    N/mm2"}},
        {45,
         "Member checks to BS449:1990  ***",
         {"Bending stress check   ", "Axial stress check   ", "Shear stress check   ",
          "Combined bending and axial  ", "Combined bending and shear  "}},
    };
    TextAlign = 0;
    for (const CheckGroup& g : kGroups) {
        PrintText(0, static_cast<Single>(g.line), g.title);
        PrintText(4, static_cast<Single>(g.line), "");
        for (const char* const* row = g.rows; *row; ++row) PrintTextAtPoint(*row);
    }
    PrintText(0, 55, "*** All design check results given as ratios");
    PrintText(0, 56, "    Values up to 1.00 represent stresses within limits of BS449:1990");
}

// The 22 values of check row `row` right-aligned at `column`. A value the
// design could not determine (a permissible bending stress missing from the
// stress table, and the ratios that use it) prints "n/d", never a figure
// that would read as a pass.
void PrintCheckValues(int row, Single column) {
    TextAlign = 1;
    for (const CheckLine& c : kCheckLines) {
        // Nine characters: the columns are ten apart.
        const bool determined = FrameCheckValueDetermined(Design(), row, c.property);
        if (!determined) CountValueNotDetermined();
        const std::string text =
            determined ? ColumnNumber(FrameCheckValue(Design(), row, c.property), c.pattern, 9) : std::string("n/d");
        PrintText(column, static_cast<Single>(c.line), text);
    }
}

void PrintCheckPage(bool walings) {
    NewPage();
    PrintPageHeader();
    if (Bold()) BoldOn();
    TextAlign = 0;
    PrintText(0, 12, "Frame ref.");
    PrintText(17, 12, GeneralNumber(static_cast<Single>(ReportFrame)));
    PrintText(30, 12, walings ? "Frame Design Checks, Waling Members" : "Frame Design Checks, Strut Members");
    PrintText(0, 13, "Frame level");
    PrintText(17, 13, FormatNumber(Frame().Level, "####.00"));
    PrintText(30, 13, walings ? "Waling Section, " + FrameWalingText() : "Strut Section, " + FrameStrutText());
    if (Bold()) BoldOff();

    TextAlign = 1;
    if (walings) {
        const char* const heads[4][3] = {{"Max", "Axial", "Force"},
                                         {"Max Hog", "Bending", "Moment"},
                                         {"Max Sag", "Bending", "Moment"},
                                         {"Max", "Shear", "Force"}};
        for (int c = 0; c < 4; ++c)
            for (int l = 0; l < 3; ++l) PrintText(static_cast<Single>(42 + 10 * c), static_cast<Single>(16 + l), heads[c][l]);
    } else {
        const char* const heads[3][2] = {{"Corner", "Braces"}, {"Width", "Struts"}, {"Length", "Struts"}};
        for (int c = 0; c < 3; ++c)
            for (int l = 0; l < 2; ++l) PrintText(static_cast<Single>(42 + 10 * c), static_cast<Single>(16 + l), heads[c][l]);
    }

    PrintCheckLabels();

    if (walings) {
        for (int row = 1; row <= 4; ++row) PrintCheckValues(row, static_cast<Single>(42 + 10 * (row - 1)));
    } else {
        if (Sized().CornerBraces != 0) PrintCheckValues(5, 42);
        if (Sized().WidthStrutCount != 0) PrintCheckValues(6, 52);
        if (Sized().LengthStrutCount != 0) PrintCheckValues(7, 62);
        // Below the notes of the ratios: how the struts were bent, and where
        // the members run into each other.
        TextAlign = 0;
        Single line = 58;
        // Each wrapped within the text area: a fault names its sizes at its end.
        for (const std::string& note : StrutCheckNotes(Design())) line = PrintMessageLines(0, line, note, {});
        for (const std::string& fault : FrameLayoutFaultTexts(Design())) line = PrintMessageLines(0, line, fault, {});
    }
    TextAlign = 1;
}

}  // namespace

void PrintFrameLayoutFaults(Single firstLine, Single lastLine) {
    const std::vector<std::string> faults = FrameLayoutFaultTexts(Design());
    const int room = static_cast<int>(lastLine - firstLine) + 1;
    if (faults.empty() || room <= 0) return;
    TextAlign = 0;
    // Each fault wrapped within the text area (it names its sizes at its
    // end); more than fit: as many as do, and how many more there are.
    std::vector<std::vector<std::string>> wrapped;
    for (const std::string& f : faults) wrapped.push_back(WrapTextToWidth(f, TextRoomFrom(0)));
    std::size_t shown = 0;
    int used = 0;
    for (; shown < wrapped.size(); ++shown) {
        const int need = static_cast<int>(wrapped[shown].size());
        const bool last = shown + 1 == wrapped.size();
        // A line kept for the count of those left, unless this is the last.
        if (used + need + (last ? 0 : 1) > room) break;
        used += need;
    }
    Single line = firstLine;
    for (std::size_t k = 0; k < shown; ++k)
        for (const std::string& l : wrapped[k]) PrintText(0, line++, l);
    if (shown < faults.size())
        PrintText(0, line,
                  "Layout fails in " + std::to_string(faults.size() - shown) + " more places: see the strut check page");
}

std::vector<int> ReportFramesWithLayoutFaults() {
    std::vector<int> frames;
    const ProjectHeaderRecord& h = ProjectHeader;
    if (!IsSet(h.PrintSelCofferdamGroup) || WallAnalysisProblem(AnalysisFailed, AnalysedStageCount)) return frames;
    const Integer count = std::min<Integer>(h.PropCount, kMaxProps);
    for (Integer f = 1; f <= count; ++f) {
        // The frame's own pages, or frame 1 drawn under the plan on the wall layout.
        const bool printed = IsSet(Props[std::size_t(f)].PrintFrame) || (f == 1 && IsSet(h.PrintSelCofferdamPlan));
        const FrameDesignResult* design = CurrentFrameDesign(f);
        if (printed && design && !design->LayoutFaults.empty()) frames.push_back(f);
    }
    return frames;
}

std::string FrameWalingText() {
    const PropRecord& p = Frame();
    std::string text;
    if (p.WalingType == 1) text = "Twin " + UBName(p.WalingUBNumber);
    else if (p.WalingType == 2) text = UBName(p.WalingUBNumber);
    else if (p.WalingType == 3) text = FrameUCName(p.WalingUCNumber);
    return text + GradeText(p.WalingGrade);
}

std::string FrameStrutText() {
    const PropRecord& p = Frame();
    std::string text;
    if (p.StrutType == 1) text = TubeName(p.StrutTubeNumber);
    else if (p.StrutType == 2) text = UBName(p.StrutUBNumber);
    else if (p.StrutType == 3 || p.StrutType == 4) text = FrameUCName(p.StrutUCNumber);
    return text + GradeText(p.StrutGrade);
}

void PrintCofferdamInput() {
    NewPage();
    PrintPageHeader();
    BoldLeft(0, 12, "Wall plan geometry");

    PrintLeft(0, 14, "Cofferdam internal dimensions ");
    PrintLeft(30, 14, "- Length");
    PrintRight(47, 14, FormatNumber(CofferdamFinalLength, "####.00 m"));
    PrintLeft(30, 15, "- Width");
    PrintRight(47, 15, FormatNumber(CofferdamFinalWidth, "####.00 m"));
    PrintLeft(0, 17, "Frame overall dimensions");
    PrintLeft(30, 17, "- Length");
    PrintRight(47, 17, FormatNumber(FrameOverallLength, "####.00 m"));
    PrintLeft(30, 18, "- Width");
    PrintRight(47, 18, FormatNumber(FrameOverallWidth, "####.00 m"));

    ReportLine = 21;
    if (LinesPerPage - ReportLine < 10) {
        NewPage();
        PrintPageHeader();
    }
    const Single L = ReportLine;
    BoldLeft(0, L, "Frame Analysis Parameters");

    const CofferdamInputRecord& c = CofferdamInput;
    PrintLeft(0, L + 2, "Waling pins at corners of frame ?");
    PrintLeft(41, L + 2, IsSet(c.CornerPins) ? "Yes" : "No");
    PrintLeft(0, L + 3, "Waling pins at ends of props ?");
    PrintLeft(41, L + 3, IsSet(c.PropPins) ? "Yes" : "No");
    static const char* const kLengths[] = {"Maximum dimension of cofferdam", "Maximum distance between props",
                                           "Distance between waling support brackets",
                                           "Fully restrained (Zero effective length)"};
    PrintLeft(0, L + 5, "Effective length for walings");
    if (c.WalingLengthOption >= 0 && c.WalingLengthOption <= 3) PrintLeft(41, L + 5, kLengths[c.WalingLengthOption]);
    PrintLeft(0, L + 6, "Waling support bracket spacing");
    PrintRight(45, L + 6, FormatNumber(c.BracketSpacing, "####.0"));
    PrintLeft(46, L + 6, "m");
    PrintLeft(0, L + 8, "Accidental lateral load to struts");
    PrintRight(45, L + 8, FormatNumber(c.StrutAccidentalLoad, "####.0"));
    PrintLeft(46, L + 8, "kN");
    PrintLeft(0, L + 9, "Waling vertical load (access etc.)");
    PrintRight(45, L + 9, FormatNumber(c.WalingAccessLoad, "####.0"));
    PrintLeft(46, L + 9, "kN/m");
    ReportLine = L + 9;
    TextAlign = 1;
}

void PrintFrameChecks() {
    PrintCheckPage(true);
    PrintCheckPage(false);
}

void PrintFrameGraphs() {
    void (*const diagrams[])() = {PrintFrameMomentDiagram, PrintFrameShearDiagram, PrintFrameAxialDiagram};
    for (auto diagram : diagrams) {
        NewPage();
        PrintPageHeader();
        if (Bold()) BoldOn();
        TextAlign = 0;
        PrintText(0, 12, "Frame ref.");
        PrintText(0, 13, "Frame level");
        PrintText(0, 14, "Design load");
        PrintText(17, 12, GeneralNumber(static_cast<Single>(ReportFrame)));
        PrintText(17, 13, FormatNumber(Frame().Level, "####.00 m"));
        PrintText(17, 14, FormatNumber(Solved().DesignLoad, "####.0 kN/m"));
        if (Bold()) BoldOff();
        PrintFrameOutline();
        diagram();
    }
}

void PrintFrameOutline() {
    SetPen(0);
    const Single S = ReportFrameScale;
    const Single Wp = Sized().FrameCentreWidth * S, Lp = Sized().FrameCentreLength * S;
    const Single left = DrawingCentreX - Wp / 2, right = DrawingCentreX + Wp / 2;
    const Single top = DrawingCentreY - Lp / 2, bottom = DrawingCentreY + Lp / 2;

    MoveTo(left, bottom);
    DrawLineBy(Wp, 0);
    MoveTo(left, top);
    DrawLineBy(Wp, 0);
    MoveTo(left, top);
    DrawLineBy(0, Lp);
    MoveTo(right, top);
    DrawLineBy(0, Lp);

    if (IsSet(Frame().Brace)) {
        const Single b = static_cast<Single>(Frame().BraceOffset * S);
        MoveTo(left, bottom - b);
        DrawLineBy(b, b);
        MoveTo(left, top + b);
        DrawLineBy(b, -b);
        MoveTo(right, top + b);
        DrawLineBy(-b, -b);
        MoveTo(right, bottom - b);
        DrawLineBy(-b, b);
    }

    for (int i = 1; i <= LengthStruts(); ++i)
        for (int j = 1; j <= WidthStruts() + 1; ++j) {
            const FrameMemberRecord& r = Solved().Members[std::size_t(LengthStrutMember(i, j))];
            const PagePoint a = JointOnPage(r.js), b = JointOnPage(r.je);
            const double lower = std::max(a.y, b.y), upper = std::min(a.y, b.y);
            MoveTo(static_cast<Single>(a.x), static_cast<Single>(lower));
            DrawLineBy(0, static_cast<Single>(upper - lower));
        }
    for (int i = 1; i <= WidthStruts(); ++i)
        for (int j = 1; j <= LengthStruts() + 1; ++j) {
            const FrameMemberRecord& r = Solved().Members[std::size_t(WidthStrutMember(i, j))];
            const PagePoint a = JointOnPage(r.js), b = JointOnPage(r.je);
            const double l = std::min(a.x, b.x), rgt = std::max(a.x, b.x);
            MoveTo(static_cast<Single>(l), static_cast<Single>(a.y));
            DrawLineBy(static_cast<Single>(rgt - l), 0);
        }
}

void PrintFrameMomentDiagram() { PrintDiagram(Diagram::Moments); }
void PrintFrameShearDiagram() { PrintDiagram(Diagram::Shears); }
void PrintFrameAxialDiagram() { PrintDiagram(Diagram::Axial); }

double FrameMomentDiagramMax() { return DiagramMax(Diagram::Moments); }
double FrameShearDiagramMax() { return DiagramMax(Diagram::Shears); }
double FrameAxialDiagramMax() { return DiagramMax(Diagram::Axial); }

namespace {

bool Selected(Flag f) { return IsSet(f); }

bool Aborted() { return IsSet(AbortPrinting); }

// A drawing page of the section: its title and scale lines, then the drawing.
void BeginDrawingPage(const std::string& title) {
    BeginReportPage(title, "Scale 1 to " + GeneralNumber(DrawingScale));
}

void DrawFramePlanOf(Integer frame) {
    if (Drawings().DrawFramePlan) Drawings().DrawFramePlan(frame);
}

// Brings up to date what the cofferdam group prints: the plan, and the
// design of every frame a page or drawing of the group shows: the frames
// printed, every frame for the cross section, frame 1 for the plan. Each is
// designed once, in frame order.
void PrepareCofferdamGroup() {
    const ProjectHeaderRecord& h = ProjectHeader;
    if (WallAnalysisProblem(AnalysisFailed, AnalysedStageCount)) return;
    FitCofferdamPlan();
    const Integer frames = std::min<Integer>(h.PropCount, kMaxProps);
    for (Integer f = 1; f <= frames; ++f) {
        const bool printed = IsSet(Props[static_cast<std::size_t>(f)].PrintFrame);
        const bool drawn = Selected(h.PrintSelCofferdamSection) || (f == 1 && Selected(h.PrintSelCofferdamPlan));
        if (printed || drawn) DesignFrame(f);
    }
}

// The cofferdam group of the report: the input page; for each frame to print
// its pages; then the cross section, the plan on the wall layout and the
// frame layout drawings. It prints the frames' designs as they stand: a
// frame without a successful design from the project as it is now prints
// why instead of its pages.
void PrintCofferdamGroup() {
    const ProjectHeaderRecord& h = ProjectHeader;
    // The frames' loads are the wall analysis' prop forces: without an
    // analysis that stands there is nothing to design or draw.
    if (const char* problem = WallAnalysisProblem(AnalysisFailed, AnalysedStageCount)) {
        PrintNotDesignedPage("Cofferdam frame design", NotDesignedText(problem));
        return;
    }
    if (Selected(h.PrintSelCofferdamInput)) {
        PrintCofferdamInput();
        if (Aborted()) return;
    }

    const Integer frames = std::min<Integer>(h.PropCount, kMaxProps);
    // Frame pages asked for a wall without props: the page says they do not
    // apply, as the tied wall's does.
    if (frames <= 0 && (Selected(h.PrintSelFrameGraphs) || Selected(h.PrintSelFrameChecks) ||
                        Selected(h.PrintSelFrameLayouts))) {
        PrintNotDesignedPage("Cofferdam frame design", NotDesignedText(kNoPropReason), false);
        if (Aborted()) return;
    }
    for (Integer f = 1; f <= frames; ++f) {
        if (!IsSet(Props[static_cast<std::size_t>(f)].PrintFrame)) continue;
        ReportFrame = f;
        if (!CurrentFrameDesign(f)) {
            const std::string why = FrameDesignProblem(f);
            platform::MsgBox(why);
            PrintNotDesignedPage("Frame " + GeneralNumber(static_cast<Single>(f)), why);
            if (Aborted()) return;
            continue;
        }
        // The frame page leaves the drawing window and ReportFrameScale in
        // which the force diagram pages draw the frame again.
        PrintFramePage();
        if (Aborted()) return;
        if (Selected(h.PrintSelFrameGraphs)) {
            PrintFrameGraphs();
            if (Aborted()) return;
        }
        if (Selected(h.PrintSelFrameChecks)) {
            PrintFrameChecks();
            if (Aborted()) return;
        }
    }

    if (Selected(h.PrintSelCofferdamSection)) {
        ChooseDrawingScale(WallGeometry.PileLength * 1000, 2000);
        BeginDrawingPage("Typical cross section through wall");
        if (Drawings().DrawCofferdamSection) Drawings().DrawCofferdamSection();
    }
    if (Aborted()) return;

    // The frame layout pages take the plan's scale, plan page or not.
    ChooseDrawingScale(CofferdamFinalLength * 1000 + 1500, CofferdamFinalWidth * 1000 + 1500);
    if (Selected(h.PrintSelCofferdamPlan)) {
        BeginDrawingPage("Plan on wall layout");
        if (Drawings().DrawCofferdamPlan) Drawings().DrawCofferdamPlan();
    }
    if (Aborted()) return;

    if (Selected(h.PrintSelFrameLayouts)) {
        for (Integer f = 1; f <= frames; ++f) {
            if (!IsSet(Props[static_cast<std::size_t>(f)].PrintFrame)) continue;
            ReportFrame = f;
            const std::string title = "Typical plan on frame " + GeneralNumber(static_cast<Single>(f)) +
                                      " at level " + FormatNumber(Props[static_cast<std::size_t>(f)].Level, "###0.00m");
            BeginDrawingPage(title);
            if (CurrentFrameDesign(f)) {
                DrawFramePlanOf(f);
            } else {
                // A frame without a design has no plan to draw: its page
                // says why, in the words of the page its frame pages
                // printed (which also showed the message), and is not left
                // blank under its title.
                PrintMessageLines(0, 14, FrameDesignProblem(f), [&] {
                    BeginReportPage(title + " continued");
                    return Single(14);
                });
            }
            if (Aborted()) return;
        }
    }
}

int CofferdamPageEstimate() {
    const ProjectHeaderRecord& h = ProjectHeader;
    int pages = 0;
    if (Selected(h.PrintSelCofferdamInput)) pages += 1;
    // Frame pages of a wall without props: the one page saying they do not apply.
    if (h.PropCount <= 0 &&
        (Selected(h.PrintSelFrameGraphs) || Selected(h.PrintSelFrameChecks) || Selected(h.PrintSelFrameLayouts)))
        pages += 1;
    for (int f = 1; f <= h.PropCount && f <= kMaxProps; ++f) {
        if (!IsSet(Props[static_cast<std::size_t>(f)].PrintFrame)) continue;
        pages += 1;
        if (Selected(h.PrintSelFrameGraphs)) pages += 3;
        if (Selected(h.PrintSelFrameChecks)) pages += 2;
        if (Selected(h.PrintSelFrameLayouts)) pages += 1;
    }
    if (Selected(h.PrintSelCofferdamSection)) pages += 1;
    if (Selected(h.PrintSelCofferdamPlan)) pages += 1;
    return pages;
}

[[maybe_unused]] const bool kCofferdamSectionRegistered = RegisterReportSection(
    {kCofferdamSectionOrder, "Cofferdam", [] { return Selected(ProjectHeader.PrintSelCofferdamGroup); },
     CofferdamPageEstimate, PrintCofferdamGroup, PrepareCofferdamGroup});

}  // namespace
