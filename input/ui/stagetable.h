// The stage table on the main window: its loader fills the cells the project
// code keeps and the window's grid shows them; moving the current cell to
// another stage redraws the cross section for that stage. Its cells are
// edited in place: the stage type list or a text box is put over the cell,
// and Insert Stage, Delete Stage and the stage generator act on the table.
#pragma once

class FlexGrid;
class QLineEdit;
class QListWidget;
class TabHost;

struct StageTableControls {
    QListWidget* StageList = nullptr;  // the stage types of the cell editor
    QLineEdit* StageText = nullptr;    // the value editor
};
StageTableControls& StageTable();

// Lays out the stage table's grid and connects its loader and events (once
// per window).
void BuildStageTable(TabHost& host);
// Fills the list of stage types (at start-up).
void FillStageTableLists();

// The grid shows the stage cells the project code keeps (StageGridCells) and
// its current cell. An open cell editor is closed first, with nothing stored.
void ShowStageGridCells(FlexGrid* grid);

// Opens the editor on the current cell of the stage grid as a key would:
// 0 for F2, 32 for a double click, else the character typed.
void EditStageCell(int keyCode);
