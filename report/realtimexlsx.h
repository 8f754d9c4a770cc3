#pragma once

#include "records.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// Writes the chart's real-time samples as a workbook: one numbered row per sample.
// The file goes into dirPath, named after the local time at which it is saved.
class RealTimeXlsx : public QObject
{
    Q_OBJECT

public:
    explicit RealTimeXlsx(QObject *parent = nullptr);

    // times[k] is the PC time of values[k]. True when the workbook was saved;
    // on failure nothing is left in dirPath.
    bool writeXlsx(const QList<QDateTime> &times, const QList<OpmWaveValue> &values,
                   const QString &dirPath);
};
