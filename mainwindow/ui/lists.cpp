// The fixed choice lists of the window, filled once at start-up after the
// section catalogues are built: the stage table's, then each tab's own
// (its entry of the tab table).
#include "input/ui/stagetable.h"
#include "mainwindow/ui/rynbase.h"
#include "mainwindow/ui/tabmodules.h"
#include "platform/platform.h"

void FillLists() {
    if (!MainForm()) return;
    FillStageTableLists();
    for (const TabModule& m : TabModules()) CallHook(m.FillLists);
}
