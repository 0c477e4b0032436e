// A Canvas that draws on the output-device layer: the on-screen drawings of
// the features, which speak in twips, printed on a report page. Twips are
// turned into page millimetres by a factor and an offset that the caller
// chooses, so that a drawing fitted to the canvas's size lands on the page
// at a stated scale. Colours are not printed; a pen two or more pixels wide
// draws thick, dotted and dash-dot pens keep their style.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/symbols.h"

class DeviceCanvas : public Canvas {
public:
    // A surface `widthTwips` by `heightTwips`; a twip (x, y) lands at page
    // millimetres (offsetX + x * mmPerTwip, offsetY + y * mmPerTwip).
    DeviceCanvas(double widthTwips, double heightTwips, double mmPerTwip, double offsetX, double offsetY);

    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    Rgb BackColour() const override { return kWhite; }
    double TextWidth(const std::string& text) const override;
    double TextHeight(const std::string& text) const override;
    double AverageCharWidth() const override;

protected:
    void DoCls() override {}
    void DoLine(double x1, double y1, double x2, double y2) override;
    void DoArc(double cx, double cy, double r, double a1, double a2) override;
    void DoCircle(double cx, double cy, double r) override;
    void DoFillBox(double x1, double y1, double x2, double y2, Rgb colour) override;
    void DoText(double x, double y, const std::string& text) override;

private:
    double X(double x) const { return offsetX_ + x * k_; }
    double Y(double y) const { return offsetY_ + y * k_; }
    void Pen();

    double width_, height_, k_, offsetX_, offsetY_;
};

// A symbol pen on the output device, in page millimetres: it moves as
// MoveTo, draws on as DrawLineBy from where it was and draws a line as
// DrawLine.
class DeviceSymbolPen : public SymbolPen {
public:
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void Line(double x1, double y1, double x2, double y2) override;

private:
    double x_ = 0, y_ = 0;
};

// A Canvas that draws nothing and measures text as a DeviceCanvas of the
// same factor does: a view is laid out on it first to learn the scale it
// fits itself at.
class LayoutCanvas : public DeviceCanvas {
public:
    using DeviceCanvas::DeviceCanvas;

protected:
    void DoLine(double, double, double, double) override {}
    void DoArc(double, double, double, double, double) override {}
    void DoCircle(double, double, double) override {}
    void DoFillBox(double, double, double, double, Rgb) override {}
    void DoText(double, double, const std::string&) override {}
};
