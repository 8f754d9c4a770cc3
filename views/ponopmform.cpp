#include "ponopmform.h"
#include "ui_ponopmform.h"

#include "cellwidgets.h"
#include "ponxlsx.h"
#include "ui_ponsinglewaveitem.h"
#include "viewstyles.h"

#include <QDebug>
#include <QTableWidget>

namespace {

constexpr int FirstWaveColumn = 3;
constexpr int KindCount = 3; // ONT, OLT, VDO
constexpr int RowHeight = 35;

} // namespace

PonOpmForm::PonOpmForm(QWidget *parent)
    : PonOpmFormBase(parent)
    , ui(new Ui::PonOpmForm)
{
    ui->setupUi(this);
    attach(ui->tableWidget, ui->pageWidget);
    setColumnRule(640, {0, 1, 2});
}

PonOpmForm::~PonOpmForm()
{
    delete ui;
}

void PonOpmForm::clearRecords()
{
    PonOpmFormBase::clearRecords();
    qDebug() << "clearrrrrr  PonOpmForm ";
}

void PonOpmForm::showRecord(int row, const PonOpmItemData &record)
{
    restoreHeaderLabels({tr("No."), tr("Name"), tr("Time"), tr("ONT(1310nm)"), tr("OLT(1490nm)"), tr("VDO(1550nm)")});
    insertRecordRow(row, record.number, record.name, record.time);
    bool placed[KindCount] = {false, false, false};
    for (const PonWaveValue &entry : record.waves) {
        if (entry.kind >= 0 && entry.kind < KindCount)
            placed[entry.kind] = true;
    }
    for (int kind = 0; kind < KindCount; ++kind) {
        if (!placed[kind])
            table->setItem(row, FirstWaveColumn + kind, new QTableWidgetItem(QStringLiteral("---")));
    }
    table->setRowHeight(row, RowHeight);
    tintItems(row, {0, 1, 2});
}

void PonOpmForm::showRecordWidgets(int row, const PonOpmItemData &record)
{
    const auto setWaveCell = [this, row](int column, const PonWaveValue &entry) {
        auto *cell = new PonSingleWaveItem(cellParent());
        cell->ui->powerLabel->setText(entry.showDbm ? entry.power + entry.powerUnit
                                                    : entry.linearPower + entry.linearUnit);
        cell->ui->refLabel->setText(entry.isDb && entry.inRange
                                        ? QStringLiteral("REF: ") + entry.ref + QStringLiteral("dBm")
                                        : QStringLiteral("REF: ---"));
        const QString mark = ViewStyles::markStyle(entry.state);
        if (!mark.isEmpty())
            cell->ui->stateWidget->setStyleSheet(mark);
        cell->ui->backgroundWidget->setStyleSheet(ViewStyles::rowStyle(row));
        // A later entry of the same kind replaces the cell.
        setCellWidget(row, column, cell);
    };

    for (const PonWaveValue &entry : record.waves) {
        if (entry.kind >= 0 && entry.kind < KindCount)
            setWaveCell(FirstWaveColumn + entry.kind, entry);
    }
}

void PonOpmForm::exportReport(const QString &dir)
{
    exportRecords<PonXlsx>(dir, {tr("Save Fail,No Data!"), tr("Report exported"), tr("Failed to export report")});
}
