#include "platform/canvas.h"

#include <cmath>

namespace {
bool finite1(double a) { return std::isfinite(a); }
bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }
}  // namespace

void Canvas::Cls() {
    DoCls();
    curX_ = 0;
    curY_ = 0;
}

void Canvas::MoveTo(double x, double y) {
    if (!finite(x, y)) return;
    curX_ = x;
    curY_ = y;
}

void Canvas::Line(double x1, double y1, double x2, double y2) {
    if (!finite(x1, y1) || !finite(x2, y2)) return;
    DoLine(x1, y1, x2, y2);
    curX_ = x2;
    curY_ = y2;
}

void Canvas::Arc(double cx, double cy, double r, double a1, double a2) {
    if (!finite(cx, cy) || !finite1(r) || !finite(a1, a2) || r <= 0) return;
    DoArc(cx, cy, r, a1, a2);
    curX_ = cx;
    curY_ = cy;
}

void Canvas::Circle(double cx, double cy, double r) {
    if (!finite(cx, cy) || !finite1(r) || r <= 0) return;
    DoCircle(cx, cy, r);
    curX_ = cx;
    curY_ = cy;
}

void Canvas::FillBox(double x1, double y1, double x2, double y2, Rgb colour) {
    if (!finite(x1, y1) || !finite(x2, y2)) return;
    DoFillBox(x1, y1, x2, y2, colour);
    curX_ = x2;
    curY_ = y2;
}

void Canvas::Polygon(const std::vector<Point>& points, Rgb fill) {
    if (points.size() < 2) return;
    for (const Point& p : points)
        if (!finite(p.x, p.y)) return;
    DoPolygon(points, fill);
}

void Canvas::DoPolygon(const std::vector<Point>& points, Rgb) {
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Point& a = points[k];
        const Point& b = points[(k + 1) % points.size()];
        DoLine(a.x, a.y, b.x, b.y);
    }
}

void Canvas::Text(double x, double y, const std::string& text) {
    if (!finite(x, y)) return;
    DoText(x, y, text);
    curX_ = x;
    curY_ = y + TextHeight(text.empty() ? std::string("X") : text);
}
