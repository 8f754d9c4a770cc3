#include "opmxlsx.h"

OpmXlsx::OpmXlsx(QObject *parent)
    : QObject(parent)
{
}

bool OpmXlsx::writeXlsx(const QList<OpmItemData> &records, const QString &dirPath)
{
    Q_UNUSED(records)
    Q_UNUSED(dirPath)
    return false;
}
