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

// OKCancelDefaultCancel: OK and Cancel with Cancel the default button, for a
// question whose OK destroys something.
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, OKCancelDefaultCancel };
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

// While one is alive, every message box goes through it: held (kept, not
// shown, and given its default answer: OK, No for a question, otherwise
// Cancel) or passed on to the backend it replaced, and kept either way. All
// else goes to the replaced backend, which is put back when it ends.
class MessageHold : public Backend {
public:
    explicit MessageHold(bool hold);
    ~MessageHold() override;
    MessageHold(const MessageHold&) = delete;
    MessageHold& operator=(const MessageHold&) = delete;

    struct Held {
        std::string text;
        Buttons buttons;
        Icon icon;
        std::string title;
    };
    const std::vector<Held>& Messages() const { return messages_; }

    Answer MessageBox(const std::string& text, Buttons buttons, Icon icon, const std::string& title) override;
    void Beep() override;
    void BeginBusy() override;
    void EndBusy() override;
    void YieldToEvents() override;
    std::string AppDataLocation() override;
    std::string DocumentsLocation() override;
    std::string ProgramLocation() override;
    bool OpenDocument(const std::string& pathOrUrl) override;
    bool FileDialog(const FileDialogRequest& request, std::string& chosenPath) override;

private:
    bool hold_;
    Backend* previous_;   // what answers everything else
    Backend* installed_;  // what was installed (null: the console)
    std::vector<Held> messages_;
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

// ---------------------------------------------------------------------------
// The one table of calls from the calculation and file code out to the
// windows. The core never includes a window: the main window installs these
// at start-up, and each call does nothing while no window is there (tests,
// the command-line driver).
#include <functional>

struct Diagnostic;  // model/diagnostics.h

struct UiHooks {
    std::function<void()> RefreshCurrentTab;    // the tab controller
    std::function<void()> RedrawSection;        // the cross-section view
    std::function<void()> LoadStageGrid;        // the stage table
    std::function<void(int)> ShowResultRow;     // one row of the results grid
    std::function<void()> AnalysisGridChanged;  // rows/columns/prop headings of the results grid
    std::function<void()> DrawListChanged;      // the list of cross-section views
    std::function<void()> WarningsChanged;      // the analysis warning box
    // Shows, in order, the message boxes a calculation returned with its
    // result (the wall analysis calls it as it ends).
    std::function<void(const std::vector<Diagnostic>&)> ShowDiagnostics;
    std::function<void()> CaptionChanged;       // the main window's caption: ProjectCaption(ProjectTitle)
    std::function<void()> LoadLibraryGrid;      // the soils library grid, after the library changed
    std::function<void()> SheetPileListsChanged; // the sheet pile lists, after the custom sections changed
    std::function<void()> ShowSoilsGrid;        // the soils grid, after LoadSoilsGrid refilled its cells
    std::function<void()> ViewStateChanged;     // a project was read or reset: tabs, views, stage cells
    std::function<void()> RecentFilesChanged;   // the recent-file items of the File menu
    std::function<void()> CloseMainWindow;      // File Exit
    std::function<void()> FocusStageGrid;       // a new project starts with the stage table
    // Shows a help document in the program's own window; false when it cannot.
    std::function<bool(const std::string&)> ShowHelpWindow;
    // The tab controller's hands on the tab set: show MainTabIndex without
    // raising the tab's click; put the tab set on a tab as a click would
    // (its click refreshes that tab); ask tab t's condition of entry (false,
    // after telling the user why, when the tab may not be shown); show tab t's
    // drawing area and run its loader.
    std::function<void()> ShowMainTabIndex;
    std::function<void(int)> SelectMainTab;
    std::function<bool(int)> MayOpenTab;
    std::function<void(int)> ShowTab;
};

UiHooks& Ui();

// Shorthand: call a hook when it is installed.
template <class F, class... A>
inline void CallHook(const F& f, A&&... a) {
    if (f) f(static_cast<A&&>(a)...);
}
