// The five slip circle sections of the report, printed through the
// output-device layer by the report driver in this order, each when its own
// print flag of SlipInput is set: the grid of centres and the calculation
// options (a page), the slip stage's data (continuing that page from line
// 33, or on a page of its own without it; its soil and load tables go on
// over as many pages as they need), the cross section through the critical slip (a page), the table of
// all circles and the slices of the critical slip with the moment summary
// (as many pages as they need, their headings repeated on each).
#pragma once

void PrintSlipGridAndOptions();
void PrintSlipStageData();
void PrintSlipCrossSection();
void PrintSlipResults();
void PrintSliceDetails();

// The whole slip circle group: the search when its results are stale (after
// naming the slip stage), then the sections selected. Stops between
// sections when AbortPrinting is set.
void PrintSlipCircleGroup();
