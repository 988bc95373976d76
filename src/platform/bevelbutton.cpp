/*
 * Draws a bevelled square button and turns a left-button press into Action. A press sets pressing_
 * and down_, moves keep down_ in step with the pointer being inside, and the release clears both.
 * Only a release inside then flips value_ for a toggle and calls Action. Painting shows the face
 * sunken when either down_ or value_ is set.
 */
#include "platform/bevelbutton.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {
const QColor kFaceReleased(224, 224, 224);
const QColor kFacePressed(176, 176, 176);
const QColor kBevelLight(255, 255, 255);
const QColor kBevelDark(120, 120, 120);
const QColor kEdge(80, 80, 80);
constexpr double kReleasedPictureOpacity = 0.4;
constexpr double kDisabledOpacity = 0.5;
constexpr int kDefaultSide = 25;
} // namespace

BevelButton::BevelButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void BevelButton::setValue(bool pressed)
{
    if (value_ == pressed)
        return;
    value_ = pressed;
    update();
}

void BevelButton::setCaption(const QString &caption)
{
    caption_ = caption;
    update();
}

void BevelButton::setPicture(const QPixmap &picture)
{
    picture_ = picture;
    update();
}

void BevelButton::setDown(bool down)
{
    if (down_ == down)
        return;
    down_ = down;
    update();
}

QSize BevelButton::sizeHint() const
{
    return QSize(kDefaultSide, kDefaultSide);
}

void BevelButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressing_ = true;
    setDown(true);
}

void BevelButton::mouseMoveEvent(QMouseEvent *event)
{
    // Sliding off the button lets it up; sliding back holds it down again.
    if (pressing_)
        setDown(rect().contains(event->position().toPoint()));
}

void BevelButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no left press begun on this button is ignored, so Qt passes it on to the
    // parent.
    if (event->button() != Qt::LeftButton || !pressing_) {
        event->ignore();
        return;
    }
    pressing_ = false;
    setDown(false);
    // Released outside, the button pops up but Value and Action are left alone.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (toggle_)
        setValue(!value_);
    Action();
}

void BevelButton::paintEvent(QPaintEvent *)
{
    // Plain fills: the board has 86 of these and they must repaint cheaply.
    QPainter p(this);
    const bool sunken = down_ || value_;
    const int w = width();
    const int h = height();
    if (w < 2 || h < 2)
        return;
    p.fillRect(0, 0, w, h, sunken ? kFacePressed : kFaceReleased);
    p.setPen(kEdge);
    p.drawRect(0, 0, w - 1, h - 1);
    // The top and left lines are light when raised and dark when sunken, and the bottom and right
    // lines take the opposite colour, which makes the face look raised or pressed in.
    p.setPen(sunken ? kBevelDark : kBevelLight);
    p.drawLine(1, 1, w - 2, 1);
    p.drawLine(1, 1, 1, h - 2);
    p.setPen(sunken ? kBevelLight : kBevelDark);
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
    // The picture nearly fills the face, so the bevel alone hardly shows which position
    // of a contactor is set: a released button shows its picture dimmed.
    if (!isEnabled())
        p.setOpacity(kDisabledOpacity);
    else if (!sunken)
        p.setOpacity(kReleasedPictureOpacity);
    // Picture and caption move one pixel down and right when sunken, so they travel with the face.
    const int shift = sunken ? 1 : 0;
    if (!picture_.isNull()) {
        // Centring uses the logical size of a high-DPI pixmap; a 20×20 picture on a 25×25 button
        // starts at (2, 2), or (3, 3) when sunken.
        const QSize s = picture_.deviceIndependentSize().toSize();
        p.drawPixmap((w - s.width()) / 2 + shift, (h - s.height()) / 2 + shift, picture_);
    }
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rect().translated(shift, shift), Qt::AlignCenter, caption_);
    }
}

} // namespace platform
