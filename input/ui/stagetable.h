// The stage table on the main window: its loader fills the cells the project
// code keeps and the window's grid shows them; moving the current cell to
// another stage redraws the cross section for that stage.
#pragma once

class FlexGrid;
class QListWidget;
class TabHost;

struct StageTableControls {
    QListWidget* StageList = nullptr;  // the stage types of the cell editor
};
StageTableControls& StageTable();

// Lays out the stage table's grid and connects its loader and events (once
// per window).
void BuildStageTable(TabHost& host);
// Fills the list of stage types (at start-up).
void FillStageTableLists();

// The grid shows the stage cells the project code keeps (StageGridCells) and
// its current cell.
void ShowStageGridCells(FlexGrid* grid);
