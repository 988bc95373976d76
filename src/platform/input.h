#pragma once
// Keys, modifiers, the screen and tooltips.

#include <QRect>
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

namespace platform {

// The typed key as a text: the arrows become one-character texts with the codes
// 28 (left), 29 (right), 30 (up) and 31 (down); other keys their text ("" for none).
// A key pressed with Alt, Ctrl or Super (Meta) held is no typed key: "" as well.
QString keyText(const QKeyEvent *event);

// Lets handler see every key typed into control before the control does; when the
// handler answers true the key is used up and the control never sees it. A control with
// such a handler decides itself which keys it keeps and which it passes on.
void onKeyDown(QWidget *control, std::function<bool(const QString &key)> handler);
bool hasKeyHandler(const QWidget *control);

// Runs handler once, just before control is first shown.
void onFirstShow(QWidget *control, std::function<void()> handler);

bool shiftKeyDown();
// Test seam: 1 or 0 forces the Shift state, -1 asks the keyboard again.
void setShiftKeyForTesting(int state);

// The available area of the main screen (without panels), in global coordinates.
QRect availableArea();

// Shows a tooltip with its top-left corner at a global position, moved only as far as
// keeps it on the screen.
void showTooltip(const QString &text, int x, int y);

} // namespace platform
