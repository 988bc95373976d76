#include "platform/filedialog.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace platform {

namespace {
SaveFileResponder &responder()
{
    static SaveFileResponder r;
    return r;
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

    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QFileDialog::getSaveFileName(parent ? parent : QApplication::activeWindow(), QString(),
                                        QDir(folder).filePath(proposedName), filter);
}

} // namespace platform
