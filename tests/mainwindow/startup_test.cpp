/*
 * Checks what the fixture has built at start: the version numbers and their short text, the window
 * title, the main window as the single instance, no output, a clean log and all levels at zero. It
 * also checks that a stored setting reaches the XML settings file only once the application object
 * is released.
 */
#include "appfixture.h"

#include <QFileInfo>

using testsupport::AppFixture;

class Startup : public AppFixture {};

TEST_F(Startup, ApplicationOpensBeforeTheMainWindow)
{
    EXPECT_TRUE(app->showTT);
    ASSERT_NE(app->preferences, nullptr);
    EXPECT_EQ(app->majorVersion, 1);
    EXPECT_EQ(app->minorVersion, 9);
    EXPECT_EQ(app->bugVersion, 0);
    EXPECT_EQ(app->shortVersion, QStringLiteral("Release 9"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Solbarra"));
    EXPECT_EQ(&MainWindow::instance(), window);
    EXPECT_EQ(window->outputStatus, MainWindow::noOutput);
    EXPECT_FALSE(window->pLogIsDirty);
    for (int64_t level : app->level)
        EXPECT_EQ(level, 0);
}

TEST_F(Startup, SettingsFileIsWrittenOnlyWhenTheApplicationIsReleased)
{
    const QString file = home->file(App::identifier() + QStringLiteral(".xml"));
    prefs().setIntegerValue(QStringLiteral("corvane.sensitivity"), 7);
    EXPECT_FALSE(QFileInfo::exists(file));
    // The main window goes first and then the App. The file is absent until the App is released,
    // and the read that follows finds the setting written then.
    MainWindow::destroyInstance();
    app.reset();
    const QByteArray bytes = home->read(App::identifier() + QStringLiteral(".xml"));
    EXPECT_TRUE(bytes.contains("<prefs version=\"1.0\">"));
    EXPECT_TRUE(bytes.contains("corvane.sensitivity"));
    EXPECT_FALSE(bytes.endsWith('\n'));
}
