// What a calculation or a file reader has to tell the user: the message, how
// it is shown (icon, buttons, title) and in which order. The calculation
// returns them with its result and never shows them itself; the window shows
// them as message boxes (Ui().ShowDiagnostics), the command-line drivers print
// them to standard error.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct Diagnostic {
    std::string text;  // lines separated by '\r'
    platform::Icon icon = platform::Icon::None;
    platform::Buttons buttons = platform::Buttons::OK;
    std::string title;  // empty: the program's title

    bool operator==(const Diagnostic&) const = default;
};

using Diagnostics = std::vector<Diagnostic>;

// Adds one at the end.
inline void Give(Diagnostics& list, std::string text, platform::Buttons buttons = platform::Buttons::OK,
                 platform::Icon icon = platform::Icon::None, std::string title = {}) {
    list.push_back(Diagnostic{std::move(text), icon, buttons, std::move(title)});
}

// Adds `more` at the end of `list`, in their order.
inline void Append(Diagnostics& list, const Diagnostics& more) { list.insert(list.end(), more.begin(), more.end()); }

// The text as a console shows it: each '\r' a line break, and a line break
// after each diagnostic.
std::string DiagnosticsText(const Diagnostics& list);
