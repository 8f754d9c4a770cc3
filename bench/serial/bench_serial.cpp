// Exchanges per second against the virtual meter answering at once over a pseudo-terminal.
// For scale: a PON record answer of three entries (76 bytes) needs about 6.6 ms on the wire at
// 115200 baud, a single-wave record about 3.8 ms, so the link must stay far below that.

#include "frame.h"
#include "meterscenario.h"
#include "protocol.h"
#include "recordframes.h"
#include "uart.h"
#include "uartworker.h"
#include "virtualmeter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Meter
{
    QTemporaryDir folder;
    std::unique_ptr<VirtualMeter> meter;
};

MeterScenario benchScenario()
{
    MeterScenario scenario;
    scenario.recordSet(RecordKind::Opm).generated = 1000;
    scenario.recordSet(RecordKind::Pon).generated = 1000;
    return scenario;
}

// A meter on a link the serial link lists, chosen as if in the Connect dialog.
std::unique_ptr<Meter> startMeter()
{
    auto m = std::make_unique<Meter>();
    m->meter = std::make_unique<VirtualMeter>(benchScenario());
    const QString link = m->folder.filePath(QStringLiteral("meter"));
    if (!m->meter->start(link))
        qFatal("virtual meter: %s", qPrintable(m->meter->errorString()));
    qputenv("FOTAVIX_EXTRA_PORTS", link.toLocal8Bit());
    Uart::portName = link;
    Uart::baudRate = 115200;
    return m;
}

QByteArray requestFor(int kind, int index)
{
    return kind == 0 ? opmRecordRequest(index) : ponRecordRequest(index);
}

Frame *frameFor(int kind)
{
    return kind == 0 ? static_cast<Frame *>(new OpmValueFrame) : new PonFrame;
}

// Uart::exchange in this thread, as the worker runs it.
void BM_Exchange(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    auto m = startMeter();
    if (Uart::openNamedPort() != Uart::Connected) {
        state.SkipWithError("meter did not connect");
        return;
    }
    int index = 1;
    for (auto _ : state) {
        std::unique_ptr<Frame> frame(frameFor(kind));
        if (Uart::exchange(requestFor(kind, index), frame.get()) != DataFrame) {
            state.SkipWithError("no data answer");
            break;
        }
        index = index % 1000 + 1;
    }
    state.SetItemsProcessed(state.iterations());
    Uart::closePort(true);
}
BENCHMARK(BM_Exchange)->Arg(0)->Arg(1)->ArgName("pon")->UseRealTime()->Unit(benchmark::kMicrosecond);

// One request through the worker thread and its answer back, as the main window sends it.
class Sender : public QObject
{
    Q_OBJECT
signals:
    void reinitDev();
    void request(QByteArray bytes, Frame *frame);
};

void BM_WorkerRoundTrip(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    auto m = startMeter();
    UartWorker *worker = UartWorker::instance();
    Sender sender;
    QObject::connect(&sender, &Sender::reinitDev, worker, &UartWorker::initUartOutPoint);
    QObject::connect(&sender, &Sender::request, worker, &UartWorker::request);
    QEventLoop loop;
    Uart::PortInitState opened = Uart::Failed;
    ParseResult result = Incomplete;
    QObject::connect(worker, &UartWorker::uartInited, &loop, [&](Uart::PortInitState s) {
        opened = s;
        loop.quit();
    });
    QObject::connect(worker, &UartWorker::responsed, &loop, [&](ParseResult r) {
        result = r;
        loop.quit();
    });
    emit sender.reinitDev();
    loop.exec();
    if (opened != Uart::Connected) {
        state.SkipWithError("meter did not connect");
        return;
    }
    int index = 1;
    for (auto _ : state) {
        Frame *frame = frameFor(kind);
        frame->markSent();
        emit sender.request(requestFor(kind, index), frame);
        loop.exec();
        Frame::dispose(frame);
        if (result != DataFrame) {
            state.SkipWithError("no data answer");
            break;
        }
        index = index % 1000 + 1;
    }
    state.SetItemsProcessed(state.iterations());
    worker->releasePort(false);
}
BENCHMARK(BM_WorkerRoundTrip)->Arg(0)->Arg(1)->ArgName("pon")->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The exchange's debug lines would measure the terminal, not the link.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_serial.moc"
