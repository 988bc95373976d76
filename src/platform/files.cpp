#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {
constexpr int kMaxLinkHops = 32;    // as the system's own limit on following links
constexpr int kMaxNameAttempts = 100;
} // namespace

QString preferencesFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return {};
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

QString resourcesFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
}

bool readWholeFile(const QString &path, QByteArray &data)
{
    data.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool writeFileAtomically(const QString &path, const QByteArray &data)
{
    // Not QSaveFile: it names its temporary file after the target plus a suffix, so a
    // target whose name is near the 255-byte limit could be created once (through an
    // unnamed temporary file) but never replaced. Our temporary file has a short name of
    // its own, in the target's folder, so that the rename stays within one file system.
    QFileInfo target(path);
    // Replace what a link points to, not the link.
    for (int hops = 0; target.isSymLink(); ++hops) {
        if (hops == kMaxLinkHops)
            return false; // a loop of links
        target = QFileInfo(target.symLinkTarget());
    }
    if (target.isDir() || (target.exists() && !target.isWritable()))
        return false;
    const QString finalPath = target.absoluteFilePath();

    QFile file;
    for (int attempt = 0; attempt < kMaxNameAttempts && !file.isOpen(); ++attempt) {
        const QString name = QStringLiteral(".solbarra-%1.tmp")
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        file.setFileName(QDir(target.absolutePath()).filePath(name));
        // NewOnly: never reuse a file that is already there; a new file gets the usual
        // permissions, less the umask.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !file.exists())
            return false;
    }
    if (!file.isOpen())
        return false;
    if (target.exists())
        file.setPermissions(target.permissions());
    // Check every step: a write that fails partway (a full disk, a size limit) must never
    // be renamed into place cut short.
    const bool written = file.write(data) == data.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!written || file.error() != QFileDevice::NoError
        || std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(finalPath).constData()) != 0) {
        file.remove();
        return false;
    }
    return true;
}

} // namespace platform
