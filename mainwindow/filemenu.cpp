#include "mainwindow/filemenu.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>
#include <system_error>
#include <vector>

#include "mainwindow/tabcontroller.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/defaults.h"
#include "model/settings.h"
#include "platform/platform.h"

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/projectfile.h"

namespace {

constexpr const char* kUntitled = "untitled";

bool isUntitled() { return ProjectTitle == kUntitled; }

// The dialog request every file command starts from.
platform::FileDialogRequest projectDialog(bool save) {
    platform::FileDialogRequest r;
    r.save = save;
    r.filter = kProjectFilter;
    r.initialPath = ProjectPath;
    return r;
}

// The path WriteProjectFile will write for a chosen path.
std::string completedPath(const std::string& path) { return ProjectSavePath(path); }

void setCaption() { CallHook(Ui().CaptionChanged); }

// After a project was read or reset: the window shows its state.
void showProject() {
    CallHook(Ui().ViewStateChanged);
    CallHook(Ui().CaptionChanged);
}

}  // namespace

std::string TitleFromPath(const std::string& path) {
    std::string t = FileNamePart(path);
    // At most 100 characters of the UTF-8 name, never part of one.
    int characters = 0;
    for (std::size_t b = 0; b < t.size(); ++b)
        if ((static_cast<unsigned char>(t[b]) & 0xC0) != 0x80 && ++characters > 100) {
            t.resize(b);
            break;
        }
    return t;
}

std::string RecentFileCaption(int i, const std::string& path) {
    // Lengths count characters, not the bytes of the UTF-8 path, so that a
    // shortened path never starts inside a character.
    std::vector<std::size_t> starts;
    for (std::size_t b = 0; b < path.size(); ++b)
        if ((static_cast<unsigned char>(path[b]) & 0xC0) != 0x80) starts.push_back(b);
    std::string shown = starts.size() <= 30 ? path : "..." + path.substr(starts[starts.size() - 27]);
    return std::to_string(i) + ".  " + shown;
}

void RefreshRecentFiles() { CallHook(Ui().RecentFilesChanged); }

void MoveToTopOfRecentFiles(const std::string& path) {
    int j = 4;  // none equal: entries 1..3 move down and the old 4 drops out
    for (int i = 1; i <= 4; ++i)
        if (LastUsedFiles[i] == path) {
            j = i;
            break;
        }
    for (int i = j; i > 1; --i) LastUsedFiles[i] = LastUsedFiles[i - 1];
    LastUsedFiles[1] = path;
    RefreshRecentFiles();
}

bool SaveCurrentProject() {
    if (isUntitled()) return FileSaveAsClick();
    return WriteProjectFile();
}

bool AskToSaveCurrentProject() {
    if (!IsSet(DataModified)) return true;
    switch (platform::MsgBox("Save current data ?", platform::Buttons::YesNoCancel, platform::Icon::Question)) {
        case platform::Answer::Cancel: return false;
        case platform::Answer::Yes: return SaveCurrentProject();
        default: return true;
    }
}

void FileNewClick() {
    if (!AskToSaveCurrentProject()) return;
    ResetProgramState(ResetKind::NewProject);
    ProjectPath = DocumentsFolder + kUntitled;
    ProjectTitle = kUntitled;
    showProject();
    RefreshCurrentTab();
    CallHook(Ui().LoadStageGrid);
    CallHook(Ui().FocusStageGrid);
    CallHook(Ui().RedrawSection);
}

void FileOpenClick() {
    if (!AskToSaveCurrentProject()) return;
    std::string chosen;
    if (!platform::FileDialog(projectDialog(false), chosen)) return;
    // A file that cannot be read keeps the project in memory with its path and title.
    if (!OpenProject(chosen, FileNamePart(chosen))) {
        setCaption();
        return;
    }
    showProject();
    MoveToTopOfRecentFiles(ProjectPath);
}

bool FileSaveClick() {
    if (isUntitled()) return FileSaveAsClick();
    return WriteProjectFile();
}

bool FileSaveAsClick() {
    std::string chosen;
    if (!platform::FileDialog(projectDialog(true), chosen)) return false;
    const std::string target = completedPath(chosen);
    if (FileExists(target)) {
        if (platform::MsgBox("File " + target + " already exists.\rDo you wish to overwrite this file",
                             platform::Buttons::YesNo, platform::Icon::Question) != platform::Answer::Yes)
            return false;
    }
    // A save that fails leaves the project under its old name: the caption
    // and the recent files name only a file that was written.
    const std::string oldPath = ProjectPath, oldTitle = ProjectTitle;
    ProjectPath = chosen;
    ProjectTitle = FileNamePart(chosen);
    const bool saved = WriteProjectFile();
    if (!saved) {
        ProjectPath = oldPath;
        ProjectTitle = oldTitle;
    }
    setCaption();
    if (saved) MoveToTopOfRecentFiles(ProjectPath);
    return saved;
}

std::string FindPathNoCase(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) return {};
    if (fs::is_regular_file(path, ec)) return path;
    fs::path p(path);
    fs::path found = p.root_path();
    for (const fs::path& part : p.relative_path()) {
        fs::path exact = found / part;
        if (fs::exists(exact, ec)) {
            found = exact;
            continue;
        }
        bool matched = false;
        for (fs::directory_iterator it(found.empty() ? fs::path(".") : found, ec), end; !ec && it != end;
             it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (::strcasecmp(name.c_str(), part.string().c_str()) == 0) {
                found = found / name;
                matched = true;
                break;
            }
        }
        if (!matched) return {};
    }
    return fs::is_regular_file(found, ec) ? found.string() : std::string();
}

void LastFilesClick(int k) {
    if (k < 1 || k > 4) return;
    if (k == 1 && LastUsedFiles[1] == ProjectPath) return;
    const std::string entry = LastUsedFiles[k];
    const std::string onDisk = FindPathNoCase(entry);
    if (onDisk.empty()) {
        platform::MsgBox("File no longer exists");
        return;
    }
    if (!AskToSaveCurrentProject()) return;
    // The entry moves to the top, as its path stands on disk; should the list
    // hold that path already (a copy stored in another letter case), it is
    // listed once.
    for (int i = k; i < 4; ++i) LastUsedFiles[i] = LastUsedFiles[i + 1];
    LastUsedFiles[4].clear();
    MoveToTopOfRecentFiles(onDisk);
    if (!OpenProject(onDisk, TitleFromPath(onDisk))) {
        setCaption();
        return;
    }
    showProject();
}

void FileExitClick() { CallHook(Ui().CloseMainWindow); }

std::string CommandLineFromArgs(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

void OpenCommandLine(const std::string& commandLine) {
    std::string path = commandLine;
    path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
    if (path.empty()) return;
    if (!OpenProject(path, TitleFromPath(path))) {
        setCaption();
        return;
    }
    showProject();
}
