#include "app/cqfpreferencesmanager.h"

#include "platform/dialogs.h"
#include "platform/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <sstream>

namespace {

const char *const kRootName = "prefs";
const char *const kValueName = "value";
const char *const kKeyAttribute = "key";
const QString kNotTextNodeMessage = QStringLiteral("Node is not an textNode cQFpreferencesManager/getTextNode.");

// Keeps a file that could not be read beside the original, so that the save at the end
// of the run does not destroy what the user may want to mend by hand.
QString setAsideUnreadableFile(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, aside) ? aside : QString();
}

} // namespace

QString cQFpreferencesManager::fileNameFor(const QString &name)
{
    if (name.size() >= 4 && name.right(4).compare(QStringLiteral(".xml"), Qt::CaseInsensitive) == 0)
        return name;
    return name + QStringLiteral(".xml");
}

namespace {

// Whether a number that a double cannot hold is too small rather than too large: the
// place of its first non-zero digit, counted from the decimal point and moved by its
// exponent, lies below the ones. The text is one that from_chars has taken as a number.
bool tooSmallForADouble(const char *first, const char *last)
{
    const char *p = first;
    if (p != last && *p == '-')
        ++p;
    // The place of the first non-zero digit: 0 the ones, 1 the tens, -1 the tenths.
    bool found = false;
    int64_t place = -1;
    for (; p != last && *p >= '0' && *p <= '9'; ++p) {
        if (found || *p != '0') {
            found = true;
            ++place;
        }
    }
    if (p != last && *p == '.') {
        int64_t fraction = 0;
        for (++p; p != last && *p >= '0' && *p <= '9'; ++p) {
            ++fraction;
            if (!found && *p != '0') {
                found = true;
                place = -fraction;
            }
        }
    }
    if (!found)
        return true; // zero, whatever its exponent
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+'))
            ++p;
        // Held far beyond any double's range, so that adding it cannot overflow.
        int64_t exponent = 0;
        for (; p != last && *p >= '0' && *p <= '9'; ++p)
            exponent = std::min<int64_t>(exponent * 10 + (*p - '0'), 1'000'000'000);
        place += negative ? -exponent : exponent;
    }
    return place < 0;
}

} // namespace

int64_t cQFpreferencesManager::textToInteger(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    // A plus sign only before the number itself: "+-3" is no number.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '-' || *first == '+'))
            return 0;
    }
    double number = 0;
    const auto result = std::from_chars(first, last, number, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when out of range: a number too small for a
        // double truncates to 0, one too large is held at the end of the range its sign
        // points to.
        if (tooSmallForADouble(first, result.ptr))
            return 0;
        return (first != last && *first == '-') ? std::numeric_limits<int64_t>::min()
                                                : std::numeric_limits<int64_t>::max();
    }
    if (result.ec != std::errc() || !std::isfinite(number))
        return 0;
    number = std::trunc(number);
    if (number >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (number <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(number);
}

cQFpreferencesManager::cQFpreferencesManager(const QString &name)
    : pXMLdata(std::make_unique<pugi::xml_document>())
{
    const QString folder = platform::preferencesFolder();
    auto newDocument = [this] {
        pXMLdata->reset();
        pugi::xml_node root = pXMLdata->append_child(kRootName);
        root.append_attribute("version") = "1.0";
        pRoot = std::make_unique<pugi::xml_node>(root);
    };

    if (folder.isEmpty()) {
        platform::messageBox(QStringLiteral("Preferences folderitem is nil in cQFpreferencesManager/constructor."));
        // Without a file the store still keeps what is written during the run.
        newDocument();
        return;
    }
    pPrefsFile = QDir(folder).filePath(fileNameFor(name));

    if (!QFileInfo::exists(pPrefsFile)) {
        newDocument();
        return;
    }

    QByteArray bytes;
    pugi::xml_parse_result parsed;
    const bool read = platform::readWholeFile(pPrefsFile, bytes);
    if (read)
        parsed = pXMLdata->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!read || !parsed) {
        const QString aside = setAsideUnreadableFile(pPrefsFile);
        QString text = QStringLiteral("The settings file could not be read; default settings are used.");
        if (!aside.isEmpty())
            text += QStringLiteral(" The unreadable file was kept as \"%1\".").arg(QFileInfo(aside).fileName());
        platform::messageBox(text);
        newDocument();
        return;
    }

    pugi::xpath_node_set roots = pXMLdata->select_nodes("/prefs");
    if (!roots.empty()) {
        pRoot = std::make_unique<pugi::xml_node>(roots.first().node());
    } else {
        platform::messageBox(QStringLiteral("No root element in cQFpreferencesManager/constructor."));
    }
}

cQFpreferencesManager::~cQFpreferencesManager()
{
    save();
}

pugi::xml_node cQFpreferencesManager::findValueElement(const QString &key)
{
    // The key goes in as an XPath variable, never spliced into the query text.
    pugi::xpath_variable_set variables;
    variables.set("key", key.toUtf8().constData());
    static const char *const query = "//value[@key=$key]";
    pugi::xpath_query compiled(query, &variables);
    pugi::xpath_node_set found = compiled.evaluate_node_set(*pXMLdata);
    if (found.empty())
        return {};
    found.sort();
    return found.first().node();
}

bool cQFpreferencesManager::getTextNode(const QString &key, pugi::xml_node &textNode)
{
    pugi::xml_node element = findValueElement(key);
    if (!element)
        return false;
    pugi::xml_node child = element.first_child();
    // No child at all is how the document model writes and reads back an empty value:
    // the empty node reads as "".
    if (!child || child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        textNode = child;
        return true;
    }
    platform::messageBox(kNotTextNodeMessage);
    return false;
}

bool cQFpreferencesManager::hasKey(const QString &key)
{
    return static_cast<bool>(findValueElement(key));
}

QString cQFpreferencesManager::stringValue(const QString &key)
{
    pugi::xml_node text;
    if (!getTextNode(key, text))
        return {};
    return QString::fromUtf8(text.value());
}

int64_t cQFpreferencesManager::integerValue(const QString &key)
{
    pugi::xml_node text;
    if (!getTextNode(key, text))
        return 0;
    return textToInteger(QString::fromUtf8(text.value()));
}

bool cQFpreferencesManager::booleanValue(const QString &key)
{
    pugi::xml_node text;
    if (!getTextNode(key, text))
        return false;
    return QString::fromUtf8(text.value()) != QStringLiteral("0");
}

void cQFpreferencesManager::setValueText(const QString &key, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    pugi::xml_node element = findValueElement(key);
    if (element) {
        pugi::xml_node child = element.first_child();
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            child.set_value(utf8.constData());
            return;
        }
        // An emptied value: the text goes into its element.
        if (!child) {
            element.append_child(pugi::node_pcdata).set_value(utf8.constData());
            return;
        }
        // An element holding something else than text (a hand-edited file) is reported
        // like any other lookup of it, then takes the text itself, so one element keeps
        // the key.
        platform::messageBox(kNotTextNodeMessage);
        while (element.first_child())
            element.remove_child(element.first_child());
        element.append_child(pugi::node_pcdata).set_value(utf8.constData());
        return;
    }
    pugi::xml_node parent = pRoot ? *pRoot : pXMLdata->document_element();
    if (!parent)
        parent = pXMLdata->append_child(kRootName);
    pugi::xml_node added = parent.append_child(kValueName);
    added.append_attribute(kKeyAttribute) = key.toUtf8().constData();
    added.append_child(pugi::node_pcdata).set_value(utf8.constData());
}

void cQFpreferencesManager::setStringValue(const QString &key, const QString &value) { setValueText(key, value); }

void cQFpreferencesManager::setIntegerValue(const QString &key, int64_t value)
{
    setValueText(key, QString::number(value));
}

void cQFpreferencesManager::setBooleanValue(const QString &key, bool value)
{
    setValueText(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void cQFpreferencesManager::save()
{
    if (pPrefsFile.isEmpty()) {
        platform::messageBox(QStringLiteral("Prefs file is nil in cQFpreferencesManager.save"));
        return;
    }
    std::ostringstream out;
    pXMLdata->save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    std::string text = out.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!platform::writeFileAtomically(pPrefsFile, QByteArray::fromStdString(text)))
        platform::messageBox(QStringLiteral("Exception in cQFpreferencesManager.save"));
}
