#include "platform/testing/recording_canvas.h"

std::vector<RecordedPrimitive> RecordingCanvas::OfKind(RecordedPrimitive::Kind k) const {
    std::vector<RecordedPrimitive> out;
    for (const auto& p : items_)
        if (p.kind == k) out.push_back(p);
    return out;
}

std::vector<std::string> RecordingCanvas::TextStrings() const {
    std::vector<std::string> out;
    for (const auto& p : items_)
        if (p.kind == RecordedPrimitive::Kind::Text) out.push_back(p.text);
    return out;
}

const RecordedPrimitive* RecordingCanvas::FindText(const std::string& text) const {
    for (const auto& p : items_)
        if (p.kind == RecordedPrimitive::Kind::Text && p.text == text) return &p;
    return nullptr;
}

std::vector<RecordedPrimitive> RecordingCanvas::LinesIn(Rgb colour) const {
    std::vector<RecordedPrimitive> out;
    for (const auto& p : items_)
        if (p.kind == RecordedPrimitive::Kind::Line && p.pen.Colour == colour) out.push_back(p);
    return out;
}

void RecordingCanvas::DoCls() {
    items_.clear();
    RecordedPrimitive p;
    p.kind = RecordedPrimitive::Kind::Cls;
    p.pen = CurrentPen();
    items_.push_back(p);
}

void RecordingCanvas::DoLine(double x1, double y1, double x2, double y2) {
    RecordedPrimitive p;
    p.kind = RecordedPrimitive::Kind::Line;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.pen = CurrentPen();
    items_.push_back(p);
}

void RecordingCanvas::DoArc(double cx, double cy, double r, double a1, double a2) {
    RecordedPrimitive p;
    p.kind = RecordedPrimitive::Kind::Arc;
    p.cx = cx;
    p.cy = cy;
    p.r = r;
    p.a1 = a1;
    p.a2 = a2;
    p.pen = CurrentPen();
    items_.push_back(p);
}

void RecordingCanvas::DoCircle(double cx, double cy, double r) {
    RecordedPrimitive p;
    p.kind = RecordedPrimitive::Kind::Circle;
    p.cx = cx;
    p.cy = cy;
    p.r = r;
    p.pen = CurrentPen();
    items_.push_back(p);
}

void RecordingCanvas::DoPolygon(const std::vector<Point>& points, Rgb fill) {
    RecordedPrimitive p;
    p.kind = RecordedPrimitive::Kind::Polygon;
    p.points = points;
    p.fill = fill;
    p.pen = CurrentPen();
    items_.push_back(p);
}

void RecordingCanvas::DoFillBox(double x1, double y1, double x2, double y2, Rgb colour) {
    RecordedPrimitive p;
    p.kind = RecordedPrimitive::Kind::FillBox;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.fill = colour;
    p.pen = CurrentPen();
    items_.push_back(p);
}

void RecordingCanvas::DoText(double x, double y, const std::string& text) {
    RecordedPrimitive p;
    p.kind = RecordedPrimitive::Kind::Text;
    p.x1 = x;
    p.y1 = y;
    p.text = text;
    p.pen = CurrentPen();
    items_.push_back(p);
}
