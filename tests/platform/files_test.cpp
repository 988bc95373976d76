// Replacing a file through a temporary one: what the old file was stays so, and nothing is
// left beside it.

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("link.txt"), QStringLiteral("real.txt")}));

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
    EXPECT_FALSE(platform::writeFileAtomically(dir.filePath(QStringLiteral("loop-a")), "x"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("loop-a"))).isSymLink());
}

} // namespace
