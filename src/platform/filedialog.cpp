#include "platform/filedialog.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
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

// Qt's file dialog keeps its own state (the folders visited, its view) through QSettings,
// in QtProject.conf in the user's configuration folder. Solbarra persists nothing but its
// settings file, so that state lives in a folder of this run, removed at exit: the dialog
// still remembers the last folder from one save to the next.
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
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QFileDialog::getSaveFileName(parent ? parent : QApplication::activeWindow(), QString(),
                                        QDir(folder).filePath(proposedName), filter);
}

} // namespace platform
