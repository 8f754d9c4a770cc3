#include "uart.h"

#include "answercounter.h"
#include "frame.h"
#include "identframes.h"
#include "protocol.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QSerialPort>
#include <QSerialPortInfo>

namespace Uart {

QSerialPort *port = nullptr;
QList<QSerialPort *> &candidatePorts = *new QList<QSerialPort *>;
QStringList &portNames = *new QStringList;
QString &portName = *new QString;
int baudRate = 9600;

namespace {

constexpr int ScanBaudRate = 9600;
constexpr int WriteWaitMs = 30000;
constexpr int FirstReadWaitMs = 500;
constexpr int NextReadWaitMs = 100;
constexpr int MaxNextReads = 4;
constexpr int FirstResendRead = 2; // re-sends come before the 4th and 5th read only
// Slack on the wait for late answers, per answer and in all.
constexpr int LateSlackMs = 100;
constexpr int LateSlackTotalMs = 200;

// The answers an earlier exchange on the current port may still draw. A meter that is only
// slow answers a re-sent request as well, after the exchange has taken the first answer; an
// exchange that gave up may be answered after it ended. The next exchange on the port waits
// for those answers (until as many have come as requests were written, or the deadline) and
// drops them, so that it never takes an earlier request's answer for its own.
struct LateAnswers
{
    const QSerialPort *port = nullptr;
    int requests = 0;      // written by that exchange
    AnswerCounter answers; // seen so far, continued from that exchange's reads
    QDeadlineTimer deadline{Qt::PreciseTimer};
};

LateAnswers &lateAnswers()
{
    static LateAnswers &late = *new LateAnswers; // never destroyed, see the containers above
    return late;
}

// One entry of the port listing. A system port carries its QSerialPortInfo; an extra port is
// known by its path only.
struct ListedPort
{
    QString name;
    QSerialPortInfo info;
};

QStringList extraPortNames()
{
    return qEnvironmentVariable("FOTAVIX_EXTRA_PORTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// Each device once, under the first name it is listed by: an extra path may name a port the
// system lists too, or the same device as another extra path (a link and its target). Listed
// twice, one meter would answer the scan twice and be offered twice.
QList<ListedPort> listPorts()
{
    QList<ListedPort> list;
    QSet<QString> devices;
    auto add = [&](const ListedPort &listed, const QString &path) {
        const QString device = QFileInfo(path).canonicalFilePath();
        if (device.isEmpty() || !devices.contains(device)) {
            devices.insert(device);
            list.append(listed);
        }
    };
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        add({info.portName(), info}, info.systemLocation());
    for (const QString &path : extraPortNames()) {
        if (QFileInfo::exists(path))
            add({path, QSerialPortInfo()}, path);
    }
    return list;
}

// The port object remembers the name it was listed under: QSerialPort::portName() shortens
// paths under /dev, so it cannot be compared with the listing.
QSerialPort *createPort(const ListedPort &listed)
{
    auto *created = listed.info.isNull() ? new QSerialPort(listed.name) : new QSerialPort(listed.info);
    created->setObjectName(listed.name);
    return created;
}

bool setUpAndOpen(QSerialPort *serial, int rate)
{
    if (serial->isOpen())
        serial->close();
    serial->setBaudRate(rate);
    serial->setDataBits(QSerialPort::Data8);
    serial->setFlowControl(QSerialPort::NoFlowControl);
    serial->setParity(QSerialPort::NoParity);
    serial->setStopBits(QSerialPort::OneStop);
    return serial->open(QIODevice::ReadWrite);
}

void forgetLateAnswers(const QSerialPort *destroyed)
{
    if (lateAnswers().port == destroyed)
        lateAnswers() = LateAnswers();
}

// Closes and destroys the current port. It may also be a scan candidate; it leaves that list
// too, so that no later release destroys it a second time.
void releaseCurrentPort()
{
    if (!port)
        return;
    if (port->isOpen())
        port->close();
    candidatePorts.removeAll(port);
    forgetLateAnswers(port);
    delete port;
    port = nullptr;
}

void releaseCandidates()
{
    for (QSerialPort *candidate : qAsConst(candidatePorts)) {
        if (candidate == port)
            port = nullptr;
        if (candidate->isOpen())
            candidate->close();
        forgetLateAnswers(candidate);
        delete candidate;
    }
    candidatePorts.clear();
}

PortInitState openAndIdentify(int rate)
{
    if (setUpAndOpen(port, rate) && identifyDevice() == DataFrame)
        return Connected;
    releaseCurrentPort();
    return Failed;
}

void writeRequest(const QByteArray &request)
{
    port->write(request);
    port->waitForBytesWritten(WriteWaitMs);
}

QString hexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}


// Waits for incoming data at most until `deadline` (and at most one short read), then reads
// what has come.
QByteArray readUntil(const QDeadlineTimer &deadline)
{
    const qint64 left = qBound<qint64>(0, deadline.remainingTime(), NextReadWaitMs);
    port->waitForReadyRead(static_cast<int>(left));
    return port->readAll();
}

// Remembers how many of an exchange's requests may still be answered, and until when: each
// answer may take as long as the exchange's own took (or the exchange's length when none came).
void expectLateAnswers(int written, const AnswerCounter &answers, qint64 latencyMs)
{
    LateAnswers &late = lateAnswers();
    const int outstanding = written - answers.complete();
    if (outstanding <= 0) {
        late = LateAnswers();
        return;
    }
    late.port = port;
    late.requests = written;
    late.answers = answers;
    late.deadline.setRemainingTime(outstanding * (latencyMs + LateSlackMs) + LateSlackTotalMs, Qt::PreciseTimer);
}

// Before a request goes out: the late answers of the exchange before are waited for and
// dropped, and so is anything else that is waiting on the port. Whatever is read after the
// write then answers this request. False when the port was found gone meanwhile.
bool dropEarlierAnswers()
{
    LateAnswers &late = lateAnswers();
    bool present = true;
    if (late.port == port) {
        while (late.answers.complete() < late.requests && !late.deadline.hasExpired()) {
            const QByteArray bytes = readUntil(late.deadline);
            if (bytes.isEmpty()) {
                present = isPortPresent();
                if (!present)
                    break;
                continue;
            }
            qDebug().noquote() << "late data " + hexText(bytes);
            late.answers.add(bytes);
        }
    }
    late = LateAnswers();
    const QByteArray stale = port->readAll();
    port->clear(QSerialPort::Input);
    if (!stale.isEmpty())
        qDebug().noquote() << "stale data " + hexText(stale);
    return present;
}

} // namespace

void registerMetaTypes()
{
    qRegisterMetaType<Uart::PortInitState>("Uart::PortInitState");
    qRegisterMetaType<ParseResult>("ParseResult");
    // A request's frame crosses the thread boundary as a plain pointer.
    qRegisterMetaType<Frame *>("Frame*");
}

QStringList listedPortNames()
{
    QStringList names;
    for (const ListedPort &listed : listPorts())
        names.append(listed.name);
    return names;
}

PortInitState init(bool reuse)
{
    if (reuse)
        return reopenPort();
    // The current port may be a candidate of the last scan; scanPorts destroys it.
    for (QSerialPort *candidate : qAsConst(candidatePorts)) {
        if (candidate != port) {
            forgetLateAnswers(candidate);
            delete candidate;
        }
    }
    candidatePorts.clear();
    portNames.clear();
    portName.clear();
    baudRate = ScanBaudRate;
    return scanPorts();
}

PortInitState scanPorts()
{
    releaseCurrentPort();
    for (const ListedPort &listed : listPorts()) {
        port = createPort(listed);
        if (setUpAndOpen(port, ScanBaudRate)) {
            DevTypeFrame frame;
            if (exchange(devTypeRequest(), &frame) == DataFrame) {
                candidatePorts.append(port);
                portNames.append(listed.name);
                port->close();
                continue;
            }
        }
        releaseCurrentPort();
    }
    port = nullptr;
    if (candidatePorts.size() > 1)
        return SeveralDevices;
    if (candidatePorts.isEmpty())
        return Failed;
    port = candidatePorts.first();
    if (!port->open(QIODevice::ReadWrite))
        return Failed; // stays current, closed; the next scan destroys it
    if (identifyDevice() == DataFrame)
        return Connected;
    releaseCurrentPort();
    return Failed;
}

PortInitState openNamedPort()
{
    releaseCandidates();
    // A port left over from an earlier connection is not kept beside the chosen one.
    releaseCurrentPort();
    for (const ListedPort &listed : listPorts()) {
        qDebug() << "show port name  " << listed.name << baudRate;
        if (listed.name == portName) {
            port = createPort(listed);
            break;
        }
    }
    if (!port)
        return Failed;
    return openAndIdentify(baudRate);
}

PortInitState reopenPort()
{
    if (!port)
        return Failed;
    return openAndIdentify(baudRate);
}

ParseResult identifyDevice()
{
    {
        DevTypeFrame frame;
        const ParseResult r = exchange(devTypeRequest(), &frame);
        if (r != DataFrame)
            return r;
    }
    {
        DevModelFrame frame;
        const ParseResult r = exchange(devModelRequest(), &frame);
        if (r != DataFrame)
            return r;
    }
    DevVersionFrame frame;
    return exchange(devVersionRequest(), &frame);
}

bool isPortPresent()
{
    if (!port || !port->isOpen())
        return false;
    const QString name = port->objectName();
    // The system never lists an extra port; its device node disappears with the far end.
    if (extraPortNames().contains(name))
        return QFileInfo::exists(name);
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (info.portName() == name && info.isBusy())
            return true;
    }
    return false;
}

void closePort(bool destroy)
{
    if (destroy)
        releaseCurrentPort();
    else if (port && port->isOpen())
        port->close();
}

ParseResult exchange(const QByteArray &request, Frame *frame)
{
    // A closed port cannot answer: waiting on it would only cost the full read waits.
    if (!port || !port->isOpen())
        return Incomplete;

    if (!dropEarlierAnswers())
        return Incomplete;

    QElapsedTimer clock;
    clock.start();
    AnswerCounter answers;
    int written = 0;
    qint64 lastWriteMs = 0;
    qint64 answeredMs = -1;
    auto send = [&] {
        writeRequest(request);
        ++written;
        lastWriteMs = clock.elapsed();
    };
    auto take = [&](const QByteArray &bytes) {
        answers.add(bytes);
        const ParseResult r = frame->receive(bytes);
        if (r != Incomplete && answeredMs < 0)
            answeredMs = clock.elapsed();
        return r;
    };

    qDebug().noquote() << "write data " + hexText(request);
    send();

    const bool arrived = port->waitForReadyRead(FirstReadWaitMs);
    qDebug() << "waitForReadyRead" << arrived;
    QByteArray bytes = port->readAll();
    qDebug().noquote() << "read data " + hexText(bytes);
    ParseResult r = take(bytes);
    qDebug() << "result send" << r;

    for (int i = 0; r == Incomplete && i < MaxNextReads; ++i) {
        if (i >= FirstResendRead && bytes.isEmpty()) {
            // The answer may have been lost; ask again, unless the port is gone. The bytes
            // collected so far stay in the frame.
            if (!isPortPresent())
                return Incomplete;
            send();
        }
        port->waitForReadyRead(NextReadWaitMs);
        bytes = port->readAll();
        r = take(bytes);
    }

    // A meter that is only slow answers after the re-sends began: the last request written
    // gets the first wait for its answer, as the first one did. (Not the whole read window:
    // every silent port of a scan pays for it.)
    if (r == Incomplete && written > 1) {
        const QDeadlineTimer window(qMax<qint64>(0, lastWriteMs + FirstReadWaitMs - clock.elapsed()), Qt::PreciseTimer);
        while (r == Incomplete && !window.hasExpired()) {
            bytes = readUntil(window);
            if (bytes.isEmpty()) {
                if (!isPortPresent())
                    return Incomplete;
                continue;
            }
            r = take(bytes);
        }
    }

    expectLateAnswers(written, answers, answeredMs >= 0 ? answeredMs : clock.elapsed());
    return r;
}

} // namespace Uart
