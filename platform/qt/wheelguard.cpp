#include "platform/qt/wheelguard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace {

// The controls whose value a wheel turn changes.
bool IsChoice(const QObject* o) {
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

bool HasKeyboardFocus(const QWidget* w) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

// A wheel must not hand such a control the focus on its way past, or the
// turns that follow would change it: it takes the focus by a click or Tab.
void NoWheelFocus(QWidget* w) {
    if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Polish && type != QEvent::Wheel) || !IsChoice(watched)) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (type == QEvent::Polish) {
            NoWheelFocus(w);
        } else if (!HasKeyboardFocus(w)) {
            // Refused here, the turn goes on to the controls under this one,
            // up to the page that scrolls.
            event->ignore();
            return true;
        }
        return false;
    }
};

}  // namespace

void GuardWheelOnChoices(QObject* owner) {
    for (QWidget* w : QApplication::allWidgets())
        if (IsChoice(w)) NoWheelFocus(w);
    qApp->installEventFilter(new WheelGuard(owner));
}
