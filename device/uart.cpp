#include "uart.h"

#include "frame.h"
#include "identframes.h"
#include "meterport.h"
#include "protocol.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSerialPort>
#include <QSerialPortInfo>

namespace Uart {

MeterPort *port = nullptr;
QList<MeterPort *> &candidatePorts = *new QList<MeterPort *>;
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
constexpr int MaxWrites = 1 + MaxNextReads - FirstResendRead;
// The last re-send goes before the fifth read; its answer gets the first wait, as the first
// request's did. An exchange accepts an answer complete within this time after its request,
// whether it came in one piece or in parts; past that it gives up, whatever the meter still
// sends.
constexpr int LastWriteAtMs = FirstReadWaitMs + (MaxNextReads - 1) * NextReadWaitMs;
constexpr int LongestAnswerWaitMs = LastWriteAtMs + FirstReadWaitMs;
// An answer still owed after an exchange is awaited as long as an exchange accepts, and some
// slack, after the request written last or the bytes the meter sent last (OwedAnswers);
// longer, up to twice as long, when the exchange took an answer slower than that. However long
// the writes took and however slow the meter, the next exchange waits for them at most that
// long per answer owed, counted from the end of the exchange: a port that stops taking bytes
// must not hold it, and with it the worker thread, for the minutes its write waits can add up
// to.
constexpr int OwedAnswerWaitMs = LongestAnswerWaitMs + 100;
static_assert(MaxWrites * OwedAnswers::MostWaitFactor * OwedAnswerWaitMs <= 10000,
              "the wait for late answers stays within a few seconds");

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

// What the meters of released port objects may still send, by listed name. A new connection,
// a try right after a failed one, or an opening by name after a scan opens the same meter anew
// on a new port object, and what the meter sent meanwhile may still wait on the line. Nothing
// is kept past the time the last of those answers could come, a few seconds at most, so a port
// with nothing behind it costs the scan right after little more than any scan. Never
// destroyed: the worker thread may still be using it while static objects are torn down at
// exit.
QHash<QString, OwedAnswers> &leftOwing()
{
    static auto &owing = *new QHash<QString, OwedAnswers>;
    return owing;
}

// Every port object comes from here: it takes over what its name's meter still owes.
MeterPort *createPort(const ListedPort &listed)
{
    auto *created = new MeterPort(listed.name, listed.info);
    const qint64 now = OwedAnswers::clockMs();
    QHash<QString, OwedAnswers> &owing = leftOwing();
    for (auto it = owing.begin(); it != owing.end();)
        it = it->mayStillCome(now) ? std::next(it) : owing.erase(it);
    created->owed = owing.take(listed.name);
    return created;
}

// Every port object goes here: it leaves what its meter still owes to the next one of its name.
void destroyPort(MeterPort *released)
{
    if (released->isOpen())
        released->close();
    if (released->owed.mayStillCome(OwedAnswers::clockMs()))
        leftOwing().insert(released->listedName(), released->owed);
    delete released;
}

// Closes and destroys the current port. It may also be a scan candidate; it leaves that list
// too, so that no later release destroys it a second time.
void releaseCurrentPort()
{
    if (!port)
        return;
    candidatePorts.removeAll(port);
    destroyPort(port);
    port = nullptr;
}

void releaseCandidates()
{
    for (MeterPort *candidate : qAsConst(candidatePorts)) {
        if (candidate == port)
            port = nullptr;
        destroyPort(candidate);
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

// The wait of one read towards `atMs` (on the monotonic clock): at most one short read.
int stepUntil(qint64 atMs)
{
    return static_cast<int>(qBound<qint64>(0, atMs - OwedAnswers::clockMs(), NextReadWaitMs));
}

// Before a request goes out: the answers the port still owes are waited for and dropped, and
// so is anything else that is waiting on it. Whatever is read after the write then answers
// this request. False when the port was found gone meanwhile.
bool dropEarlierAnswers()
{
    OwedAnswers &owed = port->owed;
    QByteArray bytes;
    auto takeLate = [&](int waitMs, bool timed) {
        const MeterPort::ReadOutcome read = port->read(waitMs, &bytes, true);
        if (read == MeterPort::Data) {
            qDebug().noquote() << "late data " + hexText(bytes);
            owed.add(bytes, OwedAnswers::clockMs(), timed);
        }
        return read != MeterPort::Gone;
    };
    // What came while nobody read (between exchanges, or while the port was closed) counts
    // first and renews the wait for what is still owed after it.
    bool present = !owed.mayStillCome(OwedAnswers::clockMs()) || takeLate(0, false);
    while (present && owed.awaited(OwedAnswers::clockMs()))
        present = takeLate(stepUntil(owed.dueMs()), true);
    owed = OwedAnswers();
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
    for (MeterPort *candidate : qAsConst(candidatePorts)) {
        if (candidate != port)
            destroyPort(candidate);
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
    // A port left over from an earlier connection is not kept beside the chosen one.
    releasePorts();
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
    return port && port->isPresent();
}

void releasePorts()
{
    releaseCandidates();
    releaseCurrentPort();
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
    return exchange([&request] { return request; }, frame);
}

ParseResult exchange(const RequestBuilder &build, Frame *frame)
{
    // A closed port cannot answer: waiting on it would only cost the full read waits.
    if (!port || !port->isOpen())
        return Incomplete;

    if (!dropEarlierAnswers())
        return Incomplete;

    OwedAnswers sent(OwedAnswerWaitMs);
    // Each write builds the request anew, a re-send too: a request that carries the time
    // carries the time it leaves at.
    auto send = [&](bool logged = false) {
        const QByteArray request = build();
        if (logged)
            qDebug().noquote() << "write data " + hexText(request);
        writeRequest(request);
        sent.wrote(OwedAnswers::clockMs());
    };
    auto take = [&](const QByteArray &bytes) {
        sent.add(bytes, OwedAnswers::clockMs());
        return frame->receive(bytes);
    };

    send(true);

    const bool arrived = port->waitForReadyRead(FirstReadWaitMs);
    qDebug() << "waitForReadyRead" << arrived;
    QByteArray bytes = port->readAll();
    qDebug().noquote() << "read data " + hexText(bytes);
    ParseResult r = take(bytes);
    qDebug() << "result send" << r;

    MeterPort::ReadOutcome read = bytes.isEmpty() ? MeterPort::Nothing : MeterPort::Data;
    for (int i = 0; r == Incomplete && i < MaxNextReads; ++i) {
        // The answer may have been lost; ask again. The bytes collected so far stay in the
        // frame.
        if (i >= FirstResendRead && read == MeterPort::Nothing)
            send();
        // An empty read before a re-send also tells whether the port is still there to take it.
        const bool resendFollows = i + 1 >= FirstResendRead && i + 1 < MaxNextReads;
        read = port->read(NextReadWaitMs, &bytes, resendFollows);
        if (read == MeterPort::Gone)
            return Incomplete;
        r = take(bytes);
    }

    // The reads above end early when bytes come, so they say nothing of the time an answer
    // took: the exchange gives up only when a silent line would, once the request has had the
    // longest wait and the last request written the first wait. (Not the whole read window
    // after the last re-send: every silent port of a scan pays for it.)
    const qint64 endMs = qMax(sent.firstWriteMs() + LongestAnswerWaitMs, sent.lastWriteMs() + FirstReadWaitMs);
    while (r == Incomplete && OwedAnswers::clockMs() < endMs) {
        read = port->read(stepUntil(endMs), &bytes, true);
        if (read == MeterPort::Gone)
            return Incomplete;
        if (read == MeterPort::Data)
            r = take(bytes);
    }

    sent.ended(OwedAnswers::clockMs());
    port->owed = sent;
    return r;
}

} // namespace Uart
