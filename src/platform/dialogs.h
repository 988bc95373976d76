#pragma once
// Message boxes and message dialogs. Both are modal. Tests install a responder so
// that no dialog blocks: the responder sees every box and dialog and answers them.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace platform {

// The one-line message box with an OK button.
void messageBox(const QString &text);

struct MessageDialogSpec {
    QString message;
    QString explanation;
    bool caution = true;
    QString actionButton = QStringLiteral("OK"); // the default button (Return)
    QString cancelButton;                        // empty: none (Escape / closing answers it)
    QString alternateButton;                     // empty: none
    QWidget *parent = nullptr;                   // shown modal to this window when given
};

// Shows the dialog and answers the caption of the button pressed. Closing the
// dialog without a button answers the cancel button's caption (or "" without one).
QString showMessageDialog(const MessageDialogSpec &spec);

// Test seam. A responder replaces every message box and message dialog:
// for a message box it gets (text, {}) and its answer is ignored; for a dialog it
// gets (message, buttons in the order action, cancel, alternate) and answers the
// caption of the button to press. Pass nullptr to show real dialogs again.
using DialogResponder = std::function<QString(const QString &message, const QStringList &buttons)>;
void setDialogResponder(DialogResponder responder);
bool hasDialogResponder();

} // namespace platform
