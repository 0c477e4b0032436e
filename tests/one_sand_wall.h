// Walls in one soil. OneSoilWall puts the wall and the top of its soil in
// place and leaves the soil's properties to the test. OneSandWall is the
// smallest wall that analyses: 12 m long from level 0 in one sand of
// 20 kN/m3 and 32 degrees, its water far below the toe. Tests dig and prop
// it as they need.
#pragma once

#include "model/records.h"

// A wall `length` m long from the level `top`, its water at `water`, and
// the project's one soil starting at the top of the wall; the soil is
// returned for the test to give its properties.
inline SoilRecord& OneSoilWall(Single top, Single length, Single water) {
    WallGeometry.PileTopLevel = top;
    WallGeometry.PileLength = length;
    WallGeometry.PileToeLevel = top - length;
    WallGeometry.InitialWaterLevel = water;
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s.TopLevel = top;
    return s;
}

inline void OneSandWall() {
    SoilRecord& s = OneSoilWall(0, 12, -30);
    s.Description = "Sand";
    s.BulkDensity = s.SaturatedDensity = 20;
    s.ActivePhi = s.PassivePhi = 32;
}
