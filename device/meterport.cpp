/*
 * Opens a port by system listing or by plain path, and tells a silent meter from a port that has
 * gone.
 */
#include "meterport.h"

#include <QFileInfo>
#include <QSerialPortInfo>

MeterPort::MeterPort(const QString &listedName, const QSerialPortInfo &info) : systemListed(!info.isNull())
{
    if (systemListed)
        setPort(info);
    else
        setPortName(listedName);
    setObjectName(listedName);
}

bool MeterPort::isPresent() const
{
    if (!isOpen())
        return false;
    // The system never lists an extra port; its device node disappears with the far end.
    if (!systemListed)
        return QFileInfo::exists(listedName());
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (info.portName() == listedName() && info.isBusy())
            return true;
    }
    return false;
}

MeterPort::ReadOutcome MeterPort::read(int waitMs, QByteArray *bytes, bool checkWhenEmpty)
{
    // The result is not needed: readAll() also takes bytes that were waiting before the call, and
    // an empty array covers both timeout and error.
    waitForReadyRead(waitMs);
    *bytes = readAll();
    if (!bytes->isEmpty())
        return Data;
    return !checkWhenEmpty || isPresent() ? Nothing : Gone;
}
