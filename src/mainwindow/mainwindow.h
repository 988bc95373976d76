#pragma once
// The main window: the board on the left, the side panel with its six pages on the
// right. One class, declared here; its methods are defined in the folder of the
// subsystem they serve (src/console: the board, src/output: the Connect page,
// src/app: the log, src/help: the About and Manual pages, src/mainwindow: layout,
// navigation and life cycle).

#include "platform/window.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QRadioButton;
class QGroupBox;
class QTabWidget;
class QPlainTextEdit;
class QTextEdit;
class QPushButton;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QToolButton;
class QMenu;
class QAction;

class cDimmer;
class RotaryControlClass;
class cClickableBevelButton;
class cSlider;
class cQFArtNetSocket_monoport;
class cQFLanBoxUDPsocket;

namespace platform {
class Shape;
}

class MainWindow : public platform::Window {
    Q_OBJECT
public:
    enum OutputStatusType : int64_t { noOutput = 0, artNetOutput = 1, lanBoxOutput = 2 };

    // The single main window: the first call creates it, lays out its controls, runs
    // its open code and shows it.
    static MainWindow &instance();
    static bool exists();
    // Releases the window at the end of the run (after it has closed).
    static void destroyInstance();

    ~MainWindow() override;

    // ---- Fields -------------------------------------------------------------------
    // Slot = switch or dimmer number: 1-24 the dimmers, 25-30 the shaft contactors,
    // 31 the master contactor. Slot 0 and slots above 31 stay empty.
    std::array<cClickableBevelButton *, 61> onSwitch{};
    std::array<cClickableBevelButton *, 61> dimSwitch{};
    std::array<cClickableBevelButton *, 61> offSwitch{};
    std::array<cDimmer *, 61> slider{};
    std::array<QCheckBox *, 61> lock{};
    std::array<QLabel *, 61> dimmerLabel{};
    std::array<platform::Shape *, 61> tab{};
    std::array<platform::Shape *, 25> border{};
    std::array<platform::Shape *, 25> lamp{};
    std::array<QLabel *, 25> lampLabel{};

    OutputStatusType outputStatus = noOutput;
    bool pSocketErrorMessageWindowIsOpen = false;
    std::vector<int64_t> pAsciiKeyCodes;
    bool pLogIsDirty = false;

    cQFArtNetSocket_monoport *ArtNetSocket = nullptr;
    cQFLanBoxUDPsocket *LanBoxSocket = nullptr;

    // ---- Window events and own methods (src/mainwindow unless noted) ---------------
    void Layout();
    void CreateControls();
    virtual void AddMenuHandlers();
    void Event_Close() override;
    virtual void Event_Open();                                     // src/console
    bool Event_KeyDown(const QString &key) override;               // src/console
    bool Event_CancelClose(bool appQuitting) override;
    virtual void Event_EnableMenuItems();
    virtual bool _WindowsMinimize_Action();
    virtual bool _WindowsClose_Action();
    virtual bool _EditClear_Action();                              // src/app
    virtual void appendTextToLog(const QString &text);             // src/app
    virtual void clearLog();                                       // src/app
    virtual bool handleKeyDown(const QString &key);                // src/console

    // ---- Controls -----------------------------------------------------------------
    // Each control is also registered with the window under its name (set members
    // under the set's name and their index).

    // Console (created by src/mainwindow/layout_console.cpp).
    RotaryControlClass *Corvanewheel = nullptr;
    RotaryControlClass *redWheel = nullptr;
    RotaryControlClass *greenWheel = nullptr;
    RotaryControlClass *blueWheel = nullptr;
    RotaryControlClass *whiteWheel = nullptr;
    RotaryControlClass *Aux1Wheel = nullptr;
    RotaryControlClass *Aux2Wheel = nullptr;
    QGroupBox *GroupBoxRed = nullptr;
    QGroupBox *GroupBoxGreen = nullptr;
    QGroupBox *GroupBoxBlue = nullptr;
    QGroupBox *GroupBoxWhite = nullptr;
    QGroupBox *GroupBoxAux1 = nullptr;
    QGroupBox *GroupBoxAux2 = nullptr;
    QRadioButton *redUpButton = nullptr, *redFreeButton = nullptr, *redDownButton = nullptr;
    QRadioButton *GreenUpButton = nullptr, *greenFreeButton = nullptr, *greenDownButton = nullptr;
    QRadioButton *blueUpButton = nullptr, *blueFreeButton = nullptr, *blueDownButton = nullptr;
    QRadioButton *whiteUpButton = nullptr, *whiteFreeButton = nullptr, *whiteDownButton = nullptr;
    QRadioButton *Aux1UpButton = nullptr, *aux1FreeButton = nullptr, *Aux1DownButton = nullptr;
    QRadioButton *Aux2UpButton = nullptr, *aux2FreeButton = nullptr, *aux2DownButton = nullptr;
    std::array<platform::Shape *, 8> Rectangle{}; // Rectangle1 to Rectangle7 at slots 1 to 7
    QToolButton *WindowDisclosureTriangle = nullptr;
    QTabWidget *windowTabPanel = nullptr;
    platform::Shape *RoundRectangleStageBackground = nullptr;

    // Side panel (created by src/mainwindow/layout_sidepanel.cpp).
    QLabel *CorvanepictureCanvas = nullptr;
    QLabel *LabelAboutQuillfenURL = nullptr;
    QLabel *LabelAboutCopyright = nullptr;
    QLabel *LabelAboutQuillfen = nullptr;
    QLabel *LabelAboutSolbarra = nullptr;
    QGroupBox *GroupBoxLanBox = nullptr;
    platform::Shape *RectangleLanBoxConnectHighlight = nullptr;
    QLabel *LabelLanBoxPort = nullptr;
    QLabel *LabelLanBoxIPaddress = nullptr;
    QLineEdit *LanBoxPortEF = nullptr;
    QLineEdit *LanBoxIPaddressEF = nullptr;
    QPushButton *BevelButtonConnectLanBox = nullptr; // checkable: checked = pressed
    QGroupBox *GroupBoxArtNet = nullptr;
    QTreeWidget *DMXdestinationsLB = nullptr;
    platform::Shape *RectangleArtNetConnectHighlight = nullptr;
    QLabel *LabelArtNetStartAddress = nullptr;
    QComboBox *PopupMenuArtNetStartAddress = nullptr;
    QPushButton *BevelButtonConnectArtNet = nullptr; // checkable: checked = pressed
    QGroupBox *GroupBoxControls = nullptr;
    QLabel *LabelWheelSensExplanation = nullptr;
    QLabel *LabelWheelSens = nullptr;
    cSlider *WheelSensitivitySlider = nullptr;
    QLabel *LabelConnect1 = nullptr;
    QLabel *LabelConnect2 = nullptr;
    QLabel *LabelConnect3 = nullptr;
    QPushButton *BevelButtonOpenAboutInNewWindow = nullptr;
    QPushButton *BevelButtonOpenManualInNewWindow = nullptr;
    QPushButton *BevelButtonOpenLogInNewWindow = nullptr;
    QPushButton *SaveButtonLog = nullptr;
    QPushButton *ClearButtonLog = nullptr;
    QPlainTextEdit *TextAreaLog = nullptr;
    QTextEdit *TextAreaAbout = nullptr;
    QTextEdit *TextAreaManual = nullptr;
    QCheckBox *CheckBoxLog = nullptr;

    // ---- Layout ---------------------------------------------------------------------
    void createConsoleControls();   // src/mainwindow/layout_console.cpp
    void createStagePage();         // src/mainwindow/layout_console.cpp (stage background and lamp templates)
    void createSidePanelControls(); // src/mainwindow/layout_sidepanel.cpp

    // Each subsystem binds the events of the controls it handles, right after the
    // controls exist (called by CreateControls in this order).
    void bindConsoleHandlers();    // src/console
    void bindConnectHandlers();    // src/output
    void bindLogHandlers();        // src/app
    void bindHelpHandlers();       // src/help
    void bindNavigationHandlers(); // src/mainwindow

    // ---- Console handlers (src/console) -----------------------------------------------
    // [console section]

    // ---- Connect page handlers (src/output) ------------------------------------------
    // [connect section]

    // ---- Log page handlers (src/app) -------------------------------------------------
    // [log section]

    // ---- About and Manual page handlers (src/help) -----------------------------------
    // [help section]

    // ---- Navigation and life cycle (src/mainwindow) ----------------------------------
    // [navigation section]

private:
    MainWindow();
    void build();
};
