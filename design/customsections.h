// The rules of the custom sheet pile section editor: a working copy of the
// custom sections that the dialog edits, its property boxes (limits,
// rounding, formats, the values of a new section), the list commands, and
// writing the custom section library. The dialog only shows the values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/catalogues.h"
#include "model/vbtypes.h"

// Entries 1..k are the custom sections in list order (k = EditSectionCount());
// entry 0 takes edits made while no section is selected and is never written.
// What the Wall Design tab and the custom section editor hold while they are
// open: the tab last shown and the editor's working copy of the custom
// sections. One value for the run, never saved.
struct WallDesignTabState {
    Integer LastWallTab = 0;
    std::vector<SheetPileSection> EditSections = std::vector<SheetPileSection>(1);
    Integer EditSectionIndex = 0;
    // What picking a sheet pile section did to the steel grade, said on the
    // tab's message line until the project next changes.
    std::string SectionYieldNote;
    std::uint64_t SectionYieldNoteRevision = 0;
};
extern WallDesignTabState WallDesignTabData;

inline std::vector<SheetPileSection>& EditSections = WallDesignTabData.EditSections;
// The list index (0-based) of the section the property controls edit.
inline Integer& EditSectionIndex = WallDesignTabData.EditSectionIndex;
int EditSectionCount();

// The property boxes CustomSSPBox 0..8: their rules (CustomBoxRules,
// CustomBoxInfo, CustomBoxField) live with the sections in model/catalogues.h,
// since the library reader holds the sections it reads to the same limits.
// The text box `box` shows for entry `entry` of EditSections.
std::string CustomBoxText(int entry, int box);

// Load: the working copy from SheetPiles entries 1..CustomSheetPileCount.
void LoadCustomSectionEditor();

// A box loses the focus: reads `text`, amends it to the limits with a beep
// and "Data outside valid limits and has been amended" (the flat of pan's
// upper limit is `widthBoxText`, the number then in the width box), rounds
// it, stores it in entry EditSectionIndex + 1 and returns the text to show.
std::string CustomBoxLostFocus(int box, const std::string& text, const std::string& widthBoxText);
// The reference box: the text without outer blanks, cut to 20 characters.
void CustomReferenceLostFocus(const std::string& text);
void CustomShapeLostFocus(int item);    // 0 "U", otherwise "Z"
void CustomRollingLostFocus(int item);  // 0 "H", otherwise "C"
// 0 for "U" / "H", 1 otherwise: what the lists show.
int CustomShapeItem(const SheetPileSection& s);
int CustomRollingItem(const SheetPileSection& s);

// The list commands; each returns the list index to select afterwards
// (-1: none). Delete asks first and gives its messages.
int CustomAddSection();
int CustomDeleteSection(int selected);
int CustomMoveUp(int selected);
int CustomMoveDown(int selected);

// OK: writes the library (a temporary file renamed over the old one). A
// library that could not be read whole is first kept as a numbered ".bad"
// copy, and a message names it. On a failure gives "Error writing
// fileCustomSSP.lib" + CR + "Please check defined sections." + CR + the file
// and the system's reason, and returns false; the dialog then stays open.
bool CustomSaveSections();
// Cancel: asks "All changes to custom sections will be lost!"; true to close.
bool CustomCancelConfirmed();
// Whenever the dialog closes: the sections from the library file again,
// the catalogue behind them, the wall's and the anchor's sections found
// again by name, the section lists refilled and the tab refreshed. What the
// read says is shown, but not again that the library cannot be read whole
// when the editor said so as it opened.
void CustomEditorUnload();

// What the editor says as it opens of the custom sections it was given: a
// library the last read could not take whole (unreadable, a count that does
// not match the records, a record cut short) and what becomes of it,
// sections with unusable values, and other spellings of the library's name
// beside it. Empty when there is nothing to say.
std::string CustomLibraryProblems();
