#include "analysis/projectload.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/projectfile.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/platform.h"

namespace {

// Whether a soil's strength and the slope are numbers the coefficient
// formulas can take; a damaged file may hold anything.
bool CoefficientInputsAreNumbers(const SoilRecord& s, Single slope) {
    for (Single x : {s.ActivePhi, s.PassivePhi, s.ActiveWallFriction, s.PassiveWallFriction, s.ActiveCohesion,
                     s.ActiveCohesionIncrease, s.PassiveCohesion, s.PassiveCohesionIncrease, slope})
        if (!std::isfinite(x)) return false;
    return true;
}

// The coefficients of the project soils, recomputed for the initial slope; a
// soil whose values are not numbers keeps the coefficients stored with it.
void RecomputeSoilCoefficients() {
    const Single slope = AnalysisOptions.InitialActiveSlope;
    for (int i = 1; i <= ProjectHeader.SoilCount; ++i)
        if (CoefficientInputsAreNumbers(Soils[i], slope)) CalcPressureCoefficients("O", static_cast<Integer>(i), slope, 0);
    if (CoefficientInputsAreNumbers(Soils[kFillSoil], slope))
        CalcPressureCoefficients("O", static_cast<Integer>(kFillSoil), slope, 0);
}

}  // namespace

bool LoadProjectBytes(const std::uint8_t* data, std::size_t size, std::string& reason) {
    Diagnostics unused;
    return LoadProjectBytes(data, size, reason, unused);
}

bool LoadProjectBytes(const std::uint8_t* data, std::size_t size, std::string& reason, Diagnostics& diagnostics) {
    ProjectAmendments amended;
    if (!LoadProjectBytes(data, size, reason, diagnostics, amended)) return false;
    if (!amended.empty()) Give(diagnostics, AmendedValuesMessage(amended));
    return true;
}

bool LoadProjectBytes(const std::uint8_t* data, std::size_t size, std::string& reason, Diagnostics& diagnostics,
                      ProjectAmendments& amended) {
    const ProjectReadState before = SaveReadState();
    if (!ReadProjectBytes(data, size, reason, diagnostics, amended)) return false;
    try {
        RecomputeSoilCoefficients();
        // The coefficients come from values already in range; one beyond the
        // coefficients' own bound (a near-vertical angle) is held at it.
        BringProjectIntoRange(CurrentProjectRecords());
    } catch (const std::exception& e) {
        RestoreReadState(before);
        amended = ProjectAmendments{};
        reason = e.what();
        return false;
    }
    return true;
}

namespace {

// The read's diagnostics go to the window (when there is one) as soon as the
// read has ended, before the window is brought up to date.
ProjectReadResult Failed(ProjectReadResult r, const std::string& text) {
    Give(r.diagnostics, text);
    CallHook(Ui().ShowDiagnostics, r.diagnostics);
    return r;
}

}  // namespace

ProjectReadResult ReadProjectFile() {
    ProjectPath.erase(std::remove(ProjectPath.begin(), ProjectPath.end(), '"'), ProjectPath.end());
    ProjectReadResult result;
    std::vector<std::uint8_t> bytes;
    std::string error;
    const bool read = ReadWholeFile(ProjectPath, bytes, error, kProjectFileSizeLimit);
    if (!read && error != kFileTooLarge)
        return Failed(std::move(result), "The file " + ProjectPath + " cannot be opened (" + error + ")." + '\r' +
                                             "The current project has not been changed.");
    if (!read) error = ProjectFileTooLargeReason();
    ProjectAmendments amended;
    if (!read || !LoadProjectBytes(bytes.data(), bytes.size(), error, result.diagnostics, amended))
        return Failed(std::move(result), "The file " + ProjectPath + " cannot be read as a project file." + '\r' +
                                             error + '\r' + "The current project has not been changed.");
    // The project and the window's view of it are the file's now: everything
    // built on the project before is built afresh, as for a new project.
    ResetProgramState(ResetKind::ProjectRead);

    DataModified = kFalse;
    MarkProjectChanged();
    // One notice of everything the read amended.
    if (!amended.empty()) Give(result.diagnostics, AmendedValuesMessage(amended));
    // One analysis of the project as the read settled it: the results grid
    // and the warning box show what the project now gives, and the props'
    // basic loads become the envelope forces.
    AnalyseWallWithoutShowing();
    MarkResultsOutOfDate(kSlipResults | kTiedResults | kCofferdamResults | kWallDesignResults);
    Append(result.diagnostics, WallResults.diagnostics);
    result.ok = true;
    CallHook(Ui().ShowDiagnostics, result.diagnostics);

    SuppressEvents = kTrue;
    CallHook(Ui().CaptionChanged);
    OptionsTabIndex = 0;
    MainTabIndex = 0;
    CurrentWaterProfile = 1;  // the first tab, "Profile 1", of the water profile dialog
    CallHook(Ui().RefreshCurrentTab);
    CallHook(Ui().LoadStageGrid);
    CallHook(Ui().RedrawSection);
    SuppressEvents = kFalse;
    return result;
}

ProjectReadResult OpenProject(const std::string& path, const std::string& title) {
    const std::string oldPath = ProjectPath, oldTitle = ProjectTitle;
    ProjectPath = path;
    ProjectTitle = title;
    ProjectReadResult result = ReadProjectFile();
    if (result.ok) return result;
    ProjectPath = oldPath;
    ProjectTitle = oldTitle;
    return result;
}
