// Real-time sampling against a virtual meter, with the 500 ms tick driven by the test: the
// request schedule, countdown and progress, pause and resume, custom intervals and times,
// samples that are still out when the run pauses or the chart is cleared, and the save-first
// prompt before a new run.
#include "shellflow.h"

#include <QDir>
#include <QSpinBox>
#include <QtTest>

namespace {

const int RealTimeCommand = 0x08;

MeterScenario chartMeter()
{
    MeterScenario s;
    s.identity.typeCode = 6; // "OPM" and "Real-time curve"
    s.identity.mode = 1;
    s.identity.model = QStringLiteral("OPM meter");
    return s;
}

// Starts the rig on the chart tab with the given preset items.
bool openChart(FlowRig &rig, int intervalIndex, int timeIndex)
{
    if (!rig.start() || !rig.open(QStringLiteral("OPM meter"), "chartBtn"))
        return false;
    rig.combo("sampleIntervalCombo")->setCurrentIndex(intervalIndex);
    rig.combo("sampleTimeCombo")->setCurrentIndex(timeIndex);
    return rig.combo("sampleIntervalCombo")->currentIndex() == intervalIndex
           && rig.combo("sampleTimeCombo")->currentIndex() == timeIndex;
}

ModalAnswerer::Plan escape()
{
    return [](QWidget *dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return true;
    };
}

} // namespace

class SamplingFlowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneSecondOverOneMinute();
    void pauseAtTwelveAndAHalfSecondsThenResume();
    void tickWhileTheSampleIsOutIsLeftOut();
    void reconnectionKeepsTheRunsTime_data();
    void reconnectionKeepsTheRunsTime();
    void sampleOutWhenPausedOrCleared_data();
    void sampleOutWhenPausedOrCleared();
    void customIntervalsAndTimes();
    void intervalLongerThanTheTimeFallsBackToHalfASecond();
    void newRunOffersToSaveThePreviousSamples();
    void customTimeAfterAFinishedRunStillStartsAfresh();
};

void SamplingFlowTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void SamplingFlowTest::oneSecondOverOneMinute()
{
    FlowRig rig(chartMeter());
    QVERIFY(openChart(rig, 1, 0)); // "1s", "1m"

    play(rig);
    QVERIFY(rig.probe->busy());
    QCOMPARE(rig.label("timerLabel")->text(), QStringLiteral("60s"));
    QVERIFY(rig.label("timerLabel")->isVisible());
    QCOMPARE(rig.progress()->maximum(), 60);
    QVERIFY(!rig.window->findChild<QWidget *>(QStringLiteral("realTimeParamWidget"))->isEnabled());
    QVERIFY(!rig.button("saveBtn")->isEnabled());

    QStringList countdown;
    for (int tick = 1; tick <= 120; ++tick) {
        QVERIFY(tickAnswered(rig));
        if (tick % 2 == 0)
            countdown << rig.label("timerLabel")->text();
    }
    QStringList expected;
    for (int left = 59; left >= 0; --left)
        expected << QStringLiteral("%1s").arg(left);
    QCOMPARE(countdown, expected);
    QCOMPARE(rig.progress()->value(), 60);
    QVERIFY(rig.probe->busy());

    QVERIFY(tickAnswered(rig)); // 60.5 s: the run ends, no request
    QVERIFY(!rig.probe->busy());
    QVERIFY(rig.settle());
    QCOMPARE(rig.requests(RealTimeCommand).size(), 61);
    QCOMPARE(rig.requests().size(), 61);
    QCOMPARE(rig.chart()->sampleCount(), 61);
    QVERIFY(!rig.chartButton("playBtn")->isChecked());
    QVERIFY(!rig.progress()->isVisible());
    QVERIFY(!rig.label("timerLabel")->isVisible());
    QVERIFY(rig.window->findChild<QWidget *>(QStringLiteral("realTimeParamWidget"))->isEnabled());
    QVERIFY(rig.button("saveBtn")->isEnabled());
    QVERIFY(rig.button("menuBtn")->isEnabled());
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void SamplingFlowTest::pauseAtTwelveAndAHalfSecondsThenResume()
{
    FlowRig rig(chartMeter());
    QVERIFY(openChart(rig, 1, 0));
    play(rig);
    for (int tick = 1; tick <= 25; ++tick)
        QVERIFY(tickAnswered(rig));
    QVERIFY(rig.settle());
    QCOMPARE(rig.requests(RealTimeCommand).size(), 13);

    rig.chartButton("playBtn")->click(); // pause
    QVERIFY(!rig.probe->busy());
    QVERIFY(!rig.probe->sampleTimerActive());
    QVERIFY(rig.button("saveBtn")->isEnabled());
    QVERIFY(!rig.label("timerLabel")->isVisible());
    QVERIFY(!rig.window->findChild<QWidget *>(QStringLiteral("realTimeParamWidget"))->isEnabled());

    play(rig); // resume: no prompt, no request at once, the curve goes on
    QCOMPARE(rig.label("timerLabel")->text(), QStringLiteral("47s"));
    QVERIFY(rig.settle());
    QCOMPARE(rig.requests(RealTimeCommand).size(), 13);
    QCOMPARE(rig.chart()->sampleCount(), 13);
    QVERIFY(tickAnswered(rig)); // 13 s
    QVERIFY(rig.settle());
    QCOMPARE(rig.requests(RealTimeCommand).size(), 14);
    QCOMPARE(rig.chart()->sampleCount(), 14);
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void SamplingFlowTest::tickWhileTheSampleIsOutIsLeftOut()
{
    FlowRig rig(chartMeter());
    QVERIFY(openChart(rig, 1, 0));
    play(rig);
    QCOMPARE(rig.probe->outstanding(), 1);
    // No event is handled between these calls, so the first sample is still out at 1 s.
    rig.probe->tick();
    rig.probe->tick();
    QCOMPARE(rig.probe->outstanding(), 1);
    QCOMPARE(rig.progress()->value(), 1); // time goes on all the same
    QVERIFY(rig.settle());
    QCOMPARE(rig.requests(RealTimeCommand).size(), 1);
    QVERIFY(tickAnswered(rig));
    QVERIFY(tickAnswered(rig)); // 2 s
    QVERIFY(rig.settle());
    QCOMPARE(rig.requests(RealTimeCommand).size(), 2);
    QCOMPARE(rig.chart()->sampleCount(), 2);
}

void SamplingFlowTest::reconnectionKeepsTheRunsTime_data()
{
    // Whether the meter reports stored records decides how the window takes the reconnection.
    QTest::addColumn<bool>("records");
    QTest::newRow("no records") << false;
    QTest::newRow("records") << true;
}

void SamplingFlowTest::reconnectionKeepsTheRunsTime()
{
    QFETCH(bool, records);
    // The meter answers the sample of 30 s (request 35, after the scan's four requests and one
    // a second from 0 s) with the reconnection status.
    MeterScenario s = chartMeter();
    if (records)
        s.recordSet(RecordKind::Opm).generated = 3;
    MeterFault reconnect;
    reconnect.request = 4 + 31;
    reconnect.status = 2;
    s.faults << reconnect;
    FlowRig rig(s);
    QVERIFY(openChart(rig, 1, 0)); // "1s", "1m"
    // Queued to the window's thread after the window's own slot for the same signal.
    bool reconnected = false;
    QObject::connect(UartWorker::instance(), &UartWorker::ReconnectResult, rig.window.get(),
                     [&reconnected] { reconnected = true; });

    play(rig);
    for (int tick = 1; tick <= 60; ++tick)
        QVERIFY(tickAnswered(rig));
    QVERIFY(QTest::qWaitFor([&] { return reconnected; }, 10000));
    QVERIFY(rig.probe->busy());
    QCOMPARE(rig.probe->elapsedMs(), 30000u);

    // The run goes on from 30 s and ends at 60.5 s, as it would have without the reconnection.
    QStringList countdown;
    int ticks = 60;
    while (rig.probe->busy() && ticks < 200) {
        QVERIFY(tickAnswered(rig));
        if (++ticks == 62)
            countdown << rig.label("timerLabel")->text();
    }
    QCOMPARE(countdown, QStringList{QStringLiteral("29s")});
    QCOMPARE(ticks, 121);
    QVERIFY(rig.settle());
    QCOMPARE(rig.requests(RealTimeCommand).size(), 61);
    QCOMPARE(rig.chart()->sampleCount(), 60); // the status answer is no sample
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void SamplingFlowTest::sampleOutWhenPausedOrCleared_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("pause") << false;
    QTest::newRow("clear") << true;
}

void SamplingFlowTest::sampleOutWhenPausedOrCleared()
{
    QFETCH(bool, clear);
    FlowRig rig(chartMeter());
    QVERIFY(openChart(rig, 1, 0));
    play(rig);
    QVERIFY(tickAnswered(rig));
    QVERIFY(tickAnswered(rig)); // the sample of 1 s goes out...
    QCOMPARE(rig.probe->outstanding(), 1);
    if (clear) {
        // ...and the chart is cleared before its answer is in. The clear button's question
        // would let the answer in first, so this is the clear as confirmed.
        rig.chart()->clearSamples();
        emit rig.chart()->stop();
        emit rig.chart()->cleardata();
        QVERIFY(!rig.probe->unsaved());
    } else { // ...or the run is paused
        rig.chartButton("playBtn")->click();
    }
    QVERIFY(!rig.probe->busy());

    // Play again at once, while that answer is still on its way: it belongs to the run as it
    // was and is not added. A cleared chart starts afresh with a sample of its own once the
    // line is free; a resumed run waits for its tick.
    play(rig);
    QVERIFY(rig.probe->busy());
    QVERIFY(rig.settle());
    QCOMPARE(rig.chart()->sampleCount(), 1);
    QCOMPARE(rig.requests(RealTimeCommand).size(), clear ? 3 : 2);
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void SamplingFlowTest::customIntervalsAndTimes()
{
    FlowRig rig(chartMeter());
    QVERIFY(openChart(rig, 0, 0)); // "0.5s", "1m"
    QComboBox *interval = rig.combo("sampleIntervalCombo");
    QComboBox *time = rig.combo("sampleTimeCombo");

    // 24 hours at 0.5 s would be 172800 samples: refused, back to "1m".
    rig.modals.plan(setTime(24, 0, 0));
    time->setCurrentIndex(7);
    QCOMPARE(rig.modals.informations, QStringList{QStringLiteral("Sample count can not greater than 65535")});
    QCOMPARE(time->currentIndex(), 0);
    QCOMPARE(time->count(), 8);

    // 120 minutes at 0.5 s is 14400 samples: fine, as the preset and as a custom time.
    time->setCurrentIndex(6);
    QCOMPARE(time->currentIndex(), 6);
    rig.modals.plan(setTime(2, 15, 0));
    time->setCurrentIndex(7);
    QCOMPARE(time->currentIndex(), 8);
    QCOMPARE(time->currentText(), QStringLiteral("135m"));
    QVERIFY(!time->isEditable());

    // A second custom interval replaces the first; a cancelled or zero entry goes back to the
    // last item and keeps the custom one.
    rig.modals.plan(setTime(0, 1, 30));
    interval->setCurrentIndex(7);
    QCOMPARE(interval->currentText(), QStringLiteral("90s"));
    rig.modals.plan(setTime(0, 0, 20));
    interval->setCurrentIndex(7);
    QCOMPARE(interval->count(), 9);
    QCOMPARE(interval->currentIndex(), 8);
    QCOMPARE(interval->currentText(), QStringLiteral("20s"));
    rig.modals.plan(escape());
    interval->setCurrentIndex(7);
    QCOMPARE(interval->currentText(), QStringLiteral("20s"));
    rig.modals.plan(setTime(0, 0, 0));
    interval->setCurrentIndex(7);
    QCOMPARE(interval->currentText(), QStringLiteral("20s"));
    QCOMPARE(interval->count(), 9);

    // Back at 0.5 s, a custom time of 24 hours is refused again; 9 hours (64800 samples) is not.
    interval->setCurrentIndex(0);
    rig.modals.plan(setTime(24, 0, 0));
    time->setCurrentIndex(7);
    QCOMPARE(time->currentText(), QStringLiteral("135m"));
    rig.modals.plan(setTime(9, 0, 0));
    time->setCurrentIndex(7);
    QCOMPARE(time->currentText(), QStringLiteral("540m"));
    QCOMPARE(time->count(), 9);
    QCOMPARE(rig.modals.informations.size(), 2);
    QVERIFY(rig.modals.allPlansUsed());
    QVERIFY(rig.modals.unexpected.isEmpty());

    // The run takes the combos' values.
    play(rig);
    QCOMPARE(rig.progress()->maximum(), 540 * 60);
    QCOMPARE(rig.probe->sampleIntervalMs(), 500u);
    QCOMPARE(rig.label("timerLabel")->text(), QStringLiteral("32400s"));
}

void SamplingFlowTest::intervalLongerThanTheTimeFallsBackToHalfASecond()
{
    FlowRig rig(chartMeter());
    QVERIFY(openChart(rig, 0, 0));
    rig.modals.plan(setTime(0, 1, 30)); // 90 s
    rig.combo("sampleIntervalCombo")->setCurrentIndex(7);
    QCOMPARE(rig.combo("sampleIntervalCombo")->currentText(), QStringLiteral("90s"));

    play(rig);
    QCOMPARE(rig.probe->sampleIntervalMs(), 500u);
    QCOMPARE(rig.combo("sampleIntervalCombo")->currentText(), QStringLiteral("0.5s"));
    QVERIFY(tickAnswered(rig));
    QVERIFY(rig.settle());
    QCOMPARE(rig.requests(RealTimeCommand).size(), 2);
}


void SamplingFlowTest::newRunOffersToSaveThePreviousSamples()
{
    FlowRig rig(chartMeter());
    QVERIFY(openChart(rig, 6, 0)); // "60s", "1m"
    QVERIFY(finishShortRun(rig));
    QCOMPARE(rig.chart()->sampleCount(), 2);
    QVERIFY(rig.probe->unsaved());
    QTemporaryDir reports;
    SaveFolder::chooser = [&reports] { return reports.path(); };

    rig.modals.plan(ModalAnswerer::answer("yesBtn"));
    play(rig);
    QCOMPARE(rig.modals.questions,
             QStringList{QStringLiteral("Data has not been saved.\nDo you want to save the data first?")});
    QCOMPARE(rig.modals.informations, QStringList{QStringLiteral("Report exported")});
    QCOMPARE(QDir(reports.path()).entryList({QStringLiteral("*-RT.xlsx")}).size(), 1);
    // Then the chart starts afresh with a sample at once.
    QVERIFY(rig.settle());
    QCOMPARE(rig.chart()->sampleCount(), 1);
    QVERIFY(rig.probe->unsaved());
}

void SamplingFlowTest::customTimeAfterAFinishedRunStillStartsAfresh()
{
    FlowRig rig(chartMeter());
    QVERIFY(openChart(rig, 6, 0));
    QVERIFY(finishShortRun(rig));
    QCOMPARE(rig.chart()->sampleCount(), 2);

    // A custom time chosen after the run must not turn the next play into a resume: that
    // would skip the save prompt before the chart clears and cut the run to the old length.
    rig.modals.plan(setTime(0, 2, 0));
    rig.combo("sampleTimeCombo")->setCurrentIndex(7);
    QCOMPARE(rig.combo("sampleTimeCombo")->currentText(), QStringLiteral("2m"));
    rig.modals.plan(ModalAnswerer::answer("noBtn"));
    const int before = rig.requests(RealTimeCommand).size();
    play(rig);
    QCOMPARE(rig.modals.questions.size(), 1);
    QCOMPARE(rig.label("timerLabel")->text(), QStringLiteral("120s"));
    QCOMPARE(rig.probe->elapsedMs(), 0u);
    QVERIFY(rig.settle());
    QCOMPARE(rig.requests(RealTimeCommand).size(), before + 1);
    QCOMPARE(rig.chart()->sampleCount(), 1);
}

QTEST_MAIN(SamplingFlowTest)
#include "tst_samplingflow.moc"
