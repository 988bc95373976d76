#pragma once
// A plain horizontal slider with the board's names for its properties and events. It
// takes the focus by click and by Tab; with the focus it moves by its line step on Up
// and Down and by its page step on Page Up and Page Down, while the console keys, the
// left and right arrows among them, go on to its window (platform::Window::Event_KeyDown).

#include "platform/event.h"

#include <QSlider>

class cSlider : public QSlider {
    Q_OBJECT
public:
    explicit cSlider(QWidget *parent = nullptr);

    int Value() const { return value(); }
    // setValue, minimum/setMinimum, maximum/setMaximum and pageStep/setPageStep are the
    // slider's own.
    int lineStep() const { return singleStep(); }
    void setLineStep(int step) { setSingleStep(step); }
    // Live scrolling: ValueChanged during a drag, not only when the handle is let go.
    bool liveScroll() const { return hasTracking(); }
    void setLiveScroll(bool on) { setTracking(on); }

    // Raises Open once. Whoever builds the slider sets its range first and then calls
    // this; a slider shown before that opens itself when it is first shown.
    void openControl();
    bool isOpen() const { return opened_; }

    platform::Event<void(cSlider &)> Open;
    // Raised whenever the value changes, by the operator or by code.
    platform::Event<void(cSlider &)> ValueChanged;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool opened_ = false;
};
