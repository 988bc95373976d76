#include "mainwindow/mainwindow.h"

void MainWindow::Event_Open() {}

void MainWindow::bindConsoleHandlers() {}
