// The platform layer over Qt 6 Widgets.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

class QWidget;

namespace platform {

class QtBackend : public Backend {
public:
    // A box waits for its answer in an event loop of its own, in which a
    // resize or a repaint may ask for the same box again: a box with the text
    // and title of one still open is not opened over it, and its caller gets
    // ClosedBoxAnswer (closedbox.h).
    Answer MessageBox(const std::string& text, Buttons buttons, Icon icon,
                      const std::string& title) override;
    void Beep() override;
    void BeginBusy() override;
    void EndBusy() override;
    void YieldToEvents() override;
    std::string AppDataLocation() override;
    std::string DocumentsLocation() override;
    std::string ProgramLocation() override;
    bool OpenDocument(const std::string& pathOrUrl) override;
    bool FileDialog(const FileDialogRequest& request, std::string& chosenPath) override;

    // The window message boxes and dialogs belong to when no modal window runs.
    void SetMainWindow(QWidget* w) { main_ = w; }
    // The window a message box or file dialog opens over: the modal window
    // that is running, else the main window.
    QWidget* Owner() const;

private:
    QWidget* main_ = nullptr;
    std::vector<std::pair<std::string, std::string>> open_;  // text and title of each box open
};

// Turns the pipe-separated filter form "Text (*.a)|*.a|All (*.*)|*.*" into Qt's.
std::string QtFilterFromPairs(const std::string& filter);

}  // namespace platform
