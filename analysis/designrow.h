// The "Design" row's prop forces as the grid, the pages and the window show
// them: the largest compression, which the frame design takes, and beside
// it the largest pull where a prop pulls on the wall in some stage, so that
// a pull is never seen in a warning line alone.
#pragma once

#include <string>

#include "model/records.h"

// The largest pull of prop `prop` over the analysed stages it acts in whose
// forces are known, as a negative force (kN/m, compression positive); 0
// when it pulls in no stage (a force that prints as 0.0 is no pull).
Single PropDesignPull(int prop);

// The "Design" row's text of the force of a prop that has one (see
// PropNotDeterminedReason): its largest compression in `pattern` and, where
// it pulls in some stage, " / " and that pull in the same pattern, a
// negative figure: "26.9 / -973.0".
std::string DesignPropForceText(int prop, const std::string& pattern);
