// Where a window stands and how large it is, always told as its outer frame.
//
// Under a window manager the frame is the client window grown by the border and title
// bar the manager adds, and the manager tells them only once it has framed the window,
// after it is shown. Nothing here creates the native window early to ask: a native
// window made before its first placing is placed by its inner corner (static window
// gravity), so every frame asked for would land that border lower and further right.
// Placed before it exists, the window is placed by its frame's corner, and after the
// border is known Qt turns a frame place into the inner one itself.
//
// Until then the window is sized by the border of a window the manager has framed
// already (the main window): a manager gives its windows the same border, and one that
// maximises a window mapped as large as the available area later restores it to the
// size the window first asked for. Sized to the whole frame, the window would come back
// one border larger than the frame it stored, and grow at every reopening.

#include "platform/window.h"

#include "platform/input.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>
#include <algorithm>

namespace platform {

int Window::left() const { return frameGeometry().left(); }
int Window::top() const { return frameGeometry().top(); }
QSize Window::boundsSize() const { return frameGeometry().size(); }

QMargins Window::decoration() const
{
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

QMargins Window::expectedDecoration() const
{
    const QMargins own = decoration();
    if (!own.isNull())
        return own;
    // A zoomed window is passed over: its border is thinner (some managers drop the
    // sides), and it would size this one too large.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const auto *other = qobject_cast<const Window *>(widget);
        if (other && other != this && other->isVisible() && !other->isMaximized() && !other->isFullScreen()) {
            const QMargins border = other->decoration();
            if (!border.isNull())
                return border;
        }
    }
    return own;
}

void Window::moveTo(int left, int top)
{
    FrameRequest request = frameRequest_.value_or(FrameRequest{});
    request.corner = QPoint(left, top);
    request.fromRight = false;
    requestFrame(request);
}

void Window::setBounds(int left, int top, int width, int height)
{
    QRect frame(left, top, width, height);
    // A title bar off the screen cannot be dragged back: a frame the available area
    // cannot hold (edited by hand, or a zoomed window's with the border outside the
    // area) shrinks to the area and moves inside it. One that fits keeps its place,
    // even off the screen, as a screen no longer attached leaves it.
    const QRect area = availableArea();
    if (frame.width() > area.width() || frame.height() > area.height()) {
        frame.setSize(frame.size().boundedTo(area.size()));
        frame.moveLeft(std::clamp(frame.left(), area.left(), area.left() + area.width() - frame.width()));
        frame.moveTop(std::clamp(frame.top(), area.top(), area.top() + area.height() - frame.height()));
    }
    requestFrame(FrameRequest{frame.topLeft(), false, frame.size()});
}

void Window::moveToTopRightCorner(int inset)
{
    const QRect area = availableArea();
    FrameRequest request = frameRequest_.value_or(FrameRequest{});
    request.corner = QPoint(area.left() + area.width() - inset, area.top() + inset);
    request.fromRight = true;
    requestFrame(request);
}

void Window::setMinimumBounds(int width, int height)
{
    minimumBounds_ = QSize(width, height);
    // The content gives way to the menu bar; the operator stops at the same size as
    // setBounds.
    content_->setMinimumSize(0, 0);
    applyMinimumBounds();
}

void Window::applyMinimumBounds()
{
    if (!minimumBounds_.isValid())
        return;
    const QMargins border = expectedDecoration();
    setMinimumSize(std::max(0, minimumBounds_.width() - border.left() - border.right()),
                   std::max(0, minimumBounds_.height() - border.top() - border.bottom()));
}

void Window::requestFrame(const FrameRequest &request)
{
    // Once the border is known the frame lands where it is asked at once.
    if (decoration().isNull())
        frameRequest_ = request;
    else
        frameRequest_.reset();
    applyFrame(request);
}

void Window::applyFrame(const FrameRequest &request)
{
    // The border guessed may have changed since the minimum was set.
    applyMinimumBounds();
    const QMargins border = expectedDecoration();
    const QSize borderSize(border.left() + border.right(), border.top() + border.bottom());
    QSize frame = size() + borderSize;
    if (request.size.isValid()) {
        const QSize minimum = minimumBounds_.isValid() ? minimumBounds_ : minimumSize() + borderSize;
        frame = request.size.expandedTo(minimum);
        // The menu bar sits inside the window, above the content: the window's own size
        // holds it, the border lies outside.
        resize(frame - borderSize);
    }
    const int left = request.fromRight ? request.corner.x() - frame.width() : request.corner.x();
    move(left, request.corner.y());
}

bool Window::event(QEvent *event)
{
    // Taken first: a deferred delete ends this window inside QMainWindow::event.
    const QEvent::Type type = event->type();
    const bool handled = QMainWindow::event(event);
    // A manager frames a shown window and then moves it into its frame, so a move or a
    // resize is where a new border shows first.
    if (type == QEvent::Move || type == QEvent::Resize)
        borderMayHaveChanged();
    return handled;
}

void Window::borderMayHaveChanged()
{
    const QMargins border = decoration();
    if (border == knownBorder_)
        return;
    knownBorder_ = border;
    if (frameRequest_ && !border.isNull()) {
        const FrameRequest request = *frameRequest_;
        frameRequest_.reset();
        applyFrame(request); // the minimum bounds with it
    } else {
        applyMinimumBounds();
    }
}

} // namespace platform
