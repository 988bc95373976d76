#include "app/logtext.h"

#include "platform/look.h"

#include <QAbstractTextDocumentLayout>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace logtext {

void appendLine(QTextEdit *area, const QString &line)
{
    // A cursor of our own: the operator's selection and insertion point stay put.
    QTextCursor cursor(area->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(line + QLatin1Char('\n'));
    scrollToEnd(area);
}

void setText(QTextEdit *area, const QString &text)
{
    // Through a cursor, not setPlainText: that would also drop the block format that
    // carries the line spacing.
    QTextCursor cursor(area->document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    if (!text.isEmpty())
        cursor.insertText(text);
}

void scrollToEnd(QTextEdit *area)
{
    // The line that holds the end of the text at the top, as far as the area scrolls.
    QTextDocument *document = area->document();
    const QTextBlock last = document->findBlock(document->characterCount() - 1);
    const int top = static_cast<int>(document->documentLayout()->blockBoundingRect(last).top());
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(std::min(top, bar->maximum()));
}

void applyDesign(QTextEdit *area)
{
    area->setReadOnly(true);
    area->setAcceptRichText(false);
    area->setUndoRedoEnabled(false);
    area->setTabChangesFocus(true);
    area->setLineWrapMode(QTextEdit::WidgetWidth);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::StyledPanel);
    area->setFont(platform::designFont(QStringLiteral("Geneva"), 10));
    platform::applyTextFieldPalette(area);
    // A rich text view, not a plain one: only its layout honours the line height. New
    // lines take the format of the line they are split from.
    QTextBlockFormat spacing;
    spacing.setLineHeight(120, QTextBlockFormat::ProportionalHeight);
    QTextCursor(area->document()).setBlockFormat(spacing);
}

} // namespace logtext
