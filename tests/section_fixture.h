// A small multi-stage project for the cross-section tests: a wall from +2 to
// -14 in three strata, a surcharge, two props, three excavations, a passive
// water level and a line load. On a picture 12000 x 8900 twips the frame is
// 400..11800 by 500..8500, the wall line at x = 6100 and the scale 500 twips
// per metre, so that level z lies at y = 500 + (2 - z) * 500.
#pragma once

#include <string>

#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "model/viewstate.h"

namespace section_fixture {

inline constexpr double kWidth = 12000, kHeight = 8900;
inline constexpr double kLeft = 400, kRight = 11800, kCentre = 6100, kTop = 500, kBottom = 8500;
inline constexpr double kScale = 500;
inline double Y(double level) { return kTop + (2.0 - level) * kScale; }

inline void PutSoil(int i, Single top, const char* name, Single phi, Single c, Single ka, Single kac, Single kp,
                    Single kpc) {
    SoilRecord& s = Soils[i];
    s.TopLevel = top;
    s.Description = name;
    s.BulkDensity = 18;
    s.SaturatedDensity = 20;
    s.ActiveDrained = s.PassiveDrained = kTrue;
    s.ActivePhi = s.PassivePhi = phi;
    s.ActiveCohesion = s.PassiveCohesion = c;
    s.Ka = ka;
    s.Kac = kac;
    s.Kp = kp;
    s.Kpc = kpc;
    s.YoungsModulus = 20000;
}

inline void PutStage(int i, Integer type, Single level, Single load = 0, Single offset = 0) {
    StageRecord& s = Stages[i];
    s = StageRecord{};
    s.Type = type;
    s.Level = level;
    s.Load = load;
    s.Offset = offset;
}

// The project, with its stages prepared.
inline void Build() {
    ResetProgramState(ResetKind::ProgramStart);
    WallGeometry.PileTopLevel = 2;
    WallGeometry.PileLength = 16;
    WallGeometry.PileToeLevel = -14;
    WallGeometry.InitialWaterLevel = 0;
    ProjectHeader.CoefficientMethod = 2;  // coefficients as typed
    ProjectHeader.SoilCount = 3;
    DeflectionData.WallStiffnessOption = 1;  // the wall's stiffness as entered
    DeflectionData.WallI = 0.0005f;
    DeflectionData.WallE = 2.1e8f;
    PutSoil(1, 2, "Made Ground", 28, 0, 0.36f, 1.2f, 2.77f, 3.33f);
    PutSoil(2, -1, "Sand", 35, 0, 0.25f, 1.0f, 5.5f, 4.7f);
    PutSoil(3, -6, "Stiff Clay", 30, 10, 0.3f, 1.1f, 4.5f, 4.2f);
    PutStage(1, 1, 2, 10, 0);    // active surcharge 10 kN/m2 at the wall
    PutStage(2, 3, 0.5f);        // excavate to +0.5
    PutStage(3, 4, 1);           // prop at +1
    PutStage(4, 3, -3.5f);       // excavate to -3.5
    PutStage(5, 4, -3);          // prop at -3
    PutStage(6, 7, -7);          // passive water to -7
    PutStage(7, 3, -7);          // excavate to -7
    PutStage(8, 16, 2, 20, 3);   // line load 20 kN/m, 3 m behind the wall
    ProjectHeader.StageCount = 8;
    PrepareStages();
    StageGridRow = 1;
    DrawListIndex = 0;
}

}  // namespace section_fixture
