// Answers the line spoils, through the serial link's real exchange and scan: a spoilt answer is
// still one of the meter's answers, so the answers still owed after it are awaited and none is
// taken for a later request's, whatever its start byte, its sum, the bytes around it or the bytes
// the line cut out of it or padded it with; and a fast meter's spoilt answer costs the renewed
// request no more than one owed answer's wait after its last bytes.

#include "devdatas.h"
#include "meterexchange.h"
#include "serialfixture.h"
#include "spoiltmeter.h"
#include "uart.h"
#include "wholerun.h"

#include <QtTest>

#include <memory>

using namespace MeterExchange;
using namespace SpoiltMeter;

namespace {

const int Records = 8;
const int SpoiltRecord = 3;

MeterIdentity identity()
{
    MeterIdentity id;
    id.model = QStringLiteral("slow");
    id.version = QStringLiteral("2.7.1");
    return id;
}

// Single-wave records R1..Rn, `odd` named so that its answer holds the start byte.
MeterScenario meter(BusyBehaviour busy, const QList<MeterFault> &faults, int odd = -1)
{
    MeterScenario scenario = recordsWithFaults(Records, busy, faults);
    if (odd > 0)
        scenario.recordSet(RecordKind::Opm).items[odd - 1].name = startByteName(odd);
    scenario.identity = identity();
    return scenario;
}

QStringList names(int odd = -1)
{
    return recordNames(QStringLiteral("R"), Records, odd);
}

// As the window imports: a corrupt answer or a retry status asks for the same record again. An
// exchange that gave up (a loaded machine can hold an answer past the time an exchange
// accepts) asks again too, as the user would by starting anew: what is taken must be right
// either way.
QString takeRecordAsked(int index)
{
    for (int tries = 0; tries < 6; ++tries) {
        OpmValueFrame frame;
        const ParseResult r = Uart::exchange(opmRecordRequest(index), &frame);
        if (r == DataFrame)
            return frame.record.name;
        if (r == Incomplete)
            qInfo("record %d: the exchange gave up; asked again", index);
        else if (r != CheckFailed && r != StatusRetry3 && r != StatusRetry4)
            return QStringLiteral("result %1").arg(r);
    }
    return QStringLiteral("asked in vain");
}

QStringList importAll()
{
    QStringList out;
    for (int i = 1; i <= Records; ++i)
        out << takeRecordAsked(i);
    return out;
}

} // namespace

class SpoiltAnswersTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void slowRecord_data() { addSlowRecordRows(); }
    void slowRecord();
    void cutOrPaddedAnswer_data() { addCutOrPaddedRows(); }
    void cutOrPaddedAnswer();
    void recordHoldingTheStartByte_data() { addStartByteRecordRows(); }
    void recordHoldingTheStartByte();
    void slowTypeAnswer_data();
    void slowTypeAnswer();
    void connectAgainAfterASpoiltTypeAnswer_data();
    void connectAgainAfterASpoiltTypeAnswer();
    void fastMeter_data() { addFastRows(true); }
    void fastMeter();

private:
    void connectTo(const QString &name);
    void importsEachRecordOnce(const MeterScenario &scenario, const QStringList &expected = names());
    void connectsAndImports();

    std::unique_ptr<SerialFixture> fixture;
};

void SpoiltAnswersTest::init()
{
    fixture = std::make_unique<SerialFixture>();
    clearIdentity();
}

void SpoiltAnswersTest::cleanup()
{
    resetLink();
    fixture.reset();
}

void SpoiltAnswersTest::connectTo(const QString &name)
{
    Uart::portName = fixture->pathOf(name);
    QCOMPARE(Uart::openNamedPort(), Uart::Connected);
}

// A new connection identifies the meter by its own answers, and an import that follows takes
// each record once. A try may fail on an answer a loaded machine held past the time an
// exchange accepts, but takes nothing wrong; the next must connect.
void SpoiltAnswersTest::connectsAndImports()
{
    Uart::PortInitState state = Uart::Failed;
    for (int tried = 1; tried <= 2 && state != Uart::Connected; ++tried) {
        state = Uart::init(false);
        QVERIFY(tookOwnIdentity(identity()));
        if (state != Uart::Connected)
            qInfo("try %d failed", tried);
    }
    QCOMPARE(state, Uart::Connected);
    QCOMPARE(DevDatas::instance()->devType, identity().model);
    QCOMPARE(DevDatas::instance()->version, identity().version);
    QCOMPARE(takeCount(), 40 + Records);
    QCOMPARE(importAll(), names());
}

void SpoiltAnswersTest::importsEachRecordOnce(const MeterScenario &scenario, const QStringList &expected)
{
    fixture->addMeter(QStringLiteral("m"), scenario);
    connectTo(QStringLiteral("m"));

    QCOMPARE(importAll(), expected);
    QCOMPARE(takeCount(), 40 + Records);
}

// Record 3 is answered slowly each time it is asked for, and the line spoils one of its
// answers: the first, or the one to the first re-send, which a queueing meter sends after the
// first. Each record is taken once and in order.
void SpoiltAnswersTest::slowRecord()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(QList<int>, delaysMs);
    QFETCH(Spoil, spoil);
    QFETCH(int, skip);

    importsEachRecordOnce(meter(busy, slowSpoilt(onRecord(SpoiltRecord), delaysMs, spoil, skip)));
}

// A queueing meter answers record 3 or NamelessRecord slowly each time, and one of its answers
// has stray bytes around it or was cut or padded on the line. Each record is taken once and in
// order.
void SpoiltAnswersTest::cutOrPaddedAnswer()
{
    QFETCH(int, record);
    QFETCH(QList<int>, delaysMs);
    QFETCH(Spoil, spoil);
    QFETCH(int, skip);

    const MeterScenario scenario = cutOrPadded(meter(BusyBehaviour::Queue, {}), record, delaysMs, spoil, skip);
    importsEachRecordOnce(scenario, withNameless(names()));
}

// Record 2's answer holds the start byte; its first answer is spoilt.
void SpoiltAnswersTest::recordHoldingTheStartByte()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(int, delayMs);
    QFETCH(Spoil, spoil);

    const int odd = 2;
    importsEachRecordOnce(meter(busy, {slow(onRecord(odd), delayMs), spoilt(onRecord(odd), spoil, 0)}, odd), names(odd));
}

void SpoiltAnswersTest::slowTypeAnswer_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<int>("request"); // whose answer is spoilt

    // The scan's request and its two re-sends are the meter's first three requests; the
    // identification's type request and its re-sends the next three.
    for (int delayMs : {1200, 1230}) {
        for (Spoil spoil : {Spoil::BadStart, Spoil::BadSum}) {
            QTest::addRow("%d ms, %s on the scan's re-send's answer", delayMs, spoilName(spoil)) << delayMs << spoil << 2;
            QTest::addRow("%d ms, %s on the identification's re-send's answer", delayMs, spoilName(spoil)) << delayMs << spoil << 5;
        }
    }
    for (int delayMs : TypeDelaysMs) {
        for (const TypeAnswerSpoil &t : TypeAnswerSpoils)
            QTest::addRow("%d ms, %s on %s", delayMs, spoilName(t.spoil), t.which) << delayMs << t.spoil << t.request;
    }
    QTest::newRow("1230 ms, unspoilt") << 1230 << Spoil::None << 1;
}

// A queueing meter slow to tell its type: the scan takes its first answer, and the answers to
// the re-sent type requests come while the scan and the identification go on; one of them is
// spoilt. The connection shows the meter's own model and version, and what follows takes its
// own answers.
void SpoiltAnswersTest::slowTypeAnswer()
{
    QFETCH(int, delayMs);
    QFETCH(Spoil, spoil);
    QFETCH(int, request);

    fixture->addMeter(QStringLiteral("m"), meter(BusyBehaviour::Queue, {slow(onCommand(0x01), delayMs), spoilt(onRequest(request), spoil, 0)}));
    connectsAndImports();
}

void SpoiltAnswersTest::connectAgainAfterASpoiltTypeAnswer_data()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<bool>("silentBefore"); // a port that answers nothing is scanned first

    for (const auto &m : BusyMeters) {
        QTest::addRow("%s, a bad start byte", m.name) << m.busy << Spoil::BadStart << false;
        QTest::addRow("%s, a bad sum", m.name) << m.busy << Spoil::BadSum << false;
        // The scan's wait on the silent port lets the meter's answers pile up unread.
        QTest::addRow("%s, a bad start byte, after a silent port", m.name) << m.busy << Spoil::BadStart << true;
    }
}

// Every type answer comes after 1230 ms and the first is spoilt: the connection fails. The
// user tries again at once: the meter is identified by its own answers, and an import that
// follows takes each record once.
void SpoiltAnswersTest::connectAgainAfterASpoiltTypeAnswer()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(Spoil, spoil);
    QFETCH(bool, silentBefore);

    if (silentBefore)
        fixture->addMeter(QStringLiteral("silent"), SerialFixture::muteScenario());
    fixture->addMeter(QStringLiteral("m"), meter(busy, {slow(onCommand(0x01), 1230), spoilt(onRequest(1), spoil, 0)}));

    QCOMPARE(Uart::init(false), Uart::Failed);
    QVERIFY(tookOwnIdentity(identity()));
    connectsAndImports();
}

// A meter that answers at once: its answer to record 3 is spoilt, the renewed request goes out
// no later than one owed answer's wait after the spoilt answer's last bytes, and every record is
// taken once.
void SpoiltAnswersTest::fastMeter()
{
    QFETCH(Spoil, spoil);
    QFETCH(int, chunk);
    QFETCH(bool, holding);

    const int odd = holding ? SpoiltRecord : -1;
    MeterScenario scenario = meter(BusyBehaviour::Queue, {}, odd);
    const int answerMs = spoilFastAnswer(&scenario, SpoiltRecord, spoil, chunk);
    VirtualMeter *m = fixture->addMeter(QStringLiteral("m"), scenario);
    connectTo(QStringLiteral("m"));

    QCOMPARE(importAll(), names(odd));
    QCOMPARE(takeCount(), 40 + Records);
    renewedWithinAnAnswerWait(m->requests(), opmRecordRequest(SpoiltRecord), answerMs);
}

// The whole program takes some seven minutes on a loaded machine.
static const bool wholeRunAllowed = allowWholeRun(1200);

QTEST_GUILESS_MAIN(SpoiltAnswersTest)
#include "tst_spoiltanswers.moc"
