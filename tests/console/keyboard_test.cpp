// The console keys and the wheel-sensitivity setting behind their step.

#include "boardfixture.h"

#include "app/logwindow.h"
#include "console/controls/cslider.h"
#include "help/aboutwindow.h"
#include "help/helpwindow.h"
#include "help/manualwindow.h"
#include "platform/menu.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QLineEdit>
#include <QWindow>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <cmath>

namespace {
// The preference key for the wheel step. Tests store it as a string so that they can feed values
// edited by hand.
const QString kSensitivity = QStringLiteral("corvane.sensitivity");
}

// Adds wheelOf, which names the wheel each key drives so a test can measure what one key turned.
class Keyboard : public BoardFixture {
protected:
    RotaryControlClass *wheelOf(char key)
    {
        // Each shaft wheel has one top-row letter and the home-row letter below it. Anything else,
        // the two arrow characters included, maps to the master wheel.
        switch (key) {
        case 'q': case 'a': return window->redWheel;
        case 'w': case 's': return window->greenWheel;
        case 'e': case 'd': return window->blueWheel;
        case 'r': case 'f': return window->whiteWheel;
        case 't': case 'g': return window->Aux1Wheel;
        case 'y': case 'h': return window->Aux2Wheel;
        default: return window->Corvanewheel;
        }
    }
};

TEST_F(Keyboard, EveryConsoleKeyTurnsItsWheelByTheStep)
{
    struct Case {
        const char *sensitivity; // nullptr: not stored
        bool shift;
        int step;
    };
    // Unshifted, the step is the stored value, or 5 when none is stored. With Shift it is a third,
    // remainder dropped: 5 gives 1, 7 gives 2, 10 gives 3 and 2 gives 0. A stored 0 turns nothing,
    // and −4 turns every wheel the other way.
    for (const Case &c : {Case{nullptr, false, 5}, Case{nullptr, true, 1}, Case{"7", false, 7}, Case{"7", true, 2},
                          Case{"10", true, 3}, Case{"2", true, 0}, Case{"0", false, 0}, Case{"-4", false, -4}}) {
        SCOPED_TRACE(testing::Message() << (c.sensitivity ? c.sensitivity : "none") << " shift " << c.shift);
        // The stored value persists from case to case, so the nullptr cases come first, while
        // nothing is stored yet.
        if (c.sensitivity)
            prefs().setStringValue(kSensitivity, QString::fromLatin1(c.sensitivity));
        // handleKeyDown takes only the key's text, so Shift comes from the platform's test hook.
        platform::setShiftKeyForTesting(c.shift ? 1 : 0);
        // Top row and right arrow clockwise (negative), home row and left arrow the other way.
        const std::pair<QString, int> keys[] = {
            {QString(QChar(28)), 1}, {QString(QChar(29)), -1}, {"q", -1}, {"a", 1}, {"w", -1}, {"s", 1},
            {"e", -1}, {"d", 1}, {"r", -1}, {"f", 1}, {"t", -1}, {"g", 1}, {"y", -1}, {"h", 1}};
        // The senses in the table show that character 28 turns the master the home-row way and 29
        // the top-row way.
        for (const auto &[key, sense] : keys) {
            RotaryControlClass *wheel = wheelOf(key.at(0).toLatin1());
            const double before = wheel->position;
            // A console key counts as handled even when the step is 0.
            EXPECT_TRUE(window->handleKeyDown(key)) << key.toStdString();
            EXPECT_EQ(wheel->position - before, sense * c.step) << key.toStdString();
        }
    }
}

TEST_F(Keyboard, OtherKeysAreNotTheConsoles)
{
    // Upper-case letters are not console keys, and neither are characters 30 and 31, a digit, z or
    // an empty string.
    for (const QString &key : {QStringLiteral("A"), QStringLiteral("Q"), QString(QChar(30)), QString(QChar(31)),
                               QStringLiteral("1"), QStringLiteral("z"), QString()}) {
        EXPECT_FALSE(window->handleKeyDown(key)) << key.toStdString();
    }
    EXPECT_EQ(window->redWheel->position, 0);
    EXPECT_EQ(window->Corvanewheel->position, 0);
    // The first character decides.
    EXPECT_TRUE(window->handleKeyDown(QStringLiteral("ab")));
    // "ab" acts as "a" alone: one step of 5 the home-row way.
    EXPECT_EQ(window->redWheel->position, 5);
}

TEST_F(Keyboard, SmallStepsMoveLeversOnlyEveryFewPresses)
{
    // One degree per press, stored as an integer this time.
    prefs().setIntegerValue(kSensitivity, 1);
    lever(1).setValue(100);
    // With its lock on, lever 1 follows the red wheel, so the lever shows when the wheel reports.
    lockOf(1).setChecked(true);
    // The shaft wheel reports from 3.70 degrees: the fourth press of one degree.
    for (int press = 1; press <= 3; ++press) {
        window->handleKeyDown(QStringLiteral("q"));
        EXPECT_EQ(lever(1).value(), 100) << press;
    }
    window->handleKeyDown(QStringLiteral("q"));
    // The four gathered degrees, clockwise, reach the lever at once and raise it by 2.
    EXPECT_EQ(lever(1).value(), 102);
    // The master reports from 2.29 degrees: every third press.
    window->handleKeyDown(QString(QChar(28)));
    window->handleKeyDown(QString(QChar(28)));
    // oldPosition moves only when a report goes out, so it stays at 0 after two presses and jumps
    // to 3 on the third.
    EXPECT_EQ(window->Corvanewheel->oldPosition, 0);
    window->handleKeyDown(QString(QChar(28)));
    EXPECT_EQ(window->Corvanewheel->oldPosition, 3);
}

TEST_F(Keyboard, HandEditedExtremesTurnSafely)
{
    // The 64-bit minimum and maximum, and a number past 64 bits, each tried with and without Shift
    // on a shaft key and on the right arrow; the keys must still count as handled and leave
    // positions finite.
    for (const char *stored : {"-9223372036854775808", "9223372036854775807", "99999999999999999999"}) {
        prefs().setStringValue(kSensitivity, QString::fromLatin1(stored));
        for (const bool shift : {false, true}) {
            platform::setShiftKeyForTesting(shift ? 1 : 0);
            EXPECT_TRUE(window->handleKeyDown(QStringLiteral("q")));
            EXPECT_TRUE(window->handleKeyDown(QString(QChar(29))));
        }
        EXPECT_TRUE(std::isfinite(window->redWheel->position)) << stored;
        EXPECT_TRUE(std::isfinite(window->Corvanewheel->position)) << stored;
    }
}

TEST_F(Keyboard, KeysTypedIntoTheWindowReachTheConsole)
{
    // Sent to the window itself: the text q turns red by −5, and the left arrow, which carries no
    // text, turns the master by +5.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QCoreApplication::sendEvent(window, &press);
    EXPECT_EQ(window->redWheel->position, -5);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &left);
    EXPECT_EQ(window->Corvanewheel->position, 5);
}

TEST_F(Keyboard, FocusedControlsKeepOnlyTheKeysTheyUse)
{
    struct Case {
        const char *name;
        QWidget *control;
        int page;
    };
    // Each control's side-panel page is made current first, so that the control can hold the
    // focus. q and Right must still reach the board, by the default step of 5.
    for (const Case &c : {Case{"popup", window->PopupMenuArtNetStartAddress, 4}, Case{"log", window->TextAreaLog, 2},
                          Case{"button", window->BevelButtonConnectArtNet, 4}, Case{"check box", window->CheckBoxLog, 2}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.control, nullptr);
        window->windowTabPanel->setCurrentIndex(c.page);
        c.control->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(window->focusWidget(), c.control);
        const double before = window->redWheel->position;
        QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
        QCoreApplication::sendEvent(c.control, &q);
        EXPECT_EQ(window->redWheel->position, before - 5);
        const double master = window->Corvanewheel->position;
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(c.control, &right);
        EXPECT_EQ(window->Corvanewheel->position, master - 5);
    }
    // The popup keeps its own arrows.
    const int row = window->PopupMenuArtNetStartAddress->currentIndex();
    window->PopupMenuArtNetStartAddress->setFocus(Qt::OtherFocusReason);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(window->PopupMenuArtNetStartAddress, &down);
    // Down on the focused popup stays with the popup, which moves to the next row.
    EXPECT_EQ(window->PopupMenuArtNetStartAddress->currentIndex(), row + 1);
}

TEST_F(Keyboard, ConsoleKeysPassFromEveryFocusableControlOfTheLogAboutAndManualWindows)
{
    // A logged line enables the log window's Save and Clear, so that they can take the focus.
    window->appendTextToLog(QStringLiteral("Red shaft: gearing set to 'up'"));
    // Every visible, enabled control that takes Tab focus in the log, about and manual windows,
    // one control at a time.
    for (platform::Window *w : std::initializer_list<platform::Window *>{
             &LogWindow::instance(), &AboutWindow::instance(), &ManualWindow::instance()}) {
        w->showAndRaise();
        int focusable = 0;
        for (QWidget *control : w->findChildren<QWidget *>()) {
            if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisible() || !control->isEnabled())
                continue;
            ++focusable;
            SCOPED_TRACE((w->windowTitle() + QLatin1Char(' ') + control->metaObject()->className()).toStdString());
            control->setFocus(Qt::OtherFocusReason);
            ASSERT_EQ(w->focusWidget(), control);
            const double master = window->Corvanewheel->position;
            // Left, Right, Right give +5, −5, −5, so the master ends 5 lower, and no arrow may
            // move the focus.
            for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Right}) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QCoreApplication::sendEvent(control, &press);
            }
            EXPECT_EQ(window->Corvanewheel->position, master - 5);
            const double red = window->redWheel->position;
            QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
            QCoreApplication::sendEvent(control, &q);
            EXPECT_EQ(window->redWheel->position, red - 5);
            EXPECT_EQ(w->focusWidget(), control) << "an arrow moved the focus";
        }
        EXPECT_GT(focusable, 0) << w->windowTitle().toStdString();
    }
    // The singleton windows are torn down and pending deleteLater calls run now, so the next test
    // starts without these windows.
    LogWindow::destroyInstance();
    closeHelpWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Once the menus are driven by keys, every key belongs to them: the menu bar with the
// focus, an open menu, the contextual menu and the open start-address list walk and
// choose with the arrows, and no wheel turns meanwhile.
TEST_F(Keyboard, MenusKeepEveryKeyWhileTheyHaveTheKeyboard)
{
    lockOf(1).setChecked(true);
    window->redUpButton->click(); // the red clutch up: a master turn would move lever 1
    QMenuBar *bar = window->menuBar();
    ASSERT_NE(bar, nullptr);
    const QList<QAction *> menus = bar->actions();
    ASSERT_GE(menus.size(), 3);

    // Right turns the master wheel clockwise and q the red wheel: each would raise lever 1.
    auto pressAll = [](QWidget *receiver) {
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(receiver, &right);
        QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
        QCoreApplication::sendEvent(receiver, &q);
    };
    // Each case starts from the board as the last one left it.
    double master = 0, red = 0;
    auto mark = [&] {
        master = window->Corvanewheel->position;
        red = window->redWheel->position;
        // Lever 1 goes back to 100 each time, so any raise shows.
        lever(1).setValue(100);
    };
    auto expectBoardStill = [&](const char *what) {
        EXPECT_EQ(window->Corvanewheel->position, master) << what;
        EXPECT_EQ(window->redWheel->position, red) << what;
        EXPECT_EQ(lever(1).value(), 100) << what;
    };

    // The menu bar with the focus, as after Alt or after a menu was left with Escape.
    window->showAndRaise();
    mark();
    bar->setFocus(Qt::MenuBarFocusReason);
    ASSERT_EQ(window->focusWidget(), bar);
    pressAll(bar);
    expectBoardStill("menu bar focused");

    // A menu opened from there: Right walks to the next menu instead of turning the
    // master wheel.
    mark();
    // Making the first menu active opens it as a popup, which the next asserts check.
    bar->setActiveAction(menus.at(0));
    QMenu *file = menus.at(0)->menu();
    ASSERT_TRUE(file && file->isVisible());
    ASSERT_EQ(QApplication::activePopupWidget(), file);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(file, &right);
    EXPECT_EQ(bar->activeAction(), menus.at(1));
    EXPECT_EQ(QApplication::activePopupWidget(), menus.at(1)->menu());
    if (QWidget *open = QApplication::activePopupWidget())
        pressAll(open);
    expectBoardStill("menu open");
    // Closes popups until none is active, so the next case starts with no menu open.
    while (QWidget *open = QApplication::activePopupWidget())
        open->close();

    // The contextual menu and the start-address list, open.
    mark();
    QMenu context(window);
    context.addAction(QStringLiteral("Set All Levers to Zero"));
    context.popup(window->mapToGlobal(QPoint(255, 580)));
    ASSERT_EQ(QApplication::activePopupWidget(), &context);
    pressAll(&context);
    expectBoardStill("contextual menu open");
    context.close();

    window->windowTabPanel->setCurrentIndex(4);
    QComboBox *popup = window->PopupMenuArtNetStartAddress;
    popup->setFocus(Qt::OtherFocusReason);
    mark();
    popup->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    pressAll(popup);
    // Both the combo box and its list view get the keys.
    pressAll(popup->view());
    expectBoardStill("start-address list open");
    popup->hidePopup();
}

namespace {
// The key goes to the top-level window's handle rather than to a chosen widget; the tests then
// check which control or wheel acted on it.
void pressKey(QWidget *window, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    testsupport::typeKey(window->windowHandle(), key, modifiers, text);
}

// Gives control the keyboard in its window, the window in front.
void focusIn(QWidget *control)
{
    // Shows and activates the control's window, and waits until it is the active window before
    // moving the focus.
    auto *w = static_cast<platform::Window *>(control->window());
    w->showAndRaise();
    w->activateWindow();
    testsupport::waitUntil([w] { return QApplication::activeWindow() == w; });
    // When the window itself is the place, whichever control held the focus gives it up, so the
    // key lands on the window.
    if (control == w) {
        if (QWidget *focused = w->focusWidget())
            focused->clearFocus();
    } else {
        control->setFocus(Qt::OtherFocusReason);
    }
}
} // namespace

// A key pressed with Alt, Ctrl or Super is the menus', the shortcuts' or a text field's,
// never the board's, in every window and from every control that passes keys on. Shift
// keeps its meanings: the upper case, which is no console key, and the arrows' third of
// the step.
TEST_F(Keyboard, KeysHeldWithAltCtrlOrSuperNeverTurnAWheel)
{
    // A logged line first, so that the log window's controls are enabled.
    window->appendTextToLog(QStringLiteral("Red shaft: gearing set to 'up'"));
    LogWindow &log = LogWindow::instance();
    AboutWindow &about = AboutWindow::instance();
    ManualWindow &manual = ManualWindow::instance();
    struct Place {
        const char *name;
        QWidget *control;
        int page; // the main window's side-panel page that shows the control
    };
    // Page −1 marks a separate window, where no side-panel page needs choosing.
    const Place places[] = {
        {"main window", window, 4},
        {"LanBox address field", window->LanBoxIPaddressEF, 4},
        {"Log User Actions check box", window->CheckBoxLog, 2},
        {"main window's log text area", window->TextAreaLog, 2},
        {"log window", &log, -1},
        {"log window's text area", log.TextAreaLog, -1},
        {"about window", &about, -1},
        {"about window's text area", about.textArea(), -1},
        {"manual window's text area", manual.textArea(), -1},
    };
    struct Key {
        int key;
        const char *plain, *shifted, *withCtrl; // the texts the window system gives
        RotaryControlClass *wheel;
        int sense; // clockwise -1
    };
    // Q turns red clockwise, F turns white the other way, and Right turns the master clockwise;
    // the arrow has no text with any modifier.
    const Key keys[] = {
        {Qt::Key_Q, "q", "Q", "\x11", window->redWheel, -1},
        {Qt::Key_F, "f", "F", "\x06", window->whiteWheel, 1},
        {Qt::Key_Right, "", "", "", window->Corvanewheel, -1},
    };
    struct Held {
        const char *name;
        Qt::KeyboardModifiers modifiers;
    };
    const Held helds[] = {{"nothing", Qt::NoModifier},     {"Shift", Qt::ShiftModifier},
                          {"Alt", Qt::AltModifier},        {"Ctrl", Qt::ControlModifier},
                          {"Super", Qt::MetaModifier},     {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier},
                          {"Alt+Shift", Qt::AltModifier | Qt::ShiftModifier}};
    const std::vector<RotaryControlClass *> wheels = {window->Corvanewheel, window->redWheel, window->greenWheel,
                                                      window->blueWheel, window->whiteWheel, window->Aux1Wheel,
                                                      window->Aux2Wheel};
    // focusIn runs once per place; each key then goes through every set of held modifiers there.
    for (const Place &place : places) {
        ASSERT_NE(place.control, nullptr) << place.name;
        if (place.page >= 0)
            window->windowTabPanel->setCurrentIndex(place.page);
        focusIn(place.control);
        for (const Key &k : keys) {
            for (const Held &held : helds) {
                SCOPED_TRACE(testing::Message() << place.name << ": " << QKeySequence(k.key).toString().toStdString()
                                                << " with " << held.name);
                const bool shift = held.modifiers.testFlag(Qt::ShiftModifier);
                // Alt, Ctrl or Super, alone or with Shift, makes the key a command rather than a
                // console key.
                const bool command = held.modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
                // The text follows the modifiers the way the window system gives it: Ctrl's
                // character wins over Shift's capital.
                const char *text = held.modifiers.testFlag(Qt::ControlModifier) ? k.withCtrl
                                   : shift                                     ? k.shifted
                                                                               : k.plain;
                platform::setShiftKeyForTesting(shift ? 1 : 0);
                std::vector<double> before;
                for (RotaryControlClass *wheel : wheels)
                    before.push_back(wheel->position);
                // The key goes to the place's window, which passes it to the focused control.
                pressKey(place.control->window(), k.key, held.modifiers, QString::fromLatin1(text));
                // Only a plain key, or Shift with an arrow, is a console key; the step is
                // 5, and a third of it with Shift.
                const bool consoleKey = !command && (!shift || k.key == Qt::Key_Right);
                for (size_t i = 0; i < wheels.size(); ++i) {
                    const double moved = wheels[i]->position - before[i];
                    // Traces: Shift with Q gives the text Q, which is no console key, so nothing
                    // turns. Shift with Right turns the master by −1. Every other wheel must stay
                    // put.
                    const double expected = consoleKey && wheels[i] == k.wheel ? k.sense * (shift ? 1 : 5) : 0;
                    EXPECT_EQ(moved, expected) << "wheel " << i;
                }
            }
        }
    }
    // Shift is cleared, so later code starts with it up.
    platform::setShiftKeyForTesting(0);

    // Ctrl with the arrows moves a text field's cursor by a word.
    window->windowTabPanel->setCurrentIndex(4);
    QLineEdit *field = window->LanBoxIPaddressEF;
    field->setText(QStringLiteral("127.0.0.7"));
    focusIn(field);
    field->setCursorPosition(0);
    const double master = window->Corvanewheel->position;
    // Ctrl+Right moves the cursor from 0 past the first word, and Ctrl+Left moves it back, while
    // the master stays where it was.
    pressKey(window, Qt::Key_Right, Qt::ControlModifier, QString());
    EXPECT_GT(field->cursorPosition(), 0);
    const int afterWord = field->cursorPosition();
    pressKey(window, Qt::Key_Left, Qt::ControlModifier, QString());
    EXPECT_LT(field->cursorPosition(), afterWord);
    EXPECT_EQ(window->Corvanewheel->position, master);

    LogWindow::destroyInstance();
    closeHelpWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The shortcuts reach their menu items whichever control has the keyboard, a text
// field's or a text area's included.
TEST_F(Keyboard, ShortcutsFireFromFocusedTextControls)
{
    window->windowTabPanel->setCurrentIndex(4);
    window->appendTextToLog(QStringLiteral("Red shaft: gearing set to 'up'"));
    LogWindow &log = LogWindow::instance();
    AboutWindow &about = AboutWindow::instance();
    // Each window answers the items itself and records them, so that no shortcut
    // quits, saves or minimises for real.
    QStringList chosen;
    // Each of the three windows gets a handler for every item, so whichever window has the
    // keyboard answers.
    const QStringList items = {"FileSaveLog", "FileQuit", "WindowsClose", "WindowsMinimize", "EditPreferences"};
    for (QWidget *w : std::initializer_list<QWidget *>{window, &log, &about})
        for (const QString &item : items)
            platform::addMenuHandler(w, item, [&chosen, item] {
                chosen << item;
                return true;
            });
    struct Case {
        const char *place;
        QWidget *control;
        int key;
        const char *item;
    };
    const Case cases[] = {
        {"LanBox address field", window->LanBoxIPaddressEF, Qt::Key_S, "FileSaveLog"},
        {"LanBox address field", window->LanBoxIPaddressEF, Qt::Key_Q, "FileQuit"},
        {"LanBox address field", window->LanBoxIPaddressEF, Qt::Key_M, "WindowsMinimize"},
        {"LanBox address field", window->LanBoxIPaddressEF, Qt::Key_Comma, "EditPreferences"},
        {"log window's text area", log.TextAreaLog, Qt::Key_W, "WindowsClose"},
        {"log window's text area", log.TextAreaLog, Qt::Key_Q, "FileQuit"},
        {"about window's text area", about.textArea(), Qt::Key_W, "WindowsClose"},
        {"about window's text area", about.textArea(), Qt::Key_M, "WindowsMinimize"},
    };
    // Each case gives its control the keyboard and expects exactly its one item chosen.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.place << ": Ctrl+" << QKeySequence(c.key).toString().toStdString());
        focusIn(c.control);
        chosen.clear();
        // Ctrl with a letter gives as its text the letter's place in the alphabet, counting A as
        // 1, so Ctrl+S gives 19; the comma keeps its own character.
        const QString text = c.key == Qt::Key_Comma ? QStringLiteral(",") : QString(QChar(c.key - Qt::Key_A + 1));
        pressKey(c.control->window(), c.key, Qt::ControlModifier, text);
        EXPECT_EQ(chosen, QStringList{QLatin1String(c.item)});
    }

    // Ctrl+C copies what is selected in the focused field.
    QLineEdit *field = window->LanBoxIPaddressEF;
    field->setText(QStringLiteral("127.0.0.7"));
    focusIn(field);
    field->selectAll();
    // The clipboard is emptied first, so an earlier copy cannot pass the check.
    QApplication::clipboard()->clear();
    pressKey(window, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(QApplication::clipboard()->text(), field->text());

    LogWindow::destroyInstance();
    closeHelpWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives the tests the main window's sensitivity slider.
class Sensitivity : public BoardFixture {
protected:
    cSlider &slider() { return *window->WheelSensitivitySlider; }
};

TEST_F(Sensitivity, SliderStoresTheRoundedTenthAndTheNextKeyUsesIt)
{
    ASSERT_NE(window->WheelSensitivitySlider, nullptr);
    // 50 on the slider is ten times the default step of 5.
    EXPECT_EQ(slider().Value(), 50);
    EXPECT_FALSE(prefs().hasKey(kSensitivity)); // showing the default stores nothing
    struct Case {
        int slider;
        int64_t stored;
        int step, shiftStep;
    };
    // The slider value divided by ten and rounded is stored: 73 stores 7, 14 stores 1 and 16
    // stores 2. The next key uses it at once, and a third of it with Shift: 7 gives 2, 10 gives 3,
    // and 1 or 2 give 0.
    for (const Case &c : {Case{73, 7, 7, 2}, Case{10, 1, 1, 0}, Case{14, 1, 1, 0}, Case{100, 10, 10, 3},
                          Case{16, 2, 2, 0}}) {
        SCOPED_TRACE(c.slider);
        slider().setValue(c.slider);
        EXPECT_EQ(prefs().integerValue(kSensitivity), c.stored);
        platform::setShiftKeyForTesting(0);
        double before = window->blueWheel->position;
        window->handleKeyDown(QStringLiteral("d"));
        EXPECT_EQ(window->blueWheel->position - before, c.step);
        platform::setShiftKeyForTesting(1);
        before = window->blueWheel->position;
        window->handleKeyDown(QStringLiteral("d"));
        EXPECT_EQ(window->blueWheel->position - before, c.shiftStep);
    }
}

TEST_F(Sensitivity, FocusedSliderStepsOnUpDownAndPageKeysAndLeavesTheConsoleKeys)
{
    window->windowTabPanel->setCurrentIndex(5);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Waits until the main window is active before the click.
    ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == window; }));
    // A click gives it the focus.
    const QPoint handle = slider().rect().center();
    // A press and release on the slider's centre, sent straight to it.
    QMouseEvent press(QEvent::MouseButtonPress, handle, slider().mapToGlobal(handle), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, handle, slider().mapToGlobal(handle), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&slider(), &press);
    QCoreApplication::sendEvent(&slider(), &release);
    // The click must leave the slider with the focus, so that the keys below are sent to a focused
    // slider.
    ASSERT_TRUE(slider().hasFocus());
    slider().setValue(50);

    struct Case {
        int key;
        int value;
    };
    // Up and Down move by 1, Page Up and Page Down by 20: 50, 51, 50, 49, 69, 49, 29.
    for (const Case &c : {Case{Qt::Key_Up, 51}, Case{Qt::Key_Down, 50}, Case{Qt::Key_Down, 49},
                          Case{Qt::Key_PageUp, 69}, Case{Qt::Key_PageDown, 49}, Case{Qt::Key_PageDown, 29}}) {
        QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(&slider(), &key);
        EXPECT_EQ(slider().Value(), c.value) << c.key;
    }
    // 29 divided by ten rounds to 3, the step the keys below use.
    EXPECT_EQ(prefs().integerValue(kSensitivity), 3);

    // Left, right and the letters still turn the wheels, and leave the slider alone.
    const double master = window->Corvanewheel->position;
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(&slider(), &left);
    // Left turns the master by +3 and q turns red by −3, while the slider keeps its value and the
    // focus.
    EXPECT_EQ(window->Corvanewheel->position, master + 3);
    const double red = window->redWheel->position;
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QCoreApplication::sendEvent(&slider(), &q);
    EXPECT_EQ(window->redWheel->position, red - 3);
    EXPECT_EQ(slider().Value(), 29);
    EXPECT_TRUE(slider().hasFocus());
}

TEST_F(Sensitivity, OpeningShowsTheStoredStepWithinRangeAndLeavesItAsStored)
{
    struct Case {
        const char *stored;
        int shown;
    };
    // The shown value is ten times the stored step, held to 10 through 100: 7 shows 70, 0 and
    // below show 10, and 11 and above show 100.
    for (const Case &c : {Case{"7", 70}, Case{"0", 10}, Case{"-3", 10}, Case{"-9223372036854775808", 10},
                          Case{"9223372036854775807", 100}, Case{"11", 100}}) {
        SCOPED_TRACE(c.stored);
        prefs().setStringValue(kSensitivity, QString::fromLatin1(c.stored));
        // Calling the open handler directly rereads the stored value without building a new
        // window.
        window->WheelSensitivitySlider_Open(slider());
        EXPECT_EQ(slider().Value(), c.shown);
        // Opening never writes back: the stored text stays exactly as it was.
        EXPECT_EQ(prefs().stringValue(kSensitivity), QString::fromLatin1(c.stored));
    }
}

class SensitivityStored : public BoardFixture {
protected:
    // Stores the step before the fixture opens the window, so the slider's open handler finds it.
    void beforeWindowOpens() override { prefs().setIntegerValue(kSensitivity, 7); }
};

TEST_F(SensitivityStored, SliderOpensAtTenTimesTheSetting)
{
    // Opened from a stored 7, the slider shows 70, and the stored 7 is left as it was.
    EXPECT_EQ(window->WheelSensitivitySlider->Value(), 70);
    EXPECT_EQ(prefs().integerValue(kSensitivity), 7);
}
