// The tied wall section of the report: a page of the tie and anchor inputs,
// a page of the design calculations, and the cross section and the plan of
// the Tied Wall tab each on a page of its own at a standard drawing scale,
// all printed through the output-device layer.
#pragma once

void PrintTiedWallInput();
void PrintTiedWallCalculations();
// The cross section (plan false) or the plan of the anchorage on a page
// of its own: the report's drawing window, the scale under the title.
void PrintTiedWallDrawing(bool plan);

// The whole tied wall section: the design when its results are stale, then
// the pages selected. Prints nothing without a prop or with the section off;
// stops between pages when AbortPrinting is set.
void PrintTiedWallGroup();
