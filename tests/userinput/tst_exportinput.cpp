// Report folders that cannot take the report: removed between the choice and the save, a path
// under a plain file, a read-only file system. The user is told, and the records or samples
// stay unsaved until a report of them has been written or the user lets them go: neither the
// save button nor the save-first prompt may pass them off as saved.
#include "shellflow.h"
#include "soak.h"

#include "opmform.h"

#include <QDir>
#include <QtTest>

#include <sched.h>
#include <sys/mount.h>

namespace {

const QString SaveQuestion = QStringLiteral("Data has not been saved.\nDo you want to save the data first?");
const QString Failed = QStringLiteral("Failed to export report");
const QString Exported = QStringLiteral("Report exported");

MeterScenario meter()
{
    MeterScenario s;
    s.identity.typeCode = 6; // "OPM" and "Real-time curve"
    s.identity.mode = 1;
    s.identity.model = QStringLiteral("Report meter");
    s.recordSet(RecordKind::Opm).generated = 5;
    return s;
}

enum class Trouble { RemovedMeanwhile, UnderAPlainFile, ReadOnly };
enum class Road { SaveButton, PromptBeforeImport, ChartSaveButton };

// Where the user's folder lies in each trouble, prepared inside `dir`. The read-only file
// system is mounted once for the whole test (initTestCase).
QString troubledFolder(Trouble trouble, const QString &dir, const QString &readOnly)
{
    switch (trouble) {
    case Trouble::RemovedMeanwhile: {
        const QString folder = dir + QStringLiteral("/chosen");
        QDir().mkpath(folder);
        return folder; // removed by the chooser right after the choice
    }
    case Trouble::UnderAPlainFile: {
        QFile file(dir + QStringLiteral("/plain"));
        file.open(QIODevice::WriteOnly);
        return file.fileName() + QStringLiteral("/reports");
    }
    case Trouble::ReadOnly:
        return readOnly;
    }
    return QString();
}

int reports(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.xlsx")}, QDir::Files).size();
}

} // namespace

Q_DECLARE_METATYPE(Trouble)
Q_DECLARE_METATYPE(Road)

class ExportInputTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SystemPortsHeld> systemPorts;
    QTemporaryDir mountPoint;
    bool readOnlyMounted = false;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void folderCannotTakeTheReport_data();
    void folderCannotTakeTheReport();
};

void ExportInputTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A read-only file system of the test's own, mounted in a private mount namespace before
    // any thread starts, so that every thread sees it and nothing leaks out of the test.
    // Running as root, permissions alone would not stop a write.
    readOnlyMounted = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                      && ::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", MS_RDONLY,
                                 "size=64k")
                             == 0;
    systemPorts = std::make_unique<SystemPortsHeld>();
}

void ExportInputTest::cleanupTestCase()
{
    if (readOnlyMounted)
        ::umount(QFile::encodeName(mountPoint.path()).constData());
}

void ExportInputTest::init()
{
    MessageDialog::noLongerPrompt = false;
}

void ExportInputTest::folderCannotTakeTheReport_data()
{
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<Road>("road");
    const struct
    {
        const char *name;
        Trouble trouble;
    } troubles[] = {{"folder removed after the choice", Trouble::RemovedMeanwhile},
                    {"folder under a plain file", Trouble::UnderAPlainFile},
                    {"read-only file system", Trouble::ReadOnly}};
    const struct
    {
        const char *name;
        Road road;
    } roads[] = {{"save button", Road::SaveButton},
                 {"prompt before an import", Road::PromptBeforeImport},
                 {"chart's save button", Road::ChartSaveButton}};
    for (const auto &t : troubles) {
        for (const auto &r : roads)
            QTest::addRow("%s, %s", t.name, r.name) << t.trouble << r.road;
    }
}

void ExportInputTest::folderCannotTakeTheReport()
{
    QFETCH(Trouble, trouble);
    QFETCH(Road, road);
    if (trouble == Trouble::ReadOnly && !readOnlyMounted)
        QSKIP("needs the right to mount a read-only tmpfs");

    FlowRig rig(meter());
    QVERIFY(rig.start());
    const bool chart = road == Road::ChartSaveButton;
    QVERIFY(rig.open(QStringLiteral("Report meter"), chart ? "chartBtn" : "opmBtn"));
    if (chart) {
        rig.combo("sampleIntervalCombo")->setCurrentIndex(6); // "60s" over "1m": two samples
        QVERIFY(finishShortRun(rig));
    } else {
        rig.button("downloadBtn")->click();
        QVERIFY(runUntil([&] { return !rig.probe->busy(); }, 10000));
    }
    const int held = chart ? rig.chart()->sampleCount() : rig.view<OpmForm>("opmTable")->records().count();
    QCOMPARE(held, chart ? 2 : 5);

    // The first folder the user picks is in trouble; the next one is fine.
    QTemporaryDir dir;
    const QString bad = troubledFolder(trouble, dir.path(), mountPoint.path());
    const QString good = dir.filePath(QStringLiteral("good"));
    QVERIFY(QDir().mkpath(good));
    int chosen = 0;
    SaveFolder::chooser = [&] {
        if (chosen++ > 0)
            return good;
        if (trouble == Trouble::RemovedMeanwhile)
            QDir(bad).removeRecursively();
        return bad;
    };

    if (road == Road::PromptBeforeImport) {
        // Yes, the report fails, and the question comes again before the view is cleared.
        rig.modals.plan(ModalAnswerer::answer("yesBtn"));
        rig.modals.plan(ModalAnswerer::answer("yesBtn"));
        rig.button("downloadBtn")->click();
        QCOMPARE(rig.modals.questions, (QStringList{SaveQuestion, SaveQuestion}));
        QCOMPARE(rig.modals.informations, (QStringList{Failed, Exported}));
        QCOMPARE(reports(good), 1);
        QVERIFY(runUntil([&] { return !rig.probe->busy(); }, 10000));
        QCOMPARE(rig.view<OpmForm>("opmTable")->records().count(), 5);
        QVERIFY(rig.modals.unexpected.isEmpty());
        return;
    }

    rig.button("saveBtn")->click();
    QCOMPARE(rig.modals.informations, QStringList{Failed});
    QVERIFY(rig.probe->unsaved());
    QCOMPARE(chart ? rig.chart()->sampleCount() : rig.view<OpmForm>("opmTable")->records().count(), held);
    QVERIFY(!QFileInfo::exists(bad) || reports(bad) == 0);

    // Still unsaved: what would discard the data offers to save it first.
    rig.modals.plan(ModalAnswerer::answer("yesBtn"));
    if (chart)
        play(rig);
    else
        rig.button("downloadBtn")->click();
    QCOMPARE(rig.modals.questions, QStringList{SaveQuestion});
    QCOMPARE(rig.modals.informations, (QStringList{Failed, Exported}));
    QCOMPARE(reports(good), 1);
    QVERIFY(rig.modals.unexpected.isEmpty());
}

QTEST_MAIN(ExportInputTest)
#include "tst_exportinput.moc"
