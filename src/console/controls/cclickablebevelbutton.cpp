#include "console/controls/cclickablebevelbutton.h"

#include <QPainter>

namespace {
const QColor kFaceReleased(224, 224, 224);
const QColor kFacePressed(176, 176, 176);
const QColor kBevelLight(255, 255, 255);
const QColor kBevelDark(120, 120, 120);
const QColor kEdge(80, 80, 80);
constexpr double kReleasedPictureOpacity = 0.4;
constexpr int kDefaultSide = 25;
} // namespace

cClickableBevelButton::cClickableBevelButton(QWidget *parent) : QAbstractButton(parent)
{
    // Board controls never take the focus: the console keys belong to the window.
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    connect(this, &QAbstractButton::clicked, this, [this] { Action(); });
}

void cClickableBevelButton::setPicture(const QPixmap &picture)
{
    picture_ = picture;
    update();
}

void cClickableBevelButton::Action()
{
    clicked.raise(*this);
}

void cClickableBevelButton::click()
{
    clicked.raise(*this);
}

QSize cClickableBevelButton::sizeHint() const
{
    return QSize(kDefaultSide, kDefaultSide);
}

void cClickableBevelButton::paintEvent(QPaintEvent *)
{
    // Plain fills: the board has 86 of these and they must repaint cheaply.
    QPainter p(this);
    const bool sunken = isDown() || isChecked();
    const int w = width();
    const int h = height();
    if (w < 2 || h < 2)
        return;
    p.fillRect(0, 0, w, h, sunken ? kFacePressed : kFaceReleased);
    p.setPen(kEdge);
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(sunken ? kBevelDark : kBevelLight);
    p.drawLine(1, 1, w - 2, 1);
    p.drawLine(1, 1, 1, h - 2);
    p.setPen(sunken ? kBevelLight : kBevelDark);
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
    // The picture nearly fills the face, so the bevel alone hardly shows which position
    // of a contactor is set: a released switch shows its picture dimmed.
    if (!isEnabled())
        p.setOpacity(0.5);
    else if (!sunken)
        p.setOpacity(kReleasedPictureOpacity);
    const int shift = sunken ? 1 : 0;
    if (!picture_.isNull()) {
        const QSize s = picture_.deviceIndependentSize().toSize();
        p.drawPixmap((w - s.width()) / 2 + shift, (h - s.height()) / 2 + shift, picture_);
    }
    if (!text().isEmpty()) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rect().translated(shift, shift), Qt::AlignCenter, text());
    }
}

void cClickableBevelButton::enterEvent(QEnterEvent *event)
{
    MouseEnter.raise(*this);
    QAbstractButton::enterEvent(event);
}

void cClickableBevelButton::leaveEvent(QEvent *event)
{
    MouseExit.raise(*this);
    QAbstractButton::leaveEvent(event);
}
