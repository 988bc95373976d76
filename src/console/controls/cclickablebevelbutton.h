#pragma once
// The button of every contactor switch: a square picture button that can stay pressed.
// The operator's press and the method click() both raise `clicked`; setting Value from
// code raises nothing, so a listener can release the other switches of a contactor
// without starting their handlers.

#include "platform/event.h"

#include <QAbstractButton>
#include <QPixmap>

class cClickableBevelButton : public QAbstractButton {
    Q_OBJECT
public:
    // Starts as a toggle button (each press flips Value), released, without caption.
    explicit cClickableBevelButton(QWidget *parent = nullptr);

    bool Value() const { return isChecked(); }
    void setValue(bool pressed) { setChecked(pressed); }

    // The face picture, drawn centred at its own size.
    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return picture_; }

    // Raises clicked and nothing else: it neither presses nor releases the button.
    // Unlike QAbstractButton::click(), which toggles; call it through this class.
    virtual void click();

    platform::Event<void(cClickableBevelButton &)> clicked;
    platform::Event<void(cClickableBevelButton &)> MouseEnter;
    platform::Event<void(cClickableBevelButton &)> MouseExit;

    QSize sizeHint() const override;

protected:
    // The operator's press, after the toggle has flipped Value.
    virtual void Action();

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap picture_;
};
