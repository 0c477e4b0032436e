// The room a drawing leaves for its labels: the lines it has drawn and the
// boxes its texts and symbols take, in the drawing's own units (page
// millimetres or twips, y down). A label is placed at the first of its
// candidate places whose box neither overlaps a box taken nor is crossed or
// touched by a line; a label with no such place is left out, since a label
// printed over another text or over a line reads wrongly.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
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

private:
    static LabelBox Ordered(const LabelBox& b) {
        return {std::min(b.x1, b.x2), std::min(b.y1, b.y2), std::max(b.x1, b.x2), std::max(b.y1, b.y2)};
    }
    double gap_;
    std::vector<LabelBox> lines_;  // segments, kept as their two ends
    std::vector<LabelBox> boxes_;
};
