#include "mainwindow/mainwindow.h"

void MainWindow::appendTextToLog(const QString &) {}

void MainWindow::clearLog() { pLogIsDirty = false; }

bool MainWindow::_EditClear_Action() { return true; }

void MainWindow::bindLogHandlers() {}
