// Two small dialogs of the soils input: the read-only view of the factored
// soils (the strata with the partial factors on soil strength applied, and
// the coefficients the analysis uses for them), and the prompt for the top
// level of a new stratum.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/vbtypes.h"
#include "input/editors.h"

inline constexpr Single kSoilLevelCancelled = -500;

// O.K. (or Enter) in the prompt: the number typed. Text that is not a
// number (letters, nothing, a number with more after it), and a level
// outside the limits of the soils grid's Top column, are refused with the
// grid's messages, and NewSoilLevel is left alone: false, and the prompt
// stays open.
bool SoilLevelOK(const std::string& text);
// Cancel (or Escape).
void SoilLevelCancel();

// Opening the factored soils view: the factors for stage 0.
void OpenFactoredSoils();
// A factor as the view shows it: "#####0.00" and a blank.
std::string FactorText(Single factor);

// Views of the factored soils: 1 active side only, 2 passive side only, 3 both.
struct FactoredGrid {
    std::string Caption;
    std::string Heading6, Heading7;
    int Rows = 1;  // with the heading row
    std::vector<std::array<std::string, 8>> Cells;  // rows 1..Rows - 1; [0] unused
};
FactoredGrid LoadFactoredGrid(int view);
