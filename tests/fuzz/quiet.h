// A platform backend for the fuzz targets: every box gets its default answer
// and nothing is shown or kept.
#pragma once

#include "platform/platform.h"

class QuietBackend : public platform::Backend {
public:
    platform::Answer MessageBox(const std::string&, platform::Buttons buttons, platform::Icon,
                                const std::string&) override {
        switch (buttons) {
            case platform::Buttons::YesNo:
            case platform::Buttons::YesNoCancel: return platform::Answer::No;
            case platform::Buttons::OK: return platform::Answer::OK;
            default: return platform::Answer::Cancel;
        }
    }
    void Beep() override {}
    void BeginBusy() override {}
    void EndBusy() override {}
    void YieldToEvents() override {}
    std::string AppDataLocation() override { return "/nonexistent-tarq-fuzz"; }
    std::string DocumentsLocation() override { return "/nonexistent-tarq-fuzz"; }
    std::string ProgramLocation() override { return "/nonexistent-tarq-fuzz"; }
    bool OpenDocument(const std::string&) override { return false; }
    bool FileDialog(const platform::FileDialogRequest&, std::string&) override { return false; }
};
