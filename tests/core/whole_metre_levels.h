// The calculation levels of the deflection tests worked by hand: every
// whole metre from 10.0 down to -3.0, each stage's slices 1 m high with
// retained soil at every level.
#pragma once

#include <cstddef>

#include "analysis/analysis.h"

// The levels, with room for `stages` analysed stages in the level results,
// the wall-force tables and the stage rows (all cleared).
inline void UseWholeMetreLevels(int stages) {
    CalcLevelCount = 14;
    CalcLevels.assign(15, CalcLevelRecord{});
    for (int i = 1; i <= 14; ++i) CalcLevels[std::size_t(i)].Level = static_cast<Single>(11 - i);
    CalcLevels[0].Level = 10;
    AnalysedStageCount = static_cast<Integer>(stages);
    LevelResults.Create(14, stages);
    WallMoments.Create(14, stages + 2);
    WallShears.Create(14, stages + 2);
    WallDeflections.Create(14, stages + 2);
    for (int k = 1; k <= stages; ++k)
        for (int i = 1; i <= 14; ++i) {
            LevelResults(i, k).SliceHeight = 1;
            LevelResults(i, k).ActiveSoil = 1;
        }
    StageResults.assign(std::size_t(stages) + 2, StageResultRecord{});
}
