// The page targets of the output-device layer over Qt: the printer (a PDF
// file or a CUPS printer) and the page previews (an image per page, kept in
// memory). Millimetres become device pixels here; the painter itself is never
// scaled, so point-sized fonts keep their size on every device.
//
// The printer works at a fixed 600 dots per inch, so that the layer's line
// widths in printer pixels mean the same on every machine. Fonts are pinned:
// Liberation Sans stands in for Arial (and Liberation Serif and Mono for
// Times New Roman and Courier New) and text is laid out without hinting, so
// that a page measures the same wherever it is formed.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "report/outputdevice.h"

// The font of a face, size and bold state as the pages use it.
QFont PageFont(const std::string& face, double points, bool bold);

// What the two kinds of page have in common: a painter on a device whose
// pixels are `pxPerMmX` and `pxPerMmY` to the millimetre.
class PaintedTarget : public OutputTarget {
public:
    void SetFont(const std::string& face, double points, bool bold) override;
    void SetBold(bool bold) override;
    double TextWidth(const std::string& text) override;
    double TextHeight(const std::string& text) override;
    void SetPen(int widthPixels, LineStyle style) override;
    void MoveTo(double, double) override {}
    void Line(double x1, double y1, double x2, double y2) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void Path(const std::vector<std::pair<double, double>>& points) override;
    void Arc(double cx, double cy, double r, double startDegrees, double endDegrees) override;
    void Circle(double cx, double cy, double r) override;
    void Text(double x, double y, const std::string& text) override;
    // A picture stretched over the rectangle from (x, y), `width` x `height`.
    void Picture(const QImage& image, double x, double y, double width, double height);

    const QFont& Font() const { return font_; }

protected:
    virtual QPaintDevice* Device() = 0;
    virtual double PxPerMmX() const = 0;
    virtual double PxPerMmY() const = 0;
    // The painter on the device, begun when first needed.
    QPainter& Painter();
    // Called before the painter begins on the device; throws
    // OutputDeviceError when the device cannot be drawn on.
    virtual void BeforePainting() {}
    void EndPainting();
    bool Painting() const { return painter_ && painter_->isActive(); }

private:
    void ApplyPen(QPainter& p);
    std::unique_ptr<QPainter> painter_;
    QFont font_ = PageFont("Arial", 12, false);
    int penWidth_ = 1;
    LineStyle penStyle_ = LineStyle::Solid;
};

// The printer: a PDF file (A4 portrait, a printable area 5 mm inside the
// sheet's edges, like an office printer's) or a CUPS printer by name. A PDF
// is formed in memory and, when the document is ended and found complete,
// written by the one file writer (WriteFileAtomic) with its rules: the old
// file stays as it was on any failure, read-only files, devices and pipes
// are refused, links are followed, permissions kept. A cancelled or failed
// document leaves no file.
class PrinterTarget : public PaintedTarget {
public:
    static constexpr int kDotsPerInch = 600;
    // A PDF file.
    static std::unique_ptr<PrinterTarget> ForPdf(const std::string& path);
    // A printer of the system's list.
    static std::unique_ptr<PrinterTarget> ForPrinter(const std::string& name);
    ~PrinterTarget() override;

    double PageWidth() const override;
    double PageHeight() const override;
    void NextSheet() override;

    // Ends the document: the pages go to the printer or the PDF is written
    // to its file. False, with the system's reason, when that fails.
    bool EndDocument(std::string& error);
    // Cancels the document: nothing is printed, no PDF is left.
    void CancelDocument();

    QPrinter& Printer() { return *printer_; }
    // Why the PDF file named cannot be written (a read-only file, a device,
    // a pipe, a missing folder), known before any page is formed; empty
    // when nothing stands in the way. Drawing on a refused target throws.
    const std::string& Refusal() const { return refusal_; }
    // The system's reason when the document could not be formed whole (the
    // file size limit); empty otherwise.
    std::string FormingFailure() const;

protected:
    void BeforePainting() override;
    QPaintDevice* Device() override { return printer_.get(); }
    double PxPerMmX() const override { return kDotsPerInch / 25.4; }
    double PxPerMmY() const override { return kDotsPerInch / 25.4; }

private:
    PrinterTarget() = default;
    std::unique_ptr<QPrinter> printer_;
    // The formed document's bytes, whole; false with a reason when they
    // cannot be read back.
    bool ReadFormedDocument(std::vector<std::uint8_t>& bytes, std::string& error);
    void DropFormedDocument();
    std::string pdfPath_;
    std::string refusal_;
    int memoryFd_ = -1;        // the document being formed, in memory
    std::string scratchPath_;  // or, without memory files, a private scratch file
    bool finished_ = false;
};

// Whether `data` is a whole PDF document: its header, its trailer and a
// cross-reference table whose every object stands where the table says.
bool PdfIsComplete(const std::uint8_t* data, std::size_t size);

// A page preview: a picture `widthPx` x `heightPx` at screen resolution
// (96 dots per inch) whose user scale is the printer page `pageWidthMm` x
// `pageHeightMm`. Finished pages are kept in memory, by page number.
class PreviewTarget : public PaintedTarget {
public:
    PreviewTarget(int widthPx, int heightPx, double pageWidthMm, double pageHeightMm,
                  QColor background = Qt::white);
    ~PreviewTarget() override;

    double PageWidth() const override { return pageW_; }
    double PageHeight() const override { return pageH_; }
    void SavePageImage(int page) override;
    void Clear() override;

    // The picture as drawn so far.
    const QImage& Image();
    // The kept image of a page; null when there is none.
    const QImage* PageImage(int page) const;
    const std::map<int, QImage>& Pages() const { return pages_; }
    // Forgets the kept pages.
    void ClearPages() { pages_.clear(); }

protected:
    QPaintDevice* Device() override { return &image_; }
    double PxPerMmX() const override { return image_.width() / pageW_; }
    double PxPerMmY() const override { return image_.height() / pageH_; }

private:
    QImage image_;
    double pageW_, pageH_;
    QColor background_;
    std::map<int, QImage> pages_;
};

// Writes an image as a Windows bitmap file through a temporary file renamed
// over `path`, so that a failed write never leaves an older file looking new.
// A picture of a page `pageWidthMm` x `pageHeightMm` is written with the
// resolution that makes an image program show it at the page's size (the
// picture is drawn at screen resolution, which would show it larger); 0
// keeps the picture's own resolution.
bool SaveBitmapFile(const QImage& image, const std::string& path, std::string& error, double pageWidthMm = 0,
                    double pageHeightMm = 0);
