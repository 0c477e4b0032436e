#include "mainwindow/ui/helpwindow.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "mainwindow/ui/startup.h"
#include "platform/platform.h"

namespace {
QPointer<QWidget> g_window;
}  // namespace

QWidget* HelpWindow() { return g_window.data(); }

bool ShowHelpWindow(QWidget* owner, const std::string& path) {
    const QString file = QString::fromStdString(path);
    QFile probe(file);
    if (!QFileInfo(file).isFile() || !probe.open(QIODevice::ReadOnly)) return false;
    probe.close();

    if (!g_window) {
        // A window of its own (not modal) that closes with the main window.
        auto* w = new QWidget(owner, Qt::Window);
        w->setObjectName("HelpWindow");
        w->setAttribute(Qt::WA_DeleteOnClose);
        SetFormIcon(w);
        auto* browser = new QTextBrowser(w);
        browser->setObjectName("HelpBrowser");
        // Addresses on the web go to the desktop's browser; the help's own
        // links stay in the window.
        browser->setOpenExternalLinks(true);
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        w->resize(760, 640);
        g_window = w;
    }
    auto* browser = g_window->findChild<QTextBrowser*>("HelpBrowser");
    browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    const QString title = browser->documentTitle();
    g_window->setWindowTitle(title.isEmpty() ? QString::fromUtf8(platform::kProgramTitle) + " - Help" : title);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return true;
}
