// The checks of a tied wall's anchorage: the anchor's stability against the
// soil, the tie bar in the bar and in the thread, anchor sheet pile bending
// and the bending and shear of the walings. A row passes when its required
// value does not exceed its provided value.
#pragma once

#include <array>
#include <string>

#include "model/results.h"
#include "model/vbtypes.h"

// TiedCheckRecord and its outcomes are in model/results.h.

// Rows 1..TiedCheckCount are elements 0..TiedCheckCount - 1; later elements
// keep whatever an earlier design left there.
inline std::array<TiedCheckRecord, 20>& TiedChecks = TiedWallDesign.TiedChecks;
inline Integer& TiedCheckCount = TiedWallDesign.TiedCheckCount;

// Builds the rows from the inputs and the design results.
void BuildTiedChecks();

// "pass", "fail" or "N/A".
std::string TiedCheckVerdictText(const TiedCheckRecord& row);
// The display pattern of a FormatCode.
const char* TiedCheckPattern(Integer formatCode);
