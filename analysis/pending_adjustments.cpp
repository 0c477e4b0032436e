// Stand-ins for the stage pressure adjustments until their code lands; delete
// this file in the commit that adds analysis/adjustments.cpp.
#include "analysis/analysis.h"

void ApplyTensionCracks() {}
void ApplyMinimumPressures() {}
void FactorPassiveForForces() {}
