#include "report/ui/pagetargets.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPen>
#include <QVector>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/appstate.h"
#include "model/binio.h"
#include "model/records.h"
#include "platform/platform.h"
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
        BeforePainting();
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
    // A target the file writer would refuse is refused now, before a long
    // document is formed for it.
    CheckWriteTarget(path, t->refusal_);
    // The printer forms the document in memory; only a finished, complete
    // document is written to the file, by the program's one file writer. The
    // printer itself never reports a failed write (a full disk leaves it a
    // truncated file), so nothing of the user's is handed to it.
    t->memoryFd_ = ::memfd_create("tarq-pdf", MFD_CLOEXEC);
    if (t->memoryFd_ >= 0) {
        p.setOutputFileName(QString::fromStdString("/proc/self/fd/" + std::to_string(t->memoryFd_)));
    } else {
        // No memory files: a private scratch file of our own instead.
        QString scratch = QDir::temp().filePath("tarq-pdf-XXXXXX");
        std::string tmpl = scratch.toStdString();
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        const int fd = ::mkstemp(name.data());
        if (fd >= 0) {
            ::close(fd);
            t->scratchPath_ = name.data();
        }
        p.setOutputFileName(QString::fromStdString(t->scratchPath_.empty() ? tmpl : t->scratchPath_));
    }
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
    DropFormedDocument();
}

void PrinterTarget::DropFormedDocument() {
    if (memoryFd_ >= 0) ::close(memoryFd_);
    memoryFd_ = -1;
    if (!scratchPath_.empty()) ::unlink(scratchPath_.c_str());
    scratchPath_.clear();
}

void PrinterTarget::BeforePainting() {
    if (!refusal_.empty()) throw OutputDeviceError("cannot write " + pdfPath_ + ": " + refusal_);
    // The document says what it is: the project's title (its file's name
    // when the project has none) and the program that made it. Read when
    // the first page is begun, with the project the pages print.
    std::string title = ProjectHeader.MainTitle.trimmed();
    if (title.empty()) title = ProjectTitle;
    printer_->setDocName(QString::fromStdString(title));
    printer_->setCreator(QString::fromUtf8(platform::kProgramTitle));
}

double PrinterTarget::PageWidth() const { return printer_->pageRect(QPrinter::Millimeter).width(); }
double PrinterTarget::PageHeight() const { return printer_->pageRect(QPrinter::Millimeter).height(); }

void PrinterTarget::NextSheet() {
    Painter();  // a sheet left empty still counts
    if (!printer_->newPage()) {
        const std::string why = FormingFailure();
        throw OutputDeviceError(why.empty() ? "the printer refused a new page" : why);
    }
}

std::string PrinterTarget::FormingFailure() const {
    // A document formed in memory meets one limit of the system's: the
    // process's file size limit.
    struct stat st {};
    const bool sized = memoryFd_ >= 0 ? ::fstat(memoryFd_, &st) == 0
                                      : !scratchPath_.empty() && ::stat(scratchPath_.c_str(), &st) == 0;
    struct rlimit limit {};
    if (sized && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(st.st_size) >= limit.rlim_cur)
        return std::strerror(EFBIG);
    return {};
}

bool PrinterTarget::EndDocument(std::string& error) {
    finished_ = true;
    if (!refusal_.empty()) {
        CancelDocument();
        error = refusal_;
        return false;
    }
    bool failed = false;
    try {
        Painter();  // an empty document still has its one page
    } catch (const OutputDeviceError&) {
        failed = true;
    }
    EndPainting();
    if (failed || printer_->printerState() == QPrinter::Error) {
        error = "the printer reported an error";
        DropFormedDocument();
        return false;
    }
    if (pdfPath_.empty()) return true;
    std::vector<std::uint8_t> bytes;
    const bool read = ReadFormedDocument(bytes, error);
    DropFormedDocument();
    if (!read) return false;
    if (!PdfIsComplete(bytes.data(), bytes.size())) {
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
            bytes.size() >= limit.rlim_cur)
            error = std::strerror(EFBIG);
        else
            error = "the document was not formed completely";
        return false;
    }
    return WriteFileAtomic(pdfPath_, bytes, error);
}

bool PrinterTarget::ReadFormedDocument(std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    if (memoryFd_ < 0) return ReadWholeFile(scratchPath_, bytes, error, std::size_t(1) << 31);
    struct stat st {};
    if (::fstat(memoryFd_, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(memoryFd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "the document was not formed completely";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void PrinterTarget::CancelDocument() {
    finished_ = true;
    if (Painting()) {
        printer_->abort();
        EndPainting();
    }
    DropFormedDocument();
}

bool PdfIsComplete(const std::uint8_t* data, std::size_t size) {
    // A finished PDF ends with its trailer: "startxref", the offset of the
    // cross-reference table, and "%%EOF". Every object the table lists must
    // stand at its offset, so a document that lost a stretch in the middle
    // is caught as well as one cut short.
    const std::string_view pdf(reinterpret_cast<const char*>(data), size);
    if (pdf.substr(0, 5) != "%PDF-") return false;
    std::size_t end = pdf.size();
    while (end > 0 && (pdf[end - 1] == '\n' || pdf[end - 1] == '\r' || pdf[end - 1] == ' ')) --end;
    if (end < 5 || pdf.substr(end - 5, 5) != "%%EOF") return false;
    const std::size_t sx = pdf.rfind("startxref", end);
    if (sx == std::string_view::npos) return false;
    std::size_t i = sx + 9;
    while (i < end && std::isspace(static_cast<unsigned char>(pdf[i]))) ++i;
    std::size_t xref = 0;
    const auto parsed = std::from_chars(pdf.data() + i, pdf.data() + end, xref);
    if (parsed.ec != std::errc() || xref >= sx || pdf.substr(xref, 4) != "xref") return false;
    // The table: "xref", then sections of "first count" and count lines of
    // "offset generation n|f".
    i = xref + 4;
    auto skipSpace = [&] {
        while (i < sx && std::isspace(static_cast<unsigned char>(pdf[i]))) ++i;
    };
    auto number = [&](std::size_t& v) {
        skipSpace();
        const auto r = std::from_chars(pdf.data() + i, pdf.data() + sx, v);
        if (r.ec != std::errc()) return false;
        i = static_cast<std::size_t>(r.ptr - pdf.data());
        return true;
    };
    std::size_t objects = 0;
    for (;;) {
        skipSpace();
        if (i >= sx) return false;
        if (pdf.substr(i, 7) == "trailer") break;
        std::size_t first = 0, count = 0;
        if (!number(first) || !number(count) || count > size) return false;
        for (std::size_t k = 0; k < count; ++k) {
            std::size_t offset = 0, generation = 0;
            if (!number(offset) || !number(generation)) return false;
            skipSpace();
            if (i >= sx) return false;
            const char kind = pdf[i++];
            if (kind == 'f') continue;
            if (kind != 'n' || offset >= xref) return false;
            const std::string head = std::to_string(first + k) + " " + std::to_string(generation) + " obj";
            if (pdf.substr(offset, head.size()) != head) return false;
            ++objects;
        }
    }
    return objects > 0;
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

bool SaveBitmapFile(const QImage& image, const std::string& path, std::string& error, double pageWidthMm,
                    double pageHeightMm) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage file = image.convertToFormat(QImage::Format_RGB888);
    // Only the file's header changes: the picture was painted at screen
    // resolution, which sizes its fonts, and is not drawn again.
    if (pageWidthMm > 0 && pageHeightMm > 0 && std::isfinite(pageWidthMm) && std::isfinite(pageHeightMm)) {
        file.setDotsPerMeterX(static_cast<int>(std::lround(file.width() / pageWidthMm * 1000)));
        file.setDotsPerMeterY(static_cast<int>(std::lround(file.height() / pageHeightMm * 1000)));
    }
    if (!file.save(&buffer, "BMP")) {
        error = "the picture cannot be written as a bitmap";
        return false;
    }
    return WriteFileAtomic(path, bytes.constData(), static_cast<std::size_t>(bytes.size()), error);
}
