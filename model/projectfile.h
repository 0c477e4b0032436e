// The project file (".ryn"): the writing program's version number, then
// twelve packed blocks in fixed order (header, geometry, options, cofferdam
// inputs, design inputs, stages, soils with the fill soil last, props,
// deflection data, slip circle inputs, six water profiles, tied wall inputs).
// Files of older versions are read and upgraded to the current meaning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/appstate.h"
#include "model/diagnostics.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "model/vbtypes.h"
#include "model/viewstate.h"

// Writes the project in memory to ProjectPath (giving a path whose file name
// has no extension ".ryn" first). The file is written whole to a temporary
// file beside it and then renamed over it, so a failed save leaves the old
// file as it was. Returns true, with DataModified cleared, on success; on
// failure shows the save message, leaves DataModified as it was and returns
// false, so that a New, Open or close that asked to save can stop.
bool WriteProjectFile();

// The path WriteProjectFile writes for `path`: ".ryn" is added to a file name
// without an extension (dots in folder names do not count), except when the
// path already names a device, a pipe or a folder, which the save then
// refuses.
std::string ProjectSavePath(const std::string& path);

// The bytes WriteProjectFile writes for the project in memory.
std::vector<std::uint8_t> ProjectFileBytes();

// The number of bytes the blocks of a file of version `version` with the given
// counts take, from the version number to the end of block 12.
std::size_t ProjectFileLength(Single version, int stageCount, int soilCount, int propCount);

// The longest project file any version writes: the current layout with 50
// stages, 25 soils and 25 props (3168 + 134 x 50 + 99 x 25 + 216 x 25 bytes);
// the layouts of older versions are all shorter.
inline constexpr std::size_t kLargestProjectFileBytes = 17743;
// A file longer than this is refused before it is read. The margin over the
// longest project leaves room for the zero bytes a copy or a disk may add
// after the last block, which the reader accepts.
inline constexpr std::size_t kProjectFileSizeLimit = 65536;
static_assert(kProjectFileSizeLimit >= 2 * kLargestProjectFileBytes);

// What the reader says of a file longer than kProjectFileSizeLimit.
std::string ProjectFileTooLargeReason();

// Checks a file's bytes before anything is replaced: a finite version number,
// counts within 0..50 stages, 0..25 soils and 0..25 props, enough bytes for
// every block and, after the last block, nothing but zero bytes. False with a
// reason for the user otherwise.
bool CheckProjectBytes(const std::uint8_t* data, std::size_t size, std::string& reason);

// Everything a project read replaces: the project, the window's view of it,
// the modified flag, the revision and the warning box. A read that fails
// part-way puts it back, so that a refused file leaves the project alone.
struct ProjectReadState {
    ProjectState Project;
    ViewState View;
    Flag DataModified = kFalse;
    Revision AtRevision = kNoRevision;
    std::string Warnings;
};
ProjectReadState SaveReadState();
void RestoreReadState(const ProjectReadState& state);

// Reads a project from a file's bytes into the project records: the defaults,
// the twelve blocks with their version rules and the section numbers brought
// within the catalogues. The pressure coefficients of the soils are left as
// the file holds them (LoadProjectBytes, analysis/projectload.h, works them
// out again). On any fault the project in memory is left as it was and the
// result is false with a reason.
// What the reading has to tell the user (a file of an older version, a
// section that moved in the catalogue) is added to `diagnostics` in the order
// met, also when the read then fails; what it amended (values brought into
// their limits, the wall's geometry made to agree) is returned in `amended`
// for the caller's one notice (AmendedValuesMessage).
bool ReadProjectBytes(const std::uint8_t* data, std::size_t size, std::string& reason, Diagnostics& diagnostics,
                      ProjectAmendments& amended);

// "TARQ RYN (" + the title in lower case + ")".
std::string ProjectCaption(const std::string& title);

// The file-name part of a path (after the last '/').
std::string FileNamePart(const std::string& path);
