// The preview window offscreen: a drawing shown with its export buttons and
// saved as a bitmap of the page's size on the screen, the large preview of a
// report opening at the page the Printing tab showed and paging within the
// run, a page printed to a PDF file, and a report without pages. Pictures of
// both uses of the window are kept under build/screenshots/.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/platform.h"
#include "platform/qt/modal.h"
#include "platform/qt/twips.h"
#include "platform/testing/scripted.h"
#include "cofferdam/cofferdamdrawings.h"
#include "report/drawingscale.h"
#include "report/export.h"
#include "report/outputdevice.h"
#include "report/previewwindow_rules.h"
#include "report/printingtab_rules.h"
#include "report/ui/preview_window.h"
#include "section_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

std::int32_t Int32At(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

template <class W>
W* Find(QDialog& d, const char* name) {
    W* w = d.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Runs a command; its exit status and what it wrote.
int Shell(const std::string& command, std::string& output) {
    output.clear();
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) output += buf;
    const int rc = ::pclose(p);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

void Screenshot(QWidget& w, const std::string& name) {
    const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots";
    fs::create_directories(dir);
    w.grab().save(QString::fromStdString(dir + "/" + name));
}

class PreviewWindow : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    std::string dir;
    int refreshes = 0;

    void SetUp() override {
        dir = std::string(TARQ_BUILD_DIR) + "/test-preview-window/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (SheetPileCount == 0) LoadSheetPileCatalogue();
        if (UCSectionCount == 0) LoadUCCatalogue();
        SetSettingsDefaults();
        section_fixture::Build();
        AnalyseWall();
        ASSERT_TRUE(IsCurrent(kWallResults));
        backend.Clear();
        DataFolder = dir + "/data/";
        DocumentsFolder = dir + "/docs/";
        ProjectTitle = "wall.ryn";
        ResetOutputDevice();
        InstallPreviewWindow();
        Ui().RefreshCurrentTab = [this] { ++refreshes; };
    }
    void TearDown() override {
        modal::Driver() = nullptr;
        Drawings() = DrawingRoutines{};
        Ui() = UiHooks{};
        for (Integer d = DevicePrinter; d <= DeviceDxf; ++d) SetOutputTarget(d, nullptr);
        EXPECT_TRUE(backend.Unmet().empty()) << backend.Unmet().front();
    }

    // The wall face from the top to the lowest toe, drawn as the cross
    // section places it: about the drawing centre at the drawing's scale.
    static void DrawWallLine() {
        const Single length = (WallGeometry.PileTopLevel - LowestToeLevel) * 1000;
        DrawLine(DrawingCentreX, DrawingCentreY - length / 2 / DrawingScale, DrawingCentreX,
                 DrawingCentreY + length / 2 / DrawingScale);
    }
};

TEST_F(PreviewWindow, DrawingIsShownAndSavedAsABitmapOfThePagesSize) {
    Drawings().DrawCofferdamSection = [] { DrawWallLine(); };
    const std::string bmp = dir + "/Section.bmp", pdf = dir + "/drawing.pdf";
    backend.ExpectFileDialog(bmp);
    backend.ExpectFileDialog(pdf);
    bool driven = false;
    int pageWidth = 0, pageHeight = 0;
    modal::Driver() = [&](QDialog& d) {
        driven = true;
        EXPECT_EQ(d.windowTitle(), "Drawing printing and export");
        QPushButton* bmpBtn = Find<QPushButton>(d, "BMPBtn");
        QPushButton* dxfBtn = Find<QPushButton>(d, "DXFBtn");
        QWidget* preview = Find<QWidget>(d, "Preview");
        if (!bmpBtn || !dxfBtn || !preview) return;
        EXPECT_TRUE(bmpBtn->isVisible());
        EXPECT_TRUE(dxfBtn->isVisible());
        EXPECT_EQ(Find<QLabel>(d, "VPageLable")->text(), "1");
        EXPECT_EQ(Find<QLabel>(d, "NPageLable")->text(), "1");
        EXPECT_EQ(PageCount, 1);

        // The window as the rule places it on this screen, the page against
        // its right edge, the full height.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const PreviewWindowPlace place =
            PlacePreviewWindow(PixelsToTwips(screen.width()), PixelsToTwips(screen.height()), 200, 287);
        EXPECT_EQ(d.height(), TwipsToPixels(place.height));
        EXPECT_EQ(d.width(), TwipsToPixels(place.width));
        EXPECT_EQ(d.y(), screen.y() + TwipsToPixels(100));
        EXPECT_EQ(preview->height(), d.height());
        EXPECT_EQ(preview->geometry().right(), d.width() - 1);
        pageWidth = preview->width();
        pageHeight = preview->height();
        // The wall line is inked down the middle of the page.
        const QImage shown = preview->grab().toImage();
        EXPECT_LT(qGray(shown.pixel(shown.width() / 2, shown.height() / 2)), 128);
        EXPECT_EQ(qGray(shown.pixel(shown.width() / 4, shown.height() / 2)), 255);
        Screenshot(d, "preview-window-drawing.png");

        bmpBtn->click();
        Find<QPushButton>(d, "PrintPageBtn")->click();
        Find<QPushButton>(d, "CloseBtn")->click();
    };
    DrawingKind = -1;
    OutputDevice = DevicePreviewWindow;
    PrepareDrawing();
    PrintDrawing();
    ASSERT_TRUE(driven);
    EXPECT_EQ(refreshes, 1);  // closing reloads the current tab

    // A Windows bitmap ("BM"), the page's width and height in pixels, kept
    // under the name as chosen.
    ASSERT_TRUE(fs::exists(bmp));
    EXPECT_FALSE(fs::exists(dir + "/section.bmp"));
    EXPECT_EQ(BitmapFileName, bmp);
    const std::vector<unsigned char> b = ReadBytes(bmp);
    ASSERT_GT(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(static_cast<std::size_t>(Int32At(b, 2)), b.size());
    EXPECT_EQ(Int32At(b, 18), pageWidth);
    EXPECT_EQ(std::abs(Int32At(b, 22)), pageHeight);
    // Print page: the drawing over the whole printable page, so the wall
    // line runs down the middle of the sheet (A4 at 20 dots per inch is
    // 165 x 234 dots; the line spans the page's height less its margins).
    ASSERT_EQ(std::system(("pdftoppm -r 20 -gray -singlefile '" + pdf + "' '" + dir + "/drawing'").c_str()), 0);
    const QImage sheet(QString::fromStdString(dir + "/drawing.pgm"));
    ASSERT_FALSE(sheet.isNull());
    int inked = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = sheet.width() / 2 - 3; x <= sheet.width() / 2 + 3; ++x)
            if (qGray(sheet.pixel(x, y)) < 200) {
                ++inked;
                break;
            }
    EXPECT_GT(inked, sheet.height() * 3 / 4);

    // The window's page target is gone with the window.
    EXPECT_EQ(OutputTargetFor(DevicePreviewWindow), nullptr);
    EXPECT_EQ(OutputTargetFor(DevicePrinter), nullptr);
}

TEST_F(PreviewWindow, CofferdamSectionIsExportedFromTheWindow) {
    // The braced cofferdam example's cross section through the wall, drawn
    // by the program's own drawing, shown and exported to DXF by the button.
    LoadUBCatalogue();
    LoadTubeCatalogue();
    fs::create_directories(dir + "/data");
    fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir + "/data/STEEL449.LIB");
    ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", "braced-cofferdam.ryn"));
    ASSERT_TRUE(IsCurrent(kWallResults));
    InstallCofferdamDrawings();
    const std::string dxf = dir + "/Braced Section.dxf";
    backend.ExpectFileDialog(dxf);
    bool driven = false;
    modal::Driver() = [&](QDialog& d) {
        driven = true;
        Screenshot(d, "preview-window-section.png");
        Find<QPushButton>(d, "DXFBtn")->click();
        EXPECT_TRUE(d.isVisible());  // the window stays open
    };
    DrawingKind = -1;
    OutputDevice = DevicePreviewWindow;
    PrepareDrawing();
    PrintDrawing();
    ASSERT_TRUE(driven);
    ASSERT_TRUE(fs::exists(dxf));
    EXPECT_EQ(DxfFileName, dxf);
    std::ifstream f(dxf, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(text.find("ENTITIES"), std::string::npos);
    EXPECT_NE(text.find("LINE"), std::string::npos);
    const std::string end = "\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST_F(PreviewWindow, DrawingWithResultsThatStayStaleOpensNoWindow) {
    int drawn = 0;
    Drawings().DrawCofferdamSection = [&] { ++drawn; };
    bool driven = false;
    modal::Driver() = [&](QDialog&) { driven = true; };
    // No soils: the analysis cannot run, the results stay stale.
    ProjectHeader.SoilCount = 0;
    MarkResultsOutOfDate(kWallResults);
    DrawingKind = -1;
    OutputDevice = DevicePreviewWindow;
    {
        platform::MessageHold hold(true);
        PrepareDrawing();
        PrintDrawing();
    }
    EXPECT_FALSE(driven);
    EXPECT_EQ(drawn, 0);
    EXPECT_GE(backend.Beeps(), 1);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(PreviewWindow, LargePreviewOpensAtTheTabsPageAndPagesWithinTheRun) {
    bool driven = false;
    int pages = 0;
    const std::string pdf = dir + "/page.pdf";
    backend.ExpectFileDialog(pdf);
    PreviewPage = 3;
    modal::Driver() = [&](QDialog& d) {
        driven = true;
        pages = PageCount;
        EXPECT_EQ(d.windowTitle(), "Print preview");
        EXPECT_FALSE(Find<QPushButton>(d, "BMPBtn")->isVisible());
        EXPECT_FALSE(Find<QPushButton>(d, "DXFBtn")->isVisible());
        QLabel* shown = Find<QLabel>(d, "VPageLable");
        QLabel* count = Find<QLabel>(d, "NPageLable");
        QPushButton* up = Find<QPushButton>(d, "Paging0");
        QPushButton* down = Find<QPushButton>(d, "Paging1");
        QWidget* preview = Find<QWidget>(d, "Preview");
        ASSERT_GE(PageCount, 4);
        EXPECT_EQ(shown->text(), "3");
        EXPECT_EQ(count->text().toInt(), PageCount);
        EXPECT_EQ(up->toolTip(), "Page up");
        EXPECT_EQ(down->toolTip(), "Page down");
        Screenshot(d, "preview-window-report.png");

        // Page 3 differs from page 2 (its header has another page number).
        const QImage page3 = preview->grab().toImage();
        up->click();
        EXPECT_EQ(PreviewPage, 2);
        EXPECT_EQ(shown->text(), "2");
        EXPECT_NE(preview->grab().toImage(), page3);
        up->click();
        up->click();  // at page 1: nothing happens
        EXPECT_EQ(PreviewPage, 1);
        EXPECT_EQ(shown->text(), "1");
        for (int k = 1; k < PageCount + 2; ++k) down->click();
        EXPECT_EQ(PreviewPage, PageCount);  // stops at the last page
        EXPECT_EQ(shown->text().toInt(), PageCount);

        // The page shown, printed to a PDF file named in the dialog.
        Find<QPushButton>(d, "PrintPageBtn")->click();
        Find<QPushButton>(d, "CloseBtn")->click();
    };
    ShowLargePreview();
    ASSERT_TRUE(driven);
    EXPECT_GE(pages, 4);
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(backend.fileDialogs.size(), 1u);
    EXPECT_EQ(backend.fileDialogs[0].initialPath, dir + "/docs/wall.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    std::string info;
    Shell("pdfinfo '" + pdf + "'", info);
    const std::string::size_type at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), 1) << info;
}

TEST_F(PreviewWindow, ReportWithoutPagesShowsNoPage) {
    ProjectHeader.PrintSelWallGroup = 0;
    SlipInput.PrintSlipCircles = 0;
    TiedWallInput.PrintTiedWall = 0;
    ProjectHeader.PrintSelCofferdamGroup = 0;
    PreviewPage = 1;
    bool driven = false;
    modal::Driver() = [&](QDialog& d) {
        driven = true;
        EXPECT_EQ(PageCount, 0);
        EXPECT_EQ(Find<QLabel>(d, "NPageLable")->text(), "0");
        Find<QPushButton>(d, "Paging1")->click();
        EXPECT_EQ(PreviewPage, 1);
        // Nothing to print: no dialog, no message.
        Find<QPushButton>(d, "PrintPageBtn")->click();
    };
    ShowLargePreview();
    EXPECT_TRUE(driven);
    EXPECT_TRUE(backend.fileDialogs.empty());
    EXPECT_EQ(refreshes, 1);
}

TEST_F(PreviewWindow, DriverRefusesADrawingOfResultsThatStayStale) {
    // No soils: the project reads, but the wall cannot be analysed. The
    // drawing exports of tarq-print then write nothing and fail, instead of
    // a DXF of the tables alone reported as written.
    ProjectHeader.SoilCount = 0;
    ProjectPath = dir + "/nosoils.ryn";
    ASSERT_TRUE(WriteProjectFile());
    const std::string print = std::string(TARQ_BUILD_DIR) + "/tarq-print '" + ProjectPath + "' ";
    for (const char* kind : {"--dxf", "--bmp"}) {
        const std::string out = dir + "/section" + (kind[2] == 'd' ? ".dxf" : ".bmp");
        std::string said;
        EXPECT_EQ(Shell(print + kind + " section '" + out + "'", said), 1) << said;
        EXPECT_NE(said.find("not up to date"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include "platform/qt/qt_platform.h"

namespace {

// What the next modal box or dialog was when it opened: its kind, the window
// it belongs to and its picture.
struct OpenedDialog {
    bool seen = false;
    bool fileDialog = false;
    bool messageBox = false;
    QWidget* parent = nullptr;
    QImage picture;
};

// The picture is painted: mostly light (a dialog face, not a black
// rectangle) and more than one colour.
bool Painted(const QImage& picture) {
    if (picture.isNull() || picture.width() < 50 || picture.height() < 50) return false;
    int light = 0, total = 0;
    QRgb first = picture.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3) {
            const QRgb p = picture.pixel(x, y);
            ++total;
            if (qGray(p) > 128) ++light;
            if (p != first) varied = true;
        }
    return varied && light * 2 > total;
}

// Looks at the next file dialog or message box the moment it runs, then
// answers it: a file dialog is cancelled, or given `chosen` when one is
// named; a message box is answered No. Until one runs (the preview window
// itself is modal too) it looks again at the next turn of the event loop.
void AnswerNext(OpenedDialog& seen, const QString& pictureName, const QString& chosen = {},
                OpenedDialog* thenBox = nullptr, int turns = 2000) {
    QTimer::singleShot(1, [&seen, pictureName, chosen, thenBox, turns] {
        QWidget* w = QApplication::activeModalWidget();
        auto* f = qobject_cast<QFileDialog*>(w);
        auto* b = qobject_cast<QMessageBox*>(w);
        if (!f && !b) {
            if (turns > 0) AnswerNext(seen, pictureName, chosen, thenBox, turns - 1);
            return;
        }
        seen.seen = true;
        seen.parent = w->parentWidget();
        seen.picture = w->grab().toImage();
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots";
        fs::create_directories(dir);
        seen.picture.save(QString::fromStdString(dir + "/") + pictureName);
        if (f) {
            seen.fileDialog = true;
            if (chosen.isEmpty()) {
                f->reject();
            } else {
                if (thenBox) AnswerNext(*thenBox, "preview-window-overwrite-question.png");
                f->selectFile(chosen);
                static_cast<QDialog*>(f)->accept();  // as its Save button does
            }
        } else {
            seen.messageBox = true;
            b->done(QMessageBox::No);
        }
    });
}

}  // namespace

// With the program's own desktop layer: every file dialog and message box
// opened from a button of the preview window belongs to that window (not to
// the main window behind it) and is painted.
TEST_F(PreviewWindow, DialogsFromThePreviewWindowBelongToIt) {
    QWidget mainWindow;
    mainWindow.resize(1280, 800);
    mainWindow.show();
    platform::QtBackend qt;
    qt.SetMainWindow(&mainWindow);
    struct PutBack {
        platform::Backend* backend;
        ~PutBack() { platform::Install(backend); }
    } putBack{platform::Install(&qt)};

    Drawings().DrawCofferdamSection = [] { DrawWallLine(); };
    const std::string existing = dir + "/old.dxf";
    { std::ofstream(existing) << "kept"; }
    OpenedDialog dxf, overwrite, bmp, print, largePrint;
    QDialog* window = nullptr;
    modal::Driver() = [&](QDialog& d) {
        window = &d;
        // "Export to DXF...": an existing file is chosen, and the question
        // whether to overwrite it comes from the window too.
        AnswerNext(dxf, "preview-window-dxf-dialog.png", QString::fromStdString(existing), &overwrite);
        Find<QPushButton>(d, "DXFBtn")->click();
        AnswerNext(bmp, "preview-window-bitmap-dialog.png");
        Find<QPushButton>(d, "BMPBtn")->click();
        AnswerNext(print, "preview-window-print-dialog.png");
        Find<QPushButton>(d, "PrintPageBtn")->click();
    };
    DrawingKind = -1;
    OutputDevice = DevicePreviewWindow;
    PrepareDrawing();
    PrintDrawing();
    ASSERT_NE(window, nullptr);
    for (const OpenedDialog* o : {&dxf, &bmp, &print}) {
        ASSERT_TRUE(o->seen);
        EXPECT_TRUE(o->fileDialog);
        EXPECT_EQ(o->parent, window);
        EXPECT_NE(o->parent, &mainWindow);
        EXPECT_TRUE(Painted(o->picture));
    }
    ASSERT_TRUE(overwrite.seen);
    EXPECT_TRUE(overwrite.messageBox);
    EXPECT_EQ(overwrite.parent, window);
    EXPECT_TRUE(Painted(overwrite.picture));
    std::ifstream kept(existing);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");  // answered No

    // "Print page" of the large preview of the report.
    window = nullptr;
    PreviewPage = 1;
    modal::Driver() = [&](QDialog& d) {
        window = &d;
        AnswerNext(largePrint, "preview-window-report-print-dialog.png");
        Find<QPushButton>(d, "PrintPageBtn")->click();
    };
    ShowLargePreview();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(largePrint.seen);
    EXPECT_TRUE(largePrint.fileDialog);
    EXPECT_EQ(largePrint.parent, window);
    EXPECT_TRUE(Painted(largePrint.picture));

    // With no modal window running, the main window owns them.
    EXPECT_EQ(qt.Owner(), &mainWindow);
}
