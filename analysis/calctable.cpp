#include "analysis/calctable.h"

#include <algorithm>

#include "analysis/analysis.h"
#include "analysis/levelfactor.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/platform.h"

namespace {

constexpr const char* kPressure = "#####0.0;-#####0.0;\\ ";
constexpr const char* kForce = "#####0.0;-#####0.0;0.0";
constexpr const char* kDeflection = "######0;-######0;0";
constexpr const char* kStability = "####0.00;\\ ;\\ ";

bool EndsWithLine(const std::string& box, const std::string& line) {
    std::string text = box;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text.size() >= line.size() && text.compare(text.size() - line.size(), line.size(), line) == 0;
}

// Adds a closing line unless the analysis already wrote one like it; the
// line before it is ended first.
void CloseWarnings(const std::string& line, const std::string& already) {
    if (AnalysisWarningLable.find(already) != std::string::npos || EndsWithLine(AnalysisWarningLable, line)) return;
    if (!AnalysisWarningLable.empty() && AnalysisWarningLable.back() != '\r') AnalysisWarningLable += '\r';
    AnalysisWarningLable += line;
    CallHook(Ui().WarningsChanged);
}

bool Deflections() { return IsSet(DeflectionsValid); }

}  // namespace

void BringWallAnalysisUpToDate() {
    if (IsCurrent(kWallResults) && AnalysedStageCount > 0) return;
    AnalysisWarningLable.clear();
    CallHook(Ui().WarningsChanged);
    AnalyseWall();
    if (IsOutOfDate(kWallResults)) {
        CloseWarnings("Unable to complete analysis.\r", "Unable to complete");
        ClearAnalysisResults();
    } else if (AnalysedStageCount > 0) {
        CloseWarnings("Analysis completed.", "Analysis completed.");
    } else {
        CloseWarnings("No stages to analyse.", "No stages to analyse.");
    }
}

bool CalcTableHasResults() {
    const int n = AnalysedStageCount;
    if (n < 1 || static_cast<int>(StageResults.size()) <= n || CalcLevelCount < 1) return false;
    if (TableStageOrdinal < 1 || TableStageOrdinal > n) TableStageOrdinal = static_cast<Integer>(n);
    // The arrays must hold the stage's column and every level.
    return LevelResults.LastCol() >= TableStageOrdinal && LevelResults.LastRow() >= CalcLevelCount &&
           WallMoments.LastCol() >= TableStageOrdinal && WallMoments.LastRow() >= CalcLevelCount &&
           WallShears.LastCol() >= TableStageOrdinal && WallShears.LastRow() >= CalcLevelCount &&
           WallDeflections.LastCol() >= TableStageOrdinal && WallDeflections.LastRow() >= CalcLevelCount &&
           static_cast<int>(CalcLevels.size()) > CalcLevelCount;
}

std::string CalcTableCaption() {
    if (!CalcTableHasResults()) return "Table of pressures and wall forces";
    return "Table of pressures and wall forces for stage " + std::to_string(StageResults[TableStageOrdinal].StageNumber);
}

int CalcTableColumnCount() { return Deflections() ? 12 : 11; }

std::vector<std::string> CalcTableHeadings() {
    std::vector<std::string> h{"Calc. level",  "Active vertical", "Active earth", "Active water",
                               "Passive vertical", "Passive earth", "Passive water", "Nett total",
                               "Bend. moment", "Shear force"};
    if (Deflections()) h.push_back("Deflect (mm)");
    h.push_back("Stability FOS");
    return h;
}

std::vector<int> CalcTableLevels(bool increasedDetail) {
    std::vector<int> rows;
    if (!CalcTableHasResults()) return rows;
    if (increasedDetail) {
        const int last = std::min<int>(ToeLevelIndex, CalcLevelCount);
        for (int i = 1; i <= last; ++i) rows.push_back(i);
    } else {
        const int count = std::min<int>(OutputLevelCount, static_cast<int>(OutputLevels.size()) - 1);
        for (int i = 1; i <= count; ++i)
            if (OutputLevels[i] >= 1 && OutputLevels[i] <= CalcLevelCount) rows.push_back(OutputLevels[i]);
    }
    return rows;
}

std::vector<std::string> CalcTableRowTexts(int level) {
    const int cols = CalcTableColumnCount();
    std::vector<std::string> cells(static_cast<std::size_t>(cols));
    if (!CalcTableHasResults() || level < 1 || level > CalcLevelCount) return cells;
    const int s = TableStageOrdinal;
    const Single z = CalcLevels[level].Level;
    const int stage = StageResults[s].StageNumber;
    if (stage >= 0 && stage <= kMaxStages && Stages[stage].ToeLevel > z) return cells;

    const LevelResultRecord& r = LevelResults(level, s);
    const char marker = r.Marker.data()[0];
    cells[0] = (marker != ' ' && marker != '\0' ? std::string(1, marker) : std::string()) +
               FormatNumber(z, "####0.00");
    cells[1] = FormatNumber(r.ActiveEffectiveStress, kPressure);
    cells[2] = FormatNumber(r.ActivePressure, kPressure);
    cells[3] = FormatNumber(r.ActiveWater, kPressure);
    cells[4] = FormatNumber(r.PassiveEffectiveStress, kPressure);
    cells[5] = FormatNumber(r.PassivePressure, kPressure);
    cells[6] = FormatNumber(r.PassiveWater, kPressure);
    // A stage with a prop above the wall has no pressures: no nett zero.
    cells[7] = StageHoldsPropAboveWall(stage) ? std::string("N/A") : FormatNumber(r.NetPressure, kForce);
    // Forces and deflections a stage could not have are not shown as zeros.
    const StageResultRecord& res = StageResults[s];
    const bool forces = !IsSet(res.ForcesUndetermined);
    cells[8] = forces ? FormatNumber(WallMoments(level, s), kForce) : std::string("N/A");
    cells[9] = forces ? FormatNumber(WallShears(level, s), kForce) : std::string("N/A");
    if (Deflections())
        cells[10] = forces && !IsSet(res.DeflectionsUndetermined) ? FormatNumber(WallDeflections(level, s), kDeflection)
                                                                  : std::string("N/A");
    // The factor the printed stage table shows at the level, in the tab's pattern.
    cells[static_cast<std::size_t>(cols - 1)] = LevelFactorText(r, kStability);
    return cells;
}

bool ChooseTableStage(int row, int gridRows) {
    if (row <= 0 || row >= gridRows - 1 || row == TableStageOrdinal || row > AnalysedStageCount) return false;
    TableStageOrdinal = static_cast<Integer>(row);
    return true;
}
