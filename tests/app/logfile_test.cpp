// Saving the log as a text file: the file's bytes, the save dialog's once-per-run
// question, cancels, and writes that fail.

#include "app/app.h"
#include "app/filetypes.h"
#include "app/logfile.h"
#include "platform/clock.h"
#include "platform/filedialog.h"
#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The clock stands still during these tests, in a known locale and zone.
const QDateTime kSaveTime(QDate(2024, 3, 7), QTime(14, 5, 9), QTimeZone::utc());
const QLocale kBritish(QLocale::English, QLocale::UnitedKingdom);
const QByteArray kHeader = "Solbarra log file. Created Thursday, 7 March 2024, at 14:05:09 UTC\n\n\n***************\n\n";

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<testsupport::TempConfigHome>();
        dialogs = std::make_unique<testsupport::DialogRecorder>();
        app = std::make_unique<App>();
        app->open();
        platform::setWallClockForTesting(platform::FixedWallClock{kSaveTime, kBritish});
        platform::setSaveFileResponder([this](const QString &filter, const QString &proposed) {
            ++asked;
            lastFilter = filter;
            lastProposed = proposed;
            return chosen;
        });
    }

    void TearDown() override
    {
        platform::setSaveFileResponder(nullptr);
        platform::setWallClockForTesting(std::nullopt);
        app.reset();
        dialogs.reset();
        home.reset();
    }

    // Saves and checks the file is header + text, byte for byte.
    void saveAndExpect(const QString &text, const QByteArray &textBytes, const QByteArray &header = kHeader)
    {
        ASSERT_TRUE(app->SaveLogFile(text));
        EXPECT_EQ(readFile(app->logFile), header + textBytes);
    }

    QTemporaryDir folder;
    std::unique_ptr<testsupport::TempConfigHome> home;
    std::unique_ptr<testsupport::DialogRecorder> dialogs;
    std::unique_ptr<App> app;
    int asked = 0;
    QString chosen;
    QString lastFilter;
    QString lastProposed;
};

TEST_F(LogFileTest, TextFileTypeFiltersTheSaveDialog)
{
    const FileType &text = FileTypes::Text();
    EXPECT_EQ(text.name, QStringLiteral("text/plain"));
    EXPECT_EQ(text.macType, QStringLiteral("TEXT"));
    EXPECT_EQ(text.uniformTypeIdentifier, QStringLiteral("public.text"));
    EXPECT_EQ(text.conformsTo, QStringLiteral("public.content"));
    EXPECT_TRUE(text.imported);
    EXPECT_EQ(text.suffixes().size(), 17);
    EXPECT_EQ(FileTypes::all().size(), 1);
    FileTypes::_Initialize();
    EXPECT_EQ(FileTypes::all().size(), 1);

    chosen.clear();
    app->SaveLogFile(QStringLiteral("x\n"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(lastProposed, QStringLiteral("Solbarra Log File"));
    EXPECT_TRUE(lastFilter.startsWith(QStringLiteral("Text files (*.asc *.ascii ")));
    EXPECT_TRUE(lastFilter.contains(QStringLiteral(" *.txt)")));
}

TEST_F(LogFileTest, FileIsHeaderThenTheTextUnchanged)
{
    const struct {
        const char *what;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"two lines", QStringLiteral("Master wheel stopped\nRed lock on\n"), "Master wheel stopped\nRed lock on\n"},
        {"empty log", QString(), ""},
        {"mixed line ends kept", QStringLiteral("a\r\nb\rc"), "a\r\nb\rc"},
        {"non-ASCII as UTF-8", QStringLiteral("Aux. 1 \u00e9\u2192\n"), "Aux. 1 \xc3\xa9\xe2\x86\x92\n"},
    };
    for (const auto &c : cases) {
        app->logFile.clear();
        chosen = folder.filePath(QString::fromLatin1(c.what) + QStringLiteral(".txt"));
        saveAndExpect(c.text, c.bytes);
        EXPECT_EQ(app->logFile, chosen) << c.what;
    }
}

TEST_F(LogFileTest, HeaderIsTheMomentOfTheSaveInTheUsersLongFormats)
{
    const struct {
        const char *what;
        QDateTime when;
        QLocale locale;
        QByteArray header;
    } cases[] = {
        {"British, UTC", kSaveTime, kBritish, kHeader},
        {"German, an hour east of UTC", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58), QTimeZone(3600)),
         QLocale(QLocale::German, QLocale::Germany),
         "Solbarra log file. Created Dienstag, 31. Dezember 2024, at 23:59:58 UTC+01\n\n\n***************\n\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::setWallClockForTesting(platform::FixedWallClock{c.when, c.locale});
        app->logFile.clear();
        chosen = folder.filePath(QString::fromLatin1(c.what) + QStringLiteral(".txt"));
        saveAndExpect(QStringLiteral("line\n"), "line\n", c.header);
    }
}

TEST_F(LogFileTest, FirstSaveAsksLaterSavesReplaceTheSameFile)
{
    chosen = folder.filePath(QStringLiteral("log.txt"));
    saveAndExpect(QStringLiteral("a much longer first log text\nwith two lines\n"),
                  "a much longer first log text\nwith two lines\n");
    // The next save carries its own time.
    platform::setWallClockForTesting(platform::FixedWallClock{kSaveTime.addSecs(61), kBritish});
    saveAndExpect(QStringLiteral("short\n"), "short\n",
                  "Solbarra log file. Created Thursday, 7 March 2024, at 14:06:10 UTC\n\n\n***************\n\n");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(LogFileTest, CancelledDialogWritesNothingAndAsksAgainNextTime)
{
    chosen.clear();
    EXPECT_FALSE(app->SaveLogFile(QStringLiteral("line\n")));
    EXPECT_TRUE(app->logFile.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(dialogs->messages.isEmpty());

    chosen = folder.filePath(QStringLiteral("later.txt"));
    EXPECT_TRUE(app->SaveLogFile(QStringLiteral("line\n")));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(QFileInfo::exists(chosen));
}

TEST_F(LogFileTest, WriteThatFailsIsReportedNotSaved)
{
    const QString directory = folder.filePath(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir().mkpath(directory));
    writeFile(directory + QStringLiteral("/inside.txt"), "keep me");
    const struct {
        const char *what;
        QString path;
    } cases[] = {
        {"folder does not exist", folder.filePath(QStringLiteral("missing/log.txt"))},
        {"target is a folder", directory},
    };
    for (const auto &c : cases) {
        dialogs->messages.clear();
        app->logFile.clear();
        chosen = c.path;
        EXPECT_FALSE(app->SaveLogFile(QStringLiteral("line\n"))) << c.what;
        ASSERT_EQ(dialogs->messages.size(), 1) << c.what;
        EXPECT_TRUE(dialogs->messages.first().contains(QDir::toNativeSeparators(c.path))) << c.what;
        // The place is forgotten, so the next save asks for another.
        EXPECT_TRUE(app->logFile.isEmpty()) << c.what;
    }
    EXPECT_TRUE(QFileInfo(directory).isDir());
    EXPECT_EQ(readFile(directory + QStringLiteral("/inside.txt")), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
}

TEST_F(LogFileTest, FailedReplaceLeavesTheOldFileWhole)
{
    // A 250-character name is a valid file, but the temporary file written beside it
    // ("<name>.XXXXXX") exceeds the name limit, so the replacement fails before it
    // touches the old file, for every user. A write straight into the file would succeed.
    const QString target = folder.filePath(QString(250, QLatin1Char('L')));
    writeFile(target, "an earlier log, whole");
    chosen = target;
    EXPECT_FALSE(app->SaveLogFile(QStringLiteral("a newer log\n")));
    EXPECT_EQ(readFile(target), QByteArray("an earlier log, whole"));
    EXPECT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
