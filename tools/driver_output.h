// What the command-line drivers share about their two streams: the messages
// that would be boxes go to standard error, each text once a run, and a run
// whose standard output could not be written is not reported as a success.
#pragma once

#include <cstdio>
#include <set>
#include <string>

#include "analysis/analysis.h"
#include "model/binio.h"
#include "model/diagnostics.h"
#include "model/records.h"
#include "model/results.h"

namespace driver {

// Standard output flushed, so that what went before a message stands before
// it; a failure is kept for the end of the run (FinishOutput).
inline void FlushOutput() {
    std::string reason;
    FlushStandardOutput(reason);
}

// The messages to standard error, in order. A message that has been printed
// already in this run is not printed again: a calculation repeated for every
// frame, check row or page (a missing table file) would otherwise say the
// same thing over and over.
inline void PrintDiagnostics(const Diagnostics& list) {
    static std::set<std::string> printed;
    Diagnostics fresh;
    for (const Diagnostic& d : list)
        if (printed.insert(d.text).second) fresh.push_back(d);
    FlushOutput();
    std::fputs(DiagnosticsText(fresh).c_str(), stderr);
}

// A "Design" row whose stability FOS or required toe level the analysis could
// not determine (it prints "N/A") leaves the wall without a design basis: the
// run is not a success. Says which on standard error; false when the row is
// determined, or when there is no such row (a failed analysis says so itself).
inline bool DesignRowUndetermined(const char* program) {
    const int n = AnalysedStageCount;
    if (IsSet(AnalysisFailed) || n < 1 || StageResults.size() < std::size_t(n) + 2) return false;
    const StageResultRecord& row = StageResults[std::size_t(n) + 1];
    const bool fos = row.Fos == kNotDetermined;
    const bool toe = row.RequiredToeLevel == kNotDetermined;
    if (!fos && !toe) return false;
    const char* what = fos && toe ? "stability FOS and required toe level"
                       : fos      ? "stability FOS"
                                  : "required toe level";
    FlushOutput();
    std::fprintf(stderr, "%s: the %s of the Design row could not be determined (\"N/A\")\n", program, what);
    return true;
}

// A wall analysis that failed, or did not run for want of soils or of a stage
// to analyse, is a failure of the run in both drivers, whatever else they
// were asked for. Says which on standard error; false when the analysis
// stands.
inline bool WallAnalysisDidNotStand(const char* program) {
    if (IsSet(AnalysisFailed)) {
        FlushOutput();
        std::fprintf(stderr, "%s: %s\n", program, kWallAnalysisFailedReason);
        return true;
    }
    if (AnalysedStageCount > 0) return false;
    FlushOutput();
    std::fprintf(stderr, "%s: the wall analysis did not run: %s\n", program,
                 ProjectHeader.SoilCount <= 0 ? "the project has no soils data" : kNoAnalysedStageReason);
    return true;
}

// A prop whose "Design" row cell reads "N/A" (it acts in no analysed stage,
// in a stage whose forces are not known, or only in tension) has no design
// force: nothing built on the results can stand for it, and the run is not
// a success. Says which and why on standard error; false when every prop's
// force was found, or when there is no such row (a failed analysis says so
// itself).
inline bool PropDesignForcesUndetermined(const char* program) {
    const int n = AnalysedStageCount;
    if (IsSet(AnalysisFailed) || n < 1 || StageResults.size() < std::size_t(n) + 2) return false;
    bool any = false;
    for (int j = 1; j <= ProjectHeader.PropCount && j <= kMaxProps; ++j) {
        const std::string why = PropNotDeterminedReason(j);
        if (why.empty()) continue;
        if (!any) FlushOutput();
        any = true;
        std::fprintf(stderr, "%s: prop %d has no design force (\"N/A\"): %s\n", program, j, why.c_str());
    }
    return any;
}

// The run's exit status once standard output is flushed: 1 with the reason on
// standard error when what it printed there could not be written (a full
// disk, a closed stream), whatever else went right.
inline int FinishOutput(const char* program, int status) {
    std::string reason;
    if (FlushStandardOutput(reason)) return status;
    std::fprintf(stderr, "%s: standard output could not be written: %s\n", program, reason.c_str());
    return status == 0 ? 1 : status;
}

}  // namespace driver
