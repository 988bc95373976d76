#include "app/app.h"

#include "mainwindow/mainwindow.h"
#include "platform/shapes.h"

#include <algorithm>

namespace {
App *theApp = nullptr;
constexpr int kTooltipOffsetPx = 10;
} // namespace

App::App()
{
    theApp = this;
    majorVersion = 1;
    minorVersion = 9;
    bugVersion = 0;
    stageCode = 0;
    nonReleaseVersion = 0;
    shortVersion = QStringLiteral("Release 9");
}

App::~App()
{
    // Releasing the store writes the settings file: the only write of the run.
    preferences.reset();
    if (theApp == this)
        theApp = nullptr;
}

App &App::instance() { return *theApp; }
bool App::exists() { return theApp != nullptr; }

QString App::identifier() { return QStringLiteral(SOLBARRA_APP_IDENTIFIER); }

void App::Event_Open()
{
    showTT = true;
    preferences = std::make_unique<cQFpreferencesManager>(identifier());
}

void App::showTooltipBesideMouse(const QString &text)
{
    if (!theApp || !theApp->showTT)
        return;
    const QPoint mouse = platform::mousePosition();
    theApp->ShowTooltip(text, mouse.x() + kTooltipOffsetPx, mouse.y() + kTooltipOffsetPx);
}

void App::setLamp(int64_t lamp, int64_t lampLevel)
{
    if (lamp < 1 || lamp > 24)
        return;
    if (MainWindow::exists()) {
        platform::Shape *shape = MainWindow::instance().lamp[static_cast<size_t>(lamp)];
        const int grey = static_cast<int>(std::clamp<int64_t>(lampLevel, 0, 255));
        if (shape)
            shape->setFillColor(QColor(grey, grey, grey));
    }
    level[static_cast<size_t>(lamp)] = lampLevel;
}
