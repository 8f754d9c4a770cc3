// Serial ports that are there but are no use: one with another device behind it, answering
// noise or chattering unasked, and one that another program holds. Connecting says "Failed to
// connect device" and leaves the window unconnected, or passes over such a port to the meter
// listed after it; the program lets go of every port it could not use.
#include "noiseport.h"
#include "shellflow.h"
#include "soak.h"

#include "opmform.h"

#include <QtTest>

namespace {

const QString FailedToConnect = QStringLiteral("Failed to connect device");

MeterScenario meter(const QString &model)
{
    MeterScenario s;
    s.identity.typeCode = 6; // "OPM" and "Real-time curve"
    s.identity.mode = 1;
    s.identity.model = model;
    s.recordSet(RecordKind::Opm).generated = 3;
    return s;
}

void listPorts(const QStringList &ports)
{
    qputenv("FOTAVIX_EXTRA_PORTS", ports.join(QLatin1Char(':')).toLocal8Bit());
}

// Connects; true once the scan is over, however it ended.
bool connectAndWait(FlowRig &rig, const QString &model)
{
    const int messages = rig.modals.informations.size();
    rig.button("connectBtn")->click();
    return runUntil(
        [&] { return rig.label("deviceLabel")->text() == model || rig.modals.informations.size() > messages; },
        20000);
}

void verifyUnconnected(FlowRig &rig)
{
    QCOMPARE(rig.modals.informations.value(0), FailedToConnect);
    QCOMPARE(rig.label("deviceLabel")->text(), QStringLiteral("No connection"));
    QVERIFY(!rig.probe->busy());
    QVERIFY(rig.button("connectBtn")->isEnabled());
    for (const char *tab : {"opmBtn", "chartBtn"})
        QVERIFY2(!rig.button(tab)->isEnabled(), tab);
    QVERIFY(!UartWorker::instance()->isConnected());
    QVERIFY(rig.modals.unexpected.isEmpty());
}

// The program holds no port it could not use: another program can open it.
bool isFree(const QString &port)
{
    QSerialPort other(port);
    return other.open(QIODevice::ReadWrite);
}

bool importThree(FlowRig &rig)
{
    rig.button("opmBtn")->click();
    rig.button("downloadBtn")->click();
    return runUntil([&] { return !rig.probe->busy(); }, 10000)
           && rig.view<OpmForm>("opmTable")->records().count() == 3;
}

} // namespace

Q_DECLARE_METATYPE(NoisePort::Kind)

class PortInputTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SystemPortsHeld> systemPorts;

private slots:
    void initTestCase();
    void notAMeter_data();
    void notAMeter();
    void heldByAnotherProgram_data();
    void heldByAnotherProgram();
};

void PortInputTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    systemPorts = std::make_unique<SystemPortsHeld>();
}

void PortInputTest::notAMeter_data()
{
    QTest::addColumn<NoisePort::Kind>("kind");
    QTest::addColumn<bool>("meterAfter");
    QTest::newRow("answers noise") << NoisePort::AnswersNoise << false;
    QTest::newRow("chatters") << NoisePort::Chatters << false;
    QTest::newRow("answers noise, a meter after it") << NoisePort::AnswersNoise << true;
    QTest::newRow("chatters, a meter after it") << NoisePort::Chatters << true;
}

void PortInputTest::notAMeter()
{
    QFETCH(NoisePort::Kind, kind);
    QFETCH(bool, meterAfter);
    FlowRig rig(meter(QStringLiteral("Port meter")));
    QVERIFY(rig.start());
    NoisePort noise(kind, 7);
    QVERIFY(noise.start(rig.dir.filePath(QStringLiteral("noise"))));
    listPorts(meterAfter ? QStringList{noise.portName(), rig.meter.portName()} : QStringList{noise.portName()});

    QVERIFY(connectAndWait(rig, QStringLiteral("Port meter")));
    QVERIFY(noise.received() > 0); // it was asked
    if (meterAfter) {
        QCOMPARE(rig.label("deviceLabel")->text(), QStringLiteral("Port meter"));
        QVERIFY(rig.modals.informations.isEmpty());
        QVERIFY(importThree(rig));
    } else {
        verifyUnconnected(rig);
    }
    QVERIFY(isFree(noise.portName()));
}

void PortInputTest::heldByAnotherProgram_data()
{
    QTest::addColumn<bool>("meterAfter");
    QTest::newRow("alone") << false;
    QTest::newRow("another meter after it") << true;
}

void PortInputTest::heldByAnotherProgram()
{
    QFETCH(bool, meterAfter);
    FlowRig rig(meter(QStringLiteral("Held meter")));
    QVERIFY(rig.start());
    VirtualMeter free(meter(QStringLiteral("Free meter")));
    QVERIFY(free.start(rig.dir.filePath(QStringLiteral("free"))));
    listPorts(meterAfter ? QStringList{rig.meter.portName(), free.portName()} : QStringList{rig.meter.portName()});

    // Another program has the port open (and its lock file made).
    QSerialPort holder(rig.meter.portName());
    QVERIFY(holder.open(QIODevice::WriteOnly));
    QVERIFY(connectAndWait(rig, QStringLiteral("Free meter")));
    QCOMPARE(rig.meter.requestCount(), 0); // never written to
    if (meterAfter) {
        QCOMPARE(rig.label("deviceLabel")->text(), QStringLiteral("Free meter"));
        QVERIFY(importThree(rig));
        WorkerThread::releasePort(); // before the free meter goes
        return;
    }
    verifyUnconnected(rig);

    // Once the other program lets go, the meter connects.
    holder.close();
    QVERIFY(connectAndWait(rig, QStringLiteral("Held meter")));
    QCOMPARE(rig.label("deviceLabel")->text(), QStringLiteral("Held meter"));
    QVERIFY(importThree(rig));
}

QTEST_MAIN(PortInputTest)
#include "tst_portinput.moc"
