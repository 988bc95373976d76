#pragma once
// The button of every contactor switch: a square picture button that can stay pressed.
// The operator's press and the method click() both raise `clicked`; setting Value from
// code raises nothing, so a listener can release the other switches of a contactor
// without starting their handlers.

#include "platform/bevelbutton.h"
#include "platform/event.h"

class cClickableBevelButton : public platform::BevelButton {
    Q_OBJECT
public:
    // Starts as a toggle button (each press flips Value), released, without caption.
    explicit cClickableBevelButton(QWidget *parent = nullptr);

    // Raises clicked and nothing else: it neither presses nor releases the button.
    virtual void click();

    platform::Event<void(cClickableBevelButton &)> clicked;
    platform::Event<void(cClickableBevelButton &)> MouseEnter;
    platform::Event<void(cClickableBevelButton &)> MouseExit;

protected:
    // The operator's press, after the toggle has flipped Value.
    void Action() override;

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
