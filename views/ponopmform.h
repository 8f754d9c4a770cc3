#pragma once

#include "recordform.h"
#include "recordframes.h"
#include "records.h"

namespace Ui {
class PonOpmForm;
}

using PonOpmFormBase = RecordForm<PonOpmItemData, PonFrame, TableRecordForm>;

// PON records: number, name and time, then one column per wavelength kind (ONT, OLT, VDO).
class PonOpmForm : public PonOpmFormBase
{
    Q_OBJECT

public:
    explicit PonOpmForm(QWidget *parent = nullptr);
    ~PonOpmForm() override;

    void clearRecords() override;
    // False when the records could not be written.
    bool exportReport(const QString &dir);

protected:
    void showRecord(int row, const PonOpmItemData &record) override;
    void showRecordWidgets(int row, const PonOpmItemData &record) override;
    int widgetShape(const PonOpmItemData &record) const override;

private:
    Ui::PonOpmForm *ui;
};
