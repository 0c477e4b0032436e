#include "analysis/programstate.h"

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/settings.h"
#include "model/defaults.h"
#include "model/records.h"
#include "model/results.h"
#include "model/stateowners.h"
#include "model/viewstate.h"
#include "platform/platform.h"

#include <filesystem>
#include <system_error>

namespace {

std::string WithSlash(std::string f) {
    if (f.empty() || f.back() != '/') f += '/';
    return f;
}

void FindFolders(const StartOptions& options) {
    if (!options.programFolder.empty()) {
        ProgramFolder = WithSlash(options.programFolder);
        HelpFile = ProgramFolder + "ryn.html";
    }
    DataFolder = WithSlash(platform::Current().AppDataLocation()) + "TARQ/RYN/";
    DocumentsFolder = WithSlash(platform::Current().DocumentsLocation()) + "TARQ/RYN/";
    if (!options.makeFolders) return;
    // Failures are ignored: later file operations report their own.
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(DataFolder, ec);
    // Settings, libraries and page images are the user's own: keep them private.
    fs::permissions(DataFolder, fs::perms::owner_all, fs::perm_options::replace, ec);
    fs::create_directories(DocumentsFolder, ec);
}

// The analysis state and its results as they are before any analysis ran.
void ResetAnalysis() {
    // An analysis in progress (this reset came from an event handled while it
    // yields) keeps its guard, so that it still runs once more when it ends.
    const Flag running = Work.AnalysisRunning;
    const bool rerun = Work.RerunRequested;
    Work = AnalysisWork{};
    Work.AnalysisRunning = running;
    Work.RerunRequested = rerun;
    WallResults = AnalysisResults{};
    // The empty results sized to the levels, and the results grid told.
    ClearAnalysisResults();
    PreparedStages = StagePreparation{};
    FactoredSoils.fill(SoilRecord{});
    DerivedDeflectionData = DeflectionRecord{};
}

}  // namespace

void ResetProgramState(ResetKind kind) {
    if (kind == ResetKind::ProgramStart) {
        Project = ProjectState{};
        DerivedData = DerivedSoilState{};
        Drawing = DrawingState{};
        SuppressEvents = kFalse;
        BoxEdited = kFalse;
    }
    if (kind != ResetKind::ProjectRead) {
        View = ViewState{};
        SetProjectDefaults();
        SetNewProjectChoices();
    }
    ResetAnalysis();
    // The results built on the analysis, as before any calculation ran.
    WallDesign = WallDesignResult{};
    SlipSearch = SlipResult{};
    TiedWallDesign = TiedWallResult{};
    FrameDesigns = FrameDesignSet{};
    ResetRegisteredOwners(kind != ResetKind::ProgramStart);
    if (kind != ResetKind::ProjectRead) AnalysisWarningLable.clear();
    // No analysis, so nothing built on one is up to date.
    MarkResultsOutOfDate(kAllResults);
}

Diagnostics StartProgram(const StartOptions& options) {
    FindFolders(options);
    Diagnostics said;
    if (options.settings == StartSettings::FromFile) Append(said, ReadSettingsFile());
    Append(said, ReadCustomSectionFile());
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    ResetProgramState(ResetKind::ProgramStart);
    if (options.settings == StartSettings::Defaults) SetSettingsDefaults();
    return said;
}
