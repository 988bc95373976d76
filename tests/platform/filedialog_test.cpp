// The real save dialog, used and closed as the operator would.

#include "platform/filedialog.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Plays the operator at the real dialog: notes where each dialog opened and what name it
// offered, then saves as the chosen path, or cancels when that is "". The path is
// entered in the name field, as the operator types it: QFileDialog::selectFile leaves
// that field alone once it has the keyboard focus, which under load may come before or
// after the call.
class Operator {
public:
    Operator()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || answered_)
                return;
            if (!seen_) {
                seen_ = true;
                ++shown;
                openedIn = dialog->directory().absolutePath();
                offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            }
            if (chosen_.isEmpty()) {
                answered_ = true;
                dialog->reject(); // the Cancel button
                return;
            }
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) { // fail, and close the dialog rather than leave the test waiting on it
                ADD_FAILURE() << "the save dialog has no name field";
                answered_ = true;
                dialog->reject();
                return;
            }
            if (name->text() != chosen_)
                name->setText(chosen_);
            // Save only once the dialog would answer the path entered.
            if (dialog->selectedFiles().value(0) == chosen_) {
                answered_ = true;
                static_cast<QDialog *>(dialog)->accept(); // the Save button
            }
        });
        poll_.start(10);
    }

    // Opens the dialog and answers it with path; checks the dialog answers the same.
    void save(const QString &path)
    {
        chosen_ = path;
        seen_ = answered_ = false;
        EXPECT_EQ(platform::saveFileDialog(QStringLiteral("Text files (*.txt)"), QStringLiteral("Log")), path);
    }
    void cancel() { save(QString()); }

    int shown = 0;
    QString openedIn;
    QString offered;

private:
    QString chosen_;
    bool seen_ = false;
    bool answered_ = false;
    QTimer poll_;
};

// The settings file is the program's one persisted file: Qt's own dialog state must not
// appear beside it in the user's configuration folder.
TEST(SaveFileDialog, LeavesNothingInTheConfigurationFolder)
{
    testsupport::TempConfigHome config;
    QTemporaryDir folder;
    Operator user;
    for (int use = 1; use <= 2; ++use)
        user.save(folder.filePath(QStringLiteral("log.txt")));
    EXPECT_EQ(user.shown, 2);
    const QStringList left = QDir(config.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.join(QStringLiteral(", ")).toStdString(), "");
}

TEST(SaveFileDialog, OpensInTheFolderOfTheLastSaveOfTheRun)
{
    // An earlier test's folder is gone by now, so the first dialog here starts afresh.
    testsupport::TempConfigHome config;
    QTemporaryDir home;
    const testsupport::ScopedEnvironment homeVariable("HOME", home.path().toUtf8());
    const QString documents = home.filePath(QStringLiteral("Documents"));
    QTemporaryDir elsewhere;
    const QString later = elsewhere.filePath(QStringLiteral("later"));
    ASSERT_TRUE(QDir().mkpath(later));
    Operator user;

    // No Documents folder: the home folder. A cancel leaves the start folder as it was.
    user.cancel();
    EXPECT_EQ(user.openedIn, home.path());
    ASSERT_TRUE(QDir().mkpath(documents));
    user.cancel();
    EXPECT_EQ(user.openedIn, documents);
    EXPECT_EQ(user.offered, QStringLiteral("Log"));

    user.save(elsewhere.filePath(QStringLiteral("log.txt")));
    EXPECT_EQ(user.openedIn, documents);
    user.save(QDir(later).filePath(QStringLiteral("log.txt")));
    EXPECT_EQ(user.openedIn, elsewhere.path());
    // A cancel after a save keeps the folder of that save.
    user.cancel();
    EXPECT_EQ(user.openedIn, later);
    EXPECT_EQ(user.offered, QStringLiteral("Log"));
    user.cancel();
    EXPECT_EQ(user.openedIn, later);

    // The last folder removed since: Documents again.
    ASSERT_TRUE(QDir(later).removeRecursively());
    user.cancel();
    EXPECT_EQ(user.openedIn, documents);
    EXPECT_EQ(user.shown, 7);
}

} // namespace
