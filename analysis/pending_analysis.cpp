// Stand-ins for analysis steps whose code is on its way; each goes as its
// file lands.
#include "analysis/analysis.h"

void AnalyseWall() {}
void AnalyseStage() {}
void ListAnalysedStages() {}
void MarkAnalysisStages() {}
void FindActiveProps() {}
void BuildCalcLevels() {}
void InsertCalcLevel() {}
void FactorSoils() {}
void AssignLevelSoils() {}
void CalcWaterPressures() {}
void CalcEarthPressures() {}
void ApplyWallLoads() {}
void CalcEquivalentActiveSlope() {}
Single CalcEquivalentPassiveLevel() { return 0; }
Single CalcC517Pressure(int, Single, Single) { return 0; }
Single CalcLowPropActivePressure(int, Single) { return 0; }
Single CalcLowPropPassivePressure(int, Single) { return 0; }
std::vector<std::string> ResultRowTexts(int) { return {}; }
std::vector<std::string> ResultHeadingTexts() { return {}; }
void ShowResultRow(int) {}
void ClearAnalysisResults() {}
