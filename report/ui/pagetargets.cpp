#include "report/ui/pagetargets.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPen>
#include <QVector>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/binio.h"
#include "platform/qt/paintcanvas.h"

namespace {

QString FaceFor(const std::string& face) {
    const QString f = QString::fromStdString(face).trimmed();
    if (f.compare("Arial", Qt::CaseInsensitive) == 0 || f.isEmpty()) return "Liberation Sans";
    if (f.compare("Times New Roman", Qt::CaseInsensitive) == 0) return "Liberation Serif";
    if (f.compare("Courier New", Qt::CaseInsensitive) == 0) return "Liberation Mono";
    return f;
}

// The PDF writer compresses every finished page with fresh buffers of a few
// hundred kilobytes; by default the C library hands such memory back to the
// system at once and asks for it again on the next page, which costs more
// than forming the page. Keeping it for reuse makes a long report about
// twice as fast. Set once per process.
void KeepPageBuffers() {
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        mallopt(M_TOP_PAD, 64 * 1024 * 1024);
        return true;
    }();
    (void)done;
}

// Keeps a pixel coordinate within what the painter copes with.
double Clamp(double v) {
    constexpr double kLimit = 1e7;
    return v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v);
}

}  // namespace

QFont PageFont(const std::string& face, double points, bool bold) {
    QFont f(FaceFor(face));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points > 0.01 ? points : 0.01);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// ---- PaintedTarget --------------------------------------------------------

QPainter& PaintedTarget::Painter() {
    if (!painter_) painter_ = std::make_unique<QPainter>();
    if (!painter_->isActive()) {
        if (!painter_->begin(Device())) throw OutputDeviceError("the page cannot be drawn on");
        painter_->setRenderHint(QPainter::Antialiasing, true);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
        painter_->setBrush(Qt::NoBrush);
        ApplyPen(*painter_);
    }
    return *painter_;
}

void PaintedTarget::EndPainting() {
    if (painter_ && painter_->isActive()) painter_->end();
}

void PaintedTarget::ApplyPen(QPainter& p) {
    QPen pen(Qt::black);
    pen.setWidthF(penWidth_);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (penStyle_ != LineStyle::Solid) {
        // Dots and dashes of a fixed length on the page (the pattern counts
        // in pen widths).
        const double unit = std::max(1.0, 0.35 * PxPerMmX() / penWidth_);
        QVector<qreal> pattern;
        if (penStyle_ == LineStyle::Dotted)
            pattern = {unit, 2 * unit};
        else
            pattern = {6 * unit, 2 * unit, unit, 2 * unit};
        pen.setDashPattern(pattern);
    }
    p.setPen(pen);
}

void PaintedTarget::SetFont(const std::string& face, double points, bool bold) {
    font_ = PageFont(face, points, bold);
}

void PaintedTarget::SetBold(bool bold) { font_.setBold(bold); }

double PaintedTarget::TextWidth(const std::string& text) {
    const QString shown = PictureText(text);
    QFontMetricsF fm(font_, Device());
    const double width = fm.horizontalAdvance(shown);
    if (width > 0 || shown.isEmpty()) return width / PxPerMmX();
    // A font of a fraction of a pixel (a page picture smaller than its text,
    // as in a very small window) measures nothing: measure it a hundred times
    // larger and scale back, so that the text keeps its width in proportion.
    QFont larger = font_;
    larger.setPointSizeF(font_.pointSizeF() * 100);
    return QFontMetricsF(larger, Device()).horizontalAdvance(shown) / 100 / PxPerMmX();
}

double PaintedTarget::TextHeight(const std::string&) {
    QFontMetricsF fm(font_, Device());
    return fm.height() / PxPerMmY();
}

void PaintedTarget::SetPen(int widthPixels, LineStyle style) {
    penWidth_ = widthPixels < 1 ? 1 : widthPixels;
    penStyle_ = style;
    if (Painting()) ApplyPen(*painter_);
}

void PaintedTarget::Line(double x1, double y1, double x2, double y2) {
    const double sx = PxPerMmX(), sy = PxPerMmY();
    Painter().drawLine(QPointF(Clamp(x1 * sx), Clamp(y1 * sy)), QPointF(Clamp(x2 * sx), Clamp(y2 * sy)));
}

void PaintedTarget::Rectangle(double x1, double y1, double x2, double y2) {
    const double sx = PxPerMmX(), sy = PxPerMmY();
    const QPointF a(Clamp(x1 * sx), Clamp(y1 * sy)), b(Clamp(x2 * sx), Clamp(y2 * sy));
    Painter().drawRect(QRectF(a, b).normalized());
}

void PaintedTarget::Path(const std::vector<std::pair<double, double>>& points) {
    if (points.size() < 2) return;
    const double sx = PxPerMmX(), sy = PxPerMmY();
    QPainterPath path(QPointF(Clamp(points[0].first * sx), Clamp(points[0].second * sy)));
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(Clamp(points[i].first * sx), Clamp(points[i].second * sy));
    Painter().drawPath(path);
}

void PaintedTarget::Arc(double cx, double cy, double r, double startDegrees, double endDegrees) {
    if (!(r > 0)) return;
    const double sx = PxPerMmX(), sy = PxPerMmY();
    double span = std::fmod(endDegrees - startDegrees, 360.0);
    if (span < 0) span += 360;
    if (span == 0 && endDegrees != startDegrees) span = 360;
    if (span == 0) return;
    const QRectF box(Clamp((cx - r) * sx), Clamp((cy - r) * sy), Clamp(2 * r * sx), Clamp(2 * r * sy));
    // Qt's angles run counter-clockwise as seen on the screen, as ours do.
    QPainterPath path;
    path.arcMoveTo(box, startDegrees);
    path.arcTo(box, startDegrees, span);
    Painter().drawPath(path);
}

void PaintedTarget::Circle(double cx, double cy, double r) {
    if (!(r > 0)) return;
    const double sx = PxPerMmX(), sy = PxPerMmY();
    Painter().drawEllipse(QPointF(Clamp(cx * sx), Clamp(cy * sy)), Clamp(r * sx), Clamp(r * sy));
}

void PaintedTarget::Picture(const QImage& image, double x, double y, double width, double height) {
    const double sx = PxPerMmX(), sy = PxPerMmY();
    QPainter& p = Painter();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(Clamp(x * sx), Clamp(y * sy), Clamp(width * sx), Clamp(height * sy)), image);
}

void PaintedTarget::Text(double x, double y, const std::string& text) {
    QPainter& p = Painter();
    p.setFont(font_);
    QFontMetricsF fm(font_, Device());
    p.drawText(QPointF(Clamp(x * PxPerMmX()), Clamp(y * PxPerMmY() + fm.ascent())), PictureText(text));
}

// ---- PrinterTarget --------------------------------------------------------

std::unique_ptr<PrinterTarget> PrinterTarget::ForPdf(const std::string& path) {
    KeepPageBuffers();
    std::unique_ptr<PrinterTarget> t(new PrinterTarget);
    t->printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& p = *t->printer_;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setResolution(kDotsPerInch);
    p.setFullPage(false);
    p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                QPageLayout::Millimeter));
    p.setColorMode(QPrinter::Color);
    t->pdfPath_ = path;
    // A name of our own beside the file, made by the system so that nobody
    // else's file is taken.
    std::string tmpl = path + ".tmpXXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd >= 0) {
        // The usual permissions of a new file, not the private ones of a
        // temporary file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        ::close(fd);
        t->tempPath_ = name.data();
    } else {
        t->tempPath_ = path + ".part";
    }
    p.setOutputFileName(QString::fromStdString(t->tempPath_));
    return t;
}

std::unique_ptr<PrinterTarget> PrinterTarget::ForPrinter(const std::string& name) {
    KeepPageBuffers();
    std::unique_ptr<PrinterTarget> t(new PrinterTarget);
    t->printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& p = *t->printer_;
    p.setPrinterName(QString::fromStdString(name));
    p.setResolution(kDotsPerInch);
    p.setFullPage(false);
    p.setColorMode(QPrinter::Color);
    return t;
}

PrinterTarget::~PrinterTarget() {
    if (!finished_) CancelDocument();
}

double PrinterTarget::PageWidth() const { return printer_->pageRect(QPrinter::Millimeter).width(); }
double PrinterTarget::PageHeight() const { return printer_->pageRect(QPrinter::Millimeter).height(); }

void PrinterTarget::NextSheet() {
    Painter();  // a sheet left empty still counts
    if (!printer_->newPage()) throw OutputDeviceError("the printer refused a new page");
}

bool PrinterTarget::EndDocument(std::string& error) {
    finished_ = true;
    bool failed = false;
    try {
        Painter();  // an empty document still has its one page
    } catch (const OutputDeviceError&) {
        failed = true;
    }
    EndPainting();
    if (failed || printer_->printerState() == QPrinter::Error) {
        error = "the printer reported an error";
        if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
        return false;
    }
    if (!pdfPath_.empty()) {
        if (::rename(tempPath_.c_str(), pdfPath_.c_str()) != 0) {
            error = "cannot write " + pdfPath_;
            ::unlink(tempPath_.c_str());
            return false;
        }
    }
    return true;
}

void PrinterTarget::CancelDocument() {
    finished_ = true;
    if (Painting()) {
        printer_->abort();
        EndPainting();
    }
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

// ---- PreviewTarget --------------------------------------------------------

PreviewTarget::PreviewTarget(int widthPx, int heightPx, double pageWidthMm, double pageHeightMm,
                             QColor background)
    : image_(std::max(1, widthPx), std::max(1, heightPx), QImage::Format_RGB32),
      pageW_(pageWidthMm > 0 ? pageWidthMm : 1),
      pageH_(pageHeightMm > 0 ? pageHeightMm : 1),
      background_(background) {
    const int dotsPerMetre = static_cast<int>(std::lround(96 / 0.0254));
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    image_.fill(background_);
}

PreviewTarget::~PreviewTarget() { EndPainting(); }

void PreviewTarget::SavePageImage(int page) {
    EndPainting();
    pages_[page] = image_.copy();
}

void PreviewTarget::Clear() {
    EndPainting();
    image_.fill(background_);
}

const QImage& PreviewTarget::Image() {
    EndPainting();
    return image_;
}

const QImage* PreviewTarget::PageImage(int page) const {
    auto it = pages_.find(page);
    return it == pages_.end() ? nullptr : &it->second;
}

bool SaveBitmapFile(const QImage& image, const std::string& path, std::string& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) {
        error = "the picture cannot be written as a bitmap";
        return false;
    }
    return WriteFileAtomic(path, bytes.constData(), static_cast<std::size_t>(bytes.size()), error);
}
