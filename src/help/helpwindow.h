#pragma once
// The one design behind the about window and the manual window: a resizable document
// window filled by a read-only styled text area, which remembers its frame across runs
// and passes the console keys typed in it to the main window.

#include "platform/window.h"

#include <QByteArray>
#include <QString>

class App;
class QTextEdit;

class HelpWindow : public platform::Window {
    Q_OBJECT
public:
    // What tells the two windows apart.
    struct Design {
        QString title;
        QString textAreaName;     // the name the text area is registered under
        QString settingsPrefix;   // "window.about": the four place settings hang below it
        bool App::*openFlag;      // the App flag that is true while the window is open
    };

    static constexpr int kDesignWidth = 600;
    static constexpr int kDesignHeight = 400;
    static constexpr int kMinimumSize = 64;
    static constexpr int kMaximumSize = 32000;
    // The default place lies this far inside the top right corner of the screen.
    static constexpr int kCornerInset = 20;

    ~HelpWindow() override;

    QTextEdit *textArea() const;
    const Design &design() const { return design_; }

    virtual void Layout();
    virtual void CreateControls();
    virtual void AddMenuHandlers();
    // Places the window from its settings, or at the default place, and sets its open flag.
    virtual void Event_Open();
    // Records the place and clears the open flag.
    void Event_Close() override;
    virtual void Event_EnableMenuItems();
    bool Event_KeyDown(const QString &key) override;
    virtual bool _windowsMinimize_Action();
    virtual bool _WindowsClose_Action();
    virtual bool _windowsZoom_Action();

protected:
    explicit HelpWindow(Design design);

    // Runs the creation in its order and shows the window. Called by the accessor of
    // the concrete window, once the object is whole (the steps are virtual).
    void build();

    // The text area's own events, raised to the concrete window's named handlers.
    virtual void textAreaOpened(QTextEdit *textArea) = 0;
    virtual bool textAreaKeyDown(QTextEdit *textArea, const QString &key) = 0;

    // The place settings' names.
    QString settingName(const char *which) const;

private:
    Design design_;
    QTextEdit *textArea_ = nullptr;
    bool open_ = false;
};

// Closes the about and manual windows that are open through their close events (their
// places stored), at the quit, before the settings are written. Released later, as every
// closed window is.
void closeHelpWindows();
