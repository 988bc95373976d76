#include "platform/filedialog.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace platform {

namespace {
SaveFileResponder &responder()
{
    static SaveFileResponder r;
    return r;
}

// The folder of the file last chosen in a save dialog of this run; empty before the first.
QString &lastSaveFolder()
{
    static QString folder;
    return folder;
}

// Where a save dialog opens: the folder of the file last chosen in this run while it still
// exists, otherwise the documents folder, or the home folder when there is none.
QString startFolder()
{
    if (!lastSaveFolder().isEmpty() && QDir(lastSaveFolder()).exists())
        return lastSaveFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

// Qt's file dialog keeps its own state (the folders visited, its view) through QSettings,
// in QtProject.conf in the user's configuration folder. Solbarra persists nothing but its
// settings file, so that state lives in a folder of this run, removed at exit. (It does
// not choose the folder the dialog opens in: startFolder does.)
void keepQtDialogStateForThisRun()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/solbarra-dialogs-XXXXXX"));
    static const bool redirected = [] {
        // Should no temporary folder be made, Qt's file goes to the temporary location:
        // anywhere but the configuration folder.
        const QString path =
            folder.isValid() ? folder.path() : QDir::tempPath() + QStringLiteral("/solbarra-dialogs");
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, path);
        return true;
    }();
    Q_UNUSED(redirected);
}
} // namespace

void setSaveFileResponder(SaveFileResponder r) { responder() = std::move(r); }
bool hasSaveFileResponder() { return static_cast<bool>(responder()); }

QString saveFileDialog(const QString &filter, const QString &proposedName, QWidget *parent)
{
    if (responder())
        return responder()(filter, proposedName);
    if (hasDialogResponder())
        return {};

    keepQtDialogStateForThisRun();
    const QString chosen = QFileDialog::getSaveFileName(parent ? parent : QApplication::activeWindow(), QString(),
                                                        QDir(startFolder()).filePath(proposedName), filter);
    if (!chosen.isEmpty())
        lastSaveFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}

} // namespace platform
