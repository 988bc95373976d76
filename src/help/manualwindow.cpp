/*
 * Tracks the current manual window through a file-local pointer: instance() makes and builds one
 * when the pointer is empty, and Event_Close or the destructor empty it when it names this window,
 * so the next request opens a new one. The text area is filled with the manual's styled text.
 */
#include "help/manualwindow.h"

#include "app/app.h"
#include "app/resources.h"
#include "help/helptext.h"

namespace {
ManualWindow *theManualWindow = nullptr;
}

ManualWindow::ManualWindow()
    : HelpWindow({QStringLiteral("Manual"), QStringLiteral("TextAreaManual"), QStringLiteral("window.manual"),
                  &App::windowIsOpenManual})
{
}

ManualWindow::~ManualWindow()
{
    if (theManualWindow == this)
        theManualWindow = nullptr;
}

ManualWindow &ManualWindow::instance()
{
    if (!theManualWindow) {
        theManualWindow = new ManualWindow();
        // build() runs only after the constructor has finished, so its virtual steps reach this
        // class's overrides.
        theManualWindow->build();
    }
    return *theManualWindow;
}

bool ManualWindow::exists() { return theManualWindow != nullptr; }

void ManualWindow::TextAreaManual_Open(QTextEdit *textArea) { help::loadStyledText(textArea, ManualTextRTF()); }

bool ManualWindow::TextAreaManual_KeyDown(QTextEdit *, const QString &key) { return help::textAreaKeyDown(key); }

void ManualWindow::Event_Close()
{
    HelpWindow::Event_Close();
    // A closed window is discarded: the next request opens a new one.
    if (theManualWindow == this)
        theManualWindow = nullptr;
}
