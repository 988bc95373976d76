#pragma once
// A whole running application for tests of the main window: a private settings folder,
// the application object opened (so its settings store exists), then the main window
// built, opened and shown offscreen. Dialogs are recorded and answered, never shown.
// Header-only: only tests that link the whole system include it.

#include "app/app.h"
#include "app/menu.h"
#include "mainwindow/mainwindow.h"
#include "testenv.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class AppFixture : public ::testing::Test {
protected:
    // Settings written here before SetUp's window opens are what the window reads.
    virtual void beforeWindowOpens() {}

    void SetUp() override
    {
        home = std::make_unique<TempConfigHome>();
        dialogs = std::make_unique<DialogRecorder>();
        app = std::make_unique<App>();
        Menu::instance();
        app->bindMenuHandlers();
        app->open();
        beforeWindowOpens();
        window = &MainWindow::instance();
    }

    void TearDown() override
    {
        MainWindow::destroyInstance();
        window = nullptr;
        app.reset();
        dialogs.reset();
        home.reset();
    }

    cQFpreferencesManager &prefs() { return *app->preferences; }

    std::unique_ptr<TempConfigHome> home;
    std::unique_ptr<DialogRecorder> dialogs;
    std::unique_ptr<App> app;
    MainWindow *window = nullptr;
};

} // namespace testsupport
