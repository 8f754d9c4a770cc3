// Imports N single-wave records from the virtual meter through the real main window and
// reports the figures that matter to a user waiting for a large import.

#include "mainwindow.h"
#include "opmform.h"
#include "uartworker.h"
#include "virtualmeter.h"
#include "workerthread.h"

#include <QApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Resident set size in KiB (Linux).
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Runs the event loop as the program does (blocking when idle) until `done` holds.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer timer;
    timer.start();
    bool ok = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        ok = done();
        if (ok || timer.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(2);
    loop.exec();
    return ok;
}

// The longest gap between the ticks of a 1 ms timer: what a click or a repaint would wait.
class TickGapMeter : public QObject
{
public:
    TickGapMeter()
    {
        tick.setInterval(1);
        tick.setTimerType(Qt::PreciseTimer);
        connect(&tick, &QTimer::timeout, this, [this] {
            if (last.isValid())
                longestNs = std::max(longestNs, last.nsecsElapsed());
            last.start();
        });
    }
    void start() { tick.start(); }
    void stop() { tick.stop(); }
    // Starts a new span; the longest gap of the spans before stays in earlierNs.
    void split()
    {
        earlierNs = std::max(earlierNs, longestNs);
        longestNs = 0;
    }
    qint64 longestNs = 0;
    qint64 earlierNs = 0;

private:
    QTimer tick;
    QElapsedTimer last;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int records = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;

    MeterScenario scenario;
    scenario.identity.typeCode = 6;
    scenario.identity.mode = 1;
    scenario.identity.model = QStringLiteral("bench meter");
    scenario.recordSet(RecordKind::Opm).generated = records;
    // A slow meter: every record answered after this long, requests that come meanwhile
    // answered in turn or dropped.
    if (argc > 2) {
        MeterFault slow;
        slow.always = true;
        slow.command = recordCommand(RecordKind::Opm);
        slow.delayMs = atoi(argv[2]);
        scenario.faults.append(slow);
        scenario.busy = argc > 3 && QByteArray(argv[3]) == "ignore" ? BusyBehaviour::Ignore : BusyBehaviour::Queue;
    }
    VirtualMeter meter(scenario);
    QTemporaryDir dir;
    if (!meter.start(dir.filePath(QStringLiteral("meter")))) {
        std::fprintf(stderr, "virtual meter: %s\n", qPrintable(meter.errorString()));
        return 1;
    }
    qputenv("FOTAVIX_EXTRA_PORTS", meter.portName().toLocal8Bit());

    auto *window = new MainWindow;
    window->show();
    const auto button = [window](const char *name) { return window->findChild<QPushButton *>(QLatin1String(name)); };
    button("connectBtn")->click();
    if (!waitFor([&] { return window->findChild<QLabel *>(QStringLiteral("deviceLabel"))->text() == QStringLiteral("bench meter"); }, 20000)) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    button("opmBtn")->click();
    auto *view = window->findChild<OpmForm *>(QStringLiteral("opmTable"));

    TickGapMeter gaps;
    const long rssBefore = residentKiB();
    QElapsedTimer clock;
    qint64 firstPageNs = 0;
    clock.start();
    gaps.start();
    button("downloadBtn")->click();
    const bool finished = waitFor([&] {
        if (!firstPageNs && view->records().count() >= 100) {
            firstPageNs = clock.nsecsElapsed();
            gaps.split();
        }
        return !button("downloadBtn")->isChecked();
    }, 600000);
    const qint64 totalNs = clock.nsecsElapsed();
    gaps.stop();
    const long rssAfter = residentKiB();

    const int imported = view->records().count();
    const double seconds = totalNs / 1e9;
    std::printf("records imported          %d of %d%s\n", imported, records, finished ? "" : " (timed out)");
    std::printf("total time                %.3f s\n", seconds);
    std::printf("throughput                %.2f records/s\n", imported / seconds);
    if (firstPageNs && imported > 100) {
        std::printf("  first page (shown)      %.0f records/s\n", 100 / (firstPageNs / 1e9));
        std::printf("  later pages (stored)    %.0f records/s\n", (imported - 100) / ((totalNs - firstPageNs) / 1e9));
    }
    std::printf("memory growth             %.1f MiB (%.0f bytes per record)\n", (rssAfter - rssBefore) / 1024.0,
                imported ? (rssAfter - rssBefore) * 1024.0 / imported : 0.0);
    // A stall is the longest gap between the ticks of a 1 ms timer in the GUI thread.
    std::printf("longest GUI stall         %.2f ms while page 1 fills, %.2f ms after\n",
                gaps.earlierNs / 1e6, gaps.longestNs / 1e6);

    WorkerThread::releasePort();
    delete window;
    return finished && imported == records ? 0 : 1;
}
