// The main window's user-action log: recording only while "Log User Actions" is
// ticked, the Save and Clear buttons, Edit > Clear, the dirty flag and the log window
// kept in step.

#include "log_fixture.h"
#include "app/menu.h"
#include "console/controls/cclickablebevelbutton.h"
#include "console/controls/cdimmer.h"

#include <QRadioButton>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

using testsupport::LogFixture;

namespace {

// Enabled states of one window's Save and Clear log buttons, read together so EXPECT_BUTTONS can
// check both in one step and label each mismatch.
struct Buttons {
    bool save;
    bool clear;
};

class Log : public LogFixture {
protected:
    // Reads the main window's two log buttons at the moment of the call; under this fixture the
    // log box is already ticked and the save dialog is answered from chosen.
    Buttons mainButtons() const { return {window->SaveButtonLog->isEnabled(), window->ClearButtonLog->isEnabled()}; }
};

// The do/while(0) wrapper makes the macro one statement, so it can follow an if without braces;
// the actual value is evaluated once into b_, and each failure names the button that differs.
#define EXPECT_BUTTONS(actual, saveOn, clearOn)                                                                        \
    do {                                                                                                               \
        const Buttons b_ = (actual);                                                                                   \
        EXPECT_EQ(b_.save, saveOn) << "Save";                                                                          \
        EXPECT_EQ(b_.clear, clearOn) << "Clear";                                                                       \
    } while (0)

// Built on AppFixture, not LogFixture, so the checkbox stays as the application sets it and no
// save responder is installed; because of that it repeats the two helpers itself.
class LogAtStart : public testsupport::AppFixture {
protected:
    Buttons mainButtons() const { return {window->SaveButtonLog->isEnabled(), window->ClearButtonLog->isEnabled()}; }
    QString mainText() const { return window->TextAreaLog->toPlainText(); }
};

// At start the log box is unticked, the text empty, both buttons off, the dirty flag clear and the
// text area read-only.
TEST_F(LogAtStart, IsEmptyUntickedAndClean)
{
    EXPECT_FALSE(window->CheckBoxLog->isChecked());
    EXPECT_TRUE(mainText().isEmpty());
    EXPECT_BUTTONS(mainButtons(), false, false);
    EXPECT_FALSE(window->pLogIsDirty);
    EXPECT_TRUE(window->TextAreaLog->isReadOnly());
}

TEST_F(Log, NothingIsRecordedUntickedOrEmpty)
{
    // The log window is opened first, so each case also shows that an ignored append does not
    // reach the window's copy.
    LogWindow &logWindow = LogWindow::instance();
    // Two ways an append is ignored: the box unticked, or the box ticked with an empty string;
    // each must leave both text areas, every button checked and the dirty flag untouched.
    const struct {
        const char *what;
        bool ticked;
        QString text;
    } cases[] = {
        {"unticked", false, QStringLiteral("Red lock on")},
        {"ticked, empty text", true, QString()},
    };
    for (const auto &c : cases) {
        window->CheckBoxLog->setChecked(c.ticked);
        window->appendTextToLog(c.text);
        EXPECT_TRUE(mainText().isEmpty()) << c.what;
        EXPECT_TRUE(logWindow.TextAreaLog->toPlainText().isEmpty()) << c.what;
        EXPECT_BUTTONS(mainButtons(), false, false);
        EXPECT_FALSE(logWindow.SaveButtonLog->isEnabled()) << c.what;
        EXPECT_FALSE(window->pLogIsDirty) << c.what;
    }
}

TEST_F(Log, RecordedLinesEndInLineFeedsAndScrollToTheEnd)
{
    // Tab 2 is shown before the appends; the scroll checks further down need a scroll bar with a
    // range, which the ASSERT_GT guards.
    window->windowTabPanel->setCurrentIndex(2);
    window->appendTextToLog(QStringLiteral("Red lock on"));
    window->appendTextToLog(QStringLiteral("Master wheel stopped"));
    // Each appended string gets a trailing line feed, so two appends give two terminated lines;
    // the first recorded line turns both buttons on and sets the dirty flag.
    EXPECT_EQ(mainText(), QStringLiteral("Red lock on\nMaster wheel stopped\n"));
    EXPECT_BUTTONS(mainButtons(), true, true);
    EXPECT_TRUE(window->pLogIsDirty);

    // Scrolled up, with the insertion point at the start: a new line still goes at the
    // end and brings the end into view.
    for (int i = 0; i < 200; ++i)
        window->appendTextToLog(QStringLiteral("line %1").arg(i));
    QScrollBar *bar = window->TextAreaLog->verticalScrollBar();
    // Two hundred lines overflow the area; the assertion stops the test instead of letting the
    // scroll check pass when nothing can scroll.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    // Both the scroll position and the insertion point are moved to the top, so the append is
    // shown not to depend on either of them.
    window->TextAreaLog->moveCursor(QTextCursor::Start);
    window->appendTextToLog(QStringLiteral("last"));
    EXPECT_TRUE(mainText().endsWith(QStringLiteral("line 199\nlast\n")));
    EXPECT_EQ(bar->value(), bar->maximum());

    // Unticking stops recording and keeps what is there.
    window->CheckBoxLog->setChecked(false);
    window->appendTextToLog(QStringLiteral("not recorded"));
    // endsWith shows that the earlier text is kept and that the unticked append adds nothing after
    // it.
    EXPECT_TRUE(mainText().endsWith(QStringLiteral("last\n")));
}

// Saving turns Save off but not Clear and leaves the log dirty; a new line turns Save on again.
TEST_F(Log, SaveDisablesSaveOnlyAndTheNextLineEnablesItAgain)
{
    window->appendTextToLog(QStringLiteral("Red lock on"));
    window->SaveButtonLog->click();
    // bodyOf drops the header, so only the text after the asterisk row is compared.
    EXPECT_EQ(bodyOf(readFile(chosen)), QByteArray("Red lock on\n"));
    EXPECT_BUTTONS(mainButtons(), false, true);
    // The dirty flag survives a successful save; only the Clear button resets it, as the Clear
    // tests show.
    EXPECT_TRUE(window->pLogIsDirty);
    window->appendTextToLog(QStringLiteral("Red lock off"));
    EXPECT_BUTTONS(mainButtons(), true, true);
    window->SaveButtonLog->click();
    // The second save writes the whole log again, not only the line added since the first.
    EXPECT_EQ(bodyOf(readFile(chosen)), QByteArray("Red lock on\nRed lock off\n"));
    // The responder ran once: the second save reuses the first path without showing the dialog
    // again.
    EXPECT_EQ(asked, 1);
}

// Neither a cancel nor a failed write counts as a save, so Save stays enabled after each.
TEST_F(Log, SaveThatDidNotHappenLeavesSaveEnabled)
{
    window->appendTextToLog(QStringLiteral("Red lock on"));
    chosen.clear(); // the operator cancels the dialog
    window->SaveButtonLog->click();
    EXPECT_BUTTONS(mainButtons(), true, true);

    // A path inside a folder that does not exist lets the dialog return a name while the write
    // itself fails.
    chosen = folder.filePath(QStringLiteral("no such folder/log.txt"));
    window->SaveButtonLog->click();
    EXPECT_BUTTONS(mainButtons(), true, true);
    // Only the failed write reports a message; the cancel before it adds none, so the count is
    // one.
    EXPECT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(window->pLogIsDirty);
}

TEST_F(Log, ClearButtonEmptiesTheLogAndResetsButtonsAndFlag)
{
    window->appendTextToLog(QStringLiteral("Red lock on"));
    window->ClearButtonLog->click();
    EXPECT_TRUE(mainText().isEmpty());
    EXPECT_BUTTONS(mainButtons(), false, false);
    EXPECT_FALSE(window->pLogIsDirty);
    // Clearing keeps the line spacing for the lines that follow.
    window->appendTextToLog(QStringLiteral("Red lock off"));
    // Checked on the first block of the rebuilt document, where a format lost in the clear would
    // show.
    EXPECT_EQ(window->TextAreaLog->document()->firstBlock().blockFormat().lineHeight(), 120);
}

// Edit > Clear only empties the text: the buttons and the dirty flag stay as they were, unlike
// with the Clear button.
TEST_F(Log, EditClearEmptiesTheTextButKeepsButtonsAndFlag)
{
    window->appendTextToLog(QStringLiteral("Red lock on"));
    // The main window's handler returns true here; the log window's own handler returns false in
    // the window tests.
    EXPECT_TRUE(window->_EditClear_Action());
    EXPECT_TRUE(mainText().isEmpty());
    EXPECT_BUTTONS(mainButtons(), true, true);
    EXPECT_TRUE(window->pLogIsDirty);

    // Save then writes the header alone.
    window->SaveButtonLog->click();
    const QByteArray file = readFile(chosen);
    // The file ends right after the asterisk row and its blank line, so the body is empty; the
    // whole file is printed on failure.
    EXPECT_TRUE(file.endsWith("\n\n\n***************\n\n")) << file.toStdString();
    EXPECT_EQ(bodyOf(file), QByteArray());

    // The Clear button still turns both buttons off and clears the flag, even though the text was
    // already empty.
    window->ClearButtonLog->click();
    EXPECT_BUTTONS(mainButtons(), false, false);
    EXPECT_FALSE(window->pLogIsDirty);
}

// With the log window open, appends, saves and clears in the main window are mirrored into it.
TEST_F(Log, OpenLogWindowIsKeptInStep)
{
    window->appendTextToLog(QStringLiteral("before"));
    // Opening the window after "before" was appended copies that line and sets the application's
    // open flag.
    LogWindow &logWindow = LogWindow::instance();
    EXPECT_TRUE(app->windowIsOpenLog);
    window->appendTextToLog(QStringLiteral("after"));
    EXPECT_EQ(logWindow.TextAreaLog->toPlainText(), QStringLiteral("before\nafter\n"));
    EXPECT_TRUE(logWindow.SaveButtonLog->isEnabled());
    EXPECT_TRUE(logWindow.ClearButtonLog->isEnabled());

    // Saving from the main window turns off Save in both windows and leaves both Clear buttons on.
    window->SaveButtonLog->click();
    EXPECT_FALSE(window->SaveButtonLog->isEnabled());
    EXPECT_FALSE(logWindow.SaveButtonLog->isEnabled());
    EXPECT_TRUE(logWindow.ClearButtonLog->isEnabled());

    // Edit > Clear in the main window also empties the log window's text but leaves its Clear
    // enabled.
    window->_EditClear_Action();
    EXPECT_TRUE(logWindow.TextAreaLog->toPlainText().isEmpty());
    EXPECT_TRUE(logWindow.ClearButtonLog->isEnabled());

    window->appendTextToLog(QStringLiteral("again"));
    // The main Clear button turns off all four buttons, empties both texts and clears the flag.
    window->ClearButtonLog->click();
    EXPECT_TRUE(mainText().isEmpty());
    EXPECT_TRUE(logWindow.TextAreaLog->toPlainText().isEmpty());
    EXPECT_BUTTONS(mainButtons(), false, false);
    EXPECT_FALSE(logWindow.SaveButtonLog->isEnabled());
    EXPECT_FALSE(logWindow.ClearButtonLog->isEnabled());
    EXPECT_FALSE(window->pLogIsDirty);
}

TEST_F(Log, UpAndDownArrowsScrollTheText)
{
    window->windowTabPanel->setCurrentIndex(2);
    for (int i = 0; i < 100; ++i)
        window->appendTextToLog(QStringLiteral("line %1").arg(i));
    QTextEdit *area = window->TextAreaLog;
    // The handler is asked directly about characters 30 and 31 and must return false for both; a
    // real Down key press must then move the scroll bar.
    EXPECT_FALSE(window->TextAreaLog_KeyDown(area, QString(QChar(30))));
    EXPECT_FALSE(window->TextAreaLog_KeyDown(area, QString(QChar(31))));

    QScrollBar *bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 2);
    bar->setValue(0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(area, &down);
    // Any move away from zero counts; the amount scrolled is not checked.
    EXPECT_GT(bar->value(), 0);
    // Read-only: a key that is not the board's changes nothing.
    const QString before = mainText();
    // The event carries the text "z", so an editable area would insert it.
    QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(area, &z);
    EXPECT_EQ(mainText(), before);
}

// Edit menu state follows the focused log text area: Clear needs text and Copy needs a selection.
TEST_F(Log, EditMenuFollowsTheLogTextAreaWithTheFocus)
{
    window->windowTabPanel->setCurrentIndex(2);
    window->activateWindow();
    QApplication::processEvents();
    // Menu state is read only with the main window in front; the assertion stops the test if the
    // platform did not bring it forward.
    ASSERT_EQ(platform::frontWindow(), window);
    window->TextAreaLog->setFocus();
    // Calls enableItems before each read, so the item's state reflects the current focus, text and
    // selection.
    auto enabled = [](const char *name) {
        Menu::instance().enableItems();
        return platform::menuItem(QLatin1String(name))->isEnabled();
    };
    // Guards that the text area really holds the focus, since the menu checks below depend on it.
    ASSERT_EQ(window->focusWidget(), window->TextAreaLog);
    EXPECT_FALSE(enabled("EditClear"));
    EXPECT_FALSE(enabled("EditCopy"));

    window->appendTextToLog(QStringLiteral("Red lock on"));
    EXPECT_TRUE(enabled("EditClear"));
    EXPECT_FALSE(enabled("EditCopy"));
    window->TextAreaLog->selectAll();
    EXPECT_TRUE(enabled("EditCopy"));

    // Edit > Clear reaches the main window's handler.
    ASSERT_TRUE(platform::chooseMenuItem(QStringLiteral("EditClear")));
    EXPECT_TRUE(mainText().isEmpty());
    EXPECT_TRUE(window->pLogIsDirty);
    // With the text gone, Clear is disabled again.
    EXPECT_FALSE(enabled("EditClear"));
}

TEST_F(Log, BoardActionsLogOneLineEachOnlyWhileTicked)
{
    // Each action is run unticked and then ticked; lines is the number of new blocks expected
    // while ticked, and the lever change expects none. Clicking the same switch twice logs twice,
    // so repeats are not filtered.
    const struct {
        const char *what;
        std::function<void(MainWindow &)> act;
        int lines;
    } cases[] = {
        {"dimmer contactor click", [](MainWindow &w) { w.offSwitch[1]->click(); }, 1},
        {"same position clicked again", [](MainWindow &w) { w.offSwitch[1]->click(); }, 1},
        {"shaft contactor click", [](MainWindow &w) { w.offSwitch[25]->click(); }, 1},
        {"master contactor click", [](MainWindow &w) { w.onSwitch[31]->click(); }, 1},
        {"lock change", [](MainWindow &w) { w.lock[3]->setChecked(!w.lock[3]->isChecked()); }, 1},
        {"clutch selection",
         [](MainWindow &w) { (w.redUpButton->isChecked() ? w.redFreeButton : w.redUpButton)->click(); }, 1},
        {"lever set by a wheel or group command", [](MainWindow &w) { w.slider[2]->setValue(w.slider[2]->value() + 9); },
         0},
    };
    // The unticked pass runs first and must add nothing, so the ticked pass starts from an empty
    // log.
    for (bool ticked : {false, true}) {
        window->CheckBoxLog->setChecked(ticked);
        for (const auto &c : cases) {
            // Counting blocks works whatever each line says; an empty document already has one
            // block, which the difference cancels.
            const int before = window->TextAreaLog->document()->blockCount();
            c.act(*window);
            EXPECT_EQ(window->TextAreaLog->document()->blockCount() - before, ticked ? c.lines : 0)
                << c.what << (ticked ? " (ticked)" : " (unticked)");
        }
    }
    // The ticked pass recorded lines, so the flag ends set.
    EXPECT_TRUE(window->pLogIsDirty);
}

} // namespace
