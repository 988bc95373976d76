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
#include "loopbacknode.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QNetworkDatagram>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QEventLoop>
#include <QTimer>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kSteps = 20000;
constexpr int kRepaintSteps = 2000;
constexpr int kCallgrindSteps = 1000;
constexpr int kIdleSeconds = 10;
constexpr int kStepDegrees = 3; // above the master wheel's smallest move of about 2.3 degrees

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

    QUdpSocket node, polls;
    if (!bench::bindNode(node, polls)) {
        std::printf("Board cost: no free loopback port\n");
        return 0;
    }
    // The node answers polls, as a real one does; the frames it drops.
    bench::answerPolls(polls, node, bench::nodeReply());
    QObject::connect(&node, &QUdpSocket::readyRead, [&] {
        while (node.hasPendingDatagrams())
            node.receiveDatagram();
    });

    App app;
    app.open();
    MainWindow &w = MainWindow::instance();
    for (int d = 1; d <= 24; ++d)
        w.lock[d]->setChecked(true);
    for (QRadioButton *up : {w.redUpButton, w.GreenUpButton, w.blueUpButton, w.whiteUpButton, w.Aux1UpButton,
                             w.Aux2UpButton})
        up->setChecked(true);
    w.ArtNetSocket->connect();
    w.ArtNetSocket->handlePacket(bench::nodeReply(), QHostAddress(bench::kNodeAddress));
    w.outputStatus = MainWindow::artNetOutput;
    QCoreApplication::processEvents();

    if (argc >= 2 && std::strcmp(argv[1], "--idle") == 0) {
        // Idle with Art-Net connected: only the 2-second poll (and the node's answer,
        // handled in this same process) should wake the program.
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        QEventLoop idle;
        QTimer::singleShot(kIdleSeconds * 1000, &idle, &QEventLoop::quit);
        idle.exec();
        getrusage(RUSAGE_SELF, &after);
        auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
        const double cpuMs = ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime);
        const long wakes = (after.ru_nvcsw + after.ru_nivcsw) - (before.ru_nvcsw + before.ru_nivcsw);
        std::printf("   Art-Net connected to a loopback node (%d s, in process): CPU time %.1f ms; wake-ups %.1f per second\n",
                    kIdleSeconds, cpuMs, double(wakes) / kIdleSeconds);
        MainWindow::destroyInstance();
        return 0;
    }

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
    double t0 = bench::cpuSeconds();
    for (int i = 0; i < kSteps; ++i)
        step(w, i);
    const double plain = (bench::cpuSeconds() - t0) / kSteps;

    t0 = bench::cpuSeconds();
    for (int i = 0; i < kRepaintSteps; ++i) {
        step(w, i);
        QCoreApplication::processEvents();
    }
    const double withRepaint = (bench::cpuSeconds() - t0) / kRepaintSteps;

    std::printf("3. Board cost: master-wheel step, 24 levers locked, every clutch up, Art-Net to a loopback node\n");
    std::printf("   CPU time per step: %.2f us without repaint, %.2f us with a repaint after each step (ratio %.1f)\n",
                plain * 1e6, withRepaint * 1e6, withRepaint / plain);
    MainWindow::destroyInstance();
    return 0;
}
