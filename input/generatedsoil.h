// The soil that the soil description generator proposes.
#pragma once

#include "model/records.h"

extern SoilRecord GeneratedSoil;
