#include "mainwindow/ryntarq.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "model/appstate.h"
#include "model/binio.h"
#include "platform/platform.h"

std::string VersionText(int major, int minor) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Version %d.%02d", major, minor);
    return buf;
}

// ---------------------------------------------------------------- help

namespace {
// Opens a help document with the desktop's handler; when nothing could show
// it the user is told, instead of the click seeming to do nothing.
void sayNotOpened(const std::string& what, const std::string& pathOrUrl, const char* handler) {
    platform::MsgBox("The " + what + " " + pathOrUrl + " could not be opened." + '\r' + "No " + handler +
                         " on this computer is set up to show it.",
                     platform::Buttons::OK, platform::Icon::Exclamation);
}
void openOrSay(const std::string& what, const std::string& pathOrUrl, const char* handler) {
    if (!platform::OpenDocument(pathOrUrl)) sayNotOpened(what, pathOrUrl, handler);
}
}  // namespace

void HelpContentsClick() {
    std::string file = HelpFile;
    if (!FileExists(file)) {
        // No help file was installed beside the program: use the built-in text.
        std::string err;
        std::string copy = DataFolder + "ryn.html";
        std::string text = BuiltInHelpText();
        if (!WriteFileAtomic(copy, text, err)) {
            platform::MsgBox("The help file " + copy + " could not be written (" + err + ").",
                             platform::Buttons::OK, platform::Icon::Exclamation);
            return;
        }
        file = copy;
    }
    // Without a help viewer on the desktop the program shows the help itself.
    if (platform::OpenDocument(file)) return;
    if (Ui().ShowHelpWindow && Ui().ShowHelpWindow(file)) return;
    sayNotOpened("help file", file, "program");
}

void HelpManualsClick() {
    const std::string manual = ProgramFolder + "Manual/" + ManualFileName;
    if (!FileExists(manual)) {
        platform::MsgBox("The manual " + manual + " is not installed.", platform::Buttons::OK,
                         platform::Icon::Exclamation);
        return;
    }
    openOrSay("manual", manual, "program");
}

void HelpDemonstrationsClick() { openOrSay("demonstrations page", DemonstrationsAddress, "web browser"); }
