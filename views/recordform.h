#pragma once

#include "baseformlogic.h"
#include "items.h"
#include "pagewidget.h"

#include <QListWidget>
#include <QTableWidget>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QLabel;
class QResizeEvent;
struct OpmWaveValue;

// What every record view shares whatever its record type: the page bar, the cell widgets of
// the rows on screen and the report export's outcome messages.
class RecordFormBase : public QWidget, public BaseFormLogic
{
    Q_OBJECT

public:
    explicit RecordFormBase(QWidget *parent);

public slots:
    void gotoPage(int num) override = 0;

protected:
    // The outcome messages of an export, translated in the view's own context.
    struct ExportTexts
    {
        QString noData;
        QString exported;
        QString failed;
    };
    // Nothing is written without records; otherwise write() saves the workbook. False only
    // when the records could not be written, so that the caller keeps them unsaved.
    bool exportWith(int recordCount, const std::function<bool()> &write, const ExportTexts &texts);

    // Every row goes with its widgets.
    virtual void clearRows() = 0;
    // Rows from `count` on go; their widgets were dropped first.
    virtual void keepRows(int count) = 0;
    // Deletes the cell or item widgets of one row.
    virtual void dropRowWidgets(int row) = 0;
    // After a page change has refilled the rows.
    virtual void pageShown() {}
    // Around a run of rows filled or refilled (a record appended, a page shown).
    virtual void beginRowChanges() {}
    virtual void endRowChanges() {}

    // Cell and item widgets are made only for rows in or near the viewport, when they come
    // into view: a page of list rows carries thousands of labels, far too many to build on
    // every page change or keep for rows nobody looks at.
    void watchRows(QAbstractItemView *rows);
    void rowAdded() { rowWidgets.append(RowWidgets()); }
    void buildVisibleRowWidgets();
    // After the current event: finding the rows in view lays the rows out, which a run of
    // appended records should pay for once, not once per record.
    void buildVisibleRowWidgetsLater();
    virtual void buildRowWidgets(int row) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The parent for new cell and item widgets: the viewport that takes them over anyway, so
    // handing them over does not restyle them a second time.
    QWidget *cellParent() const;
    // Removes every row with its widgets.
    void removeRows();
    // A page change keeps the rows on screen, up to `count`, to be filled with the new page's
    // records: building and styling cell widgets is what a page change costs, so the widgets
    // of a row are kept and rewritten when its new record needs the same ones (its shape).
    void refillRows(int count);
    // After a refill has built the rows in view: kept widgets of the rows out of view go.
    void dropStaleRowWidgets();
    // What the widgets of `row` were built for; NoWidgets when it has none.
    static constexpr int NoWidgets = -1;
    int rowWidgetShape(int row) const { return rowWidgets.at(row).shape; }
    void setRowWidgetShape(int row, int shape) { rowWidgets[row].shape = shape; }
    // Takes a deleted widget out of cellWidgets.
    void deleteCellWidget(QWidget *widget);

    PageWidget *pageWidget = nullptr;
    // The widgets made for the rows on screen; their table or list owns and destroys them.
    QList<QWidget *> cellWidgets;

private:
    struct RowWidgets
    {
        bool current = false; // built or rewritten for the record the row shows
        int shape = NoWidgets;
    };

    QAbstractItemView *rowsView = nullptr;
    QVector<RowWidgets> rowWidgets;
    bool buildScheduled = false;
};

// Sets a style sheet only when it differs: setting one restyles the widget and everything in
// it, even with the same text.
void setStyleSheetIfChanged(QWidget *widget, const QString &styleSheet);

// A view that shows one record per table row.
class TableRecordForm : public RecordFormBase
{
protected:
    using RecordFormBase::RecordFormBase;

    void setRowsWidget(QTableWidget *rows);
    // No editing or selection; from wideFrom pixels on every column stretches, below it the
    // contentColumns fit their contents and the others share the rest.
    void setColumnRule(int wideFrom, std::initializer_list<int> contentColumns);
    void resizeEvent(QResizeEvent *event) override;

    void clearRows() override;
    void keepRows(int count) override;
    void dropRowWidgets(int row) override;
    void pageShown() override;
    void beginRowChanges() override;
    void endRowChanges() override;

    // Row `row` with the record's number, name and time: inserted, or emptied when a page
    // change refills it. Text items take the row colour when `tinted`.
    void insertRecordRow(int row, const QString &number, const QString &name, const QString &time,
                         bool tinted = true);
    // A centred text item, in the row colour when `tinted`.
    void setTextCell(int row, int column, const QString &text, bool tinted = true);
    // The widget of cell (row, column) when the row's widgets are kept and it is a W; else a
    // new W, to be configured before setCellWidget shows it.
    template <typename W>
    W *cellWidgetFor(int row, int column) const
    {
        if (auto *kept = qobject_cast<W *>(table->cellWidget(row, column)))
            return kept;
        return new W(cellParent());
    }
    void setCellWidget(int row, int column, QWidget *widget);
    // The value columns 4 to 7 of the single-wave table and of a one-wavelength partial-wave
    // row: REF and frequency as items, power and linear power as PowerItem cells.
    void showOpmReadingItems(int row, const OpmWaveValue &entry);
    void showOpmReadingWidgets(int row, const OpmWaveValue &entry);

    QTableWidget *table = nullptr;

private:
    void applyColumnRule(int width);

    int wideFrom = 0;
    QVector<int> contentColumns;
    // Fitting columns to their contents lays out every row again, so while rows are filled
    // those columns hold their widths and fit once when the rows are done.
    int rowChanges = 0;
    QVector<int> heldColumns;
};

// A view that shows one record per list row, each an item widget.
class ListRecordForm : public RecordFormBase
{
protected:
    using RecordFormBase::RecordFormBase;

    void setRowsWidget(QListWidget *rows);
    void clearRows() override;
    void keepRows(int count) override;
    void dropRowWidgets(int row) override;
    void pageShown() override;

    // Number, name and time into the header line of an item widget's form.
    template <typename ItemForm, typename Record>
    static void showRecordHeader(ItemForm *form, const Record &record)
    {
        form->numLabel->setText(record.number);
        form->nameLabel->setText(record.name);
        form->dateTimeLabel->setText(record.time);
    }
    // The labels of wavelength entry n (1-based) named prefix + n, in the order of prefixes.
    static QVector<QLabel *> entryLabels(QWidget *item, int n, std::initializer_list<const char *> prefixes);
    // Inserts list row `row` sized for its item widget and coloured by the row's parity; a row
    // kept from the page before already is.
    void addListRow(int row, QSize itemSize);
    // As TableRecordForm::cellWidgetFor, for the row's item widget.
    template <typename W>
    W *itemWidgetFor(int row) const
    {
        if (auto *kept = qobject_cast<W *>(list->itemWidget(list->item(row))))
            return kept;
        return new W(cellParent());
    }
    void setRowWidget(int row, QWidget *itemWidget);

    QListWidget *list = nullptr;
};

// The paging skeleton of a view over records of type Record, taken from frames of type
// RecordFrame, shown in rows of kind Rows (TableRecordForm or ListRecordForm).
template <typename Record, typename RecordFrame, typename Rows>
class RecordForm : public Rows
{
public:
    int currentPage() override { return items.currentPage; }
    void setCurrentPage(int page) override { items.currentPage = page; }
    Frame *frame() override { return this->currentFrame; }
    int nextRecordIndex() override { return items.count() + 1; }

    void addFrameRecord() override
    {
        appendRecord(static_cast<RecordFrame *>(this->currentFrame)->record);
        BaseFormLogic::addFrameRecord();
    }

    void gotoPage(int num) override
    {
        if (num < 1 || num > items.pageCount() || num == items.currentPage)
            return;
        items.currentPage = num;
        rowsPage = num;
        const QVector<Record> &page = items.page(num);
        this->beginRowChanges();
        this->refillRows(page.size());
        for (int row = 0; row < page.size(); ++row)
            showRecord(row, page.at(row));
        this->endRowChanges();
        this->pageShown();
        this->buildVisibleRowWidgets();
        this->dropStaleRowWidgets();
    }

    void newFrame() override { this->currentFrame = new RecordFrame; }

    void clearRecords() override
    {
        items.clear();
        rowsPage = 0;
        this->removeRows();
        this->pageWidget->reSetcurrentPage();
    }

    // Stores the record and shows it when its page is on screen.
    void appendRecord(const Record &record)
    {
        const int row = items.append(record);
        if (row < 0)
            return;
        rowsPage = items.currentPage;
        this->beginRowChanges();
        showRecord(row, record);
        this->endRowChanges();
        this->rowAdded();
        this->buildVisibleRowWidgetsLater();
    }

    const Items<Record> &records() const { return items; }

protected:
    explicit RecordForm(QWidget *parent)
        : Rows(parent)
    {
        newFrame();
    }

    // Puts one record into row `row` (its index within the page on screen, 0 to 99)...
    virtual void showRecord(int row, const Record &record) = 0;
    // ...and, once the row comes into view, its cell or item widgets. Widgets kept from the
    // row's earlier record have the same shape and are rewritten whole.
    virtual void showRecordWidgets(int row, const Record &record) = 0;
    // Which widgets, with which fixed parts, a record's row needs: rows of equal shape differ
    // only in what showRecordWidgets rewrites.
    virtual int widgetShape(const Record &record) const = 0;

    void buildRowWidgets(int row) override
    {
        if (rowsPage < 1 || rowsPage > items.pageCount() || row >= items.page(rowsPage).size())
            return;
        const Record &record = items.page(rowsPage).at(row);
        const int shape = widgetShape(record);
        if (this->rowWidgetShape(row) != shape)
            this->dropRowWidgets(row);
        this->setRowWidgetShape(row, shape);
        showRecordWidgets(row, record);
    }

    // Wires the generated rows widget and page bar; the bar stays hidden below two pages.
    template <typename RowsWidget>
    void attach(RowsWidget *rows, PageWidget *bar)
    {
        this->setRowsWidget(rows);
        this->watchRows(rows);
        this->pageWidget = bar;
        bar->hide();
        QObject::connect(bar, &PageWidget::gotoPage, this, &RecordFormBase::gotoPage);
        QObject::connect(&items, &Agent::pageCountChanged, bar, &PageWidget::setPageCount);
    }

    // The writer lives for this one call and is made only when there is something to save.
    template <typename Writer>
    bool exportRecords(const QString &dir, const typename Rows::ExportTexts &texts)
    {
        return this->exportWith(
            items.count(),
            [&] {
                Writer writer(nullptr);
                return writer.writeXlsx(items.allItems(), dir);
            },
            texts);
    }

    Items<Record> items;

private:
    // The page whose records have rows; 0 while there are none.
    int rowsPage = 0;
};
