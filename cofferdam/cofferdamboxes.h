// The text boxes "InputOtherBox" 7 to 15 of the Cofferdam tab.
//
//   box  field                                decimals  limits          shown with
//   7    LoadFactor of the frame              2         0.5 .. 3        "###0.00"
//   8    MinimumLoad of the frame, kN/m       1         1 .. 10000      "####0.0"
//   9    StrutSpacing of the frame, m         2         0.5 .. 20       as a plain number
//   10   BraceOffset of the frame, m          2         0.7 .. 10       "###0.00"
//   11   DesignInput.CofferdamLength, m       3         2 .. 200        "###0.000"
//   12   DesignInput.CofferdamWidth, m        3         2 .. 200        "###0.000"
//   13   CofferdamInput.StrutAccidentalLoad   1         0 .. 500        "####0.0"
//   14   CofferdamInput.WalingAccessLoad      1         0 .. 50         "####0.0"
//   15   CofferdamInput.BracketSpacing, m     whole     0 .. 100        "####0.00"
// The frame is Props(CurrentFrame).
#pragma once

#include <string>

inline constexpr int kFirstCofferdamBox = 7;
inline constexpr int kLastCofferdamBox = 15;

// Limits and decimals of box n (7..15).
double CofferdamBoxLower(int n);
double CofferdamBoxUpper(int n);
int CofferdamBoxDecimals(int n);

// The text box n shows for its field.
std::string CofferdamBoxText(int n);
// Whether box n takes input: box 10 only while the frame has braces, box 15
// only under the effective length "Distance between supports".
bool CofferdamBoxEnabled(int n);

// The LostFocus of box n. Does nothing unless a box was edited. Stores the
// typed value as AmendedBoxValue (model/boxentry.h) gives it for the box's
// decimals and limits, marks the project modified and the cofferdam design
// stale, and refreshes the current tab (which shows every box again). Text
// that is not a number is refused and changes nothing: the refresh shows the
// box's own value again.
void CofferdamBoxLostFocus(int n, const std::string& text);
