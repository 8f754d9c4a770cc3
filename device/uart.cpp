#include "uart.h"

#include "frame.h"
#include "identframes.h"
#include "protocol.h"

#include <QDebug>
#include <QFileInfo>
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

QList<ListedPort> listPorts()
{
    QList<ListedPort> list;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        list.append({info.portName(), info});
    for (const QString &path : extraPortNames()) {
        if (QFileInfo::exists(path))
            list.append({path, QSerialPortInfo()});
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

// Closes and destroys the current port. It may also be a scan candidate; it leaves that list
// too, so that no later release destroys it a second time.
void releaseCurrentPort()
{
    if (!port)
        return;
    if (port->isOpen())
        port->close();
    candidatePorts.removeAll(port);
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
        if (candidate != port)
            delete candidate;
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

    qDebug().noquote() << "write data " + hexText(request);
    writeRequest(request);

    const bool arrived = port->waitForReadyRead(FirstReadWaitMs);
    qDebug() << "waitForReadyRead" << arrived;
    QByteArray bytes = port->readAll();
    qDebug().noquote() << "read data " + hexText(bytes);
    ParseResult r = frame->receive(bytes);
    qDebug() << "result send" << r;

    for (int i = 0; r == Incomplete && i < MaxNextReads; ++i) {
        if (i >= FirstResendRead && bytes.isEmpty()) {
            // The answer may have been lost; ask again, unless the port is gone. The bytes
            // collected so far stay in the frame.
            if (!isPortPresent())
                return Incomplete;
            writeRequest(request);
        }
        port->waitForReadyRead(NextReadWaitMs);
        bytes = port->readAll();
        r = frame->receive(bytes);
    }
    return r;
}

} // namespace Uart
