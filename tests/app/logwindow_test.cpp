// The log window: its place from the settings, its copy of the main log, its own
// Save, Clear, Edit and Windows commands, its layout when resized, and its keys.

#include "log_fixture.h"
#include "app/menu.h"
#include "console/controls/rotarycontrolclass.h"
#include "platform/input.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using testsupport::LogFixture;

namespace {

// Settings keys holding the log window's stored left and top.
const QString kLeft = QStringLiteral("window.log.left");
const QString kTop = QStringLiteral("window.log.top");

class LogWindowTest : public LogFixture {};

// One combination of stored keys; what also names the test instance.
struct PlaceCase {
    const char *what;
    bool left;
    bool top;
};

// Places are frames. A window manager's frames, and the log window reopened where it
// closed under one, are checked by the window-manager run (openbox) of tests/e2e/e2e.sh.
class LogWindowPlace : public LogFixture, public ::testing::WithParamInterface<PlaceCase> {};

// With one key or none the window goes to the default corner; only both keys together give the
// stored place.
TEST_P(LogWindowPlace, IsRestoredOnlyWhenBothKeysArePresent)
{
    const PlaceCase c = GetParam();
    if (c.left)
        prefs().setIntegerValue(kLeft, 123);
    if (c.top)
        prefs().setIntegerValue(kTop, 87);
    LogWindow &w = LogWindow::instance();
    // The outer frame's right edge 20 pixels inside the available area's.
    const QRect area = platform::availableArea();
    // Example: an area at x 0 that is 1920 wide, with a 370-wide frame, gives x 1530, and y is 20
    // below the area's top.
    const QPoint corner(area.left() + area.width() - w.frameGeometry().width() - 20, area.top() + 20);
    const QPoint expected = c.left && c.top ? QPoint(123, 87) : corner;
    EXPECT_EQ(QPoint(w.left(), w.top()), expected);
    // Whatever the place, the content opens at 350 by 400.
    EXPECT_EQ(w.content()->size(), QSize(350, 400));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Log"));
    EXPECT_TRUE(w.isVisible());
}

// The lambda names each instance after its case, such as "both".
INSTANTIATE_TEST_SUITE_P(Keys, LogWindowPlace,
                         ::testing::Values(PlaceCase{"neither", false, false}, PlaceCase{"leftOnly", true, false},
                                           PlaceCase{"topOnly", false, true}, PlaceCase{"both", true, true}),
                         [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.what); });

// Closing writes the place to both keys and clears the application's flag; reopening uses that
// place but the 350 by 400 content size, not the 500 by 300 bounds set before.
TEST_F(LogWindowTest, CloseStoresThePlaceAndReopensAtDesignSize)
{
    LogWindow &w = LogWindow::instance();
    EXPECT_TRUE(app->windowIsOpenLog);
    w.moveTo(211, 143);
    w.setBounds(211, 143, 500, 300);
    EXPECT_TRUE(w._WindowsClose_Action());
    // exists() is false after the close, so the next instance() builds a new window.
    EXPECT_FALSE(LogWindow::exists());
    EXPECT_FALSE(app->windowIsOpenLog);
    EXPECT_EQ(prefs().integerValue(kLeft), 211);
    EXPECT_EQ(prefs().integerValue(kTop), 143);

    LogWindow &again = LogWindow::instance();
    EXPECT_NE(&again, nullptr);
    EXPECT_EQ(QPoint(again.left(), again.top()), QPoint(211, 143));
    EXPECT_EQ(again.content()->size(), QSize(350, 400));
}

// The window copies the main log's text when it opens and enables its buttons from that text
// alone, not from the main window's button states.
TEST_F(LogWindowTest, OpeningCopiesTheMainLog)
{
    {
        LogWindow &w = LogWindow::instance();
        EXPECT_TRUE(w.TextAreaLog->toPlainText().isEmpty());
        EXPECT_FALSE(w.SaveButtonLog->isEnabled());
        EXPECT_FALSE(w.ClearButtonLog->isEnabled());
        // Closed so that the next instance() builds a fresh window, which copies the log again.
        w.closeWindow();
    }
    window->appendTextToLog(QStringLiteral("Red lock on"));
    window->SaveButtonLog->click();
    ASSERT_FALSE(window->SaveButtonLog->isEnabled());
    LogWindow &w = LogWindow::instance();
    EXPECT_EQ(w.TextAreaLog->toPlainText(), QStringLiteral("Red lock on\n"));
    // Enabled although the main window's Save is not.
    EXPECT_TRUE(w.SaveButtonLog->isEnabled());
    EXPECT_TRUE(w.ClearButtonLog->isEnabled());
}

// The log window's Edit > Clear empties only its own text; its Save writes what it shows, and on
// success both Save buttons turn off.
TEST_F(LogWindowTest, OwnEditClearThenSaveWritesOnlyWhatItShows)
{
    window->appendTextToLog(QStringLiteral("one"));
    window->appendTextToLog(QStringLiteral("two"));
    LogWindow &w = LogWindow::instance();
    // This handler returns false, unlike the main window's.
    EXPECT_FALSE(w._EditClear_Action());
    EXPECT_TRUE(w.TextAreaLog->toPlainText().isEmpty());
    EXPECT_FALSE(w.SaveButtonLog->isEnabled());
    EXPECT_EQ(mainText(), QStringLiteral("one\ntwo\n"));
    // The main log and its Save are untouched by the window's clear.
    EXPECT_TRUE(window->SaveButtonLog->isEnabled());

    window->appendTextToLog(QStringLiteral("three"));
    w.SaveButtonLog->click();
    // Only "three", appended after the clear, reaches the file, because the window saves its own
    // text.
    EXPECT_EQ(bodyOf(readFile(chosen)), QByteArray("three\n"));
    EXPECT_EQ(mainText(), QStringLiteral("one\ntwo\nthree\n"));
    EXPECT_FALSE(w.SaveButtonLog->isEnabled());
    EXPECT_FALSE(window->SaveButtonLog->isEnabled());
    // The main log stays dirty, since its text was never cleared.
    EXPECT_TRUE(window->pLogIsDirty);

    // Reopening copies the main log again, cleared lines included.
    w.closeWindow();
    EXPECT_EQ(LogWindow::instance().TextAreaLog->toPlainText(), QStringLiteral("one\ntwo\nthree\n"));
}

TEST_F(LogWindowTest, SaveThatDidNotHappenLeavesBothSaveButtonsEnabled)
{
    window->appendTextToLog(QStringLiteral("one"));
    LogWindow &w = LogWindow::instance();
    chosen.clear();
    w.SaveButtonLog->click();
    EXPECT_TRUE(w.SaveButtonLog->isEnabled());
    EXPECT_TRUE(window->SaveButtonLog->isEnabled());
}

TEST_F(LogWindowTest, ClearButtonClearsBothLogs)
{
    window->appendTextToLog(QStringLiteral("one"));
    LogWindow &w = LogWindow::instance();
    w.ClearButtonLog->click();
    EXPECT_TRUE(w.TextAreaLog->toPlainText().isEmpty());
    EXPECT_TRUE(mainText().isEmpty());
    // The window's Clear turns all four buttons off.
    for (QPushButton *b : {w.SaveButtonLog, w.ClearButtonLog, window->SaveButtonLog, window->ClearButtonLog})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(window->pLogIsDirty);
    window->appendTextToLog(QStringLiteral("two"));
    // After a new line, every block of the window's text keeps line height 120.
    for (QTextBlock b = w.TextAreaLog->document()->begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.blockFormat().lineHeight(), 120);
}

// Copy is enabled only with a selection, and copying puts exactly the selected text on the
// clipboard.
TEST_F(LogWindowTest, CopyTakesOnlyTheSelection)
{
    window->appendTextToLog(QStringLiteral("Red lock on"));
    window->appendTextToLog(QStringLiteral("Blue lock off"));
    LogWindow &w = LogWindow::instance();
    EXPECT_FALSE(w.editCopyEnabled());
    EXPECT_TRUE(w.editClearEnabled());

    QTextCursor cursor(w.TextAreaLog->document());
    cursor.setPosition(4);
    // The text is "Red lock on\nBlue lock off\n": position 4 is just after "Red ", and 16 is just
    // after "Blue", the line feed at 11 included.
    cursor.setPosition(16, QTextCursor::KeepAnchor); // "lock on\nBlue"
    w.TextAreaLog->setTextCursor(cursor);
    EXPECT_TRUE(w.editCopyEnabled());
    EXPECT_FALSE(w._EditCopy_Action());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("lock on\nBlue"));

    // Once cleared, there is nothing left to clear.
    w._EditClear_Action();
    EXPECT_FALSE(w.editClearEnabled());
}

// The text area fills the content above a placard 42 high, and the buttons sit 10 pixels into the
// placard: content 400 high gives area 359, placard at 359, buttons at 369; at 300 high, 259 and
// 269, with the placard's width unchanged.
TEST_F(LogWindowTest, ControlsFollowTheWindowsEdgesAndResizingScrollsToTheEnd)
{
    for (int i = 0; i < 100; ++i)
        window->appendTextToLog(QStringLiteral("line %1").arg(i));
    LogWindow &w = LogWindow::instance();
    EXPECT_EQ(w.TextAreaLog->geometry(), QRect(0, 0, 350, 359));
    EXPECT_EQ(w.Placard2->geometry(), QRect(-1, 359, 352, 42));
    EXPECT_EQ(platform::windowPosition(w.SaveButtonLog), QPoint(12, 369));
    EXPECT_EQ(platform::windowPosition(w.ClearButtonLog), QPoint(106, 369));

    QScrollBar *bar = w.TextAreaLog->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    // Bounds are the outer frame: the menu bar and any border lie around the content.
    const QSize around = w.boundsSize() - w.content()->size();
    // Adding the frame's extra size makes the content exactly 500 by 300.
    w.setBounds(w.left(), w.top(), 500 + around.width(), 300 + around.height());
    // Events are processed so the relayout from the resize runs before anything is measured.
    QApplication::processEvents();
    EXPECT_EQ(w.content()->size(), QSize(500, 300));
    EXPECT_EQ(w.TextAreaLog->geometry(), QRect(0, 0, 500, 259));
    EXPECT_EQ(w.Placard2->geometry(), QRect(-1, 259, 352, 42));
    EXPECT_EQ(platform::windowPosition(w.SaveButtonLog), QPoint(12, 269));
    // The resize scrolls the text to the end, although it had been scrolled to the top.
    EXPECT_EQ(bar->value(), bar->maximum());

    w.setBounds(w.left(), w.top(), 50, 60);
    QApplication::processEvents();
    // A request below the minimum is raised to 200 by 200 of content.
    EXPECT_EQ(w.content()->size(), QSize(200, 200));
}

// The distance from one line's top to the next's, as the text area lays the lines out,
// averaged over three lines so that rounding to whole pixels does not count.
template <typename TextArea>
qreal linePitch(TextArea *area)
{
    // Blocks 1 and 4 are three lines apart, which is why the difference is divided by 3.
    QTextCursor first(area->document()->findBlockByNumber(1));
    QTextCursor fourth(area->document()->findBlockByNumber(4));
    return (area->cursorRect(fourth).top() - area->cursorRect(first).top()) / 3.0;
}

// Each log's line pitch is compared with a plain QTextEdit holding the same text in the same font
// and size; with a single pitch of 15 pixels, 18 is expected, within 0.5.
TEST_F(LogWindowTest, BothLogsSpaceTheirLinesAtOnePointTwoTimesTheFontsLineHeight)
{
    for (int i = 0; i < 6; ++i)
        window->appendTextToLog(QStringLiteral("Dimmer %1 locked on").arg(i + 1));
    LogWindow &w = LogWindow::instance();
    // The main window's tab 2 is shown and events processed before either area is measured.
    window->windowTabPanel->setCurrentIndex(2);
    QApplication::processEvents();
    for (QTextEdit *area : {window->TextAreaLog, w.TextAreaLog}) {
        SCOPED_TRACE(area->window()->windowTitle().toStdString());
        // The same lines single-spaced in the same font.
        QTextEdit single;
        single.setFont(area->font());
        single.setPlainText(area->toPlainText());
        single.resize(area->size());
        // Shown and processed so the single-spaced copy is laid out before it is measured.
        single.show();
        QApplication::processEvents();
        EXPECT_NEAR(linePitch(area), 1.2 * linePitch(&single), 0.5);
    }
}

// The same key checks as for the main window, plus Up after Down bringing the view back to the
// top.
TEST_F(LogWindowTest, UpAndDownArrowsScrollTheText)
{
    for (int i = 0; i < 100; ++i)
        window->appendTextToLog(QStringLiteral("line %1").arg(i));
    LogWindow &w = LogWindow::instance();
    EXPECT_FALSE(w.TextAreaLog_KeyDown(QString(QChar(30))));
    EXPECT_FALSE(w.TextAreaLog_KeyDown(QString(QChar(31))));
    QScrollBar *bar = w.TextAreaLog->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 2);
    bar->setValue(0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(w.TextAreaLog, &down);
    EXPECT_GT(bar->value(), 0);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(w.TextAreaLog, &up);
    // Up after one Down returns exactly to 0.
    EXPECT_EQ(bar->value(), 0);
}

// With the log window in front the menu acts on it: Clear empties only its text, and Close closes
// it and clears the application's flag.
TEST_F(LogWindowTest, MenuCommandsReachTheWindowInFront)
{
    window->appendTextToLog(QStringLiteral("Red lock on"));
    LogWindow &w = LogWindow::instance();
    w.activateWindow();
    QApplication::processEvents();
    // The assertion stops the test if the window could not be brought to the front.
    ASSERT_EQ(platform::frontWindow(), &w);
    auto enabled = [](const char *name) {
        Menu::instance().enableItems();
        return platform::menuItem(QLatin1String(name))->isEnabled();
    };
    EXPECT_TRUE(enabled("EditClear"));
    EXPECT_FALSE(enabled("EditCopy"));
    EXPECT_TRUE(enabled("WindowsZoom"));
    EXPECT_TRUE(enabled("WindowsClose"));
    w.TextAreaLog->selectAll();
    EXPECT_TRUE(enabled("EditCopy"));

    // Clear in this window only.
    ASSERT_TRUE(platform::chooseMenuItem(QStringLiteral("EditClear")));
    EXPECT_TRUE(w.TextAreaLog->toPlainText().isEmpty());
    // The main log keeps its line.
    EXPECT_EQ(mainText(), QStringLiteral("Red lock on\n"));
    EXPECT_FALSE(enabled("EditClear"));

    ASSERT_TRUE(platform::chooseMenuItem(QStringLiteral("WindowsClose")));
    EXPECT_FALSE(LogWindow::exists());
    EXPECT_FALSE(app->windowIsOpenLog);
}

// These presses, sent to the log window or to its text area, move wheels in the main window and
// insert nothing into the read-only text.
TEST_F(LogWindowTest, ConsoleKeysTurnTheWheelsWhileTheLogWindowHasThem)
{
    LogWindow &w = LogWindow::instance();
    const struct {
        const char *what;
        QWidget *target;
        int key;
        QString text;
        RotaryControlClass *wheel;
    } cases[] = {
        {"q in the text area", w.TextAreaLog, Qt::Key_Q, QStringLiteral("q"), window->redWheel},
        {"left arrow in the text area", w.TextAreaLog, Qt::Key_Left, QString(), window->Corvanewheel},
        {"h at the window", &w, Qt::Key_H, QStringLiteral("h"), window->Aux2Wheel},
    };
    for (const auto &c : cases) {
        const double before = c.wheel->position;
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QApplication::sendEvent(c.target, &press);
        // Only a change in position is checked, not its direction or amount.
        EXPECT_NE(c.wheel->position, before) << c.what;
    }
    // No key text reached the log window's text area.
    EXPECT_TRUE(w.TextAreaLog->toPlainText().isEmpty());
}

} // namespace
