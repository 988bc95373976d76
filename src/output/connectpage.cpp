#include "mainwindow/mainwindow.h"

void MainWindow::bindConnectHandlers() {}
