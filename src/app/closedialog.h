#pragma once
// The modal question asked when the application quits with unsaved log lines:
// "Save contents of log window before closing?" with Cancel, Don't Save and Save.
// It saves nothing itself; the caller reads `answer` after ShowModal returns:
//
//     CloseDialog &dialog = CloseDialog::instance();
//     dialog.ShowModal();
//     switch (dialog.answer) { case CloseDialog::Save: ...; case CloseDialog::DontSave: ...;
//                              case CloseDialog::Cancel: ... }
//
// One instance, made on first use; the buttons hide it, they never close it.
// Return (or Enter) answers Save whichever button has the focus, Escape answers Cancel,
// and closing the window by any other way answers Cancel.
//
// Test seam: setResponder(fn). While a responder is installed, ShowModal shows the
// dialog, then calls fn(dialog) from inside its modal loop; fn answers by pressing a
// button (dialog.SaveButton->click()) or sending a key to the focused button. If the
// dialog is still shown when fn returns, the showing ends as Cancel.
// Without a responder of its own, while a message-dialog responder is installed
// (platform/dialogs.h, e.g. the tests' DialogRecorder), the dialog asks that one with
// the message and the buttons {"Save", "Cancel", "Don't Save"} and presses the button
// whose caption it answers (Cancel for any other answer).

#include "platform/window.h"

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

class CloseDialog : public platform::Window {
    Q_OBJECT
public:
    enum Answer : int64_t { Cancel = 0, DontSave = 1, Save = 2 };

    static CloseDialog &instance();
    static bool exists();
    // Releases the instance at the end of the run.
    static void destroyInstance();

    ~CloseDialog() override;

    // Shows the dialog modally and returns once a button has set `answer` and hidden it.
    // `answer` is Cancel when the showing begins. A call while the dialog is already
    // showing returns at once and changes nothing.
    void ShowModal();
    bool isShowingModal() const { return modal_; }

    // The button last pressed in the latest showing: 2 Save, 1 Don't Save, 0 Cancel.
    int64_t answer = Cancel;

    QWidget *Canvas1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *DontSaveButton = nullptr;

    void SaveButton_Action();
    void CancelButton_Action();
    void DontSaveButton_Action();

    using Responder = std::function<void(CloseDialog &dialog)>;
    static void setResponder(Responder responder);

    bool Event_CancelClose(bool appQuitting) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CloseDialog();
    void Layout();
    void CreateControls();
    void finish(int64_t pressed);
    void answerThroughResponders();

    bool modal_ = false;
    std::function<void()> quitLoop_;
};
