#include "report/ui/brief_print.h"

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/qt/printers.h"
#include "report/outputdevice.h"
#include "report/ui/pagetargets.h"
#include "report/ui/printing_tab.h"
#include "report/wallpages.h"

void PrintBriefBtnClick() {
    const std::string name = CurrentPrinterName();
    std::unique_ptr<PrinterTarget> printer;
    std::string pdf;
    if (name == kPdfPrinterName) {
        platform::FileDialogRequest request;
        request.save = true;
        request.title = "Print to PDF file";
        request.filter = "PDF files (*.pdf)|*.pdf|All files (*.*)|*.*";
        request.defaultExtension = "pdf";
        if (!platform::FileDialog(request, pdf) || pdf.empty()) return;
        printer = PrinterTarget::ForPdf(pdf);
    } else {
        printer = PrinterTarget::ForPrinter(name);
    }
    OutputTarget* before = OutputTargetFor(DevicePrinter);
    SetOutputTarget(DevicePrinter, printer.get());
    AbortPrinting = 0;
    const bool whole = PrintBrief();
    std::string error;
    if (!whole) {
        printer->CancelDocument();
    } else if (!printer->EndDocument(error)) {
        platform::MsgBox("Unable to write file" + (pdf.empty() ? std::string() : " " + pdf));
    }
    SetOutputTarget(DevicePrinter, before);
}
