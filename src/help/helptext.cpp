#include "help/helptext.h"

#include "mainwindow/mainwindow.h"
#include "platform/rtfreader.h"

#include <QTextDocument>
#include <QTextEdit>

namespace help {

namespace {
constexpr ushort kUpArrow = 30;
constexpr ushort kDownArrow = 31;
} // namespace

void loadStyledText(QTextEdit *textArea, const QByteArray &rtf)
{
    // A fresh document each time: the text area deletes the one it owned before.
    auto *document = new QTextDocument(textArea);
    platform::setRtf(*document, rtf);
    textArea->setDocument(document);
}

bool textAreaKeyDown(const QString &key, const std::function<bool(const QString &)> &console)
{
    if (!key.isEmpty()) {
        const ushort code = key.at(0).unicode();
        if (code == kUpArrow || code == kDownArrow)
            return false;
    }
    return console(key);
}

bool consoleKeyDown(const QString &key)
{
    // A help window never brings the main window into being.
    return MainWindow::exists() && MainWindow::instance().handleKeyDown(key);
}

bool textAreaKeyDown(const QString &key) { return textAreaKeyDown(key, consoleKeyDown); }

} // namespace help
