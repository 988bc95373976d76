/*
 * Implements the helpers declared in testenv.h: environment variables set and put back, a
 * temporary config folder, a dialog responder that records instead of showing, synthetic key
 * presses, and event-loop spinning. TempConfigHome's folder is built before its ScopedEnvironment,
 * as members initialise in declaration order, so the variable names an existing path.
 */
#include "testenv.h"

#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstring>

// Qt's own entry for synthetic key presses, delivered like the platform's.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString &text, bool autorepeat, ushort count);

namespace testsupport {

ScopedEnvironment::ScopedEnvironment(const char *name, const QByteArray &value)
    : name_(name), previous_(qgetenv(name)), hadPrevious_(qEnvironmentVariableIsSet(name))
{
    qputenv(name_, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (hadPrevious_)
        qputenv(name_, previous_);
    else
        qunsetenv(name_);
}

TempConfigHome::TempConfigHome() : variable_("XDG_CONFIG_HOME", dir_.path().toUtf8()) {}

void TempConfigHome::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray TempConfigHome::read(const QString &name) const
{
    QFile f(file(name));
    // A missing or unreadable file reads as empty bytes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

DialogRecorder::DialogRecorder()
{
    platform::setDialogResponder([this](const QString &message, const QStringList &buttons) {
        messages << message;
        // A plain message box has no buttons: it gets an empty answer and the answer function is
        // not asked.
        if (buttons.isEmpty())
            return QString();
        return answer ? answer(message, buttons) : buttons.first();
    });
}

DialogRecorder::~DialogRecorder() { platform::setDialogResponder(nullptr); }

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void typeKey(QWindow *window, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text, false, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text, false, 1);
}

bool waitUntil(const std::function<bool()> &pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        // pred is checked once more so a condition that became true during the last wait still
        // counts.
        if (t.elapsed() > ms)
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void runEventLoopPast(int64_t untilUs)
{
    for (int64_t now = platform::microseconds(); now <= untilUs; now = platform::microseconds()) {
        QEventLoop loop;
        // Milliseconds are rounded up: 2500 us left gives 2 + 1 = 3 ms, so the loop never quits
        // before untilUs.
        QTimer::singleShot(static_cast<int>((untilUs - now) / 1000 + 1), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::processEvents();
}

} // namespace testsupport
