#pragma once

#include "records.h"

#include <QList>
#include <QObject>
#include <QString>

// Writes XG-PON records as a workbook: one row per record, one group of four columns per entry.
// The file goes into dirPath, named after the local time at which it is saved.
class XGPonXlsx : public QObject
{
    Q_OBJECT

public:
    explicit XGPonXlsx(QObject *parent = nullptr);

    // True when the workbook was saved; on failure nothing is left in dirPath.
    bool writeXlsx(const QList<PonOpmItemData> &records, const QString &dirPath);
};
