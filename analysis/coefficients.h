// Earth pressure coefficients Ka, Kac, Kp and Kpc of one soil: Coulomb with
// the Caquot and Kerisel passive tables, the Eurocode 7 Annex C procedure, or
// coefficients typed by the user.
#pragma once

#include <string_view>

#include "model/vbtypes.h"

// Caquot and Kerisel passive coefficients for a wall friction equal to phi:
// row i is phi = 5*i degrees (0 to 55), column j + 10 the slope ratio
// beta/phi = j/10 (j = -10 to 10).
inline constexpr int kKpPhiRows = 12;
extern const Single KpTable[kKpPhiRows][21];
// Reduction of KpTable for a wall friction ratio delta/phi = k/10 (k = 0 to 10).
extern const Single KpReductionTable[kKpPhiRows][11];

// The table entry at phi row i and slope column j (-10 to 10).
inline Single KpTableAt(int i, int j) { return KpTable[i][j + 10]; }

// The slope warnings of each side are given once between two analyses:
// ActiveSlopeWarned and PassiveSlopeWarned (analysis/analysis.h).


// Computes Ka, Kac, Kp and Kpc of one soil. source picks the soil table:
// "S" FactoredSoils, "O" Soils, "G" GeneratedSoil (index unused), "T"
// AnchorSoils; upper or lower case. Slopes in degrees; a positive passive
// slope lowers Kp.
void CalcPressureCoefficients(std::string_view source, Integer soilIndex, Single activeSlope,
                              Single passiveSlope);
