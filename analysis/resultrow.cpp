// The texts of the results grid: one row per analysed stage and the
// "Design" envelope row, and the heading row.
#include <algorithm>
#include <string>

#include "analysis/analysis.h"
#include "analysis/designrow.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/platform.h"
#include "platform/platform.h"

std::vector<std::string> ResultRowTexts(int ordinal) {
    const int cols = std::max<int>(AnalysisGridCols, 5);
    std::vector<std::string> cells(static_cast<std::size_t>(cols));
    if (ordinal < 1 || ordinal >= static_cast<int>(StageResults.size())) return cells;
    const StageResultRecord& r = StageResults[ordinal];
    const bool design = ordinal > AnalysedStageCount;

    cells[0] = design ? std::string("Design") : std::to_string(r.StageNumber);
    if (r.CantileverBelowFrame != 0)
        cells[1] = "Cantilever";
    else if (r.Fos == kNotDetermined)
        cells[1] = "N/A";
    else if (r.Fos > 100)
        cells[1] = ">100.00";
    else
        cells[1] = FormatNumber(r.Fos, "####0.00");
    cells[2] = r.RequiredToeLevel == kNotDetermined ? std::string("N/A") : FormatNumber(r.RequiredToeLevel, "####0.00");
    // Forces of a wall model that could not be solved are not known: no number.
    const bool forcesKnown = !IsSet(r.ForcesUndetermined);
    auto force = [&](Single v) { return forcesKnown ? FormatNumber(v, "#####0.0") : std::string("N/A"); };
    cells[3] = force(r.MaxMoment);
    cells[4] = force(r.MaxShear);
    for (int c = 5; c < cols; ++c) {
        const int prop = c - 4;
        if (prop > kMaxProps || prop >= static_cast<int>(r.PropForces.size())) break;
        cells[c] = PropForceText(ordinal, prop);
    }
    return cells;
}

std::string PropForceText(int ordinal, int prop) {
    if (ordinal < 1 || ordinal >= static_cast<int>(StageResults.size()) || prop < 1 || prop > kMaxProps) return {};
    const StageResultRecord& r = StageResults[ordinal];
    const PropRecord& p = Props[prop];
    // The envelope of a prop with no design force (acting in no analysed
    // stage, in a stage whose forces are not known, or only in tension) is
    // no number; that of any other prop is, whatever other stages lack.
    if (ordinal > AnalysedStageCount) {
        if (!PropNotDeterminedReason(prop).empty()) return "N/A";
        return DesignPropForceText(prop, "#####0.0");
    }
    // A stage row shows a force only where the prop acts, so that 0.0 is
    // always a force found: blank before it is in, in the stage that removes
    // it and where the passive side has buried it.
    if (!PropShownInRow(p, r.StageNumber)) return {};
    if (IsSet(r.ForcesUndetermined)) return "N/A";
    return FormatNumber(r.PropForces[prop], "#####0.0");
}

Single PropDesignPull(int prop) {
    if (prop < 1 || prop > kMaxProps || prop > ProjectHeader.PropCount) return 0;
    if (WallResults.PropTensionStage[std::size_t(prop)] == 0) return 0;
    return WallResults.PropTension[std::size_t(prop)];
}

std::string DesignPropForceText(int prop, const std::string& pattern) {
    const int design = AnalysedStageCount + 1;
    if (prop < 1 || prop > kMaxProps || design < 2 || design >= static_cast<int>(StageResults.size())) return {};
    std::string text = FormatNumber(StageResults[std::size_t(design)].PropForces[std::size_t(prop)], pattern);
    const Single pull = PropDesignPull(prop);
    if (pull < 0) {
        // A pattern that leaves nil blank would leave the pull standing alone,
        // read as the design force.
        if (text.empty()) text = "0";
        text += " / " + FormatNumber(pull, pattern);
    }
    return text;
}

std::vector<std::string> ResultHeadingTexts() {
    const int cols = std::max<int>(AnalysisGridCols, 5);
    std::vector<std::string> cells{"Stage ref.", "Stability FOS", "Required toe level", "Maximum bending",
                                   "Maximum shear"};
    for (int c = 5; c < cols; ++c) {
        const int prop = c - 4;
        cells.push_back(prop <= kMaxProps ? "Prop at " + FormatNumber(Props[prop].Level, "####0.00") : std::string());
    }
    return cells;
}

void ShowResultRow(int ordinal) {
    CallHook(Ui().ShowResultRow, ordinal);
    platform::YieldToEvents();
}
