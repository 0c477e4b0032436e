// The smallest wall that analyses: 12 m long from level 0 in one sand of
// 20 kN/m3 and 32 degrees, its water far below the toe. Tests dig and prop
// it as they need.
#pragma once

#include "model/records.h"

inline void OneSandWall() {
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 12;
    WallGeometry.PileToeLevel = -12;
    WallGeometry.InitialWaterLevel = -30;
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s.TopLevel = 0;
    s.Description = "Sand";
    s.BulkDensity = s.SaturatedDensity = 20;
    s.ActivePhi = s.PassivePhi = 32;
}
