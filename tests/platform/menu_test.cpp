// The menu layer: one model shown in every window's menu bar, lookup by name without
// regard to case, the enabling pass before menus and shortcuts, and the dispatch of a
// chosen item to the front window's handler, then the application's.

#include "platform/application.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QImage>
#include <QMenuBar>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::MenuItem;

// Logs each application-level enabling hook and enables enableOnly when set. Items are not
// dispatched while disabled, so the dispatch tests need this hook to turn their item on during the
// pass.
class TestApplication : public platform::Application {
public:
    void Event_EnableMenuItems() override
    {
        log << QStringLiteral("app");
        if (enableOnly)
            enableOnly->setEnabled(true);
    }
    QStringList log;
    MenuItem *enableOnly = nullptr;
};

// Counts the close hooks and answers Event_CancelClose with refuseClose, so the quit test can see
// a refused close leave the window shown and an accepted one reach Event_Close and hide it. The
// 300 by 200 content size is checked after the menu bar is added.
class TestWindow : public platform::Window {
public:
    TestWindow() : platform::Window(300, 200) {}
    bool Event_CancelClose(bool quitting) override
    {
        cancelCloseCalls++;
        lastQuitting = quitting;
        return refuseClose;
    }
    void Event_Close() override { closeCalls++; }
    int cancelCloseCalls = 0;
    int closeCalls = 0;
    bool lastQuitting = false;
    bool refuseClose = false;
};

class MenuLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object exists before any enabling pass can run; TearDown resets it last.
        app = std::make_unique<TestApplication>();
        bar = std::make_unique<platform::MenuBar>();
        MenuItem *file = bar->append(new MenuItem(QStringLiteral("FileMenu"), QStringLiteral("File")));
        save = file->append(new MenuItem(QStringLiteral("FileSave"), QStringLiteral("Save")));
        save->setShortcut(QStringLiteral("Ctrl+S"));
        // The text "-" makes the item a separator, as isSeparator confirms in the lookup test.
        divider = file->append(new MenuItem(QStringLiteral("divider"), QStringLiteral("-")));
        // A QuitMenuItem reports Kind::Quit. With no handler, choosing it closes the quit window
        // through Event_CancelClose.
        quit = file->append(new platform::QuitMenuItem(QStringLiteral("FileQuit"), QStringLiteral("Quit")));
        quit->setShortcut(QStringLiteral("Ctrl+Q"));
        // Auto-enabled items end a pass enabled unless a hook turns them off. Items that are not
        // auto-enabled, like Copy, end disabled unless a hook enables them.
        quit->setAutoEnabled(true);
        MenuItem *edit = bar->append(new MenuItem(QStringLiteral("EditMenu"), QStringLiteral("Edit")));
        copy = edit->append(new MenuItem(QStringLiteral("EditCopy"), QStringLiteral("Copy")));
        // With no handler, choosing Copy calls the slot named "copy" on the focused control.
        copy->setFocusedControlSlot("copy");
        clear = edit->append(new MenuItem(QStringLiteral("EditClear"), QStringLiteral("Clear")));
        clear->setAutoEnabled(true);
        // Application handlers are not owned by the fixture's objects, so both SetUp and TearDown
        // clear them to keep one test's handlers out of the next.
        platform::clearApplicationMenuHandlers();
    }

    void TearDown() override
    {
        // Drops the quit window before the windows below are destroyed.
        platform::setQuitWindow(nullptr);
        platform::clearApplicationMenuHandlers();
        windows.clear();
        bar.reset();
        app.reset();
    }

    // Installs the shared bar and waits for activation, because dispatch and shortcuts go to the
    // front window.
    TestWindow *openWindow()
    {
        windows.push_back(std::make_unique<TestWindow>());
        TestWindow *w = windows.back().get();
        bar->installIn(w);
        w->show();
        w->activateWindow();
        testsupport::waitUntil([w] { return QApplication::activeWindow() == w; });
        return w;
    }

    std::unique_ptr<TestApplication> app;
    std::unique_ptr<platform::MenuBar> bar;
    std::vector<std::unique_ptr<TestWindow>> windows;
    MenuItem *save = nullptr, *divider = nullptr, *quit = nullptr, *copy = nullptr, *clear = nullptr;
};

TEST_F(MenuLayer, ItemsAreFoundByNameWithoutRegardToCase)
{
    EXPECT_EQ(bar->item(QStringLiteral("filesave")), save);
    EXPECT_EQ(bar->item(QStringLiteral("FILEQUIT")), quit);
    // The Edit menu holds Copy and Clear.
    EXPECT_EQ(bar->item(QStringLiteral("editmenu"))->items().size(), 2);
    EXPECT_EQ(bar->item(QStringLiteral("nothing")), nullptr);
    // The free lookup finds the item as well, before any window has been opened.
    EXPECT_EQ(platform::menuItem(QStringLiteral("EDITCOPY")), copy);
    EXPECT_TRUE(divider->isSeparator());
    EXPECT_EQ(quit->kind(), MenuItem::Kind::Quit);
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

TEST_F(MenuLayer, EveryWindowShowsTheSameItems)
{
    TestWindow *a = openWindow();
    TestWindow *b = openWindow();
    // Each window gets its own QMenuBar, but both File menus hold the same QActions, so one change
    // to an item shows in every window.
    ASSERT_NE(a->menuBar(), b->menuBar());
    ASSERT_EQ(a->menuBar()->actions().size(), 2);
    QMenu *fileA = a->menuBar()->actions().at(0)->menu();
    QMenu *fileB = b->menuBar()->actions().at(0)->menu();
    EXPECT_EQ(fileA->title(), QStringLiteral("File"));
    EXPECT_EQ(fileA->actions(), fileB->actions());
    save->setText(QStringLiteral("Save & Go"));
    EXPECT_EQ(save->text(), QStringLiteral("Save & Go"));
    // The item keeps its text as set, while the action doubles the ampersand so Qt shows it
    // literally rather than as a mnemonic marker.
    EXPECT_EQ(fileB->actions().at(0)->text(), QStringLiteral("Save && Go"));
    // The content keeps its designed size under the menu bar.
    EXPECT_EQ(a->content()->size(), QSize(300, 200));
}

TEST_F(MenuLayer, SeparatorShowsItsLineAndNoText)
{
    TestWindow *w = openWindow();
    QMenu *file = w->menuBar()->actions().at(0)->menu();
    file->popup(w->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(testsupport::waitUntil([file] { return file->isVisible(); }));
    const QImage drawn = file->grab().toImage();
    const QRect row = file->actionGeometry(divider->action());
    ASSERT_FALSE(row.isEmpty());
    // Text is drawn in the menu's text colour; the line is a light grey.
    int inked = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            inked += qGray(drawn.pixel(x, y)) < 0x80 ? 1 : 0;
    EXPECT_EQ(inked, 0) << "text drawn beside the separator";
    EXPECT_EQ(divider->text(), QStringLiteral("-"));
    file->hide();
}

TEST_F(MenuLayer, EnablingPassRunsHooksInOrderFromAFreshStart)
{
    TestWindow *w = openWindow();
    auto *field = new QLineEdit(w->content());
    field->show();
    field->setFocus();
    QStringList &log = app->log;
    platform::onEnableMenuItems(w, [&] {
        log << QStringLiteral("window");
        save->setEnabled(true);
    });
    platform::onEnableMenuItems(field, [&] {
        log << QStringLiteral("control");
        clear->setEnabled(false);
    });
    // These states are set against the expected outcome, so each check below proves the pass
    // changed it. For example, Copy starts enabled and must end disabled.
    save->setEnabled(false);
    quit->setEnabled(false);
    copy->setEnabled(true);

    bar->enableItems();
    // The application hook runs first, then the window's, then the focused control's. The last one
    // decides, so the field's hook turns off the auto-enabled Clear.
    EXPECT_EQ(log, (QStringList{QStringLiteral("app"), QStringLiteral("window"), QStringLiteral("control")}));
    EXPECT_TRUE(save->isEnabled());  // window hook
    EXPECT_TRUE(quit->isEnabled());  // auto-enabled
    EXPECT_FALSE(copy->isEnabled()); // not auto-enabled, no hook
    EXPECT_FALSE(clear->isEnabled()); // auto-enabled, switched off by the focused control
}

TEST_F(MenuLayer, OpeningAMenuRunsTheEnablingPass)
{
    TestWindow *w = openWindow();
    // Copy is not auto-enabled, so it is enabled only if the popup itself runs the pass.
    app->enableOnly = copy;
    QMenu *edit = w->menuBar()->actions().at(1)->menu();
    edit->popup(QPoint(0, 0));
    EXPECT_TRUE(app->log.contains(QStringLiteral("app")));
    EXPECT_TRUE(copy->isEnabled());
    edit->hide();
}

TEST_F(MenuLayer, ChosenItemGoesToTheFrontWindowThenTheApplication)
{
    TestWindow *w = openWindow();
    app->enableOnly = save;
    QStringList calls;
    platform::addMenuHandler(QStringLiteral("filesave"), [&] {
        calls << QStringLiteral("app");
        return true;
    });
    // With no window handler, the application's handler takes the command; "filesave" matches
    // "FileSave" because names ignore case.
    EXPECT_TRUE(platform::chooseMenuItem(QStringLiteral("FileSave")));
    EXPECT_EQ(calls, QStringList{QStringLiteral("app")});

    bool windowHandles = true;
    platform::addMenuHandler(w, QStringLiteral("FILESAVE"), [&] {
        calls << QStringLiteral("window");
        return windowHandles;
    });
    calls.clear();
    platform::chooseMenuItem(QStringLiteral("FileSave"));
    // A window handler that answers true keeps the command from reaching the application handler.
    EXPECT_EQ(calls, QStringList{QStringLiteral("window")});

    // A window handler that answers false passes the command on.
    windowHandles = false;
    calls.clear();
    platform::chooseMenuItem(QStringLiteral("FileSave"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("window"), QStringLiteral("app")}));
}

TEST_F(MenuLayer, DisabledItemIsNotDispatched)
{
    openWindow();
    int calls = 0;
    platform::addMenuHandler(QStringLiteral("FileSave"), [&] { return ++calls > 0; });
    // enableOnly is unset and Save is not auto-enabled, so the pass leaves it disabled and the
    // handler is never called. The separator and the menu title cannot be chosen either.
    EXPECT_FALSE(platform::chooseMenuItem(QStringLiteral("FileSave"))); // nothing enables it
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(platform::chooseMenuItem(QStringLiteral("divider")));
    EXPECT_FALSE(platform::chooseMenuItem(QStringLiteral("FileMenu")));
}

TEST_F(MenuLayer, WindowHandlersAndHooksGoWithTheirWindow)
{
    TestWindow *w = openWindow();
    int calls = 0;
    platform::addMenuHandler(w, QStringLiteral("EditClear"), [&] { return ++calls > 0; });
    platform::onEnableMenuItems(w, [&] { calls += 100; });
    // Destroying the window must take its handler and hook with it. The +100 would show the old
    // hook running during the new window's pass, and a call would show its handler still
    // dispatched.
    windows.clear();
    TestWindow *other = openWindow();
    (void)other;
    platform::chooseMenuItem(QStringLiteral("EditClear"));
    EXPECT_EQ(calls, 0);
}

TEST_F(MenuLayer, QuitWithoutHandlerClosesTheQuitWindowThroughCancelClose)
{
    TestWindow *w = openWindow();
    platform::setQuitWindow(w);
    w->refuseClose = true;
    // The command counts as handled even though the window refused to close.
    EXPECT_TRUE(platform::chooseMenuItem(QStringLiteral("FileQuit")));
    EXPECT_EQ(w->cancelCloseCalls, 1);
    EXPECT_TRUE(w->lastQuitting);
    EXPECT_EQ(w->closeCalls, 0);
    // The refusal stops the close: Event_Close is not called and the window stays shown.
    EXPECT_TRUE(w->isVisible());

    w->refuseClose = false;
    platform::chooseMenuItem(QStringLiteral("FileQuit"));
    EXPECT_EQ(w->cancelCloseCalls, 2);
    EXPECT_EQ(w->closeCalls, 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MenuLayer, CopyWithoutHandlerIsServedByTheFocusedControl)
{
    TestWindow *w = openWindow();
    // Copy is not auto-enabled, so the application hook must enable it for the dispatch to go
    // ahead.
    app->enableOnly = copy;
    auto *field = new QLineEdit(QStringLiteral("selected words"), w->content());
    field->show();
    field->setFocus();
    field->selectAll();
    QApplication::clipboard()->clear();
    // No handler is registered for EditCopy, so the focused field's copy slot puts its selection
    // on the clipboard.
    platform::chooseMenuItem(QStringLiteral("EditCopy"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("selected words"));
}

TEST_F(MenuLayer, ShortcutRunsTheEnablingPassBeforeItIsMatched)
{
    TestWindow *w = openWindow();
    ASSERT_EQ(QApplication::activeWindow(), w);
    int calls = 0;
    platform::addMenuHandler(QStringLiteral("FileSave"), [&] { return ++calls > 0; });

    // Disabled now, and nothing has enabled it: the key press itself must run the pass.
    save->setEnabled(false);
    // Only this hook, run by the key press, can enable Save before the shortcut is matched.
    platform::onEnableMenuItems(w, [&] { save->setEnabled(true); });
    testsupport::typeKey(w->windowHandle(), Qt::Key_S, Qt::ControlModifier, QStringLiteral("s"));
    EXPECT_EQ(calls, 1);

    // The same pass can switch it off for the next press.
    platform::onEnableMenuItems(w, [] {});
    // Save is enabled by hand, but the empty hook leaves the pass turning it off. The press then
    // finds it disabled and does not reach the handler.
    save->setEnabled(true);
    testsupport::typeKey(w->windowHandle(), Qt::Key_S, Qt::ControlModifier, QStringLiteral("s"));
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuLayer, EveryShortcutPressRunsThePassOnceWhereverItStarts)
{
    TestWindow *w = openWindow();
    ASSERT_EQ(QApplication::activeWindow(), w);
    auto *field = new QLineEdit(w->content());
    field->show();
    int passes = 0;
    int saves = 0;
    platform::onEnableMenuItems(w, [&] {
        ++passes;
        save->setEnabled(true);
    });
    platform::addMenuHandler(QStringLiteral("FileSave"), [&] { return ++saves > 0; });
    auto press = [&](int key, Qt::KeyboardModifiers modifiers, const QString &text) {
        testsupport::typeKey(w->windowHandle(), key, modifiers, text);
    };

    // From the focused field up to the window: one pass for the one press.
    field->setFocus();
    save->setEnabled(false);
    // The press travels from the field up to the window but runs the pass only once.
    press(Qt::Key_S, Qt::ControlModifier, QStringLiteral("s"));
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(saves, 1);

    // A letter typed into the field stops there on its way up. The next press starts at
    // the window itself, above where the last one stopped: it is a press of its own.
    press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(field->text(), QStringLiteral("x"));
    field->clearFocus();
    // With no focus widget, the next press starts at the window itself.
    ASSERT_EQ(w->focusWidget(), nullptr);
    save->setEnabled(false);
    press(Qt::Key_S, Qt::ControlModifier, QStringLiteral("s"));
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(saves, 2);
}

} // namespace
