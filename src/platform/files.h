#pragma once
// File locations and whole-file reads and writes.

#include <QByteArray>
#include <QString>

namespace platform {

// The user's preferences folder: the XDG config folder, created when missing.
// Answers "" when it neither exists nor can be created.
QString preferencesFolder();

// "Resources" in the parent of the executable's folder.
QString resourcesFolder();

// Reads a whole file; answers false (and leaves data empty) when it cannot be read.
bool readWholeFile(const QString &path, QByteArray &data);

// Creates or replaces a file atomically: the old file stays whole until the new
// content is complete on disk. A replaced file keeps its permissions; a link keeps
// pointing to the file, which is the one replaced. Answers false when anything failed.
bool writeFileAtomically(const QString &path, const QByteArray &data);

} // namespace platform
