// The longest sampling run the window allows at its shortest interval, driven tick by tick
// rather than in real time, then saved and read back.
#include "shellflow.h"
#include "soak.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

namespace {

const int RealTimeCommand = 0x08;

// 9 h 6 min at 0.5 s: 65,520 intervals, the most whole minutes within the 65,535 limit, and
// the sample at the start.
const int RunMinutes = 9 * 60 + 6;
const int Samples = RunMinutes * 60 * 2 + 1;

MeterScenario chartMeter()
{
    MeterScenario s;
    s.identity.typeCode = 6; // "OPM" and "Real-time curve"
    s.identity.mode = 1;
    s.identity.model = QStringLiteral("Soak meter");
    return s;
}

} // namespace

class SamplingSoakTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SystemPortsHeld> systemPorts;

private slots:
    void initTestCase();
    void longestRunSavedAndReadBack();
};

void SamplingSoakTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    systemPorts = std::make_unique<SystemPortsHeld>();
}

void SamplingSoakTest::longestRunSavedAndReadBack()
{
    FlowRig rig(chartMeter());
    QVERIFY(rig.start());
    QVERIFY(rig.open(QStringLiteral("Soak meter"), "chartBtn"));
    rig.combo("sampleIntervalCombo")->setCurrentIndex(0); // "0.5s"
    rig.modals.plan(setTime(RunMinutes / 60, RunMinutes % 60, 0));
    rig.combo("sampleTimeCombo")->setCurrentIndex(7); // "Customize"
    QCOMPARE(rig.combo("sampleTimeCombo")->currentText(), QStringLiteral("%1m").arg(RunMinutes));

    play(rig);
    QCOMPARE(rig.progress()->maximum(), RunMinutes * 60);
    // Hidden while it runs: at full speed the chart would paint the whole curve for every
    // sample, which the real 500 ms tick spreads over hours. It paints once at the end.
    rig.window->hide();
    const auto answered = [&] { return rig.probe->outstanding() == 0; };
    for (int tick = 1; tick < Samples; ++tick) {
        if (!runUntil(answered, 10000))
            QFAIL(qPrintable(QStringLiteral("no answer before tick %1").arg(tick)));
        rig.probe->tick();
    }
    QVERIFY(runUntil(answered, 10000));
    QVERIFY(rig.probe->busy());
    QCOMPARE(rig.progress()->value(), RunMinutes * 60);
    QCOMPARE(rig.label("timerLabel")->text(), QStringLiteral("0s"));
    rig.probe->tick(); // the time is up: the run ends without a request
    QVERIFY(!rig.probe->busy());
    QVERIFY(rig.settle());
    QCOMPARE(rig.requests(RealTimeCommand).size(), Samples);
    QCOMPARE(rig.chart()->sampleCount(), Samples);
    rig.window->show();
    QVERIFY(!rig.chart()->grab().isNull());

    QTemporaryDir reports;
    SaveFolder::chooser = [&reports] { return reports.path(); };
    rig.button("saveBtn")->click();
    QCOMPARE(rig.modals.informations, QStringList{QStringLiteral("Report exported")});
    QVERIFY(!rig.probe->unsaved());
    const QStringList files = QDir(reports.path()).entryList({QStringLiteral("*-RT.xlsx")});
    QCOMPARE(files.size(), 1);

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(SHEETROWS_SCRIPT), QDir(reports.path()).filePath(files.first())});
    QVERIFY(python.waitForFinished(120000));
    QCOMPARE(python.exitCode(), 0);
    const QStringList read = QString::fromLatin1(python.readAllStandardOutput()).split(QLatin1Char(' '));
    QCOMPARE(read.value(0).toInt(), Samples);
    QCOMPARE(read.value(1).trimmed().toInt(), 0); // numbered 1 to Samples in order
    QVERIFY(rig.modals.unexpected.isEmpty());
}

QTEST_MAIN(SamplingSoakTest)
#include "tst_samplingsoak.moc"
