// Program-wide state flags and folders that every subsystem reads.
#pragma once

#include <string>

#include "model/vbtypes.h"

extern Flag DataModified;           // -1 when the project has unsaved changes
extern Flag ResultsStale;           // -1 when the wall analysis is out of date
extern Flag SuppressEvents;         // -1 while the program fills controls
extern Flag BoxEdited;              // -1 once a main-window text box has been edited
extern Flag SlipResultsStale;       // slip circle results out of date
extern Flag TiedResultsStale;       // tied wall design out of date
extern Flag CofferdamResultsStale;  // cofferdam frame design out of date

// Folders, each ending in '/'. Set at start-up from the desktop's locations.
extern std::string ProgramFolder;
extern std::string DataFolder;       // <per-user data>/TARQ/RYN/
extern std::string DocumentsFolder;  // <documents>/TARQ/RYN/

// The project's path (with its file name) and title (the file name shown).
extern std::string ProjectPath;
extern std::string ProjectTitle;

// The analysis warning box: lines each followed by a carriage return.
extern std::string AnalysisWarningLable;
void AppendWarning(const std::string& line);  // adds line + '\r'
