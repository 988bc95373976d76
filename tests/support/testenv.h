#pragma once
// Test helpers: a private preferences folder and a recorder of message boxes and dialogs.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <ostream>

class QWindow;

// Readable QString values in test failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace testsupport {

// Sets an environment variable for the lifetime of the object; puts back what was there
// before, or unsets it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *name_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// Points XDG_CONFIG_HOME at a fresh temporary folder for the lifetime of the object.
class TempConfigHome {
public:
    TempConfigHome();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir dir_;
    ScopedEnvironment variable_;
};

// Records every message box and dialog instead of showing it; dialogs are answered
// by the answer function (default: the first button).
class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    QStringList messages;
    std::function<QString(const QString &message, const QStringList &buttons)> answer;
};

// The system's words for an errno value ("Permission denied"), as the program shows them.
QString systemError(int error);

// Presses and releases a key as the window system delivers it to window: to its focused
// control, through the shortcut map first. text is what the key types ("" for none).
void typeKey(QWindow *window, int key, Qt::KeyboardModifiers modifiers, const QString &text = QString());

// Spins the event loop until pred holds or ms have passed; answers pred().
bool waitUntil(const std::function<bool()> &pred, int ms = 3000);

// Runs the event loop until the platform clock (platform::microseconds) has passed
// untilUs, then once more, so every timer due by then has fired. A late scheduler only
// makes the run longer: an upper bound on a timer checked this way cannot flake.
void runEventLoopPast(int64_t untilUs);

} // namespace testsupport
