#include "platform/qt/paintcanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTwipsPerInch = 1440.0;
// Beyond this many pixels the raster engine's fixed-point arithmetic
// overflows; such points lie far outside any picture anyway.
constexpr double kPixelLimit = 1.0e6;

QColor toQColor(Rgb c) { return QColor(c.R, c.G, c.B); }
QString toQString(const std::string& s) { return PictureText(s); }
}  // namespace

QString PictureText(const std::string& text) {
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString shown = utf8.decode(bytes);
    if (!utf8.hasError()) return shown;
    return QString::fromLatin1(bytes);
}

QFont PictureFont(double dpi) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(8.25 * dpi / 72.0))));
    return f;
}

PaintCanvas::PaintCanvas(std::function<QImage&()> image, double dpi)
    : image_(std::move(image)), dpi_(dpi > 0 ? dpi : 96), font_(PictureFont(dpi_)) {}

PaintCanvas::~PaintCanvas() { end(); }

QImage& PaintCanvas::image() const {
    if (!current_) current_ = &image_();
    return *current_;
}

QPainter& PaintCanvas::painter() {
    if (!painter_) {
        QImage& img = image();
        painter_ = std::make_unique<QPainter>(&img);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
        painter_->setFont(font_);
    }
    return *painter_;
}

void PaintCanvas::end() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void PaintCanvas::applyPen() {
    const Pen& p = CurrentPen();
    QPen pen(toQColor(p.Colour));
    pen.setWidth(p.Width);
    pen.setCosmetic(true);
    switch (p.Style) {
        case PenStyle::Solid: pen.setStyle(Qt::SolidLine); break;
        case PenStyle::Dotted: pen.setStyle(Qt::DotLine); break;
        case PenStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
    }
    pen.setCapStyle(Qt::FlatCap);
    painter().setPen(pen);
    painter().setBrush(Qt::NoBrush);
}

double PaintCanvas::px(double twips) const {
    return std::clamp(twips * dpi_ / kTwipsPerInch, -kPixelLimit, kPixelLimit);
}

double PaintCanvas::toTwips(double pixels) const { return pixels * kTwipsPerInch / dpi_; }

double PaintCanvas::ScaleWidth() const { return toTwips(image().width()); }
double PaintCanvas::ScaleHeight() const { return toTwips(image().height()); }

Rgb PaintCanvas::BackColour() const {
    return Rgb{static_cast<std::uint8_t>(back_.red()), static_cast<std::uint8_t>(back_.green()),
               static_cast<std::uint8_t>(back_.blue())};
}

double PaintCanvas::TextWidth(const std::string& text) const {
    QFontMetricsF fm(font_);
    return toTwips(fm.horizontalAdvance(toQString(text)));
}

double PaintCanvas::TextHeight(const std::string&) const {
    QFontMetricsF fm(font_);
    return toTwips(fm.height());
}

double PaintCanvas::AverageCharWidth() const {
    QFontMetricsF fm(font_);
    return toTwips(fm.averageCharWidth());
}

void PaintCanvas::Flush() {
    end();
    if (Shown) Shown();
}

void PaintCanvas::DoCls() {
    end();
    current_ = nullptr;  // the image may have followed its widget's size
    image().fill(back_);
}

void PaintCanvas::DoLine(double x1, double y1, double x2, double y2) {
    applyPen();
    painter().drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void PaintCanvas::DoArc(double cx, double cy, double r, double a1, double a2) {
    applyPen();
    double span = a2 - a1;
    while (span <= 0) span += 2 * std::numbers::pi;
    while (span > 2 * std::numbers::pi) span -= 2 * std::numbers::pi;
    double rp = r * dpi_ / kTwipsPerInch;
    QRectF box(px(cx) - rp, px(cy) - rp, 2 * rp, 2 * rp);
    // Qt's angles are sixteenths of a degree, counter-clockwise on the screen.
    int start = static_cast<int>(std::lround(a1 * 180.0 / std::numbers::pi * 16.0));
    int extent = static_cast<int>(std::lround(span * 180.0 / std::numbers::pi * 16.0));
    painter().drawArc(box, start, extent);
}

void PaintCanvas::DoCircle(double cx, double cy, double r) {
    applyPen();
    double rp = r * dpi_ / kTwipsPerInch;
    painter().drawEllipse(QPointF(px(cx), px(cy)), rp, rp);
}

void PaintCanvas::DoFillBox(double x1, double y1, double x2, double y2, Rgb colour) {
    QRectF box(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
    painter().fillRect(box.normalized(), toQColor(colour));
}

void PaintCanvas::DoPolygon(const std::vector<Point>& points, Rgb fill) {
    applyPen();
    QPolygonF poly;
    for (const Point& p : points) poly << QPointF(px(p.x), px(p.y));
    painter().setBrush(toQColor(fill));
    painter().drawPolygon(poly);
    painter().setBrush(Qt::NoBrush);
}

void PaintCanvas::DoText(double x, double y, const std::string& text) {
    QPainter& p = painter();
    p.setPen(QPen(toQColor(CurrentPen().Colour)));
    p.setFont(font_);
    QFontMetricsF fm(font_);
    p.drawText(QPointF(px(x), px(y) + fm.ascent()), toQString(text));
}
