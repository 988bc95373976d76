#pragma once
// The save-file dialog. Tests install a responder so that no dialog blocks: the
// responder answers the path the user would have chosen, or "" for a cancel.

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Asks where to save a file. filter is a Qt name filter ("Text files (*.txt *.text)");
// proposedName is the file name offered. The dialog opens in the folder of the last file
// chosen in this run; the first time (or once that folder is gone) in the user's documents
// folder, or the home folder when there is none. Answers the chosen path, or "" when the
// user cancelled.
QString saveFileDialog(const QString &filter, const QString &proposedName, QWidget *parent = nullptr);

// Test seam. The responder gets (filter, proposed name) and answers the chosen path or ""
// for a cancel. Pass nullptr to show the real dialog again.
// While a message-dialog responder is installed (dialogs.h) and no save-file responder
// is, the save dialog answers "" (cancel): a test never blocks on a dialog it did not
// expect.
using SaveFileResponder = std::function<QString(const QString &filter, const QString &proposedName)>;
void setSaveFileResponder(SaveFileResponder responder);
bool hasSaveFileResponder();

} // namespace platform
