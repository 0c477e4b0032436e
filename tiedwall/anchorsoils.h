// The soil against the anchor of a tied wall (a concrete block or an anchor
// sheet pile wall): the soils as the anchor uses them, a list of levels down
// the anchor, water, stresses, active and passive pressures, the forces per
// metre and per anchor, and the friction on the sides of the passive wedge
// in front of a discrete anchor. Worked for the design stage TieStage.
//
// Two modes (TiedWallInput.SoilFactorsOnly): 1 unfactored soils and
// pressures, the safety lying in the required factor on the soil
// resistance; 0 the partial factors of the wall analysis on the strengths,
// the surcharge and the pressures.
#pragma once

#include <array>
#include <vector>

#include "model/records.h"

// AnchorSoils, the soils as the anchor uses them, is in model/records.h
// (the coefficient code fills it too): entries 1..SoilCount the project
// strata, 26 the fill soil; entry 0 not used.

// One level down the anchor. Pressures kN/m2, forces kN/m of anchor
// (SideFriction kN), levels and widths m.
struct AnchorPressureRecord {
    Single Level = 0;
    Single Thickness = 0;               // to the next level; 0 at the last
    Integer Soil = 0;                   // AnchorSoils index; 26 the fill
    Single WaterPressure = 0;
    Single ActiveVerticalStress = 0;    // behind the anchor, surcharge included
    Single ActiveEffectiveStress = 0;
    Single ActivePressure = 0;
    Single ActiveWater = 0;             // factored water (mode 0 only)
    Single ActiveForce = 0;             // net, of the layer down to the next level
    Single PassiveVerticalStress = 0;   // in front of the anchor, no surcharge
    Single PassiveEffectiveStress = 0;
    Single PassivePressure = 0;
    Single PassiveWater = 0;            // factored water (mode 0 only)
    Single PassiveForce = 0;
    Single SideShearStress = 0;         // on a vertical side face of the passive wedge
    Single WedgeWidth = 0;              // width of the passive wedge at the level
    Single SideFriction = 0;            // on one side face, down to the next level
};

// Entries 0..PressurePointCount; entry 0 stays zero (the entry above the first level).
extern std::vector<AnchorPressureRecord> AnchorPressures;
extern Integer PressurePointCount;

extern Single AnchorActiveForcePerMetre;   // kN/m
extern Single AnchorPassiveForcePerMetre;  // kN/m
extern Single AnchorActiveForce;           // kN per anchor (per metre x AnchorPlanLength)
extern Single AnchorPassiveForce;          // kN per anchor
extern Single WedgeSideFriction;           // kN, both side faces of one anchor's wedge

// The levels from AnchorTopLevel down to AnchorBottomLevel: the water
// level, the soil boundaries (each standing twice), 1 mm above the ground
// under fill, and every 0.25 m; each with its soil.
void BuildAnchorPressurePoints();
// Copies the project soils into AnchorSoils, factors them in mode 0 and
// works out their earth pressure coefficients for level ground.
void SetAnchorSoils();
// Water pressure, vertical and effective stresses and earth pressures at every level.
void CalculateAnchorPressures();
// Layer forces, their sums per metre and per anchor, and the wedge side friction.
void CalculateAnchorForces();

// The soil of a level down the anchor: the fill (26) above the top of soil
// 1, else the soil whose top is the lowest at or above the level. A level
// that closes a layer from above (`closesLayer`: the upper of a doubled
// boundary, or the last level) and lies on a soil's top belongs to the soil
// above it (the fill above soil 1).
Integer AnchorLevelSoil(Single level, bool closesLayer);

// Water head (m) at a level on the active side of a water pressure profile
// (1..6): 0 above its first point, interpolated between points, and below
// its last point the last point's water level.
Single ProfileWaterHead(int profile, Single level);
