#include "input/ui/stagetable.h"

#include <QObject>

#include "input/stagegrid.h"
#include "mainwindow/rynbase.h"
#include "mainwindow/tabhooks.h"
#include "model/appstate.h"
#include "model/uihooks.h"
#include "platform/qt/flexgrid.h"

void InstallStageTable() {
    MainHooks().Build.push_back([](RYNBase& w) {
        Ui().LoadStageGrid = [&w] {
            LoadStageGrid();
            w.ShowStageGridCells();
        };
        // The window has already stored the new current cell by the time this
        // runs (its own handler was connected first). While the program
        // itself moves the cell it redraws the section where it needs to.
        QObject::connect(w.StageGrid, &FlexGrid::RowColChange, w.StageGrid, [] {
            if (!IsSet(SuppressEvents)) CallHook(Ui().RedrawSection);
        });
    });
}
