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

// Calls f(bit, revision) for each result in `which` with the revision it was
// computed from; the wall design and every cofferdam frame also keep the
// revision they were last tried on, which an edit they do not read carries
// forward in the same way. Only the results asked for are visited: this runs
// on every edit and at the end of every calculation.
template <class F>
void ForEachRecord(unsigned which, F&& f) {
    if (which & kWallResults) f(kWallResults, *WallRevisionField());
    if (which & kSlipResults) f(kSlipResults, SlipSearch.revision);
    if (which & kTiedResults) f(kTiedResults, TiedWallDesign.revision);
    if (which & kWallDesignResults) {
        f(kWallDesignResults, WallDesign.revision);
        f(kWallDesignResults, WallDesign.tried);
    }
    if (which & kCofferdamResults) {
        for (int k = 1; k <= kMaxProps; ++k) {
            FrameDesignResult& frame = FrameDesigns.Frames[std::size_t(k)];
            f(kCofferdamResults, frame.revision);
            f(kCofferdamResults, frame.tried);
        }
    }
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
    ForEachRecord(kAllResults & ~readBy, [&](unsigned, Revision& rev) {
        if (rev == before) rev = Application.CurrentRevision;
    });
}

void MarkResultsComputed(unsigned which, Revision from) {
    ForEachRecord(which, [&](unsigned, Revision& rev) { rev = from; });
}

void MarkResultsOutOfDate(unsigned which) { MarkResultsComputed(which, kNoRevision); }

void ProjectRestoredTo(Revision then) {
    ++Application.CurrentRevision;  // what the project held in between is gone
    if (then == kNoRevision) return;
    ForEachRecord(kAllResults, [&](unsigned, Revision& rev) {
        if (rev == then) rev = Application.CurrentRevision;
    });
}

bool IsOutOfDate(unsigned which) {
    bool out = false;
    ForEachRecord(which & ~kCofferdamResults, [&](unsigned, Revision& rev) {
        if (rev != Application.CurrentRevision) out = true;
    });
    return out || ((which & kCofferdamResults) && CofferdamResultsOutOfDate());
}

void AppendWarning(const std::string& line) {
    AnalysisWarningLable += line;
    AnalysisWarningLable += '\r';
}
