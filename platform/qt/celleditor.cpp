#include "platform/qt/celleditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

bool ClosesCellEditor(const QFocusEvent* e) {
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

namespace {

// Set while an editor stores a value or is closed by the program: the focus
// moves that follow (the grid taking it back, the editor hidden) are not the
// user leaving the cell.
int g_busy = 0;
struct Busy {
    Busy() { ++g_busy; }
    ~Busy() { --g_busy; }
};

// After a value was stored by Tab: the grid takes the focus and moves its
// current cell as a Tab pressed in the grid does.
void tabOn(const CellEditors& e, bool back) {
    if (e.focusGrid) e.focusGrid();
    if (!e.grid) return;
    QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(e.grid, &tab);
}

}  // namespace

bool CellEditorEvent(QObject* watched, QEvent* event, const CellEditors& e) {
    QLineEdit* text = e.text;
    QListWidget* list = e.list;
    if (event->type() == QEvent::FocusOut && ClosesCellEditor(static_cast<QFocusEvent*>(event))) {
        if (text && watched == text) {
            QPointer<QLineEdit> guard(text);
            // Open, though perhaps on a page being hidden by a change of tab.
            if (!g_busy && !text->isHidden() && e.enter) {
                // The user left the cell for another control: what was typed
                // is stored as Enter stores it. The control clicked keeps the
                // focus it was given, whatever the store gives it to.
                Busy busy;
                QPointer<QWidget> target = QApplication::focusWidget();
                e.enter(text->text().toStdString());
                if (target && target != guard && QApplication::focusWidget() != target && target->isVisible() &&
                    target->isEnabled())
                    target->setFocus(static_cast<QFocusEvent*>(event)->reason());
            }
            if (guard) guard->hide();
        }
        // The list applies a type or a class when one is picked; leaving it
        // without picking leaves the cell as it was.
        if (list && watched == list) list->hide();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Tab leaves the cell with its value stored, never thrown away; with
    // Control or Alt it is not the editor's.
    const bool back = key->key() == Qt::Key_Backtab;
    const bool tab = (key->key() == Qt::Key_Tab || back) &&
                     !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (text && watched == text) {
        if (enter || tab) {
            Busy busy;
            QPointer<QLineEdit> guard(text);
            if (e.enter && e.enter(text->text().toStdString())) {
                if ((e.focusGridOnEntry || tab) && e.focusGrid) e.focusGrid();
                if (guard) guard->hide();
                if (tab) tabOn(e, back);
            } else if (guard) {
                // Refused: the editor stays open with the text as typed.
                guard->show();
                guard->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Busy busy;
            if (e.focusGridBeforeEscape && e.focusGrid) e.focusGrid();
            text->hide();
            if (!e.focusGridBeforeEscape && e.focusGrid) e.focusGrid();
            return true;
        }
        return false;
    }
    if (list && watched == list && e.listKey) {
        const int code = enter || tab ? 13 : key->key() == Qt::Key_Escape ? 27 : key->key();
        QPointer<QListWidget> guard(list);
        const CellListKey done = e.listKey(code, list->currentRow());
        if (tab && (done == CellListKey::Hide || done == CellListKey::HideAndFocusGrid)) {
            if (e.focusGrid) e.focusGrid();
            if (guard) guard->hide();
            tabOn(e, back);
            return true;
        }
        switch (done) {
            case CellListKey::PassOn: return tab;  // a Tab not taken leaves the list open
            case CellListKey::Keep: return true;
            case CellListKey::Hide: list->hide(); return true;
            case CellListKey::HideAndFocusGrid:
                list->hide();
                if (e.focusGrid) e.focusGrid();
                return true;
        }
    }
    return false;
}

void CloseCellEditorUnstored(QWidget* editor) {
    if (!editor || editor->isHidden()) return;
    Busy busy;
    if (editor->hasFocus()) editor->clearFocus();
    editor->hide();
}
