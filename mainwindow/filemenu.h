// The File menu: new project, open, save, save as, the four recent files and
// exit; and the project named on the command line.
#pragma once

#include <string>

// The filter of the project file dialogs.
inline constexpr const char* kProjectFilter = "RORIRED (*.ryn)|*.ryn| All files (*.*)|*.*|";

void FileNewClick();
void FileOpenClick();
// Save: a new project ("untitled") is saved through Save As. True when saved.
bool FileSaveClick();
// Save As: asks for a name (and before overwriting a file). True when saved.
bool FileSaveAsClick();
void LastFilesClick(int k);  // k = 1..4
void FileExitClick();

// Rebuilds the recent-file items of the File menu from LastUsedFiles.
void RefreshRecentFiles();
// Moves a path to the top of the recent-file list (no path twice) and rebuilds the items.
void MoveToTopOfRecentFiles(const std::string& path);
// The caption of recent-file item i: "i.  " + the path, or "..." + its last
// 27 characters when it is longer than 30.
std::string RecentFileCaption(int i, const std::string& path);

// Saves the project where it belongs: through Save As while it is new
// (untitled), else to ProjectPath. True when the project was written.
bool SaveCurrentProject();

// The save question of New, Open, a recent file and closing: asked only when
// the project has unsaved changes. False when the command must stop (Cancel,
// or Yes and the project could not be saved).
bool AskToSaveCurrentProject();

// The program's command line after its name: the arguments joined by blanks.
std::string CommandLineFromArgs(int argc, const char* const* argv);

// Opens the project named on the command line: every double quote removed,
// the whole text one path (blanks and all).
void OpenCommandLine(const std::string& commandLine);

// The title of a path: the text after its last '/', at most 100 characters.
std::string TitleFromPath(const std::string& path);

// A path as it stands on disk when only the letter case of some of its
// components differs (settings files of earlier versions hold recent paths in
// lower case); empty when no such file exists.
std::string FindPathNoCase(const std::string& path);
