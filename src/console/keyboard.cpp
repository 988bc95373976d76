#include "mainwindow/mainwindow.h"

bool MainWindow::Event_KeyDown(const QString &key) { return handleKeyDown(key); }

bool MainWindow::handleKeyDown(const QString &) { return false; }
