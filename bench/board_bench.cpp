// The cost of one master-wheel step with all 24 levers locked and every clutch up, Art-Net
// active to a loopback peer: CPU time per step without repaint and with a repaint after
// each step. With --callgrind STEP_KIND (steps or repaint) it runs a short loop with
// callgrind's collection switched on only around the steps, so valgrind's totals divided
// by the printed step count give instructions per step. Figures only.
//
// Traffic: our socket on 127.0.0.1, the node on 127.0.0.2, both on a free port.
#include "app/app.h"
#include "console/controls/rotarycontrolclass.h"
#include "mainwindow/mainwindow.h"
#include "output/net/artnetsocket.h"
#include "platform/netconfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QNetworkDatagram>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr auto kOur = "127.0.0.1";
constexpr auto kNode = "127.0.0.2";
constexpr int kSteps = 20000;
constexpr int kRepaintSteps = 2000;
constexpr int kCallgrindSteps = 1000;
constexpr int kStepDegrees = 3; // above the master wheel's smallest move of about 2.3 degrees

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

QByteArray nodeReply()
{
    QByteArray b("Art-Net", 8);
    b += QByteArray("\x00\x21", 2);
    b += QByteArray("\x7f\x00\x00\x02", 4); // 127.0.0.2
    b += QByteArray(239 - b.size(), '\0');
    b[174] = char(0x80); // port 0 outputs DMX, universe 0
    return b;
}

// Turns the master wheel back and forth so the levers sweep their range instead of
// resting at an end.
void step(MainWindow &w, int i)
{
    w.Corvanewheel->moveBy(((i / 200) % 2) ? kStepDegrees : -kStepDegrees);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qtApp(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    QUdpSocket node;
    int port = 0;
    for (int attempt = 0; attempt < 50 && !port; ++attempt) {
        QUdpSocket probe;
        probe.bind(QHostAddress(kOur), 0, QAbstractSocket::DontShareAddress);
        const int p = probe.localPort();
        probe.close();
        if (node.bind(QHostAddress(kNode), p, QAbstractSocket::DontShareAddress))
            port = p;
    }
    if (!port) {
        std::printf("Board cost: no free loopback port\n");
        return 0;
    }
    QObject::connect(&node, &QUdpSocket::readyRead, [&] {
        while (node.hasPendingDatagrams())
            node.receiveDatagram();
    });
    platform::netconfig::setBindAddress(kOur);
    platform::netconfig::setArtNetPort(port);
    platform::netconfig::setArtNetBroadcastAddress(kNode);

    App app;
    app.open();
    MainWindow &w = MainWindow::instance();
    for (int d = 1; d <= 24; ++d)
        w.lock[d]->setChecked(true);
    for (QRadioButton *up : {w.redUpButton, w.GreenUpButton, w.blueUpButton, w.whiteUpButton, w.Aux1UpButton,
                             w.Aux2UpButton})
        up->setChecked(true);
    w.ArtNetSocket->connect();
    w.ArtNetSocket->handlePacket(nodeReply(), QHostAddress(kNode));
    w.outputStatus = MainWindow::artNetOutput;
    QCoreApplication::processEvents();

    if (argc >= 3 && std::strcmp(argv[1], "--callgrind") == 0) {
        const bool repaint = std::strcmp(argv[2], "repaint") == 0;
        for (int i = 0; i < 100; ++i)
            step(w, i); // warm-up
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < kCallgrindSteps; ++i) {
            step(w, i);
            if (repaint)
                QCoreApplication::processEvents();
        }
        CALLGRIND_TOGGLE_COLLECT;
        std::printf("callgrind_steps %d\n", kCallgrindSteps);
        MainWindow::destroyInstance();
        return 0;
    }

    for (int i = 0; i < 200; ++i)
        step(w, i);
    double t0 = cpuSeconds();
    for (int i = 0; i < kSteps; ++i)
        step(w, i);
    const double plain = (cpuSeconds() - t0) / kSteps;

    t0 = cpuSeconds();
    for (int i = 0; i < kRepaintSteps; ++i) {
        step(w, i);
        QCoreApplication::processEvents();
    }
    const double withRepaint = (cpuSeconds() - t0) / kRepaintSteps;

    std::printf("3. Board cost: master-wheel step, 24 levers locked, every clutch up, Art-Net to a loopback node\n");
    std::printf("   CPU time per step: %.2f us without repaint, %.2f us with a repaint after each step (ratio %.1f)\n",
                plain * 1e6, withRepaint * 1e6, withRepaint / plain);
    MainWindow::destroyInstance();
    return 0;
}
