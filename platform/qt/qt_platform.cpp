#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "platform/closedbox.h"

namespace platform {

QWidget* QtBackend::Owner() const {
    // A box or dialog asked for while a modal window runs (the preview window,
    // a dialog of a tab) belongs to that window: parented to the main window
    // it would open behind the modal one, or not be painted at all.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return main_;
}

Answer QtBackend::MessageBox(const std::string& text, Buttons buttons, Icon icon,
                             const std::string& title) {
    const std::pair<std::string, std::string> asked{text, title.empty() ? kProgramTitle : title};
    if (std::find(open_.begin(), open_.end(), asked) != open_.end()) return ClosedBoxAnswer(buttons);
    open_.push_back(asked);
    struct Closed {
        std::vector<std::pair<std::string, std::string>>& open;
        ~Closed() { open.pop_back(); }
    } closed{open_};
    QMessageBox box(Owner());
    QString t = QString::fromStdString(text);
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    // Messages are plain text: a path or a soil name holding "<" is shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.setText(t);
    box.setWindowTitle(QString::fromStdString(title.empty() ? kProgramTitle : title));
    switch (icon) {
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::None: break;
    }
    switch (buttons) {
        case Buttons::OK: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case Buttons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
        case Buttons::AbortRetryIgnore:
            box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
            break;
        case Buttons::OKCancelDefaultCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Cancel);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Ok: return Answer::OK;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Abort: return Answer::Abort;
        case QMessageBox::Ignore: return Answer::Ignore;
        default: return Answer::Cancel;
    }
}

void QtBackend::Beep() { QApplication::beep(); }
void QtBackend::BeginBusy() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
void QtBackend::EndBusy() { QGuiApplication::restoreOverrideCursor(); }
void QtBackend::YieldToEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::string QtBackend::AppDataLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}
std::string QtBackend::DocumentsLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}
std::string QtBackend::ProgramLocation() {
    return QCoreApplication::applicationDirPath().toStdString();
}

bool QtBackend::OpenDocument(const std::string& pathOrUrl) {
    QString s = QString::fromStdString(pathOrUrl);
    QUrl url = s.contains("://") ? QUrl(s) : QUrl::fromLocalFile(s);
    return QDesktopServices::openUrl(url);
}

std::string QtFilterFromPairs(const std::string& filter) {
    // "A (*.a)|*.a|B (*.*)|*.*" -> "A (*.a);;B (*.*)"
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        if (!desc.contains('(')) desc += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        out << desc;
    }
    if (out.isEmpty() && !parts.isEmpty()) out << parts[0];
    return out.join(";;").toStdString();
}

bool QtBackend::FileDialog(const FileDialogRequest& r, std::string& chosenPath) {
    QString title = QString::fromStdString(r.title);
    QString start = QString::fromStdString(r.initialPath);
    QString filter = QString::fromStdString(QtFilterFromPairs(r.filter));
    QString path;
    if (r.save) {
        QFileDialog dlg(Owner(), title, start, filter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // The caller asks about overwriting in its own words.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!r.defaultExtension.empty()) dlg.setDefaultSuffix(QString::fromStdString(r.defaultExtension));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
        path = dlg.selectedFiles().first();
    } else {
        path = QFileDialog::getOpenFileName(Owner(), title, start, filter);
    }
    if (path.isEmpty()) return false;
    chosenPath = path.toStdString();
    return true;
}

}  // namespace platform
