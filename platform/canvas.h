// A drawing surface in twips (1/1440 inch), x to the right and y downwards
// from the top left corner, as the program's drawings are written. The
// drawing procedures speak only to this interface; a window picture, a test
// recorder (and later the printer or a DXF file) answer it.
//
// Pen widths are in device pixels (cosmetic: they do not grow with the
// scale). Text is placed by its top left corner, in the current pen colour.
// Angles are in radians, counter-clockwise as seen on the screen.
//
// A primitive with a coordinate that is not a finite number is dropped here,
// before any surface sees it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An RGB colour, each part 0..255.
struct Rgb {
    std::uint8_t R = 0, G = 0, B = 0;
    constexpr bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

enum class PenStyle : std::int8_t { Solid, Dotted, DashDot };

struct Pen {
    Rgb Colour = kBlack;
    int Width = 1;  // pixels
    PenStyle Style = PenStyle::Solid;
    constexpr bool operator==(const Pen&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // Size of the surface in twips.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual Rgb BackColour() const = 0;

    // Text measures in twips, in the surface's current font.
    virtual double TextWidth(const std::string& text) const = 0;
    virtual double TextHeight(const std::string& text) const = 0;
    // The average width of a character; print zones are 14 of these wide.
    virtual double AverageCharWidth() const = 0;

    // Clears the surface to its background colour and puts the current point
    // at the top left corner. The pen is kept.
    void Cls();

    // The pen, kept until changed.
    void SetColour(Rgb c) { pen_.Colour = c; }
    void SetWidth(int pixels) { pen_.Width = pixels < 1 ? 1 : pixels; }
    void SetStyle(PenStyle s) { pen_.Style = s; }
    const Pen& CurrentPen() const { return pen_; }

    // The current point, moved by the line and text calls.
    double CurrentX() const { return curX_; }
    double CurrentY() const { return curY_; }
    void MoveTo(double x, double y);

    // A line from (x1, y1) to (x2, y2); the current point becomes (x2, y2).
    void Line(double x1, double y1, double x2, double y2);
    // A line from the current point to (x, y), or by (dx, dy).
    void LineTo(double x, double y) { Line(curX_, curY_, x, y); }
    void LineBy(double dx, double dy) { Line(curX_, curY_, curX_ + dx, curY_ + dy); }
    // An arc of the circle of radius r about (cx, cy), counter-clockwise from
    // angle a1 to angle a2 (radians); a2 below a1 runs on through 2 pi.
    void Arc(double cx, double cy, double r, double a1, double a2);
    void Circle(double cx, double cy, double r);
    // A rectangle with corners (x1, y1) and (x2, y2) filled with a colour
    // (no outline).
    void FillBox(double x1, double y1, double x2, double y2, Rgb colour);
    // A closed polygon through the points (twips) filled with a colour and
    // outlined with the pen. Dropped whole when a point is not finite.
    struct Point {
        double x = 0, y = 0;
    };
    void Polygon(const std::vector<Point>& points, Rgb fill);
    // Text with its top left corner at (x, y); the current point moves to
    // the start of the next line (x, y + the text's height).
    void Text(double x, double y, const std::string& text);
    // Text at the current point.
    void Print(const std::string& text) { Text(curX_, curY_, text); }

    // The drawing is complete: the surface shows it.
    virtual void Flush() {}

protected:
    virtual void DoCls() = 0;
    virtual void DoLine(double x1, double y1, double x2, double y2) = 0;
    virtual void DoArc(double cx, double cy, double r, double a1, double a2) = 0;
    virtual void DoCircle(double cx, double cy, double r) = 0;
    virtual void DoFillBox(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    virtual void DoText(double x, double y, const std::string& text) = 0;
    // Surfaces that cannot fill a polygon draw its outline.
    virtual void DoPolygon(const std::vector<Point>& points, Rgb fill);

private:
    Pen pen_;
    double curX_ = 0, curY_ = 0;
};
