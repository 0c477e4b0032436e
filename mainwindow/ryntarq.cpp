#include "mainwindow/ryntarq.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "model/appstate.h"
#include "model/binio.h"
#include "platform/platform.h"

std::string HelpFile;
std::string ManualFileName = "TARQ RYN.pdf";
std::string DemonstrationsAddress = kDemonstrationsAddress;

std::string VersionText(int major, int minor) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Version %d.%02d", major, minor);
    return buf;
}

// ---------------------------------------------------------------- folders

namespace {
std::string withSlash(std::string f) {
    if (f.empty() || f.back() != '/') f += '/';
    return f;
}
}  // namespace

void InitFolders() {
    ProgramFolder = withSlash(platform::Current().ProgramLocation());
    HelpFile = ProgramFolder + "ryn.html";
    DataFolder = withSlash(platform::Current().AppDataLocation()) + "TARQ/RYN/";
    DocumentsFolder = withSlash(platform::Current().DocumentsLocation()) + "TARQ/RYN/";
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(DataFolder, ec);
    // Settings, libraries and page images are the user's own: keep them private.
    fs::permissions(DataFolder, fs::perms::owner_all, fs::perm_options::replace, ec);
    fs::create_directories(DocumentsFolder, ec);
}

// ---------------------------------------------------------------- help

void HelpContentsClick() {
    std::string file = HelpFile;
    if (!FileExists(file)) {
        // No help file was installed beside the program: use the built-in text.
        std::string err;
        std::string copy = DataFolder + "ryn.html";
        std::string text = BuiltInHelpText();
        if (!WriteFileAtomic(copy, text, err)) return;
        file = copy;
    }
    platform::OpenDocument(file);
}

void HelpManualsClick() { platform::OpenDocument(ProgramFolder + "Manual/" + ManualFileName); }

void HelpDemonstrationsClick() { platform::OpenDocument(DemonstrationsAddress); }

