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
#include <map>
#include <memory>
#include <string>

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
// is formed in a temporary file beside its name and takes that name only when
// the document is ended; a cancelled or failed document leaves no file.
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

    // Ends the document: the pages go to the printer or the PDF takes its
    // name. False, with a reason, when that fails.
    bool EndDocument(std::string& error);
    // Cancels the document: nothing is printed, no PDF is left.
    void CancelDocument();

    QPrinter& Printer() { return *printer_; }

protected:
    QPaintDevice* Device() override { return printer_.get(); }
    double PxPerMmX() const override { return kDotsPerInch / 25.4; }
    double PxPerMmY() const override { return kDotsPerInch / 25.4; }

private:
    PrinterTarget() = default;
    std::unique_ptr<QPrinter> printer_;
    std::string pdfPath_, tempPath_;
    bool finished_ = false;
};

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
bool SaveBitmapFile(const QImage& image, const std::string& path, std::string& error);
