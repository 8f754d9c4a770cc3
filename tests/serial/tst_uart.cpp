// The serial link against virtual meters on pseudo-terminals, driven from the test thread.

#include "devdatas.h"
#include "meterexchange.h"
#include "frame.h"
#include "protocol.h"
#include "recordframes.h"
#include "serialfixture.h"
#include "slowmeter.h"
#include "uart.h"
#include "valuecountframe.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <thread>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

Q_DECLARE_METATYPE(MeterFault)

using namespace MeterExchange;

class UartTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scan_data();
    void scan();
    void scanListsEachDeviceOnce_data();
    void scanListsEachDeviceOnce();
    void openNamedPort_data();
    void openNamedPort();
    void reopenKeepsThePortObject();
    void exchange_data();
    void exchange();
    void silentMeterGetsTwoResends();
    void slowAnswerIsTakenOnce_data();
    void slowAnswerIsTakenOnce();
    void answersAfterGivingUpAreDropped_data();
    void answersAfterGivingUpAreDropped();
    void meterGoneWhileLateAnswersAreAwaited();
    void lateAnswersStayWithTheirMeter_data();
    void lateAnswersStayWithTheirMeter();
    void lateAnswersAwaitedAFewSecondsAtMost();
    void answerTakenLaterThanAccepted();
    void vanishDuringExchange_data();
    void vanishDuringExchange();
    void exchangeWithoutOpenPort();
    void presence();

private:
    // Opens the meter `name` through the Connect dialog's road (name, rate, openNamedPort).
    void connectTo(const QString &name, int rate = 9600);
    QList<int> commandsReceived(const VirtualMeter *meter) const;

    std::unique_ptr<SerialFixture> fixture;
};

namespace {

MeterScenario withRecordFault(const MeterFault &fault)
{
    MeterScenario scenario;
    MeterRecord record;
    record.name = QStringLiteral("R1");
    record.number = 1;
    record.waves.append(MeterWave());
    scenario.recordSet(RecordKind::Opm).items.append(record);
    scenario.faults.append(fault);
    return scenario;
}

MeterFault onFirstRecord()
{
    MeterFault fault;
    fault.record = 1;
    return fault;
}

// How long the terminal takes no bytes in lateAnswersAwaitedAFewSecondsAtMost.
constexpr int StalledMs = 3000;

// Holds the program's output to the meter from `fromMs` to `untilMs` after it is made, as flow
// control would hold it on a serial line: a write meanwhile waits for it.
class HeldOutput
{
public:
    HeldOutput(const QString &device, int fromMs, int untilMs)
        : terminal(::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        if (fromMs == 0)
            ::tcflow(terminal, TCOOFF);
        holder = std::thread([this, fromMs, untilMs] {
            if (fromMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(fromMs));
                ::tcflow(terminal, TCOOFF);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(untilMs - fromMs));
            ::tcflow(terminal, TCOON);
        });
    }
    ~HeldOutput()
    {
        holder.join();
        ::close(terminal);
    }
    bool isOpen() const { return terminal >= 0; }

private:
    const int terminal;
    std::thread holder;
};

} // namespace

void UartTest::init()
{
    fixture = std::make_unique<SerialFixture>();
    DevDatas::instance()->devType.clear();
}

void UartTest::cleanup()
{
    resetLink();
    fixture.reset();
}

void UartTest::connectTo(const QString &name, int rate)
{
    Uart::portName = fixture->pathOf(name);
    Uart::baudRate = rate;
    QCOMPARE(Uart::openNamedPort(), Uart::Connected);
}

QList<int> UartTest::commandsReceived(const VirtualMeter *meter) const
{
    QList<int> commands;
    for (const MeterRequest &r : meter->requests())
        commands.append(r.command);
    return commands;
}

void UartTest::scan_data()
{
    // Meters in listing order: "name" answers, "name!" never answers.
    QTest::addColumn<QStringList>("meters");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("current");

    QTest::newRow("no port") << QStringList() << int(Uart::Failed) << QStringList() << QString();
    QTest::newRow("two answer") << QStringList{"a", "b"} << int(Uart::SeveralDevices)
                                << QStringList{"a", "b"} << QString();
    QTest::newRow("two answer, listed the other way") << QStringList{"b", "a"} << int(Uart::SeveralDevices)
                                                      << QStringList{"b", "a"} << QString();
    QTest::newRow("one answers after a silent one") << QStringList{"mute!", "a"} << int(Uart::Connected)
                                                    << QStringList{"a"} << QStringLiteral("a");
}

void UartTest::scan()
{
    QFETCH(QStringList, meters);
    QFETCH(int, state);
    QFETCH(QStringList, names);
    QFETCH(QString, current);

    QHash<QString, VirtualMeter *> byName;
    for (QString name : meters) {
        const bool mute = name.endsWith(QLatin1Char('!'));
        name.remove(QLatin1Char('!'));
        byName[name] = fixture->addMeter(name, mute ? SerialFixture::muteScenario()
                                                    : SerialFixture::modelScenario(QStringLiteral("model ") + name));
    }
    // A new connection scans at 9600 whatever the last choice was.
    Uart::baudRate = 115200;
    Uart::portName = QStringLiteral("left over");

    QCOMPARE(int(Uart::init(false)), state);

    QStringList expectedNames;
    for (const QString &name : names)
        expectedNames.append(fixture->pathOf(name));
    QCOMPARE(Uart::portNames, expectedNames);
    QCOMPARE(Uart::baudRate, 9600);
    QVERIFY(Uart::portName.isEmpty());
    QCOMPARE(Uart::candidatePorts.size(), names.size());

    if (current.isEmpty()) {
        QVERIFY(!Uart::port);
        for (QSerialPort *candidate : qAsConst(Uart::candidatePorts))
            QVERIFY(!candidate->isOpen());
        return;
    }
    QVERIFY(Uart::port);
    QCOMPARE(Uart::port->objectName(), fixture->pathOf(current));
    QVERIFY(Uart::port->isOpen());
    QCOMPARE(Uart::port->baudRate(), 9600);
    QCOMPARE(DevDatas::instance()->devType, QStringLiteral("model ") + current);
    // Scanned once, then identified by type, model and version.
    QCOMPARE(commandsReceived(byName.value(current)), (QList<int>{0x01, 0x01, 0x03, 0x04}));
}

void UartTest::scanListsEachDeviceOnce_data()
{
    // What FOTAVIX_EXTRA_PORTS names: "link" (the meter's link), "device" (the terminal the
    // link points to), "system" (the device path of a port the system lists).
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("a link and its device") << QStringList{"link", "device"};
    QTest::newRow("the device and a link to it") << QStringList{"device", "link"};
    QTest::newRow("one path twice") << QStringList{"link", "link"};
    QTest::newRow("a port the system lists") << QStringList{"system", "link"};
}

void UartTest::scanListsEachDeviceOnce()
{
    QFETCH(QStringList, extra);

    const QList<QSerialPortInfo> system = QSerialPortInfo::availablePorts();
    QStringList systemNames;
    for (const QSerialPortInfo &info : system)
        systemNames << info.portName();
    if (extra.contains(QLatin1String("system")) && system.isEmpty())
        QSKIP("the system lists no serial port here");

    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"), SerialFixture::modelScenario("M"));
    QStringList paths;
    for (const QString &which : extra) {
        paths << (which == QLatin1String("link") ? meter->portName()
                  : which == QLatin1String("device") ? meter->devicePath()
                                                     : system.first().systemLocation());
    }
    qputenv("FOTAVIX_EXTRA_PORTS", paths.join(QLatin1Char(':')).toLocal8Bit());

    const QString meterName = extra.first() == QLatin1String("system") ? paths.at(1) : paths.first();
    QCOMPARE(Uart::listedPortNames(), systemNames + QStringList{meterName});
    // The system's ports are held open by the fixture, so the scan passes over them.
    QCOMPARE(Uart::init(false), Uart::Connected);
    QCOMPARE(Uart::portNames, QStringList{meterName});
    QCOMPARE(commandsReceived(meter), (QList<int>{0x01, 0x01, 0x03, 0x04}));
}

void UartTest::openNamedPort_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("opens");

    QTest::newRow("exact name") << QStringLiteral("meter-b") << true;
    QTest::newRow("differs in case") << QStringLiteral("METER-B") << false;
    QTest::newRow("not listed") << QStringLiteral("meter-c") << false;
}

void UartTest::openNamedPort()
{
    QFETCH(QString, chosen);
    QFETCH(bool, opens);

    fixture->addMeter(QStringLiteral("meter-a"));
    VirtualMeter *b = fixture->addMeter(QStringLiteral("meter-b"), SerialFixture::modelScenario("B"));
    QCOMPARE(Uart::init(false), Uart::SeveralDevices);

    Uart::portName = fixture->pathOf(chosen);
    Uart::baudRate = 115200;
    QCOMPARE(Uart::openNamedPort() == Uart::Connected, opens);

    QVERIFY(Uart::candidatePorts.isEmpty());
    if (!opens) {
        QVERIFY(!Uart::port);
        return;
    }
    QCOMPARE(Uart::port->objectName(), fixture->pathOf("meter-b"));
    QCOMPARE(Uart::port->baudRate(), 115200);
    QCOMPARE(DevDatas::instance()->devType, QStringLiteral("B"));
    QCOMPARE(commandsReceived(b), (QList<int>{0x01, 0x01, 0x03, 0x04}));
}

void UartTest::reopenKeepsThePortObject()
{
    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"));
    connectTo(QStringLiteral("m"), 57600);
    QSerialPort *before = Uart::port;

    QCOMPARE(Uart::init(true), Uart::Connected);
    QCOMPARE(Uart::port, before);
    QVERIFY(Uart::port->isOpen());
    QCOMPARE(Uart::port->baudRate(), 57600);
    QCOMPARE(meter->requestCount(), 6);

    // A meter that is gone cannot be reopened: the port goes with it.
    meter->vanish();
    QCOMPARE(Uart::init(true), Uart::Failed);
    QVERIFY(!Uart::port);
    QCOMPARE(Uart::init(true), Uart::Failed);
}

void UartTest::exchange_data()
{
    QTest::addColumn<MeterFault>("fault");
    QTest::addColumn<int>("result");

    MeterFault f = onFirstRecord();
    QTest::newRow("whole answer") << f << int(DataFrame);
    f = onFirstRecord();
    f.chunks = {3};
    f.pauseMs = 40;
    QTest::newRow("3 bytes, then the rest") << f << int(DataFrame);
    // Each read takes what has come; the exchange reads on until the answer is whole.
    f = onFirstRecord();
    f.chunks = {1, 1, 1, 1, 1, 1};
    f.pauseMs = 60;
    QTest::newRow("dribbling answer") << f << int(DataFrame);
    f = onFirstRecord();
    f.delayMs = 550;
    QTest::newRow("after the first wait") << f << int(DataFrame);
    f = onFirstRecord();
    f.garbage = QByteArray::fromHex("3f3f00");
    QTest::newRow("trailing garbage") << f << int(DataFrame);
    f = onFirstRecord();
    f.badStart = true;
    QTest::newRow("bad start byte") << f << int(CheckFailed);
    f = onFirstRecord();
    f.badSum = true;
    QTest::newRow("bad sum") << f << int(CheckFailed);
    f = onFirstRecord();
    f.status = 3;
    QTest::newRow("retry status") << f << int(StatusRetry3);
    f = onFirstRecord();
    f.status = 2;
    QTest::newRow("reconnect status") << f << int(StatusReconnect);
}

void UartTest::exchange()
{
    QFETCH(MeterFault, fault);
    QFETCH(int, result);

    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"), withRecordFault(fault));
    connectTo(QStringLiteral("m"));

    OpmValueFrame frame;
    QCOMPARE(int(Uart::exchange(opmRecordRequest(1), &frame)), result);
    if (result == DataFrame)
        QCOMPARE(frame.record.name, QStringLiteral("R1"));
    // Whatever came, it came in answer to one request: nothing was sent twice.
    QCOMPARE(commandsReceived(meter), (QList<int>{0x01, 0x03, 0x04, 0x06}));
}

void UartTest::silentMeterGetsTwoResends()
{
    MeterFault silent = onFirstRecord();
    silent.silent = true;
    silent.times = 3;
    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"), withRecordFault(silent));
    connectTo(QStringLiteral("m"));

    OpmValueFrame frame;
    QCOMPARE(Uart::exchange(opmRecordRequest(1), &frame), Incomplete);

    const QList<MeterRequest> requests = meter->requests().mid(3);
    QCOMPARE(requests.size(), 3);
    for (const MeterRequest &r : requests)
        QCOMPARE(r.bytes, opmRecordRequest(1));
    // The re-sends follow the third read (500 + 100 + 100 ms of waiting) and the fourth.
    QVERIFY2(requests.at(1).atMs - requests.at(0).atMs >= 650, "first re-send came too early");
    QVERIFY2(requests.at(2).atMs - requests.at(1).atMs >= 90, "second re-send came too early");
}

void UartTest::slowAnswerIsTakenOnce_data()
{
    SlowMeter::addLatencyRows();
}

// A meter that is slow on one record answers that request and, when it queues requests, every
// re-send of it as well; each record is still taken once and in order, and nothing that
// follows takes a late answer for its own.
void UartTest::slowAnswerIsTakenOnce()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(int, delayMs);
    QFETCH(int, mostSends);

    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"), recordsWithFault(4, busy, slowRecord(2, delayMs, 3)));
    connectTo(QStringLiteral("m"));

    QStringList names;
    for (int i = 1; i <= 4; ++i)
        names << takeRecord(i);
    QCOMPARE(names, (QStringList{"R1", "R2", "R3", "R4"}));
    QCOMPARE(takeCount(), 44);

    const QList<int> asked = indexesAsked(meter);
    const int sends = asked.count(2);
    QVERIFY(SlowMeter::sendsFit(recordRequests(meter), 4, mostSends));
    const QList<int> inOrder = QList<int>{1} + QVector<int>(sends, 2).toList() + QList<int>{3, 4};
    QCOMPARE(asked, inOrder);
    // An ignoring meter answered each record once; the others were dropped as it received them.
    int ignored = 0;
    for (const MeterRequest &r : meter->requests())
        ignored += r.ignored;
    QCOMPARE(ignored, busy == BusyBehaviour::Ignore ? sends - 1 : 0);
}

void UartTest::answersAfterGivingUpAreDropped_data()
{
    SlowMeter::addGivenUpRows();
}

// An exchange gives up on a meter that answers after 1.6 s (it waits 1.3 s at most, unless a
// loaded machine stretched its waits: then it takes R1); the answers it drew and did not take
// come while the next request, a record count, is about to go out.
void UartTest::answersAfterGivingUpAreDropped()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(int, slowTimes);

    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"), recordsWithFault(3, busy, slowRecord(1, SlowMeter::GivenUpDelayMs, slowTimes)));
    connectTo(QStringLiteral("m"));

    const QString first = takeRecord(1);
    QVERIFY2(givenUpOrTaken(first, 1), qPrintable(first));
    QCOMPARE(indexesAsked(meter), (QList<int>{1, 1, 1}));
    QCOMPARE(takeCount(), 43);
    QCOMPARE(takeRecord(2), QStringLiteral("R2"));
}

// The meter is unplugged after it answered a re-sent request's first send: the next exchange,
// waiting for the late answers, finds the port gone and ends without writing.
void UartTest::meterGoneWhileLateAnswersAreAwaited()
{
    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"), recordsWithFault(2, BusyBehaviour::Queue, slowRecord(1, 1000, 3)));
    connectTo(QStringLiteral("m"));

    QCOMPARE(takeRecord(1), QStringLiteral("R1"));
    meter->vanish();
    QSignalSpy writes(Uart::port, &QSerialPort::bytesWritten);
    QCOMPARE(takeRecord(2), QStringLiteral("result 0"));
    QCOMPARE(writes.size(), 0);
    QCOMPARE(Uart::port->bytesToWrite(), 0);
}

enum class Reopening { ByNameAfterAScan, AtTheMetersRequest, NewConnection, NewConnectionAfterASilentPort };
Q_DECLARE_METATYPE(Reopening)

void UartTest::lateAnswersStayWithTheirMeter_data()
{
    QTest::addColumn<Reopening>("reopening");
    QTest::addColumn<int>("recordDelayMs");
    QTest::newRow("opened by name after a scan that asked another meter") << Reopening::ByNameAfterAScan << 0;
    QTest::newRow("reopened, as the meter asks for") << Reopening::AtTheMetersRequest << 950;
    QTest::newRow("a new connection right after a disconnection") << Reopening::NewConnection << SlowMeter::GivenUpDelayMs;
    // The scan waits on the silent port while the meter's late answers pile up unread.
    QTest::newRow("the same, a silent port listed first")
        << Reopening::NewConnectionAfterASilentPort << SlowMeter::GivenUpDelayMs;
}

// A meter slow to answer still owes answers to re-sent requests when its port is opened again:
// by name, after the scan went on to another meter; reopened on the same port object; or
// scanned anew at once after its port was closed and destroyed. The identification takes the
// meter's own answers all the same, and so does what follows.
void UartTest::lateAnswersStayWithTheirMeter()
{
    QFETCH(Reopening, reopening);
    QFETCH(int, recordDelayMs);

    if (reopening == Reopening::NewConnectionAfterASilentPort)
        fixture->addMeter(QStringLiteral("silent"), SerialFixture::muteScenario());
    MeterScenario slow = recordsWithFault(2, BusyBehaviour::Queue, slowRecord(1, recordDelayMs, 3));
    slow.identity.model = QStringLiteral("slow");
    slow.identity.version = QStringLiteral("2.7.1");
    slow.faults << SlowMeter::slowTypeFaults({950});
    fixture->addMeter(QStringLiteral("slow"), slow);

    switch (reopening) {
    case Reopening::ByNameAfterAScan:
        fixture->addMeter(QStringLiteral("other"), SerialFixture::modelScenario(QStringLiteral("other")));
        QCOMPARE(Uart::init(false), Uart::SeveralDevices);
        Uart::portName = fixture->pathOf(QStringLiteral("slow"));
        QCOMPARE(Uart::openNamedPort(), Uart::Connected);
        break;
    case Reopening::AtTheMetersRequest:
        connectTo(QStringLiteral("slow"));
        QCOMPARE(takeRecord(1), QStringLiteral("R1")); // leaves answers to its re-sends owed
        QCOMPARE(Uart::init(true), Uart::Connected);
        break;
    case Reopening::NewConnection:
    case Reopening::NewConnectionAfterASilentPort: {
        connectTo(QStringLiteral("slow"));
        const QString first = takeRecord(1); // given up: all three sends owed; taken: two
        QVERIFY2(givenUpOrTaken(first, 1), qPrintable(first));
        Uart::closePort(true);
        QCOMPARE(Uart::init(false), Uart::Connected);
        break;
    }
    }
    QCOMPARE(DevDatas::instance()->devType, QStringLiteral("slow"));
    QCOMPARE(DevDatas::instance()->version, QStringLiteral("2.7.1"));
    QCOMPARE(takeCount(), 42);
    QCOMPARE(takeRecord(2), QStringLiteral("R2"));
}

// The meter's port stops taking bytes for a while: the request of an exchange goes out late,
// and nothing answers it or its re-sends. The next exchange waits for those answers no longer
// than an exchange waits for answers, however long the writes took.
void UartTest::lateAnswersAwaitedAFewSecondsAtMost()
{
    MeterFault silent = onFirstRecord();
    silent.silent = true;
    silent.times = 3;
    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"), recordsWithFault(2, BusyBehaviour::Queue, silent));
    connectTo(QStringLiteral("m"));

    QElapsedTimer clock;
    QString first;
    qint64 firstMs = 0;
    {
        HeldOutput held(meter->devicePath(), 0, StalledMs);
        QVERIFY(held.isOpen());
        clock.start();
        first = takeRecord(1);
        firstMs = clock.restart();
    }
    QCOMPARE(first, QStringLiteral("result 0"));
    QVERIFY2(firstMs >= StalledMs, "the request went out while the terminal took no bytes");

    QCOMPARE(takeCount(), 42);
    const qint64 nextMs = clock.elapsed();
    // Three requests owed, each awaited for at most an exchange's 1.3 s and some slack.
    QVERIFY2(nextMs < 6000, qPrintable(QStringLiteral("the next exchange took %1 ms").arg(nextMs)));
    QCOMPARE(indexesAsked(meter), (QList<int>{1, 1, 1}));
}

// The port takes no bytes for a while after the request, as flow control may hold it, so the
// re-sends go out late and the exchange's reads run on: it takes an answer that came after
// 1.5 s, longer than it accepts on a free line (a loaded machine stretches them the same way).
// The meter, which queues requests, answers each re-send as slowly: those answers are awaited
// as long as the one taken, and the count asked next gets its own answer.
void UartTest::answerTakenLaterThanAccepted()
{
    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"), recordsWithFault(2, BusyBehaviour::Queue, slowRecord(1, 1500, 3)));
    connectTo(QStringLiteral("m"));

    QString first;
    {
        // From before the first re-send (700 ms) to after the time a free line accepts (1.3 s).
        HeldOutput held(meter->devicePath(), 300, 1100);
        QVERIFY(held.isOpen());
        first = takeRecord(1);
    }
    // On a loaded machine the first read may run past the held output with nothing sent again,
    // and the exchange gives up as on a free line: what follows must be right either way.
    QVERIFY2(givenUpOrTaken(first, 1), qPrintable(first));
    QCOMPARE(takeCount(), 42);
    QCOMPARE(takeRecord(2), QStringLiteral("R2"));
    QCOMPARE(indexesAsked(meter), (QList<int>{1, 1, 1, 2}));
}

void UartTest::vanishDuringExchange_data()
{
    QTest::addColumn<bool>("closeTerminal");
    QTest::newRow("pseudo-terminal closed") << true;
    QTest::newRow("device path removed") << false;
}

void UartTest::vanishDuringExchange()
{
    QFETCH(bool, closeTerminal);

    MeterFault fault = onFirstRecord();
    fault.silent = true;
    fault.times = 3;
    fault.vanish = closeTerminal;
    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"), withRecordFault(fault));
    connectTo(QStringLiteral("m"));
    if (!closeTerminal)
        QVERIFY(QFile::remove(fixture->pathOf("m"))); // the meter stays, silent, on its terminal

    QSignalSpy writes(Uart::port, &QSerialPort::bytesWritten);
    OpmValueFrame frame;
    QCOMPARE(Uart::exchange(opmRecordRequest(1), &frame), Incomplete);

    // One write went out; a re-send would have reached the meter, or, with the terminal
    // gone, would still wait in the port's write buffer.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(Uart::port->bytesToWrite(), 0);
    QCOMPARE(commandsReceived(meter), (QList<int>{0x01, 0x03, 0x04, 0x06}));
}

void UartTest::exchangeWithoutOpenPort()
{
    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"));
    Frame frame;
    frame.buffer = QByteArray::fromHex("3f02");

    QCOMPARE(Uart::exchange(devTypeRequest(), &frame), Incomplete);
    QCOMPARE(frame.buffer, QByteArray::fromHex("3f02"));

    connectTo(QStringLiteral("m"));
    Uart::closePort(false);
    QCOMPARE(Uart::exchange(devTypeRequest(), &frame), Incomplete);
    QCOMPARE(frame.buffer, QByteArray::fromHex("3f02"));
    QCOMPARE(meter->requestCount(), 3);
}

void UartTest::presence()
{
    QVERIFY(!Uart::isPortPresent());
    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"));
    connectTo(QStringLiteral("m"));
    QVERIFY(Uart::isPortPresent());

    Uart::closePort(false);
    QVERIFY(!Uart::isPortPresent());
    QCOMPARE(Uart::init(true), Uart::Connected);
    QVERIFY(Uart::isPortPresent());

    meter->vanish();
    QVERIFY(!Uart::isPortPresent());
    QVERIFY(Uart::port->isOpen()); // the platform does not close it
}

QTEST_GUILESS_MAIN(UartTest)
#include "tst_uart.moc"
