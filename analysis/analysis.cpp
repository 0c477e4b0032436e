// The staged analysis driver and the analysis state shared by every step.
#include "analysis/analysis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "analysis/forces.h"
#include "analysis/stability.h"
#include "analysis/stagemarks.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/platform.h"
#include "model/viewstate.h"
#include "platform/platform.h"

AnalysisResults WallResults;
namespace {
[[maybe_unused]] const bool kWallRevisionKept = KeepWallRevisionIn(&WallResults.revision);
}  // namespace






AnalysisWork Work;




// ---------------------------------------------------------------------------

namespace {

const char* const kViews[] = {"Outline",        "Gross Pressures", "Nett Pressures", "Stability Pressures",
                              "Bending Moment", "Shear Force",     "Deflection"};

void WarningsChanged() { CallHook(Ui().WarningsChanged); }

void SetGrid(int rows, int cols) {
    AnalysisGridRows = static_cast<Integer>(rows);
    AnalysisGridCols = static_cast<Integer>(cols);
    CallHook(Ui().AnalysisGridChanged);
}

// The wall-force arrays of an analysis without stage results: three zero columns.
void ZeroWallForces() {
    const int levels = CalcLevelCount > 0 ? CalcLevelCount : 0;
    WallMoments.Create(levels, 2);
    WallShears.Create(levels, 2);
    WallDeflections.Create(levels, 2);
}

// Ends the analysis early with the box replaced by `first` and the closing line.
void StopEarly(const std::string& first) {
    ClearAnalysisResults();
    AnalysisWarningLable = first + "\rUnable to complete wall analysis.";
    WarningsChanged();
}

// Restores the project's embedment factor whatever way a cantilever stage ends.
struct EmbedmentRestore {
    Single saved;
    bool active = false;
    ~EmbedmentRestore() {
        if (active) AnalysisOptions.EmbedmentFos = saved;
    }
};

// The part of a stage's results the checks in its scope are for, back to
// both whatever way they end.
struct CheckingFor {
    explicit CheckingFor(CheckPart part) { Work.CheckingFor = part; }
    ~CheckingFor() { Work.CheckingFor = CheckPart::Both; }
    CheckingFor(const CheckingFor&) = delete;
    CheckingFor& operator=(const CheckingFor&) = delete;
};

bool ExceedsOne(Single f) { return f > 1; }

void ClearPropOutcomes() {
    WallResults.PropNotHeld.fill(kFalse);
    WallResults.PropBuriedStage.fill(0);
    WallResults.PropTensionStage.fill(0);
    WallResults.PropTension.fill(0);
    WallResults.PropTensionOnly.fill(kFalse);
    WallResults.PropSupportGroups.clear();
}

// Each prop's largest tension over the analysed stages it acts in whose
// forces are known, and whether it never pushes on the wall there: the
// "Design" row's force of such a prop is the 0 it starts from, no force
// any stage gave it.
void FindPropTensions(int n, int propCount) {
    for (int j = 1; j <= propCount; ++j) {
        Single largest = 0, tension = 0;
        bool acts = false;
        int at = 0;
        for (int k = 1; k <= n; ++k) {
            const StageResultRecord& r = StageResults[k];
            if (IsSet(r.ForcesUndetermined) || !PropActsIn(Props[j], r.StageNumber)) continue;
            const Single f = r.PropForces[j];
            largest = acts ? std::max(largest, f) : f;
            acts = true;
            if (f <= -kPropForceRounding && f < tension) {
                tension = f;
                at = r.StageNumber;
            }
        }
        WallResults.PropTensionStage[j] = static_cast<Integer>(at);
        WallResults.PropTension[j] = tension;
        WallResults.PropTensionOnly[j] = at != 0 && largest < kPropForceRounding ? kTrue : kFalse;
    }
}

// One run of the analysis; returns normally whether it completed or stopped.

// A stage whose results hold a value that is not a number (a division by
// nothing, an overflow) is not determined: its row shows "N/A" and its forces
// count as unknown, so that it can only make the "Design" row and the
// envelopes not determined, never look better. The warning names the stage.
// The top bit of the result is set exactly when v is an infinity or not a
// number (its exponent all ones): the bits of many values are or-ed together
// and tested once at the end, with no chain of tests or float additions.
inline std::uint32_t NonFinitePart(Single v) {
    return (std::bit_cast<std::uint32_t>(v) & 0x7f800000u) + 0x00800000u;
}

void ClearStageResults(int k);

void FailStageWithNonFiniteResults(int k) {
    StageResultRecord& r = StageResults[k];
    std::uint32_t bits = NonFinitePart(r.Fos) | NonFinitePart(r.RequiredToeLevel) | NonFinitePart(r.MaxMoment) |
                         NonFinitePart(r.MaxShear) | NonFinitePart(r.MaxNetPressure) |
                         NonFinitePart(r.MaxLaggingPressure) |
                         NonFinitePart(r.FosOneToeLevel) | NonFinitePart(r.CrackDepth) |
                         NonFinitePart(r.CrackTopDepth);
    for (Single f : r.PropForces) bits |= NonFinitePart(f);
    for (LevelTable<Single>* t : {&WallMoments, &WallShears, &WallDeflections})
        if (t->LastCol() >= k)
            for (int i = 0; i <= t->LastRow(); ++i) bits |= NonFinitePart(std::as_const(*t)(i, k));
    if (LevelResults.LastCol() >= k)
        for (int i = 1; i <= LevelResults.LastRow(); ++i) {
            const LevelResultRecord& l = std::as_const(LevelResults)(i, k);
            bits |= NonFinitePart(l.OriginalLevel) | NonFinitePart(l.ActiveVerticalStress) |
                   NonFinitePart(l.ActiveEffectiveStress) | NonFinitePart(l.ActivePressure) |
                   NonFinitePart(l.ActiveWater) | NonFinitePart(l.PassiveVerticalStress) |
                   NonFinitePart(l.PassiveEffectiveStress) | NonFinitePart(l.PassivePressure) |
                   NonFinitePart(l.PassiveWater) | NonFinitePart(l.HorizontalLoad) | NonFinitePart(l.MomentLoad) |
                   NonFinitePart(l.SliceHeight) | NonFinitePart(l.DisturbingPressure) |
                   NonFinitePart(l.DisturbingForceRect) | NonFinitePart(l.DisturbingForceTri) |
                   NonFinitePart(l.RestoringPressure) | NonFinitePart(l.RestoringForceRect) |
                   NonFinitePart(l.RestoringForceTri) | NonFinitePart(l.NetPressure) |
                   NonFinitePart(l.NetForceRect) | NonFinitePart(l.NetForceTri) |
                   NonFinitePart(l.DisturbingMoment) | NonFinitePart(l.RestoringMoment) |
                   NonFinitePart(l.LevelFos);
        }
    const bool finite = (bits & 0x80000000u) == 0;
    if (finite) return;
    ClearStageResults(k);
    AppendWarning("In the analysis of stage number " + std::to_string(r.StageNumber) +
                  " a value could not be worked out (not a number): the stage's results are not determined.");
}

// Stage column k gets no result at all: no FOS, toe or forces ("N/A"), no
// pressures and no deflections to build on.
void ClearStageResults(int k) {
    StageResultRecord& r = StageResults[k];
    r.Fos = kNotDetermined;
    r.RequiredToeLevel = kNotDetermined;
    r.FosOneToeLevel = kNotDetermined;
    r.MaxNetPressure = 0;
    r.MaxLaggingPressure = 0;
    r.CrackDepth = 0;
    r.CrackTopDepth = 0;
    r.ForcesUndetermined = kTrue;
    r.DeflectionsUndetermined = kTrue;
    r.PropForces.fill(0);
    r.MaxMoment = 0;
    r.MaxShear = 0;
    for (LevelTable<Single>* t : {&WallMoments, &WallShears, &WallDeflections})
        if (t->LastCol() >= k)
            for (int i = 0; i <= t->LastRow(); ++i) (*t)(i, k) = 0;
    if (LevelResults.LastCol() >= k)
        for (int i = 1; i <= LevelResults.LastRow(); ++i) {
            LevelResultRecord& l = LevelResults(i, k);
            ClearLevelPressures(l);
            l.NetPressure = l.NetForceRect = l.NetForceTri = 0;
            l.DisturbingMoment = l.RestoringMoment = 0;
            l.LevelFos = kNotDetermined;
            if (!std::isfinite(l.OriginalLevel)) l.OriginalLevel = 0;
        }
}

void RunAnalysis() {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    // An edit made while this run yields leaves its results out of date.
    const Revision from = ProjectRevision();

    // 1. Without soils there is nothing to analyse.
    if (ProjectHeader.SoilCount <= 0) {
        StopEarly("No soils data.");
        return;
    }

    // 2. Warnings given once per analysis.
    ActiveSlopeWarned = PassiveSlopeWarned = GrossWarningShown = NetPassiveWarningShown = kFalse;
    NegativePassiveStressWarned.fill(kFalse);
    WallResults.diagnostics.clear();
    WallResults.SequenceWarnings.clear();
    WallResults.Warnings.clear();
    ClearPropOutcomes();

    // 3. Deflections mean something only without partial factors above 1.
    DeflectionsValid = kTrue;
    for (Single f : {o.FactorActiveSoil, o.FactorActiveWater, o.FactorPassiveSoil, o.FactorPassiveWater,
                     o.FactorDrainedCohesion, o.FactorUndrainedCohesion, o.FactorTanPhi, o.FactorSoilLoads,
                     o.FactorWallLoads})
        if (ExceedsOne(f)) DeflectionsValid = kFalse;

    // 4. The list of cross-section views; the caller's SuppressEvents is kept.
    {
        const Flag savedSuppress = SuppressEvents;
        SuppressEvents = kTrue;
        const int selected = DrawListIndex;
        DrawListItems.clear();
        for (int v = 0; v < 6; ++v) DrawListItems.emplace_back(kViews[v]);
        if (IsSet(DeflectionsValid)) DrawListItems.emplace_back(kViews[6]);
        DrawListIndex = (selected >= 0 && selected < static_cast<int>(DrawListItems.size())) ? selected : 0;
        CallHook(Ui().DrawListChanged);
        SuppressEvents = savedSuppress;
    }

    // 5. The stages to analyse.
    MarkAnalysisStages();
    PrepareStages();
    // The stage levels this analysis corrects, said again after the box is emptied.
    const std::string corrected = StagesCorrectedWarnings;
    ListAnalysedStages();

    // 6. Nothing selected.
    const int n = AnalysedStageCount;
    if (n == 0) {
        StopEarly("No construction stages to analyse.");
        return;
    }

    // Which props the analysed stages hold: a prop that acts in none of them
    // (not in place, or buried below the passive surface wherever it is)
    // has no force the analysis found, and nothing is designed for it.
    {
        const int props = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
        for (int j = 1; j <= props; ++j) {
            bool held = false;
            for (int k = 1; k <= n; ++k) {
                const int stage = StageResults[k].StageNumber;
                if (PropActsIn(Props[j], stage))
                    held = true;
                else if (PropInPlace(Props[j], stage) && WallResults.PropBuriedStage[j] == 0)
                    WallResults.PropBuriedStage[j] = static_cast<Integer>(stage);
            }
            WallResults.PropNotHeld[j] = held ? kFalse : kTrue;
        }
    }

    // 7. A fresh run: the failure flags and the warning box emptied.
    platform::BusyCursor busy;
    AnalysisFailed = kFalse;
    CantileverBelowFrame = kFalse;
    AnalysisWarningLable.clear();
    // Levels the preprocessing corrected and stages it had to leave out stay
    // reported after the box is emptied.
    AnalysisWarningLable += corrected;
    AnalysisWarningLable += StagesLeftOutWarnings;

    // 8. Why there will be no deflections.
    if (!IsSet(DeflectionsValid)) {
        AppendWarning("Partial factors have been applied in the analysis and deflections will not be shown.");
        AppendWarning(
            "To calculate wall deflections perform a serviceability limit state analysis or conventional lumped FOS "
            "analysis.");
    }
    // Props with no wall to hold, each said once, ahead of the stages they
    // leave without results.
    for (int j = 1; j <= std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps); ++j)
        if (const std::string line = PropAboveWallWarning(j); !line.empty()) AppendWarning(line);
    WarningsChanged();

    // 9. No prop locked into the wall yet.
    const int propCount = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    LockedDeflections.assign(propCount + 1, 0);
    PropLocked.assign(propCount + 1, 0);
    PropLevelIndexes.assign(propCount + 1, 0);

    // 10. Soils with the partial factors, the calculation levels and the stiffnesses.
    CurrentStage = 0;
    FactorSoils();
    BuildCalcLevels();
    CalcStiffness();

    // 11. The results grid: heading, one row per stage, the "Design" row.
    SetGrid(n + 2, propCount + 5);

    // 12. The steps of the factor-of-safety searches.
    CoarseStep = 0.03f;
    FineStep = 0.002f;

    // 13. The stages, in order.
    for (int k = 1; k <= n; ++k) {
        CurrentStageOrdinal = static_cast<Integer>(k);
        CurrentStage = StageResults[k].StageNumber;
        AnalyseStage();
        if (IsSet(AnalysisFailed)) {
            platform::Beep();
            AnalysedStageCount = 0;
            ZeroWallForces();
            MarkResultsOutOfDate(kWallResults);
            WarningsChanged();
            return;
        }
        FailStageWithNonFiniteResults(k);
        ShowResultRow(k);
    }
    CurrentStageOrdinal = static_cast<Integer>(n + 1);

    // 14. The pressures table shows the last stage.
    TableStageOrdinal = static_cast<Integer>(n);

    // 15. The "Design" envelope row.
    StageResultRecord& design = StageResults[n + 1];
    design.Fos = kNotDetermined;
    design.RequiredToeLevel = kNotDetermined;
    bool fosUndetermined = false, toeUndetermined = false;
    for (int k = 1; k <= n; ++k) {
        const StageResultRecord& r = StageResults[k];
        // A stage analysed as cantilevering below its lowest frame counts
        // too: its factor at the wall's toe is no less a factor of the wall.
        if (r.Fos < design.Fos) design.Fos = r.Fos;
        if (r.RequiredToeLevel < design.RequiredToeLevel) design.RequiredToeLevel = r.RequiredToeLevel;
        design.MaxMoment = std::max(design.MaxMoment, r.MaxMoment);
        design.MaxShear = std::max(design.MaxShear, r.MaxShear);
        design.MaxNetPressure = std::max(design.MaxNetPressure, r.MaxNetPressure);
        design.MaxLaggingPressure = std::max(design.MaxLaggingPressure, r.MaxLaggingPressure);
        for (int j = 1; j <= propCount; ++j) design.PropForces[j] = std::max(design.PropForces[j], r.PropForces[j]);
        if (IsSet(r.ForcesUndetermined)) design.ForcesUndetermined = kTrue;
        if (r.Fos == kNotDetermined) fosUndetermined = true;
        if (r.RequiredToeLevel == kNotDetermined) toeUndetermined = true;
    }
    if (fosUndetermined) design.Fos = kNotDetermined;
    if (toeUndetermined) design.RequiredToeLevel = kNotDetermined;
    FindPropTensions(n, propCount);

    // 16. The envelope prop forces are the props' basic loads.
    for (int j = 1; j <= propCount; ++j) Props[j].BasicLoad = design.PropForces[j];

    // 17. The envelope row of the results grid.
    ShowResultRow(n + 1);

    // 18. Envelope columns of the wall forces.
    for (LevelTable<Single>* t : {&WallMoments, &WallShears, &WallDeflections}) {
        const int last = std::min<int>(CalcLevelCount, t->LastRow());
        if (t->LastCol() < n + 2) continue;
        for (int i = 1; i <= last; ++i) {
            Single lo = 0, hi = 0;
            for (int k = 1; k <= n; ++k) {
                const Single v = (*t)(i, k);
                if (v < lo) lo = v;
                if (v > hi) hi = v;
            }
            (*t)(i, n + 1) = lo;
            (*t)(i, n + 2) = hi;
        }
    }

    // 19. The wall results are current; everything built on them is not.
    MarkResultsComputed(kWallResults, from);
    MarkResultsOutOfDate(kSlipResults | kTiedResults | kCofferdamResults | kWallDesignResults);

    // 20. Let the window catch up before the closing warnings.
    platform::YieldToEvents();

    // 21. Stage warnings.
    const Single required = static_cast<Single>(static_cast<double>(o.RequiredFos) * 0.99);
    bool below = false, undetermined = false;
    std::vector<std::string> stageLines;
    for (int k = 1; k <= n; ++k) {
        const StageResultRecord& r = StageResults[k];
        if (r.Fos < required) below = true;
        if (r.Fos == kNotDetermined) undetermined = true;
        const std::string stage = "In construction stage " + std::to_string(r.StageNumber);
        // The grid shows "Cantilever" in place of such a stage's factor.
        if (r.CantileverBelowFrame != 0 && r.Fos < required)
            stageLines.push_back(stage + ", analysed as cantilevering below the lowest frame level, the FOS on stability at the toe of the wall (" +
                                 FormatNumber(r.Fos, "####0.00") + ") is less than the required value.");
        // A stage that cannot stand on its embedment.
        const Single toe = Stages[r.StageNumber].ToeLevel;
        if (r.Fos < 1 && r.RequiredToeLevel != kNotDetermined && r.RequiredToeLevel < toe)
            stageLines.push_back(stage + " the toe level required to achieve the desired stability factor (" +
                                 FormatNumber(r.RequiredToeLevel, "####0.00") + ") lies below the toe of the wall (" +
                                 FormatNumber(toe, "####0.00") + ").");
    }
    if (below)
        AppendWarning("In one or more of the stages analysed the actual FOS on stability was less than the required value.");
    for (const std::string& line : stageLines) AppendWarning(line);
    if (undetermined) AppendWarning("In one or more of the stages analysed the FOS on stability could not be determined.");
    // Results that end before the sequence does look complete in every grid
    // and page: the box says where they end.
    WallResults.SequenceWarnings = UnanalysedSequenceWarnings();
    for (const std::string& line : WallResults.SequenceWarnings) AppendWarning(line);
    // A prop that pulls on the wall, or two that share one place, are loaded
    // as no prop can be: the forces found for them are no design basis.
    for (const std::string& line : PropForceWarnings()) AppendWarning(line);

    // The report and the brief carry these lines with the results.
    {
        std::string line;
        for (char c : AnalysisWarningLable) {
            if (c != '\r') {
                line += c;
                continue;
            }
            WallResults.Warnings.push_back(line);
            line.clear();
        }
        if (!line.empty()) WallResults.Warnings.push_back(line);
    }

    // 22. The closing line of the box.
    AnalysisWarningLable += "Analysis completed.";
    WarningsChanged();

    // 23. The tab on show reflects the new results.
    CallHook(Ui().RefreshCurrentTab);
}


}  // namespace

namespace {

std::string PropLevelText(const PropRecord& p) { return FormatNumber(p.Level, "####0.00"); }

// The stage at which the lowest surface level one side is dug down to is
// first reached, when no analysed stage stands at that level or below; 0
// when some analysed stage does, or when that side is never dug below where
// it stood before.
int LowestDigMissed(Single StageRecord::*surface, int count, int n) {
    int at = 0;
    Single lowest = 0;
    Single before = Stages[0].*surface;
    for (int i = 1; i <= count; ++i) {
        const Single level = Stages[i].*surface;
        if (level < before && (at == 0 || level < lowest)) {
            at = i;
            lowest = level;
        }
        before = level;
    }
    if (at == 0) return 0;
    for (int k = 1; k <= n; ++k) {
        const int stage = StageResults[k].StageNumber;
        if (stage >= 1 && stage <= count && Stages[stage].*surface <= lowest) return 0;
    }
    return at;
}

}  // namespace

std::vector<std::string> UnanalysedSequenceWarnings() {
    std::vector<std::string> lines;
    const int n = AnalysedStageCount;
    if (n < 1 || n >= static_cast<int>(StageResults.size())) return lines;
    const int last = StageResults[n].StageNumber;
    const int finalStage = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    if (last < finalStage)
        lines.push_back("Stage " + std::to_string(finalStage) +
                        " (the final stage) is not analysed: the results cover the construction sequence up to "
                        "stage " +
                        std::to_string(last) + " only.");
    // The deepest dig decides the embedment and the largest forces; results
    // that never reach it pass for a design they do not cover.
    const std::pair<Single StageRecord::*, const char*> sides[] = {{&StageRecord::ActiveSurfaceLevel, "active"},
                                                                   {&StageRecord::PassiveSurfaceLevel, "passive"}};
    for (const auto& [surface, side] : sides) {
        const int at = LowestDigMissed(surface, finalStage, n);
        if (at == 0) continue;
        lines.push_back("Stage " + std::to_string(at) + " (the lowest excavation on the " + side + " side, to " +
                        FormatNumber(Stages[at].*surface, "####0.00") +
                        ") is not analysed, nor is any stage at that level: the results do not cover the deepest "
                        "excavation.");
    }
    // Such a prop acts in no analysed stage: its force in the results is
    // nothing the analysis found, and no frame or tie is designed from it.
    const int propCount = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    const std::string notDetermined =
        " is in no analysed stage: its force is not determined by the analysis, and no frame or tie is designed "
        "for it.";
    for (int j = 1; j <= propCount; ++j) {
        if (PropForceDetermined(j)) continue;
        const PropRecord& p = Props[j];
        const int buried = WallResults.PropBuriedStage[static_cast<std::size_t>(j)];
        if (buried >= 1 && buried <= kMaxStages) {
            lines.push_back("The prop at " + PropLevelText(p) + " is in place in analysed stage " +
                            std::to_string(buried) + " but below its passive surface (" +
                            FormatNumber(Stages[static_cast<std::size_t>(buried)].PassiveSurfaceLevel, "####0.00") +
                            "), so it acts in no analysed stage: its force is not determined by the analysis, and no "
                            "frame or tie is designed for it.");
            continue;
        }
        std::string where;
        if (p.InstallStage > last)
            where = ", inserted at stage " + std::to_string(p.InstallStage) + " after the last analysed stage,";
        else if (p.RemoveStage - 1 > p.InstallStage)
            where = ", in place from stage " + std::to_string(p.InstallStage) + " to stage " +
                    std::to_string(p.RemoveStage - 1) + ",";
        else if (p.RemoveStage - 1 == p.InstallStage)
            where = ", in place in stage " + std::to_string(p.InstallStage) + " only,";
        lines.push_back("The prop at " + PropLevelText(p) + where + notDetermined);
    }
    return lines;
}

bool PropInPlace(const PropRecord& prop, int stage) {
    return prop.InstallStage <= stage && stage < prop.RemoveStage;
}

namespace {

// A prop 1 mm above the top is above it: a margin a little under 1 mm keeps
// that so for levels held in single precision, which put a prop typed 1 mm
// above the top a few millionths of a metre either side of 1 mm.
constexpr double kAboveWallMargin = 0.00095;

// Two levels as texts that tell them apart: two decimals, or as many more as
// it takes (a prop a millimetre above a top at 1.00 is not "at 1.00").
std::pair<std::string, std::string> DistinctLevelTexts(double a, double b) {
    for (const char* format : {"####0.00", "####0.000", "####0.0000"}) {
        std::string ta = FormatNumber(a, format), tb = FormatNumber(b, format);
        if (ta != tb || std::string(format) == "####0.0000") return {ta, tb};
    }
    return {};
}

std::string StageListText(const std::vector<int>& stages) {
    std::string text = stages.size() == 1 ? "stage " : "stages ";
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (i > 0) text += i + 1 == stages.size() ? " and " : ", ";
        text += std::to_string(stages[i]);
    }
    return text;
}

}  // namespace

bool PropAboveWall(const PropRecord& prop) {
    const double level = static_cast<Single>(prop.Level);
    return level - static_cast<double>(WallGeometry.PileTopLevel) >= kAboveWallMargin;
}

Single PropAnalysisLevel(const PropRecord& prop) {
    const Single level = static_cast<Single>(prop.Level);
    return level > WallGeometry.PileTopLevel && !PropAboveWall(prop) ? WallGeometry.PileTopLevel : level;
}

bool StageHoldsPropAboveWall(int stage) {
    const int count = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    for (int i = 1; i <= count; ++i)
        if (PropInPlace(Props[i], stage) && PropAboveWall(Props[i])) return true;
    return false;
}

std::string PropAboveWallWarning(int prop) {
    if (prop < 1 || prop > kMaxProps || prop > ProjectHeader.PropCount) return {};
    const PropRecord& p = Props[static_cast<std::size_t>(prop)];
    if (!PropAboveWall(p)) return {};
    const auto [level, top] = DistinctLevelTexts(static_cast<Single>(p.Level), WallGeometry.PileTopLevel);
    std::vector<int> stages;
    const int n = std::min<int>(AnalysedStageCount, static_cast<int>(StageResults.size()) - 1);
    for (int k = 1; k <= n; ++k)
        if (PropInPlace(p, StageResults[static_cast<std::size_t>(k)].StageNumber))
            stages.push_back(StageResults[static_cast<std::size_t>(k)].StageNumber);
    std::string line = "The prop at " + level + ", inserted in stage " + std::to_string(p.InstallStage) +
                       ", is above the pile top at " + top + ": it has no wall to hold and takes no part in the analysis";
    if (stages.empty())
        line += ".";
    else
        line += ", and " + StageListText(stages) + ", in which it is in place, " + (stages.size() == 1 ? "has" : "have") +
                " no results (FOS, toe level and forces not determined).";
    return line + " Lower the prop to the pile top or below it, or raise the pile top to the prop.";
}

bool PropActsIn(const PropRecord& prop, int stage) {
    if (stage < 0 || stage > kMaxStages || !PropInPlace(prop, stage)) return false;
    return static_cast<Single>(prop.Level) >= Stages[static_cast<std::size_t>(stage)].PassiveSurfaceLevel;
}

bool PropShownInRow(const PropRecord& prop, int stageNumber) { return PropActsIn(prop, stageNumber); }

bool PropForceDetermined(int prop) {
    return prop >= 1 && prop <= kMaxProps && !IsSet(WallResults.PropNotHeld[static_cast<std::size_t>(prop)]);
}

namespace {

std::string PropNotFoundInResults(int prop) {
    if (prop < 1 || prop > kMaxProps) return {};
    const PropRecord& p = Props[static_cast<std::size_t>(prop)];
    const std::size_t j = static_cast<std::size_t>(prop);
    if (!PropForceDetermined(prop)) {
        const int buried = WallResults.PropBuriedStage[j];
        if (buried < 1 || buried > kMaxStages)
            return "the prop at " + PropLevelText(p) + " is in place in no analysed stage";
        return "the prop at " + PropLevelText(p) + " acts in no analysed stage: in stage " + std::to_string(buried) +
               " it lies below the passive surface at " +
               FormatNumber(Stages[static_cast<std::size_t>(buried)].PassiveSurfaceLevel, "####0.00");
    }
    // A stage whose wall forces could not be determined gave no force for the
    // props acting in it, so their envelope is not known either.
    const int n = std::min<int>(AnalysedStageCount, static_cast<int>(StageResults.size()) - 1);
    for (int k = 1; k <= n; ++k) {
        const StageResultRecord& r = StageResults[static_cast<std::size_t>(k)];
        if (IsSet(r.ForcesUndetermined) && PropActsIn(p, r.StageNumber))
            return "the wall forces of stage " + std::to_string(r.StageNumber) + ", in which the prop at " +
                   PropLevelText(p) + " is in place, could not be determined";
    }
    if (IsSet(WallResults.PropTensionOnly[j]))
        return "the prop at " + PropLevelText(p) + " carries only tension (" +
               FormatNumber(WallResults.PropTension[j], "#####0.0") + " kN/m in stage " +
               std::to_string(WallResults.PropTensionStage[j]) + "), which a prop cannot hold";
    return {};
}

}  // namespace

std::string PropNotDeterminedReason(int prop) {
    std::string why = PropNotFoundInResults(prop);
    // A prop above the wall is why no stage found its force.
    if (!why.empty() && PropAboveWall(Props[static_cast<std::size_t>(prop)])) {
        const PropRecord& p = Props[static_cast<std::size_t>(prop)];
        const auto [level, top] = DistinctLevelTexts(static_cast<Single>(p.Level), WallGeometry.PileTopLevel);
        why = "the prop at " + level + " is above the pile top at " + top + " and holds no wall";
    }
    return why;
}

bool PropCarriesNoForce(int prop) {
    if (prop < 1 || prop > kMaxProps || prop > ProjectHeader.PropCount) return false;
    if (!PropNotDeterminedReason(prop).empty()) return false;
    return !StagesPropCarriesNothingIn(prop).empty();
}

std::vector<int> StagesPropCarriesNothingIn(int prop) {
    std::vector<int> stages;
    if (prop < 1 || prop > kMaxProps || prop > ProjectHeader.PropCount) return stages;
    const PropRecord& p = Props[static_cast<std::size_t>(prop)];
    const int n = std::min<int>(AnalysedStageCount, static_cast<int>(StageResults.size()) - 2);
    for (int k = 1; k <= n; ++k) {
        const StageResultRecord& r = StageResults[static_cast<std::size_t>(k)];
        if (IsSet(r.ForcesUndetermined) || !PropActsIn(p, r.StageNumber)) continue;
        // A force that prints as anything but 0.0 is a force.
        if (!(std::fabs(r.PropForces[static_cast<std::size_t>(prop)]) < kPropForceRounding)) return {};
        stages.push_back(r.StageNumber);
    }
    return stages;
}

std::string PropNoForceLine(int prop, const std::string& designed, Single designLoad) {
    // Empty for a prop out of range or one that carries a force somewhere.
    const std::vector<int> stages = StagesPropCarriesNothingIn(prop);
    if (stages.empty() || !PropNotDeterminedReason(prop).empty()) return {};
    const std::string load = FormatNumber(designLoad, "#####0.0");
    std::string line = "The prop at " + PropLevelText(Props[static_cast<std::size_t>(prop)]) +
                       " carries no force in any analysed stage it acts in (0.0 kN/m in " + StageListText(stages) +
                       "). ";
    // A design for no load checks the sections against nothing: what they
    // could carry is not in it.
    if (load == "0.0" || load == "-0.0")
        line += "The " + designed + " is designed for no load: its checks say nothing of the load it could carry.";
    else
        line += "The " + designed + " is designed for its minimum load of " + load + " kN/m alone.";
    return line;
}

std::vector<std::string> PropForceWarnings() {
    std::vector<std::string> lines;
    const int n = std::min<int>(AnalysedStageCount, static_cast<int>(StageResults.size()) - 2);
    if (n < 1) return lines;
    const int propCount = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    for (int j = 1; j <= propCount; ++j) {
        const int at = WallResults.PropTensionStage[static_cast<std::size_t>(j)];
        if (at == 0) continue;
        lines.push_back("The prop at " + PropLevelText(Props[j]) + " pulls on the wall in stage " +
                        std::to_string(at) + " (" +
                        FormatNumber(WallResults.PropTension[static_cast<std::size_t>(j)], "#####0.0") +
                        " kN/m, a tension): a prop cannot hold it.");
    }
    // Props less than a slice apart are one support of the wall model, and
    // each is given the force they carry together.
    const Single apart = AnalysisOptions.FineLevelSpacing > 0 ? AnalysisOptions.FineLevelSpacing : 0.25f;
    for (const AnalysisResults::PropSupportGroup& g : WallResults.PropSupportGroups) {
        std::string names;
        for (std::size_t m = 0; m < g.props.size(); ++m)
            names += (m == 0 ? "" : m + 1 == g.props.size() ? " and " : ", ") +
                     PropLevelText(Props[std::size_t(g.props[m])]);
        lines.push_back("The props at " + names + ", acting together from stage " + std::to_string(g.stage) +
                        ", are less than " + NumberText(apart) +
                        " m apart: they act as one support, and each is given the force they "
                        "carry together.");
    }
    return lines;
}

void ClearAnalysisResults() {
    AnalysedStageCount = 0;
    // The rows of levels set aside belong to the table made again below.
    Work.SetAsideLevels.clear();
    Work.NoLevelsAdded = false;
    WallResults.SequenceWarnings.clear();
    WallResults.Warnings.clear();
    ClearPropOutcomes();
    StageResults.assign(2, StageResultRecord{});
    TableStageOrdinal = 0;
    LevelResults.Create(CalcLevelCount > 0 ? CalcLevelCount : 0, 0);
    ZeroWallForces();
    SetGrid(2, 5);
}

void AnalyseWall() {
    AnalyseWallWithoutShowing();
    // An analysis asked for while one runs shows nothing of its own: the
    // running one shows what the last run found when it ends.
    if (!IsSet(AnalysisRunning)) CallHook(Ui().ShowDiagnostics, WallResults.diagnostics);
}

void AnalyseWallWithoutShowing() {
    // An analysis started from an event handled while this one yields must
    // not work over the same arrays: it is made once this one has ended.
    if (IsSet(AnalysisRunning)) {
        RerunRequested = true;
        MarkResultsOutOfDate(kWallResults);
        return;
    }
    AnalysisRunning = kTrue;
    int runs = 0;
    do {
        RerunRequested = false;
        try {
            RunAnalysis();
        } catch (const std::exception&) {
            // Data the calculation cannot work with: no results rather than wrong ones.
            ClearAnalysisResults();
            MarkResultsOutOfDate(kWallResults);
            if (!AnalysisWarningLable.empty() && AnalysisWarningLable.back() != '\r') AnalysisWarningLable += '\r';
            AnalysisWarningLable += "Unable to complete wall analysis.";
            WarningsChanged();
        }
    } while (RerunRequested && ++runs < 10);
    AnalysisRunning = kFalse;
}

void AnalyseStage() {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    LowPropMode = kFalse;
    AppliedPassiveFactor = 1;

    // A wall whose toe is not below its top has no length: its top and its
    // toe are one level, nothing can disturb it and every result would be a
    // zero. It fails, as a wall too short to stand does.
    if (!(Stages.at(CurrentStage).ToeLevel < WallGeometry.PileTopLevel)) {
        AppendWarning("In construction stage " + std::to_string(static_cast<int>(CurrentStage)) +
                      " the pile toe is not below the pile top: the wall has no length to analyse.");
        AnalysisFailed = kTrue;
        return;
    }

    // With a prop above the wall in place, any result would be that of a
    // wall reaching up to the prop, or of one without it: the stage has none
    // (the driver's warning names the prop).
    if (StageHoldsPropAboveWall(CurrentStage)) {
        ClearStageResults(CurrentStageOrdinal);
        return;
    }

    FindActiveProps();
    FactorSoils();
    // The stage's pressures and stability on the levels of its own state;
    // its wall forces on the whole list.
    SetAsideOtherStagesLevels();
    Work.StageMeetings.clear();
    RunPressureChain();
    // Where a rule bends the diagram inside a slice the stage gets a level of
    // its own, and its column is found again, whole, on the new list. The
    // rules give the same pressure at a level whatever levels lie beside it,
    // so a bend found on the new list is one the first run could not see (a
    // bend of the diagram a rule is measured against): a few passes settle it.
    for (int pass = 0; pass < 3 && InsertPressureBendLevels(); ++pass) {
        ClearStageColumn(CurrentStageOrdinal);
        RunPressureChain();
    }

    if (ActivePropCount == 0) {
        EmbedmentRestore restore{AnalysisOptions.EmbedmentFos, true};
        SavedEmbedmentFactor = AnalysisOptions.EmbedmentFos;
        AnalysisOptions.EmbedmentFos = AnalysisOptions.EmbedmentFos * o.CantileverFactor;
        if (AnalysisOptions.EmbedmentFos != 1) AddScaledLevels();
        CalcCantileverStability();
        if (AnalysisOptions.EmbedmentFos != 1) RemoveScaledLevels();
        AnalysisOptions.EmbedmentFos = SavedEmbedmentFactor;
        restore.active = false;
        RestoreOtherStagesLevels();
        if (IsSet(AnalysisFailed)) return;
        CalcCantileverForces();
    } else {
        // With an embedment factor a single prop's wall is checked on the
        // scaled wall for its factor, then on the real wall for its forces.
        // Where the real wall has no solution of its own it cannot stand
        // under the stage: the scaled wall's check whole, as it was, for the
        // forces to refuse the stage with the reason (what its real wall
        // holds, or its factor at its toe).
        const bool twoParts = o.EmbedmentFos != 1 && o.EmbedmentFos > 0 && ActivePropCount == 1;
        for (bool whole = !twoParts;; whole = true) {
            if (o.EmbedmentFos != 1) AddScaledLevels();
            {
                const CheckingFor part(whole ? CheckPart::Both : CheckPart::Factor);
                if (ActivePropCount == 1)
                    UseSingleProp();
                else
                    FindLowestProp();
            }
            if (IsSet(AnalysisFailed)) {
                RestoreOtherStagesLevels();
                return;
            }
            if (o.EmbedmentFos != 1) RemoveScaledLevels();
            if (whole) break;
            const CheckingFor part(CheckPart::Forces);
            if (CheckTheRealWallForTheForces()) break;
            LowPropMode = kFalse;
            AppliedPassiveFactor = 1;
        }
        RestoreOtherStagesLevels();
        CalcWallForces();
    }

    AccumulateDeflections();

    StageResults[CurrentStageOrdinal].CantileverBelowFrame = IsSet(CantileverBelowFrame) ? kTrue : kFalse;
    CantileverBelowFrame = kFalse;
}

void ListAnalysedStages() {
    AnalysedStageCount = 0;
    StageResults.assign(1, StageResultRecord{});
    Work.SoilCells.clear();
    const int count = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    for (int i = 1; i <= count; ++i) {
        if (!IsSet(Stages[i].Analyse)) continue;
        StageResultRecord r;
        r.StageNumber = static_cast<Integer>(i);
        StageResults.push_back(r);
        ++AnalysedStageCount;
    }
    if (AnalysedStageCount > 0) StageResults[AnalysedStageCount].PrintFlag = kTrue;
    StageResults.push_back(StageResultRecord{});
}

void MarkAnalysisStages() {
    const auto& sel = AnalysisOptions.StageSelection;
    const int count = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    if (sel[0] == 0) {
        for (int i = 1; i <= count; ++i) {
            StageRecord& s = Stages[i];
            s.Analyse = kFalse;
            bool mark = false;
            switch (s.Type) {
                case 2: case 3: case 9: case 10:
                    mark = IsSet(sel[3]);
                    break;
                case 6: case 7: case 8: case 23: case 24: case 25: case 26: case 27: case 28:
                    mark = IsSet(sel[4]);
                    break;
                case 1: case 16: case 17: case 18: case 19: case 20: case 21: case 22:
                    mark = IsSet(sel[5]);
                    break;
                case 11: case 12: case 13: case 14: case 15:
                    mark = true;
                    break;
                default:
                    break;
            }
            if (mark) s.Analyse = kTrue;
        }
        if (IsSet(sel[6]) && count >= 1) Stages[count].Analyse = kTrue;
    }
    for (int i = 1; i <= count; ++i)
        if (!StageMarkForcedBy(i).empty()) Stages[i].Analyse = kTrue;
    CallHook(StageMarksChanged());
}

std::function<void()>& StageMarksChanged() {
    static std::function<void()> hook;
    return hook;
}

std::string StageMarkForcedBy(int stage) {
    const auto& sel = AnalysisOptions.StageSelection;
    const int count = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    if (stage < 1 || stage > count) return {};
    if (IsSet(sel[1]) && stage < count && Stages[stage + 1].Type == 4) return "Before inserting each prop";
    if (IsSet(sel[2]) && Stages[stage].Type == 5) return "Removal of prop";
    return {};
}

void FindActiveProps() {
    ActivePropCount = 0;
    ActiveProps.assign(1, ActivePropRecord{});
    const StageRecord& s = Stages[CurrentStage];
    const int count = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    for (int i = 1; i <= count; ++i) {
        const PropRecord& p = Props[i];
        if (PropAboveWall(p)) continue;
        const Single level = PropAnalysisLevel(p);
        if (level >= s.PassiveSurfaceLevel && p.InstallStage <= CurrentStage && p.RemoveStage > CurrentStage) {
            ActiveProps.push_back(ActivePropRecord{static_cast<Integer>(i), level});
            ++ActivePropCount;
        }
    }
    // Highest first; props at one level keep their order.
    std::stable_sort(ActiveProps.begin() + 1, ActiveProps.end(),
                     [](const ActivePropRecord& a, const ActivePropRecord& b) { return a.Level > b.Level; });
}
