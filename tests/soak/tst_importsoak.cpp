// The largest import there is: 65,535 single-wave records, every index a request can carry,
// over a line that corrupts every 2003rd answer and one that is a retry status as well, asks
// for a retry on every 113th and makes the program reconnect half-way. (A corrupt answer costs
// its renewed request the wait for an answer the meter may still owe, some 1.4 s.)
#include "shellflow.h"
#include "soak.h"

#include "opmform.h"

#include <QtTest>

namespace {

const int OpmCommand = 0x06;
const int LastIndex = 0xFFFF; // a request carries the record index in 16 bits
const int ReconnectAt = 32768;

bool retried(int index) { return index % 113 == 0; }
bool corrupted(int index) { return index % 2003 == 0 || index == 97 * 113; }

MeterScenario soakMeter()
{
    MeterScenario s;
    s.identity.typeCode = 6; // "OPM" and "Real-time curve"
    s.identity.mode = 1;
    s.identity.model = QStringLiteral("Soak meter");
    // The meter numbers from 0 and holds a record at every index, so a request whose index
    // wrapped past 65535 would be answered with record 0 all over again.
    MeterRecordSet &set = s.recordSet(RecordKind::Opm);
    set.firstIndex = 0;
    set.generated = LastIndex + 1;
    s.opmCount = LastIndex;
    const auto fault = [&s](int index, const std::function<void(MeterFault &)> &make) {
        MeterFault f;
        f.record = index;
        f.command = OpmCommand;
        make(f);
        s.faults << f;
    };
    for (int index = 1; index <= LastIndex; ++index) {
        if (corrupted(index))
            fault(index, [](MeterFault &f) { f.badSum = true; });
        if (retried(index))
            fault(index, [](MeterFault &f) { f.status = 3; });
    }
    fault(ReconnectAt, [](MeterFault &f) { f.status = 2; });
    return s;
}

// What the import must ask for: every index once, a second time after a corrupt answer, a
// retry status or the reconnection. An answer that is both corrupt and a retry status counts
// as corrupt once.
QList<int> expectedRequests()
{
    QList<int> out;
    out.reserve(LastIndex + LastIndex / 50);
    for (int index = 1; index <= LastIndex; ++index) {
        out << index;
        if (corrupted(index) || retried(index) || index == ReconnectAt)
            out << index;
    }
    return out;
}

} // namespace

class ImportSoakTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SystemPortsHeld> systemPorts;

private slots:
    void initTestCase();
    void everyIndexOnceInOrder();
};

void ImportSoakTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    systemPorts = std::make_unique<SystemPortsHeld>();
}

void ImportSoakTest::everyIndexOnceInOrder()
{
    FlowRig rig(soakMeter());
    QVERIFY(rig.start());
    QVERIFY(rig.open(QStringLiteral("Soak meter"), "opmBtn"));
    auto *view = rig.view<OpmForm>("opmTable");

    const size_t before = heapInUse();
    rig.button("downloadBtn")->click();
    // A request whose index wrapped would bring record 0 back and go on for ever: stop there.
    QVERIFY(runUntil([&] { return !rig.probe->busy() || view->records().count() > LastIndex; }, 600000));
    QVERIFY(rig.settle());

    // Every record once, in order, and nothing asked beyond the last index.
    QCOMPARE(view->records().count(), LastIndex);
    for (int page = 1, number = 1; page <= view->records().pageCount(); ++page) {
        for (const OpmItemData &record : view->records().page(page)) {
            const QString name = QStringLiteral("REC-%1").arg(number++);
            if (record.name != name)
                QFAIL(qPrintable(QStringLiteral("record %1 is %2").arg(name, record.name)));
        }
    }
    QCOMPARE(view->records().pageCount(), (LastIndex + 99) / 100);
    QCOMPARE(rig.recordIndexes(OpmCommand), expectedRequests());

    // The import ended as at the end of the records.
    QVERIFY(!rig.button("downloadBtn")->isChecked());
    QVERIFY(rig.button("saveBtn")->isEnabled());
    QVERIFY(rig.button("menuBtn")->isEnabled());
    QVERIFY(!rig.progress()->isVisible());
    QCOMPARE(rig.label("deviceLabel")->text(), QStringLiteral("Soak meter"));
    QVERIFY(rig.modals.unexpected.isEmpty());

    // Memory: what the heap gained over the import (the virtual meter's request log, about
    // 100 bytes a request, included), and what the view gives back when it lets the records go.
    const size_t after = heapInUse();
    view->clearRecords();
    const double grown = double(after - before) / LastIndex;
    const double held = double(after - heapInUse()) / LastIndex;
    qInfo("heap growth %.0f bytes per record, %.0f of them held by the view", grown, held);
    QVERIFY2(grown <= 1024.0, qPrintable(QStringLiteral("%1 bytes per record").arg(grown)));
}

QTEST_MAIN(ImportSoakTest)
#include "tst_importsoak.moc"
