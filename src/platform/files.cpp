#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr int kMaxLinkHops = 32;    // as the system's own limit on following links
constexpr int kMaxNameAttempts = 100;

FileSync &fileSync()
{
    static FileSync s;
    return s;
}

// Answers 0 or the errno value of the failed sync.
int syncDescriptor(int fd, const QString &path)
{
    if (fileSync())
        return fileSync()(fd, path);
    return ::fsync(fd) == 0 ? 0 : errno;
}

int syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = syncDescriptor(fd, folder);
    ::close(fd);
    // EINVAL: a file system that cannot sync a folder; there is nothing more to do.
    return error == EINVAL ? 0 : error;
}

// Answers 0 or the errno value of the failed write.
int writeAll(int fd, const QByteArray &data)
{
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO; // a file that takes nothing more would never end the loop
        next += written;
        left -= written;
    }
    return 0;
}

// Answers false, with the system's words for the error where the caller asked for them.
bool failed(int error, QString *failure)
{
    if (failure)
        *failure = QString::fromLocal8Bit(std::strerror(error));
    return false;
}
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

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *failure)
{
    // Not QSaveFile: it names its temporary file after the target plus a suffix, so a
    // target whose name is near the 255-byte limit could be created once (through an
    // unnamed temporary file) but never replaced. Our temporary file has a short name of
    // its own, in the target's folder, so that the rename stays within one file system.
    // Plain system calls, so that each step that fails can tell why.
    QFileInfo target(path);
    // Replace what a link points to, not the link.
    for (int hops = 0; target.isSymLink(); ++hops) {
        if (hops == kMaxLinkHops)
            return failed(ELOOP, failure); // a loop of links
        target = QFileInfo(target.symLinkTarget());
    }
    if (target.isDir())
        return failed(EISDIR, failure);
    if (target.exists() && !target.isWritable())
        return failed(EACCES, failure);
    const QByteArray finalPath = QFile::encodeName(target.absoluteFilePath());
    const QString folder = target.absolutePath();

    int fd = -1;
    QString temporary;
    QByteArray temporaryPath;
    for (int attempt = 0; attempt < kMaxNameAttempts && fd < 0; ++attempt) {
        const QString name = QStringLiteral(".solbarra-%1.tmp")
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        temporary = QDir(folder).filePath(name);
        temporaryPath = QFile::encodeName(temporary);
        // O_EXCL: never reuse a file that is already there; a new file gets the usual
        // permissions, less the umask.
        fd = ::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno, failure);
    }
    if (fd < 0)
        return failed(EEXIST, failure);
    struct stat old;
    if (::stat(finalPath.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 0777);
    // Check every step: a write that fails partway (a full disk, a size limit) must never
    // be renamed into place cut short, nor must data that never reached the disk.
    int error = writeAll(fd, data);
    if (error == 0)
        error = syncDescriptor(fd, temporary);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporaryPath.constData(), finalPath.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporaryPath.constData());
        return failed(error, failure);
    }
    // The rename is an entry in the folder: until the folder is synced too, a power cut
    // can lose it, leaving the old file although the new one was synced.
    error = syncFolder(folder);
    if (error != 0)
        return failed(error, failure);
    return true;
}

void setFileSyncForTesting(FileSync sync) { fileSync() = std::move(sync); }

} // namespace platform
