// Replacing a file through a temporary one: what the old file was stays so, and nothing is
// left beside it; the new file is synced before the rename and the folder after, and a
// failure says why.

#include "platform/files.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

bool isOpenOn(int fd, const QString &path)
{
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
           && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

TEST(WriteFileAtomically, ReplacesWhatALinkPointsToKeepingItsPermissions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(platform::writeFileAtomically(real, "old"));
    const QFile::Permissions ownerAndGroupRead = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                 QFile::WriteUser | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(real, ownerAndGroupRead));
    ASSERT_TRUE(QFile::link(QStringLiteral("real.txt"), link));

    ASSERT_TRUE(platform::writeFileAtomically(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(real), QByteArray("new"));
    EXPECT_EQ(QFileInfo(real).permissions(), ownerAndGroupRead);
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("link.txt"), QStringLiteral("real.txt")}));

    // A new file gets the permissions any other new file gets.
    QFile reference(dir.filePath(QStringLiteral("reference.txt")));
    ASSERT_TRUE(reference.open(QIODevice::WriteOnly));
    reference.close();
    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    ASSERT_TRUE(platform::writeFileAtomically(fresh, "fresh"));
    EXPECT_EQ(QFileInfo(fresh).permissions(), QFileInfo(reference.fileName()).permissions());

    // A loop of links has nothing to replace.
    ASSERT_TRUE(QFile::link(QStringLiteral("loop-b"), dir.filePath(QStringLiteral("loop-a"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("loop-a"), dir.filePath(QStringLiteral("loop-b"))));
    QString failure;
    EXPECT_FALSE(platform::writeFileAtomically(dir.filePath(QStringLiteral("loop-a")), "x", &failure));
    EXPECT_EQ(failure, testsupport::systemError(ELOOP));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("loop-a"))).isSymLink());
}

// Stands in for fsync while it lives: notes what each sync saw, then syncs for real, or
// fails the sync numbered failAt (from 0) with failWith.
class SyncRecorder {
public:
    struct Seen {
        QString path;
        bool descriptorIsThePath = false;
        QByteArray content; // of the path, when a file
        QByteArray target;
        QStringList folder;
    };

    SyncRecorder(const QString &target, int failAt = -1, int failWith = 0)
    {
        platform::setFileSyncForTesting([=, this](int fd, const QString &path) {
            seen.push_back({path, isOpenOn(fd, path), QFileInfo(path).isFile() ? readFile(path) : QByteArray(),
                            readFile(target), filesIn(QFileInfo(target).absolutePath())});
            if (static_cast<int>(seen.size()) - 1 == failAt)
                return failWith;
            return ::fsync(fd) == 0 ? 0 : errno;
        });
    }
    ~SyncRecorder() { platform::setFileSyncForTesting(nullptr); }

    std::vector<Seen> seen;
};

TEST(WriteFileAtomically, SyncsTheNewFileBeforeTheRenameAndTheFolderAfter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("log.txt"));
    ASSERT_TRUE(platform::writeFileAtomically(target, "old"));
    const SyncRecorder syncs(target);
    ASSERT_TRUE(platform::writeFileAtomically(target, "new, and longer"));

    ASSERT_EQ(syncs.seen.size(), 2u);
    // The temporary file, complete, beside the old file still in place.
    const SyncRecorder::Seen &file = syncs.seen[0];
    EXPECT_EQ(QFileInfo(file.path).absolutePath(), dir.path());
    EXPECT_NE(file.path, target);
    EXPECT_TRUE(file.descriptorIsThePath);
    EXPECT_EQ(file.content, QByteArray("new, and longer"));
    EXPECT_EQ(file.target, QByteArray("old"));
    // Then the folder, once the new file has taken the old one's name.
    const SyncRecorder::Seen &folder = syncs.seen[1];
    EXPECT_EQ(folder.path, dir.path());
    EXPECT_TRUE(folder.descriptorIsThePath);
    EXPECT_EQ(folder.target, QByteArray("new, and longer"));
    EXPECT_EQ(folder.folder, QStringList{QStringLiteral("log.txt")});
}

TEST(WriteFileAtomically, FailedSyncFailsTheWriteAndSaysWhy)
{
    const struct {
        const char *what;
        int failAt, failWith;
        bool written;
        const char *left;
    } cases[] = {
        // The data may never have reached the disk: the old file stays.
        {"the file's sync", 0, EIO, false, "old"},
        // The new file is in place, but may not be after a power cut.
        {"the folder's sync", 1, EIO, false, "new"},
        // A file system that cannot sync a folder has nothing more to do.
        {"the folder's sync, not supported", 1, EINVAL, true, "new"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("log.txt"));
        ASSERT_TRUE(platform::writeFileAtomically(target, "old"));
        const SyncRecorder syncs(target, c.failAt, c.failWith);
        QString failure;
        EXPECT_EQ(platform::writeFileAtomically(target, "new", &failure), c.written);
        EXPECT_EQ(failure, c.written ? QString() : testsupport::systemError(c.failWith));
        EXPECT_EQ(readFile(target), QByteArray(c.left));
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("log.txt")}) << "no temporary file left";
    }
}

TEST(WriteFileAtomically, MakesTheTemporaryFileInTheTargetsFolder)
{
    // The target on a file system of its own where there is one, and no temporary folder:
    // a temporary file made anywhere but beside the target could not be renamed into place.
    QTemporaryDir shared(QStringLiteral("/dev/shm/solbarra-files-XXXXXX"));
    QTemporaryDir plain;
    const QTemporaryDir &dir = shared.isValid() ? shared : plain;
    ASSERT_TRUE(dir.isValid());
    const testsupport::ScopedEnvironment noTemporaryFolder("TMPDIR", QByteArray("/nonexistent/solbarra-tmp"));
    const QString target = dir.filePath(QStringLiteral("log.txt"));
    for (const char *text : {"first", "second"}) {
        QString failure;
        EXPECT_TRUE(platform::writeFileAtomically(target, text, &failure)) << failure.toStdString();
        EXPECT_EQ(readFile(target), QByteArray(text));
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("log.txt")});
}

} // namespace
