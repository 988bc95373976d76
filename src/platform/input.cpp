#include "platform/input.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

namespace platform {

QString keyText(const QKeyEvent *event)
{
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

void onKeyDown(QWidget *control, std::function<bool(const QString &key)> handler)
{
    control->installEventFilter(new KeyFilter(control, std::move(handler)));
}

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
    QToolTip::showText(QPoint(x, y), text);
}

} // namespace platform
