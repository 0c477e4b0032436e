// A 12 m wall in dry sand with a berm in front of it, as several tests of a
// berm's pressures work it by hand.
#pragma once

#include <cmath>

#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"

// The project reset to its one soil from 0.00, dry, of 20 kN/m3 with Ka
// 1/3, Kp 3 (no wall friction), Kpc 2 sqrt(3) and the passive cohesion
// `cohesion` (coefficients as given); the soil is returned.
inline SoilRecord& BermSand(Single cohesion) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CoefficientMethod = 2;
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s.TopLevel = 0;
    s.BulkDensity = s.SaturatedDensity = 20;
    s.ActivePhi = s.PassivePhi = 30;
    s.Ka = 1.0f / 3.0f;
    s.Kp = 3;
    s.Kpc = 2 * std::sqrt(3.0f);
    s.PassiveCohesion = cohesion;
    s.YoungsModulus = 20000;
    s.CiriaClass = 31;
    return s;
}

// A 12 m wall from 0.00 in dry soil of 20 kN/m3 with Ka 1/3, Kp 3 (no wall
// friction), Kpc 2 sqrt(3) and the passive cohesion `cohesion`, softened
// over `softening`; stage 1, not analysed, leaves a berm whose top is at
// -2.0, 1 m high, 0.5 m wide on top, its side at 45 degrees.
//
// By hand: the berm's area is 1 x (0.5 + 1 x 0.5 / tan 45) = 1.0 m2; the
// passive wedge rises from the toe at -12 at 45 - 30/2 = 30 degrees, 9 /
// tan 30 = 15.588 m wide at the berm's toe (-3.0), far wider than the berm
// (1.5 m at its base), so the whole berm is spread over it: P0 = -3.0 +
// 1.0 / 15.588 = -2.93585.
inline void BermedSandWall(Single cohesion, Single softening) {
    BermSand(cohesion);
    AnalysisOptions.PassiveSofteningDepth = softening;
    AnalysisOptions.StageSelection[0] = kTrue;
    DeflectionData.WallStiffnessOption = 1;
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 12;
    WallGeometry.PileToeLevel = -12;
    WallGeometry.InitialWaterLevel = -40;
    StageRecord& b = Stages[1];
    b = StageRecord{};
    b.Type = stPassiveBerm;
    b.Level = -2.0f;
    b.Height = 1;
    b.Offset = 0.5f;
    b.Angle = 45;
    b.Width = b.Length = 1;
    ProjectHeader.StageCount = 1;
}
