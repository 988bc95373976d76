#include "app/logtext.h"

#include "platform/look.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace logtext {

void appendLine(QPlainTextEdit *area, const QString &line)
{
    // A cursor of our own: the operator's selection and insertion point stay put.
    QTextCursor cursor(area->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(line + QLatin1Char('\n'));
    scrollToEnd(area);
}

void setText(QPlainTextEdit *area, const QString &text)
{
    // Through a cursor, not setPlainText: that would also drop the block format that
    // carries the line spacing.
    QTextCursor cursor(area->document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    if (!text.isEmpty())
        cursor.insertText(text);
}

void scrollToEnd(QPlainTextEdit *area)
{
    // A plain text area scrolls by lines: the value is the first visible line.
    const QTextBlock last = area->document()->findBlock(area->document()->characterCount() - 1);
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(std::min(last.blockNumber(), bar->maximum()));
}

void applyDesign(QPlainTextEdit *area)
{
    area->setReadOnly(true);
    area->setUndoRedoEnabled(false);
    area->setTabChangesFocus(true);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::StyledPanel);
    area->setFont(platform::designFont(QStringLiteral("Geneva"), 10));
    platform::applyTextFieldPalette(area);
    // New lines take the format of the line they are split from.
    QTextBlockFormat spacing;
    spacing.setLineHeight(120, QTextBlockFormat::ProportionalHeight);
    QTextCursor(area->document()).setBlockFormat(spacing);
}

} // namespace logtext
