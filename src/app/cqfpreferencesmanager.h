#pragma once
// The settings store: texts under dotted keys in one XML document, read from the
// settings file when the store is made and written back once, when it is released.

#include <QString>
#include <cstdint>
#include <memory>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

class cQFpreferencesManager {
public:
    explicit cQFpreferencesManager(const QString &name);
    virtual ~cQFpreferencesManager();

    cQFpreferencesManager(const cQFpreferencesManager &) = delete;
    cQFpreferencesManager &operator=(const cQFpreferencesManager &) = delete;

    virtual void save();
    virtual QString stringValue(const QString &key);
    virtual int64_t integerValue(const QString &key);
    virtual bool booleanValue(const QString &key);
    virtual void setStringValue(const QString &key, const QString &value);
    virtual void setIntegerValue(const QString &key, int64_t value);
    virtual void setBooleanValue(const QString &key, bool value);
    virtual bool hasKey(const QString &key);

    // The settings file's full path; "" when the preferences folder could not be had.
    QString filePath() const { return pPrefsFile; }

    // The settings file name for a name: ".xml" appended unless it already ends so.
    static QString fileNameFor(const QString &name);
    // A value text as an integer: C-locale number, truncated toward zero, clamped to
    // the 64-bit range; text that is no number gives 0.
    static int64_t textToInteger(const QString &text);

private:
    pugi::xml_node findValueElement(const QString &key);
    // The node that holds a key's text, an empty node for an element without children;
    // false when the key is missing, or when its element holds anything else (reported).
    bool getTextNode(const QString &key, pugi::xml_node &textNode);
    void setValueText(const QString &key, const QString &text);

    QString pPrefsFile;
    std::unique_ptr<pugi::xml_document> pXMLdata;
    std::unique_ptr<pugi::xml_node> pRoot;
};
