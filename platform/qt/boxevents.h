// The focus events every tab's number boxes share.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// GotFocus selects the whole text, so that typing replaces it (after the
// click that gave the focus has placed the cursor); LostFocus stores an
// edited value, and so does Return (or Enter), the box keeping the focus
// with its text selected. A menu opening is handled when it closes (before its command
// acts), not while it is opening. `index` tells which box an object is (or
// -1 when it is none of the tab's boxes).
class BoxFocusEvents : public QObject {
public:
    BoxFocusEvents(QObject* parent, std::function<int(const QObject*)> index, std::function<void(int)> lostFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<int(const QObject*)> index_;
    std::function<void(int)> lostFocus_;
};

// Whether `event` is Return or Enter pressed in a box (without Control or
// Alt): the key that stores a box's value where it stands.
bool IsStoreKey(const QEvent* event);

// After Return has stored a box's value: its text (the value as stored,
// once the tab has shown it again) is selected, so that typing replaces it.
void SelectAfterStore(QWidget* box);

// Commands that act without taking the focus from a box (shortcuts anywhere
// in the program, closing the main window, a menu of the window) store the
// box's edit first. The filter lives as long as `owner`.
void StoreEditBeforeCommands(QObject* owner, QWidget* window, std::function<void()> commit);
