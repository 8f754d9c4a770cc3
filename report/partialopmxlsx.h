#pragma once

#include "records.h"

#include <QList>
#include <QObject>
#include <QString>

// Writes partial-wave records as a workbook: one or two rows per record, coloured by pass state.
// The file goes into dirPath, named after the local time at which it is saved.
class PartialOpmXlsx : public QObject
{
    Q_OBJECT

public:
    explicit PartialOpmXlsx(QObject *parent = nullptr);

    // True when the workbook was saved; on failure nothing is left in dirPath.
    bool writeXlsx(const QList<OpmItemData> &records, const QString &dirPath);
};
