/*
 * Builds the application's single menu bar: five top-level menus, each filled with named items
 * whose names are the keys the menu handlers and item() lookups use. instance() creates the bar on
 * first call, parented to the Qt application, and the constructor fills it at once. Ordinary items
 * carry a shortcut and an auto-enable flag; Quit, Preferences and About use their own platform
 * item types. Separators are items whose caption is "-".
 */
#include "app/menu.h"

#include <QApplication>
#include <QPointer>

using platform::MenuItem;

namespace {

// An empty shortcut string is passed on unchanged, as the items without a shortcut do.
MenuItem *plain(const QString &name, const QString &caption, const QString &shortcut, bool autoEnabled)
{
    auto *item = new MenuItem(name, caption);
    item->setShortcut(shortcut);
    item->setAutoEnabled(autoEnabled);
    return item;
}

// Each separator still takes a name of its own, distinct across the bar ("divider1",
// "UntitledItem", "UntitledSeparator").
MenuItem *separator(const QString &name) { return new MenuItem(name, QStringLiteral("-")); }

} // namespace

Menu &Menu::instance()
{
    // Owned by the Qt application, so its actions go before the application does.
    static QPointer<Menu> theMenu;
    // The QPointer turns null once the bar is deleted along with the application, so a later call
    // builds a fresh bar instead of returning a dangling reference.
    if (!theMenu)
        theMenu = new Menu();
    return *theMenu;
}

Menu::Menu() : platform::MenuBar(qApp)
{
    // The call order sets the order of the menus in the bar.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
}

void Menu::Untitled0()
{
    MenuItem *file = append(new MenuItem(QStringLiteral("FileMenu"), QStringLiteral("File")));
    file->append(plain(QStringLiteral("FileSaveLog"), QStringLiteral("Save Log"), QStringLiteral("Ctrl+S"), false));
    file->append(plain(QStringLiteral("FileSaveLogAs"), QStringLiteral("Save Log As..."), QString(), false));
    file->append(separator(QStringLiteral("divider1")));
    auto *quit = new platform::QuitMenuItem(QStringLiteral("FileQuit"), QStringLiteral("Quit"));
    quit->setShortcut(QStringLiteral("Ctrl+Q"));
    quit->setAutoEnabled(true);
    file->append(quit);
}

void Menu::Untitled1()
{
    MenuItem *edit = append(new MenuItem(QStringLiteral("EditMenu"), QStringLiteral("Edit")));
    MenuItem *copy = edit->append(plain(QStringLiteral("EditCopy"), QStringLiteral("Copy"), QStringLiteral("Ctrl+C"), false));
    // Without a window's handler, the focused text control copies its own selection.
    copy->setFocusedControlSlot("copy");
    edit->append(plain(QStringLiteral("EditClear"), QStringLiteral("Clear"), QString(), false));
    edit->append(separator(QStringLiteral("UntitledItem")));
    auto *prefs = new platform::PrefsMenuItem(QStringLiteral("EditPreferences"), QStringLiteral("Preferences"));
    prefs->setShortcut(QStringLiteral("Ctrl+,"));
    prefs->setAutoEnabled(true);
    edit->append(prefs);
}

void Menu::Untitled2()
{
    // The caption ends in a blank, as designed.
    MenuItem *view = append(new MenuItem(QStringLiteral("ViewMenu"), QStringLiteral("View ")));
    view->append(plain(QStringLiteral("ViewStage"), QStringLiteral("Stage"), QString(), true));
    view->append(plain(QStringLiteral("ViewLog"), QStringLiteral("Log"), QString(), true));
    view->append(plain(QStringLiteral("ViewConnect"), QStringLiteral("Connect"), QString(), true));
}

void Menu::Untitled3()
{
    MenuItem *windows = append(new MenuItem(QStringLiteral("WindowsMenu"), QStringLiteral("Windows")));
    windows->append(plain(QStringLiteral("WindowsMinimize"), QStringLiteral("Minimize"), QStringLiteral("Ctrl+M"), true));
    windows->append(plain(QStringLiteral("WindowsZoom"), QStringLiteral("Zoom"), QString(), true));
    windows->append(separator(QStringLiteral("UntitledSeparator")));
    windows->append(plain(QStringLiteral("WindowsClose"), QStringLiteral("Close"), QStringLiteral("Ctrl+W"), true));
}

void Menu::Untitled4()
{
    MenuItem *help = append(new MenuItem(QStringLiteral("helpMenu"), QStringLiteral("Help")));
    help->append(plain(QStringLiteral("HelpManual"), QStringLiteral("Manual"), QString(), true));
    // The caption doubles as state: the tooltip command reads it, and a caption other than "Show
    // ToolTips" becomes "Show ToolTips" and switches tooltips off.
    help->append(plain(QStringLiteral("toolTips"), QStringLiteral("Hide ToolTips"), QString(), false));
    help->append(new platform::AboutMenuItem(QStringLiteral("About"), QStringLiteral("About Solbarra")));
}
