#include "meterport.h"

#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

namespace {

// What the meters of destroyed port objects may still send, by listed name; nothing is kept
// past the time the last answer could come. Never destroyed: the worker thread may still be
// using it while static objects are torn down at exit.
QHash<QString, OwedAnswers> &leftOwing()
{
    static auto &owing = *new QHash<QString, OwedAnswers>;
    const qint64 now = OwedAnswers::clockMs();
    for (auto it = owing.begin(); it != owing.end();)
        it = it->mayStillCome(now) ? std::next(it) : owing.erase(it);
    return owing;
}

} // namespace

MeterPort::MeterPort(const QString &listedName, const QSerialPortInfo &info)
    : owed(leftOwing().take(listedName)), systemListed(!info.isNull())
{
    if (systemListed)
        setPort(info);
    else
        setPortName(listedName);
    setObjectName(listedName);
}

MeterPort::~MeterPort()
{
    if (owed.mayStillCome(OwedAnswers::clockMs()))
        leftOwing().insert(listedName(), owed);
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
    waitForReadyRead(waitMs);
    *bytes = readAll();
    if (!bytes->isEmpty())
        return Data;
    return !checkWhenEmpty || isPresent() ? Nothing : Gone;
}
