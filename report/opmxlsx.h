#pragma once

#include "records.h"

#include <QList>
#include <QObject>
#include <QString>

// Writes single-wave records as a workbook: one row per record, from its first wavelength entry.
// The file goes into dirPath, named after the local time at which it is saved.
class OpmXlsx : public QObject
{
    Q_OBJECT

public:
    explicit OpmXlsx(QObject *parent = nullptr);

    // True when the workbook was saved; on failure nothing is left in dirPath.
    bool writeXlsx(const QList<OpmItemData> &records, const QString &dirPath);
};
