#include "tiedwall/anchorsoils.h"

std::array<SoilRecord, kFillSoil + 1> AnchorSoils;
