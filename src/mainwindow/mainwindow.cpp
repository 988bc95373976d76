#include "mainwindow/mainwindow.h"

#include "app/app.h"

namespace {
MainWindow *theMainWindow = nullptr;

// The board is 511 pixels wide; the side panel widens the window to 1000.
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 635;
} // namespace

MainWindow &MainWindow::instance()
{
    if (!theMainWindow) {
        theMainWindow = new MainWindow();
        theMainWindow->build();
    }
    return *theMainWindow;
}

bool MainWindow::exists() { return theMainWindow != nullptr; }

void MainWindow::destroyInstance()
{
    MainWindow *w = theMainWindow;
    theMainWindow = nullptr;
    delete w;
}

MainWindow::MainWindow() : platform::Window(kWindowWidth, kWindowHeight) {}

MainWindow::~MainWindow()
{
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

void MainWindow::build()
{
    Layout();
    CreateControls();
    AddMenuHandlers();
    Event_Open();
    show();
}

void MainWindow::CreateControls()
{
    // One fixed creation order, which is also the keyboard focus order.
    createConsoleControls();
    createSidePanelControls();
    bindConsoleHandlers();
    bindConnectHandlers();
    bindLogHandlers();
    bindHelpHandlers();
    bindNavigationHandlers();
}

void MainWindow::Layout()
{
    setWindowTitle(QStringLiteral("Solbarra"));
    // Minimise only: no close or zoom button; quitting goes through the File menu.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint);
    setContentSize(kWindowWidth, kWindowHeight);
}
