#pragma once

#include "meterport.h"
#include "parseresult.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>

class Frame;

// The serial link to the meter: finds the meter among the serial ports, opens and reopens its
// port, identifies it, tells whether the port is still there and runs one request/answer
// exchange with bounded waits and re-sends.
//
// Every function runs in the worker thread (UartWorker), which owns every port object. The
// Connect dialog reads `portNames` and writes `portName` and `baudRate` in the GUI thread, but
// only while the worker waits for the opening by name, so the state needs no lock.
namespace Uart {

enum PortInitState {
    Connected = 0,     // port open and the meter answered type, model and version with data
    Failed = 1,        // no answering port, the port did not open, or the identification failed
    SeveralDevices = 2 // only from a scan: more than one port answered the device-type request
};

// The containers are never destroyed: the worker thread runs until the process ends and may
// still be using them while static objects are torn down at exit.
extern MeterPort *port;                   // the current port, owned
extern QList<MeterPort *> &candidatePorts; // ports whose meter answered the last scan, closed
extern QStringList &portNames;              // their names, in listing order
extern QString &portName;                   // the port chosen in the Connect dialog
extern int baudRate;                       // the rate chosen there; 9600 at each new connection

// Registers PortInitState as "Uart::PortInitState" and ParseResult as "ParseResult" so that
// both can travel through queued connections. Idempotent.
void registerMetaTypes();

PortInitState init(bool reuse);
PortInitState scanPorts();
PortInitState openNamedPort();
PortInitState reopenPort();
ParseResult identifyDevice();
bool isPortPresent();
void closePort(bool destroy);
// Closes and destroys the current port and the candidates of the last scan. Like every port the
// link releases, each leaves what its meter still owes to the next port object of its name.
void releasePorts();
ParseResult exchange(const QByteArray &request, Frame *frame);
// The same with a request built each time it is written (a re-send too), once the answers the
// port still owes are in: a request that carries the time carries the time it leaves at.
using RequestBuilder = std::function<QByteArray()>;
ParseResult exchange(const RequestBuilder &build, Frame *frame);

// The ports a scan tries and an opening by name looks through, in order: the ports the system
// lists, then every existing device path named in FOTAVIX_EXTRA_PORTS (colon-separated). The
// system never lists pseudo-terminals, which is how the virtual meter and the tests appear.
QStringList listedPortNames();

} // namespace Uart

Q_DECLARE_METATYPE(Uart::PortInitState)
