#pragma once
// Synthetic mouse and wheel input for the board's controls, delivered straight to the
// widget as Qt would deliver it, and what the tests of the stop timers share.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <cstdint>

namespace controls_test {

inline void mouse(QWidget &w, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, at, w.mapToGlobal(at), which, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

inline void press(QWidget &w, QPointF at) { mouse(w, QEvent::MouseButtonPress, at); }
inline void drag(QWidget &w, QPointF at) { mouse(w, QEvent::MouseMove, at); }
inline void release(QWidget &w, QPointF at) { mouse(w, QEvent::MouseButtonRelease, at); }

// angleDelta in Qt units: 120 is one notch, positive rolled away from the user.
inline bool wheel(QWidget &w, int angleY, int angleX = 0, QPointF at = QPointF(5, 5))
{
    QWheelEvent event(at, w.mapToGlobal(at), QPoint(), QPoint(angleX, angleY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &event);
    return event.isAccepted();
}

// How late after its deadline a stop timer may report and still pass. Tests check the
// upper bound with testsupport::runEventLoopPast, so it cannot flake.
constexpr int64_t kStopTimerSlackUs = 50'000;

// Spins the event loop until pred holds. The cap only keeps a broken test from hanging.
template <typename Pred>
bool spinUntil(Pred pred, int capMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > capMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace controls_test
