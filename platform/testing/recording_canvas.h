// A drawing surface for tests: keeps every primitive drawn on it, in twips,
// with the pen it was drawn with, so that a test can check where things are.
// Text is measured as if every character were CharWidth wide and CharHeight
// high.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

struct RecordedPrimitive {
    enum class Kind { Cls, Line, Arc, Circle, FillBox, Text, Polygon };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Line, FillBox: the ends or corners; Text: x1, y1
    double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;  // Arc, Circle
    Rgb fill;          // FillBox, Polygon
    std::vector<Canvas::Point> points;  // Polygon
    std::string text;  // Text
    Pen pen;
};

class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(double widthTwips, double heightTwips) : width_(widthTwips), height_(heightTwips) {}

    static constexpr double CharWidth = 90;
    static constexpr double CharHeight = 195;

    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    Rgb BackColour() const override { return kWhite; }
    double TextWidth(const std::string& text) const override { return CharWidth * static_cast<double>(text.size()); }
    double TextHeight(const std::string&) const override { return CharHeight; }
    double AverageCharWidth() const override { return CharWidth; }

    const std::vector<RecordedPrimitive>& Primitives() const { return items_; }
    void Clear() { items_.clear(); }

    // Shorthands for tests.
    std::vector<RecordedPrimitive> Lines() const { return OfKind(RecordedPrimitive::Kind::Line); }
    std::vector<RecordedPrimitive> Arcs() const { return OfKind(RecordedPrimitive::Kind::Arc); }
    std::vector<RecordedPrimitive> Texts() const { return OfKind(RecordedPrimitive::Kind::Text); }
    std::vector<RecordedPrimitive> OfKind(RecordedPrimitive::Kind k) const;
    // The texts, in drawing order.
    std::vector<std::string> TextStrings() const;
    // The first text equal to `text`, or null.
    const RecordedPrimitive* FindText(const std::string& text) const;
    // The lines drawn in a colour (any width and style).
    std::vector<RecordedPrimitive> LinesIn(Rgb colour) const;

protected:
    void DoCls() override;
    void DoLine(double x1, double y1, double x2, double y2) override;
    void DoArc(double cx, double cy, double r, double a1, double a2) override;
    void DoCircle(double cx, double cy, double r) override;
    void DoFillBox(double x1, double y1, double x2, double y2, Rgb colour) override;
    void DoText(double x, double y, const std::string& text) override;
    void DoPolygon(const std::vector<Point>& points, Rgb fill) override;

private:
    double width_, height_;
    std::vector<RecordedPrimitive> items_;
};
