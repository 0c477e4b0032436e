#include "mainwindow/diagnosticboxes.h"

void ShowDiagnostics(const Diagnostics& list) {
    // A copy: a box yields to the window, and an event handled then may start
    // another calculation that replaces the list being shown.
    const Diagnostics shown = list;
    for (const Diagnostic& d : shown) platform::MsgBox(d.text, d.buttons, d.icon, d.title);
}
