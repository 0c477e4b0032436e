// What the views, pages and drivers read to show the cumulative deflections
// of the wall analysis. A stage's deflections are not determined when its
// wall forces were not, when the stiffness of the wall or of a prop it needs
// is not usable, when they come out absurd, or when an earlier analysed
// stage's were not (each stage builds on the one before). Such a stage shows
// kDeflectionsNotDeterminedText, never its column of zeros.
#pragma once

#include <string>
#include <vector>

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

// Whether calculation level `level` lies on the wall (at or below its top):
// above it there is no wall to deflect, and no deflection is shown there.
bool DeflectionRowOnWall(int level);

// Where the deflections of analysed stage `column` are not those the stage
// works out on its own, one sentence each: the levels at which the previous
// analysed stage's deflections stand because the stage only adds restoring
// pressure or props without preload and no level moves back under them,
// and the level of a prop taken out while it carried compression, from
// which the wall moves on. None when the stage's deflections are not
// determined.
std::vector<std::string> DeflectionNotes(int column);

// The same in one short line for a deflection diagram: "Held where stage 4
// left the wall from -1.50 to -14.75; at -1.50 no less than in stage 5
// (prop taken out)". Empty where there is nothing to say.
std::string DeflectionHeldLine(int column);
