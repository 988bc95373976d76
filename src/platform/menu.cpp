/*
 * Keeps a menu model of MenuItem trees under a MenuBar, each item wrapping one QAction, and builds
 * a QMenuBar per window from it, so every window shares the same actions and their enabled state.
 * A triggered item is dispatched through a process-wide registry: first the front window's
 * handlers, then the application's, then the built-in quit, then a named slot of the focused
 * control. The enabling pass, run when a menu is about to show and before a menu shortcut is
 * matched, resets items to their automatic state and then lets the application and registered
 * hooks adjust them. The registry also tracks the newest MenuBar, the last activated window and
 * the window that handles quitting.
 */
#include "platform/menu.h"

#include "platform/application.h"
#include "platform/window.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

namespace platform {

namespace {

// Handler keys are lowercased names; the QPointer fields become null when their object is
// destroyed.
struct Registry {
    QHash<QString, MenuHandler> application;
    QHash<const QObject *, QHash<QString, MenuHandler>> windows;
    QHash<const QObject *, std::function<void()>> enableHooks;
    QPointer<Window> quitWindow;
    QPointer<QWidget> lastActivated;
    // The most recently constructed MenuBar; the free functions below all work on it.
    QPointer<MenuBar> current;
};

Registry &registry()
{
    static Registry r;
    return r;
}

// Callers check isKnown first, so an object gets this connection only once even when it has both
// handlers and a hook.
void forgetOnDestruction(QObject *object)
{
    // One connection per object: a second registration finds the object already known.
    QObject::connect(object, &QObject::destroyed, [object] {
        registry().windows.remove(object);
        registry().enableHooks.remove(object);
    });
}

bool isKnown(const QObject *object)
{
    return registry().windows.contains(object) || registry().enableHooks.contains(object);
}

// A single "&" would mark a mnemonic; doubling it shows it as typed, so "Save & Close" becomes
// "Save && Close".
QString escapedCaption(const QString &caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Watches the whole application: runs the enabling pass before a menu shortcut is
// matched (Qt will not fire the shortcut of a disabled action, and the pass takes effect
// for the same key press), and remembers the last activated window.
class MenuEventFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Always answers false: the filter only watches, and every event goes on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            onShortcutOverride(watched, static_cast<QKeyEvent *>(event));
            break;
        case QEvent::WindowActivate:
            if (watched->isWidgetType()) {
                QWidget *w = static_cast<QWidget *>(watched);
                if (w->isWindow())
                    registry().lastActivated = w;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void onShortcutOverride(QObject *watched, QKeyEvent *event)
    {
        // One key press reaches the focused control first (the window itself when
        // nothing in it has the focus) and then travels up to the window, passing this
        // filter at each step; the window system's own window object may see it before
        // them. Run the pass once, at the first control.
        if (!watched->isWidgetType())
            return;
        QWidget *receiver = static_cast<QWidget *>(watched);
        QWidget *window = receiver->window();
        // Only the focus widget, or the window itself when nothing has focus, passes here, so the
        // pass runs once per key press.
        if (receiver != (window->focusWidget() ? window->focusWidget() : window))
            return;
        MenuBar *bar = MenuBar::current();
        // Keys that match no menu shortcut skip the pass, so ordinary typing does not run it.
        if (!bar || !isMenuShortcut(bar, event))
            return;
        bar->enableItems();
    }

    static bool isMenuShortcut(MenuBar *bar, const QKeyEvent *event)
    {
        // The keypad flag is dropped so that a keypad key matches the same shortcut as its
        // main-keyboard twin.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(event->key())));
        // Held in a std::function so the lambda can call itself; it searches each menu and its
        // submenus depth first.
        std::function<bool(const MenuItem *)> matches = [&](const MenuItem *item) {
            if (!item->shortcut().isEmpty() && pressed.matches(item->shortcut()) == QKeySequence::ExactMatch)
                return true;
            for (const MenuItem *child : item->items())
                if (matches(child))
                    return true;
            return false;
        };
        for (const MenuItem *menu : bar->menus())
            if (matches(menu))
                return true;
        return false;
    }

};

// Needs a QApplication: a MenuBar made before qApp exists installs nothing, and the next MenuBar
// constructed tries again.
void installEventFilterOnce()
{
    static QPointer<MenuEventFilter> filter;
    if (filter || !qApp)
        return;
    filter = new MenuEventFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

// ---- MenuItem ---------------------------------------------------------------------------

MenuItem::MenuItem(const QString &name, const QString &caption, Kind kind)
    : action_(new QAction(this)), kind_(kind)
{
    // Both names are set; find() compares the item's name without regard to case.
    setObjectName(name);
    action_->setObjectName(name);
    switch (kind) {
    case Kind::Quit: action_->setMenuRole(QAction::QuitRole); break;
    case Kind::Preferences: action_->setMenuRole(QAction::PreferencesRole); break;
    case Kind::About: action_->setMenuRole(QAction::AboutRole); break;
    case Kind::Plain: action_->setMenuRole(QAction::NoRole); break;
    }
    // Through setText, so a "-" caption already makes the action a separator.
    setText(caption);
}

MenuItem::~MenuItem() = default;

bool MenuItem::isSeparator() const { return action_->isSeparator(); }

QString MenuItem::text() const { return caption_; }

// Besides the action, updates the titles of the top-level QMenus that installIn recorded for this
// item, skipping any already destroyed.
void MenuItem::setText(const QString &caption)
{
    caption_ = caption;
    showCaption();
    for (const QPointer<QMenu> &menu : shownIn_)
        if (menu)
            menu->setTitle(escapedCaption(caption));
}

void MenuItem::showCaption()
{
    // A separator's action carries no text: a menu draws an action's text even beside
    // a separator's line.
    const bool separator = !isMenu_ && caption_ == QLatin1String("-");
    action_->setSeparator(separator);
    action_->setText(separator ? QString() : escapedCaption(caption_));
}

void MenuItem::becomeMenu()
{
    // Re-running showCaption means a menu captioned "-" keeps its text instead of becoming a
    // separator.
    isMenu_ = true;
    showCaption();
}

QKeySequence MenuItem::shortcut() const { return action_->shortcut(); }

void MenuItem::setShortcut(const QString &keys)
{
    action_->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
}

bool MenuItem::isEnabled() const { return action_->isEnabled(); }
void MenuItem::setEnabled(bool enabled) { action_->setEnabled(enabled); }
bool MenuItem::isVisible() const { return action_->isVisible(); }
void MenuItem::setVisible(bool visible) { action_->setVisible(visible); }

// The first child turns a plain item into a menu; the child becomes a QObject child of this item,
// which then owns it.
MenuItem *MenuItem::append(MenuItem *child)
{
    if (!isMenu_)
        becomeMenu();
    child->setParent(this);
    items_.append(child);
    return child;
}

// Depth first, self before children: with duplicate names the earlier item in the tree wins.
MenuItem *MenuItem::find(const QString &name)
{
    if (objectName().compare(name, Qt::CaseInsensitive) == 0)
        return this;
    for (MenuItem *child : items_)
        if (MenuItem *found = child->find(name))
            return found;
    return nullptr;
}

// ---- MenuBar ----------------------------------------------------------------------------

MenuBar::MenuBar(QObject *parent) : QObject(parent)
{
    // An earlier bar stays alive but no longer answers MenuBar::current().
    registry().current = this;
    installEventFilterOnce();
}

MenuBar::~MenuBar() = default;

MenuBar *MenuBar::current() { return registry().current; }

MenuItem *MenuBar::append(MenuItem *menu)
{
    // A menu appended to the bar is a menu even before it holds items.
    menu->becomeMenu();
    menu->setParent(this);
    menus_.append(menu);
    return menu;
}

MenuItem *MenuBar::item(const QString &name) const
{
    for (MenuItem *menu : menus_)
        if (MenuItem *found = menu->find(name))
            return found;
    return nullptr;
}

namespace {
void fillMenu(QMenu *qmenu, MenuItem *menu, MenuBar *bar);

QMenu *makeMenu(QWidget *parent, MenuItem *menu, MenuBar *bar)
{
    auto *qmenu = new QMenu(escapedCaption(menu->text()), parent);
    qmenu->setObjectName(menu->name());
    // Every QMenu, submenus included, runs the whole enabling pass as it opens.
    QObject::connect(qmenu, &QMenu::aboutToShow, bar, &MenuBar::enableItems);
    fillMenu(qmenu, menu, bar);
    return qmenu;
}

void fillMenu(QMenu *qmenu, MenuItem *menu, MenuBar *bar)
{
    for (MenuItem *child : menu->items()) {
        // A leaf adds the item's own QAction, so each window's menu bar shows the same action
        // object.
        if (child->isMenu())
            qmenu->addMenu(makeMenu(qmenu, child, bar));
        else
            qmenu->addAction(child->action());
    }
}
} // namespace

QMenuBar *MenuBar::installIn(QMainWindow *window)
{
    auto *bar = new QMenuBar(window);
    // Drawn inside the window rather than handed to a desktop-wide menu bar.
    bar->setNativeMenuBar(false);
    for (MenuItem *menu : menus_) {
        QMenu *qmenu = makeMenu(bar, menu, this);
        // Only top-level menus are recorded, so setText retitles those; submenu QMenus keep their
        // first title.
        menu->shownIn_.append(qmenu);
        bar->addMenu(qmenu);
    }
    for (MenuItem *menu : menus_)
        prepareFor(menu);
    window->setMenuBar(bar);
    return bar;
}

// The property marks an action as already connected; without it, installing the bar in a second
// window would dispatch each trigger twice.
void MenuBar::prepareFor(MenuItem *item)
{
    if (item->isMenu()) {
        for (MenuItem *child : item->items())
            prepareFor(child);
        return;
    }
    // Each shared action dispatches once, whichever window's menu bar triggered it.
    if (item->action()->property("solbarraDispatch").toBool())
        return;
    item->action()->setProperty("solbarraDispatch", true);
    connect(item->action(), &QAction::triggered, this, [this, item] { dispatch(item); });
}

void MenuBar::enableAll(MenuItem *item)
{
    // Menus are always enabled; leaf items take autoEnabled(), and separators are left as they
    // are.
    if (item->isMenu()) {
        item->setEnabled(true);
        for (MenuItem *child : item->items())
            enableAll(child);
        return;
    }
    if (!item->isSeparator())
        item->setEnabled(item->autoEnabled());
}

// Order matters: reset to the automatic state, then the application's event, then the front
// window's hook, then the hook of the focused control or its nearest ancestor below the window, so
// later steps override earlier ones.
void MenuBar::enableItems()
{
    for (MenuItem *menu : menus_)
        enableAll(menu);
    if (Application *app = Application::current())
        app->Event_EnableMenuItems();
    QWidget *front = frontWindow();
    if (!front)
        return;
    // Copy the hook before running it: a hook may register others.
    if (auto hook = registry().enableHooks.value(front))
        hook();
    // Only the first hook found walking up from the focus widget runs; the window itself is
    // excluded here because it ran just above.
    for (QWidget *w = front->focusWidget(); w && w != front; w = w->parentWidget()) {
        if (auto hook = registry().enableHooks.value(w)) {
            hook();
            break;
        }
    }
}

bool MenuBar::dispatch(MenuItem *item)
{
    // Lowercased to match the keys addMenuHandler stores, so names match regardless of case.
    const QString key = item->name().toLower();
    QWidget *front = frontWindow();
    if (front) {
        // A copy of the window's handlers, so a handler that changes the registry does not disturb
        // this lookup.
        const auto windowHandlers = registry().windows.value(front);
        // A handler answering false passes the item on to the next stage.
        if (MenuHandler handler = windowHandlers.value(key); handler && handler())
            return true;
    }
    if (MenuHandler handler = registry().application.value(key); handler && handler())
        return true;
    if (item->kind() == MenuItem::Kind::Quit) {
        quitApplication();
        return true;
    }
    if (!item->focusedControlSlot().isEmpty()) {
        QWidget *focused = front ? front->focusWidget() : QApplication::focusWidget();
        // Only a method taking no arguments is invoked: a slot name "copy" is looked up as
        // "copy()".
        if (focused && focused->metaObject()->indexOfMethod(item->focusedControlSlot() + "()") >= 0)
            return QMetaObject::invokeMethod(focused, item->focusedControlSlot().constData());
    }
    return false;
}

// ---- Handlers and the quit --------------------------------------------------------------

void addMenuHandler(const QString &name, MenuHandler handler)
{
    // Replaces any earlier application handler of the same name.
    registry().application.insert(name.toLower(), std::move(handler));
}

void addMenuHandler(QWidget *window, const QString &name, MenuHandler handler)
{
    if (!window)
        return;
    if (!isKnown(window))
        forgetOnDestruction(window);
    // operator[] creates the window's table on its first handler.
    registry().windows[window].insert(name.toLower(), std::move(handler));
}

void onEnableMenuItems(QWidget *windowOrControl, std::function<void()> hook)
{
    if (!windowOrControl)
        return;
    if (!isKnown(windowOrControl))
        forgetOnDestruction(windowOrControl);
    // One hook per window or control: a later hook replaces the earlier one.
    registry().enableHooks.insert(windowOrControl, std::move(hook));
}

void clearApplicationMenuHandlers() { registry().application.clear(); }

void setQuitWindow(Window *window) { registry().quitWindow = window; }

bool quitApplication()
{
    // With a quit window, quitting is that window's close, and its answer is returned.
    if (Window *w = registry().quitWindow)
        return w->closeWindow(true);
    QCoreApplication::quit();
    return true;
}

QWidget *frontWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    QWidget *last = registry().lastActivated;
    // Without an active window, the last activated one, but only while it is still visible;
    // otherwise null.
    return last && last->isVisible() ? last : nullptr;
}

QMenuBar *installMenuBar(QMainWindow *window)
{
    MenuBar *bar = MenuBar::current();
    return bar && window ? bar->installIn(window) : nullptr;
}

MenuItem *menuItem(const QString &name)
{
    MenuBar *bar = MenuBar::current();
    return bar ? bar->item(name) : nullptr;
}

bool chooseMenuItem(const QString &name)
{
    MenuBar *bar = MenuBar::current();
    MenuItem *item = bar ? bar->item(name) : nullptr;
    if (!item || item->isMenu() || item->isSeparator())
        return false;
    // The enabling pass runs first so the item is judged as the menu would show it; once
    // dispatched, the answer is true even if no handler took the item.
    bar->enableItems();
    if (!item->isEnabled())
        return false;
    bar->dispatch(item);
    return true;
}

} // namespace platform
