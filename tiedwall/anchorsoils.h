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
#include "model/results.h"

// AnchorSoils, the soils as the anchor uses them, is in model/records.h
// (the coefficient code fills it too): entries 1..SoilCount the project
// strata, 26 the fill soil; entry 0 not used.

// AnchorPressureRecord is in model/results.h.

// Entries 0..PressurePointCount; entry 0 stays zero (the entry above the first level).
inline std::vector<AnchorPressureRecord>& AnchorPressures = TiedWallDesign.AnchorPressures;
inline Integer& PressurePointCount = TiedWallDesign.PressurePointCount;

inline Single& AnchorActiveForcePerMetre = TiedWallDesign.AnchorActiveForcePerMetre;    // kN/m
inline Single& AnchorPassiveForcePerMetre = TiedWallDesign.AnchorPassiveForcePerMetre;  // kN/m
inline Single& AnchorActiveForce = TiedWallDesign.AnchorActiveForce;  // kN per anchor (per metre x AnchorPlanLength)
inline Single& AnchorPassiveForce = TiedWallDesign.AnchorPassiveForce;  // kN per anchor
inline Single& WedgeSideFriction = TiedWallDesign.WedgeSideFriction;  // kN, both side faces of one anchor's wedge

// The levels from AnchorTopLevel down to AnchorBottomLevel: the water
// level, the soil boundaries (each standing twice), 1 mm above the ground
// under fill, and every 0.25 m; each with its soil.
void BuildAnchorPressurePoints();
// Copies the project soils into AnchorSoils, factors them in mode 0 and
// works out their earth pressure coefficients for level ground.
void SetAnchorSoils();
// The factor on the surcharge behind the anchor: the wall analysis's factor
// on soil loads when its partial factors apply to the anchor, else 1.
Single AnchorSurchargeFactor();
// Water pressure, vertical and effective stresses and earth pressures at every level.
void CalculateAnchorPressures();
// Layer forces, their sums per metre and per anchor, and the wedge side friction.
// The forces act on the anchor's face only (from AnchorFaceTopLevel down);
// the side friction on the whole wedge, from the ground down.
void CalculateAnchorForces();

// The top of the anchor's face, m: anchor sheet piles are as long as the tie
// lies below the ground, the tie at their mid-length, so they start half-way
// between the tie and the ground; the soil above them loads the soil they
// bear on but presses on no pile. A block takes the soil from the ground
// (AnchorTopLevel).
Single AnchorFaceTopLevel();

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
