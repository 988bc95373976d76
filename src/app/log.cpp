// The user-action log on the main window's Log page: recording lines while "Log User
// Actions" is ticked, clearing, saving, and keeping an open log window in step.

#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "app/logtext.h"
#include "app/logwindow.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/shapes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The log window takes part only while it is open; asking for it otherwise would make one.
LogWindow *openLogWindow()
{
    if (!App::instance().windowIsOpenLog || !LogWindow::exists())
        return nullptr;
    return &LogWindow::instance();
}

} // namespace

void MainWindow::appendTextToLog(const QString &text)
{
    if (text.isEmpty() || !CheckBoxLog || !CheckBoxLog->isChecked() || !TextAreaLog)
        return;
    logtext::appendLine(TextAreaLog, text);
    SaveButtonLog->setEnabled(true);
    ClearButtonLog->setEnabled(true);
    if (LogWindow *logWindow = openLogWindow())
        logWindow->appendTextToLog(text);
    pLogIsDirty = true;
}

void MainWindow::clearLog()
{
    if (TextAreaLog)
        logtext::setText(TextAreaLog, QString());
    if (SaveButtonLog)
        SaveButtonLog->setEnabled(false);
    if (ClearButtonLog)
        ClearButtonLog->setEnabled(false);
    pLogIsDirty = false;
    if (LogWindow *logWindow = openLogWindow())
        logWindow->clearLog();
}

bool MainWindow::_EditClear_Action()
{
    // Empties the text only: the buttons and the dirty flag stay, so the quit still asks.
    if (TextAreaLog)
        logtext::setText(TextAreaLog, QString());
    if (LogWindow *logWindow = openLogWindow())
        logtext::setText(logWindow->TextAreaLog, QString());
    return true;
}

void MainWindow::SaveButtonLog_Action(QPushButton *button)
{
    // Only a log that reached its file counts as saved: after a cancel or a failure
    // the Save buttons stay as they were, so saving is one click away.
    if (!App::instance().SaveLogFile(TextAreaLog->toPlainText()))
        return;
    button->setEnabled(false);
    if (LogWindow *logWindow = openLogWindow())
        logWindow->SaveButtonLog->setEnabled(false);
}

void MainWindow::ClearButtonLog_Action(QPushButton *) { clearLog(); }

void MainWindow::SaveButtonLog_MouseEnter(QPushButton *) { App::showTooltipBesideMouse(QStringLiteral("Save log as text file")); }
void MainWindow::SaveButtonLog_MouseExit(QPushButton *) {}
void MainWindow::ClearButtonLog_MouseEnter(QPushButton *) { App::showTooltipBesideMouse(QStringLiteral("Clear log text")); }
void MainWindow::ClearButtonLog_MouseExit(QPushButton *) {}

void MainWindow::TextAreaLog_EnableMenuItems(QTextEdit *textArea)
{
    // Clear and Copy start every pass disabled; this only switches them on.
    if (!textArea->document()->isEmpty()) {
        if (platform::MenuItem *item = platform::menuItem(QStringLiteral("EditClear")))
            item->setEnabled(true);
    }
    if (textArea->textCursor().hasSelection()) {
        if (platform::MenuItem *item = platform::menuItem(QStringLiteral("EditCopy")))
            item->setEnabled(true);
    }
}

bool MainWindow::TextAreaLog_KeyDown(QTextEdit *, const QString &key)
{
    // Up and down scroll the text; every other key is offered to the board first.
    const ushort code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code == 30 || code == 31)
        return false;
    return handleKeyDown(key);
}

void MainWindow::bindLogHandlers()
{
    // The Log page's controls exist once the side panel has been built.
    if (!SaveButtonLog || !ClearButtonLog || !TextAreaLog)
        return;
    TextAreaLog->setUndoRedoEnabled(false); // the log only grows; an undo history would double it

    QPushButton *save = SaveButtonLog;
    QPushButton *clear = ClearButtonLog;
    QTextEdit *area = TextAreaLog;
    connect(save, &QPushButton::clicked, this, [this, save] { SaveButtonLog_Action(save); });
    platform::onMouseEnter(save, [this, save] { SaveButtonLog_MouseEnter(save); });
    platform::onMouseExit(save, [this, save] { SaveButtonLog_MouseExit(save); });
    connect(clear, &QPushButton::clicked, this, [this, clear] { ClearButtonLog_Action(clear); });
    platform::onMouseEnter(clear, [this, clear] { ClearButtonLog_MouseEnter(clear); });
    platform::onMouseExit(clear, [this, clear] { ClearButtonLog_MouseExit(clear); });
    platform::onEnableMenuItems(area, [this, area] { TextAreaLog_EnableMenuItems(area); });
    platform::onKeyDown(area, [this, area](const QString &key) { return TextAreaLog_KeyDown(area, key); });
}
