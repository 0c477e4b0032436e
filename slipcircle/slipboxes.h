// The six text boxes "InputOtherBox" 1 to 6 of the Slip Circles tab: the
// centre grid of the slip circle search.
//
//   box  field                  decimals  limits        shown with
//   1    SlipInput.GridXMin, m  1         -50 .. 50     "####0.0"
//   2    SlipInput.GridXMax, m  1         -50 .. 50     "####0.0"
//   3    SlipInput.GridXStep, m 1         0.1 .. 10     "####0.0"
//   4    SlipInput.GridYMin, m  1         T .. T + 50   "####0.0"
//   5    SlipInput.GridYMax, m  1         T .. T + 50   "####0.0"
//   6    SlipInput.GridYStep, m 1         0.1 .. 10     "####0.0"
// T is the top of the first stratum of the factored soils.
#pragma once

#include <functional>
#include <string>

inline constexpr int kSlipBoxCount = 6;  // boxes 1..6

// Limits and decimals of box n (1..6).
double SlipBoxLower(int n);
double SlipBoxUpper(int n);
int SlipBoxDecimals(int n);

// The LostFocus of box n. Does nothing unless a box was edited. Stores the
// typed value as AmendedBoxValue (model/boxentry.h) gives it for the box's
// decimals and limits, shows it again through `putBack`, marks the project
// modified and the slip circle results stale, and `redraw` redraws their
// view.
void SlipBoxLostFocus(int n, const std::string& text, const std::function<void(const std::string&)>& putBack = {},
                      const std::function<void()>& redraw = {});
