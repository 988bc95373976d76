#include "platform/input.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace platform {

QString keyText(const QKeyEvent *event)
{
    // Qt hands over Alt+f and Super+f as "f", and an arrow as an arrow whatever is held.
    // A key pressed with Alt, Ctrl or Super belongs to the menus, the shortcuts and the
    // text fields' word moves: it is no typed key, and never reaches the board. Shift
    // stays: it makes the upper-case letters and the arrows' small step.
    constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
    if (event->modifiers() & kCommandModifiers)
        return {};
    switch (event->key()) {
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        return event->text();
    }
}

namespace {
class KeyFilter : public QObject {
public:
    KeyFilter(QObject *parent, std::function<bool(const QString &)> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && handler_) {
            const QString key = keyText(static_cast<QKeyEvent *>(event));
            if (!key.isEmpty() && handler_(key))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QString &)> handler_;
};
} // namespace

namespace {
class FirstShowFilter : public QObject {
public:
    FirstShowFilter(QObject *parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && handler_) {
            auto handler = std::move(handler_);
            handler_ = nullptr;
            handler();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};
} // namespace

void onFirstShow(QWidget *control, std::function<void()> handler)
{
    if (control->isVisible()) {
        handler();
        return;
    }
    control->installEventFilter(new FirstShowFilter(control, std::move(handler)));
}

namespace {
const char *const kKeyHandlerProperty = "solbarraKeyHandler";
}

void onKeyDown(QWidget *control, std::function<bool(const QString &key)> handler)
{
    control->installEventFilter(new KeyFilter(control, std::move(handler)));
    control->setProperty(kKeyHandlerProperty, true);
}

bool hasKeyHandler(const QWidget *control) { return control->property(kKeyHandlerProperty).toBool(); }

namespace {
int shiftOverride = -1;
}

void setShiftKeyForTesting(int state) { shiftOverride = state; }

bool shiftKeyDown()
{
    if (shiftOverride >= 0)
        return shiftOverride == 1;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

QRect availableArea()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1280, 800);
    return screen->availableGeometry();
}

void showTooltip(const QString &text, int x, int y)
{
    // Qt places its tooltip below the pointer it assumes at the point, and keeps the old
    // place when the same text is shown again: put it where it was asked for.
    const QPoint at(x, y);
    QToolTip::showText(at, text);
    for (QWidget *tip : QApplication::topLevelWidgets()) {
        if (!tip->inherits("QTipLabel") || !tip->isVisible())
            continue;
        QPoint place = at;
        // Near an edge the whole tooltip stays on the screen, as Qt's own would.
        if (const QScreen *screen = QGuiApplication::screenAt(at)) {
            const QRect area = screen->geometry();
            place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - tip->width())));
            place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - tip->height())));
        }
        tip->move(place);
    }
}

} // namespace platform
