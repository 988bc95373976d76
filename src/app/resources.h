#pragma once
// The application's pictures and texts, found in the "Resources" folder beside the
// executable's folder. Each is loaded at most once per run and shared afterwards.

#include <QByteArray>
#include <QPixmap>
#include <QString>

// The faces of the on, dim and off contactor switches and the photograph on the About
// page ("<name>.png"). A picture that does not load gives a null pixmap and is tried
// again at the next call; once loaded it is kept for the rest of the run.
QPixmap on();
QPixmap off();
QPixmap dim1();
QPixmap Corvane_Photo();

// The whole of "AboutText.rtf" and "ManualText.rtf", bytes as they are in the file. Each
// file is tried once per run: a missing folder or file, or one that cannot be read,
// gives "" for the rest of the run, without a message.
QByteArray AboutTextRTF();
QByteArray ManualTextRTF();

namespace resources {

// The folder the resources are read from.
QString resourcesFolder();

// Test seams: read from another folder ("" returns to the application's own), and forget
// everything loaded or tried so far.
void setResourcesFolderForTesting(const QString &folder);
void resetForTesting();

} // namespace resources
