#include "model/appstate.h"

#include <array>
#include <utility>

#include "model/results.h"

ApplicationState Application;

namespace {

// Where the wall analysis results keep their revision: told while the
// program's static objects are built, before main runs, so a function's own
// static that exists before it is told. Until then (a program without the
// analysis) a field that stays kNoRevision: no wall results, never current.
Revision*& WallRevisionField() {
    static Revision none = kNoRevision;
    static Revision* field = &none;
    return field;
}

// Each result of the set with the revision it was computed from.
std::array<std::pair<unsigned, Revision*>, 4> Records() {
    return {{{kWallResults, WallRevisionField()},
             {kSlipResults, &SlipSearch.revision},
             {kTiedResults, &TiedWallDesign.revision},
             {kCofferdamResults, &FrameDesign.revision}}};
}

}  // namespace

bool KeepWallRevisionIn(Revision* field) {
    if (field) WallRevisionField() = field;
    return true;
}

Revision ProjectRevision() { return Application.CurrentRevision; }

void MarkProjectChanged(unsigned readBy) {
    const Revision before = Application.CurrentRevision++;
    for (auto [bit, rev] : Records())
        if (!(readBy & bit) && *rev == before) *rev = Application.CurrentRevision;
}

void MarkResultsComputed(unsigned which, Revision from) {
    for (auto [bit, rev] : Records())
        if (which & bit) *rev = from;
}

void MarkResultsOutOfDate(unsigned which) { MarkResultsComputed(which, kNoRevision); }

void ProjectRestoredTo(Revision then) {
    ++Application.CurrentRevision;  // what the project held in between is gone
    for (auto [bit, rev] : Records())
        if (then != kNoRevision && *rev == then) *rev = Application.CurrentRevision;
}

bool IsOutOfDate(unsigned which) {
    for (auto [bit, rev] : Records())
        if ((which & bit) && *rev != Application.CurrentRevision) return true;
    return false;
}

void AppendWarning(const std::string& line) {
    AnalysisWarningLable += line;
    AnalysisWarningLable += '\r';
}
