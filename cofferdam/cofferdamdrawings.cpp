// The cofferdam drawings and the frame page.
#include "cofferdam/cofferdamdrawings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cofferdam/cofferdam_plan.h"
#include "analysis/analysis.h"
#include "analysis/pframe.h"
#include "cofferdam/frame_model.h"
#include "platform/labelroom.h"
#include "report/labelkey.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/records.h"
#include "model/rounding.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "cofferdam/cofferdampages.h"
#include "report/drawingscale.h"
#include "report/dxf.h"
#include "report/outputdevice.h"
#include "report/report.h"


namespace {

// Whether frame n has a design to draw, from the project as it is now. When
// it has not, why is shown ("Analysis of frame n failed!", or "Not
// designed: " and the reason) and nothing of it is drawn. The drawing
// commands design the frames before they draw (PrepareFrameDrawing).
bool StandsForDrawing(int n) {
    if (CurrentFrameDesign(n)) return true;
    platform::MsgBox(FrameDesignProblem(n));
    return false;
}

// An arc without radius lines on every device: both angles brought within
// 0 to 360 degrees (the arc still runs anticlockwise from the first to the
// second).
void PlainArc(Single x, Single y, Single r, Single a1, Single a2) {
    auto norm = [](Single a) {
        Single v = std::fmod(a, 360.0f);
        if (v < 0) v += 360.0f;
        if (v >= 360.0f) v -= 360.0f;
        return v;
    };
    DrawArc(x, y, r, norm(a1), norm(a2));
}

// Rectangle from its extents, drawn as MoveTo to one corner and DrawBoxBy.
void Box(Single x1, Single y1, Single x2, Single y2) {
    MoveTo(x1, y1);
    DrawBoxBy(x2 - x1, y2 - y1);
}

// Line drawn as MoveTo and DrawLineBy.
void Line(Single x1, Single y1, Single x2, Single y2) {
    MoveTo(x1, y1);
    DrawLineBy(x2 - x1, y2 - y1);
}

// A catalogue row a frame names, brought into the rows there are as the
// design does; a catalogue without rows is an error for the caller.
const SteelSection& UBRow(int stored) {
    const int k = UsableUBNumber(stored);
    if (!k) throw std::out_of_range("the UB catalogue is empty");
    return UBSections.at(std::size_t(k));
}
const SteelSection& FrameUCRow(int stored) {
    const int k = UsableFrameUCNumber(stored);
    if (!k) throw std::out_of_range("the UC catalogue is empty");
    return FrameUCSections.at(std::size_t(k));
}
const TubeSection& TubeRow(int stored) {
    const int k = UsableTubeNumber(stored);
    if (!k) throw std::out_of_range("the tube catalogue is empty");
    return TubeSections.at(std::size_t(k));
}

// The frame drawn and its design, which must stand (the callers check).
const PropRecord& PropOf(int n) {
    if (n < 1 || n > kMaxProps) throw std::out_of_range("no frame to print");
    return Props[std::size_t(n)];
}
const FrameDesignResult& StandingDesign(int n) {
    const FrameDesignResult* d = CurrentFrameDesign(n);
    if (!d) throw std::logic_error("frame " + std::to_string(n) + " has no design to draw");
    return *d;
}

// ---------------------------------------------------------------------------
// The frame plan

struct FrameGeometry {
    Single S = 0, Cx = 0, Cy = 0, L = 0, W = 0, Dw = 0, Tf = 0, Ds = 0, Ts = 0, E = 0, Bo = 0, Ps = 0, Pb = 0,
           Pc = 0;
    Single o[4] = {0, 0, 0, 0};  // offsets of the four lines of a strut or brace
    bool hiddenInner = false;    // CHS and UC as I: the inner pair dotted
    bool brace = false;
    int a = 0, b = 0, c = 0;     // corner braces (0, 1), width struts, length struts
    const FrameDesignResult* design = nullptr;  // the frame's design and its solved model
    const SolvedFrameModel* solved = nullptr;
    const CofferdamPlanState* plan = nullptr;   // the plan with the frame sized on it

    // Page position of a point of the frame model (m).
    Single PageX(double x) const { return Cx - W / 2 + S * static_cast<Single>(x); }
    Single PageY(double y) const { return Cy + L / 2 - S * static_cast<Single>(y); }
};

FrameGeometry FrameQuantities(int frame) {
    const PropRecord& p = PropOf(frame);
    FrameGeometry g;
    g.design = &StandingDesign(frame);
    g.solved = g.design->Solved.get();
    g.plan = &g.solved->Plan;
    const CofferdamPlanState& plan = *g.plan;
    g.S = ReportFrameScale;
    g.Cx = DrawingCentreX;
    g.Cy = DrawingCentreY;
    g.L = plan.FrameCentreLength * g.S;
    g.W = plan.FrameCentreWidth * g.S;
    const SteelSection& waling = p.WalingType == 3 ? FrameUCRow(p.WalingUCNumber) : UBRow(p.WalingUBNumber);
    g.Dw = g.S * waling.Depth / 1000;
    g.Tf = g.S * waling.FlangeThickness / 1000;
    switch (p.StrutType) {
        case 1: {
            const TubeSection& t = TubeRow(p.StrutTubeNumber);
            g.Ds = t.Diameter;
            g.Ts = t.Thickness;
            break;
        }
        case 2: {
            const SteelSection& s = UBRow(p.StrutUBNumber);
            g.Ds = s.Depth;
            g.Ts = s.FlangeThickness;
            break;
        }
        case 3: {
            const SteelSection& s = FrameUCRow(p.StrutUCNumber);
            g.Ds = s.Depth;
            g.Ts = s.FlangeThickness;
            break;
        }
        case 4: {
            const SteelSection& s = FrameUCRow(p.StrutUCNumber);
            g.Ds = s.Width;
            g.Ts = (s.Width - s.WebThickness) / 2;
            break;
        }
        default: break;
    }
    g.Ds = g.Ds * g.S / 1000;
    g.Ts = g.Ts * g.S / 1000;
    g.E = 15 * g.S / 1000;
    g.Bo = static_cast<Single>(p.BraceOffset) * g.S;
    // Plate lengths: the strut's depth and 0.15 m, rounded to whole 0.1 m,
    // worked from the depth as held (a 300 mm strut held as 0.30000001 m
    // gives a 0.5 m plate).
    const double depth = plan.StrutDepth;
    g.Ps = g.S * static_cast<Single>(RoundHalfEven(depth * 10 + 1.5)) / 10;
    g.Pb = g.S * static_cast<Single>(RoundHalfEven(depth * std::sqrt(2.0) * 10 + 1.5)) / 10;
    g.Pc = g.Ps + 0.3f * g.S;
    g.o[0] = g.Ds / 2 - g.Ts;
    g.o[1] = -(g.Ds / 2 - g.Ts);
    g.o[2] = g.Ds / 2;
    g.o[3] = -g.Ds / 2;
    g.hiddenInner = p.StrutType == 1 || p.StrutType == 4;
    g.brace = IsSet(p.Brace);
    g.a = plan.CornerBraces == 1 ? 1 : 0;
    g.b = static_cast<int>(plan.WidthStrutCount);
    g.c = static_cast<int>(plan.LengthStrutCount);
    return g;
}

// The pen before line k (0..3) of a strut or brace.
void PenForLine(const FrameGeometry& g, int k) {
    if (!g.hiddenInner) return;
    if (k == 0) SetPen(3);
    if (k == 2) SetPen(0);
}

const FrameJointRecord& JointAt(const FrameGeometry& g, int j) { return g.solved->Joints.at(std::size_t(j)); }
const FrameMemberRecord& MemberAt(const FrameGeometry& g, int m) { return g.solved->Members.at(std::size_t(m)); }

// Segment j of length strut i (up the page) and of width strut i (across).
void DrawLengthStrutSegment(const FrameGeometry& g, int i, int j) {
    const int m = g.design->WalingMemberCount + 4 * g.plan->CornerBraces + (g.c + 1) * g.b + (g.b + 1) * (i - 1) + j;
    const FrameMemberRecord& r = MemberAt(g, m);
    const Single x = g.PageX(JointAt(g, r.js).x);
    Single ya = g.PageY(JointAt(g, r.js).y), yb = g.PageY(JointAt(g, r.je).y);
    if (ya < yb) std::swap(ya, yb);  // ya the lower end on the page
    Single lower = g.Pc / 2, upper = g.Pc / 2;
    if (g.b == 0) {
        lower = upper = g.Dw / 2;
    } else {
        if (j == 1) lower = g.Dw / 2;
        if (j == g.b + 1) upper = g.Dw / 2;
    }
    ya -= lower;
    yb += upper;
    Box(x - g.Ps / 2, ya - g.E, x + g.Ps / 2, ya);
    Box(x - g.Ps / 2, yb, x + g.Ps / 2, yb + g.E);
    for (int k = 0; k < 4; ++k) {
        PenForLine(g, k);
        Line(x + g.o[k], ya - g.E, x + g.o[k], yb + g.E);
    }
}

void DrawWidthStrutSegment(const FrameGeometry& g, int i, int j) {
    const int m = g.design->WalingMemberCount + 4 * g.plan->CornerBraces + (g.c + 1) * (i - 1) + j;
    const FrameMemberRecord& r = MemberAt(g, m);
    const Single y = g.PageY(JointAt(g, r.js).y);
    Single xa = g.PageX(JointAt(g, r.js).x), xb = g.PageX(JointAt(g, r.je).x);
    if (xb < xa) std::swap(xa, xb);  // xa the left end
    Single left = g.Pc / 2, right = g.Pc / 2;
    if (g.c == 0) {
        left = right = g.Dw / 2;
    } else {
        if (j == 1) left = g.Dw / 2;
        if (j == g.c + 1) right = g.Dw / 2;
    }
    xa += left;
    xb -= right;
    Box(xa, y - g.Ps / 2, xa + g.E, y + g.Ps / 2);
    Box(xb - g.E, y - g.Ps / 2, xb, y + g.Ps / 2);
    for (int k = 0; k < 4; ++k) {
        PenForLine(g, k);
        Line(xa + g.E, y + g.o[k], xb - g.E, y + g.o[k]);
    }
}

// ---------------------------------------------------------------------------
// The cross section

// The level mark: a triangle with its tip on the level at (x, y) and the
// label above it.
// The cross section's sizes of marks, hatching, offsets and text are page
// millimetres times SectionUnit (report/reportrun.h).

// Puts the entities drawn while it lives on a layer of the DXF file.
class OnLayer {
public:
    explicit OnLayer(const char* layer) : kept_(DxfLayer) { DxfLayer = layer; }
    OnLayer(const OnLayer&) = delete;
    OnLayer& operator=(const OnLayer&) = delete;
    ~OnLayer() { DxfLayer = kept_; }

private:
    std::string kept_;
};

// In a DXF file at full size no page measures the texts: a line of text is
// taken as 1.6 and a character as 0.8 of the file's text height, as a
// page's line and column are of its letters (0 on a page, which measures).
struct FileTextMeasure {
    Single line = 0, character = 0;
} gFileText;

// A text's width and a line's height in the section's units.
Single SectionTextWidth(const std::string& text) {
    if (gFileText.character > 0) {
        std::size_t characters = 0;
        for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
        return static_cast<Single>(characters) * gFileText.character;
    }
    return TextWidthOnPage(text) * SectionUnit;
}
Single SectionLineHeight() { return gFileText.line > 0 ? gFileText.line : LineHeight * SectionUnit; }

// Whether a text's box at (x, top) would fall on a text already printed or
// on a line kept clear (SectionTexts holds both).
bool SectionClash(Single x, Single top, Single w, Single h) {
    for (const PrintedTextBox& b : SectionTexts)
        if (x < b.x2 && x + w > b.x1 && top < b.y2 && top + h > b.y1) return true;
    return false;
}

// A text at (x, y); when it would fall on a text already printed it moves a
// line at a time, down (`away` 1) or up (-1), until it is clear.
void PrintAt(Single x, Single y, const std::string& text, int away = 1) {
    const Single w = SectionTextWidth(text), h = SectionLineHeight();
    auto clash = [&](Single top) { return SectionClash(x, top, w, h); };
    Single at = y;
    for (int k = 0; k < 10 && clash(at); ++k) at += away * h;
    if (clash(at)) at = y;
    SectionTexts.push_back({x, at, x + w, at + h});
    OnLayer layer("TARQOTHER");
    MoveTo(x, at + SectionTextDrop);
    PrintTextAtPoint(text);
}

// A name inside the band from `top` to `bottom` (a stratum): at `top` or
// lower down a half line at a time, where it falls on no text and no line
// kept clear; a name with no such place is not printed there (false), since
// one pushed into the next stratum would name the wrong ground: the section
// tags it beside the drawing and keys it.
bool PrintInside(Single x, Single top, Single bottom, const std::string& text) {
    std::string shown = text;
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    if (shown.empty()) return true;
    const Single w = SectionTextWidth(shown), h = SectionLineHeight();
    for (int k = 0; k < 400; ++k) {
        const Single at = top + static_cast<Single>(k) * h / 2;
        if (at + h > bottom) return false;
        if (SectionClash(x, at, w, h)) continue;
        SectionTexts.push_back({x, at, x + w, at + h});
        OnLayer layer("TARQOTHER");
        MoveTo(x, at + SectionTextDrop);
        PrintTextAtPoint(text);
        return true;
    }
    return false;
}

void LevelMark(Single x, Single y, const std::string& label) {
    const Single u = SectionUnit;
    {
        OnLayer layer("TARQGENERAL");
        MoveTo(x, y);
        DrawLineBy(-1.5f * u, -3 * u);
        DrawLineBy(3 * u, 0);
        DrawLineBy(-1.5f * u, 3 * u);
    }
    // The label above the triangle; when a line or a text is in the way,
    // beside the triangle just over its level, or just under it, where it
    // still reads as the triangle's; failing all, higher up, then lower
    // down, a half line at a time.
    const Single w = SectionTextWidth(label), h = SectionLineHeight();
    const Single besideX = x + 2.5f * u;
    std::vector<std::pair<Single, Single>> at = {{x - 1 * u, y - 8 * u}, {besideX, y - h - 0.5f * u}, {besideX, y + 0.5f * u}};
    for (int k = 1; k <= 40; ++k) at.push_back({x - 1 * u, y - 8 * u - static_cast<Single>(k) * h / 2});
    for (int k = 1; k <= 40; ++k) at.push_back({besideX, y + 0.5f * u + static_cast<Single>(k) * h / 2});
    std::pair<Single, Single> chosen = at.front();
    for (const auto& a : at)
        if (!SectionClash(a.first, a.second, w, h)) {
            chosen = a;
            break;
        }
    PrintAt(chosen.first, chosen.second, label, -1);
    // The triangle is kept clear of the texts placed after it.
    SectionTexts.push_back({x - 1.5f * u, y - 3 * u, x + 1.5f * u, y});
}

// A level mark on a 6 mm line to the right of (x, y).
void LevelMarkOnLine(Single x, Single y, const std::string& label) {
    {
        OnLayer layer("TARQGENERAL");
        MoveTo(x, y);
        DrawLineBy(6 * SectionUnit, 0);
    }
    SectionTexts.push_back({x, y, x + 6 * SectionUnit, y});  // its line, too
    LevelMark(x + 3 * SectionUnit, y, label);
}

std::string LevelText(Single level) { return FormatNumber(level, "#####0.00") + "m"; }

// The name of the ground at a side's surface: the fill soil when the surface
// stands above the natural ground, else the stratum the ground lies in.
// Its index in the soils table: the fill soil's, a stratum's, or 0 for none.
int GroundSoil(Single surface, Single ground) {
    if (surface > ground) return kFillSoil;
    const int count = std::clamp<int>(ProjectHeader.SoilCount, 0, kMaxSoils);
    if (count == 1) return 1;
    for (int j = count; j >= 1; --j)
        if (FactoredSoils[std::size_t(j)].TopLevel >= ground) return j;
    return 0;
}
std::string GroundSoilName(Single surface, Single ground) {
    const int j = GroundSoil(surface, ground);
    return j ? FactoredSoils[std::size_t(j)].Description.trimmed() : std::string();
}
std::string GroundSoilTag(Single surface, Single ground) {
    const int j = GroundSoil(surface, ground);
    return j == kFillSoil ? std::string(kFillTag) : StratumTag(j);
}

// The real thickness (mm) of the wall of the chosen type, 0 for none.
Single WallThickness() {
    const DesignInputRecord& d = DesignInput;
    switch (d.WallType) {
        case 0: {
            const int k = UsableSheetPileIndex();
            return k ? SheetPiles.at(std::size_t(k)).DepthOfPair : 0;
        }
        case 1: return d.PileDiameter;
        case 2: return d.PanelThickness;
        case 3: {
            const int k = UsableUCNumber(d.KingPileIndex);
            return k ? UCSections.at(std::size_t(k)).Depth : 0;
        }
        default: return 0;
    }
}

// ---------------------------------------------------------------------------
// The plan

// The largest count of piles or pile pairs drawn along one side: beyond any
// real cofferdam, it only keeps a damaged size or spacing from drawing for
// ever.
constexpr double kMaxModulesPerSide = 100000;

// Positions along a side of the plan: start corner, direction along the side
// and direction out of the cofferdam (page unit vectors).
struct Side {
    Single x0, y0, ax, ay, ox, oy;
    Single angle;  // direction out of the cofferdam, degrees on the page
    Single lengthM;
    Single X(Single along, Single out) const { return x0 + ax * along + ox * out; }
    Single Y(Single along, Single out) const { return y0 + ay * along + oy * out; }
};

Side PlanSides(int k) {
    const Single len = CofferdamFinalLength, wid = CofferdamFinalWidth;
    switch (k) {
        case 0: return {DrawingLeft, DrawingTop, 1, 0, 0, -1, 0, wid};       // top
        case 1: return {DrawingLeft, DrawingBottom, 1, 0, 0, 1, 180, wid};   // bottom
        case 2: return {DrawingLeft, DrawingTop, 0, 1, -1, 0, 90, len};      // left
        default: return {DrawingRight, DrawingTop, 0, 1, 1, 0, 270, len};    // right
    }
}

// Whole pile pairs along a side: floor for a Z pile, nearest (a half to the
// even) for a U pile. No pairs for a section without a pile width.
long PilePairs(Single sideM, Single widthOfSingle, bool nearest) {
    if (!(widthOfSingle > 0)) return 0;
    const double v = static_cast<double>(static_cast<Single>(sideM * 1000 / (2 * widthOfSingle)));
    if (!std::isfinite(v) || v <= 0) return 0;
    const double n = nearest ? RoundHalfEven(v) : std::floor(v);
    return static_cast<long>(std::min(n, kMaxModulesPerSide));
}

void DrawZSide(const Side& sd, long n, Single F, Single W, Single Dp, Single s) {
    MoveTo(sd.x0, sd.y0);
    auto by = [&](Single along, Single out) { DrawLineBy(sd.ax * along + sd.ox * out, sd.ay * along + sd.oy * out); };
    for (long i = 0; i < n; ++i) {
        by(F, 0);
        by(W - F, Dp);
        by(F, 0);
        by(W - F, -Dp);
    }
    by(F, 0);
    const Single r = 20 / s;
    for (long k = 0; k <= 2 * n; ++k) {
        const Single along = 0.55f * F + static_cast<Single>(k) * W;
        if (k % 2 == 0)
            PlainArc(sd.X(along, 0), sd.Y(along, 0), r, sd.angle, sd.angle + 180);
        else
            PlainArc(sd.X(along, Dp), sd.Y(along, Dp), r, sd.angle + 180, sd.angle + 360);
    }
}

void DrawUSide(const Side& sd, long n, Single F, Single W, Single Dp, Single s) {
    const Single h = Dp / 2, wr = (W - F) / 2, xs = F / 2 + wr, half = 20 / s;
    auto line = [&](Single a1, Single o1, Single a2, Single o2) {
        DrawLine(sd.X(a1, o1), sd.Y(a1, o1), sd.X(a2, o2), sd.Y(a2, o2));
    };
    auto interlock = [&](Single along) {
        const Single x = sd.X(along, h), y = sd.Y(along, h);
        DrawBox(x - half, y - half, x + half, y + half);
    };
    line(0, 0, F / 2, 0);
    line(F / 2, 0, xs, h);
    for (long m = 0; m < n; ++m) {
        const Single p = xs + 2 * static_cast<Single>(m) * W;
        interlock(p);
        interlock(p + W);
        line(p, h, p + wr, 2 * h);
        line(p + wr, 2 * h, p + wr + F, 2 * h);
        line(p + wr + F, 2 * h, p + W, h);
        if (m != n - 1) {
            line(p + W, h, p + W + wr, 0);
            line(p + W + wr, 0, p + W + wr + F, 0);
            line(p + W + wr + F, 0, p + 2 * W, h);
        }
    }
    const Single last = xs + (2 * static_cast<Single>(n) - 1) * W;
    line(last, h, last + wr, 0);
    line(last + wr, 0, last + wr + F / 2, 0);
}

void DrawSheetPileWall(Single s) {
    const int k = UsableSheetPileIndex();
    if (!k) return;
    const SheetPileSection& sp = SheetPiles.at(std::size_t(k));
    const Single F = sp.FlatOfPan / s, W = sp.WidthOfSingle / s, Dp = sp.DepthOfPair / s;
    const char shape = static_cast<char>(std::toupper(static_cast<unsigned char>(sp.ShapeType.data()[0])));
    SetPen(1);
    for (int side = 0; side < 4; ++side) {
        const Side sd = PlanSides(side);
        if (shape == 'U')
            DrawUSide(sd, PilePairs(sd.lengthM, sp.WidthOfSingle, true), F, W, Dp, s);
        else
            DrawZSide(sd, PilePairs(sd.lengthM, sp.WidthOfSingle, false), F, W, Dp, s);
    }
    SetPen(0);
}

void DrawBoredPileWall(Single s) {
    const DesignInputRecord& d = DesignInput;
    const Single Dp = d.PileDiameter / s, Di = d.InfillPileDiameter / s, S = d.PileSpacing / s;
    // A spacing of nothing places no piles (the rows would never end).
    if (!(S > 0) || !std::isfinite(S)) return;
    const bool infill = Di > 1;
    const Single top = DrawingTop - Dp / 2, bottom = DrawingBottom + Dp / 2;
    const Single left = DrawingLeft - Dp / 2, right = DrawingRight + Dp / 2;
    long guard = 0;
    auto more = [&] { return ++guard <= 2 * kMaxModulesPerSide; };
    Single x = left;
    while (x <= right + 1 && more()) {
        DrawCircle(x, top, Dp / 2);
        DrawCircle(x, bottom, Dp / 2);
        x += S / 2;
        if (x <= right && infill) {
            DrawCircle(x, top, Di / 2);
            DrawCircle(x, bottom, Di / 2);
        }
        x += S / 2;
    }
    guard = 0;
    Single y = top + S / 2;
    if (infill) {
        DrawCircle(left, y, Di / 2);
        DrawCircle(right, y, Di / 2);
    }
    while (more()) {
        y += S / 2;
        if (!(y <= bottom - 1)) break;
        DrawCircle(left, y, Dp / 2);
        DrawCircle(right, y, Dp / 2);
        y += S / 2;
        if (y <= bottom && infill) {
            DrawCircle(left, y, Di / 2);
            DrawCircle(right, y, Di / 2);
        }
    }
}

void DrawDiaphragmWall(Single s) {
    const Single T = DesignInput.PanelThickness / s;
    DrawBox(DrawingLeft, DrawingTop, DrawingRight, DrawingBottom);
    DrawBox(DrawingLeft - T, DrawingTop - T, DrawingRight + T, DrawingBottom + T);
}

// Intermediate king piles along a side: count n + 1 at the spacing, centred
// on `centre`; a negative count draws none.
template <class F>
void KingPileRun(double n, Single centre, Single S, F&& pile) {
    if (!std::isfinite(n) || n < 0 || !(S > 0)) return;
    n = std::min(n, kMaxModulesPerSide);
    const Single half = static_cast<Single>(n / 2) * S;
    long count = 0;
    for (Single v = centre - half; v < centre + half + 1 && count <= n + 1; v += S, ++count) pile(v);
}

void DrawKingPileWall(Single s) {
    const DesignInputRecord& d = DesignInput;
    const int k = UsableUCNumber(d.KingPileIndex);
    if (!k) return;
    const SteelSection sec = UCSections.at(std::size_t(k));
    const Single S = d.KingPileSpacing / s, corner = 300 / s;
    const double spacing = d.KingPileSpacing;
    const double nAcross = std::floor((CofferdamFinalWidth * 1000.0 - 600 - sec.Width - spacing) / spacing);
    DrawSteelSection(DrawingLeft + corner, DrawingTop, "B", "I", sec);
    DrawSteelSection(DrawingRight - corner, DrawingTop, "B", "I", sec);
    DrawSteelSection(DrawingLeft + corner, DrawingBottom, "T", "I", sec);
    DrawSteelSection(DrawingRight - corner, DrawingBottom, "T", "I", sec);
    KingPileRun(nAcross, DrawingCentreX, S, [&](Single x) {
        DrawSteelSection(x, DrawingTop, "B", "I", sec);
        DrawSteelSection(x, DrawingBottom, "T", "I", sec);
    });
    const double nDown = std::floor((CofferdamFinalLength * 1000.0 - 600 - sec.Depth - spacing) / spacing);
    DrawSteelSection(DrawingLeft, DrawingTop + corner, "R", "H", sec);
    DrawSteelSection(DrawingRight, DrawingTop + corner, "L", "H", sec);
    DrawSteelSection(DrawingLeft, DrawingBottom - corner, "R", "H", sec);
    DrawSteelSection(DrawingRight, DrawingBottom - corner, "L", "H", sec);
    KingPileRun(nDown, DrawingCentreY, S, [&](Single y) {
        DrawSteelSection(DrawingLeft, y, "R", "H", sec);
        DrawSteelSection(DrawingRight, y, "L", "H", sec);
    });
}

}  // namespace

// ---------------------------------------------------------------------------

void DrawFrameLayout(int frame) {
    OnLayer layer("TARQSTEEL");
    if (LableBoldFlag == kTrue) BoldOff();
    SetPen(0);
    const FrameGeometry g = FrameQuantities(frame);
    const Single Cx = g.Cx, Cy = g.Cy, L = g.L, W = g.W, Dw = g.Dw, Tf = g.Tf, E = g.E, Bo = g.Bo;

    // 1. Width walings, bottom then top, over the frame's overall width.
    const Single xl = Cx - W / 2 - Dw / 2, xr = Cx + W / 2 + Dw / 2;
    for (int side = 0; side < 2; ++side) {
        const bool bottom = side == 0;
        const Single yc = bottom ? Cy + L / 2 : Cy - L / 2;
        const Single out = bottom ? 1.0f : -1.0f;  // towards the outer face
        Box(xl, yc - Dw / 2, xr, yc + Dw / 2);
        const Single outerLine = yc + out * (Dw / 2 - Tf), innerLine = yc - out * (Dw / 2 - Tf);
        Line(xl, outerLine, xr, outerLine);
        Line(xl, innerLine, xr, innerLine);
        Box(Cx + W / 2 - Dw / 2, innerLine, Cx + W / 2 - Dw / 2 + E, outerLine);
        Box(Cx - W / 2 + Dw / 2 - E, innerLine, Cx - W / 2 + Dw / 2, outerLine);
    }
    // Between the flange lines of a width waling (bottom or top).
    auto widthWalingStiffener = [&](bool bottom, Single xc) {
        const Single yc = bottom ? Cy + L / 2 : Cy - L / 2;
        Box(xc - E / 2, yc - (Dw / 2 - Tf), xc + E / 2, yc + (Dw / 2 - Tf));
    };
    // 2. Brace stiffeners in the width walings.
    if (g.brace) {
        widthWalingStiffener(false, Cx - W / 2 + Bo);
        widthWalingStiffener(false, Cx + W / 2 - Bo);
        widthWalingStiffener(true, Cx - W / 2 + Bo);
        widthWalingStiffener(true, Cx + W / 2 - Bo);
    }
    // 3. Stiffeners at the length struts.
    const Single ls = g.plan->LengthStrutSpacing * g.S, ws = g.plan->WidthStrutSpacing * g.S;
    for (int i = 1; i <= g.c; ++i) {
        const Single x = Cx - static_cast<Single>(g.c - 1) * ls / 2 + static_cast<Single>(i - 1) * ls;
        widthWalingStiffener(false, x);
        widthWalingStiffener(true, x);
    }

    // 4. Length walings, left then right, between the width walings.
    const Single yt = Cy - L / 2 + Dw / 2, yb = Cy + L / 2 - Dw / 2;
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        const Single xc = left ? Cx - W / 2 : Cx + W / 2;
        const Single out = left ? -1.0f : 1.0f;
        Box(xc - Dw / 2, yt, xc + Dw / 2, yb);
        Line(xc - Dw / 2, yt + E, xc + Dw / 2, yt + E);
        Line(xc - Dw / 2, yb - E, xc + Dw / 2, yb - E);
        const Single outerLine = xc + out * (Dw / 2 - Tf), innerLine = xc - out * (Dw / 2 - Tf);
        Line(outerLine, yt + E, outerLine, yb - E);
        Line(innerLine, yt + E, innerLine, yb - E);
    }
    auto lengthWalingStiffener = [&](bool left, Single yc) {
        const Single xc = left ? Cx - W / 2 : Cx + W / 2;
        Box(xc - (Dw / 2 - Tf), yc - E / 2, xc + (Dw / 2 - Tf), yc + E / 2);
    };
    // 5. Brace stiffeners in the length walings.
    if (g.brace) {
        lengthWalingStiffener(true, Cy + L / 2 - Bo);
        lengthWalingStiffener(true, Cy - L / 2 + Bo);
        lengthWalingStiffener(false, Cy + L / 2 - Bo);
        lengthWalingStiffener(false, Cy - L / 2 + Bo);
    }
    // 6. Stiffeners at the width struts.
    for (int k = 1; k <= g.b; ++k) {
        const Single y = Cy - static_cast<Single>(g.b - 1) * ws / 2 + static_cast<Single>(k - 1) * ws;
        lengthWalingStiffener(true, y);
        lengthWalingStiffener(false, y);
    }

    if (g.brace) {
        // 7. Brace end plates against the walings' inner faces.
        const Single Pb = g.Pb;
        const Single xli = Cx - W / 2 + Dw / 2, xri = Cx + W / 2 - Dw / 2;
        const Single ybi = Cy + L / 2 - Dw / 2, yti = Cy - L / 2 + Dw / 2;
        Box(xli, Cy + L / 2 - Bo - Pb / 2, xli + E, Cy + L / 2 - Bo + Pb / 2);
        Box(xli, Cy - L / 2 + Bo - Pb / 2, xli + E, Cy - L / 2 + Bo + Pb / 2);
        Box(xri - E, Cy + L / 2 - Bo - Pb / 2, xri, Cy + L / 2 - Bo + Pb / 2);
        Box(xri - E, Cy - L / 2 + Bo - Pb / 2, xri, Cy - L / 2 + Bo + Pb / 2);
        Box(Cx - W / 2 + Bo - Pb / 2, ybi - E, Cx - W / 2 + Bo + Pb / 2, ybi);
        Box(Cx + W / 2 - Bo - Pb / 2, ybi - E, Cx + W / 2 - Bo + Pb / 2, ybi);
        Box(Cx - W / 2 + Bo - Pb / 2, yti, Cx - W / 2 + Bo + Pb / 2, yti + E);
        Box(Cx + W / 2 - Bo - Pb / 2, yti, Cx + W / 2 - Bo + Pb / 2, yti + E);

        // 8. The braces, at 45 degrees from plate face to plate face; a
        // positive offset lies away from the corner.
        const Single r2 = std::sqrt(2.0f);
        for (int k = 0; k < 4; ++k) {
            PenForLine(g, k);
            const Single d = g.o[k] * r2;
            Line(xli + E, Cy + L / 2 - Bo - d, Cx - W / 2 + Bo + d, ybi - E);
            Line(xli + E, Cy - L / 2 + Bo + d, Cx - W / 2 + Bo + d, yti + E);
            Line(xri - E, Cy - L / 2 + Bo + d, Cx + W / 2 - Bo - d, yti + E);
            Line(xri - E, Cy + L / 2 - Bo - d, Cx + W / 2 - Bo - d, ybi - E);
        }
    }

    // 9, 10. The struts, segment by segment between crossings.
    for (int i = 1; i <= g.c; ++i)
        for (int j = 1; j <= g.b + 1; ++j) DrawLengthStrutSegment(g, i, j);
    for (int i = 1; i <= g.b; ++i)
        for (int j = 1; j <= g.c + 1; ++j) DrawWidthStrutSegment(g, i, j);

    // 11. A square plate at every crossing.
    for (int n = 1; n <= g.b * g.c; ++n) {
        const FrameJointRecord& jt = JointAt(g, g.design->CornerJoints[5] + n - 1);
        const Single x = g.PageX(jt.x), y = g.PageY(jt.y);
        Box(x - g.Pc / 2, y - g.Pc / 2, x + g.Pc / 2, y + g.Pc / 2);
    }
    SetPen(0);
}

void DrawFramePlan(Integer& n) {
    if (!StandsForDrawing(n)) return;
    ReportFrameScale = static_cast<Single>(1000.0 / DrawingScale);
    DrawFrameLayout(n);
}

void PrintFramePage() {
    NewPage();
    PrintPageHeader();
    const PropRecord& p = PropOf(ReportFrame);
    const CofferdamPlanState& plan = StandingDesign(ReportFrame).Solved->Plan;
    // The same section and grade texts as the frame's check pages.
    const std::string waling = FrameWalingText();
    const std::string strut = FrameStrutText();

    if (LableBoldFlag == kTrue) BoldOn();
    PrintText(0, 12, "Frame ref.");
    PrintText(0, 13, "Frame level");
    PrintText(17, 12, std::to_string(ReportFrame));
    PrintText(17, 13, FormatNumber(p.Level, "####.00"));
    PrintText(30, 12, "Waling Section");
    PrintText(30, 13, "Strut Section");
    PrintText(48, 12, waling);
    PrintText(48, 13, strut);
    if (LableBoldFlag == kTrue) BoldOff();
    // A frame whose prop carries nothing says so above its plan, and a frame
    // whose members run into each other says so under that.
    const std::string none = PropNoForceLine(ReportFrame, "frame",
                                             static_cast<Single>(StandingDesign(ReportFrame).Solved->DesignLoad));
    const Single faultsFrom = none.empty() ? 15 : PrintMessageLines(0, 15, none, {}, 180);
    PrintFrameLayoutFaults(faultsFrom, 21);

    OutputTarget* printer = OutputTargetFor(DevicePrinter);
    if (!printer) throw OutputDeviceError("no printer available");
    const Single pageWidth = static_cast<Single>(printer->PageWidth());
    DrawingCentreX = (pageWidth - LeftMargin - RightMargin) / 2;
    DrawingLeft = DrawingCentreX - 65;
    DrawingRight = DrawingCentreX + 65;
    DrawingTop = 80;
    DrawingBottom = 260;
    DrawingCentreY = (DrawingTop + DrawingBottom) / 2;
    const Single across = (DrawingRight - DrawingLeft) / (plan.FrameCentreWidth + plan.WalingDepth);
    const Single down = (DrawingBottom - DrawingTop) / (plan.FrameCentreLength + plan.WalingDepth);
    ReportFrameScale = down < across ? down : across;
    DrawFrameLayout(ReportFrame);
}

void DrawSteelSection(Single X, Single Y, const std::string& Anchor, const std::string& Orientation,
                      const SteelSection& Section) {
    const Single s = static_cast<Single>(DrawingScale);
    const Single D = Section.Depth / s, B = Section.Width / s, T = Section.FlangeThickness / s,
                 t = Section.WebThickness / s, r = Section.RootRadius / s;
    auto first = [](const std::string& text) {
        return text.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    };
    const bool across = first(Orientation) == 'I';
    const Single w = across ? B : D, h = across ? D : B;
    Single x0 = X, y0 = Y;
    switch (first(Anchor)) {
        case 'T': x0 = X - w / 2; y0 = Y + h; break;
        case 'B': x0 = X - w / 2; y0 = Y; break;
        case 'L': x0 = X; y0 = Y + h / 2; break;
        case 'R': x0 = X - w; y0 = Y + h / 2; break;
        case 'C': x0 = X - w / 2; y0 = Y + h / 2; break;
        default: break;
    }
    const Single e = B / 2 - t / 2 - r;
    auto polyline = [](std::initializer_list<std::pair<Single, Single>> pts) {
        auto it = pts.begin();
        Single px = it->first, py = it->second;
        MoveTo(px, py);
        for (++it; it != pts.end(); ++it) {
            DrawLineBy(it->first - px, it->second - py);
            px = it->first;
            py = it->second;
        }
    };
    if (across) {
        polyline({{x0 + e, y0 - T}, {x0, y0 - T}, {x0, y0}, {x0 + B, y0}, {x0 + B, y0 - T}, {x0 + B - e, y0 - T}});
        polyline({{x0 + e, y0 - D + T},
                  {x0, y0 - D + T},
                  {x0, y0 - D},
                  {x0 + B, y0 - D},
                  {x0 + B, y0 - D + T},
                  {x0 + B - e, y0 - D + T}});
        MoveTo(x0 + B / 2 + t / 2, y0 - T - r);
        DrawLineBy(0, -(D - 2 * T - 2 * r));
        MoveTo(x0 + B / 2 - t / 2, y0 - T - r);
        DrawLineBy(0, -(D - 2 * T - 2 * r));
        PlainArc(x0 + B / 2 - t / 2 - r, y0 - T - r, r, 270, 360);
        PlainArc(x0 + B / 2 + t / 2 + r, y0 - T - r, r, 180, 270);
        PlainArc(x0 + B / 2 - t / 2 - r, y0 - D + T + r, r, 0, 90);
        PlainArc(x0 + B / 2 + t / 2 + r, y0 - D + T + r, r, 90, 180);
    } else {
        polyline({{x0 + T, y0 - e}, {x0 + T, y0}, {x0, y0}, {x0, y0 - B}, {x0 + T, y0 - B}, {x0 + T, y0 - B + e}});
        polyline({{x0 + D - T, y0 - e},
                  {x0 + D - T, y0},
                  {x0 + D, y0},
                  {x0 + D, y0 - B},
                  {x0 + D - T, y0 - B},
                  {x0 + D - T, y0 - B + e}});
        MoveTo(x0 + T + r, y0 - B / 2 + t / 2);
        DrawLineBy(D - 2 * T - 2 * r, 0);
        MoveTo(x0 + T + r, y0 - B / 2 - t / 2);
        DrawLineBy(D - 2 * T - 2 * r, 0);
        PlainArc(x0 + T + r, y0 - B / 2 + t / 2 + r, r, 90, 180);
        PlainArc(x0 + T + r, y0 - B / 2 - t / 2 - r, r, 180, 270);
        PlainArc(x0 + D - T - r, y0 - B / 2 + t / 2 + r, r, 0, 90);
        PlainArc(x0 + D - T - r, y0 - B / 2 - t / 2 - r, r, 270, 360);
    }
}

void DrawCofferdamPlan() {
    const Single s = static_cast<Single>(DrawingScale);
    SetPen(0);
    const Single halfLength = CofferdamFinalLength * 1000 / (2 * s);
    const Single halfWidth = CofferdamFinalWidth * 1000 / (2 * s);
    DrawingTop = DrawingCentreY - halfLength;
    DrawingBottom = DrawingCentreY + halfLength;
    DrawingLeft = DrawingCentreX - halfWidth;
    DrawingRight = DrawingCentreX + halfWidth;

    OnLayer layer("TARQOUTLINE");
    switch (DesignInput.WallType) {
        case 0: DrawSheetPileWall(s); break;
        case 1: DrawBoredPileWall(s); break;
        case 2: DrawDiaphragmWall(s); break;
        case 3: DrawKingPileWall(s); break;
        default: break;
    }

    if (ProjectHeader.PropCount == 0) return;
    if (!StandsForDrawing(1)) return;
    ReportFrameScale = static_cast<Single>(1000.0 / DrawingScale);
    DrawFrameLayout(1);
}

namespace {

// Lays out the cross section at DrawingScale about the drawing centre and
// draws it. `measuring`: the layout stops at the key, which it only measures,
// and gives the foot of what it would draw (under the key, or under its
// lowest text) and, in `head`, the top of its highest text or line (the
// tags, held inside the text area on a fitted page, apart); the frames'
// walings, inside the drawing, are left out.
Single LayOutSection(bool measuring, Single* head = nullptr) {
    const Single s = static_cast<Single>(DrawingScale);
    const Single Cx = DrawingCentreX;

    // The deepest excavation; of equals, the last.
    int k = 0;
    Single lowest = 100000;
    const int stages = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    for (int i = stages; i >= 1; --i)
        if (Stages[std::size_t(i)].PassiveSurfaceLevel < lowest) {
            lowest = Stages[std::size_t(i)].PassiveSurfaceLevel;
            k = i;
        }
    // Without stages the initial state is drawn.
    const StageRecord& st = Stages[std::size_t(k)];
    const Single top = WallGeometry.PileTopLevel;
    const Single AG = st.ActiveGroundLevel, AS = st.ActiveSurfaceLevel, AW = st.ActiveWaterLevel;
    const Single PG = st.PassiveGroundLevel, PS = st.PassiveSurfaceLevel, PW = st.PassiveWaterLevel;
    const Single toe = st.ToeLevel;

    DrawingTop = DrawingCentreY - (top - toe) * 1000 / (2 * s);
    const Single H = (top - toe) * 1000 / s;
    auto y = [&](Single level) { return DrawingTop + (top - level) * 1000 / s; };

    // A DXF file at scale 1: one page millimetre in the units drawn (see
    // SectionUnit), and the lines of ground, water and strata across the drawing's
    // width, 80 page millimetres either side of the wall's face as the
    // report's drawing window is. On a page they are 50 mm long.
    struct Units {
        Single unit = SectionUnit, drop = SectionTextDrop, height = DxfTextHeight;
        FileTextMeasure measure = gFileText;
        ~Units() {
            SectionUnit = unit;
            SectionTextDrop = drop;
            DxfTextHeight = height;
            gFileText = measure;
        }
    } kept;
    const bool fullSize = OutputDevice == DeviceDxf && DrawingScale == 1;
    if (fullSize) {
        const Single across = 2000.0f / 160, down = (top - toe) * 1000 / 180;
        SectionUnit = static_cast<Single>(ScaleForRatio(down > across ? down : across, IsSet(ProjectHeader.StandardReportScales)));
        DxfTextHeight = 2.5f * SectionUnit;
        SectionTextDrop = DxfTextHeight;
        gFileText = {1.6f * DxfTextHeight, 0.8f * DxfTextHeight};
    } else {
        gFileText = {};
    }
    const Single u = SectionUnit;
    // On a page a stratum's boundary is drawn 4 mm under its level, so that
    // its name under it stays clear of the level's other marks. A DXF file
    // at full size is read as geometry: there the boundary stands at its
    // true level and only the name keeps its distance from it.
    const Single boundaryDrop = fullSize ? 0 : 4 * u;
    SectionTexts.clear();
    const Single L = fullSize ? Cx - 80 * u : Cx - WallThickness() / s - 50;
    const Single R = fullSize ? Cx + 80 * u : Cx + 50;

    // The wall, from the excavated face back to the retained face.
    const Single t = WallThickness() / s;
    const Single back = Cx - t;
    // The hatching of the ground and the marks under the water levels are
    // kept clear of the texts: a soil name that would fall on them moves down
    // a line at a time, as it does off another text.
    auto keepClear = [](Single x1, Single y1, Single x2, Single y2) { SectionTexts.push_back({x1, y1, x2, y2}); };
    keepClear(back - 30 * u, y(AS), back - 18 * u, y(AS) + 4 * u);
    keepClear(Cx + 18 * u, y(PS), Cx + 30 * u, y(PS) + 4 * u);
    if (AW > LowestToeLevel) keepClear(back - 48 * u, y(AW) + 1 * u, back - 34 * u, y(AW) + 4 * u);
    if (PW > LowestToeLevel) keepClear(Cx + 34 * u, y(PW) + 1 * u, Cx + 48 * u, y(PW) + 4 * u);
    // The water's level marks, drawn after the ground's names, are kept
    // clear of them too.
    if (AW > LowestToeLevel && AW != AS) keepClear(back - 46.5f * u, y(AW) - 3 * u, back - 43.5f * u, y(AW));
    if (PW > LowestToeLevel && PW != PG) keepClear(Cx + 43.5f * u, y(PW) - 3 * u, Cx + 46.5f * u, y(PW));
    // So are the wall and the level lines of ground, water and strata: a
    // text may hang under a line or stand on it, but no line runs through it.
    auto keepLineClear = [&](Single x1, Single x2, Single yl) { keepClear(std::min(x1, x2), yl, std::max(x1, x2), yl); };
    keepLineClear(back, L, y(AS));
    keepLineClear(Cx, R, y(PS));
    if (AW > LowestToeLevel) keepLineClear(back, L, y(AW));
    if (PW > LowestToeLevel) keepLineClear(Cx, R, y(PW));
    keepClear(back, DrawingTop, Cx, DrawingTop + H);
    for (int j = 1; j <= std::clamp<int>(ProjectHeader.SoilCount, 0, kMaxSoils); ++j) {
        const Single level = Soils[std::size_t(j)].TopLevel;
        if (level < AG && level >= LowestToeLevel) keepLineClear(L, back, y(level) + boundaryDrop);
        if (level < PG && level >= LowestToeLevel) keepLineClear(Cx, R, y(level) + boundaryDrop);
    }
    const Integer wallType = DesignInput.WallType;
    SetPen(1);
    if (wallType >= 0 && wallType <= 3) {
        OnLayer layer("TARQOUTLINE");
        MoveTo(Cx, DrawingTop);
        DrawBoxBy(-t, H);
        if (wallType == 3) {
            const int kp = UsableUCNumber(DesignInput.KingPileIndex);
            if (kp) {
                OnLayer steel("TARQSTEEL");
                const SteelSection& uc = UCSections.at(std::size_t(kp));
                MoveTo(Cx - uc.FlangeThickness / s, DrawingTop);
                DrawBoxBy(-(uc.Depth - 2 * uc.FlangeThickness) / s, H);
            }
        }
    }
    SetPen(0);
    if (top > AG) LevelMark(Cx - t / 2, DrawingTop, LevelText(top));
    LevelMarkOnLine(Cx + 3 * u, y(toe), LevelText(toe));

    // Retained ground.
    const Single ya = y(AS);
    {
        OnLayer layer("TARQGENERAL");
        SetPen(1);
        DrawLine(back, ya, L, ya);
        SetPen(0);
        for (int j = 0; j < 5; ++j) DrawLine(back - (30 - 2 * j) * u, ya + 4 * u, back - (26 - 2 * j) * u, ya);
        for (int j = 0; j < 5; ++j) DrawLine(back - (18 + 2 * j) * u, ya + 4 * u, back - (22 + 2 * j) * u, ya);
    }
    LevelMark(back - 25 * u, ya, GeneralNumber(AG) + "m");
    // The strata's boundaries on each side (4 mm under their levels on a
    // page): each name stays between its own boundary and the next one down.
    const int soilCount = std::clamp<int>(ProjectHeader.SoilCount, 0, kMaxSoils);
    auto nextBoundary = [&](Single from, Single groundLevel) {
        Single next = DrawingTop + H;
        for (int j = 1; j <= soilCount; ++j) {
            const Single level = Soils[std::size_t(j)].TopLevel;
            if (!(level < groundLevel && level >= LowestToeLevel)) continue;
            const Single yj = y(level) + boundaryDrop;
            if (yj > from + 0.01f * u && yj < next) next = yj;
        }
        return next;
    };
    // A ground's name keyed is keyed with the level of what it names: the
    // fill's surface, or the stratum's own top, as the stratum's boundary
    // is keyed (one tag, one level).
    auto groundKey = [&](Single yl, Single surface, Single ground, bool right) {
        const int j = GroundSoil(surface, ground);
        const Single level = j >= 1 && j < kFillSoil ? FactoredSoils[std::size_t(j)].TopLevel : surface;
        return KeyedLabel{yl, GroundSoilTag(surface, ground), LevelText(level), GroundSoilName(surface, ground), false, right};
    };
    std::vector<KeyedLabel> keyed;
    if (!PrintInside(L, ya, nextBoundary(ya, AG), GroundSoilName(AS, AG))) keyed.push_back(groundKey(ya, AS, AG, false));
    // Under a fill, the stratum of the natural ground has no line of its
    // own: its tag stands at the left edge at the ground's level and the
    // key names it.
    if (AS > AG) {
        const int j = GroundSoil(AG, AG);
        if (j >= 1 && j < kFillSoil && !GroundSoilName(AG, AG).empty()) keyed.push_back(groundKey(y(AG), AG, AG, false));
    }

    // Excavated ground.
    const Single yp = y(PS);
    {
        OnLayer layer("TARQGENERAL");
        SetPen(1);
        DrawLine(Cx, yp, R, yp);
        SetPen(0);
        for (int j = 0; j < 5; ++j) DrawLine(Cx + (30 - 2 * j) * u, yp + 4 * u, Cx + (26 - 2 * j) * u, yp);
        for (int j = 0; j < 5; ++j) DrawLine(Cx + (18 + 2 * j) * u, yp + 4 * u, Cx + (22 + 2 * j) * u, yp);
    }
    LevelMark(Cx + 25 * u, yp, LevelText(PG));
    if (!PrintInside(Cx + 3 * u, yp, nextBoundary(yp, PG), GroundSoilName(PS, PG)))
        keyed.push_back(groundKey(yp, PS, PG, true));

    // Ground water: the level across the drawing, the water mark under it.
    auto water = [&](Single from, Single to, Single mark, int dir) {
        const Single yw = mark;
        OnLayer layer("TARQGENERAL");
        DrawLine(from, yw, to, yw);
        for (int k2 = 1; k2 <= 4; ++k2)
            DrawLine(from + dir * (32 + 2 * k2) * u, yw + k2 * u, from + dir * (50 - 2 * k2) * u, yw + k2 * u);
    };
    if (AW > LowestToeLevel) {
        water(back, L, y(AW), -1);
        if (AW != AS) LevelMark(back - 45 * u, y(AW), LevelText(AW));
    }
    if (PW > LowestToeLevel) {
        water(Cx, R, y(PW), +1);
        if (PW != PG) LevelMark(Cx + 45 * u, y(PW), LevelText(PW));
    }

    // Strata below the ground of each side, their boundary drawn with the
    // name beneath (on a page 4 mm under the level). A stratum without a
    // name is keyed by its level, so that no boundary goes unlabelled and
    // the key's letters run on without a gap.
    const int soils = std::clamp<int>(ProjectHeader.SoilCount, 0, kMaxSoils);
    auto printedInPlace = [](Single x, Single from, Single to, const std::string& name) {
        return !name.empty() && PrintInside(x, from, to, name);
    };
    for (int j = 1; j <= soils; ++j) {
        const SoilRecord& soil = Soils[std::size_t(j)];
        if (soil.TopLevel < AG && soil.TopLevel >= LowestToeLevel) {
            const Single yj = y(soil.TopLevel) + boundaryDrop;
            if (!printedInPlace(L, yj + 1 * u, nextBoundary(yj, AG), soil.Description.trimmed()))
                keyed.push_back({yj, StratumTag(j), LevelText(soil.TopLevel), soil.Description.trimmed()});
            OnLayer layer("TARQGENERAL");
            DrawLine(L, yj, back, yj);
        }
    }
    for (int j = 1; j <= soils; ++j) {
        const SoilRecord& soil = Soils[std::size_t(j)];
        if (soil.TopLevel < PG && soil.TopLevel >= LowestToeLevel) {
            const Single yj = y(soil.TopLevel) + boundaryDrop;
            if (!printedInPlace(Cx + 3 * u, yj + 1 * u, nextBoundary(yj, PG), soil.Description.trimmed()))
                keyed.push_back({yj, StratumTag(j), LevelText(soil.TopLevel), soil.Description.trimmed(), false, true});
            OnLayer layer("TARQGENERAL");
            DrawLine(Cx, yj, R, yj);
        }
    }

    // The names with no room in their strata: tags beside the drawing with
    // leaders to their boundaries, and the key under it (the walings' marks
    // stand inside the drawing, clear of both).
    Single foot = DrawingTop + H;
    for (const PrintedTextBox& b : SectionTexts) foot = std::max(foot, b.y2);
    if (head) {
        *head = DrawingTop;
        for (const PrintedTextBox& b : SectionTexts) *head = std::min(*head, b.y1);
    }
    if (!keyed.empty()) {
        LabelRoom room(0.3 * u);
        const Single lowest = foot;
        for (const PrintedTextBox& b : SectionTexts) room.Take(b.x1, b.y1, b.x2, b.y2);
        KeyPlace at;
        at.leftEdge = L;
        at.rightEdge = R;
        // Tags may stand above the wall's top, but on a drawing fitted to
        // its page no higher than the page's text area: above it they would
        // fall off the picture.
        const bool fittedToPage = DrawingFitsPage && !fullSize && OutputDevice != DeviceDxf;
        at.top = fittedToPage ? std::max(DrawingTop - 20 * u, 0.0f) : DrawingTop - 20 * u;
        at.bottom = DrawingTop + H + 2 * u;
        at.keyTop = lowest + 4 * u;
        at.keyLeft = L - 30 * u;
        at.keyRight = R + 30 * u;
        at.unit = u;
        at.drop = SectionTextDrop;
        at.onPage = !fullSize;
        at.lineHeight = gFileText.line;
        at.charWidth = gFileText.character;
        if (measuring) return at.keyTop + KeyHeight(keyed, at);
        OnLayer layer("TARQOTHER");
        foot = PrintTagsAndKey(keyed, room, at);
    }
    if (measuring) return foot;

    // The waling of every frame at its level.
    const int props = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    if (props == 0) return foot;
    for (int i = 1; i <= props; ++i) {
        if (!StandsForDrawing(i)) continue;
        const PropRecord& p = Props[std::size_t(i)];
        if (p.WalingType == 1 || p.WalingType == 2)
            DrawnSection = UBRow(p.WalingUBNumber);
        else if (p.WalingType == 3)
            DrawnSection = FrameUCRow(p.WalingUCNumber);
        const Single x = Cx + (CofferdamFinalLength - FrameOverallLength) * 0.5f * 1000 / s;
        const Single yl = y(static_cast<Single>(p.Level));
        OnLayer layer("TARQSTEEL");
        if (p.WalingType == 1) {
            const Single gap = (DrawnSection.Width / 2 + 2.5f) / s;
            DrawSteelSection(x, yl - gap, "Left", "H", DrawnSection);
            DrawSteelSection(x, yl + gap, "Left", "H", DrawnSection);
        } else {
            DrawSteelSection(x, yl, "Left", "H", DrawnSection);
        }
        LevelMarkOnLine(Cx + 1500 / s, yl, LevelText(static_cast<Single>(p.Level)));
    }
    return foot;
}

}  // namespace

void DrawCofferdamSection() {
    // A drawing of its own, fitted to its page and printed without a
    // stated scale, has its key under it at the left, as the report's
    // page has: when the key would not end above the page's last line, the
    // drawing is drawn shorter from the same top, at a smaller scale, until
    // it does, rather than the key rising into the drawing. The report's
    // page and the DXF file keep the scale they state.
    // Above the wall's top, its level and what else stands there keep
    // within the page's text area too: the drawing moves down by what would
    // stand above it (the picture ends at the page's edge), and is drawn
    // shorter when the key would then pass the last line.
    const bool fitted = DrawingFitsPage && OutputDevice != DeviceDxf && LinesPerPage > 0;
    if (fitted) {
        const Single last = static_cast<Single>(LinesPerPage - 1) * LineHeight;
        Single least = 0;  // a quarter of the wall's height as fitted: no shorter
        for (int pass = 0; pass < 8; ++pass) {
            Single foot = 0, head = 0;
            {
                MeasuringOnly measure;
                foot = LayOutSection(true, &head);
            }
            const Single height = 2 * (DrawingCentreY - DrawingTop);  // of the wall, top to toe
            if (pass == 0) least = height / 4;
            const Single down = head < 0 ? -head : 0;
            const Single over = foot + down - last;
            if (!(down > 0) && !(over > 0)) break;
            if (over > 0 && !(height > least)) break;
            const Single shorter = over > 0 ? std::max(height - over - 1, least) : height;
            DrawingScale *= height / shorter;
            DrawingCentreY = DrawingTop + down + shorter / 2;
        }
    }
    LayOutSection(false);
}

void InstallCofferdamDrawings() {
    DrawingRoutines& d = Drawings();
    d.DrawCofferdamSection = [] { DrawCofferdamSection(); };
    d.DrawCofferdamPlan = [] { DrawCofferdamPlan(); };
    d.DrawFramePlan = [](Integer frame) { DrawFramePlan(frame); };
    d.PrepareFrameDrawing = [](Integer kind) { PrepareFrameDrawing(kind); };
}

void PrepareFrameDrawing(Integer kind) {
    const int props = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    if (kind == -1) {
        // The cross section draws the waling of every frame that stands.
        for (int i = 1; i <= props; ++i) DesignFrame(i);
    } else if (kind == -2) {
        // The plan draws frame 1 on the wall.
        if (props > 0) DesignFrame(1);
    } else {
        DesignFrame(kind);
    }
}

namespace {

void FitPlanForDrawing(Single& length, Single& width) {
    FitCofferdamPlan();
    length = CofferdamFinalLength;
    width = CofferdamFinalWidth;
}

[[maybe_unused]] const bool kPlanSizeRegistered = RegisterCofferdamPlanSize(FitPlanForDrawing);

}  // namespace
