// Answers the line spoils, through the main window and the serial worker: the record import
// shows each record once and in order when one of a slow record's answers is spoilt, cut or
// padded, the connection shows the meter's own model when one of its slow type answers is
// spoilt, once or after "Failed to connect device", and a fast meter's spoilt answer is asked for
// again within one owed answer's wait.
#include "shellflow.h"

#include "devdatas.h"
#include "meterresponder.h"
#include "opmform.h"
#include "protocol.h"
#include "spoiltmeter.h"
#include "wholerun.h"

#include <QtTest>

using namespace SpoiltMeter;

namespace {

const int Records = 12;
const int SpoiltRecord = 3;

// A single-wave meter with records REC-1..REC-12, every one an item so that a test can change
// it; `odd` is named so that its answer holds the start byte.
MeterScenario opmMeter(BusyBehaviour busy, const QList<MeterFault> &faults, int odd = -1)
{
    MeterScenario s;
    s.identity.typeCode = 6; // "OPM" and "Real-time curve"
    s.identity.mode = 1;
    s.identity.model = QStringLiteral("OPM meter");
    MeterRecordSet &set = s.recordSet(RecordKind::Opm);
    for (int index = 1; index <= Records; ++index)
        set.items << MeterResponder::generatedRecord(RecordKind::Opm, index - 1, index);
    if (odd > 0)
        set.items[odd - 1].name = startByteName(odd);
    s.busy = busy;
    s.faults = faults;
    return s;
}

QStringList allNames(int odd = -1)
{
    return recordNames(QStringLiteral("REC-"), Records, odd);
}

QStringList names(const OpmForm *view)
{
    QStringList out;
    for (const OpmItemData &record : view->records().allItems())
        out << record.name;
    return out;
}

bool importDone(FlowRig &rig)
{
    return QTest::qWaitFor([&] { return !rig.probe->busy() || rig.probe->outstanding() == 0; }, 30000)
           && !rig.probe->busy();
}

// Imports every record. An exchange may give up on an answer that a loaded machine held past
// the time an exchange accepts; the import then waits, and the user stops it and starts anew:
// what the view shows must be right either way.
bool importAll(FlowRig &rig)
{
    rig.button("downloadBtn")->click();
    for (int tries = 1; !importDone(rig); ++tries) {
        if (tries == 3 || !rig.probe->busy())
            return false;
        qInfo("the import waits after an exchange gave up; started anew");
        rig.modals.plan(ModalAnswerer::answer("yesBtn")); // stop importing
        rig.button("downloadBtn")->click();
        rig.modals.plan(ModalAnswerer::answer("noBtn")); // do not save what came so far
        rig.button("downloadBtn")->click();
    }
    return rig.settle();
}

// Connects, looking at each try's outcome: the model shown, or "Failed to connect device".
bool connectOnce(FlowRig &rig)
{
    const int failures = rig.modals.informations.size();
    rig.button("connectBtn")->click();
    return QTest::qWaitFor(
        [&] {
            return rig.label("deviceLabel")->text() != QLatin1String("No connection")
                   || rig.modals.informations.size() > failures;
        },
        30000);
}

bool connected(FlowRig &rig)
{
    return rig.label("deviceLabel")->text() != QLatin1String("No connection");
}

// Imports on the single-wave tab; the view must show every record once, in order.
void importsEachRecordOnce(FlowRig &rig, const QStringList &expected = allNames())
{
    rig.button("opmBtn")->click();
    QVERIFY(rig.button("opmBtn")->isChecked());
    rig.mark = rig.meter.requestCount();
    QVERIFY(importAll(rig));
    QCOMPARE(names(rig.view<OpmForm>("opmTable")), expected);
    QCOMPARE(rig.progress()->maximum(), Records);
    QVERIFY(rig.modals.unexpected.isEmpty());
}

} // namespace

class SpoiltFlowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void slowRecord_data() { addSlowRecordRows(); }
    void slowRecord();
    void cutOrPaddedAnswer_data() { addCutOrPaddedRows(); }
    void cutOrPaddedAnswer();
    void recordHoldingTheStartByte_data() { addStartByteRecordRows(); }
    void recordHoldingTheStartByte();
    void slowTypeAnswer_data();
    void slowTypeAnswer();
    // Not the length byte on which the exchange gives up: the import would wait for the user.
    void fastMeter_data() { addFastRows(false); }
    void fastMeter();
};

void SpoiltFlowTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void SpoiltFlowTest::slowRecord()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(QList<int>, delaysMs);
    QFETCH(Spoil, spoil);
    QFETCH(int, skip);

    FlowRig rig(opmMeter(busy, slowSpoilt(onRecord(SpoiltRecord), delaysMs, spoil, skip)));
    QVERIFY(rig.start() && rig.connectMeter(QStringLiteral("OPM meter")));
    importsEachRecordOnce(rig);
}

void SpoiltFlowTest::cutOrPaddedAnswer()
{
    QFETCH(int, record);
    QFETCH(QList<int>, delaysMs);
    QFETCH(Spoil, spoil);
    QFETCH(int, skip);

    // Record 3 named as short as the link test's, so that its length byte is 0x1e there too,
    // which the shorter-length rows cut to 0x0e, 0x16 and 0x06.
    MeterScenario meter = opmMeter(BusyBehaviour::Queue, {});
    const QString shortName = QStringLiteral("R3");
    meter.recordSet(RecordKind::Opm).items[2].name = shortName;
    QStringList names = withNameless(allNames());
    names[2] = shortName;

    FlowRig rig(cutOrPadded(meter, record, delaysMs, spoil, skip));
    QVERIFY(rig.start() && rig.connectMeter(QStringLiteral("OPM meter")));
    importsEachRecordOnce(rig, names);
}

void SpoiltFlowTest::recordHoldingTheStartByte()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(int, delayMs);
    QFETCH(Spoil, spoil);

    const int odd = 2;
    FlowRig rig(opmMeter(busy, {slow(onRecord(odd), delayMs), spoilt(onRecord(odd), spoil, 0)}, odd));
    QVERIFY(rig.start() && rig.connectMeter(QStringLiteral("OPM meter")));
    importsEachRecordOnce(rig, allNames(odd));
}

void SpoiltFlowTest::slowTypeAnswer_data()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<int>("request");     // whose answer is spoilt
    QTest::addColumn<bool>("firstFails"); // the first try must fail: its answer is spoilt
    QTest::addColumn<int>("delayMs");     // every type answer's

    // The scan's request and its two re-sends are the meter's first three requests; the
    // identification's type request and its re-sends the next three.
    for (Spoil spoil : {Spoil::BadStart, Spoil::BadSum}) {
        QTest::addRow("queues, %s on the scan's re-send's answer", spoilName(spoil))
            << BusyBehaviour::Queue << spoil << 2 << false << 1230;
        QTest::addRow("queues, %s on the identification's re-send's answer", spoilName(spoil))
            << BusyBehaviour::Queue << spoil << 5 << false << 1230;
        for (const auto &m : BusyMeters) {
            QTest::addRow("%s, %s on the first answer, connect again", m.name, spoilName(spoil))
                << m.busy << spoil << 1 << true << 1230;
        }
    }
    for (int delayMs : TypeDelaysMs) {
        for (const TypeAnswerSpoil &t : TypeAnswerSpoils) {
            QTest::addRow("queues, %d ms, %s on %s", delayMs, spoilName(t.spoil), t.which)
                << BusyBehaviour::Queue << t.spoil << t.request << false << delayMs;
        }
    }
}

// Every type answer comes after the delay and one of them is spoilt: the window shows the
// meter's own model, at once or after "Failed to connect device" and a second try, and an import
// takes each record once.
void SpoiltFlowTest::slowTypeAnswer()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(Spoil, spoil);
    QFETCH(int, request);
    QFETCH(bool, firstFails);
    QFETCH(int, delayMs);

    const MeterScenario scenario = opmMeter(busy, {slow(onCommand(0x01), delayMs), spoilt(onRequest(request), spoil, 0)});
    FlowRig rig(scenario);
    clearIdentity();
    QVERIFY(rig.start());

    QVERIFY(connectOnce(rig));
    QVERIFY(tookOwnIdentity(scenario.identity));
    if (firstFails)
        QVERIFY2(!connected(rig), "connected on a spoilt type answer");
    // A try may fail on an answer a loaded machine held past the time an exchange accepts, but
    // takes nothing wrong.
    for (int tried = 1; tried <= 2 && !connected(rig); ++tried) {
        if (!firstFails || tried > 1)
            qInfo("a try failed on an answer a loaded machine held back");
        QVERIFY(connectOnce(rig));
        QVERIFY(tookOwnIdentity(scenario.identity));
    }
    QCOMPARE(rig.label("deviceLabel")->text(), QStringLiteral("OPM meter"));
    QCOMPARE(DevDatas::instance()->typeCode, 6);
    for (const QString &text : qAsConst(rig.modals.informations))
        QCOMPARE(text, QStringLiteral("Failed to connect device"));
    importsEachRecordOnce(rig);
}

// A meter that answers at once spoils its answer to record 3: the view shows every record once,
// and the renewed request goes out no later than one owed answer's wait after the spoilt
// answer's last bytes.
void SpoiltFlowTest::fastMeter()
{
    QFETCH(Spoil, spoil);
    QFETCH(int, chunk);
    QFETCH(bool, holding);

    const int odd = holding ? SpoiltRecord : -1;
    MeterScenario scenario = opmMeter(BusyBehaviour::Queue, {}, odd);
    const int answerMs = spoilFastAnswer(&scenario, SpoiltRecord, spoil, chunk);
    FlowRig rig(scenario);
    QVERIFY(rig.start() && rig.connectMeter(QStringLiteral("OPM meter")));
    importsEachRecordOnce(rig, allNames(odd));
    renewedWithinAnAnswerWait(rig.requests(), opmRecordRequest(SpoiltRecord), answerMs);
}

// The whole program takes some seven minutes on a loaded machine.
static const bool wholeRunAllowed = allowWholeRun(1200);

QTEST_MAIN(SpoiltFlowTest)
#include "tst_spoiltflow.moc"
