#include "platform/window.h"

#include "platform/input.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QTabBar>

namespace platform {

namespace {

// While the menu bar has the focus (menus driven by keys) or any popup is open (a menu,
// the contextual menu, a popup menu's list), every key belongs to the menus: they walk
// with the arrows and choose with Return, and no key may reach the board.
bool menusHaveTheKeys(const QWidget *window)
{
    return QApplication::activePopupWidget() || qobject_cast<const QMenuBar *>(window->focusWidget());
}

// The controls that type nothing: they leave the keys they do not use to their window.
// Text areas, text fields and lists decide for themselves through a key handler, and
// the menu bar is never one of these. A popup menu counts while its list is closed (see
// menusHaveTheKeys).
bool passesKeysOn(const QWidget *control)
{
    if (hasKeyHandler(control))
        return false;
    return qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QTabBar *>(control)
        || qobject_cast<const QAbstractSlider *>(control) || qobject_cast<const QComboBox *>(control);
}

// Offers the keys typed into a focused control that types nothing to the control's
// window first.
class WindowKeyRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *control = static_cast<QWidget *>(watched);
        auto *window = qobject_cast<Window *>(control->window());
        // A press reaches the focused control first, then travels up to the window,
        // whose own key event ends the way.
        if (!window || control == window || window->focusWidget() != control || !passesKeysOn(control)
            || menusHaveTheKeys(window))
            return false;
        const QString key = keyText(static_cast<QKeyEvent *>(event));
        return !key.isEmpty() && window->Event_KeyDown(key);
    }
};

void installWindowKeyRuleOnce()
{
    static QPointer<WindowKeyRule> rule;
    if (rule || !qApp)
        return;
    rule = new WindowKeyRule(qApp);
    qApp->installEventFilter(rule);
}

} // namespace

Window::Window(int contentWidth, int contentHeight, QWidget *parent) : QMainWindow(parent)
{
    installWindowKeyRuleOnce();
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setAutoFillBackground(true);
    setCentralWidget(content_);
    setFixedContentSize(true);
    setContentSize(contentWidth, contentHeight);
}

Window::~Window() = default;

void Window::setContentSize(int width, int height)
{
    content_->setFixedSize(width, height);
    // adjustSize() would hold a window at least 100 pixels high; the content is the size.
    if (layout())
        layout()->activate();
    resize(sizeHint());
}

void Window::setFixedContentSize(bool fixed)
{
    if (fixed) {
        content_->setFixedSize(content_->size());
    } else {
        content_->setMinimumSize(0, 0);
        content_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // A fixed window tells the window system its one size, as minimum and maximum alike,
    // and follows every change of its content's size; otherwise it would give only a
    // minimum, and a window manager would let the operator stretch it.
    if (layout())
        layout()->setSizeConstraint(fixed ? QLayout::SetFixedSize : QLayout::SetDefaultConstraint);
    // The layout sets the minimum from now on, but leaves the maximum a fixed window had.
    if (!fixed)
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void Window::setMinimumContentSize(int width, int height)
{
    content_->setMinimumSize(width, height);
}

void Window::showAndRaise()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (isMinimized() || !isVisible())
        showNormal();
    raise();
    activateWindow();
}

QString Window::registryKey(const QString &name, int index)
{
    return index < 0 ? name.toLower() : name.toLower() + QLatin1Char('#') + QString::number(index);
}

void Window::registerControl(const QString &name, QObject *control, int index)
{
    registry_.insert(registryKey(name, index), control);
    if (control && control->objectName().isEmpty())
        control->setObjectName(index < 0 ? name : name + QLatin1Char('#') + QString::number(index));
}

QObject *Window::findControl(const QString &name, int index) const
{
    auto it = registry_.constFind(registryKey(name, index));
    return it == registry_.constEnd() ? nullptr : it.value().data();
}

bool Window::Event_KeyDown(const QString &) { return false; }
bool Window::Event_CancelClose(bool) { return false; }
void Window::Event_Close() {}

bool Window::closeWindow(bool appQuitting)
{
    appQuitting_ = appQuitting;
    const bool closedNow = close();
    appQuitting_ = false;
    return closedNow;
}

void Window::keyPressEvent(QKeyEvent *event)
{
    // The menu bar passes up the keys it has no use for; they are still the menus'.
    const QString key = menusHaveTheKeys(this) ? QString() : keyText(event);
    if (!key.isEmpty() && Event_KeyDown(key)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Window::closeEvent(QCloseEvent *event)
{
    // Every way out (menu, shortcut, window manager) arrives here, so the cancel-close
    // question and the close handler always run, and run once.
    if (closed_ || closing_) {
        event->accept();
        return;
    }
    if (Event_CancelClose(appQuitting_)) {
        event->ignore();
        return;
    }
    closing_ = true;
    Event_Close();
    closing_ = false;
    closed_ = true;
    event->accept();
}

QPoint windowPosition(const QWidget *control)
{
    const QWidget *w = control->window();
    const QMainWindow *mw = qobject_cast<const QMainWindow *>(w);
    const QWidget *origin = mw && mw->centralWidget() ? mw->centralWidget() : w;
    if (control == origin)
        return QPoint(0, 0);
    if (control->parentWidget())
        return control->parentWidget()->mapTo(origin, control->pos());
    return control->pos();
}

void placeInWindow(QWidget *control, int left, int top)
{
    QWidget *parent = control->parentWidget();
    if (!parent) {
        control->move(left, top);
        return;
    }
    const QWidget *w = control->window();
    const QMainWindow *mw = qobject_cast<const QMainWindow *>(w);
    const QWidget *origin = mw && mw->centralWidget() ? mw->centralWidget() : w;
    if (parent == origin || !origin->isAncestorOf(parent)) {
        control->move(left, top);
        return;
    }
    const QPoint parentInWindow = parent->mapTo(origin, QPoint(0, 0));
    control->move(left - parentInWindow.x(), top - parentInWindow.y());
}

void reparentKeepingPlace(QWidget *control, QWidget *newParent)
{
    const QPoint place = windowPosition(control);
    const bool visible = !control->isHidden();
    control->setParent(newParent);
    placeInWindow(control, place.x(), place.y());
    control->setVisible(visible);
}

} // namespace platform
