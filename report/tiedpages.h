// The tied wall section of the report: a page of the tie and anchor inputs
// and a page of the design calculations, printed through the output-device
// layer. The drawing items of the section print nothing.
#pragma once

void PrintTiedWallInput();
void PrintTiedWallCalculations();
void PrintTiedWallDrawing();

// The whole tied wall section: the design when its results are stale, then
// the pages selected. Prints nothing without a prop or with the section off;
// stops between pages when AbortPrinting is set.
void PrintTiedWallGroup();
