// Starting values of a project and the code-of-practice presets.
#pragma once

// Turns whatever project is loaded into a new, empty one: every record to its
// default (fields that are not reset keep their values), soil 26 the fill
// soil, the stage table emptied, the main window's selections back to their
// first state, DataModified 0 and a new revision, so no result is current.
void SetProjectDefaults();

// What a project begun afresh (File New, the program's start) takes beyond
// SetProjectDefaults, which the project reader also applies before reading:
// there the old defaults stay, since files from before the tied wall block
// was stored rely on them. The anchor sheet piles start as the catalogue's
// first section, "AU 14", whose values are all known, not as number 3
// (AU 18 without custom sections), whose flat of pan no published table gives.
void SetNewProjectChoices();

// Sets the stability method, the factors of safety and the nine partial
// factors of AnalysisOptions from CodeOfPractice (0..3, 7..9); any other
// value (10 custom, the old 4..6, a fraction) changes nothing. Sets no flag.
void ApplyCodePresets();

