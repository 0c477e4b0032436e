// The soils library: a per-machine collection of soils kept in "Soils.Lib" in
// the data folder, read once at start-up, edited in memory through the
// library grid of the "Geometry, Soils and Water" tab and written back at
// each change and at the end of the run when it changed.
//
// File: the 4-byte Single ProgramVersion of the writer, then one 99-byte
// packed soil record per library soil (no count; the length gives it).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/vbtypes.h"
#include "input/editors.h"

// The soils library: read at start-up, rewritten at each change and at
// shut-down when it changed, kept for the whole run (a new project keeps it).
struct SoilsLibraryState {
    // Entries 1..LibraryCount; entry 0 is never used.
    std::vector<SoilRecord> SoilsLibrary = std::vector<SoilRecord>(1);
    Integer LibraryCount = 0;
    Flag LibraryModified = kFalse;  // -1 when the library changed in this run
    // The file read at start-up when it could not be read whole (empty when
    // it was, or there was none): kept as a numbered ".bad" copy before the
    // library is first written in its place.
    std::string NotReadWhole;
    bool WrittenThisRun = false;  // the library file was written in this run
};

extern SoilsLibraryState SoilsLibraryFile;

inline std::vector<SoilRecord>& SoilsLibrary = SoilsLibraryFile.SoilsLibrary;
inline Integer& LibraryCount = SoilsLibraryFile.LibraryCount;
inline Flag& LibraryModified = SoilsLibraryFile.LibraryModified;

inline constexpr int kMaxLibrarySoils = 32767;  // LibraryCount is a 16-bit count
inline constexpr std::size_t kLibraryVersionBytes = 4;

// What the bytes of a library file hold. Soils that cannot be used are left
// out and counted here so that one message can say what was left out.
struct LibraryFileContents {
    std::vector<SoilRecord> Soils;         // in file order
    int EmptyRecords = 0;                  // description of 15 NULs: no soil
    bool NoVersion = false;                // shorter than the version: nothing to read
    std::size_t PartialBytes = 0;          // bytes of an incomplete last record
    std::vector<std::string> BadValues;    // descriptions of soils with values not numbers or beyond limits
    long long BeyondCapacity = 0;          // whole records after the 32767th
};
// Reads the bytes of a library file; `fileSize` is the length of the whole
// file when only its head was read (more than the library can hold).
LibraryFileContents ParseSoilsLibrary(const std::uint8_t* data, std::size_t size, std::size_t fileSize = 0);
// The bytes the library in memory is written as.
std::vector<std::uint8_t> SoilsLibraryBytes();
// The path of the library file: the one found in DataFolder whatever the case
// of its name, else DataFolder + "Soils.Lib".
std::string SoilsLibraryPath();

// Loads the library file. A missing file gives "Cannot find soils library
// file (SOILS.LIB)" / "New library will be created", and the new empty
// library is written at once so that the next start finds it. Records that
// cannot be used (an incomplete last record, values that are not numbers or
// beyond limits, records past the 32767th) are left out with one message; a
// file that cannot be opened or read gives the library-handling message.
// Either way the file is left as it is, and noted in NotReadWhole.
void ReadSoilsLibrary();

// Writes the library in memory to its file through a temporary file that
// replaces the old one only once it is complete, so a failed write leaves the
// old library as it was, and says so. A file that could not be read whole is
// first kept as its path + ".bad" (earlier copies move on to ".bad.1" and
// ".bad.2") and a message names the copy; when it cannot be kept, nothing is
// written and the message says so. Returns false when the library was not
// written.
bool WriteSoilsLibrary();

// The end of the run: WriteSoilsLibrary, then the library in memory emptied.
bool SaveSoilsLibrary();

// Orders entries 1..LibraryCount: passive phi descending, then passive
// cohesion, active phi and active cohesion descending; soils equal in all
// four keep their order.
void SortSoilsLibrary();

// Refills LibraryGridShown from the library (a class code other than the six
// is shown "C" and stored as 31) and has the window show it.
void LoadLibraryGrid();

// The library grid got the focus. Returns whether "Copy soil to project" is
// to be enabled ("Copy soil to library" is disabled).
bool LibraryGridGotFocus();
// Something was dropped on the library grid.
void LibraryGridDragDrop();

// "Copy soil to project" for library grid row `row` of a grid of `gridRows`
// rows: marks the project, asks the level (askLevel shows the level prompt;
// NewSoilLevel then holds the answer) and inserts a copy of the library soil
// as a new stratum by its level. True when a stratum was added.
bool CopySoilToProject(int row, int gridRows, const std::function<void()>& askLevel);

// "Copy soil to library" for soils grid row `row` (two rows per stratum in
// the both-sides view). True when the soil was added to the library (the
// window then gives the soils grid the focus).
bool CopySoilToLibrary(int row);

// "Delete soil": deletes the stratum of soils grid row `soilsRow` or the
// library soil of library grid row `libraryRow`, by SoilsGridFocus, after the
// question. `markSelection(true)` is called before the project question to
// show the rows it would delete, `markSelection(false)` after it.
void DeleteSoil(int soilsRow, int libraryRow, const std::function<void(bool)>& markSelection);
