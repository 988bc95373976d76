/*
 * Implements the fixed colours, pixel clamping, the Graphics drawing context and the Canvas
 * widget. Graphics wraps one QPainter for the length of a paint handler, setting the pen on each
 * call and keeping outlines inside the given rectangle. Canvas turns Qt's events into the Event_
 * handlers: it opens itself on first show, paint, left press or wheel. Drags and the release reach
 * it only after Event_MouseDown takes the press. Partial wheel notches are carried per axis until
 * the pointer leaves.
 */
#include "platform/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace platform {

namespace {
constexpr int kNotch = 120; // Qt angle-delta units per wheel notch
// A notch count that keeps notches × 255 far inside an int.
constexpr long long kMaxNotches = kMaxPixel;
} // namespace

QColor darkTingeColor()
{
    return QColor(89, 89, 89);
}

QColor windowBackgroundColor()
{
    return QColor(236, 236, 236);
}

int pixelFromReal(double v)
{
    // NaN fails every comparison, so it is tested first; casting NaN to int would be undefined,
    // while infinities fall into the bound branches.
    if (std::isnan(v))
        return 0;
    if (v >= kMaxPixel)
        return kMaxPixel;
    if (v <= -kMaxPixel)
        return -kMaxPixel;
    return static_cast<int>(v); // truncates toward zero
}

// ---- Graphics

Graphics::Graphics(QPainter &painter) : painter_(painter)
{
    // Antialiasing starts off so one-pixel lines land on whole pixels; outline() reads this hint
    // to choose its geometry.
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void Graphics::setAntialias(bool on)
{
    painter_.setRenderHint(QPainter::Antialiasing, on);
}

QRectF Graphics::outline(double x, double y, double w, double h) const
{
    // The outline is drawn inside the rectangle. An aliased one-pixel pen covers the pixel
    // right of and below each point; wider or smoothed pens are centred on the path.
    const int p = pen();
    if (p == 1 && !painter_.testRenderHint(QPainter::Antialiasing))
        return QRectF(x, y, w - 1, h - 1);
    // A 3-pixel pen on a 10×10 rectangle at (0, 0) gives the path (1.5, 1.5, 7, 7), whose stroke
    // covers 0 to 10 exactly.
    const double inset = p / 2.0;
    return QRectF(x + inset, y + inset, w - p, h - p);
}

void Graphics::drawLine(double x1, double y1, double x2, double y2)
{
    painter_.setPen(QPen(foreColor_, pen(), Qt::SolidLine, Qt::SquareCap));
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Graphics::drawRect(double x, double y, double w, double h)
{
    // A rectangle smaller than the pen would give outline() a negative size, so nothing is drawn.
    if (w < pen() || h < pen())
        return;
    painter_.setPen(QPen(foreColor_, pen(), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(outline(x, y, w, h));
}

void Graphics::fillRect(double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    painter_.fillRect(QRectF(x, y, w, h), foreColor_);
}

void Graphics::drawOval(double x, double y, double w, double h)
{
    if (w < pen() || h < pen())
        return;
    painter_.setPen(QPen(foreColor_, pen()));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(outline(x, y, w, h));
}

void Graphics::fillOval(double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(foreColor_);
    painter_.drawEllipse(QRectF(x, y, w, h));
    painter_.setBrush(Qt::NoBrush);
}

void Graphics::drawShape(const RectShape &shape, double centreX, double centreY)
{
    if (shape.width <= 0 || shape.height <= 0)
        return;
    // Truncating the centre and subtracting half the size in integer division puts an odd shape's
    // middle pixel on the centre: width 5 at centreX 10.7 spans pixels 8 to 12.
    const double left = std::trunc(centreX) - shape.width / 2;
    const double top = std::trunc(centreY) - shape.height / 2;
    painter_.fillRect(QRectF(left, top, shape.width, shape.height), shape.fillColor);
    if (shape.borderWidth > 0 && shape.borderOpacity > 0) {
        QColor border = shape.borderColor;
        border.setAlphaF(std::fmin(1.0, shape.borderOpacity / 100.0));
        const int b = shape.borderWidth;
        // The four bands do not overlap: top and bottom span the full width, and the sides only
        // the height between them, so a translucent border gets no darker corners.
        painter_.fillRect(QRectF(left, top, shape.width, b), border);
        painter_.fillRect(QRectF(left, top + shape.height - b, shape.width, b), border);
        painter_.fillRect(QRectF(left, top + b, b, shape.height - 2 * b), border);
        painter_.fillRect(QRectF(left + shape.width - b, top + b, b, shape.height - 2 * b), border);
    }
}

void Graphics::drawPicture(const QPixmap &picture, double x, double y)
{
    if (!picture.isNull())
        painter_.drawPixmap(QPointF(x, y), picture);
}

// ---- Canvas

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    // Board controls never take the focus: the console keys belong to the window.
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::openControl()
{
    if (opened_)
        return;
    opened_ = true;
    Event_Open();
}

void Canvas::invalidate()
{
    update();
}

void Canvas::refresh()
{
    repaint();
}

void Canvas::setBackdrop(const QPixmap &picture)
{
    backdrop_ = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    // Opening before painting lets Event_Open set the design values that the first paint uses.
    openControl();
    QPainter painter(this);
    if (!backdrop_.isNull())
        painter.drawPixmap(0, 0, backdrop_);
    Graphics g(painter);
    Event_Paint(g);
}

void Canvas::showEvent(QShowEvent *event)
{
    openControl();
    QWidget::showEvent(event);
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    openControl();
    const QPointF p = event->position();
    // pressed_ records whether the handler took the press; an untaken press is ignored and goes to
    // the parent, and the drags and release that follow are ignored too.
    pressed_ = Event_MouseDown(pixelFromReal(p.x()), pixelFromReal(p.y()));
    event->setAccepted(pressed_);
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    const QPointF p = event->position();
    Event_MouseDrag(pixelFromReal(p.x()), pixelFromReal(p.y()));
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressed_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = false;
    const QPointF p = event->position();
    Event_MouseUp(pixelFromReal(p.x()), pixelFromReal(p.y()));
}

void Canvas::wheelEvent(QWheelEvent *event)
{
    openControl();
    const auto take = [](long long &gathered, int delta) {
        // Deltas of 60 then 90 give no notch at first, then 150 gathered gives one notch and 30
        // waits.
        gathered += delta;
        long long notches = gathered / kNotch; // toward zero: a partial notch stays gathered
        gathered -= notches * kNotch;
        if (notches > kMaxNotches)
            notches = kMaxNotches;
        if (notches < -kMaxNotches)
            notches = -kMaxNotches;
        return static_cast<int>(notches);
    };
    const int deltaX = take(wheelX_, event->angleDelta().x());
    const int deltaY = take(wheelY_, event->angleDelta().y());
    // When neither axis completes a notch the event is ignored, so Qt passes it to the parent,
    // while the partial amount stays gathered here.
    if (deltaX == 0 && deltaY == 0) {
        event->ignore();
        return;
    }
    const QPointF p = event->position();
    const bool consumed = Event_MouseWheel(pixelFromReal(p.x()), pixelFromReal(p.y()), deltaX, deltaY);
    event->setAccepted(consumed);
}

void Canvas::enterEvent(QEnterEvent *event)
{
    MouseEnter.raise(*this);
    QWidget::enterEvent(event);
}

void Canvas::leaveEvent(QEvent *event)
{
    // A half-turned notch does not carry over to the next visit.
    wheelX_ = 0;
    wheelY_ = 0;
    MouseExit.raise(*this);
    QWidget::leaveEvent(event);
}

} // namespace platform
