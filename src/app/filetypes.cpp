/*
 * Builds the application's one plain-text file type on first use and keeps it in a function-local
 * list, so it exists before the application object does. The type's extension text becomes
 * dot-less suffixes, and those become a Qt dialog name filter.
 */
#include "app/filetypes.h"

namespace {

QList<FileType> &typeList()
{
    static QList<FileType> list;
    return list;
}

} // namespace

QStringList FileType::suffixes() const
{
    QStringList result;
    // Empty parts are skipped and each suffix is trimmed, then loses one leading dot: ".txt;
    // .text;;" gives "txt", "text".
    for (const QString &ext : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString suffix = ext.trimmed();
        if (suffix.startsWith(QLatin1Char('.')))
            suffix.remove(0, 1);
        if (!suffix.isEmpty())
            result << suffix;
    }
    return result;
}

QString FileType::nameFilter() const
{
    QStringList patterns;
    for (const QString &suffix : suffixes())
        patterns << QStringLiteral("*.") + suffix;
    return QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
}

namespace FileTypes {

void _Initialize()
{
    // An already-filled list returns at once, so repeated calls never add a second entry.
    if (!typeList().isEmpty())
        return;
    FileType text;
    text.name = QStringLiteral("text/plain");
    text.extensions = QStringLiteral(".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt");
    text.macType = QStringLiteral("TEXT");
    text.uniformTypeIdentifier = QStringLiteral("public.text");
    text.conformsTo = QStringLiteral("public.content");
    text.imported = true;
    text.description = QStringLiteral("Text files");
    typeList().append(text);
}

const FileType &Text()
{
    _Initialize();
    // The text type is the first entry because _Initialize appends it and is the only code that
    // appends.
    return typeList().first();
}

const QList<FileType> &all()
{
    _Initialize();
    return typeList();
}

} // namespace FileTypes
