// The console keys: the arrows turn the master wheel, six pairs of lower-case letters
// the shaft wheels (top row clockwise, home row counter-clockwise).

#include "mainwindow/mainwindow.h"

#include "console/controls/rotarycontrolclass.h"
#include "platform/input.h"

#include <algorithm>

namespace {
constexpr int kShiftDivisor = 3;
}

bool MainWindow::Event_KeyDown(const QString &key) { return handleKeyDown(key); }

bool MainWindow::handleKeyDown(const QString &key)
{
    if (key.isEmpty())
        return false;
    const int64_t code = key.at(0).unicode();
    if (std::find(pAsciiKeyCodes.begin(), pAsciiKeyCodes.end(), code) == pAsciiKeyCodes.end())
        return false;

    int step = keyboardWheelStep();
    if (platform::shiftKeyDown())
        step /= kShiftDivisor; // integer division truncates toward zero

    // Turning counter-clockwise is a positive change.
    RotaryControlClass *wheel = nullptr;
    int degrees = 0;
    switch (code) {
    case 28: wheel = Corvanewheel; degrees = step; break;  // left arrow
    case 29: wheel = Corvanewheel; degrees = -step; break; // right arrow
    case 'q': wheel = redWheel; degrees = -step; break;
    case 'a': wheel = redWheel; degrees = step; break;
    case 'w': wheel = greenWheel; degrees = -step; break;
    case 's': wheel = greenWheel; degrees = step; break;
    case 'e': wheel = blueWheel; degrees = -step; break;
    case 'd': wheel = blueWheel; degrees = step; break;
    case 'r': wheel = whiteWheel; degrees = -step; break;
    case 'f': wheel = whiteWheel; degrees = step; break;
    case 't': wheel = Aux1Wheel; degrees = -step; break;
    case 'g': wheel = Aux1Wheel; degrees = step; break;
    case 'y': wheel = Aux2Wheel; degrees = -step; break;
    case 'h': wheel = Aux2Wheel; degrees = step; break;
    default: break;
    }
    if (wheel)
        wheel->moveBy(degrees);
    return true;
}
