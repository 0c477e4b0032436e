// Program-wide state flags and folders that every subsystem reads.
#pragma once

#include <cstdint>
#include <string>

#include "model/vbtypes.h"

// The project's revision. Every edit to what the project holds increases it,
// and every result records the revision it was computed from: a result is out
// of date exactly when that is not the project's revision now.
using Revision = std::uint64_t;
inline constexpr Revision kNoRevision = 0;  // computed from no project; never current

// The results whose revisions are kept here, as bits of a set.
enum ResultSet : unsigned {
    kNoResults = 0,
    kWallResults = 1u << 0,       // the staged wall analysis
    kSlipResults = 1u << 1,       // the slip circle search
    kTiedResults = 1u << 2,       // the tied wall design
    kCofferdamResults = 1u << 3,  // the frames' designs; current: the frame on show's
    kWallDesignResults = 1u << 4, // the structural design of the wall
    kAllResults = kWallResults | kSlipResults | kTiedResults | kCofferdamResults | kWallDesignResults,
};

// Each result keeps the revision it was computed from in a field of its own
// object: `revision` of the wall analysis results (analysis/analysis.h) and
// of SlipSearch, TiedWallDesign and each of FrameDesigns (model/results.h). The wall
// analysis results, which this library cannot name, tell where theirs is
// kept; returns true so that it can initialise a namespace-scope constant
// beside the results.
bool KeepWallRevisionIn(Revision* field);

// The program's own state beside the project: the folders it works in and
// the session with the project in hand. One instance, Application.
struct ApplicationState {
    // Folders, each ending in '/', and the help file, set once at start-up
    // from the desktop's locations. No reset touches them: they are the
    // machine's, not the project's.
    std::string ProgramFolder;
    std::string DataFolder;       // <per-user data>/TARQ/RYN/
    std::string DocumentsFolder;  // <documents>/TARQ/RYN/
    std::string HelpFile;         // the file the Help menu opens

    // The session with the project in hand.
    Flag DataModified = kFalse;    // -1 when the project has unsaved changes
    Flag SuppressEvents = kFalse;  // -1 while the program fills controls
    Flag BoxEdited = kFalse;       // -1 once a main-window text box has been edited
    // The project's path (with its file name) and title (the file name shown).
    std::string ProjectPath;
    std::string ProjectTitle = "untitled";
    // The analysis warning box: lines each followed by a carriage return.
    std::string AnalysisWarningLable;
    // The project's revision now. Starts above kNoRevision, so that no result
    // is current before it is computed.
    Revision CurrentRevision = kNoRevision + 1;
};
extern ApplicationState Application;

inline std::string& ProgramFolder = Application.ProgramFolder;
inline std::string& DataFolder = Application.DataFolder;
inline std::string& DocumentsFolder = Application.DocumentsFolder;
inline std::string& HelpFile = Application.HelpFile;
inline Flag& DataModified = Application.DataModified;
inline Flag& SuppressEvents = Application.SuppressEvents;
inline Flag& BoxEdited = Application.BoxEdited;
inline std::string& ProjectPath = Application.ProjectPath;
inline std::string& ProjectTitle = Application.ProjectTitle;
inline std::string& AnalysisWarningLable = Application.AnalysisWarningLable;

Revision ProjectRevision();

// An edit of the project. The revision increases, so every result is out of
// date, except that a result outside `readBy` that was current stays current:
// it does not read what changed (a slip grid edit leaves the wall analysis be).
void MarkProjectChanged(unsigned readBy = kAllResults);

// The results in `which` were computed from the project at revision `from`.
void MarkResultsComputed(unsigned which, Revision from);
inline void MarkResultsComputed(unsigned which) { MarkResultsComputed(which, ProjectRevision()); }

// The results in `which` are no longer what the project gives: they failed,
// or what they were built on was computed again.
void MarkResultsOutOfDate(unsigned which);

// The project was put back as it was at revision `then` (a read that failed):
// the results computed from that revision are current again.
void ProjectRestoredTo(Revision then);

// Whether any result in `which` is out of date.
bool IsOutOfDate(unsigned which);
inline bool IsCurrent(unsigned which) { return !IsOutOfDate(which); }

// Adds a line to the analysis warning box.
void AppendWarning(const std::string& line);  // adds line + '\r'
