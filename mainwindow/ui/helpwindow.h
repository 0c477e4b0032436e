// The program's own help window: shows a help document (HTML) when nothing
// on the desktop is set up to show it.
#pragma once

#include <string>

class QWidget;

// Shows the document at `path` in the help window, opened beside `owner` (or
// raised when it is already open) and left open while the user works. False
// when the file cannot be read, and then no window is shown.
bool ShowHelpWindow(QWidget* owner, const std::string& path);

// The help window when it is open, else null.
QWidget* HelpWindow();
