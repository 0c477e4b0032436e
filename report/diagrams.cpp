#include "report/diagrams.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/deflections.h"
#include "analysis/stages.h"
#include "model/format.h"
#include "model/pi.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/canvas.h"
#include "platform/labelroom.h"
#include "report/labelkey.h"
#include "platform/platform.h"
#include "report/devicecanvas.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"
#include "report/report.h"


namespace {


Single Tan(Single degrees) { return std::tan(degrees * kPiAsSingleF / 180); }

bool StageInRange(int s) { return s >= 0 && s <= kMaxStages; }

// Sizes the plotter buffers for `rows` rows and clears the axes.
void StartPlot(int rows) {
    ReportPlotData.assign(static_cast<std::size_t>(rows + 1),
                          std::vector<Single>(static_cast<std::size_t>(CalcLevelCount) + 1, 0.0f));
    ReportPlotAxisMax[1] = ReportPlotAxisMax[2] = 0;
    ReportPlotPointCount = 0;
    for (int n = 1; n <= 4; ++n) {
        ReportPlotCurveAxis[static_cast<std::size_t>(n)] = 0;
        ReportPlotCurvePen[static_cast<std::size_t>(n)] = 0;
    }
}

// Fills the points from the top level down to the first at or below the
// lowest toe; `value(curve, level)` gives a curve's value at a level.
template <class F>
void FillPoints(int curves, F value) {
    int p = 0;
    while (p < CalcLevelCount) {
        ++p;
        const Single level = CalcLevels[static_cast<std::size_t>(p)].Level;
        ReportPlotData[0][static_cast<std::size_t>(p)] = level;
        for (int n = 1; n <= curves; ++n) ReportPlotData[static_cast<std::size_t>(n)][static_cast<std::size_t>(p)] = value(n, p);
        if (!(level > LowestToeLevel)) break;
    }
    ReportPlotPointCount = static_cast<Integer>(p);
}

// The largest absolute value of the curves listed.
Single LargestOf(std::initializer_list<int> curves) {
    Single m = 0;
    for (int n : curves)
        for (int p = 1; p <= ReportPlotPointCount; ++p) {
            const Single v = std::fabs(ReportPlotData[static_cast<std::size_t>(n)][static_cast<std::size_t>(p)]);
            if (v > m) m = v;
        }
    return m;
}

void SingleCurve(Integer pen) {
    ReportPlotCurveCount = 1;
    ReportPlotCurveAxis[1] = 1;
    ReportPlotCurvePen[1] = pen;
}

int Column(int ordinal) { return ordinal; }

// The prop symbol: an arrow on the excavated side pointing at the wall.
void PropSymbol(Single y) {
    DeviceSymbolPen pen;
    DrawPropSymbol(pen, DrawingCentreX, y, kPagePropSymbol);
}

// A closed arrow by relative moves from its point.
void Arrow(Single x, Single y, const Single (&moves)[7][2]) {
    MoveTo(x, y);
    for (const auto& m : moves) DrawLineBy(m[0], m[1]);
}

constexpr Single kDownArrow[7][2] = {{3, -3}, {-2, 0}, {0, -8}, {-2, 0}, {0, 8}, {-2, 0}, {3, 3}};
constexpr Single kAcrossArrow[7][2] = {{-3, 3}, {0, -2}, {-8, 0}, {0, -2}, {8, 0}, {0, -2}, {3, 3}};

// Semicircles of radius 2.5 mm standing on y, centres from `from` stepping
// by `step` while `more(x)` holds.
template <class Pred>
void Semicircles(Single from, Single step, Single y, Pred more) {
    for (int k = 0; k < 1000; ++k) {
        const Single x = from + step * static_cast<Single>(k);
        if (!more(x)) break;
        DrawArc(x, y, 2.5f, 0, 180);
    }
}

void Label(Single x, Single y, const std::string& text) {
    MoveTo(x, y);
    PrintTextAtPoint(text);
}

// How a load's label may move along its symbol.
enum class LoadShape {
    Row,     // half circles along the load's level: across, over or under them
    Down,    // an arrow down onto the load's level: up and down either side of it, or over it
    Across,  // an arrow at the wall: across, over or under it, or off its tail
    Turn,    // a moment's arc about the wall: up and down either side, over or under it
};

struct LoadLabel {
    Single x = 0, y = 0;  // where the label always stood (its top left)
    std::vector<std::string> lines;
    Single level = 0;  // the page y the load stands at
    LabelBox symbol;   // the box its symbol takes
    LoadShape shape = LoadShape::Row;
};

// The room a label keeps beside it on its line (mm): about a blank.
constexpr double kBlank = 0.7;

// The distance between two boxes, 0 when they meet.
double BoxGap(const LabelBox& a, const LabelBox& b) {
    const double dx = std::max({0.0, a.x1 - b.x2, b.x1 - a.x2});
    const double dy = std::max({0.0, a.y1 - b.y2, b.y1 - a.y2});
    return std::hypot(dx, dy);
}

// The places of a label `w` by `h` beside its own symbol, where it always
// stood first, then the others by how far they move it: every one touches
// or nearly touches the symbol, or lies where the label always stood above
// it. None above `head`.
std::vector<LabelBox> PlacesBeside(const LoadLabel& l, double w, double h, double head) {
    constexpr double clear = 0.5;            // over or under the symbol
    constexpr double beside = clear + kBlank;  // to its left or right
    constexpr double step = 1;               // along it
    const LabelBox& s = l.symbol;
    std::vector<LabelBox> at;
    auto add = [&](double x, double top) {
        if (top >= head) at.push_back({x, top, x + w, top + h});
    };
    // A row of places along a span of tops or of lefts.
    auto across = [&](double top, double xFrom, double xTo) {
        for (double x = xFrom; x <= xTo + 1e-9; x += step) add(x, top);
    };
    auto upDown = [&](double x, double topFrom, double topTo) {
        for (double top = topFrom; top <= topTo + 1e-9; top += step / 2) add(x, top);
    };
    const double over = s.y1 - clear - h, under = s.y2 + clear;
    switch (l.shape) {
    case LoadShape::Row:
        // Its middle over the symbol, where it stood, just over the half
        // circles or just under the level, or a line higher.
        for (double top : {double(l.y), over, under, l.y - h}) across(top, s.x1 - w / 2, s.x2 - w / 2);
        break;
    case LoadShape::Down:
        // Over the arrow, where it stood or just over its tail, or beside
        // its shaft on either side.
        for (double top : {double(l.y), over}) across(top, (s.x1 + s.x2) / 2 - w, (s.x1 + s.x2) / 2);
        upDown(s.x2 + beside, s.y1 - h / 2, s.y2 - h / 2);
        upDown(s.x1 - beside - w, s.y1 - h / 2, s.y2 - h / 2);
        break;
    case LoadShape::Across:
        // Over or under the arrow, from where it stood to the arrow's point,
        // or off its tail.
        for (double top : {double(l.y), over, under})
            across(top, std::min<double>(l.x, s.x1 - w), s.x2 - w / 2);
        upDown(s.x1 - beside - w, (s.y1 + s.y2) / 2 - h, (s.y1 + s.y2) / 2);
        break;
    case LoadShape::Turn:
        // Beside the arc on either side, or over or under it.
        upDown(s.x2 + beside, s.y1 - h / 2, s.y2 - h / 2);
        upDown(s.x1 - beside - w, s.y1 - h / 2, s.y2 - h / 2);
        for (double top : {over, under}) across(top, s.x1 - w / 2, s.x2 - w / 2);
        break;
    }
    const LabelBox first{l.x, l.y, l.x + w, l.y + h};
    std::stable_sort(at.begin(), at.end(), [&first](const LabelBox& a, const LabelBox& b) {
        return std::fabs(a.x1 - first.x1) + std::fabs(a.y1 - first.y1) <
               std::fabs(b.x1 - first.x1) + std::fabs(b.y1 - first.y1);
    });
    at.insert(at.begin(), first);
    return at;
}

}  // namespace

Single LevelY(Single level) { return (WallGeometry.PileTopLevel - level) * VerticalScale + DrawingTop; }

Single PlotFullScale(Single m) {
    if (m == 0) return 0;
    for (Single step : {10.0f, 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 5000.0f, 10000.0f})
        if (m < step) return step;
    return m;
}

void SetVerticalScale() {
    const Single height = WallGeometry.PileTopLevel - LowestToeLevel;
    if (std::fabs(height) >= 1) {
        VerticalScale = (DrawingBottom - DrawingTop) / height;
    } else {
        platform::MsgBox("Pile very short - Abort printing");
        AbortPrinting = kTrue;
    }
}

void DrawReportGrid() {
    SetPen(3);
    const Single w = (DrawingRight - DrawingLeft) / 8;
    for (int i = 1; i <= 3; ++i) {
        DrawLine(DrawingLeft + i * w, DrawingTop, DrawingLeft + i * w, DrawingBottom);
        DrawLine(DrawingCentreX + i * w, DrawingTop, DrawingCentreX + i * w, DrawingBottom);
    }
    const Single step = std::floor(WallGeometry.PileLength / 10) + 1;
    Single t = std::floor(WallGeometry.PileTopLevel);
    Single y = (WallGeometry.PileTopLevel - t) * VerticalScale + DrawingTop;
    const Single dy = step * VerticalScale;
    TextAlign = 1;
    // A step that does not move down the page (a scale of nothing, or one
    // too small to change y) would never reach the bottom; no window holds
    // more than a thousand ticks a person could read.
    if (std::isfinite(y) && std::isfinite(dy) && dy > 0) {
        for (int ticks = 0; y <= DrawingBottom && ticks < 1000; ++ticks) {
            DrawLine(DrawingLeft, y, DrawingRight, y);
            MoveTo(DrawingLeft - 2, y - 2);
            PrintTextAtPoint(GeneralNumber(t));
            t -= step;
            const Single next = y + dy;
            if (!(next > y)) break;
            y = next;
        }
    }
    SetPen(0);
    DrawBox(DrawingLeft, DrawingTop, DrawingRight, DrawingBottom);
    SetPen(1);
    DrawLine(DrawingCentreX, DrawingTop, DrawingCentreX, DrawingBottom);
    SetPen(0);
}

void PlotReportCurves() {
    std::array<Single, 3> full{};
    for (int j = 1; j <= 2; ++j) full[static_cast<std::size_t>(j)] = PlotFullScale(ReportPlotAxisMax[static_cast<std::size_t>(j)]);
    for (int j = 1; j <= 2; ++j) {
        const Single f = full[static_cast<std::size_t>(j)];
        if (f == 0) continue;
        const Single y = j == 1 ? DrawingTop - LineHeight : DrawingBottom + 1;
        TextAlign = 0;
        Label(DrawingLeft, y, GeneralNumber(-f));
        TextAlign = 1;
        Label(DrawingRight, y, GeneralNumber(f));
        TextAlign = 0.5f;
        Label(DrawingCentreX, y, "0");
    }
    for (int n = 1; n <= ReportPlotCurveCount && n <= 4; ++n) {
        const int a = static_cast<int>(std::lround(ReportPlotCurveAxis[static_cast<std::size_t>(n)]));
        const Single f = a >= 1 && a <= 2 ? full[static_cast<std::size_t>(a)] : 0;
        const Single k = f != 0 ? (DrawingRight - DrawingCentreX) / f : 0;
        SetPen(ReportPlotCurvePen[static_cast<std::size_t>(n)]);
        const auto& curve = ReportPlotData[static_cast<std::size_t>(n)];
        for (int p = 1; p <= ReportPlotPointCount; ++p) {
            const Single x = DrawingCentreX + k * curve[static_cast<std::size_t>(p)];
            const Single y = (WallGeometry.PileTopLevel - ReportPlotData[0][static_cast<std::size_t>(p)]) * VerticalScale + DrawingTop;
            if (p == 1)
                MoveTo(x, y);
            else
                DrawLineTo(x, y);
        }
    }
    ReportPlotData.clear();
}

void PreparePressureCurves() {
    StartPlot(3);
    const int s = CurrentStageOrdinal;
    FillPoints(3, [s](int n, int p) -> Single {
        const LevelResultRecord& r = LevelResults(p, s);
        if (n == 1) return -(r.ActivePressure + r.ActiveWater - r.PassiveWater);
        if (n == 2) return r.PassivePressure;
        return -r.NetPressure;
    });
    ReportPlotCurveCount = 3;
    ReportPlotCurveAxis[1] = 1;
    ReportPlotCurveAxis[2] = 1;
    ReportPlotCurveAxis[3] = 2;
    ReportPlotCurvePen[1] = 1;
    ReportPlotCurvePen[2] = 1;
    ReportPlotCurvePen[3] = 0;
    ReportPlotAxisMax[1] = LargestOf({1, 2});
    ReportPlotAxisMax[2] = ReportPlotAxisMax[1];
    PlotReportCurves();
}

void PrepareDeflectionCurve() {
    StartPlot(3);
    const int s = Column(CurrentStageOrdinal);
    FillPoints(1, [s](int, int p) -> Single { return WallDeflections(p, s); });
    // The curve starts at the wall's top: above it (levels a later fill or
    // load puts there) there is no wall to deflect.
    int above = 0;
    while (above < ReportPlotPointCount && !DeflectionRowOnWall(above + 1)) ++above;
    if (above > 0 && above < ReportPlotPointCount) {
        for (auto& row : ReportPlotData)
            for (int p = 1; p + above <= ReportPlotPointCount && std::size_t(p + above) < row.size(); ++p)
                row[std::size_t(p)] = row[std::size_t(p + above)];
        ReportPlotPointCount = static_cast<Integer>(ReportPlotPointCount - above);
    }
    SingleCurve(1);
    ReportPlotAxisMax[1] = LargestOf({1});
    PlotReportCurves();
}

void PrepareMomentCurve() {
    StartPlot(3);
    const int s = Column(CurrentStageOrdinal);
    FillPoints(1, [s](int, int p) -> Single { return -WallMoments(p, s); });
    SingleCurve(1);
    ReportPlotAxisMax[1] = LargestOf({1});
    PlotReportCurves();
}

void PrepareShearCurve() {
    StartPlot(3);
    const int s = Column(CurrentStageOrdinal);
    FillPoints(1, [s](int, int p) -> Single { return -WallShears(p, s); });
    SingleCurve(1);
    ReportPlotAxisMax[1] = LargestOf({1});
    PlotReportCurves();
}

namespace {
void Envelope(const LevelTable<Single>& table) {
    StartPlot(4);
    const int lo = AnalysedStageCount + 1, hi = AnalysedStageCount + 2;
    FillPoints(2, [&](int n, int p) -> Single { return -table(p, n == 1 ? lo : hi); });
    ReportPlotCurveCount = 2;
    ReportPlotCurveAxis[1] = ReportPlotCurveAxis[2] = 1;
    ReportPlotCurvePen[1] = ReportPlotCurvePen[2] = 1;
    ReportPlotAxisMax[1] = LargestOf({1, 2});
    PlotReportCurves();
}
}  // namespace

void PrepareMomentEnvelope() { Envelope(WallMoments); }
void PrepareShearEnvelope() { Envelope(WallShears); }

namespace {

// The ground lines of a stage, as segments in the drawing's millimetres:
// drawn by DrawStageProps, and kept clear of by the labels of DrawStageLoads.
std::vector<LabelBox> StageGroundSegments(const StageRecord& st) {
    std::vector<LabelBox> out;
    const Single yA = LevelY(st.ActiveSurfaceLevel), yP = LevelY(st.PassiveSurfaceLevel);
    const Single c = DrawingCentreX;
    if (st.FiniteSlopeHeight != 0) {
        const Single h = st.FiniteSlopeHeight;
        double x = c - st.FiniteSlopeOffset * VerticalScale, y = yA;
        out.push_back({c, yA, x, yA});
        // A slope at 0 degrees has no width to rise over: it stays flat.
        const Single t = Tan(st.FiniteSlopeAngle);
        if (t != 0 && std::isfinite(t)) {
            const double nx = x - (h / t) * VerticalScale, ny = y - h * VerticalScale;
            out.push_back({x, y, nx, ny});
            x = nx;
            y = ny;
        }
        const double beyond = std::min<double>(100 * VerticalScale, x - DrawingLeft);
        if (beyond > 0) out.push_back({x, y, x - beyond, y});
    } else {
        out.push_back({c, yA, DrawingLeft, yA - (c - DrawingLeft) * Tan(st.ActiveSurfaceSlope)});
    }
    if (st.BermHeight == 0) {
        out.push_back({c, yP, DrawingRight, yP + (DrawingRight - c) * Tan(st.PassiveSurfaceSlope)});
    } else {
        const Single b = st.BermHeight;
        double x = c + st.BermOffset * VerticalScale, y = yP;
        out.push_back({c, yP, x, yP});
        const Single t = Tan(st.BermAngle);
        if (t != 0 && std::isfinite(t)) {
            const double nx = x + (b / t) * VerticalScale, ny = y + b * VerticalScale;
            out.push_back({x, y, nx, ny});
            x = nx;
            y = ny;
        }
        const double beyond = std::min<double>(100 * VerticalScale, DrawingRight - x);
        if (beyond > 0) out.push_back({x, y, x + beyond, y});
    }
    // A slope that rises or falls out of the diagram is cut at its edges:
    // above, a blank line under the page's titles, so that it never runs
    // into them.
    const LabelBox area{DrawingLeft, 14 * LineHeight, DrawingRight, DrawingBottom};
    std::vector<LabelBox> inside;
    for (const LabelBox& g : out)
        if (const auto c = ClipSegment(g, area)) inside.push_back(*c);
    return inside;
}

}  // namespace

void DrawStageProps() {
    const int s = ReportStageRef;
    if (s == 0 || !StageInRange(s)) return;
    SetPen(0);
    for (int i = 1; i <= ProjectHeader.PropCount && i <= kMaxProps; ++i) {
        const PropRecord& p = Props[static_cast<std::size_t>(i)];
        if (!(p.InstallStage <= s && s < p.RemoveStage)) continue;
        // A graph spans the wall from its top down: a prop above the top
        // would stand outside it, over the graph's title, at a level the
        // graph has no values for. The stage diagram shows it where it is.
        if (!IsSet(StageDiagramMode) && static_cast<Single>(p.Level) > WallGeometry.PileTopLevel) continue;
        PropSymbol(LevelY(static_cast<Single>(p.Level)));
    }
    SetPen(1);
    if (!IsSet(StageDiagramMode)) return;
    const StageRecord& st = Stages[static_cast<std::size_t>(s)];
    for (const LabelBox& g : StageGroundSegments(st))
        DrawLine(static_cast<Single>(g.x1), static_cast<Single>(g.y1), static_cast<Single>(g.x2), static_cast<Single>(g.y2));
}

void DrawStageLoads() {
    const int s = ReportStageRef;
    if (!StageInRange(s)) return;
    const StageRecord& st = Stages[static_cast<std::size_t>(s)];
    SetPen(2);
    DrawLine(DrawingCentreX, DrawingTop, DrawingCentreX, LevelY(st.ToeLevel));
    if (LableBoldFlag == -1) BoldOff();
    SetPen(0);
    TextAlign = 0;

    // Every line and symbol of the diagram is drawn, and kept in `room`,
    // before its texts: a text is then placed where no other text lies and
    // no line or symbol runs through it.
    LabelRoom room(0.3);
    auto line = [&room](Single x1, Single y1, Single x2, Single y2) {
        DrawLine(x1, y1, x2, y2);
        room.Line(x1, y1, x2, y2);
    };
    room.Line(DrawingCentreX, DrawingTop, DrawingCentreX, LevelY(st.ToeLevel));
    for (const LabelBox& g : StageGroundSegments(st)) room.Line(g.x1, g.y1, g.x2, g.y2);
    for (int i = 1; i <= ProjectHeader.PropCount && i <= kMaxProps; ++i) {
        const PropRecord& p = Props[static_cast<std::size_t>(i)];
        const Single y = LevelY(static_cast<Single>(p.Level));
        if (p.InstallStage <= s && s < p.RemoveStage)
            room.Take(DrawingCentreX, y - kPagePropSymbol.headHalf, DrawingCentreX + kPagePropSymbol.length,
                      y + kPagePropSymbol.headHalf);
    }

    // The texts printed so far, which a leader keeps clear of.
    std::vector<LabelBox> texts;
    // Ground level markers with their levels.
    auto marker = [&room, &texts](Single x, Single y, Single level) {
        DeviceSymbolPen pen;
        DrawLevelMarker(pen, x, y, kPageLevelMarker);
        room.Take(x - kPageLevelMarker.halfWidth, y - kPageLevelMarker.height, x + kPageLevelMarker.halfWidth, y);
        MoveBy(-2, -10);
        const std::string text = LeadingBlankNumber(level);
        room.Take(x - 2, y - 10, x - 2 + TextWidthOnPage(text), y - 10 + LineHeight);
        texts.push_back({x - 2, y - 10, x - 2 + TextWidthOnPage(text), y - 10 + LineHeight});
        PrintTextAtPoint(text);
    };
    marker(DrawingLeft + 10, LevelY(st.ActiveSurfaceLevel), st.ActiveSurfaceLevel);
    marker(DrawingRight - 20, LevelY(st.PassiveSurfaceLevel), st.PassiveSurfaceLevel);

    // Water.
    if (st.WaterProfile == 0) {
        const Single ya = LevelY(st.ActiveWaterLevel), yp = LevelY(st.PassiveWaterLevel);
        const Single c = DrawingCentreX;
        line(c, ya, DrawingLeft, ya);
        DeviceSymbolPen pen;
        DrawWaterMarker(pen, c - 12.0, ya, -1, kPageWaterMarker);
        room.Take(c - 12 - 7, ya, c - 12 + 7, ya + 3);
        line(c, yp, DrawingRight, yp);
        DrawWaterMarker(pen, c + 12.0, yp, 1, kPageWaterMarker);
        room.Take(c + 12 - 7, yp, c + 12 + 7, yp + 3);
    }

    // Fill and soil boundaries within the wall's height; their names follow
    // once every line is down.
    struct Name {
        Single top, bottom;  // the stratum on the page
        Single x;
        std::string shown;  // without the padding of the stored name
        std::string tag;
        Single level;       // of its top
        bool right = false;  // its line runs to the right edge only
    };
    std::vector<Name> names;
    std::vector<Single> activeTops;
    const std::string fill = FactoredSoils[kFillSoil].Description.trimmed();
    if (st.ActiveFillLevel > st.ActiveGroundLevel) {
        const Single y = LevelY(st.ActiveFillLevel);
        line(DrawingCentreX, y, DrawingLeft, y);
        names.push_back({y, LevelY(st.ActiveGroundLevel), DrawingLeft, fill, kFillTag, st.ActiveFillLevel});
    }
    if (st.PassiveFillLevel > st.PassiveGroundLevel) {
        const Single y = LevelY(st.PassiveFillLevel);
        line(DrawingCentreX, y, DrawingRight, y);
        names.push_back({y, LevelY(st.PassiveGroundLevel), DrawingCentreX + 5, fill, kFillTag, st.PassiveFillLevel, true});
    }
    for (int i = 1; i <= ProjectHeader.SoilCount && i < kFillSoil; ++i) {
        const SoilRecord& soil = FactoredSoils[static_cast<std::size_t>(i)];
        const Single t = soil.TopLevel;
        if (t < LowestToeLevel || t > WallGeometry.PileTopLevel) continue;
        const Single y = LevelY(t);
        if (t <= st.ActiveGroundLevel) {
            line(DrawingCentreX, y, DrawingLeft, y);
            names.push_back({y, DrawingBottom, DrawingLeft, soil.Description.trimmed(), StratumTag(i), t});
            activeTops.push_back(y);
        }
        if (t < st.PassiveGroundLevel) line(DrawingCentreX, y, DrawingRight, y);
    }

    // Loads applied up to this stage: their symbols first, each with the box
    // it takes and the way its label may move along it.
    std::vector<LoadLabel> labels;
    for (int j = 1; j <= kMaxLoads; ++j) {
        const LoadRecord& l = Loads[j];
        if (l.LoadType == 0) break;
        if (l.Stage > s) continue;
        const Single x0 = DrawingCentreX - l.Offset * VerticalScale;
        const Single y = LevelY(l.Level);
        LoadLabel label;
        switch (l.LoadType) {
        case 1:
            Semicircles(x0 - 2.5f, -5, y, [](Single x) { return x >= DrawingLeft + 17.5f; });
            label = {(x0 + DrawingLeft) / 2, y - 10, {LeadingBlankNumber(l.Load) + " kN/m2"}, y,
                     {std::min<Single>(DrawingLeft + 15, x0), y - 2.5f, x0, y}, LoadShape::Row};
            break;
        case 2:
        case 3:
            Arrow(x0, y, kDownArrow);
            label = {x0, y - 25, {l.LoadType == 2 ? "Line Load" : "Point Load",
                                  GeneralNumber(l.Load) + (l.LoadType == 2 ? " kN/m" : " kN")},
                     y, {x0 - 3, y - 11, x0 + 3, y}, LoadShape::Down};
            break;
        case 4:
        case 5: {
            Single xe = x0 - l.Width * VerticalScale;
            if (xe < DrawingLeft + 10) xe = DrawingLeft + 10;
            Semicircles(x0, -5, y, [xe](Single x) { return x >= xe; });
            label = {(x0 + xe) / 2, y - 10, {LeadingBlankNumber(l.Load) + (l.LoadType == 4 ? " kN/m" : " kN")}, y,
                     {std::min(xe - 2.5f, x0 - 2.5f), y - 2.5f, x0 + 2.5f, y}, LoadShape::Row};
            break;
        }
        case 6:
            Semicircles(DrawingCentreX + 2.5f, 5, y, [](Single x) { return x <= DrawingRight - 17.5f; });
            label = {(x0 + DrawingRight) / 2, y - 10, {LeadingBlankNumber(l.Load) + " kN/m2"}, y,
                     {DrawingCentreX, y - 2.5f, std::max<Single>(DrawingCentreX, DrawingRight - 15), y}, LoadShape::Row};
            break;
        case 7:
            Arrow(DrawingCentreX, y, kAcrossArrow);
            label = {DrawingCentreX - 25, y - 6, {GeneralNumber(l.Load) + " kN/m"}, y,
                     {DrawingCentreX - 11, y - 3, DrawingCentreX, y + 3}, LoadShape::Across};
            break;
        case 8:
            DrawArc(DrawingCentreX, y, 8, 15, 360);
            DrawLine(DrawingCentreX + 8, y, DrawingCentreX + 6, y + 2);
            DrawLine(DrawingCentreX + 8, y, DrawingCentreX + 10, y + 2);
            label = {DrawingCentreX + 10, y - 4, {GeneralNumber(l.Load) + " kNm/m"}, y,
                     {DrawingCentreX - 8, y - 8, DrawingCentreX + 10, y + 8}, LoadShape::Turn};
            break;
        default: continue;
        }
        room.Take(label.symbol);
        labels.push_back(std::move(label));
    }

    // A soil's name under its stratum's top, else lower down in the
    // stratum, away from a water line or a load; when it has no room there,
    // a tag in the margin and a row of the key under the diagram.
    std::vector<KeyedLabel> keyed;
    for (const Name& n : names) {
        Single bottom = n.bottom;
        for (Single y : activeTops)
            if (y > n.top + 0.01f && y < bottom) bottom = y;
        const double width = TextWidthOnPage(n.shown), height = LineHeight;
        std::vector<LabelBox> at;
        for (int k = 0; k < 40; ++k) {
            const double y = n.top + 3.5 + k * height / 2;
            if (y + height >= bottom) break;
            at.push_back({n.x, y, n.x + width, y + height});
        }
        if (const auto b = room.Place(at)) {
            Label(static_cast<Single>(b->x1), static_cast<Single>(b->y1), n.shown);
            texts.push_back(*b);
        }
        else
            keyed.push_back({n.top, n.tag, FormatNumber(n.level, "#####0.00"), n.shown, false, n.right});
    }

    // A load's label beside its own symbol: where it always stood, else
    // moved along the symbol (across a row of half circles or an arrow at
    // the wall, up and down a load's arrow, round a moment's arc), the
    // least move first. It takes the first place that no text or symbol
    // takes and no line crosses, where no level line parts it from its load
    // (a label never stands in another layer than its load's) and where no
    // other load's symbol is nearer to it than its own, so that a reader
    // pins each value on its own load. Failing that, such a place in
    // another layer; then one nearer another symbol; then one that only a
    // line crosses. A label with no room beside its symbol at all stands
    // further up or down, with a leader to its symbol, so that it is still
    // read as that load's.
    const Single head = 14 * LineHeight;  // under the page's titles
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LoadLabel& label = labels[i];
        Single w = 0;
        for (const std::string& l : label.lines) w = std::max(w, TextWidthOnPage(l));
        const Single h = LineHeight * static_cast<Single>(label.lines.size());
        const std::vector<LabelBox> at = PlacesBeside(label, w, h, head);
        auto sameLayer = [&label, &room](const LabelBox& c) {
            const LabelBox between = c.y2 <= label.level ? LabelBox{c.x1, c.y2, c.x2, label.level - 0.5}
                                                         : LabelBox{c.x1, label.level + 0.5, c.x2, c.y1};
            return between.y2 <= between.y1 || !room.LevelLineThrough(between);
        };
        // Another symbol drawn over this one (a surcharge's half circles
        // running under a strip load's) cannot tell them apart by distance:
        // it is left out of the comparison.
        auto ownNearest = [&labels, i](const LabelBox& c) {
            const LabelBox& mine = labels[i].symbol;
            const double own = BoxGap(c, mine);
            for (std::size_t k = 0; k < labels.size(); ++k) {
                if (k == i) continue;
                const LabelBox& other = labels[k].symbol;
                const bool over = std::min(mine.x2, other.x2) > std::max(mine.x1, other.x1) &&
                                  std::min(mine.y2, other.y2) > std::max(mine.y1, other.y1);
                if (!over && BoxGap(c, other) <= own) return false;
            }
            return true;
        };
        // A label keeps a blank's width from what stands beside it on its
        // line, so that its words do not run on into a neighbour's.
        auto spaced = [](const LabelBox& c) { return LabelBox{c.x1 - kBlank, c.y1, c.x2 + kBlank, c.y2}; };
        std::optional<LabelBox> b;
        const std::function<bool(const LabelBox&)> tiers[] = {
            [&](const LabelBox& c) { return room.Clear(spaced(c)) && sameLayer(c) && ownNearest(c); },
            [&](const LabelBox& c) { return room.Clear(spaced(c)) && ownNearest(c); },
            [&](const LabelBox& c) { return room.Clear(spaced(c)); },
            [&](const LabelBox& c) { return room.ClearOfBoxes(spaced(c)) && ownNearest(c); },
        };
        for (const auto& fits : tiers) {
            for (const LabelBox& c : at)
                if (fits(c)) {
                    b = c;
                    break;
                }
            if (b) break;
        }
        // No room beside the symbol: the nearest place a line at a time up
        // or down, over or under the symbol, that is clear, with a leader
        // straight down or up to the symbol that meets no text or symbol on
        // its way; failing that, one that only lines cross; then one whose
        // leader passes another symbol, but no text, on its way; at the
        // last, any place further off that no text or symbol takes.
        const LabelBox& sym = label.symbol;
        // A leader at x from the label's edge to the symbol's, short of both.
        auto leader = [&sym](const LabelBox& c, double x) {
            return c.y2 <= sym.y1 ? LabelBox{x, c.y2 + 0.5, x, sym.y1 - 0.5} : LabelBox{x, sym.y2 + 0.5, x, c.y1 - 0.5};
        };
        // The x of the leader: from the middle of what the label and the
        // symbol share across, outwards, the first that `fits`.
        auto leaderX = [&sym](const LabelBox& c, const auto& fits) -> std::optional<double> {
            const double from = std::max(c.x1, sym.x1) + 0.5, to = std::min(c.x2, sym.x2) - 0.5;
            const double middle = (std::max(c.x1, sym.x1) + std::min(c.x2, sym.x2)) / 2;
            if (to < from) return fits(middle) ? std::optional<double>(middle) : std::nullopt;
            for (double d = 0; middle - d >= from - 1e-9 || middle + d <= to + 1e-9; d += 0.5)
                for (const double x : {middle - d, middle + d})
                    if (x >= from - 1e-9 && x <= to + 1e-9 && fits(x)) return x;
            return std::nullopt;
        };
        double ledAt = 0;
        bool led = false;
        auto offTexts = [&texts](const LabelBox& line) {
            return std::none_of(texts.begin(), texts.end(), [&line](const LabelBox& t) {
                return line.x1 > t.x1 - 0.3 && line.x1 < t.x2 + 0.3 && line.y2 > t.y1 - 0.3 && line.y1 < t.y2 + 0.3;
            });
        };
        // The places across the symbol a label off it may stand at, nearest
        // its own place first: the same at every height tried.
        std::vector<double> xs;
        for (double x = sym.x1 - w + 1; x <= sym.x2 - 1 + 1e-9; x += 1) xs.push_back(x);
        std::stable_sort(xs.begin(), xs.end(),
                         [&label](double a, double c) { return std::fabs(a - label.x) < std::fabs(c - label.x); });
        enum class Leader { ClearOfAll, OffTexts, Anyhow };
        struct Pass {
            bool clearOfLines;
            Leader leader;
            int lines;  // how far up or down
        };
        for (const Pass pass : {Pass{true, Leader::ClearOfAll, 40}, Pass{false, Leader::ClearOfAll, 40},
                                Pass{false, Leader::OffTexts, 40}, Pass{false, Leader::Anyhow, 200}}) {
            for (int k = 1; k <= pass.lines && !b; ++k)
                for (const Single top : {label.y - k * LineHeight, label.y + k * LineHeight}) {
                    if (top < head || (top < sym.y2 && top + h > sym.y1)) continue;
                    for (const double x : xs) {
                        const LabelBox c{x, top, x + w, top + h};
                        if (!(pass.clearOfLines ? room.Clear(spaced(c)) : room.ClearOfBoxes(spaced(c)))) continue;
                        const auto lineAt = leaderX(c, [&](double lx) {
                            const LabelBox line = leader(c, lx);
                            return line.y2 <= line.y1 || pass.leader == Leader::Anyhow ||
                                   (pass.leader == Leader::ClearOfAll ? room.ClearOfBoxes(line) : offTexts(line));
                        });
                        if (lineAt) {
                            b = c;
                            led = true;
                            ledAt = *lineAt;
                            break;
                        }
                    }
                    if (b) break;
                }
            if (b) break;
        }
        if (!b) b = LabelBox{label.x, label.y, label.x + w, label.y + h};
        room.Take(spaced(*b));
        texts.push_back(*b);
        MoveTo(static_cast<Single>(b->x1), static_cast<Single>(b->y1));
        for (const std::string& l : label.lines) PrintTextAtPoint(l);
        if (led) {
            const bool above = b->y2 <= sym.y1;
            const double from = above ? b->y2 + 0.3 : b->y1 - 0.3, to = above ? sym.y1 : sym.y2;
            DrawLine(static_cast<Single>(ledAt), static_cast<Single>(from), static_cast<Single>(ledAt), static_cast<Single>(to));
            room.Line(ledAt, from, ledAt, to);
        }
    }
    KeyPlace at;
    at.leftEdge = DrawingLeft;
    at.rightEdge = DrawingRight;
    at.top = DrawingTop - 20;
    at.bottom = DrawingBottom + 2;
    at.keyTop = static_cast<Single>(std::max<double>(DrawingBottom, room.Lowest(DrawingBottom)) + 4);
    at.keyRight = 2 * DrawingCentreX;
    PrintTagsAndKey(keyed, room, at);
}
