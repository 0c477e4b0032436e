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
// The results are the members of SlipSearch (model/results.h), under the
// names below. Who defines what:
//   slipcircle/search.cpp   AnalyseSlipCircles, SlipStageOrdinal, NameSlipStage,
//                           RaiseSlipGridToGround, SlipInputAsSearched,
//                           SetSlipCentres, EvaluateSlips,
//                           ExtendSlipGrid, SlipGridCount
//   slipcircle/slices.cpp   BuildLayerBoundaries,
//                           BuildSlipSlices, CalculateSliceWeights
//   slipcircle/safety.cpp   ApplySlipLoads,
//                           CalculateFelleniusFOS, CalculateBishopFOS
#pragma once

#include <string>
#include <vector>

#include "model/results.h"
#include "model/vbtypes.h"

// A factor of safety meaning "no valid factor" (invalid circle, nothing disturbing).
inline constexpr Single kSlipNoFactor = 1000.0f;
// Above this many circles the grid is not extended any further.
inline constexpr int kMaxExtendedSlips = 200;

// ---------------------------------------------------------------------------
// Trial circles


// Entries 0..SlipCount; entry 0 stays all zero. Entry (row - 1) x columns +
// column for the centre in that row (from the bottom) and column (from the left).
inline std::vector<SlipRecord>& Slips = SlipSearch.Slips;
inline std::vector<SlipRecord>& SavedSlips = SlipSearch.SavedSlips;  // held only while the grid grows
// The counts and indexes are 32-bit: the entry limits allow grids of up to
// 1001 x 501 centres, more than a 16-bit count holds.
inline Long& SlipCount = SlipSearch.SlipCount;
inline Integer& SlipGridColumns = SlipSearch.SlipGridColumns;
inline Integer& SlipGridRows = SlipSearch.SlipGridRows;
// X of the first and last column, m
inline Single& SlipGridLeft = SlipSearch.SlipGridLeft;
inline Single& SlipGridRight = SlipSearch.SlipGridRight;
// level of the lowest and highest row, m
inline Single& SlipGridBottom = SlipSearch.SlipGridBottom;
inline Single& SlipGridTop = SlipSearch.SlipGridTop;
inline Long& CurrentSlip = SlipSearch.CurrentSlip;              // the circle being evaluated
inline Long& CriticalSlip = SlipSearch.CriticalSlip;            // 0 when no circle has a factor below 1000
inline Flag& SlipGridExtended = SlipSearch.SlipGridExtended;    // -1 while another pass is needed

// ---------------------------------------------------------------------------
// Slices and soil layers of the current circle


// Entries 1..count from the highest level down: the surface first, the
// terminator (-1000000, soil 26) last. Built for a search and erased after it.
// Where the passive ground rises away from the wall, the passive list starts
// higher: soil 1 from kLayerListTop, then the soil tops above the surface at
// the wall, so that the raised ground is weighed as the soils at its levels.
inline std::vector<LayerBoundaryRecord>& ActiveBoundaries = SlipSearch.ActiveBoundaries;
inline std::vector<LayerBoundaryRecord>& PassiveBoundaries = SlipSearch.PassiveBoundaries;
inline Integer& ActiveBoundaryCount = SlipSearch.ActiveBoundaryCount;
inline Integer& PassiveBoundaryCount = SlipSearch.PassiveBoundaryCount;
inline constexpr Single kLayerListEnd = -1000000.0f;
inline constexpr Single kLayerListTop = 1000000.0f;


// Entries 1..SliceCount: the active slices from the active end to the wall,
// then the passive slices from the wall to the passive end; entry 0 unused.
inline std::vector<SliceRecord>& Slices = SlipSearch.Slices;
inline Integer& SliceCount = SlipSearch.SliceCount;
inline Integer& ActiveSliceCount = SlipSearch.ActiveSliceCount;
inline Integer& PassiveSliceCount = SlipSearch.PassiveSliceCount;
inline Flag& SlipInvalid = SlipSearch.SlipInvalid;                  // -1 when the current circle cannot be used
inline Single& TensionCrackMoment = SlipSearch.TensionCrackMoment;  // kNm/m, water in the tension crack (disturbing)

// ---------------------------------------------------------------------------
// Moments of the current circle that do not come from slices, kNm/m about its centre

// Free water standing on the passive ground where the arc meets it pushes
// the water the passive slices carry back towards the wall (resisting).
inline Single& SubmergedPileMoment = SlipSearch.SubmergedPileMoment;
// Free water standing on the retained ground pushes on the slipping body
// where the arc meets that ground (disturbing): its thrust closes the water
// the slices carry, as the submerged pile closes the passive water.
inline Single& RetainedWaterMoment = SlipSearch.RetainedWaterMoment;
inline Single& PropLoadMoment = SlipSearch.PropLoadMoment;  // props (when applied), horizontal loads and moments

// ---------------------------------------------------------------------------
// The search

// The ordinal among the analysed stages of the slip stage: that of
// SlipInput.Stage when it names an analysed stage with results of its own,
// else the last analysed stage's; 0 when no stage is analysed. The input is
// not changed: a stage the user left to the program (0) stays so.
int SlipStageOrdinal();
// Names the slip stage (SlipStageOrdinal): sets CurrentStage and
// CurrentStageOrdinal to it. False (and nothing changed) when no stage is analysed.
bool NameSlipStage();

// Raises the lowest row of the grid `in` to the higher of the two surface
// levels of stage `s`, so that no centre lies below the ground, and the
// highest row to one step above the lowest when it lies below it. True when
// anything changed.
bool RaiseSlipGridToGround(SlipInputRecord& in, const StageRecord& s);
// The slip inputs as a search takes them: the slip stage named
// (SlipStageOrdinal), steps below 0.1 m raised to it and the grid raised to
// the slip stage's ground. SlipInput itself keeps what the user entered.
// Without an analysed stage, SlipInput as it is.
SlipInputRecord SlipInputAsSearched();

// True when the slip stage's passive water stands above its passive ground,
// which the Swedish method cannot take. Needs the slip stage named.
bool SlipStageSubmerged();
// A submerged slip stage is analysed by Bishop's method: Method becomes 1,
// and the search says so (its message and a warning of its pages). True
// when it changed the method. The search applies it before it evaluates
// any circle, so every caller (tab, report, drivers) gets the same method.
bool UseBishopUnderWater();

// Runs the whole search for the slip stage (named first) and leaves the
// results above. Says "No valid slip circle" when no circle has a factor
// below 1000; every circle of the grid is evaluated, none has a NaN factor.
// Searches nothing, and says nothing (its reason tells why), after a wall
// analysis that failed or analysed no stage.
// Returns SlipSearch: `searched` when a grid was searched, `ok` when a
// critical circle was found; otherwise `reason` says why not. What the
// search has to tell the user (SlipSearch.diagnostics) goes to the window
// (Ui().ShowDiagnostics) as it ends; the search opens no box itself.
const SlipResult& AnalyseSlipCircles();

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
// `withCrack` false traces the circle as if the tension crack were not
// applied.

void BuildLayerBoundaries();
void BuildSlipSlices(bool withCrack = true);

// ---------------------------------------------------------------------------
// The ground the circles are traced over

// A finite slope behind the wall or a berm in front of it: the ground runs
// level from the wall out to `offset`, then rises (behind) or falls (in
// front) by `height` over `run`, at `tanAngle`, and runs level beyond. It
// stands only with a height and a side steeper than level: a side at 0
// degrees never leaves the level at the wall, as the earth pressures and
// the stage diagram take it.
struct SlipGroundStep {
    bool stands = false;
    Single offset = 0;
    Single height = 0;
    Single tanAngle = 0;
    Single run = 0;
};
SlipGroundStep SlipFiniteSlope(const StageRecord& s);
SlipGroundStep SlipBerm(const StageRecord& s);
// The ground level of stage `s` at X behind the wall (x <= 0) and in front
// of it (x >= 0): the plane through the surface at the wall with that
// side's surface slope, or the finite slope or berm where one stands.
Single SlipActiveGround(const StageRecord& s, Single x);
Single SlipPassiveGround(const StageRecord& s, Single x);
void CalculateSliceWeights();
void ApplySlipLoads();
void CalculateFelleniusFOS();
void CalculateBishopFOS();
// Bishop's method says once per search that a circle did not converge; this
// lets the next search say it again.
void ResetSlipMessages();

// Texts of the messages of the search.
inline constexpr const char* kNoValidSlipCircle = "No valid slip circle";
inline constexpr const char* kSubmergedSwedish =
    "Submerged passive ground cannot be analysed with the Swedish method of slices\r"
    "The software will automatically adjust the analysis method";
inline constexpr const char* kSlipLimitNotLocated =
    "The minimum factor of safety was not located within the limit of 200 slip circles: "
    "the factor of safety shown is an upper bound";
// The slices page's note on passive ground rising above its level at the wall.
inline constexpr const char* kRaisedPassiveSoil =
    "Passive ground above its level at the wall is weighed as the soil at each level";
inline constexpr const char* kRaisedPassiveFill =
    "Passive ground above its level at the wall is weighed as the fill";
// The line of a slip stage whose water is given by a pressure profile.
std::string SlipWaterProfileWarning(int stage, int profile);
// For each slope face of stage `s` (the active ground slope or finite
// slope, the passive ground slope or berm side) steeper than the friction
// angle of the weakest soil with friction it runs through, a line that says
// so and gives the face's factor of safety on friction alone, tan phi /
// (tanPhiFactor x tan slope): a face the circles through the wall toe never
// test. Soils without friction (undrained) stand by their cohesion and are
// not named.
std::vector<std::string> SlipSlopeWarnings(const StageRecord& s, Single tanPhiFactor);
