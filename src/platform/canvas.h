#pragma once
// The owner-drawn canvas: a widget whose subclasses paint themselves through a small
// drawing context and receive the mouse as whole pixels and the scroll wheel as whole
// notches. The board's wheels and levers are canvases.

#include "platform/event.h"

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace platform {

// Fixed colours, so the look does not depend on the desktop theme.
// The dark tinge is the colour of outlines, rims, hubs and secondary text: RGB(89, 89, 89).
QColor darkTingeColor();
// The windows' background, RGB(236, 236, 236). The main window's palette uses it for its
// Window role: the wheel erases its previous knob by painting in this colour.
QColor windowBackgroundColor();

// Truncates a real coordinate or amount toward zero. Values beyond ±kMaxPixel are held at
// that bound (and NaN gives 0), so the products the controls form from pixel differences
// (at most 2 × kMaxPixel × 255) stay well inside an int.
constexpr int kMaxPixel = 1'000'000;
int pixelFromReal(double v);

// A rectangle drawn with its own border and fill, placed by its centre.
struct RectShape {
    int width = 0;
    int height = 0;
    QColor borderColor = QColor(0, 0, 0);
    int borderWidth = 1;
    double borderOpacity = 100; // percent: 0 transparent, 100 opaque
    QColor fillColor = QColor(255, 255, 255);
};

// The drawing context handed to a canvas's paint handler. Coordinates are in the canvas's
// pixels; outlines lie inside the given rectangle.
class Graphics {
public:
    explicit Graphics(QPainter &painter);

    void setForeColor(const QColor &c) { foreColor_ = c; }
    QColor foreColor() const { return foreColor_; }
    // The pen is square in practice; width and height are kept apart only because
    // callers set them apart. The larger of the two is used.
    void setPenWidth(int w) { penWidth_ = w < 1 ? 1 : w; }
    void setPenHeight(int h) { penHeight_ = h < 1 ? 1 : h; }
    int penWidth() const { return penWidth_; }
    int penHeight() const { return penHeight_; }
    void setAntialias(bool on);

    void drawLine(double x1, double y1, double x2, double y2);
    void drawRect(double x, double y, double w, double h);
    void fillRect(double x, double y, double w, double h);
    void drawOval(double x, double y, double w, double h);
    void fillOval(double x, double y, double w, double h);
    // Draws the shape centred on the pixel (centreX, centreY): an odd-sized shape has
    // that pixel in its middle.
    void drawShape(const RectShape &shape, double centreX, double centreY);
    void drawPicture(const QPixmap &picture, double x, double y);

    QPainter &painter() { return painter_; }

private:
    int pen() const { return penWidth_ > penHeight_ ? penWidth_ : penHeight_; }
    QRectF outline(double x, double y, double w, double h) const;

    QPainter &painter_;
    QColor foreColor_ = QColor(0, 0, 0);
    int penWidth_ = 1;
    int penHeight_ = 1;
};

// The canvas. Subclasses override the Event_ handlers; a window that holds a canvas binds
// MouseEnter and MouseExit. A canvas never takes the keyboard focus.
//
// Opening: Event_Open runs exactly once, from openControl(). Whoever builds a canvas sets
// its size and design values first and then calls openControl(); values the builder sets
// afterwards (a knob or handle colour) are never overwritten. A canvas that is shown,
// painted or touched by the mouse before anyone opened it opens itself at that moment.
//
// Mouse: only the left button drives the handlers. Event_MouseDown answers whether the
// canvas takes the press; only then do Event_MouseDrag and Event_MouseUp follow.
//
// Scroll wheel: Qt's angle deltas are gathered per axis and handed on in whole notches
// (120 units each); a partial notch waits for the rest. Sign: a notch rolled away from the
// user (Qt's positive angleDelta, "scroll up") is deltaY = +1. The board's controls read
// +1 as "raise the lever" and "turn the wheel clockwise", so both move together.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    void openControl();
    bool isOpen() const { return opened_; }

    // Asks for a repaint of the whole canvas at the next pass of the event loop.
    void invalidate();
    // Repaints the whole canvas now.
    void refresh();

    // A picture drawn at (0, 0) beneath whatever the canvas paints.
    void setBackdrop(const QPixmap &picture);
    QPixmap backdrop() const { return backdrop_; }

    Event<void(Canvas &)> MouseEnter;
    Event<void(Canvas &)> MouseExit;

protected:
    virtual void Event_Open() {}
    virtual void Event_Paint(Graphics &) {}
    virtual bool Event_MouseDown(int, int) { return false; }
    virtual void Event_MouseDrag(int, int) {}
    virtual void Event_MouseUp(int, int) {}
    // Answers whether the canvas consumed the scroll; an unconsumed one goes to the parent.
    virtual bool Event_MouseWheel(int, int, int, int) { return false; }

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool opened_ = false;
    bool pressed_ = false;
    long long wheelX_ = 0; // gathered angle delta not yet a whole notch
    long long wheelY_ = 0;
    QPixmap backdrop_;
};

} // namespace platform
