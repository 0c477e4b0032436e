// The room a drawing leaves for its labels: the lines it has drawn and the
// boxes its texts and symbols take, in the drawing's own units (page
// millimetres or twips, y down). A label is placed at the first of its
// candidate places whose box neither overlaps a box taken nor is crossed or
// touched by a line or an arc. A label with no such place is not printed
// there, since a label over another text or over a line reads wrongly: the
// drawing gives it a short tag beside the drawing instead, tied to its place
// by a leader, and lists the tag with the label in a key (SpreadAlong,
// KeyColumns).
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

struct LabelBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 <= x2, y1 <= y2
};

class LabelRoom {
public:
    // `gap`: how near a line or another box may come to a label.
    explicit LabelRoom(double gap = 0) : gap_(gap) {}

    void Line(double x1, double y1, double x2, double y2) { lines_.push_back({x1, y1, x2, y2}); }
    void Take(const LabelBox& b) { boxes_.push_back(Ordered(b)); }
    void Take(double x1, double y1, double x2, double y2) { Take(LabelBox{x1, y1, x2, y2}); }

    // An arc of the circle about (cx, cy) of radius r, counter-clockwise from
    // a1 to a2 (radians, y down, so counter-clockwise as seen), kept as short
    // chords: no label may stand across it. A full turn when a2 - a1 is 2 pi.
    void Arc(double cx, double cy, double r, double a1, double a2) {
        if (!(std::isfinite(cx) && std::isfinite(cy) && std::isfinite(r) && std::isfinite(a1) && std::isfinite(a2))) return;
        const double turn = 2 * std::numbers::pi;
        double sweep = a2 - a1;
        while (sweep <= 0) sweep += turn;
        if (sweep > turn) sweep = turn;
        // Chords short enough that the arc strays from them by under a
        // hundredth of the radius, and never by more than a little.
        const int n = std::clamp(static_cast<int>(std::ceil(sweep / 0.05)), 8, 720);
        for (int k = 0; k < n; ++k) {
            const double p = a1 + sweep * k / n, q = a1 + sweep * (k + 1) / n;
            Line(cx + r * std::cos(p), cy - r * std::sin(p), cx + r * std::cos(q), cy - r * std::sin(q));
        }
    }
    void Circle(double cx, double cy, double r) { Arc(cx, cy, r, 0, 2 * std::numbers::pi); }

    // The lowest edge of the boxes taken (y down); `none` when none is.
    double Lowest(double none) const {
        double y = none;
        for (const LabelBox& b : boxes_) y = std::max(y, b.y2);
        return y;
    }

    // The box, widened by the gap, overlaps no box taken and no line runs
    // through it or along its edge.
    bool Clear(const LabelBox& box) const {
        const LabelBox b = Ordered(box);
        if (!(std::isfinite(b.x1) && std::isfinite(b.y1) && std::isfinite(b.x2) && std::isfinite(b.y2))) return false;
        if (!ClearOfBoxes(b)) return false;
        const LabelBox g{b.x1 - gap_, b.y1 - gap_, b.x2 + gap_, b.y2 + gap_};
        for (const LabelBox& l : lines_)
            if (Crosses(l, g)) return false;
        return true;
    }

    // The box, widened by the gap, overlaps no box taken; lines may meet it.
    bool ClearOfBoxes(const LabelBox& box) const {
        const LabelBox b = Ordered(box);
        const LabelBox g{b.x1 - gap_, b.y1 - gap_, b.x2 + gap_, b.y2 + gap_};
        for (const LabelBox& t : boxes_)
            if (g.x1 < t.x2 && t.x1 < g.x2 && g.y1 < t.y2 && t.y1 < g.y2) return false;
        return true;
    }

    // Whether a line more level than steep meets the box: a ground, water
    // or stratum line between a label and what it labels.
    bool LevelLineThrough(const LabelBox& box) const {
        const LabelBox b = Ordered(box);
        for (const LabelBox& l : lines_)
            if (std::fabs(l.x2 - l.x1) >= std::fabs(l.y2 - l.y1) && Crosses(l, b)) return true;
        return false;
    }

    // The first clear candidate, taken; none when every one is blocked.
    std::optional<LabelBox> Place(const std::vector<LabelBox>& candidates) {
        for (const LabelBox& c : candidates)
            if (Clear(c)) {
                Take(c);
                return Ordered(c);
            }
        return std::nullopt;
    }

    // Whether the segment meets the closed box (Liang-Barsky).
    static bool Crosses(const LabelBox& seg, const LabelBox& b) {
        double t0 = 0, t1 = 1;
        const double dx = seg.x2 - seg.x1, dy = seg.y2 - seg.y1;
        const double p[] = {-dx, dx, -dy, dy};
        const double q[] = {seg.x1 - b.x1, b.x2 - seg.x1, seg.y1 - b.y1, b.y2 - seg.y1};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) return false;
                continue;
            }
            const double r = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            if (t0 > t1) return false;
        }
        return true;
    }

    static LabelBox Ordered(const LabelBox& b) {
        return {std::min(b.x1, b.x2), std::min(b.y1, b.y2), std::max(b.x1, b.x2), std::max(b.y1, b.y2)};
    }
private:
    double gap_;
    std::vector<LabelBox> lines_;  // segments, kept as their two ends
    std::vector<LabelBox> boxes_;
};

// The part of the segment (x1, y1)-(x2, y2) inside the box, none when it
// misses it: a line kept within its drawing's area.
inline std::optional<LabelBox> ClipSegment(const LabelBox& seg, const LabelBox& box) {
    const LabelBox b = LabelRoom::Ordered(box);
    double t0 = 0, t1 = 1;
    const double dx = seg.x2 - seg.x1, dy = seg.y2 - seg.y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {seg.x1 - b.x1, b.x2 - seg.x1, seg.y1 - b.y1, b.y2 - seg.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return std::nullopt;
    }
    if (!(std::isfinite(t0) && std::isfinite(t1))) return std::nullopt;
    // The ends inside stay exactly as they were.
    return LabelBox{t0 > 0 ? seg.x1 + t0 * dx : seg.x1, t0 > 0 ? seg.y1 + t0 * dy : seg.y1,
                    t1 < 1 ? seg.x1 + t1 * dx : seg.x2, t1 < 1 ? seg.y1 + t1 * dy : seg.y2};
}

// Tops of tags of one height stacked in a column beside a drawing, each as
// near the top it would take alone (`wanted`, in increasing order) as the
// others allow: in their order, `height` apart at least, the first not above
// `lo` and the last ending by `hi` when the column holds them all (when it
// does not, they run on past `hi`). The sum of the squared moves is least.
inline std::vector<double> SpreadAlong(const std::vector<double>& wanted, double height, double lo, double hi) {
    const std::size_t n = wanted.size();
    // With t_i = top_i - i height the order asks t to be non-decreasing:
    // the least-squares fit of such a t pools neighbours that disagree.
    struct Pool {
        double sum;
        std::size_t count;
        double Mean() const { return sum / static_cast<double>(count); }
    };
    std::vector<Pool> pools;
    for (std::size_t i = 0; i < n; ++i) {
        pools.push_back({wanted[i] - static_cast<double>(i) * height, 1});
        while (pools.size() > 1 && pools[pools.size() - 2].Mean() > pools.back().Mean()) {
            pools[pools.size() - 2].sum += pools.back().sum;
            pools[pools.size() - 2].count += pools.back().count;
            pools.pop_back();
        }
    }
    const double last = std::max(lo, hi - static_cast<double>(n) * height);
    std::vector<double> tops;
    for (const Pool& p : pools)
        for (std::size_t k = 0; k < p.count; ++k)
            tops.push_back(std::clamp(p.Mean(), lo, last) + static_cast<double>(tops.size()) * height);
    return tops;
}

// How many columns a key of `entries` entries `width` wide takes across
// `across`, `gap` apart, and so how many rows: the fewest rows that fit.
struct KeyShape {
    int columns = 1, rows = 0;
};
inline KeyShape KeyColumns(std::size_t entries, double width, double gap, double across) {
    KeyShape k;
    if (entries == 0) return k;
    const double fit = std::floor((across + gap) / (width + gap));
    k.columns = static_cast<int>(std::clamp<double>(std::isfinite(fit) ? fit : 1, 1, static_cast<double>(entries)));
    k.rows = static_cast<int>((entries + static_cast<std::size_t>(k.columns) - 1) / static_cast<std::size_t>(k.columns));
    // As few columns as still need no more rows: the key stays compact.
    while (k.columns > 1 &&
           static_cast<int>((entries + static_cast<std::size_t>(k.columns) - 2) / static_cast<std::size_t>(k.columns - 1)) ==
               k.rows)
        --k.columns;
    return k;
}

// A label of a drawing that has no room in its place, as its tag and the
// row of the key that the tag stands for.
struct KeyedLabel {
    double y = 0;       // y of the line it labels where that meets the drawing's edge, in the drawing's units
    std::string tag;    // short: "A" for stratum 1, "P1" for prop 1
    std::string level;  // as the drawing prints it; may be empty
    std::string name;   // may be empty
    bool tagInPlace = false;  // the drawing printed the tag itself: a row of the key only
    bool rightSide = false;   // its line meets the drawing's right edge: the tag in the right margin
};

// The tag of stratum j (1 to 25) and of prop i. The strata's letters leave
// out P, which a reader would take for one of the props' P1, P2 ..: strata
// 1 to 15 are A to O, 16 to 25 are Q to Z.
inline std::string StratumTag(int j) {
    if (j >= 1 && j <= 15) return std::string(1, static_cast<char>('A' + j - 1));
    if (j >= 16 && j <= 25) return std::string(1, static_cast<char>('A' + j));
    return "S" + std::to_string(j);
}
inline std::string PropTag(int i) { return "P" + std::to_string(i); }
// The tag of the fill soil.
inline constexpr const char* kFillTag = "Fill";
