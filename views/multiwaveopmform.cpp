/*
 * Shows each multi-wave record as one list row. showRecord() adds the bare row at its full size,
 * showRecordWidgets() fills an item form with the entries and puts it in the row, and
 * widgetShape() tells apart records whose forms hide different labels.
 */
#include "multiwaveopmform.h"
#include "ui_multiwaveopmform.h"

#include "cellwidgets.h"
#include "ui_multiwaveopmitem.h"

#include <QLabel>

namespace {

constexpr int ShownEntries = 5;

} // namespace

MultiWaveOpmForm::MultiWaveOpmForm(QWidget *parent)
    : MultiWaveOpmFormBase(parent)
    , ui(new Ui::MultiWaveOpmForm)
{
    ui->setupUi(this);
    attach(ui->listWidget, ui->pageWidget);
}

MultiWaveOpmForm::~MultiWaveOpmForm()
{
    delete ui;
}

int MultiWaveOpmForm::nextRecordIndex()
{
    return items.count();
}

void MultiWaveOpmForm::showRecord(int row, const OpmItemData &)
{
    // Every row asks for the size the item form was drawn at.
    static const QSize itemSize = MultiWaveOpmItem().size();
    addListRow(row, itemSize);
}

void MultiWaveOpmForm::showRecordWidgets(int row, const OpmItemData &record)
{
    auto *item = itemWidgetFor<MultiWaveOpmItem>(row);
    showRecordHeader(item->ui, record);
    // Entries past the fifth are not shown. A record with 3 entries fills columns 1 to 3 and hides
    // the labels of 4 and 5.
    for (int n = 1; n <= ShownEntries; ++n) {
        const QVector<QLabel *> labels = entryLabels(
            item, n, {"waveLabel", "powerLgLabel", "lgUnitLabel", "powerWLabel", "wUnitLabel", "freqLabel", "refLabel"});
        if (n > record.waves.size()) {
            // An absent entry leaves its columns empty.
            for (QLabel *label : labels)
                label->hide();
            continue;
        }
        const OpmWaveValue &entry = record.waves.at(n - 1);
        // Same order as the label names above; the two lists have to change together.
        const QString texts[] = {entry.wavelength, entry.power,      entry.powerUnit, entry.linearPower,
                                 entry.linearUnit, entry.frequency, entry.ref};
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(texts[i]);
    }
    setRowWidget(row, item);
}

// 3 entries give 3, while 5 and 7 both give 5.
int MultiWaveOpmForm::widgetShape(const OpmItemData &record) const
{
    // The number of entries shown decides which labels are hidden.
    return qMin(record.waves.size(), ShownEntries);
}
