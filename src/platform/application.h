#pragma once
// The application object: one per run, created after the Qt application and destroyed
// before it, with an explicit open step that runs before the first window exists.

#include <QObject>
#include <QString>

namespace platform {

class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    static Application *current();

    // Runs Event_Open once.
    void open();
    bool isOpen() const { return opened_; }

    virtual void Event_Open();
    virtual void Event_EnableMenuItems();

    // Shows a tooltip with its top-left corner at a global position.
    void ShowTooltip(const QString &text, int x, int y);

    QString executableFolder() const;

    // Version data recorded on the application object.
    int majorVersion = 0;
    int minorVersion = 0;
    int bugVersion = 0;
    int stageCode = 0;
    int nonReleaseVersion = 0;
    QString shortVersion;

private:
    bool opened_ = false;
};

} // namespace platform
