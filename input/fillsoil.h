// The fill soil dialog "Fill soil properties": entry 26 of the soils, the
// soil every fill stage places, edited in place with its earth pressure
// coefficients shown as the strength values are typed.
#pragma once

#include <array>
#include <string>

enum FillBox {
    fbDescription, fbBulkDensity, fbSaturatedDensity, fbYoungs, fbYoungsIncrease,
    fbActivePhi, fbActiveCohesion, fbActiveRatio, fbPassivePhi, fbPassiveCohesion, fbPassiveRatio,
    kFillBoxCount
};
using FillTexts = std::array<std::string, kFillBoxCount>;

// The texts of the boxes when the dialog opens.
FillTexts FillBoxTexts();

// Opening: the strength boxes' texts are stored back as shown (the wall
// friction ratios rounded to two decimals), then the coefficients computed.
// Marks nothing.
void OpenFillSoil();

// The change of a box's text, typed by the user: a strength value (kept
// within the soils grid's limits: phi 0 to 50 degrees, wall friction ratio 0
// to 1, cohesion 0 to 10000) or a density is stored at once, the project
// marked modified and the results stale and the analysis re-run. The
// description and the Young's modulus boxes act only on Close.
void FillBoxChanged(int box, const std::string& text);

// Ka, Kac, Kp and Kpc of the fill soil in "##0.00".
std::array<std::string, 4> FillCoefficientTexts();

// Close: stores every box, sets the cohesion increases to 0 and computes the
// coefficients. A value outside its limits is stored as the limit, with a
// beep and "Data outside valid limits and has been amended"; the box is then
// to show `texts` as returned. When anything differs from what opening and
// closing without typing would leave, the project is marked modified and the
// results stale and the tab refreshed (which re-runs the analysis).
void CloseFillSoil(FillTexts& texts);
