// The fill soil dialog "Fill soil properties": entry 26 of the soils, the
// soil every fill stage places, edited in place with its earth pressure
// coefficients shown as the strength values are typed.
#pragma once

#include <array>
#include <string>

#include "model/vbtypes.h"

enum FillBox {
    fbDescription, fbBulkDensity, fbSaturatedDensity, fbYoungs, fbYoungsIncrease,
    fbActivePhi, fbActiveCohesion, fbActiveRatio, fbPassivePhi, fbPassiveCohesion, fbPassiveRatio,
    kFillBoxCount
};
using FillTexts = std::array<std::string, kFillBoxCount>;

// The texts of the boxes when the dialog opens.
FillTexts FillBoxTexts();

// What a refused entry calls a box: its caption, with the side for the
// strength boxes ("Active side: Phi (degrees)").
std::string FillBoxName(int box);

// The limits of a number box, those the soils grid gives the same values:
// unit weights 5 to 28 (bulk) and 11 to 28 (saturated) kN/m3, Young's
// modulus 0 to 1000000 kN/m2 and its increase 0 to 100000 kN/m2/m, phi 0 to
// 50 degrees, cohesion 0 to 10000 kN/m2, the wall friction ratio 0 to 1.
// False for the description.
bool FillBoxLimits(int box, Single& lower, Single& upper);

// Opening: the strength boxes' texts are stored back as shown (the wall
// friction ratios rounded to two decimals), then the coefficients computed.
// Every box's shown text and value are what a refused entry goes back to.
// Marks nothing.
void OpenFillSoil();

// The change of a box's text, typed by the user; it marks the box typed in.
// A strength value or a unit weight that is a number within the box's
// limits (rounded to the decimals the box shows) is stored at once, the
// coefficients computed, the project marked modified and the results stale
// and the analysis re-run. Anything else (letters, nothing, a sign alone, a
// number outside the limits) stores nothing yet: the value before stays
// until the box is left. The description and the Young's modulus boxes act
// only when left and on Close.
void FillBoxChanged(int box, const std::string& text);

// Leaving a box typed in (the focus gone, or Return): the text the box is to
// show. A number within the box's limits is taken (a strength value or a
// unit weight stored as while typing; a Young's modulus waits for Close) and
// shown in the box's form. Text that is not a number, or a number outside
// the limits, is refused with a beep and a message that names the box (and
// its limits) (BoxValueWithinLimits, model/boxentry.h): the box goes back to
// the last value taken, and so does the soil, re-analysed if what was typed
// had changed it. The text comes back as it is for a box not typed in.
std::string FillBoxLeft(int box, const std::string& text);

// Ka, Kac, Kp and Kpc of the fill soil in "##0.00".
std::array<std::string, 4> FillCoefficientTexts();

// Close: a box still typed in, or showing other than what it last took, is
// left first (as FillBoxLeft, `texts` taking what it is to show); when one
// is refused the dialog stays open and
// nothing more is done (false). Otherwise stores every box as shown, sets
// the cohesion increases to 0 and computes the coefficients; when anything
// differs from what opening and closing without typing would leave, the
// project is marked modified and the results stale and the tab refreshed
// (which re-runs the analysis). True: the dialog closes.
bool CloseFillSoil(FillTexts& texts);
