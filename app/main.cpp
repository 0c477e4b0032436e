#include <QApplication>
#include <QMainWindow>

#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::QtBackend backend;
    platform::Install(&backend);
    QMainWindow window;
    window.setWindowTitle(platform::kProgramTitle);
    backend.SetMainWindow(&window);
    window.resize(1024, 700);
    window.show();
    int rc = app.exec();
    platform::Install(nullptr);
    return rc;
}
