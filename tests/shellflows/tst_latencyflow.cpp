// A meter that is slow to answer one request, through the main window and the serial worker:
// the record import, its count and a sampling run each take every answer once and in order,
// whether the meter answers the re-sent requests in turn or ignores them while busy, and however
// its answer time varies from one send to the next. The late
// answers of an exchange that gave up are not taken by the next import's count request. A
// meter slow to tell its type, scanned before another port, is identified by its own answers.
#include "shellflow.h"

#include "devdatas.h"
#include "noiseport.h"
#include "opmform.h"
#include "slowmeter.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <QtTest>

#include <cmath>

namespace {

const int RecordCommand = 0x06;
const int CountCommand = 0x0E;
const int RealTimeCommand = 0x08;
const int Records = 12;
const int SlowRecord = 5;
// A connection asks for the type (scan), then type, model and version: the next request is
// number 5, the first one the test causes.
const int FirstTestRequest = 5;

MeterScenario slowMeter(BusyBehaviour busy, const MeterFault &fault)
{
    MeterScenario s;
    s.identity.typeCode = 6; // "OPM" and "Real-time curve"
    s.identity.mode = 1;
    s.identity.model = QStringLiteral("OPM meter");
    s.recordSet(RecordKind::Opm).generated = Records;
    // Rising for the whole run: every reading differs from the others.
    s.realTime.base = -40.0f;
    s.realTime.amplitude = 30.0f;
    s.realTime.period = 400;
    s.busy = busy;
    s.faults = {fault};
    return s;
}

MeterFault slowRequest(int number, int delayMs, int times = 3)
{
    MeterFault f;
    f.request = number;
    f.repeats = true; // each re-send is as slow as the request
    f.times = times;
    f.delayMs = delayMs;
    return f;
}

MeterFault slowRecord(int index, int delayMs, int times = 3)
{
    MeterFault f;
    f.record = index;
    f.command = RecordCommand;
    f.times = times;
    f.delayMs = delayMs;
    return f;
}

QStringList names(const OpmForm *view)
{
    QStringList out;
    for (const OpmItemData &record : view->records().allItems())
        out << record.name;
    return out;
}

QStringList allNames()
{
    QStringList out;
    for (int i = 1; i <= Records; ++i)
        out << QStringLiteral("REC-%1").arg(i);
    return out;
}

QList<int> range(int first, int last)
{
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out << i;
    return out;
}

// The y values of the chart's curve.
QList<double> curveValues(ChartForm *chart)
{
    QList<double> out;
    const QwtPlot *plot = chart->findChild<QwtPlot *>();
    for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto *curve = static_cast<QwtPlotCurve *>(item);
        for (size_t i = 0; i < curve->dataSize(); ++i)
            out << curve->sample(static_cast<int>(i)).y();
    }
    return out;
}

// The power of the meter's real-time reading `n` (0-based), as the meter computes it.
double meterReading(const MeterScenario &s, int n)
{
    const double phase = 2.0 * M_PI * n / s.realTime.period;
    return s.realTime.base + s.realTime.amplitude * static_cast<float>(std::sin(phase));
}

// Waits until the connection has an outcome: a model shown, a message, or a dialog.
bool connectionSettled(FlowRig &rig)
{
    rig.button("connectBtn")->click();
    return QTest::qWaitFor(
        [&] {
            return rig.label("deviceLabel")->text() != QLatin1String("No connection")
                   || !rig.modals.informations.isEmpty() || !rig.modals.unexpected.isEmpty();
        },
        30000);
}

// Answers nothing, whatever it is sent.
MeterScenario silentPort()
{
    MeterScenario s;
    MeterFault mute;
    mute.always = true;
    mute.silent = true;
    s.faults = {mute};
    return s;
}

bool import(FlowRig &rig)
{
    rig.button("downloadBtn")->click();
    return QTest::qWaitFor([&] { return !rig.probe->busy(); }, 30000) && rig.settle();
}

} // namespace

class LatencyFlowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void slowRecordAnswer_data() { SlowMeter::addLatencyRows(); }
    void slowRecordAnswer();
    void variedRecordAnswer_data() { SlowMeter::addVariedRows(); }
    void variedRecordAnswer();
    void slowCountAnswer_data() { SlowMeter::addLatencyRows(); }
    void slowCountAnswer();
    void slowSampleAnswer_data() { SlowMeter::addLatencyRows(); }
    void slowSampleAnswer();
    void newImportAfterAnExchangeGaveUp_data() { SlowMeter::addGivenUpRows(); }
    void newImportAfterAnExchangeGaveUp();
    void slowTypeAnswerBesideAnotherPort_data() { SlowMeter::addSlowTypeRows(); }
    void slowTypeAnswerBesideAnotherPort();
    void connectAgainAfterAFailedConnection_data();
    void connectAgainAfterAFailedConnection();
};

void LatencyFlowTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void LatencyFlowTest::slowRecordAnswer()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(int, delayMs);
    QFETCH(int, mostSends);

    FlowRig rig(slowMeter(busy, slowRecord(SlowRecord, delayMs)));
    QVERIFY(rig.start() && rig.open(QStringLiteral("OPM meter"), "opmBtn"));
    QVERIFY(import(rig));

    QCOMPARE(names(rig.view<OpmForm>("opmTable")), allNames());
    const QList<int> asked = rig.recordIndexes(RecordCommand);
    const int sends = asked.count(SlowRecord);
    QVERIFY(SlowMeter::sendsFit(rig.requests(RecordCommand), Records + 1, mostSends));
    const QList<int> expected = range(1, SlowRecord - 1) + QVector<int>(sends, SlowRecord).toList()
                                + range(SlowRecord + 1, Records + 1);
    QCOMPARE(asked, expected);
    QCOMPARE(rig.requests(CountCommand).size(), 1);
    QVERIFY(rig.modals.unexpected.isEmpty());
}

// Record 5 is answered sooner than its re-send, or first with a retry status: the view shows
// each record once, in order.
void LatencyFlowTest::variedRecordAnswer()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(QList<int>, delaysMs);
    QFETCH(int, firstStatus);

    MeterScenario scenario = slowMeter(busy, MeterFault());
    scenario.faults = SlowMeter::variedFaults(SlowRecord, delaysMs, firstStatus);
    FlowRig rig(scenario);
    QVERIFY(rig.start() && rig.open(QStringLiteral("OPM meter"), "opmBtn"));
    QVERIFY(import(rig));

    QCOMPARE(names(rig.view<OpmForm>("opmTable")), allNames());
    QCOMPARE(rig.progress()->maximum(), Records);
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void LatencyFlowTest::slowCountAnswer()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(int, delayMs);
    QFETCH(int, mostSends);

    FlowRig rig(slowMeter(busy, slowRequest(FirstTestRequest, delayMs)));
    QVERIFY(rig.start() && rig.open(QStringLiteral("OPM meter"), "opmBtn"));
    QVERIFY(import(rig));

    QCOMPARE(rig.requests().first().number, FirstTestRequest);
    QCOMPARE(rig.progress()->maximum(), Records);
    QCOMPARE(names(rig.view<OpmForm>("opmTable")), allNames());
    QVERIFY(SlowMeter::sendsFit(rig.requests(CountCommand), 1, mostSends));
    QCOMPARE(rig.recordIndexes(RecordCommand), range(1, Records + 1));
}

void LatencyFlowTest::slowSampleAnswer()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(int, delayMs);
    QFETCH(int, mostSends);

    const int samples = 8;
    const int slowSample = 4;
    const MeterScenario scenario = slowMeter(busy, slowRequest(FirstTestRequest + slowSample - 1, delayMs));
    FlowRig rig(scenario);
    QVERIFY(rig.start() && rig.open(QStringLiteral("OPM meter"), "chartBtn"));
    rig.combo("sampleIntervalCombo")->setCurrentIndex(0); // "0.5s"
    rig.combo("sampleTimeCombo")->setCurrentIndex(0);     // "1m"

    play(rig);
    for (int i = 1; i < samples; ++i)
        QVERIFY(tickAnswered(rig));
    QVERIFY(rig.settle());

    QCOMPARE(rig.requests().first().number, FirstTestRequest);
    QCOMPARE(rig.chart()->sampleCount(), samples);
    const QList<MeterRequest> asked = rig.requests(RealTimeCommand);

    // The meter takes a new reading for every request it answers, the re-sends it answers
    // included. Each sample must be the reading made for its own request: the slow one's
    // first answer, and after it the readings that come after the re-sends' readings. Every
    // sample request has the same bytes; the meter tells the slow one's re-sends from the
    // next ticks' requests by when they come, and answers them as slowly, so that their
    // answers are still on their way when the next samples are asked for.
    int answeredResends = -samples;
    for (const MeterRequest &r : asked)
        answeredResends += !r.ignored;
    const QList<double> values = curveValues(rig.chart());
    QCOMPARE(values.size(), samples);
    for (int i = 0; i < samples; ++i) {
        const int reading = i < slowSample ? i : i + answeredResends;
        QVERIFY2(qAbs(values.at(i) - meterReading(scenario, reading)) < 0.001,
                 qPrintable(QStringLiteral("sample %1 is %2, not reading %3").arg(i).arg(values.at(i)).arg(reading)));
    }
    // Last, so that a sample taken from an earlier request's late answer is what a failure
    // shows: waiting for that answer makes the later requests go out again as well.
    QVERIFY(SlowMeter::sendsFit(asked, samples, mostSends));
}

// The meter answers record 5 only after 1.6 s: the exchange gives up (after 1.3 s) and the
// import waits. The user stops it and starts a new one while the late answers are on their way.
// A loaded machine stretches the exchange's waits, but not the meter's delay: the exchange may
// then take record 5 after all, and the import goes on to the end, each record once; the new
// import follows it.
void LatencyFlowTest::newImportAfterAnExchangeGaveUp()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(int, slowTimes);

    FlowRig rig(slowMeter(busy, slowRecord(SlowRecord, SlowMeter::GivenUpDelayMs, slowTimes)));
    QVERIFY(rig.start() && rig.open(QStringLiteral("OPM meter"), "opmBtn"));
    auto *view = rig.view<OpmForm>("opmTable");

    rig.button("downloadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.recordIndexes(RecordCommand).count(SlowRecord) == 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(rig.probe->outstanding(), 0, 10000); // given up, or the import ended
    if (rig.probe->busy()) {
        QCOMPARE(names(view), allNames().mid(0, SlowRecord - 1));
        rig.modals.plan(ModalAnswerer::answer("yesBtn")); // stop importing
        rig.button("downloadBtn")->click();
        QVERIFY(!rig.probe->busy());
    } else {
        qInfo("record %d taken after all: the exchange's waits were stretched past its answer", SlowRecord);
        QCOMPARE(names(view), allNames());
        const QList<int> sentThrice = range(1, SlowRecord - 1) + QVector<int>(3, SlowRecord).toList()
                                      + range(SlowRecord + 1, Records + 1);
        QCOMPARE(rig.recordIndexes(RecordCommand), sentThrice);
    }
    rig.mark = rig.meter.requestCount();

    rig.modals.plan(ModalAnswerer::answer("noBtn")); // do not save what the first import took
    QVERIFY(import(rig));
    QCOMPARE(rig.progress()->maximum(), Records);
    QCOMPARE(names(view), allNames());
    QCOMPARE(rig.requests().first().command, CountCommand);
    QCOMPARE(rig.recordIndexes(RecordCommand), range(1, Records + 1));
    QVERIFY(rig.modals.allPlansUsed());
}

// The scan asks the slow meter for its type, goes on to the next port while the meter still
// answers the re-sent requests, and comes back to identify it: type, model and version must be
// the meter's answers to those requests, and what follows must get its own answers too.
void LatencyFlowTest::slowTypeAnswerBesideAnotherPort()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(QList<int>, typeDelays);
    QFETCH(SlowMeter::BesidePort, beside);

    MeterScenario scenario = slowMeter(busy, MeterFault());
    scenario.identity.version = QStringLiteral("2.7.1");
    scenario.faults = SlowMeter::slowTypeFaults(typeDelays);
    FlowRig rig(scenario);
    QVERIFY(rig.start());
    VirtualMeter silent(silentPort());
    NoisePort junk(NoisePort::AnswersNoise, 11);
    const QString besidePath = rig.dir.filePath(QStringLiteral("beside"));
    QVERIFY(beside == SlowMeter::BesidePort::Silent ? silent.start(besidePath) : junk.start(besidePath));
    qputenv("FOTAVIX_EXTRA_PORTS", (rig.meter.portName() + QLatin1Char(':') + besidePath).toLocal8Bit());

    QVERIFY(connectionSettled(rig));
    QVERIFY(beside == SlowMeter::BesidePort::Silent ? silent.requestCount() > 0 : junk.received() > 0);
    QCOMPARE(rig.label("deviceLabel")->text(), QStringLiteral("OPM meter"));
    QCOMPARE(DevDatas::instance()->version, QStringLiteral("2.7.1"));
    QCOMPARE(DevDatas::instance()->typeCode, 6);
    QVERIFY(rig.modals.informations.isEmpty());
    QVERIFY(rig.modals.unexpected.isEmpty()); // no Connect dialog either

    rig.button("opmBtn")->click();
    QVERIFY(rig.button("opmBtn")->isChecked());
    rig.mark = rig.meter.requestCount();
    QVERIFY(import(rig));
    QCOMPARE(rig.progress()->maximum(), Records);
    QCOMPARE(names(rig.view<OpmForm>("opmTable")), allNames());
    QCOMPARE(rig.recordIndexes(RecordCommand), range(1, Records + 1));
}

void LatencyFlowTest::connectAgainAfterAFailedConnection_data()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<QList<int>>("typeDelays"); // every device-type answer's, in turn
    QTest::addColumn<bool>("firstSpoilt");      // the first one with a bad sum

    QTest::newRow("queues, 950 ms, the first answer spoilt") << BusyBehaviour::Queue << QList<int>{950} << true;
    QTest::newRow("ignores, 950 ms, the first answer spoilt") << BusyBehaviour::Ignore << QList<int>{950} << true;
    QTest::newRow("queues, the first answer after 1400 ms, then 950 ms")
        << BusyBehaviour::Queue << QList<int>{1400, 950} << false;
    QTest::newRow("ignores, the first answer after 1400 ms, then 950 ms")
        << BusyBehaviour::Ignore << QList<int>{1400, 950} << false;
}

// "Failed to connect device": the meter's first device-type answer was spoilt on the line, or
// came after the scan gave up. The user confirms and connects again at once: the window shows
// the meter's own model (a try may fail once more, the third connects), and an import takes
// each record once. Where a loaded machine stretched the scan's waits past the late answer,
// the first try connects, to the same model and records.
void LatencyFlowTest::connectAgainAfterAFailedConnection()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(QList<int>, typeDelays);
    QFETCH(bool, firstSpoilt);

    MeterScenario scenario = slowMeter(busy, MeterFault());
    MeterFault slowType;
    slowType.always = true;
    slowType.command = 0x01;
    slowType.delaysMs = typeDelays;
    MeterFault spoilt;
    spoilt.request = 1;
    spoilt.badSum = firstSpoilt;
    scenario.faults = {slowType, spoilt};
    FlowRig rig(scenario);
    QVERIFY(rig.start());

    QLabel *model = rig.label("deviceLabel");
    for (int tried = 1; tried <= 3 && model->text() == QLatin1String("No connection"); ++tried) {
        const int failures = rig.modals.informations.size();
        rig.button("connectBtn")->click();
        QVERIFY(QTest::qWaitFor([&] { return model->text() != QLatin1String("No connection") || rig.modals.informations.size() > failures; }, 30000));
        QVERIFY2(tried > 1 || !firstSpoilt || model->text() == QLatin1String("No connection"), "the first try connected on a spoilt answer");
        QVERIFY2(tried != 2 || !firstSpoilt || model->text() != QLatin1String("No connection"), "the try right after failed");
    }
    QCOMPARE(model->text(), QStringLiteral("OPM meter"));
    QCOMPARE(DevDatas::instance()->typeCode, 6);
    for (const QString &text : qAsConst(rig.modals.informations))
        QCOMPARE(text, QStringLiteral("Failed to connect device"));
    QVERIFY(rig.modals.unexpected.isEmpty());

    rig.button("opmBtn")->click();
    rig.mark = rig.meter.requestCount();
    QVERIFY(import(rig));
    QCOMPARE(rig.progress()->maximum(), Records);
    QCOMPARE(names(rig.view<OpmForm>("opmTable")), allNames());
    QCOMPARE(rig.recordIndexes(RecordCommand), range(1, Records + 1));
}

QTEST_MAIN(LatencyFlowTest)
#include "tst_latencyflow.moc"
