// One dry sand for statics worked by hand: unit weight 18 kN/m3, phi 30
// degrees, no wall friction and Rankine's coefficients, Ka = 1/3, Kp = 3.
#pragma once

#include "analysis/programstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "one_sand_wall.h"

// The sand from the top of the wall at 0 down to `length`, dry (its water
// 20 m below the toe), with the presets of `code`, every stage analysed as
// marked, no embedment factor, no passive softening and no cantilever
// correction; a modulus of 20000 kN/m2 and the envelope class 31. The
// wall's stiffness is the defaults' (E 2.1 x 10^8 kN/m2, I 5 x 10^-4 m4/m)
// entered as its own: the forces of a wall on the soil's springs turn on
// it, and read from the design's section it would be whatever section
// table another test left loaded.
inline void RankineSandWall(double length, int code) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = static_cast<Single>(code);
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;  // the stages' own marks
    AnalysisOptions.CantileverFactor = 1;
    AnalysisOptions.PassiveSofteningDepth = 0;
    ProjectHeader.CoefficientMethod = 1;  // Rankine without wall friction
    SoilRecord& s = OneSoilWall(0, static_cast<Single>(length), static_cast<Single>(-length - 20));
    s.BulkDensity = s.SaturatedDensity = 18;
    s.ActivePhi = s.PassivePhi = 30;
    s.ActiveWallFriction = s.PassiveWallFriction = 0;
    s.ActiveCohesion = s.PassiveCohesion = 0;
    s.YoungsModulus = 20000;
    s.CiriaClass = 31;
    DeflectionData.WallStiffnessOption = 1;
}

// The same wall with its own stiffness entered (E 2 x 10^8 kN/m2, I 5 x 10^-4
// m4/m, area 0.01 m2/m), so that its deflections are worked out, with the
// presets of code 2.
inline void StiffRankineSandWall(double length) {
    RankineSandWall(length, 2);
    DeflectionData.WallStiffnessOption = 1;
    DeflectionData.WallE = 2.0e8f;
    DeflectionData.WallI = 5.0e-4f;
    DeflectionData.WallArea = 0.01f;
}

// The calculation level standing exactly at `level`; 0 where none does.
inline int CalcLevelIndexAt(double level) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (CalcLevels[i].Level == static_cast<Single>(level)) return i;
    return 0;
}
