// Construction-sequence preprocessing: the cumulative state of the site after
// every stage, the prop list, the load list, the seepage stage, the lowest
// toe level and the vertical extent of the cross-section drawing.
#pragma once

#include <string>

#include "model/records.h"

// One applied load gathered from the stages.
struct LoadRecord {
    Integer LoadType = 0;  // 1 active surcharge, 2 line, 3 point, 4 strip, 5 patch,
                           // 6 passive surcharge, 7 horizontal load, 8 moment
    Integer Stage = 0;     // the stage that applies it (it acts from then on)
    Single Level = 0;
    Single Load = 0;       // kN/m2, kN/m, kN or kNm/m by kind
    Single Offset = 0;     // distance from the wall, m
    Single Length = 0;     // along the wall, m (patch loads)
    Single Width = 0;      // at right angles to the wall, m (strip and patch loads)
};

inline constexpr int kMaxLoads = 25;
inline constexpr Integer kNoSeepageStage = 100;

// LowestToeLevel (model/records.h) is set here too.

// What PrepareStages gathers from the stage table for the analysis and the
// cross section.
struct StagePreparation {
    LoadRecord Loads[kMaxLoads + 1]{};  // entries 1 to LoadCount
    Integer LoadCount = 0;
    Integer SeepageStage = kNoSeepageStage;  // first "Equalize water at toe" stage, 100 for none
    Single SectionTopLevel = 0;  // highest level the cross section must show
    Single SectionBottomLevel = 0;  // lowest level the cross section must show
    // The warning lines (each ending in a carriage return) of the load and prop
    // stages that the last PrepareStages left out because the lists were full.
    // PrepareStages also appends them to the warning box, once while it holds
    // them; an analysis that empties the box after its PrepareStages appends
    // them again so that they are not lost.
    std::string StagesLeftOutWarnings{};
    // The lines of the stage levels the last PrepareStages corrected (each
    // ending in a carriage return). The correction is made afresh at every
    // call, in ActingLevels, never in the stage table, so the lines hold for as
    // long as it applies. PrepareStages appends them to the warning box once
    // while it holds them; an analysis that empties the box after its
    // PrepareStages appends them again.
    std::string StagesCorrectedWarnings{};
    // The level each stage acts at (entries 1 to 50): the level typed in the
    // stage table, but the toe level in force where the typed one lies below
    // it, and for a "Remove prop" row that followed a prop raised so, the
    // prop's level. The stage table keeps what the user typed.
    Single ActingLevels[kMaxStages + 1]{};
};

extern StagePreparation PreparedStages;

inline auto& Loads = PreparedStages.Loads;
inline Integer& LoadCount = PreparedStages.LoadCount;
inline Integer& SeepageStage = PreparedStages.SeepageStage;
inline Single& SectionTopLevel = PreparedStages.SectionTopLevel;
inline Single& SectionBottomLevel = PreparedStages.SectionBottomLevel;
inline std::string& StagesLeftOutWarnings = PreparedStages.StagesLeftOutWarnings;
inline std::string& StagesCorrectedWarnings = PreparedStages.StagesCorrectedWarnings;
inline auto& ActingLevels = PreparedStages.ActingLevels;

// Closes up the stage table and rebuilds every stage's cumulative state, the
// levels the stages act at, the props' stages and levels, the loads,
// SeepageStage, LowestToeLevel and the section extents. Writes no value the
// user typed; may append lines to the analysis warning box.
void PrepareStages();
