#pragma once

#include "recordform.h"
#include "recordframes.h"
#include "records.h"

namespace Ui {
class PartialOpmForm;
}

using PartialOpmFormBase = RecordForm<OpmItemData, PartialOpmValueFrame, TableRecordForm>;

// Partial-wave records: one or two wavelengths per row, each with its pass mark.
class PartialOpmForm : public PartialOpmFormBase
{
    Q_OBJECT

public:
    explicit PartialOpmForm(QWidget *parent = nullptr);
    ~PartialOpmForm() override;

    // False when the records could not be written.
    bool exportReport(const QString &dir);

protected:
    void showRecord(int row, const OpmItemData &record) override;
    void showRecordWidgets(int row, const OpmItemData &record) override;
    int widgetShape(const OpmItemData &record) const override;

private:
    void showOneReading(int row, const PartialOpmWaveValue &value);
    void showTwoReadings(int row, const PartialOpmWaveValue &value);

    Ui::PartialOpmForm *ui;
};
