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
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <utility>

namespace {

// Rows beyond each edge of the viewport that get their widgets ahead of scrolling.
constexpr int RowsAhead = 1;

// The cell forms' minimum widths suit a narrow face; with a wider system font a narrow column
// would otherwise clip a unit such as "dBm". The label keeps at least its whole text, and at
// least the form's minimum (`formWidth`) when a kept cell gets a shorter text.
void keepTextWhole(QLabel *label, int formWidth)
{
    label->setMinimumWidth(formWidth); // the size hint takes in the minimum size
    label->setMinimumWidth(qMax(formWidth, label->sizeHint().width()));
}

// The minimum widths that PowerItem's form gives its value and unit labels.
QSize powerItemLabelWidths()
{
    static const QSize widths = [] {
        const PowerItem form;
        return QSize(form.ui->valueLabel->minimumWidth(), form.ui->unitLabel->minimumWidth());
    }();
    return widths;
}

// The size of a text cell, remembered by text and font. A table with columns fitted to their
// contents asks for the size of every cell of such a column whenever a record arrives, and
// laying out each text again is most of what that costs.
class TextSizeCache : public QStyledItemDelegate
{
public:
    explicit TextSizeCache(QAbstractItemView *view)
        : QStyledItemDelegate(view)
    {
        view->installEventFilter(this);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Only a plain text not fitted to a given width: its size follows from the text, the
        // font and the style.
        const auto plain = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::Alternate
            | QStyleOptionViewItem::WrapText;
        if ((opt.features & ~plain) || opt.rect.isValid() || index.data(Qt::SizeHintRole).isValid())
            return QStyledItemDelegate::sizeHint(option, index);
        const QStyle *style = opt.widget ? opt.widget->style() : nullptr;
        if (style != cachedStyle || opt.font != cachedFont) {
            sizes.clear();
            cachedStyle = style;
            cachedFont = opt.font;
        }
        auto found = sizes.constFind(opt.text);
        if (found == sizes.constEnd()) {
            if (sizes.size() >= MaxTexts)
                sizes.clear();
            found = sizes.insert(opt.text, QStyledItemDelegate::sizeHint(option, index));
        }
        return found.value();
    }

protected:
    // A new style or font sizes every text anew.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return QStyledItemDelegate::eventFilter(watched, event);
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            sizes.clear();
        return false;
    }

private:
    static constexpr int MaxTexts = 4096;
    mutable QHash<QString, QSize> sizes;
    mutable const QStyle *cachedStyle = nullptr;
    mutable QFont cachedFont;
};

} // namespace

void setStyleSheetIfChanged(QWidget *widget, const QString &styleSheet)
{
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

RecordFormBase::RecordFormBase(QWidget *parent)
    : QWidget(parent)
{
}

bool RecordFormBase::exportWith(int recordCount, const std::function<bool()> &write, const ExportTexts &texts)
{
    if (recordCount < 1) {
        MessageDialog::information(texts.noData);
        return true;
    }
    const bool written = write();
    MessageDialog::information(written ? texts.exported : texts.failed);
    return written;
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
    rowWidgets.clear();
    clearRows();
}

void RecordFormBase::refillRows(int count)
{
    for (int row = rowWidgets.size() - 1; row >= count; --row)
        dropRowWidgets(row);
    keepRows(count);
    rowWidgets.resize(count);
    for (RowWidgets &row : rowWidgets)
        row.current = false;
    // As on a fresh page: nothing current, nothing selected.
    rowsView->selectionModel()->clear();
}

void RecordFormBase::dropStaleRowWidgets()
{
    for (int row = 0; row < rowWidgets.size(); ++row) {
        if (!rowWidgets.at(row).current && rowWidgets.at(row).shape != NoWidgets) {
            dropRowWidgets(row);
            rowWidgets[row].shape = NoWidgets;
        }
    }
}

void RecordFormBase::deleteCellWidget(QWidget *widget)
{
    cellWidgets.removeOne(widget);
    delete widget;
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
    const int rows = rowWidgets.size();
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
        if (!rowWidgets.at(row).current) {
            rowWidgets[row].current = true;
            buildRowWidgets(row);
        }
    }
}

void TableRecordForm::setRowsWidget(QTableWidget *rows)
{
    table = rows;
    table->setItemDelegate(new TextSizeCache(table));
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
    // The cells only: the header keeps its labels.
    table->clearContents();
    table->setRowCount(0);
}

void TableRecordForm::keepRows(int count)
{
    if (count < table->rowCount())
        table->setRowCount(count);
}

void TableRecordForm::dropRowWidgets(int row)
{
    for (int column = 0; column < table->columnCount(); ++column) {
        if (QWidget *widget = table->cellWidget(row, column)) {
            // The table forgets it first: it keeps its cell widgets by address.
            table->removeCellWidget(row, column);
            deleteCellWidget(widget);
        }
    }
}

void TableRecordForm::pageShown()
{
    table->scrollToTop();
}

void TableRecordForm::beginRowChanges()
{
    if (rowChanges++)
        return;
    QHeaderView *header = table->horizontalHeader();
    for (int column : qAsConst(contentColumns)) {
        if (header->sectionResizeMode(column) == QHeaderView::ResizeToContents) {
            heldColumns.append(column);
            header->setSectionResizeMode(column, QHeaderView::Fixed);
        }
    }
}

void TableRecordForm::endRowChanges()
{
    if (--rowChanges)
        return;
    QHeaderView *header = table->horizontalHeader();
    for (int column : qAsConst(heldColumns)) {
        // Unless a resize in the meantime set the column's mode itself.
        if (header->sectionResizeMode(column) == QHeaderView::Fixed)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    heldColumns.clear();
}

void TableRecordForm::insertRecordRow(int row, const QString &number, const QString &name, const QString &time,
                                      bool tinted)
{
    if (row < table->rowCount()) {
        for (int column = 0; column < table->columnCount(); ++column)
            delete table->takeItem(row, column);
    } else {
        table->insertRow(row);
    }
    setTextCell(row, 0, number, tinted);
    setTextCell(row, 1, name, tinted);
    setTextCell(row, 2, time, tinted);
}

void TableRecordForm::setTextCell(int row, int column, const QString &text, bool tinted)
{
    // Complete before the table takes it: each change to an item in the table lays out the
    // columns fitted to their contents again.
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    if (tinted)
        item->setBackground(ViewStyles::rowColour(row));
    table->setItem(row, column, item);
}

void TableRecordForm::setCellWidget(int row, int column, QWidget *widget)
{
    QWidget *replaced = table->cellWidget(row, column);
    if (replaced == widget)
        return; // kept from the row's earlier record
    // The table deletes a widget it replaces; keep the list free of it.
    if (replaced)
        cellWidgets.removeOne(replaced);
    cellWidgets.append(widget);
    table->setCellWidget(row, column, widget);
}

void TableRecordForm::showOpmReadingItems(int row, const OpmWaveValue &entry)
{
    setTextCell(row, 5, entry.ref);
    setTextCell(row, 7, entry.frequency);
}

void TableRecordForm::showOpmReadingWidgets(int row, const OpmWaveValue &entry)
{
    const auto powerItem = [this, row](int column, const QString &value, const QString &unit) {
        auto *item = cellWidgetFor<PowerItem>(row, column);
        item->ui->valueLabel->setText(value);
        item->ui->unitLabel->setText(unit);
        keepTextWhole(item->ui->valueLabel, powerItemLabelWidths().width());
        keepTextWhole(item->ui->unitLabel, powerItemLabelWidths().height());
        setStyleSheetIfChanged(item->ui->backgroundWidget, ViewStyles::rowStyle(row));
        setCellWidget(row, column, item);
    };
    powerItem(4, entry.power, entry.powerUnit);
    powerItem(6, entry.linearPower, entry.linearUnit);
}

void ListRecordForm::setRowsWidget(QListWidget *rows)
{
    list = rows;
}

void ListRecordForm::clearRows()
{
    list->clear();
}

void ListRecordForm::keepRows(int count)
{
    while (list->count() > count)
        delete list->takeItem(list->count() - 1);
}

void ListRecordForm::dropRowWidgets(int row)
{
    QListWidgetItem *item = list->item(row);
    if (QWidget *widget = list->itemWidget(item)) {
        // The list forgets it first: it keeps its item widgets by address.
        list->removeItemWidget(item);
        deleteCellWidget(widget);
    }
}

void ListRecordForm::pageShown()
{
    // Where a list emptied and filled again would be.
    list->scrollToTop();
    list->horizontalScrollBar()->setValue(0);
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
    if (row < list->count())
        return;
    auto *item = new QListWidgetItem(nullptr, QListWidgetItem::Type);
    item->setSizeHint(itemSize);
    list->insertItem(row, item);
    list->item(row)->setBackground(ViewStyles::rowColour(row));
}

void ListRecordForm::setRowWidget(int row, QWidget *itemWidget)
{
    QListWidgetItem *item = list->item(row);
    if (list->itemWidget(item) == itemWidget)
        return; // kept from the row's earlier record
    cellWidgets.append(itemWidget);
    list->setItemWidget(item, itemWidget);
}
