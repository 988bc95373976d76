#pragma once
// Reads RTF (Rich Text Format) bytes into a QTextDocument: the styled text of the
// about and manual texts, and whatever else an RTF file may hold, read safely.
//
// Shown: paragraphs (\par, \pard, \ql \qc \qr \qj, \li \ri \fi indents, \sb \sa
// spacing), line breaks (\line), tabs (\tab), bold (\b), italic (\i), underline
// (\ul and its kinds, \ulnone), strike-through (\strike), font sizes (\fsN), text
// colours (\colortbl with \cfN), \plain, the escapes \{ \} \\ \~ \- \_, the named
// punctuation (\emdash, \lquote, \bullet, ...), \'hh bytes and \uN characters with
// their \ucN fallback skipped.
// Not shown: fonts (every font is DejaVu Sans), pictures, fields' instructions,
// headers, footers, footnotes, tables (their cells run on as text), and every
// destination marked \* or otherwise known to hold no body text.
//
// Bytes are read as Windows code page 1252, the code page of RTF's \ansi; other
// code pages and per-font character sets are not honoured.
//
// Sizes: RTF gives font sizes in half-points and indents in twips (1/20 point).
// The texts were written for a screen of 72 logical dots per inch, where a point is
// a pixel, so one point becomes one pixel: \fs26 is a 13-pixel font, \li360 an
// 18-pixel indent. Pixel sizes keep the look independent of the screen's DPI.
//
// Malformed input never fails: unbalanced braces are tolerated (missing closing
// braces are implied at the end, surplus ones ignored), nesting deeper than
// kMaxGroupDepth shares the innermost state, numbers are clamped, truncated escapes
// are dropped, and nothing is read past the end of the input.

#include <QByteArray>

class QTextCursor;
class QTextDocument;

namespace platform {

// The default font size when a text gives none: RTF's default of 12 points.
constexpr int kRtfDefaultHalfPoints = 24;
constexpr int kMaxGroupDepth = 200;

// Replaces the document's content with the text read from rtf. The document's
// default font becomes DejaVu Sans at the default size; an empty or unreadable
// input leaves the document empty.
void setRtf(QTextDocument &document, const QByteArray &rtf);

// Inserts the text read from rtf at the cursor, as one edit block; the cursor ends
// after the inserted text.
void insertRtf(QTextCursor &cursor, const QByteArray &rtf);

// Pixel size of a font given in RTF half-points, clamped to 1..200 pixels.
int rtfHalfPointsToPixels(int halfPoints);

} // namespace platform
