// The soils library: a per-machine collection of soils kept in "Soils.Lib" in
// the data folder, read once at start-up and written back at the end of the
// run when it changed.
//
// File: the 4-byte Single ProgramVersion of the writer, then one 99-byte
// packed soil record per library soil (no count; the length gives it).
#pragma once

#include <vector>

#include "model/records.h"
#include "model/vbtypes.h"

// Entries 1..LibraryCount; entry 0 is never used.
extern std::vector<SoilRecord> SoilsLibrary;
extern Integer LibraryCount;
extern Flag LibraryModified;  // -1 when the library changed in this run

// Loads DataFolder + "Soils.Lib". A missing file gives "Cannot find soils
// library file (SOILS.LIB)" / "New library will be created" and an empty
// library; an unreadable or short file gives the library-handling message and
// keeps the soils read before the fault.
void ReadSoilsLibrary();

// Writes the library to DataFolder + "Soils.Lib" through a temporary file that
// replaces the old one only once it is complete, so a failed write leaves the
// old library as it was; then empties the library in memory. Returns false
// (after the library-handling message) when the file could not be written.
bool SaveSoilsLibrary();
