#include "tiedwall/tiedviews.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "model/numbers.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/pi.h"
#include "model/records.h"
#include "model/results.h"
#include "model/resultupdates.h"
#include "model/viewstate.h"
#include "platform/labelroom.h"
#include "platform/roomcanvas.h"
#include "tiedwall/anchorsoils.h"
#include "tiedwall/anchorwedges.h"
#include "tiedwall/tiecatalogues.h"
#include "tiedwall/tiedtab_rules.h"
#include "tiedwall/tiedwall.h"

namespace {

constexpr Rgb kPlaneColour{255, 192, 192};
constexpr Rgb kWaterColour{0, 0, 255};
constexpr Rgb kStrataColour{0, 100, 0};
constexpr Rgb kSurchargeColour{128, 0, 0};
// Repeated elements of the plan beyond this many are off the picture anyway.
constexpr int kMostRepeats = 2000;

double Radians(double degrees) { return degrees * kPiAsSingle / 180; }

int Int(double x) {
    if (!std::isfinite(x)) return 0;
    return static_cast<int>(std::clamp(std::floor(x), -1e6, 1e6));
}
int MadeOdd(int n) { return 2 * Int(n / 2.0) + 1; }
int MadeEven(int n) { return 2 * Int(n / 2.0); }
int Bounded(int n) { return std::clamp(n, 0, kMostRepeats); }

bool ZShape(const SheetPileSection& s) {
    const std::string shape = s.ShapeType.trimmed();
    return shape.empty() || (shape[0] != 'U' && shape[0] != 'u');
}

const StageRecord& DesignStage() { return Stages[std::size_t(std::clamp<int>(TieStage, 0, kMaxStages))]; }

Single AnchorTop(const StageRecord& s) {
    return s.ActiveGroundLevel > s.ActiveFillLevel ? s.ActiveGroundLevel : s.ActiveFillLevel;
}

// ------------------------------------------------------------- cross section

struct Section {
    double s = 0;         // twips per metre
    double yT = 0;        // y of the wall top
    double top = 0;       // PileTopLevel
    double y(double level) const { return yT + s * (top - level); }
};

// One channel of a waling: D across (from xNear, the end toward the wall,
// away from the wall), B high from the face toward the tie at yFace, going
// up (dir -1) or down (dir +1); the web on the tie's side.
void Channel(Canvas& c, double xNear, double yFace, int dir, const WalingChannelRecord& w, double s) {
    const double D = w.Depth * s / 1000, B = w.FlangeWidth * s / 1000;
    const double T = w.FlangeThickness * s / 1000, t = w.WebThickness * s / 1000;
    const double x0 = xNear, x1 = xNear - D;
    const double yb = yFace, yt = yFace + dir * B, yw = yFace + dir * t;
    c.Line(x1, yb, x0, yb);
    c.LineTo(x0, yt);
    c.LineTo(x0 - T, yt);
    c.LineTo(x0 - T, yw);
    c.LineTo(x1 + T, yw);
    c.LineTo(x1 + T, yt);
    c.LineTo(x1, yt);
    c.LineTo(x1, yb);
}

// A waling of twin channels behind the face at x `face`, about the tie
// centre yc (half thickness k, slope theta rising towards the wall).
void Waling(Canvas& c, double face, double yc, double k, double theta, const WalingChannelRecord& w, double s) {
    const double D = w.Depth / 1000;
    double above = 0.01, below = 0.01;
    if (theta < 0) above += D * std::fabs(std::tan(theta));
    if (theta > 0) below += D * std::tan(theta);
    Channel(c, face - 10, yc - k - above * s, -1, w, s);
    Channel(c, face - 10, yc + k + below * s, +1, w, s);
}

// A horizontal line from x1 to x2 at y, broken across [xa, xb] when `broken`.
void LineBroken(Canvas& c, double x1, double x2, double y, bool broken, double xa, double xb) {
    if (!broken) {
        c.Line(x1, y, x2, y);
        return;
    }
    const double lo = std::min(x1, x2), hi = std::max(x1, x2);
    if (xa > lo) c.Line(lo, y, std::min(xa, hi), y);
    if (xb < hi) c.Line(std::max(xb, lo), y, hi, y);
}

}  // namespace

namespace {
TiedSectionKey gSectionKey;
}  // namespace

void DrawTiedWallSection(Canvas& target) {
    gSectionKey = {};
    // Drawn through a canvas that keeps every line, so that the soil names
    // and the surcharge's value, placed last, stand clear of all of them.
    RoomKeepingCanvas c(target, 20);
    const TiedWallInputRecord& t = TiedWallInput;
    const StageRecord& st = DesignStage();
    const double pileTop = WallGeometry.PileTopLevel;
    const double toe = st.ToeLevel;
    if (!(std::fabs(pileTop - toe) >= 1)) {
        c.SetColour(kBlack);
        c.Text(1000, 1000, "Pile less than 1m long");
        return;
    }

    // Setting out. The view works out the top of the anchor for itself and
    // leaves the design's own value alone.
    const Single anchorTop = AnchorTop(st);
    const double P = st.PassiveGroundLevel >= st.PassiveFillLevel ? st.PassiveGroundLevel : st.PassiveFillLevel;
    const double W = c.ScaleWidth(), H = c.ScaleHeight();
    DrawingLeft = 100;
    DrawingRight = static_cast<Single>(W - 100);
    DrawingTop = 500;
    DrawingBottom = static_cast<Single>(H - 200);

    // The faces the wedge check measures between.
    const double wallT = MainWallThickness();
    const double aw = AnchorWidth();
    double ah = 0;
    switch (t.AnchorType) {
        case 0: ah = t.BlockHeight; break;
        case 1: ah = RoundHalfEven(static_cast<double>(anchorTop) - t.AnchorTieLevel, 1); break;
        case 2: ah = t.BeamHeight; break;
        default: break;
    }

    const double D = t.AnchorDistance;
    // The caption stands at the foot on the left, under the drawing's
    // bottom edge. A wall whose height sets the scale reaches that edge; one
    // drawn near the middle then reaches the caption too, and the drawing
    // ends a little above the caption instead.
    DiagramTitle = "Cross section shown during construction stage " + FormatNumber(TieStage, "####0");
    const double titleY = H - 300, titleH = c.TextHeight(DiagramTitle), titleRight = 100 + c.TextWidth(DiagramTitle);
    {
        constexpr double gap = 60;
        const Single down = static_cast<Single>((DrawingBottom - DrawingTop) / (pileTop - toe));
        const Single across = static_cast<Single>((DrawingRight - DrawingLeft) / (1.3 * D));
        const double s = down >= across ? across : down;
        const double wallBack = DrawingLeft + (DrawingRight - DrawingLeft - D * s) / 2 + D * s - wallT * s / 2;
        const double wallFoot = DrawingTop + (DrawingBottom - DrawingTop - s * (pileTop - toe)) / 2 + s * (pileTop - toe);
        if (wallFoot > titleY - gap && wallBack - gap < titleRight) DrawingBottom = static_cast<Single>(titleY - gap);
    }
    SectionScale = static_cast<Single>((DrawingBottom - DrawingTop) / (pileTop - toe));
    SectionScaleX = static_cast<Single>((DrawingRight - DrawingLeft) / (1.3 * D));
    Section g;
    g.s = SectionScale >= SectionScaleX ? SectionScaleX : SectionScale;
    g.top = pileTop;
    const double s = g.s;
    const double xA = DrawingLeft + (DrawingRight - DrawingLeft - D * s) / 2;
    const double xAb = xA - aw * s / 2, xAf = xA + aw * s / 2;
    const double xW = xA + D * s;
    const double xWb = xW - wallT * s / 2, xWf = xW + wallT * s / 2;
    g.yT = DrawingTop + (DrawingBottom - DrawingTop - s * (pileTop - toe)) / 2;
    const double tieLevel = t.AnchorTieLevel;
    const double yAnchorTop = g.y(tieLevel + ah / 2), yAnchorBottom = g.y(tieLevel - ah / 2);

    const double theta = std::atan((Props[1].Level - tieLevel) / D);
    const double k = t.TieDiameter / 1000 * s / (2 * std::cos(theta));
    const double yTie = g.y(tieLevel);
    auto tieY = [&](double x) { return yTie - (x - xAf) * std::tan(theta); };
    const double yF = tieY(xWb), yB = tieY(xAb);

    // 1. The active failure plane of the wall, from the toe upwards: the
    // plane the anchor's position is checked against.
    c.SetWidth(1);
    c.SetColour(kPlaneColour);
    c.MoveTo(xWb, g.y(toe));
    const ActivePlane plane = FindActivePlane(toe, anchorTop);
    for (const ActivePlaneStep& step : plane.steps) c.LineBy(-step.run * s, -step.rise * s);
    // 2. The anchor's passive wedge, down from where the active plane meets
    // the ground to the level of the anchor's bottom, through each soil at
    // its own angle: the wedge the check and the side friction take, so the
    // anchor's front face stands clear of the plane exactly when the check
    // finds the wedges apart.
    const PassiveWedge wedge = FindPassiveWedge();
    if (!wedge.steps.empty()) {
        c.MoveTo(xWb - plane.width * s, g.y(anchorTop));
        for (const PassiveWedgeStep& step : wedge.steps) c.LineBy(-step.run * s, step.rise * s);
    }
    // 3. The phi line from the excavation level, left out where a soil has
    // no friction (it would run flat for ever).
    bool frictionless = false;
    for (int k2 = 1; k2 <= std::min<int>(ProjectHeader.SoilCount, kMaxSoils); ++k2)
        if (Soils[std::size_t(k2)].ActivePhi == 0) frictionless = true;
    if (!frictionless) {
        const int first = LowestLevelAbove(P);
        bool usable = true;
        for (int j = first; j >= 1 && CalcLevels[std::size_t(j)].Level <= anchorTop; --j)
            if (!(DesignStageLevelPhi(j) > 0)) usable = false;
        if (usable) {
            c.MoveTo(xWb, g.y(P));
            for (int j = first; j >= 1 && CalcLevels[std::size_t(j)].Level <= anchorTop; --j) {
                const double h = DesignStageSliceHeight(j) * s;
                c.LineBy(-h / std::tan(Radians(DesignStageLevelPhi(j))), -h);
            }
        }
    }
    // 4. The critical slip circle of the slip stage, from its active end
    // round to its passive end.
    const SlipResult& slip = SlipSearch;
    if (IsSet(ShowSlipCircle) && slip.ok && IsCurrent(kSlipResults) && slip.CriticalSlip >= 1 &&
        slip.CriticalSlip < static_cast<Long>(slip.Slips.size())) {
        const SlipRecord& r = slip.Slips[std::size_t(slip.CriticalSlip)];
        if (r.Radius > 0) c.Arc(xW + r.CentreX * s, g.y(r.CentreY), r.Radius * s, r.ActiveEndAngle, r.PassiveEndAngle);
    }

    // 5, 6. Wall and anchor.
    c.SetColour(kBlack);
    auto box = [&](double x1, double y1, double x2, double y2) {
        c.Line(x1, y1, x2, y1);
        c.LineTo(x2, y2);
        c.LineTo(x1, y2);
        c.LineTo(x1, y1);
    };
    box(xWb, g.y(pileTop), xWf, g.y(toe));
    box(xAb, yAnchorTop, xAf, yAnchorBottom);
    // 7. Raking bearing piles, from the beam's bottom to the picture's foot.
    if (t.AnchorType == 2 && t.BearingPileRake > 0) {
        c.SetWidth(2);
        const double rake = t.BearingPileRake;
        // A pile that would run through the caption stops, with the other,
        // a little above it: the drawing ends over its caption.
        const double captionTop = titleY - 60;
        double foot = H;
        for (int side : {+1, -1}) {
            const LabelBox pile{xA + side * (yAnchorBottom - yTie) / rake, yAnchorBottom, xA + side * (H - yTie) / rake, H};
            if (LabelRoom::Crosses(pile, LabelBox{100, captionTop, titleRight, H}))
                foot = std::max(yAnchorBottom, captionTop);
        }
        for (int side : {+1, -1})
            c.Line(xA + side * (yAnchorBottom - yTie) / rake, yAnchorBottom, xA + side * (foot - yTie) / rake, foot);
        c.SetWidth(1);
    }
    // 8. Ground water.
    auto withinAnchor = [&](double level) { return level <= tieLevel + ah / 2 && level >= tieLevel - ah / 2; };
    if (st.WaterProfile == 0) {
        c.SetColour(kWaterColour);
        LineBroken(c, DrawingLeft, xWb, g.y(st.ActiveWaterLevel) + 10, withinAnchor(st.ActiveWaterLevel), xAb, xAf);
        c.Line(st.PassiveWaterLevel < toe ? xWb : xWf, g.y(st.PassiveWaterLevel) + 10, DrawingRight,
               g.y(st.PassiveWaterLevel) + 10);
    }
    // 9. Strata; their names are placed at the end.
    c.SetColour(kStrataColour);
    struct Name {
        double top;
        std::string text;
        int index;     // in the soils table
        Single level;  // of its top
    };
    std::vector<Name> names;
    std::vector<double> strataTops;
    for (int k2 = 1; k2 <= std::min<int>(ProjectHeader.SoilCount, kMaxSoils); ++k2) {
        const SoilRecord& soil = Soils[std::size_t(k2)];
        if (!(soil.TopLevel <= anchorTop)) continue;
        const double y = g.y(soil.TopLevel);
        LineBroken(c, xWb, DrawingLeft, y, withinAnchor(soil.TopLevel), xAb, xAf);
        names.push_back({y, soil.Description.trimmed(), k2, soil.TopLevel});
        strataTops.push_back(y);
        if (soil.TopLevel <= st.PassiveGroundLevel)
            c.Line(soil.TopLevel < toe ? xWb : xWf, y, DrawingRight, y);
    }
    // 10. Surcharge behind the anchor; its value is placed at the end.
    std::string surcharge;
    double yg = 0;
    if (t.AnchorSurcharge > 0) {
        c.SetColour(kSurchargeColour);
        yg = g.y(anchorTop);
        const double left = std::round(static_cast<double>(DrawingLeft));
        int count = 0;
        for (double x = std::round(xAb - 80); x >= left && count < kMostRepeats; x -= 160, ++count)
            c.Arc(x, yg, 80, 0, kArcHalfTurn);
        // The surcharge the anchor is worked with: factored as the anchor's
        // soil loads are, when the wall analysis's factors apply to it.
        surcharge = FormatNumber(t.AnchorSurcharge * AnchorSurchargeFactor(), "####0.0") + "kN/m2";
    }
    // 11, 12. Ground lines.
    c.SetColour(kBlack);
    ActiveGroundY = static_cast<Single>(std::clamp(g.y(anchorTop), -30000.0, 30000.0));
    c.Line(xWb, ActiveGroundY, DrawingLeft,
           ActiveGroundY - (xWb - DrawingLeft) * std::tan(Radians(st.ActiveSurfaceSlope)));
    PassiveGroundY = static_cast<Single>(std::clamp(g.y(P), -30000.0, 30000.0));
    c.Line(xWf, PassiveGroundY, DrawingRight,
           PassiveGroundY + (DrawingRight - xWf) * std::tan(Radians(st.PassiveSurfaceSlope)));
    // 13. The tie.
    c.Line(xAf, tieY(xAf) - k, xWb, tieY(xWb) - k);
    c.Line(xAf, tieY(xAf) + k, xWb, tieY(xWb) + k);
    // 14. The tie's end beyond anchor sheet piles, and their waling.
    if (t.AnchorType == 1) {
        const double L = (0.15 + AnchorWaling.Depth / 1000) * s;
        const double d = t.TieDiameter / 1000 * s;
        c.MoveTo(xAb, yB + k);
        c.LineBy(-L, L * std::tan(theta));
        c.LineBy(-d * std::tan(theta), -d);
        c.LineTo(xAb, yB - k);
        Waling(c, xAb, yB, k, theta, AnchorWaling, s);
    }
    // 15. The front waling.
    Waling(c, xWb, yF, k, theta, FrontWaling, s);
    // The surcharge's value over its half circles, rising a half line at a
    // time while a line is in the way.
    LabelRoom& room = c.Room();
    if (!surcharge.empty()) {
        const double h = c.TextHeight(surcharge), w = c.TextWidth(surcharge);
        std::vector<LabelBox> at;
        for (int k2 = 0; k2 < 8; ++k2) {
            const double top = yg - 80 - 40 - h - k2 * h / 2;
            at.push_back({DrawingLeft, top, DrawingLeft + w, top + h});
        }
        if (const auto b = room.Place(at)) {
            c.SetColour(kSurchargeColour);
            c.Text(b->x1, b->y1, surcharge);
        }
    }
    // The title at the foot is there before any name is placed.
    c.SetColour(kBlack);
    room.Take(100, titleY, titleRight, titleY + titleH);
    // Each soil's name inside its stratum, under its top line at the left
    // edge, else further along or lower down, where no line crosses it; a
    // name with no such place gives way to its stratum's tag there, or in
    // the margin, and a row of the key under the title.
    c.SetColour(kStrataColour);
    std::vector<KeyedLabel> keyed;
    for (const Name& n : names) {
        std::string shown = n.text;
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        if (shown.empty()) continue;
        double bottom = g.y(toe);
        for (double y : strataTops)
            if (y > n.top + 1 && y < bottom) bottom = y;
        const double h = c.TextHeight(shown), w = c.TextWidth(shown);
        std::vector<double> xs = {DrawingLeft};
        for (double x = xAf + 60; x + w < xWb - 60 && xs.size() < 40; x += std::max(w / 2, 100.0)) xs.push_back(x);
        std::vector<LabelBox> at;
        for (double top = n.top + 30; top + h < bottom - 30 && at.size() < 2000; top += h / 2)
            for (double x : xs) at.push_back({x, top, x + w, top + h});
        if (const auto b = room.Place(at)) {
            c.Text(b->x1, b->y1, n.text);
            continue;
        }
        const std::string tag = StratumTag(n.index);
        const double tw = c.TextWidth(tag);
        std::vector<LabelBox> tagAt;
        for (const LabelBox& a : at) tagAt.push_back({a.x1, a.y1, a.x1 + tw, a.y2});
        const auto b = room.Place(tagAt);
        if (b) c.Text(b->x1, b->y1, tag);
        keyed.push_back({n.top, tag, FormatNumber(n.level, "#####0.00"), n.text, b.has_value()});
    }
    // 16. Title, and the key under it.
    c.SetColour(kBlack);
    c.Text(100, titleY, DiagramTitle);
    gSectionKey = {keyed, DrawingLeft, DrawingTop, std::max(g.y(toe), static_cast<double>(DrawingBottom))};
}

const TiedSectionKey& LastTiedSectionKey() { return gSectionKey; }

// ---------------------------------------------------------------------- plan

namespace {

// The profile of n sheet piles of section p about the line x0, the first
// pile's top edge at y1.
void SheetPileProfile(Canvas& c, double x0, double y1, int n, const SheetPileSection& p, double s) {
    const double d = p.DepthOfPair * s / 1000, b = p.WidthOfSingle * s / 1000;
    const double f = p.FlatOfPan * s / 1000, cl = 40 * s / 1000;
    n = Bounded(n);
    if (!ZShape(p)) {
        for (int i = 1; i <= n + 1; ++i) c.Circle(x0, y1 + cl / 2 + (i - 1) * b, cl / 2);
        for (int i = 1; i <= n; ++i) {
            const double sx = i % 2 ? 1 : -1;
            c.MoveTo(x0, y1 + (i - 1) * b + cl / 2);
            c.LineBy(-sx * d / 2, (b - f - cl) / 2);
            c.LineBy(0, f);
            c.LineBy(sx * d / 2, (b - f - cl) / 2);
        }
    } else {
        for (int i = 1; i <= n + 1; ++i) {
            const double y = y1 + (i - 1) * b;
            if (i % 2)
                c.Arc(x0 - d / 2, y, cl, Radians(270), Radians(90));
            else
                c.Arc(x0 + d / 2, y, cl, Radians(90), Radians(270));
        }
        for (int i = 1; i <= n; ++i) {
            const bool odd = i % 2;
            c.MoveTo(odd ? x0 - d / 2 : x0 + d / 2, y1 + (i - 1) * b + cl / 2);
            c.LineBy(0, f / 2);
            c.LineBy(odd ? d : -d, b - f);
            c.LineBy(0, f / 2);
        }
    }
}

// Piles of a continuous run over the visible length: Int(H / width) + 4,
// then a multiple of four and one more for U piles (one centred), four more
// for Z piles (an interlock centred).
int RunOfPiles(double H, const SheetPileSection& p) {
    int n = Int(H / (p.WidthOfSingle / 1000)) + 4;
    n = ZShape(p) ? 4 * Int(n / 4.0) + 4 : 4 * Int(n / 4.0) + 1;
    return Bounded(n);
}

}  // namespace

void DrawTiedWallPlan(Canvas& c) {
    const TiedWallInputRecord& t = TiedWallInput;
    const DesignInputRecord& di = DesignInput;
    const double Wp = c.ScaleWidth(), Hp = c.ScaleHeight();
    const bool continuous = IsSet(t.ContinuousAnchor);

    // Step 1: frame and scale.
    DrawingLeft = 100;
    DrawingRight = static_cast<Single>(Wp - 100);
    const double frameTop = 100, frameBottom = Hp - 100;
    const double M = continuous ? 2.0 * t.TieSpacing : static_cast<double>(t.TiesPerBlock) * t.TieSpacing;
    const double D = t.AnchorDistance;
    SectionScale = static_cast<Single>((frameBottom - frameTop) / (1.5 * M));
    SectionScaleX = static_cast<Single>((DrawingRight - DrawingLeft) / (1.3 * D));
    const double s = SectionScale >= SectionScaleX ? SectionScaleX : SectionScale;
    if (!(s > 0) || !std::isfinite(s) || !(M > 0)) return;
    const double xA = DrawingLeft + (DrawingRight - DrawingLeft - D * s) / 2;
    const double xW = xA + D * s;
    const double yC = frameTop + (frameBottom - frameTop) / 2;
    const double H = (frameBottom - frameTop) / s;
    c.SetColour(kBlack);
    c.SetWidth(1);

    // Step 3: the anchor, and the tie points at it.
    double xo = xA, xb = xA, xs = xA;
    double Lb = t.BlockLength;  // the block length as drawn
    if (t.AnchorType == 1) {
        const SheetPileSection* p = SheetPileAt(t.AnchorPileSection);
        if (p && p->WidthOfSingle > 0) {
            const double d = p->DepthOfPair * s / 1000, b = p->WidthOfSingle * s / 1000;
            const double v = AnchorWaling.Depth * s / 1000;
            xs = xA - d / 2 - 0.02 * s;
            xb = xs - v;
            xo = xb - 0.2 * s;
            auto block = [&](double yk, int n) {
                const double y1 = yk - n * b / 2, y2 = yk + n * b / 2;
                c.Line(xs, y1, xs - v, y1);
                c.Line(xs, y2, xs - v, y2);
                c.Line(xs, y1, xs, y2);
                c.Line(xs - v, y1, xs - v, y2);
                SheetPileProfile(c, xA, y1, n, *p, s);
            };
            if (continuous) {
                block(yC, RunOfPiles(H, *p));
            } else {
                int n = Int(t.BlockLength / (p->WidthOfSingle / 1000));
                n = ZShape(*p) ? std::max(MadeEven(n), 2) : MadeOdd(n);
                n = Bounded(n);
                Lb = n * p->WidthOfSingle / 1000;
                const int N = MadeOdd(Int(H / M) + 2);
                for (int k = -Bounded(N / 2); k <= Bounded(N / 2); ++k) block(yC + k * M * s, n);
            }
        }
    } else {
        const double width = t.AnchorType == 2 ? t.BeamWidth : t.BlockWidth;
        const double xl = xA - width * s / 2, xr = xA + width * s / 2;
        xo = xb = xs = xr;
        const double Lp = Wp / 15;
        auto piles = [&](double first, int n, double p) {
            c.SetWidth(2);
            n = Bounded(n);
            for (int j = 1; j <= n; ++j) {
                const double y = first + (j - 1) * p;
                const bool far = n == 4 ? (j == 1 || j == 4) : (j % 2 == 1);
                if (far) {
                    c.Line(xl, y, xl - Lp, y);
                    c.Line(xl - Lp, y, xl - Lp + 200, y - 70);
                    c.Line(xl - Lp, y, xl - Lp + 200, y + 70);
                } else {
                    c.Line(xr, y, xr + Lp, y);
                    c.Line(xr + Lp, y, xr + Lp - 200, y - 70);
                    c.Line(xr + Lp, y, xr + Lp - 200, y + 70);
                }
            }
            c.SetWidth(1);
        };
        const double spacing = t.BearingPileSpacing;
        if (continuous) {
            c.Line(xl, 0, xl, Hp);
            c.Line(xr, 0, xr, Hp);
            if (t.AnchorType == 2 && spacing > 0) {
                const int n = MadeOdd(Int(H / spacing) + 2);
                const double p = spacing * s;
                piles(yC - (n - 1) * p / 2, n, p);
            }
        } else {
            const int K = Bounded(Int(H / M));
            for (int k = -K; k <= K; ++k) {
                const double yk = yC + k * M * s;
                const double yt = yk - t.BlockLength * s / 2, yb2 = yk + t.BlockLength * s / 2;
                c.Line(xl, yt, xr, yt);
                c.LineTo(xr, yb2);
                c.LineTo(xl, yb2);
                c.LineTo(xl, yt);
                if (t.AnchorType == 2 && spacing > 0) {
                    int n = Int((t.BlockLength - 1) / spacing);
                    double p = spacing * s;
                    if (n < 3) {
                        n = 3;
                        p = Int(100 * (t.BlockLength - 1) / 2) / 100.0 * s;
                    }
                    if (n % 2 == 0 && n > 5) --n;
                    piles(yk - (n - 1) * p / 2, n, p);
                }
            }
        }
    }

    // Step 4: the main wall, and its face.
    double xF = xW;
    auto countFollowingTies = [&](double spacingMm) {
        int n = Int(H / (spacingMm / 1000)) + 2;
        return Bounded(t.TiesPerBlock % 2 == 1 || continuous ? MadeOdd(n) : MadeEven(n));
    };
    switch (di.WallType) {
        case 0:
            if (const SheetPileSection* p = WallSheetPile(); p && p->WidthOfSingle > 0) {
                const int n = RunOfPiles(H, *p);
                const double b = p->WidthOfSingle * s / 1000;
                SheetPileProfile(c, xW, yC - n * b / 2, n, *p, s);
                xF = xW - p->DepthOfPair * s / 1000 / 2;
            }
            break;
        case 1:
            if (di.PileSpacing > 0) {
                const int n = countFollowingTies(di.PileSpacing);
                const double p = di.PileSpacing * s / 1000;
                for (int j = 1; j <= n; ++j) c.Circle(xW, yC - (n - 1) / 2.0 * p + (j - 1) * p, di.PileDiameter * s / 2000);
                if (di.InfillPileDiameter > 0)
                    for (int j = 1; j <= n - 1; ++j)
                        c.Circle(xW, yC - (n - 2) / 2.0 * p + (j - 1) * p, di.InfillPileDiameter * s / 2000);
            }
            xF = xW - di.PileDiameter * s / 2000;
            break;
        case 2:
            c.Line(xW - di.PanelThickness * s / 2000, 0, xW - di.PanelThickness * s / 2000, Hp);
            c.Line(xW + di.PanelThickness * s / 2000, 0, xW + di.PanelThickness * s / 2000, Hp);
            xF = xW - di.PanelThickness * s / 2000;
            break;
        case 3:
            if (const SteelSection* kp = KingPile()) {
                const double h = kp->Depth * s / 1000, w = kp->Width * s / 1000;
                if (di.KingPileSpacing > 0) {
                    c.SetWidth(2);
                    const int n = countFollowingTies(di.KingPileSpacing);
                    const double p = di.KingPileSpacing * s / 1000;
                    for (int j = 1; j <= n; ++j) {
                        const double y = yC - (n - 1) / 2.0 * p + (j - 1) * p;
                        c.Line(xW - h / 2, y - w / 2, xW - h / 2, y + w / 2);
                        c.Line(xW + h / 2, y - w / 2, xW + h / 2, y + w / 2);
                        c.Line(xW - h / 2, y, xW + h / 2, y);
                    }
                    c.SetWidth(1);
                }
                const double lag = xW - h / 2 + 0.025 * s;
                c.Line(lag, 0, lag, Hp);
                c.Line(lag + di.InfillThickness * s / 1000, 0, lag + di.InfillThickness * s / 1000, Hp);
                xF = lag;
            }
            break;
        default: break;
    }

    // Step 5: the front waling, and the tie points at the wall.
    double xe = xF, xf = xF, xn = xF;
    if (di.WallType == 0 || di.WallType == 3) {
        const double v = FrontWaling.Depth * s / 1000;
        xf = xF - 0.02 * s;
        c.Line(xf, 0, xf, Hp);
        c.Line(xf - v, 0, xf - v, Hp);
        xe = xf - v;
        xn = xf + 0.2 * s;
    }

    // Step 6: the ties.
    const double tw = t.TieDiameter * s / 1000;
    if (continuous) {
        if (!(t.TieSpacing > 0)) return;
        const int N = MadeOdd(Int(H / t.TieSpacing) + 2);
        for (int j = -Bounded(N / 2); j <= Bounded(N / 2); ++j) {
            const double y = yC + j * t.TieSpacing * s;
            c.Line(xo, y - tw / 2, xo, y + tw / 2);
            c.Line(xo, y - tw / 2, xb, y - tw / 2);
            c.Line(xo, y + tw / 2, xb, y + tw / 2);
            c.Line(xs, y - tw / 2, xe, y - tw / 2);
            c.Line(xs, y + tw / 2, xe, y + tw / 2);
            c.Line(xf, y - tw / 2, xn, y - tw / 2);
            c.Line(xf, y + tw / 2, xn, y + tw / 2);
            c.Line(xn, y - tw / 2, xn, y + tw / 2);
        }
        return;
    }
    const int ties = std::max<int>(t.TiesPerBlock, 1);
    const double q = Int(100 * Lb / (ties - 0.5)) / 100.0;
    const int N = MadeOdd(Int(H / M) + 2);
    if (!(xf > xA)) return;
    for (int k = -Bounded(N / 2); k <= Bounded(N / 2); ++k) {
        const double yk = yC + k * M * s;
        for (int i = 1; i <= ties; ++i) {
            const double ya = yk - (ties - 1) * q * s / 2 + (i - 1) * q * s;
            const double yw = yk - (ties - 1) * t.TieSpacing * s / 2 + (i - 1) * t.TieSpacing * s;
            const double m = (yw - ya) / (xf - xA);
            const double e = t.TieDiameter * s / 2000 / std::cos(std::atan(m));
            auto edges = [&](double x1, double x2) {
                for (double side : {-e, e}) c.Line(x1, ya + m * (x1 - xA) + side, x2, ya + m * (x2 - xA) + side);
            };
            if (xo < xb) {
                edges(xo, xb);
                c.Line(xo, ya + m * (xo - xA) - e, xo, ya + m * (xo - xA) + e);
            }
            edges(xs, xe);
            if (xf < xn) {
                edges(xf, xn);
                c.Line(xn, ya + m * (xn - xA) - e, xn, ya + m * (xn - xA) + e);
            }
        }
    }
}

void PrepareTiedWallView() {
    if (IsOutOfDate(kTiedResults)) AnalyseAndDesignTiedWall();
    if (IsSet(ShowSlipCircle)) BringUpToDate(kSlipResults);
}

void DrawTiedWallView(Canvas& c) {
    c.Cls();
    const bool stale = TiedWallDesign.ok && IsOutOfDate(kTiedResults);
    if (!TiedWallDesign.ok || stale) {
        // Nothing designed, or designed for the project as it was: say why,
        // never a drawing of another design.
        const std::string text = stale ? NotDesignedText(kTiedNotDesignedReason)
                                 : TiedWallDesign.reason.empty() ? NotDesignedText("the tied wall has not been designed")
                                                                 : TiedWallDesign.reason;
        c.SetColour(kBlack);
        c.Text((c.ScaleWidth() - c.TextWidth(text)) / 2, (c.ScaleHeight() - c.TextHeight(text)) / 2, text);
        c.Flush();
        return;
    }
    if (TieDrawOption == 0)
        DrawTiedWallSection(c);
    else
        DrawTiedWallPlan(c);
    c.Flush();
}
