// Overall stability by slip circles through the wall toe.
//
// The search lays a grid of trial centres over the retained side, passes a
// circle through the wall toe from every centre, cuts the ground above the
// arc into vertical slices, and gives each circle its factor of safety on
// moments about the centre by the Swedish method of slices or by Bishop's
// simplified method. The circle with the lowest factor is the critical slip;
// with automatic extension the grid grows one column or row at a time towards
// it until it lies inside the grid.
//
// Coordinates: X in metres from the wall face, negative on the active
// (retained) side, positive on the passive (excavated) side; levels in metres
// on the project datum. Angles in radians run anticlockwise from +X.
//
// A factor of safety of 1000 marks a circle that cannot be used or that has
// nothing disturbing it (shown "N/A"); 0 marks a circle not yet evaluated
// (and, in the arithmetic, one that nothing resists).
//
// Who defines what:
//   slipcircle/search.cpp   the search globals, AnalyseSlipCircles, NameSlipStage,
//                           RaiseSlipGridToGround, SetSlipCentres, EvaluateSlips,
//                           ExtendSlipGrid, SlipGridCount
//   slipcircle/slices.cpp   the slice and layer globals, BuildLayerBoundaries,
//                           BuildSlipSlices, CalculateSliceWeights
//   slipcircle/safety.cpp   the moment globals, ApplySlipLoads,
//                           CalculateFelleniusFOS, CalculateBishopFOS
#pragma once

#include <string>
#include <vector>

#include "model/vbtypes.h"

// A factor of safety meaning "no valid factor" (invalid circle, nothing disturbing).
inline constexpr Single kSlipNoFactor = 1000.0f;
// Above this many circles the grid is not extended any further.
inline constexpr int kMaxExtendedSlips = 200;

// ---------------------------------------------------------------------------
// Trial circles

struct SlipRecord {
    Single CentreX = 0;          // m
    Single CentreY = 0;          // m, level of the centre
    Single Radius = 0;           // m, through the wall toe
    Single Weight = 0;           // kN/m, soil weight of the slices
    Single FOS = 0;              // 0 not evaluated; 1000 invalid or nothing disturbing
    Single ActiveEndX = 0;       // m, where the arc meets the active ground (negative)
    Single PassiveEndX = 0;      // m, where the arc meets the passive ground
    Single ActiveEndLevel = 0;   // m, ground level above the active end of the slices
    Single ActiveExtent = 0;     // m, wall to the active end of the slices (to the crack)
    Single ActiveEndAngle = 0;   // rad, active ground intersection seen from the centre
    Single PassiveEndAngle = 0;  // rad, passive end seen from the centre (3 pi / 2 below it)
};

// Entries 0..SlipCount; entry 0 stays all zero. Entry (row - 1) x columns +
// column for the centre in that row (from the bottom) and column (from the left).
extern std::vector<SlipRecord> Slips;
extern std::vector<SlipRecord> SavedSlips;  // held only while the grid grows
// The counts and indexes are 32-bit: the entry limits allow grids of up to
// 1001 x 501 centres, more than a 16-bit count holds.
extern Long SlipCount;
extern Integer SlipGridColumns;
extern Integer SlipGridRows;
extern Single SlipGridLeft, SlipGridRight;   // X of the first and last column, m
extern Single SlipGridBottom, SlipGridTop;   // level of the lowest and highest row, m
extern Long CurrentSlip;                     // the circle being evaluated
extern Long CriticalSlip;                    // 0 when no circle has a factor below 1000
extern Flag SlipGridExtended;                // -1 while another pass is needed

// ---------------------------------------------------------------------------
// Slices and soil layers of the current circle

struct LayerBoundaryRecord {
    Single Level = 0;  // m
    Integer Soil = 0;  // soil from this level down to the next entry (26 the fill soil)
};

// Entries 1..count from the highest level down: the surface first, the
// terminator (-1000000, soil 26) last. Built for a search and erased after it.
extern std::vector<LayerBoundaryRecord> ActiveBoundaries;
extern std::vector<LayerBoundaryRecord> PassiveBoundaries;
extern Integer ActiveBoundaryCount;
extern Integer PassiveBoundaryCount;
inline constexpr Single kLayerListEnd = -1000000.0f;

struct SliceRecord {
    Single X1 = 0, X2 = 0;        // m, left and right sides
    Single Y1 = 0, Y2 = 0;        // m, slip surface levels at X1 and X2
    Single Width = 0;             // m
    Single GroundLevel = 0;       // m, at mid-width
    Single BaseLevel = 0;         // m, (Y1 + Y2) / 2
    Single BaseAngle = 0;         // rad, positive where the base falls towards +X
    Single BaseLength = 0;        // m, chord of the base
    Integer Soil = 0;             // soil at the base
    Single Weight = 0;            // kN/m, soil only
    Single AppliedLoad = 0;       // kN/m, factored vertical load
    Single WaterTop = 0;          // kN/m2, free water standing on the slice
    Single WaterBase = 0;         // kN/m2, pore pressure at the base
    Single DisturbingForce = 0;   // kN/m
    Single RestoringForce = 0;    // kN/m
};

// Entries 1..SliceCount: the active slices from the active end to the wall,
// then the passive slices from the wall to the passive end; entry 0 unused.
extern std::vector<SliceRecord> Slices;
extern Integer SliceCount, ActiveSliceCount, PassiveSliceCount;
extern Flag SlipInvalid;            // -1 when the current circle cannot be used
extern Single TensionCrackMoment;   // kNm/m, water in the tension crack (disturbing)

// ---------------------------------------------------------------------------
// Moments of the current circle that do not come from slices, kNm/m about its centre

extern Single SubmergedPileMoment;  // free water above the passive ground against the wall
extern Single PropLoadMoment;       // props (when applied), horizontal loads and moments

// ---------------------------------------------------------------------------
// The search

// Names the slip stage: SlipInput.Stage when it is an analysed stage, else
// the last analysed stage (stored back); sets CurrentStage and
// CurrentStageOrdinal to it. False (and nothing changed) when no stage is analysed.
bool NameSlipStage();

// Raises the lowest row of the input grid to the higher of the slip stage's
// two surface levels, so that no centre lies below the ground, and the
// highest row to one step above the lowest when it lies below it. True when
// anything changed. Needs the slip stage named.
bool RaiseSlipGridToGround();

// Runs the whole search for the slip stage (named first) and leaves the
// results above. Says "No valid slip circle" when no circle has a factor
// below 1000; every circle of the grid is evaluated, none has a NaN factor.
void AnalyseSlipCircles();

void SetSlipCentres();
void EvaluateSlips();
void ExtendSlipGrid();

// Number of grid lines from a first to a last line `span` apart at `step`:
// the whole part of span / step plus one, allowing for the rounding of the
// repeated sums (1 when span is below one step or not a number).
int SlipGridCount(double span, double step);

// ---------------------------------------------------------------------------
// One circle: BuildSlipSlices, CalculateSliceWeights, ApplySlipLoads, then
// the method's factor of safety. BuildLayerBoundaries once per search.

void BuildLayerBoundaries();
void BuildSlipSlices();
void CalculateSliceWeights();
void ApplySlipLoads();
void CalculateFelleniusFOS();
void CalculateBishopFOS();
// Bishop's method says once per search that a circle did not converge; this
// lets the next search say it again.
void ResetSlipMessages();

// Texts of the messages of the search.
inline constexpr const char* kNoValidSlipCircle = "No valid slip circle";
