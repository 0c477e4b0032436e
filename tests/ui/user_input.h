// What a user does to the window in the widget tests: types into a box,
// leaves it for another widget, clicks a button. Each waits for the events it
// raises to be handled.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace uitest {

// Gives `box` the focus as a click does and types `text` over what it shows,
// key by key (an empty text is a Backspace over it all).
inline void TypeOver(QLineEdit* box, const QString& text) {
    const std::string name = box->objectName().toStdString();
    ASSERT_TRUE(box->isEnabled()) << name;
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus()) << name;
    box->selectAll();
    if (text.isEmpty()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    }
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, ch.unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &release);
    }
    ASSERT_EQ(box->text(), text) << name;
}

// Moves the focus on to `next` as the Tab key does; the widget that had it
// loses it.
inline void Leave(QWidget* next) {
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

inline void Click(QAbstractButton* b) {
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    b->click();
    QApplication::processEvents();
}

// A click of the mouse at `at` on `w` as the desktop delivers it: the
// widget clicked takes the focus as its focus policy says, the widget that
// had it loses it, then the press and the release arrive.
inline void MouseClick(QWidget* w, QPoint at) {
    const QPointF global = w->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&press);
    qApp->notify(w, &press);  // sendEvent would make it the program's own
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&release);
    qApp->notify(w, &release);
    QApplication::processEvents();
}
inline void MouseClick(QWidget* w) { MouseClick(w, w->rect().center()); }

// One notch of the mouse wheel over the middle of `w`, down (towards the
// user) when `down`, as the desktop delivers it: a widget that does not take
// the turn hands it on to the widgets under it.
inline void WheelNotch(QWidget* w, bool down = true) {
    const QPointF at = QRectF(w->rect()).center();
    const QPoint angle(0, down ? -120 : 120);
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(w, &wheel);
    QApplication::processEvents();
}

}  // namespace uitest
