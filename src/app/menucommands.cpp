// The application's menu commands: the tooltip switch, the commands that open a page
// of the main window's side panel (or bring a secondary window to the front), the two
// log-saving commands, and the application's part of every enabling pass.

#include "app/app.h"
#include "app/logwindow.h"
#include "app/menu.h"
#include "help/aboutwindow.h"
#include "help/manualwindow.h"
#include "mainwindow/mainwindow.h"

#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace {

enum SidePanelPage { AboutPage = 0, StagePage = 1, LogPage = 2, ManualPage = 3, ConnectPage = 4, PreferencesPage = 5 };

const QString kShowToolTips = QStringLiteral("Show ToolTips");
const QString kHideToolTips = QStringLiteral("Hide ToolTips");

QString mainLogText()
{
    if (!MainWindow::exists() || !MainWindow::instance().TextAreaLog)
        return QString();
    return MainWindow::instance().TextAreaLog->toPlainText();
}

// Shows the side panel at a page. The width follows from the triangle's handler, which
// runs when its state is set here as when it is clicked.
void openSidePanelAt(int page)
{
    MainWindow &w = MainWindow::instance();
    if (w.WindowDisclosureTriangle && w.WindowDisclosureTriangle->isChecked())
        w.WindowDisclosureTriangle->setChecked(false);
    if (!w.windowTabPanel)
        return;
    const bool changes = w.windowTabPanel->currentIndex() != page;
    w.windowTabPanel->setCurrentIndex(page);
    // Choosing the page already shown still gives the log its focus.
    if (!changes)
        w.windowTabPanel_Change();
}

void enable(const char *name, bool on = true)
{
    if (platform::MenuItem *item = Menu::instance().item(QLatin1String(name)); item && on)
        item->setEnabled(true);
}

} // namespace

void App::bindMenuHandlers()
{
    Menu::instance();
    // Through App::instance(), not this: a handler outlives nothing it captured.
    const struct {
        const char *name;
        bool (App::*handler)();
    } bindings[] = {
        {"toolTips", &App::_toolTips_Action},
        {"About", &App::_About_Action},
        {"FileSaveLog", &App::_FileSaveLog_Action},
        {"FileSaveLogAs", &App::_FileSaveLogAs_Action},
        {"EditPreferences", &App::_EditPreferences_Action},
        {"HelpManual", &App::_HelpManual_Action},
        {"viewStage", &App::_viewStage_Action},
        {"viewConnect", &App::_viewConnect_Action},
        {"viewLog", &App::_viewLog_Action},
    };
    for (const auto &b : bindings) {
        auto handler = b.handler;
        platform::addMenuHandler(QLatin1String(b.name), [handler] {
            return App::exists() && (App::instance().*handler)();
        });
    }
}

void App::Event_EnableMenuItems()
{
    // This hook only switches items on.
    enable("toolTips");
    enable("About");
    const bool logHoldsText = !mainLogText().isEmpty();
    enable("FileSaveLogAs", logHoldsText);
    // "Save Log" saves the same text as "Save Log As...", so it is offered just as often.
    enable("FileSaveLog", logHoldsText);
}

bool App::_toolTips_Action()
{
    platform::MenuItem *item = Menu::instance().item(QStringLiteral("toolTips"));
    if (!item)
        return true;
    if (item->text() != kShowToolTips) {
        item->setText(kShowToolTips);
        showTT = false;
    } else {
        item->setText(kHideToolTips);
        showTT = true;
    }
    return true;
}

bool App::_About_Action()
{
    if (windowIsOpenAbout) {
        AboutWindow::instance().showAndRaise();
        return true;
    }
    openSidePanelAt(AboutPage);
    return true;
}

bool App::_HelpManual_Action()
{
    if (windowIsOpenManual) {
        ManualWindow::instance().showAndRaise();
        return true;
    }
    openSidePanelAt(ManualPage);
    return true;
}

bool App::_viewLog_Action()
{
    if (windowIsOpenLog) {
        LogWindow::instance().showAndRaise();
        return true;
    }
    openSidePanelAt(LogPage);
    return true;
}

bool App::_viewStage_Action()
{
    openSidePanelAt(StagePage);
    return true;
}

bool App::_viewConnect_Action()
{
    openSidePanelAt(ConnectPage);
    return true;
}

bool App::_EditPreferences_Action()
{
    openSidePanelAt(PreferencesPage);
    return false;
}

bool App::_FileSaveLog_Action()
{
    SaveLogFile(mainLogText());
    return true;
}

bool App::_FileSaveLogAs_Action()
{
    logFile.clear();
    SaveLogFile(mainLogText());
    return true;
}
