// The wall and soils the benchmarks' large projects share: a 30 m wall in 25
// strata, water 2 m down, every stage analysed; and a stage writer that fills
// Stages from 1 up.
#pragma once

#include "model/defaults.h"
#include "model/records.h"

inline void SetLargeWallAndSoils() {
    SetProjectDefaults();
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 30;
    WallGeometry.PileToeLevel = -30;
    WallGeometry.InitialWaterLevel = -2;
    ProjectHeader.SoilCount = 25;
    for (int i = 1; i <= 25; ++i) {
        SoilRecord& s = Soils[i];
        s.TopLevel = static_cast<Single>(-(i - 1));
        s.BulkDensity = 18 + (i % 3);
        s.SaturatedDensity = 20 + (i % 3);
        s.ActivePhi = s.PassivePhi = 28 + (i % 5);
        s.ActiveWallFriction = s.PassiveWallFriction = 0.5f;
        s.ActiveCohesion = s.PassiveCohesion = (i % 4 == 0) ? 5.0f : 0.0f;
        s.YoungsModulus = 20000;
        s.YoungsModulusIncrease = 2000;
        s.CiriaClass = 31;
    }
    AnalysisOptions.StageSelection[0] = -1;  // every stage marked below
}

// Writes stage ++n of the given kind, analysed.
struct StageWriter {
    int n = 0;
    void operator()(int type, Single level, Single load = 0, Single offset = 0) {
        StageRecord& s = Stages[++n];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Load = load;
        s.Offset = offset;
        s.Width = 2;
        s.Length = 3;
        s.Analyse = kTrue;
    }
};
