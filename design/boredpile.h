// Bored pile wall: the plane-strain analysis of one circular pile with one
// ring of equal main bars, and its BS 8110 or EC2 checks.
#pragma once

#include <array>
#include <vector>

#include "model/results.h"
#include "model/vbtypes.h"

// BarRecord and kMaxPileBars are in model/results.h. After a design this
// holds the bars at the neutral axis depth found.
inline std::array<BarRecord, kMaxPileBars>& BarPositions = WallDesign.BarPositions;

// The section at equilibrium, from the plane-strain search.
struct PileSectionResult {
    bool Solved = false;
    int Bars = 0;                 // entries of BarPositions in use
    double NeutralAxis = 0;       // x, mm below the compression face
    double BlockDepth = 0;        // a = k x, mm
    double BlockArea = 0;         // mm2, the circular segment in compression
    double BlockCentroid = 0;     // g, mm below the compression face
    double ChordWidth = 0;        // bc, width of the section at the foot of the block, mm
    double ConcreteForce = 0;     // N
    double BarForce = 0;          // sum of the bar forces, N
    double Moment = 0;            // resistance, kNm
    double TensionSteel = 0;      // area of the bars in tension, mm2
    double EffectiveDepth = 0;    // depth of their centroid, mm (0 when none)
    double MaxBarDepth = 0;       // mm
};

// The diameter the EC2 checks work the concrete on, for a pile of nominal
// diameter D (mm) cast in place without a permanent casing: the bored shaft
// is not a true circle of D, so D - 20 below 400 mm, 0.95 D from 400 to
// 1000 mm and D - 50 above (EN 1992-1-1 2.3.4.2(2), the companion of the
// kf = 1.1 on the concrete's partial factor). The cage keeps the place its
// cover gives it in the nominal pile.
double Ec2DesignDiameter(double D);

// Solves the pile of DesignInput for the BS 8110 (eurocode false: stress
// block 0.9 x, fcd = 0.67 fcu / 1.5, bars in rows) or the EC2 layout (0.8 x,
// fcd = 0.9 x 0.67 fcu / 1.65, bars one by one, the concrete a circle of the
// design diameter round the unchanged cage): the neutral axis depth at
// which the concrete block (the exact circular segment) balances the
// elastic-plastic bars, found by bisection. Not solved when the pile has no
// room for its bars or too few or too many of them.
// `turn` turns the ring of bars from its nominal place (EC2: the first bar
// at 45 degrees plus one bar spacing; BS 8110: a bar at the tension extreme)
// by that many radians; a turned BS 8110 ring is laid out bar by bar.
PileSectionResult SolvePileSection(bool eurocode, double turn = 0);

// The ring of bars at every orientation the checks look at within one bar
// spacing (turning it by a spacing brings each bar onto its neighbour's
// place, so one spacing holds every orientation): an even scan that takes in
// the nominal place and half a spacing from it, the points a search closes
// in on the lowest bending resistance with and, for BS 8110, the places
// either side of each turn at which a bar crosses the neutral axis (where
// the effective depth jumps). Not solved when the section cannot be solved
// at some orientation.
struct PileTurns {
    bool Solved = false;
    std::vector<double> Turns;                // radians from the nominal place
    std::vector<PileSectionResult> Sections;  // the section at each turn
    std::size_t LeastMoment = 0;              // the entry with the lowest bending resistance
};
PileTurns SolvePileTurns(bool eurocode);

// The section with the ring of bars turned to its least favourable
// orientation, the one with the lowest bending resistance; the turn from the
// nominal place in *worstTurn (radians, within one bar spacing). Not solved
// when the section cannot be solved at some orientation.
PileSectionResult SolvePileSectionLeastFavourable(bool eurocode, double* worstTurn);
