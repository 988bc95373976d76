// The About and Manual pages of the main window, and what every help text area does
// with the keys typed into it.

#include "appfixture.h"

#include "app/resources.h"
#include "console/controls/rotarycontrolclass.h"
#include "help/aboutwindow.h"
#include "help/helptext.h"
#include "help/manualwindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

// Press then release, sent straight to the widget regardless of focus, so results can be checked
// right after.
void sendKey(QWidget *to, int qtKey, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(to, &release);
}

// Keys whose first character is up (30) or down (31) are kept by the text without asking the
// console; any other key is offered whole to the console, whose answer becomes the result.
TEST(HelpTextAreaKeys, UpAndDownStayWithTheTextEverythingElseAsksTheConsole)
{
    // consoleAnswers is what the fake console returns; asked says whether it must be called; used
    // is the expected return value.
    const struct {
        QString key;
        bool consoleAnswers;
        bool asked;
        bool used;
    } cases[] = {
        {QString(QChar(30)), true, false, false}, // up arrow
        {QString(QChar(31)), true, false, false}, // down arrow
        {QString(QChar(28)), true, true, true},   // left arrow, a console key
        {QString(QChar(29)), false, true, false},
        {QStringLiteral("q"), true, true, true},
        {QStringLiteral("Q"), false, true, false},
        {QString(QChar(30)) + QLatin1Char('q'), true, false, false}, // only the first character counts
        {QStringLiteral("q") + QChar(30), true, true, true},
    };
    for (const auto &c : cases) {
        // Traced in hex because most of these keys are unprintable control characters.
        SCOPED_TRACE(c.key.toUtf8().toHex().constData());
        QStringList asked;
        const bool used = help::textAreaKeyDown(c.key, [&](const QString &k) {
            asked << k;
            return c.consoleAnswers;
        });
        EXPECT_EQ(used, c.used);
        // When asked, the console receives the whole string, trailing characters included, and is
        // asked once.
        EXPECT_EQ(asked, c.asked ? QStringList{c.key} : QStringList{});
    }
}

// One main-window tab per row: the member holding its text area, its RTF source and how to open
// the matching help window.
struct Page {
    const char *name;
    QTextEdit *MainWindow::*textArea;
    QByteArray (*rtf)();
    HelpWindow &(*openWindow)();
};

void PrintTo(const Page &value, std::ostream *os) { *os << value.name; }

const Page kPages[] = {
    {"About", &MainWindow::TextAreaAbout, AboutTextRTF, []() -> HelpWindow & { return (AboutWindow::instance()); }},
    {"Manual", &MainWindow::TextAreaManual, ManualTextRTF,
     []() -> HelpWindow & { return (ManualWindow::instance()); }},
};

class HelpPageTest : public testsupport::AppFixture, public ::testing::WithParamInterface<Page> {
protected:
    void TearDown() override
    {
        closeHelpWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppFixture::TearDown();
    }
    // Reads the text area through the row's pointer-to-member on the fixture's main window.
    QTextEdit *area() const { return window->*GetParam().textArea; }
};

TEST_P(HelpPageTest, ShowsTheSameStyledTextAsItsWindow)
{
    ASSERT_NE(area(), nullptr);
    // A page is filled by the time it is first shown (the manual only then).
    window->windowTabPanel->setCurrentIndex(area() == window->TextAreaAbout ? 0 : 3);
    EXPECT_FALSE(area()->toPlainText().isEmpty());
    HelpWindow &w = GetParam().openWindow();
    // The page and the window must produce identical HTML from the same resource.
    EXPECT_EQ(area()->document()->toHtml(), w.textArea()->document()->toHtml());
}

TEST_P(HelpPageTest, NonConsoleKeysLeaveTheReadOnlyTextUnchanged)
{
    ASSERT_NE(area(), nullptr);
    const QString before = area()->document()->toHtml();
    sendKey(area(), Qt::Key_Q, QStringLiteral("Q"), Qt::ShiftModifier);
    // Delete, like a shifted letter, must not change the read-only text.
    sendKey(area(), Qt::Key_Delete, QStringLiteral("\x7f"));
    EXPECT_EQ(area()->document()->toHtml(), before);
}

TEST_P(HelpPageTest, ConsoleKeysTurnTheWheelsWithoutMovingTheInsertionPoint)
{
    ASSERT_NE(area(), nullptr);
    ASSERT_NE(window->Corvanewheel, nullptr);
    ASSERT_NE(window->redWheel, nullptr);
    area()->moveCursor(QTextCursor::Start);
    const double master = window->Corvanewheel->position;
    sendKey(area(), Qt::Key_Right, QString());
    // Right lowers the wheel named Corvanewheel by 5 and "q" lowers the red wheel by 5, while the
    // cursor stays at the start.
    EXPECT_EQ(window->Corvanewheel->position, master - 5);
    EXPECT_EQ(area()->textCursor().position(), 0);
    const double red = window->redWheel->position;
    sendKey(area(), Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(window->redWheel->position, red - 5);
}

INSTANTIATE_TEST_SUITE_P(Both, HelpPageTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<Page> &info) { return std::string(info.param.name); });

class MissingManual : public testsupport::AppFixture {
protected:
    // Runs before the main window is built, so startup reads from a folder that holds only the
    // about text.
    void beforeWindowOpens() override
    {
        // Only the about text is there.
        QFile::copy(resources::resourcesFolder() + QStringLiteral("/AboutText.rtf"), folder.filePath(QStringLiteral("AboutText.rtf")));
        resources::setResourcesFolderForTesting(folder.path());
        resources::resetForTesting();
    }
    // The base teardown runs first, while the folder still serves as the resources folder; only
    // then is the normal folder restored.
    void TearDown() override
    {
        AppFixture::TearDown();
        resources::setResourcesFolderForTesting(QString());
        resources::resetForTesting();
    }
    // Lives as long as the fixture and is removed with it, after teardown has switched resources
    // back.
    QTemporaryDir folder;
};

TEST_F(MissingManual, LeavesTheManualPageEmptyAndStartUpSilent)
{
    ASSERT_NE(window->TextAreaManual, nullptr);
    EXPECT_TRUE(window->TextAreaManual->toPlainText().isEmpty());
    EXPECT_FALSE(window->TextAreaAbout->toPlainText().isEmpty());
    EXPECT_TRUE(dialogs->messages.isEmpty());
    // Read once per run: a file added now does not reach the manual window either.
    QFile::copy(folder.filePath(QStringLiteral("AboutText.rtf")), folder.filePath(QStringLiteral("ManualText.rtf")));
    EXPECT_TRUE(ManualWindow::instance().textArea()->toPlainText().isEmpty());
    closeHelpWindows();
    // Deletes the closed window now, while the temporary folder still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
