// The serial worker in its thread, driven like the main window drives it: queued signals in,
// queued signals out, and the plain calls from this (the GUI) thread.

#include "devdatas.h"
#include "frame.h"
#include "protocol.h"
#include "recordframes.h"
#include "serialfixture.h"
#include "uartworker.h"
#include "workerthread.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQueue>
#include <QScopeGuard>
#include <QSerialPort>
#include <QThread>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr int WatchdogMs = 120;
constexpr int SettleMs = 3 * WatchdogMs; // long enough for a few watchdog ticks

// Stands in for the main window: its signals reach the worker queued, the worker's signals
// reach it queued in this thread.
class Window : public QObject
{
    Q_OBJECT

public:
    explicit Window(UartWorker *worker)
    {
        connect(this, &Window::connectDev, worker, &UartWorker::initUart);
        connect(this, &Window::reinitDev, worker, &UartWorker::initUartOutPoint);
        connect(this, &Window::reconnectDev, worker, &UartWorker::reinitUart);
        connect(this, &Window::request, worker, &UartWorker::request);
        connect(worker, &UartWorker::uartInited, this, &Window::devInited);
        connect(worker, &UartWorker::responsed, this, &Window::uartResponsed);
        connect(worker, &UartWorker::uartClosed, this, &Window::uartClosed);
        // As the window connects it: by signature, through the registered type name.
        connect(worker, SIGNAL(ReconnectResult(Uart::PortInitState)), this,
                SLOT(ReconnectRelsult(Uart::PortInitState)));
    }

    QList<Uart::PortInitState> inited;
    QList<Uart::PortInitState> reconnected;
    QList<ParseResult> results;
    QList<bool> frameStillSent; // whether the request's frame was still the worker's on arrival
    QQueue<Frame *> outstanding; // answers come back in request order; null: frame dropped
    int closed = 0;
    QStringList events;

signals:
    void connectDev();
    void reinitDev();
    void reconnectDev();
    void request(QByteArray bytes, Frame *frame);

public slots:
    void devInited(Uart::PortInitState state)
    {
        inited.append(state);
        events.append(QStringLiteral("inited %1").arg(state));
    }
    void ReconnectRelsult(Uart::PortInitState state)
    {
        reconnected.append(state);
        events.append(QStringLiteral("reconnected %1").arg(state));
    }
    void uartResponsed(ParseResult result)
    {
        results.append(result);
        Frame *frame = outstanding.dequeue();
        frameStillSent.append(frame && frame->isSent());
    }
    void uartClosed()
    {
        ++closed;
        events.append(QStringLiteral("closed"));
    }

public:
    void send(const QByteArray &bytes, Frame *frame)
    {
        outstanding.enqueue(frame);
        frame->markSent();
        emit request(bytes, frame);
    }
};

// What happened to the link, in order, and in which thread; written from either thread.
class Trace
{
public:
    void add(const QString &what, QThread *workerThread)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const bool inWorker = QThread::currentThread() == workerThread;
        events.append(what + (inWorker ? QStringLiteral(" in worker") : QStringLiteral(" in caller")));
        if (!clock.isValid())
            clock.start();
        times.append(clock.nsecsElapsed() / 1000000.0);
    }
    QStringList list()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    double msBetween(int a, int b)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return times.value(b) - times.value(a);
    }

private:
    std::mutex mutex;
    QStringList events;
    QList<double> times;
    QElapsedTimer clock;
};

// Reaches `receivers` of any object: naming the protected member through a derived class
// gives a pointer to QObject's member, callable on every QObject.
struct ReceiverCount : QObject
{
    static int of(const QObject *sender, const char *signal)
    {
        return (sender->*(&ReceiverCount::receivers))(signal);
    }
};

// The read errors of the current port, counted in the worker's thread, and how many had come
// when the port closed and when the loss was reported.
class PortWatch
{
public:
    struct Counts
    {
        int errors = 0;
        int atClose = -1; // -1: not yet
        int atLoss = -1;
    };

    void readError()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++counts.errors;
    }
    void closing()
    {
        std::lock_guard<std::mutex> lock(mutex);
        counts.atClose = counts.errors;
        closed.notify_all();
    }
    void lossReported()
    {
        std::lock_guard<std::mutex> lock(mutex);
        counts.atLoss = counts.errors;
    }
    // Without turning this thread's event loop.
    bool waitForClose()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return closed.wait_for(lock, std::chrono::seconds(5), [this] { return counts.atClose >= 0; });
    }
    Counts now()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return counts;
    }

private:
    std::mutex mutex;
    std::condition_variable closed;
    Counts counts;
};

// Holds the worker's thread in a job until opened.
class Gate
{
public:
    void pass()
    {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return opened; });
    }
    void waitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        opened = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool opened = false;
};

} // namespace

class UartWorkerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void instanceIsCreatedOnce();
    void requestWithoutPort_data();
    void requestWithoutPort();
    void connectAndExchange();
    void vanishWhileConnected_data();
    void vanishWhileConnected();
    void closeUartRunsTheReceiverAtOnce();
    void connectingRightAfterACloseKeepsTheNewPort();
    void releasePortEndsQuietly();
    void workerThreadJobsRunBehindAnExchange();
    void reconnectKeepsOneConnectionEach();
    void failedReconnectReportsTheLossAfterwards();

private:
    void connectMeter(const MeterScenario &scenario = MeterScenario());
    // Traces uartClosed and the destruction of the current port.
    bool traceLink();

    UartWorker *worker = nullptr;
    std::unique_ptr<SerialFixture> fixture;
    std::unique_ptr<Window> window;
    VirtualMeter *meter = nullptr;
    std::shared_ptr<Trace> trace;
    QMetaObject::Connection traceClosed;
};

void UartWorkerTest::initTestCase()
{
    worker = UartWorker::instance();
}

void UartWorkerTest::init()
{
    fixture = std::make_unique<SerialFixture>();
    window = std::make_unique<Window>(worker);
    trace = std::make_shared<Trace>();
    meter = nullptr;
}

void UartWorkerTest::cleanup()
{
    QObject::disconnect(traceClosed);
    // Leave the worker idle, without a port, for the next case.
    worker->releasePort(false);
    QVERIFY(!WorkerThread::run([] { return Uart::port; }));
    window.reset();
    fixture.reset();
}

bool UartWorkerTest::traceLink()
{
    std::shared_ptr<Trace> record = trace;
    QThread *workerThread = worker->thread();
    traceClosed = connect(worker, &UartWorker::uartClosed, worker,
                          [record, workerThread] { record->add(QStringLiteral("uartClosed"), workerThread); },
                          Qt::DirectConnection);
    return WorkerThread::run([record, workerThread] {
        if (!Uart::port)
            return false;
        QObject::connect(Uart::port, &QObject::destroyed,
                         [record, workerThread] { record->add(QStringLiteral("port destroyed"), workerThread); });
        return true;
    });
}

void UartWorkerTest::connectMeter(const MeterScenario &scenario)
{
    meter = fixture->addMeter(QStringLiteral("m"), scenario);
    emit window->connectDev();
    QTRY_COMPARE(window->inited, QList<Uart::PortInitState>{Uart::Connected});
    QVERIFY(worker->isConnected());
    QVERIFY(worker->isPortPresent());
}

void UartWorkerTest::instanceIsCreatedOnce()
{
    QCOMPARE(UartWorker::instance(), worker);
    QVERIFY(worker->thread() != QThread::currentThread());
    QVERIFY(worker->thread()->isRunning());
    QVERIFY(!worker->isConnected());
    QVERIFY(!worker->isPortPresent());
}

void UartWorkerTest::requestWithoutPort_data()
{
    QTest::addColumn<bool>("dropFrame");
    QTest::newRow("frame kept") << false;
    QTest::newRow("frame dropped while on its way") << true;
}

void UartWorkerTest::requestWithoutPort()
{
    QFETCH(bool, dropFrame);

    auto *frame = new Frame;
    QPointer<Frame> alive(frame);
    window->send(devTypeRequest(), frame);
    if (dropFrame) {
        window->outstanding.last() = nullptr;
        Frame::dispose(frame); // the worker deletes it once its exchange is over
    }
    QTRY_COMPARE(window->results, QList<ParseResult>{Incomplete});
    if (dropFrame) {
        QVERIFY(!alive);
        return;
    }
    // Handed back before the answer was announced.
    QCOMPARE(window->frameStillSent, QList<bool>{false});
    delete frame;
}

void UartWorkerTest::connectAndExchange()
{
    MeterScenario scenario;
    MeterRecord record;
    record.name = QStringLiteral("first");
    record.waves.append(MeterWave());
    scenario.recordSet(RecordKind::Pon).items.append(record);
    scenario.identity.model = QStringLiteral("worker meter");
    connectMeter(scenario);
    QCOMPARE(DevDatas::instance()->devType, QStringLiteral("worker meter"));

    PonFrame first;
    PonFrame second;
    window->send(ponRecordRequest(1), &first);
    window->send(ponRecordRequest(2), &second);
    QTRY_COMPARE(window->results, (QList<ParseResult>{DataFrame, StatusNoMoreRecords}));
    QCOMPARE(first.record.name, QStringLiteral("first"));
    QCOMPARE(window->frameStillSent, (QList<bool>{false, false}));
}

void UartWorkerTest::vanishWhileConnected_data()
{
    QTest::addColumn<bool>("watchdogFirst");
    QTest::newRow("read error first") << false;
    // A watchdog tick queued while the worker's thread was held up (by a job, or by a busy
    // machine) reaches the worker before the port's first read error.
    QTest::newRow("watchdog first") << true;
}

void UartWorkerTest::vanishWhileConnected()
{
    QFETCH(bool, watchdogFirst);

    connectMeter();
    QVERIFY(traceLink());
    // A vanished terminal makes the port report read errors as fast as the event loop turns
    // until it is closed: whichever learns of the loss first, the read error or the watchdog,
    // closes the port at once.
    auto watch = std::make_shared<PortWatch>();
    std::shared_ptr<Trace> record = trace;
    QThread *const workerThread = worker->thread();
    QVERIFY(WorkerThread::run([watch, record, workerThread] {
        QObject::connect(Uart::port, &QSerialPort::errorOccurred, [watch](QSerialPort::SerialPortError e) {
            if (e == QSerialPort::ReadError)
                watch->readError();
        });
        return bool(QObject::connect(Uart::port, &QIODevice::aboutToClose, [watch, record, workerThread] {
            record->add(QStringLiteral("port closed"), workerThread);
            watch->closing();
        }));
    }));
    const auto loss = connect(worker, &UartWorker::uartClosed, worker, [watch] { watch->lossReported(); },
                              Qt::DirectConnection);
    const auto undoLoss = qScopeGuard([loss] { disconnect(loss); });

    if (watchdogFirst) {
        Gate gate;
        // Runner calls come from one thread at a time: this one makes none until the join.
        std::thread holder([&gate] { WorkerThread::run([&gate] { gate.pass(); }); });
        const auto release = qScopeGuard([&gate, &holder] {
            gate.open();
            holder.join();
        });
        gate.waitUntilEntered();
        meter->vanish();
        // Ticks after the loss: the first may fall within the minimum spacing of the last
        // check; the second does not. The worker's check is queued before this receiver runs.
        int ticks = 0;
        const auto counting = connect(&worker->timer, &QTimer::timeout, window.get(), [&ticks] { ++ticks; });
        const auto undoCounting = qScopeGuard([counting] { disconnect(counting); });
        QTRY_VERIFY(ticks >= 2);
    } else {
        // This thread's event loop stays still, so that no tick is queued: ticks already on
        // their way find the port still there, and only the read failure can close it.
        WorkerThread::run([] {});
        meter->vanish();
        QVERIFY(watch->waitForClose());
        QCOMPARE(trace->list(), QStringList{"port closed in worker"});
        QVERIFY(watch->now().atClose > 0);
    }

    QTRY_COMPARE(trace->list().size(), 3); // spins this thread, where the watchdog ticks
    QTRY_COMPARE(window->closed, 1);
    QTest::qWait(SettleMs);
    QCOMPARE(window->closed, 1);
    // No read error comes once the loss is known, and the flood ends with the close.
    const PortWatch::Counts counts = watch->now();
    QCOMPARE(counts.errors, counts.atLoss);
    QCOMPARE(counts.errors, counts.atClose);
    if (watchdogFirst)
        QCOMPARE(counts.atLoss, 0); // the check did come first

    QCOMPARE(trace->list(), (QStringList{"port closed in worker", "uartClosed in worker", "port destroyed in worker"}));
    QVERIFY(trace->msBetween(1, 2) >= 9.0);
    QVERIFY(!worker->isConnected());
    QVERIFY(!worker->isPortPresent());
}

void UartWorkerTest::closeUartRunsTheReceiverAtOnce()
{
    connectMeter();
    QVERIFY(traceLink());

    worker->closeUart();
    QCOMPARE(window->closed, 1); // ran inside the call
    QVERIFY(!worker->isConnected());
    QVERIFY(!worker->isPortPresent());

    QTRY_COMPARE(trace->list().size(), 2);
    QCOMPARE(trace->list(), (QStringList{"uartClosed in caller", "port destroyed in worker"}));
    QVERIFY(trace->msBetween(0, 1) >= 9.0);
    QCOMPARE(ReceiverCount::of(&worker->timer, SIGNAL(timeout())), 0);
    QTest::qWait(SettleMs);
    QCOMPARE(window->closed, 1);
}

void UartWorkerTest::connectingRightAfterACloseKeepsTheNewPort()
{
    MeterScenario scenario;
    scenario.recordSet(RecordKind::Opm).generated = 1;
    connectMeter(scenario);

    // The old port's destruction is due 10 ms after the close; the new scan comes first.
    worker->closeUart();
    emit window->connectDev();
    QTRY_COMPARE(window->inited.size(), 2);
    QCOMPARE(window->inited.last(), Uart::Connected);
    QTest::qWait(SettleMs);

    QVERIFY(worker->isConnected());
    OpmValueFrame frame;
    window->send(opmRecordRequest(1), &frame);
    QTRY_COMPARE(window->results, QList<ParseResult>{DataFrame});
    QCOMPARE(window->closed, 1);
}

void UartWorkerTest::releasePortEndsQuietly()
{
    connectMeter();
    QVERIFY(traceLink());

    worker->releasePort(false);
    QVERIFY(!worker->isConnected());
    QVERIFY(!worker->isPortPresent());
    QTRY_COMPARE(trace->list().size(), 1);

    QCOMPARE(ReceiverCount::of(&worker->timer, SIGNAL(timeout())), 0);

    meter->vanish();
    QTest::qWait(SettleMs);
    QCOMPARE(trace->list(), QStringList{"port destroyed in worker"});
    QCOMPARE(window->closed, 0);
}

void UartWorkerTest::workerThreadJobsRunBehindAnExchange()
{
    // The rigs reach into the worker's thread (a port release, a look at the port) while it may
    // still be in an exchange: the job runs after that, and its hand-off stays visible to
    // ThreadSanitizer when the worker takes it in the same turn of its event loop.
    MeterScenario scenario;
    MeterRecord record;
    record.waves.append(MeterWave());
    scenario.recordSet(RecordKind::Pon).items.append(record);
    MeterFault slow;
    slow.record = 1;
    slow.times = 3;
    slow.delayMs = 150;
    scenario.faults.append(slow);
    connectMeter(scenario);

    PonFrame frames[3];
    for (PonFrame &frame : frames) {
        window->send(ponRecordRequest(1), &frame);
        Frame *const sent = &frame;
        QVERIFY(WorkerThread::run([sent] { return !sent->isSent(); }));
    }
    QTRY_COMPARE(window->results, (QList<ParseResult>{DataFrame, DataFrame, DataFrame}));
}

void UartWorkerTest::reconnectKeepsOneConnectionEach()
{
    connectMeter();
    QSerialPort *const before = WorkerThread::run([] { return Uart::port; });

    emit window->reconnectDev();
    QTRY_COMPARE(window->reconnected, QList<Uart::PortInitState>{Uart::Connected});
    QCOMPARE(meter->requestCount(), 7); // scan, identification, identification again

    QCOMPARE(WorkerThread::run([] { return Uart::port; }), before);
    QCOMPARE(WorkerThread::run([] {
                 return ReceiverCount::of(Uart::port, SIGNAL(errorOccurred(QSerialPort::SerialPortError)));
             }),
             1);
    QCOMPARE(ReceiverCount::of(&worker->timer, SIGNAL(timeout())), 1);

    meter->vanish();
    QTRY_COMPARE(window->closed, 1);
    QTest::qWait(SettleMs);
    QCOMPARE(window->closed, 1);
    QCOMPARE(ReceiverCount::of(&worker->timer, SIGNAL(timeout())), 0);
}

void UartWorkerTest::failedReconnectReportsTheLossAfterwards()
{
    // Answers the scan and the identification, then falls silent: the reopening's
    // identification gets no answer (one request and its two re-sends).
    MeterScenario scenario;
    for (int request = 5; request <= 7; ++request) {
        MeterFault silent;
        silent.request = request;
        silent.silent = true;
        scenario.faults.append(silent);
    }
    connectMeter(scenario);

    emit window->reconnectDev();
    QTRY_COMPARE(window->closed, 1);
    QTest::qWait(SettleMs);
    // The failed reopening leaves no port; the watchdog reports that once, afterwards.
    QCOMPARE(window->events, (QStringList{"inited 0", "reconnected 1", "closed"}));
    QVERIFY(!worker->isConnected());
    QVERIFY(!WorkerThread::run([] { return Uart::port; }));
}

QTEST_GUILESS_MAIN(UartWorkerTest)
#include "tst_uartworker.moc"
