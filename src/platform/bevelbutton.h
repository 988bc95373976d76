#pragma once
// The bevel button: a square button with a picture and a caption that can stay pressed.
// Its pressed state is Value. The operator's press raises Action; a toggle button flips
// Value first. Setting Value from code raises nothing.
//
// It is a plain widget rather than a Qt button: a Qt button's click() is not virtual and
// can be reached through any pointer to the button, where it would flip Value and emit
// Qt's clicked behind the back of a subclass that gives click() its own meaning.

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace platform {

class BevelButton : public QWidget {
    Q_OBJECT
public:
    // Released, not a toggle, without caption or picture; it never takes the focus.
    explicit BevelButton(QWidget *parent = nullptr);

    bool Value() const { return value_; }
    void setValue(bool pressed);
    // A toggle button flips Value at each press by the operator.
    bool isToggle() const { return toggle_; }
    void setToggle(bool toggle) { toggle_ = toggle; }
    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    // The face picture, drawn centred at its own size.
    QPixmap picture() const { return picture_; }
    void setPicture(const QPixmap &picture);
    // Held down under the pointer by the operator's press.
    bool isDown() const { return down_; }

    QSize sizeHint() const override;

protected:
    // The operator's press: the left button released over the button it went down on.
    virtual void Action() {}

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setDown(bool down);

    bool value_ = false;
    bool toggle_ = false;
    bool pressing_ = false; // the left button went down on this button and is held
    bool down_ = false;     // ... and the pointer is over the button
    QString caption_;
    QPixmap picture_;
};

} // namespace platform
