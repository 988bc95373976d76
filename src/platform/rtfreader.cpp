/*
 * Converts RTF bytes into styled QTextDocument content in one forward scan. Reader keeps a stack
 * of group states that '{' copies and '}' pops. It routes each control word, escape and text byte
 * by the current destination: body text, colour table or skipped. Body characters gather into a
 * run that shares one character format. The run is inserted through the caller's cursor when the
 * format changes or a paragraph ends, and each \par sets the format of the block it closes.
 * insertRtf wraps one pass in an edit block; setRtf first clears the document and sets its default
 * font.
 */
#include "platform/rtfreader.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Every character format is built on this family, so fonts named in the document (whose \fonttbl
// is skipped) never reach the output.
const QString kFontFamily = QStringLiteral("DejaVu Sans");

// RTF limits a control word to 32 letters; longer runs of letters are read to
// their end but can match no word we know.
constexpr int kMaxControlWordLength = 32;
// Parameters are clamped while they are read, so a run of digits of any length
// neither overflows nor takes more than one pass.
constexpr int64_t kParameterLimit = 2'000'000'000;
// At most this many colour entries are stored (indexes 0..1023), and \cf is clamped to this value,
// so an index of 1024 or more names no entry and gives the default colour.
constexpr int kMaxColorTableEntries = 1024;
// Fallback characters after \uN: writers use 1 or 2; a hostile \uc must not
// swallow the rest of a group's text.
constexpr int kMaxFallbackSkip = 16;
// Upper bound for \fs in half-points; 400 half-points is also the 200-pixel cap that
// rtfHalfPointsToPixels applies.
constexpr int kMaxHalfPoints = 400;
// Indents and spacing are in twips (1/20 point, one point being one pixel here).
constexpr int kTwipsPerPixel = 20;
// Bound for indents and spacing: 20000 twips is 1000 pixels at kTwipsPerPixel.
constexpr int kMaxLengthTwips = 20 * 1000;

// Values for bytes 0x80 to 0x9F, indexed by the byte minus 0x80; decodeCp1252 is its only reader.
const char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, // 0x88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178, // 0x98
};

// Maps one body-text byte to a code point, whether it came raw or from a \'hh escape; textByte is
// the only caller.
char32_t decodeCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kCp1252High[byte - 0x80];
    return byte; // the rest of cp1252 is Latin-1
}

// Text feeds the document, ColorTable collects colour entries from components and ';', and Skip
// drops everything except the byte count of \bin.
enum class Destination { Text, ColorTable, Skip };

// Runs of text with equal properties, compared with the defaulted ==, share one QTextCharFormat.
struct CharProps {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = kRtfDefaultHalfPoints;
    int color = 0; // index into the colour table; 0 and unknown indexes are the default colour
    bool operator==(const CharProps &) const = default;
};

// Lengths stay in twips as read and become pixels only in blockFormat; \pard resets all of them.
struct ParaProps {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
};

// Everything RTF saves on '{' and restores on '}'.
struct GroupState {
    // Copied into each new group, so a destination set inside a group (\colortbl, \*, \fonttbl)
    // ends with that group's closing brace.
    Destination destination = Destination::Text;
    CharProps chars;
    ParaProps para;
    int fallbackChars = 1; // \ucN
};

// Several control words share one meaning here: every underline style maps to Underline, and \sect
// and \page map to Par.
enum class Word {
    Par, Line, Tab, Plain, Pard, Bold, Italic, Underline, UnderlineNone, Strike,
    FontSize, ColorFore, Red, Green, Blue, ColorTable, SkipDestination, Unicode,
    FallbackCount, Bin, AlignLeft, AlignCenter, AlignRight, AlignJustify,
    LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, Cell, Row,
    Symbol,
};

struct WordInfo {
    Word word;
    // The code point that a Word::Symbol entry puts into the text; zero for other entries.
    char16_t symbol = 0; // for Word::Symbol
};

// Built once on first call; the keys view string literals, so they stay valid for the table's
// life. Lookup is an exact, case-sensitive match, and controlWord ignores any word that is absent,
// parameter included.
const std::unordered_map<std::string_view, WordInfo> &wordTable()
{
    static const std::unordered_map<std::string_view, WordInfo> table = {
        {"par", {Word::Par}}, {"sect", {Word::Par}}, {"page", {Word::Par}},
        {"line", {Word::Line}}, {"tab", {Word::Tab}},
        {"plain", {Word::Plain}}, {"pard", {Word::Pard}},
        {"b", {Word::Bold}}, {"i", {Word::Italic}},
        {"ul", {Word::Underline}}, {"uld", {Word::Underline}}, {"uldb", {Word::Underline}},
        {"ulw", {Word::Underline}}, {"ulth", {Word::Underline}}, {"uldash", {Word::Underline}},
        {"ulwave", {Word::Underline}}, {"ulnone", {Word::UnderlineNone}},
        {"strike", {Word::Strike}},
        {"fs", {Word::FontSize}}, {"cf", {Word::ColorFore}},
        {"red", {Word::Red}}, {"green", {Word::Green}}, {"blue", {Word::Blue}},
        {"colortbl", {Word::ColorTable}},
        {"u", {Word::Unicode}}, {"uc", {Word::FallbackCount}}, {"bin", {Word::Bin}},
        {"ql", {Word::AlignLeft}}, {"qc", {Word::AlignCenter}}, {"qr", {Word::AlignRight}},
        {"qj", {Word::AlignJustify}},
        {"li", {Word::LeftIndent}}, {"ri", {Word::RightIndent}}, {"fi", {Word::FirstIndent}},
        {"sb", {Word::SpaceBefore}}, {"sa", {Word::SpaceAfter}},
        {"cell", {Word::Cell}}, {"nestcell", {Word::Cell}}, {"row", {Word::Row}},
        {"nestrow", {Word::Row}},
        {"emdash", {Word::Symbol, 0x2014}}, {"endash", {Word::Symbol, 0x2013}},
        {"emspace", {Word::Symbol, 0x2003}}, {"enspace", {Word::Symbol, 0x2002}},
        {"qmspace", {Word::Symbol, 0x2005}}, {"bullet", {Word::Symbol, 0x2022}},
        {"lquote", {Word::Symbol, 0x2018}}, {"rquote", {Word::Symbol, 0x2019}},
        {"ldblquote", {Word::Symbol, 0x201C}}, {"rdblquote", {Word::Symbol, 0x201D}},
        // Destinations that hold no body text.
        {"fonttbl", {Word::SkipDestination}}, {"stylesheet", {Word::SkipDestination}},
        {"info", {Word::SkipDestination}}, {"pict", {Word::SkipDestination}},
        {"header", {Word::SkipDestination}}, {"headerl", {Word::SkipDestination}},
        {"headerr", {Word::SkipDestination}}, {"headerf", {Word::SkipDestination}},
        {"footer", {Word::SkipDestination}}, {"footerl", {Word::SkipDestination}},
        {"footerr", {Word::SkipDestination}}, {"footerf", {Word::SkipDestination}},
        {"footnote", {Word::SkipDestination}}, {"fldinst", {Word::SkipDestination}},
        {"object", {Word::SkipDestination}}, {"objdata", {Word::SkipDestination}},
        {"listtable", {Word::SkipDestination}}, {"listoverridetable", {Word::SkipDestination}},
        {"revtbl", {Word::SkipDestination}}, {"rsidtbl", {Word::SkipDestination}},
        {"filetbl", {Word::SkipDestination}}, {"xmlnstbl", {Word::SkipDestination}},
        {"themedata", {Word::SkipDestination}}, {"colorschememapping", {Word::SkipDestination}},
        {"datastore", {Word::SkipDestination}}, {"latentstyles", {Word::SkipDestination}},
        {"generator", {Word::SkipDestination}}, {"bkmkstart", {Word::SkipDestination}},
        {"bkmkend", {Word::SkipDestination}}, {"annotation", {Word::SkipDestination}},
        {"atnid", {Word::SkipDestination}}, {"atnauthor", {Word::SkipDestination}},
        {"txe", {Word::SkipDestination}}, {"xe", {Word::SkipDestination}},
        {"tc", {Word::SkipDestination}}, {"nonshppict", {Word::SkipDestination}},
        {"shpinst", {Word::SkipDestination}}, {"pgdsctbl", {Word::SkipDestination}},
        {"docvar", {Word::SkipDestination}}, {"template", {Word::SkipDestination}},
    };
    return table;
}

// ASCII letters only, so a byte above 0x7F never starts or continues a control word.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// -1 marks a non-hex character; controlSymbol checks both digits of \'hh before consuming either.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Narrows a clamped 64-bit parameter, e.g. \cf5000 gives 1024 when clamped to
// 0..kMaxColorTableEntries.
int clampInt(int64_t value, int low, int high)
{
    return static_cast<int>(std::clamp<int64_t>(value, low, high));
}

// Holds the read position, the group stack, and the pending run, colour-table and block state for
// one pass; insertRtf builds one per call and runs it once.
class Reader {
public:
    Reader(const QByteArray &rtf, QTextCursor &cursor)
        : p_(rtf.constData()), end_(rtf.constData() + rtf.size()), cursor_(cursor)
    {
        stack_.reserve(64);
        // stack_[0] stands for the state outside the outermost group; inBody needs a deeper level,
        // so text there is never shown.
        stack_.emplace_back();
    }

    // Raw CR and LF are layout in RTF source and are dropped; a backslash followed by a line break
    // ends a paragraph in controlSymbol instead. Once the outermost group closes, the remaining
    // input is left unread. finish() runs in every case, so truncated input still has its pending
    // text inserted.
    void run()
    {
        while (p_ < end_) {
            const char c = *p_++;
            if (c == '{') {
                openGroup();
            } else if (c == '}') {
                if (closeGroup())
                    break; // the document's outermost group is complete
            } else if (c == '\\') {
                controlSequence();
            } else if (c != '\r' && c != '\n') {
                textByte(static_cast<unsigned char>(c));
            }
        }
        finish();
    }

private:
    GroupState &state() { return stack_.back(); }
    // In "{\rtf1 abc}", 'abc' is read at depth 2 with destination Text and is shown, while bytes
    // before the first '{' are not.
    bool inBody() const { return stack_.size() > 1 && stack_.back().destination == Destination::Text; }

    void openGroup()
    {
        fallbackToSkip_ = 0;
        // Past the depth cap the groups are only counted: they share the innermost
        // state, and their closing braces are matched against the count.
        if (static_cast<int>(stack_.size()) > kMaxGroupDepth)
            ++overflowDepth_;
        else
            stack_.push_back(stack_.back());
    }

    // Answers true when the outermost group has closed.
    bool closeGroup()
    {
        fallbackToSkip_ = 0;
        // Counted overflow groups close first, so the real stack is left untouched until the count
        // is back to zero.
        if (overflowDepth_ > 0) {
            --overflowDepth_;
            return false;
        }
        if (stack_.size() == 1)
            return false; // a surplus closing brace before the document began
        stack_.pop_back();
        // True only on return to stack_[0], when the outermost group is done.
        return stack_.size() == 1;
    }

    void controlSequence()
    {
        if (p_ >= end_)
            return; // a lone backslash at the very end
        // A non-letter after the backslash is a one-character control symbol such as \' \* \{ or
        // \~.
        if (!isLetter(*p_)) {
            controlSymbol(*p_++);
            return;
        }
        const char *wordStart = p_;
        while (p_ < end_ && isLetter(*p_))
            ++p_;
        // A word of more than 32 letters keeps 33 letters in the view, longer than every table
        // key, so it matches nothing, while p_ has still moved past all its letters.
        const std::string_view word(wordStart, std::min<size_t>(p_ - wordStart, kMaxControlWordLength + 1));

        bool hasParameter = false;
        int64_t parameter = 0;
        bool negative = false;
        // A minus counts only when a digit follows, so in "\li-x" the word has no parameter and
        // the '-' is read next as text.
        if (p_ + 1 < end_ && *p_ == '-' && isDigit(p_[1])) {
            negative = true;
            ++p_;
        }
        while (p_ < end_ && isDigit(*p_)) {
            hasParameter = true;
            // Clamping at each step keeps parameter * 10 + 9 far inside int64: "\fs99999999999"
            // reads as 2,000,000,000, which the FontSize case then clamps to kMaxHalfPoints.
            parameter = std::min(parameter * 10 + (*p_ - '0'), kParameterLimit);
            ++p_;
        }
        if (negative)
            parameter = -parameter;
        if (p_ < end_ && *p_ == ' ')
            ++p_; // the delimiter belongs to the control word

        if (fallbackToSkip_ > 0 && state().destination == Destination::Text) {
            --fallbackToSkip_; // a control word standing in for the \u character
            return;
        }
        controlWord(word, hasParameter, parameter);
    }

    void controlSymbol(char symbol)
    {
        // The escaped byte goes through textByte like a raw one, so it is decoded the same way and
        // also uses up a fallback unit. A backslash-quote with no hex digit after it consumes
        // nothing more, and the following bytes are read as text.
        if (symbol == '\'') {
            if (p_ + 1 < end_ && hexValue(p_[0]) >= 0 && hexValue(p_[1]) >= 0) {
                const int byte = hexValue(p_[0]) * 16 + hexValue(p_[1]);
                p_ += 2;
                textByte(static_cast<unsigned char>(byte));
            } else if (p_ < end_ && hexValue(*p_) >= 0) {
                ++p_; // half an escape is dropped whole
            }
            return;
        }
        // \* marks the whole current group as skipped before its word is read, so every
        // destination it introduces is dropped, known or not.
        if (symbol == '*') {
            // Ignorable destination: nothing we show lives in one.
            state().destination = Destination::Skip;
            return;
        }
        if (fallbackToSkip_ > 0 && state().destination == Destination::Text) {
            --fallbackToSkip_;
            return;
        }
        switch (symbol) {
        // Escaped backslash and braces are literal characters in the text.
        case '\\':
        case '{':
        case '}':
            put(static_cast<unsigned char>(symbol));
            break;
        // \~ is a no-break space (U+00A0), \- a soft hyphen (U+00AD), \_ a non-breaking hyphen
        // (U+2011).
        case '~':
            put(0x00A0);
            break;
        case '-':
            put(0x00AD);
            break;
        case '_':
            put(0x2011);
            break;
        case '\r':
        case '\n':
            paragraphBreak();
            break;
        case '\t':
            put('\t');
            break;
        default:
            break; // \| \: and unknown symbols carry nothing we show
        }
    }

    void controlWord(std::string_view word, bool hasParameter, int64_t parameter)
    {
        const auto &table = wordTable();
        const auto it = table.find(word);
        // Unknown words are ignored, parameter and all, so nothing else marks a group as skipped
        // except \* or a known skip word.
        if (it == table.end())
            return;
        GroupState &s = state();
        CharProps &chars = s.chars;
        ParaProps &para = s.para;
        // A bare word or a non-zero parameter switches on: \b and \b1 set bold, \b0 clears it.
        const bool on = !hasParameter || parameter != 0;
        const auto twips = [&] { return clampInt(parameter, -kMaxLengthTwips, kMaxLengthTwips); };

        // Inside the colour table only components and \bin act, with components clamped to a byte:
        // \red300 stores 255.
        if (s.destination == Destination::ColorTable) {
            const int component = clampInt(parameter, 0, 255);
            switch (it->second.word) {
            case Word::Red: colorRed_ = component; colorGiven_ = true; break;
            case Word::Green: colorGreen_ = component; colorGiven_ = true; break;
            case Word::Blue: colorBlue_ = component; colorGiven_ = true; break;
            case Word::Bin: skipBinary(parameter); break;
            default: break;
            }
            return;
        }
        // In a skipped group only \bin matters, because its raw bytes may hold braces that would
        // otherwise unbalance the group count.
        if (s.destination == Destination::Skip) {
            if (it->second.word == Word::Bin)
                skipBinary(parameter);
            return;
        }

        switch (it->second.word) {
        case Word::Par: paragraphBreak(); break;
        // Table rows become paragraphs and cells become tabs, so a table reads as tab-separated
        // lines.
        case Word::Row: paragraphBreak(); break;
        case Word::Line: put(0x2028); break; // QTextDocument's line break within a paragraph
        case Word::Tab: put('\t'); break;
        case Word::Cell: put('\t'); break;
        case Word::Symbol: put(it->second.symbol); break;
        // \plain returns every character property to its default, size and colour included.
        case Word::Plain: chars = CharProps{}; break;
        case Word::Pard: para = ParaProps{}; break;
        case Word::Bold: chars.bold = on; break;
        case Word::Italic: chars.italic = on; break;
        case Word::Underline: chars.underline = on; break;
        case Word::UnderlineNone: chars.underline = false; break;
        case Word::Strike: chars.strike = on; break;
        // \fs24 gives 24 half-points, which rtfHalfPointsToPixels turns into 12 pixels; \fs0, a
        // negative value or a bare \fs gives the default size.
        case Word::FontSize:
            chars.halfPoints = hasParameter && parameter > 0 ? clampInt(parameter, 1, kMaxHalfPoints)
                                                             : kRtfDefaultHalfPoints;
            break;
        // The index is kept as given; charFormat shows the default colour for 0, out-of-range
        // indexes and entries without components.
        case Word::ColorFore: chars.color = clampInt(parameter, 0, kMaxColorTableEntries); break;
        // A new colour table discards any earlier one and any components not yet ended by ';'.
        case Word::ColorTable:
            s.destination = Destination::ColorTable;
            colors_.clear();
            colorGiven_ = false;
            break;
        case Word::SkipDestination: s.destination = Destination::Skip; break;
        case Word::Unicode: unicode(parameter); break;
        case Word::FallbackCount: s.fallbackChars = clampInt(parameter, 0, kMaxFallbackSkip); break;
        case Word::Bin: skipBinary(parameter); break;
        case Word::AlignLeft: para.alignment = Qt::AlignLeft; break;
        case Word::AlignCenter: para.alignment = Qt::AlignHCenter; break;
        case Word::AlignRight: para.alignment = Qt::AlignRight; break;
        case Word::AlignJustify: para.alignment = Qt::AlignJustify; break;
        // Twips are clamped to ±20000: \li720 is stored as 720 and becomes a 36-pixel left margin
        // in blockFormat.
        case Word::LeftIndent: para.leftTwips = twips(); break;
        case Word::RightIndent: para.rightTwips = twips(); break;
        case Word::FirstIndent: para.firstLineTwips = twips(); break;
        case Word::SpaceBefore: para.beforeTwips = twips(); break;
        case Word::SpaceAfter: para.afterTwips = twips(); break;
        case Word::Red:
        case Word::Green:
        case Word::Blue:
            break; // colour components mean something only inside the colour table
        }
    }

    // \binN: N raw bytes that may contain anything, braces included.
    void skipBinary(int64_t count)
    {
        // The count is clamped to the bytes left, so a huge count stops at end_ and a negative one
        // (\bin-5) skips nothing.
        const int64_t available = end_ - p_;
        p_ += std::clamp<int64_t>(count, 0, available);
    }

    void unicode(int64_t parameter)
    {
        // RTF writes UTF-16 code units as signed 16-bit numbers; some writers give
        // code points unsigned. Anything else is not a character.
        char32_t code = 0xFFFD;
        if (parameter < 0 && parameter >= -32768)
            code = static_cast<char32_t>(parameter + 65536);
        else if (parameter >= 0 && parameter <= 0x10FFFF)
            code = static_cast<char32_t>(parameter);

        if (code >= 0xD800 && code <= 0xDBFF) {
            // A second high half replaces the first, and the first is emitted as U+FFFD.
            flushLoneHighSurrogate();
            highSurrogate_ = static_cast<char16_t>(code);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            if (highSurrogate_ != 0) {
                const char32_t full = 0x10000 + ((char32_t(highSurrogate_) - 0xD800) << 10) + (code - 0xDC00);
                highSurrogate_ = 0;
                put(full);
            } else {
                put(0xFFFD);
            }
        } else {
            put(code);
        }
        fallbackToSkip_ = state().fallbackChars;
    }

    // Clears the held high half before emitting U+FFFD for it through appendChar.
    void flushLoneHighSurrogate()
    {
        if (highSurrogate_ != 0) {
            highSurrogate_ = 0;
            appendChar(0xFFFD);
        }
    }

    // Within a colour table only ';' matters, ending an entry; spaces and other bytes there are
    // ignored. In body text a pending fallback unit is used up before any decoding.
    void textByte(unsigned char byte)
    {
        GroupState &s = state();
        if (s.destination == Destination::ColorTable) {
            if (byte == ';')
                endColorEntry();
            return;
        }
        if (s.destination != Destination::Text)
            return;
        if (fallbackToSkip_ > 0) {
            --fallbackToSkip_;
            return;
        }
        put(decodeCp1252(byte));
    }

    // An entry without components is stored as an invalid QColor so later indexes stay aligned.
    // "{\colortbl;\red255\green0\blue0;}" stores an invalid colour at 0 and red at 1, so \cf1 is
    // red. Past the cap, ';' still resets the components but stores nothing.
    void endColorEntry()
    {
        if (static_cast<int>(colors_.size()) < kMaxColorTableEntries)
            colors_.push_back(colorGiven_ ? QColor(colorRed_, colorGreen_, colorBlue_) : QColor());
        colorRed_ = colorGreen_ = colorBlue_ = 0;
        colorGiven_ = false;
    }

    // A character of the body text, after \u handling.
    void put(char32_t code)
    {
        if (!inBody())
            return;
        // A high surrogate not followed by its low half is no character.
        if (highSurrogate_ != 0)
            flushLoneHighSurrogate();
        appendChar(code);
    }

    void appendChar(char32_t code)
    {
        if (!inBody())
            return;
        // Control characters other than the tab mean nothing in styled text, and
        // some (the paragraph separators) would split blocks behind our back.
        if ((code < 0x20 && code != '\t') || (code >= 0x7F && code < 0xA0) || code == 0x2029
            || code == 0xFDD0 || code == 0xFDD1 || code > 0x10FFFF)
            return;
        // Blocks deferred by earlier \par are created only now that text arrives, first formatted
        // with the current paragraph properties; their own \par or finish() sets their final
        // format.
        startPendingBlocks();
        lastPara_ = state().para;
        // A change in character properties closes the current run, so each inserted run has one
        // format.
        if (!(state().chars == runChars_)) {
            flushRun();
            runChars_ = state().chars;
        }
        // A supplementary code point is stored in the QString as a surrogate pair, e.g. U+1F600 as
        // two QChars.
        if (code > 0xFFFF) {
            run_.append(QChar::highSurrogate(code));
            run_.append(QChar::lowSurrogate(code));
        } else {
            run_.append(QChar(static_cast<char16_t>(code)));
        }
        blockHasContent_ = true;
    }

    // Paragraph properties belong to the paragraph that \par ends, so the block's
    // format is set there; the next block is begun only when text follows, so a
    // closing \par leaves no empty block behind.
    void paragraphBreak()
    {
        if (!inBody())
            return;
        flushLoneHighSurrogate();
        // Starting deferred blocks first makes "a\par\par b" give three blocks: 'a', an empty one
        // the second \par inserts and formats, then 'b'.
        startPendingBlocks();
        flushRun();
        // The format goes on the block the cursor is in, the paragraph this \par ends.
        cursor_.setBlockFormat(blockFormat(state().para));
        blockHasContent_ = false;
        // Counts breaks not yet turned into blocks, so a closing \par that no text follows adds no
        // block.
        ++pendingBlocks_;
    }

    void startPendingBlocks()
    {
        for (; pendingBlocks_ > 0; --pendingBlocks_)
            cursor_.insertBlock(blockFormat(state().para), QTextCharFormat{});
    }

    void flushRun()
    {
        if (run_.isEmpty())
            return;
        // Colours are resolved against colors_ when the run is flushed, since charFormat reads the
        // table then.
        cursor_.insertText(run_, charFormat(runChars_));
        run_.clear();
    }

    void finish()
    {
        // A high half still held at the end becomes U+FFFD, but only while a group is open.
        if (stack_.size() > 1)
            flushLoneHighSurrogate();
        flushRun();
        // Only a final paragraph left open, with no \par after its text, gets its format here,
        // from the properties in effect at its last character.
        if (blockHasContent_)
            cursor_.setBlockFormat(blockFormat(lastPara_));
    }

    QTextCharFormat charFormat(const CharProps &props) const
    {
        QFont font(kFontFamily);
        font.setPixelSize(rtfHalfPointsToPixels(props.halfPoints));
        font.setBold(props.bold);
        font.setItalic(props.italic);
        font.setUnderline(props.underline);
        font.setStrikeOut(props.strike);
        QTextCharFormat format;
        format.setFont(font);
        // Index 0, out-of-range indexes and entries without components leave the foreground unset,
        // so the document's default text colour shows.
        if (props.color > 0 && props.color < static_cast<int>(colors_.size()) && colors_[props.color].isValid())
            format.setForeground(colors_[props.color]);
        return format;
    }

    // Twips divided by 20 give pixels: \fi-360 becomes a -18-pixel first-line indent. Indents may
    // be negative, but space before and after is floored at 0.
    static QTextBlockFormat blockFormat(const ParaProps &para)
    {
        QTextBlockFormat format;
        format.setAlignment(para.alignment);
        format.setLeftMargin(double(para.leftTwips) / kTwipsPerPixel);
        format.setRightMargin(double(para.rightTwips) / kTwipsPerPixel);
        format.setTextIndent(double(para.firstLineTwips) / kTwipsPerPixel);
        format.setTopMargin(double(std::max(0, para.beforeTwips)) / kTwipsPerPixel);
        format.setBottomMargin(double(std::max(0, para.afterTwips)) / kTwipsPerPixel);
        return format;
    }

    const char *p_;
    const char *end_;
    QTextCursor &cursor_;
    std::vector<GroupState> stack_; // stack_[0] is outside the document's group
    // Number of groups opened past kMaxGroupDepth and not yet closed; they push no state.
    int overflowDepth_ = 0;
    int fallbackToSkip_ = 0;
    // High half of a surrogate pair waiting for its low half; 0 when none is held.
    char16_t highSurrogate_ = 0;

    std::vector<QColor> colors_;
    int colorRed_ = 0;
    int colorGreen_ = 0;
    int colorBlue_ = 0;
    bool colorGiven_ = false;

    QString run_;
    CharProps runChars_;
    // Paragraph breaks not yet turned into blocks; startPendingBlocks inserts them when text
    // follows.
    int pendingBlocks_ = 0;
    // Whether any character has reached the current block since the last \par; finish() uses it to
    // decide on a final block format.
    bool blockHasContent_ = false;
    ParaProps lastPara_; // in effect at the last character, for the final paragraph
};

} // namespace

// Rounds half-points up to whole points, one point being one pixel, within 1..200: 24 gives 12,
// and 25 gives 13.
int rtfHalfPointsToPixels(int halfPoints)
{
    return std::clamp((halfPoints + 1) / 2, 1, 200);
}

// Inserts at the cursor's position, leaving existing content in place; the edit block makes the
// whole insertion a single undo step.
void insertRtf(QTextCursor &cursor, const QByteArray &rtf)
{
    cursor.beginEditBlock();
    Reader(rtf, cursor).run();
    cursor.endEditBlock();
}

// The default font uses the reader's family and default size, so text the reader leaves
// unformatted looks like its default runs.
void setRtf(QTextDocument &document, const QByteArray &rtf)
{
    document.clear();
    QFont font(kFontFamily);
    font.setPixelSize(rtfHalfPointsToPixels(kRtfDefaultHalfPoints));
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    insertRtf(cursor, rtf);
}

} // namespace platform
