#pragma once

#include "owedanswers.h"

#include <QByteArray>
#include <QSerialPort>
#include <QString>

class QSerialPortInfo;

// One serial port as the link lists and opens it: the name it was listed under, whether it is
// still there, one read of what its meter sends, and the answers that meter still owes.
//
// A meter that is only slow answers a re-sent request as well, after the exchange has taken
// the first answer, and an exchange that gave up may still be answered after it ended. Those
// answers belong to the port they were asked on, whatever runs on other ports meanwhile and
// however often the port is closed and opened again: the next exchange on the port waits for
// them and drops them before it writes (Uart::exchange). The link hands them on from a port
// object it releases to the next one it creates under the same name (uart.cpp).
//
// Made, used and destroyed in one thread (the worker's).
class MeterPort : public QSerialPort
{
public:
    // `info` is null for a port the system does not list (a path in FOTAVIX_EXTRA_PORTS).
    MeterPort(const QString &listedName, const QSerialPortInfo &info);

    // QSerialPort::portName() shortens paths under /dev, so it cannot be compared with the
    // listing; the object name keeps the listed one.
    QString listedName() const { return objectName(); }

    // Open, and still there: the system lists it under its name and reports it busy (held by
    // this program), or, for an extra path, the device node still exists.
    bool isPresent() const;

    enum ReadOutcome { Data, Nothing, Gone };
    // Waits up to `waitMs` for incoming data and takes what has come into `bytes`. When nothing
    // came and `checkWhenEmpty` is set, looks whether the port is still there.
    ReadOutcome read(int waitMs, QByteArray *bytes, bool checkWhenEmpty);

    // What the meter still owes after the last exchange on this port.
    OwedAnswers owed;

private:
    const bool systemListed;
};
