// The application's menu bar and its enabling: every item as built, the enabling in
// each state (main window in front, log empty or not, log window in front), the tooltip
// switch, the log-saving commands and the window commands of the main window.

#include "appfixture.h"

#include "app/logwindow.h"
#include "app/menu.h"
#include "platform/filedialog.h"
#include "platform/menu.h"

#include <QCheckBox>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWindow>

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString &text, bool autorepeat, ushort count);

namespace {

using platform::MenuItem;

// Every test starts with the main window active, since the enabling of menu items depends on the
// window in front.
class Menus : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        bringToFront(window);
    }
    void TearDown() override
    {
        platform::setSaveFileResponder(nullptr);
        LogWindow::destroyInstance();
        AppFixture::TearDown();
    }

    static void bringToFront(QWidget *w)
    {
        w->activateWindow();
        testsupport::waitUntil([w] { return QApplication::activeWindow() == w; });
    }
    static MenuItem *item(const char *name) { return Menu::instance().item(QLatin1String(name)); }
    // Enabling is recomputed first, so the answer reflects the current front window and log.
    static bool enabled(const char *name)
    {
        Menu::instance().enableItems();
        return item(name)->isEnabled();
    }
    void logLine(const QString &text)
    {
        window->CheckBoxLog->setChecked(true);
        window->appendTextToLog(text);
    }
    // Sends Ctrl plus the key as a press and then a release.
    static void press(QWidget *w, int key)
    {
        qt_handleKeyEvent(w->windowHandle(), QEvent::KeyPress, key, Qt::ControlModifier, QString(), false, 1);
        qt_handleKeyEvent(w->windowHandle(), QEvent::KeyRelease, key, Qt::ControlModifier, QString(), false, 1);
    }
};

TEST_F(Menus, BarHoldsEveryMenuAndItemAsDesigned)
{
    struct Row {
        const char *menu;
        const char *name;
        const char *caption;
        const char *shortcut;
        bool autoEnabled;
        MenuItem::Kind kind;
    };
    using K = MenuItem::Kind;
    const Row rows[] = {
        {"FileMenu", "FileSaveLog", "Save Log", "Ctrl+S", false, K::Plain},
        {"FileMenu", "FileSaveLogAs", "Save Log As...", "", false, K::Plain},
        {"FileMenu", "divider1", "-", "", false, K::Plain},
        {"FileMenu", "FileQuit", "Quit", "Ctrl+Q", true, K::Quit},
        {"EditMenu", "EditCopy", "Copy", "Ctrl+C", false, K::Plain},
        {"EditMenu", "EditClear", "Clear", "", false, K::Plain},
        {"EditMenu", "UntitledItem", "-", "", false, K::Plain},
        {"EditMenu", "EditPreferences", "Preferences", "Ctrl+,", true, K::Preferences},
        {"ViewMenu", "ViewStage", "Stage", "", true, K::Plain},
        {"ViewMenu", "ViewLog", "Log", "", true, K::Plain},
        {"ViewMenu", "ViewConnect", "Connect", "", true, K::Plain},
        {"WindowsMenu", "WindowsMinimize", "Minimize", "Ctrl+M", true, K::Plain},
        {"WindowsMenu", "WindowsZoom", "Zoom", "", true, K::Plain},
        {"WindowsMenu", "UntitledSeparator", "-", "", false, K::Plain},
        {"WindowsMenu", "WindowsClose", "Close", "Ctrl+W", true, K::Plain},
        {"helpMenu", "HelpManual", "Manual", "", true, K::Plain},
        {"helpMenu", "toolTips", "Hide ToolTips", "", false, K::Plain},
        {"helpMenu", "About", "About Solbarra", "", false, K::About},
    };
    QStringList menuNames;
    for (MenuItem *menu : Menu::instance().menus())
        menuNames << menu->name();
    EXPECT_EQ(menuNames, (QStringList{"FileMenu", "EditMenu", "ViewMenu", "WindowsMenu", "helpMenu"}));
    EXPECT_EQ(item("ViewMenu")->text(), QStringLiteral("View "));

    // Positions restart at 0 whenever the menu changes, so the rows must list each menu's items
    // together and in order.
    int position = 0;
    QString lastMenu;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (lastMenu != QLatin1String(row.menu))
            position = 0;
        lastMenu = QLatin1String(row.menu);
        MenuItem *it = item(row.name);
        ASSERT_NE(it, nullptr);
        // value() gives null past the end, so a missing item fails the assertion instead of
        // reading out of range.
        ASSERT_EQ(item(row.menu)->items().value(position++), it);
        // An item is a separator exactly when its caption is "-".
        EXPECT_EQ(it->isSeparator(), QLatin1String(row.caption) == QLatin1String("-"));
        if (!it->isSeparator()) {
            EXPECT_EQ(it->text(), QLatin1String(row.caption));
        }
        // An empty string yields an empty key sequence, so items listed without a shortcut must
        // have none.
        EXPECT_EQ(it->shortcut(), QKeySequence(QLatin1String(row.shortcut), QKeySequence::PortableText));
        if (!it->isSeparator()) {
            EXPECT_EQ(it->autoEnabled(), row.autoEnabled);
        }
        EXPECT_EQ(it->kind(), row.kind);
    }
    // Names are matched without regard to case, and the window reaches items by name.
    EXPECT_EQ(item("viewstage"), window->ViewStage());
    EXPECT_NE(window->FileQuit(), nullptr);
    EXPECT_NE(window->About(), nullptr);
    EXPECT_NE(window->EditPreferences(), nullptr);
    // The window shows the bar inside itself.
    ASSERT_NE(window->menuBar(), nullptr);
    // The bar holds exactly five top-level menus.
    EXPECT_EQ(window->menuBar()->actions().size(), 5);
}

TEST_F(Menus, EnablingWithTheMainWindowInFront)
{
    struct Row {
        const char *name;
        bool emptyLog;
        bool withLog;
    };
    // Expected enabling before and after a line is logged: only the two save items change, and
    // Zoom and Close stay off while the main window is in front.
    const Row rows[] = {
        {"FileSaveLog", false, true},    {"FileSaveLogAs", false, true}, {"FileQuit", true, true},
        {"EditPreferences", true, true}, {"ViewStage", true, true},      {"ViewLog", true, true},
        {"ViewConnect", true, true},     {"WindowsMinimize", true, true}, {"WindowsZoom", false, false},
        {"WindowsClose", false, false},  {"HelpManual", true, true},     {"toolTips", true, true},
        {"About", true, true},
    };
    for (const Row &row : rows)
        EXPECT_EQ(enabled(row.name), row.emptyLog) << row.name << " with an empty log";
    logLine(QStringLiteral("Master wheel turned"));
    for (const Row &row : rows)
        EXPECT_EQ(enabled(row.name), row.withLog) << row.name << " with a line logged";

    // The focused log text area switches on Clear while it holds text.
    window->windowTabPanel->setCurrentIndex(2);
    ASSERT_EQ(window->focusWidget(), window->TextAreaLog);
    EXPECT_TRUE(enabled("EditClear"));
    EXPECT_FALSE(enabled("EditCopy")); // nothing selected
}

// Close and Zoom turn on when the log window is in front and off again when the main window
// returns.
TEST_F(Menus, CloseAndZoomComeBackWithTheLogWindowInFront)
{
    LogWindow &logWindow = LogWindow::instance();
    bringToFront(&logWindow);
    ASSERT_EQ(QApplication::activeWindow(), &logWindow);
    EXPECT_TRUE(enabled("WindowsClose"));
    EXPECT_TRUE(enabled("WindowsZoom"));
    bringToFront(window);
    EXPECT_FALSE(enabled("WindowsClose"));
    EXPECT_FALSE(enabled("WindowsZoom"));
}

// Each choice flips the showTT flag, and the caption then names the opposite action.
TEST_F(Menus, ToolTipsItemNamesWhatItWillDo)
{
    ASSERT_TRUE(app->showTT);
    ASSERT_TRUE(platform::chooseMenuItem(QStringLiteral("toolTips")));
    EXPECT_EQ(item("toolTips")->text(), QStringLiteral("Show ToolTips"));
    EXPECT_FALSE(app->showTT);
    platform::chooseMenuItem(QStringLiteral("toolTips"));
    EXPECT_EQ(item("toolTips")->text(), QStringLiteral("Hide ToolTips"));
    EXPECT_TRUE(app->showTT);
}

TEST_F(Menus, SaveLogAsAlwaysAsksAndSaveLogReusesTheChoice)
{
    QTemporaryDir dir;
    // The third answer is empty, and value() also gives an empty string for every later call, so
    // each of those saves behaves as cancelled.
    QStringList answers{dir.filePath("first.txt"), dir.filePath("second.txt"), QString()};
    int asked = 0;
    platform::setSaveFileResponder([&](const QString &, const QString &) { return answers.value(asked++); });

    // chooseMenuItem returns false when the item is disabled, as both save items are while the log
    // is empty.
    EXPECT_FALSE(platform::chooseMenuItem(QStringLiteral("FileSaveLogAs"))); // disabled: log empty
    logLine(QStringLiteral("Red clutch up"));

    ASSERT_TRUE(platform::chooseMenuItem(QStringLiteral("FileSaveLogAs")));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(platform::chooseMenuItem(QStringLiteral("FileSaveLog")));
    EXPECT_EQ(asked, 1); // the file chosen is used again
    ASSERT_TRUE(platform::chooseMenuItem(QStringLiteral("FileSaveLogAs")));
    EXPECT_EQ(asked, 2);
    QFile second(dir.filePath("second.txt"));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_TRUE(second.readAll().contains("Red clutch up"));

    // A cancelled "Save Log As..." leaves no file remembered: the next save asks.
    platform::chooseMenuItem(QStringLiteral("FileSaveLogAs"));
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(app->logFile.isEmpty());
    platform::chooseMenuItem(QStringLiteral("FileSaveLog"));
    EXPECT_EQ(asked, 4);
}

// In the main window Close is disabled and Ctrl+W does nothing, without even asking about the log,
// while Ctrl+M minimises the window.
TEST_F(Menus, CloseDoesNothingAndMinimizeMinimizesInTheMainWindow)
{
    EXPECT_FALSE(platform::chooseMenuItem(QStringLiteral("WindowsClose")));
    press(window, Qt::Key_W);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(dialogs->messages.isEmpty());

    press(window, Qt::Key_M);
    EXPECT_TRUE(window->isMinimized());
    // Showing a minimised window restores it.
    window->showAndRaise();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

} // namespace
