#include "model/appstate.h"

#include <array>
#include <utility>

Flag DataModified = kFalse;
Flag SuppressEvents = kFalse;
Flag BoxEdited = kFalse;

ResultRevisions ResultsComputedFrom;

namespace {

// Starts above kNoRevision, so that no result is current before it is computed.
Revision CurrentRevision = kNoRevision + 1;

// Each result of the set with its record.
std::array<std::pair<unsigned, Revision*>, 4> Records() {
    return {{{kWallResults, &ResultsComputedFrom.Wall},
             {kSlipResults, &ResultsComputedFrom.Slip},
             {kTiedResults, &ResultsComputedFrom.Tied},
             {kCofferdamResults, &ResultsComputedFrom.Cofferdam}}};
}

}  // namespace

Revision ProjectRevision() { return CurrentRevision; }

void MarkProjectChanged(unsigned readBy) {
    const Revision before = CurrentRevision++;
    for (auto [bit, rev] : Records())
        if (!(readBy & bit) && *rev == before) *rev = CurrentRevision;
}

void MarkResultsComputed(unsigned which, Revision from) {
    for (auto [bit, rev] : Records())
        if (which & bit) *rev = from;
}

void MarkResultsOutOfDate(unsigned which) { MarkResultsComputed(which, kNoRevision); }

void ProjectRestoredTo(Revision then) {
    ++CurrentRevision;  // what the project held in between is gone
    for (auto [bit, rev] : Records())
        if (then != kNoRevision && *rev == then) *rev = CurrentRevision;
}

bool IsOutOfDate(unsigned which) {
    for (auto [bit, rev] : Records())
        if ((which & bit) && *rev != CurrentRevision) return true;
    return false;
}

std::string ProgramFolder;
std::string DataFolder;
std::string DocumentsFolder;
std::string ProjectPath;
std::string ProjectTitle = "untitled";

std::string AnalysisWarningLable;
void AppendWarning(const std::string& line) {
    AnalysisWarningLable += line;
    AnalysisWarningLable += '\r';
}
