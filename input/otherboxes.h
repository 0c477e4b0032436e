// The fifteen text boxes "InputOtherBox" that two tabs share: boxes 1 to 6
// are the centre grid of the slip circle search (Slip Circles tab), boxes 7
// to 15 the cofferdam inputs (Cofferdam tab). One rule reads, limits and
// stores them all.
//
//   box  field                                decimals  limits          shown with
//   1    SlipInput.GridXMin, m                1         -50 .. 50       "####0.0"
//   2    SlipInput.GridXMax, m                1         -50 .. 50       "####0.0"
//   3    SlipInput.GridXStep, m               1         0.1 .. 10       "####0.0"
//   4    SlipInput.GridYMin, m                1         T .. T + 50     "####0.0"
//   5    SlipInput.GridYMax, m                1         T .. T + 50     "####0.0"
//   6    SlipInput.GridYStep, m               1         0.1 .. 10       "####0.0"
//   7    LoadFactor of the frame              2         0.5 .. 3        "###0.00"
//   8    MinimumLoad of the frame, kN/m       1         1 .. 10000      "####0.0"
//   9    StrutSpacing of the frame, m         2         0.5 .. 20       as a plain number
//   10   BraceOffset of the frame, m          2         0.7 .. 10       "###0.00"
//   11   DesignInput.CofferdamLength, m       3         2 .. 200        "###0.000"
//   12   DesignInput.CofferdamWidth, m        3         2 .. 200        "###0.000"
//   13   CofferdamInput.StrutAccidentalLoad   1         0 .. 500        "####0.0"
//   14   CofferdamInput.WalingAccessLoad      1         0 .. 50         "####0.0"
//   15   CofferdamInput.BracketSpacing, m     whole     0 .. 100        "####0.00"
// T is the top of the first stratum of the factored soils. The frame is
// Props(CurrentFrame).
#pragma once

#include <functional>
#include <string>

inline constexpr int kOtherBoxCount = 15;  // boxes 1..15

// Limits and decimals of box n (1..15).
double OtherBoxLower(int n);
double OtherBoxUpper(int n);
int OtherBoxDecimals(int n);

// The text box n shows for its field.
std::string OtherBoxText(int n);
// Whether box n takes input: box 10 only while the frame has braces, box 15
// only under the effective length "Distance between supports".
bool OtherBoxEnabled(int n);

// The boxes' Change event: marks a box edited unless the program is filling
// controls.
void OtherBoxChange();

// The LostFocus of box n. Does nothing unless a box was edited. Reads the
// number at the start of `text` (0 when there is none), rounds it to the
// box's decimals (halves to even), raises or lowers it to the nearer limit
// with a beep and "Data outside valid limits and has been amended", stores
// it and marks the project modified. Boxes 1 to 6: the box is shown again
// through `putBack`, the slip circle results are marked stale and
// `slipRedraw` redraws their view. Boxes 7 to 15: the cofferdam design is
// marked stale and the current tab is refreshed (which shows every box again).
void OtherBoxLostFocus(int n, const std::string& text, const std::function<void(const std::string&)>& putBack = {},
                       const std::function<void()>& slipRedraw = {});

inline constexpr const char* kAmendedMessage = "Data outside valid limits and has been amended";
