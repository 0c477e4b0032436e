/*
 * Fits a window of the ground to SlipCanvas and draws the last search in it as lines, arcs and
 * text. DrawSlipCircles first settles the scale and the shared Drawing variables; Frame converts
 * metres to twips from them, so no conversion may come before that. Outside the grid view the
 * ground, water, props and wall follow, then in every view the centres, and last the arcs or
 * factors, with red laid over what is already there. Circles with non-finite geometry are kept out
 * of the extents and the arcs.
 */
#include "slipcircle/slipview.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "model/format.h"
#include "model/pi.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "platform/symbols.h"
#include "slipcircle/slipcircle.h"

// Not owned here: whoever sets it must null it before the canvas is destroyed.
Canvas* SlipCanvas = nullptr;

namespace {


// Tests the geometry only, not weight or factor, so a circle without a factor can still be drawn.
// An infinite value let into the extents would bring the scale down to zero.
bool Finite(const SlipRecord& s) {
    return std::isfinite(s.CentreX) && std::isfinite(s.CentreY) && std::isfinite(s.Radius) &&
           std::isfinite(s.ActiveEndX) && std::isfinite(s.PassiveEndX) && std::isfinite(s.ActiveEndAngle) &&
           std::isfinite(s.PassiveEndAngle);
}

// Columns (or rows) of the input grid: none when its maximum lies below its minimum.
int InputLines(double lo, double hi, double step) {
    // Written negated so that a NaN limit gives no lines either.
    if (!(hi >= lo)) return 0;
    return SlipGridCount(hi - lo, step);
}

// Holds only the scale; the origin is read from the shared variables at each call, so changing one
// of them halfway would shift everything drawn after it. With DrawingTop 300, SlipGridTop 12 and
// scale 400, level 10 lands at 300 + 2 * 400 = 1100 twips.
struct Frame {
    double scale = 1;  // twips per metre
    // X is measured from the wall: negative on the active side, positive on the passive side.
    double x(double X) const { return DrawingCentreX + X * scale; }
    double y(double level) const { return DrawingTop + (SlipGridTop - level) * scale; }
};

// The size is the full length of each stroke, so the cross reaches half of it from the centre.
void Cross(Canvas& c, double x, double y, double size) {
    c.Line(x - size / 2, y, x + size / 2, y);
    c.Line(x, y - size / 2, x, y + size / 2);
}

void ArcOf(Canvas& c, const Frame& f, const SlipRecord& s) {
    if (!Finite(s) || !(s.Radius > 0)) return;
    c.Arc(f.x(s.CentreX), f.y(s.CentreY), s.Radius * f.scale, s.ActiveEndAngle, s.PassiveEndAngle);
}

// Limits the y of far-off levels: one mapped to 45000 twips is drawn at 30000.
double Held(double y) { return std::clamp(y, -30000.0, 30000.0); }

}  // namespace

void DrawSlipCircles() {
    if (!SlipCanvas) return;
    Canvas& c = *SlipCanvas;
    const SlipInputRecord& in = SlipInput;
    const int option = SlipViewOption >= 0 && SlipViewOption <= 3 ? SlipViewOption : 0;
    const double W = c.ScaleWidth(), H = c.ScaleHeight();
    // The index is checked before Slips is read. A critical circle with non-finite geometry counts
    // as none, and the message at the end is then shown.
    const bool critical = CriticalSlip > 0 && CriticalSlip <= SlipCount && Finite(Slips[CriticalSlip]);
    // Gives crit something to refer to when there is no critical circle; crit is used only where
    // critical is set.
    const SlipRecord none{};
    const SlipRecord& crit = critical ? Slips[CriticalSlip] : none;
    const int stage = CurrentStage >= 0 && CurrentStage <= kMaxStages ? CurrentStage : 0;
    const StageRecord& s = Stages[stage];

    c.Cls();
    c.SetColour(kBlack);
    c.SetWidth(1);
    Frame f;

    if (option == 3) {
        DrawingLeft = 500;
        DrawingRight = static_cast<Single>(W - 500);
        DrawingTop = 300;
        DrawingBottom = static_cast<Single>(H - 700);
        const double spanY = SlipGridTop - SlipGridBottom, spanX = SlipGridRight - SlipGridLeft;
        // A single row or column has no span; 10000 then stands in, so that the other axis
        // normally decides the scale.
        const double sy = spanY > 0 ? (DrawingBottom - DrawingTop) / spanY : 10000;
        const double sx = spanX > 0 ? (DrawingRight - DrawingLeft) / spanX : 10000;
        // The smaller scale wins, so both spans fit. On a canvas 9000 by 6000 a grid 10 m wide and
        // 5 m high gives sx = 8000 / 10 = 800 and sy = 5000 / 5 = 1000; at 800 it is 4000 high,
        // and the top moves to (6000 - 4000) / 2 = 1000.
        if (sy >= sx) {
            f.scale = sx;
            DrawingTop = static_cast<Single>((H - spanY * f.scale) / 2);
        } else {
            f.scale = sy;
            if (spanX != 0) {
                DrawingLeft = static_cast<Single>((W - spanX * f.scale) / 2);
                DrawingRight = static_cast<Single>(DrawingLeft + spanX * f.scale);
            } else {
                DrawingLeft = DrawingRight = static_cast<Single>(W / 2);
            }
        }
        // Places X = 0 in proportion: a grid from -8 to 2 drawn from 500 to 8500 puts it at 500 +
        // 8000 * 0.8 = 6900. It falls outside the window when the whole grid lies on one side of
        // the wall.
        DrawingCentreX = spanX != 0 ? static_cast<Single>(DrawingLeft + (DrawingRight - DrawingLeft) * (0 - SlipGridLeft) / spanX)
                                    : static_cast<Single>((DrawingLeft + DrawingRight) / 2);
    } else {
        DrawingLeft = 100;
        DrawingRight = static_cast<Single>(W - 100);
        DrawingTop = 100;
        DrawingBottom = static_cast<Single>(H - 100);
        // The extents start from the grid and the toe, and the circles can only widen them. A
        // circle's lowest point is its centre level less its radius: centre 12 and radius 20 reach
        // down to -8.
        double xl = SlipGridLeft, xr = SlipGridRight, yb = s.ToeLevel;
        const double yt = std::max<double>(WallGeometry.PileTopLevel, SlipGridTop);
        auto widen = [&](const SlipRecord& r) {
            if (!Finite(r)) return;
            xl = std::min<double>(xl, r.ActiveEndX);
            xr = std::max<double>(xr, r.PassiveEndX);
            yb = std::min<double>(yb, r.CentreY - r.Radius);
        };
        // The extreme view is fitted to every circle, like the view of all circles, so switching
        // between those two keeps the scale.
        if (option == 0) {
            if (critical) widen(crit);
        } else {
            for (Long i = 1; i <= SlipCount; ++i) widen(Slips[i]);
        }
        // A single column at the wall with nothing reaching past it: a metre each side.
        if (!(xr > xl)) {
            xl -= 1;
            xr += 1;
        }
        DrawingCentreX = static_cast<Single>(DrawingLeft + (DrawingRight - DrawingLeft) * (0 - xl) / (xr - xl));
        const double sx = (DrawingRight - DrawingLeft) / (xr - xl);
        // Also catches NaN levels. Only the cleared canvas is flushed, and the scale is never
        // divided by a zero or negative height.
        if (!(yt - yb > 0)) {
            platform::MsgBox("Error in data unable to draw circles");
            c.Flush();
            return;
        }
        const double sy = (DrawingBottom - DrawingTop) / (yt - yb);
        if (sy >= sx) {
            f.scale = sx;
            DrawingTop = static_cast<Single>((H - f.scale * (yt - yb)) / 2);
        } else {
            f.scale = sy;
        }

        const double yTop = f.y(WallGeometry.PileTopLevel), yToe = f.y(s.ToeLevel);
        // The surface on each side is the higher of the ground and the fill.
        const double yA = Held(f.y(std::max(s.ActiveGroundLevel, s.ActiveFillLevel)));
        const double yP = Held(f.y(std::max(s.PassiveGroundLevel, s.PassiveFillLevel)));
        const double yAW = Held(f.y(s.ActiveWaterLevel)), yPW = Held(f.y(s.PassiveWaterLevel));
        const double degree = kPiAsSingle / 180;

        c.SetWidth(2);
        // A finite slope behind the wall and a berm in front of it are drawn
        // as the circles are traced over them, out to the window's edges.
        auto stepped = [&](const SlipGroundStep& g, int side, double edge, Single (*ground)(const StageRecord&, Single)) {
            const double far = side * (edge - DrawingCentreX) / f.scale;  // distance to the edge, m
            double from = 0;
            // Draws up to three pieces, each cut off at the window's edge. With offset 2, run 3
            // and the edge 4 m away they are 0 to 2 and 2 to 4; the third has no length and is
            // skipped.
            for (const double u : {static_cast<double>(g.offset), static_cast<double>(g.offset) + g.run, far}) {
                const double to = std::min(u, far);
                if (to > from) {
                    const Single x1 = static_cast<Single>(side * from), x2 = static_cast<Single>(side * to);
                    c.Line(f.x(x1), Held(f.y(ground(s, x1))), f.x(x2), Held(f.y(ground(s, x2))));
                    from = to;
                }
            }
        };
        if (const SlipGroundStep g = SlipFiniteSlope(s); g.stands)
            stepped(g, -1, DrawingLeft, SlipActiveGround);
        else
            c.Line(DrawingCentreX, yA, DrawingLeft,
                   yA - (DrawingCentreX - DrawingLeft) * std::tan(s.ActiveSurfaceSlope * degree));
        // Without a berm the surface is one straight line. As y grows downwards, a positive slope
        // falls away from the wall here, while on the active side it rises away from it.
        if (const SlipGroundStep g = SlipBerm(s); g.stands)
            stepped(g, 1, DrawingRight, SlipPassiveGround);
        else
            c.Line(DrawingCentreX, yP, DrawingRight,
                   yP + (DrawingRight - DrawingCentreX) * std::tan(s.PassiveSurfaceSlope * degree));
        c.SetWidth(1);
        c.SetColour(kSlipWater);
        c.Line(DrawingCentreX, yAW, DrawingLeft, yAW);
        c.Line(DrawingCentreX, yPW, DrawingRight, yPW);

        // Props in place: an arrow at the wall from the passive side, with
        // its force when the props are applied.
        c.SetColour(kBlack);
        // Props are tested against the stage number, but their forces are stored under the stage's
        // ordinal in StageResults; the two can differ.
        const int ordinal = CurrentStageOrdinal;
        const bool forces = IsSet(in.ApplyPropLoads) && ordinal >= 0 && ordinal < static_cast<int>(StageResults.size());
        for (int i = 1; i <= ProjectHeader.PropCount && i <= kMaxProps; ++i) {
            const PropRecord& p = Props[i];
            // The removal stage is excluded: a prop installed at stage 2 and removed at 5 shows in
            // 2, 3 and 4.
            if (!(p.InstallStage <= stage && stage < p.RemoveStage)) continue;
            const double x0 = DrawingCentreX + 30, y0 = f.y(p.Level);
            CanvasSymbolPen pen(c);
            DrawPropSymbol(pen, x0, y0, kScreenPropSymbol);
            if (forces) {
                // Blanks the background first, so that ground or water lines do not run through
                // the figure.
                c.FillBox(x0 + 350, y0 - 100, x0 + 1150, y0 + 100, c.BackColour());
                c.Text(x0 + 400, y0 - 100, FormatNumber(StageResults[ordinal].PropForces[i], "######") + " kN/m");
            }
        }
        c.SetWidth(3);
        c.Line(DrawingCentreX, yTop + 10, DrawingCentreX, yToe - 10);
        c.SetWidth(1);
    }

    // Grid of centres: the grid searched in grey, the input grid over it in
    // black (so the grey crosses left are those the extension added), the
    // critical centre in red.
    const double size = option == 3 ? 120 : 90;
    // The searched grid at the steps the search took, the input grid where
    // the search places it now (a grid left to the program on the ground).
    const SlipInputRecord& used = SlipSearch.input;
    // Counted from the searched grid because nc also picks out the corner circles below; the input
    // grid may have been edited since.
    const int nc = SlipGridCount(SlipGridRight - SlipGridLeft, used.GridXStep);
    const int nr = SlipGridCount(SlipGridTop - SlipGridBottom, used.GridYStep);
    c.SetColour(kSlipGrey);
    if (SlipCount > 0)
        for (int j = 1; j <= nr; ++j)
            for (int i = 1; i <= nc; ++i)
                Cross(c, f.x(SlipGridLeft + (i - 1) * used.GridXStep), f.y(SlipGridBottom + (j - 1) * used.GridYStep),
                      size);
    c.SetColour(kBlack);
    const SlipInputRecord placed = SlipInputAsSearched();
    const int mc = InputLines(placed.GridXMin, placed.GridXMax, placed.GridXStep);
    const int mr = InputLines(placed.GridYMin, placed.GridYMax, placed.GridYStep);
    for (int j = 1; j <= mr; ++j)
        for (int i = 1; i <= mc; ++i)
            Cross(c, f.x(placed.GridXMin + (i - 1) * placed.GridXStep), f.y(placed.GridYMin + (j - 1) * placed.GridYStep),
                  size);
    if (critical) {
        c.SetColour(kSlipRed);
        Cross(c, f.x(crit.CentreX), f.y(crit.CentreY), size);
    }

    if (option != 3) {
        c.SetWidth(1);
        c.SetColour(kSlipGrey);
        if (option == 1 && SlipCount > 0) {
            // Takes the circles as stored row by row. With 5 columns and 20 circles the corners
            // are 1, 5, 16 and 20; the range check drops a number that falls outside the list.
            for (const Long k : {Long{1}, static_cast<Long>(nc), SlipCount + 1 - nc, SlipCount})
                if (k >= 1 && k <= SlipCount) ArcOf(c, f, Slips[k]);
        } else if (option == 2) {
            for (Long i = 1; i <= SlipCount; ++i) ArcOf(c, f, Slips[i]);
        }
        if (critical) {
            c.SetColour(kSlipRed);
            ArcOf(c, f, crit);
        }
    } else {
        c.SetColour(kBlack);
        // Only the centre has to be finite here, as no arc is drawn.
        auto label = [&](const SlipRecord& r) {
            if (!std::isfinite(r.CentreX) || !std::isfinite(r.CentreY)) return;
            const std::string t = FormatNumber(r.FOS, "####0.00");
            c.Text(f.x(r.CentreX) - c.TextHeight(t), f.y(r.CentreY) + 100, t);
        };
        for (Long i = 1; i <= SlipCount; ++i) label(Slips[i]);
        // Written a second time at the same place, so the red covers the black text.
        if (critical) {
            c.SetColour(kSlipRed);
            label(crit);
        }
    }

    if (!critical) {
        c.SetColour(kSlipRed);
        c.Text(DrawingLeft + 100, 100, kNoValidSlipCircle);
    }
    c.SetColour(kBlack);
    c.Flush();
}
