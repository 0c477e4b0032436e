// Command-line driver: opens a project file through the program's own reader
// (with its upgrades of older versions) and optionally saves it again with
// the program's own writer. Messages that would be boxes go to standard error.
// After opening, the wall analysis runs and standard output gets the results
// grid as the Wall Analysis tab shows it (heading row first, one row per
// line, cells separated by tabs), then the lines of the analysis warning box.
// With --forces the wall forces are written to FILE.csv as the "Export wall
// forces" button writes them. With --design the structural design of the
// wall follows: a line "Design checks", one tab-separated line per check
// (description, required, provided, units with 4 decimals, then "pass" or
// "fail"), then the design messages, one a line.
//
//   tarq-analyse PROJECT.ryn [--save OUT.ryn] [--forces FILE.csv] [--design]
//
// Exit status 0 on success; 1 when the project cannot be read or written
// (the program's message is on standard error); 2 for a wrong command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces_export.h"
#include "design/design.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/format.h"
#include "model/projectfile.h"
#include "platform/platform.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tarq-analyse PROJECT.ryn [--save OUT.ryn] [--forces FILE.csv] [--design]\n");
    return 2;
}

// The start-up the reader relies on: folders and the section catalogues.
void StartUp() {
    platform::Backend& b = platform::Current();
    DataFolder = b.AppDataLocation() + "/TARQ/RYN/";
    DocumentsFolder = b.DocumentsLocation() + "/TARQ/RYN/";
    ReadCustomSectionFile();
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    SetProjectDefaults();
}

void PrintCells(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c) line += '\t';
        line += cells[c];
    }
    std::printf("%s\n", line.c_str());
}

// The results grid (no data rows without analysed stages) and the warning box.
void PrintResults() {
    PrintCells(ResultHeadingTexts());
    if (AnalysedStageCount > 0)
        for (int k = 1; k <= AnalysedStageCount + 1; ++k) PrintCells(ResultRowTexts(k));
    std::string line;
    for (char c : AnalysisWarningLable) {
        if (c == '\r') {
            std::printf("%s\n", line.c_str());
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The wall design of the analysed project: its checks, then its messages.
void PrintDesign() {
    DesignWall();
    std::printf("Design checks\n");
    for (int i = 1; i <= DesignCheckCount; ++i) {
        const DesignCheckRecord& c = DesignChecks[std::size_t(i)];
        std::string description = c.Description.trimmed();
        description.erase(0, description.find_first_not_of(' '));
        std::string units = c.Units.trimmed();
        units.erase(0, units.find_first_not_of(' '));
        PrintCells({description, FormatNumber(c.Required, "0.0000"), FormatNumber(c.Provided, "0.0000"), units,
                    CheckPasses(c) ? "pass" : "fail"});
    }
    for (const std::string& m : DesignMessages) std::printf("%s\n", m.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string project, saveTo, forces;
    bool design = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--design") {
            design = true;
        } else if (a == "--save" || a == "--forces") {
            if (i + 1 >= argc) return Usage();
            (a == "--save" ? saveTo : forces) = argv[++i];
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return Usage();
        } else if (project.empty()) {
            project = a;
        } else {
            return Usage();
        }
    }
    if (project.empty()) return Usage();

    StartUp();
    ProjectPath = project;
    ProjectTitle = FileNamePart(project);
    if (!ReadProjectFile()) return 1;
    AnalyseWall();
    PrintResults();
    if (design) PrintDesign();

    if (!saveTo.empty()) {
        ProjectPath = saveTo;
        ProjectTitle = FileNamePart(saveTo);
        if (!WriteProjectFile()) return 1;
    }
    if (!forces.empty()) {
        std::string problem = WallForcesExportProblem();
        for (char& c : problem)
            if (c == '\r') c = ' ';
        if (!problem.empty()) {
            std::fprintf(stderr, "tarq-analyse: %s\n", problem.c_str());
            return 1;
        }
        std::string error;
        if (!WriteWallForcesFile(forces, error)) {
            std::fprintf(stderr, "tarq-analyse: the wall forces could not be written to %s: %s\n", forces.c_str(),
                         error.c_str());
            return 1;
        }
    }
    return 0;
}
