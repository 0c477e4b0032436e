// Modal dialogs of the program. Every modal dialog is shown through RunModal,
// so that a test can put a driver in place of the person at the keyboard:
// the driver runs once the dialog is up, inside its event loop, and acts on
// its controls; a dialog the driver leaves open is then cancelled.
#pragma once

#include <QDialog>
#include <functional>

namespace modal {

// The test's driver; empty in the program.
inline std::function<void(QDialog&)>& Driver() {
    static std::function<void(QDialog&)> driver;
    return driver;
}

// Centres the dialog on the screen and runs it; returns the dialog's result.
int RunModal(QDialog& dialog);

// Selects row `row` of a list and then calls its click handler explicitly:
// the program never counts on the toolkit raising a click for a selection
// it makes itself.
template <class List, class Handler>
void SelectRow(List* list, int row, Handler&& click) {
    {
        const bool blocked = list->blockSignals(true);
        list->setCurrentRow(row);
        list->blockSignals(blocked);
    }
    click(row);
}

}  // namespace modal
