#include "analysis/programstate.h"

#include "analysis/analysis.h"
#include "analysis/cofferdam_plan.h"
#include "analysis/forces.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "model/results.h"
#include "model/viewstate.h"

namespace {

// The analysis state and its results as they are before any analysis ran.
void ResetAnalysis() {
    CalcLevels.assign(1, CalcLevelRecord{});
    CalcLevelCount = 0;
    OutputLevels.assign(1, 0);
    OutputLevelCount = 0;
    ToeLevelIndex = 0;
    DredgeLevelIndex = 0;
    InsertLevel = 0;
    ActiveProps.assign(1, ActivePropRecord{});
    ActivePropCount = 0;
    CurrentStage = 0;
    CurrentStageOrdinal = 0;
    AnalysisFailed = 0;
    CantileverBelowFrame = 0;
    SavedEmbedmentFactor = 0;
    CoarseStep = 0.03f;
    FineStep = 0.002f;
    DeflectionsValid = kTrue;
    LowPropMode = 0;
    AppliedPassiveFactor = 1;
    ActiveSlopeWarned = PassiveSlopeWarned = GrossWarningShown = NetPassiveWarningShown = 0;
    NegativePassiveStressWarned.fill(0);
    LockedDeflections.assign(1, 0);
    PropLocked.assign(1, 0);
    PropLevelIndexes.assign(1, 0);
    LowestPropLevel = 0;
    LowestPropIndex = 0;
    StageToeIndex = 0;
    WallStiffnessUnknown = 0;
    // The stage results, the level table, the wall forces and the results grid.
    ClearAnalysisResults();

    for (LoadRecord& l : Loads) l = LoadRecord{};
    LoadCount = 0;
    SeepageStage = kNoSeepageStage;
    SectionTopLevel = SectionBottomLevel = 0;
    StagesLeftOutWarnings.clear();
    StagesCorrectedWarnings.clear();

    FactoredSoils.fill(SoilRecord{});
    DerivedDeflectionData = DeflectionRecord{};
    CofferdamFinalLength = CofferdamFinalWidth = FrameOverallLength = FrameOverallWidth = 0;
    WalingDepth = StrutDepth = FrameCentreLength = FrameCentreWidth = 0;
    CornerBraces = 0;
    WidthStrutCount = LengthStrutCount = WidthStrutSpacing = LengthStrutSpacing = 0;
}

}  // namespace

void ResetProgramState(ResetKind kind) {
    if (kind == ResetKind::ProgramStart) {
        Project = ProjectState{};
        AnchorSoils.fill(SoilRecord{});
        GeneratedSoil = SoilRecord{};
        SuppressEvents = kFalse;
        BoxEdited = kFalse;
    }
    View = ViewState{};
    SetProjectDefaults();
    ResetAnalysis();
    AnalysisWarningLable.clear();
    // The results built on the analysis, as before any calculation ran.
    WallDesign = WallDesignResult{};
    SlipSearch = SlipResult{};
    TiedWallDesign = TiedWallResult{};
    FrameDesign = FrameDesignResult{};
    // No analysis, so nothing built on one is up to date.
    MarkResultsOutOfDate(kAllResults);
}
