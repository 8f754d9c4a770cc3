#include "partialopmxlsx.h"

PartialOpmXlsx::PartialOpmXlsx(QObject *parent)
    : QObject(parent)
{
}

bool PartialOpmXlsx::writeXlsx(const QList<OpmItemData> &records, const QString &dirPath)
{
    Q_UNUSED(records)
    Q_UNUSED(dirPath)
    return false;
}
