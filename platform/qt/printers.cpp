#include "platform/qt/printers.h"

#include <QPrinterInfo>

std::vector<std::string> InstalledPrinterNames() {
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
    names.push_back(kPdfPrinterName);
    return names;
}

std::string DefaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }
