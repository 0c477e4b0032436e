// One reset of everything the program holds about a project: the project
// records, the window's view of them, the analysis and its results, the
// warning box, the stale flags of the results built on the analysis, and the
// owners the other folders register (model/stateowners.h). The settings, the
// section catalogues, the soils library and the folders are the machine's,
// read at start-up: no reset touches them.
#pragma once

#include "model/diagnostics.h"

#include <string>

enum class ResetKind {
    // File New: the project defaults, where a new project keeps the user's
    // last choice of a few options (StageSelection(0), CiriaPressures and the
    // other fields SetProjectDefaults leaves alone), and the editors, the
    // main window and a report run keep their state.
    NewProject,
    // File Open once the project and the window's view of it have been read
    // into fresh records: everything a new project builds afresh except those
    // two and the warning box the reader wrote to.
    ProjectRead,
    // As the program starts: those kept options too go back to their first
    // values, and every owner is built afresh. What a test starts from.
    ProgramStart,
};

void ResetProgramState(ResetKind kind = ResetKind::NewProject);

// How the settings start.
enum class StartSettings {
    FromFile,  // read from the settings file in the data folder (the window)
    Defaults,  // as a new machine has them, applied after the reset (tarq-print)
    AsBuilt,   // as the program holds them before any read (tarq-analyse)
};

// What differs between the window and the two drivers as they start.
struct StartOptions {
    // The folder of the program's own files (the help file, the permissible
    // stress table beside the program); empty: none, ProgramFolder stays empty.
    std::string programFolder;
    // Make the data folder (private to the user) and the documents folder.
    bool makeFolders = false;
    StartSettings settings = StartSettings::AsBuilt;
};

// The start of the program, the same for the window and both drivers: the
// folders (the data and documents folders from the desktop's locations), the
// settings, the custom sections and the section catalogues (the custom ones
// first: the sheet pile catalogue keeps them at its head), then every owner
// built afresh by ResetProgramState(ResetKind::ProgramStart), whose project
// defaults read the settings. The window's own steps (the soils library, its
// lists and controls) follow it.
// What the settings and custom section files had to say comes back, in the
// order met, for the caller to show.
Diagnostics StartProgram(const StartOptions& options);
