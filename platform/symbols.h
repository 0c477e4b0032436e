// The symbols the section drawings share, on the screen and on the report
// page: the prop (an arrow pointing at the wall), the level marker (a
// triangle standing on its point) and the water marker (three ever shorter
// lines under a water line). Each is drawn by one routine through a
// pen that a canvas or the output device answers; the screen and the page
// draw them at sizes of their own.
#pragma once

#include "platform/canvas.h"

// Where a symbol draws: the pen moves to a point and draws on to the next.
class SymbolPen {
public:
    virtual ~SymbolPen() = default;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
};

// A symbol pen on a canvas.
class CanvasSymbolPen : public SymbolPen {
public:
    explicit CanvasSymbolPen(Canvas& canvas) : canvas_(canvas) {}
    void MoveTo(double x, double y) override { canvas_.MoveTo(x, y); }
    void LineTo(double x, double y) override { canvas_.LineTo(x, y); }
    void Line(double x1, double y1, double x2, double y2) override { canvas_.Line(x1, y1, x2, y2); }

private:
    Canvas& canvas_;
};

// The prop arrow: its head `head` long and `headHalf` either side of its
// point, its shaft `shaftHalf` either side of the point's level and the
// whole arrow `length` long.
struct PropSymbolSize {
    double head, headHalf, shaftHalf, length;
};
inline constexpr PropSymbolSize kScreenPropSymbol{80, 80, 30, 320};  // twips
inline constexpr PropSymbolSize kPagePropSymbol{4, 2, 1, 8};         // page millimetres

// The level marker: `halfWidth` either side of its point at the top, which
// is `height` above the point (y grows downwards).
struct LevelMarkerSize {
    double halfWidth, height;
};
inline constexpr LevelMarkerSize kScreenLevelMarker{50, 100};  // twips
inline constexpr LevelMarkerSize kPageLevelMarker{2, 4};       // page millimetres

// The water marker: three lines `step` apart below the water line, centred
// on one point, each `halfWidths` either side of it.
struct WaterMarkerSize {
    double halfWidths[3];
    double step;
};
inline constexpr WaterMarkerSize kScreenWaterMarker{{250, 150, 50}, 40};  // twips
inline constexpr WaterMarkerSize kPageWaterMarker{{7, 4, 1}, 1};          // page millimetres

// The prop arrow with its point at (x, y), pointing left at a wall on its
// left; the pen ends back at the point.
void DrawPropSymbol(SymbolPen& pen, double x, double y, const PropSymbolSize& size);

// The level marker with its point at (x, y); the pen ends back at the point.
void DrawLevelMarker(SymbolPen& pen, double x, double y, const LevelMarkerSize& size);

// The water marker under the water line at level y, centred on x; each line
// is drawn from x + `from` times its half width to the other end (`from` is
// 1 or -1).
void DrawWaterMarker(SymbolPen& pen, double x, double y, double from, const WaterMarkerSize& size);
