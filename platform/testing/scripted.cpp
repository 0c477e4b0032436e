/*
 * Stands in for the user while handlers run: the constructor makes this the current backend and
 * the destructor puts back the one it displaced, so nested instances must end in reverse order. A
 * test queues answers first; message boxes and file dialogs then consume them in order. Calls that
 * find no answer queued, or a message of the wrong text, go to a list of failures instead of
 * stopping the run.
 */
#include "platform/testing/scripted.h"

namespace platform::testing {

ScriptedBackend::ScriptedBackend() { previous_ = Install(this); }
ScriptedBackend::~ScriptedBackend() { Install(previous_); }

void ScriptedBackend::ExpectMessage(const std::string& text, Answer answer, bool exact) {
    expected_.push_back({text, answer, exact});
}

void ScriptedBackend::ExpectFileDialog(const std::string& path) { dialogAnswers_.push_back(path); }

Answer ScriptedBackend::MessageBox(const std::string& text, Buttons buttons, Icon icon,
                                   const std::string& title) {
    // Runs before the queue is looked at, so the callback can still queue the answer to this very
    // message.
    if (onMessage) onMessage(text);
    messages_.push_back({text, buttons, icon, title});
    if (expected_.empty()) {
        failures_.push_back("unexpected message: " + text);
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::No
             : buttons == Buttons::OK ? Answer::OK : Answer::Cancel;
    }
    // Taken off the queue even when the text differs, so one wrong message uses up one
    // expectation.
    Expectation e = expected_.front();
    expected_.pop_front();
    bool match = e.exact ? text == e.text : text.find(e.text) != std::string::npos;
    if (!match) failures_.push_back("expected message \"" + e.text + "\" but got \"" + text + "\"");
    return e.answer;
}

bool ScriptedBackend::FileDialog(const FileDialogRequest& request, std::string& chosenPath) {
    fileDialogs.push_back(request);
    if (dialogAnswers_.empty()) {
        failures_.push_back("unexpected file dialog: " + request.title);
        return false;
    }
    chosenPath = dialogAnswers_.front();
    dialogAnswers_.pop_front();
    // An empty queued path reports a cancelled dialog.
    return !chosenPath.empty();
}

std::vector<std::string> ScriptedBackend::Unmet() const {
    std::vector<std::string> all = failures_;
    for (const auto& e : expected_) all.push_back("message never shown: " + e.text);
    for (const auto& d : dialogAnswers_) all.push_back("file dialog never shown: " + d);
    return all;
}

// Leaves the busy depth, the callback and the public lists as they are.
void ScriptedBackend::Clear() {
    expected_.clear();
    dialogAnswers_.clear();
    messages_.clear();
    failures_.clear();
    beeps_ = yields_ = 0;
}

}  // namespace platform::testing
