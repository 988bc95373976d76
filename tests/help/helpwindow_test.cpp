// The about and manual windows: one design built twice, so every case runs for both.

#include "appfixture.h"

#include "app/resources.h"
#include "console/controls/rotarycontrolclass.h"
#include "help/aboutwindow.h"
#include "help/manualwindow.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/rtfreader.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPalette>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// One row of parameters per help window: how to reach its single instance and ask whether it
// exists, which App flag tracks it being open, the prefix of its four place settings, the function
// that supplies its RTF text, and the title and control name the window must carry.
struct Kind {
    const char *name;
    HelpWindow &(*open)();
    bool (*exists)();
    bool App::*flag;
    const char *prefix;
    QByteArray (*rtf)();
    const char *title;
    const char *textAreaName;
};

// Lets googletest print a parameter by its name instead of dumping the bytes of the struct.
void PrintTo(const Kind &value, std::ostream *os) { *os << value.name; }

// Every TEST_P below runs once per row; the lambdas wrap instance() so both window classes fit the
// same function-pointer type returning HelpWindow&.
const Kind kKinds[] = {
    {"About", []() -> HelpWindow & { return (AboutWindow::instance()); }, AboutWindow::exists,
     &App::windowIsOpenAbout, "window.about", AboutTextRTF, "About Solbarra", "TextAreaAbout"},
    {"Manual", []() -> HelpWindow & { return (ManualWindow::instance()); }, ManualWindow::exists,
     &App::windowIsOpenManual, "window.manual", ManualTextRTF, "Manual", "TextAreaManual"},
};

// Delivers the pending deferred deletions now, so whatever awaits deleteLater is destroyed before
// the test checks exists() or opens the window again.
void releaseClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Sends a press and then a release synchronously to the given widget, regardless of focus, so the
// effect can be checked right after the call returns.
void sendKey(QWidget *to, int qtKey, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(to, &release);
}

class HelpWindowTest : public testsupport::AppFixture, public ::testing::WithParamInterface<Kind> {
protected:
    // Help windows are closed and actually deleted before the base fixture tears down, so none
    // outlives the test's App.
    void TearDown() override
    {
        closeHelpWindows();
        releaseClosedWindows();
        AppFixture::TearDown();
    }

    // For example, prefix "window.about" and "left" give "window.about.left".
    QString key(const char *which) const { return QLatin1String(GetParam().prefix) + QLatin1Char('.') + QLatin1String(which); }

    // Writes all four settings, as a previous run would have left them, before the window is
    // opened.
    void storePlace(int left, int top, int width, int height)
    {
        prefs().setIntegerValue(key("left"), left);
        prefs().setIntegerValue(key("top"), top);
        prefs().setIntegerValue(key("width"), width);
        prefs().setIntegerValue(key("height"), height);
    }

    // The place as the window applies and records it: the outer frame, the menu bar
    // inside the window included. Here the border is the offscreen platform's own; the
    // frames a window manager draws, known only after it has framed the window, are
    // checked by the window-manager runs (openbox, xfwm4) of tests/e2e/e2e.sh.
    static QRect place(const HelpWindow &w) { return w.frameGeometry(); }

    // Reads the App member named by the row's pointer-to-member, windowIsOpenAbout or
    // windowIsOpenManual.
    bool flag() const { return app.get()->*GetParam().flag; }
};

TEST_P(HelpWindowTest, FirstOpeningTakesTheDesignSizeInTheTopRightCorner)
{
    // Taken before opening; the expected corner is measured from the available area, not from the
    // whole screen.
    const QRect area = platform::availableArea();
    HelpWindow &w = GetParam().open();
    EXPECT_EQ(w.windowTitle(), QLatin1String(GetParam().title));
    // The design size is the content's, so the frame with its menu bar is taller than 400.
    EXPECT_EQ(w.content()->size(), QSize(600, 400));
    // QRect::right() is inclusive (x + width - 1), so the frame's last column lies exactly 20
    // pixels inside the area's last column.
    EXPECT_EQ(w.frameGeometry().right(), area.right() - 20);
    EXPECT_EQ(w.top(), area.top() + 20);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.textArea()->isReadOnly());
    // The selection is hidden while the text area has no focus.
    const QPalette palette = w.textArea()->palette();
    // With the inactive highlight painted in the base colour, a selection made earlier cannot be
    // seen once focus leaves.
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight), palette.color(QPalette::Inactive, QPalette::Base));
    EXPECT_EQ(w.findControl(QLatin1String(GetParam().textAreaName)), w.textArea());
    // Nothing is written before the window closes.
    EXPECT_FALSE(prefs().hasKey(key("left")));
}

// Each case stores a place, opens, compares the frame and closes; sizes below 64 become 64, places
// off every screen are kept, and anything larger than the available area is shrunk and moved
// inside it.
TEST_P(HelpWindowTest, StoredPlaceIsAppliedAndSizesBelowTheMinimumAreRaised)
{
    const QRect area = platform::availableArea();
    const struct {
        QRect stored;
        QRect applied;
    } cases[] = {
        {QRect(100, 120, 300, 200), QRect(100, 120, 300, 200)},
        {QRect(100, 100, 10, 10), QRect(100, 100, 64, 64)},
        {QRect(100, 100, 0, 500), QRect(100, 100, 64, 500)},
        // A screen that is no longer attached: applied unchanged.
        {QRect(-3000, 5000, 640, 480), QRect(-3000, 5000, 640, 480)},
        // Larger than the available area, by hand or by a window manager's border: no
        // larger than the area and inside it, title bar and all.
        {QRect(100, 100, 3000, 3000), area},
        {QRect(area.x() - 15, area.y(), area.width() + 40, area.height() + 64), area},
        {QRect(-3000, -40, 300, area.height() + 1), QRect(area.x(), area.y(), 300, area.height())},
    };
    // Each pass closes and releases the window, so the next open builds a new one that reads the
    // stored place afresh instead of reusing the open instance.
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored.x() << "," << c.stored.y() << " " << c.stored.width() << "x"
                                          << c.stored.height());
        storePlace(c.stored.x(), c.stored.y(), c.stored.width(), c.stored.height());
        // The trace shows which stored rectangle a failure came from.
        HelpWindow &w = GetParam().open();
        EXPECT_EQ(place(w), c.applied);
        w.closeWindow();
        releaseClosedWindows();
        EXPECT_FALSE(GetParam().exists());
    }
}

// A place missing any one of its four settings is ignored as a whole; the close then overwrites
// all four with the frame actually shown.
TEST_P(HelpWindowTest, ThreeSettingsOfFourGiveTheDefaultPlaceAndTheCloseWritesAllFour)
{
    prefs().setIntegerValue(key("left"), 5);
    prefs().setIntegerValue(key("top"), 6);
    prefs().setIntegerValue(key("width"), 300);
    const QRect area = platform::availableArea();
    HelpWindow &w = GetParam().open();
    EXPECT_EQ(w.content()->size(), QSize(600, 400));
    EXPECT_EQ(w.top(), area.top() + 20);
    const QRect opened = place(w);
    // Guards the assertions below: a frame no taller than its content would mean the menu bar was
    // not counted.
    ASSERT_GT(opened.height(), 400) << "the frame holds the menu bar above the 400-pixel content";
    w.closeWindow();
    // The close stores the frame, not the content, so the four values match the rectangle measured
    // while the window was open.
    EXPECT_EQ(prefs().integerValue(key("left")), opened.x());
    EXPECT_EQ(prefs().integerValue(key("top")), opened.y());
    EXPECT_EQ(prefs().integerValue(key("width")), opened.width());
    EXPECT_EQ(prefs().integerValue(key("height")), opened.height());
}

TEST_P(HelpWindowTest, MovedAndResizedWindowReopensWithThatFrameInThisRunAndTheNext)
{
    HelpWindow &w = GetParam().open();
    // The bounds given are those of the outer frame, menu bar included.
    w.setBounds(37, 58, 333, 222);
    // The frame may follow setBounds only later, so the test polls; closing before it matches
    // would store the old place.
    ASSERT_TRUE(testsupport::waitUntil([&] { return place(w) == QRect(37, 58, 333, 222); }));
    // The menu bar lies inside the frame, above the content.
    EXPECT_LE(w.content()->height(), 222 - w.menuBar()->height());
    w.closeWindow();
    EXPECT_EQ(prefs().integerValue(key("width")), 333);
    EXPECT_EQ(prefs().integerValue(key("height")), 222);
    // The first window must be gone, or open() would hand back the same instance rather than read
    // the settings again.
    releaseClosedWindows();

    HelpWindow &again = GetParam().open();
    EXPECT_EQ(place(again), QRect(37, 58, 333, 222));
    again.closeWindow();
    releaseClosedWindows();

    // The next run: the settings file written when the application is released.
    MainWindow::destroyInstance();
    app.reset();
    app = std::make_unique<App>();
    app->open();
    window = &MainWindow::instance();
    HelpWindow &nextRun = GetParam().open();
    EXPECT_EQ(place(nextRun), QRect(37, 58, 333, 222));
}

// The App flag must follow the window's life exactly: false before, true while open, minimised or
// maximised, false after the close.
TEST_P(HelpWindowTest, OneInstanceWhoseFlagIsSetWhileItIsOpen)
{
    EXPECT_FALSE(flag());
    EXPECT_FALSE(GetParam().exists());
    HelpWindow &w = GetParam().open();
    EXPECT_TRUE(flag());
    EXPECT_TRUE(GetParam().exists());
    // A second open() while the window exists returns that same object rather than a second
    // window.
    EXPECT_EQ(&GetParam().open(), &w);

    // Minimised, it is still open; showing brings it back.
    EXPECT_TRUE(w._windowsMinimize_Action());
    EXPECT_TRUE(w.isMinimized());
    EXPECT_TRUE(flag());
    w.showAndRaise();
    EXPECT_FALSE(w.isMinimized());

    EXPECT_TRUE(w._windowsZoom_Action());
    EXPECT_TRUE(w.isMaximized());

    // The close clears the flag at once and writes the place settings, before any deferred
    // deletion runs.
    EXPECT_TRUE(w._WindowsClose_Action());
    EXPECT_FALSE(flag());
    EXPECT_FALSE(GetParam().exists());
    EXPECT_TRUE(prefs().hasKey(key("height")));
    releaseClosedWindows();

    // Reached again, it is a new window, open again.
    GetParam().open();
    EXPECT_TRUE(flag());
}

TEST_P(HelpWindowTest, WindowsMenuZoomsAndClosesTheHelpWindowInFront)
{
    HelpWindow &w = GetParam().open();
    w.showAndRaise();
    // The Windows menu acts on the front window, so the test waits until the help window is in
    // front before choosing items.
    ASSERT_TRUE(testsupport::waitUntil([&] { return platform::frontWindow() == &w; }));
    ASSERT_NE(platform::menuItem(QStringLiteral("WindowsZoom")), nullptr);
    // Item states are computed on demand; without this call the check below could see a stale
    // state.
    platform::MenuBar::current()->enableItems();
    EXPECT_TRUE(platform::menuItem(QStringLiteral("WindowsZoom"))->isEnabled());

    EXPECT_TRUE(platform::chooseMenuItem(QStringLiteral("WindowsZoom")));
    EXPECT_TRUE(w.isMaximized());
    EXPECT_TRUE(platform::chooseMenuItem(QStringLiteral("WindowsClose")));
    EXPECT_FALSE(GetParam().exists());
    EXPECT_FALSE(flag());
    // Only the help window closed.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isClosing());
}

TEST_P(HelpWindowTest, ShowsTheStyledTextOfItsResource)
{
    HelpWindow &w = GetParam().open();
    QTextDocument expected;
    // The expected document is built by the same RTF reader from the same resource, so only the
    // window's handling of the text is compared.
    platform::setRtf(expected, GetParam().rtf());
    // An empty resource would make the comparison pass trivially.
    ASSERT_FALSE(expected.toPlainText().isEmpty());
    EXPECT_EQ(w.textArea()->document()->toHtml(), expected.toHtml());
}

TEST_P(HelpWindowTest, NonConsoleKeysGoToTheReadOnlyTextArea)
{
    HelpWindow &w = GetParam().open();
    QTextEdit *area = w.textArea();
    const QString before = area->document()->toHtml();
    // Typed letters and a backspace must leave the read-only text unchanged.
    sendKey(area, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    sendKey(area, Qt::Key_Q, QStringLiteral("Q"), Qt::ShiftModifier);
    sendKey(area, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(area->document()->toHtml(), before);

    // The down arrow stays with the text area, which moves its insertion point.
    area->moveCursor(QTextCursor::Start);
    // Down is kept by the text area, so the cursor leaves position 0.
    sendKey(area, Qt::Key_Down, QString());
    EXPECT_GT(area->textCursor().position(), 0);
}

// Left raises the wheel named Corvanewheel by 5, "a" raises the red wheel by 5, and Right sent to
// the window lowers Corvanewheel by 5 again.
TEST_P(HelpWindowTest, ConsoleKeysTurnTheWheelsAndLeaveTheText)
{
    ASSERT_NE(window->Corvanewheel, nullptr);
    ASSERT_NE(window->redWheel, nullptr);
    HelpWindow &w = GetParam().open();
    QTextEdit *area = w.textArea();
    area->moveCursor(QTextCursor::Start);

    const double master = window->Corvanewheel->position;
    sendKey(area, Qt::Key_Left, QString());
    EXPECT_EQ(window->Corvanewheel->position, master + 5);
    // The console consumed Left, so the cursor stays at the start.
    EXPECT_EQ(area->textCursor().position(), 0);

    const double red = window->redWheel->position;
    sendKey(area, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(window->redWheel->position, red + 5);

    // Keys that reach the window itself go to the console too.
    sendKey(&w, Qt::Key_Right, QString());
    // Back to its first value: the +5 from Left and the -5 from Right cancel out.
    EXPECT_EQ(window->Corvanewheel->position, master);
}

TEST_P(HelpWindowTest, MissingTextOpensEmptyAndSilentAndStillRemembersItsPlace)
{
    QTemporaryDir empty;
    // Points resources at an empty folder and drops what was already read, so the window finds no
    // text file.
    resources::setResourcesFolderForTesting(empty.path());
    resources::resetForTesting();
    HelpWindow &w = GetParam().open();
    EXPECT_TRUE(w.textArea()->toPlainText().isEmpty());
    // A missing text file opens an empty window with no message to the user.
    EXPECT_TRUE(dialogs->messages.isEmpty());
    w.setBounds(10, 20, 400, 300);
    ASSERT_TRUE(testsupport::waitUntil([&] { return place(w) == QRect(10, 20, 400, 300); }));
    w.closeWindow();
    EXPECT_EQ(prefs().integerValue(key("width")), 400);
    // Restores the normal resources folder for the tests that follow.
    resources::setResourcesFolderForTesting(QString());
    resources::resetForTesting();
}

// The third argument names the instances after each row, giving test names ending in /About and
// /Manual.
INSTANTIATE_TEST_SUITE_P(Both, HelpWindowTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind> &info) { return std::string(info.param.name); });

class HelpWindowsTogether : public testsupport::AppFixture {
protected:
    void TearDown() override
    {
        closeHelpWindows();
        releaseClosedWindows();
        AppFixture::TearDown();
    }
};

// Closing one window leaves the other open; closeHelpWindows, the quit path, then closes both and
// stores each one's place under its own prefix.
TEST_F(HelpWindowsTogether, AreIndependentAndTheQuitPathStoresBothPlaces)
{
    AboutWindow &about = AboutWindow::instance();
    ManualWindow &manual = ManualWindow::instance();
    EXPECT_TRUE(app->windowIsOpenAbout);
    EXPECT_TRUE(app->windowIsOpenManual);
    about.setBounds(11, 12, 213, 214);
    manual.setBounds(21, 22, 223, 224);
    // Both frames must have taken their sizes before any close, or the stored values would be the
    // old ones.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return about.frameGeometry().size() == QSize(213, 214) && manual.frameGeometry().size() == QSize(223, 224);
    }));

    manual.closeWindow();
    EXPECT_TRUE(app->windowIsOpenAbout);
    EXPECT_TRUE(AboutWindow::exists());
    EXPECT_FALSE(ManualWindow::exists());
    // The reopened manual takes the place its close just stored, so closeHelpWindows has two
    // windows to close and store.
    ManualWindow::instance();

    closeHelpWindows();
    EXPECT_FALSE(AboutWindow::exists());
    EXPECT_FALSE(ManualWindow::exists());
    EXPECT_FALSE(app->windowIsOpenAbout);
    EXPECT_FALSE(app->windowIsOpenManual);
    EXPECT_EQ(prefs().integerValue(QStringLiteral("window.about.left")), 11);
    EXPECT_EQ(prefs().integerValue(QStringLiteral("window.about.height")), 214);
    EXPECT_EQ(prefs().integerValue(QStringLiteral("window.manual.top")), 22);
    EXPECT_EQ(prefs().integerValue(QStringLiteral("window.manual.width")), 223);
}

} // namespace
