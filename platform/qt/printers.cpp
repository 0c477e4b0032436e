#include "platform/qt/printers.h"

#include <QPrinterInfo>

std::vector<std::string> InstalledPrinterNames() {
    std::vector<std::string> names{kPdfPrinterName};
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
    return names;
}

std::string DefaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }
