#pragma once
// The log window: a resizable window of its own showing the user-action log, with its
// own Save and Clear buttons. There is at most one; it copies the main log when it
// opens, and while it is open the main window mirrors every recorded line and every
// clear into it (MainWindow::appendTextToLog, clearLog). It remembers its place, not
// its size, in "window.log.left" and "window.log.top".
//
// Use:
//     LogWindow::instance().showAndRaise();   // "Open in new window", View > Log
//     LogWindow::closeIfOpen();                 // at quit, before the settings are written
//
// instance() creates the window when none exists: it is placed, filled with a copy of
// the main log, sets App::windowIsOpenLog and is shown at once. Closing it stores its
// place, clears the flag and releases it; the next instance() makes a new one.

#include "platform/window.h"

#include <QString>

class QFrame;
class QTextEdit;
class QPushButton;

class LogWindow : public platform::Window {
    Q_OBJECT
public:
    static LogWindow &instance();
    static bool exists();
    // Closes the open window through its close event (its place stored), at the quit,
    // before the settings are written. Released later, as every closed window is.
    static void closeIfOpen();
    // Releases the window without its close event (tests).
    static void destroyInstance();

    ~LogWindow() override;

    // Controls, in creation order.
    QFrame *Placard2 = nullptr;
    QPushButton *SaveButtonLog = nullptr;
    QPushButton *ClearButtonLog = nullptr;
    QTextEdit *TextAreaLog = nullptr;

    // Called by the main window's log while this window is open.
    virtual void appendTextToLog(const QString &text);
    virtual void clearLog();

    // Control handlers.
    virtual void SaveButtonLog_Action();
    virtual void SaveButtonLog_MouseEnter();
    virtual void SaveButtonLog_MouseExit();
    virtual void ClearButtonLog_Action();
    virtual void ClearButtonLog_MouseEnter();
    virtual void ClearButtonLog_MouseExit();
    virtual bool TextAreaLog_KeyDown(const QString &key);

    // Window events.
    virtual void Event_Open();
    void Event_Close() override;
    virtual void Event_Resized();
    bool Event_KeyDown(const QString &key) override;

    // Menu commands and their enabling. Item names: "EditClear", "EditCopy",
    // "windowsMinimize", "WindowsClose", "windowsZoom" (matched without regard to case).
    virtual void AddMenuHandlers();
    virtual void Event_EnableMenuItems();
    virtual bool _EditClear_Action();
    virtual bool _EditCopy_Action();
    virtual bool _windowsMinimize_Action();
    virtual bool _WindowsClose_Action();
    virtual bool _windowsZoom_Action();
    // What the enabling pass decides, for the menu layer and for tests.
    bool editCopyEnabled() const;
    bool editClearEnabled() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LogWindow();
    void Layout();
    void CreateControls();
    void placeControls();
    void scrollToEnd();
};
