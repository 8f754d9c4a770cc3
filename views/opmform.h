#pragma once

#include "recordform.h"
#include "recordframes.h"
#include "records.h"

namespace Ui {
class OpmForm;
}

using OpmFormBase = RecordForm<OpmItemData, OpmValueFrame, TableRecordForm>;

// Single-wave records, one table row each, from the record's first wavelength entry.
class OpmForm : public OpmFormBase
{
    Q_OBJECT

public:
    explicit OpmForm(QWidget *parent = nullptr);
    ~OpmForm() override;

    // False when the records could not be written.
    bool exportReport(const QString &dir);

protected:
    void showRecord(int row, const OpmItemData &record) override;
    void showRecordWidgets(int row, const OpmItemData &record) override;
    int widgetShape(const OpmItemData &record) const override;

private:
    Ui::OpmForm *ui;
};
