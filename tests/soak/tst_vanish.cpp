// The meter vanishing at random points of an import and of a sampling run, in every way it
// can go: just after an answer, with a request unanswered, half-way through an answer, or in
// the middle of a reconnection. The points come from a fixed seed, so a failure names a point
// that fails again. Whatever the point, the window ends unconnected with nothing busy, keeps
// every record or sample that arrived, and connects again to the next meter.
#include "shellflow.h"
#include "soak.h"

#include "configuration.h"
#include "menuwidget.h"
#include "opmform.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

const int OpmCommand = 0x06;
const int RealTimeCommand = 0x08;
const quint32 Seed = 0x5eed0001;
const int Points = 20;
const int ImportRecords = 60;
const int RunSamples = 121; // "0.5s" over "1m"
// Requests a connection makes: the scan's device-type request and the identification's three.
const int ConnectionRequests = 4;

enum class Way { AfterAnswer, Silent, BeforeAnswer, HalfAnswer, Reconnecting };
const char *const WayNames[] = {"gone after its answer", "gone without an answer", "gone while the answer waits",
                                "gone half-way through the answer", "gone while reconnecting"};

// What happens to the answer at the chosen point.
void shape(MeterFault &f, Way way)
{
    switch (way) {
    case Way::AfterAnswer:
        f.vanish = true;
        break;
    case Way::Silent:
        f.silent = true;
        f.vanish = true;
        break;
    case Way::BeforeAnswer:
        f.delayMs = 5000; // the test unplugs the meter meanwhile
        break;
    case Way::HalfAnswer:
        f.chunks = {3};
        f.pauseMs = 5000;
        break;
    case Way::Reconnecting:
        f.status = 2;
        f.vanish = true;
        break;
    }
}

bool unpluggedByTest(Way way)
{
    return way == Way::BeforeAnswer || way == Way::HalfAnswer;
}

void addPoints(int first, int last, quint32 seed)
{
    QTest::addColumn<int>("at");
    QTest::addColumn<Way>("way");
    QRandomGenerator random(seed);
    for (int i = 0; i < Points; ++i) {
        const int at = random.bounded(first, last + 1);
        const Way way = Way(random.bounded(5));
        QTest::addRow("%d: %d, %s", i + 1, at, WayNames[int(way)]) << at << way;
    }
}

MeterScenario meter(const QList<MeterFault> &faults = {})
{
    MeterScenario s;
    s.identity.typeCode = 6; // "OPM" and "Real-time curve"
    s.identity.mode = 1;
    s.identity.model = QStringLiteral("Vanishing meter");
    s.recordSet(RecordKind::Opm).generated = ImportRecords;
    s.faults = faults;
    return s;
}

QStringList names(const OpmForm *view)
{
    QStringList out;
    for (const OpmItemData &record : view->records().allItems())
        out << record.name;
    return out;
}

// Unplugs the meter once the request of the point has reached it, for the ways in which the
// test does it itself.
bool unplugAtRequest(FlowRig &rig, int request, Way way, const std::function<bool()> &stop)
{
    if (!unpluggedByTest(way))
        return true;
    if (!runUntil([&] { return rig.meter.requestCount() >= request || stop(); }, 20000))
        return false;
    rig.meter.vanish();
    return true;
}

// The window after the loss: unconnected, nothing busy, every control as on a fresh start.
void verifyUnconnected(FlowRig &rig, const OutcomeLog &log)
{
    QVERIFY(runUntil([&] { return rig.label("deviceLabel")->text() == QLatin1String("No connection"); }, 10000));
    QVERIFY(rig.settle());
    QVERIFY(!rig.probe->busy());
    QVERIFY(!rig.probe->sampleTimerActive());
    QCOMPARE(rig.probe->outstanding(), 0);
    QVERIFY(!rig.button("downloadBtn")->isChecked());
    QVERIFY(!rig.chartButton("playBtn")->isChecked());
    QVERIFY(!rig.chartButton("playBtn")->isEnabled());
    QVERIFY(!rig.progress()->isVisible());
    QVERIFY(rig.button("connectBtn")->isEnabled());
    QVERIFY(rig.button("menuBtn")->isEnabled());
    for (const char *tab : {"opmBtn", "multiWaveOpmBtn", "partialOpmBtn", "ponOpmBtn", "xgPonBtn", "fttxBtn", "chartBtn"}) {
        QVERIFY2(!rig.button(tab)->isEnabled(), tab);
        QVERIFY2(!rig.button(tab)->isChecked(), tab);
    }
    // A reconnection that finds the meter gone says so, before or after the loss is noticed.
    // (The line may drop the meter's last answer as it goes, and with it the reconnection.)
    const bool reconnected = log.count(StatusReconnect) > 0;
    if (reconnected)
        QVERIFY(runUntil([&] { return !rig.modals.informations.isEmpty(); }, 10000));
    const QStringList expected = reconnected ? QStringList{QStringLiteral("Failed to connect device")} : QStringList();
    QCOMPARE(rig.modals.informations, expected);
    QVERIFY(rig.modals.unexpected.isEmpty());
}

// The same window connects to the meter plugged in next and imports from it.
void verifyConnectsAgain(FlowRig &rig)
{
    MeterScenario scenario = meter();
    scenario.recordSet(RecordKind::Opm).generated = 3;
    VirtualMeter next(scenario);
    QVERIFY(next.start(rig.dir.filePath(QStringLiteral("next"))));
    qputenv("FOTAVIX_EXTRA_PORTS", next.portName().toLocal8Bit());
    QVERIFY(rig.connectMeter(QStringLiteral("Vanishing meter")));
    rig.button("opmBtn")->click();
    rig.button("downloadBtn")->click();
    QVERIFY(runUntil([&] { return !rig.probe->busy(); }, 20000));
    QCOMPARE(rig.view<OpmForm>("opmTable")->records().count(), 3);
    WorkerThread::releasePort();
}

} // namespace

Q_DECLARE_METATYPE(Way)

class VanishTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SystemPortsHeld> systemPorts;

private slots:
    void initTestCase();
    void init();
    void duringAnImport_data();
    void duringAnImport();
    void lastAnswerBeforeTheLoss_data();
    void lastAnswerBeforeTheLoss();
    void duringASamplingRun_data();
    void duringASamplingRun();
    void windowGoesWithARequestOutstanding_data();
    void windowGoesWithARequestOutstanding();
};

void VanishTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    systemPorts = std::make_unique<SystemPortsHeld>();
}

void VanishTest::init()
{
    MessageDialog::noLongerPrompt = false;
}

void VanishTest::duringAnImport_data()
{
    addPoints(1, ImportRecords, Seed);
}

void VanishTest::duringAnImport()
{
    QFETCH(int, at);
    QFETCH(Way, way);
    MeterFault fault;
    fault.record = at;
    fault.command = OpmCommand;
    shape(fault, way);
    FlowRig rig(meter({fault}));
    QVERIFY(rig.start());
    OutcomeLog log;
    QVERIFY(rig.open(QStringLiteral("Vanishing meter"), "opmBtn"));
    auto *view = rig.view<OpmForm>("opmTable");

    rig.button("downloadBtn")->click();
    // The count request, then records 1 to at.
    QVERIFY(unplugAtRequest(rig, rig.mark + 1 + at, way, [&] { return !rig.probe->busy(); }));
    verifyUnconnected(rig, log);

    // Every record whose answer came in whole is kept, in order; none came after the loss.
    const QStringList kept = names(view);
    QVERIFY(kept.size() <= at);
    for (int i = 0; i < kept.size(); ++i)
        QCOMPARE(kept.at(i), QStringLiteral("REC-%1").arg(i + 1));
    QCOMPARE(kept.size(), log.count(DataFrame) - 1); // the first data answer was the count
    if (way != Way::AfterAnswer)
        QCOMPARE(kept.size(), at - 1);

    verifyConnectsAgain(rig);
}

void VanishTest::lastAnswerBeforeTheLoss_data()
{
    QTest::addColumn<bool>("sampling");
    QTest::newRow("record") << false;
    QTest::newRow("sample") << true;
}

// The device node goes while an answer is on its way, and the answer still comes in whole:
// the worker's watchdog, held up by the exchange, notices the loss right after it. That
// answer is kept like every one before it.
void VanishTest::lastAnswerBeforeTheLoss()
{
    QFETCH(bool, sampling);
    const int at = 5;
    MeterFault fault;
    if (sampling) {
        fault.request = ConnectionRequests + at;
    } else {
        fault.record = at;
        fault.command = OpmCommand;
    }
    fault.delayMs = 300;
    FlowRig rig(meter({fault}));
    QVERIFY(rig.start());
    OutcomeLog log;
    QVERIFY(rig.open(QStringLiteral("Vanishing meter"), sampling ? "chartBtn" : "opmBtn"));
    const int request = ConnectionRequests + (sampling ? at : 1 + at);
    const auto unplugged = [&] { return !QFileInfo::exists(rig.meter.portName()); };
    const auto unplugWhenAsked = [&] {
        if (!unplugged() && rig.meter.requestCount() >= request)
            QFile::remove(rig.meter.portName());
        return unplugged();
    };
    if (sampling) {
        play(rig);
        for (int tick = 1; tick < 2 * at && rig.probe->busy(); ++tick) {
            runUntil([&] { return rig.probe->outstanding() == 0 || unplugWhenAsked(); }, 1000);
            rig.probe->tick();
        }
    } else {
        rig.button("downloadBtn")->click();
    }
    QVERIFY(runUntil(unplugWhenAsked, 10000));
    verifyUnconnected(rig, log);
    // The meter itself is still on the line: more may come in before the loss is noticed.
    // An answer that comes after the window has gone unconnected has no import left to join.
    const int arrived = log.count(DataFrame, 0, log.closedAt) - (sampling ? 0 : 1);
    QVERIFY(arrived >= at);
    QCOMPARE(sampling ? rig.chart()->sampleCount() : rig.view<OpmForm>("opmTable")->records().count(), arrived);
}

void VanishTest::duringASamplingRun_data()
{
    addPoints(1, RunSamples, Seed + 1);
}

void VanishTest::duringASamplingRun()
{
    QFETCH(int, at);
    QFETCH(Way, way);
    MeterFault fault;
    fault.request = ConnectionRequests + at;
    shape(fault, way);
    FlowRig rig(meter({fault}));
    QVERIFY(rig.start());
    OutcomeLog log;
    QVERIFY(rig.open(QStringLiteral("Vanishing meter"), "chartBtn"));
    QCOMPARE(rig.mark, ConnectionRequests);
    rig.combo("sampleIntervalCombo")->setCurrentIndex(0); // "0.5s"
    rig.combo("sampleTimeCombo")->setCurrentIndex(0);     // "1m"

    play(rig);
    // Ticks until the loss has ended the run; a tick while the sample is out sends nothing.
    bool unplugged = !unpluggedByTest(way);
    for (int tick = 1; tick <= 2 * RunSamples && rig.probe->busy(); ++tick) {
        if (!unplugged && rig.meter.requestCount() >= ConnectionRequests + at) {
            rig.meter.vanish();
            unplugged = true;
        }
        runUntil([&] { return rig.probe->outstanding() == 0 || !rig.probe->busy(); }, 50);
        rig.probe->tick();
    }
    verifyUnconnected(rig, log);

    // Every sample that came in whole is on the chart; none came after the loss.
    const int samples = rig.chart()->sampleCount();
    QVERIFY(samples <= at);
    QCOMPARE(samples, log.count(DataFrame));
    if (way != Way::AfterAnswer)
        QCOMPARE(samples, at - 1);
    QCOMPARE(rig.requests(RealTimeCommand).size(), at);

    verifyConnectsAgain(rig);
}

void VanishTest::windowGoesWithARequestOutstanding_data()
{
    QTest::addColumn<bool>("sampling");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<int>("at");
    QRandomGenerator random(Seed + 2);
    for (int i = 0; i < 8; ++i) {
        const bool sampling = i & 1;
        const bool restart = i & 2;
        const int at = random.bounded(1, (sampling ? RunSamples : ImportRecords) + 1);
        QTest::addRow("%d: %s, %s at %d", i + 1, restart ? "language restart" : "window closed",
                      sampling ? "sample" : "record", at)
            << sampling << restart << at;
    }
}

// The window goes while the worker still fills one of its frames: closed in the middle of an
// import or a run, or rebuilt by a language restart right after the user stopped it (the menu
// is locked while either is active). The next window starts unconnected, on the same worker,
// and its own exchanges are its own.
void VanishTest::windowGoesWithARequestOutstanding()
{
    QFETCH(bool, sampling);
    QFETCH(bool, restart);
    QFETCH(int, at);
    MeterFault fault;
    if (sampling) {
        fault.request = ConnectionRequests + at;
    } else {
        fault.record = at;
        fault.command = OpmCommand;
    }
    fault.delayMs = 400;
    FlowRig rig(meter({fault}));
    QVERIFY(rig.start());
    QVERIFY(rig.open(QStringLiteral("Vanishing meter"), sampling ? "chartBtn" : "opmBtn"));
    const int request = ConnectionRequests + (sampling ? at : 1 + at);
    const auto asked = [&] { return rig.meter.requestCount() >= request; };
    if (sampling) {
        rig.combo("sampleIntervalCombo")->setCurrentIndex(0); // "0.5s" over "1m"
        play(rig);
        while (!asked()) {
            QVERIFY(runUntil([&] { return rig.probe->outstanding() == 0; }, 5000));
            rig.probe->tick();
        }
    } else {
        rig.button("downloadBtn")->click();
        QVERIFY(runUntil(asked, 10000));
    }
    QCOMPARE(rig.probe->outstanding(), 1);

    const int language = Configuration::language();
    if (restart) {
        if (sampling) {
            rig.chartButton("playBtn")->click(); // pause
        } else {
            rig.modals.plan(ModalAnswerer::answer("yesBtn"));
            rig.button("downloadBtn")->click(); // stop
        }
        QVERIFY(!rig.probe->busy());
        QCOMPARE(rig.probe->outstanding(), 1);
        // Another language in the Language dialog, and Yes to the restart.
        rig.modals.plan([language](QWidget *dialog) {
            if (!dialog->inherits("LanguageDialog"))
                return false;
            dialog->findChild<QComboBox *>(QStringLiteral("languageCombo"))->setCurrentIndex(language == 1 ? 0 : 1);
            ModalAnswerer::click(dialog, "okBtn");
            return true;
        });
        rig.modals.plan(ModalAnswerer::answer("yesBtn"));
        MainWindow *window = rig.window.get();
        QTimer::singleShot(0, window, [window] {
            window->findChild<QPushButton *>(QStringLiteral("menuBtn"))->click();
            window->findChild<MenuWidget *>()->findChild<QPushButton *>(QStringLiteral("languageBtn"))->click();
        });
        QCOMPARE(QApplication::exec(), 1);
        QVERIFY(rig.modals.allPlansUsed());
        rig.window.reset();
    } else {
        rig.window.reset();
        WorkerThread::releasePort(); // what ends the program ends the worker's port too
    }

    // The restart loop's next pass.
    rig.window.reset(new MainWindow);
    rig.window->show();
    rig.probe.reset(new ShellFlowProbe(rig.window.get()));
    QCOMPARE(rig.label("deviceLabel")->text(), QCoreApplication::translate("MainWindow", "No connection"));
    QVERIFY(!rig.button("opmBtn")->isEnabled());
    QVERIFY(rig.button("connectBtn")->isEnabled());
    QVERIFY(rig.open(QStringLiteral("Vanishing meter"), "opmBtn"));
    rig.button("downloadBtn")->click();
    QVERIFY(runUntil([&] { return !rig.probe->busy(); }, 20000));
    QCOMPARE(names(rig.view<OpmForm>("opmTable")).size(), ImportRecords);
    QVERIFY(rig.modals.unexpected.isEmpty());
    Configuration::setLanguage(language, true);
    Configuration::saveLanguage();
}

QTEST_MAIN(VanishTest)
#include "tst_vanish.moc"
