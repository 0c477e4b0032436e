// The frame views of the Cofferdam tab.
#include "cofferdam/frame_views.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/pframe.h"
#include "cofferdam/cofferdam_plan.h"
#include "cofferdam/frame_checks.h"
#include "cofferdam/frame_model.h"
#include "model/appstate.h"
#include "model/records.h"
#include "model/viewstate.h"

CofferdamViewState CofferdamView;

namespace {

// A pair used both for plan positions in metres and for screen positions in twips. The type does
// not tell them apart, so a plan point must go through Screen before it reaches the canvas.
struct P2 {
    double x = 0, y = 0;
};

P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
P2 operator*(P2 a, double k) { return {a.x * k, a.y * k}; }

// The design the views draw: that of the frame on show. The views draw only
// when it stands (DrawFrameView checks), so that no other frame's model or
// an out-of-date one is ever drawn as this frame's.
const FrameDesignResult& Design() { return FrameDesignOf(CurrentFrame); }
// The model and the plan are looked up through CurrentFrame at each call, so CurrentFrame must not
// change while a view is being drawn.
const SolvedFrameModel& Solved() { return SolvedModelOf(Design()); }
const CofferdamPlanState& Sized() { return Solved().Plan; }

// Plan position of a joint, m.
P2 Joint(int j) { return {Solved().Joints[std::size_t(j)].x, Solved().Joints[std::size_t(j)].y}; }

// Screen position of a plan position, twips.
P2 Screen(P2 plan) { return {DrawingLeft + FrameScale * plan.x, DrawingBottom - FrameScale * plan.y}; }

double Round(double v) { return std::nearbyint(v); }
P2 Rounded(P2 p) { return {Round(p.x), Round(p.y)}; }

// A filled vertex: whole twips, then whole pixels of 15 twips.
Canvas::Point Vertex(P2 twips) { return {Round(Round(twips.x) / 15) * 15, Round(Round(twips.y) / 15) * 15}; }

// The waling count is also the number of perimeter joints, one waling per joint, so it serves as a
// limit for member numbers in CheckRowOf and for joint numbers in DrawStrutPiece.
int P() { return Design().WalingMemberCount; }
int Braces() { return Sized().CornerBraces == 1 ? 4 : 0; }
int LastWidthStrutMember() {
    // Each width strut is cut at its crossings into one piece more than there are length struts.
    // With 18 walings, 4 braces, 2 length struts and 1 width strut this is 18 + 4 + 3 x 1 = 25,
    // and the length strut pieces start at member 26.
    return P() + Braces() + (static_cast<int>(Sized().LengthStrutCount) + 1) * static_cast<int>(Sized().WidthStrutCount);
}

// The check row whose status colours member m.
int CheckRowOf(int m) {
    // The tests must run in the order in which members are numbered, since each one checks just
    // the upper end of its group.
    if (m <= P()) return 1;
    if (m <= P() + Braces()) return 5;
    if (m <= LastWidthStrutMember()) return 6;
    return 7;
}

bool IsCorner(int j) {
    // Entries 1 to 4 alone are corners; entry 5 of the same array is a strut crossing and entry 0
    // is not set.
    for (int k = 1; k <= 4; ++k)
        if (Design().CornerJoints[std::size_t(k)] == j) return true;
    return false;
}

void Fill(Canvas& c, const std::vector<P2>& twips, Rgb fill) {
    std::vector<Canvas::Point> pts;
    for (const P2& p : twips) pts.push_back(Vertex(p));
    c.Polygon(pts, fill);
}

// Draws a waling as a rectangle of depth d about its centreline, adjusted at the frame corners so
// that neighbouring walings meet without overlapping.
void DrawWaling(Canvas& c, int m, double d, Rgb fill) {
    const FrameMemberRecord& r = Solved().Members[std::size_t(m)];
    P2 s = Joint(r.js), e = Joint(r.je);
    const double len = std::hypot(e.x - s.x, e.y - s.y);
    // Written as a negation so that a length that is not a number is skipped along with a zero
    // one, before the division below.
    if (!(len > 0)) return;
    const P2 u = (e - s) * (1 / len);
    // Along the width the walings run through the corners; along the length
    // they butt against the inner faces of those.
    const bool alongWidth = std::fabs(u.y) < 1e-9;
    // With d = 0.4 m, a waling along the width grows by 0.2 m past a corner and one along the
    // length stops 0.2 m before it. Ends at other joints stay put, so consecutive pieces of one
    // side touch.
    if (IsCorner(r.js)) s = alongWidth ? s - u * (d / 2) : s + u * (d / 2);
    if (IsCorner(r.je)) e = alongWidth ? e + u * (d / 2) : e - u * (d / 2);
    // The normal is already in drawing axes, with y down, so it is scaled to twips and added to
    // the screen points. Adding it to plan points would mirror its y component.
    const P2 n = P2{Design().MemberNormalX[std::size_t(m)], Design().MemberNormalY[std::size_t(m)]} * (d / 2 * FrameScale);
    const P2 S = Screen(s), E = Screen(e);
    Fill(c, {S + n, E + n, E - n, S - n}, fill);
}

// The inner face of the waling a brace end sits on: a point on it and its
// direction in plan.
bool InnerFace(P2 q, double d, P2& onFace, P2& dir, bool& vertical) {
    // A brace end is matched to a side by its distance from the four centrelines, within a
    // micrometre. An end on none of them returns false, and the brace is then not drawn.
    const double L = Sized().FrameCentreLength, W = Sized().FrameCentreWidth, eps = 1e-6;
    if (std::fabs(q.x) < eps) { onFace = {d / 2, 0}; dir = {0, 1}; vertical = true; return true; }
    if (std::fabs(q.x - W) < eps) { onFace = {W - d / 2, 0}; dir = {0, 1}; vertical = true; return true; }
    if (std::fabs(q.y) < eps) { onFace = {0, d / 2}; dir = {1, 0}; vertical = false; return true; }
    if (std::fabs(q.y - L) < eps) { onFace = {0, L - d / 2}; dir = {1, 0}; vertical = false; return true; }
    return false;
}

// Draws a brace as a four-sided shape whose ends are cut along the inner faces of the two walings
// it meets, not square to its own axis.
void DrawBrace(Canvas& c, int m, double d, double s, Rgb fill) {
    const FrameMemberRecord& r = Solved().Members[std::size_t(m)];
    const P2 a = Joint(r.js), b = Joint(r.je);
    const P2 along = b - a;
    const P2 perp{-along.y, along.x};
    // A face cuts a brace at 45 degrees over its width times the square root of 2. For a 0.3 m
    // brace that is 0.424 m along the face, 0.212 m each side of the centreline.
    const double half = s * std::sqrt(2.0) / 2;
    P2 ends[2][2];
    const P2 q[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
        P2 face, dir;
        bool vertical = false;
        if (!InnerFace(q[k], d, face, dir, vertical)) return;
        // Where the brace centreline meets the face.
        const double t = vertical ? (face.x - a.x) / along.x : (face.y - a.y) / along.y;
        // A brace parallel to the face divides by zero above and gives no finite meeting point.
        if (!std::isfinite(t)) return;
        const P2 f = a + along * t;
        // Puts corner 0 of both ends on the same side of the centreline. Otherwise the outline
        // could cross itself, as the face directions differ from one end to the other.
        const double side = dir.x * perp.x + dir.y * perp.y >= 0 ? 1 : -1;
        ends[k][0] = f + dir * (side * half);
        ends[k][1] = f - dir * (side * half);
    }
    Fill(c, {Screen(ends[0][0]), Screen(ends[1][0]), Screen(ends[1][1]), Screen(ends[0][1])}, fill);
}

void DrawStrutPiece(Canvas& c, int m, double d, double s, Rgb fill) {
    const FrameMemberRecord& r = Solved().Members[std::size_t(m)];
    P2 a = Joint(r.js), b = Joint(r.je);
    // Struts run along one of the two plan axes, so a piece that is not level in plan is taken to
    // run along the length.
    const bool alongX = std::fabs(a.y - b.y) < 1e-9;
    const double W = Sized().FrameCentreWidth, L = Sized().FrameCentreLength;
    // Each end stops at a waling's inner face, or short of a crossing.
    auto trim = [&](P2& end, const P2& other, int joint) {
        double& v = alongX ? end.x : end.y;
        const double o = alongX ? other.x : other.y;
        const double toward = o > v ? 1 : -1;
        // Joints up to the waling count lie on the perimeter, higher ones are strut crossings.
        // With d = 0.4 and s = 0.3, a piece from the waling at 0 to a crossing at 3 m is drawn
        // from 0.2 to 2.85.
        if (joint <= P()) {
            const double side = alongX ? W : L;
            v = std::fabs(v) < 1e-6 ? d / 2 : (std::fabs(v - side) < 1e-6 ? side - d / 2 : v + toward * d / 2);
        } else {
            v += toward * s / 2;
        }
    };
    // Each trim takes its direction from the untrimmed position of the other end. Using an end
    // already moved could turn the direction round on a very short piece.
    const P2 a0 = a, b0 = b;
    trim(a, b0, r.js);
    trim(b, a0, r.je);
    const P2 n = alongX ? P2{0, s / 2} : P2{s / 2, 0};
    Fill(c, {Screen(a + n), Screen(b + n), Screen(b - n), Screen(a - n)}, fill);
}

Rgb StatusFill(int row, Rgb previous) {
    switch (static_cast<int>(Design().FrameChecks[std::size_t(row)].CheckStatus)) {
        case 1: return kFramePassFill;
        case 2: return kFrameNearFill;
        case 3: return kFrameFailFill;
        default: return previous;  // an unknown status keeps the fill in use
    }
}

// "Max value" and the largest value rounded down, as the captions show it.
std::string Caption(const char* what, double V, const char* unit) {
    return std::string(what) + " " + std::to_string(static_cast<long long>(std::floor(V))) + unit;
}

enum class Diagram { Moments, Shears, Axial };

// Finds the largest value first, since it sets both the caption and the scale, then draws each
// member's diagram as an outline that starts and ends on the member.
void DrawDiagram(Canvas& c, Diagram kind) {
    // Axial force is drawn for walings, braces and struts; moments and shears for the walings,
    // which come first in the numbering.
    const int members = kind == Diagram::Axial ? Solved().MemberCount() : Design().WalingMemberCount;
    double V = 0;
    for (int m = 1; m <= members; ++m) {
        const MemberForceRecord& f = Solved().EndForces[std::size_t(m)];
        // Point 0 of each member's moments holds its largest absolute value, so the 20 points need
        // no search here.
        if (kind == Diagram::Moments) V = std::max(V, Design().WalingMoments(0, m));
        else if (kind == Diagram::Shears) V = std::max({V, std::fabs(f.ShearStart), std::fabs(f.ShearEnd)});
        else V = std::max(V, std::fabs(f.AxialStart));
    }
    static const char* const kCaptions[] = {"Bending Moment Diagram, Max value", "Shear Diagram, Max value",
                                            "Axial Force Diagram, Max value"};
    static const char* const kUnits[] = {" kNm", " kN", " kN"};
    static const Rgb kColours[] = {{200, 0, 0}, {0, 127, 0}, {0, 0, 150}};
    const int k = static_cast<int>(kind);
    c.Text(FrameMargin / 3.0, c.ScaleHeight() - FrameMargin / 3.0 - 50, Caption(kCaptions[k], V, kUnits[k]));
    const double size = kind == Diagram::Axial ? FrameMargin / 3.0 : 2.0 / 3.0 * FrameMargin;
    // The largest value is drawn 400 twips from the member for moments and shears, or 200 for
    // axial force, with the margin of 600. A maximum of 80 kNm gives 5 twips per kNm, so 40 kNm
    // stands 200 twips off. With no force at all the scale is 0 and the outline lies on the
    // member.
    const double scale = V > 0 ? size / V : 0;

    c.SetColour(kColours[k]);
    c.SetWidth(2);
    for (int m = 1; m <= members; ++m) {
        const FrameMemberRecord& r = Solved().Members[std::size_t(m)];
        const P2 S = Screen(Joint(r.js)), E = Screen(Joint(r.je));
        const P2 n{Design().MemberNormalX[std::size_t(m)], Design().MemberNormalY[std::size_t(m)]};
        const MemberForceRecord& f = Solved().EndForces[std::size_t(m)];
        if (kind == Diagram::Moments) {
            c.MoveTo(Round(S.x), Round(S.y));
            for (int p = 1; p <= 20; ++p) {
                // Twenty points make nineteen intervals: p = 1 falls on the start of the member
                // and p = 20 on its end.
                const P2 q = S + (E - S) * ((p - 1) / 19.0);
                const P2 pt = Rounded(q + n * (Design().WalingMoments(p, m) * scale));
                c.LineTo(pt.x, pt.y);
            }
            c.LineTo(E.x, E.y);
        } else {
            // A member the model turned round is drawn on the side of the
            // direction it was built in.
            const double sigma = IsSet(Design().MemberReversed[std::size_t(m)]) ? -1 : 1;
            P2 first, second;
            if (kind == Diagram::Shears) {
                first = Rounded(S + n * (f.ShearStart * scale * sigma));
                // The end shear is subtracted where the start shear is added, so end forces of 30
                // and -30 kN plot on the same side as a level line.
                second = Rounded(E - n * (f.ShearEnd * scale * sigma));
            } else {
                // The size alone is drawn, so tension and compression look the same here.
                first = Rounded(S + n * (std::fabs(f.AxialStart) * scale * sigma));
                second = Rounded(E + n * (std::fabs(f.AxialEnd) * scale * sigma));
            }
            c.MoveTo(S.x, S.y);
            c.LineTo(first.x, first.y);
            c.LineTo(second.x, second.y);
            c.LineTo(E.x, E.y);
        }
    }
    // Puts back the black single-width pen, so that whatever is drawn next does not inherit this
    // diagram's colour.
    c.SetColour(kBlack);
    c.SetWidth(1);
}

}  // namespace

void DrawFrameArrangement(Canvas& c) {
    c.SetColour(kBlack);
    c.SetWidth(1);
    const double d = Sized().WalingDepth, s = Sized().StrutDepth;
    Rgb fill = kFramePassFill;
    // Members are drawn in number order, and the fill is carried from one to the next because
    // StatusFill may hand back the one it was given.
    for (int m = 1; m <= Solved().MemberCount(); ++m) {
        const int row = CheckRowOf(m);
        fill = StatusFill(row, fill);
        if (row == 1) DrawWaling(c, m, d, fill);
        else if (row == 5) DrawBrace(c, m, d, s, fill);
        else DrawStrutPiece(c, m, d, s, fill);
    }
}

void DrawFrameLines(Canvas& c) {
    c.SetColour(kBlack);
    c.SetWidth(1);
    for (int m = 1; m <= Solved().MemberCount(); ++m) {
        const FrameMemberRecord& r = Solved().Members[std::size_t(m)];
        // Ends are rounded to whole twips before the direction is taken, so a member too short to
        // show has zero length here and gets no release circles.
        const P2 S = Rounded(Screen(Joint(r.js))), E = Rounded(Screen(Joint(r.je)));
        c.Line(S.x, S.y, E.x, E.y);
        const double len = std::hypot(E.x - S.x, E.y - S.y);
        if (!(len > 0)) continue;
        const P2 u = (E - S) * (1 / len);
        // The released ends of the member: a small circle just inside each.
        if (r.pins == 10 || r.pins == 11) {
            const P2 o = Rounded(S + u * 125);
            c.Circle(o.x, o.y, 35);
        }
        if (r.pins == 1 || r.pins == 11) {
            const P2 o = Rounded(E - u * 125);
            c.Circle(o.x, o.y, 35);
        }
    }
}

void DrawFrameBendingMoments(Canvas& c) { DrawDiagram(c, Diagram::Moments); }
void DrawFrameShearForces(Canvas& c) { DrawDiagram(c, Diagram::Shears); }
void DrawFrameAxialForces(Canvas& c) { DrawDiagram(c, Diagram::Axial); }

// Clears the canvas, confirms that the frame on show has a current design, sets the shared margin,
// scale and origin, then draws the chosen view. The drawing functions above rely on those settings
// and on that check. Each way out flushes the canvas.
void DrawFrameView(Canvas& c) {
    c.Cls();
    c.SetColour(kBlack);
    c.SetWidth(1);
    // Tested before any design is looked up by this number; the canvas is then left blank.
    if (CurrentFrame < 1 || CurrentFrame > kMaxProps) {
        c.Flush();
        return;
    }
    // The view only reads the frame's design: one that failed, or one not
    // from the project as it is now, is never drawn.
    if (!CurrentFrameDesign(CurrentFrame)) {
        const std::string text = FrameDesignProblem(CurrentFrame);
        c.Text((c.ScaleWidth() - c.TextWidth(text)) / 2, (c.ScaleHeight() - c.TextHeight(text)) / 2, text);
        c.Flush();
        return;
    }
    FrameMargin = 600;
    const CofferdamPlanState& plan = Sized();
    // The tighter direction sets the scale. On a canvas 7200 wide and 9000 high, a frame 6 m wide
    // and 12 m long allows 1000 and 650 twips per metre, so 650 is used.
    FrameScale = std::min((c.ScaleHeight() - 2 * FrameMargin) / plan.FrameCentreLength,
                          (c.ScaleWidth() - 2 * FrameMargin) / plan.FrameCentreWidth);
    DrawingLeft = static_cast<Single>(c.ScaleWidth() / 2 - plan.FrameCentreWidth / 2.0 * FrameScale);
    // Screen measures y upwards from here. In the same example the left edge is at 3600 - 3 x 650
    // = 1650 and the bottom at 4500 + 6 x 650 = 8400, which puts the top at 600, exactly the
    // margin.
    DrawingBottom = static_cast<Single>(c.ScaleHeight() / 2 + plan.FrameCentreLength / 2.0 * FrameScale);
    // Options 1 to 3 draw the member lines first so that the diagram lies over them; any other
    // value leaves the canvas blank.
    switch (FrameViewOption) {
        case 0: DrawFrameArrangement(c); break;
        case 1: DrawFrameLines(c); DrawFrameBendingMoments(c); break;
        case 2: DrawFrameLines(c); DrawFrameShearForces(c); break;
        case 3: DrawFrameLines(c); DrawFrameAxialForces(c); break;
        default: break;
    }
    c.Flush();
}

void DrawFrameView() {
    // Does nothing while no canvas is set, so it can be called before the view exists.
    if (FrameViewCanvas) DrawFrameView(*FrameViewCanvas);
}
