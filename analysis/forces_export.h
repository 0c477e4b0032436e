// Export of the wall forces of the last analysis to a comma-separated file:
// three heading lines, then one line per calculation level from the top of
// the wall down to the lowest toe, with the level, the bending moments of
// every analysed stage and their envelope minimum and maximum, and the shear
// forces likewise. Numbers are always written with a point.
#pragma once

#include <string>

#include "model/viewstate.h"  // ForcesFileName, the path chosen for the last export

// Why the results cannot be exported now, or an empty text when they can:
// the analysis is out of date, analysed no stage, or left arrays that do not
// hold every column and level the file needs.
std::string WallForcesExportProblem();

// The whole text of the file, lines ended by CR LF. The columns of a stage
// whose wall forces could not be determined, and then the envelope columns,
// hold "N/A". Call only when WallForcesExportProblem() is empty.
std::string WallForcesCsvText();

// Writes the file through a temporary file, so that a failed write leaves
// any earlier file as it was. False, with the reason, on failure.
bool WriteWallForcesFile(const std::string& path, std::string& error);

// The "Export wall forces" button: asks for the file name, asks before
// replacing an existing file, writes it, and reports a refusal or a failed
// write in a message box.
void ExportWallForces();
