// What the soil below the dredge can hold of the loads resting on it.
//
// The wall model's second beam stands on elastic supports of the soil in
// front from the dredge to the toe (analysis/forces.cpp). No soil pushes
// harder than its passive resistance: each support holds no more than what
// is left of the passive resistance on its side once the pressures the
// stage's model already puts on the wall there are counted. A support past
// that limit holds its limit and no more (elastic–plastic), so the wall's
// forces grow faster than the loads as the soil yields, and continuously.
// Where no set of pushes within those limits holds the loads (the wall
// slides or turns on the soil: horizontal balance and moment), no
// equilibrium exists and the stage is refused with its reason.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis.h"

// The most one cell of soil below the dredge can add to the push on the wall
// beyond what the stage's model already puts there, kN/m per m run.
struct SoilCellLimit {
    double top = 0, bottom = 0, y = 0;  // m; y its middle, where its support stands
    double holdsBack = 0;  // the soil in front, pushing the wall back towards the retained soil
    double holdsOut = 0;   // the retained soil, pushing the wall out towards the excavation
};

// The limits of the cell from `top` down to `bottom` in the stage being
// analysed: the passive resistance of the soil on each side less the
// stage's own pressures pushing against it there (the retained soil's
// active pressure against the soil in front, the front soil's active
// pressure against the retained soil, the water on both sides as the stage
// has it), never below nil. The levels are searched down from `level`
// (1 at the wall's top), which is left on the one found: cells read in turn
// down the wall walk the levels once.
SoilCellLimit SoilCellLimitOf(double top, double bottom, int& level);

// The reserves of the stage's column as it stands, level by level from the
// top (what SoilCellLimitOf reads), to be read again once the column holds
// other pressures.
std::vector<SoilReserveAt> ColumnReserves();
// What the soil in front can still push back with at a level of a stage's
// column, kN/m2 (its passive resistance and water less the retained side's
// earth and water pressures).
double FrontReserveOf(const LevelResultRecord& r);

// Such reserves at level z, straight between their levels. `q` is the entry
// to search down from, left on the one found: points read in turn down the
// wall walk the entries once.
SoilReserveAt ReserveAtLevel(const std::vector<SoilReserveAt>& reserves, double z, std::size_t& q);

// The limits of the cell from `top` down to `bottom` read from such
// reserves, straight between their levels.
SoilCellLimit SoilCellLimitIn(const std::vector<SoilReserveAt>& reserves, double top, double bottom);

// What the soil in front of the cell from `top` down to `bottom` keeps in
// hand beyond the stage's column, kN/m per m run: the reserves recorded
// before its passive pressures were mobilised less those of the column as it
// stands, where above nil. `level` as for SoilCellLimitOf.
double KeptInHand(const std::vector<SoilReserveAt>& before, double top, double bottom, int& level);

// How the wall can move on the soil below the dredge as a rigid body: not
// at all (held by two frames or more, continuous over them), turning about a
// prop (the whole wall, or only below the prop where a frame's hinge lets
// the part below turn on its own), or freely (a cantilever: sliding and
// turning).
struct WallFreedom {
    enum Kind { kHeld, kAboutProp, kFree } kind = kHeld;
    double pivot = 0;        // the prop's level
    bool belowOnly = false;  // only the wall below the pivot turns
};

// A force (towards the excavation positive) and a couple (adding its value to
// the moment below it) acting on the wall at level y. `load` marks the
// stage's loads and moments, which the capacity is told of; the others (what
// the limit-equilibrium beam's end hands on) stay as they are.
struct WallAction {
    double y = 0, fx = 0, couple = 0;
    bool load = true;
    double level = 0;  // the level the load was given at, for the reason
    // Whether the reason names it: not a force the model hands on with the
    // loads because it balances them.
    bool named = true;
    // The part of the load or couple as given that acts here (a load less
    // than half a metre above the dredge rests on the soil below it by a
    // part): the reason names it as given.
    double part = 1;
};

// The factor on the loads at which the soil below the dredge gives out:
// the least, over every way the wall can move on the soil as a rigid body,
// of what the soil can resist less the work of the other actions, over the
// work of the loads (infinite where no movement is resisted by the loads'
// soil alone). `ownFails` is set where the soil cannot hold even the other
// actions. Below 1: no equilibrium exists.
double SoilCapacityFactor(const WallFreedom& freedom, const std::vector<SoilCellLimit>& cells,
                          const std::vector<WallAction>& actions, bool& ownFails);

// Solves the wall on its elastic–plastic supports. `solve` solves the wall
// with the supports marked `yielded` (not 0) replaced by the constant forces `held`
// (towards the excavation positive) and returns each support's displacement
// (m, towards the excavation), or false where it cannot. Every support
// pushing past its limit is held at its limit, and one held whose wall has
// come back within its elastic range is let go, until the set settles.
// `size` is the magnitude of what acts on the wall (kN/m), against which a
// push is told from the solution's rounding. Returns false where the wall
// cannot be solved or no settled set is found.
using SpringSolve = std::function<bool(const std::vector<char>& yielded, const std::vector<double>& held,
                                       std::vector<double>& displacement)>;
bool SettleOnSoil(const WallFreedom& freedom, const std::vector<SoilCellLimit>& cells,
                  const std::vector<double>& stiffness, const SpringSolve& solve, std::vector<char>& yielded,
                  std::vector<double>& held, double size);

// The one wording of a stage refused because the soil below the dredge
// cannot hold its loads: for a single load or moment, what it is and what
// the soil holds ("the load of 2000 kN/m at -9.50 is more than the soil below
// the dredge can hold, about 778 kN/m"); for several, the share of them it
// holds; for what the wall hands on alone, that.
std::string SoilGivesOutReason(const std::vector<WallAction>& actions, double factor, bool ownFails);

