#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "app/menu.h"
#include "platform/menu.h"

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
    // The Connect page's controls are filled from the settings before their change
    // handlers are bound, so filling them neither writes the settings back nor sends a frame.
    openConnectControls();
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
    // The application's one menu bar, shown inside this window above the content.
    Menu::instance().installIn(this);
    setContentSize(kWindowWidth, kWindowHeight);
    // Its close is the application's quit, whichever way the quit is asked for.
    platform::setQuitWindow(this);
    platform::onEnableMenuItems(this, [this] { Event_EnableMenuItems(); });
}

// ---- Menu-item accessors ----------------------------------------------------------------

namespace {
platform::MenuItem *item(const char *name) { return Menu::instance().item(QLatin1String(name)); }
template <typename T>
T *itemOfKind(const char *name)
{
    return dynamic_cast<T *>(item(name));
}
} // namespace

platform::MenuItem *MainWindow::helpMenu() const { return item("helpMenu"); }
platform::AboutMenuItem *MainWindow::About() const { return itemOfKind<platform::AboutMenuItem>("About"); }
platform::MenuItem *MainWindow::toolTips() const { return item("toolTips"); }
platform::MenuItem *MainWindow::HelpManual() const { return item("HelpManual"); }
platform::MenuItem *MainWindow::WindowsMenu() const { return item("WindowsMenu"); }
platform::MenuItem *MainWindow::WindowsClose() const { return item("WindowsClose"); }
platform::MenuItem *MainWindow::UntitledSeparator() const { return item("UntitledSeparator"); }
platform::MenuItem *MainWindow::WindowsZoom() const { return item("WindowsZoom"); }
platform::MenuItem *MainWindow::WindowsMinimize() const { return item("WindowsMinimize"); }
platform::MenuItem *MainWindow::ViewMenu() const { return item("ViewMenu"); }
platform::MenuItem *MainWindow::ViewConnect() const { return item("ViewConnect"); }
platform::MenuItem *MainWindow::ViewLog() const { return item("ViewLog"); }
platform::MenuItem *MainWindow::ViewStage() const { return item("ViewStage"); }
platform::MenuItem *MainWindow::EditMenu() const { return item("EditMenu"); }
platform::PrefsMenuItem *MainWindow::EditPreferences() const
{
    return itemOfKind<platform::PrefsMenuItem>("EditPreferences");
}
platform::MenuItem *MainWindow::UntitledItem() const { return item("UntitledItem"); }
platform::MenuItem *MainWindow::EditClear() const { return item("EditClear"); }
platform::MenuItem *MainWindow::EditCopy() const { return item("EditCopy"); }
platform::MenuItem *MainWindow::FileMenu() const { return item("FileMenu"); }
platform::QuitMenuItem *MainWindow::FileQuit() const { return itemOfKind<platform::QuitMenuItem>("FileQuit"); }
platform::MenuItem *MainWindow::divider1() const { return item("divider1"); }
platform::MenuItem *MainWindow::FileSaveLogAs() const { return item("FileSaveLogAs"); }
platform::MenuItem *MainWindow::FileSaveLog() const { return item("FileSaveLog"); }
