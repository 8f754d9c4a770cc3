#pragma once

#include "records.h"

#include <QList>
#include <QObject>
#include <QString>

// Writes PON records as a workbook: one row per record, ONT/OLT/VDO entries in their own columns.
// The file goes into dirPath, named after the local time at which it is saved.
class PonXlsx : public QObject
{
    Q_OBJECT

public:
    explicit PonXlsx(QObject *parent = nullptr);

    // True when the workbook was saved; on failure nothing is left in dirPath.
    bool writeXlsx(const QList<PonOpmItemData> &records, const QString &dirPath);
};
