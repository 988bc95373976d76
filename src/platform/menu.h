#pragma once
// The menu layer. The application has ONE menu bar model: a tree of named menus and
// items. Every window shows it in its own in-window QMenuBar (installMenuBar), built
// from the same shared QActions, so an item's caption and enabled state are the same in
// every window.
//
// Before a menu opens and before a shortcut acts, an enabling pass runs: items marked
// auto-enabled start enabled, the others disabled, then the enable-items hooks run in
// this order: the application's (Application::Event_EnableMenuItems), the front
// window's, and that of the front window's focused control (or its nearest ancestor
// with a hook). A chosen item goes to the handler bound under its name in the front
// window; when there is none, or it answers false, to the application's handler. The
// quit item without a handler quits through the quit window (setQuitWindow), so the
// quit runs the same cancel-close and close path as the window manager's close.
//
// Names are matched without regard to case everywhere. Shortcuts use Ctrl as the command
// modifier and are written in Qt's portable notation: "Ctrl+S", "Ctrl+,".

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QMainWindow;
class QWidget;

namespace platform {

class Window;

class MenuItem : public QObject {
    Q_OBJECT
public:
    enum class Kind { Plain, Quit, Preferences, About };

    // A caption of "-" makes a separator.
    MenuItem(const QString &name, const QString &caption, Kind kind = Kind::Plain);
    ~MenuItem() override;

    QString name() const { return objectName(); }
    Kind kind() const { return kind_; }
    bool isSeparator() const;
    // A menu is an item that holds items; it is always enabled.
    bool isMenu() const { return isMenu_; }

    QString text() const;
    void setText(const QString &caption);
    QKeySequence shortcut() const;
    // In the portable notation, e.g. "Ctrl+S"; empty for none.
    void setShortcut(const QString &keys);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool autoEnabled() const { return autoEnabled_; }
    void setAutoEnabled(bool on) { autoEnabled_ = on; }
    bool isVisible() const;
    void setVisible(bool visible);

    // Appending makes this item a menu and takes ownership of the child.
    MenuItem *append(MenuItem *child);
    const QList<MenuItem *> &items() const { return items_; }
    // This item or a descendant with the name, else nullptr.
    MenuItem *find(const QString &name);

    // When a chosen item finds no handler, the front window's focused control is asked
    // to run this slot (e.g. "copy"), so text fields serve Copy themselves.
    void setFocusedControlSlot(const QByteArray &slot) { focusedControlSlot_ = slot; }
    QByteArray focusedControlSlot() const { return focusedControlSlot_; }

    // The shared action that every window's menu bar shows.
    QAction *action() const { return action_; }

private:
    friend class MenuBar;
    void showCaption();
    void becomeMenu();

    QString caption_;
    QAction *action_;
    Kind kind_;
    bool autoEnabled_ = false;
    bool isMenu_ = false;
    QByteArray focusedControlSlot_;
    QList<MenuItem *> items_;
    // The QMenus that show this menu in the windows' menu bars (for caption changes).
    QList<QPointer<QMenu>> shownIn_;
};

// The quit, preferences and about items. The quit item without a handler quits; the
// other two carry their kind for desktops that place such items themselves.
class QuitMenuItem : public MenuItem {
    Q_OBJECT
public:
    QuitMenuItem(const QString &name, const QString &caption) : MenuItem(name, caption, Kind::Quit) {}
};
class PrefsMenuItem : public MenuItem {
    Q_OBJECT
public:
    PrefsMenuItem(const QString &name, const QString &caption) : MenuItem(name, caption, Kind::Preferences) {}
};
class AboutMenuItem : public MenuItem {
    Q_OBJECT
public:
    AboutMenuItem(const QString &name, const QString &caption) : MenuItem(name, caption, Kind::About) {}
};

// The menu bar model. The last one constructed is the application's menu bar.
class MenuBar : public QObject {
    Q_OBJECT
public:
    explicit MenuBar(QObject *parent = nullptr);
    ~MenuBar() override;

    static MenuBar *current();

    // Appends a menu (an item that will hold items) and takes ownership.
    MenuItem *append(MenuItem *menu);
    const QList<MenuItem *> &menus() const { return menus_; }
    // Any menu or item by name, anywhere in the bar; nullptr when none.
    MenuItem *item(const QString &name) const;

    // Builds a QMenuBar for the window from this model and installs it.
    QMenuBar *installIn(QMainWindow *window);

    // The enabling pass for the front window.
    void enableItems();
    // Dispatches a chosen item: front window's handler, else the application's, else the
    // item's default (quit, focused-control slot). Answers whether something handled it.
    bool dispatch(MenuItem *item);

private:
    void enableAll(MenuItem *item);
    void prepareFor(MenuItem *item);

    QList<MenuItem *> menus_;
};

using MenuHandler = std::function<bool()>;

// The application's handler for an item name (replaces an earlier one of that name).
void addMenuHandler(const QString &name, MenuHandler handler);
// A window's handler for an item name; dropped when the window is destroyed.
void addMenuHandler(QWidget *window, const QString &name, MenuHandler handler);
// The enable-items hook of a window or of a control; dropped when it is destroyed.
void onEnableMenuItems(QWidget *windowOrControl, std::function<void()> hook);
// Forgets every application handler (tests starting a fresh application).
void clearApplicationMenuHandlers();

// The window whose close is the application's quit (its Event_Close ends the run).
void setQuitWindow(Window *window);
// The quit: closes the quit window through its cancel-close and close events; without
// one, quits the event loop. Answers false when the close was refused.
bool quitApplication();

// The window in front: the active window, else the most recently activated window
// that is still visible.
QWidget *frontWindow();

// Installs the application's menu bar in the window (no-op without one).
QMenuBar *installMenuBar(QMainWindow *window);
// An item of the application's menu bar by name; nullptr when none.
MenuItem *menuItem(const QString &name);
// Runs the enabling pass, then, if the item is enabled, dispatches it as if the user
// had chosen it in the front window. Answers false when disabled or unknown.
bool chooseMenuItem(const QString &name);

} // namespace platform
