// The staged analysis driver and the analysis state shared by every step.
#include "analysis/analysis.h"

std::vector<CalcLevelRecord> CalcLevels(1);
Integer CalcLevelCount = 0;
std::vector<Integer> OutputLevels(1, 0);
Integer OutputLevelCount = 0;
Integer ToeLevelIndex = 0;
Integer DredgeLevelIndex = 0;
Single InsertLevel = 0;

LevelTable<LevelResultRecord> LevelResults;
LevelTable<Single> WallMoments;
LevelTable<Single> WallShears;
LevelTable<Single> WallDeflections;

std::vector<StageResultRecord> StageResults(2);

std::vector<ActivePropRecord> ActiveProps(1);
Integer ActivePropCount = 0;

Integer CurrentStage = 0;
Integer CurrentStageOrdinal = 0;
Integer AnalysedStageCount = 0;
Integer TableStageOrdinal = 0;
Flag AnalysisFailed = 0;
Flag CantileverBelowFrame = 0;
Single SavedEmbedmentFactor = 0;
Single CoarseStep = 0.03f;
Single FineStep = 0.002f;
Flag DeflectionsValid = -1;
Flag LowPropMode = 0;
Single AppliedPassiveFactor = 1;

Flag ActiveSlopeWarned = 0;
Flag PassiveSlopeWarned = 0;
Flag GrossWarningShown = 0;
Flag NetPassiveWarningShown = 0;
std::array<Flag, 51> NegativePassiveStressWarned{};

std::vector<Single> LockedDeflections(1, 0);
std::vector<Integer> PropLocked(1, 0);
std::vector<Integer> PropLevelIndexes(1, 0);

Single LowestPropLevel = 0;
Integer LowestPropIndex = 0;
Integer StageToeIndex = 0;

Flag AnalysisRunning = 0;

Integer AnalysisGridRows = 2;
Integer AnalysisGridCols = 5;
