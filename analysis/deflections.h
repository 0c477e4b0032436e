// What the views, pages and drivers read to show the cumulative deflections
// of the wall analysis. A stage's deflections are not determined when its
// wall forces were not, when the stiffness of the wall or of a prop it needs
// is not usable, when they come out absurd, or when an earlier analysed
// stage's were not (each stage builds on the one before). Such a stage shows
// kDeflectionsNotDeterminedText, never its column of zeros.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/vbtypes.h"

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
// works out on its own, one sentence each: the printed rows (from and to)
// at which the previous analysed stage's shape, moved by the elastic change
// of this stage's actions, lies further forward than the stage's own and so
// stands, and the level of a prop taken out while it carried compression,
// from which the wall moves on. None when the stage's deflections are not
// determined.
std::vector<std::string> DeflectionNotes(int column);

// The shape analysed stage `column` works out on its own, before the
// previous stage's shape is carried into it: (level, mm) from the wall's
// top down to the stage's toe, as the levels stood when it was analysed.
// For a stage that carries nothing forward (the first) its printed column.
// Empty when the stage's deflections are not determined.
std::vector<std::pair<Single, Single>> FreshDeflections(int column);

// The rows where the previous stage's shape stands, in one short line for
// a deflection diagram: "Held where stage 4 left the wall from -1.50 to
// -14.00". Empty where there is nothing to say.
std::string DeflectionHeldLine(int column);
