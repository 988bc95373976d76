#include "mainwindow/mainwindow.h"

void MainWindow::bindNavigationHandlers() {}
