/*
 * Exercises the settings store that cQFpreferencesManager keeps as one XML file per name under a
 * temporary configuration home. Each test builds a TempConfigHome and a DialogRecorder, sometimes
 * seeds the file, then opens a manager and reads or writes through it. Values live in memory while
 * the manager exists and reach disk only when it is destroyed, so file checks come after its scope
 * closes. Reported problems arrive as dialog texts, and the tests compare those against exact
 * strings. The last test forks a child so that a size limit can make the save itself fail.
 */
#include "app/cqfpreferencesmanager.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::DialogRecorder;
using testsupport::TempConfigHome;

namespace {
const QString kName = QStringLiteral("org.example.prefs");
// Equals kName run through the file name rule checked in the first test, since the name does not
// already end in ".xml".
const QString kFile = QStringLiteral("org.example.prefs.xml");
// Smaller than any settings file the store writes.
constexpr rlim_t kMaxFileBytesInChild = 16;
} // namespace

// ".xml" is appended unless the name already ends in it, whatever the letter case. A bare "xml"
// has no dot and still gets the suffix, and an empty name gives ".xml".
TEST(Preferences, FileNameRule)
{
    struct Case {
        const char *name;
        const char *file;
    } cases[] = {
        {"org.example.app", "org.example.app.xml"},
        {"settings.xml", "settings.xml"},
        {"Settings.XmL", "Settings.XmL"},
        {"xml", "xml.xml"},
        {"a", "a.xml"},
        {".xml", ".xml"},
        {"", ".xml"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cQFpreferencesManager::fileNameFor(QString::fromUtf8(c.name)), QString::fromUtf8(c.file)) << c.name;
}

TEST(Preferences, FirstRunWritesOnlyAtRelease)
{
    TempConfigHome home;
    DialogRecorder dialogs;
    {
        // No file exists yet, so every lookup below falls back to its type's default.
        cQFpreferencesManager prefs(kName);
        // A missing key reads as 0, as an empty string and as false, and none of these reads shows
        // a dialog.
        EXPECT_FALSE(prefs.hasKey(QStringLiteral("window.main.left")));
        EXPECT_EQ(prefs.integerValue(QStringLiteral("window.main.left")), 0);
        EXPECT_EQ(prefs.stringValue(QStringLiteral("lanbox.ip.address")), QString());
        EXPECT_FALSE(prefs.booleanValue(QStringLiteral("lanbox.always.connect")));
        prefs.setIntegerValue(QStringLiteral("window.main.left"), 42);
        prefs.setStringValue(QStringLiteral("lanbox.ip.address"), QStringLiteral("127.0.0.1"));
        // Fifty writes to one key must leave one element holding the last value, 4000 + 49 = 4049.
        for (int i = 0; i < 50; ++i)
            prefs.setIntegerValue(QStringLiteral("lanbox.port"), 4000 + i);
        // A later rewrite of the first key, which must change its value in place and not move its
        // element.
        prefs.setIntegerValue(QStringLiteral("window.main.left"), -7);
        // The writes above are held in memory only; the file is written when the manager goes out
        // of scope.
        EXPECT_FALSE(QFileInfo::exists(home.file(kFile))) << "the file appears only at the end of the run";
    }
    // The manager's destructor has run, so the save has happened.
    const QByteArray bytes = home.read(kFile);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_TRUE(bytes.contains("<prefs version=\"1.0\">"));
    // Repeated writes update one element instead of appending new ones.
    EXPECT_EQ(bytes.count("key=\"lanbox.port\""), 1);
    // Elements appear in the order of their first writes.
    const auto left = bytes.indexOf("window.main.left");
    const auto ip = bytes.indexOf("lanbox.ip.address");
    const auto port = bytes.indexOf("lanbox.port");
    EXPECT_LT(left, ip);
    EXPECT_LT(ip, port);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A fresh manager reads back what the first one saved.
    cQFpreferencesManager again(kName);
    EXPECT_EQ(again.integerValue(QStringLiteral("window.main.left")), -7);
    EXPECT_EQ(again.integerValue(QStringLiteral("lanbox.port")), 4049);
    EXPECT_EQ(again.stringValue(QStringLiteral("lanbox.ip.address")), QStringLiteral("127.0.0.1"));
}

TEST(Preferences, ReadingValues)
{
    TempConfigHome home;
    DialogRecorder dialogs;
    // Covers numeric text of many shapes, a nested element and a duplicated key.
    home.write(kFile, "<?xml version=\"1.0\"?>\n<prefs version=\"1.0\">"
                      "<value key=\"pos\">3.9</value><value key=\"neg\">-3.9</value>"
                      "<value key=\"zero\">0</value><value key=\"false\">false</value>"
                      "<value key=\"one\">1</value><value key=\"huge\">1e300</value>"
                      "<value key=\"nhuge\">-1e300</value><value key=\"nan\">nan</value>"
                      "<value key=\"words\">many</value><value key=\"comma\">3,7</value>"
                      "<value key=\"min\">-9223372036854775808</value>"
                      "<value key=\"tiny\">1e-400</value><value key=\"ntiny\">-1e-400</value>"
                      "<value key=\"small\">0.000000001e-320</value><value key=\"longzero\">0.0e99999</value>"
                      "<value key=\"plus\">+3.9</value><value key=\"plusminus\">+-3</value>"
                      "<value key=\"plusplus\">++3</value>"
                      "<group><value key=\"deep\">12</value></group>"
                      "<value key=\"twice\">first</value><value key=\"twice\">second</value>"
                      "</prefs>");
    // The loop below shows that integer reads truncate toward zero and saturate at the int64_t
    // limits. Text with no leading number reads 0, a leading plus sign is accepted, and a comma
    // ends the number.
    cQFpreferencesManager prefs(kName);
    struct Case {
        const char *key;
        int64_t integer;
    } cases[] = {
        {"pos", 3},
        {"neg", -3},
        {"zero", 0},
        {"huge", std::numeric_limits<int64_t>::max()},
        {"nhuge", std::numeric_limits<int64_t>::min()},
        {"nan", 0},
        {"words", 0},
        {"comma", 3},
        {"min", std::numeric_limits<int64_t>::min()},
        // Too small for a real number is no overflow: it truncates to 0.
        {"tiny", 0},
        {"ntiny", 0},
        {"small", 0},
        {"longzero", 0},
        {"plus", 3},
        {"plusminus", 0},
        {"plusplus", 0},
        {"deep", 12},
    };
    for (const Case &c : cases)
        EXPECT_EQ(prefs.integerValue(QString::fromUtf8(c.key)), c.integer) << c.key;
    // The text "false" reads as true, so booleanValue does not match words, while "0" reads as
    // false.
    EXPECT_FALSE(prefs.booleanValue(QStringLiteral("zero")));
    EXPECT_TRUE(prefs.booleanValue(QStringLiteral("false")));
    EXPECT_TRUE(prefs.booleanValue(QStringLiteral("one")));
    // Keys are found inside nested elements, not only directly under the root.
    EXPECT_TRUE(prefs.hasKey(QStringLiteral("deep")));
    // With a duplicated key the first element answers reads, and a write changes the same element
    // that later reads return.
    EXPECT_EQ(prefs.stringValue(QStringLiteral("twice")), QStringLiteral("first"));
    prefs.setStringValue(QStringLiteral("twice"), QStringLiteral("changed"));
    EXPECT_EQ(prefs.stringValue(QStringLiteral("twice")), QStringLiteral("changed"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Quotes and operators in a key are matched as literal text. The false result for "other" after
// the write shows that the odd key did not make every key match.
TEST(Preferences, KeysAreNeverSplicedIntoTheQuery)
{
    TempConfigHome home;
    DialogRecorder dialogs;
    cQFpreferencesManager prefs(kName);
    const QString odd = QStringLiteral("it's ' or '1'='1");
    EXPECT_FALSE(prefs.hasKey(odd));
    prefs.setStringValue(odd, QStringLiteral("x"));
    EXPECT_TRUE(prefs.hasKey(odd));
    EXPECT_FALSE(prefs.hasKey(QStringLiteral("other")));
}

TEST(Preferences, EmptiedValueReadsBackAsEmptyWithoutABox)
{
    TempConfigHome home;
    DialogRecorder dialogs;
    {
        // The LanBox address field emptied: the document model keeps no text child.
        cQFpreferencesManager prefs(kName);
        // Writing an empty string leaves an element with no text child.
        prefs.setStringValue(QStringLiteral("lanbox.ip.address"), QString());
    }
    // Two runs are made so that the second one starts from a file saved by a run that set the text
    // and then cleared it again.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        {
            cQFpreferencesManager prefs(kName);
            EXPECT_TRUE(prefs.hasKey(QStringLiteral("lanbox.ip.address")));
            EXPECT_EQ(prefs.stringValue(QStringLiteral("lanbox.ip.address")), QString());
            // An element with no text reads as an empty string and as 0, with no dialog.
            EXPECT_EQ(prefs.integerValue(QStringLiteral("lanbox.ip.address")), 0);
            // The first edit, then the field emptied again.
            prefs.setStringValue(QStringLiteral("lanbox.ip.address"), QStringLiteral("1"));
            EXPECT_EQ(prefs.stringValue(QStringLiteral("lanbox.ip.address")), QStringLiteral("1"));
            prefs.setStringValue(QStringLiteral("lanbox.ip.address"), QString());
        }
        // Exactly one occurrence of the key name means the element was reused, not duplicated.
        EXPECT_EQ(home.read(kFile).count("lanbox.ip.address"), 1) << "one element keeps the key";
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('|')).toStdString();
}

// A value element that holds a child element instead of text still counts as present. Each lookup
// of it reports the dialog below, and reads give 0.
TEST(Preferences, ElementHoldingElementsIsReported)
{
    TempConfigHome home;
    DialogRecorder dialogs;
    home.write(kFile, "<prefs version=\"1.0\"><value key=\"lanbox.port\"><port>4777</port></value></prefs>");
    {
        cQFpreferencesManager prefs(kName);
        EXPECT_TRUE(prefs.hasKey(QStringLiteral("lanbox.port")));
        EXPECT_EQ(prefs.integerValue(QStringLiteral("lanbox.port")), 0);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0], QStringLiteral("Node is not an textNode cQFpreferencesManager/getTextNode."));
        prefs.setIntegerValue(QStringLiteral("lanbox.port"), 4778);
        // setIntegerValue looks the key up before writing, so the element is reported a second
        // time.
        ASSERT_EQ(dialogs.messages.size(), 2) << "the write looks the key up and reports it too";
        EXPECT_EQ(prefs.integerValue(QStringLiteral("lanbox.port")), 4778);
        EXPECT_EQ(dialogs.messages.size(), 2) << "once mended, the element reads without a message";
    }
    EXPECT_EQ(home.read(kFile).count("lanbox.port"), 1) << "the write lands in the existing element";
}

// Covers an empty file, a cut-off document, plain text and binary bytes. Each must give one "could
// not be read" dialog, a copy kept aside with its bytes unchanged, and defaults. The write is then
// saved into a new file.
TEST(Preferences, BrokenFilesAreKeptAsideAndDefaultsUsed)
{
    const QByteArray broken[] = {
        QByteArray(),
        QByteArray("<prefs version=\"1.0\"><value key=\"a\">1</val"),
        QByteArray("this is not xml"),
        QByteArray("\x00\x01\x02", 3),
    };
    for (const QByteArray &bytes : broken) {
        TempConfigHome home;
        DialogRecorder dialogs;
        home.write(kFile, bytes);
        {
            cQFpreferencesManager prefs(kName);
            // The hex dump names the failing input when the assertion trips.
            ASSERT_EQ(dialogs.messages.size(), 1) << bytes.toHex().constData();
            EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("could not be read")));
            EXPECT_FALSE(prefs.hasKey(QStringLiteral("a")));
            prefs.setIntegerValue(QStringLiteral("a"), 2);
        }
        // Expects the newly saved settings file plus the one copy kept aside.
        const QStringList files = QDir(home.path()).entryList(QDir::Files);
        ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
        QString aside;
        for (const QString &f : files)
            if (f != kFile)
                aside = f;
        EXPECT_TRUE(aside.startsWith(kFile + QStringLiteral(".unreadable-")));
        EXPECT_EQ(home.read(aside), bytes);
        cQFpreferencesManager again(kName);
        EXPECT_EQ(again.integerValue(QStringLiteral("a")), 2);
    }
}

// A document whose root is not the expected element is reported, yet its values are still read,
// and the writes, including a new key, are saved and read back.
TEST(Preferences, NoRootElement)
{
    TempConfigHome home;
    DialogRecorder dialogs;
    home.write(kFile, "<settings><value key=\"a\">5</value></settings>");
    {
        cQFpreferencesManager prefs(kName);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0], QStringLiteral("No root element in cQFpreferencesManager/constructor."));
        EXPECT_EQ(prefs.integerValue(QStringLiteral("a")), 5);
        prefs.setIntegerValue(QStringLiteral("a"), 6);
        prefs.setIntegerValue(QStringLiteral("b"), 7);
    }
    cQFpreferencesManager again(kName);
    EXPECT_EQ(again.integerValue(QStringLiteral("a")), 6);
    EXPECT_EQ(again.integerValue(QStringLiteral("b")), 7);
}

// The configuration home points below a plain file, so the preferences folder cannot be created.
// The store still works in memory, but the save at destruction can only report the problem.
TEST(Preferences, NoPreferencesFolder)
{
    TempConfigHome home;
    DialogRecorder dialogs;
    // A plain file where the folder should be: the folder cannot be had.
    const QString blocked = home.file(QStringLiteral("blocked"));
    home.write(QStringLiteral("blocked"), "x");
    qputenv("XDG_CONFIG_HOME", (blocked + QStringLiteral("/sub")).toUtf8());
    {
        cQFpreferencesManager prefs(kName);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0], QStringLiteral("Preferences folderitem is nil in cQFpreferencesManager/constructor."));
        EXPECT_FALSE(prefs.hasKey(QStringLiteral("a")));
        prefs.setIntegerValue(QStringLiteral("a"), 3);
        EXPECT_EQ(prefs.integerValue(QStringLiteral("a")), 3) << "writes are kept for the run";
    }
    // The second dialog comes from the save attempted when the manager was destroyed.
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1], QStringLiteral("Prefs file is nil in cQFpreferencesManager.save"));
}

TEST(Preferences, FailedSaveLeavesTheOldFileWhole)
{
    // The save runs in a child process whose files may not grow past a few bytes, so the
    // write fails partway, as on a full disk, for root as for everyone else. A store that
    // wrote straight into the settings file would leave it cut short.
    TempConfigHome home;
    // A valid file whose bytes must survive the failed save unchanged.
    const QByteArray original = "<prefs version=\"1.0\"><value key=\"a\">1</value></prefs>";
    home.write(kFile, original);
    // The fork keeps the size limit and the ignored signal out of the test process.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        DialogRecorder dialogs;
        std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of ending the child
        const rlimit limit{kMaxFileBytesInChild, kMaxFileBytesInChild};
        // Exit code 2 tells the parent that the limit could not be set, so the test did not run as
        // meant.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        {
            cQFpreferencesManager prefs(kName);
            prefs.setIntegerValue(QStringLiteral("a"), 2);
        }
        // Exit code 0 only when the save failure was the one and only dialog.
        _exit(dialogs.messages == QStringList{QStringLiteral("Exception in cQFpreferencesManager.save")} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal (for example SIGXFSZ, had it not been ignored) would make the exit
    // code meaningless.
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the failed save was not reported as such; 2: no file size limit";
    EXPECT_EQ(home.read(kFile), original);
    // QDir::Hidden is included so that a dot-named file left behind would also be caught.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kFile}) << "no temporary file left";
}
