#pragma once

#include "recordform.h"
#include "recordframes.h"
#include "records.h"

namespace Ui {
class XGPonForm;
}

using XGPonFormBase = RecordForm<PonOpmItemData, PonFrame, ListRecordForm>;

// XG-PON records, one list row each with up to five wavelengths and their pass marks.
class XGPonForm : public XGPonFormBase
{
    Q_OBJECT

public:
    explicit XGPonForm(QWidget *parent = nullptr);
    ~XGPonForm() override;

    // False when the records could not be written.
    bool exportReport(const QString &dir);

protected:
    void showRecord(int row, const PonOpmItemData &record) override;
    void showRecordWidgets(int row, const PonOpmItemData &record) override;
    int widgetShape(const PonOpmItemData &record) const override;

private:
    Ui::XGPonForm *ui;
};
