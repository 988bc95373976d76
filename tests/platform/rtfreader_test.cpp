/*
 * Tests the RTF reader by feeding RTF bytes to platform::setRtf or platform::insertRtf and
 * inspecting the QTextDocument that results. Text is compared through blockText, and formatting
 * through formatOf, which finds the fragment holding a given piece of text. Table-driven cases
 * cover plain text, escapes, character and paragraph styles, colours and malformed input. A
 * fixed-seed random run bounds the output size. Two resource files from the source tree are
 * checked for leaked markup and for a visible heading, italics and colour.
 */
#include "platform/rtfreader.h"

#include <QColor>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// QByteArray(const char *) stops at the first NUL, so inputs that must hold NUL bytes are built
// with an explicit length instead, as the nul-bytes case does with 11.
QByteArray bytes(const char *text) { return QByteArray(text); }

// The document's text with blocks joined by '\n'; unlike toPlainText() it keeps
// line separators and no-break spaces as they are.
QString blockText(const QTextDocument &doc)
{
    // Every block is collected, so an empty paragraph between two others shows up as an empty
    // string and the result holds two '\n' in a row.
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks.join(QLatin1Char('\n'));
}

// Each call builds a fresh document, so no case can inherit text or formatting left behind by
// another.
QString read(const QByteArray &rtf)
{
    QTextDocument doc;
    platform::setRtf(doc, rtf);
    return blockText(doc);
}

// The character format of the fragment holding the first occurrence of needle.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &needle)
{
    // Adjacent text with the same format can merge into one fragment, for example "auto" and
    // "beyond" in the colour test. The search therefore matches a substring, and it returns the
    // first fragment in document order that holds it.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(needle))
                return it.fragment().charFormat();
    // ADD_FAILURE records the miss and lets the test go on; the default format returned then makes
    // the caller's own expectations fail as well.
    ADD_FAILURE() << "no fragment holds " << needle.toStdString();
    return {};
}

// One input with the exact text blockText must give; name is streamed into the failure message so
// a failing row can be found.
struct TextCase {
    const char *name;
    QByteArray rtf;
    QString text;
};

TEST(RtfReader, ReadsTextStructureAndEscapes)
{
    const TextCase cases[] = {
        {"plain text", bytes("{\\rtf1\\ansi Hello, board}"), "Hello, board"},
        {"paragraphs, closing par leaves no empty block", bytes("{\\rtf1 A\\par B\\par}"), "A\nB"},
        {"empty paragraph in between", bytes("{\\rtf1 A\\par\\par B}"), "A\n\nB"},
        {"line break stays inside the paragraph", bytes("{\\rtf1 A\\line B}"), QString("A") + QChar(0x2028) + "B"},
        {"tab", bytes("{\\rtf1 A\\tab B}"), "A\tB"},
        {"escaped braces and backslash", bytes("{\\rtf1 \\{x\\} \\\\}"), "{x} \\"},
        {"line ends in the source are no text", bytes("{\\rtf1 ab\r\ncd\n}"), "abcd"},
        {"backslash before a line end is a paragraph", bytes("{\\rtf1 ab\\\ncd}"), "ab\ncd"},
        {"control word delimiter space is eaten", bytes("{\\rtf1 \\b bold\\b0  plain}"), "bold plain"},
        {"hex escapes are code page 1252", bytes("{\\rtf1 caf\\'e9 \\'80 \\'93q\\'94}"),
         QString::fromUtf8("café € “q”")},
        {"raw high bytes are code page 1252 too", QByteArray("{\\rtf1 \xe9\x96}"), QString::fromUtf8("é–")},
        {"unicode with default fallback skipped", bytes("{\\rtf1 \\u8364?5}"), QString::fromUtf8("€5")},
        {"unicode fallback given as hex escape", bytes("{\\rtf1 \\u233\\'e9t}"), QString::fromUtf8("ét")},
        {"uc2 skips two fallback characters", bytes("{\\rtf1\\uc2 \\u8364 abc}"), QString::fromUtf8("€c")},
        {"uc0 skips nothing", bytes("{\\rtf1\\uc0 \\u8364 x}"), QString::fromUtf8("€x")},
        {"uc is restored with its group", bytes("{\\rtf1{\\uc0 a}\\u8364?b}"), QString::fromUtf8("a€b")},
        {"negative unicode is an unsigned code unit", bytes("{\\rtf1 \\u-3913?}"), QString(QChar(0xF0B7))},
        {"surrogate pair", bytes("{\\rtf1 \\u-10179?\\u-8704?}"), QString::fromUcs4(U"\U0001F600", 1)},
        {"named punctuation", bytes("{\\rtf1 a\\emdash b\\bullet c\\~d\\lquote e\\rquote}"),
         QString::fromUtf8("a—b•c\u00A0d‘e’")},
        {"skipped destinations",
         bytes("{\\rtf1{\\fonttbl{\\f0\\fswiss Helvetica;}}{\\*\\generator Writer;}{\\info{\\title T}}"
               "{\\stylesheet{\\s1 Heading;}}{\\pict\\pngblip 89504e47}{\\*\\unknownthing zz}Body}"),
         "Body"},
        {"field shows its result, not its instruction",
         bytes("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt here}}.}"), "see here."},
        {"binary data may hold braces", bytes("{\\rtf1 a\\bin3 {}}b}"), "ab"},
        {"text after the document's group is ignored", bytes("{\\rtf1 a}b{c}"), "a"},
        {"text before the document's group is ignored", bytes("junk{\\rtf1 a}"), "a"},
        {"unknown control words are ignored", bytes("{\\rtf1\\ansi\\deff0\\nouicompat\\viewkind4 a}"), "a"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(read(c.rtf), c.text) << c.name;
}

TEST(RtfReader, CharacterStylesFollowGroupsAndResets)
{
    QTextDocument doc;
    platform::setRtf(doc, bytes("{\\rtf1 n1{\\b B1{\\i BI}}n2\\b B2\\b0 n3\\i I1\\i0 \\ul U1\\ulnone n4"
                                "\\ul\\b\\i\\strike P\\plain n5\\strike S\\strike0 }"));
    struct StyleCase {
        const char *text;
        bool bold, italic, underline, strike;
    };
    const StyleCase cases[] = {
        {"n1", false, false, false, false}, {"B1", true, false, false, false},
        {"BI", true, true, false, false},   {"n2", false, false, false, false},
        {"B2", true, false, false, false},  {"n3", false, false, false, false},
        {"I1", false, true, false, false},  {"U1", false, false, true, false},
        {"n4", false, false, false, false}, {"P", true, true, true, true},
        {"n5", false, false, false, false}, {"S", false, false, false, true},
    };
    for (const StyleCase &c : cases) {
        // Whatever the input sets, every fragment is expected to carry the same single font family
        // checked below.
        const QFont font = formatOf(doc, c.text).font();
        EXPECT_EQ(font.bold(), c.bold) << c.text;
        EXPECT_EQ(font.italic(), c.italic) << c.text;
        EXPECT_EQ(font.underline(), c.underline) << c.text;
        EXPECT_EQ(font.strikeOut(), c.strike) << c.text;
        EXPECT_EQ(font.family(), "DejaVu Sans") << c.text;
    }
}

// \fs counts half-points, and the resulting point size is used as a pixel size. The expected
// values show how it maps: 40 gives 20, while 25 and 1 round their halves up to 13 and 1. 0 falls
// back to the 12 px default, an oversized parameter stops at 200, and \plain returns to 12.
TEST(RtfReader, FontSizesAreHalfPointsMappedOnePointToOnePixel)
{
    QTextDocument doc;
    platform::setRtf(doc, bytes("{\\rtf1 dflt{\\fs40 big}{\\fs25 odd}{\\fs1 tiny}{\\fs0 zero}"
                                "{\\fs99999999999999 huge}\\fs32 a\\plain back}"));
    const std::pair<const char *, int> cases[] = {
        {"dflt", 12}, {"big", 20}, {"odd", 13}, {"tiny", 1}, {"zero", 12}, {"huge", 200}, {"a", 16}, {"back", 12},
    };
    for (const auto &[text, px] : cases)
        EXPECT_EQ(formatOf(doc, text).font().pixelSize(), px) << text;
    // The document's own default font is 12 px as well, matching the size \plain and \fs0 give.
    EXPECT_EQ(doc.defaultFont().pixelSize(), 12);
}

// The table's first entry is empty, so \cf0 means no colour set and leaves the foreground as
// NoBrush. Entry 1 is (200,10,20), and entry 2's blue of 999 is clamped. \cf9 points past the
// table's end and is treated like no colour.
TEST(RtfReader, ColourTableAndForegroundColours)
{
    QTextDocument doc;
    platform::setRtf(doc, bytes("{\\rtf1{\\colortbl;\\red200\\green10\\blue20;\\red0\\green0\\blue999;}"
                                "\\cf1 red\\cf2 blue\\cf0 auto\\cf9 beyond{\\cf1 inner}after}"));
    EXPECT_EQ(formatOf(doc, "red").foreground().color(), QColor(200, 10, 20));
    EXPECT_EQ(formatOf(doc, "blue").foreground().color(), QColor(0, 0, 255)); // components clamp to 255
    EXPECT_EQ(formatOf(doc, "auto").foreground().style(), Qt::NoBrush);
    EXPECT_EQ(formatOf(doc, "beyond").foreground().style(), Qt::NoBrush);
    EXPECT_EQ(formatOf(doc, "inner").foreground().color(), QColor(200, 10, 20));
    EXPECT_EQ(formatOf(doc, "after").foreground().style(), Qt::NoBrush);
    // The colour table's own words and semicolons must not reach the text.
    EXPECT_EQ(blockText(doc), "redblueautobeyondinnerafter");
}

TEST(RtfReader, ParagraphAlignmentIndentsAndSpacing)
{
    QTextDocument doc;
    // Paragraph lengths are in twips (1/20 point): \li360 gives 18, \fi-180 gives -9 and \sa120
    // gives 6. \pard resets alignment and indents, so Body is left-aligned after the centred
    // Title, and Right has no left margin.
    platform::setRtf(doc, bytes("{\\rtf1\\qc Title\\par\\pard\\li360\\fi-180\\sa120 Body\\par\\pard\\qr Right}"));
    // Three blocks: the closing \par of Body does not leave an empty block because Right follows
    // it.
    ASSERT_EQ(doc.blockCount(), 3);
    const QTextBlockFormat title = doc.findBlockByNumber(0).blockFormat();
    const QTextBlockFormat body = doc.findBlockByNumber(1).blockFormat();
    const QTextBlockFormat right = doc.findBlockByNumber(2).blockFormat();
    EXPECT_EQ(title.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(body.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(body.leftMargin(), 18.0);
    EXPECT_DOUBLE_EQ(body.textIndent(), -9.0);
    EXPECT_DOUBLE_EQ(body.bottomMargin(), 6.0);
    EXPECT_EQ(right.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(right.leftMargin(), 0.0);
}

// Inserting at position 1 splits "XY": "a" joins X's block, \par starts a new block, and "b" is
// placed before Y. setRtf, in contrast, replaces everything, and empty input leaves an empty
// document.
TEST(RtfReader, InsertsAtACursorAndSetReplacesContent)
{
    QTextDocument doc;
    doc.setPlainText("XY");
    QTextCursor cursor(&doc);
    cursor.setPosition(1);
    platform::insertRtf(cursor, bytes("{\\rtf1 a\\par b}"));
    EXPECT_EQ(blockText(doc), "Xa\nbY");

    platform::setRtf(doc, bytes("{\\rtf1 fresh}"));
    EXPECT_EQ(blockText(doc), "fresh");
    platform::setRtf(doc, QByteArray());
    EXPECT_TRUE(doc.isEmpty());
}

// Whatever the damage, the reader must return and give whatever text it could read. Three
// examples: an unfinished hex escape adds nothing, a \bin count beyond the input swallows the
// rest, and 100000 nested braces must not exhaust the reader.
TEST(RtfReader, MalformedInputGivesSaneText)
{
    const QByteArray deepOpen = QByteArray(100000, '{');
    const QByteArray deepClose = QByteArray(100000, '}');
    const TextCase cases[] = {
        {"empty", QByteArray(), ""},
        {"lone brace", bytes("{"), ""},
        {"lone backslash", bytes("\\"), ""},
        {"unclosed document", bytes("{\\rtf1 abc"), "abc"},
        {"unclosed bold group", bytes("{\\rtf1 a{\\b b"), "ab"},
        {"surplus closing braces first", bytes("}}}{\\rtf1 a}"), "a"},
        {"backslash at the end", bytes("{\\rtf1 a\\"), "a"},
        {"hex escape cut after the quote", bytes("{\\rtf1 a\\'"), "a"},
        {"hex escape cut after one digit", bytes("{\\rtf1 a\\'4"), "a"},
        {"hex escape with bad digits", bytes("{\\rtf1 a\\'zz}"), "azz"},
        {"minus without digits", bytes("{\\rtf1 \\fs- a}"), "- a"},
        {"huge unicode", bytes("{\\rtf1 \\u99999999999999999999 x}"), QString(QChar(0xFFFD))},
        {"huge uc is clamped", bytes("{\\rtf1 \\uc999999\\u65 abcdefghijklmnopqrstuvwxyz}"), "Aqrstuvwxyz"},
        {"unicode without parameter", bytes("{\\rtf1 \\u x}"), ""},
        {"control characters by unicode", bytes("{\\rtf1\\uc0 a\\u0 \\u7 \\u8233 b}"), "ab"},
        {"lone high surrogate", bytes("{\\rtf1 \\u-10179?a}"), QString(QChar(0xFFFD)) + "a"},
        {"lone low surrogate", bytes("{\\rtf1 \\u-8704?a}"), QString(QChar(0xFFFD)) + "a"},
        {"binary count past the end", bytes("{\\rtf1 a\\bin999999999999 abc}"), "a"},
        {"negative binary count", bytes("{\\rtf1 a\\bin-5 b}"), "ab"},
        {"control word of 10000 letters", bytes("{\\rtf1 \\") + QByteArray(10000, 'a') + " x}", "x"},
        {"parameter of 10000 digits", bytes("{\\rtf1 \\li") + QByteArray(10000, '9') + " x}", "x"},
        {"nul bytes", QByteArray("{\\rtf1 a\0b}", 11), "ab"},
        {"unterminated ignorable destination", bytes("{\\rtf1 a{\\*\\x b"), "a"},
        {"colour table never closed", bytes("{\\rtf1{\\colortbl;\\red9"), ""},
        {"colour index without table", bytes("{\\rtf1\\cf5 a}"), "a"},
        {"deep balanced nesting", bytes("{\\rtf1 ") + deepOpen + "x" + deepClose + "y}", "xy"},
        {"deep unbalanced nesting", bytes("{\\rtf1 ") + deepOpen + "x", "x"},
        {"deep nesting in a skipped group", bytes("{\\rtf1{\\*\\x ") + deepOpen + "h" + deepClose + "}v}", "v"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(read(c.rtf), c.text) << c.name;
}

TEST(RtfReader, StylePastTheDepthCapIsUndoneByTheCappedGroups)
{
    // Groups past the cap share one state, so a style set inside them lasts until
    // the capped group itself closes, never beyond it.
    QTextDocument doc;
    // 300 nested groups are taken to reach past the reader's group depth cap, so the \b is set in
    // a group that shares its state with the capped one.
    platform::setRtf(doc, bytes("{\\rtf1 ") + QByteArray(300, '{') + "\\b x" + QByteArray(300, '}') + "y}");
    EXPECT_TRUE(formatOf(doc, "x").font().bold());
    EXPECT_FALSE(formatOf(doc, "y").font().bold());
}

TEST(RtfReader, RandomRtfLikeBytesNeverBreakTheReader)
{
    // A quick, fixed-seed complement to the fuzz target: bytes drawn mostly from
    // RTF's own alphabet, so that groups, words, escapes and numbers get mixed.
    const char alphabet[] = "{}{}\\\\\\'*;-0123456789abfilpqrsuc \r\n\xe9\x80";
    const char *words[] = {"\\par", "\\b", "\\u", "\\uc", "\\bin", "\\colortbl", "\\cf", "\\fs", "\\*",
                           "\\fonttbl", "\\'", "\\plain", "\\pard", "\\qc", "\\li", "\\line", "\\tab"};
    // A fixed seed makes every round, and so any failing input, reproducible.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 2000; ++round) {
        QByteArray input = "{\\rtf1 ";
        const int length = std::uniform_int_distribution<int>(0, 200)(rng);
        for (int i = 0; i < length; ++i) {
            // One pick in four is a whole control word, the rest single characters;
            // sizeof(alphabet) - 2 leaves out the terminating NUL.
            if (std::uniform_int_distribution<int>(0, 3)(rng) == 0)
                input += words[std::uniform_int_distribution<size_t>(0, std::size(words) - 1)(rng)];
            else
                input += alphabet[std::uniform_int_distribution<size_t>(0, sizeof(alphabet) - 2)(rng)];
        }
        QTextDocument doc;
        platform::setRtf(doc, input);
        // toRawText keeps every character the reader produced, including separators, so the size
        // bound sees all of them.
        const QString text = doc.toRawText();
        // Asserts the text never grows past the input's length plus one, so no word or escape may
        // expand beyond its own source bytes; the failing input is printed.
        EXPECT_LE(text.size(), input.size() + 1) << input.toStdString();
    }
}

// Gives an empty array when the variable is unset or the file cannot be opened; the caller turns
// that into a failed assertion with a hint.
QByteArray resource(const char *name)
{
    const QString dir = qEnvironmentVariable("SOLBARRA_TEST_SOURCE_DIR");
    QFile file(dir + "/resources/" + name);
    if (dir.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// What any of our own texts must give: all of it readable, every control word
// understood or knowingly skipped (no markup leaks into the text), headings bold
// and larger than the body, italics and a colour used somewhere.
void checkOwnText(const char *name, const QStringList &mustContain)
{
    // Labels every failure below with the resource's file name, since two tests share this
    // checker.
    SCOPED_TRACE(name);
    const QByteArray rtf = resource(name);
    ASSERT_FALSE(rtf.isEmpty()) << "SOLBARRA_TEST_SOURCE_DIR must point at the source tree";
    // char may be signed or unsigned, but either way a byte of 0x80 or above fails this test, so
    // all non-ASCII text in the sources must come through escapes.
    for (char c : rtf)
        ASSERT_TRUE(c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F)) << "RTF source must be plain ASCII";

    QTextDocument doc;
    platform::setRtf(doc, rtf);
    const QString text = blockText(doc);
    for (const QString &needle : mustContain)
        EXPECT_TRUE(text.contains(needle)) << needle.toStdString();
    // None of these may appear in the text: any of them would mean a control word or group leaked
    // through, or an escape failed to decode.
    EXPECT_FALSE(text.contains(QLatin1Char('\\')));
    EXPECT_FALSE(text.contains(QLatin1Char('{')));
    EXPECT_FALSE(text.contains(QLatin1Char('}')));
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));

    // The body size is the size of most of the plain (not bold) characters.
    std::map<int, int> plainCharsBySize;
    // Maps each pixel size to the number of non-bold characters set in it.
    bool italic = false, coloured = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.font().bold())
                plainCharsBySize[f.font().pixelSize()] += it.fragment().length();
            italic = italic || f.font().italic();
            coloured = coloured || f.foreground().style() != Qt::NoBrush;
        }
    // std::map walks sizes in ascending order and only a strictly larger count replaces the pick,
    // so a tie goes to the smaller size. For example, {12: 500, 16: 40} gives a body size of 12.
    int bodyPx = 0, most = 0;
    for (const auto &[px, count] : plainCharsBySize)
        if (count > most) {
            most = count;
            bodyPx = px;
        }
    // A heading is any bold fragment bigger than the body size.
    bool boldLarger = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QFont font = it.fragment().charFormat().font();
            boldLarger = boldLarger || (font.bold() && font.pixelSize() > bodyPx);
        }
    EXPECT_GT(bodyPx, 0);
    EXPECT_TRUE(boldLarger) << "a heading, bold and larger than the body";
    EXPECT_TRUE(italic);
    EXPECT_TRUE(coloured);
}

TEST(RtfReader, ReadsTheAboutText)
{
    // Each string must appear somewhere in the joined block text, not necessarily inside a single
    // fragment.
    checkOwnText("AboutText.rtf", {"Solbarra", "1.9.0", "Release 9", "Art-Net", "LanBox", "DMX"});
}

TEST(RtfReader, ReadsTheManualText)
{
    // The needles include menu labels and key shortcuts, so punctuation such as "..." and "+" must
    // come through unchanged.
    checkOwnText("ManualText.rtf",
                 {"Solbarra", "red", "aux 2", "Full on", "Up", "Free", "Down", "Shift", "Wheel Sensitivity",
                  "Set All Dimmer Levers to Off", "Set All Clutches to Down", "Stage", "Connect", "Start Address",
                  "Log User Actions", "Save...", "Open in new window", "org.solbarra.console.xml", "Ctrl+Q",
                  "Ctrl+S", "Ctrl+M", "Ctrl+W"});
}

} // namespace
