#include "mainwindow/mainwindow.h"

#include "app/app.h"

#include <QApplication>

void MainWindow::AddMenuHandlers() {}

void MainWindow::Event_EnableMenuItems() {}

bool MainWindow::Event_CancelClose(bool) { return false; }

void MainWindow::Event_Close()
{
    cQFpreferencesManager &prefs = *App::instance().preferences;
    prefs.setIntegerValue(QStringLiteral("window.main.left"), left());
    prefs.setIntegerValue(QStringLiteral("window.main.top"), top());
    QApplication::quit();
}

bool MainWindow::_WindowsMinimize_Action()
{
    showMinimized();
    return true;
}

bool MainWindow::_WindowsClose_Action()
{
    closeWindow(true);
    return true;
}
