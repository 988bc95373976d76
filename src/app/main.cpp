// Start-up and shut-down: the only code that runs outside an event handler.

#include "app/app.h"
#include "app/closedialog.h"
#include "app/filetypes.h"
#include "app/menu.h"
#include "mainwindow/mainwindow.h"
#include "platform/look.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    QApplication qtApplication(argc, argv);
    // No display name: on X11 Qt would add " — <display name>" to every window title,
    // and the titles are the windows' own ("Log", "Manual"). A window with an empty
    // title (the close dialog) still shows this name there: X11 gets no empty title.
    QApplication::setApplicationName(QStringLiteral("Solbarra"));
    // The main window's close quits; the secondary windows closing must not.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::applyLook();

    // The plain-text file type of the log's save dialog.
    FileTypes::_Initialize();
    auto app = std::make_unique<App>();
    // The one menu bar, built now; every window shows it and the handlers find it by name.
    Menu::instance();
    app->bindMenuHandlers();

    // The store must exist before the main window, whose open code reads it.
    app->open();
    MainWindow::instance();

    const int status = QApplication::exec();

    // Windows first, then the application object, whose release writes the settings
    // file, while the Qt application still exists for any message box.
    MainWindow::destroyInstance();
    CloseDialog::destroyInstance();
    // Windows closed during the quit are released by deferred deletion, which the ended
    // event loop no longer runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.reset();
    return status;
}
