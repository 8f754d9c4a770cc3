// Meters whose answer time varies within what an exchange accepts (every answer complete within
// 1.25 s of its request), through the serial link's real exchange and scan: each answer is taken
// for its own request however the time varies from one request to the next, whether it comes
// whole or in parts, and whether the next request goes out on the same port object or on a new
// one after a failed connection. Ports that answer nothing stay cheap to scan.

#include "devdatas.h"
#include "meterexchange.h"
#include "serialfixture.h"
#include "slowmeter.h"
#include "uart.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

using namespace MeterExchange;

namespace {

const int Records = 8;
const int SlowRecord = 5;

// One owed answer is awaited 1.4 s after the request written last or the answer before it; a
// scan of a silent port starts its requests within that (and some scheduling) of the last ones.
const int MostGapBetweenTriesMs = 2400;

QStringList allNames(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("R%1").arg(i);
    return out;
}

// As an import asks: a retry status asks for the same record again.
QString takeRecordRetrying(int index)
{
    for (int tries = 0; tries < 5; ++tries) {
        OpmValueFrame frame;
        const ParseResult r = Uart::exchange(opmRecordRequest(index), &frame);
        if (r != StatusRetry3 && r != StatusRetry4)
            return r == DataFrame ? frame.record.name : QStringLiteral("result %1").arg(r);
    }
    return QStringLiteral("retried in vain");
}

QStringList importAll(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << takeRecordRetrying(i);
    return names;
}

MeterScenario identified(MeterScenario scenario)
{
    scenario.identity.model = QStringLiteral("slow");
    scenario.identity.version = QStringLiteral("2.7.1");
    return scenario;
}

// Every device-type request answered after these delays in turn, the last one from then on.
MeterFault slowType(const QList<int> &delaysMs)
{
    MeterFault f;
    f.always = true;
    f.command = 0x01;
    f.delaysMs = delaysMs;
    return f;
}

// The time between the last request of one scan of a silent port and the first of the next.
qint64 gapBefore(const VirtualMeter *meter, int firstOfNextScan)
{
    const QList<MeterRequest> requests = meter->requests();
    return requests.at(firstOfNextScan).atMs - requests.at(firstOfNextScan - 1).atMs;
}

} // namespace

class UartLatencyTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void variedAnswerTimes_data();
    void variedAnswerTimes();
    void slowTypeAnswersVary_data();
    void slowTypeAnswersVary();
    void earlyBytesDoNotEndTheExchange_data();
    void earlyBytesDoNotEndTheExchange();
    void answerInPartsGivenUpWhenASilentLineIs_data();
    void answerInPartsGivenUpWhenASilentLineIs();
    void tryAfterAFailedConnection_data();
    void tryAfterAFailedConnection();
    void silentDeviceWhereAMeterAnswered();
    void silentPortRightAfterAnother();

private:
    void connectTo(const QString &name);
    // Connects to a meter with these faults and imports its records through the link.
    void importsEachRecordOnce(BusyBehaviour busy, const QList<MeterFault> &faults);

    std::unique_ptr<SerialFixture> fixture;
};

void UartLatencyTest::init()
{
    fixture = std::make_unique<SerialFixture>();
    DevDatas::instance()->devType.clear();
    DevDatas::instance()->version.clear();
}

void UartLatencyTest::cleanup()
{
    resetLink();
    fixture.reset();
}

void UartLatencyTest::connectTo(const QString &name)
{
    Uart::portName = fixture->pathOf(name);
    QCOMPARE(Uart::openNamedPort(), Uart::Connected);
}

void UartLatencyTest::importsEachRecordOnce(BusyBehaviour busy, const QList<MeterFault> &faults)
{
    fixture->addMeter(QStringLiteral("m"), identified(recordsWithFaults(Records, busy, faults)));
    connectTo(QStringLiteral("m"));

    QCOMPARE(importAll(Records), allNames(Records));
    QCOMPARE(takeCount(), 40 + Records);
}

void UartLatencyTest::variedAnswerTimes_data()
{
    SlowMeter::addVariedRows();
}

void UartLatencyTest::variedAnswerTimes()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(QList<int>, delaysMs);
    QFETCH(int, firstStatus);

    importsEachRecordOnce(busy, SlowMeter::variedFaults(SlowRecord, delaysMs, firstStatus));
}

void UartLatencyTest::slowTypeAnswersVary_data()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<QList<int>>("delaysMs");

    QTest::newRow("queues, 750 then 1250 ms") << BusyBehaviour::Queue << QList<int>{750, 1250};
    QTest::newRow("queues, 720 then 1150 ms") << BusyBehaviour::Queue << QList<int>{720, 1150};
    QTest::newRow("ignores, 750 then 1250 ms") << BusyBehaviour::Ignore << QList<int>{750, 1250};
}

// The scan's device-type request is answered sooner than its re-send and the identification's
// own: the connection shows the meter's model and version, and what follows its own answers.
void UartLatencyTest::slowTypeAnswersVary()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(QList<int>, delaysMs);

    fixture->addMeter(QStringLiteral("m"), identified(recordsWithFault(Records, busy, slowType(delaysMs))));

    QCOMPARE(Uart::init(false), Uart::Connected);
    QCOMPARE(DevDatas::instance()->devType, QStringLiteral("slow"));
    QCOMPARE(DevDatas::instance()->version, QStringLiteral("2.7.1"));
    QCOMPARE(takeCount(), 40 + Records);
    QCOMPARE(importAll(Records), allNames(Records));
}

void UartLatencyTest::earlyBytesDoNotEndTheExchange_data()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<QList<int>>("chunks");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<int>("delayMs");

    for (const auto &m : BusyMeters) {
        QTest::addRow("%s, 3 bytes at once, the rest after 1000 ms", m.name) << m.busy << QList<int>{3} << 1000 << 0;
        QTest::addRow("%s, 3 bytes at once, the rest after 1200 ms", m.name) << m.busy << QList<int>{3} << 1200 << 0;
        QTest::addRow("%s, 3 bytes after 300 ms, the rest 900 ms later", m.name) << m.busy << QList<int>{3} << 900 << 300;
        QTest::addRow("%s, whole after 1000 ms", m.name) << m.busy << QList<int>() << 0 << 1000;
    }
}

// The first bytes of record 5's answer come early, the rest within the time an exchange waits
// for an answer: the record is taken, once, and the import goes on.
void UartLatencyTest::earlyBytesDoNotEndTheExchange()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(QList<int>, chunks);
    QFETCH(int, pauseMs);
    QFETCH(int, delayMs);

    MeterFault parts = slowRecord(SlowRecord, delayMs, 3);
    parts.chunks = chunks;
    parts.pauseMs = pauseMs;
    importsEachRecordOnce(busy, {parts});
}

void UartLatencyTest::answerInPartsGivenUpWhenASilentLineIs_data()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<QList<int>>("chunks");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("taken"); // else given up, or taken where a loaded machine stretched the waits

    for (const auto &m : BusyMeters) {
        QTest::addRow("%s, 3 bytes at once, the rest after 1200 ms", m.name) << m.busy << QList<int>{3} << 1200 << 0 << true;
        QTest::addRow("%s, 3 bytes at once, the rest after 1450 ms", m.name) << m.busy << QList<int>{3} << 1450 << 0 << false;
        QTest::addRow("%s, whole after 1450 ms", m.name) << m.busy << QList<int>() << 0 << 1450 << false;
    }
}

// Both sides of the time an exchange accepts, for an answer in parts as for a whole one: given
// up, it has waited as long as for a silent line, and what the meter still sends for the
// record is not taken for the count asked next. A loaded machine stretches the exchange's
// waits, but not the meter's delays: an answer past the limit may then be taken after all,
// and must be the record asked for.
void UartLatencyTest::answerInPartsGivenUpWhenASilentLineIs()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(QList<int>, chunks);
    QFETCH(int, pauseMs);
    QFETCH(int, delayMs);
    QFETCH(bool, taken);

    MeterFault parts = slowRecord(1, delayMs, 3);
    parts.chunks = chunks;
    parts.pauseMs = pauseMs;
    fixture->addMeter(QStringLiteral("m"), identified(recordsWithFault(2, busy, parts)));
    connectTo(QStringLiteral("m"));

    QElapsedTimer clock;
    clock.start();
    const QString first = takeRecord(1);
    const qint64 tookMs = clock.elapsed();
    if (taken)
        QCOMPARE(first, QStringLiteral("R1"));
    QVERIFY2(givenUpOrTaken(first, 1), qPrintable(first));
    if (first != QLatin1String("R1"))
        QVERIFY2(tookMs >= 1250, qPrintable(QStringLiteral("gave up after %1 ms").arg(tookMs)));
    QCOMPARE(takeCount(), 42);
    QCOMPARE(takeRecord(2), QStringLiteral("R2"));
}

enum class Spoilt { No, BadSum, BadStart };
Q_DECLARE_METATYPE(Spoilt)

void UartLatencyTest::tryAfterAFailedConnection_data()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<QList<int>>("typeDelays");
    QTest::addColumn<Spoilt>("spoilt");        // the first device-type answer
    QTest::addColumn<int>("pauseMs");          // before the next try
    QTest::addColumn<bool>("secondTryConnects"); // else it may fail, and the third connect
    QTest::addColumn<bool>("silentBefore");      // a port that answers nothing is scanned first

    const struct { int ms; const char *name; } pauses[] = {{0, "at once"}, {1500, "after 1.5 s"}};
    for (const auto &m : BusyMeters) {
        for (const auto &p : pauses) {
            QTest::addRow("%s, 950 ms, the first answer with a bad sum, again %s", m.name, p.name)
                << m.busy << QList<int>{950} << Spoilt::BadSum << p.ms << true << false;
            QTest::addRow("%s, 950 ms, the first answer with a bad start byte, again %s", m.name, p.name)
                << m.busy << QList<int>{950} << Spoilt::BadStart << p.ms << true << false;
            QTest::addRow("%s, the first answer after 1400 ms, then 950 ms, again %s", m.name, p.name)
                << m.busy << QList<int>{1400, 950} << Spoilt::No << p.ms << false << false;
        }
        // The scan's wait on the silent port lets the meter's answers pile up unread.
        QTest::addRow("%s, 950 ms, the first answer with a bad sum, after a silent port", m.name)
            << m.busy << QList<int>{950} << Spoilt::BadSum << 0 << true << true;
        QTest::addRow("%s, the first answer after 1400 ms, then 950 ms, after a silent port", m.name)
            << m.busy << QList<int>{1400, 950} << Spoilt::No << 0 << false << true;
    }
}

// The first connection fails: the meter's first device-type answer is spoilt on the line, or
// comes after the scan gave up. The user tries again at once, or a little later: the meter is
// identified by its own answers (or the try fails and a later one succeeds), and an import
// that follows takes each record once. A loaded machine stretches the scan's waits, but not
// the meter's delays: the late answer may then be taken and the first try connect, to the
// same model, version and records.
void UartLatencyTest::tryAfterAFailedConnection()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(QList<int>, typeDelays);
    QFETCH(Spoilt, spoilt);
    QFETCH(int, pauseMs);
    QFETCH(bool, secondTryConnects);
    QFETCH(bool, silentBefore);

    if (silentBefore)
        fixture->addMeter(QStringLiteral("silent"), SerialFixture::muteScenario());
    QList<MeterFault> faults{slowType(typeDelays)};
    if (spoilt != Spoilt::No) {
        MeterFault spoil;
        spoil.request = 1;
        spoil.badSum = spoilt == Spoilt::BadSum;
        spoil.badStart = spoilt == Spoilt::BadStart;
        faults << spoil;
    }
    fixture->addMeter(QStringLiteral("m"), identified(recordsWithFaults(Records, busy, faults)));

    Uart::PortInitState state = Uart::init(false);
    if (state == Uart::Connected) {
        QVERIFY2(spoilt == Spoilt::No, "connected on a spoilt answer");
        qInfo("connected on the first try: the scan's waits were stretched past the late answer");
    } else {
        QCOMPARE(state, Uart::Failed);
        QTest::qWait(pauseMs);
    }
    for (int tried = 1; tried < 4 && state != Uart::Connected; ++tried) {
        state = Uart::init(false);
        if (state == Uart::Connected)
            qInfo("connected on try %d after the failed one", tried);
        else
            QVERIFY2(!secondTryConnects, "the try right after the failed one failed too");
    }
    QCOMPARE(state, Uart::Connected);
    QCOMPARE(DevDatas::instance()->devType, QStringLiteral("slow"));
    QCOMPARE(DevDatas::instance()->version, QStringLiteral("2.7.1"));
    QCOMPARE(takeCount(), 40 + Records);
    QCOMPARE(importAll(Records), allNames(Records));
}

// The meter goes from a port that stays listed (an adapter left plugged in) while it still owes
// answers; nothing behind the name answers any more. Each try costs what a silent port costs.
void UartLatencyTest::silentDeviceWhereAMeterAnswered()
{
    VirtualMeter *meter = fixture->addMeter(QStringLiteral("m"), identified(recordsWithFault(2, BusyBehaviour::Queue, slowRecord(1, 950, 3))));
    connectTo(QStringLiteral("m"));
    QCOMPARE(takeRecord(1), QStringLiteral("R1")); // its re-sends still to be answered
    Uart::closePort(true);
    meter->vanish();
    VirtualMeter *silent = fixture->addMeter(QStringLiteral("m"), SerialFixture::muteScenario());

    for (int tried = 1; tried <= 3; ++tried) {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Uart::init(false), Uart::Failed);
        qInfo("try %d: %lld ms", tried, clock.elapsed());
    }
    QCOMPARE(silent->requestCount(), 9);
    for (int next : {3, 6}) {
        const qint64 gap = gapBefore(silent, next);
        QVERIFY2(gap < MostGapBetweenTriesMs, qPrintable(QStringLiteral("%1 ms between two tries' requests").arg(gap)));
    }
}

// A port that answers nothing costs a scan one exchange, and the one right after it little more:
// its unanswered requests are awaited only as long as an answer to the last of them could come.
void UartLatencyTest::silentPortRightAfterAnother()
{
    VirtualMeter *mute = fixture->addMeter(QStringLiteral("mute"), SerialFixture::muteScenario());
    QCOMPARE(Uart::init(false), Uart::Failed);
    QCOMPARE(mute->requestCount(), 3);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(Uart::init(false), Uart::Failed);
    qInfo("the scan right after another: %lld ms", clock.elapsed());
    QCOMPARE(mute->requestCount(), 6);
    const qint64 gap = gapBefore(mute, 3);
    QVERIFY2(gap < MostGapBetweenTriesMs, qPrintable(QStringLiteral("%1 ms between the scans' requests").arg(gap)));
}

QTEST_GUILESS_MAIN(UartLatencyTest)
#include "tst_uartlatency.moc"
