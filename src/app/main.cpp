// Start-up and shut-down: the only code that runs outside an event handler.

#include "app/app.h"
#include "mainwindow/mainwindow.h"
#include "platform/look.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Solbarra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Solbarra"));
    // The main window's close quits; the secondary windows closing must not.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::applyLook();

    auto app = std::make_unique<App>();
    app->bindMenuHandlers();

    // The store must exist before the main window, whose open code reads it.
    app->open();
    MainWindow::instance();

    const int status = QApplication::exec();

    // Windows first, then the application object, whose release writes the settings
    // file, while the Qt application still exists for any message box.
    MainWindow::destroyInstance();
    app.reset();
    return status;
}
