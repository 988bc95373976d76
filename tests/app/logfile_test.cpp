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
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// ASSERT_TRUE inside a void helper returns from the helper only; the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Smaller than any log file the tests write.
constexpr rlim_t kMaxFileBytesInChild = 16;

// The clock stands still during these tests, in a known locale and zone.
const QDateTime kSaveTime(QDate(2024, 3, 7), QTime(14, 5, 9), QTimeZone::utc());
// Used with the fixed clock so that the weekday and month names in the header come out in English.
const QLocale kBritish(QLocale::English, QLocale::UnitedKingdom);
// The header expected for kSaveTime in kBritish: the long date and time on one line, two blank
// lines, then the asterisk row and one blank line before the text.
const QByteArray kHeader = "Solbarra log file. Created Thursday, 7 March 2024, at 14:05:09 UTC\n\n\n***************\n\n";

// Each test gets a fresh config home, a dialog recorder and an opened App, in that order, and
// TearDown releases them in reverse.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<testsupport::TempConfigHome>();
        dialogs = std::make_unique<testsupport::DialogRecorder>();
        app = std::make_unique<App>();
        app->open();
        // The wall clock is pinned so every header can be predicted; TearDown restores the real
        // clock by passing nullopt.
        platform::setWallClockForTesting(platform::FixedWallClock{kSaveTime, kBritish});
        // The responder counts its calls and keeps the filter and proposed name of the last one,
        // answering with whatever chosen holds at that moment.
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
        // The ASSERT ends only saveAndExpect; the file is then compared whole, header included.
        ASSERT_TRUE(app->SaveLogFile(text));
        EXPECT_EQ(readFile(app->logFile), header + textBytes);
    }

    // Declared first, so it is destroyed after the other members.
    QTemporaryDir folder;
    std::unique_ptr<testsupport::TempConfigHome> home;
    std::unique_ptr<testsupport::DialogRecorder> dialogs;
    std::unique_ptr<App> app;
    int asked = 0;
    QString chosen;
    QString lastFilter;
    QString lastProposed;
};

// Checks the one text file type's fields, that a second _Initialize does not add a copy, and what
// the save dialog is given as filter and proposed name.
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

    // A cancel is enough to see what the dialog was asked.
    chosen.clear();
    app->SaveLogFile(QStringLiteral("x\n"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(lastProposed, QStringLiteral("Solbarra Log File"));
    // All suffixes appear in one pair of parentheses, starting with the first two and ending with
    // txt.
    EXPECT_TRUE(lastFilter.startsWith(QStringLiteral("Text files (*.asc *.ascii ")));
    EXPECT_TRUE(lastFilter.contains(QStringLiteral(" *.txt)")));
}

// The text follows the header unchanged: no line-end conversion, UTF-8 for non-ASCII (é takes two
// bytes, → three), and nothing at all for an empty log.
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
        // Clearing logFile makes every save ask for a path, so each case writes its own file named
        // after the case.
        app->logFile.clear();
        chosen = folder.filePath(QString::fromLatin1(c.what) + QStringLiteral(".txt"));
        saveAndExpect(c.text, c.bytes);
        // After a successful save logFile holds the chosen path.
        EXPECT_EQ(app->logFile, chosen) << c.what;
    }
}

// The header uses the clock's locale for weekday and month names and the zone's offset, shown here
// as UTC+01 for a zone 3600 seconds east.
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

// Only the first save asks; the second writes to the same path, and the whole-file comparison
// shows that no bytes of the longer first text remain.
TEST_F(LogFileTest, FirstSaveAsksLaterSavesReplaceTheSameFile)
{
    chosen = folder.filePath(QStringLiteral("log.txt"));
    saveAndExpect(QStringLiteral("a much longer first log text\nwith two lines\n"),
                  "a much longer first log text\nwith two lines\n");
    // The next save carries its own time.
    platform::setWallClockForTesting(platform::FixedWallClock{kSaveTime.addSecs(61), kBritish});
    // 61 seconds after 14:05:09 is 14:06:10, which this header shows.
    saveAndExpect(QStringLiteral("short\n"), "short\n",
                  "Solbarra log file. Created Thursday, 7 March 2024, at 14:06:10 UTC\n\n\n***************\n\n");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

// A cancel returns false, keeps logFile empty, creates no file and reports nothing; the next save
// asks again.
TEST_F(LogFileTest, CancelledDialogWritesNothingAndAsksAgainNextTime)
{
    chosen.clear();
    EXPECT_FALSE(app->SaveLogFile(QStringLiteral("line\n")));
    EXPECT_TRUE(app->logFile.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(dialogs->messages.isEmpty());

    chosen = folder.filePath(QStringLiteral("later.txt"));
    EXPECT_TRUE(app->SaveLogFile(QStringLiteral("line\n")));
    // Two calls in all, since the cancel left no path behind.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(QFileInfo::exists(chosen));
}

// Each failing path gives false, exactly one message naming the path with native separators and
// the system's error text, and an empty logFile.
TEST_F(LogFileTest, WriteThatFailsIsReportedNotSaved)
{
    const QString directory = folder.filePath(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir().mkpath(directory));
    // A file inside the folder lets the end of the test show that the folder was neither replaced
    // nor emptied.
    writeFile(directory + QStringLiteral("/inside.txt"), "keep me");
    const struct {
        const char *what;
        QString path;
        int error;
    } cases[] = {
        {"folder does not exist", folder.filePath(QStringLiteral("missing/log.txt")), ENOENT},
        {"target is a folder", directory, EISDIR},
    };
    for (const auto &c : cases) {
        // Messages and logFile are reset in each case so that each case is judged alone.
        dialogs->messages.clear();
        app->logFile.clear();
        chosen = c.path;
        EXPECT_FALSE(app->SaveLogFile(QStringLiteral("line\n"))) << c.what;
        ASSERT_EQ(dialogs->messages.size(), 1) << c.what;
        // The place, then the system's words for what went wrong.
        const QString why = testsupport::systemError(c.error);
        EXPECT_EQ(dialogs->messages.first(),
                  QStringLiteral("The log could not be saved to \"%1\": %2.").arg(QDir::toNativeSeparators(c.path), why))
            << c.what;
        // The place is forgotten, so the next save asks for another.
        EXPECT_TRUE(app->logFile.isEmpty()) << c.what;
    }
    // Afterwards the folder still stands with its file, and the missing folder was not created.
    EXPECT_TRUE(QFileInfo(directory).isDir());
    EXPECT_EQ(readFile(directory + QStringLiteral("/inside.txt")), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
}

TEST_F(LogFileTest, FailedReplaceLeavesTheOldFileWhole)
{
    // The save runs in a child process whose files may not grow past a few bytes, so the
    // write fails partway, as on a full disk, for root as for everyone else. A save that
    // wrote straight into the file would leave it cut short.
    chosen = folder.filePath(QStringLiteral("log.txt"));
    writeFile(chosen, "an earlier log, whole");
    // The child is a copy of this process, so it saves with the same App, responder and recorder;
    // its verdict comes back only through the exit code.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of ending the child
        const rlimit limit{kMaxFileBytesInChild, kMaxFileBytesInChild};
        // Exit code 2 tells the parent that no size limit could be set.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        const bool saved = app->SaveLogFile(QStringLiteral("a newer log\n"));
        // The child succeeds only if the save returned false and exactly one message ends with the
        // system's text for EFBIG.
        const bool saysWhy = dialogs->messages.size() == 1
                             && dialogs->messages.first().endsWith(testsupport::systemError(EFBIG) + '.');
        // _exit skips destructors and atexit handlers, so the child does not tear down its copy of
        // the fixture.
        _exit(!saved && saysWhy ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A signal death means the child ended before it could report a verdict.
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the failed save was not reported, or not why; 2: no file size limit";
    EXPECT_EQ(readFile(chosen), QByteArray("an earlier log, whole"));
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // show up.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("log.txt")})
        << "no temporary file left";
}

// A 250-character name is saved three times, each save replacing the file without a message, and
// only that one file remains.
TEST_F(LogFileTest, NameThatSavesOnceSavesAgain)
{
    // 250 characters: a valid name, too long to carry a suffix for a temporary file.
    chosen = folder.filePath(QString(250, QLatin1Char('L')));
    // The texts grow longer and then shorter, so a tail left over from the longer text would fail
    // the byte comparison.
    for (const char *text : {"first\n", "second, longer\n", "third\n"}) {
        saveAndExpect(QString::fromLatin1(text), text);
        EXPECT_TRUE(dialogs->messages.isEmpty()) << text;
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(chosen).fileName()});
}

} // namespace
