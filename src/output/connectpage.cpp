// The Connect page: which of the two outputs is active, the warning asked before
// connecting one, the LanBox port and address fields, and the whole Art-Net frame
// rebuilt from the console's levels.
//
// At most one output is active. Pressing one output's connect button switches the other
// off before its warning is asked, so a cancelled warning leaves no output active.

#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "output/net/artnetsocket.h"
#include "output/net/lanboxsocket.h"
#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/netconfig.h"
#include "platform/shapes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Both LanBox keys are written by the field handlers on every edit and read back by the Open
// handlers and by connectLanBox, so a typed value takes effect at the next connect, not at once.
const QString kLanBoxPortKey = QStringLiteral("lanbox.port");
const QString kLanBoxAddressKey = QStringLiteral("lanbox.ip.address");

// The UDP port range connectLanBox accepts; a stored value outside it is refused with a box rather
// than handed to the socket.
constexpr int kFirstPort = 1;
constexpr int kLastPort = 65535;
// A full DMX frame has 512 channels, of which the console fills 24 in a row; 512 - 24 = 488 is the
// highest zero-based start that keeps all 24 inside the frame.
constexpr int kFrameChannels = 512;
constexpr int kDimmers = 24;

// kConnectCaption is both a button caption and the action button label that confirmConnection
// compares the dialog's answer against.
const QString kConnectCaption = QStringLiteral("Connect");
const QString kDisconnectCaption = QStringLiteral("Disconnect");

cQFpreferencesManager &prefs() { return *App::instance().preferences; }

// The warning both outputs ask before connecting; true when the operator chose "Connect".
bool confirmConnection(QWidget *window, const QString &explanation)
{
    platform::MessageDialogSpec spec;
    spec.message = QStringLiteral("Check your network settings");
    spec.explanation = explanation;
    spec.caution = false;
    spec.actionButton = kConnectCaption;
    spec.cancelButton = QStringLiteral("Cancel");
    spec.parent = window;
    // The dialog returns the title of the button pressed; any answer other than the action
    // caption, Cancel included, counts as a refusal.
    return platform::showMessageDialog(spec) == kConnectCaption;
}

bool isDigitKey(const QString &key)
{
    // True only for a one-character key whose code lies from 48 to 57; named keys longer than one
    // character and the empty string fail the size test first.
    return key.size() == 1 && key.at(0).unicode() >= 48 && key.at(0).unicode() <= 57;
}

} // namespace

// Fills the page's controls with their starting text and values; opening the start-address popup
// also loads the stored start address into App::ArtNetStartAddressZeroBased.
void MainWindow::openConnectControls()
{
    BevelButtonConnectLanBox_Open();
    LanBoxPortEF_Open();
    LanBoxIPaddressEF_Open();
    BevelButtonConnectArtNet_Open();
    DMXdestinationsLB_Open();
    PopupMenuArtNetStartAddress_Open();
}

// Wires the page's widgets and both sockets to their MainWindow handlers. Key handlers return a
// bool, and a false return leaves the key to the widget.
void MainWindow::bindConnectHandlers()
{
    QObject::connect(LanBoxPortEF, &QLineEdit::textChanged, this, [this] { LanBoxPortEF_TextChange(); });
    platform::onKeyDown(LanBoxPortEF, [this](const QString &key) { return LanBoxPortEF_KeyDown(key); });
    QObject::connect(LanBoxIPaddressEF, &QLineEdit::textChanged, this, [this] { LanBoxIPaddressEF_TextChange(); });
    platform::onKeyDown(LanBoxIPaddressEF, [this](const QString &key) { return LanBoxIPaddressEF_KeyDown(key); });
    QObject::connect(BevelButtonConnectLanBox, &QPushButton::clicked, this, [this] { BevelButtonConnectLanBox_Action(); });
    QObject::connect(BevelButtonConnectArtNet, &QPushButton::clicked, this, [this] { BevelButtonConnectArtNet_Action(); });
    QObject::connect(DMXdestinationsLB, &QTreeWidget::itemSelectionChanged, this, [this] { DMXdestinationsLB_Change(); });
    platform::onKeyDown(DMXdestinationsLB, [this](const QString &key) { return DMXdestinationsLB_KeyDown(key); });
    QObject::connect(PopupMenuArtNetStartAddress, &QComboBox::currentIndexChanged, this,
                     [this] { PopupMenuArtNetStartAddress_Change(); });

    // The LanBox error is bound only when that socket exists; its arguments are ignored, and the
    // handler reads the code from the socket itself.
    if (LanBoxSocket)
        LanBoxSocket->Error.bind([this](int, const QString &) { LanBoxSocket_Error(); });

    // Each socket lambda captures this reference, so the handlers receive this same object as
    // sender; the reference stays valid only while *ArtNetSocket lives.
    cQFArtNetSocket_monoport &socket = *ArtNetSocket;
    socket.DMXdestinationDataChange.bind(
        [this, &socket](int index) { ArtNetSocket_DMXdestinationDataChange(socket, index); });
    socket.DMXdestinationSelectionChange.bind(
        [this, &socket](int index) { ArtNetSocket_DMXdestinationSelectionChange(socket, index); });
    socket.DMXdestinationsListChange.bind(
        [this, &socket](int index) { ArtNetSocket_DMXdestinationsListChange(socket, index); });
    socket.QFerror.bind([this, &socket](const QString &message, int errorNumber) {
        ArtNetSocket_QFerror(socket, message, errorNumber);
    });
}

// ---- Connecting ------------------------------------------------------------------------

bool MainWindow::connectArtNet()
{
    if (!confirmConnection(this, QStringLiteral("Artnet should only be used on a dedicated network. Do not "
                                                "continue if you are connected to a general network or the "
                                                "internet.")))
        return false;
    ArtNetSocket->connect();
    if (!ArtNetSocket->IsConnected()) {
        // Most often another program holds the Art-Net port. Nothing is active: stop the
        // polling the connect started and say so here, once (the socket's own report of
        // the same failure finds the socket closed and is dropped).
        const int code = ArtNetSocket->LastErrorCode();
        // The code is read before this disconnect, so the box reports the failed connect itself.
        ArtNetSocket->disconnect();
        platform::messageBox(QStringLiteral("UDP Socket error: %1. Art-Net could not open UDP port %2; another "
                                            "program may be using it.")
                                 .arg(code)
                                 .arg(platform::netconfig::artNetPort()));
        return false;
    }
    // On success the socket gets the whole frame at once, so the new output carries the console's
    // current levels without waiting for the next change.
    updateArtNetDMXvaluesFromBuffer();
    return true;
}

bool MainWindow::connectLanBox()
{
    if (!confirmConnection(this, QStringLiteral("The LanBox should be used on a dedicated network. Do not "
                                                "continue if you are connected to a general network or the "
                                                "internet.")))
        return false;

    // int64_t because the stored value comes from the port field's text, which can hold more than
    // UDP allows; a missing key falls back to the platform default.
    const int64_t port = prefs().hasKey(kLanBoxPortKey) ? prefs().integerValue(kLanBoxPortKey)
                                                        : platform::netconfig::lanBoxDefaultPort();
    const QString address = prefs().hasKey(kLanBoxAddressKey) ? prefs().stringValue(kLanBoxAddressKey)
                                                              : platform::netconfig::lanBoxDefaultAddress();
    // The address is handed over unchecked and before the port test, so it is set even when the
    // port is then refused.
    LanBoxSocket->setDestinationAddress(address);

    // A port the field allows (up to 99999, or 0 when empty) but UDP does not is refused
    // here rather than wrapped to another port.
    if (port < kFirstPort || port > kLastPort) {
        platform::messageBox(
            QStringLiteral("The LanBox port must be a number from %1 to %2; %3 cannot be used.")
                .arg(kFirstPort)
                .arg(kLastPort)
                .arg(port));
        return false;
    }

    // A socket connected when the window opened keeps its binding while the port is the same.
    if (!(LanBoxSocket->IsConnected() && LanBoxSocket->Port() == port)) {
        LanBoxSocket->setPort(static_cast<int>(port));
        LanBoxSocket->Connect();
        // Remembers a failed bind, whose box is shown just below, so that LanBoxSocket_Error can
        // drop the socket's own report of the same failure.
        pLanBoxBindFailureShown = !LanBoxSocket->IsConnected();
    }
    // Checked whether or not the branch above attempted a new bind.
    if (LanBoxSocket->LastErrorCode() != 0)
        platform::messageBox(QStringLiteral("UDP Socket error: ") + QString::number(LanBoxSocket->LastErrorCode()));
    // A socket that could not bind sends nothing: the output is not shown as active.
    return LanBoxSocket->IsConnected();
}

void MainWindow::updateArtNetDMXvaluesFromBuffer()
{
    const App &app = App::instance();
    // Example: a start of 10 puts level[1] at frame index 10 (DMX channel 11) and level[24] at
    // index 33; a start above 488 is clamped, so index start + 23 never passes 511.
    const int64_t start = std::clamp<int64_t>(app.ArtNetStartAddressZeroBased, 0, kFrameChannels - kDimmers);
    // Every channel outside the 24 is sent as zero. Each level is read from index 1 to 24 and
    // clamped to 0..255 to fit one DMX byte.
    QByteArray frame(kFrameChannels, '\0');
    for (int i = 1; i <= kDimmers; ++i)
        frame[static_cast<int>(start) + i - 1] =
            static_cast<char>(std::clamp<int64_t>(app.level[static_cast<size_t>(i)], 0, 255));
    // Channel 1 with a 512-byte frame replaces the socket's whole buffer; the socket decides when
    // the frame actually leaves.
    ArtNetSocket->setDMXvalues(1, frame);
}

// ---- Connect buttons -----------------------------------------------------------------

void MainWindow::BevelButtonConnectArtNet_Open() { BevelButtonConnectArtNet->setText(QStringLiteral("connect")); }

void MainWindow::BevelButtonConnectLanBox_Open() { BevelButtonConnectLanBox->setText(QStringLiteral("connect")); }

// Switching off asks no warning: the button, highlight and outputStatus are reset before the
// socket is closed.
void MainWindow::switchArtNetOutputOff()
{
    BevelButtonConnectArtNet->setChecked(false);
    BevelButtonConnectArtNet->setText(kConnectCaption);
    RectangleArtNetConnectHighlight->hide();
    outputStatus = noOutput;
    ArtNetSocket->disconnect();
}

void MainWindow::switchLanBoxOutputOff()
{
    BevelButtonConnectLanBox->setChecked(false);
    BevelButtonConnectLanBox->setText(kConnectCaption);
    RectangleLanBoxConnectHighlight->hide();
    outputStatus = noOutput;
    LanBoxSocket->disconnect();
}

// Pressing the active output's button only switches it off. Otherwise any LanBox output is
// switched off first, and then connectArtNet asks its warning. The button and outputStatus change
// only when that returns true, so a cancel or a failed bind leaves noOutput.
void MainWindow::BevelButtonConnectArtNet_Action()
{
    if (outputStatus == artNetOutput) {
        switchArtNetOutputOff();
        return;
    }
    if (outputStatus == lanBoxOutput)
        switchLanBoxOutputOff();
    if (!connectArtNet())
        return;
    BevelButtonConnectArtNet->setText(kDisconnectCaption);
    BevelButtonConnectArtNet->setChecked(true);
    RectangleArtNetConnectHighlight->show();
    outputStatus = artNetOutput;
}

// Same as the Art-Net action, with the two outputs swapped.
void MainWindow::BevelButtonConnectLanBox_Action()
{
    if (outputStatus == lanBoxOutput) {
        switchLanBoxOutputOff();
        return;
    }
    if (outputStatus == artNetOutput)
        switchArtNetOutputOff();
    if (!connectLanBox())
        return;
    BevelButtonConnectLanBox->setText(kDisconnectCaption);
    BevelButtonConnectLanBox->setChecked(true);
    RectangleLanBoxConnectHighlight->show();
    outputStatus = lanBoxOutput;
}

// ---- LanBox fields ---------------------------------------------------------------------

void MainWindow::LanBoxPortEF_Open()
{
    const int64_t port = prefs().hasKey(kLanBoxPortKey) ? prefs().integerValue(kLanBoxPortKey)
                                                        : platform::netconfig::lanBoxDefaultPort();
    LanBoxPortEF->setText(QString::number(port));
}

void MainWindow::LanBoxPortEF_TextChange()
{
    // Every edit stores the text's integer value at once; an empty field stores 0, which
    // connectLanBox later refuses.
    prefs().setIntegerValue(kLanBoxPortKey, cQFpreferencesManager::textToInteger(LanBoxPortEF->text()));
}

bool MainWindow::LanBoxPortEF_KeyDown(const QString &key)
{
    // Returning false leaves a digit to the field; every other key goes to handleKeyDown, and its
    // answer is returned.
    if (isDigitKey(key))
        return false;
    return handleKeyDown(key);
}

void MainWindow::LanBoxIPaddressEF_Open()
{
    LanBoxIPaddressEF->setText(prefs().hasKey(kLanBoxAddressKey) ? prefs().stringValue(kLanBoxAddressKey)
                                                                 : platform::netconfig::lanBoxDefaultAddress());
}

// Stored on every edit without any check; connectLanBox hands it to the socket at the next
// connect.
void MainWindow::LanBoxIPaddressEF_TextChange() { prefs().setStringValue(kLanBoxAddressKey, LanBoxIPaddressEF->text()); }

bool MainWindow::LanBoxIPaddressEF_KeyDown(const QString &key)
{
    // ".", "/", the digits and ":" go to the field.
    if (key.size() == 1 && key.at(0).unicode() >= 46 && key.at(0).unicode() <= 58)
        return false;
    return handleKeyDown(key);
}

void MainWindow::LanBoxSocket_Error()
{
    // A bind failure has had its box from connectLanBox, as Art-Net's has from connectArtNet.
    const bool alreadyShown = pLanBoxBindFailureShown && !LanBoxSocket->IsConnected();
    pLanBoxBindFailureShown = false;
    if (alreadyShown)
        return;
    platform::messageBox(QStringLiteral("Connection error: ") + QString::number(LanBoxSocket->LastErrorCode())
                         + QStringLiteral(", in 'mainWindow.theSocket.error'"));
}
