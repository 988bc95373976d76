#pragma once
// The application object: the state the windows share, the application-wide menu
// handlers, the log's save operation and the stage lamps.

#include "app/cqfpreferencesmanager.h"
#include "platform/application.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class App : public platform::Application {
    Q_OBJECT
public:
    App();
    ~App() override;

    // The single application object; it exists from early start-up to the end of the run.
    static App &instance();
    static bool exists();

    // Lamp levels of dimmers 1 to 24; slot 0 is never used.
    std::array<int64_t, 25> level{};
    bool showTT = false;
    std::unique_ptr<cQFpreferencesManager> preferences;
    int64_t ArtNetStartAddressZeroBased = 0;
    QString logFile; // the file chosen for saving the log during this run; "" for none
    bool windowIsOpenLog = false;
    bool windowIsOpenManual = false;
    bool windowIsOpenAbout = false;

    void Event_Open() override;
    void Event_EnableMenuItems() override;

    // Application menu handlers (bound by item name).
    virtual bool _toolTips_Action();
    virtual bool _About_Action();
    virtual bool _FileSaveLog_Action();
    virtual bool _FileSaveLogAs_Action();
    virtual bool _EditPreferences_Action();
    virtual bool _HelpManual_Action();
    virtual bool _viewStage_Action();
    virtual bool _viewConnect_Action();
    virtual bool _viewLog_Action();

    // The mouse-enter handlers' tooltip: the text with its top-left corner 10 pixels
    // right of and below the mouse, only while showTT is on (and the application exists).
    static void showTooltipBesideMouse(const QString &text);

    // Shows a dimmer's level on its stage lamp and records it. Lamps outside 1 to 24 are ignored.
    virtual void setLamp(int64_t lamp, int64_t level);
    // Saves the log text with the header; answers true only when the file was written.
    virtual bool SaveLogFile(const QString &text);

    // Binds the nine application menu handlers to their items by name.
    void bindMenuHandlers();

    // The settings file's name (before ".xml" is added), from the build.
    static QString identifier();
};
