// Adjustments of the pressures of the stage being analysed: water-filled
// tension cracks and minimum active pressures (after the pressure chain), and
// the factoring of the passive earth pressures for the wall and prop forces
// (after the stability search).
#include <algorithm>
#include <string>

#include "analysis/analysis.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"

namespace {

// The last calculation level the stage column holds.
int LastLevel() {
    int n = std::min<int>(CalcLevelCount, LevelResults.LastRow());
    n = std::min<int>(n, static_cast<int>(CalcLevels.size()) - 1);
    return n;
}

bool ColumnExists() {
    return CurrentStageOrdinal >= 1 && CurrentStageOrdinal <= LevelResults.LastCol() &&
           CurrentStageOrdinal < static_cast<int>(StageResults.size()) && CurrentStage >= 0 &&
           CurrentStage <= kMaxStages;
}

LevelResultRecord& At(int i) { return LevelResults(i, CurrentStageOrdinal); }
Single LevelOf(int i) { return CalcLevels[static_cast<std::size_t>(i)].Level; }

// The active side at level i becomes water pressure p only.
void SetWater(int i, Single p, const char* marker) {
    LevelResultRecord& r = At(i);
    r.ActivePressure = 0;
    r.ActiveWater = p;
    r.Marker = marker;
}

}  // namespace

void ApplyTensionCracks() {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    if (IsSet(o.CiriaPressures) || !ColumnExists()) return;
    const StageRecord& st = Stages[CurrentStage];
    const int n = LastLevel();
    const Single fw = o.FactorActiveWater;
    const Single gw = o.WaterUnitWeight;
    const Single surface = st.ActiveSurfaceLevel;
    const bool automatic = IsSet(o.AutoTensionCrack);
    const bool waterAbove = st.ActiveWaterLevel > surface;

    for (int i = 1; i <= n; ++i)
        if (At(i).ActivePressure < 0) At(i).ActivePressure = 0;

    // The crack zone, from the top down.
    Single crackPressure = 0;
    bool marked = false;
    int stop = n + 1;
    for (int i = 1; i <= n; ++i) {
        const Single depth = surface - LevelOf(i);
        if (automatic ? At(i).ActivePressure > 0 : depth > o.TensionCrackDepth) {
            stop = i;
            break;
        }
        if (depth < 0) continue;
        const Single waterDepth = waterAbove ? st.ActiveWaterLevel - LevelOf(i) : depth;
        const Single p = fw * gw * waterDepth;
        if (p > At(i).ActivePressure + At(i).ActiveWater) {
            SetWater(i, p, "t");
            crackPressure = p;
            marked = true;
        }
    }
    StageResults[CurrentStageOrdinal].CrackDepth = surface - LevelOf(stop - 1);
    if (!marked) return;

    // The water in the crack presses on below it while it exceeds the pressure there.
    if (!automatic) {
        const Single h = waterAbove ? st.ActiveWaterLevel - surface : 0.0f;
        crackPressure = fw * gw * (o.TensionCrackDepth + h);
    }
    for (int i = stop; i <= n; ++i) {
        if (At(i).ActivePressure + At(i).ActiveWater >= crackPressure) break;
        SetWater(i, crackPressure, "t");
    }
}

void ApplyMinimumPressures() {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    if (IsSet(o.CiriaPressures) || !ColumnExists()) return;
    const StageRecord& st = Stages[CurrentStage];
    const int n = LastLevel();
    const Single fw = o.FactorActiveWater;

    // Minimum water pressure, where the stage's own water levels apply.
    const Integer stageNumber = StageResults[CurrentStageOrdinal].StageNumber;
    if (st.WaterProfile == 0 && (SeepageStage == 0 || stageNumber < SeepageStage)) {
        for (int i = 1; i <= n; ++i) {
            const Single waterDepth = st.ActiveWaterLevel - LevelOf(i);
            if (waterDepth < 0) continue;
            const Single p = fw * o.WaterUnitWeight * waterDepth;
            if (At(i).ActivePressure + At(i).ActiveWater < p) SetWater(i, p, "w");
        }
    }

    // Minimum equivalent fluid pressure below the retained ground.
    for (int i = 1; i <= n; ++i) {
        const Single depth = st.ActiveSurfaceLevel - LevelOf(i);
        if (depth < 0) continue;
        const Single p = fw * o.MinFluidDensity * depth;
        LevelResultRecord& r = At(i);
        if (r.ActivePressure + r.ActiveWater < p) {
            r.ActivePressure = p;
            r.ActiveWater = 0;
            r.Marker = "m";
        }
    }
}

void FactorPassiveForForces() {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    if (!ColumnExists()) return;

    Single trigger = 0;
    switch (o.PassiveTrigger) {
        case 0: trigger = 1; break;
        case 1: trigger = o.RequiredFos; break;
        case 2: trigger = o.TriggerFos; break;
        default: trigger = 0; break;
    }
    const Single fos = StageResults[CurrentStageOrdinal].Fos;
    if (fos != kNotDetermined && fos > trigger) return;

    switch (o.PassiveApplied) {
        case 1: AppliedPassiveFactor = o.RequiredFos; break;
        case 2: AppliedPassiveFactor = o.AppliedPassiveFos; break;
        case 3: AppliedPassiveFactor = 0; break;
        default: AppliedPassiveFactor = 1; break;
    }
    const Single factor = AppliedPassiveFactor;
    if (factor == 1) return;

    const int n = LastLevel();
    const std::string stage = "In the analysis of stage number " + std::to_string(CurrentStage);
    if (factor == 0) {
        for (int i = 1; i <= n; ++i) At(i).PassivePressure = 0;
        AppendWarning(stage +
                      " all passive earth pressures have been set to zero for the calculation of pile and prop forces.");
    } else {
        for (int i = 1; i <= n; ++i) At(i).PassivePressure = At(i).PassivePressure / factor;
        AppendWarning(stage + " all passive earth pressures have been factored by " +
                      FormatNumber(factor, "##0.00") + " for the calculation of pile and prop forces.");
    }
    CalcStabilityPressures(kTrue);
}
