#include "ponxlsx.h"

PonXlsx::PonXlsx(QObject *parent)
    : QObject(parent)
{
}

bool PonXlsx::writeXlsx(const QList<PonOpmItemData> &records, const QString &dirPath)
{
    Q_UNUSED(records)
    Q_UNUSED(dirPath)
    return false;
}
