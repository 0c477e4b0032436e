#include "analysis/projectload.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/projectfile.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/platform.h"

namespace {

void Message(const std::string& text) {
    platform::MsgBox(text, platform::Buttons::OK, platform::Icon::None);
}

// Whether a soil's strength and the slope are numbers the coefficient
// formulas can take; a damaged file may hold anything.
bool CoefficientInputsAreNumbers(const SoilRecord& s, Single slope) {
    for (Single x : {s.ActivePhi, s.PassivePhi, s.ActiveWallFriction, s.PassiveWallFriction, s.ActiveCohesion,
                     s.PassiveCohesion, slope})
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
    const ProjectReadState before = SaveReadState();
    if (!ReadProjectBytes(data, size, reason)) return false;
    try {
        RecomputeSoilCoefficients();
        // The coefficients come from values already in range; one beyond the
        // coefficients' own bound (a near-vertical angle) is held at it.
        BringProjectIntoRange(CurrentProjectRecords());
    } catch (const std::exception& e) {
        RestoreReadState(before);
        reason = e.what();
        return false;
    }
    return true;
}

bool ReadProjectFile() {
    ProjectPath.erase(std::remove(ProjectPath.begin(), ProjectPath.end(), '"'), ProjectPath.end());
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(ProjectPath, bytes, error)) {
        Message("The file " + ProjectPath + " cannot be opened (" + error + ")." + '\r' +
                "The current project has not been changed.");
        return false;
    }
    if (!LoadProjectBytes(bytes.data(), bytes.size(), error)) {
        Message("The file " + ProjectPath + " cannot be read as a project file." + '\r' + error + '\r' +
                "The current project has not been changed.");
        return false;
    }
    // The project and the window's view of it are the file's now: everything
    // built on the project before is built afresh, as for a new project.
    ResetProgramState(ResetKind::ProjectRead);

    DataModified = kFalse;
    MarkProjectChanged();
    // Two analyses back to back. The first settles the project just read:
    // stage levels below the toe are raised to it for good, the stage table is
    // closed up and the props' basic loads become the envelope forces. The
    // second analyses the settled project, so the results grid and the warning
    // box show what the project now gives: its results equal the first run's,
    // and the lines of the levels the first run raised are not given again.
    // The first run's messages would only be repeated by the second, so they
    // are held: each is shown once, by the second run, or after it if that
    // run did not raise it.
    std::vector<platform::MessageHold::Held> first, second;
    {
        platform::MessageHold hold(true);
        AnalyseWall();
        first = hold.Messages();
    }
    MarkResultsOutOfDate(kSlipResults | kTiedResults | kCofferdamResults);
    {
        platform::MessageHold pass(false);
        AnalyseWall();
        second = pass.Messages();
    }
    for (const auto& m : first)
        if (std::none_of(second.begin(), second.end(), [&](const auto& s) { return s.text == m.text; }))
            platform::MsgBox(m.text, m.buttons, m.icon, m.title);

    SuppressEvents = kTrue;
    CallHook(Ui().CaptionChanged);
    OptionsTabIndex = 0;
    MainTabIndex = 0;
    CurrentWaterProfile = 1;  // the first tab, "Profile 1", of the water profile dialog
    CallHook(Ui().RefreshCurrentTab);
    CallHook(Ui().LoadStageGrid);
    CallHook(Ui().RedrawSection);
    SuppressEvents = kFalse;
    return true;
}

bool OpenProject(const std::string& path, const std::string& title) {
    const std::string oldPath = ProjectPath, oldTitle = ProjectTitle;
    ProjectPath = path;
    ProjectTitle = title;
    if (ReadProjectFile()) return true;
    ProjectPath = oldPath;
    ProjectTitle = oldTitle;
    return false;
}
