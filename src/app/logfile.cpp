#include "app/logfile.h"

#include "app/app.h"
#include "app/filetypes.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/filedialog.h"
#include "platform/files.h"

#include <QDir>

namespace {
const QString kProposedName = QStringLiteral("Solbarra Log File");
}

QString logFileHeader(const QDateTime &when)
{
    return QStringLiteral("Solbarra log file. Created ") + platform::longDate(when) + QStringLiteral(", at ") +
           platform::longTime(when) + QStringLiteral("\n\n\n") + QStringLiteral("***************") +
           QStringLiteral("\n\n");
}

bool App::SaveLogFile(const QString &text)
{
    if (logFile.isEmpty())
        logFile = platform::saveFileDialog(FileTypes::Text().nameFilter(), kProposedName);
    if (logFile.isEmpty())
        return false;

    const QByteArray bytes = (logFileHeader(platform::currentDateTime()) + text).toUtf8();
    // Written through a temporary file and renamed into place: a failed write leaves an
    // earlier log file whole.
    QString failure;
    if (!platform::writeFileAtomically(logFile, bytes, &failure)) {
        const QString failed = logFile;
        // Forget the place, so the next save asks for one that works.
        logFile.clear();
        platform::messageBox(QStringLiteral("The log could not be saved to \"%1\": %2.")
                                 .arg(QDir::toNativeSeparators(failed), failure));
        return false;
    }
    return true;
}
