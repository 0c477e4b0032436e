// Finding a calculation level of the analysis by its value.
#pragma once

#include <cmath>
#include <cstddef>

#include "analysis/analysis.h"

// The first calculation level within `within` m of `z`, or 0 where none is.
inline int LevelAt(double z, double within = 1e-5) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (std::fabs(CalcLevels[std::size_t(i)].Level - z) < within) return i;
    return 0;
}
