/*
 * Judges the analysis by its stage count: zero means no results, and events come back on before
 * the message shows.
 */
#include "analysis/tab_entry.h"

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "platform/platform.h"

bool RequireWallAnalysis() {
    if (AnalysedStageCount != 0) return true;
    SuppressEvents = kFalse;
    platform::MsgBox("To access this tab a valid wall analysis must be completed\r"
                     "You will be returned to the last tab displayed");
    return false;
}
