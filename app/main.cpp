#include <QApplication>
#include <string>

#include "mainwindow/filemenu.h"
#include "mainwindow/ui/rynbase.h"
#include "model/binio.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    platform::QtBackend backend;
    platform::Install(&backend);

    // Everything after the program's name is one project path, blanks and all.
    const std::string commandLine = CommandLineFromArgs(argc, argv);

    int rc = 0;
    {
        RYNBase window;
        backend.SetMainWindow(&window);
        window.Load(commandLine);
        window.show();
        rc = app.exec();
        backend.SetMainWindow(nullptr);
    }
    platform::Install(nullptr);
    return rc;
}
