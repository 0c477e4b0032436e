// What the elastic supports of the soil in front push on the wall above a
// level, as the analysis recorded them for a stage (each cell's force
// spread evenly over its cell), for statics worked by hand: the shear at a
// level is minus everything that acts above it, this push included, and
// the moment adds this push's moment about the level.
#pragma once

#include <algorithm>
#include <cstddef>

#include "analysis/analysis.h"

struct SoilPushAbove {
    double force = 0;   // kN/m, towards the excavation
    double moment = 0;  // kNm/m about the level, retained face in tension positive
};

// The push on the cells above `level` (m, as the levels read: negative
// down) in the stage of ordinal `ord`; nothing where the stage rests
// nothing on the soil.
inline SoilPushAbove SoilPushAboveLevel(int ord, double level) {
    SoilPushAbove p;
    if (std::size_t(ord) >= Work.SoilCells.size()) return p;
    for (const AnalysisWork::SoilCellForce& c : Work.SoilCells[std::size_t(ord)]) {
        const double bottom = std::max(c.bottom, level);
        if (!(c.top > bottom) || !(c.top > c.bottom)) continue;
        const double part = c.force * (c.top - bottom) / (c.top - c.bottom);
        p.force += part;
        p.moment += part * ((c.top + bottom) / 2 - level);
    }
    return p;
}
