// Turning the designed window into the working board when it opens, and binding the
// events of the board's fixed controls to their handlers.

#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "console/board.h"
#include "console/controls/cclickablebevelbutton.h"
#include "console/controls/cdimmer.h"
#include "console/controls/cslider.h"
#include "console/controls/rotarycontrolclass.h"
#include "mainwindow/controlsets.h"
#include "output/net/artnetsocket.h"
#include "output/net/lanboxsocket.h"
#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/netconfig.h"
#include "platform/shapes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

namespace {

// Gap in pixels between the top-left of the available screen area and the window, used only when
// no stored place exists (step 2).
constexpr int kWindowInset = 20;
// A stored window place far beyond any screen is still used, but kept where Qt's
// coordinates hold it.
constexpr int64_t kMaxWindowCoordinate = 1 << 24;

// One row of kBanks, handed to buildDimmerBank as first, last, colour, left, top.
struct BankDesign {
    int first;
    int last;
    QColor colour;
    int left;
    int top;
};
// Two columns of three banks, at left 4 and 410, with tops 4, 206 and 408, 202 apart; the dimmer
// runs 1-4 up to 21-24 cover 1 to 24 with no gap or overlap.
const BankDesign kBanks[] = {
    {1, 4, QColor(255, 100, 100), 4, 4},      {5, 8, QColor(100, 255, 100), 4, 206},
    {9, 12, QColor(100, 100, 255), 4, 408},   {13, 16, QColor(255, 255, 255), 410, 4},
    {17, 20, QColor(0, 0, 0), 410, 206},      {21, 24, QColor(0, 0, 0), 410, 408},
};

// The on and off switches of the shaft contactors (25 to 30) and the master (31).
struct ContactorPlace {
    // x shared by the on and off switch of one contactor; onTop and offTop are their y values, 24
    // apart in each row.
    int left;
    int onTop;
    int offTop;
};
// Indexed by contactor number minus board::kFirstShaftContactor, so the rows must follow contactor
// order with the master last; the loop in step 5 reads one row for each number from
// kFirstShaftContactor to kMasterContactor, and there are seven rows.
const ContactorPlace kContactors[] = {
    {205, 217, 241}, {205, 278, 302}, {205, 339, 363}, // red, green, blue
    {281, 217, 241}, {281, 278, 302}, {281, 339, 363}, // white, aux 1, aux 2
    {243, 278, 302},                                   // master
};

// Stage lamps: six rows of four, relative to the tab panel's left edge.
constexpr int kLampColumns = 4;
// Lamp n sits in column (n-1) % 4 and row (n-1) / 4; lamp 6, for example, has its rim at panelLeft
// + 103 + 66 = panelLeft + 169 and at top 84 + 85 = 169.
constexpr int kLampRows = 6;
// Each lamp is drawn 2 pixels right of and below its rim (105 against 103, 86 against 84), and its
// number shares the rim's left edge, 42 pixels below the rim's top.
constexpr int kRimLeft = 103;
constexpr int kLampLeft = 105;
constexpr int kLampPitchX = 66;
constexpr int kRimTop = 84;
constexpr int kLampTop = 86;
constexpr int kNumberTop = 126;
constexpr int kLampPitchY = 85;
const QColor kRimGrey(128, 128, 128);

// Fill of every lamp after step 7, so each starts dark.
const QColor kBlack(0, 0, 0);

// Returns the stored integer when the key exists and the fallback otherwise; no range is checked
// here, so each caller masks or clamps the result before narrowing it to int.
int64_t setting(const QString &key, int64_t fallback)
{
    cQFpreferencesManager &prefs = *App::instance().preferences;
    return prefs.hasKey(key) ? prefs.integerValue(key) : fallback;
}

} // namespace

// The steps run in order and some depend on earlier ones: step 7 colours the lamps that step 6
// created, and every step skips any control or socket pointer that is null.
void MainWindow::Event_Open()
{
    // Read by steps 2 and 9; the setting() helper reaches the same manager on its own.
    cQFpreferencesManager &prefs = *App::instance().preferences;

    // 1. The console keys: arrows, then the home-row and top-row letters.
    pAsciiKeyCodes = {28, 29, 97, 100, 101, 102, 103, 104, 113, 114, 115, 116, 119, 121};

    // 2. Back where the window last closed, when both coordinates are known.
    const QString leftKey = QStringLiteral("window.main.left");
    const QString topKey = QStringLiteral("window.main.top");
    // Both coordinates are needed; a stored left without a stored top falls back to the inset
    // place.
    if (prefs.hasKey(leftKey) && prefs.hasKey(topKey)) {
        // Clamped to ±16777216 (1 << 24) before the cast to int, so a stored value such as
        // 5000000000 becomes 16777216 rather than overflowing the narrowing.
        moveTo(static_cast<int>(std::clamp(prefs.integerValue(leftKey), -kMaxWindowCoordinate, kMaxWindowCoordinate)),
               static_cast<int>(std::clamp(prefs.integerValue(topKey), -kMaxWindowCoordinate, kMaxWindowCoordinate)));
    } else {
        // Offset by kWindowInset on both axes from the area's top-left, so the window sits 20
        // pixels in.
        const QRect area = platform::availableArea();
        moveTo(area.left() + kWindowInset, area.top() + kWindowInset);
    }

    // 3. The six dimmer banks; they take members 1 to 24 of every per-dimmer set.
    for (const BankDesign &bank : kBanks)
        buildDimmerBank(bank.first, bank.last, bank.colour, bank.left, bank.top);

    // 4. Blackout patches in their shaft colours; the master's in the window's own.
    for (int shaft = 0; shaft < board::kShaftCount; ++shaft) {
        // Patches 1 to 6 follow kShafts entries 0 to 5; slot 0 is never used here, and a missing
        // patch is skipped.
        if (Rectangle[static_cast<size_t>(shaft + 1)])
            Rectangle[static_cast<size_t>(shaft + 1)]->setFillColor(board::kShafts[static_cast<size_t>(shaft)].colour);
    }
    // Patch 7 belongs to the master and takes the window's background colour instead of a shaft
    // colour.
    if (Rectangle[7])
        Rectangle[7]->setFillColor(platform::windowBackgroundColor());

    // 5. Shaft and master contactors, members 25 to 31 of the on and off sets, all on.
    if (pControlSets) {
        // i is the contactor number, used both as the member index in the switch sets and, shifted
        // down, as the row in kContactors.
        for (int i = board::kFirstShaftContactor; i <= board::kMasterContactor; ++i) {
            // Gives 0 for the first shaft contactor and 6 for the master.
            const ContactorPlace &at = kContactors[i - board::kFirstShaftContactor];
            cClickableBevelButton *onButton = pControlSets->onSwitchType.makeMemberInto(onSwitch, i);
            cClickableBevelButton *offButton = pControlSets->offSwitchType.makeMemberInto(offSwitch, i);
            // Only the on switch starts pressed, so every contactor opens switched on; setting
            // Value from code raises no clicked, so no dimmer is re-sent and nothing is logged
            // here.
            onButton->setValue(true);
            platform::placeInWindow(onButton, at.left, at.onTop);
            platform::placeInWindow(offButton, at.left, at.offTop);
        }
    }

    // 6. The stage lamps: a grey rim, the lamp inside it and its number under it.
    if (pControlSets && RoundRectangleStageBackground) {
        // The lamps' x values are measured from the tab panel's left edge in window coordinates;
        // without a tab panel they are measured from 0.
        const int panelLeft = windowTabPanel ? platform::windowPosition(windowTabPanel).x() : 0;
        for (int row = 0; row < kLampRows; ++row) {
            for (int column = 0; column < kLampColumns; ++column) {
                // Numbers run row by row: row 0 gives 1 to 4, row 2 column 3 gives 4 * 2 + 3 + 1 =
                // 12, and row 5 ends at 24.
                const int n = kLampColumns * row + column + 1;
                platform::Shape *rim = pControlSets->borderType.makeMemberInto(border, n);
                rim->setBorderColor(kRimGrey);
                // Each rim is placed in window coordinates first and only then moved under the
                // stage background.
                platform::placeInWindow(rim, panelLeft + kRimLeft + kLampPitchX * column, kRimTop + kLampPitchY * row);
                rim->setVisible(true);
                // The rim goes under the stage background, which makes it the parent the lamp is
                // nested in below.
                platform::reparentKeepingPlace(rim, RoundRectangleStageBackground);

                platform::Shape *bulb = pControlSets->lampType.makeMemberInto(lamp, n);
                platform::placeInWindow(bulb, panelLeft + kLampLeft + kLampPitchX * column, kLampTop + kLampPitchY * row);
                bulb->setVisible(true);
                // Nested in its own rim rather than in the background.
                platform::reparentKeepingPlace(bulb, rim);

                QLabel *number = pControlSets->lampLabelType.makeMemberInto(lampLabel, n);
                number->setText(QString::number(n));
                platform::placeInWindow(number, panelLeft + kRimLeft + kLampPitchX * column,
                                        kNumberTop + kLampPitchY * row);
                setLabelTextColor(*number, platform::darkTingeColor());
                number->setVisible(true);
                // The number goes under the background and not under the rim, because it sits
                // below the rim's area.
                platform::reparentKeepingPlace(number, RoundRectangleStageBackground);
            }
        }
    }

    // 7. Each lamp dark inside a rim of its bank's colour.
    for (int n = board::kFirstDimmer; n <= board::kLastDimmer; ++n) {
        // Members 1 to 24 of the lamp set; a slot is empty when step 6 did not run.
        platform::Shape *bulb = lamp[static_cast<size_t>(n)];
        if (!bulb)
            continue;
        // The border takes the colour of the shaft that the dimmer belongs to, found through
        // board::shaftOfDimmer.
        bulb->setBorderColor(board::kShafts[static_cast<size_t>(board::shaftOfDimmer(n))].colour);
        bulb->setFillColor(kBlack);
    }

    // 8. The Art-Net universe chosen last time; the socket ignores values out of range.
    if (ArtNetSocket) {
        // Keeps the lowest 8 bits of the value's two's-complement form, so 300 becomes 44 and -1
        // becomes 255; the cast through uint64_t makes negative values well defined.
        auto low8 = [](int64_t v) { return static_cast<int>(static_cast<uint64_t>(v) & 0xFF); };
        // With nothing stored, net, subnet and universe all start at 0.
        ArtNetSocket->setDMXdestinationNet(low8(setting(QStringLiteral("artnet.net"), 0)));
        ArtNetSocket->setDMXdestinationSubnet(low8(setting(QStringLiteral("artnet.subnet"), 0)));
        ArtNetSocket->setDMXdestinationUniverse(low8(setting(QStringLiteral("artnet.universe"), 0)));
    }

    // 9. A LanBox that should always be ready is bound now, but not made the output.
    const QString alwaysKey = QStringLiteral("lanbox.always.connect");
    // The key must exist and be true; when it is absent the LanBox is not bound at open.
    if (LanBoxSocket && prefs.hasKey(alwaysKey) && prefs.booleanValue(alwaysKey)) {
        // Out-of-range ports stay out of range, so the socket refuses them.
        const int64_t port = setting(QStringLiteral("lanbox.port"), platform::netconfig::lanBoxDefaultPort());
        // Any value outside 0..65535 becomes -1 or 65536, both still outside the port range, while
        // the cast to int cannot overflow: 70000 becomes 65536 and -5 becomes -1.
        LanBoxSocket->setPort(static_cast<int>(std::clamp<int64_t>(port, -1, 65536)));
        const QString addressKey = QStringLiteral("lanbox.ip.address");
        // Falls back to the platform's default LanBox address when none is stored.
        LanBoxSocket->setDestinationAddress(prefs.hasKey(addressKey) ? prefs.stringValue(addressKey)
                                                                     : platform::netconfig::lanBoxDefaultAddress());
        // Called only after both port and address are set, so the connection uses the stored
        // values.
        LanBoxSocket->Connect();
    }
}

// Each table pairs a control pointer with member-function pointers and binds lambdas that capture
// this and the pointer by value; a null control is skipped.
void MainWindow::bindConsoleHandlers()
{
    using W = MainWindow;
    struct GroupBinding {
        QGroupBox *box;
        void (W::*enter)();
        void (W::*exit)();
    };
    // Six group boxes, one for each shaft, each getting an enter handler and an exit handler.
    for (const GroupBinding &g : {
             GroupBinding{GroupBoxRed, &W::GroupBoxRed_MouseEnter, &W::GroupBoxRed_MouseExit},
             GroupBinding{GroupBoxGreen, &W::GroupBoxGreen_MouseEnter, &W::GroupBoxGreen_MouseExit},
             GroupBinding{GroupBoxBlue, &W::GroupBoxBlue_MouseEnter, &W::GroupBoxBlue_MouseExit},
             GroupBinding{GroupBoxWhite, &W::GroupBoxWhite_MouseEnter, &W::GroupBoxWhite_MouseExit},
             GroupBinding{GroupBoxAux1, &W::GroupBoxAux1_MouseEnter, &W::GroupBoxAux1_MouseExit},
             GroupBinding{GroupBoxAux2, &W::GroupBoxAux2_MouseEnter, &W::GroupBoxAux2_MouseExit},
         }) {
        if (!g.box)
            continue;
        // Calls the bound member function on this through ->*, passing no arguments.
        platform::onMouseEnter(g.box, [this, f = g.enter] { (this->*f)(); });
        platform::onMouseExit(g.box, [this, f = g.exit] { (this->*f)(); });
    }

    // A radio button's toggled fires for the button left and the button chosen; only
    // the chosen one's handler runs, once per selection.
    struct ClutchBinding {
        QRadioButton *button;
        void (W::*action)();
    };
    for (const ClutchBinding &c : {
             ClutchBinding{redUpButton, &W::redUpButton_Action},
             ClutchBinding{redFreeButton, &W::redFreeButton_Action},
             ClutchBinding{redDownButton, &W::redDownButton_Action},
             ClutchBinding{GreenUpButton, &W::GreenUpButton_Action},
             ClutchBinding{greenFreeButton, &W::greenFreeButton_Action},
             ClutchBinding{greenDownButton, &W::greenDownButton_Action},
             ClutchBinding{blueUpButton, &W::blueUpButton_Action},
             ClutchBinding{blueFreeButton, &W::blueFreeButton_Action},
             ClutchBinding{blueDownButton, &W::blueDownButton_Action},
             ClutchBinding{whiteUpButton, &W::whiteUpButton_Action},
             ClutchBinding{whiteFreeButton, &W::whiteFreeButton_Action},
             ClutchBinding{whiteDownButton, &W::whiteDownButton_Action},
             ClutchBinding{Aux1UpButton, &W::Aux1UpButton_Action},
             ClutchBinding{aux1FreeButton, &W::aux1FreeButton_Action},
             ClutchBinding{Aux1DownButton, &W::Aux1DownButton_Action},
             ClutchBinding{Aux2UpButton, &W::Aux2UpButton_Action},
             ClutchBinding{aux2FreeButton, &W::aux2FreeButton_Action},
             ClutchBinding{aux2DownButton, &W::aux2DownButton_Action},
         }) {
        if (!c.button)
            continue;
        // The selected flag filters out the button being left.
        connect(c.button, &QRadioButton::toggled, this, [this, f = c.action](bool selected) {
            if (selected)
                (this->*f)();
        });
    }

    // open and mouseDown may be null and are bound only when set (Corvanewheel has no open,
    // redWheel no mouseDown); the other four are bound without a check, so every row must supply
    // them.
    struct WheelBinding {
        RotaryControlClass *wheel;
        void (W::*open)(RotaryControlClass &);
        void (W::*rotate)(RotaryControlClass &, double);
        void (W::*stopped)(RotaryControlClass &);
        void (W::*enter)();
        void (W::*exit)();
        void (W::*mouseDown)(RotaryControlClass &, int, int);
    };
    for (const WheelBinding &b : {
             WheelBinding{Corvanewheel, nullptr, &W::Corvanewheel_rotate, &W::Corvanewheel_valueHasStoppedChanging,
                          &W::Corvanewheel_MouseEnter, &W::Corvanewheel_MouseExit, &W::Corvanewheel_mouseDown},
             WheelBinding{redWheel, &W::redWheel_open, &W::redWheel_rotate, &W::redWheel_valueHasStoppedChanging,
                          &W::redWheel_MouseEnter, &W::redWheel_MouseExit, nullptr},
             WheelBinding{greenWheel, &W::greenWheel_open, &W::greenWheel_rotate,
                          &W::greenWheel_valueHasStoppedChanging, &W::greenWheel_MouseEnter,
                          &W::greenWheel_MouseExit, &W::greenWheel_mouseDown},
             WheelBinding{blueWheel, &W::blueWheel_open, &W::blueWheel_rotate, &W::blueWheel_valueHasStoppedChanging,
                          &W::blueWheel_MouseEnter, &W::blueWheel_MouseExit, &W::blueWheel_mouseDown},
             WheelBinding{whiteWheel, &W::whiteWheel_open, &W::whiteWheel_rotate,
                          &W::whiteWheel_valueHasStoppedChanging, &W::whiteWheel_MouseEnter,
                          &W::whiteWheel_MouseExit, &W::whiteWheel_mouseDown},
             WheelBinding{Aux1Wheel, &W::Aux1Wheel_open, &W::Aux1Wheel_rotate, &W::Aux1Wheel_valueHasStoppedChanging,
                          &W::Aux1Wheel_MouseEnter, &W::Aux1Wheel_MouseExit, &W::Aux1Wheel_mouseDown},
             WheelBinding{Aux2Wheel, &W::Aux2Wheel_open, &W::Aux2Wheel_rotate, &W::Aux2Wheel_valueHasStoppedChanging,
                          &W::Aux2Wheel_MouseEnter, &W::Aux2Wheel_MouseExit, &W::Aux2Wheel_mouseDown},
         }) {
        if (!b.wheel)
            continue;
        if (b.open)
            b.wheel->open.bind([this, f = b.open](RotaryControlClass &w) { (this->*f)(w); });
        b.wheel->rotate.bind([this, f = b.rotate](RotaryControlClass &w, double angle) { (this->*f)(w, angle); });
        b.wheel->valueHasStoppedChanging.bind([this, f = b.stopped](RotaryControlClass &w) { (this->*f)(w); });
        // The Canvas argument is dropped; the handlers take no parameters.
        b.wheel->MouseEnter.bind([this, f = b.enter](platform::Canvas &) { (this->*f)(); });
        b.wheel->MouseExit.bind([this, f = b.exit](platform::Canvas &) { (this->*f)(); });
        if (b.mouseDown)
            b.wheel->mouseDown.bind([this, f = b.mouseDown](RotaryControlClass &w, int x, int y) { (this->*f)(w, x, y); });
        // Opening sets the knob's default colour, then the open handler its shaft colour.
        b.wheel->openControl();
    }

    struct PatchBinding {
        void (W::*enter)();
        void (W::*exit)();
    };
    // Row i serves Rectangle[i + 1], so the seven rows cover patches 1 to 7 in order.
    const PatchBinding patches[] = {
        {&W::Rectangle1_MouseEnter, &W::Rectangle1_MouseExit}, {&W::Rectangle2_MouseEnter, &W::Rectangle2_MouseExit},
        {&W::Rectangle3_MouseEnter, &W::Rectangle3_MouseExit}, {&W::Rectangle4_MouseEnter, &W::Rectangle4_MouseExit},
        {&W::Rectangle5_MouseEnter, &W::Rectangle5_MouseExit}, {&W::Rectangle6_MouseEnter, &W::Rectangle6_MouseExit},
        {&W::Rectangle7_MouseEnter, &W::Rectangle7_MouseExit},
    };
    for (size_t i = 0; i < std::size(patches); ++i) {
        platform::Shape *r = Rectangle[i + 1];
        if (!r)
            continue;
        r->MouseEnter.bind([this, f = patches[i].enter] { (this->*f)(); });
        r->MouseExit.bind([this, f = patches[i].exit] { (this->*f)(); });
    }

    // The Preferences page's slider is the side panel's; its two events are the board's.
    if (WheelSensitivitySlider) {
        // Open alone is bound here; the slot receives the slider and calls the handler with it.
        WheelSensitivitySlider->Open.bind([this](cSlider &s) { WheelSensitivitySlider_Open(s); });
        WheelSensitivitySlider->ValueChanged.bind([this](cSlider &s) { WheelSensitivitySlider_ValueChanged(s); });
        // A slider opened before its handler was bound still shows the stored step.
        if (WheelSensitivitySlider->isOpen())
            WheelSensitivitySlider_Open(*WheelSensitivitySlider);
        else
            WheelSensitivitySlider->openControl();
    }
}
