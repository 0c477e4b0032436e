// What the views, pages and drivers read to show the cumulative deflections
// of the wall analysis. A stage's deflections are not determined when its
// wall forces were not, when the stiffness of the wall or of a prop it needs
// is not usable, when they come out absurd, or when an earlier analysed
// stage's were not (each stage builds on the one before). Such a stage shows
// kDeflectionsNotDeterminedText, never its column of zeros.
#pragma once

// The text shown in place of deflections that are not determined.
inline constexpr const char* kDeflectionsNotDeterminedText = "not determined";

// Whether column `column` of WallDeflections holds deflections to show: an
// analysed stage (1 to AnalysedStageCount) whose deflections were
// determined, or an envelope column (AnalysedStageCount + 1 or + 2) when
// every analysed stage's were. False for any other column, after a failed
// analysis and without analysed stages.
bool DeflectionsDetermined(int column);

// Whether every analysed stage's deflections were determined (false without
// analysed stages).
bool AllDeflectionsDetermined();
