// Pi, and the values short of it that the calculations and drawings have
// always taken. Each result is tabulated to its last digit with the value its
// calculation takes, so a calculation keeps its own value; for full precision
// use kPi.
#pragma once

#include <numbers>

#include "model/vbtypes.h"

inline constexpr double kPi = std::numbers::pi;

// 3.1415925: the single-precision constant most of the calculations take
// (below the nearest single to pi, 3.14159274), as a double and as a single.
inline constexpr double kPiAsSingle = 3.1415925;
inline constexpr Single kPiAsSingleF = 3.1415925f;

// Pi cut after seven decimals, 3.1415926, as the load, pressure and level
// conversions and the diaphragm wall's bar areas take it.
inline constexpr double kPiSevenDecimals = 3.1415926;

// The end angle, in radians, of the half circles the drawings draw as arcs
// from angle 0: a little short of pi.
inline constexpr double kArcHalfTurn = 3.14152;
