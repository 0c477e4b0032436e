/*
 * Draws canvas primitives on the report page by turning canvas coordinates into page ones and
 * passing them to the report's drawing calls. Measurements go the other way, from page sizes back
 * to canvas units. Lines, arcs and circles first translate the current pen into a device pen. The
 * symbol pen at the end takes page coordinates unscaled and remembers its position, because its
 * relative lines need it.
 */
#include "report/devicecanvas.h"

#include <algorithm>
#include <cmath>

#include "report/outputdevice.h"
#include "model/pi.h"

namespace {

// Degrees within 0 to 360, so that no device draws a radius line for them.
double Degrees(double radians) {
    // fmod keeps the sign of its input, so a negative angle needs a turn added: -pi/2 gives -90,
    // then 270.
    double d = std::fmod(radians * 180 / kPi, 360.0);
    if (d < 0) d += 360;
    return d;
}

}  // namespace

namespace {
bool Clip(double w, double h, double& x1, double& y1, double& x2, double& y2);
}

DeviceCanvas::DeviceCanvas(double widthTwips, double heightTwips, double mmPerTwip, double offsetX, double offsetY)
    : width_(widthTwips), height_(heightTwips), k_(mmPerTwip), offsetX_(offsetX), offsetY_(offsetY) {}

// Dividing by the scale undoes the mapping to the page; a scale of zero or less yields 0 rather
// than a division by zero.
double DeviceCanvas::TextWidth(const std::string& text) const { return k_ > 0 ? TextWidthOnPage(text) / k_ : 0; }

double DeviceCanvas::TextHeight(const std::string&) const { return k_ > 0 ? LineHeight / k_ : 0; }

double DeviceCanvas::AverageCharWidth() const { return k_ > 0 ? ColumnWidth / k_ : 0; }

void DeviceCanvas::Pen() {
    // Style is tested before width, so a dotted pen of width 3 still gets device pen 3.
    const ::Pen& p = CurrentPen();
    if (p.Style == PenStyle::Dotted)
        SetPen(3);
    else if (p.Style == PenStyle::DashDot)
        SetPen(5);
    else
        SetPen(p.Width >= 2 ? 1 : 0);
}

namespace {
// Cuts the line to the rectangle 0..w by 0..h (Liang-Barsky); false when
// none of it lies inside.
bool Clip(double w, double h, double& x1, double& y1, double& x2, double& y2) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    // One entry per edge: left, right, top, bottom. A negative p means the line enters across that
    // edge and raises t0; a positive one means it leaves and lowers t1. With w = h = 100, the line
    // (-50,50) to (150,50) gets t0 = 0.25 and t1 = 0.75, so it runs from x = 0 to x = 100.
    const double p[] = {-dx, dx, -dy, dy}, q[] = {x1, w - x1, y1, h - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: there is no crossing to divide for, so the line is either wholly
        // outside it or not limited by it.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    // Both ends are worked out from the original start, so x1 and y1 are overwritten last.
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}
}  // namespace

void DeviceCanvas::DoLine(double x1, double y1, double x2, double y2) {
    // The screen's picture clips what runs past its edge; the page's
    // window does the same.
    if (!Clip(width_, height_, x1, y1, x2, y2)) return;
    Pen();
    DrawLine(static_cast<Single>(X(x1)), static_cast<Single>(Y(y1)), static_cast<Single>(X(x2)),
             static_cast<Single>(Y(y2)));
}

void DeviceCanvas::DoArc(double cx, double cy, double r, double a1, double a2) {
    Pen();
    DrawArc(static_cast<Single>(X(cx)), static_cast<Single>(Y(cy)), static_cast<Single>(r * k_),
            static_cast<Single>(Degrees(a1)), static_cast<Single>(Degrees(a2)));
}

void DeviceCanvas::DoCircle(double cx, double cy, double r) {
    Pen();
    DrawCircle(static_cast<Single>(X(cx)), static_cast<Single>(Y(cy)), static_cast<Single>(r * k_));
}

void DeviceCanvas::DoFillBox(double x1, double y1, double x2, double y2, Rgb) {
    // Paper shows the box's edge where the screen shows its colour.
    SetPen(0);
    DrawBox(static_cast<Single>(X(x1)), static_cast<Single>(Y(y1)), static_cast<Single>(X(x2)),
            static_cast<Single>(Y(y2)));
}

void DeviceCanvas::DoText(double x, double y, const std::string& text) {
    // Only the starting point is tested, edges included; text that starts inside is not cut.
    if (x < 0 || y < 0 || x > width_ || y > height_) return;
    // The alignment is shared with the rest of the report, so it is put back after printing.
    const Single align = TextAlign;
    TextAlign = 0;
    ::MoveTo(static_cast<Single>(X(x)), static_cast<Single>(Y(y)));
    PrintTextAtPoint(text);
    TextAlign = align;
}

void DeviceSymbolPen::MoveTo(double x, double y) {
    ::MoveTo(static_cast<Single>(x), static_cast<Single>(y));
    x_ = x;
    y_ = y;
}

void DeviceSymbolPen::LineTo(double x, double y) {
    // Sends the displacement, not the end point: from (10,20) to (13,18) it passes 3 and -2.
    DrawLineBy(static_cast<Single>(x - x_), static_cast<Single>(y - y_));
    x_ = x;
    y_ = y;
}

void DeviceSymbolPen::Line(double x1, double y1, double x2, double y2) {
    DrawLine(static_cast<Single>(x1), static_cast<Single>(y1), static_cast<Single>(x2), static_cast<Single>(y2));
    // Keeps the far end as the position, so a following LineTo measures from there.
    x_ = x2;
    y_ = y2;
}
