#include "realtimexlsx.h"

RealTimeXlsx::RealTimeXlsx(QObject *parent)
    : QObject(parent)
{
}

bool RealTimeXlsx::writeXlsx(const QList<QDateTime> &times, const QList<OpmWaveValue> &values,
                             const QString &dirPath)
{
    Q_UNUSED(times)
    Q_UNUSED(values)
    Q_UNUSED(dirPath)
    return false;
}
