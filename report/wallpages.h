// The page writers of the wall group of the report: the wall input data,
// per analysed stage the diagram, the table and the graphs, the envelope of
// the stages and the wall design page; and the brief printout. Each begins
// its own pages on the current output device during a report run.
#pragma once

#include <string>
#include <vector>

#include "model/vbtypes.h"

void PrintWallInput();
void PrintStageDiagram();
void PrintStageTable();
void PrintStageGraphs();
void PrintEnvelope();
void PrintWallDesign();

// The code of practice block of the input pages and the brief printout
// (their stability texts differ), heading on line `l`.
void PrintCodeOfPracticeBlock(Single l, bool brief);

// The headings of the construction sequence table of the input pages and the
// brief printout, over the four lines below line `l`.
void SequenceHeadings(Single l);

// The brief printout on the printer (device 1): construction sequence, code
// of practice and the brief results. False when the printer cannot be
// opened, after the message the program gives for it. Results the last
// analysis does not provide (it failed, is out of date or analysed no
// stage) print why in place of the table, and ReportSectionsNotDesigned()
// is then 1.
bool PrintBrief();

// The overstress of a design check in whole per cent (halves to even); 0 or
// less means no note. A check that must reach its required value:
// (required - provided) / provided, 100 when nothing is provided. A limit
// check: (actual - limit) / limit when the actual value exceeds the limit
// (100 for a limit of 0 or less), otherwise 0.
long CheckOverstress(Single sense, Single required, Single provided);

// A table of the report: three heading lines over right-aligned columns,
// rows one line each, breaking onto a new page (with its continuation
// title and the headings again) when the page is full.
struct ReportTableColumn {
    Single Column = 0;
    std::string Heading1, Heading2, Heading3;
    Single Align = 1;  // TextAlign of the headings and cells
};

class ReportTable {
public:
    ReportTable(std::vector<ReportTableColumn> columns, std::string continuationTitle)
        : columns_(std::move(columns)), continuation_(std::move(continuationTitle)) {}
    // Starts the next row: breaks the page when it is full, prints the
    // headings when this page has none yet, and returns the row's line.
    Single NextRow();
    // Prints a cell of the row NextRow began, right-aligned at `column`, a
    // blank clear of the cell before it: a value wider than its column
    // moves right rather than run into its neighbour.
    void Cell(Single column, const std::string& text);
    // A cell of the row printed otherwise, right-aligned at `column`: the
    // cells after it keep clear of it.
    void CellPrinted(Single column);

private:
    std::vector<ReportTableColumn> columns_;
    std::string continuation_;
    bool headed_ = false;
    Single rowEnd_ = 0;  // page x where the last cell of the row ends
};

// False, after a message and with AbortPrinting set, when the page has no
// room for the headings and one row of a table.
bool TablePageFits();
