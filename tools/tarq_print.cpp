// Command-line driver of the report pages and drawings, without a window
// (it runs offscreen). Pages go through the same output-device layer and the
// same printer and preview targets as in the program.
//
//   tarq-print --selftest [--pdf OUT.pdf] [--dxf test OUT.dxf] [--bmp test OUT.bmp]
//              [--preview-dir DIR]
//
// --selftest forms a fixed three-page test document on every target: the
// printer (a PDF file; --pdf names it), the two page previews (kept in
// memory; --preview-dir writes their pages there as image01.bmp ...) and a
// DXF file (--dxf, view "test"). --bmp saves the last preview page, the test
// drawing as the preview window shows it.
//
// Exit status 0 on success, 1 when a file cannot be written or a page cannot
// be formed (the reason is on standard error), 2 for a wrong command line.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/appstate.h"
#include "model/binio.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/settings.h"
#include "platform/canvas.h"
#include "report/drawingscale.h"
#include "report/dxf.h"
#include "report/outputdevice.h"
#include "report/testdocument.h"
#include "platform/platform.h"
#include "report/ui/pagetargets.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tarq-print --selftest [--pdf OUT.pdf] [--dxf test OUT.dxf] [--bmp test OUT.bmp]"
                 " [--preview-dir DIR]\n");
    return 2;
}

struct Options {
    bool selftest = false;
    std::string pdf, dxfView, dxf, bmpView, bmp, previewDir;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "--selftest") o.selftest = true;
        else if (a == "--pdf") {
            if (!next(o.pdf)) return false;
        } else if (a == "--dxf") {
            if (!next(o.dxfView) || !next(o.dxf)) return false;
        } else if (a == "--bmp") {
            if (!next(o.bmpView) || !next(o.bmp)) return false;
        } else if (a == "--preview-dir") {
            if (!next(o.previewDir)) return false;
        } else {
            return false;
        }
    }
    if (!o.selftest) return false;
    if (!o.dxf.empty() && o.dxfView != "test") return false;
    if (!o.bmp.empty() && o.bmpView != "test") return false;
    return true;
}

// The start-up the pages rely on: folders, the section catalogues, the
// project defaults and the settings as a new machine has them.
void StartUp() {
    platform::Backend& b = platform::Current();
    DataFolder = b.AppDataLocation() + "/TARQ/RYN/";
    DocumentsFolder = b.DocumentsLocation() + "/TARQ/RYN/";
    ReadCustomSectionFile();
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    SetProjectDefaults();
    SetSettingsDefaults();
}

// A preview picture `heightPx` high shaped to the printer page.
std::unique_ptr<PreviewTarget> MakePreview(const PrinterTarget& printer, int heightPx) {
    const double w = printer.PageWidth(), h = printer.PageHeight();
    const int widthPx = static_cast<int>(heightPx * w / h + 0.5);
    return std::make_unique<PreviewTarget>(widthPx, heightPx, w, h);
}

// Forms the test document on a preview and keeps its last page as the run's
// caller does.
void RunOnPreview(Integer device, PreviewTarget& preview) {
    SetOutputTarget(device, &preview);
    OutputDevice = device;
    AbortPrinting = 0;
    PrintTestDocument();
    preview.SavePageImage(PageCount);
}

int SelfTest(const Options& o) {
    const std::string pdfPath = o.pdf;
    // Without --pdf the document still goes to a PDF printer, in a private
    // folder, and is then thrown away.
    QTemporaryDir scratch;
    std::unique_ptr<PrinterTarget> printer = PrinterTarget::ForPdf(
        pdfPath.empty() ? JoinPath(scratch.path().toStdString(), "selftest.pdf") : pdfPath);
    SetOutputTarget(DevicePrinter, printer.get());

    // The printer.
    OutputDevice = DevicePrinter;
    AbortPrinting = 0;
    PrintTestDocument();
    std::string error;
    if (pdfPath.empty()) {
        printer->CancelDocument();
    } else if (!printer->EndDocument(error)) {
        std::fprintf(stderr, "%s: %s\n", pdfPath.c_str(), error.c_str());
        return 1;
    }

    // The two previews, at the sizes of the Printing tab and of the preview
    // window.
    std::unique_ptr<PreviewTarget> tabPreview = MakePreview(*printer, 700);
    std::unique_ptr<PreviewTarget> windowPreview = MakePreview(*printer, 1400);
    RunOnPreview(DeviceMainPreview, *tabPreview);
    RunOnPreview(DevicePreviewWindow, *windowPreview);
    if (!o.previewDir.empty()) {
        for (const auto& [page, image] : windowPreview->Pages()) {
            const std::string path = JoinPath(o.previewDir, PageImageName(page));
            if (!SaveBitmapFile(image, path, error)) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
                return 1;
            }
        }
    }
    if (!o.bmp.empty()) {
        const QImage* last = windowPreview->PageImage(PageCount);
        if (!last || !SaveBitmapFile(*last, o.bmp, error)) {
            std::fprintf(stderr, "%s: %s\n", o.bmp.c_str(), last ? error.c_str() : "no page");
            return 1;
        }
    }

    // The DXF file: the test drawing at scale 1 about the origin.
    if (!o.dxf.empty()) {
        const bool ok = ExportDxf(o.dxf,
                                  [] {
                                      DrawingScale = 1;
                                      DrawingCentreX = 0;
                                      DrawingCentreY = 0;
                                      SetPen(0);
                                      TextAlign = 0;
                                      DrawTestDrawing();
                                  },
                                  error);
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", o.dxf.c_str(), error.c_str());
            return 1;
        }
    }
    SetOutputTarget(DevicePrinter, nullptr);
    SetOutputTarget(DeviceMainPreview, nullptr);
    SetOutputTarget(DevicePreviewWindow, nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options o;
    if (!Parse(argc, argv, o)) return Usage();
    try {
        StartUp();
        return SelfTest(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error during printing: %s\n", e.what());
        return 1;
    }
}
