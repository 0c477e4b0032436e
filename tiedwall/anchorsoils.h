// The soils as used for the anchor of a tied wall: entries 1 to SoilCount
// the project strata, 26 the fill soil; entry 0 not used.
#pragma once

#include <array>

#include "model/records.h"

extern std::array<SoilRecord, kFillSoil + 1> AnchorSoils;
