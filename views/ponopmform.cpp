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

// One bit per kind that has an entry.
int kindsPresent(const PonOpmItemData &record)
{
    int kinds = 0;
    for (const PonWaveValue &entry : record.waves) {
        if (entry.kind >= 0 && entry.kind < KindCount)
            kinds |= 1 << entry.kind;
    }
    return kinds;
}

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
    insertRecordRow(row, record.number, record.name, record.time);
    const int kinds = kindsPresent(record);
    for (int kind = 0; kind < KindCount; ++kind) {
        // A missing kind: a plain item, neither centred nor in the row colour.
        if (!(kinds & (1 << kind)))
            table->setItem(row, FirstWaveColumn + kind, new QTableWidgetItem(QStringLiteral("---")));
    }
    table->setRowHeight(row, RowHeight);
}

void PonOpmForm::showRecordWidgets(int row, const PonOpmItemData &record)
{
    const auto setWaveCell = [this, row](int column, const PonWaveValue &entry) {
        auto *cell = cellWidgetFor<PonSingleWaveItem>(row, column);
        cell->ui->powerLabel->setText(entry.showDbm ? entry.power + entry.powerUnit
                                                    : entry.linearPower + entry.linearUnit);
        cell->ui->refLabel->setText(entry.isDb && entry.inRange
                                        ? QStringLiteral("REF: ") + entry.ref + QStringLiteral("dBm")
                                        : QStringLiteral("REF: ---"));
        // The row colour first: a style sheet set on the background restyles everything in it,
        // and the mark's image is reloaded each time its widget is restyled.
        setStyleSheetIfChanged(cell->ui->backgroundWidget, ViewStyles::rowStyle(row));
        // No mark: the form's empty style sheet.
        setStyleSheetIfChanged(cell->ui->stateWidget, ViewStyles::markStyle(entry.state));
        // A later entry of the same kind rewrites the cell.
        setCellWidget(row, column, cell);
    };

    for (const PonWaveValue &entry : record.waves) {
        if (entry.kind >= 0 && entry.kind < KindCount)
            setWaveCell(FirstWaveColumn + entry.kind, entry);
    }
}

int PonOpmForm::widgetShape(const PonOpmItemData &record) const
{
    // The columns with a cell.
    const int kinds = kindsPresent(record);
    return kinds ? kinds : NoWidgets;
}

bool PonOpmForm::exportReport(const QString &dir)
{
    return exportRecords<PonXlsx>(dir, {tr("Save Fail,No Data!"), tr("Report exported"), tr("Failed to export report")});
}
