/*
 * Routes message boxes, folder lookups and other desktop calls to one process-wide backend
 * pointer, with a console backend answering while that pointer is null. The free functions look
 * the backend up on each call, so a newly installed one takes effect at once. A MessageHold puts
 * itself in that slot and forwards to the backend it found there, so nested holds form a chain and
 * must end in the reverse order of their creation.
 */
#include "platform/platform.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <iostream>

namespace platform {
namespace {
ConsoleBackend& consoleBackend() {
    static ConsoleBackend backend;
    return backend;
}
Backend* g_backend = nullptr;

// A variable set to an empty string counts as unset: both give the fallback.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}
}  // namespace

Backend& Current() { return g_backend ? *g_backend : consoleBackend(); }

Backend* Install(Backend* backend) {
    Backend* old = g_backend;
    g_backend = backend;
    return old;
}

// Members are initialised in the order the class declares them, so previous_ is read before
// Install(this) runs; the other way round it would point at this object and a forwarded call would
// recurse without end. installed_ may be null, and putting null back restores the console.
MessageHold::MessageHold(bool hold) : hold_(hold), previous_(&Current()), installed_(Install(this)) {}
MessageHold::~MessageHold() { Install(installed_); }

Answer MessageHold::MessageBox(const std::string& text, Buttons buttons, Icon icon, const std::string& title) {
    messages_.push_back({text, buttons, icon, title});
    if (!hold_) return previous_->MessageBox(text, buttons, icon, title);
    switch (buttons) {
        case Buttons::OK: return Answer::OK;
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::No;
        default: return Answer::Cancel;
    }
}
void MessageHold::Beep() { previous_->Beep(); }
void MessageHold::BeginBusy() { previous_->BeginBusy(); }
void MessageHold::EndBusy() { previous_->EndBusy(); }
void MessageHold::YieldToEvents() { previous_->YieldToEvents(); }
std::string MessageHold::AppDataLocation() { return previous_->AppDataLocation(); }
std::string MessageHold::DocumentsLocation() { return previous_->DocumentsLocation(); }
std::string MessageHold::ProgramLocation() { return previous_->ProgramLocation(); }
bool MessageHold::OpenDocument(const std::string& p) { return previous_->OpenDocument(p); }
bool MessageHold::FileDialog(const FileDialogRequest& r, std::string& chosen) { return previous_->FileDialog(r, chosen); }

Answer MsgBox(const std::string& text, Buttons buttons, Icon icon, const std::string& title) {
    return Current().MessageBox(text, buttons, icon, title.empty() ? kProgramTitle : title);
}
void Beep() { Current().Beep(); }
void YieldToEvents() { Current().YieldToEvents(); }
bool OpenDocument(const std::string& p) { return Current().OpenDocument(p); }
bool FileDialog(const FileDialogRequest& r, std::string& chosen) { return Current().FileDialog(r, chosen); }

BusyCursor::BusyCursor() { Current().BeginBusy(); }
BusyCursor::~BusyCursor() { Current().EndBusy(); }

Answer ConsoleBackend::MessageBox(const std::string& text, Buttons buttons, Icon, const std::string&) {
    std::string shown = text;
    for (char& c : shown)
        if (c == '\r') c = '\n';
    std::cerr << shown << '\n';
    switch (buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::Yes;
        case Buttons::RetryCancel:
        case Buttons::OKCancelDefaultCancel: return Answer::Cancel;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
        default: return Answer::OK;
    }
}

std::string ConsoleBackend::AppDataLocation() {
    // With XDG_DATA_HOME unset and HOME at /home/u this gives /home/u/.local/share; with neither
    // set, /tmp/.local/share.
    return envOr("XDG_DATA_HOME", envOr("HOME", "/tmp") + "/.local/share");
}
std::string ConsoleBackend::DocumentsLocation() { return envOr("HOME", "/tmp") + "/Documents"; }
// The folder of the running program itself (not the working folder): where
// the files supplied with it are found. Empty when the system cannot say.
std::string ConsoleBackend::ProgramLocation() {
    std::error_code ec;
    // The error_code overload reports a failed read through ec instead of throwing, which leads to
    // the empty result below.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return {};
    return exe.parent_path().string() + "/";
}

}  // namespace platform

UiHooks& Ui() {
    static UiHooks hooks;
    return hooks;
}
