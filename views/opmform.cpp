/*
 * Shows each single-wave record as one table row, taken from its first wavelength entry.
 * showRecord() writes the text cells and showRecordWidgets() adds the cell widgets; both check for
 * a record without entries, because first() needs at least one.
 */
#include "opmform.h"
#include "ui_opmform.h"

#include "opmxlsx.h"

#include <QTableWidget>

OpmForm::OpmForm(QWidget *parent)
    : OpmFormBase(parent)
    , ui(new Ui::OpmForm)
{
    ui->setupUi(this);
    attach(ui->tableWidget, ui->pageWidget);
    setColumnRule(800, {0, 1, 2, 3, 5, 7});
}

OpmForm::~OpmForm()
{
    delete ui;
}

void OpmForm::showRecord(int row, const OpmItemData &record)
{
    insertRecordRow(row, record.number, record.name, record.time);
    // A record parsed from an answer without entries has nothing more to show.
    if (!record.waves.isEmpty()) {
        const OpmWaveValue &entry = record.waves.first();
        setTextCell(row, 3, entry.wavelength);
        showOpmReadingItems(row, entry);
    }
}

void OpmForm::showRecordWidgets(int row, const OpmItemData &record)
{
    if (!record.waves.isEmpty())
        showOpmReadingWidgets(row, record.waves.first());
}

int OpmForm::widgetShape(const OpmItemData &record) const
{
    // Records with entries share one shape however many they hold, since only the first is shown.
    return record.waves.isEmpty() ? NoWidgets : 0;
}

bool OpmForm::exportReport(const QString &dir)
{
    return exportRecords<OpmXlsx>(dir, {tr("Save Fail,No Data!"), tr("Report exported"), tr("Failed to export report")});
}
