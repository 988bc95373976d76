/*
 * Shape widgets paint a rectangle, rounded rectangle, oval or line from their fill colour, border
 * colour, border width and corner size. Each setter stores its value and schedules a repaint, and
 * paintEvent reads them all back. Mouse enter and leave events raise MouseEnter and MouseExit. For
 * any other widget, an event filter parented to that widget runs a handler on Enter or Leave.
 */
#include "platform/shapes.h"

#include <QCursor>
#include <QEnterEvent>
#include <QPainter>

namespace platform {

Shape::Shape(Kind kind, QWidget *parent) : QWidget(parent), kind_(kind)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Shape::setFillColor(const QColor &color)
{
    // Only the fill colour skips the repaint when unchanged; the other setters always repaint.
    if (fill_ == color)
        return;
    fill_ = color;
    update();
}

void Shape::setBorderColor(const QColor &color)
{
    border_ = color;
    update();
}

void Shape::setBorderWidth(int width)
{
    // A negative width becomes 0, which means no border at all.
    borderWidth_ = width < 0 ? 0 : width;
    update();
}

void Shape::setHasFill(bool fill)
{
    hasFill_ = fill;
    update();
}

void Shape::setCornerSize(int width, int height)
{
    cornerWidth_ = width;
    cornerHeight_ = height;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    if (kind_ == Kind::Line) {
        QPen pen(border_);
        pen.setWidth(std::max(1, borderWidth_));
        p.setPen(pen);
        // The direction follows the control's shape: with a border width of 1 and a height of 2,
        // the line runs horizontally through y = 1.
        if (h <= borderWidth_ + 1)
            p.drawLine(0, h / 2, w, h / 2);
        else if (w <= borderWidth_ + 1)
            p.drawLine(w / 2, 0, w / 2, h);
        else
            p.drawLine(0, 0, w, h);
        return;
    }
    if (kind_ == Kind::Oval)
        p.setRenderHint(QPainter::Antialiasing);
    const int bw = borderWidth_;
    // The border is drawn inside the control's bounds.
    QRectF outer(0, 0, w, h);
    // The border is painted as a full border-coloured shape with the fill shape inset by bw on
    // top, so the border is the ring left between them. For example, 40x20 with bw 3 gives an
    // inner 34x14, and its corner radii shrink by bw, stopping at 0.
    if (hasFill_) {
        p.setPen(Qt::NoPen);
        p.setBrush(border_);
        if (bw > 0) {
            if (kind_ == Kind::Oval)
                p.drawEllipse(outer);
            else if (kind_ == Kind::RoundRectangle)
                p.drawRoundedRect(outer, cornerWidth_ / 2.0, cornerHeight_ / 2.0);
            else
                p.drawRect(outer);
        }
        p.setBrush(fill_);
        QRectF inner = outer.adjusted(bw, bw, -bw, -bw);
        if (kind_ == Kind::Oval)
            p.drawEllipse(inner);
        else if (kind_ == Kind::RoundRectangle)
            p.drawRoundedRect(inner, std::max(0.0, cornerWidth_ / 2.0 - bw), std::max(0.0, cornerHeight_ / 2.0 - bw));
        else
            p.drawRect(inner);
    } else if (bw > 0) {
        QPen pen(border_);
        pen.setWidth(bw);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so insetting by half the width keeps the whole stroke
        // inside the bounds.
        QRectF r = outer.adjusted(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
        if (kind_ == Kind::Oval)
            p.drawEllipse(r);
        else if (kind_ == Kind::RoundRectangle)
            p.drawRoundedRect(r, cornerWidth_ / 2.0, cornerHeight_ / 2.0);
        else
            p.drawRect(r);
    }
}

void Shape::enterEvent(QEnterEvent *event)
{
    MouseEnter.raise();
    QWidget::enterEvent(event);
}

void Shape::leaveEvent(QEvent *event)
{
    MouseExit.raise();
    QWidget::leaveEvent(event);
}

namespace {
class HoverFilter : public QObject {
public:
    HoverFilter(QObject *parent, QEvent::Type type, std::function<void()> handler)
        : QObject(parent), type_(type), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == type_ && handler_)
            handler_();
        // The event is never consumed, so the widget still receives it.
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void()> handler_;
};
} // namespace

void onMouseEnter(QWidget *control, std::function<void()> handler)
{
    // The filter is a child of control, so it is deleted with it. Each call adds another filter
    // rather than replacing an earlier handler.
    control->installEventFilter(new HoverFilter(control, QEvent::Enter, std::move(handler)));
}

void onMouseExit(QWidget *control, std::function<void()> handler)
{
    control->installEventFilter(new HoverFilter(control, QEvent::Leave, std::move(handler)));
}

QPoint mousePosition() { return QCursor::pos(); }

} // namespace platform
