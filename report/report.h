// The report driver (module rynPrintOut): the whole engineering report in one
// run on the output device its caller chose (1 the printer, 2 the Printing
// tab's preview, 3 the preview window), the page estimate of the progress
// display and the nine-line page header every report page begins with.
//
// A caller sets OutputDevice and AbortPrinting = 0, calls PrepareReport (the
// calculations the selected sections print, brought up to date: the pages
// themselves compute nothing), then PrintReport, and
// afterwards ends the printer document, or cancels it when AbortPrinting is
// -1. A run that fails part-way (a device error, an arithmetic fault) shows
// "Error during printing" and sets AbortPrinting, so that the pages of a run
// that did not finish are never taken for the report.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/vbtypes.h"
#include "report/reportrun.h"

// Brings up to date the results of every section the print selection asks
// for, in print order. What a calculation has to say goes to the user as it
// does on a tab; a calculation that fails leaves its failure in its result,
// for its pages to print.
void PrepareReport();
void PrintReport();
void EstimatePageCount();
void PrintPageHeader();

// The page rule: NewPage, PrintPageHeader, bold titles at column 0 on lines
// 12 (and 13 when `second` is not empty), bold off.
void BeginReportPage(const std::string& title, const std::string& second = {});

// A section whose calculation failed or never ran prints, in place of its
// pages, one page with its title and one line saying why (the calculation's
// own message, or "Not designed: " and the reason), and is counted as a
// failure unless `failure` is false (a section that does not apply, such as
// the tied wall of a wall without a prop).
void PrintNotDesignedPage(const std::string& title, const std::string& reason, bool failure = true);
// How many sections of the last run printed such a page (for the brief
// printout: 1 when it printed why it has no results).
int ReportSectionsNotDesigned();
// Those sections in the order they were printed: each page's title and the
// reason it printed (for the brief printout, "Brief results" and why).
const std::vector<NotDesignedSection>& ReportSectionsNotDesignedList();
// How many values the pages of the last run printed as not determined (a
// check value without its permissible stress): pages that print, but whose
// checks could not be made.
int ReportValuesNotDetermined();
// Counts one such value of the run in progress.
void CountValueNotDetermined();

// What the report prints in place of an envelope asked for of a project with
// a single analysed stage: that it is not printed, and why.
std::string EnvelopeLeftOutText();

// What a page prints in place of the wall analysis' results: "Not analysed: "
// and the reason.
std::string NotAnalysedText(const std::string& reason);
inline constexpr const char* kWallAnalysisNotCurrentReason = "the wall analysis is not up to date";
// Why a failed wall analysis has no results: its own messages, one a line
// (carriage returns between them), or "Not analysed: the wall analysis
// failed" when it left none.
std::string WallAnalysisFailureText();
// One line for each analysed stage whose wall forces could not be
// determined (carriage returns between them); empty when every stage has
// its forces.
std::string WallForcesNotDeterminedText();
// The line for stage `stage`.
std::string WallForcesNotDeterminedLine(int stage);
// The warnings of a completed analysis, in the words and order of the
// window's warning box without its closing line, one a line (carriage
// returns between them); empty when the analysis gave none.
std::string WallAnalysisWarningsText();

// A message as the lines it is printed in, each within `width` millimetres
// in the current font of the current device: a carriage return or a line
// feed ends a line, blank lines are dropped, a line too wide breaks at its
// blanks, and a word too wide on its own breaks between characters.
std::vector<std::string> WrapTextToWidth(const std::string& text, Single width);
// The width of the text area from column `column` to its right edge.
Single TextRoomFrom(Single column);
// Prints a message left-aligned from `column` on `line` and the lines below,
// wrapped within the text area (within `rightEdge` millimetres of its left
// edge when that is nearer, 0: the text area's edge); past the page's last
// line `newPage` begins a page and gives the line to go on at. Returns the
// line after the last.
Single PrintMessageLines(Single column, Single line, const std::string& text,
                         const std::function<Single()>& newPage, Single rightEdge = 0);

// True while a report run (or the brief printout) is in progress; a run
// asked for meanwhile is refused.
bool ReportRunInProgress();

// Prints `text` right-aligned at `column` on `line`, or further right by as
// much as it takes to stand a blank's width clear of the text before it on
// the line, which ends `clearOf` millimetres right of the left margin (the
// headings of narrow columns would otherwise run into each other). Returns
// where the text ends, in the same measure; an empty text prints nothing
// and returns `clearOf`.
Single PrintRightClearOf(Single column, Single line, const std::string& text, Single clearOf);
// Where nothing stands before a text on its line, for PrintRightClearOf.
inline constexpr Single kLineStart = -1.0e6f;

// A number in general format: its shortest plain decimal form (up to 7
// significant digits for a Single, 15 for a Double).
std::string GeneralNumber(Single value);
std::string GeneralNumber(Double value);
// The same with one blank in front when the value is not negative.
std::string LeadingBlankNumber(Single value);

// A number for a column `width` characters wide: the pattern's text when it
// fits, otherwise the value in exponent form ("8.01E+09"), which is never
// cut; "N/A" for a value that is not a number at all.
std::string ColumnNumber(double value, const char* pattern, int width);

// The names the report gives each code of practice ("" for none).
std::string CodeOfPracticeReportName(Single code);

// The text "Error during printing" + CR + "Aborting task!".
extern const char* const kReportFailedMessage;
