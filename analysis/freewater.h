// The pressure of free water standing at a level of the current stage, on
// either side of the wall, whatever the soil there (see also
// PassiveFreeWaterPressure in analysis.h).
#pragma once

#include "model/vbtypes.h"

// The active water pressure of the current stage at level z where water
// acts there, whatever the soil: the pressure of free water standing at z.
Single ActiveFreeWaterPressure(Single z);
