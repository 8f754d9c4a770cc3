#pragma once

#include "recordform.h"
#include "recordframes.h"
#include "records.h"

namespace Ui {
class MultiWaveOpmForm;
}

using MultiWaveOpmFormBase = RecordForm<OpmItemData, OpmValueFrame, ListRecordForm>;

// Multi-wave records, one list row each with up to five wavelength columns. No report.
class MultiWaveOpmForm : public MultiWaveOpmFormBase
{
    Q_OBJECT

public:
    explicit MultiWaveOpmForm(QWidget *parent = nullptr);
    ~MultiWaveOpmForm() override;

    // This record command counts from the stored records, not one past them.
    int nextRecordIndex() override;

protected:
    void showRecord(int row, const OpmItemData &record) override;
    void showRecordWidgets(int row, const OpmItemData &record) override;
    int widgetShape(const OpmItemData &record) const override;

private:
    Ui::MultiWaveOpmForm *ui;
};
