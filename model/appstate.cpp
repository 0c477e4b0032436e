#include "model/appstate.h"

#include <array>
#include <utility>

#include "model/records.h"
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

// Each result of the set with the revision it was computed from; the wall
// design and every cofferdam frame also keep the revision they were last
// tried on, which an edit they do not read carries forward in the same way.
constexpr std::size_t kRecordCount = 5 + 2 * kMaxProps;
std::array<std::pair<unsigned, Revision*>, kRecordCount> Records() {
    std::array<std::pair<unsigned, Revision*>, kRecordCount> r{{{kWallResults, WallRevisionField()},
                                                                {kSlipResults, &SlipSearch.revision},
                                                                {kTiedResults, &TiedWallDesign.revision},
                                                                {kWallDesignResults, &WallDesign.revision},
                                                                {kWallDesignResults, &WallDesign.tried}}};
    for (int f = 1; f <= kMaxProps; ++f) {
        FrameDesignResult& frame = FrameDesigns.Frames[std::size_t(f)];
        r[std::size_t(3 + 2 * f)] = {kCofferdamResults, &frame.revision};
        r[std::size_t(4 + 2 * f)] = {kCofferdamResults, &frame.tried};
    }
    return r;
}

// The cofferdam results stand for the design of the frame on show
// (CurrentFrame): they are current when that frame has a successful design
// from the project as it is now. Another frame's design is that frame's.
bool CofferdamResultsOutOfDate() {
    if (CurrentFrame < 1 || CurrentFrame > kMaxProps) return true;
    return FrameDesigns.Frames[std::size_t(CurrentFrame)].revision != Application.CurrentRevision;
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
        if ((which & bit) && bit != kCofferdamResults && *rev != Application.CurrentRevision) return true;
    return (which & kCofferdamResults) && CofferdamResultsOutOfDate();
}

void AppendWarning(const std::string& line) {
    AnalysisWarningLable += line;
    AnalysisWarningLable += '\r';
}
