#pragma once
// The drawn standard controls: rectangles, rounded rectangles, ovals and lines, with a
// fill colour, a border colour and a border width. They take no focus and no clicks of
// their own, but report the mouse entering and leaving them.

#include "platform/event.h"

#include <QColor>
#include <QWidget>

namespace platform {

class Shape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, RoundRectangle, Oval, Line };

    explicit Shape(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return kind_; }
    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor &color);
    QColor borderColor() const { return border_; }
    void setBorderColor(const QColor &color);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);
    bool hasFill() const { return hasFill_; }
    void setHasFill(bool fill);
    // Rounded rectangles: the corner's width and height.
    void setCornerSize(int width, int height);
    // Lines: drawn from the top left to the bottom right of the control, or horizontally
    // or vertically when the control is that thin.

    Event<void()> MouseEnter;
    Event<void()> MouseExit;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Kind kind_;
    QColor fill_ = Qt::white;
    QColor border_ = Qt::black;
    int borderWidth_ = 1;
    bool hasFill_ = true;
    int cornerWidth_ = 0;
    int cornerHeight_ = 0;
};

// Binds mouse-enter and mouse-exit handlers to any widget.
void onMouseEnter(QWidget *control, std::function<void()> handler);
void onMouseExit(QWidget *control, std::function<void()> handler);

// The mouse position in global coordinates.
QPoint mousePosition();

} // namespace platform
