#include "xgponform.h"
#include "ui_xgponform.h"

#include "cellwidgets.h"
#include "ui_xgponitem.h"
#include "viewstyles.h"
#include "xgponxlsx.h"

#include <QLabel>
#include <QListWidget>

namespace {

constexpr int ShownEntries = 5;

} // namespace

XGPonForm::XGPonForm(QWidget *parent)
    : XGPonFormBase(parent)
    , ui(new Ui::XGPonForm)
{
    ui->setupUi(this);
    attach(ui->listWidget, ui->pageWidget);
    ui->listWidget->setSelectionMode(QAbstractItemView::NoSelection);
}

XGPonForm::~XGPonForm()
{
    delete ui;
}

void XGPonForm::showRecord(int row, const PonOpmItemData &)
{
    // Every row asks for the size the item form was drawn at.
    static const QSize itemSize = XGPonItem().size();
    addListRow(row, itemSize);
}

void XGPonForm::showRecordWidgets(int row, const PonOpmItemData &record)
{
    auto *item = itemWidgetFor<XGPonItem>(row);
    showRecordHeader(item->ui, record);
    for (int n = 1; n <= ShownEntries; ++n) {
        const QVector<QLabel *> labels =
            entryLabels(item, n, {"waveLabel", "powerLgLabel", "lgUnitLabel", "powerWLabel", "wUnitLabel", "refLabel"});
        if (n > record.waves.size()) {
            // A blank keeps an absent entry's cells in place.
            for (QLabel *label : labels)
                label->setText(QStringLiteral(" "));
            continue;
        }
        const PonWaveValue &entry = record.waves.at(n - 1);
        const QString texts[] = {entry.wavelength, entry.power,      entry.powerUnit,
                                 entry.linearPower, entry.linearUnit, entry.ref};
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(texts[i]);
        // No mark: the form's empty style sheet.
        setStyleSheetIfChanged(item->findChild<QWidget *>(QStringLiteral("stateWidget%1").arg(n)),
                               ViewStyles::markStyle(entry.state));
    }
    setRowWidget(row, item);
}

int XGPonForm::widgetShape(const PonOpmItemData &record) const
{
    // The number of entries shown decides which entries are blank and keep the form's mark.
    return qMin(record.waves.size(), ShownEntries);
}

bool XGPonForm::exportReport(const QString &dir)
{
    return exportRecords<XGPonXlsx>(dir, {tr("Save Fail,No Data!"), tr("Report exported"), tr("Failed to export report")});
}
