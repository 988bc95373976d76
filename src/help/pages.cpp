// The About and Manual pages of the side panel: their text areas show the same styled
// texts as the about and manual windows and pass the console keys on in the same way.

#include "mainwindow/mainwindow.h"

#include "app/resources.h"
#include "help/helptext.h"
#include "platform/input.h"

#include <QTextEdit>

void MainWindow::bindHelpHandlers()
{
    if (TextAreaAbout) {
        platform::onKeyDown(TextAreaAbout, [this](const QString &key) { return TextAreaAbout_KeyDown(TextAreaAbout, key); });
        // The pages' text areas open with the main window, whether or not their page is
        // ever shown: this is the run's first read of each text.
        TextAreaAbout_Open(TextAreaAbout);
    }
    if (TextAreaManual) {
        platform::onKeyDown(TextAreaManual,
                            [this](const QString &key) { return TextAreaManual_KeyDown(TextAreaManual, key); });
        // The manual is read now, with the window (the run's first read of it), but its
        // layout is a third of the start-up's work and its page is hidden at start: the
        // text area is filled the first time it is shown.
        ManualTextRTF();
        platform::onFirstShow(TextAreaManual, [this] { TextAreaManual_Open(TextAreaManual); });
    }
}

void MainWindow::TextAreaAbout_Open(QTextEdit *textArea) { help::loadStyledText(textArea, AboutTextRTF()); }

bool MainWindow::TextAreaAbout_KeyDown(QTextEdit *, const QString &key)
{
    return help::textAreaKeyDown(key, [this](const QString &k) { return handleKeyDown(k); });
}

void MainWindow::TextAreaManual_Open(QTextEdit *textArea) { help::loadStyledText(textArea, ManualTextRTF()); }

bool MainWindow::TextAreaManual_KeyDown(QTextEdit *, const QString &key)
{
    return help::textAreaKeyDown(key, [this](const QString &k) { return handleKeyDown(k); });
}
