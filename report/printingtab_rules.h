// The rules of the Printing tab: which flag each print item shows, how its
// tick and enabled state follow from the project, what a click changes, the
// header text boxes, the first page number, paging through the preview's
// page images and the guard that keeps one report run from starting inside
// another. The window only moves values between these and its controls.
#pragma once

#include <string>

#include "model/vbtypes.h"
#include "report/reportrun.h"

// The print item boxes: 0-6, 10-15, 20-24 and 30-36; 0, 10, 20 and 30 are
// group boxes that switch a section of the report on or off.
bool IsPrintCheck(int index);
bool IsPrintGroupBox(int index);
// The group box of an item box (0, 10, 20 or 30); -1 for a group box itself
// or an index that is no box.
int PrintCheckGroup(int index);
// The flag a box shows (nullptr for an index that is no box).
Flag* PrintCheckFlag(int index);
// The box's caption as the tab shows it.
const char* PrintCheckCaption(int index);

// The tick the loader gives a box: 1 ticked, 0 cleared. The wall group box is
// ticked whenever its flag is not 0; every other box when its flag is -1.
int PrintCheckValue(int index);
// Group boxes are always enabled; an item box when its group's flag is not 0.
bool PrintCheckEnabled(int index);
// "Select frames" needs a prop and the cofferdam group.
bool FramesBtnEnabled();

// A click on a print box with its new value (1 ticked, else cleared): the flag
// becomes -1 or 0, the project is modified and the tab formed again. A group
// box changes only its own flag: its items keep their ticks, except that
// ticking the slip circle group while none of its items is ticked ticks them
// all (they start cleared in a new project). Nothing happens while
// SuppressEvents is set.
void PrintCheckClick(int index, int value);

// The header text boxes: 0 main title, 1 sub title, 2 project, 3 analysis,
// 4 engineer, 5 first page number, 6 and 7 the user lines.
std::string TxtBoxText(int box);
// The most characters a box accepts.
int TxtBoxMaxLength(int box);
void TxtBoxChange();
void TxtBoxGotFocus();
// What a refused first page number calls its box: the box's caption.
inline constexpr const char* kFirstPageBoxName = "Page number for first sheet";
// Stores an edited box (nothing when it was not edited since it got the
// focus). Titles and references go to their fixed fields and modify the
// project; the page number is read as a whole number (halves to even): text
// that is not a number, or a number outside 1 to 900, is refused with a beep
// and a message naming the box (and the range) and the number before stays
// (BoxValueWithinLimits, model/boxentry.h); a new number modifies the project
// and reloads the tab, so that the preview's pages carry it. The user lines
// go to the settings file at once.
void TxtBoxLostFocus(int box, const std::string& text);

// After the tab's preview run: PreviewPage is brought back to 1 when outside
// 1 to PageCount, and a stopped run or one without pages leaves PageCount 0.
// True when there is a page to show.
bool FinishPreviewRun();
// The paging buttons: enabled exactly when there is a page that way.
bool NextEnabled();
bool PreviousEnabled();
// One page on or back; false (nothing changed) at the end.
bool PreviewNext();
bool PreviewPrevious();

// The name a report printed to a PDF file is offered under: the project's
// name, its extension replaced by ".pdf", in the documents folder.
std::string DefaultPdfPath();

// One report run at a time: BeginReportRun is false while a run is going
// (the caller then starts nothing); EndReportRun closes the run.
bool BeginReportRun();
void EndReportRun();
bool ReportRunning();
