/*
 * Tests how the resources module finds and caches its texts and pictures. A text is read once and
 * then kept, even when it was missing, so it stays empty for the rest of the run. A picture is
 * kept once it loads, but a missing one is looked up again on each call. The fixture resets the
 * caches before and after each test and clears the folder override, so the last test sees the
 * default location beside the executable.
 */
#include "app/resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Drops anything cached by an earlier test, since the caches last for the whole process.
        resources::resetForTesting();
    }
    void TearDown() override
    {
        // Clears the folder override before resetting, so that later tests use the default
        // location again.
        resources::setResourcesFolderForTesting(QString());
        resources::resetForTesting();
    }
    // Creates the folder under the temporary directory if it is missing, then returns its path.
    QString folder(const QString &name = QStringLiteral("Resources"))
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    static void write(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(Resources, TextsAreReadOnceWithTheirBytesUnchanged)
{
    const QString res = folder();
    const char raw[] = "{\\rtf1\\ansi About\r\nline\n\xe9\x00tail";
    // Subtracting one drops only the terminator added to the literal; the inner NUL stays because
    // the length is passed explicitly.
    const QByteArray about(raw, sizeof raw - 1); // CR LF, a lone LF, a high byte and a NUL
    write(res + "/AboutText.rtf", about);
    resources::setResourcesFolderForTesting(res);

    EXPECT_EQ(AboutTextRTF(), about);
    // The second call does not go back to the file.
    write(res + "/AboutText.rtf", "changed");
    EXPECT_EQ(AboutTextRTF(), about);
}

TEST_F(Resources, MissingFileStaysEmptyForTheRunAndTextsAreIndependent)
{
    const QString res = folder();
    write(res + "/ManualText.rtf", "{\\rtf1 Manual}");
    resources::setResourcesFolderForTesting(res);

    // The About text is missing and becomes cached as empty, so writing the file later has no
    // effect.
    EXPECT_EQ(AboutTextRTF(), QByteArray());
    EXPECT_EQ(ManualTextRTF(), QByteArray("{\\rtf1 Manual}"));
    write(res + "/AboutText.rtf", "{\\rtf1 late}");
    EXPECT_EQ(AboutTextRTF(), QByteArray());
}

TEST_F(Resources, MissingFolderGivesEmptyTextsAndNoPictures)
{
    resources::setResourcesFolderForTesting(dir.filePath("NoSuchFolder"));
    EXPECT_TRUE(AboutTextRTF().isEmpty());
    EXPECT_TRUE(ManualTextRTF().isEmpty());
    EXPECT_TRUE(on().isNull());
    EXPECT_TRUE(Corvane_Photo().isNull());
}

// A null pixmap is not cached: the file written later is found. Once loaded, the pixmap is kept
// after the file is gone, and the same cache key shows it was not reloaded.
TEST_F(Resources, PicturesLoadOnceAndAMissingOneIsTriedAgain)
{
    const QString res = folder();
    resources::setResourcesFolderForTesting(res);
    EXPECT_TRUE(off().isNull());

    QImage red(21, 21, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(res + "/off.png"));
    const QPixmap first = off();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.toImage().pixelColor(10, 10), QColor(Qt::red));

    QFile::remove(res + "/off.png");
    EXPECT_EQ(off().cacheKey(), first.cacheKey()); // kept, shared, not reopened
}

// No folder override is set, so lookup uses the default location.
TEST_F(Resources, TheApplicationsOwnResourcesAreFoundBesideItsFolder)
{
    // The test executables sit in <build>/bin like the application, so its Resources
    // folder is the shipped one.
    for (const QPixmap &p : {on(), off(), dim1()}) {
        ASSERT_FALSE(p.isNull());
        EXPECT_EQ(p.size(), QSize(21, 21));
    }
    EXPECT_FALSE(Corvane_Photo().isNull());
    EXPECT_TRUE(AboutTextRTF().startsWith("{\\rtf"));
    EXPECT_TRUE(ManualTextRTF().startsWith("{\\rtf"));
}
