// The events of a grid's cell editors: a text box for typed values and a pick
// list, laid over the cell being edited. Enter stores what is typed (a value
// refused keeps the editor open with the text as typed), Tab and Shift+Tab
// store it as Enter does and then move to the next or the previous cell,
// Escape closes the editor without storing, and a focus lost within the
// window (a click on another cell, another control or another tab) stores
// what is typed as Enter does, with the same checks, and closes the editor:
// a value refused then is left unstored with its message.
#pragma once

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <functional>
#include <string>

// A focus lost to a message box or another window comes back: only a focus
// lost within the window closes an editor.
bool ClosesCellEditor(const QFocusEvent* e);

// What a key pressed in the pick list did.
enum class CellListKey {
    PassOn,            // nothing: the list handles the key itself
    Keep,              // taken, and the list stays open
    Hide,              // taken, and the list closes
    HideAndFocusGrid,  // taken, the list closes and the grid takes the focus
};

struct CellEditors {
    QLineEdit* text = nullptr;
    QListWidget* list = nullptr;
    // Stores the text typed into the cell; false when the value is refused.
    std::function<bool(const std::string&)> enter;
    // A key in the list: 13 for Enter, 27 for Escape, otherwise the Qt key,
    // and the list's current row.
    std::function<CellListKey(int key, int currentRow)> listKey;
    std::function<void()> focusGrid;
    // The grid the editors belong to: Tab moves its current cell once the
    // value is stored.
    QAbstractItemView* grid = nullptr;
    // The grid takes the focus before the text box hides after a value is
    // stored (otherwise it is left where hiding puts it).
    bool focusGridOnEntry = false;
    // Escape in the text box gives the grid the focus before the box hides,
    // rather than after.
    bool focusGridBeforeEscape = false;
};

// Handles `event` for the editors; true when it is taken. Events of any other
// object are passed on.
bool CellEditorEvent(QObject* watched, QEvent* event, const CellEditors& editors);

// Closes an open editor without storing what it holds (the cells it was
// opened on are being shown afresh, perhaps of another project). The focus
// is taken from it first, so that hiding it hands the focus to no control
// that would act on it.
void CloseCellEditorUnstored(QWidget* editor);
