#include "mainwindow/mainwindow.h"

void MainWindow::createSidePanelControls() {}
