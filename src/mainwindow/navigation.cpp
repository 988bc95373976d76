// Side-panel navigation: the disclosure triangle that shows and hides the panel by
// widening and narrowing the window, the page change, the maker's web-address label on
// the About page and the three "Open in new window" buttons.

#include "mainwindow/mainwindow.h"

#include "app/logwindow.h"
#include "help/aboutwindow.h"
#include "help/manualwindow.h"
#include "platform/shapes.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

namespace {

constexpr int kLogPage = 2;
const QColor kUrlAtRest(0x00, 0x6B, 0xBF);
const QColor kUrlUnderPointer(0xE6, 0x38, 0x36);

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Gives a label the press and release events of a link: the press is taken only when
// the handler answers true, and then the release comes back to the label wherever the
// pointer is (the press grabs the mouse).
class LinkMouseFilter : public QObject {
public:
    LinkMouseFilter(QObject *parent, std::function<bool(int, int)> down, std::function<void(int, int)> up)
        : QObject(parent), down_(std::move(down)), up_(std::move(up))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            taken_ = down_(at.x(), at.y());
            if (taken_)
                event->accept();
            return taken_;
        }
        if (event->type() == QEvent::MouseButtonRelease && taken_) {
            taken_ = false;
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            up_(at.x(), at.y());
            return true;
        }
        return false;
    }

private:
    std::function<bool(int, int)> down_;
    std::function<void(int, int)> up_;
    bool taken_ = false;
};

} // namespace

void MainWindow::bindNavigationHandlers()
{
    if (WindowDisclosureTriangle) {
        // toggled, not clicked: the handler must also run when code sets the state.
        WindowDisclosureTriangle->setCheckable(true);
        connect(WindowDisclosureTriangle, &QToolButton::toggled, this, [this] { WindowDisclosureTriangle_Action(); });
    }
    if (windowTabPanel)
        connect(windowTabPanel, &QTabWidget::currentChanged, this, [this] { windowTabPanel_Change(); });
    if (LabelAboutQuillfenURL) {
        platform::onMouseEnter(LabelAboutQuillfenURL, [this] { LabelAboutQuillfenURL_MouseEnter(); });
        platform::onMouseExit(LabelAboutQuillfenURL, [this] { LabelAboutQuillfenURL_MouseExit(); });
        LabelAboutQuillfenURL->installEventFilter(new LinkMouseFilter(
            LabelAboutQuillfenURL, [this](int x, int y) { return LabelAboutQuillfenURL_MouseDown(x, y); },
            [this](int x, int y) { LabelAboutQuillfenURL_MouseUp(x, y); }));
        LabelAboutQuillfenURL_Open();
    }
    if (BevelButtonOpenAboutInNewWindow)
        connect(BevelButtonOpenAboutInNewWindow, &QPushButton::clicked, this,
                [this] { BevelButtonOpenAboutInNewWindow_Action(); });
    if (BevelButtonOpenManualInNewWindow)
        connect(BevelButtonOpenManualInNewWindow, &QPushButton::clicked, this,
                [this] { BevelButtonOpenManualInNewWindow_Action(); });
    if (BevelButtonOpenLogInNewWindow)
        connect(BevelButtonOpenLogInNewWindow, &QPushButton::clicked, this,
                [this] { BevelButtonOpenLogInNewWindow_Action(); });
}

void MainWindow::WindowDisclosureTriangle_Action()
{
    // Checked means the panel is hidden. Left, top and height stay.
    const bool hidden = WindowDisclosureTriangle && WindowDisclosureTriangle->isChecked();
    setContentSize(hidden ? kPanelHiddenWidth : kPanelShownWidth, content()->height());
}

void MainWindow::windowTabPanel_Change()
{
    if (windowTabPanel && windowTabPanel->currentIndex() == kLogPage && TextAreaLog)
        TextAreaLog->setFocus(Qt::OtherFocusReason);
}

void MainWindow::LabelAboutQuillfenURL_Open() { setTextColour(LabelAboutQuillfenURL, kUrlAtRest); }

void MainWindow::LabelAboutQuillfenURL_MouseEnter()
{
    LabelAboutQuillfenURL->setCursor(Qt::PointingHandCursor);
    setTextColour(LabelAboutQuillfenURL, kUrlUnderPointer);
}

void MainWindow::LabelAboutQuillfenURL_MouseExit()
{
    LabelAboutQuillfenURL->setCursor(Qt::ArrowCursor);
    setTextColour(LabelAboutQuillfenURL, kUrlAtRest);
}

bool MainWindow::LabelAboutQuillfenURL_MouseDown(int, int) { return true; }

void MainWindow::LabelAboutQuillfenURL_MouseUp(int, int)
{
    // The release opens the address wherever the pointer is.
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + LabelAboutQuillfenURL->text()));
}

void MainWindow::BevelButtonOpenAboutInNewWindow_Action() { AboutWindow::instance().showAndRaise(); }

void MainWindow::BevelButtonOpenManualInNewWindow_Action() { ManualWindow::instance().showAndRaise(); }

void MainWindow::BevelButtonOpenLogInNewWindow_Action() { LogWindow::instance().showAndRaise(); }
