// What a user does to the window in the widget tests: types into a box,
// leaves it for another widget, clicks a button. Each waits for the events it
// raises to be handled.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>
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

}  // namespace uitest
