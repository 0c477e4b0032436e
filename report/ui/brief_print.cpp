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
    std::string pdf;
    const std::unique_ptr<PrinterTarget> printer = ChosenPrinterTarget(pdf);
    if (!printer) return;
    OutputTarget* before = OutputTargetFor(DevicePrinter);
    SetOutputTarget(DevicePrinter, printer.get());
    AbortPrinting = kFalse;
    const bool whole = PrintBrief();
    std::string error;
    if (!whole) {
        const std::string why = printer->FormingFailure();
        printer->CancelDocument();
        if (!why.empty()) SayPrintFailed(pdf, why);
    } else if (!printer->EndDocument(error)) {
        SayPrintFailed(pdf, error);
    }
    SetOutputTarget(DevicePrinter, before);
}
