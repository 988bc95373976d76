/*
 * Shows message boxes and message dialogs with QMessageBox, unless a responder set through
 * setDialogResponder is installed; then the responder answers in place of each one.
 * showMessageDialog builds the responder's button list in the same order the real dialog adds its
 * buttons.
 */
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {
DialogResponder &responder()
{
    // Empty until setDialogResponder installs one; an empty std::function tests false, so the real
    // boxes show.
    static DialogResponder r;
    return r;
}
} // namespace

void setDialogResponder(DialogResponder r) { responder() = std::move(r); }
bool hasDialogResponder() { return static_cast<bool>(responder()); }

void messageBox(const QString &text)
{
    if (responder()) {
        responder()(text, {});
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QString showMessageDialog(const MessageDialogSpec &spec)
{
    // Action first, then cancel and alternate only when they have a caption: the list a responder
    // receives.
    QStringList buttons{spec.actionButton};
    if (!spec.cancelButton.isEmpty())
        buttons << spec.cancelButton;
    if (!spec.alternateButton.isEmpty())
        buttons << spec.alternateButton;
    if (responder())
        return responder()(spec.message, buttons);

    QMessageBox box(spec.parent ? spec.parent : QApplication::activeWindow());
    box.setIcon(spec.caution ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setText(spec.message);
    box.setInformativeText(spec.explanation);
    QPushButton *action = box.addButton(spec.actionButton, QMessageBox::AcceptRole);
    QPushButton *cancel = nullptr;
    if (!spec.cancelButton.isEmpty())
        cancel = box.addButton(spec.cancelButton, QMessageBox::RejectRole);
    if (!spec.alternateButton.isEmpty())
        box.addButton(spec.alternateButton, QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    if (cancel)
        box.setEscapeButton(cancel);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // No button recorded as pressed: the answer is the cancel caption, which is empty when the
    // dialog has no cancel button.
    if (!clicked)
        return spec.cancelButton;
    return clicked->text();
}

} // namespace platform
