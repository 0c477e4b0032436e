// Opening a project: the file read into the project records (model/projectfile.h),
// the soils' pressure coefficients worked out again and the wall analysed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/diagnostics.h"
#include "model/projectlimits.h"

// Reads a project from a file's bytes into the project records: the defaults,
// the twelve blocks with their version rules, the pressure coefficients of the
// soils and the section numbers brought within the catalogues. No analysis and
// no window refresh. On any fault the project in memory is left as it was and
// the result is false with a reason.
// What the reading has to tell the user is added to `diagnostics` in order.
bool LoadProjectBytes(const std::uint8_t* data, std::size_t size, std::string& reason, Diagnostics& diagnostics);
// The same, with what the read amended returned in `amended` rather than
// given as a message, for a caller that amends more and tells it all in one.
bool LoadProjectBytes(const std::uint8_t* data, std::size_t size, std::string& reason, Diagnostics& diagnostics,
                      ProjectAmendments& amended);
// The same, for a caller that has no use for the diagnostics.
bool LoadProjectBytes(const std::uint8_t* data, std::size_t size, std::string& reason);

// What a read of a project file gives: whether the project is the file's
// now, and what the read and the analysis that follows it have to tell the
// user, in order (the reason for a failure last).
struct ProjectReadResult {
    bool ok = false;
    Diagnostics diagnostics;
    explicit operator bool() const { return ok; }
};

// Replaces the project in memory by the one in the file ProjectPath (double
// quotes removed from the path), upgrading older versions, then analyses it
// once and refreshes the window. A file that cannot be opened, is not long
// enough for what its version and counts call for, or holds counts outside
// the arrays leaves the current project as it was; the result then fails and
// its last diagnostic says why. ProjectPath still names the file asked for: a
// caller that set it before the call puts back the previous path and title.
// The diagnostics go to the window (Ui().ShowDiagnostics) before it is
// refreshed; the reader shows no message box itself.
ProjectReadResult ReadProjectFile();

// Names the project path and title and reads the file; when the file cannot
// be read, the previous path and title are put back with the project, so that
// a later save does not write the old project over the file asked for.
ProjectReadResult OpenProject(const std::string& path, const std::string& title);
