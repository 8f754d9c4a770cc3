#include "partialopmform.h"
#include "ui_partialopmform.h"

#include "cellwidgets.h"
#include "partialopmxlsx.h"
#include "ui_doubleexcelitem.h"
#include "ui_partialopmwave.h"
#include "viewstyles.h"

#include <QDebug>
#include <QTableWidget>

namespace {

// The cell widgets of this table carry the text colour with their row colour.
QString cellStyle(int row)
{
    return ViewStyles::rowStyle(row) + QStringLiteral("color: rgb(153, 153, 153);");
}

bool hasMark(int state)
{
    return !ViewStyles::markStyle(state).isEmpty();
}

// Places a pass mark inside the wavelength cell; a state without a mark hides it and leaves
// its image alone.
void setMark(QWidget *mark, int state, bool second)
{
    const int y = second ? 127 : 56;
    if (!hasMark(state)) {
        mark->setGeometry(18, y, 0, 0);
        mark->hide();
        return;
    }
    const int side = second && state == 1 ? 16 : 14;
    setStyleSheetIfChanged(mark, ViewStyles::markStyle(state));
    mark->setGeometry(18, y, side, side);
    mark->show();
}

// The state as the meter's flags number it (1 pass, 3 warn, 2 not pass, 4 none).
const char *stateCode(int state)
{
    switch (state) {
    case 0: return "1";
    case 1: return "3";
    case 2: return "2";
    default: return "4";
    }
}

// The readings a row shows: one or two, or none for a value the table has no layout for.
int shownReadings(const OpmItemData &record)
{
    if (record.partialWaves.isEmpty())
        return 0;
    const int count = record.partialWaves.first().waveCount;
    return count == 1 || count == 2 ? count : 0;
}

// Fills a DoubleExcelItem: a new one, or one kept in the same column of the row.
DoubleExcelItem *twoValues(DoubleExcelItem *item, int row, const QString &first, const QString &firstUnit,
                           const QString &second, const QString &secondUnit, bool withUnits)
{
    item->ui->valueLabel1->setText(first);
    item->ui->valueLabel2->setText(second);
    if (withUnits) {
        item->ui->unitLabel1->setText(firstUnit);
        item->ui->unitLabel2->setText(secondUnit);
    } else {
        item->ui->unitLabel1->hide();
        item->ui->unitLabel2->hide();
    }
    setStyleSheetIfChanged(item, cellStyle(row));
    return item;
}

} // namespace

PartialOpmForm::PartialOpmForm(QWidget *parent)
    : PartialOpmFormBase(parent)
    , ui(new Ui::PartialOpmForm)
{
    ui->setupUi(this);
    attach(ui->tableWidget, ui->pageWidget);
    setColumnRule(800, {0, 1, 2, 3, 5, 7});
}

PartialOpmForm::~PartialOpmForm()
{
    delete ui;
}

void PartialOpmForm::showRecord(int row, const OpmItemData &record)
{
    // A frame that parsed no value, or a count of entries this table has no layout for, leaves
    // number, name and time alone, without the row colour.
    const int count = shownReadings(record);
    insertRecordRow(row, record.number, record.name, record.time, count != 0);
    if (count == 1) {
        const PartialOpmWaveValue &value = record.partialWaves.first();
        // Written here, not with the cell widgets: those are built only for rows in view.
        qDebug().noquote() << stateCode(value.firstState);
        showOpmReadingItems(row, value.first);
    }
}

void PartialOpmForm::showRecordWidgets(int row, const OpmItemData &record)
{
    const int count = shownReadings(record);
    if (count == 1)
        showOneReading(row, record.partialWaves.first());
    else if (count == 2)
        showTwoReadings(row, record.partialWaves.first());
}

int PartialOpmForm::widgetShape(const OpmItemData &record) const
{
    // The number of readings, and which marks are hidden with the form's image left in place.
    const int count = shownReadings(record);
    if (count == 0)
        return NoWidgets;
    const PartialOpmWaveValue &value = record.partialWaves.first();
    return count | (hasMark(value.firstState) ? 0 : 4) | (count == 2 && !hasMark(value.secondState) ? 8 : 0);
}

void PartialOpmForm::showOneReading(int row, const PartialOpmWaveValue &value)
{
    auto *wave = cellWidgetFor<PartialopmWave>(row, 3);
    wave->ui->powerLabel->setText(value.first.wavelength);
    wave->ui->powerLabel_2->hide();
    wave->ui->stateWidget_2->hide();
    setMark(wave->ui->stateWidget, value.firstState, false);
    setStyleSheetIfChanged(wave, cellStyle(row));
    setCellWidget(row, 3, wave);
    showOpmReadingWidgets(row, value.first);
}

void PartialOpmForm::showTwoReadings(int row, const PartialOpmWaveValue &value)
{
    const OpmWaveValue &first = value.first;
    const OpmWaveValue &second = value.second;
    auto *wave = cellWidgetFor<PartialopmWave>(row, 3);
    wave->ui->powerLabel->setText(first.wavelength);
    wave->ui->powerLabel_2->setText(second.wavelength);
    setMark(wave->ui->stateWidget, value.firstState, false);
    setMark(wave->ui->stateWidget_2, value.secondState, true);
    setStyleSheetIfChanged(wave, cellStyle(row));
    setCellWidget(row, 3, wave);
    const auto cell = [this, row](int column) { return cellWidgetFor<DoubleExcelItem>(row, column); };
    setCellWidget(row, 4,
                  twoValues(cell(4), row, first.power, first.powerUnit, second.power, second.powerUnit, true));
    setCellWidget(row, 5, twoValues(cell(5), row, first.ref, {}, second.ref, {}, false));
    setCellWidget(row, 6,
                  twoValues(cell(6), row, first.linearPower, first.linearUnit, second.linearPower, second.linearUnit,
                            true));
    setCellWidget(row, 7, twoValues(cell(7), row, first.frequency, {}, second.frequency, {}, false));
}

bool PartialOpmForm::exportReport(const QString &dir)
{
    return exportRecords<PartialOpmXlsx>(dir, {tr("Save Fail,No Data!"), tr("Report exported"), tr("Failed to export report")});
}
