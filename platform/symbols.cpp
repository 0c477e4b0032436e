#include "platform/symbols.h"

void DrawPropSymbol(SymbolPen& pen, double x, double y, const PropSymbolSize& s) {
    pen.MoveTo(x, y);
    pen.LineTo(x + s.head, y + s.headHalf);
    pen.LineTo(x + s.head, y + s.shaftHalf);
    pen.LineTo(x + s.length, y + s.shaftHalf);
    pen.LineTo(x + s.length, y - s.shaftHalf);
    pen.LineTo(x + s.head, y - s.shaftHalf);
    pen.LineTo(x + s.head, y - s.headHalf);
    pen.LineTo(x, y);
}

void DrawLevelMarker(SymbolPen& pen, double x, double y, const LevelMarkerSize& s) {
    pen.MoveTo(x, y);
    pen.LineTo(x - s.halfWidth, y - s.height);
    pen.LineTo(x + s.halfWidth, y - s.height);
    pen.LineTo(x, y);
}

void DrawWaterMarker(SymbolPen& pen, double x, double y, double from, const WaterMarkerSize& s) {
    for (int k = 0; k < 3; ++k) {
        const double half = s.halfWidths[k] * from, at = y + s.step * (k + 1);
        pen.Line(x + half, at, x - half, at);
    }
}
