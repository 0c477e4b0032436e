#pragma once

#include <cstddef>

#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"

// A 29.5 m wall in clay, cu 115 (17/18.5 kN/m3) to -3.0 over cu 85 (18/20),
// water at the ground, code 0 with its presets and every stage analysed.
// The stages are the caller's.
inline void DeepClayWall() {
    ProjectHeader.CodeOfPractice = 0;
    ApplyCodePresets();
    AnalysisOptions.StabilityMethod = 3;
    AnalysisOptions.StageSelection[0] = kTrue;
    for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = kFalse;
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 29.5f;
    WallGeometry.PileToeLevel = -29.5f;
    WallGeometry.InitialWaterLevel = 0;
    ProjectHeader.SoilCount = 2;
    const struct {
        Single top, cu, bulk, saturated;
    } clays[] = {{0, 115, 17, 18.5f}, {-3, 85, 18, 20}};
    for (int k = 0; k < 2; ++k) {
        SoilRecord& s = Soils[std::size_t(k + 1)];
        s.TopLevel = clays[k].top;
        s.Description = "Clay";
        s.BulkDensity = clays[k].bulk;
        s.SaturatedDensity = clays[k].saturated;
        s.ActiveCohesion = s.PassiveCohesion = clays[k].cu;
        s.ActivePhi = s.PassivePhi = 0;
        s.ActiveWallFriction = s.PassiveWallFriction = 0.5f;
        s.CiriaClass = 11;
    }
}
