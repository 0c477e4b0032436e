// Stand-ins for the stability steps until their code lands; delete this file
// in the commit that adds analysis/stability*.cpp.
#include "analysis/analysis.h"

void CalcStabilityPressures(Flag) {}
void AddScaledLevels() {}
void RemoveScaledLevels() {}
void CalcCantileverStability() {}
void UseSingleProp() {}
void FindLowestProp() {}
void CalcProppedStability() {}
void ReviseLowPropPressures() {}
