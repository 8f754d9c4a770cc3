#pragma once

#include "answercounter.h"

#include <QByteArray>
#include <QDeadlineTimer>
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
// them and drops them before it writes (Uart::exchange). When the port object of a meter goes
// while answers are still awaited, the next port object of the same name takes them over until
// their deadline, a few seconds at most: a new connection, or an opening by name after a scan,
// opens the same meter anew, and on a real line the adapter hands over what came meanwhile. A
// port that never answered leaves nothing behind: whatever a scan asked of it (a port with
// nothing behind it, or no meter) would only hold up the next scan.
//
// Made, used and destroyed in one thread (the worker's).
class MeterPort : public QSerialPort
{
public:
    // `info` is null for a port the system does not list (a path in FOTAVIX_EXTRA_PORTS).
    MeterPort(const QString &listedName, const QSerialPortInfo &info);
    ~MeterPort() override;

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

    // The answers the meter still owes after an exchange and until when they are awaited.
    struct OwedAnswers
    {
        int requests = 0;      // written by that exchange
        AnswerCounter answers; // seen so far, continued from that exchange's reads
        QDeadlineTimer deadline{Qt::PreciseTimer};

        bool awaited() const { return answers.complete() < requests && !deadline.hasExpired(); }
    };
    OwedAnswers owed;
    // Some exchange on this port, or on the one whose owed answers it took over, got an answer
    // that passed its checks.
    bool hasAnswered = false;

private:
    const bool systemListed;
};
