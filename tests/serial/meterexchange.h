#pragma once

// Exchanges with a virtual meter through the serial link, and the scenarios of the link's tests.

#include "meterscenario.h"
#include "protocol.h"
#include "recordframes.h"
#include "uart.h"
#include "valuecountframe.h"
#include "virtualmeter.h"

#include <QList>
#include <QString>

namespace MeterExchange {

// Single-wave records R1..Rn with indexes 1..n, and a fault on the answers for some of them.
inline MeterScenario recordsWithFaults(int count, BusyBehaviour busy, const QList<MeterFault> &faults)
{
    MeterScenario scenario;
    for (int i = 1; i <= count; ++i) {
        MeterRecord record;
        record.name = QStringLiteral("R%1").arg(i);
        record.number = i;
        record.waves.append(MeterWave());
        scenario.recordSet(RecordKind::Opm).items.append(record);
    }
    scenario.opmCount = 40 + count; // unlike any byte of a record answer
    scenario.busy = busy;
    scenario.faults = faults;
    return scenario;
}

inline MeterScenario recordsWithFault(int count, BusyBehaviour busy, const MeterFault &fault)
{
    return recordsWithFaults(count, busy, {fault});
}

inline MeterFault slowRecord(int index, int delayMs, int times)
{
    MeterFault fault;
    fault.record = index;
    fault.delayMs = delayMs;
    fault.times = times; // every re-send of the request is as slow as the request
    return fault;
}

inline QString takeRecord(int index)
{
    OpmValueFrame frame;
    const ParseResult r = Uart::exchange(opmRecordRequest(index), &frame);
    return r == DataFrame ? frame.record.name : QStringLiteral("result %1").arg(r);
}

inline int takeCount()
{
    ValueCountFrame frame;
    return Uart::exchange(opmRecordCountRequest(), &frame) == DataFrame ? frame.count : -1;
}

// The record requests the meter got, re-sends included, in order.
inline QList<MeterRequest> recordRequests(const VirtualMeter *meter)
{
    QList<MeterRequest> out;
    for (const MeterRequest &r : meter->requests()) {
        if (r.command == 0x06)
            out << r;
    }
    return out;
}

// Record indexes asked for, in order, leaving out the identification.
inline QList<int> indexesAsked(const VirtualMeter *meter)
{
    QList<int> out;
    for (const MeterRequest &r : recordRequests(meter))
        out << ((quint8(r.bytes.at(4)) << 8) | quint8(r.bytes.at(5)));
    return out;
}

// What takeRecord(index) may end with when the answer comes later than an exchange accepts:
// given up, or, where a loaded machine stretched the exchange's waits past the answer, the
// record asked for. Never another record.
inline bool givenUpOrTaken(const QString &taken, int index)
{
    return taken == QStringLiteral("result 0") || taken == QStringLiteral("R%1").arg(index);
}

// No port, no candidates and the settings of a new start, for the next case.
inline void resetLink()
{
    Uart::releasePorts();
    Uart::portNames.clear();
    Uart::portName.clear();
    Uart::baudRate = 9600;
}

} // namespace MeterExchange
