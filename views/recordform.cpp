#include "recordform.h"

#include "cellwidgets.h"
#include "messagedialog.h"
#include "records.h"
#include "ui_poweritem.h"
#include "viewstyles.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>

#include <utility>

namespace {

// Rows beyond each edge of the viewport that get their widgets ahead of scrolling.
constexpr int RowsAhead = 1;

// The cell forms' minimum widths suit a narrow face; with a wider system font a narrow column
// would otherwise clip a unit such as "dBm". The label keeps at least its whole text.
void keepTextWhole(QLabel *label)
{
    label->setMinimumWidth(qMax(label->minimumWidth(), label->sizeHint().width()));
}

} // namespace

RecordFormBase::RecordFormBase(QWidget *parent)
    : QWidget(parent)
{
}

void RecordFormBase::exportWith(int recordCount, const std::function<bool()> &write, const ExportTexts &texts)
{
    if (recordCount < 1) {
        MessageDialog::information(texts.noData);
        return;
    }
    MessageDialog::information(write() ? texts.exported : texts.failed);
}

void RecordFormBase::watchRows(QAbstractItemView *rows)
{
    rowsView = rows;
    connect(rows->verticalScrollBar(), &QScrollBar::valueChanged, this, &RecordFormBase::buildVisibleRowWidgets);
    rows->viewport()->installEventFilter(this);
}

bool RecordFormBase::eventFilter(QObject *watched, QEvent *event)
{
    if (rowsView && watched == rowsView->viewport() && event->type() == QEvent::Resize)
        buildVisibleRowWidgets();
    return QWidget::eventFilter(watched, event);
}

QWidget *RecordFormBase::cellParent() const
{
    return rowsView->viewport();
}

void RecordFormBase::removeRows()
{
    // Deleted now rather than later by the table or list: a deferred delete per widget makes
    // each deletion scan the event queue, which a page of fresh rows has just filled.
    const QList<QWidget *> widgets = std::exchange(cellWidgets, {});
    qDeleteAll(widgets);
    rowWidgetsBuilt.clear();
    clearRows();
}

void RecordFormBase::buildVisibleRowWidgetsLater()
{
    if (buildScheduled)
        return;
    buildScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            buildScheduled = false;
            buildVisibleRowWidgets();
        },
        Qt::QueuedConnection);
}

void RecordFormBase::buildVisibleRowWidgets()
{
    const int rows = rowWidgetsBuilt.size();
    if (!rowsView || rows == 0)
        return;
    const int height = rowsView->viewport()->height();
    int first = rowsView->indexAt(QPoint(1, 0)).row();
    int last = rowsView->indexAt(QPoint(1, height - 1)).row();
    if (first < 0)
        first = 0;
    if (last < 0)
        last = rows - 1; // the rows end above the bottom edge
    first = qMax(0, first - RowsAhead);
    last = qMin(rows - 1, last + RowsAhead);
    for (int row = first; row <= last; ++row) {
        if (!rowWidgetsBuilt.at(row)) {
            rowWidgetsBuilt[row] = true;
            buildRowWidgets(row);
        }
    }
}

void TableRecordForm::setRowsWidget(QTableWidget *rows)
{
    table = rows;
}

void TableRecordForm::setColumnRule(int wideFrom, std::initializer_list<int> contentColumns)
{
    this->wideFrom = wideFrom;
    this->contentColumns = contentColumns;
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    applyColumnRule(0);
}

void TableRecordForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyColumnRule(event->size().width());
}

void TableRecordForm::applyColumnRule(int width)
{
    if (!table || contentColumns.isEmpty())
        return;
    QHeaderView *header = table->horizontalHeader();
    if (width >= wideFrom) {
        header->setSectionResizeMode(QHeaderView::Stretch);
        return;
    }
    for (int column : qAsConst(contentColumns))
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void TableRecordForm::clearRows()
{
    table->clear();
    table->setRowCount(0);
}

void TableRecordForm::pageShown()
{
    table->scrollToTop();
}

void TableRecordForm::insertRecordRow(int row, const QString &number, const QString &name, const QString &time)
{
    table->insertRow(row);
    setTextCell(row, 0, number);
    setTextCell(row, 1, name);
    setTextCell(row, 2, time);
}

void TableRecordForm::restoreHeaderLabels(const QStringList &labels)
{
    if (!table->horizontalHeaderItem(0))
        table->setHorizontalHeaderLabels(labels);
}

void TableRecordForm::setTextCell(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    table->setItem(row, column, item);
}

void TableRecordForm::setCellWidget(int row, int column, QWidget *widget)
{
    // The table deletes a widget it replaces; keep the list free of it.
    if (QWidget *replaced = table->cellWidget(row, column))
        cellWidgets.removeOne(replaced);
    cellWidgets.append(widget);
    table->setCellWidget(row, column, widget);
}

void TableRecordForm::tintItems(int row, std::initializer_list<int> columns)
{
    const QColor colour = ViewStyles::rowColour(row);
    for (int column : columns) {
        if (QTableWidgetItem *item = table->item(row, column))
            item->setBackground(colour);
    }
}

void TableRecordForm::showOpmReadingItems(int row, const OpmWaveValue &entry)
{
    setTextCell(row, 5, entry.ref);
    setTextCell(row, 7, entry.frequency);
}

void TableRecordForm::showOpmReadingWidgets(int row, const OpmWaveValue &entry)
{
    const auto powerItem = [this, row](const QString &value, const QString &unit) {
        auto *item = new PowerItem(cellParent());
        item->ui->valueLabel->setText(value);
        item->ui->unitLabel->setText(unit);
        keepTextWhole(item->ui->valueLabel);
        keepTextWhole(item->ui->unitLabel);
        item->ui->backgroundWidget->setStyleSheet(ViewStyles::rowStyle(row));
        return item;
    };
    setCellWidget(row, 4, powerItem(entry.power, entry.powerUnit));
    setCellWidget(row, 6, powerItem(entry.linearPower, entry.linearUnit));
}

void ListRecordForm::setRowsWidget(QListWidget *rows)
{
    list = rows;
}

void ListRecordForm::clearRows()
{
    list->clear();
}

QVector<QLabel *> ListRecordForm::entryLabels(QWidget *item, int n, std::initializer_list<const char *> prefixes)
{
    QVector<QLabel *> labels;
    labels.reserve(int(prefixes.size()));
    for (const char *prefix : prefixes) {
        auto *label = item->findChild<QLabel *>(QLatin1String(prefix) + QString::number(n));
        Q_ASSERT(label);
        labels.append(label);
    }
    return labels;
}

void ListRecordForm::addListRow(int row, QSize itemSize)
{
    auto *item = new QListWidgetItem(nullptr, QListWidgetItem::Type);
    item->setSizeHint(itemSize);
    list->insertItem(row, item);
    list->item(row)->setBackground(ViewStyles::rowColour(row));
}

void ListRecordForm::setRowWidget(int row, QWidget *itemWidget)
{
    cellWidgets.append(itemWidget);
    list->setItemWidget(list->item(row), itemWidget);
}
