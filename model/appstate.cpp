#include "model/appstate.h"

Flag DataModified = kFalse;
Flag ResultsStale = kTrue;
Flag SuppressEvents = kFalse;
Flag BoxEdited = kFalse;
Flag SlipResultsStale = kTrue;
Flag TiedResultsStale = kTrue;
Flag CofferdamResultsStale = kTrue;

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
