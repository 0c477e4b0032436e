#include "slipcircle/slippages.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/pi.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/labelroom.h"
#include "platform/platform.h"
#include "report/devicecanvas.h"
#include "report/labelkey.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/reportsections.h"
#include "slipcircle/slipcircle.h"

namespace {

constexpr const char* kSlipNotSearchedReason = "the slip circle search is not up to date";

bool Bold() { return LableBoldFlag == -1; }

void Title(Single line, const std::string& text) {
    TextAlign = 0;
    if (Bold()) BoldOn();
    PrintText(0, line, text);
    if (Bold()) BoldOff();
}

void Right(Single column, Single line, const std::string& text) {
    TextAlign = 1;
    PrintText(column, line, text);
    TextAlign = 0;
}

// The slip stage printed and drawn: the stage the search named (the input
// may leave it to the program), kept within the table.
const StageRecord& SlipStage() {
    const int s = SlipSearch.input.Stage;
    return Stages[static_cast<std::size_t>(s >= 0 && s <= kMaxStages ? s : 0)];
}

Single PrintableWidth() {
    OutputTarget* p = OutputTargetFor(DevicePrinter);
    if (!p) throw OutputDeviceError("no printer available");
    return static_cast<Single>(p->PageWidth());
}

// A new page of a flowing table when the next line would pass the page.
bool NextTableLine() {
    ReportLine += 1;
    return ReportLine >= LinesPerPage - 1;
}

// The line after the grid page's own lines, where the stage data follows.
Single g_gridPageEnd = 33;

// The search's warnings (the method it changed, a water profile it does
// not use, a minimum it did not locate), each wrapped within the page from
// `line` on, under a bold heading; a page titled `continued` when they pass
// the end of this one. Returns the line after the last; nothing printed
// (and `line` returned) when there are none.
Single PrintSlipWarnings(Single line, const std::string& continued) {
    if (SlipSearch.warnings.empty()) return line;
    auto newPage = [continued] {
        BeginReportPage(continued);
        return Single(14);
    };
    if (line + 2 > LinesPerPage) line = newPage();
    Title(line, "Slip circle warnings");
    line += 1;
    for (const std::string& w : SlipSearch.warnings) line = PrintMessageLines(0, line, w, newPage);
    return line;
}

// The report run of the slip pages is not a success when the search was
// stopped by its limit: the pages print the circles with the warning, and
// the run says why it counts as incomplete.
void CountSlipSearchIncomplete() {
    if (SlipSearch.limitReached) ReportRun.SectionsNotDesigned.push_back({"Slip circle analysis", kSlipLimitNotLocated});
}

}  // namespace

void PrintSlipGridAndOptions() {
    // The grid and stage as the search placed and named them.
    const SlipInputRecord& in = SlipSearch.input;
    BeginReportPage("Slip circles grid of centre points");
    SlipGridPage = PageCount;
    PrintLeft(0, 14, "X Values (relative to the wall)");
    PrintLeft(42, 14, "Y Values (to same datum as wall levels)");
    const char* rows[] = {"Minimum", "Maximum", "Increment"};
    const Single xs[] = {in.GridXMin, in.GridXMax, in.GridXStep};
    const Single ys[] = {in.GridYMin, in.GridYMax, in.GridYStep};
    for (int k = 0; k < 3; ++k) {
        const Single line = static_cast<Single>(15 + k);
        PrintLeft(0, line, rows[k]);
        Right(21, line, FormatNumber(xs[k], "#####0.0"));
        PrintLeft(21, line, "m");
        PrintLeft(42, line, rows[k]);
        Right(63, line, FormatNumber(ys[k], "#####0.0"));
        PrintLeft(63, line, "m");
    }
    PrintLeft(0, 19, !IsSet(in.AutoExtendGrid) ? "Automatic grid extention has been turned off"
                     : SlipSearch.limitReached
                         ? "The grid was extended towards the minimum factor of safety up to the limit of 200 circles"
                         : "The grid will be extended to locate the minimum factor of safety");
    PrintLeft(0, 20, "The minimum number of slices in a slip is " + FormatNumber(in.MinSlices, "######0"));
    PrintLeft(0, 21, "All circles pass under the toe of the wall");
    Title(23, "Slip circle calculation options");
    if (in.Method == 0) PrintLeft(0, 25, "Method of analysis is the Swedish method of slices (Fellenius)");
    if (in.Method == 1) PrintLeft(0, 25, "Method of analysis is Bishops simplified method");
    PrintLeft(0, 26, IsSet(in.ApplyTensionCrack) ? "The tension crack depth from the wall analysis will be applied"
                                              : "Tension crack depth = 0m");
    PrintLeft(0, 27, IsSet(in.ApplyPropLoads) ? "Prop loads from the wall analysis will be applied as stabilising forces"
                                           : "Prop loads from wall analysis are not applied");
    Title(29, "Wall construction stage (from wall input data)");
    PrintLeft(0, 31, "The wall construction stage selected for analysis is number " + GeneralNumber(Single(in.Stage)));
    g_gridPageEnd = 33;
    if (!SlipSearch.warnings.empty()) {
        // The stage data follows the warnings, on the page they end on.
        g_gridPageEnd = PrintSlipWarnings(33, "Slip circle warnings continued") + 1;
        SlipGridPage = PageCount;
    }
}

void PrintSlipStageData() {
    // The section is laid out to follow the grid page from line 33; printed
    // without that page it begins a page of its own, which names the stage.
    Single base = g_gridPageEnd;
    const StageRecord& s = SlipStage();
    // A finite slope or a berm the circles are traced over takes two lines
    // more each: the ground is named as it stands, not as level ground.
    const SlipGroundStep finite = SlipFiniteSlope(s), berm = SlipBerm(s);
    const Single extra = (finite.stands ? 2.0f : 0.0f) + (berm.stands ? 2.0f : 0.0f);
    // Below warnings, the stage data needs its 12 lines down to a first
    // soil row on the page.
    const bool pushedDown = base > 33 && base + 12 + extra >= LinesPerPage - 1;
    if (SlipGridPage == 0 || SlipGridPage != PageCount || pushedDown) {
        BeginReportPage("Wall construction stage (from wall input data)");
        PrintLeft(0, 14, "The wall construction stage selected for analysis is number " +
                             GeneralNumber(Single(SlipSearch.input.Stage)));
        base = 16;
    }
    SlipGridPage = 0;
    const char* labelsA[] = {"Active ground level", berm.stands ? "Berm top level" : "Passive ground level",
                             "Pile toe level"};
    const Single valuesA[] = {s.ActiveSurfaceLevel, s.PassiveSurfaceLevel, s.ToeLevel};
    for (int k = 0; k < 3; ++k) {
        const Single line = base + static_cast<Single>(k);
        PrintLeft(0, line, labelsA[k]);
        Right(27, line, FormatNumber(valuesA[k], "######0.00"));
        PrintLeft(27, line, "m");
    }
    const char* labelsB[] = {finite.stands ? "Active finite slope" : "Active ground slope",
                             berm.stands ? "Berm side slope" : "Passive ground slope", "Active water level",
                             "Passive water level"};
    const std::string valuesB[] = {FormatNumber(finite.stands ? s.FiniteSlopeAngle : s.ActiveSurfaceSlope, "######0"),
                                   FormatNumber(berm.stands ? s.BermAngle : s.PassiveSurfaceSlope, "######0"),
                                   FormatNumber(s.ActiveWaterLevel, "######0.00"), FormatNumber(s.PassiveWaterLevel, "######0.00")};
    const char* unitsB[] = {"Degrees", "Degrees", "m", "m"};
    for (int k = 0; k < 4; ++k) {
        const Single line = base + static_cast<Single>(k);
        PrintLeft(42, line, labelsB[k]);
        Right(69, line, valuesB[k]);
        PrintLeft(69, line, unitsB[k]);
    }
    Single next = base + 4;
    auto metres = [](Single column, Single line, const char* label, Single value) {
        PrintLeft(column, line, label);
        Right(column + 27, line, FormatNumber(value, "######0.00"));
        PrintLeft(column + 27, line, "m");
    };
    if (finite.stands) {
        metres(0, next, "Slope toe from wall", finite.offset);
        metres(42, next, "Finite slope height", finite.height);
        metres(0, next + 1, "Slope crest level", s.ActiveSurfaceLevel + finite.height);
        next += 2;
    }
    if (berm.stands) {
        metres(0, next, "Berm top width", berm.offset);
        metres(42, next, "Berm height", berm.height);
        metres(0, next + 1, "Ground beyond berm", s.PassiveSurfaceLevel - berm.height);
        next += 2;
    }
    base += extra;

    struct Heading {
        Single column;
        bool left;
        const char* l1;
        const char* l2;
        const char* l3;
    };
    static const Heading headings[] = {
        {7, false, "Top", "Level", "m"},        {9, true, "", "Description", ""},
        {33, false, "Bulk", "Dens", "kN/m3"},   {39, false, "Sat'", "Dens", "kN/m3"},
        {40, true, "Active side", "", ""},      {45, false, "", "Cu,C'", "kN/m2"},
        {51, false, "", "C inc.", "kN/m3"},     {57, false, "", "Phi", "Deg"},
        {58, true, "Passive side", "", ""},     {63, false, "", "Cu,C'", "kN/m2"},
        {69, false, "", "C inc.", "kN/m3"},     {75, false, "", "Phi", "Deg"},
    };
    // The soil table's three heading lines from `first`.
    void (*soilHeadings)(Single) = [](Single first) {
        for (const Heading& h : headings) {
            const char* texts[] = {h.l1, h.l2, h.l3};
            for (int k = 0; k < 3; ++k) {
                if (!*texts[k]) continue;
                if (h.left)
                    PrintLeft(h.column, first + static_cast<Single>(k), texts[k]);
                else
                    Right(h.column, first + static_cast<Single>(k), texts[k]);
            }
        }
    };
    // The next row of a table: on a page of its own, under the title and
    // the headings again, when it would pass the end of this one.
    auto nextRow = [](const std::string& continued, void (*headed)(Single), Single firstRow) {
        if (!NextTableLine()) return;
        BeginReportPage(continued);
        headed(14);
        ReportLine = firstRow;
    };
    Title(base + 5, "Soils data");
    soilHeadings(base + 7);
    ReportLine = base + 10;
    auto soilRow = [](Single line, const SoilRecord& soil, bool fill) {
        const char* whole = fill ? "#####0;-#####0; " : "#####0;-#####0;0";
        if (!fill) Right(7, line, FormatNumber(soil.TopLevel, "####.00"));
        PrintLeft(9, line, fill ? std::string("Fill properties") : soil.Description.trimmed());
        Right(33, line, FormatNumber(soil.BulkDensity, "###0.00"));
        Right(39, line, FormatNumber(soil.SaturatedDensity, "###0.00"));
        Right(45, line, FormatNumber(soil.ActiveCohesion, whole));
        Right(51, line, FormatNumber(soil.ActiveCohesionIncrease, "#####0.0;-#####0.0;0.0"));
        Right(57, line, FormatNumber(soil.ActivePhi, whole));
        Right(63, line, FormatNumber(soil.PassiveCohesion, whole));
        Right(69, line, FormatNumber(soil.PassiveCohesionIncrease, "#####0.0;-#####0.0;0.0"));
        Right(75, line, FormatNumber(soil.PassivePhi, whole));
    };
    const int soils = std::clamp<int>(ProjectHeader.SoilCount, 0, kMaxSoils);
    for (int j = 1; j <= soils; ++j) {
        nextRow("Soils data continued", soilHeadings, 18);
        soilRow(ReportLine, Soils[static_cast<std::size_t>(j)], false);
    }
    bool fill = false;
    for (int i = 1; i <= ProjectHeader.StageCount && i <= kMaxStages; ++i)
        if (Stages[static_cast<std::size_t>(i)].Type == 9 || Stages[static_cast<std::size_t>(i)].Type == 10) fill = true;
    if (fill) {
        nextRow("Soils data continued", soilHeadings, 18);
        soilRow(ReportLine, Soils[kFillSoil], true);
    }

    void (*loadHeadings)(Single) = [](Single line) {
        PrintLeft(0, line, "Type");
        Right(30, line, "Magnitude");
        Right(40, line, "Offset");
        Right(50, line, "Width");
        Right(60, line, "Length");
    };
    // The title, its headings and a first row need five lines: a page of
    // their own when this one has not got them.
    ReportLine += 2;
    if (ReportLine + 4 >= LinesPerPage - 1) {
        BeginReportPage("Loading data");
        ReportLine = 12;
    } else {
        Title(ReportLine, "Loading data");
    }
    ReportLine += 2;
    loadHeadings(ReportLine);
    ReportLine += 1;
    const char* types[] = {"", "Surcharge", "Line load", "Point load", "Strip load", "Patch load"};
    for (int i = 1; i <= LoadCount && i <= kMaxLoads; ++i) {
        const LoadRecord& ld = Loads[i];
        if (ld.Stage > SlipSearch.input.Stage) continue;
        nextRow("Loading data continued", loadHeadings, 16);
        PrintLeft(0, ReportLine, ld.LoadType >= 1 && ld.LoadType <= 5 ? types[ld.LoadType] : "");
        Right(30, ReportLine, FormatNumber(ld.Load, "#####0.0"));
        Right(40, ReportLine, FormatNumber(ld.Offset, "#####0.00"));
        if (ld.LoadType > 3) Right(50, ReportLine, FormatNumber(ld.Width, "#####0.00"));
        if (ld.LoadType == 5) Right(60, ReportLine, FormatNumber(ld.Length, "#####0.00"));
    }
}

void PrintSlipCrossSection() {
    BeginReportPage("Cross section showing critical slip");
    if (CriticalSlip <= 0 || CriticalSlip > SlipCount) {
        // No valid circle: nothing to draw through, and the page says so.
        PrintLeft(0, 14, kNoValidSlipCircle);
        return;
    }
    const SlipRecord& c = Slips[static_cast<std::size_t>(CriticalSlip)];
    const StageRecord& s = SlipStage();
    const double xC = (PrintableWidth() - LeftMargin - RightMargin) / 2;
    const double xL = xC - 80, xR = xC + 80, yT = 80, yB = 240;
    const double xMin = std::min<double>(SlipGridLeft, c.ActiveEndX), xMax = std::max<double>(SlipGridRight, c.PassiveEndX);
    const double yLow = std::min<double>(s.ToeLevel, c.CentreY - c.Radius);
    const double yHigh = std::max<double>(WallGeometry.PileTopLevel, SlipGridTop);
    if (!(xMax > xMin) || !(yHigh - yLow > 0)) {
        platform::MsgBox("Error in data unable to draw circles");
        return;
    }
    const double xW = xL + (xR - xL) * (0 - xMin) / (xMax - xMin);
    const double sx = (xR - xL) / (xMax - xMin), sy = (yB - yT) / (yHigh - yLow);
    const double S = sy < sx ? sy : sx;
    auto X = [&](double x) { return static_cast<Single>(xW + x * S); };
    auto Y = [&](double level) { return static_cast<Single>(yT + (SlipGridTop - level) * S); };
    auto held = [](Single y) { return std::clamp<Single>(y, -30000, 30000); };
    const Single yTop = Y(WallGeometry.PileTopLevel), yToe = Y(s.ToeLevel);
    const Single yA = held(Y(std::max(s.ActiveGroundLevel, s.ActiveFillLevel)));
    const Single yP = held(Y(std::max(s.PassiveGroundLevel, s.PassiveFillLevel)));
    const Single yAW = held(Y(s.ActiveWaterLevel)), yPW = held(Y(s.PassiveWaterLevel));
    const Single w = static_cast<Single>(xW);

    // Every line, arc and symbol is drawn first and kept in `room`; the
    // labels follow, each at the first of its places that nothing crosses
    // and no text or symbol takes. A stratum whose level or name has no such
    // place (many thin strata) is tagged in the margin instead, and the key
    // under the drawing gives its level and name; so is a prop whose level
    // has no room.
    LabelRoom room(0.3);
    auto line = [&room](Single x1, Single y1, Single x2, Single y2) {
        DrawLine(x1, y1, x2, y2);
        room.Line(x1, y1, x2, y2);
    };
    SetPen(2);
    line(w, yTop, w, yToe);
    SetPen(0);
    TextAlign = 0;
    const Single l = static_cast<Single>(xL), r = static_cast<Single>(xR);
    const double degree = kPiAsSingle / 180;
    SetPen(1);
    // A steep ground is cut where it would leave the drawing's area: a
    // blank line under the page's title, and the page's last line.
    const LabelBox area{xL, 14 * LineHeight, xR, std::max<double>(yB, (LinesPerPage - 1) * LineHeight)};
    auto ground = [&](Single x1, Single y1, Single x2, Single y2) {
        if (const auto c = ClipSegment({x1, y1, x2, y2}, area))
            line(static_cast<Single>(c->x1), static_cast<Single>(c->y1), static_cast<Single>(c->x2), static_cast<Single>(c->y2));
    };
    // A finite slope behind the wall and a berm in front of it are drawn as
    // the circles are traced over them, out to the drawing's edges.
    auto stepped = [&](const SlipGroundStep& g, int side, double edge, Single (*level)(const StageRecord&, Single)) {
        const double far = side * (edge - xW) / S;  // distance to the edge, m
        double from = 0;
        for (const double u : {static_cast<double>(g.offset), static_cast<double>(g.offset) + g.run, far}) {
            const double to = std::min(u, far);
            if (to > from) {
                const Single x1 = static_cast<Single>(side * from), x2 = static_cast<Single>(side * to);
                ground(X(x1), held(Y(level(s, x1))), X(x2), held(Y(level(s, x2))));
                from = to;
            }
        }
    };
    const SlipGroundStep finite = SlipFiniteSlope(s), berm = SlipBerm(s);
    if (finite.stands)
        stepped(finite, -1, xL, SlipActiveGround);
    else
        ground(w, yA, l, static_cast<Single>(yA - (xW - xL) * std::tan(s.ActiveSurfaceSlope * degree)));
    if (berm.stands)
        stepped(berm, 1, xR, SlipPassiveGround);
    else
        ground(w, yP, r, static_cast<Single>(yP + (xR - xW) * std::tan(s.PassiveSurfaceSlope * degree)));
    SetPen(0);
    line(w, yAW, l, yAW);
    DeviceSymbolPen water;
    DrawWaterMarker(water, w - 12.0, yAW, -1, kPageWaterMarker);
    room.Take(w - 12 - 7, yAW, w - 12 + 7, yAW + 3);
    line(w, yPW, r, yPW);
    DrawWaterMarker(water, w + 12.0, yPW, 1, kPageWaterMarker);
    room.Take(w + 12 - 7, yPW, w + 12 + 7, yPW + 3);
    const int stage = SlipSearch.input.Stage;
    struct PropMarker {
        Single y, level;  // on the page, and the prop's level
        int index;
    };
    std::vector<PropMarker> propMarkers;
    for (int i = 1; i <= ProjectHeader.PropCount && i <= kMaxProps; ++i) {
        const PropRecord& p = Props[static_cast<std::size_t>(i)];
        if (!(p.InstallStage <= stage && stage < p.RemoveStage)) continue;
        const Single yp = Y(p.Level);
        DeviceSymbolPen pen;
        DrawPropSymbol(pen, w, yp, kPagePropSymbol);
        room.Take(w, yp - kPagePropSymbol.headHalf, w + kPagePropSymbol.length, yp + kPagePropSymbol.headHalf);
        propMarkers.push_back({yp, static_cast<Single>(p.Level), i});
    }
    const std::string fill = FactoredSoils[kFillSoil].Description.trimmed();
    const bool activeFill = s.ActiveFillLevel > s.ActiveGroundLevel, passiveFill = s.PassiveFillLevel > s.PassiveGroundLevel;
    if (activeFill) line(w, Y(s.ActiveFillLevel), l, Y(s.ActiveFillLevel));
    if (passiveFill) line(w, Y(s.PassiveFillLevel), r, Y(s.PassiveFillLevel));
    struct Stratum {
        Single top, level;  // page y of its top, its top level
        std::string name;   // without the padding of the stored name
        int index;          // in the soils table
    };
    std::vector<Stratum> strata;  // drawn on the retained side, top down
    std::vector<Single> tops;     // page y of every boundary drawn
    for (int j = 1; j <= ProjectHeader.SoilCount && j <= kMaxSoils; ++j) {
        const SoilRecord& soil = FactoredSoils[static_cast<std::size_t>(j)];
        const Single t = soil.TopLevel;
        if (t > WallGeometry.PileTopLevel || t < LowestToeLevel) continue;
        const Single ys = Y(t);
        if (t <= s.ActiveGroundLevel) {
            line(w, ys, l, ys);
            strata.push_back({ys, t, soil.Description.trimmed(), j});
        }
        if (t < s.PassiveGroundLevel) {
            // A stratum whose top the berm's side cuts ends there.
            Single end = r;
            if (berm.stands && t > s.PassiveSurfaceLevel - berm.height)
                end = std::min(r, X(berm.offset + (s.PassiveSurfaceLevel - t) / berm.tanAngle));
            line(w, ys, end, ys);
        }
        tops.push_back(ys);
    }
    const SlipInputRecord& in = SlipSearch.input;  // the steps the search took
    const int nc = SlipGridCount(SlipGridRight - SlipGridLeft, in.GridXStep);
    const int nr = SlipGridCount(SlipGridTop - SlipGridBottom, in.GridYStep);
    auto cross = [&line](Single x, Single y) {
        line(x - 1.5f, y, x + 1.5f, y);
        line(x, y - 1.5f, x, y + 1.5f);
    };
    for (int j = 1; j <= nr; ++j)
        for (int k = 1; k <= nc; ++k) cross(X(SlipGridLeft + (k - 1) * in.GridXStep), Y(SlipGridBottom + (j - 1) * in.GridYStep));
    SetPen(2);
    cross(X(c.CentreX), Y(c.CentreY));
    DrawArc(X(c.CentreX), Y(c.CentreY), static_cast<Single>(c.Radius * S), static_cast<Single>(c.ActiveEndAngle * 180 / kPiAsSingle),
            static_cast<Single>(c.PassiveEndAngle * 180 / kPiAsSingle));
    // The device takes a negative angle by its size.
    room.Arc(X(c.CentreX), Y(c.CentreY), c.Radius * S, std::fabs(c.ActiveEndAngle), std::fabs(c.PassiveEndAngle));
    SetPen(0);
    std::stable_sort(strata.begin(), strata.end(), [](const Stratum& a, const Stratum& b) { return a.top < b.top; });

    // Level markers: the triangle's point on the level and the value near
    // it; a marker whose value has no room is not drawn (false). A value
    // stands nearer its own marker's triangle than any other's, and no
    // value already placed is nearer the new marker's triangle than its
    // own: a value that moved must not read as another marker's. The eye
    // takes a value for the triangle it is nearest, measured from the
    // triangle's outline, not from its point alone. `own` is the stratum
    // whose top the marker marks (kFillSoil the fill, 0 none), whose name
    // alone may share a line with the value.
    struct PlacedLevel {
        LabelBox label;
        LabelBox triangle;
        int own;
    };
    std::vector<PlacedLevel> levels;
    auto away = [](const LabelBox& b, const LabelBox& t) {
        const double dx = std::max({b.x1 - t.x2, 0.0, t.x1 - b.x2}), dy = std::max({b.y1 - t.y2, 0.0, t.y1 - b.y2});
        return std::hypot(dx, dy);
    };
    auto marker = [&room, &levels, &away, l](Single x, Single y, Single value, int own) {
        const std::string text = FormatNumber(value, "#####0.00");
        const LabelBox triangle{x - kPageLevelMarker.halfWidth, y - kPageLevelMarker.height, x + kPageLevelMarker.halfWidth, y};
        const double width = TextWidthOnPage(text), height = LineHeight;
        // The triangle stands on its own level's line: only texts and
        // symbols may not come near it.
        if (!room.ClearOfBoxes(triangle)) return false;
        // The value above the triangle, else beside it just over the line
        // (right, then left), else over it a little aside or higher; never
        // so far aside that it would read as another marker's.
        std::vector<LabelBox> at;
        at.push_back({x - 2, y - 10, x - 2 + width, y - 10 + height});
        const double besideX = x + kPageLevelMarker.halfWidth + 1;
        const double leftX = x - kPageLevelMarker.halfWidth - 1 - width;
        at.push_back({besideX, y - height - 0.5, besideX + width, y - 0.5});
        at.push_back({leftX, y - height - 0.5, leftX + width, y - 0.5});
        for (double aside : {3.0, -3.0})
            at.push_back({x - 2 + aside, y - 10, x - 2 + aside + width, y - 10 + height});
        for (double up : {height / 2, height})
            at.push_back({x - 2, y - 10 - up, x - 2 + width, y - 10 - up + height});
        // Then just under the line, beside the triangle's point.
        at.push_back({besideX - 1, y + 0.5, besideX - 1 + width, y + 0.5 + height});
        std::optional<LabelBox> label;
        for (const PlacedLevel& p : levels)
            if (away(p.label, triangle) <= away(p.label, p.triangle)) return false;
        for (const LabelBox& b : at)
            if (b.x1 >= l && room.Clear(b)) {  // the margin is the tags'
                // The triangle must not meet the value either.
                LabelRoom apart(0.3);
                apart.Take(triangle);
                const double mine = away(b, triangle);
                // Nor may it come nearer a marker already placed than that
                // marker's own value.
                const bool nearest = std::all_of(levels.begin(), levels.end(), [&](const PlacedLevel& p) {
                    return away(b, p.triangle) > mine && away(b, p.triangle) > away(p.label, p.triangle);
                });
                if (apart.Clear(b) && nearest) {
                    label = b;
                    break;
                }
            }
        if (!label) return false;
        room.Take(*label);
        room.Take(triangle);
        levels.push_back({*label, triangle, own});
        DeviceSymbolPen pen;
        DrawLevelMarker(pen, x, y, kPageLevelMarker);
        MoveTo(static_cast<Single>(label->x1), static_cast<Single>(label->y1));
        PrintTextAtPoint(text);
        return true;
    };
    std::vector<KeyedLabel> keyed;
    // A ground marker with no room: a tag at the end of its ground line.
    int groundOwn = activeFill ? kFillSoil : 0;
    for (const Stratum& st : strata)
        if (!activeFill && st.level == s.ActiveSurfaceLevel) groundOwn = st.index;
    const bool groundShown = marker(l + 10, yA, s.ActiveSurfaceLevel, groundOwn);
    if (!groundShown)
        keyed.push_back({yA - (xW - xL) * std::tan(s.ActiveSurfaceSlope * degree), "GL",
                         FormatNumber(s.ActiveSurfaceLevel, "#####0.00"), "Ground level"});
    if (!marker(r - 20, yP, s.PassiveSurfaceLevel, 0))
        keyed.push_back({yP + (xR - xW) * std::tan(s.PassiveSurfaceSlope * degree), "EL",
                         FormatNumber(s.PassiveSurfaceLevel, "#####0.00"), "Excavation level", false, true});
    for (const PropMarker& p : propMarkers) {
        if (marker(w + 15, p.y, p.level, 0)) continue;
        // The prop's tag just beyond its arrow, else a little higher or
        // lower; failing those, in the margin with the strata's.
        const std::string tag = PropTag(p.index);
        const double tw = TextWidthOnPage(tag), th = LineHeight;
        const double x = w + kPagePropSymbol.length + 1.5;
        std::vector<LabelBox> at;
        for (double dy : {0.0, -0.5, 0.5, -1.0, 1.0})
            at.push_back({x, p.y - th / 2 + dy * th, x + tw, p.y + th / 2 + dy * th});
        const auto b = room.Place(at);
        if (b) {
            MoveTo(static_cast<Single>(b->x1), static_cast<Single>(b->y1));
            PrintTextAtPoint(tag);
        }
        keyed.push_back({p.y, tag, FormatNumber(p.level, "#####0.00"), "Prop", b.has_value()});
    }
    // A stratum whose top is the ground's has its level shown already
    // when the ground's marker is.
    std::vector<bool> levelShown;
    for (const Stratum& st : strata) {
        bool shown = groundShown && st.level == s.ActiveSurfaceLevel;
        // Where the markers stand, else further along its own line, short
        // of the names' place, when the circle passes there.
        for (double x = l + 10; !shown && x <= (l + w) / 2 - 8; x += 6) shown = marker(static_cast<Single>(x), st.top, st.level, st.index);
        levelShown.push_back(shown);
    }

    // A name inside its stratum: under its top line, else in the middle of
    // the stratum, between the level markers and the wall.
    // Nor does it share a line with a level's value on its side of the wall
    // other than its own stratum's.
    auto name = [&room, &tops, &levels, l, w](Single top, Single bottomLimit, const std::string& text, int own) {
        Single bottom = bottomLimit;
        for (Single y : tops)
            if (y > top + 0.01f && y < bottom) bottom = y;
        std::string shown = text;
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        const double width = TextWidthOnPage(shown), height = LineHeight;
        const double x = std::max<double>(l + 1, std::min<double>((l + w) / 2.0, w - 1.5 - width));
        // Where it always stood first; then, when the circle or a line is
        // in the way there, elsewhere along the stratum between the edge and
        // the wall.
        std::vector<double> xs = {x};
        for (double along = l + 1; along + width <= w - 1.5 && xs.size() < 60; along += std::max(width / 2, 2.0))
            if (std::fabs(along - x) > 0.01) xs.push_back(along);
        std::vector<LabelBox> at;
        for (double ax : xs)
            for (double y : {top + 3.5, top + (bottom - top - height) / 2, top + 0.6})
                if (y > top && y + height < bottom && ax + width <= w - 1) {
                    const LabelBox b{ax, y, ax + width, y + height};
                    if (std::none_of(levels.begin(), levels.end(), [&](const PlacedLevel& p) {
                            return p.own != own && p.label.x1 < w && b.y1 < p.label.y2 && p.label.y1 < b.y2;
                        }))
                        at.push_back(b);
                }
        if (const auto b = room.Place(at)) {
            MoveTo(static_cast<Single>(b->x1), static_cast<Single>(b->y1));
            PrintTextAtPoint(text);
            return true;
        }
        return false;
    };
    // The section tells of the ground down to the lowest toe: the last
    // stratum's name stands above it, not down where the circle runs on.
    const Single deepest = std::max<Single>(yToe, held(Y(LowestToeLevel)));
    for (std::size_t k = 0; k < strata.size(); ++k)
        if (!name(strata[k].top, deepest, strata[k].name, strata[k].index) || !levelShown[k])
            keyed.push_back({strata[k].top, StratumTag(strata[k].index), FormatNumber(strata[k].level, "#####0.00"),
                             strata[k].name});
    if (activeFill && !name(Y(s.ActiveFillLevel), held(Y(s.ActiveGroundLevel)), fill, kFillSoil))
        keyed.push_back({Y(s.ActiveFillLevel), kFillTag, FormatNumber(s.ActiveFillLevel, "#####0.00"), fill});
    if (passiveFill) {
        // The passive fill's name stands beside the wall on its own side.
        const Single y = Y(s.PassiveFillLevel);
        const double width = TextWidthOnPage(FactoredSoils[kFillSoil].Description.trimmed()), height = LineHeight;
        if (const auto b = room.Place({{w + 5.0, y + 3.5, w + 5.0 + width, y + 3.5 + height}})) {
            MoveTo(static_cast<Single>(b->x1), static_cast<Single>(b->y1));
            PrintTextAtPoint(fill);
        } else {
            keyed.push_back({y, kFillTag, FormatNumber(s.PassiveFillLevel, "#####0.00"), fill, false, true});
        }
    }
    KeyPlace at;
    at.leftEdge = l;
    at.rightEdge = r;
    at.top = static_cast<Single>(yT - 20);
    at.bottom = static_cast<Single>(yB + 2);
    at.keyTop = static_cast<Single>(std::max<double>(yB, room.Lowest(yB)) + 4);
    at.keyRight = static_cast<Single>(2 * xC);
    PrintTagsAndKey(keyed, room, at);
    SetPen(0);
}

void PrintSlipResults() {
    ReportLine = 10000;
    for (Long i = 1; i <= SlipCount; ++i) {
        if (NextTableLine()) {
            BeginReportPage(i == 1 ? "Results for all circles" : "Results continued");
            const Single cols[] = {10, 18, 26, 34, 42};
            const char* l14[] = {"X", "Y", "Radius", "Weight", "FOS"};
            const char* l15[] = {"m", "m", "m", "kN/m", ""};
            for (int k = 0; k < 5; ++k) {
                Right(cols[k], 14, l14[k]);
                if (*l15[k]) Right(cols[k], 15, l15[k]);
            }
            ReportLine = 17;
        }
        const SlipRecord& s = Slips[static_cast<std::size_t>(i)];
        Right(10, ReportLine, FormatNumber(s.CentreX, "#####0.0;-#####0.0;0.0"));
        Right(18, ReportLine, FormatNumber(s.CentreY, "#####0.0;-#####0.0;0.0"));
        Right(26, ReportLine, FormatNumber(s.Radius, "#####0.0"));
        Right(34, ReportLine, FormatNumber(s.Weight, "######0"));
        // The search's mark of a circle without a factor, or anything above
        // it, is no result.
        Right(42, ReportLine, s.FOS >= kSlipNoFactor || !std::isfinite(s.FOS) ? std::string("N/A")
                                                                              : FormatNumber(s.FOS, "#####0.00"));
        if (i == CriticalSlip) PrintLeft(46, ReportLine, "(Critical Slip) ");
    }
    ReportLine = PrintSlipWarnings(ReportLine + 2, "Results continued");
}

void PrintSliceDetails() {
    if (CriticalSlip <= 0 || CriticalSlip > SlipCount) {
        // The slices left over from the last circle built describe no valid circle.
        BeginReportPage("Details of slices in critical slip");
        PrintLeft(0, 14, kNoValidSlipCircle);
        return;
    }
    double sumR = 0, sumD = 0;
    for (int i = 1; i <= SliceCount; ++i) {
        sumR += Slices[static_cast<std::size_t>(i)].RestoringForce;
        sumD += Slices[static_cast<std::size_t>(i)].DisturbingForce;
    }
    struct Column {
        Single at;
        const char *l14, *l15, *l16;
    };
    const Column cols[] = {{7, "", "X1", "m"},           {14, "", "X2", "m"},
                           {21, "", "Y1", "m"},          {28, "", "Y2", "m"},
                           {35, "Base", "Angle", "Deg"}, {42, "Base", "Length", "m"},
                           {49, "Slice", "Weight", "kN/m"}, {56, "Applied", "Loads", "kN/m"},
                           {63, "Water", "Top", "kN/m2"},  {70, "Water", "Base", "kN/m2"},
                           {77, "Restore", "Force", "kN/m"}, {84, "Disturb", "Force", "kN/m"}};
    const char* two = "#####0.00;-#####0.00;0.00";
    const char* one = "#####0.0;-#####0.0;0.0";
    ReportLine = 10000;
    bool first = true;
    for (int i = 1; i <= SliceCount; ++i) {
        if (NextTableLine()) {
            BeginReportPage(first ? "Details of slices in critical slip" : "Details of slices continued");
            first = false;
            for (const Column& c : cols) {
                if (*c.l14) Right(c.at, 14, c.l14);
                Right(c.at, 15, c.l15);
                Right(c.at, 16, c.l16);
            }
            ReportLine = 18;
        }
        const SliceRecord& s = Slices[static_cast<std::size_t>(i)];
        const std::string values[] = {FormatNumber(s.X1, two),           FormatNumber(s.X2, two),
                                      FormatNumber(s.Y1, two),           FormatNumber(s.Y2, two),
                                      FormatNumber(s.BaseAngle * 180 / kPiAsSingle, one), FormatNumber(s.BaseLength, two),
                                      FormatNumber(s.Weight, one),       FormatNumber(s.AppliedLoad, one),
                                      FormatNumber(s.WaterTop, one),     FormatNumber(s.WaterBase, one),
                                      FormatNumber(s.RestoringForce, one), FormatNumber(s.DisturbingForce, one)};
        for (int k = 0; k < 12; ++k) Right(cols[k].at, ReportLine, values[k]);
    }
    // Ground in front rising away from the wall carries the critical slip
    // above the surface at the wall: the page says how that ground is weighed.
    const SlipRecord& critical = Slips[static_cast<std::size_t>(CriticalSlip)];
    const StageRecord& stage = SlipStage();
    const char* raisedGround = nullptr;
    if (stage.PassiveSurfaceSlope < 0 && critical.PassiveEndX > 0)
        raisedGround = stage.PassiveSurfaceLevel > stage.PassiveGroundLevel ? kRaisedPassiveFill : kRaisedPassiveSoil;
    const Single noteLines = raisedGround ? 1 : 0;
    // The moment summary needs 10 lines below the table's last row (one more
    // with the note): on a new page of its own when they would pass the end
    // of this one.
    if (ReportLine + 12 + noteLines >= LinesPerPage) {
        BeginReportPage("Details of slices continued");
        ReportLine = 12;
    }
    const SlipRecord& c = Slips[static_cast<std::size_t>(CriticalSlip)];
    TextAlign = 0;
    const Single R = ReportLine + 3;
    auto row = [](Single line, const char* a, const char* b, double value) {
        if (*a) PrintLeft(0, line, a);
        PrintLeft(20, line, b);
        Right(48, line, FormatNumber(value, "########0"));
        PrintLeft(49, line, "kNm/m");
    };
    row(R, "Restoring moment", "from slices", c.Radius * sumR);
    row(R + 2, "Disturbing moments", "from slices", c.Radius * sumD);
    row(R + 3, "", "from props and loads", PropLoadMoment);
    row(R + 4, "", "from submerged pile", -SubmergedPileMoment);
    row(R + 5, "", "from water on retained side", RetainedWaterMoment);
    row(R + 6, "", "from tension crack", TensionCrackMoment);
    row(R + 7, "", "total",
        c.Radius * sumD + PropLoadMoment - SubmergedPileMoment + RetainedWaterMoment + TensionCrackMoment);
    PrintLeft(0, R + 9, "Factor of safety");
    Right(48, R + 9, c.FOS > 1000 ? std::string(">1000") : FormatNumber(c.FOS, "########0.00"));
    if (raisedGround) PrintLeft(0, R + 10, raisedGround);
    ReportLine = PrintSlipWarnings(R + 11 + noteLines, "Details of slices continued");
}

void PrintSlipCircleGroup() {
    const SlipInputRecord& in = SlipInput;
    if (IsOutOfDate(kSlipResults)) {
        // Never the circles of an earlier project: the search was not
        // brought up to date before the run.
        PrintNotDesignedPage("Slip circle analysis", NotDesignedText(kSlipNotSearchedReason));
        return;
    }
    if (const char* problem = WallAnalysisProblem(AnalysisFailed, AnalysedStageCount)) {
        // No stage to search: the pages would show the grid's sentinels
        // and stage 0.
        PrintNotDesignedPage("Slip circle analysis", NotDesignedText(problem));
        return;
    }
    SlipGridPage = 0;
    g_gridPageEnd = 33;
    struct Section {
        Flag flag;
        void (*print)();
    };
    const Section sections[] = {{in.PrintGrid, PrintSlipGridAndOptions},
                                {in.PrintStageData, PrintSlipStageData},
                                {in.PrintCrossSection, PrintSlipCrossSection},
                                {in.PrintResults, PrintSlipResults},
                                {in.PrintSlices, PrintSliceDetails}};
    bool printed = false;
    for (const Section& s : sections) {
        if (!IsSet(s.flag)) continue;
        s.print();
        printed = true;
        if (IsSet(AbortPrinting)) return;
    }
    if (printed) CountSlipSearchIncomplete();
}

namespace {

// The slip pages but the stage data page, which the estimate has never
// counted.
int SlipPageEstimate() {
    const SlipInputRecord& s = SlipInput;
    int pages = 0;
    for (Flag f : {s.PrintGrid, s.PrintCrossSection, s.PrintResults, s.PrintSlices})
        if (IsSet(f)) pages += 1;
    return pages;
}

// The search the pages print, brought up to date (it names the slip stage
// first).
void PrepareSlipCircleGroup() {
    if (IsOutOfDate(kSlipResults)) AnalyseSlipCircles();
}

[[maybe_unused]] const bool kSlipSectionRegistered = RegisterReportSection(
    {kSlipCircleSectionOrder, "Slip circles", [] { return IsSet(SlipInput.PrintSlipCircles); }, SlipPageEstimate,
     PrintSlipCircleGroup, PrepareSlipCircleGroup});

}  // namespace
