#include "model/appstate.h"

#include <array>
#include <utility>

ApplicationState Application;

namespace {

// Each result of the set with its record.
std::array<std::pair<unsigned, Revision*>, 4> Records() {
    return {{{kWallResults, &ResultsComputedFrom.Wall},
             {kSlipResults, &ResultsComputedFrom.Slip},
             {kTiedResults, &ResultsComputedFrom.Tied},
             {kCofferdamResults, &ResultsComputedFrom.Cofferdam}}};
}

}  // namespace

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
