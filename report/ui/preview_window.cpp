#include "report/ui/preview_window.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTemporaryDir>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "model/appstate.h"
#include "model/binio.h"
#include "model/format.h"
#include "model/settings.h"
#include "platform/platform.h"
#include "platform/qt/modal.h"
#include "platform/qt/printers.h"
#include "platform/qt/twips.h"
#include "report/drawingscale.h"
#include "report/export.h"
#include "report/outputdevice.h"
#include "report/previewwindow_rules.h"
#include "report/printingtab_rules.h"
#include "report/report.h"
#include "report/ui/pagetargets.h"
#include "report/ui/printing_tab.h"

namespace {

// The page as the window shows it: a white picture box that keeps its
// picture when covered.
class PageView : public QWidget {
public:
    using QWidget::QWidget;
    void SetPicture(const QImage& image) {
        picture_ = image;
        update();
    }
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!picture_.isNull()) p.drawImage(QPoint(0, 0), picture_);
    }

private:
    QImage picture_;
};

// A button whose caption wraps onto a second line when the button is taller
// than one line, as the window's export buttons are.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        opt.text.clear();
        p.drawControl(QStyle::CE_PushButton, opt);
        style()->drawItemText(&p, rect().adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, palette(),
                              isEnabled(), text(), QPalette::ButtonText);
    }
};

std::string PlainNumber(Integer n) { return FormatNumber(static_cast<Double>(n), "####0"); }

class PageFrm : public QDialog {
public:
    PageFrm();
    ~PageFrm() override;

    // Shapes the window and its page to the screen and the printer page.
    void Load();
    // The report formed on the window's page; the page to open at shown.
    void RunReport();
    // PrintDrawing has drawn the drawing: shows it with the export buttons.
    void ShowDrawingPage();
    // Modal; closing it reloads the current tab.
    void Run();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Paging(int index);
    void PrintPage();
    void SaveBitmap();
    void ExportDxfFile();
    void SetIdle(bool idle);
    QImage ShownPage() const;

    PreviewWindowPlace place_;
    PageView* Preview = nullptr;
    QPushButton* PagingBtn[2] = {nullptr, nullptr};
    QLabel* VPageLable = nullptr;
    QLabel* NPageLable = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* PrintPageBtn = nullptr;
    QPushButton* DXFBtn = nullptr;
    QPushButton* BMPBtn = nullptr;

    // The page's target (device 3) and, when the program has none
    // installed, a printer to measure the page by for the window's life.
    std::unique_ptr<PreviewTarget> target_;
    std::unique_ptr<PrinterTarget> ownPrinter_;
    OutputTarget* previewBefore_ = nullptr;
    OutputTarget* printerBefore_ = nullptr;
    QTemporaryDir scratch_;
    bool busy_ = false;
};

PageFrm::PageFrm() : QDialog(QApplication::activeWindow()) {
    setObjectName("PageFrm");
    // Laid out in twips for an 8-point font of Arial's widths, as the main
    // window is.
    QFont small(QStringLiteral("Arial"));
    small.setStyleHint(QFont::SansSerif);
    small.setPointSizeF(8);
    setFont(small);
    setWindowTitle("Print preview");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* label2 = new QLabel("Page", this);
    label2->setObjectName("Label2");
    SetTwipsGeometry(label2, 60, 60, 495, 255);
    const char* tips[2] = {"Page up", "Page down"};
    const QStyle::StandardPixmap icons[2] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown};
    for (int i = 0; i < 2; ++i) {
        PagingBtn[i] = new QPushButton(this);
        PagingBtn[i]->setObjectName(QString("Paging%1").arg(i));
        PagingBtn[i]->setIcon(style()->standardIcon(icons[i]));
        PagingBtn[i]->setToolTip(tips[i]);
        PagingBtn[i]->setAutoDefault(false);
        SetTwipsGeometry(PagingBtn[i], i == 0 ? 60 : 600, 300, 450, 435);
        connect(PagingBtn[i], &QPushButton::clicked, this, [this, i] { Paging(i); });
    }
    auto boxed = [this](const char* name, double left) {
        auto* l = new QLabel("1", this);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        SetTwipsGeometry(l, left, 840, 315, 255);
        return l;
    };
    VPageLable = boxed("VPageLable", 60);
    auto* label4 = new QLabel("of", this);
    label4->setObjectName("Label4");
    SetTwipsGeometry(label4, 420, 840, 180, 225);
    NPageLable = boxed("NPageLable", 660);

    auto button = [this](const char* name, const char* text, double top, double height) {
        auto* b = new WrapButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        SetTwipsGeometry(b, 60, top, 900, height);
        return b;
    };
    CloseBtn = button("CloseBtn", "Close", 1200, 300);
    PrintPageBtn = button("PrintPageBtn", "Print page", 1620, 300);
    DXFBtn = button("DXFBtn", "Export to DXF...", 2040, 480);
    BMPBtn = button("BMPBtn", "Save as Bitmap...", 2640, 480);
    DXFBtn->hide();
    BMPBtn->hide();
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(PrintPageBtn, &QPushButton::clicked, this, [this] { PrintPage(); });
    connect(BMPBtn, &QPushButton::clicked, this, [this] { SaveBitmap(); });
    connect(DXFBtn, &QPushButton::clicked, this, [this] { ExportDxfFile(); });

    Preview = new PageView(this);
    Preview->setObjectName("Preview");
}

PageFrm::~PageFrm() {
    if (target_) SetOutputTarget(DevicePreviewWindow, previewBefore_);
    if (ownPrinter_) {
        SetOutputTarget(DevicePrinter, printerBefore_);
        ownPrinter_->CancelDocument();
    }
}

void PageFrm::Load() {
    // The printer's page: the one the program has installed, else the
    // current printer's, measured for as long as the window is open.
    printerBefore_ = OutputTargetFor(DevicePrinter);
    OutputTarget* printer = printerBefore_;
    if (!printer) {
        const std::string name = CurrentPrinterName();
        ownPrinter_ = name == kPdfPrinterName
                          ? PrinterTarget::ForPdf(JoinPath(scratch_.path().toStdString(), "page.pdf"))
                          : PrinterTarget::ForPrinter(name);
        SetOutputTarget(DevicePrinter, ownPrinter_.get());
        printer = ownPrinter_.get();
    }
    const double pageW = printer->PageWidth(), pageH = printer->PageHeight();

    double screenW = 12000, screenH = 9000;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        screenW = PixelsToTwips(s->geometry().width());
        screenH = PixelsToTwips(s->geometry().height());
    }
    place_ = PlacePreviewWindow(screenW, screenH, pageW, pageH);
    setFixedSize(TwipsToPixels(place_.width), TwipsToPixels(place_.height));
    const int previewW = TwipsToPixels(place_.previewWidth), previewH = height();
    Preview->setGeometry(width() - previewW, 0, previewW, previewH);

    target_ = std::make_unique<PreviewTarget>(previewW, previewH, pageW, pageH);
    target_->SetFont(PrinterFont, 12, false);
    previewBefore_ = OutputTargetFor(DevicePreviewWindow);
    SetOutputTarget(DevicePreviewWindow, target_.get());
    if (DrawingKind != 0) {
        // A drawing's texts take the size the report's texts have on this
        // page, so that the page looks as it prints (the report run fits its
        // own font).
        const Integer device = OutputDevice;
        OutputDevice = DevicePreviewWindow;
        try {
            SetUpPage();
        } catch (const std::exception&) {
            target_->SetFont(PrinterFont, 12, false);
        }
        OutputDevice = device;
    }
}

void PageFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    QRect screen(0, 0, 0, 0);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
    move(screen.x() + TwipsToPixels(place_.left), screen.y() + TwipsToPixels(place_.top));
}

void PageFrm::SetIdle(bool idle) {
    for (QPushButton* b : {PagingBtn[0], PagingBtn[1], PrintPageBtn, DXFBtn, BMPBtn}) b->setEnabled(idle);
}

void PageFrm::RunReport() {
    SetIdle(false);
    OutputDevice = DevicePreviewWindow;
    AbortPrinting = kFalse;
    PrepareReport();
    PrintReport();
    SetIdle(true);
    if (FinishPreviewRun()) {
        target_->SavePageImage(PageCount);
        if (const QImage* page = target_->PageImage(PreviewPage)) Preview->SetPicture(*page);
    }
    VPageLable->setText(QString::fromStdString(PlainNumber(PreviewPage)));
    NPageLable->setText(QString::fromStdString(PlainNumber(PageCount)));
}

void PageFrm::ShowDrawingPage() {
    setWindowTitle("Drawing printing and export");
    BMPBtn->show();
    DXFBtn->show();
    PreviewPage = 1;
    PageCount = 1;
    Preview->SetPicture(target_->Image());
    Run();
}

void PageFrm::Run() {
    modal::RunModal(*this);
    CallHook(Ui().RefreshCurrentTab);
}

void PageFrm::Paging(int index) {
    if (busy_ || ReportRunInProgress()) return;
    if (!(index == 0 ? PreviewPrevious() : PreviewNext())) return;
    const QImage* page = target_ ? target_->PageImage(PreviewPage) : nullptr;
    if (!page) {
        PreviewPageMissing();
        return;
    }
    Preview->SetPicture(*page);
    VPageLable->setText(QString::fromStdString(PlainNumber(PreviewPage)));
}

QImage PageFrm::ShownPage() const {
    if (DrawingKind != 0) return target_ ? target_->Image() : QImage();
    if (PageCount < 1 || !target_) return {};
    const QImage* page = target_->PageImage(PreviewPage);
    return page ? *page : QImage();
}

void PageFrm::PrintPage() {
    if (busy_ || ReportRunInProgress()) return;
    const QImage page = ShownPage();
    if (page.isNull()) return;  // no page: nothing to print
    busy_ = true;
    SetIdle(false);
    std::string pdf;
    const std::unique_ptr<PrinterTarget> printer = ChosenPrinterTarget(pdf);
    const bool chosen = printer != nullptr;
    if (chosen) {
        // The page over the whole printable area. A printer that fails is
        // passed over in silence; a PDF file the user named and that could
        // not be written is not.
        bool drawn = true;
        try {
            printer->Picture(page, 0, 0, printer->PageWidth(), printer->PageHeight());
        } catch (const std::exception&) {
            drawn = false;
        }
        std::string error;
        if (!drawn) printer->CancelDocument();
        else if (!printer->EndDocument(error) && !pdf.empty())
            SayPrintFailed(pdf, error);
    }
    SetIdle(true);
    busy_ = false;
}

void PageFrm::SaveBitmap() {
    if (busy_) return;
    busy_ = true;
    SetIdle(false);
    const QImage picture = target_ ? target_->Image().copy() : QImage();
    const double pageW = target_ ? target_->PageWidth() : 0, pageH = target_ ? target_->PageHeight() : 0;
    SaveDrawingBitmap([&picture, pageW, pageH](const std::string& path, std::string& error) {
        return SaveBitmapFile(picture, path, error, pageW, pageH);
    });
    SetIdle(true);
    busy_ = false;
}

void PageFrm::ExportDxfFile() {
    if (busy_) return;
    busy_ = true;
    SetIdle(false);
    ExportDrawingDxf();
    SetIdle(true);
    busy_ = false;
}

}  // namespace

void ShowLargePreview() {
    // The driver runs one report at a time: a press that arrives while a
    // run lets window events through starts nothing.
    if (ReportRunInProgress()) return;
    DrawingKind = 0;
    PageFrm frm;
    frm.Load();
    frm.RunReport();
    frm.Run();
}

void InstallPreviewWindow() {
    // The window PrintDrawing loaded, until it shows it. A drawing that
    // failed part-way leaves it loaded; the next load replaces it.
    static QPointer<PageFrm> loaded;
    DrawingRoutines& routines = Drawings();
    routines.LoadDrawingWindow = [] {
        delete loaded.data();
        loaded = new PageFrm;
        loaded->Load();
    };
    routines.ShowDrawingWindow = [] {
        std::unique_ptr<PageFrm> frm(loaded.data());
        loaded = nullptr;
        if (frm) frm->ShowDrawingPage();
    };
}
