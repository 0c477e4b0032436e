// Text boxes and line segments of a recorded drawing, for the tests that check
// that a drawing's labels stand clear of its lines. Kept apart from the
// drawing code's own placement check so that the tests do not take its word.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

struct Box {
    double x1, y1, x2, y2;
    std::string text;
};

// Whether the segment meets the open box (a line along an edge does not).
inline bool Crosses(double x1, double y1, double x2, double y2, const Box& b) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {x1 - b.x1, b.x2 - x1, y1 - b.y1, b.y2 - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] <= 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 >= t1) return false;
    }
    return true;
}

// The same for anything recorded with its two ends as x1, y1, x2, y2.
template <class Segment>
bool Crosses(const Segment& l, const Box& b) {
    return Crosses(l.x1, l.y1, l.x2, l.y2, b);
}

// Whether an arc meets the open box: the arc about (cx, cy) of radius r, y
// down, counter-clockwise as seen from `fromDegrees` to `toDegrees`, as the
// output device draws it, followed along steps of a tenth of a degree.
inline bool ArcCrosses(double cx, double cy, double r, double fromDegrees, double toDegrees, const Box& b) {
    const double pi = 3.14159265358979;
    double sweep = toDegrees - fromDegrees;
    while (sweep <= 0) sweep += 360;
    const int n = static_cast<int>(sweep * 10) + 1;
    for (int k = 0; k < n; ++k) {
        const double p = (fromDegrees + sweep * k / n) * pi / 180, q = (fromDegrees + sweep * (k + 1) / n) * pi / 180;
        if (Crosses(cx + r * std::cos(p), cy - r * std::sin(p), cx + r * std::cos(q), cy - r * std::sin(q), b)) return true;
    }
    return false;
}
