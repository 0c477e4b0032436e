// The window "Frame Design Checks Tabular Results" (FDCTableFrm): the check
// values of the seven member cases of the frame design in memory, with the
// ratio cells coloured by their size.
#pragma once

#include <memory>

class FlexGrid;
class QDialog;
class QWidget;

// The window, loaded and filled, not yet shown.
std::unique_ptr<QDialog> MakeFrameCheckTable(QWidget* parent);
// Its grid.
FlexGrid* FrameCheckGrid(QDialog* window);
// Fills the member columns and colours the ratio cells.
void LoadFDCGrid(FlexGrid* grid);
// Shows the window modally until "OK", Escape or its close box.
void ShowFrameCheckTable(QWidget* parent);
