// The main window's life cycle: its menu handlers and enabling, the question about an
// unsaved log before closing, and the close itself, which blacks out the active output,
// stores the window's place and the Art-Net selection, and ends the application.

#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "app/closedialog.h"
#include "app/logwindow.h"
#include "help/helpwindow.h"
#include "output/net/artnetsocket.h"
#include "output/net/lanboxsocket.h"
#include "platform/menu.h"

#include <QApplication>
#include <QByteArray>
#include <QTextEdit>

namespace {
constexpr int kDmxChannels = 512;
}

void MainWindow::AddMenuHandlers()
{
    platform::addMenuHandler(this, QStringLiteral("WindowsMinimize"), [this] { return _WindowsMinimize_Action(); });
    platform::addMenuHandler(this, QStringLiteral("WindowsClose"), [this] { return _WindowsClose_Action(); });
    platform::addMenuHandler(this, QStringLiteral("EditClear"), [this] { return _EditClear_Action(); });
}

void MainWindow::Event_EnableMenuItems()
{
    // The main window closes only by quitting, and it has one size per panel state.
    if (platform::MenuItem *close = WindowsClose())
        close->setEnabled(false);
    if (platform::MenuItem *zoom = WindowsZoom())
        zoom->setEnabled(false);
}

bool MainWindow::_WindowsMinimize_Action()
{
    showMinimized();
    return true;
}

bool MainWindow::_WindowsClose_Action()
{
    // The same road as the Quit item and the window manager's close.
    closeWindow(true);
    return true;
}

bool MainWindow::Event_CancelClose(bool)
{
    if (!pLogIsDirty)
        return false;
    CloseDialog &dialog = CloseDialog::instance();
    dialog.ShowModal();
    switch (dialog.answer) {
    case CloseDialog::Cancel:
        return true;
    case CloseDialog::Save:
        // A log that did not reach a file (a failed write, or the save dialog cancelled)
        // keeps the window open rather than being lost with it.
        return !App::instance().SaveLogFile(TextAreaLog ? TextAreaLog->toPlainText() : QString());
    default:
        return false;
    }
}

void MainWindow::Event_Close()
{
    // Lights out first.
    if (outputStatus == lanBoxOutput && LanBoxSocket && LanBoxSocket->IsConnected()) {
        for (int channel = 1; channel <= kDmxChannels; ++channel) {
            LanBoxSocket->setDMXvalue(channel, 0);
            if (LanBoxSocket->LastErrorCode() != 0)
                break;
        }
        LanBoxSocket->disconnect();
    } else if (outputStatus == artNetOutput && ArtNetSocket) {
        // The whole frame, whatever the start address. The event loop will not run
        // again, so a frame held back by the pacing is sent before going on.
        ArtNetSocket->setDMXvalues(1, QByteArray(kDmxChannels, '\0'));
        ArtNetSocket->flushPendingFrame();
    }

    // The secondary windows store their places when they close, which must happen before
    // the settings are written at the end of the run. They are not deleted here: like
    // every closed window they go by deferred deletion, which the end of main carries out
    // once the event loop has stopped, because the quit may come from one of their own
    // menu bars, which must outlive the command it is running.
    LogWindow::closeIfOpen();
    closeHelpWindows();

    cQFpreferencesManager &prefs = *App::instance().preferences;
    prefs.setIntegerValue(QStringLiteral("window.main.left"), left());
    prefs.setIntegerValue(QStringLiteral("window.main.top"), top());
    if (ArtNetSocket) {
        prefs.setIntegerValue(QStringLiteral("artnet.net"), ArtNetSocket->DMXdestinationNet());
        prefs.setIntegerValue(QStringLiteral("artnet.subnet"), ArtNetSocket->DMXdestinationSubnet());
        prefs.setIntegerValue(QStringLiteral("artnet.universe"), ArtNetSocket->DMXdestinationUniverse());
    }
    prefs.setIntegerValue(QStringLiteral("artnet.startaddress"), App::instance().ArtNetStartAddressZeroBased);

    QApplication::quit();
}
