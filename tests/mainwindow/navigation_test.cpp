// Side-panel navigation: the triangle's two widths, the page commands with the panel
// hidden and shown and with the secondary windows open, the Log page's focus, the
// web-address label and the "Open in new window" buttons.

#include "appfixture.h"

#include "app/logwindow.h"
#include "help/aboutwindow.h"
#include "help/helpwindow.h"
#include "help/manualwindow.h"
#include "platform/menu.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace {

// Test double for the system browser: its open slot is registered with
// QDesktopServices::setUrlHandler for the "http" scheme, so an address the label would open is
// recorded here and no browser starts. Qt calls the handler by method name, which is why open is a
// slot and the class needs Q_OBJECT; that in turn needs the moc output included at the end of the
// file.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they were handed over; the label test expects exactly one after a
    // press and a release.
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// Fixture for the navigation tests; the accessors below read the main window's state, with a
// checked triangle meaning the panel is hidden.
class Navigation : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        window->activateWindow();
        // Each test starts only once the main window is the active window, because later tests
        // compare QApplication::activeWindow with it and move the keyboard focus inside it.
        testsupport::waitUntil([this] { return QApplication::activeWindow() == window; });
    }
    void TearDown() override
    {
        // The secondary windows are closed before the base tear-down, because countOf counts every
        // visible top-level widget and a window left open would change the next test's counts.
        LogWindow::destroyInstance();
        closeHelpWindows();
        AppFixture::TearDown();
    }

    // Width of the content area, not of the frame: 1000 with the panel shown and 511 with it
    // hidden.
    int width() const { return window->content()->width(); }
    int page() const { return window->windowTabPanel->currentIndex(); }
    bool panelHidden() const { return window->WindowDisclosureTriangle->isChecked(); }

    // Only visible windows are counted, and the match uses QObject::inherits on the class name, so
    // subclasses count too. A second instance that was created but never shown would not show up
    // here.
    static int countOf(const char *className)
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits(className) && w->isVisible())
                ++n;
        return n;
    }
};

// The size limits the window system is given: the operator cannot resize the window.
void expectFixedOuterSize(const QWidget *w, int width)
{
    // An ASSERT in a void helper ends only the helper. The checks after it never run on a null
    // handle, but the calling test still continues.
    const QWindow *native = w->windowHandle();
    ASSERT_NE(native, nullptr);
    // Equal minimum and maximum sizes stop the window system from resizing the window, and a
    // maximum equal to the widget's size pins it at its current size.
    EXPECT_EQ(native->minimumSize(), native->maximumSize());
    EXPECT_EQ(native->maximumSize(), w->size());
    EXPECT_EQ(w->width(), width);
}

TEST_F(Navigation, TriangleSwitchesBetweenTheTwoWidths)
{
    ASSERT_FALSE(panelHidden());
    EXPECT_EQ(width(), 1000);
    expectFixedOuterSize(window, 1000);
    // Page 4 is chosen before collapsing, so that the later check on the page shows that reopening
    // keeps it.
    window->windowTabPanel->setCurrentIndex(4);
    const QPoint place(window->left(), window->top());
    const int height = window->content()->height();

    window->WindowDisclosureTriangle->click();
    EXPECT_TRUE(panelHidden());
    EXPECT_EQ(width(), 511);
    EXPECT_EQ(window->width(), 511);
    EXPECT_EQ(QPoint(window->left(), window->top()), place);
    EXPECT_EQ(window->content()->height(), height);
    expectFixedOuterSize(window, 511);

    window->WindowDisclosureTriangle->click();
    EXPECT_EQ(width(), 1000);
    expectFixedOuterSize(window, 1000);
    // The numbers are absolute. The panel at (532, 20) with a width of 448 ends at x 980, 20
    // pixels inside the width of 1000. Its height of 595 ends at y 615, 20 pixels above the
    // content height of 635.
    EXPECT_EQ(window->content()->height(), 635);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(window->windowTabPanel->geometry(), QRect(532, 20, 448, 595));

    // The handler runs also when code sets the state.
    window->WindowDisclosureTriangle->setChecked(true);
    // setChecked does not emit clicked, so reaching 511 shows that the resize follows the checked
    // state rather than the click.
    EXPECT_EQ(width(), 511);
}

TEST_F(Navigation, PageCommandsOpenThePanelAtTheirPage)
{
    // Menu item names paired with the tab index that each command must leave current.
    const struct {
        const char *item;
        int page;
    } commands[] = {{"About", 0}, {"ViewStage", 1}, {"ViewLog", 2}, {"HelpManual", 3}, {"ViewConnect", 4}, {"EditPreferences", 5}};
    for (bool hiddenBefore : {true, false}) {
        for (const auto &c : commands) {
            SCOPED_TRACE(std::string(c.item) + (hiddenBefore ? " from hidden" : " from shown"));
            // Start on another page than the command's.
            window->windowTabPanel->setCurrentIndex((c.page + 1) % 6);
            window->WindowDisclosureTriangle->setChecked(hiddenBefore);
            // Precondition: the width already follows the triangle before the command runs, so a
            // change seen afterwards comes from the command.
            ASSERT_EQ(width(), hiddenBefore ? 511 : 1000);
            // If the menu item is not found or not triggered, this case stops before its checks.
            ASSERT_TRUE(platform::chooseMenuItem(QLatin1String(c.item)));
            EXPECT_FALSE(panelHidden());
            EXPECT_EQ(width(), 1000);
            EXPECT_EQ(page(), c.page);
        }
    }
}

TEST_F(Navigation, LogPageGivesTheLogTextAreaTheFocus)
{
    window->windowTabPanel->setCurrentIndex(2); // as a click on the tab
    EXPECT_EQ(window->focusWidget(), window->TextAreaLog);

    // The focus is moved off the log area and the page is changed, so the menu command itself has
    // to bring the focus back.
    window->windowTabPanel->setCurrentIndex(1);
    window->LanBoxPortEF->setFocus();
    platform::chooseMenuItem(QStringLiteral("ViewLog"));
    EXPECT_EQ(window->focusWidget(), window->TextAreaLog);

    // Choosing the page already shown still puts the focus there.
    window->LanBoxPortEF->setFocus();
    platform::chooseMenuItem(QStringLiteral("ViewLog"));
    EXPECT_EQ(window->focusWidget(), window->TextAreaLog);
}

TEST_F(Navigation, CommandsBringTheirOpenWindowToTheFrontInstead)
{
    // The three buttons open the About, Manual and Log windows first; with those open, the
    // commands below must act on the windows instead of on the panel.
    window->BevelButtonOpenAboutInNewWindow->click();
    window->BevelButtonOpenManualInNewWindow->click();
    window->BevelButtonOpenLogInNewWindow->click();
    ASSERT_TRUE(app->windowIsOpenAbout);
    ASSERT_TRUE(app->windowIsOpenManual);
    ASSERT_TRUE(app->windowIsOpenLog);

    // Each command is paired with the single instance of the window that it must raise.
    const struct {
        const char *item;
        QWidget *own;
    } commands[] = {{"About", &AboutWindow::instance()},
                    {"HelpManual", &ManualWindow::instance()},
                    {"ViewLog", &LogWindow::instance()}};
    for (const auto &c : commands) {
        SCOPED_TRACE(c.item);
        // The panel is hidden and left on page 4, so an unchanged width and page show that the
        // command did not open the panel.
        window->windowTabPanel->setCurrentIndex(4);
        window->WindowDisclosureTriangle->setChecked(true);
        // The window is minimized and the main window is reactivated, so the checks on visibility
        // and minimized state require the command to restore the window.
        c.own->showMinimized();
        window->activateWindow();
        testsupport::waitUntil([this] { return QApplication::activeWindow() == window; });

        ASSERT_TRUE(platform::chooseMenuItem(QLatin1String(c.item)));
        EXPECT_TRUE(panelHidden());
        EXPECT_EQ(width(), 511);
        EXPECT_EQ(page(), 4);
        EXPECT_TRUE(c.own->isVisible());
        EXPECT_FALSE(c.own->isMinimized());
    }
    // Still one visible instance of each class after all three commands, so no command opened a
    // second window.
    EXPECT_EQ(countOf("AboutWindow"), 1);
    EXPECT_EQ(countOf("ManualWindow"), 1);
    EXPECT_EQ(countOf("LogWindow"), 1);
}

TEST_F(Navigation, OpenInNewWindowButtonsMakeOneWindowEach)
{
    const struct {
        QPushButton *button;
        const char *className;
        bool App::*flag;
    } buttons[] = {{window->BevelButtonOpenAboutInNewWindow, "AboutWindow", &App::windowIsOpenAbout},
                   {window->BevelButtonOpenManualInNewWindow, "ManualWindow", &App::windowIsOpenManual},
                   {window->BevelButtonOpenLogInNewWindow, "LogWindow", &App::windowIsOpenLog}};
    // The Manual page is made current so that the check at the end can show the buttons leave the
    // panel's page alone.
    window->windowTabPanel->setCurrentIndex(3);
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.className);
        b.button->click();
        // The second click must reuse the window that is already open, which countOf confirms.
        b.button->click();
        // flag is a pointer to a bool member of App, read through the fixture's application
        // object.
        EXPECT_TRUE((*app).*b.flag);
        EXPECT_EQ(countOf(b.className), 1);
    }
    // The main window's panel does not change.
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(width(), 1000);
}

TEST_F(Navigation, WebAddressLabelLooksLikeALinkAndOpensTheAddress)
{
    QLabel *label = window->LabelAboutQuillfenURL;
    ASSERT_NE(label, nullptr);
    const QColor atRest(0x00, 0x6B, 0xBF);
    const QColor underPointer(0xE6, 0x38, 0x36);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), atRest);

    // The event is sent straight to the label, so its enter handling runs without moving the real
    // pointer; the three points are the local, scene and global positions.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(label, &enter);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), underPointer);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), atRest);
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);

    UrlRecorder recorder;
    // The handler is removed before the ASSERT below, so a failing check cannot leave Qt holding a
    // pointer to this stack object.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    // A press alone opens nothing; the address is opened on the release.
    EXPECT_TRUE(recorder.opened.isEmpty());
    // Released far outside the label: the address opens all the same.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-300, 400), label->mapToGlobal(QPointF(-300, 400)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &release);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl(QStringLiteral("http://") + label->text()));
}

} // namespace

#include "navigation_test.moc"
