#include "console/controls/cclickablebevelbutton.h"

cClickableBevelButton::cClickableBevelButton(QWidget *parent) : platform::BevelButton(parent)
{
    // Board controls never take the focus: the console keys belong to the window.
    setFocusPolicy(Qt::NoFocus);
    setToggle(true);
}

void cClickableBevelButton::Action()
{
    clicked.raise(*this);
}

void cClickableBevelButton::click()
{
    clicked.raise(*this);
}

void cClickableBevelButton::enterEvent(QEnterEvent *event)
{
    MouseEnter.raise(*this);
    platform::BevelButton::enterEvent(event);
}

void cClickableBevelButton::leaveEvent(QEvent *event)
{
    MouseExit.raise(*this);
    platform::BevelButton::leaveEvent(event);
}
