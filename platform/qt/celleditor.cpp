#include "platform/qt/celleditor.h"

#include <QKeyEvent>
#include <QPointer>

bool ClosesCellEditor(const QFocusEvent* e) {
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

bool CellEditorEvent(QObject* watched, QEvent* event, const CellEditors& e) {
    QLineEdit* text = e.text;
    QListWidget* list = e.list;
    if (event->type() == QEvent::FocusOut && ClosesCellEditor(static_cast<QFocusEvent*>(event))) {
        // Losing the focus discards the entry.
        if (text && watched == text) text->hide();
        if (list && watched == list) list->hide();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (text && watched == text) {
        if (enter) {
            QPointer<QLineEdit> guard(text);
            if (e.enter && e.enter(text->text().toStdString())) {
                if (e.focusGridOnEntry && e.focusGrid) e.focusGrid();
                if (guard) guard->hide();
            } else if (guard) {
                // Refused: the editor stays open with the text as typed.
                guard->show();
                guard->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            if (e.focusGridBeforeEscape && e.focusGrid) e.focusGrid();
            text->hide();
            if (!e.focusGridBeforeEscape && e.focusGrid) e.focusGrid();
            return true;
        }
        return false;
    }
    if (list && watched == list && e.listKey) {
        const int code = enter ? 13 : key->key() == Qt::Key_Escape ? 27 : key->key();
        switch (e.listKey(code, list->currentRow())) {
            case CellListKey::PassOn: return false;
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
