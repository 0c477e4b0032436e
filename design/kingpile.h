// King pile wall: the timber grades of the lagging and the EC3 class of an
// H section, which the design rows and their tests share.
#pragma once

#include <string>

#include "model/catalogues.h"
#include "model/vbtypes.h"

// Bending and shear strengths (N/mm2) of TimberGrade 1 "C16" .. 6 "D50";
// any other grade has none (0, 0).
struct TimberStrength {
    Single Bending = 0;
    Single Shear = 0;
};
TimberStrength TimberStrengths(int grade);

// EC3 class of an H section in bending: the larger class number of the
// outstand flange and the web, each limit (9, 10, 14 epsilon for the flange;
// 72, 83, 124 epsilon for the web) taken in single precision and to be
// exceeded strictly.
int KingPileSectionClass(const SteelSection& section, double fy);

// Why a class 4 section has no bending resistance in the design: its name,
// the yield, and the flange or web ratio that reaches the class 3 limit.
std::string ClassFourMessage(const SteelSection& section, double fy);
