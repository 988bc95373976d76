#pragma once
// File locations and whole-file reads and writes.

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// The user's preferences folder: the XDG config folder, created when missing.
// Answers "" when it neither exists nor can be created.
QString preferencesFolder();

// "Resources" in the parent of the executable's folder.
QString resourcesFolder();

// Reads a whole file; answers false (and leaves data empty) when it cannot be read.
bool readWholeFile(const QString &path, QByteArray &data);

// Creates or replaces a file atomically: the old file stays whole until the new
// content is complete on disk, and the folder is synced after the rename, so that the
// new file is there after a power cut. A replaced file keeps its permissions; a link
// keeps pointing to the file, which is the one replaced. Answers false when anything
// failed, and then sets *failure (when given) to the system's words for why ("Permission
// denied"). A folder sync that fails leaves the new file in place but answers false.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *failure = nullptr);

// Test seam: writeFileAtomically syncs through sync(descriptor, path) instead of fsync,
// first the temporary file (its path) before the rename, then the folder (its path). sync
// answers 0 or an errno value. Pass nullptr for fsync again.
using FileSync = std::function<int(int descriptor, const QString &path)>;
void setFileSyncForTesting(FileSync sync);

} // namespace platform
