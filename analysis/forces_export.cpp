#include "analysis/forces_export.h"

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/platform.h"

namespace {

constexpr const char* kLevelFormat = "######.000";
constexpr const char* kForceFormat = "#######.0";

// The last calculation level written: levels from entry 1 down, as long as
// they are at or above the lowest toe.
int LastExportedLevel() {
    int last = 0;
    for (int i = 1; i <= CalcLevelCount && i < static_cast<int>(CalcLevels.size()); ++i) {
        if (CalcLevels[i].Level < LowestToeLevel) break;
        last = i;
    }
    return last;
}

void AppendBlock(std::string& line, const std::string& text, int count) {
    for (int k = 0; k < count; ++k) line += "," + text;
}

}  // namespace

std::string WallForcesExportProblem() {
    const int n = AnalysedStageCount;
    if (IsOutOfDate(kWallResults) || n < 1)
        return "There are no wall forces to export." "\r"
               "Complete a wall analysis with at least one analysed stage first.";
    // The arrays must hold what the last analysis says it made.
    const bool shaped = static_cast<int>(StageResults.size()) > n && CalcLevelCount >= 1 &&
                        static_cast<int>(CalcLevels.size()) > CalcLevelCount &&
                        WallMoments.LastCol() >= n + 2 && WallShears.LastCol() >= n + 2 &&
                        WallMoments.LastRow() >= CalcLevelCount && WallShears.LastRow() >= CalcLevelCount;
    if (!shaped)
        return "The wall forces of the last analysis are incomplete and cannot be exported." "\r"
               "Run the wall analysis again.";
    return {};
}

std::string WallForcesCsvText() {
    const int n = AnalysedStageCount;
    const int cols = n + 2;
    std::string out;

    std::string line = "Calc'";
    AppendBlock(line, "Moment", cols);
    AppendBlock(line, "Shear", cols);
    out += line + "\r\n";

    std::string labels;
    for (int k = 1; k <= n; ++k) labels += ",Stage " + std::to_string(StageResults[k].StageNumber);
    labels += ",Minimum,Maximum";
    out += "Level" + labels + labels + "\r\n";

    line = "m";
    AppendBlock(line, "kNm/m", cols);
    AppendBlock(line, "kN/m", cols);
    out += line + "\r\n";

    // A stage whose wall model could not be solved has no forces: its
    // columns, and the envelope over it, say so rather than show zeros.
    std::vector<bool> known(static_cast<std::size_t>(cols) + 1, true);
    bool allKnown = true;
    for (int k = 1; k <= n; ++k) {
        known[static_cast<std::size_t>(k)] = !IsSet(StageResults[k].ForcesUndetermined);
        allKnown = allKnown && known[static_cast<std::size_t>(k)];
    }
    known[static_cast<std::size_t>(n + 1)] = known[static_cast<std::size_t>(n + 2)] = allKnown;
    auto field = [&](const LevelTable<Single>& t, int i, int c) {
        return known[static_cast<std::size_t>(c)] ? FormatNumber(t(i, c), kForceFormat) : std::string("N/A");
    };

    const int last = LastExportedLevel();
    for (int i = 1; i <= last; ++i) {
        line = FormatNumber(CalcLevels[i].Level, kLevelFormat);
        for (int c = 1; c <= cols; ++c) line += "," + field(WallMoments, i, c);
        for (int c = 1; c <= cols; ++c) line += "," + field(WallShears, i, c);
        out += line + "\r\n";
    }
    return out;
}

bool WriteWallForcesFile(const std::string& path, std::string& error) {
    return WriteFileAtomic(path, WallForcesCsvText(), error);
}

void ExportWallForces() {
    // Refused before the file dialog: there is nothing worth naming a file for.
    std::string problem = WallForcesExportProblem();
    if (!problem.empty()) {
        platform::MsgBox(problem, platform::Buttons::OK, platform::Icon::Exclamation);
        return;
    }

    platform::FileDialogRequest request;
    request.save = true;
    request.title = "CSV Export Filename";
    request.filter = "Comma separated values|*.csv";
    // The dialog proposes "forces.csv" beside the project file.
    const std::string::size_type slash = ProjectPath.find_last_of('/');
    request.initialPath = slash == std::string::npos ? std::string("forces.csv")
                                                     : ProjectPath.substr(0, slash + 1) + "forces.csv";
    std::string chosen;
    if (!platform::FileDialog(request, chosen)) return;
    // The path is kept as chosen: letter case matters to the file system.
    ForcesFileName = chosen;
    if (ForcesFileName.empty()) return;
    platform::YieldToEvents();

    if (FileExists(ForcesFileName)) {
        platform::Answer a = platform::MsgBox("File " + ForcesFileName + " already exists." "\r"
                                              "Do you wish to overwrite this file?",
                                              platform::Buttons::YesNo, platform::Icon::Question);
        if (a != platform::Answer::Yes) return;
    }

    std::string error;
    bool written = false;
    {
        platform::BusyCursor busy;
        platform::YieldToEvents();
        // An event handled in that yield may have changed the results.
        problem = WallForcesExportProblem();
        if (problem.empty()) written = WriteWallForcesFile(ForcesFileName, error);
    }
    if (!problem.empty()) {
        platform::MsgBox(problem, platform::Buttons::OK, platform::Icon::Exclamation);
        return;
    }
    if (!written)
        platform::MsgBox("The wall forces could not be written to " + ForcesFileName + "." "\r" + error,
                         platform::Buttons::OK, platform::Icon::Exclamation);
}
