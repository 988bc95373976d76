// The save-before-quit dialog: its answers by button, key and window close, a fresh
// answer at every showing, and hiding rather than closing.

#include "app/closedialog.h"
#include "log_fixture.h"
#include "testenv.h"

#include <QApplication>
#include <QWindow>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each test leaves no responder set and destroys the one dialog, so the next test's instance()
// starts from a fresh dialog.
class CloseDialogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Responders capture test locals by reference (answerWhileShown, nestedAnswer), so one
        // left set after its test would write to dead storage at a later showing.
        CloseDialog::setResponder(nullptr);
        CloseDialog::destroyInstance();
    }

    // Shows the dialog; the responder acts on it from inside the modal loop.
    int64_t showAndAnswer(CloseDialog::Responder responder)
    {
        // The responder must be set before ShowModal, because it is called from inside the modal
        // loop, and the loop has ended by the time ShowModal returns.
        CloseDialog::setResponder(std::move(responder));
        CloseDialog &dialog = CloseDialog::instance();
        dialog.ShowModal();
        // The answer is read after ShowModal returns, when the responder has acted and the dialog
        // is hidden again.
        return dialog.answer;
    }

    // sendEvent delivers the press and its release at once to the given button, whatever has the
    // focus, so each case picks the button its key lands on.
    static void pressKey(QWidget *target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
};

TEST_F(CloseDialogTest, DesignHasTheQuestionAndThreeButtonsInReadingOrder)
{
    CloseDialog &dialog = CloseDialog::instance();
    EXPECT_EQ(dialog.content()->size(), QSize(354, 90));
    dialog.show();
    // The window's size equals the content's 354 by 90, so nothing else, such as a menu bar, takes
    // room inside it.
    EXPECT_EQ(dialog.size(), QSize(354, 90)) << "the content is the whole window";
    // Fixed at its design size: the window system is given no other.
    EXPECT_EQ(dialog.windowHandle()->minimumSize(), QSize(354, 90));
    EXPECT_EQ(dialog.windowHandle()->maximumSize(), QSize(354, 90));
    dialog.hide();
    EXPECT_TRUE(dialog.windowTitle().isEmpty());
    EXPECT_EQ(dialog.StaticText1->text(), QStringLiteral("Save contents of log window before closing?"));
    EXPECT_EQ(dialog.SaveButton->text(), QStringLiteral("Save"));
    EXPECT_EQ(dialog.CancelButton->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.DontSaveButton->text(), QStringLiteral("Don't Save"));
    // Left to right the buttons read Cancel, Don't Save, Save.
    EXPECT_LT(dialog.CancelButton->x(), dialog.DontSaveButton->x());
    EXPECT_LT(dialog.DontSaveButton->x(), dialog.SaveButton->x());
    EXPECT_TRUE(dialog.SaveButton->isDefault()) << "Save looks like the default button";
    EXPECT_FALSE(dialog.CancelButton->isDefault());
    EXPECT_FALSE(dialog.DontSaveButton->isDefault());
    EXPECT_EQ(dialog.Canvas1->geometry(), QRect(13, 13, 32, 32));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
}

TEST_F(CloseDialogTest, EachWayOfAnsweringGivesItsAnswer)
{
    struct Case {
        const char *what;
        CloseDialog::Responder act;
        int64_t expected;
    };
    // As the expected answers show, Return and Enter give Save on whichever button they reach,
    // Escape gives Cancel on any button, and Space presses the button it reaches. A close, or a
    // showing that presses nothing, keeps the starting Cancel.
    const Case cases[] = {
        {"click Save", [](CloseDialog &d) { d.SaveButton->click(); }, CloseDialog::Save},
        {"click Don't Save", [](CloseDialog &d) { d.DontSaveButton->click(); }, CloseDialog::DontSave},
        {"click Cancel", [](CloseDialog &d) { d.CancelButton->click(); }, CloseDialog::Cancel},
        {"Return on Save", [](CloseDialog &d) { pressKey(d.SaveButton, Qt::Key_Return); }, CloseDialog::Save},
        {"Return on Cancel", [](CloseDialog &d) { pressKey(d.CancelButton, Qt::Key_Return); }, CloseDialog::Save},
        {"Enter on Don't Save", [](CloseDialog &d) { pressKey(d.DontSaveButton, Qt::Key_Enter); },
         CloseDialog::Save},
        {"Escape on Save", [](CloseDialog &d) { pressKey(d.SaveButton, Qt::Key_Escape); }, CloseDialog::Cancel},
        {"Escape on Don't Save", [](CloseDialog &d) { pressKey(d.DontSaveButton, Qt::Key_Escape); },
         CloseDialog::Cancel},
        {"Space on Don't Save", [](CloseDialog &d) { pressKey(d.DontSaveButton, Qt::Key_Space); },
         CloseDialog::DontSave},
        {"window closed", [](CloseDialog &d) { d.close(); }, CloseDialog::Cancel},
        {"no button at all", [](CloseDialog &) {}, CloseDialog::Cancel},
    };
    // Each case shows the dialog twice: a first showing leaves a different answer behind, and the
    // second showing runs the case itself.
    for (const Case &c : cases) {
        // A different answer first, so a stale answer cannot pass for the right one.
        showAndAnswer([&c](CloseDialog &d) {
            // When the case expects Save, the first showing answers Don't Save; every other case
            // is preceded by Save, which no case expects besides Save.
            if (c.expected == CloseDialog::Save)
                d.DontSaveButton->click();
            else
                d.SaveButton->click();
        });
        EXPECT_EQ(showAndAnswer(c.act), c.expected) << c.what;
        CloseDialog &dialog = CloseDialog::instance();
        // However it was answered, the dialog ends hidden and out of its modal loop.
        EXPECT_FALSE(dialog.isVisible()) << c.what;
        EXPECT_FALSE(dialog.isShowingModal()) << c.what;
    }
}

TEST_F(CloseDialogTest, AnswerStartsAsCancelAtEveryShowing)
{
    EXPECT_EQ(showAndAnswer([](CloseDialog &d) { d.SaveButton->click(); }), CloseDialog::Save);
    int64_t answerWhileShown = -1;
    // The answer is read while the dialog is still shown. It must already be Cancel, even though
    // the showing before this one left Save.
    showAndAnswer([&answerWhileShown](CloseDialog &d) {
        answerWhileShown = d.answer;
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(answerWhileShown, CloseDialog::Cancel);
}

TEST_F(CloseDialogTest, ButtonsHideTheOneInstanceForReuse)
{
    CloseDialog *first = &CloseDialog::instance();
    showAndAnswer([](CloseDialog &d) { d.DontSaveButton->click(); });
    // A button hides the dialog rather than destroying it: the instance still exists, and the next
    // instance() is the same object.
    EXPECT_TRUE(CloseDialog::exists());
    EXPECT_EQ(&CloseDialog::instance(), first);
    EXPECT_FALSE(first->isVisible());
    // Closing the window keeps the same object too, and it can still be answered afterwards.
    showAndAnswer([](CloseDialog &d) { d.close(); });
    EXPECT_EQ(&CloseDialog::instance(), first);
    EXPECT_EQ(showAndAnswer([](CloseDialog &d) { d.SaveButton->click(); }), CloseDialog::Save);
}

TEST_F(CloseDialogTest, ShowingAgainWhileShownChangesNothing)
{
    int nestedAnswer = -1;
    showAndAnswer([&nestedAnswer](CloseDialog &d) {
        // A second ShowModal during a showing neither blocks nor resets anything; the outer
        // showing still ends with the Don't Save click.
        d.ShowModal(); // returns at once
        nestedAnswer = static_cast<int>(d.answer);
        EXPECT_TRUE(d.isVisible());
        d.DontSaveButton->click();
    });
    // The nested call left the answer at the Cancel that the outer showing started with.
    EXPECT_EQ(nestedAnswer, CloseDialog::Cancel);
    EXPECT_EQ(CloseDialog::instance().answer, CloseDialog::DontSave);
}

TEST_F(CloseDialogTest, MessageDialogRecorderAnswersItWhenNoResponderIsSet)
{
    // With no responder set, the showing goes to the recorder. The recorder is given the question
    // and the button captions, and the caption it returns becomes the answer.
    testsupport::DialogRecorder recorder;
    const struct {
        QString caption;
        int64_t expected;
    } cases[] = {
        {QStringLiteral("Save"), CloseDialog::Save},
        {QStringLiteral("Don't Save"), CloseDialog::DontSave},
        {QStringLiteral("Cancel"), CloseDialog::Cancel},
        {QStringLiteral("something else"), CloseDialog::Cancel},
    };
    for (const auto &c : cases) {
        QStringList offered;
        // offered is captured by reference, so each pass checks the captions given to its own
        // showing.
        recorder.answer = [&](const QString &, const QStringList &buttons) {
            offered = buttons;
            return c.caption;
        };
        CloseDialog::instance().ShowModal();
        // The returned caption maps onto the answer; a caption that matches no button gives
        // Cancel.
        EXPECT_EQ(CloseDialog::instance().answer, c.expected) << c.caption.toStdString();
        EXPECT_EQ(offered, (QStringList{QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")}));
    }
    // The recorder holds one message per showing, four in all, each of them the dialog's question.
    EXPECT_EQ(recorder.messages.size(), 4);
    EXPECT_EQ(recorder.messages.first(), QStringLiteral("Save contents of log window before closing?"));
}

// The dialog at the quit: asked only while the log holds unsaved lines, and a log that
// did not reach its file stops the quit.
class QuitWithLog : public testsupport::LogFixture {
protected:
    // Tries to quit; the dialog, when shown, is answered with the button.
    bool quit(QPushButton *CloseDialog::*button)
    {
        // The responder counts each showing and clicks the chosen button through the member
        // pointer, such as &CloseDialog::SaveButton.
        CloseDialog::setResponder([this, button](CloseDialog &d) {
            ++shown;
            (d.*button)->click();
        });
        // Quitting with appQuitting set to true; the result is true only when the window really
        // closed.
        return window->closeWindow(true);
    }
    int shown = 0;
};

TEST_F(QuitWithLog, CleanLogQuitsWithoutAsking)
{
    window->appendTextToLog(QStringLiteral("Red lock on"));
    // Clearing the log leaves no unsaved lines, so the quit goes on without the dialog being
    // shown.
    window->ClearButtonLog->click();
    EXPECT_TRUE(quit(&CloseDialog::CancelButton));
    EXPECT_EQ(shown, 0);
}

TEST_F(QuitWithLog, AnswersDecideWhetherTheQuitGoesOn)
{
    const struct {
        const char *what;
        QPushButton *CloseDialog::*button;
        const char *saveTo; // nullptr: the save dialog is cancelled
        bool quits;
        int messages;
    } cases[] = {
        {"Cancel", &CloseDialog::CancelButton, "log.txt", false, 0},
        {"Save, dialog cancelled", &CloseDialog::SaveButton, nullptr, false, 0},
        {"Save, write fails", &CloseDialog::SaveButton, "missing/log.txt", false, 1},
        {"Save", &CloseDialog::SaveButton, "log.txt", true, 0},
    };
    window->appendTextToLog(QStringLiteral("Red lock on"));
    int expectedShown = 0;
    for (const auto &c : cases) {
        // Each attempt starts with the stored log file and the messages emptied, so nothing from
        // an earlier case carries over.
        app->logFile.clear();
        dialogs->messages.clear();
        // An empty path stands for a cancelled save dialog. The path under "missing" lies in a
        // folder that does not exist, so writing to it fails and brings one message.
        chosen = c.saveTo ? folder.filePath(QLatin1String(c.saveTo)) : QString();
        EXPECT_EQ(quit(c.button), c.quits) << c.what;
        // Asked at every attempt while the log is dirty.
        EXPECT_EQ(shown, ++expectedShown) << c.what;
        EXPECT_EQ(dialogs->messages.size(), c.messages) << c.what;
        EXPECT_TRUE(window->pLogIsDirty) << c.what;
    }
    // Only the last case saves, so log.txt holds the single line that was logged.
    EXPECT_EQ(bodyOf(readFile(folder.filePath(QStringLiteral("log.txt")))), QByteArray("Red lock on\n"));
}

TEST_F(QuitWithLog, DontSaveQuitsWithoutWriting)
{
    window->appendTextToLog(QStringLiteral("Red lock on"));
    EXPECT_TRUE(quit(&CloseDialog::DontSaveButton));
    EXPECT_EQ(shown, 1);
    // With Don't Save, the quit goes on after one showing, and the fixture's asked count stays at
    // zero.
    EXPECT_EQ(asked, 0);
}

} // namespace
