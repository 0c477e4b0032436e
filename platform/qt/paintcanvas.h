// The drawing surface of the program's pictures: the twips of the drawing
// procedures painted with QPainter onto a retained image (a picture box's
// canvas, or an image of our own for saving to a file). Pens are cosmetic,
// their widths in screen pixels; text is in the picture's font.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <functional>
#include <memory>

#include "platform/canvas.h"

class QPainter;
class QString;

// A text of the drawings as shown: UTF-8, as the program's own texts are;
// a text that is not valid UTF-8 (a soil name from a file written elsewhere)
// is read as Latin-1, one character per byte.
QString PictureText(const std::string& text);

class PaintCanvas : public Canvas {
public:
    // `image` gives the image to draw on; it is asked again at every Cls, so
    // it may follow a widget's size. `dpi` is the image's pixels per inch.
    explicit PaintCanvas(std::function<QImage&()> image, double dpi = 96);
    ~PaintCanvas() override;

    void SetBackColour(const QColor& c) { back_ = c; }
    // The text font; by default Arial 8.25 pt, regular.
    void SetFont(const QFont& f) { font_ = f; }
    const QFont& Font() const { return font_; }
    // Called by Flush, once the drawing is complete (a widget repaints).
    std::function<void()> Shown;

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    Rgb BackColour() const override;
    double TextWidth(const std::string& text) const override;
    double TextHeight(const std::string& text) const override;
    double AverageCharWidth() const override;
    void Flush() override;

    double Dpi() const { return dpi_; }

protected:
    void DoCls() override;
    void DoLine(double x1, double y1, double x2, double y2) override;
    void DoArc(double cx, double cy, double r, double a1, double a2) override;
    void DoCircle(double cx, double cy, double r) override;
    void DoFillBox(double x1, double y1, double x2, double y2, Rgb colour) override;
    void DoText(double x, double y, const std::string& text) override;
    void DoPolygon(const std::vector<Point>& points, Rgb fill) override;

private:
    QImage& image() const;
    QPainter& painter();
    void end();
    void applyPen();
    double px(double twips) const;        // a coordinate, kept within what the painter copes with
    double toTwips(double pixels) const;

    std::function<QImage&()> image_;
    mutable QImage* current_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    double dpi_;
    QColor back_ = Qt::white;
    QFont font_;
};

// The default font of the pictures (Arial 8.25 pt) at a resolution.
QFont PictureFont(double dpi);
