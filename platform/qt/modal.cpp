#include "platform/qt/modal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace modal {

int RunModal(QDialog& dialog) {
    // The program's icon (the main window set it for the application).
    dialog.setWindowIcon(QApplication::windowIcon());
    dialog.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        dialog.move(s.x() + (s.width() - dialog.width()) / 2, s.y() + (s.height() - dialog.height()) / 2);
    }
    if (Driver()) {
        QPointer<QDialog> d(&dialog);
        QTimer::singleShot(0, &dialog, [d] {
            if (!d) return;
            std::function<void(QDialog&)> drive = Driver();
            drive(*d);
            if (d && d->isVisible()) d->reject();
        });
    }
    return dialog.exec();
}

}  // namespace modal
