#pragma once
// A window whose content area has the designed size, with the menu bar inside the
// window above it (there is no global menu bar here), a registry of its controls by
// name and by name and index, and the window events the system handles.

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <optional>

namespace platform {

class Window : public QMainWindow {
    Q_OBJECT
public:
    explicit Window(int contentWidth, int contentHeight, QWidget *parent = nullptr);
    ~Window() override;

    // The content area; controls are placed in its coordinates.
    QWidget *content() const { return content_; }
    void setContentSize(int width, int height);
    // A fixed-size window (the default) cannot be resized by the user: its outer size
    // follows its content's. A resizable one has a minimum size.
    void setFixedContentSize(bool fixed);
    void setMinimumContentSize(int width, int height);

    // Bounds are the outer frame: the window system's border and title bar and the menu
    // bar inside the window all count, so a window set to the bounds it reported takes
    // the same place and size again.
    int left() const;
    int top() const;
    QSize boundsSize() const;
    // A window manager tells a window's border only once it has framed the window, after
    // it is shown. Until then these place the window as if it had the border of another
    // window already framed (or none), and they place it again, to the frame asked for,
    // as soon as its own border is known; without a window manager there is no border
    // and the first placing is the last.
    void moveTo(int left, int top);
    // Raises a width or height below the minimum bounds to that minimum, and brings a
    // frame larger than the available area inside it, no larger than the area; whole
    // pixels.
    void setBounds(int left, int top, int width, int height);
    // Keeps the size, with the frame's top right corner inset pixels inside the main
    // screen's available area's (the secondary windows' place when none is stored).
    void moveToTopRightCorner(int inset);
    // The smallest bounds, for setBounds and for the operator's resizing. Without it the
    // smallest are those that hold the content's minimum size.
    void setMinimumBounds(int width, int height);

    // Shows the window and brings it to the front, restoring it when minimised.
    void showAndRaise();

    // The registry. A control registered again under the same name and index replaces the old entry.
    void registerControl(const QString &name, QObject *control, int index = -1);
    QObject *findControl(const QString &name, int index = -1) const;
    template <typename T>
    T *control(const QString &name, int index = -1) const
    {
        return qobject_cast<T *>(findControl(name, index));
    }

    // The window events. Event_KeyDown answers true when it used the key. It sees the keys
    // that reach the window itself, and first of all every key typed while a control
    // that types nothing has the focus (a button, check box, radio button, tab bar,
    // slider or closed popup menu without a key handler of its own): so these leave the
    // keys the window uses to the window, in every window. Controls with a key handler
    // (onKeyDown) pass keys on themselves. While the menu bar has the focus or a menu or
    // popup list is open, no key reaches Event_KeyDown, nor ever a key held with Alt,
    // Ctrl or Super (see keyText).
    virtual bool Event_KeyDown(const QString &key);
    // Answers true to stop the close. appQuitting tells whether the application is quitting.
    virtual bool Event_CancelClose(bool appQuitting);
    virtual void Event_Close();

    // Closes through the cancel-close and close events, like the window manager's close.
    // Answers true when the window closed.
    bool closeWindow(bool appQuitting = false);
    bool isClosing() const { return closing_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    static QString registryKey(const QString &name, int index);

    // A frame asked for that is placed again once the window manager tells the border.
    struct FrameRequest {
        QPoint corner;          // the frame's top left, or its top right when fromRight
        bool fromRight = false;
        QSize size;             // invalid: the window keeps its size
    };
    void requestFrame(const FrameRequest &request);
    void applyFrame(const FrameRequest &request);
    void applyMinimumBounds();
    // Applies the minimum bounds and a waiting frame again once the border is known.
    void borderMayHaveChanged();
    // The window manager's border and title bar around the window, once it has told them.
    QMargins decoration() const;
    // The border to size the window by: its own once told, until then that of another
    // window the manager has framed, or none.
    QMargins expectedDecoration() const;

    QWidget *content_ = nullptr;
    QSize minimumBounds_;
    std::optional<FrameRequest> frameRequest_;
    QMargins knownBorder_;
    QHash<QString, QPointer<QObject>> registry_;
    bool appQuitting_ = false;
    bool closing_ = false;
    bool closed_ = false;
};

// Places a control at (left, top) of its window's content area, whatever its parent
// chain, and keeps its window position and visibility when it is re-parented.
void placeInWindow(QWidget *control, int left, int top);
QPoint windowPosition(const QWidget *control);
void reparentKeepingPlace(QWidget *control, QWidget *newParent);

} // namespace platform
