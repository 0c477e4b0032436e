// Opening a project: the file read into the project records (model/projectfile.h),
// the soils' pressure coefficients worked out again and the wall analysed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads a project from a file's bytes into the project records: the defaults,
// the twelve blocks with their version rules, the pressure coefficients of the
// soils and the section numbers brought within the catalogues. No analysis and
// no window refresh. On any fault the project in memory is left as it was and
// the result is false with a reason.
bool LoadProjectBytes(const std::uint8_t* data, std::size_t size, std::string& reason);

// Replaces the project in memory by the one in the file ProjectPath (double
// quotes removed from the path), upgrading older versions, then analyses it
// and refreshes the window. A file that cannot be opened, is not long enough
// for what its version and counts call for, or holds counts outside the
// arrays gives a message and leaves the current project as it was; the
// result is then false. ProjectPath still names the file asked for: a caller
// that set it before the call puts back the previous path and title.
bool ReadProjectFile();

// Names the project path and title and reads the file; when the file cannot
// be read, the previous path and title are put back with the project, so that
// a later save does not write the old project over the file asked for.
bool OpenProject(const std::string& path, const std::string& title);
