#pragma once
// What the main window's Log page and the log window do alike to their log text areas.

#include <QString>

class QTextEdit;

namespace logtext {

// Adds the line and the line end at the very end of the text, whatever the selection,
// without rebuilding the text, then scrolls to the end.
void appendLine(QTextEdit *area, const QString &line);

// Replaces the whole text ("" empties it), keeping the lines' format.
void setText(QTextEdit *area, const QString &text);

// Brings the line that holds the end of the text into view, as far as the area scrolls.
void scrollToEnd(QTextEdit *area);

// The design both log text areas share: read-only plain text, Geneva 10, black on
// white, line spacing 1.2, vertical scroll bar only, no undo history, selection hidden
// while unfocused.
void applyDesign(QTextEdit *area);

} // namespace logtext
