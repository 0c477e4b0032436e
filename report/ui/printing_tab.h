// The "Printing" tab: the list of printers.
#pragma once

class QListWidget;
class TabHost;

struct PrintingTabControls {
    QListWidget* PrintersList = nullptr;
};
PrintingTabControls& PrintingTab();

// Makes the tab's controls on its page (once per window).
void BuildPrintingTab(TabHost& host);
// Fills the printer list, the default printer selected (at start-up).
void FillPrintingLists();
