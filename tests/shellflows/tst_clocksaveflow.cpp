// The menu and the clock synchronisation, saving with the save-first prompt, and the language
// restart, against a virtual meter.
#include "shellflow.h"

#include "busymeter.h"
#include "configuration.h"
#include "languagedialog.h"
#include "menuwidget.h"
#include "opmform.h"

#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QtTest>

namespace {

const QString SaveQuestion = QStringLiteral("Data has not been saved.\nDo you want to save the data first?");

MeterScenario opmMeter(int records = 4)
{
    MeterScenario s;
    s.identity.typeCode = 5; // "OPM", "MultiWave OPM", "Real-time curve"
    s.identity.model = QStringLiteral("OPM meter");
    s.recordSet(RecordKind::Opm).generated = records;
    s.recordSet(RecordKind::Wave).firstIndex = 0;
    s.recordSet(RecordKind::Wave).generated = records;
    return s;
}

// The steps that offer to save the data first.
enum class PromptedStep { Import, SamplingRun, TabSwitch };

MenuWidget *openMenu(FlowRig &rig)
{
    rig.button("menuBtn")->click();
    return rig.window->findChild<MenuWidget *>();
}

bool importAll(FlowRig &rig)
{
    rig.button("downloadBtn")->click();
    return QTest::qWaitFor([&] { return !rig.probe->busy(); }, 10000) && rig.settle();
}

// Connects, opens the tab and imports its records.
bool importOn(FlowRig &rig, const char *tab)
{
    return rig.start() && rig.open(QStringLiteral("OPM meter"), tab) && importAll(rig);
}

// From the write of a request to its arrival at the meter, on a loaded machine: the test process
// may be held up for 150 ms in between.
const int ArrivalMs = 300;

// Commands of the synchronisation.
const int DevType = 0x01;
const int SetClock = 0x02;
const int DevModel = 0x03;
const int DevVersion = 0x04;

// The set-clock request leaves 500 ms after the menu entry, or later when the requests before it
// are slow.
const int SetClockAfterMs = 500;

// Waits until a set-clock request of a synchronisation started now would leave some 650 ms into a
// second of the PC's clock. Its re-sends (700 and 800 ms later) then leave in the next second: one
// that carried the time of an earlier write would be well over a second behind on arrival every
// time, not only when a synchronisation happened to start late in its second.
bool startLateInASecond()
{
    return QTest::qWaitFor(
        [] {
            const qint64 leavesAt = (QDateTime::currentMSecsSinceEpoch() + SetClockAfterMs) % 1000;
            return leavesAt >= 600 && leavesAt < 700;
        },
        3000);
}

QDateTime setClockTime(const MeterRequest &r)
{
    const auto b = [&r](int i) { return int(quint8(r.bytes.at(i))); };
    return QDateTime(QDate((b(4) << 8) | b(5), b(6), b(7)), QTime(b(8), b(9), b(10)));
}

} // namespace

class ClockSaveFlowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void menuOpensBelowTheActionBarAndReleasesItsButton();
    void clockSynchronisation_data();
    void clockSynchronisation();
    void clockSynchronisationWithoutAPortSendsNothing();
    void clockOfASlowMeter_data();
    void clockOfASlowMeter();
    void oddAnswerToAnIdentificationRequest_data();
    void oddAnswerToAnIdentificationRequest();
    void importStartedDuringASynchronisation();
    void windowClosedWithTheMenuOpen();
    void tabSwitchPromptExportsTheOldTab();
    void noLongerPromptKeepsTheQuestionAway();
    void noLongerPromptOutlivesAFailedReport_data();
    void noLongerPromptOutlivesAFailedReport();
    void saveOnATabWithoutReport();
    void linkLostDuringTheStartPrompt_data();
    void linkLostDuringTheStartPrompt();
    void languageRestartRebuildsAnUnconnectedWindow();
};

void ClockSaveFlowTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void ClockSaveFlowTest::init()
{
    MessageDialog::noLongerPrompt = false;
}

void ClockSaveFlowTest::menuOpensBelowTheActionBarAndReleasesItsButton()
{
    FlowRig rig(opmMeter());
    QVERIFY(rig.start());
    QVERIFY(rig.connectMeter(QStringLiteral("OPM meter")));

    MenuWidget *menu = openMenu(rig);
    QVERIFY(menu);
    QVERIFY(rig.button("menuBtn")->isChecked());
    QVERIFY(menu->findChild<QPushButton *>(QStringLiteral("syncTimeBtn"))->isEnabled());
    auto *bar = rig.window->findChild<QWidget *>(QStringLiteral("actionbarFrame"));
    const QPoint at = rig.window->mapToGlobal(QPoint(rig.window->width() - 10 - menu->width(), bar->y() + bar->height()));
    QCOMPARE(menu->pos(), at);

    QPointer<MenuWidget> alive(menu);
    menu->close();
    QTRY_VERIFY(!alive);
    QVERIFY(!rig.button("menuBtn")->isChecked());
    QVERIFY(!rig.window->findChild<MenuWidget *>());
}

void ClockSaveFlowTest::clockSynchronisation_data()
{
    QTest::addColumn<bool>("rtc");
    QTest::addColumn<QString>("message");
    QTest::newRow("meter with a clock") << true << "Time has been synchronized";
    QTest::newRow("meter without a clock") << false << "Device has no RTC";
}

void ClockSaveFlowTest::clockSynchronisation()
{
    QFETCH(bool, rtc);
    QFETCH(QString, message);
    MeterScenario s = opmMeter();
    s.identity.rtc = rtc;
    FlowRig rig(s);
    QVERIFY(rig.start());
    QVERIFY(rig.connectMeter(QStringLiteral("OPM meter")));

    for (int round = 1; round <= 2; ++round) {
        rig.mark = rig.meter.requestCount();
        const QDateTime chosen = QDateTime::currentDateTime();
        openMenu(rig)->findChild<QPushButton *>(QStringLiteral("syncTimeBtn"))->click();
        QTRY_VERIFY(!rig.button("menuBtn")->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(rig.modals.informations.size(), round, 5000);
        const QDateTime answered = QDateTime::currentDateTime();
        QCOMPARE(rig.modals.informations.last(), message);

        const QList<MeterRequest> asked = rig.requests();
        QCOMPARE(asked.size(), 4);
        QCOMPARE((QList<int>{asked[0].command, asked[1].command, asked[2].command, asked[3].command}),
                 (QList<int>{0x01, 0x03, 0x04, 0x02}));
        // The set-clock request leaves 500 ms after the menu entry (the device-type request
        // left at once) with the PC's time of that moment.
        QVERIFY2(asked[3].atMs - asked[0].atMs >= 490, qPrintable(QString::number(asked[3].atMs - asked[0].atMs)));
        const QDateTime sent = setClockTime(asked[3]);
        QDateTime earliest = chosen.addMSecs(500);
        earliest.setTime(QTime(earliest.time().hour(), earliest.time().minute(), earliest.time().second()));
        QVERIFY2(sent >= earliest && sent <= answered, qPrintable(sent.toString()));
        QVERIFY(!rig.probe->hasSyncFrame());
    }
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void ClockSaveFlowTest::clockOfASlowMeter_data()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<int>("command"); // answered slowly each time after the connection's own
    QTest::addColumn<int>("delayMs");

    QTest::newRow("fast") << BusyBehaviour::Queue << DevVersion << 0;
    QTest::newRow("queues, version after 1250 ms") << BusyBehaviour::Queue << DevVersion << 1250;
    QTest::newRow("ignores, version after 1250 ms") << BusyBehaviour::Ignore << DevVersion << 1250;
    // Re-sent twice before its answer.
    QTest::newRow("queues, set-clock after 1250 ms") << BusyBehaviour::Queue << SetClock << 1250;
}

// The synchronisation's version request is answered slowly, and a queueing meter answers its
// re-sends as well before it reads the set-clock request; or the set-clock request itself is
// answered slowly. Every set-clock request, a re-send too, carries the PC's time of the moment it
// went out.
void ClockSaveFlowTest::clockOfASlowMeter()
{
    QFETCH(BusyBehaviour, busy);
    QFETCH(int, command);
    QFETCH(int, delayMs);

    MeterScenario s = opmMeter();
    s.busy = busy;
    if (delayMs > 0) {
        MeterFault slowAnswer;
        slowAnswer.always = true;
        slowAnswer.command = command;
        slowAnswer.skip = command == SetClock ? 0 : 1; // the connection's own; it sets no clock
        slowAnswer.delayMs = delayMs;
        s.faults << slowAnswer;
    }
    FlowRig rig(s);
    QVERIFY(rig.start());
    QVERIFY(rig.connectMeter(QStringLiteral("OPM meter")));
    rig.mark = rig.meter.requestCount();

    // A loaded machine may hold a slow set-clock answer past the time an exchange accepts: the
    // synchronisation then ends without a word, and the user starts it again.
    int rounds = 0;
    while (rig.modals.informations.isEmpty() && rounds < 2) {
        if (rounds++ > 0)
            qInfo("the set-clock exchange gave up on an answer a loaded machine held back; synchronised again");
        const int clocks = rig.requests(SetClock).size();
        QVERIFY(startLateInASecond());
        openMenu(rig)->findChild<QPushButton *>(QStringLiteral("syncTimeBtn"))->click();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !rig.modals.informations.isEmpty()
                       || (rig.requests(SetClock).size() > clocks && rig.probe->outstanding() == 0);
            },
            20000));
    }
    QCOMPARE(rig.modals.informations, QStringList{QStringLiteral("Time has been synchronized")});

    QList<int> asked;
    for (const MeterRequest &r : rig.requests()) {
        if (!r.resend)
            asked << r.command;
    }
    QList<int> synchronisations;
    for (int round = 0; round < rounds; ++round)
        synchronisations << DevType << DevModel << DevVersion << SetClock;
    QCOMPARE(asked, synchronisations);
    // Whole seconds: the time carried is behind the moment it left by less than a second, and
    // it arrives a moment later still.
    QList<qint64> behindMs;
    for (const MeterRequest &clock : rig.requests(SetClock)) {
        behindMs << clock.wallMs - setClockTime(clock).toMSecsSinceEpoch();
        qInfo("set-clock request %d (%s) set the meter's clock %lld ms behind the PC's", clock.number,
              clock.resend ? "a re-send" : "first", behindMs.last());
    }
    for (qint64 ms : qAsConst(behindMs))
        QVERIFY2(ms >= 0 && ms < 1000 + ArrivalMs, qPrintable(QString::number(ms)));
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void ClockSaveFlowTest::clockSynchronisationWithoutAPortSendsNothing()
{
    FlowRig rig(opmMeter());
    QVERIFY(rig.start());
    rig.mark = rig.meter.requestCount();
    rig.probe->syncDateTime();
    QTest::qWait(700);
    QCOMPARE(rig.requests().size(), 0);
    QVERIFY(rig.modals.informations.isEmpty());
}

void ClockSaveFlowTest::oddAnswerToAnIdentificationRequest_data()
{
    QTest::addColumn<bool>("corrupt");
    QTest::addColumn<int>("status");
    // Outside an import neither a corrupt answer nor a retry or reconnection status asks for
    // anything: the synchronisation goes on with its next request.
    QTest::newRow("corrupt") << true << -1;
    QTest::newRow("retry status") << false << 3;
    QTest::newRow("reconnection status") << false << 2;
}

void ClockSaveFlowTest::oddAnswerToAnIdentificationRequest()
{
    QFETCH(bool, corrupt);
    QFETCH(int, status);
    MeterScenario s = opmMeter();
    MeterFault f;
    f.request = 5; // after the scan's device-type request and the three identifications
    f.badSum = corrupt;
    f.status = status;
    s.faults << f;
    FlowRig rig(s);
    QVERIFY(rig.start());
    QVERIFY(rig.connectMeter(QStringLiteral("OPM meter")));
    rig.mark = rig.meter.requestCount();
    QCOMPARE(rig.mark, 4);

    openMenu(rig)->findChild<QPushButton *>(QStringLiteral("syncTimeBtn"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(rig.modals.informations, QStringList{QStringLiteral("Time has been synchronized")}, 5000);
    QVERIFY(rig.settle());
    QList<int> commands;
    for (const MeterRequest &r : rig.requests())
        commands << r.command;
    QCOMPARE(commands, (QList<int>{0x01, 0x03, 0x04, 0x02}));
    QCOMPARE(rig.label("deviceLabel")->text(), QStringLiteral("OPM meter"));
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void ClockSaveFlowTest::importStartedDuringASynchronisation()
{
    // The identification answers are data answers: they must not pass for records of the
    // import that started in between.
    FlowRig rig(opmMeter());
    QVERIFY(rig.start());
    QVERIFY(rig.open(QStringLiteral("OPM meter"), "opmBtn"));
    openMenu(rig)->findChild<QPushButton *>(QStringLiteral("syncTimeBtn"))->click();
    rig.button("downloadBtn")->click();
    QVERIFY(QTest::qWaitFor([&] { return !rig.probe->busy(); }, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(rig.modals.informations, QStringList{QStringLiteral("Time has been synchronized")}, 5000);
    QVERIFY(rig.settle());

    QStringList names;
    for (const OpmItemData &record : rig.view<OpmForm>("opmTable")->records().allItems())
        names << record.name;
    QCOMPARE(names, (QStringList{"REC-1", "REC-2", "REC-3", "REC-4"}));
    QList<int> commands;
    for (const MeterRequest &r : rig.requests())
        commands << r.command;
    QCOMPARE(commands.count(0x01) + commands.count(0x03) + commands.count(0x04) + commands.count(0x02), 4);
    QCOMPARE(commands.count(0x0E), 1);
    QCOMPARE(commands.count(0x06), 5);
    QVERIFY(commands.indexOf(0x02) > commands.indexOf(0x04));
}

void ClockSaveFlowTest::windowClosedWithTheMenuOpen()
{
    FlowRig rig(opmMeter());
    QVERIFY(rig.start());
    QVERIFY(openMenu(rig));
    rig.window.reset(); // the menu goes with its window, after the window's own parts
    QVERIFY(!rig.window);
}

void ClockSaveFlowTest::tabSwitchPromptExportsTheOldTab()
{
    FlowRig rig(opmMeter());
    QVERIFY(importOn(rig, "opmBtn"));
    QTemporaryDir reports;
    int folders = 0;
    SaveFolder::chooser = [&] {
        ++folders;
        return reports.path();
    };

    rig.modals.plan(ModalAnswerer::answer("yesBtn"));
    rig.button("chartBtn")->click();
    QCOMPARE(rig.modals.questions, QStringList{SaveQuestion});
    QCOMPARE(folders, 1);
    QCOMPARE(rig.modals.informations, QStringList{QStringLiteral("Report exported")});
    QCOMPARE(QDir(reports.path()).entryList({QStringLiteral("*-Single.xlsx")}).size(), 1);
    QVERIFY(QDir(reports.path()).entryList({QStringLiteral("*-RT.xlsx")}).isEmpty());
    QCOMPARE(rig.probe->currentTab(), 7);
    QVERIFY(!rig.probe->unsaved());

    // Saved: going back asks nothing.
    rig.button("opmBtn")->click();
    QCOMPARE(rig.modals.questions.size(), 1);
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void ClockSaveFlowTest::noLongerPromptKeepsTheQuestionAway()
{
    FlowRig rig(opmMeter());
    QVERIFY(rig.start());
    QVERIFY(rig.open(QStringLiteral("OPM meter"), "opmBtn"));
    int folders = 0;
    SaveFolder::chooser = [&folders] {
        ++folders;
        return QString();
    };

    QVERIFY(importAll(rig));
    rig.modals.plan(ModalAnswerer::answer("noBtn", true)); // tick "No longer prompt", then No
    rig.button("multiWaveOpmBtn")->click();
    QCOMPARE(rig.modals.questions.size(), 1);
    QVERIFY(MessageDialog::noLongerPrompt);
    QVERIFY(!rig.probe->unsaved());

    // New data, then a new import and a tab switch: no question, and the data counts as saved.
    QVERIFY(importAll(rig));
    QVERIFY(rig.probe->unsaved());
    QVERIFY(importAll(rig));
    rig.button("opmBtn")->click();
    QCOMPARE(rig.modals.questions.size(), 1);
    QVERIFY(!rig.probe->unsaved());
    QCOMPARE(folders, 0);
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void ClockSaveFlowTest::noLongerPromptOutlivesAFailedReport_data()
{
    QTest::addColumn<QString>("again"); // how the repeated question is closed; empty for Esc
    QTest::newRow("No") << "noBtn";
    QTest::newRow("Esc") << QString();
    QTest::newRow("Yes") << "yesBtn";
}

void ClockSaveFlowTest::noLongerPromptOutlivesAFailedReport()
{
    QFETCH(QString, again);
    FlowRig rig(opmMeter());
    QVERIFY(importOn(rig, "opmBtn"));
    // The first folder cannot take the report (it would lie under a plain file); the next can.
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString good = dir.filePath(QStringLiteral("good"));
    QVERIFY(QDir().mkpath(good));
    int folders = 0;
    SaveFolder::chooser = [&] { return folders++ == 0 ? plain.fileName() + QStringLiteral("/reports") : good; };

    // Tick "No longer prompt" and answer Yes: the report fails and the question comes again,
    // with the tick as the user left it.
    bool tickedAgain = false;
    rig.modals.plan(ModalAnswerer::answer("yesBtn", true));
    rig.modals.plan([&again, &tickedAgain](QWidget *dialog) {
        tickedAgain = dialog->findChild<QRadioButton *>(QStringLiteral("CheckedButton"))->isChecked();
        if (again.isEmpty())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            ModalAnswerer::click(dialog, again.toLatin1().constData());
        return true;
    });
    rig.button("multiWaveOpmBtn")->click();
    QCOMPARE(rig.modals.questions, (QStringList{SaveQuestion, SaveQuestion}));
    QVERIFY(tickedAgain);
    QVERIFY(MessageDialog::noLongerPrompt);
    const bool saved = again == QLatin1String("yesBtn");
    QCOMPARE(rig.modals.informations.size(), saved ? 2 : 1);
    QCOMPARE(rig.modals.informations.first(), QStringLiteral("Failed to export report"));
    QCOMPARE(QDir(good).entryList({QStringLiteral("*.xlsx")}).size(), saved ? 1 : 0);

    // The question stays away: new data, a new import and a tab switch ask nothing.
    QVERIFY(importAll(rig));
    QVERIFY(importAll(rig));
    rig.button("opmBtn")->click();
    QCOMPARE(rig.modals.questions.size(), 2);
    QVERIFY(!rig.probe->unsaved());
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void ClockSaveFlowTest::saveOnATabWithoutReport()
{
    FlowRig rig(opmMeter());
    QVERIFY(importOn(rig, "multiWaveOpmBtn"));
    QTemporaryDir reports;
    SaveFolder::chooser = [&reports] { return reports.path(); };

    rig.button("saveBtn")->click();
    QVERIFY(QDir(reports.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(rig.modals.informations.isEmpty());
    QVERIFY(!rig.probe->unsaved());
}

void ClockSaveFlowTest::linkLostDuringTheStartPrompt_data()
{
    QTest::addColumn<int>("step"); // what the prompt comes before
    QTest::newRow("import") << int(PromptedStep::Import);
    QTest::newRow("sampling run") << int(PromptedStep::SamplingRun);
    QTest::newRow("tab switch") << int(PromptedStep::TabSwitch);
}

void ClockSaveFlowTest::linkLostDuringTheStartPrompt()
{
    QFETCH(int, step);
    const bool sampling = step == int(PromptedStep::SamplingRun);
    FlowRig rig(opmMeter());
    QVERIFY(rig.start());
    QPushButton *playButton = nullptr;
    if (sampling) {
        QVERIFY(rig.open(QStringLiteral("OPM meter"), "chartBtn"));
        rig.combo("sampleIntervalCombo")->setCurrentIndex(6); // "60s" over "1m"
        playButton = rig.chartButton("playBtn");
        QVERIFY(finishShortRun(rig));
    } else {
        QVERIFY(rig.open(QStringLiteral("OPM meter"), "opmBtn"));
        QVERIFY(importAll(rig));
    }
    QVERIFY(rig.probe->unsaved());
    const int tabBefore = rig.probe->currentTab();

    // The meter goes while the save-first prompt of the next step is open.
    bool unplugged = false;
    QLabel *device = rig.label("deviceLabel");
    VirtualMeter *meter = &rig.meter;
    rig.modals.plan([&unplugged, device, meter](QWidget *dialog) {
        if (!unplugged) {
            meter->vanish();
            unplugged = true;
        }
        if (device->text() != QStringLiteral("No connection"))
            return false;
        ModalAnswerer::click(dialog, "noBtn");
        return true;
    });
    if (sampling)
        playButton->click();
    else if (step == int(PromptedStep::TabSwitch))
        rig.button("multiWaveOpmBtn")->click();
    else
        rig.button("downloadBtn")->click();
    QVERIFY(rig.modals.allPlansUsed());

    // Nothing may stay busy: the connect button (ignored while busy) must work again.
    QVERIFY(!rig.probe->busy());
    QVERIFY(!rig.probe->sampleTimerActive());
    QVERIFY(!rig.button("downloadBtn")->isChecked());
    if (playButton)
        QVERIFY(!playButton->isChecked());
    QVERIFY(rig.button("menuBtn")->isEnabled());
    QVERIFY(rig.button("saveBtn")->isEnabled());
    QVERIFY(rig.button("connectBtn")->isEnabled());
    // Nothing of the step happened on the unconnected window: no tab is checked or changed,
    // the new tab's page stays hidden, and no download button is offered.
    QCOMPARE(rig.probe->currentTab(), tabBefore);
    for (const char *tab : {"opmBtn", "multiWaveOpmBtn", "chartBtn"})
        QVERIFY2(!rig.button(tab)->isChecked(), tab);
    QVERIFY(rig.window->findChild<QWidget *>(QStringLiteral("multiWaveOpmTable"))->isHidden());
    QVERIFY(rig.button("downloadBtn")->isHidden());
}

void ClockSaveFlowTest::languageRestartRebuildsAnUnconnectedWindow()
{
    Configuration::setLanguage(0, false);
    FlowRig rig(opmMeter());
    QVERIFY(importOn(rig, "opmBtn"));
    MessageDialog::noLongerPrompt = true;

    // Choose Chinese and accept the restart, with a clock synchronisation still under way.
    rig.modals.plan([](QWidget *dialog) {
        if (!dialog->inherits("LanguageDialog"))
            return false;
        dialog->findChild<QComboBox *>(QStringLiteral("languageCombo"))->setCurrentIndex(1);
        ModalAnswerer::click(dialog, "okBtn");
        return true;
    });
    rig.modals.plan(ModalAnswerer::answer("yesBtn"));
    MainWindow *window = rig.window.get();
    QTimer::singleShot(0, window, [window] {
        window->findChild<QPushButton *>(QStringLiteral("menuBtn"))->click();
        window->findChild<MenuWidget *>()->findChild<QPushButton *>(QStringLiteral("syncTimeBtn"))->click();
        QTest::qWait(50);
        window->findChild<QPushButton *>(QStringLiteral("menuBtn"))->click();
        window->findChild<MenuWidget *>()->findChild<QPushButton *>(QStringLiteral("languageBtn"))->click();
    });
    QCOMPARE(QApplication::exec(), 1);
    QCOMPARE(Configuration::language(), 1);
    QVERIFY(!UartWorker::instance()->isConnected());

    // The restart loop's next pass.
    rig.window.reset(new MainWindow);
    rig.window->show();
    rig.probe.reset(new ShellFlowProbe(rig.window.get()));
    QCOMPARE(rig.label("deviceLabel")->text(), QStringLiteral("No connection"));
    QVERIFY(!rig.button("opmBtn")->isEnabled());
    QVERIFY(rig.button("connectBtn")->isEnabled());
    QVERIFY(MessageDialog::noLongerPrompt);
    QVERIFY(rig.open(QStringLiteral("OPM meter"), "opmBtn"));
    QVERIFY(importAll(rig));
    Configuration::setLanguage(0, false);
}

QTEST_MAIN(ClockSaveFlowTest)
#include "tst_clocksaveflow.moc"
