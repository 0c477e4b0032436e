#include "report/ui/printing_tab.h"

#include "model/viewstate.h"
#include "platform/qt/printers.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"

using namespace tabwidgets;

namespace {
PrintingTabControls g_controls;
}

PrintingTabControls& PrintingTab() { return g_controls; }

void BuildPrintingTab(TabHost& host) {
    g_controls = PrintingTabControls{};
    g_controls.PrintersList = HiddenList(host.Page(tabPrinting), "PrintersList");
}

void FillPrintingLists() {
    QListWidget* l = g_controls.PrintersList;
    if (!l) return;
    // The printers, with the default one selected (the last of equal names),
    // else the first; selecting raises the list's click, which makes that
    // printer the current one.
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
