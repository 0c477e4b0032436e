// One reset of everything the program holds about a project: the project
// records, the window's view of them, the analysis and its results, the
// warning box, the stale flags of the results built on the analysis, and the
// owners the other folders register (model/stateowners.h). The settings, the
// section catalogues, the soils library and the folders are the machine's,
// read at start-up: no reset touches them.
#pragma once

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
