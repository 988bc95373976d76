// The real save dialog, used and closed as the operator would.

#include "platform/filedialog.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The settings file is the program's one persisted file: Qt's own dialog state must not
// appear beside it in the user's configuration folder.
TEST(SaveFileDialog, LeavesNothingInTheConfigurationFolder)
{
    testsupport::TempConfigHome config;
    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("log.txt"));
    int shown = 0;
    QTimer operatorChooses;
    QObject::connect(&operatorChooses, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            ++shown;
            dialog->selectFile(chosen);
            static_cast<QDialog *>(dialog)->accept(); // the Save button
        }
    });
    operatorChooses.start(10);
    for (int use = 1; use <= 2; ++use)
        EXPECT_EQ(platform::saveFileDialog(QStringLiteral("Text files (*.txt)"), QStringLiteral("Log")), chosen);
    operatorChooses.stop();
    EXPECT_EQ(shown, 2);
    const QStringList left = QDir(config.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.join(QStringLiteral(", ")).toStdString(), "");
}

} // namespace
