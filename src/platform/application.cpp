/*
 * Registers the most recently constructed Application as the current one and runs Event_Open at
 * most once, on the first call to open(); the Event_ hooks here do nothing until a subclass
 * overrides them.
 */
#include "platform/application.h"

#include "platform/input.h"

#include <QCoreApplication>

namespace platform {

namespace {
Application *running = nullptr;
}

Application::Application()
{
    running = this;
}

Application::~Application()
{
    // Only the registered object clears the pointer, so destroying an older application leaves a
    // newer registration in place.
    if (running == this)
        running = nullptr;
}

Application *Application::current() { return running; }

void Application::open()
{
    if (opened_)
        return;
    opened_ = true;
    Event_Open();
}

void Application::Event_Open() {}
void Application::Event_EnableMenuItems() {}

void Application::ShowTooltip(const QString &text, int x, int y) { showTooltip(text, x, y); }

QString Application::executableFolder() const { return QCoreApplication::applicationDirPath(); }

} // namespace platform
