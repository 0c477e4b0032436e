// A generated project with loads and couples of both senses on the wall, its
// wall's stiffness given so that its deflections are worked out, its levels
// on a 1/1024 m grid so that the copy moved by whole metres starts from the
// very same numbers, and moved by `metres`.
#pragma once

#include <random>

#include "datum_shift.h"
#include "model/records.h"
#include "random_wall.h"

inline void LoadedProjectAtDatum(int seed, int metres) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u + 17u);
    RandomWall(rng, RandomWallMix{15, true, 3, true, true});
    DeflectionData.WallStiffnessOption = 1;
    SnapLevelsToGrid();
    if (metres != 0) ShiftDatum(metres);
}
