#include "report/ui/printing_tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "analysis/analysis.h"
#include "design/design.h"
#include "model/appstate.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "platform/qt/boxevents.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/printers.h"
#include "platform/qt/tabhost.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"
#include "report/printingtab_rules.h"
#include "report/report.h"
#include "report/ui/pagetargets.h"
#include "report/ui/preview_window.h"
#include "report/ui/selection_dialogs.h"

namespace {

PrintingTabControls g_controls;
QPointer<QWidget> g_page;
QPointer<PictureBox> g_preview;
// The pages of the tab's last run, kept should a page image file be unreadable.
std::map<int, QImage> g_pages;
// A reload asked for while a run was going (a resize of the window, say).
bool g_reloadPending = false;
// True from the start of the tab's forming of its preview to its end: the
// forming lets events through, and none of them may start it again.
bool g_forming = false;

bool Built() { return g_page && g_controls.PrintBtn; }

// The reload a run put off, once the run is over.
void ReloadIfAsked() {
    if (!g_reloadPending || PrintingTabBusy()) return;
    g_reloadPending = false;
    CallHook(Ui().RefreshCurrentTab);
}

// The program's own temporary folder for the page images, made when first
// needed and removed with everything in it when the program ends; empty
// when none can be made (the pages are then kept in memory only).
class PageImageFolder {
public:
    static const std::string& Path() {
        PageImageFolder& f = Instance();
        if (!f.dir_) {
            f.dir_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath("tarq-velmora-XXXXXX"));
            if (f.dir_->isValid()) f.path_ = QDir(f.dir_->path()).absolutePath().toStdString() + "/";
            // Removed as the application ends, while Qt is still whole; the
            // static's own end is the fallback for a program without one.
            if (QCoreApplication::instance()) qAddPostRoutine([] { Instance().Remove(); });
        }
        return f.path_;
    }

private:
    static PageImageFolder& Instance() {
        static PageImageFolder folder;
        return folder;
    }
    void Remove() {
        dir_.reset();  // QTemporaryDir removes its folder
        path_.clear();
    }
    std::unique_ptr<QTemporaryDir> dir_;
    std::string path_;
};

// Removes the page images of the last run: a shorter run leaves no pages
// of a longer one behind.
void ForgetPageImages() {
    const std::string& folder = PageImageFolder::Path();
    if (folder.empty()) return;
    QDir dir(QString::fromStdString(folder));
    for (const QString& name : dir.entryList({"image*.bmp"}, QDir::Files)) dir.remove(name);
}

// The file of preview page `page`: its name in the program's temporary
// folder, empty when there is no such folder.
std::string PageImageFile(int page) {
    const std::string& folder = PageImageFolder::Path();
    return folder.empty() ? std::string() : folder + PageImageName(page);
}

// A preview page that is also written to the program's temporary folder as
// its page image when it is finished.
class PageImagePreview : public PreviewTarget {
public:
    using PreviewTarget::PreviewTarget;
    void SavePageImage(int page) override {
        PreviewTarget::SavePageImage(page);
        // A page image that cannot be written is no reason to stop the run:
        // the tab then shows the page it keeps in memory.
        const std::string file = PageImageFile(page);
        if (const QImage* image = PageImage(page); image && !file.empty()) {
            std::string error;
            SaveBitmapFile(*image, file, error, PageWidth(), PageHeight());
        }
    }
};

// While a run goes the window takes no input but the "Cancel" button's: the
// pages, the printer and the selection are the run's until it ends. A window
// opened during the run (a message of the run) takes its input as usual.
class RunInputGate : public QObject {
public:
    RunInputGate() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) windows_.insert(w);
        qApp->installEventFilter(this);
    }
    ~RunInputGate() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::Close:
                break;
            default:
                return false;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !windows_.count(modal)) return false;  // the run's own message
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return event->type() == QEvent::Shortcut;  // menu shortcuts wait
        QWidget* cancel = g_controls.CancelBtn;
        if (cancel && (w == cancel || cancel->isAncestorOf(w))) return false;
        return windows_.count(w->window()) > 0;
    }

private:
    std::set<QWidget*> windows_;
};

RunInputGate* g_gate = nullptr;

QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Draws a page image over the whole preview.
void ShowOnPreview(const QImage& image) {
    if (!g_preview) return;
    QImage& canvas = g_preview->Canvas();
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(canvas.rect()), image);
    p.end();
    g_preview->update();
}

// Loads the image of page `page` as the preview's picture: the page image
// file, or the page as kept from the tab's run when the file cannot be read.
void LoadPageImage(int page) {
    const std::string file = PageImageFile(page);
    QImage image;
    if (!file.empty()) image.load(QString::fromStdString(file));
    if (image.isNull()) {
        auto it = g_pages.find(page);
        if (it == g_pages.end()) return;
        image = it->second;
    }
    ShowOnPreview(image);
}

void ShowPagingButtons() {
    PrintingTabControls& c = g_controls;
    const bool running = ReportRunning();
    c.NextBtn->setEnabled(!running && NextEnabled());
    c.PreviousBtn->setEnabled(!running && PreviousEnabled());
    c.PrintBtn->setEnabled(!running);
    c.LargePreviewBtn->setEnabled(!running);
    c.CancelBtn->setEnabled(running);
}

// The progress of the run going: the page being formed and the bar; the
// last finished page of a tab preview run shows on the preview. Pending
// events are let through so that "Cancel" can be pressed.
void ShowProgress(Integer page, double percent) {
    PrintingTabControls& c = g_controls;
    if (!Built()) return;
    c.PageLable->setText(QString::number(page));
    c.ProgBar->setValue(static_cast<int>(std::clamp(percent, 0.0, 100.0)));
    if (g_gate) {
        if (OutputDevice == DeviceMainPreview && page > 1) {
            if (auto* t = dynamic_cast<PreviewTarget*>(OutputTargetFor(DeviceMainPreview)))
                if (const QImage* done = t->PageImage(page - 1)) ShowOnPreview(*done);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        platform::YieldToEvents();
    }
}

QGroupBox* MakeItemsFrame(QWidget* page) {
    PrintingTabControls& c = g_controls;
    auto* frame = new QGroupBox("Select items to print", page);
    frame->setObjectName("ItemsFrame");
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(6, 2, 6, 4);
    // Each group box with its items under it, indented.
    auto group = [&](int first, int last, int row, int col) {
        for (int i = first; i <= last; ++i) {
            auto* box = new QCheckBox(PrintCheckCaption(i), frame);
            box->setObjectName(QString("PrintCheck%1").arg(i));
            c.PrintCheck[static_cast<std::size_t>(i)] = box;
            auto* line = new QHBoxLayout;
            line->setContentsMargins(IsPrintGroupBox(i) ? 0 : 18, 0, 0, 0);
            line->addWidget(box);
            grid->addLayout(line, row++, col);
            QObject::connect(box, &QCheckBox::clicked, box, [i, box] { PrintCheckClick(i, box->isChecked() ? 1 : 0); });
        }
        return row;
    };
    int row = group(0, 6, 0, 0);
    c.StagesBtn = Button("Select stages", "StagesBtn", frame);
    grid->addWidget(c.StagesBtn, row++, 0, Qt::AlignLeft);
    grid->setRowMinimumHeight(row++, 6);
    group(20, 24, row, 0);
    row = group(10, 15, 0, 1);
    grid->setRowMinimumHeight(row++, 6);
    row = group(30, 36, row, 1);
    c.FramesBtn = Button("Select frames", "FramesBtn", frame);
    grid->addWidget(c.FramesBtn, row, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row + 1, 1);
    QObject::connect(c.StagesBtn, &QPushButton::clicked, c.StagesBtn, [] { StagesBtnClick(); });
    QObject::connect(c.FramesBtn, &QPushButton::clicked, c.FramesBtn, [] { FramesBtnClick(); });
    return frame;
}

// The focus events of the header text boxes.
class TxtBoxEvents : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const int n = Index(watched);
        if (n < 0) return false;
        if (event->type() == QEvent::FocusIn) {
            TxtBoxGotFocus();
            QPointer<QLineEdit> p(g_controls.TxtBox[static_cast<std::size_t>(n)]);
            QTimer::singleShot(0, p, [p] {
                if (p && p->hasFocus()) p->selectAll();
            });
        } else if (event->type() == QEvent::FocusOut) {
            Leave(n);
        } else if (IsStoreKey(event)) {
            // Return takes the text where it stands, as leaving the box does.
            Leave(n);
            SelectAfterStore(g_controls.TxtBox[static_cast<std::size_t>(n)]);
            return true;
        }
        return false;
    }

private:
    static int Index(const QObject* o) {
        for (int n = 0; n < 8; ++n)
            if (g_controls.TxtBox[static_cast<std::size_t>(n)] == o) return n;
        return -1;
    }
    static void Leave(int n) {
        QPointer<QLineEdit> box = g_controls.TxtBox[static_cast<std::size_t>(n)];
        const bool edited = IsSet(BoxEdited);
        TxtBoxLostFocus(n, box->text().toStdString());
        // The page box shows the whole number it now holds.
        if (edited && n == 5 && box) {
            QSignalBlocker block(box);
            box->setText(QString::fromStdString(TxtBoxText(5)));
        }
    }
};

QGroupBox* MakeTitlesFrame(QWidget* page) {
    PrintingTabControls& c = g_controls;
    auto* frame = new QGroupBox("Project and user details for titles", page);
    frame->setObjectName("TitlesFrame");
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(3);
    grid->setContentsMargins(6, 4, 6, 6);
    auto* events = new TxtBoxEvents(frame);
    const int order[] = {0, 1, 2, 3, 4, 6, 7};
    const char* labels[] = {"Main title", "Sub title", "Project", "Analysis", "Engineer", "User line 1", "User line 2"};
    for (int k = 0; k < 7; ++k) {
        const int n = order[k];
        auto* box = new QLineEdit(frame);
        box->setObjectName(QString("TxtBox%1").arg(n));
        box->setMaxLength(TxtBoxMaxLength(n));
        box->installEventFilter(events);
        QObject::connect(box, &QLineEdit::textEdited, box, [] { TxtBoxChange(); });
        c.TxtBox[static_cast<std::size_t>(n)] = box;
        grid->addWidget(new QLabel(labels[k], frame), k, 0);
        // The references are short: their boxes are too.
        if (n >= 2 && n <= 4)
            grid->addWidget(box, k, 1, Qt::AlignLeft);
        else
            grid->addWidget(box, k, 1);
        if (n >= 2 && n <= 4) box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(16, 'M')) * 3 / 4);
    }
    grid->setRowStretch(7, 1);
    return frame;
}

QWidget* MakePageNumber(QWidget* page) {
    PrintingTabControls& c = g_controls;
    auto* holder = new QWidget(page);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel("Page number for first sheet", holder));
    auto* box = new QLineEdit(holder);
    box->setObjectName("TxtBox5");
    box->setMaxLength(TxtBoxMaxLength(5));
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(60);
    box->installEventFilter(new TxtBoxEvents(holder));
    QObject::connect(box, &QLineEdit::textEdited, box, [] { TxtBoxChange(); });
    c.TxtBox[5] = box;
    line->addWidget(box);
    line->addStretch(1);
    return holder;
}

QGroupBox* MakePreviewFrame(QWidget* page) {
    PrintingTabControls& c = g_controls;
    auto* frame = new QGroupBox("Print preview controls", page);
    frame->setObjectName("PreviewFrame");
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 6);
    c.LargePreviewBtn = Button("Large print preview...", "LargePreviewBtn", frame);
    c.PreviousBtn = Button("Previous", "PreviousBtn", frame);
    c.NextBtn = Button("Next", "NextBtn", frame);
    grid->addWidget(c.LargePreviewBtn, 0, 0, 1, 2);
    grid->addWidget(c.PreviousBtn, 1, 0);
    grid->addWidget(c.NextBtn, 1, 1);
    c.PreviousBtn->setEnabled(false);
    c.NextBtn->setEnabled(false);
    QObject::connect(c.LargePreviewBtn, &QPushButton::clicked, c.LargePreviewBtn, [] { LargePreviewBtnClick(); });
    QObject::connect(c.PreviousBtn, &QPushButton::clicked, c.PreviousBtn, [] { PreviousBtnClick(); });
    QObject::connect(c.NextBtn, &QPushButton::clicked, c.NextBtn, [] { NextBtnClick(); });
    return frame;
}

QGroupBox* MakeProgressFrame(QWidget* page) {
    PrintingTabControls& c = g_controls;
    auto* frame = new QGroupBox("Print Progress", page);
    frame->setObjectName("ProgressFrame");
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->addWidget(new QLabel("Forming page", frame), 0, 0);
    c.PageLable = new QLabel("0", frame);
    c.PageLable->setObjectName("PageLable");
    c.PageLable->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.PageLable->setFrameShape(QFrame::Panel);
    c.PageLable->setFrameShadow(QFrame::Sunken);
    c.PageLable->setMinimumWidth(40);
    grid->addWidget(c.PageLable, 0, 1);
    c.CancelBtn = Button("Cancel", "CancelBtn", frame);
    c.CancelBtn->setEnabled(false);
    grid->addWidget(c.CancelBtn, 0, 3);
    grid->setColumnStretch(2, 1);
    c.ProgBar = new QProgressBar(frame);
    c.ProgBar->setObjectName("ProgBar");
    c.ProgBar->setRange(0, 100);
    c.ProgBar->setValue(0);
    c.ProgBar->setTextVisible(false);
    grid->addWidget(c.ProgBar, 1, 0, 1, 4);
    QObject::connect(c.CancelBtn, &QPushButton::clicked, c.CancelBtn, [] { CancelBtnClick(); });
    return frame;
}

}  // namespace

PrintingTabControls& PrintingTab() { return g_controls; }

void BuildPrintingTab(TabHost& host, QWidget* page) {
    PrintingTabControls& c = g_controls;
    c = PrintingTabControls{};
    g_pages.clear();
    g_page = page;
    g_preview = host.Preview;
    // The preview is a sheet of paper in the window's colour.
    if (host.Preview) host.Preview->SetBackColor(QApplication::palette().color(QPalette::Base));

    host.PlaceOnTab(MakeItemsFrame(page), 120, 420, 6000, 4860);
    host.PlaceOnTab(MakeTitlesFrame(page), 6240, 420, 5000, 3560);
    host.PlaceOnTab(MakePageNumber(page), 6300, 4080, 4900, 360);

    auto* printers = new QGroupBox("Printer", page);
    printers->setObjectName("PrinterFrame");
    auto* pl = new QVBoxLayout(printers);
    pl->setContentsMargins(6, 4, 6, 6);
    c.PrintersList = new QListWidget(printers);
    c.PrintersList->setObjectName("PrintersList");
    pl->addWidget(c.PrintersList);
    c.PrintBtn = Button("Print", "PrintBtn", printers);
    pl->addWidget(c.PrintBtn, 0, Qt::AlignRight);
    QObject::connect(c.PrintBtn, &QPushButton::clicked, c.PrintBtn, [] { PrintBtnClick(); });
    host.PlaceOnTab(printers, 11360, 420, 3700, 1800);
    host.PlaceOnTab(MakePreviewFrame(page), 11360, 2280, 3700, 1140);
    host.PlaceOnTab(MakeProgressFrame(page), 11360, 3480, 3700, 1260);

    ShowPrintProgress = ShowProgress;
    QObject::connect(page, &QObject::destroyed, [] {
        ShowPrintProgress = nullptr;
        g_pages.clear();
        // The controls went with their page: nothing may reach them through
        // the record (the printer name falls back to the default printer).
        g_controls = PrintingTabControls{};
    });
}

void FillPrintingLists() {
    QListWidget* l = g_controls.PrintersList;
    if (!l) return;
    // The printers, with the default one selected (the last of equal names),
    // else the first; the selection is the current printer.
    QSignalBlocker block(l);
    l->clear();
    const std::string current = DefaultPrinterName();
    int selected = -1;
    for (const std::string& name : InstalledPrinterNames()) {
        l->addItem(QString::fromStdString(name));
        if (!current.empty() && name == current) selected = l->count() - 1;
    }
    if (selected < 0 && l->count() > 0) selected = 0;
    if (selected >= 0) l->setCurrentRow(selected);
}

std::string CurrentPrinterName() {
    QListWidget* l = g_controls.PrintersList;
    if (l && l->currentItem()) return l->currentItem()->text().toStdString();
    const std::string def = DefaultPrinterName();
    return def.empty() ? std::string(kPdfPrinterName) : def;
}

std::unique_ptr<PrinterTarget> MeasuringPrinter() {
    const std::string name = CurrentPrinterName();
    if (name != kPdfPrinterName) {
        std::unique_ptr<PrinterTarget> printer = PrinterTarget::ForPrinter(name);
        if (printer->PageWidth() > 1 && printer->PageHeight() > 1) return printer;
    }
    // A PDF page measures as the printed PDF will; its file is never kept.
    const std::string scratch = QDir::temp().filePath("tarq-measure.pdf").toStdString();
    return PrinterTarget::ForPdf(scratch);
}

bool RunReportOn(Integer device, OutputTarget& target, OutputTarget& printer) {
    if (ReportRunInProgress() || !BeginReportRun()) return false;
    OutputTarget* keepPrinter = OutputTargetFor(DevicePrinter);
    OutputTarget* keepDevice = OutputTargetFor(device);
    SetOutputTarget(DevicePrinter, &printer);
    SetOutputTarget(device, &target);
    if (Built()) ShowPagingButtons();
    {
        RunInputGate gate;
        g_gate = &gate;
        AbortPrinting = kFalse;
        OutputDevice = device;
        PrepareReport();
        PrintReport();
        g_gate = nullptr;
    }
    SetOutputTarget(device, keepDevice);
    SetOutputTarget(DevicePrinter, keepPrinter);
    EndReportRun();
    if (Built()) ShowPagingButtons();
    return true;
}

std::string PageImageFolderPath() { return PageImageFolder::Path(); }

bool PrintingTabBusy() { return g_forming || ReportRunning() || ReportRunInProgress(); }

void LoadPrintingTab() {
    if (!Built() || !g_preview) return;
    if (PrintingTabBusy()) {
        g_reloadPending = true;  // formed again once the forming or run is over
        return;
    }
    PrintingTabControls& c = g_controls;
    struct Forming {
        Forming() { g_forming = true; }
        ~Forming() { g_forming = false; }
    };
    std::optional<Forming> forming(std::in_place);

    // 1-3. Report pages; the preview shaped and scaled as the printer's page.
    DrawingKind = 0;
    std::unique_ptr<PrinterTarget> printer = MeasuringPrinter();
    const double pageW = printer->PageWidth(), pageH = printer->PageHeight();
    const int height = std::max(1, g_preview->height());
    const int width = std::max(1, static_cast<int>(std::lround(height * pageW / pageH)));
    g_preview->resize(width, height);
    g_preview->Cls();
    PreviewPage = 1;

    // 4. Results and design up to date.
    if (IsOutOfDate(kWallResults)) AnalyseWall();
    if (AnalysedStageCount > 0) DesignWall();

    // 5. The text boxes.
    for (int n = 0; n < 8; ++n) {
        QLineEdit* box = c.TxtBox[static_cast<std::size_t>(n)];
        QSignalBlocker block(box);
        box->setText(QString::fromStdString(TxtBoxText(n)));
    }

    // 6-7. The print items and the selection buttons.
    for (int i = 0; i < static_cast<int>(c.PrintCheck.size()); ++i) {
        QCheckBox* box = c.PrintCheck[static_cast<std::size_t>(i)];
        if (!box) continue;
        QSignalBlocker block(box);
        box->setChecked(PrintCheckValue(i) == 1);
        box->setEnabled(PrintCheckEnabled(i));
    }
    c.FramesBtn->setEnabled(FramesBtnEnabled());
    c.StagesBtn->setEnabled(true);

    // 8. The tab repaints before the report runs. The window may have been
    // closed meanwhile.
    platform::YieldToEvents();
    if (!Built() || !g_preview) return;

    // 9. The report on the preview.
    PageImagePreview preview(width, height, pageW, pageH, g_preview->BackColor());
    g_pages.clear();
    ForgetPageImages();
    RunReportOn(DeviceMainPreview, preview, *printer);
    printer->CancelDocument();

    // 10-11. The page shown and the paging buttons.
    if (FinishPreviewRun()) {
        preview.SavePageImage(PageCount);
        g_pages = preview.Pages();
        LoadPageImage(PreviewPage);
    } else {
        // A stopped run leaves what it drew.
        ShowOnPreview(preview.Image());
    }
    ShowPagingButtons();

    forming.reset();
    ReloadIfAsked();
}

void NextBtnClick() {
    if (ReportRunning() || !PreviewNext()) return;
    LoadPageImage(PreviewPage);
    ShowPagingButtons();
}

void PreviousBtnClick() {
    if (ReportRunning() || !PreviewPrevious()) return;
    LoadPageImage(PreviewPage);
    ShowPagingButtons();
}

void LargePreviewBtnClick() {
    if (ReportRunning() || ReportRunInProgress()) return;
    // Closing the window reloads the tab, which forms the report again here.
    ShowLargePreview();
    if (!Built()) return;
    if (PageCount >= 1) LoadPageImage(PreviewPage);
    ShowPagingButtons();
}

std::unique_ptr<PrinterTarget> ChosenPrinterTarget(std::string& pdf) {
    pdf.clear();
    const std::string name = CurrentPrinterName();
    if (name != kPdfPrinterName) return PrinterTarget::ForPrinter(name);
    platform::FileDialogRequest request;
    request.save = true;
    request.title = "Print to PDF file";
    request.filter = "PDF files (*.pdf)|*.pdf|All files (*.*)|*.*";
    request.defaultExtension = "pdf";
    request.initialPath = DefaultPdfPath();
    if (!platform::FileDialog(request, pdf) || pdf.empty()) {
        pdf.clear();
        return nullptr;
    }
    std::error_code ec;
    if (std::filesystem::exists(pdf, ec) &&
        platform::MsgBox("File " + pdf + " already exists.\rDo you wish to overwrite this file",
                         platform::Buttons::YesNo, platform::Icon::Question) != platform::Answer::Yes) {
        pdf.clear();
        return nullptr;
    }
    std::unique_ptr<PrinterTarget> printer = PrinterTarget::ForPdf(pdf);
    // A file that cannot be written is said at once, not after the report.
    if (!printer->Refusal().empty()) {
        SayPrintFailed(pdf, printer->Refusal());
        pdf.clear();
        return nullptr;
    }
    return printer;
}

void SayPrintFailed(const std::string& pdf, const std::string& error) {
    if (pdf.empty())
        platform::MsgBox("Default printer not valid or printing cancelled by user");
    else
        platform::MsgBox("Unable to write file " + pdf + (error.empty() ? std::string() : "\r" + error),
                         platform::Buttons::OK, platform::Icon::Exclamation);
}

void PrintBtnClick() {
    if (ReportRunning() || ReportRunInProgress()) return;
    std::string pdf;
    const std::unique_ptr<PrinterTarget> printer = ChosenPrinterTarget(pdf);
    if (!printer) return;
    if (!RunReportOn(DevicePrinter, *printer, *printer)) return;
    std::string error;
    if (IsSet(AbortPrinting)) {
        // A stopped run prints nothing (and leaves no file); one stopped by
        // the system says why.
        const std::string why = printer->FormingFailure();
        printer->CancelDocument();
        if (!why.empty()) SayPrintFailed(pdf, why);
    } else if (!printer->EndDocument(error)) {
        SayPrintFailed(pdf, error);
    }
    ReloadIfAsked();
}

void StagesBtnClick() {
    if (ReportRunning()) return;
    ShowStagesFrm(g_page ? g_page->window() : nullptr);
}

void FramesBtnClick() {
    if (ReportRunning()) return;
    ShowFramesFrm(g_page ? g_page->window() : nullptr);
}

void CancelBtnClick() {
    if (ReportRunning()) AbortPrinting = kTrue;
}
