// Per-machine preferences kept between runs in the text file "RYN.INI" of the
// data folder: recent project paths, the two user lines of the report page
// header, the report font, bold headings and the page margins.
#pragma once

#include <array>
#include <string>

#include "model/diagnostics.h"
#include "model/vbtypes.h"

// The settings file's values: read at start-up, written at shut-down, kept for
// the whole run (a new project keeps them).
struct SettingsState {
    // Recent project paths, entries 1 to 4 (entry 1 the newest; entry 0 unused),
    // in their own letter case.
    std::array<std::string, 5> LastUsedFiles{};
    std::string UserNameLine1{};
    std::string UserNameLine2{};
    std::string PrinterFont{};
    Integer LableBoldFlag = 0;  // -1 bold titles and headings, anything else plain
    Single LeftMargin = 0;  // mm; always 15
    Single TopMargin = 0;  // mm; always 3
    Single RightMargin = 0;  // mm; always 3
    Single BottomMargin = 0;  // mm; always 3
    Integer LargeCrossForm = 0;  // carried through the file, read by nothing else
    // Set when the file could not be read and could not be moved aside
    // either: it is then the only copy of the user's settings, and this run
    // never writes over it.
    bool LeaveFileAsItIs = false;
};

extern SettingsState Settings;

inline std::array<std::string, 5>& LastUsedFiles = Settings.LastUsedFiles;
inline std::string& UserNameLine1 = Settings.UserNameLine1;
inline std::string& UserNameLine2 = Settings.UserNameLine2;
inline std::string& PrinterFont = Settings.PrinterFont;
inline Integer& LableBoldFlag = Settings.LableBoldFlag;
inline Single& LeftMargin = Settings.LeftMargin;
inline Single& TopMargin = Settings.TopMargin;
inline Single& RightMargin = Settings.RightMargin;
inline Single& BottomMargin = Settings.BottomMargin;
inline Integer& LargeCrossForm = Settings.LargeCrossForm;

inline constexpr const char* kSettingsFileName = "RYN.INI";

// Reads the settings at start-up. When the file is missing, unreadable or
// ends before the bottom margin entry, falls back to the defaults and writes
// a new file; the diagnostics returned say so once (and name a failed write).
// Only a missing file is a first start: a file that cannot be read is kept
// aside, and a folder, pipe or device under its name is left as it is (never
// waited on, moved or written over). The reader shows nothing itself.
Diagnostics ReadSettingsFile();

// Writes every setting to the file, replacing it whole (through a temporary
// file, so a failed write leaves the old file as it was). On failure adds one
// diagnostic (the message, then the file's path and the system's reason) and
// returns false; the settings in memory are untouched. Writes nothing, and
// says nothing, when the file could not be read nor moved aside at start-up:
// the start-up message has said that this run's settings are not kept.
bool WriteSettingsFile(Diagnostics& diagnostics);

// The defaults in force when the file cannot be read.
void SetSettingsDefaults();

// The file's text for the settings in memory (what WriteSettingsFile writes).
std::string SettingsFileText();

// Reads settings from the file's text into the globals. Returns false, with
// nothing changed, when the text gives no entry, is not text, or can be told
// to be cut short or to have something added at its end (its last line has
// no line end, or something other than an entry follows the last of the 13
// entries); `why` then says which of the last two, when it is given. A text
// that ends at a line end with fewer entries reads, the rest taking their
// defaults.
bool ParseSettingsText(const std::string& text, std::string* why = nullptr);

// The number at the start of a text as the settings file reads it (blanks
// skipped, optional sign, digits, fraction, exponent; 0 when there is none),
// rounded to the nearest Integer with halves to the even neighbour and held
// within the Integer range.
Integer SettingsTextToInteger(const std::string& text);
