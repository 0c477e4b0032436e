// An output-device target for tests: keeps every operation it is asked for,
// in page millimetres with the pen and font in force, so that a test can check
// what a page or drawing puts where on any device.
//
// Text is measured by a rule the test may replace: by default every character
// is 0.2 mm per point wide and a line is 0.4 mm per point high, so 20
// characters at 10 points measure 40 mm.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "report/outputdevice.h"

struct RecordedOp {
    enum class Kind { Line, Rectangle, Path, Arc, Circle, Text, MoveTo, NextSheet, SavePage, Clear };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Line, Rectangle: ends or corners; Text, MoveTo: x1, y1
    double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;
    std::vector<std::pair<double, double>> points;  // Path
    std::string text;
    int page = 0;                                   // SavePage
    int penWidth = 0;
    LineStyle penStyle = LineStyle::Solid;
    bool bold = false;
    double fontPoints = 0;
};

class RecordingTarget : public OutputTarget {
public:
    RecordingTarget(double pageWidthMm = 200, double pageHeightMm = 287) : w_(pageWidthMm), h_(pageHeightMm) {}

    // Width in mm of a text at a size in points, bold or not.
    std::function<double(const std::string&, double, bool)> Measure = [](const std::string& t, double pt, bool) {
        return 0.2 * pt * static_cast<double>(t.size());
    };
    std::function<double(double)> LineHeightAt = [](double pt) { return 0.4 * pt; };

    double PageWidth() const override { return w_; }
    double PageHeight() const override { return h_; }
    void SetFont(const std::string& face, double points, bool bold) override {
        face_ = face;
        points_ = points;
        bold_ = bold;
        fontsSet.push_back(points);
    }
    void SetBold(bool bold) override { bold_ = bold; }
    double TextWidth(const std::string& text) override { return Measure(text, points_, bold_); }
    double TextHeight(const std::string&) override { return LineHeightAt(points_); }
    void SetPen(int widthPixels, LineStyle style) override {
        width_ = widthPixels;
        style_ = style;
    }
    void MoveTo(double x, double y) override { Add(RecordedOp::Kind::MoveTo, x, y); }
    void Line(double x1, double y1, double x2, double y2) override {
        RecordedOp& o = Add(RecordedOp::Kind::Line, x1, y1);
        o.x2 = x2;
        o.y2 = y2;
    }
    void Rectangle(double x1, double y1, double x2, double y2) override {
        RecordedOp& o = Add(RecordedOp::Kind::Rectangle, x1, y1);
        o.x2 = x2;
        o.y2 = y2;
    }
    void Path(const std::vector<std::pair<double, double>>& points) override {
        Add(RecordedOp::Kind::Path, 0, 0).points = points;
    }
    void Arc(double cx, double cy, double r, double a1, double a2) override {
        RecordedOp& o = Add(RecordedOp::Kind::Arc, 0, 0);
        o.cx = cx;
        o.cy = cy;
        o.r = r;
        o.a1 = a1;
        o.a2 = a2;
    }
    void Circle(double cx, double cy, double r) override {
        RecordedOp& o = Add(RecordedOp::Kind::Circle, 0, 0);
        o.cx = cx;
        o.cy = cy;
        o.r = r;
    }
    void Text(double x, double y, const std::string& text) override {
        Add(RecordedOp::Kind::Text, x, y).text = text;
    }
    void NextSheet() override { Add(RecordedOp::Kind::NextSheet, 0, 0); }
    void SavePageImage(int page) override { Add(RecordedOp::Kind::SavePage, 0, 0).page = page; }
    void Clear() override { Add(RecordedOp::Kind::Clear, 0, 0); }

    std::vector<RecordedOp> ops;
    std::vector<double> fontsSet;  // every size SetFont was given, in order
    int PenWidth() const { return width_; }
    LineStyle PenStyle() const { return style_; }
    bool Bold() const { return bold_; }
    double FontPoints() const { return points_; }

    std::vector<RecordedOp> OfKind(RecordedOp::Kind k) const {
        std::vector<RecordedOp> out;
        for (const RecordedOp& o : ops)
            if (o.kind == k) out.push_back(o);
        return out;
    }

private:
    RecordedOp& Add(RecordedOp::Kind k, double x, double y) {
        RecordedOp o;
        o.kind = k;
        o.x1 = x;
        o.y1 = y;
        o.penWidth = width_;
        o.penStyle = style_;
        o.bold = bold_;
        o.fontPoints = points_;
        ops.push_back(std::move(o));
        return ops.back();
    }
    double w_, h_;
    std::string face_;
    double points_ = 0;
    bool bold_ = false;
    int width_ = 0;
    LineStyle style_ = LineStyle::Solid;
};

// Installs recording targets as the four devices for the life of the object
// and puts the layer back as the program starts.
struct RecordingDevices {
    RecordingTarget printer, mainPreview{200, 287}, previewWindow{200, 287}, dxf;
    RecordingDevices() {
        ResetOutputDevice();
        SetOutputTarget(DevicePrinter, &printer);
        SetOutputTarget(DeviceMainPreview, &mainPreview);
        SetOutputTarget(DevicePreviewWindow, &previewWindow);
        SetOutputTarget(DeviceDxf, &dxf);
    }
    ~RecordingDevices() {
        for (Integer d = DevicePrinter; d <= DeviceDxf; ++d) SetOutputTarget(d, nullptr);
        ResetOutputDevice();
    }
    RecordingTarget& For(Integer device) {
        switch (device) {
        case DevicePrinter: return printer;
        case DeviceMainPreview: return mainPreview;
        case DevicePreviewWindow: return previewWindow;
        default: return dxf;
        }
    }
};
