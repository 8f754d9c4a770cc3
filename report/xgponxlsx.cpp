#include "xgponxlsx.h"

XGPonXlsx::XGPonXlsx(QObject *parent)
    : QObject(parent)
{
}

bool XGPonXlsx::writeXlsx(const QList<PonOpmItemData> &records, const QString &dirPath)
{
    Q_UNUSED(records)
    Q_UNUSED(dirPath)
    return false;
}
