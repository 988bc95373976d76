#include "mainwindow/mainwindow.h"

void MainWindow::createConsoleControls() {}

void MainWindow::createStagePage() {}
