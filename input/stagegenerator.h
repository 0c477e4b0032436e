// The stage generator: a braced excavation's whole construction sequence
// from five depths and one option: a surcharge behind the wall, excavation
// in lifts with a frame of props at each lift, the final excavation and, on
// request, backfilling with the frames removed from the bottom up.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/vbtypes.h"
#include "input/editors.h"

class Canvas;

// Puts the planned levels back to 0 (the dialog opens with them so).
void ClearFramePlan();

// The text box `box` (0..4) shows: the setting in general number form.
std::string GeneratorBoxText(int box);
// Leaving box `box`: stores the number at the start of `text` in its
// setting; a frame spacing below 1 m becomes 1 m with a beep, and the text
// the box is to show then is returned (empty when the box keeps its text).
std::string GeneratorBoxLeft(int box, const std::string& text);

// Computes G, F, n and the frame levels from the settings and, when a
// surface is given, draws the preview sketch on it (in twips). A wall
// shorter than 1 m leaves the levels as they were, prints "Pile less than
// 1m long" and returns false.
bool PlanFrameLevels(Canvas* sketch = nullptr);

// One stage of a generated sequence.
struct GeneratedStage {
    Integer Type = 0;
    Single Level = 0;
};
// The sequence the current plan gives, with or without the backfill.
std::vector<GeneratedStage> PlannedStages(bool backfill);

// Replaces the whole stage table by the generated sequence (after asking,
// when stages are already defined), marks the project modified and the
// results stale and re-runs the analysis. Refused before anything is
// cleared, with a message, when the sequence needs more than 50 stages or
// the wall is shorter than 1 m. True when the table was written.
bool GenerateStages(bool backfill);

// Under manual selection of the stages to analyse, whether the generated
// table holds an excavation or fill that is not marked for analysis; the
// generator then tells the user so, and where the selection is changed.
bool GeneratedDigsLeftUnmarked();
inline constexpr const char* kGeneratedDigsUnmarkedMessage =
    "Stages to analyse are selected manually: the generated excavation stages have not been marked for analysis "
    "and the final excavation will not be analysed.\r"
    "Mark the stages to analyse on the construction stage table, or choose \"Automatic generation of stages to "
    "analyse\" under \"Stage selection for analysis\" on the Analysis Options tab.";

// The steps after the generator's dialog closes, whichever button closed it.
void AfterStageGenerator();
