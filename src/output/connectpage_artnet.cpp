// The Connect page's Art-Net group: the list of DMX destinations the socket has found,
// the start address of the console's 24 channels, and the socket's error reports.
//
// The list mirrors the socket: row r is always the socket's destination r, so the list
// is never sorted, and its selection follows the socket's selection.

#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "output/net/artnetsocket.h"
#include "platform/dialogs.h"
#include "platform/shapes.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

const QString kStartAddressKey = QStringLiteral("artnet.startaddress");

// Rows "1" to "489": the 24 channels from the start address always lie within 1 to 512.
constexpr int kStartAddressRows = 489;

enum Column { kAddressColumn, kNameColumn, kOutputColumn, kNetColumn, kSubnetColumn, kUniverseColumn, kColumns };

void setNumberCell(QTreeWidgetItem *row, int column, int value)
{
    row->setText(column, QString::number(value));
    row->setTextAlignment(column, Qt::AlignCenter);
}

int selectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void selectRow(QTreeWidget *list, int64_t row)
{
    if (row > -1 && row < list->topLevelItemCount()) {
        list->setCurrentItem(list->topLevelItem(static_cast<int>(row)));
    } else {
        list->clearSelection();
        list->setCurrentItem(nullptr);
    }
}

} // namespace

// ---- Destinations list -------------------------------------------------------------------

void MainWindow::DMXdestinationsLB_Open()
{
    QTreeWidgetItem *header = DMXdestinationsLB->headerItem();
    const QStringList headings{QStringLiteral("IP Address"), QStringLiteral("Name"),   QStringLiteral("O/P"),
                               QStringLiteral("Net"),        QStringLiteral("Subnet"), QStringLiteral("Universe")};
    for (int c = 0; c < kColumns; ++c) {
        header->setText(c, headings.at(c));
        header->setTextAlignment(c, c >= kOutputColumn ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    }
}

void MainWindow::DMXdestinationsLB_Change()
{
    const int row = selectedRow(DMXdestinationsLB);
    if (row == -1)
        return;
    ArtNetSocket->setDMXdestinationIndex(row);
    // The chosen destination gets the whole current frame at once.
    updateArtNetDMXvaluesFromBuffer();
}

bool MainWindow::DMXdestinationsLB_KeyDown(const QString &key)
{
    // Up and down move the selection; every other key may be a console key.
    if (key == QString(QChar(30)) || key == QString(QChar(31)))
        return false;
    return handleKeyDown(key);
}

void MainWindow::ArtNetSocket_DMXdestinationsListChange(cQFArtNetSocket_monoport &sender, int64_t selectedIndex)
{
    DMXdestinationsLB->clear();
    const int n = sender.DMXdestinationCount();
    if (n == 0)
        return;
    QList<QTreeWidgetItem *> rows;
    for (int r = 0; r < n; ++r) {
        const cQFArtNetSocket_monoport::DMXdestinationType d = sender.DMXdestination(r);
        auto *row = new QTreeWidgetItem();
        row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
        row->setText(kAddressColumn, d.IPaddress);
        row->setText(kNameColumn, d.nodeName);
        setNumberCell(row, kOutputColumn, d.outputNumber);
        setNumberCell(row, kNetColumn, d.net);
        setNumberCell(row, kSubnetColumn, d.subnet);
        setNumberCell(row, kUniverseColumn, d.universe);
        rows << row;
    }
    DMXdestinationsLB->addTopLevelItems(rows);
    if (selectedIndex > -1 && selectedIndex < DMXdestinationsLB->topLevelItemCount())
        selectRow(DMXdestinationsLB, selectedIndex);
}

void MainWindow::ArtNetSocket_DMXdestinationDataChange(cQFArtNetSocket_monoport &sender, int64_t index)
{
    if (index < 0 || index >= DMXdestinationsLB->topLevelItemCount())
        return;
    const cQFArtNetSocket_monoport::DMXdestinationType d = sender.DMXdestination(static_cast<int>(index));
    QTreeWidgetItem *row = DMXdestinationsLB->topLevelItem(static_cast<int>(index));
    setNumberCell(row, kNetColumn, d.net);
    setNumberCell(row, kSubnetColumn, d.subnet);
    setNumberCell(row, kUniverseColumn, d.universe);
}

void MainWindow::ArtNetSocket_DMXdestinationSelectionChange(cQFArtNetSocket_monoport &, int64_t index)
{
    selectRow(DMXdestinationsLB, index);
}

// ---- Start address -----------------------------------------------------------------------

void MainWindow::PopupMenuArtNetStartAddress_Open()
{
    // Filling the popup selects its first row, which must not count as the operator's choice.
    const QSignalBlocker quiet(PopupMenuArtNetStartAddress);
    PopupMenuArtNetStartAddress->clear();
    QStringList rows;
    rows.reserve(kStartAddressRows);
    for (int k = 1; k <= kStartAddressRows; ++k)
        rows << QString::number(k);
    PopupMenuArtNetStartAddress->addItems(rows);

    cQFpreferencesManager &prefs = *App::instance().preferences;
    int64_t start = prefs.hasKey(kStartAddressKey) ? prefs.integerValue(kStartAddressKey) : 0;
    // A hand-edited value with no row would put channels outside the frame: use the default.
    if (start < 0 || start >= kStartAddressRows)
        start = 0;
    App::instance().ArtNetStartAddressZeroBased = start;
    PopupMenuArtNetStartAddress->setCurrentIndex(static_cast<int>(start));
}

void MainWindow::PopupMenuArtNetStartAddress_Change()
{
    const int row = PopupMenuArtNetStartAddress->currentIndex();
    if (row < 0 || row >= kStartAddressRows)
        return;
    App::instance().ArtNetStartAddressZeroBased = row;
    updateArtNetDMXvaluesFromBuffer();
}

// ---- Socket errors -----------------------------------------------------------------------

void MainWindow::ArtNetSocket_QFerror(cQFArtNetSocket_monoport &sender, const QString &message, int64_t errorNumber)
{
    if (errorNumber == 0) {
        platform::messageBox(QStringLiteral("ArtNetSocket error: ") + message);
        return;
    }
    // One dialog at a time; reports arriving meanwhile are dropped. A report about a
    // socket that is closed already (a failed bind, which connectArtNet has reported, or
    // a send just before a disconnect) has nothing left to disconnect or continue.
    if (pSocketErrorMessageWindowIsOpen || !sender.IsConnected())
        return;

    platform::MessageDialogSpec spec;
    spec.caution = true;
    spec.message = message;
    spec.explanation = QStringLiteral("Make sure your settings and network connections are correct (see the "
                                      "Solbarra manual). Continuing may lead to further errors.");
    spec.actionButton = QStringLiteral("Disconnect");
    spec.alternateButton = QStringLiteral("Continue");
    spec.parent = nullptr; // on its own, not attached to the window

    pSocketErrorMessageWindowIsOpen = true;
    const QString answer = platform::showMessageDialog(spec);
    pSocketErrorMessageWindowIsOpen = false;

    if (answer != QStringLiteral("Disconnect"))
        return;
    sender.disconnect();
    if (outputStatus == artNetOutput) {
        BevelButtonConnectArtNet->setChecked(false);
        BevelButtonConnectArtNet->setText(QStringLiteral("Connect"));
        outputStatus = noOutput;
        RectangleArtNetConnectHighlight->hide();
    }
}
