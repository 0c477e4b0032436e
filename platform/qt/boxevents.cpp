/*
 * Uses Qt event filters to turn focus changes, Return and commands into a store of the box being
 * edited. BoxFocusEvents maps the watched object to a box number through index_ and hands that
 * number to lostFocus_, while StoreEditBeforeCommands runs a commit callback ahead of commands
 * that leave the focus where it is.
 */
#include "platform/qt/boxevents.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <utility>

BoxFocusEvents::BoxFocusEvents(QObject* parent, std::function<int(const QObject*)> index,
                               std::function<void(int)> lostFocus)
    : QObject(parent), index_(std::move(index)), lostFocus_(std::move(lostFocus)) {}

bool BoxFocusEvents::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && index_(box) >= 0) {
            QPointer<QLineEdit> p(box);
            // The zero timer fires once control is back in the event loop, after the mouse press
            // that gave the focus; that press would undo a selection made here. The focus may have
            // moved on by then, so it is checked again.
            QTimer::singleShot(0, box, [p] {
                if (p && p->hasFocus()) p->selectAll();
            });
        }
    } else if (event->type() == QEvent::FocusOut) {
        const int n = index_(watched);
        if (n >= 0 && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) lostFocus_(n);
    } else if (IsStoreKey(event)) {
        if (const int n = index_(watched); n >= 0) {
            // The pointer turns null if the store callback deletes the box.
            QPointer<QObject> box(watched);
            lostFocus_(n);
            if (box) SelectAfterStore(qobject_cast<QWidget*>(box.data()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool IsStoreKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

void SelectAfterStore(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box); edit && edit->hasFocus()) edit->selectAll();
}

namespace {

class CommandEvents : public QObject {
public:
    CommandEvents(QObject* parent, QWidget* window, std::function<void()> commit)
        : QObject(parent), window_(window), commit_(std::move(commit)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The commit runs first and the event then goes on, so the shortcut or close still
        // happens.
        if (event->type() == QEvent::Shortcut || (event->type() == QEvent::Close && watched == window_)) commit_();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> commit_;
};

}  // namespace

void StoreEditBeforeCommands(QObject* owner, QWidget* window, std::function<void()> commit) {
    qApp->installEventFilter(new CommandEvents(owner, window, commit));
    // Finds only the menus that exist now, so call this after the window's menus are built.
    for (QMenu* menu : window->findChildren<QMenu*>())
        QObject::connect(menu, &QMenu::aboutToHide, owner, [commit] { commit(); });
}
