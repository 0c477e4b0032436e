// A Canvas that draws on another and keeps, in a LabelRoom, every line,
// arc and filled box it draws and every text it prints: a drawing drawn
// through it places its labels last, clear of all that came before.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/labelroom.h"

class RoomKeepingCanvas : public Canvas {
public:
    // `gap`: how near, in twips, a line or a text may come to a label.
    RoomKeepingCanvas(Canvas& target, double gap) : target_(target), room_(gap) {}

    LabelRoom& Room() { return room_; }

    double ScaleWidth() const override { return target_.ScaleWidth(); }
    double ScaleHeight() const override { return target_.ScaleHeight(); }
    Rgb BackColour() const override { return target_.BackColour(); }
    double TextWidth(const std::string& text) const override { return target_.TextWidth(text); }
    double TextHeight(const std::string& text) const override { return target_.TextHeight(text); }
    double AverageCharWidth() const override { return target_.AverageCharWidth(); }
    void Flush() override { target_.Flush(); }

    // A text's box as this surface measures it.
    LabelBox TextBox(double x, double y, const std::string& text) const {
        return {x, y, x + TextWidth(text), y + TextHeight(text.empty() ? std::string("X") : text)};
    }

protected:
    void DoCls() override { target_.Cls(); }
    void DoLine(double x1, double y1, double x2, double y2) override {
        Pen();
        target_.Line(x1, y1, x2, y2);
        room_.Line(x1, y1, x2, y2);
    }
    void DoArc(double cx, double cy, double r, double a1, double a2) override {
        Pen();
        target_.Arc(cx, cy, r, a1, a2);
        // Kept as a chain of short chords, counter-clockwise (y down).
        double sweep = a2 - a1;
        if (sweep <= 0) sweep += 2 * 3.14159265358979;
        const int n = 48;
        for (int k = 0; k < n; ++k) {
            const double p = a1 + sweep * k / n, q = a1 + sweep * (k + 1) / n;
            room_.Line(cx + r * std::cos(p), cy - r * std::sin(p), cx + r * std::cos(q), cy - r * std::sin(q));
        }
    }
    void DoCircle(double cx, double cy, double r) override {
        Pen();
        target_.Circle(cx, cy, r);
        room_.Take(cx - r, cy - r, cx + r, cy + r);
    }
    void DoFillBox(double x1, double y1, double x2, double y2, Rgb colour) override {
        target_.FillBox(x1, y1, x2, y2, colour);
        room_.Take(x1, y1, x2, y2);
    }
    void DoText(double x, double y, const std::string& text) override {
        Pen();
        target_.Text(x, y, text);
        room_.Take(TextBox(x, y, text));
    }
    void DoPolygon(const std::vector<Point>& points, Rgb fill) override {
        Pen();
        target_.Polygon(points, fill);
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Point& a = points[k];
            const Point& b = points[(k + 1) % points.size()];
            room_.Line(a.x, a.y, b.x, b.y);
        }
    }

private:
    void Pen() {
        const ::Pen& p = CurrentPen();
        target_.SetColour(p.Colour);
        target_.SetWidth(p.Width);
        target_.SetStyle(p.Style);
    }
    Canvas& target_;
    LabelRoom room_;
};
