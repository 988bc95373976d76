#pragma once
// What every help text area does, on the main window's About and Manual pages and in
// the about and manual windows alike: it shows an RTF text as styled text and hands
// the console keys typed into it to the board.

#include <QByteArray>
#include <QString>
#include <functional>

class QTextEdit;

namespace help {

// Gives the text area a new styled text read from rtf; the text area owns it. An empty
// rtf leaves the text area empty.
void loadStyledText(QTextEdit *textArea, const QByteArray &rtf);

// A key typed into a help text area. The up and down arrows stay with the text area
// (it scrolls) and the console is not asked; every other key goes to console, whose
// answer is true when it turned a wheel, so the text area must not act on the key.
bool textAreaKeyDown(const QString &key, const std::function<bool(const QString &)> &console);

// The same, with the main window's keyboard map as the console (false while there is
// no main window).
bool textAreaKeyDown(const QString &key);

// The main window's keyboard map, for keys that reach a help window itself.
bool consoleKeyDown(const QString &key);

} // namespace help
