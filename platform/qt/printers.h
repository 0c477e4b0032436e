// The printers the program can print to: a PDF file, which is always there,
// then the installed printers in the order the system lists them.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kPdfPrinterName = "PDF file";

std::vector<std::string> InstalledPrinterNames();
// The system's default printer; empty when there is none.
std::string DefaultPrinterName();
