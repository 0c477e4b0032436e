// The program's needs of the desktop, as a few small calls. Calculation code
// and handlers call these; a backend (Qt for the program, a scripted one for
// tests, a console one for the command-line driver) answers them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The program's title: the caption of every message box given without one.
inline constexpr const char* kProgramTitle = "TARQ Velmora";

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

struct FileDialogRequest {
    bool save = false;           // false: open an existing file
    std::string title;
    std::string filter;          // "Project files (*.ryn)|*.ryn|All files (*.*)|*.*"
    std::string defaultExtension;
    std::string initialPath;     // folder or file to start from
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual Answer MessageBox(const std::string& text, Buttons buttons, Icon icon,
                              const std::string& title) = 0;
    virtual void Beep() = 0;
    virtual void BeginBusy() = 0;   // hourglass pointer on
    virtual void EndBusy() = 0;     // hourglass pointer off
    // Lets the window repaint during a long loop; user input is held back.
    virtual void YieldToEvents() = 0;
    // Per-user base folders (created by the caller).
    virtual std::string AppDataLocation() = 0;
    virtual std::string DocumentsLocation() = 0;
    virtual std::string ProgramLocation() = 0;
    // Opens a document or web address with the desktop's default handler; no shell.
    virtual bool OpenDocument(const std::string& pathOrUrl) = 0;
    // Returns false when the user cancelled.
    virtual bool FileDialog(const FileDialogRequest& request, std::string& chosenPath) = 0;
};

// The backend in use; a console one until the program or a test installs another.
Backend& Current();
// Installs a backend and returns the one it replaces (the caller keeps ownership of both).
Backend* Install(Backend* backend);

// Shorthands over the current backend. An empty title means the program's title.
Answer MsgBox(const std::string& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const std::string& title = {});
void Beep();
void YieldToEvents();
bool OpenDocument(const std::string& pathOrUrl);
bool FileDialog(const FileDialogRequest& request, std::string& chosenPath);

// Hourglass pointer for the life of the object.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Writes messages to standard error and gives each box its default answer
// (OK, or the first button). Used by the command-line driver.
class ConsoleBackend : public Backend {
public:
    Answer MessageBox(const std::string& text, Buttons buttons, Icon icon,
                      const std::string& title) override;
    void Beep() override {}
    void BeginBusy() override {}
    void EndBusy() override {}
    void YieldToEvents() override {}
    std::string AppDataLocation() override;
    std::string DocumentsLocation() override;
    std::string ProgramLocation() override;
    bool OpenDocument(const std::string&) override { return false; }
    bool FileDialog(const FileDialogRequest&, std::string&) override { return false; }
};

}  // namespace platform
