// A 12 m wall in undrained clay whose passive cohesion is softened below
// the dredge, as the tests of the softening ramp work it by hand.
#pragma once

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "level_at.h"
#include "model/defaults.h"
#include "model/records.h"
#include "one_sand_wall.h"

// A 12 m wall from level 0 in undrained clay (phi 0, no adhesion: Kp = 1,
// Kpc = 2 sqrt(1 x (1 + 0)) = 2), 20 kN/m3, dry (the water at -30), no
// partial factors, no tension crack, the minimum fluid density 5 kN/m3; the
// cohesion `cohesion` at the top growing by `growth` a metre, its passive
// part softened over `softening`. The test puts in the stages.
inline SoilRecord& SoftenedClayWall(Single cohesion, Single growth, Single softening) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 0;
    ApplyCodePresets();
    AnalysisOptionsRecord& o = AnalysisOptions;
    o.StageSelection[0] = kTrue;
    o.StabilityMethod = 1;
    o.AutoTensionCrack = kFalse;
    o.TensionCrackDepth = 0;
    o.PassiveSofteningDepth = softening;
    o.FactorActiveSoil = o.FactorPassiveSoil = o.FactorActiveWater = o.FactorPassiveWater = 1;
    o.FactorSoilLoads = o.FactorWallLoads = 1;
    o.FactorTanPhi = o.FactorDrainedCohesion = o.FactorUndrainedCohesion = 1;
    o.MinFluidDensity = 5;
    SoilRecord& s = OneSoilWall(0, 12, -30);
    s.Description = "Clay";
    s.BulkDensity = s.SaturatedDensity = 20;
    s.ActivePhi = s.PassivePhi = 0;
    s.ActiveCohesion = s.PassiveCohesion = cohesion;
    s.ActiveCohesionIncrease = s.PassiveCohesionIncrease = growth;
    s.ActiveWallFriction = s.PassiveWallFriction = 0;
    s.YoungsModulus = 20000;
    s.CiriaClass = 31;
    return s;
}

// The restoring force of stage 1's slices from level `from` down to level
// `to`.
inline double RestoringForce(Single from, Single to) {
    double f = 0;
    for (int i = LevelAt(from); i >= 1 && i < LevelAt(to); ++i)
        f += LevelResults(i, 1).RestoringForceRect + LevelResults(i, 1).RestoringForceTri;
    return f;
}
