/*
 * Keeps at most one about window. instance() builds it on first request, and closing or destroying
 * it forgets it, so exists() reports whether one is open. Its text area shows the about RTF and
 * passes console keys to the board.
 */
#include "help/aboutwindow.h"

#include "app/app.h"
#include "app/resources.h"
#include "help/helptext.h"

namespace {
AboutWindow *theAboutWindow = nullptr;
}

AboutWindow::AboutWindow()
    : HelpWindow({QStringLiteral("About Solbarra"), QStringLiteral("TextAreaAbout"), QStringLiteral("window.about"),
                  &App::windowIsOpenAbout})
{
}

AboutWindow::~AboutWindow()
{
    if (theAboutWindow == this)
        theAboutWindow = nullptr;
}

AboutWindow &AboutWindow::instance()
{
    if (!theAboutWindow) {
        theAboutWindow = new AboutWindow();
        // build lays the window out, fills the text area, restores the stored place, then shows
        // the window.
        theAboutWindow->build();
    }
    return *theAboutWindow;
}

bool AboutWindow::exists() { return theAboutWindow != nullptr; }

void AboutWindow::TextAreaAbout_Open(QTextEdit *textArea) { help::loadStyledText(textArea, AboutTextRTF()); }

bool AboutWindow::TextAreaAbout_KeyDown(QTextEdit *, const QString &key) { return help::textAreaKeyDown(key); }

void AboutWindow::Event_Close()
{
    // The base class first stores the window's place and clears the open flag.
    HelpWindow::Event_Close();
    // A closed window is discarded: the next request opens a new one.
    if (theAboutWindow == this)
        theAboutWindow = nullptr;
}
