// The fixed choice lists of the tabs, filled once at start-up after the
// section catalogues are built. Each tab module owns and fills its own.
#include "cofferdam/ui/cofferdam_tab.h"
#include "design/ui/wall_design_tab.h"
#include "input/ui/geometry_tab.h"
#include "input/ui/stagetable.h"
#include "mainwindow/ui/rynbase.h"
#include "report/ui/printing_tab.h"
#include "tiedwall/ui/tied_tab.h"

void FillLists() {
    if (!MainForm()) return;
    FillStageTableLists();
    FillGeometryLists();
    FillWallDesignLists();
    FillTiedWallLists();
    FillCofferdamLists();
    FillPrintingLists();
}
