#include "input/ui/stagetable.h"

#include <QColor>
#include <QObject>
#include <QSignalBlocker>
#include <algorithm>
#include <string>

#include "input/stagegrid.h"
#include "model/appstate.h"
#include "model/listtexts.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"

namespace {
StageTableControls g_controls;

}  // namespace

StageTableControls& StageTable() { return g_controls; }

void ShowStageGridCells(FlexGrid* StageGrid) {
    int rows = std::min(StageGrid->Rows(), kStageGridRows);
    int cols = std::min(StageGrid->Cols(), kStageGridCols);
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const StageGridCell& cell = StageGridCells[r][c];
            StageGrid->SetTextMatrix(r, c, cell.Text);
            if (c >= StageGrid->FixedCols())
                StageGrid->SetCellBackColor(r, c, cell.BackColour == GridColour::Grey
                                                      ? QColor(192, 192, 192)
                                                      : QColor());
        }
    if (StageGridRow >= 1 && StageGridRow < StageGrid->Rows() && StageGrid->Row() != StageGridRow) {
        QSignalBlocker block(StageGrid);
        StageGrid->SetRow(StageGridRow);
    }
    if (StageGridCol >= 1 && StageGridCol < StageGrid->Cols() && StageGrid->Col() != StageGridCol) {
        QSignalBlocker block(StageGrid);
        StageGrid->SetCol(StageGridCol);
    }
}


void BuildStageTable(TabHost& host) {
    g_controls = StageTableControls{};
    g_controls.StageList = tabwidgets::HiddenList(host.Client, "StageList");

    FlexGrid* g = host.StageGrid;
    const auto R = FlexGrid::Align::Right, L = FlexGrid::Align::Left;
    g->SetRows(51);
    g->SetCols(10);
    g->SetFixedRows(1);
    tabwidgets::DoubleHeadingRow(g);
    g->SetFixedCols(1);
    for (int c = 0; c <= 9; ++c) {
        g->SetColWidth(c, 650);
        g->SetColAlignment(c, R);
    }
    g->SetColWidth(1, 2000);
    g->SetColAlignment(1, L);
    const char* stageHeads[] = {"Stage\rnumber", "Stage type",    "Level\rm",  "Load\rvalue",
                                "Load\runits",   "Offset\rm",     "Width\rm",  "Length\rm",
                                "Height\rm",     "Angle\rdegrees"};
    for (int c = 0; c <= 9; ++c) g->SetTextMatrix(0, c, stageHeads[c]);
    g->SetRow(1);
    for (int r = 1; r <= 50; ++r) g->SetTextMatrix(r, 0, std::to_string(r));

    Ui().LoadStageGrid = [g] {
        LoadStageGrid();
        ShowStageGridCells(g);
    };
    // The window has already stored the new current cell by the time this
    // runs (its own handler was connected first). While the program itself
    // moves the cell it redraws the section where it needs to.
    QObject::connect(g, &FlexGrid::RowColChange, g, [] {
        if (!IsSet(SuppressEvents)) CallHook(Ui().RedrawSection);
    });
}

void FillStageTableLists() {
    if (!g_controls.StageList) return;
    g_controls.StageList->clear();
    tabwidgets::AddAll(g_controls.StageList, StageTypeNames());
}
