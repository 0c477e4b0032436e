// Stand-ins for the wall-force, stiffness and deflection steps until their
// code lands; delete this file in the commit that adds analysis/forces*.cpp.
#include "analysis/analysis.h"

void CalcStiffness() {}
void CalcWallForces() {}
void CalcCantileverForces() {}
void AccumulateDeflections() {}
