// Record import against a virtual meter: paging, progress, retries, corrupt answers,
// reconnection, a vanishing meter, the stop question, the FTTx tab, and frames that are still
// out when the import stops or the window goes.
#include "shellflow.h"

#include "baseformlogic.h"
#include "ponopmform.h"

#include <QtTest>

#include <functional>

namespace {

const int PonCommand = 0x09;
const int PonCountCommand = 0x0D;

MeterScenario ponMeter(int records, const QList<MeterFault> &faults = {})
{
    MeterScenario s;
    s.identity.typeCode = 1;
    s.identity.mode = 1; // offers "OPM" and "Real-time curve" besides "PON OPM"
    s.identity.model = QStringLiteral("PON meter");
    s.recordSet(RecordKind::Pon).generated = records;
    s.faults = faults;
    return s;
}

bool openPonTab(FlowRig &rig)
{
    return rig.start() && rig.open(QStringLiteral("PON meter"), "ponOpmBtn");
}

// A fault on the answers to the PON record request of `index`, as `set` makes it.
MeterFault recordFault(int index, const std::function<void(MeterFault &)> &set)
{
    MeterFault f;
    f.record = index;
    f.command = PonCommand;
    set(f);
    return f;
}

QStringList names(const PonOpmForm *view)
{
    QStringList out;
    for (const PonOpmItemData &record : view->records().allItems())
        out << record.name;
    return out;
}

QStringList expectedNames(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QStringLiteral("REC-%1").arg(i);
    return out;
}

QList<int> repeated(int index, int times)
{
    return QVector<int>(times, index).toList();
}

QList<int> range(int first, int last)
{
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out << i;
    return out;
}

} // namespace

class ImportFlowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importsThreePagesOfPonRecords();
    void firstRecordIndexByTab_data();
    void firstRecordIndexByTab();
    void retryStatusesAtMostFiveInARow_data();
    void retryStatusesAtMostFiveInARow();
    void corruptAnswersAreAskedAgain_data();
    void corruptAnswersAreAskedAgain();
    void reconnectionResumesWhereItStopped();
    void vanishingMeterEndsTheImport();
    void stopQuestion_data();
    void stopQuestion();
    void stopDeclinedAfterTheRecordsEnded();
    void fttxWaitsAfterTheCount();
    void countAnswer_data();
    void countAnswer();
    void answersThatLeaveTheImportWaiting_data();
    void answersThatLeaveTheImportWaiting();
    void closingWithARequestOutstanding();
};

void ImportFlowTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void ImportFlowTest::importsThreePagesOfPonRecords()
{
    FlowRig rig(ponMeter(205));
    QVERIFY(openPonTab(rig));
    auto *view = rig.view<PonOpmForm>("ponOpmTable");

    rig.button("downloadBtn")->click();
    QVERIFY(rig.probe->busy());
    QVERIFY(!rig.button("saveBtn")->isEnabled());
    QVERIFY(!rig.button("menuBtn")->isEnabled());

    // Mid-way: the progress bar shows the count as its maximum, and tabs stay put.
    QTRY_VERIFY_WITH_TIMEOUT(view->records().count() >= 40, 10000);
    QVERIFY(rig.progress()->isVisible());
    QCOMPARE(rig.progress()->maximum(), 205);
    QVERIFY(rig.progress()->value() >= 39);
    rig.button("opmBtn")->click();
    QCOMPARE(rig.modals.informations.value(0), QStringLiteral("Can not switch tab when it's importing datas"));
    QVERIFY(!rig.button("opmBtn")->isChecked());
    QVERIFY(rig.button("ponOpmBtn")->isChecked());

    QTRY_VERIFY_WITH_TIMEOUT(!rig.probe->busy(), 20000);
    QVERIFY(rig.settle());
    QCOMPARE(names(view), expectedNames(1, 205));
    QCOMPARE(view->records().pageCount(), 3);
    QCOMPARE(rig.requests().first().command, PonCountCommand);
    QCOMPARE(rig.requests(PonCountCommand).size(), 1);
    QCOMPARE(rig.recordIndexes(PonCommand), range(1, 206)); // 206: "no more records"
    QCOMPARE(rig.progress()->value(), 205);
    QVERIFY(!rig.progress()->isVisible());
    QVERIFY(!rig.button("downloadBtn")->isChecked());
    QVERIFY(rig.button("saveBtn")->isEnabled());
    QVERIFY(rig.button("menuBtn")->isEnabled());
    QVERIFY(rig.probe->unsaved());
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void ImportFlowTest::firstRecordIndexByTab_data()
{
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("firstIndex");

    QTest::newRow("OPM") << 6 << "opmBtn" << "opmTable" << int(RecordKind::Opm) << 1;
    QTest::newRow("MultiWave OPM") << 5 << "multiWaveOpmBtn" << "multiWaveOpmTable" << int(RecordKind::Wave) << 0;
    QTest::newRow("PartialWave OPM") << 9 << "partialOpmBtn" << "PartialOpmWaveTable" << int(RecordKind::Wave) << 1;
    QTest::newRow("PON OPM") << 4 << "ponOpmBtn" << "ponOpmTable" << int(RecordKind::Pon) << 1;
    QTest::newRow("XG-PON") << 3 << "xgPonBtn" << "xGPonTable" << int(RecordKind::XgPon) << 1;
}

void ImportFlowTest::firstRecordIndexByTab()
{
    QFETCH(int, typeCode);
    QFETCH(QString, tab);
    QFETCH(QString, page);
    QFETCH(int, kind);
    QFETCH(int, firstIndex);

    MeterScenario s;
    s.identity.typeCode = typeCode;
    s.identity.model = QStringLiteral("meter %1").arg(typeCode);
    s.recordSet(RecordKind(kind)).firstIndex = firstIndex;
    s.recordSet(RecordKind(kind)).generated = 3;
    FlowRig rig(s);
    QVERIFY(rig.start());
    QVERIFY(rig.open(s.identity.model, tab.toLatin1().constData()));

    rig.button("downloadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.probe->busy(), 10000);
    const int command = recordCommand(RecordKind(kind));
    QCOMPARE(rig.recordIndexes(command), range(firstIndex, firstIndex + 3));
    auto *view = dynamic_cast<BaseFormLogic *>(rig.window->findChild<QWidget *>(page));
    QVERIFY(view);
    QCOMPARE(view->nextRecordIndex(), firstIndex + 3);
}

void ImportFlowTest::retryStatusesAtMostFiveInARow_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("times");

    QTest::newRow("five retry-3 statuses: asked again each time") << 3 << 5;
    QTest::newRow("five retry-4 statuses") << 4 << 5;
    QTest::newRow("six retry statuses: the import waits") << 3 << 6;
}

void ImportFlowTest::retryStatusesAtMostFiveInARow()
{
    QFETCH(int, status);
    QFETCH(int, times);

    // A second run of retries later on: the data answers in between allow five more.
    const MeterScenario s = ponMeter(8, {recordFault(4, [&](MeterFault &f) { f.status = status; f.times = times; }),
                                         recordFault(7, [&](MeterFault &f) { f.status = status; f.times = 5; })});
    FlowRig rig(s);
    QVERIFY(openPonTab(rig));
    auto *view = rig.view<PonOpmForm>("ponOpmTable");

    rig.button("downloadBtn")->click();
    QVERIFY(rig.settle(300));
    const QList<int> asked = rig.recordIndexes(PonCommand);
    if (times <= 5) {
        QVERIFY(!rig.probe->busy());
        QCOMPARE(asked, range(1, 3) + repeated(4, 6) + range(5, 6) + repeated(7, 6) + range(8, 9));
        QCOMPARE(names(view), expectedNames(1, 8));
    } else {
        // Six answers for record 4 and no seventh request: waiting for the user.
        QCOMPARE(asked, range(1, 3) + repeated(4, 6));
        QVERIFY(rig.probe->busy());
        QVERIFY(rig.button("downloadBtn")->isChecked());
        QCOMPARE(names(view), expectedNames(1, 3));
        rig.modals.plan(ModalAnswerer::answer("yesBtn"));
        rig.button("downloadBtn")->click();
        QVERIFY(!rig.probe->busy());
        QVERIFY(rig.button("menuBtn")->isEnabled());
    }
}

void ImportFlowTest::corruptAnswersAreAskedAgain_data()
{
    QTest::addColumn<bool>("badStart");
    QTest::addColumn<bool>("badSum");
    QTest::addColumn<QList<int>>("chunks");

    QTest::newRow("bad sum") << false << true << QList<int>();
    QTest::newRow("bad start byte") << true << false << QList<int>();
    QTest::newRow("bad sum in three pieces") << false << true << QList<int>{2, 5};
}

void ImportFlowTest::corruptAnswersAreAskedAgain()
{
    QFETCH(bool, badStart);
    QFETCH(bool, badSum);
    QFETCH(QList<int>, chunks);

    const MeterScenario s = ponMeter(6, {recordFault(3, [&](MeterFault &f) {
                                         f.badStart = badStart;
                                         f.badSum = badSum;
                                         f.chunks = chunks;
                                         f.pauseMs = chunks.isEmpty() ? 0 : 20;
                                         f.times = 3;
                                     })});
    FlowRig rig(s);
    QVERIFY(openPonTab(rig));

    rig.button("downloadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.probe->busy(), 10000);
    QCOMPARE(rig.recordIndexes(PonCommand), range(1, 2) + repeated(3, 4) + range(4, 7));
    QCOMPARE(names(rig.view<PonOpmForm>("ponOpmTable")), expectedNames(1, 6));
}

void ImportFlowTest::reconnectionResumesWhereItStopped()
{
    const MeterScenario s = ponMeter(60, {recordFault(50, [&](MeterFault &f) { f.status = 2; })});
    FlowRig rig(s);
    QVERIFY(openPonTab(rig));

    rig.button("downloadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.probe->busy(), 20000);
    QCOMPARE(names(rig.view<PonOpmForm>("ponOpmTable")), expectedNames(1, 60));
    QCOMPARE(rig.recordIndexes(PonCommand), range(1, 50) + range(50, 61));

    // Between the two requests for record 50: the meter identified again.
    QList<int> commands;
    for (const MeterRequest &r : rig.requests())
        commands << r.command;
    const int first50 = 1 + 49 + 1; // count, records 1..49, then 50
    QCOMPARE(commands.mid(first50, 4), (QList<int>{0x01, 0x03, 0x04, PonCommand}));
    QVERIFY(rig.button("ponOpmBtn")->isChecked());
    QCOMPARE(rig.label("deviceLabel")->text(), QStringLiteral("PON meter"));
}

void ImportFlowTest::vanishingMeterEndsTheImport()
{
    const MeterScenario s = ponMeter(40, {recordFault(30, [&](MeterFault &f) { f.vanish = true; })});
    FlowRig rig(s);
    QVERIFY(openPonTab(rig));

    rig.button("downloadBtn")->click();
    QTRY_COMPARE_WITH_TIMEOUT(rig.label("deviceLabel")->text(), QStringLiteral("No connection"), 10000);
    QVERIFY(!rig.probe->busy());
    QVERIFY(!rig.button("downloadBtn")->isChecked());
    QVERIFY(!rig.button("ponOpmBtn")->isEnabled());
    QVERIFY(rig.button("connectBtn")->isEnabled());
    QVERIFY(rig.button("menuBtn")->isEnabled());
    const QStringList kept = names(rig.view<PonOpmForm>("ponOpmTable"));
    QVERIFY(kept.size() >= 29);
    QCOMPARE(kept, expectedNames(1, kept.size()));
}

enum class StopAnswer { NoWhileOut, NoAfterAnswer, YesWhileOut };
Q_DECLARE_METATYPE(StopAnswer)

void ImportFlowTest::stopQuestion_data()
{
    QTest::addColumn<StopAnswer>("answer");
    QTest::newRow("No while the record is still out") << StopAnswer::NoWhileOut;
    QTest::newRow("No after its answer came in") << StopAnswer::NoAfterAnswer;
    QTest::newRow("Yes while the record is still out, then a new import at once") << StopAnswer::YesWhileOut;
}

void ImportFlowTest::stopQuestion()
{
    QFETCH(StopAnswer, answer);

    const MeterScenario s = ponMeter(20, {recordFault(10, [&](MeterFault &f) { f.delayMs = 300; })});
    FlowRig rig(s);
    QVERIFY(openPonTab(rig));
    auto *view = rig.view<PonOpmForm>("ponOpmTable");

    rig.button("downloadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.recordIndexes(PonCommand).contains(10), 10000);
    QCOMPARE(rig.probe->outstanding(), 1);

    ShellFlowProbe *probe = rig.probe.get();
    switch (answer) {
    case StopAnswer::NoWhileOut:
        rig.modals.plan(ModalAnswerer::answer("noBtn"));
        break;
    case StopAnswer::NoAfterAnswer:
        rig.modals.plan([probe](QWidget *dialog) {
            if (probe->outstanding() != 0)
                return false;
            ModalAnswerer::click(dialog, "noBtn");
            return true;
        });
        break;
    case StopAnswer::YesWhileOut:
        rig.modals.plan(ModalAnswerer::answer("yesBtn"));
        break;
    }
    rig.button("downloadBtn")->click(); // unchecks: the question
    QCOMPARE(rig.modals.questions, QStringList{QStringLiteral("Whether to stop importing datas?")});

    if (answer != StopAnswer::YesWhileOut) {
        QVERIFY(rig.button("downloadBtn")->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(!rig.probe->busy(), 10000);
        QVERIFY(rig.settle());
        QCOMPARE(names(view), expectedNames(1, 20));
        QCOMPARE(rig.recordIndexes(PonCommand), range(1, 21)); // nothing asked twice
        return;
    }

    // Yes: the records taken so far stay, the late record is dropped, and a new import can
    // start while its answer is still on the way.
    QVERIFY(!rig.probe->busy());
    QVERIFY(rig.button("saveBtn")->isEnabled());
    QVERIFY(rig.button("menuBtn")->isEnabled());
    QCOMPARE(names(view), expectedNames(1, 9));
    QCOMPARE(rig.probe->outstanding(), 1);
    rig.modals.plan(ModalAnswerer::answer("noBtn")); // the save-first prompt
    rig.button("downloadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.probe->busy(), 10000);
    QCOMPARE(names(view), expectedNames(1, 20));
    const QList<MeterRequest> asked = rig.requests();
    QCOMPARE(asked.at(0).command, PonCountCommand);
    QCOMPARE(asked.at(11).command, PonCountCommand); // only after the late answer was in
    QCOMPARE(rig.recordIndexes(PonCommand), range(1, 10) + range(1, 21));
    QVERIFY(rig.modals.allPlansUsed());
}

void ImportFlowTest::stopDeclinedAfterTheRecordsEnded()
{
    // The end of the records comes in while the stop question is open; No must not start
    // the import over behind the user's back.
    const MeterScenario s = ponMeter(5, {recordFault(6, [&](MeterFault &f) { f.delayMs = 300; })});
    FlowRig rig(s);
    QVERIFY(openPonTab(rig));
    rig.button("downloadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.recordIndexes(PonCommand).contains(6), 10000);

    ShellFlowProbe *probe = rig.probe.get();
    rig.modals.plan([probe](QWidget *dialog) {
        if (probe->busy())
            return false;
        ModalAnswerer::click(dialog, "noBtn");
        return true;
    });
    rig.button("downloadBtn")->click();
    QVERIFY(rig.modals.allPlansUsed());
    QVERIFY(!rig.button("downloadBtn")->isChecked());
    QVERIFY(rig.settle(300));
    QCOMPARE(rig.recordIndexes(PonCommand), range(1, 6));
    QCOMPARE(names(rig.view<PonOpmForm>("ponOpmTable")), expectedNames(1, 5));
    QVERIFY(rig.button("saveBtn")->isEnabled());
    QVERIFY(rig.button("menuBtn")->isEnabled());
}

void ImportFlowTest::fttxWaitsAfterTheCount()
{
    MeterScenario s = ponMeter(5);
    s.identity.typeCode = 4;
    FlowRig rig(s);
    QVERIFY(rig.start());
    QVERIFY(rig.open(QStringLiteral("PON meter"), "fttxBtn"));
    int folders = 0;
    SaveFolder::chooser = [&folders] {
        ++folders;
        return QString();
    };

    rig.button("downloadBtn")->click();
    QVERIFY(rig.settle(300));
    QCOMPARE(rig.requests().size(), 1);
    QCOMPARE(rig.requests().first().command, PonCountCommand);
    QVERIFY(rig.probe->busy());
    QVERIFY(rig.button("downloadBtn")->isChecked());
    QVERIFY(!rig.progress()->isVisible());

    // While busy the save road opens nothing, whichever way it is reached.
    rig.probe->saveSlot();
    QCOMPARE(folders, 0);

    rig.modals.plan(ModalAnswerer::answer("yesBtn"));
    rig.button("downloadBtn")->click();
    QVERIFY(!rig.probe->busy());
    QVERIFY(rig.button("saveBtn")->isEnabled());
    rig.button("saveBtn")->click();
    QCOMPARE(folders, 1);
    QVERIFY(rig.probe->unsaved()); // cancelled: still unsaved
}

void ImportFlowTest::countAnswer_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("countStatus"); // a status answer to the count request; -1 none
    QTest::addColumn<bool>("shown");      // the progress bar, while the first record is out
    QTest::addColumn<int>("maximum");     // its maximum then

    // The count does not bound the import: with none reported the first record is still asked.
    // The bar keeps a range of one step, empty: an empty range would draw the busy animation.
    QTest::newRow("no records") << 0 << -1 << true << 1;
    // A retry status to the count leads to the first record, not to a second count, and the
    // count is never taken (the bar keeps its own maximum and stays hidden).
    QTest::newRow("retry status to the count") << 5 << 3 << false << 100;
}

void ImportFlowTest::countAnswer()
{
    QFETCH(int, records);
    QFETCH(int, countStatus);
    QFETCH(bool, shown);

    // The first record's answer is late: the import waits for it with the bar as the count left it.
    QList<MeterFault> faults{recordFault(1, [](MeterFault &f) { f.delayMs = 300; })};
    if (countStatus >= 0) {
        MeterFault f;
        f.request = 5; // after the scan's device-type request and the three identifications
        f.status = countStatus;
        faults << f;
    }
    FlowRig rig(ponMeter(records, faults));
    QVERIFY(openPonTab(rig));
    bool barShown = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] { barShown = barShown || rig.progress()->isVisible(); });
    watch.start(1);

    rig.button("downloadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.recordIndexes(PonCommand).contains(1), 10000);
    QVERIFY(rig.probe->busy());
    QCOMPARE(rig.probe->outstanding(), 1);
    QCOMPARE(rig.progress()->isVisible(), shown);
    QTEST(rig.progress()->maximum(), "maximum");
    if (shown)
        QCOMPARE(rig.progress()->value(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(!rig.probe->busy(), 10000);
    QVERIFY(rig.settle());
    QCOMPARE(rig.requests(PonCountCommand).size(), 1);
    QCOMPARE(rig.recordIndexes(PonCommand), range(1, records + 1));
    QCOMPARE(names(rig.view<PonOpmForm>("ponOpmTable")), expectedNames(1, records));
    QVERIFY(!rig.progress()->isVisible());
    if (!shown)
        QVERIFY(!barShown);
    QVERIFY(rig.button("saveBtn")->isEnabled());
    QVERIFY(rig.button("menuBtn")->isEnabled());
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void ImportFlowTest::answersThatLeaveTheImportWaiting_data()
{
    QTest::addColumn<int>("status"); // the answer to record 2: a status code, or -1 for none
    QTest::addColumn<QStringList>("messages");

    // The clock statuses show their message whatever they answer.
    QTest::newRow("status 1") << 1 << QStringList{"Time has been synchronized"};
    QTest::newRow("status 6") << 6 << QStringList{"Device has no RTC"};
    QTest::newRow("other status") << 0x10 << QStringList();
    QTest::newRow("no answer") << -1 << QStringList();
}

void ImportFlowTest::answersThatLeaveTheImportWaiting()
{
    QFETCH(int, status);

    const MeterScenario s = ponMeter(5, {recordFault(2, [&](MeterFault &f) {
                                         f.status = status;
                                         f.silent = status < 0;
                                         f.times = 10; // the worker's re-sends too
                                     })});
    FlowRig rig(s);
    QVERIFY(openPonTab(rig));

    rig.button("downloadBtn")->click();
    QVERIFY(rig.settle(300));
    QTEST(rig.modals.informations, "messages");
    // Nothing more is asked until the user decides; the import is still on.
    QVERIFY(!rig.recordIndexes(PonCommand).contains(3));
    QVERIFY(rig.probe->busy());
    QVERIFY(rig.button("downloadBtn")->isChecked());
    QVERIFY(!rig.button("menuBtn")->isEnabled());
    QCOMPARE(names(rig.view<PonOpmForm>("ponOpmTable")), expectedNames(1, 1));

    rig.modals.plan(ModalAnswerer::answer("yesBtn"));
    rig.button("downloadBtn")->click();
    QVERIFY(!rig.probe->busy());
    QVERIFY(rig.button("saveBtn")->isEnabled());
    QVERIFY(rig.button("menuBtn")->isEnabled());
    QVERIFY(rig.modals.unexpected.isEmpty());
}

void ImportFlowTest::closingWithARequestOutstanding()
{
    const MeterScenario s = ponMeter(12, {recordFault(5, [&](MeterFault &f) { f.delayMs = 300; })});
    FlowRig rig(s);
    QVERIFY(openPonTab(rig));

    rig.button("downloadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.recordIndexes(PonCommand).contains(5), 10000);
    rig.window.reset(); // the view and its frame go while the worker still fills that frame
    QTest::qWait(400);  // the answer comes into a frame that only the worker still holds

    // A new window on the same worker: its first exchanges are its own.
    WorkerThread::releasePort();
    rig.window.reset(new MainWindow);
    rig.probe.reset(new ShellFlowProbe(rig.window.get()));
    QVERIFY(rig.open(QStringLiteral("PON meter"), "ponOpmBtn"));
    rig.button("downloadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.probe->busy(), 10000);
    QCOMPARE(names(rig.view<PonOpmForm>("ponOpmTable")), expectedNames(1, 12));
}

QTEST_MAIN(ImportFlowTest)
#include "tst_importflow.moc"
