#pragma once
// A timer with the modes off, one-shot and repeating, and a one-shot deferred call.

#include "platform/event.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace platform {

class Timer : public QObject {
    Q_OBJECT
public:
    enum class Mode { Off, Single, Multiple };

    explicit Timer(QObject *parent = nullptr);

    int period() const { return periodMs_; }
    void setPeriod(int ms);
    Mode mode() const { return mode_; }
    // Setting Single or Multiple (re)starts the countdown; Off stops it.
    void setMode(Mode mode);
    // Starts the countdown again from the full period, in the current mode.
    void reset();
    bool isRunning() const { return timer_.isActive(); }

    // Raised on the main thread when the period has run out. A one-shot timer has
    // switched itself to Off before its handler runs.
    Event<void()> action;

private:
    void fire();
    void start();

    QTimer timer_;
    int periodMs_ = 1000;
    Mode mode_ = Mode::Off;
    // A restart while the countdown runs only moves the deadline: the wheels restart their
    // stop timers on every step, and re-registering a timer each time costs more than
    // the step itself. When the timer fires early for a moved deadline it waits again.
    int64_t deadlineUs_ = 0;
};

// Runs fn once after ms milliseconds on the main thread, unless context is destroyed first.
void callLater(QObject *context, int ms, std::function<void()> fn);

} // namespace platform
