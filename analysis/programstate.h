// One reset of everything the program holds about a project: the project
// records, the window's view of them, the analysis and its results, the
// warning box and the stale flags of the results built on the analysis.
#pragma once

enum class ResetKind {
    // File New: the project defaults, where a new project keeps the user's
    // last choice of a few options (StageSelection(0), CiriaPressures and the
    // other fields SetProjectDefaults leaves alone).
    NewProject,
    // As the program starts: those kept options too go back to their first
    // values. What a test starts from.
    ProgramStart,
};

void ResetProgramState(ResetKind kind = ResetKind::NewProject);
