#pragma once
// The file types the application's file dialogs filter by. Only plain text exists:
// the saved user-action log.

#include <QList>
#include <QString>
#include <QStringList>

struct FileType {
    QString name;
    QString extensions; // semicolon-separated, each with its dot: ".txt;.text"
    QString macType;
    QString macCreator;
    QString mimeType;
    QString uniformTypeIdentifier;
    QString conformsTo;
    bool imported = false; // declared by the system, not exported by the application
    QString description;   // what the dialog's filter calls it

    // The extensions without dots, in their order: "txt", "text".
    QStringList suffixes() const;
    // A Qt name filter: description and patterns, "Text files (*.asc *.ascii ... *.txt)".
    QString nameFilter() const;
};

namespace FileTypes {

// Builds the types once; early start-up calls it before the application object exists.
// Calling it again changes nothing.
void _Initialize();

// The plain-text type; built on first use if start-up has not built it yet.
const FileType &Text();

// Every type the application knows (Text alone).
const QList<FileType> &all();

} // namespace FileTypes
