// Every subsystem with controls on the main window installs its hooks here,
// one line each.
#include "input/ui/stagetable.h"
#include "mainwindow/analysis_tab.h"
#include "mainwindow/tabhooks.h"

MainWindowHooks& MainHooks() {
    static MainWindowHooks hooks;
    return hooks;
}

void InstallSubsystemWindows() {
    static bool done = false;
    if (done) return;
    done = true;
    InstallAnalysisTabs();
    InstallStageTable();
}
