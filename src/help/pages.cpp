#include "mainwindow/mainwindow.h"

void MainWindow::bindHelpHandlers() {}
