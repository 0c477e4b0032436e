// A backend for tests: records every message and beep and answers from a
// queue the test fills, so handlers run offscreen without blocking.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::testing {

struct RecordedMessage {
    std::string text;
    Buttons buttons;
    Icon icon;
    std::string title;
};

class ScriptedBackend : public Backend {
public:
    ScriptedBackend();   // installs itself
    ~ScriptedBackend() override;  // puts the previous backend back

    // The next message must contain `text` (or be it exactly with exact = true)
    // and is answered with `answer`.
    void ExpectMessage(const std::string& text, Answer answer = Answer::OK, bool exact = false);
    // Answers the next file dialog with a path (empty path = the user cancels).
    void ExpectFileDialog(const std::string& path);

    const std::vector<RecordedMessage>& Messages() const { return messages_; }
    int Beeps() const { return beeps_; }
    int Yields() const { return yields_; }
    // Messages nobody expected, expectations never met, and similar faults.
    const std::vector<std::string>& Failures() const { return failures_; }
    // Failures plus any expectation still queued.
    std::vector<std::string> Unmet() const;
    void Clear();

    std::string appData = "/tmp/tarq-test-data";
    std::string documents = "/tmp/tarq-test-docs";
    std::string program = "/tmp/tarq-test-program";
    std::vector<std::string> openedDocuments;
    bool documentsOpen = true;
    // Called with each message's text while its box is up (before it is answered).
    std::function<void(const std::string&)> onMessage;  // what OpenDocument answers (false: no handler for it)
    std::vector<FileDialogRequest> fileDialogs;

    Answer MessageBox(const std::string& text, Buttons buttons, Icon icon,
                      const std::string& title) override;
    void Beep() override { ++beeps_; }
    void BeginBusy() override { ++busy_; }
    void EndBusy() override { --busy_; }
    void YieldToEvents() override { ++yields_; }
    std::string AppDataLocation() override { return appData; }
    std::string DocumentsLocation() override { return documents; }
    std::string ProgramLocation() override { return program; }
    bool OpenDocument(const std::string& p) override {
        openedDocuments.push_back(p);
        return documentsOpen;
    }
    bool FileDialog(const FileDialogRequest& request, std::string& chosenPath) override;
    int BusyDepth() const { return busy_; }

private:
    struct Expectation {
        std::string text;
        Answer answer;
        bool exact;
    };
    std::deque<Expectation> expected_;
    std::deque<std::string> dialogAnswers_;
    std::vector<RecordedMessage> messages_;
    std::vector<std::string> failures_;
    int beeps_ = 0;
    int yields_ = 0;
    int busy_ = 0;
    Backend* previous_ = nullptr;
};

}  // namespace platform::testing
