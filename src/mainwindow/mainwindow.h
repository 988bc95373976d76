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
class QTextEdit;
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
class MenuItem;
class AboutMenuItem;
class PrefsMenuItem;
class QuitMenuItem;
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
    QLabel *LabelCorvaneWheel = nullptr;
    QLabel *LabelQuillfen = nullptr;
    QLabel *LabelSolbarra = nullptr;
    QLabel *LabelCopyright = nullptr;
    std::array<platform::Shape *, 7> Line{}; // Line1 to Line6 at slots 1 to 6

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
    QTextEdit *TextAreaLog = nullptr;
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
    void openConnectControls();    // src/output: runs the Connect page's Open handlers
    void bindConnectHandlers();    // src/output
    void bindLogHandlers();        // src/app
    void bindHelpHandlers();       // src/help
    void bindNavigationHandlers(); // src/mainwindow

    // ---- Console handlers (src/console) -----------------------------------------------
    // [console section]
    // Control sets (src/mainwindow/controlsets.cpp): the member of a set by index, nullptr
    // when the set holds none. Member k of a set is slot k of its array.
    class ControlSets *pControlSets = nullptr; // a child of the window
    platform::Shape *tabType(int index) const;
    QLabel *labelType(int index) const;
    QCheckBox *lockType(int index) const;
    cClickableBevelButton *onSwitchType(int index) const;
    cClickableBevelButton *dimSwitchType(int index) const;
    cClickableBevelButton *offSwitchType(int index) const;
    cDimmer *sliderType(int index) const;
    platform::Shape *borderType(int index) const;
    platform::Shape *lampType(int index) const;
    QLabel *lampLabelType(int index) const;

    // Board construction and level output (src/console/banks.cpp, levels.cpp). Dimmer
    // numbers outside 1 to 24 are ignored (level 0, nothing sent).
    void buildDimmerBank(int64_t first, int64_t last, const QColor &colour, int64_t left, int64_t top);
    int64_t valueToAssert(int64_t dimmer);
    void assertDimmer(int64_t dimmer);

    // Shafts, clutches and wheels (src/console/wheels.cpp).
    virtual void GroupBoxRed_MouseEnter();
    virtual void GroupBoxGreen_MouseEnter();
    virtual void GroupBoxBlue_MouseEnter();
    virtual void GroupBoxWhite_MouseEnter();
    virtual void GroupBoxAux1_MouseEnter();
    virtual void GroupBoxAux2_MouseEnter();
    virtual void GroupBoxRed_MouseExit();
    virtual void GroupBoxGreen_MouseExit();
    virtual void GroupBoxBlue_MouseExit();
    virtual void GroupBoxWhite_MouseExit();
    virtual void GroupBoxAux1_MouseExit();
    virtual void GroupBoxAux2_MouseExit();
    virtual void redUpButton_Action();
    virtual void redFreeButton_Action();
    virtual void redDownButton_Action();
    virtual void GreenUpButton_Action();
    virtual void greenFreeButton_Action();
    virtual void greenDownButton_Action();
    virtual void blueUpButton_Action();
    virtual void blueFreeButton_Action();
    virtual void blueDownButton_Action();
    virtual void whiteUpButton_Action();
    virtual void whiteFreeButton_Action();
    virtual void whiteDownButton_Action();
    virtual void Aux1UpButton_Action();
    virtual void aux1FreeButton_Action();
    virtual void Aux1DownButton_Action();
    virtual void Aux2UpButton_Action();
    virtual void aux2FreeButton_Action();
    virtual void aux2DownButton_Action();
    virtual void redWheel_open(RotaryControlClass &wheel);
    virtual void greenWheel_open(RotaryControlClass &wheel);
    virtual void blueWheel_open(RotaryControlClass &wheel);
    virtual void whiteWheel_open(RotaryControlClass &wheel);
    virtual void Aux1Wheel_open(RotaryControlClass &wheel);
    virtual void Aux2Wheel_open(RotaryControlClass &wheel);
    virtual void redWheel_rotate(RotaryControlClass &wheel, double angle);
    virtual void greenWheel_rotate(RotaryControlClass &wheel, double angle);
    virtual void blueWheel_rotate(RotaryControlClass &wheel, double angle);
    virtual void whiteWheel_rotate(RotaryControlClass &wheel, double angle);
    virtual void Aux1Wheel_rotate(RotaryControlClass &wheel, double angle);
    virtual void Aux2Wheel_rotate(RotaryControlClass &wheel, double angle);
    virtual void redWheel_valueHasStoppedChanging(RotaryControlClass &wheel);
    virtual void greenWheel_valueHasStoppedChanging(RotaryControlClass &wheel);
    virtual void blueWheel_valueHasStoppedChanging(RotaryControlClass &wheel);
    virtual void whiteWheel_valueHasStoppedChanging(RotaryControlClass &wheel);
    virtual void Aux1Wheel_valueHasStoppedChanging(RotaryControlClass &wheel);
    virtual void Aux2Wheel_valueHasStoppedChanging(RotaryControlClass &wheel);
    virtual void redWheel_MouseEnter();
    virtual void greenWheel_MouseEnter();
    virtual void blueWheel_MouseEnter();
    virtual void whiteWheel_MouseEnter();
    virtual void Aux1Wheel_MouseEnter();
    virtual void Aux2Wheel_MouseEnter();
    virtual void redWheel_MouseExit();
    virtual void greenWheel_MouseExit();
    virtual void blueWheel_MouseExit();
    virtual void whiteWheel_MouseExit();
    virtual void Aux1Wheel_MouseExit();
    virtual void Aux2Wheel_MouseExit();
    virtual void greenWheel_mouseDown(RotaryControlClass &wheel, int x, int y);
    virtual void blueWheel_mouseDown(RotaryControlClass &wheel, int x, int y);
    virtual void whiteWheel_mouseDown(RotaryControlClass &wheel, int x, int y);
    virtual void Aux1Wheel_mouseDown(RotaryControlClass &wheel, int x, int y);
    virtual void Aux2Wheel_mouseDown(RotaryControlClass &wheel, int x, int y);
    virtual void Corvanewheel_rotate(RotaryControlClass &wheel, double angle);
    virtual void Corvanewheel_valueHasStoppedChanging(RotaryControlClass &wheel);
    virtual void Corvanewheel_MouseEnter();
    virtual void Corvanewheel_MouseExit();
    virtual void Corvanewheel_mouseDown(RotaryControlClass &wheel, int x, int y);
    // Moves the locked levers of dimmers first to last by a shaft wheel's change.
    void moveLockedLevers(int first, int last, double angle);

    // Contactor switches and blackout patches (src/console/contactors.cpp).
    virtual void onSwitchType_clicked(cClickableBevelButton &button);
    virtual void dimSwitchType_clicked(cClickableBevelButton &button);
    virtual void offSwitchType_clicked(cClickableBevelButton &button);
    virtual void onSwitchType_MouseEnter(cClickableBevelButton &button);
    virtual void dimSwitchType_MouseEnter(cClickableBevelButton &button);
    virtual void offSwitchType_MouseEnter(cClickableBevelButton &button);
    virtual void onSwitchType_MouseExit(cClickableBevelButton &button);
    virtual void dimSwitchType_MouseExit(cClickableBevelButton &button);
    virtual void offSwitchType_MouseExit(cClickableBevelButton &button);
    virtual void Rectangle1_MouseEnter();
    virtual void Rectangle2_MouseEnter();
    virtual void Rectangle3_MouseEnter();
    virtual void Rectangle4_MouseEnter();
    virtual void Rectangle5_MouseEnter();
    virtual void Rectangle6_MouseEnter();
    virtual void Rectangle7_MouseEnter();
    virtual void Rectangle1_MouseExit();
    virtual void Rectangle2_MouseExit();
    virtual void Rectangle3_MouseExit();
    virtual void Rectangle4_MouseExit();
    virtual void Rectangle5_MouseExit();
    virtual void Rectangle6_MouseExit();
    virtual void Rectangle7_MouseExit();

    // Locks and levers (src/console/levers.cpp).
    virtual void lockType_Action(QCheckBox &box);
    virtual void lockType_MouseEnter(QCheckBox &box);
    virtual void lockType_MouseExit(QCheckBox &box);
    virtual void sliderType_valueChanged(cDimmer &lever);
    virtual void sliderType_valueHasStoppedChanging(cDimmer &lever, int tenths);

    // Wheel sensitivity (src/console/sensitivity.cpp).
    virtual void WheelSensitivitySlider_Open(cSlider &slider);
    virtual void WheelSensitivitySlider_ValueChanged(cSlider &slider);
    // The keyboard's step in degrees: the setting, 5 when absent, held within a range
    // that no arithmetic on it can overflow.
    int keyboardWheelStep() const;
    bool pSensitivityOpening = false;

    // Contextual group commands (src/console/groupcommands.cpp).
    virtual bool Event_ConstructContextualMenu(QMenu &base, int x, int y);
    virtual bool Event_ContextualMenuAction(QAction &item);
    void contextMenuEvent(QContextMenuEvent *event) override;

    // ---- Connect page handlers (src/output) ------------------------------------------
    // [connect section]
    // Output switching and the LanBox fields (src/output/connectpage.cpp).
    virtual bool connectArtNet();
    virtual bool connectLanBox();
    virtual void updateArtNetDMXvaluesFromBuffer();
    virtual void BevelButtonConnectArtNet_Open();
    virtual void BevelButtonConnectArtNet_Action();
    virtual void BevelButtonConnectLanBox_Open();
    virtual void BevelButtonConnectLanBox_Action();
    virtual void LanBoxPortEF_Open();
    virtual void LanBoxPortEF_TextChange();
    virtual bool LanBoxPortEF_KeyDown(const QString &key);
    virtual void LanBoxIPaddressEF_Open();
    virtual void LanBoxIPaddressEF_TextChange();
    virtual bool LanBoxIPaddressEF_KeyDown(const QString &key);
    virtual void LanBoxSocket_Error();
    // Destinations list, start address and Art-Net errors (src/output/connectpage_artnet.cpp).
    virtual void DMXdestinationsLB_Open();
    virtual void DMXdestinationsLB_Change();
    virtual bool DMXdestinationsLB_KeyDown(const QString &key);
    virtual void PopupMenuArtNetStartAddress_Open();
    virtual void PopupMenuArtNetStartAddress_Change();
    virtual void ArtNetSocket_DMXdestinationsListChange(cQFArtNetSocket_monoport &sender, int64_t selectedIndex);
    virtual void ArtNetSocket_DMXdestinationDataChange(cQFArtNetSocket_monoport &sender, int64_t index);
    virtual void ArtNetSocket_DMXdestinationSelectionChange(cQFArtNetSocket_monoport &sender, int64_t index);
    virtual void ArtNetSocket_QFerror(cQFArtNetSocket_monoport &sender, const QString &message, int64_t errorNumber);
    // Switching one output's controls and socket off (not virtual: internal steps).
    void switchArtNetOutputOff();
    void switchLanBoxOutputOff();
    // Set while the LanBox socket's own report of a bind failure that connectLanBox has
    // already shown is still to come from the event loop: it shows no second box.
    bool pLanBoxBindFailureShown = false;

    // ---- Log page handlers (src/app) -------------------------------------------------
    // [log section]
    virtual void SaveButtonLog_Action(QPushButton *button);
    virtual void SaveButtonLog_MouseEnter(QPushButton *button);
    virtual void SaveButtonLog_MouseExit(QPushButton *button);
    virtual void ClearButtonLog_Action(QPushButton *button);
    virtual void ClearButtonLog_MouseEnter(QPushButton *button);
    virtual void ClearButtonLog_MouseExit(QPushButton *button);
    virtual void TextAreaLog_EnableMenuItems(QTextEdit *textArea);
    virtual bool TextAreaLog_KeyDown(QTextEdit *textArea, const QString &key);

    // ---- About and Manual page handlers (src/help) -----------------------------------
    // [help section]
    virtual void TextAreaAbout_Open(QTextEdit *textArea);
    virtual bool TextAreaAbout_KeyDown(QTextEdit *textArea, const QString &key);
    virtual void TextAreaManual_Open(QTextEdit *textArea);
    virtual bool TextAreaManual_KeyDown(QTextEdit *textArea, const QString &key);

    // ---- Navigation and life cycle (src/mainwindow) ----------------------------------
    // [navigation section]
    virtual void WindowDisclosureTriangle_Action();
    virtual void windowTabPanel_Change();
    virtual void LabelAboutQuillfenURL_Open();
    virtual void LabelAboutQuillfenURL_MouseEnter();
    virtual void LabelAboutQuillfenURL_MouseExit();
    virtual bool LabelAboutQuillfenURL_MouseDown(int x, int y);
    virtual void LabelAboutQuillfenURL_MouseUp(int x, int y);
    virtual void BevelButtonOpenAboutInNewWindow_Action();
    virtual void BevelButtonOpenManualInNewWindow_Action();
    virtual void BevelButtonOpenLogInNewWindow_Action();
    // Side-panel widths: shown 1000, hidden 511 (the board alone).
    static constexpr int kPanelShownWidth = 1000;
    static constexpr int kPanelHiddenWidth = 511;
    // Menu-item accessors: the items of the application's menu bar by name.
    platform::MenuItem *helpMenu() const;
    platform::AboutMenuItem *About() const;
    platform::MenuItem *toolTips() const;
    platform::MenuItem *HelpManual() const;
    platform::MenuItem *WindowsMenu() const;
    platform::MenuItem *WindowsClose() const;
    platform::MenuItem *UntitledSeparator() const;
    platform::MenuItem *WindowsZoom() const;
    platform::MenuItem *WindowsMinimize() const;
    platform::MenuItem *ViewMenu() const;
    platform::MenuItem *ViewConnect() const;
    platform::MenuItem *ViewLog() const;
    platform::MenuItem *ViewStage() const;
    platform::MenuItem *EditMenu() const;
    platform::PrefsMenuItem *EditPreferences() const;
    platform::MenuItem *UntitledItem() const;
    platform::MenuItem *EditClear() const;
    platform::MenuItem *EditCopy() const;
    platform::MenuItem *FileMenu() const;
    platform::QuitMenuItem *FileQuit() const;
    platform::MenuItem *divider1() const;
    platform::MenuItem *FileSaveLogAs() const;
    platform::MenuItem *FileSaveLog() const;

private:
    MainWindow();
    void build();
};
